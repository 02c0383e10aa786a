// One frame of a scene (the action step and the drawing step) at 1280 x 800: 200 drawing objects
// of 64 x 64, half of them animated and colliding with everything, beside QPainter drawing the same
// 200 pictures into a QImage of that size (the floor); and the frame at 2,000 objects, for the
// growth. The goal is 3 ms, a tenth of the 30 ms tick.
#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "scene/core/Draw.h"
#include "scene/core/Scene.h"
#include "BenchSupport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QImage picture(int i)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((i * 47) % 360, 180, 230));
    p.drawEllipse(QRectF(2, 2, 60, 60));
    return image;
}

struct TFrameScene {
    QTemporaryDir Dir;
    std::unique_ptr<TDGScene> Scene;
    std::vector<QImage> Pictures;
    std::vector<QPointF> Places;

    explicit TFrameScene(int objects)
    {
        TDGScene build(TCanvasQuality::HighQuality);
        build.SetDibAttr(1280, 800);
        build.SetViewTo(1280, 800);
        for (int i = 0; i < 20; ++i) {
            Pictures.push_back(picture(i));
            auto dib = std::make_unique<TDibObject>(true);
            dib->AssignBitmap(Pictures.back());
            dib->UpdateAlphaChannel();
            build.AddDib(std::move(dib), QString());
        }
        for (int i = 0; i < objects; ++i) {
            auto obj = std::make_unique<TDGObjDraw>();
            const int id = i % 20;
            obj->SetDibID(std::int16_t(id));
            const float x = float((i * 97) % 1216), y = float((i * 53) % 736);
            Places.emplace_back(x, y);
            QString text = QStringLiteral("Name:O%1\rX:%2\rY:%3\rWidth:64\rHeight:64\r").arg(i).arg(x).arg(y);
            if (i % 2 == 0)
                text += QStringLiteral("Collided:1\rNegCollide:0\rAnimation:Run;XPos;1;%1;%2;0;60;1;1;2;5;\r")
                            .arg(x)
                            .arg(x + 60);
            obj->SetAttributesText(text);
            build.AddObject(std::move(obj));
            build.AssignDibToObject(build.GetObject(i), id);
        }
        const QString file = Dir.filePath(QStringLiteral("frame.gmf"));
        build.SaveToFile(file);
        Scene = std::make_unique<TDGScene>(TCanvasQuality::HighQuality);
        Scene->LoadFromFile(file);
        Scene->SetPlaying(true);
        Scene->BeforePlay();
    }

    void frame()
    {
        TDGDibContext* ctx = Scene->Canvas()->Context();
        Scene->DoAction(ctx);
        ctx->Clear();
        ctx->BeginScene();
        Scene->DoDraw(ctx);
        ctx->EndScene();
    }
};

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
