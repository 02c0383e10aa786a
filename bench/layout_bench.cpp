// Laying out the generated 100-page document at a fixed width, beside QTextDocument laying out
// the same text and formats (built with QTextCursor, its layout forced with documentSize()); and
// a character typed in the first body paragraph with its re-layout, in a 10-page and a 100-page
// document, beside QTextCursor::insertText on the same. QTextDocument keeps its layout between
// edits and runs without undo, as a viewer would set it up. The ratios are printed at the end.
#include "BenchSupport.h"
#include "HundredPageDocument.h"
#include "WidgetBenchSupport.h"

#include "platform/FontMapping.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorProcessor.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QRectF>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

// The buffer written without the document's road, to time its insertion and the layout apart.
struct TEditorInfoTestPeer {
    static TEditorBuffer& Buffer(TEditorInfo& info) { return info.Buffer(); }
};

inline TEditorBuffer& BufferOf(TEditorInfo& info)
{
    return TEditorInfoTestPeer::Buffer(info);
}

namespace {

constexpr int kPages100 = 3000;
constexpr int kPages10 = 300;
constexpr int kWidth = 600;

std::unique_ptr<TEditorProcessor> Ours(int paragraphs)
{
    auto doc = std::make_unique<TEditorProcessor>(nullptr, QRectF(0, 0, kWidth, 800));
    // Layout pixels are device pixels, as in Qt's document.
    doc->SetScale(1);
    bench_doc::Fill(*doc, bench_doc::Make(paragraphs));
    doc->CalculateLines();
    return doc;
}

QTextCharFormat QtFormat(bench_doc::TRunFormat f)
{
    QTextCharFormat c;
    QFont font(MapFontFamily(f == bench_doc::rfHeading ? u"Arial" : u"Times New Roman"));
    // 96 pixels an inch, as our layout.
    font.setPixelSize(f == bench_doc::rfHeading ? 24 : 16);
    font.setBold(f == bench_doc::rfBold || f == bench_doc::rfHeading);
    font.setItalic(f == bench_doc::rfItalic);
    c.setFont(font);
    if (f == bench_doc::rfHeading)
        c.setForeground(QColor(0x10, 0x30, 0x80));
    return c;
}

QTextBlockFormat QtBlock(bench_doc::TParaKind k)
{
    QTextBlockFormat b;
    b.setAlignment(k == bench_doc::pkHeading ? Qt::AlignHCenter : k == bench_doc::pkTabbed ? Qt::AlignLeft : Qt::AlignJustify);
    b.setBottomMargin(k == bench_doc::pkHeading ? 8 : 8.0 / 3);
    if (k == bench_doc::pkTabbed)
        b.setTabPositions({ QTextOption::Tab(144, QTextOption::LeftTab), QTextOption::Tab(336, QTextOption::LeftTab) });
    return b;
}

std::unique_ptr<QTextDocument> Qt(int paragraphs)
{
    const bench_doc::TDocument d = bench_doc::Make(paragraphs);
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDocumentMargin(5);
    doc->setTextWidth(kWidth);
    QTextCursor c(doc.get());
    for (std::size_t p = 0; p < d.Paragraphs.size(); ++p) {
        const bench_doc::TParagraph& para = d.Paragraphs[p];
        if (p == 0)
            c.setBlockFormat(QtBlock(para.Kind));
        else
            c.insertBlock(QtBlock(para.Kind));
        for (const bench_doc::TRun& run : para.Runs)
            c.insertText(run.Text, QtFormat(run.Format));
    }
    doc->documentLayout()->documentSize();
    return doc;
}

// Where a character is typed: inside the third word of the first body paragraph.
std::uint32_t TypingPlace(const QString& text)
{
    const auto body = text.indexOf(u"\r\n") + 2;
    return std::uint32_t(text.indexOf(u' ', text.indexOf(u' ', body) + 1) + 3);
}

void Layout(benchmark::State& state, int paragraphs)
{
    auto doc = Ours(paragraphs);
    for (auto _ : state) {
        doc->CalculateLines();
        benchmark::DoNotOptimize(doc->DocumentHeight());
    }
    state.counters["lines"] = double(doc->Lines().Count());
    state.counters["height"] = double(doc->DocumentHeight());
}
void BM_Layout10(benchmark::State& state) { Layout(state, kPages10); }
void BM_Layout100(benchmark::State& state) { Layout(state, kPages100); }
BENCHMARK(BM_Layout10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout100)->Unit(benchmark::kMillisecond);

void QtLayout(benchmark::State& state, int paragraphs)
{
    auto doc = Qt(paragraphs);
    const int length = doc->characterCount();
    for (auto _ : state) {
        doc->markContentsDirty(0, length);
        benchmark::DoNotOptimize(doc->documentLayout()->documentSize());
    }
    state.counters["lines"] = double(doc->lineCount());
    state.counters["height"] = doc->documentLayout()->documentSize().height();
}
void BM_QtLayout10(benchmark::State& state) { QtLayout(state, kPages10); }
void BM_QtLayout100(benchmark::State& state) { QtLayout(state, kPages100); }
BENCHMARK(BM_QtLayout10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtLayout100)->Unit(benchmark::kMillisecond);

// What a keystroke's benchmark times; taking the character back again is never timed.
enum TTimed {
    // The typed character and its re-layout.
    tdKeystroke,
    // The re-layout alone, without the buffer's insertion before it.
    tdRelayout,
    // The re-layout alone, the caches swept after the insertion at both sizes: its growth is its
    // own work, not the insertion's eviction of its data from the cache.
    tdRelayoutCold,
    // The buffer's insertion alone.
    tdInsert,
};

void Type(benchmark::State& state, int paragraphs, TTimed Timed)
{
    // Four times a core's 512 KiB second-level cache.
    std::vector<char> sweep(Timed == tdRelayoutCold ? 4u << 20 : 0);
    auto doc = Ours(paragraphs);
    const std::uint32_t at = TypingPlace(QStringView(doc->TextBuffer(), qsizetype(doc->TextLength())).toString());
    const std::uint8_t format = doc->FormatAt(at);
    TEditorLines& lines = doc->Lines();
    using TClock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto start = TClock::now();
        if (Timed == tdKeystroke) {
            // What a typed key costs: the document's road, whose layout follows from the line.
            doc->ReplaceRange(at, at, u"e", format);
            state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
            doc->ReplaceRange(at, at + 1, {}, 0);
            continue;
        }
        const int line = lines.GetLinePos(at);
        BufferOf(*doc).InsertChar(u"e", format, at);
        auto end = start;
        if (Timed == tdInsert)
            end = TClock::now();
        for (std::size_t i = 0; i < sweep.size(); i += 64)
            sweep[i] = char(sweep[i] + 1);
        benchmark::ClobberMemory();
        if (Timed == tdRelayout || Timed == tdRelayoutCold)
            start = TClock::now();
        doc->RelayoutAfterEdit(line, 1);
        if (Timed != tdInsert)
            end = TClock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        BufferOf(*doc).DeleteChar(at, 1);
        doc->RelayoutAfterEdit(lines.GetLinePos(at), -1);
    }
    state.counters["lines"] = double(lines.Count());
}
void BM_Type10(benchmark::State& state) { Type(state, kPages10, tdKeystroke); }
void BM_Type100(benchmark::State& state) { Type(state, kPages100, tdKeystroke); }
void BM_Relayout10(benchmark::State& state) { Type(state, kPages10, tdRelayout); }
void BM_Relayout100(benchmark::State& state) { Type(state, kPages100, tdRelayout); }
void BM_RelayoutCold10(benchmark::State& state) { Type(state, kPages10, tdRelayoutCold); }
void BM_RelayoutCold100(benchmark::State& state) { Type(state, kPages100, tdRelayoutCold); }
void BM_Insert10(benchmark::State& state) { Type(state, kPages10, tdInsert); }
void BM_Insert100(benchmark::State& state) { Type(state, kPages100, tdInsert); }
BENCHMARK(BM_Type10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Type100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Relayout10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Relayout100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelayoutCold10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelayoutCold100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Insert10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Insert100)->UseManualTime()->Unit(benchmark::kMicrosecond);

