/*
 * Takes each object kind through its stored record and checks what survives. Record writes an
 * object to bytes and ReadBack turns such bytes into a new object, so most tests compare an object
 * with its copy or edit the bytes in between. A record is a 200 byte head followed by the kind's
 * own data, whose length the head holds in oiSize at byte 136. Linked pictures and sounds store
 * the head alone, and THostDocument supplies their data by name when they are read. Other tests
 * draw an object or click it and look at the pixels or at the host's counters.
 */
#include "ObjectTestSupport.h"

#include "equations/EQSimpleItems.h"
#include "foundation/ByteStream.h"
#include "imaging/DexFormat.h"
#include "imaging/OrvImage.h"
#include "richtext/engine/ObjectKinds.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// The size is compared after WriteTo, not before: for a picture read from a PNG, writing changes
// what GetDataSize returns.
QByteArray Record(TObjectItem& obj)
{
    TByteWriter w;
    obj.WriteTo(w);
    EXPECT_EQ(std::uint32_t(w.data().size()), obj.GetDataSize()) << "a record is as long as it says";
    return w.take();
}

// Expects the record to be consumed to its last byte, so a test that appends data must raise
// oiSize to match. Returns null when reading fails, and also for a style the reader does not know,
// so callers assert on the result before they cast it.
std::unique_ptr<TObjectItem> ReadBack(TEditorInfo& doc, const QByteArray& record)
{
    Result<TObjectRecord> read = ReadObjectRecord(&doc, BytesOf(record), 0);
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().Text.toStdString());
    if (!read)
        return nullptr;
    EXPECT_EQ(read->Next, std::size_t(record.size()));
    return std::move(read.value().Object);
}

TEST(ImageObj, PictureIsRewrittenAsDex)
{
    auto doc = NewDocument();
    const QByteArray png = PictureFile(64, 48);
    TObjectInfo rec;
    rec.oiScale = 7;
    TImageObj pic(doc.get(), 4, rec, BytesOf(png));
    EXPECT_EQ(pic.Style(), osPicture);
    EXPECT_EQ(pic.ObjectInfo().oiScale, 1) << "a scale above 2 counts as 1";
    EXPECT_EQ(pic.ObjectInfo().oiWidth, 64);
    EXPECT_EQ(pic.ObjectInfo().oiHeight, 48);
    EXPECT_EQ(pic.ObjectInfo().oiSize, std::uint32_t(png.size()));

    // A record holding the PNG as it came, as an older writer stored it.
    TByteWriter w;
    // The record is put together by hand because WriteTo would encode the picture as DEX, and the
    // PNG bytes would never reach the reader.
    TObjectInfo stored = pic.ObjectInfo();
    stored.Write(w);
    w.bytes(png);
    const QByteArray asStored = w.take();
    auto read = ReadBack(*doc, asStored);
    ASSERT_TRUE(read);
    auto& back = static_cast<TImageObj&>(*read);
    EXPECT_EQ(back.GetDataSize(), 200 + std::uint32_t(png.size())) << "the reader advances by the stored size";
    EXPECT_FALSE(back.IsOldFormat());
    // From here GetDataSize gives the length of the DEX form, no longer 200 plus the PNG's length.
    // Code that adds up record sizes gets different totals before and after the write.
    const QByteArray rewritten = Record(back);
    EXPECT_EQ(rewritten.size(), 200 + back.Encoded().size());
    EXPECT_NE(rewritten.size(), asStored.size());
    EXPECT_TRUE(rewritten.mid(200, 2) == QByteArray("\x0a\xde", 2)) << "DEX signature 56842";
    auto again = ReadBack(*doc, rewritten);
    ASSERT_TRUE(again);
    const QImage a = static_cast<TImageObj&>(*again).Image().Image();
    EXPECT_EQ(a.size(), QSize(64, 48));
    // The colours change at x = 32, so 5 and 60 lie well inside the red and the blue half, and
    // both must come through the DEX form exactly.
    EXPECT_EQ(QColor(a.pixel(5, 5)), QColor(200, 30, 30));
    EXPECT_EQ(QColor(a.pixel(60, 5)), QColor(30, 30, 200));
}

