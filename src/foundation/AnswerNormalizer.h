#pragma once
// Lenient comparison of a typed answer with the expected one: punctuation, quotes, doubled spaces,
// ASCII letter case and English contractions do not count.

#include <QString>
#include <QStringView>

// Trims spaces and control characters, drops punctuation and double quotes, turns typographic
// single quotes into "'" and keeps only the last space of each run of spaces.
QString NormalizeAnswerText(QStringView text);
// Replaces the first occurrence of the first contraction of the table that the text holds (ASCII
// case ignored, no word boundaries); a text without one comes back unchanged.
QString ExpandContraction(QStringView text);
// ExpandContraction until the text no longer changes.
QString ExpandContractions(QStringView text);
// True when both answers are non-empty and equal after normalising, ASCII lower-casing and
// expanding contractions.
bool SameAnswer(QStringView A, QStringView B);
