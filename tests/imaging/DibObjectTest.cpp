/*
 * Checks an image object that couples a bitmap with an optional alpha plane, a list of frames,
 * stretch margins and a set of tiles. The tests feed it small generated pictures, either one flat
 * colour or pixels that encode their own position, and then read single pixels, frame fields or
 * saved files back. Drawing goes onto a transparent canvas, so alpha shows exactly where something
 * was painted, and the painter is ended before those pixels are read. Files live in temporary
 * directories that vanish with the test.
 */
#include "imaging/DibObject.h"

#include "foundation/ByteStream.h"
#include "imaging/DexFormat.h"
#include "imaging/LargeImage.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <span>

namespace {

// Uses the premultiplied format that the object converts its bitmaps to, so whole images can be
// compared with ==.
QImage Filled(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return image;
}

// Every pixel tells where it came from.
QImage Coded(int w, int h)
{
    // Red holds x * 10 and green y * 10, which stays within a byte up to 25 columns or rows; the
    // widest picture here has 20. All pixels are opaque.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 10, 77));
    return image;
}

QImage Canvas(int w, int h) { return Filled(w, h, Qt::transparent); }

} // namespace

// An empty object counts as owning its image although there is none, and all three drawing calls
// leave the canvas untouched.
TEST(DibObject, StartsEmpty)
{
    TDibObject dib;
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_TRUE(dib.OwnImage());
    EXPECT_EQ(dib.Image(), nullptr);
    EXPECT_EQ(dib.FrameCount(), 0);
    EXPECT_EQ(dib.CapInsets(), QMargins());
    EXPECT_FALSE(dib.HasAlphaChannel());
    QImage canvas = Canvas(4, 4);
    QPainter p(&canvas);
    dib.Draw(p, QPointF(0, 0), 1, 1);
    dib.Draw9Patches(p, QRectF(0, 0, 4, 4), 1, 1);
    dib.DrawFrame(p, QPointF(0, 0), 0, 1, 1);
    p.end();
    EXPECT_EQ(canvas, Canvas(4, 4));
}

// Valid positions in the 5 x 3 picture are 0 to 4 and 0 to 2; anything beyond reads as 0. Inside,
// an object without a plane answers 255 whatever the bitmap holds, so the pixel with alpha 40
// reads as 40 only once a plane exists.
TEST(DibObject, AlphaAtInsideOutsideAndWithPlane)
{
    TDibObject opaque;
    opaque.AssignBitmap(Filled(5, 3, Qt::red));
    EXPECT_EQ(opaque.AlphaAt(4, 2), 255);
    EXPECT_EQ(opaque.AlphaAt(5, 0), 0);
    EXPECT_EQ(opaque.AlphaAt(0, 3), 0);
    EXPECT_EQ(opaque.AlphaAt(-1, 0), 0);

    QImage half = Filled(5, 3, Qt::red);
    half.setPixelColor(1, 1, QColor(255, 0, 0, 40));
    TDibObject unkept;
    unkept.AssignBitmap(half);
    EXPECT_FALSE(unkept.HasAlphaChannel()) << "only objects that keep planes build them";
    EXPECT_EQ(unkept.AlphaAt(1, 1), 255);
    unkept.CreateAlphaBuffer();
    EXPECT_EQ(unkept.AlphaAt(1, 1), 40);
    // The constructor's true makes the object build its plane on each assignment. Without it
    // CreateAlphaBuffer has to be called by hand.
    TDibObject kept(true);
    kept.AssignBitmap(half);
    EXPECT_TRUE(kept.HasAlphaChannel());
    EXPECT_EQ(kept.AlphaAt(1, 1), 40);
    EXPECT_EQ(kept.AlphaAt(0, 0), 255);
    kept.AssignBitmap(Filled(5, 3, Qt::blue));
    EXPECT_FALSE(kept.HasAlphaChannel()) << "a plane of 255 only is dropped";
}

