#pragma once
// The word list of a film: its ".kwv" file beside the video, and the list's display form.
//
// .kwv file:
//   offset size  field
//   0      2     byte-order mark FF FE (a reader accepts any of FE and FF in both bytes)
//   2      ...   UTF-16LE text up to the end or a zero character: one "word:meaning" line per
//                entry, each ended by CR LF

#include <QByteArray>
#include <QString>
#include <QStringList>

// "~M" + the entry, each ":" as ":~M " and each "(" and ")" as "~I(" and ")~i".
QString FormatWordEntry(const QString& AEntry);
// The trimmed word and meaning of a display-form entry, split at its first ":"; both empty
// without a colon.
void SplitWordEntry(const QString& AEntry, QString& AWord, QString& AMeaning);
// The display form without its "~M", "~B" and "~I", untrimmed.
QString PlainWordEntry(const QString& AEntry);

// The entries of a .kwv file's bytes, in file order; none when the mark is wrong.
QStringList KwvEntriesOfBytes(const QByteArray& ABytes);
// The file's bytes for display-form rows.
QByteArray KwvBytesOfRows(const QStringList& ARows);
// The film's word file: its name with the extension ".kwv".
QString KwvFileOf(const QString& AVideo);