void QtType(benchmark::State& state, int paragraphs)
{
    auto doc = Qt(paragraphs);
    QTextCursor c(doc.get());
    // The same place: Qt's text has one separator where ours has CR LF.
    const QString text = doc->toPlainText();
    const auto body = text.indexOf(u'\n') + 1;
    const int at = int(text.indexOf(u' ', text.indexOf(u' ', body) + 1) + 3);
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        c.setPosition(at);
        c.insertText(QStringLiteral("e"));
        benchmark::DoNotOptimize(layout->documentSize());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        c.deletePreviousChar();
        benchmark::DoNotOptimize(layout->documentSize());
    }
}
void BM_QtType10(benchmark::State& state) { QtType(state, kPages10); }
void BM_QtType100(benchmark::State& state) { QtType(state, kPages100); }
BENCHMARK(BM_QtType10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtType100)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("layout_bench");
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_Layout100", "BM_QtLayout100", "goal <= 0.5; QTextDocument without undo, built with QTextCursor");
    reporter.PrintRatio("BM_Layout10", "BM_QtLayout10", "QTextDocument without undo, built with QTextCursor");
    reporter.PrintRatio("BM_Layout100", "BM_Layout10", "growth at 10x the pages");
    reporter.PrintRatio("BM_QtLayout100", "BM_QtLayout10", "QTextDocument's growth at 10x the pages");
    reporter.PrintRatio("BM_Type100", "BM_Type10", "goal <= 1.2; growth at 10x the pages, the buffer's insertion included");
    reporter.PrintRatio("BM_Relayout100", "BM_Relayout10", "goal <= 1.2; growth at 10x the pages, RelayoutAfterEdit alone");
    reporter.PrintRatio("BM_RelayoutCold100", "BM_RelayoutCold10", "growth at 10x the pages, RelayoutAfterEdit alone, caches swept before it");
    reporter.PrintRatio("BM_Insert100", "BM_Insert10", "growth at 10x the pages, the buffer's insertion alone");
    reporter.PrintRatio("BM_Insert10", "BM_Type10", "the buffer's insertion's share of a keystroke");
    reporter.PrintRatio("BM_Insert100", "BM_Type100", "the buffer's insertion's share of a keystroke");
    reporter.PrintRatio("BM_QtType100", "BM_QtType10", "QTextDocument's growth at 10x the pages, keeping its layout");
    reporter.PrintRatio("BM_Type10", "BM_QtType10", "QTextCursor::insertText, layout kept, without undo");
    reporter.PrintRatio("BM_Type100", "BM_QtType100", "QTextCursor::insertText, layout kept, without undo");
    benchmark::Shutdown();
    return 0;
}
