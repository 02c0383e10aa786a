// The document view showing the generated 100-page document in a 600 x 800 view at the engine's
// scale 2: a scroll step drawn from the cached chunks, and one chunk rendered fresh, beside
// QTextDocument::drawContents of the same screenful of the same content into an image of the same
// device size (its layout kept between draws, as a viewer keeps it). The scroll step runs on a view
// that fills its own white background (chunks copied) and on a transparent one (chunks blended
// over the panel behind). The fresh chunk also runs
// on a 10-page document to show that its cost does not grow with the document. Neither side
// clears the screen between draws: both draw over what is there, as a widget's paint does. A
// character typed through the view and the screen painted again runs at 10 and 100 pages.
#include "BenchSupport.h"
#include "HundredPageDocument.h"
#include "WidgetBenchSupport.h"

#include "richtext/view/DocumentView.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorProcessor.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

constexpr int kPages100 = 3000;
constexpr int kPages10 = 300;
constexpr int kWidth = 600;
constexpr int kHeight = 800;
constexpr float kScale = 2;

std::unique_ptr<TDocumentView> View(int paragraphs, bool opaque = true)
{
    auto view = std::make_unique<TDocumentView>();
    view->resize(kWidth, kHeight);
    // An opaque view fills itself white; a transparent one shows what lies behind it.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->setAutoFillBackground(opaque);
    bench_doc::Fill(view->Engine(), bench_doc::Make(paragraphs));
    view->Refresh();
    return view;
}

// A shown window filled by an opaque white view, laid out and painted once.
std::unique_ptr<QWidget> ShownWindow(int paragraphs)
{
    auto window = std::make_unique<QWidget>();
    window->resize(kWidth, kHeight);
    auto* view = new TDocumentView(window.get());
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
    view->setGeometry(0, 0, kWidth, kHeight);
    bench_doc::Fill(view->Engine(), bench_doc::Make(paragraphs));
    window->show();
    view->Refresh();
    QApplication::processEvents();
    return window;
}

