#pragma once
// The content server's list of listening courses, one "name\archive address" line a course, and
// the copy of it kept in the listening folder: the text in UTF-16 with its zero.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a line of the list names. The last three come from the archive's address and are empty
// without one; they are not yet checked as names (the tile checks them where they name a file).
struct TListeningListItem {
    QString Name;       // before the first backslash, trimmed
    QString ZipUrl;     // after it, trimmed
    QString IconUrl;    // the archive's address with ".jpg" in place of its extension
    QString IconFile;   // the last segment of IconUrl
    QString FolderName; // IconFile without its last extension
};

TListeningListItem ParseListeningLine(const QString& ALine);
// The list's lines, apart at CR LF, LF or CR.
QStringList ListeningListLines(const QString& AText);

// Whether a reply is the list: each line not blank is a name, a backslash and an address, and
// one line at least is. Anything else (a server's error page) is refused, so the
// cache stays as it was.
[[nodiscard]] Result<void> CheckListeningList(const QString& AText);

QByteArray EncodeListeningCache(const QString& AText);
// The cached text up to its first zero; an odd last byte is dropped.
QString DecodeListeningCache(const QByteArray& ABytes);
