// One frame of a scene (the action step and the drawing step) at 1280 x 800: 200 drawing objects
// of 64 x 64, half of them animated and colliding with everything, beside QPainter drawing the same
// 200 pictures into a QImage of that size (the floor); and the frame at 2,000 objects, for the
// growth. The goal is 3 ms, a tenth of the 30 ms tick.
#include "BenchSupport.h"
#include "FrameScene.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void BM_SceneFrame(benchmark::State& state)
{
    TFrameScene scene(int(state.range(0)));
    for (auto _ : state)
        scene.frame();
}
BENCHMARK(BM_SceneFrame)->Arg(200)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_SceneFrame10x(benchmark::State& state)
{
    TFrameScene scene(2000);
    for (auto _ : state)
        scene.frame();
}
BENCHMARK(BM_SceneFrame10x)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_PainterFloor(benchmark::State& state)
{
    TFrameScene scene(200);
    QImage target(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter p(&target);
        for (std::size_t i = 0; i < scene.Places.size(); ++i)
            p.drawImage(scene.Places[i], scene.Pictures[i % 20]);
    }
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_PainterFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: QPainter::drawImage of the same 200 pictures into a cleared 1280 x 800 QImage\n");
    reporter.PrintRatio("BM_SceneFrame", "BM_PainterFloor", "the frame beside the bare drawing");
    reporter.PrintRatio("BM_SceneFrame10x", "BM_SceneFrame", "growth at 10x the objects, 10 is linear");
    benchmark::Shutdown();
    return 0;
}
