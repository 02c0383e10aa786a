// One frame tick of 1,000 property animators over mixed curves, each writing an object's
// property, beside 1,000 QVariantAnimations of the same curves stepped by setCurrentTime to the
// same progress, each writing a float through its valueChanged signal (the peer). Also at 10,000.
#include "scene/model/AniModel.h"
#include "scene/model/ObjBase.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QVariantAnimation>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kDuration = 100; // ticks of 30 ms

QString dataText(int i)
{
    // Positions, sizes and opacities, over every curve and direction, looping.
    static const char* const props[] = { "XPos", "YPos", "Width", "Opacity" };
    // For i = 14 this gives "A14;Width;1;0.00;100.00;0;100;0;1;2;3;", from 14 % 4 = 2, 14 % 3 = 2
    // and 14 % 11 = 3. As 4, 3 and 11 share no factor, the first 132 animators cover every
    // combination once.
    return QStringLiteral("A%1;%2;1;0.00;100.00;0;%3;0;1;%4;%5;")
        .arg(i)
        .arg(QLatin1StringView(props[i % 4]))
        .arg(kDuration)
        .arg(i % 3)
        .arg(i % 11);
}

struct TOurs {
    std::vector<std::unique_ptr<TDGObjBase>> Objects;
    explicit TOurs(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto obj = std::make_unique<TDGObjBase>();
            obj->AddAnimationFromText(dataText(i));
            // Running needs no scene: start the model as BeforePlay would.
            obj->GetAnimations(0)->ResolveProperty();
            obj->GetAnimations(0)->Model().Start();
            Objects.push_back(std::move(obj));
        }
    }
};

// The signal handlers capture this, so a TPeer must stay where it was built. Values has its full
// size before the first handler is connected.
struct TPeer {
    std::vector<std::unique_ptr<QVariantAnimation>> Animations;
    std::vector<float> Values;
    explicit TPeer(int n) : Values(std::size_t(n))
    {
        for (int i = 0; i < n; ++i) {
            auto a = std::make_unique<QVariantAnimation>();
            a->setStartValue(0.0f);
            a->setEndValue(100.0f);
            // 100 ticks of 30 ms make one pass of 3000 ms.
            a->setDuration(kDuration * 30);
            a->setLoopCount(-1);
            // The same i % 11 and i % 3 that dataText writes for animator i, so the two sides
            // match one to one.
            a->setEasingCurve(EasingCurveOf(TInterpolationType(i % 11), TAnimationType(i % 3)));
            QObject::connect(a.get(), &QVariantAnimation::valueChanged,
                [this, i](const QVariant& v) { Values[std::size_t(i)] = v.toFloat(); });
            Animations.push_back(std::move(a));
        }
    }
};

// Building the animators stays outside the timed loop. One iteration calls each object once, and
// the objects carry their state into the next iteration.
void BM_Animators(benchmark::State& state)
{
    TOurs ours(int(state.range(0)));
    for (auto _ : state)
        for (const auto& obj : ours.Objects)
            obj->AutoAnimations();
    benchmark::DoNotOptimize(ours.Objects.front()->XPos());
}
BENCHMARK(BM_Animators)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The size is fixed here, not a second Arg of BM_Animators, because the reporter also keeps times
// by the bare function name and the two sizes would overwrite each other there.
void BM_Animators10x(benchmark::State& state)
{
    TOurs ours(10000);
    for (auto _ : state)
        for (const auto& obj : ours.Objects)
            obj->AutoAnimations();
}
BENCHMARK(BM_Animators10x)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_QVariantAnimations(benchmark::State& state)
{
    TPeer peer(int(state.range(0)));
    int tick = 0;
    for (auto _ : state) {
        // Runs 1 to 99, then 0, so the time set is at most 2970 ms and stays short of the 3000 ms
        // end of the loop.
        tick = (tick + 1) % kDuration;
        for (const auto& a : peer.Animations)
            a->setCurrentTime(tick * 30);
    }
    benchmark::DoNotOptimize(peer.Values.data());
}
BENCHMARK(BM_QVariantAnimations)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: QVariantAnimation::setCurrentTime with the same easing curves, one signal each\n");
    // The ratios need the times stored during the run, so they come after it; a filter that leaves
    // out either benchmark drops the line. The stored times are in each benchmark's own unit, so
    // both sides of a ratio must keep the same Unit.
    reporter.PrintRatio("BM_Animators", "BM_QVariantAnimations", "goal <= 1");
    reporter.PrintRatio("BM_Animators10x", "BM_Animators", "growth at 10x the animators, 10 is linear");
    benchmark::Shutdown();
    return 0;
}
