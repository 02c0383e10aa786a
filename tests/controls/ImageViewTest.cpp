/*
 * Checks a picture holder and the on-screen control that shows one, from raw bytes to painted
 * pixels. Small helpers build two-coloured pictures and encode them in memory, and the holder
 * tests feed these in as byte blocks, files, streams, table memos and bitmaps. The tests in the
 * fixture at the end show the control in a 400 x 300 host and read back its picture rectangle,
 * size and rendered pixels. Within a test, one holder or view usually serves several steps, so
 * flags, change counts and sizes carry over and the order of the steps matters.
 */
#include "controls/ImageView.h"

#include "foundation/ByteStream.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DexFormat.h"
#include "imaging/DibObject.h"

#include "UiTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives a view without copying, so the array must outlive it. A call such as
// SetImageData(Bytes(DexOf(...))) works because the temporary array lives until the end of the
// full expression; a span kept in a variable would dangle.
std::span<const std::byte> Bytes(const QByteArray& a)
{
    return { reinterpret_cast<const std::byte*>(a.constData()), std::size_t(a.size()) };
}

// Left half red, right half blue, so a placement shows which way round the picture lies.
QImage TwoTone(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // The whole picture starts red and the loop repaints the columns from w / 2 on. The division
    // rounds down, so at width 7 columns 0 to 2 are red and 3 to 6 blue.
    image.fill(Qt::red);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

QByteArray DexOf(const QImage& image)
{
    TDibObject dib;
    dib.AssignBitmap(image);
    return dib.SaveDexToBytes(100);
}

QByteArray PngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A version 1.0 DEX picture: the header, then a 2 x 2 24-bit bitmap without its file header.
QByteArray OldDexOf2x2()
{
    TByteWriter dib;
    // These fields form a 40-byte BITMAPINFOHEADER: size, width, height, planes and bit depth take
    // 16 bytes, and the zeros below fill the other 24.
    dib.u32(40);
    dib.i32(2);
    dib.i32(2);
    dib.u16(1);
    dib.u16(24);
    dib.zeros(24);
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 2; ++x) {
            dib.u8(0); // blue
            dib.u8(200);
            dib.u8(0);
        }
        // Bitmap rows are padded to a multiple of 4 bytes: two pixels take 6, so 2 more are
        // needed. A row is then 8 bytes and the whole block 40 + 2 * 8 = 56.
        dib.zeros(2);
    }
    const QByteArray block = dib.take();
    TByteWriter w;
    TDexHeader h;
    h.Version = 0x00010000;
    h.ImageSize = std::uint32_t(block.size());
    // The total counts 24 bytes of header as well as the block, here 24 + 56 = 80, while ImageSize
    // holds the 56 alone.
    h.TotalSize = std::uint32_t(24 + block.size());
    WriteDexHeader(w, h);
    w.bytes(block);
    return w.take();
}

// Counts the change notifications of one holder. The callback captures the counter's address, so
// the counter must stay in place and alive whenever the holder can fire.
struct TChangeCounter {
    int Count { 0 };
    void Attach(TOrvImage& image)
    {
        image.OnChanged = [this](TOrvImage*) { ++Count; };
    }
};

} // namespace

TEST(OrvImage, DexIsToldByItsHeaderAndCodecsReadTheRest)
{
    TOrvImage image;
    TChangeCounter changes;
    changes.Attach(image);

    EXPECT_TRUE(image.SetImageData(Bytes(DexOf(TwoTone(30, 20)))));
    EXPECT_EQ(image.Width(), 30);
    EXPECT_EQ(image.Height(), 20);
    // Column 25 lies right of the middle at 15, so blue here shows that the picture was not
    // mirrored.
    EXPECT_EQ(image.Image().pixelColor(25, 5), QColor(Qt::blue));
    EXPECT_EQ(changes.Count, 1);

    EXPECT_TRUE(image.SetImageData(Bytes(OldDexOf2x2())));
    EXPECT_EQ(image.Width(), 2);
    EXPECT_TRUE(image.IsOldFormat());

    EXPECT_TRUE(image.SetImageData(Bytes(PngOf(TwoTone(7, 5)))));
    EXPECT_EQ(image.Width(), 7);
    EXPECT_TRUE(image.IsOldFormat()) << "a codec picture keeps the old-format flag";

    // The DEX test: more than 24 bytes, 0x0A 0xDE first and 24 at byte 22. The DEX path sets the
    // old-format flag from the (rejected) object; the codec path leaves it.
    QByteArray fake(25, '\0');
    fake[0] = char(0x0A);
    fake[1] = char(0xDE);
    fake[22] = char(24);
    // Loading the old picture again puts a known picture and a raised flag in place, so the checks
    // below can tell a flag that was left alone from one that was reset.
    ASSERT_TRUE(image.SetImageData(Bytes(OldDexOf2x2())));
    const Result<void> codec = image.SetImageData(Bytes(fake.left(24)));
    EXPECT_FALSE(codec);
    EXPECT_FALSE(codec.error().Text.isEmpty()) << "a block that does not decode says why";
    EXPECT_TRUE(image.Empty());
    EXPECT_TRUE(image.IsOldFormat()) << "24 bytes go to the codecs";
    EXPECT_FALSE(image.SetImageData(Bytes(fake)));
    EXPECT_TRUE(image.Empty());
    EXPECT_FALSE(image.IsOldFormat()) << "25 bytes are DEX";
    // Six blocks were passed in so far: four that decode, then the 24-byte and the 25-byte fake.
    // Each counted once.
    EXPECT_EQ(changes.Count, 6) << "undecodable blocks still fire OnChanged";

    EXPECT_TRUE(image.SetImageData({})) << "no picture is no failure";
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(changes.Count, 6) << "an empty block empties silently";
}

