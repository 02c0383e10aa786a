/*
 * Checks the object head, TObjectInfo, as 200 stored bytes and as a text form, then the geometry
 * objects derive from it. The geometry tests build a plain drawing with PlainBox, change a copy of
 * its head, hand that back through SetObjectInfo and ask for sizes, fitting, hits or wrapping.
 * Margins are held in points and sizes in pixels at 96 to the inch, so a margin of 2 points takes
 * 3 pixels. Hit tests need an earlier DrawObject, because it sets the rectangle they compare with.
 */
#include "ObjectTestSupport.h"

#include "foundation/ByteStream.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/engine/ObjectItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ObjectInfo, IsTwoHundredBytesFieldByField)
{
    TObjectInfo i;
    // 257 is 0x0101, so bytes 0 and 1 must both be 1, which shows that the style fills two bytes.
    i.oiStyle = 257;
    i.oiID = 7;
    i.SetIDText(u"name");
    i.oiWidth = 640;
    i.oiHeight = 480;
    i.oiSize = 123456;
    i.oiLink = true;
    i.oiAction = -1;
    i.oiBelowHeight = 9;
    i.oiFloated = true;
    i.oiPosition = -5;
    i.oiLayout = 1;
    i.oiData = 42;
    i.oiMargins = TObjectMargins { 1.5, 2.5, 3.5, 4.5 };
    i.oiWrapText = true;
    i.oiAnchorAt = 99;
    i.oiScale = 2;
    i.oiAutoDark = true;
    i.oiReservedWord = 0xBEEF;
    i.oiReserved2 = -7;
    const QByteArray bytes = Stored(i);
    ASSERT_EQ(bytes.size(), 200);
    EXPECT_EQ(std::uint8_t(bytes[0]), 1);
    EXPECT_EQ(std::uint8_t(bytes[1]), 1);
    EXPECT_EQ(bytes[2], 7);
    EXPECT_EQ(bytes.mid(3, 5), QByteArray("name\0", 5));
    // 640 is 0x280, so its low byte is 128. The cast matters where char is signed, as the byte
    // would otherwise compare as -128.
    EXPECT_EQ(std::uint8_t(bytes[132]), 640 & 0xFF);
    EXPECT_EQ(bytes[140], 1);
    EXPECT_EQ(bytes[150], 1);
    EXPECT_EQ(bytes[192], 2);
    TByteReader r(bytes);
    EXPECT_EQ(TObjectInfo::Read(r), i);
    EXPECT_TRUE(r.ok());
}

TEST(ObjectInfo, TextFormHasTwelveLinesAndReadsBackLinked)
{
    TObjectInfo i;
    i.oiStyle = 1;
    i.oiID = 3;
    i.SetIDText(u"pic");
    i.oiFloated = true;
    i.oiLayout = 0;
    i.oiWrapText = true;
    i.oiAnchorAt = 120;
    i.oiScale = 1;
    i.oiWidth = 50;
    EXPECT_EQ(i.ToText(), QStringLiteral("1\r\n3\r\npic\r\n1\r\n0\r\n0\r\n1\r\n120\r\n1\r\n0\r\n0\r\n0"));
    const TObjectInfo back = TObjectInfo::FromText(i.ToText());
    EXPECT_EQ(back.oiStyle, 1);
    EXPECT_EQ(back.oiID, 3);
    EXPECT_EQ(back.IDText(), u"pic");
    EXPECT_TRUE(back.oiFloated);
    EXPECT_TRUE(back.oiWrapText);
    EXPECT_EQ(back.oiAnchorAt, 120u);
    EXPECT_EQ(back.oiScale, 1);
    // The link flag was never set on i, yet the record comes back linked: the form carries
    // settings and a name, not the object's data.
    EXPECT_TRUE(back.oiLink);
    EXPECT_EQ(back.oiWidth, 0) << "sizes are not part of the form";
    EXPECT_EQ(back.oiMargins, (TObjectMargins { 0, 0, 0, 0 }));

    EXPECT_EQ(TObjectInfo::FromText(u"1\r\n3\r\npic\r\n1\r\n0\r\n0\r\n1\r\n120\r\n1"), ZeroObjectInfo())
        << "nine lines give a record of zeros";
    // Ten lines are enough, as the tenth is the dark flag. 300 keeps its low byte, 44, and the
    // non-zero 5 and 2 both count as true.
    const TObjectInfo odd = TObjectInfo::FromText(u"x\r\n300\r\n\r\n5\r\n1\r\n-1\r\n0\r\n7\r\n0\r\n2");
    EXPECT_EQ(odd.oiStyle, 0) << "a line that is no number counts 0";
    EXPECT_EQ(odd.oiID, 300 & 0xFF);
    EXPECT_TRUE(odd.oiFloated);
    EXPECT_TRUE(odd.oiAutoDark);
}

