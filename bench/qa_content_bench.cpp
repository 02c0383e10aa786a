// Reading the question content of a whole Q&A library (10,000 questions, four answers each, in
// records of four questions as the libraries keep them, and ten times that), beside the floor:
// QStringView::split of the same texts on "\" and each field again on CR LF, which finds the same
// pieces without building the questions.
#include "modules/exams/QAContent.h"

#include "BenchSupport.h"

#include <QString>
#include <QStringView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Must divide the question count: Library divides the two as integers (10,000 / 4 = 2,500
// records), so a remainder would be dropped while the "questions" counter still reported the full
// number.
constexpr int kPerRecord = 4;
constexpr int kQuestions = 10000;

// The texts come from WriteQAContent, so both benchmarks read what the library's own writer
// produces. Each element is one record's text holding kPerRecord questions.
std::vector<QString> Library(int questions)
{
    std::vector<QString> records;
    for (int r = 0; r < questions / kPerRecord; ++r) {
        std::vector<TQAEntry> entries;
        for (int q = 0; q < kPerRecord; ++q) {
            // Numbers the questions across records, so the texts differ: record 2, question 3
            // gives n = 11, whose correct answer below is 1 + 11 % 4 = 4. The correct answer is
            // counted from 1.
            const int n = r * kPerRecord + q;
            entries.push_back({ QStringLiteral("Question %1: choose the word that best completes ~Bthe sentence~b "
                                               "\"She ___ to school every day.\"")
                                    .arg(n),
                { QStringLiteral("go"), QStringLiteral("goes"), QStringLiteral("is going"), QStringLiteral("went") },
                1 + n % 4 });
        }
        records.push_back(WriteQAContent(entries));
    }
    return records;
}

void Ours(benchmark::State& state, int questions)
{
    // Built before the timed loop, so writing the records is not measured.
    const std::vector<QString> records = Library(questions);
    for (auto _ : state) {
        // The answers are summed and handed to DoNotOptimize so that the compiler can't drop the
        // reading as unused work.
        std::size_t answers = 0;
        for (const QString& text : records)
            for (const TQAEntry& e : ReadQAContent(text))
                answers += std::size_t(e.Answers.size());
        benchmark::DoNotOptimize(answers);
    }
    state.counters["questions"] = questions;
}

// Takes the same records as Ours, so the ratio of the two times compares equal input. The pieces
// are views into the record texts: no characters are copied, though each split still allocates its
// list.
void Floor(benchmark::State& state, int questions)
{
    const std::vector<QString> records = Library(questions);
    for (auto _ : state) {
        std::size_t pieces = 0;
        // The outer split keeps empty fields, while the inner one skips empty parts, so an empty
        // field costs a split but adds nothing to the count.
        for (const QString& text : records)
            for (const QStringView field : QStringView(text).split(u'\\'))
                pieces += std::size_t(field.split(u"\r\n", Qt::SkipEmptyParts).size());
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["questions"] = questions;
}

void BM_ReadContent(benchmark::State& state) { Ours(state, kQuestions); }
void BM_SplitFloor(benchmark::State& state) { Floor(state, kQuestions); }
// Ten times the questions means 25,000 records of unchanged size, so the growth ratio shows the
// cost of more records, not of longer ones.
void BM_ReadContent10x(benchmark::State& state) { Ours(state, 10 * kQuestions); }
void BM_SplitFloor10x(benchmark::State& state) { Floor(state, 10 * kQuestions); }

BENCHMARK(BM_ReadContent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadContent10x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitFloor10x)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    // Has to be the reporter passed to the run, since the ratios are printed from the times it
    // gathers; the names given to PrintRatio must match the functions registered above.
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nfloor: QStringView::split on \"\\\" and CR LF, no question built\n");
    reporter.PrintRatio("BM_ReadContent", "BM_SplitFloor", "10,000 questions; goal: within 2x");
    reporter.PrintRatio("BM_ReadContent10x", "BM_SplitFloor10x", "100,000 questions");
    // Ten times the input, so a value near 10 means linear growth.
    reporter.PrintRatio("BM_ReadContent10x", "BM_ReadContent", "growth at 10x the questions");
    reporter.PrintRatio("BM_SplitFloor10x", "BM_SplitFloor", "the floor's growth");
    benchmark::Shutdown();
    return 0;
}
