/*
 * Round-trips pictures through the DEX container and feeds its readers hand-built old and
 * deliberately damaged data. Picture and Opaque supply the images, DexOf encodes them, and
 * LoadBlock and LoadStream read the same bytes from memory and from a device, so most cases can
 * demand equal results of both. For older versions OldDex wraps the bitmap blocks made from
 * TOldPicture. The tests rely on one layout: a 24-byte header, the image block, an optional alpha
 * block and an optional frame list. Their patch offsets are counted from it, so a change of layout
 * must be carried into those numbers.
 */
#include "imaging/DexFormat.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibObject.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The span borrows the array's memory, so the array must outlive it and must not be resized or
// detached while it is in use.
std::span<const std::byte> Bytes(const QByteArray& a)
{
    return std::as_bytes(std::span(a.constData(), std::size_t(a.size())));
}

// Smooth gradients JPEG keeps well, a transparent band and a half-transparent square, each on
// whole 16-pixel blocks so that JPEG's colour blocks never mix them with their neighbours.
QImage Picture(int w = 48, int h = 32)
{
    // Drawn in the straight-alpha format because setPixel stores the value as given; the
    // conversion at the end does the premultiplying and reduces the transparent band to zero.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool half = x >= 16 && x < 32 && y >= 16;
            // At the default size the channels stay in range: red peaks at 40 + 47 * 3 = 181 and
            // green at 60 + 31 * 5 = 215. Beyond x = 71 or y = 39 they would pass 255 and wrap,
            // which breaks the smooth gradient JPEG needs.
            image.setPixel(x, y, qRgba(40 + x * 3, 60 + y * 5, 120, x < 16 ? 0 : half ? 128 : 255));
        }
    // One pixel inside the 128 square gets alpha 127. A lossy alpha plane would blur a step of one
    // level, so this pixel shows whether the plane comes back exactly.
    image.setPixel(20, 20, qRgba(40 + 20 * 3, 60 + 20 * 5, 120, 127));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// With alpha 255 the straight and premultiplied values are equal, so the colours can be written
// directly in the premultiplied format. At 32 x 16 red ends at 185 and green falls to 110.
QImage Opaque(int w = 32, int h = 16)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(30 + x * 5, 200 - y * 6, 90));
    return image;
}

// Largest difference of straight colour channels over the visible pixels. Pixels within two of
// a transparent one are left out: JPEG's smoothed colour planes bleed the black of transparent
// pixels into them.
int MaxColourDiff(const QImage& a, const QImage& b)
{
    // Looks at the 5 x 5 window around the pixel, clipped at the borders, in both images. The
    // bounds come from a alone, so b must have the same size.
    const auto nearTransparent = [&](int x, int y) {
        for (int v = std::max(0, y - 2); v <= std::min(a.height() - 1, y + 2); ++v)
            for (int u = std::max(0, x - 2); u <= std::min(a.width() - 1, x + 2); ++u)
                if (qAlpha(a.pixel(u, v)) == 0 || qAlpha(b.pixel(u, v)) == 0)
                    return true;
        return false;
    };
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // pixelColor undoes the premultiplication, so half-transparent pixels are compared by
            // their straight colour and not by values already scaled by alpha.
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (nearTransparent(x, y))
                continue;
            worst = std::max({ worst, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                std::abs(p.blue() - q.blue()) });
        }
    return worst;
}

// ASSERT_* leaves just this helper, hence the void return type; the calling test carries on after
// a failure here.
void ExpectSameAlpha(const QImage& a, const QImage& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(qAlpha(a.pixel(x, y)), qAlpha(b.pixel(x, y))) << x << "," << y;
}

// Encodes through a temporary TDibObject. With withFrames the list gets a nominal size of 20 x 24
// and two frames, one named and one with an empty name, which covers both stored forms of a name.
QByteArray DexOf(const QImage& image, std::uint16_t quality, bool withFrames = false)
{
    TDibObject dib;
    dib.AssignBitmap(image);
    if (withFrames) {
        dib.SetFrameDimension(20, 24);
        dib.AddFrameInfo(QPoint(0, 0), QPoint(1, 2), QSize(18, 20), QSize(20, 24), QStringLiteral("walk"));
        dib.AddFrameInfo(QPoint(20, 0), QPoint(0, 0), QSize(20, 24), QSize(20, 24), QString());
    }
    return dib.SaveDexToBytes(quality);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. When the header is
// refused the failure is recorded and a default header returned, so the caller can go on.
TDexHeader HeaderOf(const QByteArray& dex)
{
    TByteReader r(dex);
    auto h = ReadDexHeader(r);
    EXPECT_TRUE(h.ok());
    return h.ok() ? h.value() : TDexHeader {};
}

// Overwrites four bytes in place; at + 4 must not exceed the array's size. The non-const data()
// detaches a shared QByteArray first, so patching a copy leaves the original bytes intact.
void PatchU32(QByteArray& a, qsizetype at, std::uint32_t v) { StoreU32(reinterpret_cast<std::uint8_t*>(a.data()) + at, v); }
void PatchU16(QByteArray& a, qsizetype at, std::uint16_t v) { StoreU16(reinterpret_cast<std::uint8_t*>(a.data()) + at, v); }

// Reads through the memory-block form; consumed is how far the block moved.
bool LoadBlock(TDibObject& dib, const QByteArray& data, std::size_t* consumed = nullptr)
{
    // LoadFromBuffer takes the span by reference and moves its start forward. The difference in
    // length is therefore what was read, and it is reported for a failed load too.
    std::span<const std::byte> rest = Bytes(data);
    const bool ok = dib.LoadFromBuffer(rest).ok();
    if (consumed)
        *consumed = data.size() - rest.size();
    return ok;
}

// Takes the bytes by value because QBuffer needs a non-const array to work on; that array lives as
// long as the buffer does.
bool LoadStream(TDibObject& dib, QByteArray data)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return dib.LoadFromStream(buffer).ok();
}