TEST(ImageObj, LinkedPictureAsksTheHostEachTime)
{
    THostDocument doc;
    doc.Linked.insert(QStringLiteral("dog"), PictureFile(20, 10));
    TObjectInfo rec;
    rec.oiLink = true;
    rec.SetIDText(u"dog");
    TImageObj pic(&doc, 1, rec, {});
    // The constructor already asks the host once. Writing does not ask again, so the count is 2
    // only after the record has been read.
    EXPECT_EQ(doc.Asked, 1);
    EXPECT_EQ(pic.ObjectInfo().oiWidth, 20);
    const QByteArray record = Record(pic);
    ASSERT_EQ(record.size(), 200) << "a linked picture stores only its head";
    EXPECT_EQ(record.mid(136, 4), QByteArray(4, '\0')) << "written with oiSize 0";
    auto back = ReadBack(doc, record);
    ASSERT_TRUE(back);
    EXPECT_EQ(doc.Asked, 2);
    EXPECT_EQ(back->ObjectInfo().oiWidth, 20);

    doc.Linked.clear();
    auto missing = ReadBack(doc, record);
    // A host without the data is no read error: the object exists, so the document keeps its place
    // and its name.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->ObjectInfo().oiWidth, 10) << "without data a picture is 10 x 10";
    EXPECT_TRUE(static_cast<TImageObj&>(*missing).Image().Empty());
}

TEST(ImageObj, UndecodableOrHugeDataGivesNoPicture)
{
    auto doc = NewDocument();
    // A PNG header that claims 60000 x 60000 pixels in a few bytes.
    QByteArray bomb = PictureFile(1, 1);
    // In a PNG the width stands at bytes 16 to 19 and the height at 20 to 23, high byte first;
    // 0xEA60 is 60000.
    bomb[16] = 0; bomb[17] = 0; bomb[18] = char(0xEA); bomb[19] = 0x60;
    bomb[20] = 0; bomb[21] = 0; bomb[22] = char(0xEA); bomb[23] = 0x60;
    // The checksum covers the chunk's 4 type bytes and 13 data bytes, from byte 12, and is stored
    // at byte 29. Without a matching one the picture could be refused as damaged, and its size
    // would go untested.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bomb.constData() + 12), 17);
    for (int i = 0; i < 4; ++i)
        bomb[29 + i] = char(crc >> (24 - 8 * i));
    for (const QByteArray& data : { QByteArray("not a picture"), bomb }) {
        TImageObj pic(doc.get(), 1, TObjectInfo {}, BytesOf(data));
        EXPECT_TRUE(pic.Image().Empty());
        EXPECT_EQ(pic.ObjectInfo().oiWidth, 10);
        EXPECT_EQ(Record(pic).size(), 200) << "nothing to encode";
    }
}

TEST(SoundObject, ClicksSwitchItOnOrAskTheHost)
{
    THostDocument doc;
    const QByteArray bytes("sound bytes");
    TSoundObject stored(&doc, 2, TObjectInfo {}, BytesOf(bytes));
    EXPECT_EQ(stored.ObjectInfo().oiWidth, 28);
    stored.OnClick(1, 1);
    EXPECT_TRUE(stored.IsOpen);
    stored.OnClick(1, 1);
    EXPECT_TRUE(stored.IsOpen) << "a sound with its bytes stays on";
    EXPECT_EQ(stored.ObjectInfo().oiAction, 1);
    EXPECT_EQ(doc.Clicks, 0) << "and the host is not told";
    stored.Reset();
    EXPECT_FALSE(stored.IsOpen);

    TObjectInfo rec;
    rec.oiLink = true;
    rec.SetIDText(u"hello");
    TSoundObject linked(&doc, 3, rec, {});
    for (int i = 1; i <= 3; ++i) {
        linked.OnClick(1, 1);
        // A linked sound flips at each click: on after the first, off after the second, on after
        // the third, with the host told every time.
        EXPECT_EQ(linked.IsOpen, i % 2 == 1);
        EXPECT_EQ(doc.Clicks, i);
    }
    linked.SetActive(false);
    linked.OnClick(1, 1);
    EXPECT_EQ(doc.Clicks, 3) << "clicks are not taken while inactive";

    auto back = ReadBack(doc, Record(stored));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Handle, bytes) << "the bytes pass through untouched";
    // The data is registered only now, so linked itself was built without any, and the bytes found
    // below can only come from the host during reading.
    doc.Linked.insert(QStringLiteral("hello"), QByteArray("from the host"));
    const QByteArray linkedRecord = Record(linked);
    EXPECT_EQ(linkedRecord.size(), 200);
    auto hostBack = ReadBack(doc, linkedRecord);
    ASSERT_TRUE(hostBack);
    EXPECT_EQ(hostBack->Handle, QByteArray("from the host"));
}

