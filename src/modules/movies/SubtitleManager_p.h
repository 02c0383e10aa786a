#pragma once
// What the subtitle readers, the list and the script share: time fields, tags and line views.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

inline const QString kSubtitleCRLF = QStringLiteral("\r\n");

// How long a cue shows when its file gives it no sound end.
inline constexpr std::int64_t kDefaultCueMs = 5000;

// [h:]m:s with one or more digits a field, then optionally "," or "." and 1 to 3 digits of a
// second (",5" and ",50" are both 500 ms); false for anything else.
bool ParseSubtitleTime(QStringView st, std::int64_t& ms);

// Where the tag that opens at st[at] ends (its ">"), or -1 when that "<" opens no tag: a tag is
// "<" with a letter, "/" or "!" after it and a ">" before the next "<". "I <3 you" holds none.
qsizetype SubtitleTagEnd(QStringView st, qsizetype at);

// The lines of a text as views into it, at CR, LF or CR LF.
std::vector<QStringView> SubtitleLineViews(QStringView text);
