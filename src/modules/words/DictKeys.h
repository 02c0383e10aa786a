#pragma once
// The order of the dictionaries' headwords: the accent folding of a key, the text comparisons
// with ASCII case folding, and the key and prefix comparisons that both English dictionaries
// hand to their tables. Every search relies on the records being stored in this order.

#include <QString>
#include <QStringView>

#include <array>

// "-" becomes a space, a few accented letters lose their accent, quotes and some punctuation go;
// every other character stays.
QString FoldDictionaryKey(QStringView AKey);

// Code unit by code unit after mapping a to z onto A to Z; a text that is a prefix of the other
// sorts first. Negative, 0 or positive.
int CompareText(QStringView a, QStringView b);
// The same over at most n characters of each.
int StrLIComp(QStringView a, QStringView b, qsizetype n);

// The key comparison: 0 for keys that differ at most in the case of ASCII letters, else the
// order of Fold(key) + TAB + key. st1 is a record's key, st2 the search key.
int DictKeyCompare(QStringView st1, QStringView st2);
// The prefix comparison: the first len characters of both folded keys.
int DictPrefixCompare(QStringView st1, QStringView st2, qsizetype len);

// DictKeyCompare of two keys as the tables hand them, read as DictKeyFromTable reads them.
int DictTableKeyCompare(QStringView st1, QStringView st2);

// The bytes of the keys as the tables hold them on which DictTableKeyCompare is the plain byte
// order, a to z as capitals (a table's TPlainKeyBytes): ASCII above TAB that folding keeps.
const std::array<bool, 256>& DictPlainKeyBytes();

// An 8-bit key as the table hands it (each byte widened) read in Windows-1252, the code page the
// keys are stored in, so that its typographic quotes are the characters the folding drops.
QString DictKeyFromTable(const QString& widened);