TEST(TextObject, StoresItsTextWithTwoSpareZeros)
{
    auto doc = NewDocument();
    TObjectInfo rec;
    rec.oiWidth = 120;
    rec.oiHeight = 40;
    TTextObject box(doc.get(), 1, rec, TTextInfo {}, QStringLiteral("abc"));
    EXPECT_TRUE(box.Floated());
    EXPECT_TRUE(box.CanResize());
    // 96 bytes of properties, 4 for the count n and 10 of text: three letters and two zeros at 2
    // bytes each. With the head that makes 310.
    EXPECT_EQ(box.ObjectInfo().oiSize, 110u);
    const QByteArray record = Record(box);
    ASSERT_EQ(record.size(), 310);
    EXPECT_EQ(record.mid(296, 4), QByteArray("\x0a\0\0\0", 4)) << "n = 10";
    EXPECT_EQ(record.mid(300, 10), QByteArray("a\0b\0c\0\0\0\0\0", 10));

    const QString long200(200, u'x');
    TTextObject longBox(doc.get(), 2, rec, TTextInfo {}, long200);
    const QByteArray longRecord = Record(longBox);
    // (200 + 2) x 2 = 404, which is 0x194, so the low byte 0x94 comes first.
    EXPECT_EQ(longRecord.mid(296, 4), QByteArray("\x94\x01\0\0", 4)) << "n = 404";
    auto back = ReadBack(*doc, longRecord);
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<TTextObject&>(*back).Text(), long200);
    EXPECT_EQ(back->ObjectInfo().oiWidth, 120);

    TTextObject empty(doc.get(), 3, rec, TTextInfo {}, QString());
    // An empty text stores no spare zeros either: 200 + 96 + 4 = 300.
    EXPECT_EQ(Record(empty).size(), 300);
}

TEST(TextObject, TextStopsAtItsZeroAndNeverPassesItsRecord)
{
    auto doc = NewDocument();
    TTextObject box(doc.get(), 1, TObjectInfo {}, TTextInfo {}, QStringLiteral("abcdef"));
    QByteArray record = Record(box);
    // The text starts at byte 300 with 2 bytes a letter, so 304 and 305 hold the "c".
    record[304] = 0;
    record[305] = 0; // "ab", a zero, "def"
    auto early = ReadBack(*doc, record);
    ASSERT_TRUE(early);
    EXPECT_EQ(static_cast<TTextObject&>(*early).Text(), u"ab");
    EXPECT_EQ(early->GetDataSize(), 200u + 100 + 8) << "written back by its own text";

    QByteArray overrun = Record(box);
    overrun[296] = char(0x40); // n = 64, beyond the 16 bytes the record holds
    EXPECT_FALSE(ReadObjectRecord(doc.get(), BytesOf(overrun), 0).ok());
    QByteArray shortHead = Record(box);
    // The record is cut to 200 + 50 bytes so that its length agrees with oiSize. The refusal then
    // comes from the 100 bytes a text box needs at least, not from a block that ends early.
    shortHead[136] = 50; // oiSize 50: not even the properties
    shortHead.truncate(250);
    EXPECT_FALSE(ReadObjectRecord(doc.get(), BytesOf(shortHead), 0).ok());
}