// A short JPEG whose frame header claims a huge picture is refused before anything is allocated,
// as the DEX reader refuses one; the same picture with its true size decodes.
TEST(OrvImage, ImageDataClaimingAHugeSizeIsRefused)
{
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray jpeg;
    QBuffer out(&jpeg);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(small.save(&out, "JPEG"));
    const auto bytes = [](const QByteArray& b) { return std::as_bytes(std::span(b.constData(), std::size_t(b.size()))); };
    TOrvImage image;
    EXPECT_TRUE(image.SetImageData(bytes(jpeg)));
    EXPECT_EQ(image.Image().size(), QSize(8, 8));

    // The baseline frame header (FF C0): length, precision, then height and width, big-endian.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    // indexOf gives -1 when the marker is absent, so this must hold before the offsets below are
    // used to write into the array.
    ASSERT_GT(sof, 0);
    QByteArray huge = jpeg;
    // Counting from the marker, bytes 0-1 are FF C0, 2-3 the length, 4 the precision, 5-6 the
    // height and 7-8 the width. 5000 is 0x1388, so 0x13 goes first and 0x88 second.
    huge[sof + 5] = char(5000 >> 8);
    huge[sof + 6] = char(5000 & 0xFF);
    huge[sof + 7] = char(5000 >> 8);
    huge[sof + 8] = char(5000 & 0xFF);
    EXPECT_FALSE(image.SetImageData(bytes(huge)));
    // A refused block also drops the 8 x 8 picture loaded before it.
    EXPECT_TRUE(image.Image().isNull());
}