// Older versions, built from the layout: a 24-bit bitmap block and an 8-bit alpha block.
struct TOldPicture {
    // W and H must match the bounds of the arrays below. A width of 3 is useful because neither
    // block's rows end on a four-byte boundary, so the padding is exercised.
    int W { 3 };
    int H { 2 };
    // Top row first, as the picture shows them.
    QRgb Colours[2][3] = { { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255) },
        { qRgb(10, 20, 30), qRgb(200, 150, 100), qRgb(255, 255, 255) } };
    // Mixes opaque, partial and zero alpha, and the rows differ, so a plane read upside down gives
    // other values.
    std::uint8_t Alpha[2][3] = { { 255, 128, 0 }, { 64, 255, 255 } };
};

// Writes the 40-byte BITMAPINFOHEADER. Width lies at offset 4 and height at offset 8, which the
// damaged-block test patches. A positive height means the rows are stored bottom first, and a
// colour count of 0 stands for the full table at 8 bits.
void InfoHeader(TByteWriter& w, int width, int height, int bits, std::uint32_t colours)
{
    w.u32(40);
    w.i32(width);
    w.i32(height);
    w.u16(1);
    w.u16(std::uint16_t(bits));
    w.u32(0); // BI_RGB
    w.u32(0);
    w.i32(0);
    w.i32(0);
    w.u32(colours);
    w.u32(0);
}

QByteArray OldImageBlock(const TOldPicture& p)
{
    TByteWriter w;
    InfoHeader(w, p.W, p.H, 24, 0);
    // Starts with the last row, since the positive height in the header declares a bottom-up
    // bitmap. Within a pixel the order is blue, green, red.
    for (int row = p.H - 1; row >= 0; --row) {
        for (int x = 0; x < p.W; ++x) {
            w.u8(std::uint8_t(qBlue(p.Colours[row][x])));
            w.u8(std::uint8_t(qGreen(p.Colours[row][x])));
            w.u8(std::uint8_t(qRed(p.Colours[row][x])));
        }
        // Pads the row to a multiple of four bytes: 3 pixels take 9 bytes, so (4 - 1) % 4 = 3
        // zeros follow. The outer % 4 turns a padding of 4 into 0 for rows that are already
        // aligned.
        w.zeros(std::size_t((4 - (p.W * 3) % 4) % 4));
    }
    return w.take();
}

QByteArray OldAlphaBlock(const TOldPicture& p)
{
    TByteWriter w;
    InfoHeader(w, p.W, p.H, 8, 0);
    // A grey ramp in which entry i has the value i in each of its three channels, so a pixel's
    // index and its grey level are the same number. The table takes 1024 bytes and puts the first
    // row at offset 40 + 1024.
    for (int i = 0; i < 256; ++i)
        w.u32(std::uint32_t(i * 0x010101));
    for (int row = p.H - 1; row >= 0; --row) {
        for (int x = 0; x < p.W; ++x)
            w.u8(p.Alpha[row][x]);
        w.zeros(std::size_t((4 - p.W % 4) % 4));
    }
    return w.take();
}

QByteArray OldDex(std::uint32_t version, QByteArray image, QByteArray alpha, const QByteArray& frames = {})
{
    // Compression hangs on this exact version and not on a range: 0x00010000 and 0x00020001 both
    // carry plain blocks. An empty alpha block stays empty, because compressing it would yield a
    // few bytes and AlphaSize would no longer be 0. The sizes below are taken after this step.
    if (version == DexVersion20) {
        image = ZCompressBuffer(image);
        alpha = alpha.isEmpty() ? alpha : ZCompressBuffer(alpha);
    }
    TByteWriter w;
    TDexHeader h;
    h.Version = version;
    h.Kind = 0; // not read for these versions
    h.ImageSize = std::uint32_t(image.size());
    h.AlphaSize = std::uint32_t(alpha.size());
    h.TotalSize = std::uint32_t(24 + image.size() + alpha.size() + frames.size());
    h.HasFrames = frames.isEmpty() ? 0 : 1;
    WriteDexHeader(w, h);
    w.bytes(image);
    w.bytes(alpha);
    w.bytes(frames);
    return w.take();
}

// One frame named "ab": 20 bytes of list head, 34 for the frame and (2 + 1) * 2 for the name with
// its closing zero, 60 bytes in all.
QByteArray FrameListBytes()
{
    TDexFrameList list;
    list.FWidth = 2;
    list.FHeight = 2;
    list.AddFrameInfo(QPoint(1, 0), QPoint(0, 0), QSize(2, 2), QSize(2, 2), QStringLiteral("ab"));
    TByteWriter w;
    list.Write(w);
    return w.take();
}

} // namespace

