// Builds a small library from arbitrary bytes and runs both draws over it; reads the same bytes as
// an exam file and builds both runs' question sets from its items. Every draw must end, take no
// record twice, place no more than wanted, stop short only when no record left fits, and every
// question set must hold just the questions it counts.
#include "modules/exams/ExamFile.h"
#include "modules/exams/QAContent.h"
#include "modules/exams/QADraw.h"
#include "modules/exams/QARunBuild.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

void CheckDraw(const std::vector<int>& counts, int wanted, EQADrawStyle style, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    const TQADraw d = DrawQARecords(counts, wanted, style, rng);
    const std::set<int> taken(d.Records.begin(), d.Records.end());
    if (taken.size() != d.Records.size() || d.Placed > d.Wanted || d.Wanted > QALibraryTotal(counts) || d.Wanted < 0)
        std::abort();
    int placed = 0;
    for (const int rec : d.Records) {
        if (rec < 1 || std::size_t(rec) > counts.size())
            std::abort();
        const int c = counts[std::size_t(rec) - 1];
        if (c <= 0 || (style == EQADrawStyle::Single && c != 1))
            std::abort();
        placed += c;
    }
    if (placed != d.Placed)
        std::abort();
    if (d.Placed < d.Wanted && d.Records.size() < std::size_t(QAMaxDrawnRecords)) {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const int c = counts[i];
            const bool fits = c > 0 && c <= d.Wanted - d.Placed && (style == EQADrawStyle::Normal || c == 1);
            if (fits && !taken.count(int(i) + 1))
                std::abort();
        }
    }
}

void CheckFile(const TQAItemList& items, EQADrawStyle style)
{
    const TQABuiltExam exam = BuildFileExam(items, style);
    int total = 0;
    for (const TQAPlacedRecord& rec : exam.Records) {
        if (rec.Record < 1 || std::size_t(rec.Record) > items.size() || rec.Count < 1)
            std::abort();
        if (rec.Count > items[std::size_t(rec.Record) - 1]->FQACount)
            std::abort();
        total += rec.Count;
    }
    if (total != exam.Total || CountQAContent(exam.Content) != exam.Total)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5 || size > (1u << 16))
        return 0;
    const std::uint32_t seed = data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24;
    const int wanted = int(data[4]) - 20;
    std::vector<int> counts;
    for (std::size_t i = 5; i + 1 < size && counts.size() < 400; i += 2)
        counts.push_back(int(std::int16_t(data[i] | data[i + 1] << 8)) % 9);
    CheckDraw(counts, wanted, EQADrawStyle::Normal, seed);
    CheckDraw(counts, wanted, EQADrawStyle::Single, seed);

    Result<TQAExam> exam = ReadExamFile(std::as_bytes(std::span(data, size)));
    if (exam) {
        CheckFile(exam->Items, EQADrawStyle::Normal);
        CheckFile(exam->Items, EQADrawStyle::Single);
    }
    return 0;
}
