// Importing a pasted test of 5,000 questions (a question line, four answer lines, one marked
// correct), and ten times that, beside the floor: one precompiled QRegularExpression matched
// against each line of the same text for its marker, which finds the markers without building
// any question.
#include "modules/exams/QAImport.h"

#include "BenchSupport.h"

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kQuestions = 5000;

// Each question becomes five lines ending in CR LF: one marked [Q] and four answers, of which
// exactly one has [X].
QString Pasted(int questions)
{
    QString text;
    for (int n = 0; n < questions; ++n) {
        text += QStringLiteral("[Q] Question %1: choose the word that best completes the sentence "
                               "\"She ___ to school every day.\"\r\n")
                    .arg(n);
        const char* answers[] = { "go", "goes", "is going", "went" };
        // The correct place moves with the question number: question 6 marks index 6 % 4 = 2, "is
        // going", so the marked line is not at the same place in each question.
        for (int a = 0; a < 4; ++a)
            text += (a == n % 4 ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + QString::fromLatin1(answers[a])
                + QStringLiteral("\r\n");
    }
    return text;
}

void Ours(benchmark::State& state, int questions)
{
    const QString text = Pasted(questions);
    for (auto _ : state) {
        int items = 0;
        // The callback only counts what the importer hands over and keeps none of it, so storing
        // the questions is not part of the time. A failed import ends the run with an error
        // instead of reporting a misleading time.
        if (!ImportQAText(text, [&](const TQATextItem&) { ++items; }))
            state.SkipWithError("the import failed");
        benchmark::DoNotOptimize(items);
    }
    state.counters["questions"] = questions;
}

void Floor(benchmark::State& state, int questions)
{
    const QString text = Pasted(questions);
    // Accepts a bracket holding an optional Q or X, or ">" followed by a digit 1-9 or a letter
    // A-H. In "[ ]" the space is taken by \s* and the group stays empty, so unmarked answers match
    // too. The generated text uses only the bracket form, which gives five matches a question,
    // 25,000 for 5,000 questions.
    const QRegularExpression marker(QStringLiteral("^\\s*(?:\\[\\s*([QqXx]?)\\s*\\]|>\\s*([1-9A-Ha-h]))"));
    // Compiles the pattern now; otherwise the first match inside the timed loop would pay for it.
    marker.optimize();
    for (auto _ : state) {
        int found = 0;
        // The text ends in CR LF, so without SkipEmptyParts the split would yield one more, empty
        // line at the end. The lines are views and need the text to outlive the loop.
        for (const QStringView line : QStringView(text).split(u"\r\n", Qt::SkipEmptyParts))
            found += marker.match(line).hasMatch();
        benchmark::DoNotOptimize(found);
    }
    state.counters["questions"] = questions;
}

void BM_ImportText(benchmark::State& state) { Ours(state, kQuestions); }
void BM_RegexFloor(benchmark::State& state) { Floor(state, kQuestions); }
void BM_ImportText10x(benchmark::State& state) { Ours(state, 10 * kQuestions); }
void BM_RegexFloor10x(benchmark::State& state) { Floor(state, 10 * kQuestions); }

BENCHMARK(BM_ImportText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportText10x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexFloor10x)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nfloor: one precompiled QRegularExpression matched on each line for its marker\n");
    reporter.PrintRatio("BM_ImportText", "BM_RegexFloor", "5,000 questions; goal: within 2x");
    reporter.PrintRatio("BM_ImportText10x", "BM_RegexFloor10x", "50,000 questions");
    // Compare with the floor's growth on the next line: both texts grow tenfold, so about 10 is
    // linear.
    reporter.PrintRatio("BM_ImportText10x", "BM_ImportText", "growth at 10x the questions");
    reporter.PrintRatio("BM_RegexFloor10x", "BM_RegexFloor", "the floor's growth");
    benchmark::Shutdown();
    return 0;
}