TEST(DrawingObj, KeepsTheDirectionItWasDrawnIn)
{
    auto doc = NewDocument();
    TDrawingInfo attr;
    attr.diWidth = 3;
    attr.diLineColor = 0x0000FF;
    // The line runs from (300, 40) to (100, 10), so right is less than left. The head gets the
    // absolute size, 200 x 30, and diDirection keeps the signs. The left edge at 100 pixels
    // becomes a margin of 100 x 72 / 96 = 75 points.
    TDrawingObj line(doc.get(), 1, TIntRect { 300, 40, 100, 10 }, attr, TObjectInfo {});
    EXPECT_EQ(line.ObjectInfo().oiWidth, 200);
    EXPECT_EQ(line.ObjectInfo().oiHeight, 30);
    EXPECT_EQ(line.ObjectInfo().oiMargins.omLeft, 75.0);
    EXPECT_EQ(line.Attributes().diDirection, QPoint(-200, -30));
    EXPECT_FALSE(line.ObjectInfo().oiWrapText);
    EXPECT_EQ(Record(line).size(), 221);

    doc->SetScale(1);
    QImage image(220, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    line.DrawObject(p, 10, 10, false);
    p.end();
    // A line from the box's bottom-right corner to its top-left: red near both ends, white in
    // the other two corners.
    EXPECT_EQ(QColor(image.pixel(12, 10)).red(), 255);
    EXPECT_LT(QColor(image.pixel(12, 10)).green(), 100);
    EXPECT_LT(QColor(image.pixel(207, 39)).green(), 100);
    EXPECT_EQ(image.pixel(207, 11), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(12, 38), qRgb(255, 255, 255));

    // A record longer than its 21 bytes is read by its stored size and written back as 21.
    QByteArray longer = Record(line);
    // 21 + 9 = 30, so oiSize matches the bytes appended next.
    longer[136] = 30;
    longer.append(QByteArray(9, 'z'));
    auto back = ReadBack(*doc, longer);
    ASSERT_TRUE(back);
    EXPECT_EQ(Record(*back).size(), 221);
}

TEST(EquationObj, SizesComeFromTheLaidOutEquation)
{
    auto doc = NewDocument();
    TFEEquationObj eq(doc.get(), 1, Pythagoras(), EquationFont());
    EXPECT_GT(eq.ObjectInfo().oiWidth, 40);
    EXPECT_GT(eq.ObjectInfo().oiHeight, 10);
    EXPECT_GT(eq.ObjectInfo().oiBelowHeight, 0);
    EXPECT_EQ(eq.ObjectInfo().oiSize, eq.Equation()->GetSize());
    EXPECT_EQ(eq.FontID().ftSize, 16);
    auto back = ReadBack(*doc, Record(eq));
    ASSERT_TRUE(back);
    auto& read = static_cast<TFEEquationObj&>(*back);
    ASSERT_NE(read.Equation(), nullptr);
    EXPECT_EQ(read.Equation()->Count(), eq.Equation()->Count());
    EXPECT_EQ(read.ObjectInfo().oiWidth, eq.ObjectInfo().oiWidth);

    TFEEquationObj none(doc.get(), 2, nullptr, EquationFont());
    EXPECT_EQ(none.ObjectInfo().oiWidth, 10);
    EXPECT_EQ(Record(none).size(), 200) << "no equation, no data";
}

TEST(EquationObj, DamagedFontSizeIsLaidOutWithinBounds)
{
    auto doc = NewDocument();
    TFEEquationObj eq(doc.get(), 1, Pythagoras(), EquationFont());
    QByteArray record = Record(eq);
    // The font size is a 32-bit value 132 bytes into the equation's data, which follows the 200
    // byte head.
    StoreU32(reinterpret_cast<std::uint8_t*>(record.data()) + 200 + 132, 0x7FFFFFFF);
    auto back = ReadBack(*doc, record);
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<TFEEquationObj&>(*back).FontID().ftSize, 0x7FFFFFFF) << "kept as stored";
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    back->DrawObject(p, 0, 40, false);
    // The stored size stays huge, but drawing must still yield a picture, so the limit applies to
    // the layout and not to the field.
    EXPECT_FALSE(static_cast<TFEEquationObj&>(*back).Picture().isNull());
}

