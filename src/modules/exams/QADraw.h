#pragma once
// How an exam run chooses its questions: the draw of library records, and the questions a
// record or an exam item really gives. The draw is a pure function of the records' counts and a
// seeded generator, so every end of it can be shown with a small table.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <random>
#include <span>
#include <vector>

// Normal: every record whose questions still fit. Single: only records of exactly one question
// (the game takes no groups).
enum class EQADrawStyle { Normal, Single };

// No run takes more records than this.
inline constexpr int QAMaxDrawnRecords = 100;

struct TQADraw {
    // The number wanted, cut down to the library's total.
    int Wanted { 0 };
    // The sum of the counts of the records taken.
    int Placed { 0 };
    // 1-based record numbers in the order drawn.
    std::vector<int> Records;
};

// The sum of the counts (those below 0 count 0), at most INT_MAX.
int QALibraryTotal(std::span<const int> counts);

// counts[i] is the question count of record i + 1. Records are drawn at random without repeats
// from those that still fit (their count at most the questions still missing; records of no
// question never fit), so the draw always ends: when the number wanted is placed, when no record
// left fits, or when QAMaxDrawnRecords are taken.
TQADraw DrawQARecords(std::span<const int> counts, int wanted, EQADrawStyle style, std::mt19937& rng);

// The first at most limit questions of a content text, as a text that reads as exactly those,
// and how many they are. A text that holds just limit questions comes back as it is.
struct TQAContentPart {
    QString Text;
    int Count { 0 };
};
TQAContentPart QAContentUpTo(QStringView content, int limit);
