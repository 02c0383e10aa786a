// The picture matcher: its buffer in version 3 and older versions built byte by byte, damaged
// buffers, dragging buttons onto targets on a form, and marking.
#include "exercises/PicMatch.h"

#include "ExerciseTestSupport.h"

#include "foundation/ByteStream.h"
#include "imaging/DibObject.h"

#include <gtest/gtest.h>

namespace {

// A view, not a copy: the array must live as long as the span is used. A temporary passed inside a
// call, as in Bytes(Matcher()), lasts until that call has returned.
std::span<const std::byte> Bytes(const QByteArray& a) { return std::as_bytes(std::span(a.constData(), std::size_t(a.size()))); }

using K = TExerComplexItemType;

QImage Sheet(int w, int h, QColor c = QColor(250, 250, 235))
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return image;
}

// A picture 400 x 300 with three targets and two text buttons.
QByteArray Matcher()
{
    TExerPicMatchModel m(QRectF(0, 0, 400, 300));
    TLargeImage picture(512);
    picture.SplitFromBitmap(Sheet(400, 300));
    std::vector<TComplexItemRecord> items = { { std::uint8_t(K::diSpace), QRect(20, 20, 80, 30), 0, u"sun"_qs },
        { std::uint8_t(K::diSpace), QRect(20, 100, 80, 30), 0, u"moon"_qs },
        { std::uint8_t(K::diSpace), QRect(20, 180, 80, 30), 0, u"star"_qs } };
    TByteWriter w;
    // Six bytes for five letters, so the terminating zero is part of the magic. The rest of the
    // header is the picture block size at offset 10, the item count at 14, the button count at 16,
    // the number of sub-images and the scale, 22 bytes in all.
    w.bytes("QOZPM", 6);
    w.u32(0);
    w.u32(picture.GetImageSize(90));
    w.u16(3);
    w.u16(2);
    w.u16(picture.SubImageCount());
    w.u16(1);
    // The size in the header, this block and the save all use quality 90. A different quality in
    // one of them could give another size, and the items after the picture would be read from the
    // wrong place.
    QByteArray block(qsizetype(picture.GetImageSize(90)), '\0');
    picture.SaveToBuffer(std::as_writable_bytes(std::span(block.data(), std::size_t(block.size()))), 90);
    w.bytes(block);
    for (const auto& item : items)
        exercises::WriteComplexItem(w, item);
    // Buttons come after the items, and they carry the texts of the first two targets only. The
    // third target can never be filled correctly, so the best mark is 2 / 3.
    for (const auto& [text, x] : { std::pair { u"sun"_qs, 250 }, { u"moon"_qs, 320 } }) {
        TExerPicMatchButton b(&m, nullptr, x, 40, text, false);
        b.TextColor = 0xFFFFFF;
        b.SaveToBuffer(w);
    }
    return w.take();
}

TEST(PicMatchBuffer, RoundTripsAndReadsOlderVersions)
{
    TExerPicMatchModel m(QRectF(0, 0, 400, 300));
    const QByteArray data = Matcher();
    ASSERT_TRUE(m.SetDataBuffer(Bytes(data))) << m.LastError().Text.toStdString();
    EXPECT_EQ(m.ItemCount(), 3);
    ASSERT_EQ(m.ButtonCount(), 2);
    EXPECT_EQ(m.GetButton(1)->Text(), u"moon"_qs);
    EXPECT_EQ(m.GetButton(1)->Region().topLeft(), QPoint(320, 40));
    EXPECT_EQ(m.GetButton(0)->TextColor, 0xFFFFFFu);
    EXPECT_FALSE(m.OldVersion());
    // Writes the loaded model out and reads it into a second one, so the writer is tested against
    // the reader as well as against the bytes built by hand.
    const QByteArray again = m.GetDataBuffer(90);
    TExerPicMatchModel b(QRectF(0, 0, 400, 300));
    ASSERT_TRUE(b.SetDataBuffer(Bytes(again)));
    EXPECT_EQ(b.ButtonCount(), 2);
    EXPECT_EQ(b.GetButton(0)->Text(), u"sun"_qs);

    // Version 2: no colours after the buttons.
    TExerPicMatchModel owner(QRectF(0, 0, 400, 300));
    TDibObject dib;
    dib.AssignBitmap(Sheet(200, 100));
    TByteWriter w;
    w.bytes("orvpm", 6);
    w.u32(0);
    w.u32(0);
    w.u16(0);
    w.u16(1);
    w.u16(0);
    w.u16(0);
    w.bytes(dib.SaveDexToBytes(100));
    TExerPicButtonInfo info;
    // The text size counts bytes including the final zero: a, b and the zero are three units of
    // two bytes, which makes 6.
    info.pbiTextSize = 6;
    info.pbiXPos = 7;
    info.pbiYPos = 8;
    w.u16(info.pbiTextSize);
    w.u32(0);
    w.u16(2);
    w.i32(7);
    w.i32(8);
    for (char16_t c : { u'a', u'b', u'\0' })
        w.u16(c);
    const QByteArray v2 = w.take();
    TExerPicMatchModel old(QRectF(0, 0, 400, 300));
    ASSERT_TRUE(old.SetDataBuffer(Bytes(v2))) << old.LastError().Text.toStdString();
    EXPECT_TRUE(old.OldVersion()) << "magics compare ignoring case";
    ASSERT_EQ(old.ButtonCount(), 1);
    EXPECT_EQ(old.GetButton(0)->Text(), u"ab"_qs);
    EXPECT_EQ(old.GetButton(0)->Color, 0u) << "older buttons have no colours";
    EXPECT_EQ(old.PictureScale(), 1) << "scale 0 reads as 1";
    // The sheet is 100 high and the scale reads as 1, so the height of the picture is the height
    // of the exercise.
    EXPECT_EQ(old.ExerciseHeight(), 100);
}