// Transparency has to travel in a block of its own here, since JPEG stores none. Colours may
// therefore differ a little while alpha must match exactly.
TEST(DexFormat, QualityBelow100WritesJpegAndALosslessPlane)
{
    const QImage picture = Picture();
    const QByteArray dex = DexOf(picture, 80);
    const TDexHeader h = HeaderOf(dex);
    EXPECT_EQ(h.Version, DexVersion30);
    EXPECT_EQ(h.Kind, DexKindJpeg);
    EXPECT_GT(h.AlphaSize, 0u);
    EXPECT_EQ(h.HasFrames, 0);
    EXPECT_EQ(h.TotalSize, std::uint32_t(dex.size()));
    // Holds without a further term because DexOf was asked for no frames; a frame list would add
    // its own length.
    EXPECT_EQ(h.TotalSize, 24 + h.ImageSize + h.AlphaSize);
    EXPECT_TRUE(dex.mid(24, 2) == QByteArray("\xFF\xD8")) << "the image block is a JPEG file";

    TDibObject back;
    ASSERT_TRUE(LoadBlock(back, dex));
    ASSERT_EQ(back.Image()->format(), QImage::Format_ARGB32_Premultiplied);
    ExpectSameAlpha(*back.Image(), picture);
    EXPECT_EQ(qAlpha(back.Image()->pixel(20, 20)), 127);
    EXPECT_LE(MaxColourDiff(*back.Image(), picture), 8);
    EXPECT_FALSE(back.IsOldFormat());
    EXPECT_FALSE(back.HasAlphaChannel()) << "the plane is dropped unless kept";
}

// Quality 100 is already on the PNG side. The PNG carries the alpha itself, so no separate block
// is written, and as it is lossless the pictures are compared for equality without a tolerance.
TEST(DexFormat, QualityAbove100WritesPngWithItsTransparency)
{
    const QImage picture = Picture();
    for (std::uint16_t q : { 100, 250 }) {
        SCOPED_TRACE(q);
        const QByteArray dex = DexOf(picture, q);
        const TDexHeader h = HeaderOf(dex);
        EXPECT_EQ(h.Kind, DexKindPng);
        EXPECT_EQ(h.AlphaSize, 0u);
        EXPECT_TRUE(dex.mid(24, 4) == QByteArray("\x89PNG"));
        TDibObject back;
        ASSERT_TRUE(LoadBlock(back, dex));
        EXPECT_EQ(*back.Image(), picture);
    }
}

TEST(DexFormat, OpaquePictureHasNoPlane)
{
    const QByteArray dex = DexOf(Opaque(), 80);
    const TDexHeader h = HeaderOf(dex);
    EXPECT_EQ(h.Kind, DexKindJpeg);
    EXPECT_EQ(h.AlphaSize, 0u);
    // Built with true so that a plane would be kept if there were one. HasAlphaChannel can then be
    // false just because the opaque picture yields no plane.
    TDibObject back(true);
    ASSERT_TRUE(LoadBlock(back, dex));
    EXPECT_FALSE(back.HasAlphaChannel());
    for (int y = 0; y < back.Height(); ++y)
        for (int x = 0; x < back.Width(); ++x)
            ASSERT_EQ(qAlpha(back.Image()->pixel(x, y)), 255);
}

// A kept plane must be the same whichever way it arrives: from the alpha block at quality 80, or
// out of the PNG's own transparency at quality 100, where the header names no alpha block.
TEST(DexFormat, KeptPlaneIsReadAndWritten)
{
    const QImage picture = Picture();
    for (std::uint16_t q : { 80, 100 }) {
        SCOPED_TRACE(q);
        TDibObject back(true);
        ASSERT_TRUE(LoadBlock(back, DexOf(picture, q)));
        ASSERT_TRUE(back.HasAlphaChannel());
        EXPECT_EQ(back.AlphaBuffer(), AlphaPlaneOf(picture));
        EXPECT_EQ(back.AlphaAt(20, 20), 127);
        EXPECT_EQ(back.AlphaAt(0, 0), 0);
    }
}

