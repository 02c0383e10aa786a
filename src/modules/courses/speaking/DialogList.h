#pragma once
// The server's list of speaking dialogues ("Speaking/Dialogs.list"): one dialogue a line of a
// style code, a title and a file name apart by "\"; the text kept for the whole run, its cache
// in the dialogues folder, and the jump numbers beside the tiles.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// The style picture of a code by the capitals it holds: A and E 2, A alone 3, E alone 0,
// neither 1.
int DialogStylePicture(QStringView ACode);

// One line of the list. Parsed only for a line of exactly three parts whose file name is a
// plain name; any other line gives a tile with its number only.
struct TDialogListEntry {
    bool Parsed { false };
    int Style { 1 };
    QString Title;
    QString Filename;
};
TDialogListEntry ParseDialogListLine(const QString& ALine);

// The list's lines, each ended by CR LF, LF or CR.
QStringList SplitDialogList(const QString& AText);
// Whether a reply is the list: every line not blank parses and there is one at least. Anything else (a
// server's error page) is refused, so the cache stays as it was.
[[nodiscard]] Result<void> CheckDialogList(const QString& AText);
// "1", then 10, 20, ... up to 10 x (ALineCount div 10).
QStringList DialogJumpNumbers(int ALineCount);
// The thumbnail of a dialogue file: its name with the extension changed to ".jpg".
QString DialogThumbnailName(const QString& AFilename);

// The list text of the run, a context entry shared by every dialogues page; only the GUI thread
// touches it.
struct TDialogListRunState {
    QString Text;
};

// The cache file: the text as UTF-16 code units and one zero unit.
inline const QString DialogListCacheName = QStringLiteral("Dialogs.list");
QByteArray DialogListCacheBytes(const QString& AText);
// The text up to the first zero unit, or the end; an odd last byte is dropped.
QString DialogListCacheText(const QByteArray& ABytes);
