// Painting the skinned listening unit player at 1280 x 800: the main area's nine-patch background
// with the unit, book-name and task-name pictures at half size, and the two side areas in bands
// (tile mode 2), beside QPainter drawing the same pictures into an image of that size the plain
// way (the background and the sides scaled whole). The skin is the demo course "everyday", drawn
// by contentgen's own code.
#include "BenchSupport.h"
#include "ListeningSkins.h"
#include "WidgetBenchSupport.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "imaging/ResourcePackWriter.h"
#include "modules/courses/listening/LisCourseFile.h"
#include "modules/courses/listening/LisGUI.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Compares two ways of painting one skinned frame into an image: the frame's own PaintSides and
// PaintMain, and plain QPainter calls. A shared fixture builds the skin pack, saves it, reads it
// back and hands the same pictures to both sides. It is made once, before the timed loops, and
// aborts the program if the pack or a picture cannot be made. The frame's main area supplies the
// geometry for both painters, so they cover the same places.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// The base frame with the three pictures a unit would lend it.
class TBenchSkin : public TKyLisInterface {
public:
    // The frame takes over book and part but merely borrows unit, so the caller must keep that
    // picture alive for as long as the frame paints.
    void SetPictures(const TDibObject* unit, std::unique_ptr<TDibObject> book, std::unique_ptr<TDibObject> part)
    {
        FDibUnit = unit;
        FDibBookname = std::move(book);
        FDibPartName = std::move(part);
    }
};

struct TSkinFixture {
    QTemporaryDir Dir;
    TListeningCourseData Course;
    // Declared after Dir and Course so that it is destroyed before them; SetInfo is given the
    // address of Course.Levels.
    std::unique_ptr<TBenchSkin> Frame;
    std::unique_ptr<TDibObject> Unit;
    // The peer's copies of the same pictures.
    QImage Background, Left, Right, UnitImage, Book, Part;

    TSkinFixture()
    {
        TResourcePackWriter pack;
        if (!BuildListeningSkin(QStringLiteral("everyday"), { QStringLiteral("Out and about"), QStringLiteral("At work") }, Course, pack))
            std::abort();
        const QString path = QDir(Dir.path()).filePath(QStringLiteral("Listen.rsf"));
        if (!pack.SaveToFile(path))
            std::abort();
        // Has to follow BuildListeningSkin, which fills Course, and precede SetInfo, which passes
        // the settings to the frame.
        Course.GUIInfo.liTileMode = 2;
        const auto dib = [](const QByteArray& dex) {
            auto d = std::make_unique<TDibObject>();
            std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(dex.constData()), std::size_t(dex.size()));
            if (!d->LoadFromBuffer(bytes))
                std::abort();
            return d;
        };
        Unit = dib(ListeningTitlePicture(QStringLiteral("everyday"), QStringLiteral("At the café")));
        std::unique_ptr<TDibObject> part = dib(ListeningTaskNamePicture(QStringLiteral("everyday"), QStringLiteral("Listen and choose")));
        TOrvResourceFile reader(path);
        // front() requires at least one level. The result may be null; the peer's Book is then a
        // null image, which BM_QPainter skips.
        std::unique_ptr<TDibObject> book = reader.GetDibObject(Course.Levels.front().lvPicture);
        const auto slot = [&](int i) { return reader.GetBitmap(Course.GUIInfo.Slot(i).Picture); };
        Background = slot(lis_slot::Background);
        Left = slot(lis_slot::LeftSide);
        Right = slot(lis_slot::RightSide);
        UnitImage = *Unit->Image();
        Book = book ? *book->Image() : QImage();
        // The peer's images must be taken before book and part are moved into the frame below.
        // Copying a QImage shares its pixels, so this costs little.
        Part = *part->Image();

        Frame = std::make_unique<TBenchSkin>();
        Frame->resize(kWidth, kHeight);
        Frame->SetInfo(Dir.path(), Course.GUIInfo, &Course.Levels);
        Frame->SetPictures(Unit.get(), std::move(book), std::move(part));
    }
};

TSkinFixture& Skin()
{
    // Built on the first call from a running benchmark, when main has already created the
    // application object that fonts and widgets need. An object at namespace scope would be
    // constructed too early.
    static TSkinFixture fixture;
    return fixture;
}

void BM_Ours(benchmark::State& state)
{
    TSkinFixture& s = Skin();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const QPoint at = s.Frame->MainArea()->pos();
    for (auto _ : state) {
        // A new painter for each pass starts with a clean transform; otherwise the translation
        // below would add up from one iteration to the next.
        QPainter p(&image);
        s.Frame->PaintSides(p, QRectF(0, 0, kWidth, kHeight));
        // The sides are painted in the frame's coordinates, while PaintMain draws from the main
        // area's own corner, so the origin moves between the two calls.
        p.translate(at);
        s.Frame->PaintMain(p);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_QPainter(benchmark::State& state)
{
    TSkinFixture& s = Skin();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const QRect main = s.Frame->MainArea()->geometry();
    const TListeningItemInfo& g = s.Course.GUIInfo;
    for (auto _ : state) {
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, main.left(), kHeight), s.Left);
        // QRect::right() is the last column inside the rectangle. With a main area at x 200 and
        // 880 wide it is 1079, so this strip spans 1079 to 1279 and shares one column with the
        // main area. The background is drawn afterwards and lands on top of it.
        p.drawImage(QRect(main.right(), 0, kWidth - main.right(), kHeight), s.Right);
        p.drawImage(main, s.Background);
        p.translate(main.topLeft());
        // The unit, book and task positions are relative to the main area, hence the translation
        // first. Halving the size draws a 300 x 80 picture at 150 x 40.
        p.drawImage(QRectF(QPointF(g.liUnitPos), QSizeF(s.UnitImage.size()) / 2), s.UnitImage);
        if (!s.Book.isNull())
            p.drawImage(QRectF(QPointF(g.liBookPos), QSizeF(s.Book.size()) / 2), s.Book);
        p.drawImage(QRectF(QPointF(g.liPartNamePos), QSizeF(s.Part.size()) / 2), s.Part);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPainter)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("listening_skin_bench");
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The lookup goes by name, so these strings must match the functions registered with BENCHMARK
    // above.
    reporter.PrintRatio("BM_Ours", "BM_QPainter",
        "peer: QPainter, smooth scaling, the background and the sides scaled whole into the same image");
    benchmark::Shutdown();
    return 0;
}