TEST(DibObject, BorrowedAndOwnedBitmaps)
{
    // Not in the object's own format on purpose: borrowing converts the caller's bitmap in place,
    // so the caller sees its format change.
    QImage own(4, 4, QImage::Format_RGB32);
    own.fill(Qt::green);
    {
        TDibObject dib;
        dib.AssignBitmap(&own, false);
        EXPECT_FALSE(dib.OwnImage());
        EXPECT_EQ(dib.Image(), &own) << "the bitmap itself, not a copy";
        EXPECT_EQ(own.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(dib.Width(), 4);
    }
    EXPECT_EQ(own.pixel(0, 0), qRgb(0, 255, 0)) << "a borrowed bitmap outlives the object";

    // The way a caller takes the bitmap away.
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(new QImage(Filled(2, 2, Qt::red)), true);
    // Must come before reset(): an object that still owned the bitmap would delete it, and the
    // unique_ptr would be left holding a freed image.
    dib->SetOwnImage(false);
    std::unique_ptr<QImage> taken(dib->Image());
    dib.reset();
    EXPECT_EQ(taken->pixel(1, 1), qRgb(255, 0, 0));
}

// Cells are the width divided by the count, rounded down: 100 and 102 both give 25, and the two
// spare columns of 102 belong to no frame.
TEST(DibObject, CreateFramesCutsEqualCells)
{
    for (int width : { 100, 102 }) {
        SCOPED_TRACE(width);
        TDibObject dib;
        dib.AssignBitmap(Filled(width, 30, Qt::red));
        dib.CreateFrames(4, true);
        ASSERT_EQ(dib.FrameCount(), 4);
        EXPECT_EQ(dib.FrameWidth(), 25);
        EXPECT_EQ(dib.FrameHeight(), 30);
        for (int i = 0; i < 4; ++i) {
            const TDexFrameItem* f = dib.Frames(i);
            EXPECT_EQ(f->Position, QPoint(25 * i, 0));
            EXPECT_EQ(f->Size, QSize(25, 30));
            EXPECT_EQ(f->OriginSize, QSize(25, 30));
            EXPECT_EQ(f->Offset, QPoint(0, 0));
            EXPECT_EQ(f->Name, QStringLiteral("frame_%1").arg(i));
        }
    }
    TDibObject dib;
    dib.AssignBitmap(Filled(10, 31, Qt::red));
    // False stacks the cells: 31 / 3 gives 10 rows each, the third starts at 20, and row 30 is
    // left over.
    dib.CreateFrames(3, false);
    ASSERT_EQ(dib.FrameCount(), 3);
    EXPECT_EQ(dib.Frames(2)->Position, QPoint(0, 20));
    EXPECT_EQ(dib.Frames(2)->Size, QSize(10, 10));
    // A count of zero removes the frames made before.
    dib.CreateFrames(0, true);
    EXPECT_EQ(dib.FrameCount(), 0);
}

TEST(DibObject, PosInFrame)
{
    TDibObject whole;
    whole.AssignBitmap(Filled(10, 8, Qt::red));
    TDibObject framed;
    framed.AssignBitmap(Filled(40, 10, Qt::red));
    // flipOffset = (10 - 2 - 6, 10 - 3 - 5) = (2, 2).
    framed.AddFrameInfo(QPoint(20, 0), QPoint(2, 3), QSize(6, 5), QSize(10, 10), QString());
    TDibObject tall;
    tall.AssignBitmap(Filled(10, 40, Qt::red));
    struct Case {
        const char* name;
        // A reference, so the objects must outlive the table; nothing is copied.
        const TDibObject& dib;
        QPoint at;
        // Frame -1 means the whole picture. maxFrame is the number of equal cells, used when the
        // object has no frames of its own; with 0 cells nothing is hit.
        int frame, maxFrame;
        bool vertical;
        // -1 mirrors that axis and 1 leaves it as it is.
        int dx, dy;
        bool hit;
        QPoint des;
    };
    // A frame hit is the point less the offset plus the frame's position: (6, 6) - (2, 3) + (20,
    // 0) = (24, 3). Mirrored, x runs back from the right edge: 20 + 6 - (2 - 2) = 26, the last 2
    // being flipOffset. Cells split the picture evenly: cell 1 of 2 in 10 columns starts at 5, so
    // x 3 becomes 8, and cell 2 of 4 in 40 rows starts at 20, so y 4 becomes 24.
    const Case cases[] = {
        { "whole picture", whole, { 3, 4 }, -1, 0, false, 1, 1, true, { 3, 4 } },
        { "whole picture mirrored maps 0 one past the last column", whole, { 0, 4 }, -1, 0, false, -1, 1, true, { 10, 4 } },
        { "whole picture mirrored vertically", whole, { 1, 2 }, -1, 0, false, 1, -1, true, { 1, 6 } },
        { "right of the picture", whole, { 10, 0 }, -1, 0, false, 1, 1, false, {} },
        { "above the picture", whole, { 0, -1 }, -1, 0, false, 1, 1, false, {} },
        { "frame", framed, { 2, 3 }, 0, 0, false, 1, 1, true, { 20, 0 } },
        { "frame inner point", framed, { 6, 6 }, 0, 0, false, 1, 1, true, { 24, 3 } },
        { "last column of a frame is outside", framed, { 2 + 5, 3 }, 0, 0, false, 1, 1, false, {} },
        { "last row of a frame is outside", framed, { 2, 3 + 4 }, 0, 0, false, 1, 1, false, {} },
        { "left of the frame's picture", framed, { 1, 3 }, 0, 0, false, 1, 1, false, {} },
        { "mirrored frame uses flipOffset", framed, { 2, 3 }, 0, 0, false, -1, 1, true, { 26, 0 } },
        { "missing frame", framed, { 2, 3 }, 1, 0, false, 1, 1, false, {} },
        { "cells side by side", framed, { 3, 4 }, 2, 4, false, 1, 1, false, {} },
        { "cells without frames", whole, { 3, 4 }, 1, 2, false, 1, 1, true, { 8, 4 } },
        { "cells stacked", tall, { 3, 4 }, 2, 4, true, 1, 1, true, { 3, 24 } },
        { "cell mirrored", tall, { 3, 4 }, 0, 4, true, -1, 1, true, { 7, 4 } },
        { "outside a cell", tall, { 3, 10 }, 0, 4, true, 1, 1, false, {} },
        { "no cells", tall, { 3, 4 }, 0, 0, true, 1, 1, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPoint des(-99, -99);
        EXPECT_EQ(c.dib.PosInFrame(c.at, c.frame, c.maxFrame, c.vertical, c.dx, c.dy, des), c.hit);
        // The position is compared only on a hit; a miss has no meaningful one.
        if (c.hit) {
            EXPECT_EQ(des, c.des);
        }
    }
    QPoint des;
    // Mirroring maps column 0 to 10, one past the last, and still reports a hit. Callers can pass
    // that on to AlphaAt, which reads it as transparent.
    ASSERT_TRUE(whole.PosInFrame(QPoint(0, 0), -1, 0, false, -1, 1, des));
    EXPECT_EQ(whole.AlphaAt(des.x(), des.y()), 0);
}

// Frame fields at the ends of their range, as a damaged or hostile file may hold them: the sums
// of the mirrored offset and of a look-up's position pass what 32 bits hold, and must neither
// overflow (UBSan stops the test) nor name a pixel.
TEST(DibObject, ExtremeFrameFieldsReadCleanly)
{
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    TDibObject written;
    written.AssignBitmap(Coded(8, 8));
    written.SetFrameDimension(hi, hi);
    // The mirrored offset is the full size less offset less size: hi - 0 - hi = 0 here. The frame
    // after it gives lo - hi - hi, far below the range of int.
    written.AddFrameInfo(QPoint(hi, hi), QPoint(0, 0), QSize(hi, hi), QSize(hi, hi), QString());
    written.AddFrameInfo(QPoint(lo, lo), QPoint(hi, hi), QSize(hi, hi), QSize(lo, lo), QStringLiteral("far"));
    const QByteArray bytes = written.SaveDexToBytes(100);

    TDibObject dib(true);
    std::span<const std::byte> rest = std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size())));
    ASSERT_TRUE(dib.LoadFromBuffer(rest));
    // Both frames come back from the file; extreme fields do not make the loader drop them.
    ASSERT_EQ(dib.FrameCount(), 2);
    EXPECT_EQ(dib.Frames(0)->flipOffset, QPoint(0, 0));
    EXPECT_EQ(dib.Frames(1)->flipOffset, QPoint(lo, lo)); // lo - hi - hi, held at the bottom of int
    QPoint des(-99, -99);
    EXPECT_FALSE(dib.PosInFrame(QPoint(3, 3), 0, 2, false, -1, 1, des)); // (hi - 3) + hi
    EXPECT_FALSE(dib.PosInFrame(QPoint(3, 3), 0, 2, false, 1, 1, des));  // 3 + hi
    EXPECT_FALSE(dib.PosInFrame(QPoint(3, 3), 1, 2, false, -1, -1, des)); // 3 - lo
    // None of the three misses wrote to the position.
    EXPECT_EQ(des, QPoint(-99, -99));

    QImage canvas = Canvas(16, 16);
    QPainter p(&canvas);
    // No pixel is checked here: the two calls only have to finish without overflowing. The painter
    // is declared after the canvas, so it is destroyed first.
    dib.DrawFrame(p, QPointF(0, 0), 0, 1, 1);
    dib.DrawFrame(p, QPointF(0, 0), 1, 1, 1);
}

