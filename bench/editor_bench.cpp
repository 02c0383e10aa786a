// One keystroke through the editor control, timed to the end of the window's repaint: the key
// event, the typing, the re-layout of the edited lines, the repaint of the changed band of the
// control's back buffer and the window's paint of what the key left to update, in the generated
// 100-page document and in its 10-page cut, beside a shown QTextEdit taking the same key on the
// same text and painting its update region (its layout kept between keys, undo off). Both windows
// are shown at scale 2 and type near the document's start, where an insertion has the most text
// after it, scrolled so that the caret's line is on screen; each side counts the paints its keys
// caused, so a key that paints nothing shows. After each timed key a Backspace, untimed, takes the
// letter back out.
#include "BenchSupport.h"
#include "HundredPageDocument.h"
#include "WidgetBenchSupport.h"

#include "richtext/editor/FormatEditor.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorProcessor.h"

#include <QKeyEvent>
#include <QObject>
#include <QTextEdit>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kPages100 = 3000;
constexpr int kPages10 = 300;
constexpr int kWidth = 600;
constexpr int kHeight = 800;

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* w) { w->installEventFilter(this); }
    int Paints { 0 };

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

void Send(QWidget* w, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void EditorKey(benchmark::State& state, int paragraphs)
{
    QWidget window;
    window.resize(kWidth, kHeight);
    auto* ed = new TFormatEditor(&window);
    ed->SetBounds(0, 0, kWidth, kHeight);
    window.show();
    ed->setFocus();
    bench_doc::Fill(ed->Engine(), bench_doc::Make(paragraphs));
    ed->Refresh();
    const QString text = ed->Engine().EditorBuffer().Text().toString();
    const auto body = text.indexOf(u"\r\n") + 2;
    const int at = int(text.indexOf(u' ', text.indexOf(u' ', body) + 1) + 3);
    ed->SetCaretIndex(at);
    // Filled, the editor shows the document's end; a key typed near the start would paint nothing.
    ed->ScrollInView(at, at);
    QApplication::processEvents();
    TPaintCounter counter(ed);
    std::int64_t keys = 0;
    for (auto _ : state) {
        const int before = counter.Paints;
        const auto start = std::chrono::steady_clock::now();
        Send(ed, Qt::Key_E, QStringLiteral("e"));
        QApplication::processEvents();
        benchmark::DoNotOptimize(ed->BackBuffer().constBits());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (counter.Paints == before) {
            state.SkipWithError("a key painted nothing");
            break;
        }
        ++keys;
        Send(ed, Qt::Key_Backspace, QString());
        QApplication::processEvents();
    }
    state.counters["lines"] = double(ed->Engine().Lines().Count());
    state.counters["origin_y"] = ed->Origin().y();
    state.counters["paints_per_key"] = keys ? double(counter.Paints) / double(2 * keys) : 0;
}

void BM_EditorKey10(benchmark::State& state) { EditorKey(state, kPages10); }
void BM_EditorKey100(benchmark::State& state) { EditorKey(state, kPages100); }
BENCHMARK(BM_EditorKey10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorKey100)->UseManualTime()->Unit(benchmark::kMicrosecond);

void QtEditKey(benchmark::State& state, int paragraphs)
{
    QTextEdit edit;
    edit.resize(kWidth, kHeight);
    edit.document()->setUndoRedoEnabled(false);
    edit.setHtml(bench_doc::Html(bench_doc::Make(paragraphs)));
    edit.show();
    edit.setFocus();
    const QString text = edit.toPlainText();
    const auto body = text.indexOf(u'\n') + 1;
    QTextCursor c(edit.document());
    c.setPosition(int(text.indexOf(u' ', text.indexOf(u' ', body) + 1) + 3));
    edit.setTextCursor(c);
    edit.ensureCursorVisible();
    QApplication::processEvents();
    TPaintCounter counter(edit.viewport());
    std::int64_t keys = 0;
    for (auto _ : state) {
        const int before = counter.Paints;
        const auto start = std::chrono::steady_clock::now();
        Send(&edit, Qt::Key_E, QStringLiteral("e"));
        // Its paint of the region the key updated.
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (counter.Paints == before) {
            state.SkipWithError("a key painted nothing");
            break;
        }
        ++keys;
        Send(&edit, Qt::Key_Backspace, QString());
        QApplication::processEvents();
    }
    state.counters["dpr"] = edit.devicePixelRatioF();
    state.counters["paints_per_key"] = keys ? double(counter.Paints) / double(2 * keys) : 0;
}

void BM_QTextEditKey10(benchmark::State& state) { QtEditKey(state, kPages10); }
void BM_QTextEditKey100(benchmark::State& state) { QtEditKey(state, kPages100); }
BENCHMARK(BM_QTextEditKey10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTextEditKey100)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    // Shown windows at the engine's scale, as on a screen of scale 2.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    TBenchApplication app("editor_bench");
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: a shown QTextEdit of %d x %d at scale %s, its document from the same text as HTML, "
                "undo off, its layout kept between keys, the caret's line scrolled into view; each key timed "
                "to the end of its viewport's paint\n",
        kWidth, kHeight, qgetenv("QT_SCALE_FACTOR").constData());
    reporter.PrintRatio("BM_EditorKey100", "BM_QTextEditKey100",
        "goal <= 1; shown at scale 2; QTextEdit keeps its layout, undo off, paints its update region");
    reporter.PrintRatio("BM_EditorKey10", "BM_QTextEditKey10", "goal <= 1; the same in 10 pages");
    reporter.PrintRatio("BM_EditorKey100", "BM_EditorKey10", "goal <= 1.2; growth at 10x the pages");
    reporter.PrintRatio("BM_QTextEditKey100", "BM_QTextEditKey10", "QTextEdit's growth at 10x the pages");
    benchmark::Shutdown();
    return 0;
}
