// A frame through the scene viewer at 1280 x 800 on a screen of scale 2: the player's frame (both
// action steps and the drawing, straight onto the window where the scene fills the viewer at its
// own size, otherwise into the scene's picture that the viewer's paint stretches over itself),
// for the 200-object scene of the frame bench; beside a widget whose paint stretches the same
// 1280 x 800 picture with QPainter (the floor), and the viewer's paint alone.
// The goal: what the frame adds to the floor within 15% of the 30 ms tick, 4.5 ms.
#include "BenchSupport.h"
#include "FrameScene.h"
#include "WidgetBenchSupport.h"

#include "scene/view/Player.h"
#include "scene/view/Viewer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

// Paints happen only in an exposed window.
void showExposed(QWidget& w)
{
    w.show();
    for (int i = 0; i < 1000 && !(w.windowHandle() && w.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class TStretch : public QWidget {
public:
    QImage Picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), Picture);
        ++Paints;
    }

public:
    int Paints { 0 };
};

// The 200-object scene playing in an exposed viewer of 1280 x 800, its timer stopped.
struct TPlayingViewer {
    TFrameScene Scene { 200 };
    TDGViewer View;

    TPlayingViewer()
    {
        View.SetBounds(0, 0, 1280, 800);
        showExposed(View);
        View.LoadFromFile(Scene.File);
        View.Play();
        View.Player()->FrameTimer().SetEnabled(false);
    }
};

void BM_ViewerFrame(benchmark::State& state)
{
    TPlayingViewer v;
    for (auto _ : state) {
        // A frame drawn straight onto the window has painted it already; a frame drawn into the
        // picture has only asked for the paint.
        v.View.Player()->DoFrame();
        QCoreApplication::sendPostedEvents(v.View.window(), QEvent::UpdateRequest);
    }
    state.counters["scale"] = v.View.devicePixelRatioF();
    state.counters["direct"] = v.View.TakesFramesDirectly();
}
BENCHMARK(BM_ViewerFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_ViewerPaint(benchmark::State& state)
{
    TPlayingViewer v;
    v.View.Player()->DoFrame();
    for (auto _ : state)
        v.View.repaint();
}
BENCHMARK(BM_ViewerPaint)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_StretchFloor(benchmark::State& state)
{
    TFrameScene scene(200);
    scene.frame();
    TStretch widget;
    widget.Picture = *scene.Scene->Canvas()->Bitmap();
    widget.resize(1280, 800);
    showExposed(widget);
    widget.Paints = 0;
    for (auto _ : state)
        widget.repaint();
    state.counters["paints"] = widget.Paints;
}
BENCHMARK(BM_StretchFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    InitializeInterleaved(argc, argv);
    TBenchApplication app("viewer_bench");
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: a widget stretching the same 1280 x 800 picture with QPainter, scale %s\n",
        qgetenv("QT_SCALE_FACTOR").constData());
    reporter.PrintRatio("BM_ViewerFrame", "BM_StretchFloor", "the viewer's frame beside the bare stretch");
    reporter.PrintRatio("BM_ViewerPaint", "BM_StretchFloor", "the viewer's paint alone beside the bare stretch");
    const auto frame = reporter.Times.find("BM_ViewerFrame");
    const auto floor = reporter.Times.find("BM_StretchFloor");
    if (frame != reporter.Times.end() && floor != reporter.Times.end()) {
        std::printf("BM_ViewerFrame / 30 ms tick = %.3f\n", frame->second / 30.0);
        std::printf("(BM_ViewerFrame - BM_StretchFloor) / 30 ms tick = %.3f (goal <= 0.15)\n",
            (frame->second - floor->second) / 30.0);
    }
    benchmark::Shutdown();
    return 0;
}