// Halves go to the even neighbour: 50.5 becomes 50 but 25.5 becomes 26. flipOffset follows from
// the rounded fields, 26 - 0 - 24 = 2 and 26 - 2 - 22 = 2, not from halving its old value.
TEST(DibObject, RescaleRoundsHalvesToEven)
{
    TDibObject dib;
    dib.AssignBitmap(Filled(101, 51, Qt::red));
    dib.SetFrameDimension(51, 51);
    dib.AddFrameInfo(QPoint(25, 0), QPoint(1, 3), QSize(49, 45), QSize(51, 51), QStringLiteral("a"));
    dib.Rescale(0.5f);
    EXPECT_EQ(dib.Width(), 50);
    EXPECT_EQ(dib.Height(), 26);
    EXPECT_EQ(dib.Image()->size(), QSize(50, 26));
    const TDexFrameItem* f = dib.Frames(0);
    EXPECT_EQ(f->Position, QPoint(12, 0));
    EXPECT_EQ(f->Offset, QPoint(0, 2));
    EXPECT_EQ(f->Size, QSize(24, 22));
    EXPECT_EQ(f->OriginSize, QSize(26, 26));
    EXPECT_EQ(f->flipOffset, QPoint(2, 2));
    EXPECT_EQ(dib.FrameWidth(), 26);
}