TEST(OrvImage, FilesStreamsAndBitmaps)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("two.png"));
    ASSERT_TRUE(TwoTone(12, 6).save(png));
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    {
        // The inner scope closes the file, so its text is flushed to disk before the holder tries
        // to load it.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }

    TOrvImage image;
    TChangeCounter changes;
    changes.Attach(image);
    // Backslashes are the original's path delimiter.
    EXPECT_TRUE(image.LoadImageFromFile(QString(png).replace(u'/', u'\\')));
    EXPECT_EQ(image.Width(), 12);
    EXPECT_EQ(changes.Count, 1);

    // A missing file counts as success, unlike the junk file below, which exists but cannot be
    // decoded.
    EXPECT_TRUE(image.LoadImageFromFile(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_EQ(image.Width(), 12) << "a missing file changes nothing";
    EXPECT_EQ(changes.Count, 1);

    EXPECT_FALSE(image.LoadImageFromFile(junk));
    EXPECT_TRUE(image.Empty());
    // A file that fails to decode empties the holder silently, whereas an undecodable block given
    // to SetImageData fires OnChanged.
    EXPECT_EQ(changes.Count, 1);

    // A stream: exactly dataSize bytes from its position.
    QByteArray data = "prefix" + PngOf(TwoTone(9, 4)) + "trailing";
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    stream.seek(6);
    // "prefix" is 6 bytes and "trailing" 8, so what remains is the exact length of the PNG. The
    // position check below shows that reading stopped right before "trailing".
    EXPECT_TRUE(image.LoadFromStream(&stream, std::uint32_t(data.size() - 6 - 8)));
    EXPECT_EQ(image.Width(), 9);
    EXPECT_EQ(stream.pos(), data.size() - 8);
    stream.seek(6);
    // From position 6 the stream holds 6 bytes fewer than asked for. The short read is a failure
    // and empties the holder.
    EXPECT_FALSE(image.LoadFromStream(&stream, std::uint32_t(data.size())));
    EXPECT_TRUE(image.Empty());
    EXPECT_TRUE(image.LoadFromStream(nullptr, 10));
    EXPECT_TRUE(image.Empty());

    image.SetImage(TwoTone(3, 3));
    EXPECT_EQ(image.Width(), 3);
    image.SetImage(QImage());
    EXPECT_EQ(image.Width(), 3) << "a null bitmap leaves the picture";
    image.Clear();
    EXPECT_TRUE(image.Empty());
}

TEST(OrvImage, MemoOfATable)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pics.odf"));
    {
        // The table is built in its own scope, so the writing object is destroyed before TODFObj
        // opens the same file.
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftMemo, u"Picture", 0, 0);
        s->UpdatePosition();
        auto t = TODFFile::CreateNew(file, std::move(s));
        ASSERT_EQ(t->State(), 0);
        ASSERT_TRUE(t->AppendBlank());
        ASSERT_EQ(t->SaveToMemo(u"Picture", DexOf(TwoTone(40, 10)), msDex), 0);
        // The second record gets no picture and serves below as the empty memo.
        ASSERT_TRUE(t->AppendBlank());
    }
    TODFObj table;
    table.SetFilename(file);

    TOrvImage image;
    TChangeCounter changes;
    changes.Attach(image);
    // Puts a picture in first, so that the emptiness checked below must come from the load.
    image.SetImage(TwoTone(5, 5));
    EXPECT_TRUE(image.LoadFromMemo(&table, QStringLiteral("Picture"), 1));
    EXPECT_TRUE(image.Empty()) << "an inactive table empties the holder";

    table.SetActive(true);
    ASSERT_TRUE(table.Active());
    EXPECT_TRUE(image.LoadFromMemo(&table, QStringLiteral("Picture"), 1));
    EXPECT_EQ(image.Width(), 40);
    // Taken as a baseline because the steps above also fired. Of the later loads, records 3 and 2
    // empty the holder silently and record 1 fires once.
    const int afterLoad = changes.Count;

    // Record 3 does not exist; the current record must not answer for it.
    EXPECT_TRUE(image.LoadFromMemo(&table, QStringLiteral("Picture"), 3));
    EXPECT_TRUE(image.Empty());
    EXPECT_TRUE(image.LoadFromMemo(&table, QStringLiteral("Picture"), 1));
    EXPECT_TRUE(image.LoadFromMemo(&table, QStringLiteral("Picture"), 2));
    EXPECT_TRUE(image.Empty()) << "an empty memo";
    EXPECT_EQ(changes.Count, afterLoad + 1) << "only the load of a picture fired";
}

TEST(OrvImage, ThumbnailSizes)
{
    // The picture shrinks until both sides fit, keeping its proportions. For 60 x 200 into 10 x
    // 100, the height gives 30 x 100, which is still too wide; fitting the width then gives 10 x
    // 33, with the fraction dropped.
    struct Case {
        QSize picture, request, expected;
    };
    const Case cases[] = {
        { { 300, 150 }, { 100, 100 }, { 100, 50 } },
        { { 50, 40 }, { 100, 100 }, { 50, 40 } },   // never enlarged
        { { 300, 150 }, { 100, 30 }, { 60, 30 } },  // narrower and the height binds
        { { 60, 200 }, { 100, 50 }, { 15, 50 } },   // wide enough, too tall
        { { 60, 200 }, { 10, 100 }, { 10, 33 } },   // too tall, and then too wide
    };
    TOrvImage image;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " into "
                                        << c.request.width() << "x" << c.request.height());
        image.SetImage(TwoTone(c.picture.width(), c.picture.height()));
        EXPECT_EQ(image.CreateThumbnail(c.request.width(), c.request.height()).size(), c.expected);
        EXPECT_EQ(image.CreateThumbnailImage(c.request.width(), c.request.height()).size(), c.expected);
    }
    image.Clear();
    EXPECT_TRUE(image.CreateThumbnail(100, 100).isNull());
}