TEST(DexFormat, FramesRoundTripExactly)
{
    const QByteArray dex = DexOf(Picture(), 90, true);
    const TDexHeader h = HeaderOf(dex);
    EXPECT_EQ(h.HasFrames, 1);
    // Head 20 + frame "walk" (34 + 10) + frame without a name (34).
    EXPECT_EQ(dex.size(), qsizetype(24 + h.ImageSize + h.AlphaSize + 20 + 44 + 34));
    const qsizetype list = 24 + h.ImageSize + h.AlphaSize;
    const QByteArray tail = dex.mid(list);
    // Reads the list field by field to pin its layout: magic, nominal width and height, the head's
    // own size of 20, the size of the whole list with the head, and the frame count. That puts the
    // head size at offset 12 and the count at offset 18, as the damage tests expect.
    TByteReader r(tail);
    EXPECT_EQ(r.u32(), DexFrameListMagic);
    EXPECT_EQ(r.i32(), 20);
    EXPECT_EQ(r.i32(), 24);
    EXPECT_EQ(r.u16(), 20);
    EXPECT_EQ(r.u32(), 20u + 44 + 34);
    EXPECT_EQ(r.u16(), 2);
    // Passes over the 32 bytes of frame data that precede the two-byte length of the name.
    r.skip(32);
    EXPECT_EQ(r.u16(), 10) << "four characters and a zero, two bytes each";
    // Passes over the first name's 10 bytes and then the second frame's 32 bytes, to land on that
    // frame's name length.
    r.skip(10 + 32);
    EXPECT_EQ(r.u16(), 0) << "an empty name has no bytes";

    for (bool stream : { false, true }) {
        SCOPED_TRACE(stream);
        TDibObject back;
        ASSERT_TRUE(stream ? LoadStream(back, dex) : LoadBlock(back, dex));
        ASSERT_EQ(back.FrameCount(), 2);
        EXPECT_EQ(back.FrameWidth(), 20);
        EXPECT_EQ(back.FrameHeight(), 24);
        const TDexFrameItem* f = back.Frames(0);
        EXPECT_EQ(f->Position, QPoint(0, 0));
        EXPECT_EQ(f->Offset, QPoint(1, 2));
        EXPECT_EQ(f->Size, QSize(18, 20));
        EXPECT_EQ(f->OriginSize, QSize(20, 24));
        // Not passed to AddFrameInfo but derived as origin size - size - offset: 20 - 18 - 1 = 1
        // across and 24 - 20 - 2 = 2 down.
        EXPECT_EQ(f->flipOffset, QPoint(1, 2));
        EXPECT_EQ(f->Name, QStringLiteral("walk"));
        EXPECT_EQ(back.Frames(1)->Position, QPoint(20, 0));
        EXPECT_EQ(back.Frames(1)->Name, QString());
        EXPECT_EQ(back.Frames(2), nullptr);
    }
}

// A nominal size alone does not make a list worth storing. Without frames the header flag stays 0
// and the data end with the image block, so the 8 x 8 set here is not saved.
TEST(DexFormat, EmptyFrameListIsNotWritten)
{
    TDibObject dib;
    dib.AssignBitmap(Opaque());
    dib.SetFrameDimension(8, 8);
    const QByteArray dex = dib.SaveDexToBytes(80);
    EXPECT_EQ(HeaderOf(dex).HasFrames, 0);
    EXPECT_EQ(dex.size(), qsizetype(24 + HeaderOf(dex).ImageSize));
}

// GetDEXSize, the stream writer and the buffer writer must agree on the length, because callers
// size their block from the first and then fill it with the last.
TEST(DexFormat, StreamAndBlockCarryTheSameBytes)
{
    TDibObject dib;
    dib.AssignBitmap(Picture());
    dib.AddFrameInfo(QPoint(1, 1), QPoint(0, 0), QSize(4, 4), QSize(4, 4), QStringLiteral("x"));
    for (std::uint16_t q : { 75, 100 }) {
        SCOPED_TRACE(q);
        QByteArray streamed;
        QBuffer buffer(&streamed);
        buffer.open(QIODevice::WriteOnly);
        const std::uint32_t n = dib.SaveDibExToStream(buffer, q);
        ASSERT_EQ(dib.GetDEXSize(q), n);
        QByteArray block(qsizetype(n), '\0');
        ASSERT_EQ(dib.SaveDexToBuffer(std::as_writable_bytes(std::span(block.data(), std::size_t(n))), q), n);
        EXPECT_EQ(block, streamed);

        // Reading moves the block past the DEX data and leaves what follows.
        std::size_t consumed = 0;
        TDibObject back;
        ASSERT_TRUE(LoadBlock(back, block + "tail", &consumed));
        EXPECT_EQ(consumed, std::size_t(n));
        QBuffer in(&streamed);
        in.open(QIODevice::ReadOnly);
        TDibObject fromStream;
        ASSERT_TRUE(fromStream.LoadFromStream(in));
        // The stream holds nothing but the DEX data, so a position of n shows that the frame list
        // at its end was read as well.
        EXPECT_EQ(in.pos(), qint64(n));
        EXPECT_EQ(*fromStream.Image(), *back.Image());
    }
}

// One missing byte is enough for a refusal, and the refusal comes before the first write: the 'z'
// filling must survive whole. An object without a picture reports 0 for its size and for the bytes
// written.
TEST(DexFormat, BufferShorterThanTheDataIsRefused)
{
    TDibObject dib;
    dib.AssignBitmap(Picture());
    const std::uint32_t n = dib.GetDEXSize(80);
    QByteArray block(qsizetype(n) - 1, 'z');
    EXPECT_EQ(dib.SaveDexToBuffer(std::as_writable_bytes(std::span(block.data(), std::size_t(block.size()))), 80), 0u);
    EXPECT_EQ(block, QByteArray(qsizetype(n) - 1, 'z')) << "nothing is written";
    TDibObject empty;
    EXPECT_EQ(empty.GetDEXSize(80), 0u);
    EXPECT_EQ(empty.SaveDexToBuffer(std::as_writable_bytes(std::span(block.data(), std::size_t(block.size()))), 80), 0u);
}