TEST(DibObject, SizeResizeAndScale)
{
    TDibObject dib(true);
    // Gives a cleared, fully transparent bitmap, so pixels read 0 with no assignment.
    dib.SetSize(3, 2);
    ASSERT_FALSE(dib.IsEmpty());
    EXPECT_EQ(dib.Image()->pixel(2, 1), 0u);
    EXPECT_EQ(dib.AlphaAt(2, 1), 0) << "the plane follows the cleared bitmap";

    dib.AssignBitmap(Filled(4, 4, Qt::red));
    // Keeps the picture at its size in the top-left corner, but only 3 x 3 pixels of the 4 x 4 are
    // carried over; the rest of the new area is transparent.
    dib.ResizeTo(6, 5);
    EXPECT_EQ(dib.Width(), 6);
    EXPECT_EQ(dib.Height(), 5);
    EXPECT_EQ(dib.Image()->pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(dib.Image()->pixel(3, 0)), 0) << "the old last column is not carried over";
    EXPECT_EQ(qAlpha(dib.Image()->pixel(0, 3)), 0) << "nor the old last row";
    EXPECT_EQ(dib.AlphaAt(5, 4), 0);

    dib.AssignBitmap(Filled(4, 4, Qt::blue));
    // Unlike ResizeTo, this stretches the picture over the new size. The result is opaque
    // throughout, so the plane is dropped again.
    dib.ScaleTo(8, 6);
    EXPECT_EQ(dib.Image()->size(), QSize(8, 6));
    EXPECT_EQ(dib.Image()->pixel(7, 5), qRgb(0, 0, 255)) << "stretched over the whole bitmap";
    EXPECT_FALSE(dib.HasAlphaChannel());

    QImage borrowed = Filled(2, 2, Qt::green);
    TDibObject lender;
    lender.AssignBitmap(&borrowed, false);
    // Scaling replaces the borrowed bitmap with a new one that the object owns, so OwnImage turns
    // true.
    lender.ScaleTo(4, 4);
    EXPECT_TRUE(lender.OwnImage());
    EXPECT_EQ(borrowed.size(), QSize(2, 2)) << "the borrowed bitmap is left alone";
}

