/*
 * Builds pictures with known pixels, passes them through TLargeImage by splitting, stacking, file
 * loading, drawing or saving, and compares the tiles and pixels with figures worked out by hand.
 * The helpers at the top make the pictures, check a tile list against expected regions and turn a
 * set into bytes and back into a view. Each test makes its own sets and canvases, so the tests
 * share no state and can run in any order. The tests on damaged and misstated data patch saved
 * bytes at fixed offsets, so they depend on the layout: a 10-byte head, then the tiles.
 */
#include "imaging/LargeImage.h"

#include "foundation/ByteStream.h"
#include "imaging/DibObject.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QImage Filled(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return image;
}

// Each pixel's colour tells where it came from, so a misplaced tile shows in any pixel.
QImage Gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Red and green repeat every 256 pixels, so blue carries the block number: (2048, 500) gives
    // red 0, green 244, blue 8 + 16 = 24. Colours stay unique up to 4096 x 4096, and full alpha
    // keeps them exact in the premultiplied format.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x & 0xFF, y & 0xFF, (x / 256 + 16 * (y / 256)) & 0xFF, 255));
    return image;
}

struct TTile {
    int x, y, w, h;
};

// Laid-out regions span the maximum across, so only a split tile is as large as its region.
void ExpectTiles(const TLargeImage& set, const std::vector<TTile>& tiles, bool split = true)
{
    // ASSERT_EQ leaves this helper at once on a mismatch, so the loop never indexes past the list;
    // the calling test itself carries on.
    ASSERT_EQ(set.SubImageCount(), tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        const TLargeImageItem& item = *set.List[i];
        EXPECT_EQ(item.Region, QRect(tiles[i].x, tiles[i].y, tiles[i].w, tiles[i].h));
        if (split) {
            EXPECT_EQ(item.Width(), tiles[i].w);
            EXPECT_EQ(item.Height(), tiles[i].h);
        }
    }
}

// Sizes the block with GetImageSize first and then fills it, so the two must agree for the same
// quality; a mismatch fails the test that called.
QByteArray Saved(const TLargeImage& set, std::uint16_t quality)
{
    QByteArray bytes(qsizetype(set.GetImageSize(quality)), '\0');
    const std::uint32_t n = set.SaveToBuffer(std::as_writable_bytes(std::span(bytes.data(), std::size_t(bytes.size()))), quality);
    EXPECT_EQ(n, std::uint32_t(bytes.size())) << "GetImageSize is what SaveToBuffer writes";
    return bytes;
}

// The result is a view without ownership: the byte array has to outlive its use and stay unchanged
// meanwhile.
std::span<const std::byte> Bytes(const QByteArray& a)
{
    return std::as_bytes(std::span(a.constData(), std::size_t(a.size())));
}

} // namespace