TEST(DexFormat, OlderVersionsAreReadFromPlainAndZlibBlocks)
{
    const TOldPicture p;
    for (std::uint32_t version : { 0x00010000u, DexVersion20, 0x00020001u }) {
        SCOPED_TRACE(version);
        const QByteArray dex = OldDex(version, OldImageBlock(p), OldAlphaBlock(p), FrameListBytes());
        for (bool stream : { false, true }) {
            SCOPED_TRACE(stream);
            TDibObject back(true);
            std::size_t consumed = 0;
            ASSERT_TRUE(stream ? LoadStream(back, dex) : LoadBlock(back, dex, &consumed));
            EXPECT_TRUE(back.IsOldFormat());
            ASSERT_EQ(back.Width(), 3);
            ASSERT_EQ(back.Height(), 2);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) {
                    SCOPED_TRACE(x + 10 * y);
                    const QColor c = back.Image()->pixelColor(x, y);
                    EXPECT_EQ(c.alpha(), p.Alpha[y][x]);
                    EXPECT_EQ(back.AlphaAt(x, y), p.Alpha[y][x]);
                    // Premultiplied storage keeps few colour levels at low alpha, and none at 0,
                    // so colours are compared just for the opaque pixels. The tolerance of 1
                    // leaves room for rounding.
                    if (c.alpha() > 200) {
                        EXPECT_NEAR(c.red(), qRed(p.Colours[y][x]), 1);
                        EXPECT_NEAR(c.blue(), qBlue(p.Colours[y][x]), 1);
                    }
                }
            EXPECT_EQ(back.FrameCount(), 1);
            EXPECT_EQ(back.Frames(0)->Name, QStringLiteral("ab"));
            if (!stream) {
                EXPECT_EQ(consumed, std::size_t(dex.size()));
            }
        }
    }
}

// TOldPicture has alpha 0 at (2, 0), but its alpha block is left out here, so 255 can come from
// nothing but the default. Saving does not keep the old version: the header written afterwards is
// version 3.
TEST(DexFormat, OldImageWithoutAlphaBlockIsOpaqueAndWrittenAsVersion3)
{
    const TOldPicture p;
    TDibObject back;
    ASSERT_TRUE(LoadBlock(back, OldDex(0x00010000, OldImageBlock(p), {})));
    EXPECT_EQ(back.AlphaAt(2, 0), 255);
    EXPECT_EQ(qAlpha(back.Image()->pixel(2, 0)), 255);
    const QByteArray again = back.SaveDexToBytes(100);
    EXPECT_EQ(HeaderOf(again).Version, DexVersion30);
}

TEST(DexFormat, BitmapHeaderPointsPastTheColourTable)
{
    // An 8-bit bitmap of 2 x 1 with a two-entry colour table.
    TByteWriter w;
    // Declares two colours instead of 0, so the table takes 2 * 4 bytes and not 1024. A reader
    // that assumed a full table would look for the pixels far past the end.
    InfoHeader(w, 2, 1, 8, 2);
    w.u32(0x00FF0000); // red
    w.u32(0x000000FF); // blue
    // Index 1 comes first, so the left pixel is blue and the right one red; two zeros fill the row
    // to four bytes.
    w.u8(1);
    w.u8(0);
    w.zeros(2);
    const QByteArray dib = w.take();
    const QByteArray bmp = DibToBmpFile(Bytes(dib));
    ASSERT_EQ(bmp.size(), dib.size() + 14);
    EXPECT_TRUE(bmp.startsWith("BM"));
    TByteReader r(bmp);
    r.skip(2);
    EXPECT_EQ(r.u32(), std::uint32_t(dib.size() + 14));
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.u32(), 14u + 40 + 8) << "pixel data begin behind the info header and colour table";

    TDibObject obj;
    ASSERT_TRUE(obj.AssignDib(Bytes(dib)));
    EXPECT_EQ(obj.Image()->pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(obj.Image()->pixel(1, 0), qRgb(255, 0, 0));
    // Twenty bytes cannot hold the 40-byte info header. The refusal also clears the picture
    // assigned just before, so the object does not keep its former content.
    EXPECT_FALSE(obj.AssignDib(Bytes(dib.left(20))));
    EXPECT_TRUE(obj.IsEmpty());
}

