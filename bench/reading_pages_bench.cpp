// The reader's pages: a chapter laid out again into pages of two columns (1200 x 800, column
// spacing 80, so each column is a book page 560 units wide), beside QTextDocument paginating the
// same content into pages of one column's size; and a page turn, the layout kept, painted at
// scale 2, with the reader's idle time between turns and without it. Chapters of about 30 and
// 300 book pages show the growth.
#include "BenchSupport.h"
#include "HundredPageDocument.h"
#include "WidgetBenchSupport.h"

#include "richtext/engine/EditorProcessor.h"
#include "richtext/view/DocumentView.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr int kSpacing = 80;
constexpr int kColumn = (kWidth - kSpacing) / 2;
// Paragraphs of the generated text that fill about 30 and 300 columns of the view.
constexpr int kParagraphs30 = 900;
constexpr int kParagraphs300 = 9000;

// The screen both sides draw into: opaque, as a window's backing store is, since what lies under
// the glyphs decides how fast they blend.
QImage Screen()
{
    QImage screen(2 * kWidth, 2 * kHeight, QImage::Format_ARGB32_Premultiplied);
    screen.setDevicePixelRatio(2);
    screen.fill(Qt::white);
    return screen;
}

std::unique_ptr<TDocumentView> Reader(int paragraphs)
{
    auto view = std::make_unique<TDocumentView>();
    view->resize(kWidth, kHeight);
    view->SetViewByPage(true);
    view->SetColumns(2);
    view->SetSpacing(kSpacing);
    bench_doc::Fill(view->Engine(), bench_doc::Make(paragraphs));
    view->Refresh();
    return view;
}

void ViewPaging(benchmark::State& state, int paragraphs)
{
    auto view = Reader(paragraphs);
    int step = 0;
    for (auto _ : state) {
        // A width a unit apart lays every line out again.
        view->resize(kWidth + (++step & 1), kHeight);
        view->Refresh();
        benchmark::DoNotOptimize(view->GetPageCount());
    }
    state.counters["book pages"] = double(2 * view->GetPageCount());
}
void BM_ViewPaging30(benchmark::State& state) { ViewPaging(state, kParagraphs30); }
void BM_ViewPaging300(benchmark::State& state) { ViewPaging(state, kParagraphs300); }
BENCHMARK(BM_ViewPaging30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewPaging300)->Unit(benchmark::kMillisecond);

// The peer's document of the same content, its pages holding what the reader's do: QTextDocument
// gives a paragraph a 12 px top margin and the document a 4 px margin of its own, which the
// reader's paragraphs and pages do not have, so its pages would each hold a quarter less text.
void PeerDocument(QTextDocument& doc, int paragraphs)
{
    doc.setUndoRedoEnabled(false);
    doc.setDocumentMargin(0);
    doc.setDefaultStyleSheet(QStringLiteral("p { margin-top: 0px; }"));
    doc.setHtml(bench_doc::Html(bench_doc::Make(paragraphs)));
    doc.setPageSize(QSizeF(kColumn, kHeight));
}

void QtPaging(benchmark::State& state, int paragraphs)
{
    QTextDocument doc;
    PeerDocument(doc, paragraphs);
    doc.pageCount();
    int step = 0;
    for (auto _ : state) {
        doc.setPageSize(QSizeF(kColumn + (++step & 1), kHeight));
        benchmark::DoNotOptimize(doc.pageCount());
    }
    state.counters["book pages"] = double(doc.pageCount());
}
void BM_QtPaging30(benchmark::State& state) { QtPaging(state, kParagraphs30); }
void BM_QtPaging300(benchmark::State& state) { QtPaging(state, kParagraphs300); }
BENCHMARK(BM_QtPaging30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPaging300)->Unit(benchmark::kMillisecond);

