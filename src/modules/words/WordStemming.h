#pragma once
// The normal form of a typed or clicked English word, and the 23 suffix rules that turn an
// inflected or derived form into a candidate base form. Pure text functions: the dictionary
// manager, the references panel and the reference screens call them.

#include <QString>
#include <QStringView>

#include <cstdint>

// The number of suffix rules; RootWord takes 1 ... RootRuleCount.
inline constexpr int RootRuleCount = 23;

// Lower case, trimmed, punctuation dropped, runs of spaces made one, a trailing "'s" and a
// trailing quote cut; the scan stops at the first character that belongs to no English word.
QString ReduceWord(const QString& ASt);

// The leading run of word characters (lower-case letters, digits, a few accented letters, space,
// "-", "&" and the quotes); a control character counts as a space.
QString KeepWordChars(const QString& AText);

// Applies rule Style to AWord (case-sensitive: callers pass lower-case words); on success AWord
// holds the candidate. An empty word succeeds unchanged; a word longer than 255 characters, an
// ending that differs or a word shorter than the rule's minimum fails and leaves AWord as it was.
bool RootWord(QString& AWord, int Style);

// Whether some rule turns st exactly into root (trimmed); st is taken as it is.
bool IsRootWordOf(QStringView st, QStringView root);

// Lower case by Unicode's mapping, as the look-ups take a typed word.
QString LowerWord(const QString& AText);
