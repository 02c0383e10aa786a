/*
 * Builds resource packs with TResourcePackWriter, rewrites chosen bytes and checks what
 * TOrvResourceFile gives back. The fixture stores one good pack in a temporary folder; tests open
 * it as it is, or patch a copy of its bytes, write that under another name and open the result.
 * Patches reach their targets through fixed byte offsets, so a change of the pack or DEX layout
 * has to be followed here.
 */
#include "imaging/OrvResourceFile.h"

#include "foundation/ByteStream.h"
#include "imaging/BitmapCodecs.h"
#include "imaging/DibObject.h"
#include "imaging/ResourcePackWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Green grows with x and blue with y, so shifted or swapped pixels show up in a comparison; of
// base only the red is used. The first two columns have alpha 128, where premultiplying turns red
// 200 into 100.
QImage Picture(int w, int h, QRgb base)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qPremultiply(qRgba(qRed(base), (x * 9) & 0xFF, (y * 7) & 0xFF, x < 2 ? 128 : 255)));
    return image;
}

QByteArray Dex(const QImage& image, std::uint16_t quality = 100)
{
    TDibObject dib;
    dib.AssignBitmap(image);
    return dib.SaveDexToBytes(quality);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// No range check: offset must lie inside b. The call to data() detaches a shared array, so
// patching a copy leaves the original bytes alone; resizing b makes the pointer stale.
std::uint8_t* At(QByteArray& b, std::size_t offset) { return reinterpret_cast<std::uint8_t*>(b.data()) + offset; }
// Table entries of 9 bytes follow a 12-byte header: Entry(1) is 12, Entry(5) is 48, and 1000
// entries end at 9012. Inside an entry the item's offset is at 0, its size at 4 and its kind at 8.
// The header keeps the pack ID at 0, the struct size at 4, the file size at 6 and the item count
// at 10.
std::size_t Entry(int id) { return 12 + std::size_t(id - 1) * 9; }

// Items: 1 image with margins, 2 data, 3 image without margins, 4 never set, 5 data.
class ResourcePack : public ::testing::Test {
protected:
    void SetUp() override
    {
        TResourcePackWriter w;
        ASSERT_TRUE(w.SetImage(1, Dex(FFirst), QMargins(3, 4, 5, 6)));
        ASSERT_TRUE(w.SetData(2, QStringLiteral("buzz"), QByteArray("RIFF sound bytes")));
        TDibObject third;
        third.AssignBitmap(FThird);
        ASSERT_TRUE(w.SetImage(3, third, 100));
        ASSERT_TRUE(w.SetData(5, QStringLiteral("template"), QByteArray(100, 'x')));
        // Count follows the highest number set, not how many items there are: four are set and 4
        // is a gap.
        EXPECT_EQ(w.Count(), 5);
        FBytes = w.Build();
        ASSERT_FALSE(FBytes.isEmpty());
        FPath = FDir.filePath("KyGUI.rsf");
        WriteFile(FPath, FBytes);
    }

    QString Write(const QByteArray& bytes, const char* name = "damaged.rsf")
    {
        const QString path = FDir.filePath(name);
        WriteFile(path, bytes);
        return path;
    }

    QTemporaryDir FDir;
    QImage FFirst { Picture(20, 12, qRgb(200, 0, 0)) };
    QImage FThird { Picture(7, 9, qRgb(10, 0, 0)) };
    QByteArray FBytes;
    QString FPath;
};

} // namespace

TEST_F(ResourcePack, ImagesComeBackWithTheirMargins)
{
    TOrvResourceFile pack(FPath);
    ASSERT_TRUE(pack.IsValid());
    EXPECT_FALSE(pack.OldVersion());
    EXPECT_EQ(pack.Count(), 5);
    EXPECT_TRUE(TOrvResourceFile::IsValidResourceFile(FPath));

    auto first = pack.GetDibObject(1);
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->IsEmpty());
    EXPECT_EQ(*first->Image(), FFirst);
    EXPECT_EQ(first->CapInsets(), QMargins(3, 4, 5, 6));

    const QImage third = pack.GetBitmap(3);
    EXPECT_EQ(third, FThird);
    EXPECT_EQ(pack.GetDibObject(3)->CapInsets(), QMargins());
    EXPECT_EQ(pack.GetBitmap(1), FFirst) << "asking again reads the same";
}