TEST(LargeImage, SplitsIntoColumnsOrRowsOfTheMaximum)
{
    struct Case {
        const char* name;
        int w, h;
        std::vector<TTile> tiles;
    };
    // Too great a width decides for columns, whatever the height; rows come only when the width
    // fits and the height does not. The last tile takes the remainder: 2049 - 2 * 1024 = 1, and
    // 3000 - 2 * 1024 = 952.
    const Case cases[] = {
        { "fits", 1024, 700, { { 0, 0, 1024, 700 } } },
        { "wide: the last column one pixel", 2049, 500, { { 0, 0, 1024, 500 }, { 1024, 0, 1024, 500 }, { 2048, 0, 1, 500 } } },
        { "high: rows", 500, 3000, { { 0, 0, 500, 1024 }, { 0, 1024, 500, 1024 }, { 0, 2048, 500, 952 } } },
        { "both: full-height columns", 3000, 3000,
            { { 0, 0, 1024, 3000 }, { 1024, 0, 1024, 3000 }, { 2048, 0, 952, 3000 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = Gradient(c.w, c.h);
        TLargeImage fromBitmap(1024);
        fromBitmap.SplitFromBitmap(picture);
        ExpectTiles(fromBitmap, c.tiles);
        EXPECT_EQ(fromBitmap.Width(), c.w);
        EXPECT_EQ(fromBitmap.Height(), c.h);
        const TLargeImageItem& last = *fromBitmap.List.back();
        EXPECT_EQ(last.Image, picture.copy(last.Region)) << "a tile holds its part of the picture";

        // The same table must hold for a DIB source, so both ways of splitting cut alike.
        TDibObject dib;
        dib.AssignBitmap(picture);
        TLargeImage fromDib(1024);
        fromDib.SplitFromDib(dib);
        ExpectTiles(fromDib, c.tiles);
    }
}

TEST(LargeImage, SplittingAppendsAndNeedsAMaximum)
{
    TLargeImage set(10);
    set.SplitFromBitmap(Gradient(15, 5));
    set.SplitFromBitmap(Gradient(4, 4));
    // The 15-wide picture gives columns of 10 and 5. The second picture's tile starts again at (0,
    // 0) instead of following them, and the set's size becomes that of the picture split last.
    ExpectTiles(set, { { 0, 0, 10, 5 }, { 10, 0, 5, 5 }, { 0, 0, 4, 4 } });
    EXPECT_EQ(set.Width(), 4);

    // A maximum of 0 gives no tile size to cut by, so splitting adds nothing.
    TLargeImage unbounded(0);
    unbounded.SplitFromBitmap(Gradient(15, 5));
    EXPECT_TRUE(unbounded.IsEmpty());
    EXPECT_FALSE(unbounded.AddBitmapFromFile(QStringLiteral("whatever.png"), true));
}

TEST(LargeImage, TilesAreCutBackAtThePictureEdges)
{
    const QImage picture = Gradient(50, 40);
    auto item = TLargeImageItem::CreateFromBitmap(picture, QRect(30, 35, 100, 100));
    // The requested 100 x 100 shrinks to what is left of the 50 x 40 picture: 50 - 30 = 20 across
    // and 40 - 35 = 5 down.
    EXPECT_EQ(item->Region, QRect(30, 35, 20, 5));
    EXPECT_EQ(item->Image, picture.copy(30, 35, 20, 5));
    // Starting at x = 60, beyond the right edge at 50, leaves nothing to copy; the item still
    // exists, with a null image.
    auto outside = TLargeImageItem::CreateFromBitmap(picture, QRect(60, 0, 10, 10));
    EXPECT_TRUE(outside->Image.isNull());
    EXPECT_EQ(outside->Width(), 0);
}

TEST(LargeImage, AddBitmapStacksStripsOfEqualWidth)
{
    // AddBitmap takes a strip whole, so it works with a maximum of 0, unlike splitting.
    TLargeImage set(0);
    const QImage strip = Filled(1000, 400, Qt::red);
    for (int i = 0; i < 3; ++i)
        set.AddBitmap(strip, QRect(0, 0, 1000, 400));
    EXPECT_EQ(set.Width(), 1000);
    EXPECT_EQ(set.Height(), 1200);
    set.UpdateItemPositions(true);
    // Stacking gives each region the maximum as its width, hence 0 here, while top and height come
    // from the images: 0, 400, 800.
    ExpectTiles(set, { { 0, 0, 0, 400 }, { 0, 400, 0, 400 }, { 0, 800, 0, 400 } }, false);
    EXPECT_EQ(set.List[2]->Image.size(), QSize(1000, 400));
    EXPECT_EQ(set.Height(), 1200) << "laying out keeps the size";

    // Side by side, the left edges advance by the image widths instead, 1000 each.
    set.UpdateItemPositions(false);
    EXPECT_EQ(set.List[1]->Region.topLeft(), QPoint(1000, 0));
    EXPECT_EQ(set.List[2]->Region.topLeft(), QPoint(2000, 0));
}

TEST(LargeImage, FilesAreSplitAndLaidOutInSequence)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.png");
    const QString b = dir.filePath("b.png");
    const QString broken = dir.filePath("broken.png");
    ASSERT_TRUE(Gradient(30, 25).save(a));
    ASSERT_TRUE(Gradient(18, 45).save(b));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing writes out the buffered bytes, so the loader later finds a file that exists but
    // cannot be decoded.
    f.close();

    TLargeImage set(20);
    // A missing file is passed over and the load still succeeds; only a file that is there but
    // unreadable stops it, as checked below.
    EXPECT_TRUE(set.LoadBitmapFromSequence({ a, dir.filePath("missing.png"), b }, true));
    // Rows of at most 20, each region as wide as the maximum and stacked from the top.
    ExpectTiles(set, { { 0, 0, 20, 20 }, { 0, 20, 20, 5 }, { 0, 25, 20, 20 }, { 0, 45, 20, 20 }, { 0, 65, 20, 5 } }, false);
    // The image keeps its own width of 30 although its region is only 20 wide; the set's width is
    // that of the widest image.
    EXPECT_EQ(set.List[0]->Width(), 30);
    EXPECT_EQ(set.List[4]->Width(), 18);
    EXPECT_EQ(set.Width(), 30);
    EXPECT_EQ(set.Height(), 70);

    TLargeImage across(20);
    EXPECT_TRUE(across.LoadBitmapFromSequence({ a, b }, false));
    // Columns of at most 20: b is narrow enough but too high, so it stays one full-height column.
    EXPECT_EQ(across.SubImageCount(), 2 + 1);
    // a is cut into columns of 20 and 10, so b starts at x = 30 and the total width is 30 + 18 =
    // 48. The height is the larger of 25 and 45.
    EXPECT_EQ(across.List[1]->Region.topLeft(), QPoint(20, 0));
    EXPECT_EQ(across.List[2]->Region.topLeft(), QPoint(30, 0));
    EXPECT_EQ(across.Width(), 48);
    EXPECT_EQ(across.Height(), 45);

    // The set held five tiles before this call. Two remain afterwards, the rows of a, so a load
    // replaces the old list, and b is never reached.
    const Result<void> cut = set.LoadBitmapFromSequence({ a, broken, b }, true);
    ASSERT_FALSE(cut.ok());
    EXPECT_TRUE(cut.error().Text.contains(broken)) << "the reason names the file";
    EXPECT_EQ(set.SubImageCount(), 2) << "the tiles before the bad file stay";
}

TEST(LargeImage, DrawingPlacesTilesByBothScales)
{
    TLargeImage set(10);
    QImage picture = Filled(10, 20, Qt::red);
    // The temporary painter ends with this statement, so the blue half is finished before the
    // picture is split.
    QPainter(&picture).fillRect(0, 10, 10, 10, Qt::blue);
    set.SplitFromBitmap(picture);
    ASSERT_EQ(set.SubImageCount(), 2);

    QImage canvas = Filled(30, 60, Qt::white);
    {
        QPainter p(&canvas);
        // The source is 10 x 20 and the destination 10 x 40 at (5, 10), so x keeps its scale and y
        // doubles: red covers rows 10 to 29, blue rows 30 to 49.
        set.Draw(p, QRectF(0, 0, 10, 20), QRectF(5, 10, 10, 40), 1.0f);
    }
    EXPECT_EQ(canvas.pixelColor(8, 12), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(8, 28), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(8, 32), QColor(Qt::blue)) << "the second row starts at twice its region's top";
    EXPECT_EQ(canvas.pixelColor(8, 48), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(8, 52), QColor(Qt::white)) << "nothing below the destination";
    EXPECT_EQ(canvas.pixelColor(20, 20), QColor(Qt::white));

    // Only the lower half of the source: the red tile lies above the destination and is clipped.
    QImage part = Filled(10, 10, Qt::white);
    {
        QPainter p(&part);
        set.Draw(p, QRectF(0, 10, 10, 10), QRectF(0, 0, 10, 10), 1.0f);
    }
    EXPECT_EQ(part.pixelColor(5, 0), QColor(Qt::blue));
    EXPECT_EQ(part.pixelColor(5, 9), QColor(Qt::blue));
}

TEST(LargeImage, OpacityReachesEveryTile)
{
    TLargeImage set(4);
    set.SplitFromBitmap(Filled(8, 2, Qt::black));
    QImage canvas = Filled(8, 2, Qt::white);
    {
        QPainter p(&canvas);
        set.Draw(p, QRectF(0, 0, 8, 2), QRectF(0, 0, 8, 2), 0.5f);
    }
    // One sample lies in each of the two 4-wide tiles. Half-opaque black over white gives about
    // 255 / 2, with 2 allowed for rounding.
    for (int x : { 1, 6 })
        EXPECT_NEAR(canvas.pixelColor(x, 1).red(), 128, 2);
}

TEST(LargeImage, TilesRoundTripThroughBufferAndStream)
{
    const QImage picture = Gradient(70, 25);
    TLargeImage set(32);
    set.SplitFromBitmap(picture);
    ASSERT_EQ(set.SubImageCount(), 3);

    // Quality 100 must bring back every pixel exactly, as compared below, and is also the quality
    // that ImageSize assumes.
    const QByteArray lossless = Saved(set, 100);
    EXPECT_EQ(lossless.size(), qsizetype(set.ImageSize()));
    TLargeImage back(32);
    // The count returned by loading leaves out the 10-byte head, whereas the count from saving
    // includes it.
    EXPECT_EQ(back.LoadFromBuffer(Bytes(lossless)), std::uint32_t(lossless.size() - 10));
    EXPECT_EQ(back.Width(), 70);
    EXPECT_EQ(back.Height(), 25);
    ExpectTiles(back, { { 0, 0, 32, 25 }, { 32, 0, 32, 25 }, { 64, 0, 6, 25 } });
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(back.List[i]->Image, picture.copy(back.List[i]->Region));

    QByteArray streamed;
    QBuffer out(&streamed);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    EXPECT_EQ(set.SaveToStream(out, 100), std::uint32_t(lossless.size()));
    EXPECT_EQ(streamed, lossless) << "the stream and the block hold the same bytes";

    const QByteArray lossy = Saved(set, 80);
    QByteArray lossyCopy = lossy;
    QBuffer in(&lossyCopy);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    TLargeImage fromStream(32);
    EXPECT_EQ(fromStream.LoadFromStream(in), std::uint32_t(lossy.size() - 10));
    ASSERT_EQ(fromStream.SubImageCount(), 3);
    // The second tile starts at x = 32, so its pixel (10, 10) is picture pixel (42, 10), with red
    // 42 and green 10. At quality 80 the values may drift, hence the tolerance of 8.
    const QColor c = fromStream.List[1]->Image.pixelColor(10, 10);
    EXPECT_NEAR(c.red(), 42, 8);
    EXPECT_NEAR(c.green(), 10, 8);
}

TEST(LargeImage, DamagedTileDataGivesEmptyTiles)
{
    TLargeImage set(16);
    set.SplitFromBitmap(Gradient(40, 10));
    ASSERT_EQ(set.SubImageCount(), 3);
    const QByteArray good = Saved(set, 100);
    TByteReader r(good);
    // Steps over the head and 8 bytes of the first tile to a length field. The last case uses it
    // to find the second tile at 10 + firstDex + 16 and keeps only 30 bytes of that tile.
    r.seek(10 + 8);
    const std::uint32_t firstDex = r.u32();

    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
        // A tile that fails to load still counts here and ends the block load. With the count
        // raised to 65535, three good tiles are followed by one empty one: 4 made, 3 with a
        // bitmap.
        int tiles;   // tiles made
        int images;  // of which with a bitmap
    };
    const Case cases[] = {
        { "head cut short", [](QByteArray& b) { b.truncate(9); }, 0, 0 },
        { "no tiles behind the head", [](QByteArray& b) { b.truncate(10); }, 1, 0 },
        { "count far above the data", [](QByteArray& b) { b[8] = char(0xFF); b[9] = char(0xFF); }, 4, 3 },
        { "first tile's magic", [](QByteArray& b) { b[10] ^= 1; }, 1, 0 },
        { "image size past the end", [](QByteArray& b) { StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + 10 + 14, 0x7FFFFFFF); }, 1, 0 },
        { "last region cut", [](QByteArray& b) { b.chop(4); }, 3, 2 },
        { "second tile cut", [&](QByteArray& b) { b.truncate(qsizetype(10 + firstDex + 16 + 30)); }, 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The patches work in place, so each case starts from a fresh copy of the good bytes.
        QByteArray bytes = good;
        c.patch(bytes);
        for (const bool stream : { false, true }) {
            SCOPED_TRACE(stream ? "stream" : "block");
            TLargeImage back(16);
            if (stream) {
                QBuffer in(&bytes);
                ASSERT_TRUE(in.open(QIODevice::ReadOnly));
                back.LoadFromStream(in);
            } else {
                // Loading may not report more than the bytes behind the head; with the head cut to
                // 9 bytes the difference would be -1, so the bound is held at 0.
                EXPECT_LE(back.LoadFromBuffer(Bytes(bytes)), std::uint32_t(std::max<qsizetype>(bytes.size() - 10, 0)));
            }
            int images = 0;
            for (const auto& item : back.List)
                images += item->Image.isNull() ? 0 : 1;
            EXPECT_EQ(images, c.images);
            // A stream moves on past a refused tile, so it may try more of the count.
            if (!stream) {
                EXPECT_EQ(back.SubImageCount(), c.tiles);
            }
            // No pixel is checked: drawing only has to get through a set that holds tiles without
            // a bitmap.
            QImage canvas = Filled(40, 10, Qt::white);
            QPainter p(&canvas);
            back.Draw(p, QRectF(0, 0, 40, 10), QRectF(0, 0, 40, 10), 1.0f);
        }
    }
}

// Each tile of a few bytes may claim a poster; together they may not decode more than the picture
// they say they were cut from, or a handful of such tiles would exhaust memory.
TEST(LargeImage, TilesDecodeNoMoreThanTheStatedPicture)
{
    // Three tiles of 1200 x 1200 add up to exactly the 3600 x 1200 stated, so the honest data also
    // shows that the limit itself is allowed.
    TLargeImage set(1200);
    set.SplitFromBitmap(Filled(3600, 1200, Qt::red));
    ASSERT_EQ(set.SubImageCount(), 3);
    const QByteArray honest = Saved(set, 100);
    QByteArray shrunk = honest;
    // Overwrites width and height at the start of the head and leaves the tiles alone. The picture
    // now claims 1200 pixels, while a single tile holds 1,440,000, so even the first is refused.
    StoreU32(reinterpret_cast<std::uint8_t*>(shrunk.data()), 40);
    StoreU32(reinterpret_cast<std::uint8_t*>(shrunk.data()) + 4, 30);
    for (const bool stream : { false, true }) {
        SCOPED_TRACE(stream ? "stream" : "block");
        // Takes the bytes by value, so the buffer opened on them works on a copy and both data
        // sets stay intact for the second pass.
        const auto decodedTiles = [stream](QByteArray bytes) {
            TLargeImage back(1200);
            if (stream) {
                QBuffer in(&bytes);
                EXPECT_TRUE(in.open(QIODevice::ReadOnly));
                back.LoadFromStream(in);
            } else {
                back.LoadFromBuffer(Bytes(bytes));
            }
            int images = 0;
            for (const auto& item : back.List)
                images += item->Image.isNull() ? 0 : 1;
            return images;
        };
        EXPECT_EQ(decodedTiles(honest), 3);
        EXPECT_EQ(decodedTiles(shrunk), 0) << "a 1200 x 1200 tile of a picture said to be 40 x 30";
    }
}