// The next page shown and painted into a screen of device pixels at scale 2, the lines kept.
// Between turns the reader reads: the view is idle (untimed) and makes the neighbouring pages'
// bitmaps then, as it does on screen. The cold turn has no idle time, so each turn paints its
// page's bitmap afresh.
void TurnPage(benchmark::State& state, bool idle)
{
    auto view = Reader(kParagraphs300);
    QImage screen = Screen();
    const int pages = view->GetPageCount();
    int page = 1;
    int ahead = 0;
    for (auto _ : state) {
        page = page % pages + 1;
        const bool prepared = view->PreparedPage(page) != nullptr;
        view->SetPageIndex(page);
        {
            QPainter p(&screen);
            view->PaintScroll(p);
        }
        ahead += prepared;
        if (idle) {
            state.PauseTiming();
            for (int i = 0; i < 4; ++i)
                QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    state.counters["scale"] = double(screen.devicePixelRatio());
    state.counters["book pages"] = double(2 * pages);
    state.counters["made ahead"] = double(ahead) / double(std::max<std::int64_t>(state.iterations(), 1));
}
void BM_TurnPage300(benchmark::State& state) { TurnPage(state, true); }
void BM_TurnPageCold300(benchmark::State& state) { TurnPage(state, false); }
BENCHMARK(BM_TurnPage300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnPageCold300)->Unit(benchmark::kMillisecond);

// The peer of a turn: the next spread of a QTextDocument paginated into pages of one column's
// size, its two pages drawn side by side with drawContents into the same screen, its layout kept.
// With Qt's own margins kept its pages hold less text than the reader's: printed beside.
void QtTurnSpread(benchmark::State& state, bool ownMargins)
{
    QTextDocument doc;
    if (ownMargins) {
        doc.setUndoRedoEnabled(false);
        doc.setHtml(bench_doc::Html(bench_doc::Make(kParagraphs300)));
        doc.setPageSize(QSizeF(kColumn, kHeight));
    } else {
        PeerDocument(doc, kParagraphs300);
    }
    const int pages = doc.pageCount();
    QImage screen = Screen();
    int spread = 0;
    for (auto _ : state) {
        spread = (spread + 1) % std::max(pages / 2, 1);
        QPainter p(&screen);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        for (int column = 0; column < 2; ++column) {
            const int page = 2 * spread + column;
            p.save();
            p.translate(column * (kColumn + kSpacing), -page * kHeight);
            doc.drawContents(&p, QRectF(0, page * kHeight, kColumn, kHeight));
            p.restore();
        }
    }
    state.counters["book pages"] = double(pages);
}
void BM_QtTurnSpread300(benchmark::State& state) { QtTurnSpread(state, false); }
void BM_QtTurnSpreadQtMargins300(benchmark::State& state) { QtTurnSpread(state, true); }
BENCHMARK(BM_QtTurnSpreadQtMargins300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtTurnSpread300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    // The engine draws at the screen's scale.
    qputenv("QT_SCALE_FACTOR", "2");
    TBenchApplication app("reading_pages_bench");
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ViewPaging300", "BM_QtPaging300",
        "goal <= 1.5; 300 book pages; Qt paginates the same HTML into pages of one column's size, its document kept");
    reporter.PrintRatio("BM_ViewPaging30", "BM_QtPaging30", "30 book pages");
    reporter.PrintRatio("BM_ViewPaging300", "BM_ViewPaging30", "growth at 10x the pages");
    std::printf("turn peer: QTextDocument of the same HTML, page size one column (%d x %d), undo off, layout "
                "kept, document margin 0 and paragraph top margin 0 as the reader's pages (so both hold the same text a "
                "page: compare the book pages), two pages drawn with drawContents into a %d x %d screen at scale 2 "
                "filled opaque white once (ARGB32 premultiplied, as both sides), antialiased\n",
        kColumn, kHeight, kWidth, kHeight);
    reporter.PrintRatio("BM_TurnPageCold300", "BM_QtTurnSpread300", "goal <= 1; a cold turn, no idle time between turns");
    reporter.PrintRatio("BM_TurnPage300", "BM_QtTurnSpread300", "a turn after the reader's idle preparation");
    reporter.PrintRatio("BM_TurnPageCold300", "BM_QtTurnSpreadQtMargins300",
        "a cold turn against Qt's own 12 px paragraph and 4 px document margins, its pages a quarter emptier");
    if (const auto t = reporter.Times.find("BM_TurnPageCold300"); t != reporter.Times.end())
        std::printf("BM_TurnPageCold300 = %.2f ms (goal <= 16 ms)\n", t->second);
    benchmark::Shutdown();
    return 0;
}