// A picture from a pack tells its size and frames at once and decodes its pixels when they are
// first needed, also in a copy made before; pixels that turn out not to decode leave it empty.
TEST_F(ResourcePack, PicturesAreDecodedWhenFirstNeeded)
{
    const auto sheet = [] {
        TDibObject dib;
        dib.AssignBitmap(Picture(40, 12, qRgb(50, 0, 0)));
        dib.CreateFrames(4, true);
        return dib.SaveDexToBytes(100);
    }();
    TResourcePackWriter w;
    ASSERT_TRUE(w.SetImage(1, sheet, QMargins(1, 2, 3, 4)));
    const QByteArray bytes = w.Build();
    TOrvResourceFile pack(Write(bytes, "sheet.rsf"));
    auto dib = pack.GetDibObject(1);
    ASSERT_TRUE(dib);
    EXPECT_FALSE(dib->IsEmpty());
    EXPECT_EQ(dib->Width(), 40);
    EXPECT_EQ(dib->Height(), 12);
    EXPECT_EQ(dib->FrameCount(), 4);
    EXPECT_EQ(dib->CapInsets(), QMargins(1, 2, 3, 4));
    // The copy is made before the first Image() call on dib, so it must carry data that is not
    // decoded yet. Moved below that call, this would test a copy of finished pixels.
    TDibObject copy;
    copy.CopyFrom(*dib);
    ASSERT_NE(dib->Image(), nullptr);
    EXPECT_EQ(*dib->Image(), Picture(40, 12, qRgb(50, 0, 0)));
    ASSERT_NE(copy.Image(), nullptr);
    EXPECT_EQ(*copy.Image(), *dib->Image());
    EXPECT_EQ(copy.FrameCount(), 4);

    // The last bytes of the image data, before the PNG's closing chunk and its own checksum.
    QByteArray damaged = bytes;
    // The DEX block starts at the item's offset, with its image size at 14 and the image data at
    // 24.
    const std::uint32_t at = LoadU32(At(damaged, Entry(1)));
    const std::uint32_t imageSize = LoadU32(At(damaged, at + 14));
    // A PNG ends with a 12-byte closing chunk, and before it stands the 4-byte checksum of the
    // last data chunk. Writing 8 bytes from 24 before the end stops 16 before it, so only image
    // data is spoilt and the PNG header with the size stays readable.
    std::memset(At(damaged, at + 24 + imageSize - 24), 0x55, 8);
    TOrvResourceFile broken(Write(damaged));
    auto bad = broken.GetDibObject(1);
    ASSERT_TRUE(bad);
    // Width must be asked before Image(): it is 40 at first and falls to 0 once decoding has
    // failed.
    EXPECT_EQ(bad->Width(), 40);
    EXPECT_EQ(bad->Image(), nullptr);
    EXPECT_TRUE(bad->IsEmpty());
    EXPECT_EQ(bad->Width(), 0);
    EXPECT_TRUE(broken.GetBitmap(1).isNull());
}

TEST_F(ResourcePack, NumbersOutsideTheTableOrOfTheWrongKindGiveNothing)
{
    TOrvResourceFile pack(FPath);
    // 0 and -1 lie below the first number, 6 is just past the count, 1000 is the table's last
    // entry though above the count, and 1001 is outside the table.
    for (int id : { 0, -1, 6, 1000, 1001 }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(pack.GetDibObject(id), nullptr);
        EXPECT_TRUE(pack.GetBitmap(id).isNull());
        // Starting values that no answer would give show which outputs are touched: a refused call
        // clears size and leaves name.
        QString name = QStringLiteral("unchanged");
        std::uint32_t size = 77;
        EXPECT_TRUE(pack.GetResourceData(id, name, &size).isNull());
        EXPECT_EQ(name, QStringLiteral("unchanged"));
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(pack.GetResourceDataStream(id), nullptr);
    }
    EXPECT_EQ(pack.GetDibObject(2), nullptr) << "a data item is no image";
    EXPECT_EQ(pack.GetDibObject(4), nullptr) << "a number never set";
    QString name;
    EXPECT_TRUE(pack.GetResourceData(4, name).isNull());
    EXPECT_EQ(pack.GetResources(4).Size, 0u);
    EXPECT_EQ(pack.GetResources(1001).Position, 0u);
    EXPECT_EQ(pack.GetResources(1000).Size, 0u);
}

