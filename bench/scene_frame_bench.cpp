// One frame of a scene in the viewer at 1280 x 800, to the end of the window's repaint: the action
// step and the drawing of 50 ... 2,000 drawing objects of 64 x 64, half of them animated and
// colliding with everything; beside a widget whose paint draws the same pictures with QPainter at
// the same places (the floor). Also 200 objects that each run a five-line OnAction script. The
// goals: within 1.5x of the floor at every size, and under 3 ms, a tenth of the 30 ms tick, at 200.
#include "BenchSupport.h"
#include "FrameScene.h"
#include "WidgetBenchSupport.h"

#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/view/Player.h"
#include "scene/view/Viewer.h"
#include "scene/scripting/MacroEngine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kSizes[] = { 50, 200, 500, 2000 };

// The fixtures of one kind by size, kept for the run and freed before the application ends, as
// widgets must be.
template <class T>
std::map<int, std::unique_ptr<T>>& Fixtures()
{
    static std::map<int, std::unique_ptr<T>> fixtures;
    return fixtures;
}
template <class T>
T& Fixture(int n)
{
    auto& f = Fixtures<T>()[n];
    if (!f)
        f = std::make_unique<T>(n);
    return *f;
}

// Paints happen only in an exposed window.
void showExposed(QWidget& w)
{
    w.show();
    for (int i = 0; i < 1000 && !(w.windowHandle() && w.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A frame is done when the window holds it: a paint the frame only asked for is made here.
void finishPaint(QWidget& w) { QCoreApplication::sendPostedEvents(w.window(), QEvent::UpdateRequest); }

// The scene playing in an exposed viewer of 1280 x 800, its timer stopped.
struct TPlayingViewer {
    TFrameScene Scene;
    TDGViewer View;

    explicit TPlayingViewer(int objects, bool scripted = false)
        : Scene(objects)
    {
        View.SetBounds(0, 0, 1280, 800);
        showExposed(View);
        View.LoadFromFile(Scene.File);
        if (scripted) {
            TDGScene* scene = View.Player()->MainScene();
            for (int i = 0; i < scene->GetObjectCount(); ++i)
                scene->GetObject(i)->SetMacro(evOnAction,
                    ParseMacroText(u"@Value1 := @Value1 + 1\n@Value2 := @Value1 * 2 - 1\n"
                                   u"If @Value2 > 100000\n@Value1 := 0\nEndIf"_qs));
        }
        View.Play();
        View.Player()->FrameTimer().SetEnabled(false);
    }
};

class TFloorWidget : public QWidget {
public:
    explicit TFloorWidget(int objects)
        : Scene(objects)
    {
    }
    TFrameScene Scene;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (std::size_t i = 0; i < Scene.Places.size(); ++i)
            p.drawImage(Scene.Places[i], Scene.Pictures[i % 20]);
    }
};

struct TFloor {
    TFloorWidget Widget;
    explicit TFloor(int objects)
        : Widget(objects)
    {
        Widget.resize(1280, 800);
        showExposed(Widget);
    }
};

struct TScriptedViewer : TPlayingViewer {
    explicit TScriptedViewer(int objects)
        : TPlayingViewer(objects, true)
    {
    }
};

void runFrame(benchmark::State& state, int n)
{
    TPlayingViewer& v = Fixture<TPlayingViewer>(n);
    for (auto _ : state) {
        v.View.Player()->DoFrame();
        finishPaint(v.View);
    }
    state.counters["direct"] = v.View.TakesFramesDirectly();
}

void runFloor(benchmark::State& state, int n)
{
    TFloor& f = Fixture<TFloor>(n);
    for (auto _ : state)
        f.Widget.repaint();
}

void runScripted(benchmark::State& state, int n)
{
    TScriptedViewer& v = Fixture<TScriptedViewer>(n);
    for (auto _ : state) {
        v.View.Player()->DoFrame();
        finishPaint(v.View);
    }
}

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("scene_frame_bench");
    InstallMacroEngine();
    for (int n : kSizes) {
        RegisterSized("BM_SceneFrame", n, runFrame)->Repetitions(5);
        RegisterSized("BM_PainterFloor", n, runFloor)->Repetitions(5);
    }
    RegisterSized("BM_ScriptedFrame", 200, runScripted)->Repetitions(5);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: a widget of 1280 x 800 whose paint draws the same pictures with QPainter::drawImage, "
                "repainted in an exposed window, scale %.3g\n",
        qApp->devicePixelRatio());
    for (int n : kSizes) {
        const std::string ours = "BM_SceneFrame/" + std::to_string(n);
        const std::string peer = "BM_PainterFloor/" + std::to_string(n);
        reporter.PrintRatio(ours.c_str(), peer.c_str(), "the frame beside the bare drawing, goal <= 1.5");
    }
    reporter.PrintRatio("BM_SceneFrame/2000", "BM_SceneFrame/200", "growth at 10x the objects, 10 is linear");
    reporter.PrintRatio("BM_PainterFloor/2000", "BM_PainterFloor/200", "the floor's growth");
    for (const char* name : { "BM_SceneFrame/200", "BM_ScriptedFrame/200" })
        if (const auto t = reporter.Times.find(name); t != reporter.Times.end())
            std::printf("%s / 30 ms tick = %.3f (goal < 0.1)\n", name, t->second / 30.0);
    std::fflush(stdout);
    Fixtures<TPlayingViewer>().clear();
    Fixtures<TScriptedViewer>().clear();
    Fixtures<TFloor>().clear();
    benchmark::Shutdown();
    return 0;
}