TEST(PicMatchBuffer, RefusesDamagedBuffers)
{
    const QByteArray good = Matcher();
    const auto patch = [&](int offset, std::initializer_list<std::uint8_t> bytes) { return Patched(good, offset, bytes); };
    struct Case {
        const char* name;
        QByteArray data;
    };
    // Offsets 10, 14 and 16 are the picture block size, the item count and the button count of the
    // header written by Matcher. Each is raised far beyond what the buffer holds, so the reader
    // has to compare it with the bytes left before using it.
    const Case cases[] = {
        { "cut in the header", good.left(12) },
        { "a picture block past the end", patch(10, { 0xFF, 0xFF, 0xFF, 0x7F }) },
        { "more items than bytes", patch(14, { 0xFF, 0x7F }) },
        { "more buttons than bytes", patch(16, { 0xFF, 0x7F }) },
        { "a button cut short", good.chopped(7) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExerPicMatchModel m(QRectF(0, 0, 400, 300));
        EXPECT_FALSE(m.SetDataBuffer(Bytes(c.data)));
        EXPECT_EQ(m.ButtonCount(), 0);
        EXPECT_EQ(m.ItemCount(), 0);
    }
    TExerPicMatchModel m(QRectF(0, 0, 400, 300));
    ASSERT_TRUE(m.SetDataBuffer(Bytes(good)));
    // A failed load is not undone: the old buttons are already removed when the magic is refused,
    // while the picture and items survive. After false, callers cannot count on the earlier
    // exercise still being whole.
    EXPECT_FALSE(m.SetDataBuffer(Bytes(patch(0, { 'X' })))) << "an unknown magic";
    EXPECT_EQ(m.ButtonCount(), 0) << "the buttons are gone";
    EXPECT_EQ(m.ItemCount(), 3) << "the picture and the items stay";
}

using PicMatchOnForm = ExerciseOnForm<TExerPicMatcher>;

TEST_F(PicMatchOnForm, DragsButtonsOntoTargets)
{
    TExerPicMatchModel& m = *Control->PicMatchModel();
    ASSERT_TRUE(Control->SetDataBuffer(Bytes(Matcher())));
    int attached = 0;
    QStringList clicked;
    Control->SetOnAttached([&](QObject*) { ++attached; });
    Control->SetOnClick([&](QObject*, const QString& t) { clicked << t; });
    // The start point is read anew for each drag, because a button's region moves with every drop,
    // snap and return home.
    const auto drag = [&](int button, QPointF to) {
        const QPointF from = QRectF(m.GetButton(button)->Region()).center();
        Press(from);
        MoveTo((from + to) / 2);
        MoveTo(to);
        Release(to);
    };
    drag(0, QPointF(55, 38));
    EXPECT_EQ(m.GetButton(0)->BelongTo, m.GetItem(0));
    EXPECT_EQ(m.GetButton(0)->Region().topLeft(), QPoint(20, 20)) << "it snaps to the target's corner";
    EXPECT_EQ(attached, 1);
    Shot(u"picmatch-dropped"_qs);
    drag(1, QPointF(58, 40));
    EXPECT_EQ(m.GetButton(1)->BelongTo, m.GetItem(0));
    EXPECT_EQ(m.GetButton(0)->BelongTo, nullptr) << "a target holds one button: the first goes home";
    EXPECT_EQ(m.GetButton(0)->Region().topLeft(), QPoint(250, 40));
    // Putting moon on the second target frees the first one, so sun can go back there. Both
    // buttons are then right and the third target is empty: 2 / 3.
    drag(1, QPointF(58, 118));
    drag(0, QPointF(58, 38));
    EXPECT_FLOAT_EQ(Control->Done(), 2.0f / 3.0f) << "two of three targets right";
    Control->ReDo();
    // Now sun is on the target that expects moon, so nothing is right and the button is flagged as
    // wrong.
    drag(0, QPointF(58, 118));
    EXPECT_FLOAT_EQ(Control->Done(), 0);
    EXPECT_TRUE(m.GetButton(0)->Wrong);
    Shot(u"picmatch-marked"_qs);
    Control->Answer();
    EXPECT_EQ(m.GetButton(0)->BelongTo, m.GetItem(0));
    EXPECT_EQ(m.GetButton(1)->BelongTo, m.GetItem(1));
    // The drags above also pressed and released buttons, so the list is emptied first and holds
    // just the click under test.
    clicked.clear();
    Tap(QRectF(m.GetButton(1)->Region()).center());
    EXPECT_EQ(clicked, QStringList({ u"moon"_qs }));
    clicked.clear();
    Press(QRectF(m.GetButton(1)->Region()).center());
    Release(QPointF(390, 290));
    EXPECT_TRUE(clicked.isEmpty()) << "a release outside the pressed button is no click";
}

} // namespace