TEST_F(ResourcePack, DataItemsComeWithTheirNames)
{
    TOrvResourceFile pack(FPath);
    QString name;
    std::uint32_t size = 0;
    EXPECT_EQ(pack.GetResourceData(2, name, &size), QByteArray("RIFF sound bytes"));
    EXPECT_EQ(name, QStringLiteral("buzz"));
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(pack.GetResourceData(5, name), QByteArray(100, 'x'));
    EXPECT_EQ(name, QStringLiteral("template"));
    // An item's size includes the 41-byte name field in front of the content, hence 41 + 16 = 57
    // in the table against 16 from GetResourceData.
    EXPECT_EQ(pack.GetResources(2).Size, 41u + 16u);
    EXPECT_EQ(pack.GetResources(2).Style, 2);

    // An image asked as data gives its first 41 bytes as the name: the DEX magic's bytes.
    const QByteArray image = pack.GetResourceData(1, name, &size);
    EXPECT_EQ(size, pack.GetResources(1).Size - 41);
    EXPECT_EQ(name, QString(QChar(0x0A)) + QChar(0xDE));
}

TEST_F(ResourcePack, TheDataStreamIsThePacksOwnAndQueriesMoveIt)
{
    TOrvResourceFile pack(FPath);
    QIODevice* stream = pack.GetResourceDataStream(5);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->read(100), QByteArray(100, 'x'));
    // The same pointer comes back, now placed at item 2's content, so reading of one item has to
    // finish before the pack is asked for another.
    EXPECT_EQ(pack.GetResourceDataStream(2), stream);
    EXPECT_EQ(stream->read(4), QByteArray("RIFF"));
    ASSERT_TRUE(pack.GetDibObject(1));
    EXPECT_EQ(stream->pos(), qint64(pack.GetResources(1).Position + pack.GetResources(1).Size))
        << "reading image 1 leaves the stream behind its margins";
}

TEST_F(ResourcePack, OldPacksHaveNoMargins)
{
    // An old pack's image is its DEX data alone: turn data item 2 into one by giving it DEX
    // content and pointing the entry past the name.
    TResourcePackWriter w;
    // SetData puts the 41-byte name before the DEX bytes, which is why the entry's offset moves by
    // 41 below. No bytes are added or removed, so the file size at 6 remains right.
    w.SetData(1, QStringLiteral("x"), Dex(FFirst));
    QByteArray bytes = w.Build();
    StoreU32(At(bytes, 0), kResourceFileOldID);
    StoreU32(At(bytes, Entry(1)), LoadU32(At(bytes, Entry(1))) + 41);
    *At(bytes, Entry(1) + 8) = 1;
    TOrvResourceFile pack(Write(bytes, "old.rsf"));
    ASSERT_TRUE(pack.IsValid());
    EXPECT_TRUE(pack.OldVersion());
    auto dib = pack.GetDibObject(1);
    ASSERT_TRUE(dib);
    EXPECT_EQ(*dib->Image(), FFirst);
    EXPECT_EQ(dib->CapInsets(), QMargins());
}

TEST_F(ResourcePack, DamagedPacksAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
        bool structureValid;  // what IsValidResourceFile answers
        bool opens;           // what the reader answers
    };
    // The two answers are independent: a pack cut to its header passes IsValidResourceFile but
    // does not open, and a wrong struct size does the reverse. The cuts to 9012 and 4000 bytes
    // also rewrite the size field at 6, so a refusal cannot come from a mismatch with the file's
    // length. 9012 is 12 + 1000 * 9, the header and table without items.
    const Case cases[] = {
        { "one byte longer than its size", [](QByteArray& b) { b.append('\0'); }, false, false },
        { "size field off by one", [](QByteArray& b) { StoreU32(At(b, 6), LoadU32(At(b, 6)) - 1); }, false, false },
        { "header only", [](QByteArray& b) { b.truncate(9012); StoreU32(At(b, 6), 9012); }, true, false },
        { "cut inside the header", [](QByteArray& b) { b.truncate(4000); StoreU32(At(b, 6), 4000); }, false, false },
        { "four bytes", [](QByteArray& b) { b.truncate(4); }, false, false },
        { "empty file", [](QByteArray& b) { b.clear(); }, false, false },
        { "unknown ID", [](QByteArray& b) { StoreU32(At(b, 0), 44471); }, false, false },
        { "count above 1000", [](QByteArray& b) { StoreU16(At(b, 10), 1001); }, false, false },
        { "count 65535", [](QByteArray& b) { StoreU16(At(b, 10), 0xFFFF); }, false, false },
        { "struct size is not checked on opening", [](QByteArray& b) { StoreU16(At(b, 4), 12); }, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = FBytes;
        c.patch(bytes);
        const QString path = Write(bytes);
        EXPECT_EQ(TOrvResourceFile::IsValidResourceFile(path), c.structureValid);
        TOrvResourceFile pack(path);
        EXPECT_EQ(pack.IsValid(), c.opens);
        if (!c.opens) {
            EXPECT_EQ(pack.Count(), 0);
            EXPECT_TRUE(pack.GetBitmap(1).isNull());
            EXPECT_EQ(pack.GetResources(1).Position, 0u);
            QString name;
            EXPECT_TRUE(pack.GetResourceData(2, name).isNull());
            EXPECT_EQ(pack.GetResourceDataStream(2), nullptr);
        }
    }
    EXPECT_FALSE(TOrvResourceFile::IsValidResourceFile(FDir.filePath("missing.rsf")));
    EXPECT_FALSE(TOrvResourceFile(FDir.filePath("missing.rsf")).IsValid());
}

