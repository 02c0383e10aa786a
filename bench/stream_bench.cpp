// Reading and writing the generated 100-page document through the document stream, beside
// QTextDocument reading the same content with setHtml and writing it with toHtml (undo switched
// off, as a loader would); and writing it with 50 pictures, each re-encoded, beside Qt encoding
// the 50 pictures as PNG. Ours also runs at 10 and 100 pages to show how it grows. The ratios are
// printed at the end.
#include "BenchSupport.h"
#include "HundredPageDocument.h"
#include "WidgetBenchSupport.h"

#include <QBuffer>
#include <QRectF>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The two sizes count paragraphs, not pages: at 30 paragraphs a page, 3000 make the 100 pages and
// 300 the 10. The ratio is what the growth lines at the end rest on, so change both together.
constexpr int kPages100 = 3000;
constexpr int kPages10 = 300;
constexpr int kPictures = 50;

// Gives a view and copies nothing, so the array must outlive the span; the callers keep theirs in
// a local for the whole run.
std::span<const std::byte> BytesOf(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

// Builds the document in memory from generated content. The readers below use the same page
// rectangle, so writing and reading work on the same geometry.
std::unique_ptr<TEditorInfo> Document(int paragraphs, int pictures = 0)
{
    auto info = std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 600, 800));
    bench_doc::Fill(*info, bench_doc::Make(paragraphs, pictures));
    return info;
}

void StreamWrite(benchmark::State& state, int paragraphs)
{
    // Built before the loop, so only the write is timed. The same document is written in each
    // iteration, which is enough here as it is made without pictures.
    auto info = Document(paragraphs);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray data = info->EditorBuffer().GetData();
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["bytes"] = double(bytes);
    state.counters["chars"] = double(info->TextLength());
}
void BM_StreamWrite10(benchmark::State& state) { StreamWrite(state, kPages10); }
void BM_StreamWrite100(benchmark::State& state) { StreamWrite(state, kPages100); }
BENCHMARK(BM_StreamWrite10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamWrite100)->Unit(benchmark::kMillisecond);

void StreamRead(benchmark::State& state, int paragraphs)
{
    // The document that gave the bytes is a temporary and is gone after this statement; only the
    // bytes stay for the timed loop.
    const QByteArray data = Document(paragraphs)->EditorBuffer().GetData();
    auto info = std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 600, 800));
    for (auto _ : state) {
        // One object is loaded again and again, so from the second iteration on the time includes
        // replacing the earlier content. BM_QtSetHtml reuses its document in the same way, which
        // keeps the two comparable.
        if (!info->LoadData(BytesOf(data))) {
            state.SkipWithError("the stream did not read");
            return;
        }
    }
    state.counters["chars"] = double(info->TextLength());
}
void BM_StreamRead10(benchmark::State& state) { StreamRead(state, kPages10); }
void BM_StreamRead100(benchmark::State& state) { StreamRead(state, kPages100); }
BENCHMARK(BM_StreamRead10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamRead100)->Unit(benchmark::kMillisecond);

void BM_QtToHtml(benchmark::State& state)
{
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    // Filled from the same generator and paragraph count as BM_StreamWrite100, and outside the
    // loop, so that only toHtml is timed.
    doc.setHtml(bench_doc::Html(bench_doc::Make(kPages100)));
    for (auto _ : state) {
        const QString html = doc.toHtml();
        benchmark::DoNotOptimize(html.constData());
    }
}
BENCHMARK(BM_QtToHtml)->Unit(benchmark::kMillisecond);

void BM_QtSetHtml(benchmark::State& state)
{
    const QString html = bench_doc::Html(bench_doc::Make(kPages100));
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    for (auto _ : state) {
        doc.setHtml(html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_QtSetHtml)->Unit(benchmark::kMillisecond);

// Each iteration writes a document freshly read, so every picture is encoded again.
void BM_StreamWritePictures(benchmark::State& state)
{
    const QByteArray data = Document(kPages100, kPictures)->EditorBuffer().GetData();
    for (auto _ : state) {
        // Loading is left out of the time: the pair of pause and resume leaves just the write
        // between them.
        state.PauseTiming();
        auto info = std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 600, 800));
        if (!info->LoadData(BytesOf(data))) {
            state.SkipWithError("the document does not load");
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
        state.ResumeTiming();
        const QByteArray again = info->EditorBuffer().GetData();
        benchmark::DoNotOptimize(again.constData());
        // The document is destroyed with the clock stopped. The clock must run again before the
        // iteration ends, because the library expects a running timer both at the next PauseTiming
        // and when the loop finishes.
        state.PauseTiming();
        info.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StreamWritePictures)->Unit(benchmark::kMillisecond);

void BM_QtEncodePictures(benchmark::State& state)
{
    const bench_doc::TDocument doc = bench_doc::Make(kPages100, kPictures);
    for (auto _ : state) {
        qint64 total = 0;
        // Only the pictures are encoded here, while the stream also writes the 3000 paragraphs
        // around them. The sum of the sizes is kept so that the results count as used.
        for (const QImage& picture : doc.Pictures) {
            QByteArray png;
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            picture.save(&b, "PNG");
            total += png.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_QtEncodePictures)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TBenchApplication app("stream_bench");
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The benchmarks are looked up by name, so one that is renamed above must be renamed here too.
    // In the two growth lines a time that grows in step with the document gives a ratio of about
    // 10.
    reporter.PrintRatio("BM_StreamWrite100", "BM_QtToHtml", "goal <= 0.5; QTextDocument without undo");
    reporter.PrintRatio("BM_StreamRead100", "BM_QtSetHtml", "goal <= 0.5; QTextDocument without undo");
    reporter.PrintRatio("BM_StreamWritePictures", "BM_QtEncodePictures", "goal <= 1.2; every picture re-encoded");
    reporter.PrintRatio("BM_StreamWrite100", "BM_StreamWrite10", "growth at 10x the pages");
    reporter.PrintRatio("BM_StreamRead100", "BM_StreamRead10", "growth at 10x the pages");
    benchmark::Shutdown();
    return 0;
}