TEST(OrvImage, DarkModeDrawsAnInvertedCopyMadeOncePerPicture)
{
    TOrvImage image;
    QImage picture(4, 1, QImage::Format_ARGB32_Premultiplied);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // setPixel stores the value as it is in this format, so the colour has to be premultiplied by
    // hand, and pixel() below needs the reverse.
    picture.setPixel(1, 0, qPremultiply(qRgba(200, 100, 0, 128)));
    picture.setPixel(2, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(3, 0, qRgba(10, 20, 30, 255));
    image.SetImage(picture);
    image.SetDarkMode(true);

    // The requested size equals the picture's, so no scaling blends neighbouring pixels and exact
    // colours can be compared.
    const QImage first = image.CreateThumbnail(4, 1);
    const QImage second = image.CreateThumbnail(4, 1);
    EXPECT_EQ(first, second) << "drawing twice inverts once";
    EXPECT_EQ(first.pixel(0, 0), qRgba(0, 255, 255, 255));
    const QRgb half = qUnpremultiply(first.pixel(1, 0));
    EXPECT_EQ(qAlpha(half), 128);
    // Inversion works on the colour without its alpha: 200, 100, 0 becomes 55, 155, 255 while
    // alpha stays 128. Premultiplying at 8 bits loses a little, hence the tolerance of 2.
    EXPECT_NEAR(qRed(half), 55, 2);
    EXPECT_NEAR(qGreen(half), 155, 2);
    EXPECT_NEAR(qBlue(half), 255, 2);
    EXPECT_EQ(qAlpha(first.pixel(2, 0)), 0);
    EXPECT_EQ(first.pixel(3, 0), qRgba(245, 235, 225, 255));
    // The resampled thumbnail ignores dark mode.
    EXPECT_EQ(image.CreateThumbnailImage(4, 1).pixel(0, 0), qRgba(255, 0, 0, 255));

    QImage green(4, 1, QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    image.SetImage(green);
    EXPECT_EQ(image.CreateThumbnail(4, 1).pixel(0, 0), qRgba(255, 0, 255, 255)) << "a new picture inverts anew";
    image.SetDarkMode(false);
    // The original green returns, so the holder still has the picture as it was set beside the
    // inverted copy.
    EXPECT_EQ(image.CreateThumbnail(4, 1).pixel(0, 0), qRgba(0, 255, 0, 255));
}

namespace {

class ImageViewOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.resize(400, 300);
        // The host is the Qt parent and deletes the view, so the fixture keeps a plain pointer.
        View = new TOrvImageViewControl(&Host);
        View->SetBounds(0, 0, 400, 300);
        View->OnChanged = [this](TControl*) { ++Changes; };
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    // The control's own painting alone, on a transparent picture.
    QImage Rendered()
    {
        const double s = ExpectedScale();
        QImage image(View->size() * s, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(s);
        image.fill(Qt::transparent);
        // The empty flags leave out the window background and child widgets. Alpha 0 in the result
        // therefore means that the control painted nothing there.
        View->render(&image, QPoint(), QRegion(), {});
        return image;
    }
    QColor At(int x, int y)
    {
        // Takes control units and converts them to device pixels, because pixelColor ignores the
        // device pixel ratio. Every call renders afresh, so it sees the current state.
        const double s = ExpectedScale();
        return Rendered().pixelColor(int(x * s), int(y * s));
    }

    QWidget Host;
    TOrvImageViewControl* View { nullptr };
    int Changes { 0 };
};

} // namespace

TEST_F(ImageViewOnScreen, ScaleModesPlaceThePicture)
{
    struct Case {
        const char* name;
        QSize picture;
        TOrvImageViewScaleMode mode;
        QRectF expected;
    };
    // Fill scale enlarges: 100 x 50 grows by min(400 / 100, 300 / 50) = 4 to 400 x 200, leaving 50
    // above and below. Fit scale only shrinks: 200 x 800 becomes 75 x 300, centred at (400 - 75) /
    // 2 = 162.5. Fit top limits the width alone and fit left the height alone, so the other side
    // may run past the control. No scale centres the picture at its own size, which puts 800 wide
    // at x = -200.
    const Case cases[] = {
        { "100x50 fill", { 100, 50 }, imageViewFillScale, QRectF(QPointF(0, 50), QPointF(400, 250)) },
        { "100x50 fit", { 100, 50 }, imageViewFitScale, QRectF(QPointF(150, 125), QPointF(250, 175)) },
        { "100x50 none", { 100, 50 }, imageViewNoScale, QRectF(QPointF(150, 125), QPointF(250, 175)) },
        { "100x50 fit top", { 100, 50 }, imageViewFitTop, QRectF(QPointF(150, 0), QPointF(250, 50)) },
        { "100x50 fit left", { 100, 50 }, imageViewFitLeft, QRectF(QPointF(0, 125), QPointF(100, 175)) },
        { "800x200 fit", { 800, 200 }, imageViewFitScale, QRectF(0, 100, 400, 100) },
        { "800x200 fit top", { 800, 200 }, imageViewFitTop, QRectF(0, 0, 400, 100) },
        { "800x200 none", { 800, 200 }, imageViewNoScale, QRectF(-200, 50, 800, 200) },
        { "200x800 fit", { 200, 800 }, imageViewFitScale, QRectF(162.5, 0, 75, 300) },
        { "200x800 fit top", { 200, 800 }, imageViewFitTop, QRectF(100, 0, 200, 800) },
        { "200x800 fit left", { 200, 800 }, imageViewFitLeft, QRectF(0, 0, 75, 300) },
        { "800x200 fit left", { 800, 200 }, imageViewFitLeft, QRectF(0, 50, 800, 200) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View->SetFromBitmap(TwoTone(c.picture.width(), c.picture.height()));
        View->SetScaleMode(c.mode);
        EXPECT_EQ(View->ImageRect(), c.expected);
    }

    // The pixels follow: fill scale puts the red half left, the blue half right, bands above and below.
    View->SetFromBitmap(TwoTone(100, 50));
    View->SetScaleMode(imageViewFillScale);
    EXPECT_EQ(At(100, 150), QColor(Qt::red));
    EXPECT_EQ(At(300, 150), QColor(Qt::blue));
    EXPECT_EQ(At(200, 40).alpha(), 0);
    EXPECT_EQ(At(200, 260).alpha(), 0);
    View->SetScaleMode(imageViewFitTop);
    // The picture now covers x 150 to 250 and y 0 to 50 with its colours meeting at 200. The four
    // points test both halves, the space to the left and the space below.
    EXPECT_EQ(At(160, 25), QColor(Qt::red));
    EXPECT_EQ(At(240, 25), QColor(Qt::blue));
    EXPECT_EQ(At(140, 25).alpha(), 0);
    EXPECT_EQ(At(200, 60).alpha(), 0);
    SaveShot(Rendered(), QStringLiteral("imageview-fit-top"));

    View->Clear();
    EXPECT_EQ(View->ImageRect(), QRectF(0, 0, 0, 0));
    EXPECT_EQ(At(160, 25).alpha(), 0);
}

TEST_F(ImageViewOnScreen, AutoSizeFollowsThePictureInTheFitToEdgeModes)
{
    View->SetAutoSize(true);
    View->SetScaleMode(imageViewFitTop);
    View->SetFromBitmap(TwoTone(200, 800));
    EXPECT_EQ(View->ImageRect(), QRectF(100, 0, 200, 800));
    EXPECT_FLOAT_EQ(View->Height(), 800);

    // The previous step made the view 800 high, so the bounds are restored to give the next mode a
    // height of 300 to fit into.
    View->SetBounds(0, 0, 400, 300);
    View->SetScaleMode(imageViewFitLeft);
    View->SetFromBitmap(TwoTone(800, 200));
    EXPECT_FLOAT_EQ(View->Width(), 800);
    EXPECT_FLOAT_EQ(View->Height(), 300);

    View->SetBounds(0, 0, 400, 300);
    View->SetScaleMode(imageViewFitScale);
    View->SetFromBitmap(TwoTone(800, 200));
    EXPECT_FLOAT_EQ(View->Width(), 400) << "other modes keep the size";
}

TEST_F(ImageViewOnScreen, LoadsAndNewModesFireOnChangedButClearDoesNot)
{
    View->SetImageData(Bytes(DexOf(TwoTone(20, 20))));
    EXPECT_EQ(Changes, 1);
    View->SetScaleMode(imageViewFitScale);
    View->SetScaleMode(imageViewFitScale);
    EXPECT_EQ(Changes, 2) << "the same mode again changes nothing";
    // The control fires for an empty block, although the holder's own OnChanged stays silent for
    // one.
    View->SetImageData({});
    EXPECT_EQ(Changes, 3);
    View->SetFromBitmap(TwoTone(4, 4));
    EXPECT_EQ(Changes, 4);
    View->Clear();
    EXPECT_EQ(Changes, 4);
    EXPECT_TRUE(View->Image().Empty());

    // Half opacity reaches the pixels.
    View->SetFromBitmap(TwoTone(400, 300));
    View->SetOpacity(0.5f);
    EXPECT_NEAR(At(100, 100).alpha(), 128, 2);
}