QImage Screen()
{
    QImage image(int(kWidth * kScale), int(kHeight * kScale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    return image;
}

// The middle of the document, where a reader scrolls.
int Middle(const TDocumentView& view)
{
    return (view.GetDocumentHeight() / 2 / kHeight) * kHeight + kHeight / 4;
}

void ScrollStep(benchmark::State& state, bool opaque)
{
    auto view = View(kPages100, opaque);
    QImage image = Screen();
    const int y = Middle(*view);
    // Both positions draw from the same two chunks, built before the timing.
    for (int origin : { y, y + 40 }) {
        view->SetOriginY(origin);
        QPainter p(&image);
        view->PaintNormal(p);
    }
    int step = 0;
    for (auto _ : state) {
        view->SetOriginY(y + 40 * (step++ & 1));
        QPainter p(&image);
        view->PaintNormal(p);
    }
}
void BM_ScrollStepCached(benchmark::State& state) { ScrollStep(state, true); }
void BM_ScrollStepTransparent(benchmark::State& state) { ScrollStep(state, false); }
BENCHMARK(BM_ScrollStepCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollStepTransparent)->Unit(benchmark::kMicrosecond);

void FreshChunk(benchmark::State& state, int paragraphs)
{
    auto view = View(paragraphs);
    const int y = Middle(*view);
    TDocContentCachedItem* chunk = view->ChunkAt(y);
    if (!chunk) {
        state.SkipWithError("no chunk there");
        return;
    }
    for (auto _ : state) {
        chunk->Clear();
        chunk->BuildContent();
        benchmark::DoNotOptimize(chunk->Bitmap());
    }
    state.counters["lines"] = double(view->Engine().Lines().Count());
}
void BM_FreshChunk10(benchmark::State& state) { FreshChunk(state, kPages10); }
void BM_FreshChunk100(benchmark::State& state) { FreshChunk(state, kPages100); }
BENCHMARK(BM_FreshChunk10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreshChunk100)->Unit(benchmark::kMicrosecond);

// Where a character is typed: inside the third word of the first body paragraph.
std::uint32_t TypingPlace(QStringView text)
{
    const auto body = text.indexOf(u"\r\n") + 2;
    return std::uint32_t(text.indexOf(u' ', text.indexOf(u' ', body) + 1) + 3);
}

// A character typed at the caret through the view (InsertText, its lay-out and RefreshContent)
// and the screen painted again by Repaint; taking it back is not timed.
void TypeSteps(benchmark::State& state, TDocumentView& view, const std::function<void()>& Repaint)
{
    const std::uint32_t at = TypingPlace(view.Engine().EditorBuffer().Text());
    using TClock = std::chrono::steady_clock;
    for (auto _ : state) {
        view.SetCaretIndex(int(at));
        const auto start = TClock::now();
        view.InsertText(QStringLiteral("e"));
        Repaint();
        const auto end = TClock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        view.Delete(at, at + 1);
        Repaint();
    }
    state.counters["lines"] = double(view.Engine().Lines().Count());
}

// Painted into an image, the whole screen.
void ViewType(benchmark::State& state, int paragraphs)
{
    auto view = View(paragraphs);
    QImage image = Screen();
    TypeSteps(state, *view, [&] {
        QPainter p(&image);
        view->PaintNormal(p);
    });
}

// On a shown view, as a screen types: the window paints what the character changed.
void ViewTypeShown(benchmark::State& state, int paragraphs)
{
    auto window = ShownWindow(paragraphs);
    TypeSteps(state, *window->findChild<TDocumentView*>(), [] { QApplication::processEvents(); });
}
void BM_ViewTypeShown10(benchmark::State& state) { ViewTypeShown(state, kPages10); }
void BM_ViewTypeShown100(benchmark::State& state) { ViewTypeShown(state, kPages100); }
BENCHMARK(BM_ViewTypeShown10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewTypeShown100)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ViewType10(benchmark::State& state) { ViewType(state, kPages10); }
void BM_ViewType100(benchmark::State& state) { ViewType(state, kPages100); }
BENCHMARK(BM_ViewType10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewType100)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A scroll step as a reader sees it: the shown view moved by 40 pixels and the window's paint
// run, beside a shown QTextEdit scrolled by its bar (Qt moves the kept pixels of its viewport and
// paints the uncovered strip). Both windows at scale 2, their layouts kept.
// Scrolls between y and y + 40, the window painted after each step; both positions are drawn
// once before the timing.
void ShownSteps(benchmark::State& state, int y, const std::function<void(int)>& ScrollTo)
{
    for (int origin : { y, y + 40 }) {
        ScrollTo(origin);
        QApplication::processEvents();
    }
    int step = 0;
    for (auto _ : state) {
        ScrollTo(y + 40 * (step++ & 1));
        QApplication::processEvents();
    }
}

void BM_ScrollShown(benchmark::State& state)
{
    auto window = ShownWindow(kPages100);
    TDocumentView* view = window->findChild<TDocumentView*>();
    ShownSteps(state, Middle(*view), [&](int origin) { view->SetOriginY(origin); });
    state.counters["dpr"] = view->devicePixelRatioF();
}
BENCHMARK(BM_ScrollShown)->Unit(benchmark::kMicrosecond);

void BM_QTextEditScroll(benchmark::State& state)
{
    QTextEdit edit;
    edit.resize(kWidth, kHeight);
    edit.document()->setUndoRedoEnabled(false);
    edit.setHtml(bench_doc::Html(bench_doc::Make(kPages100)));
    edit.show();
    QScrollBar* bar = edit.verticalScrollBar();
    QApplication::processEvents();
    ShownSteps(state, (bar->maximum() / 2 / kHeight) * kHeight + kHeight / 4, [&](int origin) { bar->setValue(origin); });
    state.counters["dpr"] = edit.devicePixelRatioF();
}
BENCHMARK(BM_QTextEditScroll)->Unit(benchmark::kMicrosecond);

void BM_QtDrawContents(benchmark::State& state)
{
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.setHtml(bench_doc::Html(bench_doc::Make(kPages100)));
    doc.setTextWidth(kWidth);
    const qreal height = doc.documentLayout()->documentSize().height();
    const qreal y = qreal(int(height / 2 / kHeight) * kHeight + kHeight / 4);
    QImage image = Screen();
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(0, -y);
        doc.drawContents(&p, QRectF(0, y, kWidth, kHeight));
    }
    state.counters["height"] = height;
}
BENCHMARK(BM_QtDrawContents)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    // Shown windows at the engine's scale, as on a screen of scale 2.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    TBenchApplication app("docview_bench");
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ScrollStepCached", "BM_QtDrawContents",
        "goal <= 0.2; opaque view, chunks copied; Qt keeps its layout, draws the screenful at scale 2");
    reporter.PrintRatio("BM_ScrollStepTransparent", "BM_QtDrawContents", "transparent view, chunks blended");
    reporter.PrintRatio("BM_FreshChunk100", "BM_QtDrawContents", "goal <= 1; one chunk one view high");
    reporter.PrintRatio("BM_FreshChunk100", "BM_FreshChunk10", "growth at 10x the pages");
    reporter.PrintRatio("BM_ViewType100", "BM_ViewType10", "goal <= 1.2; growth at 10x the pages, a typed character and the repaint");
    reporter.PrintRatio("BM_ViewTypeShown100", "BM_ViewTypeShown10", "goal <= 1.2; growth at 10x the pages, shown at scale 2");
    reporter.PrintRatio("BM_ScrollShown", "BM_QTextEditScroll",
        "goal <= 1; shown windows at scale 2, 40 px a step; QTextEdit keeps its layout and moves its viewport's pixels");
    benchmark::Shutdown();
    return 0;
}