TEST_F(ResourcePack, DamagedItemsGiveNothingOrAnEmptyPicture)
{
    const std::uint32_t imagePos = LoadU32(At(FBytes, Entry(1)));
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
        int id;
        bool object;    // GetDibObject gives an object ...
        bool picture;   // ... with a picture
    };
    // An offset at or past the end yields no object; an offset inside the file whose bytes are no
    // good DEX yields an empty one. Offset 0 belongs to the second group, since the pack's own
    // header is then read as DEX. The patched DEX fields lie at 0 (magic), 14 (image size) and 24
    // (image block).
    const Case cases[] = {
        { "image offset past the end", [](QByteArray& b) { StoreU32(At(b, Entry(1)), 0xFFFFFF00u); }, 1, false, false },
        { "image offset at the end", [](QByteArray& b) { StoreU32(At(b, Entry(1)), std::uint32_t(b.size())); }, 1, false, false },
        { "image offset into the header", [](QByteArray& b) { StoreU32(At(b, Entry(1)), 0); }, 1, true, false },
        { "DEX magic", [&](QByteArray& b) { *At(b, imagePos) ^= 0xFF; }, 1, true, false },
        { "DEX image size past the end", [&](QByteArray& b) { StoreU32(At(b, imagePos + 14), 0xFFFFFFF0u); }, 1, true, false },
        { "DEX image block", [&](QByteArray& b) { std::memset(At(b, imagePos + 24), 0x55, 40); }, 1, true, false },
        { "kind 1 is an image too", [](QByteArray& b) { *At(b, Entry(1) + 8) = 1; }, 1, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = FBytes;
        c.patch(bytes);
        TOrvResourceFile pack(Write(bytes));
        ASSERT_TRUE(pack.IsValid());
        auto dib = pack.GetDibObject(c.id);
        EXPECT_EQ(dib != nullptr, c.object);
        if (dib) {
            // Emptiness shows here without a call to Image(), even for the spoilt image block,
            // because its very start is overwritten. Damage near the block's end, as in the
            // decoding test, shows only after Image().
            EXPECT_EQ(!dib->IsEmpty(), c.picture);
        }
        EXPECT_EQ(!pack.GetBitmap(c.id).isNull(), c.picture);
        EXPECT_EQ(!pack.GetBitmap(3).isNull(), true) << "the other items stay readable";
    }

    struct DataCase {
        const char* name;
        std::function<void(QByteArray&)> patch;
        bool stream;  // GetResourceDataStream still answers
    };
    // A wrong size spoils GetResourceData only, while the stream needs just a usable offset. With
    // 20 bytes left before the end there is no room for the 41-byte name, so that offset gives no
    // stream either. A size of 41 leaves no content, which counts as no data.
    const DataCase dataCases[] = {
        { "size past the end", [](QByteArray& b) { StoreU32(At(b, Entry(2) + 4), LoadU32(At(b, Entry(2) + 4)) + 1000); }, true },
        { "size 4 GB", [](QByteArray& b) { StoreU32(At(b, Entry(2) + 4), 0xFFFFFFFFu); }, true },
        { "size of the name alone", [](QByteArray& b) { StoreU32(At(b, Entry(2) + 4), 41); }, true },
        { "offset past the end", [](QByteArray& b) { StoreU32(At(b, Entry(2)), 0xFFFFFFF0u); }, false },
        { "offset near the end", [](QByteArray& b) { StoreU32(At(b, Entry(2)), std::uint32_t(b.size() - 20)); }, false },
    };
    for (const DataCase& c : dataCases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = FBytes;
        c.patch(bytes);
        TOrvResourceFile pack(Write(bytes));
        ASSERT_TRUE(pack.IsValid());
        QString name = QStringLiteral("kept");
        std::uint32_t size = 5;
        EXPECT_TRUE(pack.GetResourceData(2, name, &size).isNull());
        EXPECT_EQ(name, QStringLiteral("kept"));
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(pack.GetResourceDataStream(2) != nullptr, c.stream);
        QString other;
        EXPECT_FALSE(pack.GetResourceData(5, other).isNull());
    }
}