TEST(EquationObj, AnInlineEquationSitsOnTheBaseLineOfItsLine)
{
    // Letters without descenders end their ink on the device row above the base line, as text
    // does.
    auto doc = NewDocument();
    for (const char* text : { "x", "ace" }) {
        SCOPED_TRACE(text);
        auto row = std::make_unique<TEquation>();
        auto run = std::make_unique<TEQSimpleExpression>();
        run->SetExpression(QString::fromLatin1(text));
        row->Add(std::move(run));
        TFEEquationObj eq(doc.get(), 1, std::move(row), EquationFont());
        QImage image(320, 160, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        eq.DrawObject(p, 10, 50, false);
        p.end();
        // Rows are scanned downwards, so the last hit is the lowest row with ink. Alpha above 128
        // leaves out the faint edge of smoothed letters.
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128)
                    bottom = y;
        // The document's scale, as the picture was rendered at it.
        const double scale = std::round(eq.Picture().height() / eq.Equation()->Height());
        EXPECT_EQ(bottom, int(50 * scale) - 1);
    }
}

TEST(EquationObj, FontHandlerMayChangeALoadedFont)
{
    auto doc = NewDocument();
    TFEEquationObj eq(doc.get(), 1, Pythagoras(), EquationFont());
    const QByteArray record = Record(eq);
    // The handler is set after the record was made, so it acts on the font being loaded. No font
    // item exists yet at that point, hence the null, and what it changes in f ends up in the
    // object's FontID.
    doc->Fonts().SetOnCreateFont([](QObject*, TCharFormat* f, TFontItem* item) {
        EXPECT_EQ(item, nullptr);
        EXPECT_EQ(f->FaceName(), u"Times New Roman");
        f->SetFaceName(u"DejaVu Serif");
        f->ftHeight = 20;
        f->ftAttr |= caBold;
    });
    auto back = ReadBack(*doc, record);
    ASSERT_TRUE(back);
    const TFontID& id = static_cast<TFEEquationObj&>(*back).FontID();
    EXPECT_EQ(id.ftSize, 20);
    EXPECT_TRUE(id.ftBold);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(id.ftFaceName.data())), "DejaVu Serif");
}

TEST(ObjectKinds, CopiesKeepKindPropertiesAndSize)
{
    auto from = NewDocument();
    AddEveryKind(*from);
    auto to = NewDocument();
    for (const auto& obj : from->Objects().Items()) {
        SCOPED_TRACE(obj->Style());
        const std::uint8_t id = to->Objects().NewObjectFrom(obj.get());
        ASSERT_NE(id, 0);
        TObjectItem* copy = to->Objects().FindObjectByID(id);
        EXPECT_EQ(copy->Style(), obj->Style());
        EXPECT_EQ(copy->EditorInfo, to.get());
        EXPECT_EQ(copy->ObjectInfo().oiWidth, obj->ObjectInfo().oiWidth);
        EXPECT_EQ(copy->ObjectInfo().oiHeight, obj->ObjectInfo().oiHeight);
        // oiData belongs to the source object and is cleared in the copy, while kind, size and
        // stored data carry over.
        EXPECT_EQ(copy->ObjectInfo().oiData, 0);
        QByteArray a = Record(*obj);
        QByteArray b = Record(*copy);
        a[2] = b[2] = 0; // the ids differ
        EXPECT_EQ(a, b) << "the copy stores the same record";
    }
}

TEST(ObjectKinds, UnknownKindsAreSkippedByTheirLength)
{
    auto doc = NewDocument();
    TObjectInfo unknown;
    unknown.oiStyle = 42;
    unknown.oiSize = 17;
    TByteWriter w;
    unknown.Write(w);
    w.zeros(17);
    const QByteArray record = w.take();
    Result<TObjectRecord> read = ReadObjectRecord(doc.get(), BytesOf(record), 0);
    ASSERT_TRUE(read.ok());
    // Success with a null object means "skipped": callers must test Object before using it and go
    // on at Next, here 200 + 17 = 217. One byte less, as in the last check, is an error.
    EXPECT_EQ(read->Object, nullptr);
    EXPECT_EQ(read->Next, 217u);
    EXPECT_EQ(CreateObjectFromInfo(doc.get(), unknown), nullptr);
    EXPECT_FALSE(ReadObjectRecord(doc.get(), BytesOf(record.left(216)), 0).ok()) << "its data runs past the block";
}

} // namespace