TEST(DibObject, CopyFromTakesPictureAndFramesButNotMargins)
{
    TDibObject src;
    src.AssignBitmap(Coded(6, 4));
    src.AddFrameInfo(QPoint(1, 1), QPoint(0, 0), QSize(2, 2), QSize(2, 2), QStringLiteral("f"));
    src.SetCapInsets(QMargins(1, 2, 3, 4));
    TDibObject copy;
    copy.SetCapInsets(QMargins(5, 5, 5, 5));
    // Replaces the picture and the frames, while the margins set just before stay at 5.
    copy.CopyFrom(src);
    EXPECT_EQ(*copy.Image(), *src.Image());
    EXPECT_NE(copy.Image(), src.Image());
    ASSERT_EQ(copy.FrameCount(), 1);
    EXPECT_EQ(copy.Frames(0)->Name, QStringLiteral("f"));
    EXPECT_EQ(copy.CapInsets(), QMargins(5, 5, 5, 5));
    // Writing to the copy must not show in the source: the pixels are separate, not just the
    // QImage objects.
    copy.Image()->setPixel(0, 0, 0);
    EXPECT_NE(src.Image()->pixel(0, 0), 0u);

    TDibObject empty;
    // Copying from an empty object empties the target too, frames included.
    copy.CopyFrom(empty);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.FrameCount(), 0);
}

// The clone is as large as the frame's full 4 x 4 size, with the 2 x 2 picture at its offset and
// transparency around it. Sheet pixel (4, 0) lands on (1, 1) and (5, 1) on (2, 2).
TEST(DibObject, CloneFramePlacesThePictureAtItsOffset)
{
    TDibObject dib(true);
    dib.AssignBitmap(Coded(8, 4));
    dib.SetFrameDimension(4, 4);
    dib.AddFrameInfo(QPoint(4, 0), QPoint(1, 1), QSize(2, 2), QSize(4, 4), QString());
    auto clone = dib.CloneFrame(0);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->Image()->size(), QSize(4, 4));
    EXPECT_EQ(clone->Image()->pixel(1, 1), dib.Image()->pixel(4, 0));
    EXPECT_EQ(clone->Image()->pixel(2, 2), dib.Image()->pixel(5, 1));
    EXPECT_EQ(clone->AlphaAt(0, 0), 0);
    EXPECT_EQ(clone->AlphaAt(1, 1), 255);
    // An index outside the frames gives a null pointer, and so does index 0 on an object without
    // frames.
    EXPECT_EQ(dib.CloneFrame(1), nullptr);
    EXPECT_EQ(dib.CloneFrame(-1), nullptr);
    TDibObject noFrames;
    noFrames.AssignBitmap(Coded(2, 2));
    EXPECT_EQ(noFrames.CloneFrame(0), nullptr);
}