TEST_F(ResourcePack, MarginsMissingAtTheEndStayZero)
{
    // The last item is an image whose skipped byte and margins were cut off.
    TResourcePackWriter w;
    w.SetData(1, QStringLiteral("a"), QByteArray("data"));
    w.SetImage(2, Dex(FThird), QMargins(1, 1, 1, 1));
    QByteArray bytes = w.Build();
    bytes.chop(10);
    // Without the new size the pack would be refused for its length, and the missing margins would
    // never be reached.
    StoreU32(At(bytes, 6), std::uint32_t(bytes.size()));
    TOrvResourceFile pack(Write(bytes));
    auto dib = pack.GetDibObject(2);
    ASSERT_TRUE(dib);
    EXPECT_EQ(*dib->Image(), FThird);
    EXPECT_EQ(dib->CapInsets(), QMargins());
}

TEST(ResourcePackWriter, RefusesNumbersOutsideThePackAndCutsLongNames)
{
    TResourcePackWriter w;
    EXPECT_FALSE(w.SetData(0, QStringLiteral("a"), QByteArray("x")));
    EXPECT_FALSE(w.SetData(1001, QStringLiteral("a"), QByteArray("x")));
    EXPECT_FALSE(w.SetImage(1, QByteArray()));
    TDibObject empty;
    EXPECT_FALSE(w.SetImage(1, empty, 80));
    EXPECT_EQ(w.Count(), 0);
    EXPECT_TRUE(w.SetData(1000, QString(50, u'n'), QByteArray("content")));
    EXPECT_TRUE(w.SetData(1, QStringLiteral("Vi\u1EC7t \u20AC"), QByteArray("content")));
    // Two items, yet the count is 1000, because it follows the highest number; 2 to 999 stay
    // unset.
    EXPECT_EQ(w.Count(), 1000);

    QTemporaryDir dir;
    const QString path = dir.filePath("p.rsf");
    const Result<void> saved = w.SaveToFile(path);
    ASSERT_TRUE(saved) << saved.error().Text.toStdString();
    TOrvResourceFile pack(path);
    ASSERT_TRUE(pack.IsValid());
    EXPECT_EQ(pack.Count(), 1000);
    QString name;
    EXPECT_EQ(pack.GetResourceData(1000, name), QByteArray("content"));
    EXPECT_EQ(name, QString(40, u'n'));
    // This call is made for the name alone. The euro sign is stored as Windows-1252 byte 0x80 and
    // returns as U+0080, not as U+20AC.
    pack.GetResourceData(1, name);
    // Names are 8-bit: a letter Windows-1252 lacks becomes "?"; bytes read back as their own code.
    EXPECT_EQ(name, QStringLiteral("Vi?t ") + QChar(0x80));

    const Result<void> missing = w.SaveToFile(dir.filePath("no/such/folder/p.rsf"));
    ASSERT_FALSE(missing);
    EXPECT_FALSE(missing.error().Text.isEmpty());
}

// PNG is lossless, so its pixels are compared; JPEG loses detail and alpha, so only the size is.
// Junk and an empty buffer both give a null image.
TEST(BitmapFromBuffer, DecodesAnyImageFileInMemory)
{
    const QImage picture = Picture(9, 5, qRgb(1, 2, 3));
    const QByteArray png = BitmapToPngStream(picture);
    const QImage back = BitmapFromBuffer(std::as_bytes(std::span(png.constData(), std::size_t(png.size()))));
    EXPECT_EQ(back.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(back, picture);
    const QByteArray jpeg = BitmapToJpegStream(picture, 90);
    EXPECT_EQ(BitmapFromBuffer(std::as_bytes(std::span(jpeg.constData(), std::size_t(jpeg.size())))).size(), QSize(9, 5));
    const QByteArray junk("definitely not a picture");
    EXPECT_TRUE(BitmapFromBuffer(std::as_bytes(std::span(junk.constData(), std::size_t(junk.size())))).isNull());
    EXPECT_TRUE(BitmapFromBuffer({}).isNull());
}
