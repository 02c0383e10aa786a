// Loading a scene file of 200 object records and 50 pictures kept in the file, beside QImage
// reading the same 50 pictures from PNG files (the peer); the records alone through the object
// stream, to show their share; and the same at 2,000 records and 500 pictures, for the growth.
#include "foundation/ByteStream.h"
#include "imaging/DGContext.h"
#include "imaging/DibObject.h"
#include "scene/model/DibEntry.h"
#include "scene/model/ObjBase.h"
#include "scene/model/ObjectKinds.h"
#include "scene/model/Scene.h"
#include "BenchSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr std::uint8_t kStyle = 2;

// The constructor sets the same style number that fixture() registers this class under, so the two
// uses of kStyle must change together.
class TBenchPicture : public TDGObjBase {
public:
    TBenchPicture() { SetStyle(kStyle); }
};

// Pictures differ by number so that no two neighbours encode to the same PNG. Picture 10 gets hue
// 370 % 360 = 10, a left edge at 4 + 1 = 5 and a height of 70 + 10 = 80.
QImage picture(int i)
{
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((i * 37) % 360, 200, 220));
    p.drawEllipse(QRectF(4 + i % 9, 6, 80, 70 + i % 11));
    p.drawText(10, 50, QString::number(i));
    return image;
}

struct TFixture {
    // QTemporaryDir removes its folder when destroyed, so the paths in Scene and Pngs hold only
    // while this fixture lives.
    QTemporaryDir Dir;
    QString Scene;
    QStringList Pngs;
    QByteArray Records;
};

// Built on the first call for a size and then kept until the program ends. The object count alone
// is the key, so each object count has to go with one picture count, as 200 does with 50 and 2,000
// with 500.
TFixture& fixture(int objects, int images)
{
    static std::map<int, std::unique_ptr<TFixture>> made;
    auto& f = made[objects];
    if (f)
        return *f;
    f = std::make_unique<TFixture>();
    RegisterObjectKind(PlainObjectKind<TBenchPicture>(kStyle, true));
    TDGScene scene(TCanvasQuality::HighQuality);
    scene.SetDibAttr(1280, 800);
    scene.SetViewTo(1280, 800);
    for (int i = 0; i < images; ++i) {
        // One QImage feeds both the PNG file and the scene's picture, so the two sides of the
        // comparison start from the same pixels.
        const QImage image = picture(i);
        const QString png = f->Dir.filePath(QStringLiteral("p%1.png").arg(i));
        image.save(png, "PNG");
        f->Pngs << png;
        auto dib = std::make_unique<TDibObject>();
        dib->AssignBitmap(image);
        scene.AddDib(std::move(dib), QString());
    }
    for (int i = 0; i < objects; ++i) {
        auto obj = std::make_unique<TBenchPicture>();
        obj->SetObjName(QStringLiteral("Object_%1").arg(i));
        // Picture numbers go round from 0 to images - 1: with 50 pictures, object 50 uses number 0
        // again. The picture count must be above zero, and small enough for the numbers to fit 16
        // bits.
        obj->SetDibID(std::int16_t(i % images));
        // Positions wrap to stay inside the 1280 by 800 scene size set above. Object 200 gets X =
        // 1400 % 1280 = 120 and Y = 2600 % 800 = 200.
        obj->SetAttributesText(QStringLiteral("X:%1\rY:%2\rWidth:96\rHeight:96\rSensitive:1\rAnimation:A;XPos;1;0.00;"
                                              "100.00;0;40;1;1;0;5;\r")
                                   .arg(i * 7 % 1280)
                                   .arg(i * 13 % 800));
        obj->SetMacro(evOnClick, ParseMacroText(QStringLiteral("Obj.XPos := Obj.XPos + %1").arg(i)));
        scene.AddObject(std::move(obj));
    }
    f->Scene = f->Dir.filePath(QStringLiteral("bench.gmf"));
    scene.SaveToFile(f->Scene);
    // The records come from the very scene just saved, so BM_Records reads the same objects that
    // BM_LoadScene finds in the file.
    TByteWriter w;
    scene.SaveObjectsTo(w);
    f->Records = w.take();
    return *f;
}

void loadScene(benchmark::State& state, int objects, int images)
{
    // Fetched before the loop, so that making the pictures and the file is not timed. One scene is
    // reused, and each turn loads over what the last one left.
    TFixture& f = fixture(objects, images);
    TDGScene scene(TCanvasQuality::HighQuality);
    for (auto _ : state) {
        scene.LoadFromFile(f.Scene);
        benchmark::DoNotOptimize(scene.GetDib(0));
    }
    state.counters["objects"] = scene.GetObjectCount();
}

void BM_LoadScene(benchmark::State& state) { loadScene(state, 200, 50); }
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_LoadScene10x(benchmark::State& state) { loadScene(state, 2000, 500); }
BENCHMARK(BM_LoadScene10x)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_Records(benchmark::State& state)
{
    TFixture& f = fixture(200, 50);
    TDGScene scene(TCanvasQuality::HighQuality);
    for (auto _ : state) {
        // A new reader for each turn starts again at the first byte of the records.
        TByteReader r(f.Records);
        scene.LoadObjectsFrom(r);
    }
}
BENCHMARK(BM_Records)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_QImagePng(benchmark::State& state)
{
    TFixture& f = fixture(200, 50);
    for (auto _ : state)
        for (const QString& png : f.Pngs) {
            QImage image(png);
            benchmark::DoNotOptimize(image.constBits());
        }
}
BENCHMARK(BM_QImagePng)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform while QGuiApplication is being constructed, so the variable must be
    // set before that. A value already in the environment is kept. The application must also exist
    // before a fixture is built, because picture() draws text.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: QImage reading the 50 pictures from PNG files\n");
    reporter.PrintRatio("BM_LoadScene", "BM_QImagePng", "goal <= 1.5");
    reporter.PrintRatio("BM_Records", "BM_LoadScene", "the records' share, goal < 0.2");
    reporter.PrintRatio("BM_LoadScene10x", "BM_LoadScene", "growth at 10x records and pictures, 10 is linear");
    benchmark::Shutdown();
    return 0;
}