// Patches one spot of a valid file per case and states what must survive. Damage to the header or
// the image block refuses the load and empties the object, whereas damage to the alpha data or the
// frame list costs only that part.
TEST(DexFormat, DamagedDataGivesTheFallback)
{
    const QByteArray good = DexOf(Picture(), 80, true);
    const TDexHeader h = HeaderOf(good);
    const qsizetype list = 24 + h.ImageSize + h.AlphaSize;
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
        bool loads;
        int frames;
        int alphaAt00; // -1: no picture
        int frameWidth; // the list's nominal width, or the picture's without a list
    };
    // Offsets below 24 are header fields: magic 0, version 4, total size 8, image size 14, alpha
    // size 18, header size 22. In the frame cases the nominal width of 20 survives once the list
    // head is accepted, even if no frame does; with a refused head the width is the picture's 48.
    // Ruined alpha data give 255 at (0, 0), as the JPEG decodes opaque.
    const Case cases[] = {
        { "wrong magic", [](QByteArray& d) { PatchU32(d, 0, 56843); }, false, 0, -1, 0 },
        { "header size 23", [](QByteArray& d) { d[22] = 23; }, false, 0, -1, 0 },
        { "image size 0", [](QByteArray& d) { PatchU32(d, 14, 0); }, false, 0, -1, 0 },
        { "short header", [](QByteArray& d) { d.truncate(23); }, false, 0, -1, 0 },
        { "image past the end", [](QByteArray& d) { PatchU32(d, 14, 0x7FFFFFF0); }, false, 0, -1, 0 },
        { "alpha past the end", [&](QByteArray& d) { PatchU32(d, 18, std::uint32_t(d.size())); }, false, 0, -1, 0 },
        { "blocks cut short", [&](QByteArray& d) { d.truncate(30); }, false, 0, -1, 0 },
        { "total size ignored", [](QByteArray& d) { PatchU32(d, 8, 7); }, true, 2, 0, 20 },
        { "version ignored above 3", [](QByteArray& d) { PatchU32(d, 4, 0x00050002); }, true, 2, 0, 20 },
        { "corrupt alpha zlib keeps the decoded alpha",
            [&](QByteArray& d) { d[qsizetype(24 + h.ImageSize + 2)] ^= 0x55; d[qsizetype(24 + h.ImageSize + 3)] ^= 0x55; },
            true, 2, 255, 20 },
        { "wrong frame magic", [&](QByteArray& d) { PatchU32(d, list, 1); }, true, 0, 0, 48 },
        { "wrong frame head size", [&](QByteArray& d) { PatchU16(d, list + 12, 21); }, true, 0, 0, 48 },
        { "frame count past the data", [&](QByteArray& d) { PatchU16(d, list + 18, 60000); }, true, 2, 0, 20 },
        { "frame name past the data", [&](QByteArray& d) { PatchU16(d, list + 20 + 32, 5000); }, true, 0, 0, 20 },
        { "frame list cut", [&](QByteArray& d) { d.truncate(list + 30); }, true, 0, 0, 20 },
        { "undecodable image block", [](QByteArray& d) { d[24] = 'x'; d[25] = 'y'; }, false, 0, -1, 0 },
        { "a few bytes claiming a huge picture", [](QByteArray& d) {
             // Finds the JPEG frame header behind the DEX header. Marker, segment length and
             // sample precision take 2 + 2 + 1 bytes, so height and width start 5 bytes in. 0x1F40
             // is 8000.
             const qsizetype sof = d.indexOf(QByteArray("\xFF\xC0", 2), 24);
             ASSERT_GT(sof, 0);
             d.replace(sof + 5, 4, QByteArray("\x1F\x40\x1F\x40", 4)); // 8000 x 8000
         }, false, 0, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy shares its bytes with good until the patch writes to it, so each case starts
        // from undamaged data.
        QByteArray d = good;
        c.patch(d);
        for (bool stream : { false, true }) {
            SCOPED_TRACE(stream);
            TDibObject dib;
            // Gives the object a picture beforehand. A failed load must clear it, which an object
            // that was empty from the start could not show.
            dib.AssignBitmap(Opaque());
            // A value that no refused load should leave, so the later check for 0 cannot pass
            // merely because nothing was assigned.
            std::size_t consumed = 99;
            const bool ok = stream ? LoadStream(dib, d) : LoadBlock(dib, d, &consumed);
            EXPECT_EQ(ok, c.loads);
            EXPECT_EQ(dib.FrameCount(), c.frames);
            if (c.alphaAt00 < 0) {
                EXPECT_TRUE(dib.IsEmpty());
                if (!stream) {
                    EXPECT_EQ(consumed, 0u) << "a refused block is not moved";
                }
            } else {
                ASSERT_FALSE(dib.IsEmpty());
                EXPECT_EQ(qAlpha(dib.Image()->pixel(0, 0)), c.alphaAt00);
                EXPECT_EQ(dib.FrameWidth(), c.frameWidth);
            }
        }
    }
}

// An unrecognised list head is no error for the picture. The block then stops exactly where the
// list would begin, so a caller can still deal with the bytes that follow.
TEST(DexFormat, FrameListWithWrongHeadLeavesTheBlockAtItsStart)
{
    QByteArray d = DexOf(Picture(), 80, true);
    const TDexHeader h = HeaderOf(d);
    PatchU32(d, 24 + h.ImageSize + h.AlphaSize, 0);
    TDibObject dib;
    std::size_t consumed = 0;
    ASSERT_TRUE(LoadBlock(dib, d, &consumed));
    EXPECT_EQ(consumed, std::size_t(24 + h.ImageSize + h.AlphaSize));
}

// The count says 3 while the data hold two frames. Reading ends at the first frame that is not
// there, keeps the two before it, and has by then used up the block.
TEST(DexFormat, FrameCountPastTheDataKeepsTheCompleteFrames)
{
    QByteArray d = DexOf(Picture(), 80, true);
    const TDexHeader h = HeaderOf(d);
    PatchU16(d, 24 + h.ImageSize + h.AlphaSize + 18, 3);
    TDibObject dib;
    std::size_t consumed = 0;
    ASSERT_TRUE(LoadBlock(dib, d, &consumed));
    EXPECT_EQ(dib.FrameCount(), 2);
    EXPECT_EQ(consumed, std::size_t(d.size()));
}