TEST(ObjectItem, SizesInLayoutPixels)
{
    auto doc = NewDocument();
    auto inline400 = PlainBox(doc.get(), 400, 300, false);
    TObjectInfo info = inline400->ObjectInfo();
    info.oiScale = 2;
    inline400->SetObjectInfo(info);
    // The scale divides the natural size: 400 / 2 = 200 and 300 / 2 = 150. Width() equals
    // DataWidth() here because an inline object adds no margins, unlike the floating one below.
    EXPECT_EQ(inline400->DataWidth(), 200);
    EXPECT_EQ(inline400->DataHeight(), 150);
    EXPECT_EQ(inline400->Width(), 200);

    auto floating = PlainBox(doc.get(), 100, 50, true);
    EXPECT_EQ(floating->Width(), 100 + 3 + 3) << "2 points are Round(2.67) pixels";
    EXPECT_EQ(floating->Height(), 50 + 3 + 3);

    auto empty = PlainBox(doc.get(), 0, 0, false);
    EXPECT_EQ(empty->DataWidth(), 5);
    EXPECT_EQ(empty->Height(), 5);

    info = empty->ObjectInfo();
    info.oiScale = 0;
    empty->SetObjectInfo(info);
    EXPECT_EQ(empty->ObjectInfo().oiScale, 1) << "a zero scale is stored as 1";
}

TEST(ObjectItem, FitsIntoTheRoomLeft)
{
    struct Case {
        const char* name;
        bool floated;
        int w, h;
        double left;
        float areaW, areaH;
        bool show;
        int wantW, wantH;
        double wantLeft;
    };
    // An inline object that is too wide gets the room less 5: 600 - 5 = 595, and 500 x 595 / 1000
    // = 297.5 rounds to 298. One that is too high takes the full 400, so its width becomes 100 x
    // 400 / 1000 = 40. In the margin case 1 point takes 1 pixel and the right margin 3, which
    // leaves 600 - 1 - 3 = 596 and a height of 59.6, rounded to 60.
    const Case cases[] = {
        { "inline fits", false, 100, 50, 2, 600, 800, true, 100, 50, 2 },
        { "inline narrowed by 5", false, 1000, 500, 2, 600, 800, true, 595, 298, 2 },
        { "inline lowered", false, 100, 1000, 2, 600, 400, true, 40, 400, 2 },
        // 600 - 96/72 x 500 leaves less than half an inch, so omLeft becomes 1 point.
        { "margin given up", true, 1000, 100, 500, 600, 800, true, 596, 60, 1 },
        { "hidden content", false, 400, 300, 2, 600, 800, false, 10, 10, 2 },
        // Less room than the margins take: no size below 0, no division by a natural 0.
        { "negative room", true, 100, 100, 2, -50, -30, true, 0, 0, 1 },
        { "natural width 0", false, 0, 100, 2, 3, 800, true, 0, 100, 2 },
        { "infinite room", true, 100, 50, 2, std::numeric_limits<float>::infinity(), 1e30f, true, 100, 50, 2 },
    };
    auto doc = NewDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto obj = PlainBox(doc.get(), c.w, c.h, c.floated);
        TObjectInfo info = obj->ObjectInfo();
        info.oiMargins.omLeft = c.left;
        obj->SetObjectInfo(info);
        obj->ShowContent = c.show;
        obj->Fit(c.areaW, c.areaH);
        EXPECT_EQ(obj->ObjectInfo().oiWidth, c.wantW);
        EXPECT_EQ(obj->ObjectInfo().oiHeight, c.wantH);
        EXPECT_EQ(obj->ObjectInfo().oiMargins.omLeft, c.wantLeft);
        obj->Reset();
        EXPECT_EQ(obj->ObjectInfo().oiWidth, c.w) << "Reset gives the natural size back";
    }
}