TEST(DibObject, FilesDexAndThumbnails)
{
    QTemporaryDir dir;
    TDibObject dib;
    dib.AssignBitmap(Coded(6, 4));
    dib.AddFrameInfo(QPoint(0, 0), QPoint(0, 0), QSize(3, 4), QSize(3, 4), QStringLiteral("x"));

    // Upper case on purpose: the suffix is matched without regard to case.
    const QString tni = dir.filePath("thumb.TNI");
    ASSERT_TRUE(dib.SaveToFile(tni));
    QFile f(tni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    TByteReader r(bytes);
    auto h = ReadDexHeader(r);
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h->Kind, DexKindPng) << "thumbnails and .dex files are written at quality 100";
    auto back = TDibObject::CreateFromFile(tni);
    // Exact equality holds because PNG data loses nothing. The frame comes back as well, unlike
    // with the plain .png below.
    EXPECT_EQ(*back->Image(), *dib.Image());
    EXPECT_EQ(back->FrameCount(), 1);

    const QString png = dir.filePath("plain.png");
    ASSERT_TRUE(dib.SaveToFile(png));
    QString windowsName = png;
    // Loading accepts backslashes as separators.
    windowsName.replace(u'/', u'\\');
    TDibObject loaded;
    ASSERT_TRUE(loaded.LoadFromFile(windowsName));
    EXPECT_EQ(*loaded.Image(), *dib.Image());
    EXPECT_EQ(loaded.FrameCount(), 0);

    EXPECT_FALSE(dib.SaveToFile(dir.filePath("missing/x.png")));
    EXPECT_FALSE(dib.SaveToFile(dir.filePath("missing/x.dex")));
    // A failed load also drops the picture that was loaded before.
    EXPECT_FALSE(loaded.LoadFromFile(dir.filePath("none.png")));
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_FALSE(loaded.LoadFromDEXFile(dir.filePath("none.dex")));
    // A missing file gives an empty object here, not a null pointer, so callers test IsEmpty().
    EXPECT_TRUE(TDibObject::CreateFromFile(dir.filePath("none.dex"))->IsEmpty());

    // A file that opens counts as read, whatever it holds.
    QFile junk(dir.filePath("junk.dex"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all, longer than a header");
    junk.close();
    EXPECT_TRUE(loaded.LoadFromDEXFile(junk.fileName()));
    EXPECT_TRUE(loaded.IsEmpty());

    TDibObject empty;
    // An empty object refuses to save, and it leaves no empty file behind.
    EXPECT_FALSE(empty.SaveToDexFile(dir.filePath("empty.dex"), 80));
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.dex")));
}

TEST(DibObject, MakeFramesFromFilesBuildsASheetOfEqualCells)
{
    QTemporaryDir dir;
    ASSERT_TRUE(Filled(3, 2, Qt::red).save(dir.filePath("a.png")));
    ASSERT_TRUE(Filled(5, 4, Qt::blue).save(dir.filePath("b.png")));
    TDibObject dib;
    // The cell takes the largest width and height, 5 x 4. The missing file gets no cell, so "b"
    // starts at x 5; "a" sits at the top left of its cell with transparency beside it. No frames
    // are registered.
    dib.MakeFramesFromFiles({ dir.filePath("a.png"), dir.filePath("gone.png"), dir.filePath("b.png") });
    ASSERT_EQ(dib.Image()->size(), QSize(10, 4));
    EXPECT_EQ(dib.FrameCount(), 0);
    EXPECT_EQ(dib.Image()->pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(dib.Image()->pixel(3, 0)), 0);
    EXPECT_EQ(dib.Image()->pixel(5, 3), qRgb(0, 0, 255));

    // A list in which no file loads empties the object, unlike the empty list below.
    dib.MakeFramesFromFiles({ dir.filePath("gone.png") });
    EXPECT_TRUE(dib.IsEmpty());
    dib.AssignBitmap(Filled(1, 1, Qt::red));
    dib.MakeFramesFromFiles({});
    EXPECT_FALSE(dib.IsEmpty()) << "an empty list changes nothing";
}

TEST(DibObject, DerivedPictures)
{
    TDibObject dib(true);
    dib.AssignBitmap(Filled(40, 20, Qt::red));
    // The picture keeps its proportions and is centred: 40 x 20 becomes 20 x 10 in rows 5 to 14,
    // so rows 3 and 16 stay transparent.
    const QImage thumb = dib.CreateThumbnail(20, 20);
    ASSERT_EQ(thumb.size(), QSize(20, 20));
    EXPECT_EQ(qAlpha(thumb.pixel(10, 3)), 0);
    EXPECT_EQ(thumb.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(thumb.pixel(10, 16)), 0);
    TDibObject small;
    small.AssignBitmap(Filled(10, 5, Qt::red));
    // 10 x 5 grows to 40 x 20 and fills rows 10 to 29.
    const QImage up = small.CreateThumbnail(40, 40);
    EXPECT_EQ(up.pixel(1, 20), qRgb(255, 0, 0)) << "the fit enlarges a smaller picture";
    EXPECT_EQ(qAlpha(up.pixel(1, 5)), 0);
    EXPECT_EQ(qAlpha(TDibObject().CreateThumbnail(4, 4).pixel(0, 0)), 0);

    auto scaled = dib.CreateScale(20, 10);
    EXPECT_EQ(scaled->Image()->size(), QSize(20, 10));
    EXPECT_EQ(scaled->Image()->pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(scaled->AlphaAt(19, 9), 0) << "drawn only up to (w - 1, h - 1)";
}

TEST(DibObject, DrawAndDrawFrame)
{
    TDibObject dib;
    QImage sheet = Filled(20, 10, Qt::red);
    // The unnamed painter ends with this statement, so the sheet is free to be assigned on the
    // next line.
    QPainter(&sheet).fillRect(10, 0, 10, 10, Qt::blue);
    dib.AssignBitmap(sheet);
    dib.AddFrameInfo(QPoint(10, 0), QPoint(4, 2), QSize(10, 10), QSize(14, 12), QString());

    QImage canvas = Canvas(40, 40);
    QPainter p(&canvas);
    // The scale divides: 20 x 10 at scale 2 covers 10 x 5 pixels from (2, 2), so x ends at 11 and
    // y at 6.
    dib.Draw(p, QPointF(2, 2), 2, 1);
    p.end();
    EXPECT_EQ(canvas.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(8, 6), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(canvas.pixel(12, 3)), 0) << "20 / 2 wide from x = 2";
    EXPECT_EQ(qAlpha(canvas.pixel(3, 7)), 0);

    canvas = Canvas(40, 40);
    p.begin(&canvas);
    // The frame's offset is added to the position, (10, 10) + (4, 2) = (14, 12), and its 10
    // columns end at 23.
    dib.DrawFrame(p, QPointF(10, 10), 0, 1, 0.5f);
    p.end();
    EXPECT_EQ(qAlpha(canvas.pixel(13, 12)), 0);
    EXPECT_NEAR(qAlpha(canvas.pixel(14, 12)), 128, 1);
    // The stored colour is premultiplied, so pure blue at half opacity has a blue value equal to
    // its alpha.
    EXPECT_EQ(qBlue(canvas.pixel(14, 12)), qAlpha(canvas.pixel(14, 12)));
    EXPECT_EQ(qAlpha(canvas.pixel(24, 12)), 0);

    canvas = Canvas(40, 40);
    p.begin(&canvas);
    dib.DrawFrame(p, QPointF(0, 0), 5, 1, 1); // no such frame: the whole picture
    // Source first, then target: the blue half shrinks into 5 x 5 pixels at (20, 20). It works
    // without a tile set and clear of the whole picture, which covers only 20 x 10.
    dib.DrawLargeImage(p, QRectF(10, 0, 10, 10), QRectF(20, 20, 5, 5), 1);
    p.end();
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(22, 22), qRgb(0, 0, 255));
}

TEST(DibObject, NinePatchesKeepCornersAndStretchTheRest)
{
    // Corners red, edges green, centre blue.
    QImage picture = Filled(12, 12, Qt::green);
    {
        QPainter p(&picture);
        for (QPoint c : { QPoint(0, 0), QPoint(8, 0), QPoint(0, 8), QPoint(8, 8) })
            p.fillRect(QRect(c, QSize(4, 4)), Qt::red);
        p.fillRect(4, 4, 4, 4, Qt::blue);
    }
    TDibObject dib;
    dib.AssignBitmap(picture);
    dib.SetCapInsets(QMargins(4, 4, 4, 4));
    QImage canvas = Canvas(40, 40);
    QPainter p(&canvas);
    // Corners keep their 4 x 4 pixels, so in a 30 x 20 target the right ones start at x 26 and the
    // lower ones at y 16; edges and centre stretch between them.
    dib.Draw9Patches(p, QRectF(0, 0, 30, 20), 1, 1);
    p.end();
    EXPECT_EQ(canvas.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(29, 0), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(26, 19), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(15, 1), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(1, 10), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(15, 10), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(canvas.pixel(30, 10)), 0);
    EXPECT_EQ(qAlpha(canvas.pixel(10, 20)), 0);

    // Without margins only the centre is drawn: one pixel larger than the target at scale 1,
    // exactly the target at scale 2.
    dib.SetCapInsets(QMargins());
    for (float scale : { 1.0f, 2.0f }) {
        SCOPED_TRACE(scale);
        canvas = Canvas(40, 40);
        p.begin(&canvas);
        dib.Draw9Patches(p, QRectF(2, 2, 10, 10), scale, 1);
        p.end();
        // The target covers 2 to 11. At scale 1 the centre reaches one pixel further, to 12.
        const int last = scale == 1.0f ? 12 : 11;
        EXPECT_EQ(qAlpha(canvas.pixel(last, last)), 255);
        EXPECT_EQ(qAlpha(canvas.pixel(last + 1, last + 1)), 0);
        EXPECT_EQ(qAlpha(canvas.pixel(1, 1)), 0);
    }
}

TEST(DibObject, TileSet)
{
    TDibObject dib;
    dib.AssignBitmap(Coded(20, 3));
    // Tiles of up to 8 pixels cut 20 columns into 8, 8 and 4. Asking again with 4 would make five,
    // but the existing set stays.
    dib.RequireForLargeImage(8);
    ASSERT_TRUE(dib.LargeImage());
    EXPECT_TRUE(dib.UsingLargeImage());
    EXPECT_EQ(dib.LargeImage()->SubImageCount(), 3);
    dib.RequireForLargeImage(4);
    EXPECT_EQ(dib.LargeImage()->SubImageCount(), 3) << "an existing set is kept";

    QImage canvas = Canvas(20, 3);
    QPainter p(&canvas);
    dib.DrawLargeImage(p, QRectF(0, 0, 20, 3), QRectF(0, 0, 20, 3), 1);
    p.end();
    // Column 17 lies in the third tile, so this also checks that later tiles land in their place.
    EXPECT_EQ(canvas.pixel(17, 2), dib.Image()->pixel(17, 2));

    TDibObject strips;
    // No bitmap was assigned: adding a strip creates the set by itself. Strips stack downwards
    // although both rectangles start at 0, hence the height of 4 + 4 = 8.
    strips.AddBitmapForLargeImage(Filled(10, 4, Qt::red), QRect(0, 0, 10, 4));
    strips.AddBitmapForLargeImage(Filled(10, 4, Qt::blue), QRect(0, 0, 10, 4));
    EXPECT_TRUE(strips.UsingLargeImage());
    EXPECT_EQ(strips.Width(), 10);
    EXPECT_EQ(strips.Height(), 8);
    // Empties the set but keeps it, so LargeImage() is still valid here; Clear() below removes the
    // set itself.
    strips.ClearSubLargeImage();
    EXPECT_EQ(strips.LargeImage()->SubImageCount(), 0);
    strips.Clear();
    EXPECT_EQ(strips.LargeImage(), nullptr);
    EXPECT_FALSE(strips.UsingLargeImage());
}