// The two readers differ on purpose of this test: from memory the load succeeds with an empty
// picture, its frames and the whole block consumed, while the stream form fails. A JPEG-kind block
// that cannot be decoded is refused by both, as the damage table above records.
TEST(DexFormat, PngKindThatNoCodecReadsIsAnEmptyPictureFromMemoryAndAnErrorFromAStream)
{
    QByteArray d = DexOf(Picture(), 100, true);
    d[25] = 'Q'; // no longer a PNG signature
    TDibObject dib;
    std::size_t consumed = 0;
    EXPECT_TRUE(LoadBlock(dib, d, &consumed));
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_EQ(dib.FrameCount(), 2);
    EXPECT_EQ(consumed, std::size_t(d.size()));
    EXPECT_FALSE(LoadStream(dib, d));
}

TEST(DexFormat, PlaneOfAnotherLengthIsNeverReadPastItsEnd)
{
    const QImage picture = Opaque(8, 4);
    struct Case {
        const char* name;
        QByteArray plane;
        int alphaAt70; // pixel (7, 0)
        int alphaAt03; // pixel (0, 3)
        qsizetype kept; // a kept plane always covers the picture
    };
    // The plane is indexed as y * 8 + x, so (7, 0) is byte 7 and (0, 3) is byte 24. Ten bytes
    // reach the first but not the second, giving 100 and 255. A surplus of 1000 bytes is cut off,
    // whereas one of 3 MB makes the plane be ignored and nothing kept.
    const Case cases[] = {
        { "short plane: the pixels it lacks stay as decoded", QByteArray(10, char(100)), 100, 255, 32 },
        { "long plane: the first width x height bytes", QByteArray(32, char(50)) + QByteArray(1000, char(0)), 50, 50, 32 },
        { "one byte", QByteArray(1, char(0)), 255, 255, 32 },
        { "megabytes past the picture are no plane of it", QByteArray(32, char(50)) + QByteArray(3 << 20, char(0)),
            255, 255, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a regular encoding and exchanges just the alpha block before writing, so the
        // plane's unpacked length is the one thing at odds with the picture.
        TDexEncoded e = EncodeDex(picture, {}, 90);
        e.AlphaBlock = ZCompressBuffer(c.plane);
        TByteWriter w;
        ASSERT_GT(WriteDex(w, e, nullptr), 0u);
        TDibObject dib(true);
        ASSERT_TRUE(LoadBlock(dib, w.data()));
        EXPECT_EQ(qAlpha(dib.Image()->pixel(7, 0)), c.alphaAt70);
        EXPECT_EQ(qAlpha(dib.Image()->pixel(0, 3)), c.alphaAt03);
        EXPECT_EQ(dib.AlphaBuffer().size(), c.kept);
    }
}

TEST(DexFormat, DamagedOldBlocks)
{
    const TOldPicture p;
    const QByteArray image = OldImageBlock(p);
    const QByteArray alpha = OldAlphaBlock(p);
    // A zlib stream whose bitmap head claims a picture far larger than the data.
    QByteArray huge = image;
    // Offsets 4 and 8 are width and height in the info header; the pixel data behind it still
    // cover 3 x 2.
    PatchU32(huge, 4, 30000);
    PatchU32(huge, 8, 30000);
    QByteArray badZip = ZCompressBuffer(image);
    // Changes bytes behind the two-byte zlib header, so the stream looks valid at first and fails
    // during unpacking. Its length stays the same, and the image size in the DEX header still
    // fits.
    badZip[5] = char(badZip[5] ^ 0x3C);
    badZip[6] = char(badZip[6] ^ 0x3C);
    // Info header, colour table and one row of 3 pixels plus 1 padding byte. Rows are stored
    // bottom first, so this is the picture's lower row.
    QByteArray shortAlpha = alpha.left(40 + 1024 + 4); // only the bottom row

    struct Case {
        const char* name;
        QByteArray dex;
        bool loads;
    };
    // An incomplete image block is refused even if one byte is missing, but a plain alpha block
    // may be cut short, even inside its head. Compressed alpha that cannot be unpacked refuses the
    // whole file here, unlike in version 3, where the picture still loads. The first case builds a
    // plain block and then rewrites the version at offset 4, so the reader expects zlib data.
    const Case cases[] = {
        { "v2 image that is no zlib stream", OldDex(0x00010000, image, {}).replace(4, 4, QByteArray("\0\0\2\0", 4)), false },
        { "v2 damaged zlib image", [&] {
              QByteArray d = OldDex(DexVersion20, image, {});
              return d.left(24) + badZip + d.mid(24 + qsizetype(HeaderOf(d).ImageSize));
          }(), false },
        { "v2 bitmap claiming more than it holds", OldDex(DexVersion20, huge, {}), false },
        { "v1 truncated bitmap", OldDex(0x00010000, image.left(30), {}), false },
        { "v1 bitmap missing rows", OldDex(0x00010000, image.left(image.size() - 1), {}), false },
        { "v1 bitmap claiming a large picture", [&] {
              QByteArray d = image;
              PatchU32(d, 4, 4000);
              PatchU32(d, 8, 4000);
              return OldDex(0x00010000, d, {});
          }(), false },
        { "v2 alpha that is no zlib stream", [&] {
              QByteArray d = OldDex(DexVersion20, image, alpha);
              d[qsizetype(24 + HeaderOf(d).ImageSize)] = 0;
              return d;
          }(), false },
        { "v1 alpha block holding one row", OldDex(0x00010000, image, shortAlpha), true },
        { "v1 alpha block with only a head", OldDex(0x00010000, image, alpha.left(10)), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDibObject dib(true);
        EXPECT_EQ(LoadBlock(dib, c.dex), c.loads);
        EXPECT_EQ(LoadStream(dib, c.dex), c.loads);
    }
    // Alpha[1][0] is 64 and arrives from the one stored row. Alpha[0][1] would be 128, so 255 at
    // (1, 0) shows that the absent row was filled with opaque values.
    TDibObject dib(true);
    ASSERT_TRUE(LoadBlock(dib, OldDex(0x00010000, image, shortAlpha)));
    EXPECT_EQ(dib.AlphaAt(0, 1), 64) << "the bottom row is the first stored";
    EXPECT_EQ(dib.AlphaAt(1, 0), 255) << "the missing top row stays opaque";
}

// A list must have one stored form, whether written to a block or a stream, and DataSize must
// predict its length. The accented name checks that characters outside Latin-1 survive, and the
// position of -1 that coordinates are signed.
TEST(DexFormat, FrameListStoredFormsAgree)
{
    TDexFrameList list;
    list.FWidth = 7;
    list.FHeight = 9;
    list.AddFrameInfo(QPoint(1, 2), QPoint(3, 4), QSize(5, 6), QSize(11, 13), QStringLiteral("Việt"));
    list.AddFrameInfo(QPoint(-1, 0), QPoint(0, 0), QSize(1, 1), QSize(1, 1), QString());
    EXPECT_EQ(list.Frames(0)->DataSize(), 34 + 10);
    EXPECT_EQ(list.DataSize(), 20 + 44 + 34);
    // Origin size - size - offset again: 11 - 5 - 3 = 3 and 13 - 6 - 4 = 3.
    EXPECT_EQ(list.Frames(0)->flipOffset, QPoint(3, 3));

    QByteArray block(list.DataSize(), '\0');
    ASSERT_EQ(list.SaveToBuffer(std::as_writable_bytes(std::span(block.data(), std::size_t(block.size())))), list.DataSize());
    EXPECT_EQ(list.SaveToBuffer(std::as_writable_bytes(std::span(block.data(), std::size_t(block.size() - 1)))), 0);
    QByteArray streamed;
    QBuffer out(&streamed);
    out.open(QIODevice::WriteOnly);
    ASSERT_EQ(list.SaveToStream(out), list.DataSize());
    EXPECT_EQ(streamed, block);

    TDexFrameList fromBlock;
    std::span<const std::byte> rest = Bytes(block);
    ASSERT_EQ(fromBlock.LoadFromBuffer(rest), list.DataSize());
    EXPECT_TRUE(rest.empty());
    QBuffer in(&streamed);
    in.open(QIODevice::ReadOnly);
    TDexFrameList fromStream;
    ASSERT_EQ(fromStream.LoadFromStream(in), list.DataSize());
    for (const TDexFrameList* back : { &fromBlock, &fromStream }) {
        ASSERT_EQ(back->Count(), 2);
        EXPECT_EQ(back->FWidth, 7);
        EXPECT_EQ(back->FHeight, 9);
        EXPECT_EQ(back->Frames(0)->Name, QStringLiteral("Việt"));
        EXPECT_EQ(back->Frames(0)->flipOffset, QPoint(3, 3));
        EXPECT_EQ(back->Frames(1)->Position, QPoint(-1, 0));
    }

    // A name stored with a zero inside ends there, but the whole stored length is consumed.
    QByteArray early = block;
    // The first name starts at 20 + 34 = 54, so bytes 56 and 57 are its second character.
    // Consuming the full stored length matters: stopping at the inner zero would start the second
    // frame in the middle of this name.
    early[20 + 34 + 2] = 0;
    early[20 + 34 + 3] = 0;
    TDexFrameList cut;
    rest = Bytes(early);
    ASSERT_EQ(cut.LoadFromBuffer(rest), list.DataSize());
    EXPECT_EQ(cut.Frames(0)->Name, QStringLiteral("V"));
    EXPECT_EQ(cut.Count(), 2);

    // A frame whose name runs past the data is refused, and the reader stays at the frame.
    const QByteArray frame = block.mid(20, 44);
    // Cuts inside the 34 leading bytes, right behind them with no name byte left, and one byte
    // before the end of the name. In all three the reader must return to position 0 and not stay
    // at a half-read frame.
    for (qsizetype length : { qsizetype(10), qsizetype(34), qsizetype(43) }) {
        SCOPED_TRACE(length);
        const QByteArray part = frame.left(length);
        TByteReader r(part);
        TDexFrameItem item;
        const Result<void> read = item.Read(r);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().Code, TReadError::Truncated);
        EXPECT_EQ(r.position(), 0u);
    }

    TDibObject dib;
    dib.AssignFrameInfo(&list);
    EXPECT_EQ(dib.FrameCount(), 2);
    EXPECT_EQ(dib.FrameWidth(), 7);
    TDibObject other;
    other.AssignFramesInfoFromDib(&dib);
    EXPECT_EQ(other.Frames(0)->OriginSize, QSize(11, 13));
    // The two calls treat null differently: a null source picture leaves the present frames alone,
    // while a null list removes them.
    other.AssignFramesInfoFromDib(nullptr);
    EXPECT_EQ(other.FrameCount(), 2);
    other.AssignFrameInfo(nullptr);
    EXPECT_EQ(other.FrameList(), nullptr);
}
