// Case-folded find over the generated document: a word that is not there, so each search reads
// the whole text, at 10 and 100 pages; beside QTextDocument::find of the same text (case
// insensitive, the document built once, as an editor keeps it).
#include "BenchSupport.h"
#include "HundredPageDocument.h"
#include "WidgetBenchSupport.h"

#include "richtext/engine/EditorProcessor.h"

#include <QRectF>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPages100 = 3000;
constexpr int kPages10 = 300;

void OurFind(benchmark::State& state, int paragraphs)
{
    TEditorProcessor engine(nullptr, QRectF(0, 0, 600, 800));
    bench_doc::Fill(engine, bench_doc::Make(paragraphs));
    const QString missing = QStringLiteral("Zzqx");
    engine.Find(0, missing, -1, 0, false); // the folding table is made once, before the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Find(0, missing, -1, 0, false));
    state.counters["chars"] = double(engine.TextLength());
}
void BM_Find10(benchmark::State& state) { OurFind(state, kPages10); }
void BM_Find100(benchmark::State& state) { OurFind(state, kPages100); }
BENCHMARK(BM_Find10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Find100)->Unit(benchmark::kMicrosecond);

void BM_QtFind100(benchmark::State& state)
{
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.setHtml(bench_doc::Html(bench_doc::Make(kPages100)));
    const QString missing = QStringLiteral("Zzqx");
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.find(missing, 0));
    state.counters["chars"] = double(doc.characterCount());
}
BENCHMARK(BM_QtFind100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("find_bench");
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_Find100", "BM_QtFind100", "case folded, a word that is not there");
    reporter.PrintRatio("BM_Find100", "BM_Find10", "growth at 10x the pages");
    benchmark::Shutdown();
    return 0;
}