TEST(ObjectItem, HitsOnlyWhereDrawn)
{
    THostDocument doc;
    auto obj = PlainBox(&doc, 40, 20, false);
    EXPECT_FALSE(obj->IsPointIn(QPoint(10, 10))) << "never drawn";
    EXPECT_FALSE(obj->MouseDown(10, 10));
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    obj->DrawObject(p, 10, 50, false); // inline: 50 is the base line
    // The base line is the bottom edge of an inline object, so its top is 50 - 20 = 30.
    EXPECT_EQ(obj->ObjectRect(), (TIntRect { 10, 30, 50, 50 }));
    EXPECT_TRUE(obj->IsPointIn(QPoint(5, 25))) << "5 pixels of slack";
    EXPECT_FALSE(obj->IsPointIn(QPoint(4, 25)));
    EXPECT_FALSE(obj->DoubleClick(5, 25)) << "no slack for a double click";
    EXPECT_TRUE(obj->DoubleClick(10, 30));
    EXPECT_TRUE(obj->MouseDown(20, 40));
    // The count is 1 although DoubleClick succeeded just before: a double click does not reach the
    // host as a click.
    EXPECT_EQ(doc.Clicks, 1) << "the host hears the click";
    // Right and bottom edges lie outside the rectangle, so pixel 49 is the last one drawn and an
    // area starting at 50 misses it.
    EXPECT_TRUE(obj->VisibleIn(TIntRect { 49, 49, 60, 60 }));
    EXPECT_FALSE(obj->VisibleIn(TIntRect { 50, 50, 60, 60 })) << "touching is not meeting";
    obj->SetOriginX(100);
    EXPECT_FALSE(obj->IsPointIn(QPoint(20, 40))) << "moved with the canvas offset";
    // The offset shifts the hit area without a new drawing: 120 - 100 = 20, the spot that was hit
    // before.
    EXPECT_TRUE(obj->IsPointIn(QPoint(120, 40)));
    obj->SetShowing(false);
    EXPECT_FALSE(obj->IsPointIn(QPoint(120, 40)));
}

TEST(ObjectItem, WrapsBandsThatMeetItsBox)
{
    auto doc = NewDocument();
    auto obj = PlainBox(doc.get(), 100, 94, true); // 100 high with its margins
    TObjectInfo info = obj->ObjectInfo();
    info.oiPosition = 200;
    obj->SetObjectInfo(info);
    // The box covers 200 up to, but not including, 300, and this band runs from 290 to 310.
    EXPECT_TRUE(obj->IsWrappedAt(290, 20));
    EXPECT_FALSE(obj->IsWrappedAt(300, 20)) << "starts where the box ends";
    EXPECT_FALSE(obj->IsWrappedAt(180, 20)) << "ends where the box starts";
    // 185 + 16 = 201 just reaches into the box, while a band of no height would miss it.
    EXPECT_TRUE(obj->IsWrappedAt(185, 0)) << "a height of 0 counts 16";
    obj->SetPositionInvalid(true);
    EXPECT_FALSE(obj->IsWrappedAt(250, 20)) << "a stale position wraps nothing";
    obj->SetPositionInvalid(false);
    info.oiWrapText = false;
    obj->SetObjectInfo(info);
    EXPECT_FALSE(obj->IsWrappedAt(250, 20));
    // The box's position replaces the given top, and the last row is 200 + 30 - 1 = 229. This
    // works with wrapping switched off too. Layout 0 pulls the right edge in to 109, layout 1
    // leaves it at 110.
    EXPECT_EQ(obj->GetWrappedRect(TIntRect { 10, 0, 110, 30 }), (TIntRect { 10, 200, 109, 229 }));
    info.oiLayout = 1;
    obj->SetObjectInfo(info);
    EXPECT_EQ(obj->GetWrappedRect(TIntRect { 10, 0, 110, 30 }), (TIntRect { 10, 200, 110, 229 }));
}

} // namespace
