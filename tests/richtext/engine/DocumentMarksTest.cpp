/*
 * Checks how a list of marked text ranges is built, stored and read back, and how the rectangles
 * of a selection are painted. The mark tests fill a list through SetMarkAt or LoadFrom, count its
 * reports in OnChanged where they matter, and compare the ranges in list order. The selection test
 * paints into a small white image and reads single pixels.
 */
#include "EngineTestSupport.h"

#include "richtext/engine/DocumentMarks.h"
#include "richtext/engine/DocumentSelection.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

std::vector<TDocumentMarkInfo> Ranges(const TDocumentMarks& marks)
{
    std::vector<TDocumentMarkInfo> r;
    for (int i = 0; i < marks.Count(); ++i)
        r.push_back(marks.Items(i)->Info);
    return r;
}

TEST(DocumentMarksTest, SetMarkAtOrdersTheEndsAndReplacesWhatItTouches)
{
    TDocumentMarks marks;
    int changes = 0;
    marks.OnChanged = [&](TDocumentMarks* sender) {
        EXPECT_EQ(sender, &marks);
        ++changes;
    };
    marks.SetMarkAt(20, 10);
    EXPECT_EQ(Ranges(marks), (std::vector<TDocumentMarkInfo> { { 10, 20 } }));
    marks.Clear();
    marks.SetMarkAt(5, 8);
    marks.SetMarkAt(30, 40);
    // The new range holds the end 8 of one mark and the start 30 of the other, so both go and it
    // stands alone.
    marks.SetMarkAt(7, 35);
    EXPECT_EQ(Ranges(marks), (std::vector<TDocumentMarkInfo> { { 7, 35 } }));
    marks.Clear();
    marks.SetMarkAt(0, 100);
    // This range holds neither end of 0 to 100, so the enclosing mark stays and the two overlap.
    // MarkAt(15) lies in both and gives the first.
    marks.SetMarkAt(10, 20);
    EXPECT_EQ(Ranges(marks), (std::vector<TDocumentMarkInfo> { { 0, 100 }, { 10, 20 } }));
    EXPECT_EQ(marks.MarkAt(15), marks.Items(0));
    EXPECT_EQ(marks.MarkAt(101), nullptr);
    // Six calls of SetMarkAt make six reports; the two calls of Clear add none.
    EXPECT_EQ(changes, 6);
    // The end 100 belongs to the range 0 to 100, so this takes that mark out and leaves 10 to 20
    // for Delete, which does report.
    marks.RemoveAt(100, 100);
    EXPECT_EQ(changes, 6) << "removing fires nothing";
    marks.Delete(marks.Items(0));
    EXPECT_EQ(changes, 7);
    EXPECT_EQ(marks.Count(), 0);
    EXPECT_EQ(marks.Items(0), nullptr);
}

TEST(DocumentMarksTest, TheBlockOfTwoRangesIs18Bytes)
{
    TDocumentMarks marks;
    marks.SetMarkAt(1, 2);
    marks.SetMarkAt(300, 400);
    // Two bytes of count and 2 * 8 bytes of ranges, little-endian: 300 is 0x12C and is stored as
    // 2c 01 00 00.
    ASSERT_EQ(marks.DataSize(), 18u);
    TByteWriter w;
    marks.SaveTo(w);
    EXPECT_EQ(w.data(), QByteArray::fromHex("0200" "01000000" "02000000" "2c010000" "90010000"));

    TDocumentMarks back;
    int changes = 0;
    back.OnChanged = [&](TDocumentMarks*) { ++changes; };
    // The three bytes in front show that LoadFrom returns a place in the whole buffer and not a
    // length: 3 + 18 = 21.
    QByteArray block = QByteArray("xyz") + w.data();
    const auto read = back.LoadFrom(BytesOf(block), 3);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, 21u);
    EXPECT_EQ(Ranges(back), Ranges(marks));
    EXPECT_EQ(changes, 1);
}

TEST(DocumentMarksTest, AnEmptyListStoresNothingButItsBlockStillReads)
{
    TDocumentMarks marks;
    // DataSize gives 0 while SaveTo still writes a two-byte count, so a caller that makes room by
    // DataSize has to leave SaveTo out for an empty list.
    EXPECT_EQ(marks.DataSize(), 0u);
    TByteWriter w;
    marks.SaveTo(w);
    EXPECT_EQ(w.data(), QByteArray("\0\0", 2));
    int changes = 0;
    marks.OnChanged = [&](TDocumentMarks*) { ++changes; };
    ASSERT_TRUE(marks.LoadFrom(BytesOf(w.data()), 0).ok());
    EXPECT_EQ(marks.Count(), 0);
    EXPECT_EQ(changes, 1);
}

TEST(DocumentMarksTest, ABlockShorterThanItsCountIsRefused)
{
    TDocumentMarks marks;
    marks.SetMarkAt(1, 2);
    int changes = 0;
    marks.OnChanged = [&](TDocumentMarks*) { ++changes; };
    // The first block counts two ranges but holds one, 10 bytes where 18 are needed; the second
    // has half a count and the third none.
    for (const QByteArray& bad : { QByteArray::fromHex("02000100000002000000"), QByteArray::fromHex("05"),
                                   QByteArray() }) {
        SCOPED_TRACE(bad.toHex().toStdString());
        EXPECT_FALSE(marks.LoadFrom(BytesOf(bad), 0).ok());
    }
    EXPECT_FALSE(marks.LoadFrom(BytesOf(QByteArray("\0\0", 2)), 3).ok());
    EXPECT_EQ(marks.Count(), 1);
    EXPECT_EQ(changes, 0);
}

TEST(DocumentMarksTest, RangesAsStoredAreReadAsTheyStand)
{
    // A stored range with its ends swapped stays so, and the next edit drops it.
    TDocumentMarks marks;
    const QByteArray block = QByteArray::fromHex("0100" "09000000" "03000000");
    ASSERT_TRUE(marks.LoadFrom(BytesOf(block), 0).ok());
    EXPECT_EQ(marks.Items(0)->Info, (TDocumentMarkInfo { 9, 3 }));
    // The edit at 100 lies behind both ends, so the range goes for its order and not for being
    // touched.
    marks.UpdateAt(100, 1);
    EXPECT_EQ(marks.Count(), 0);
}

TEST(DocumentSelectionTest, RectanglesArePaintedAsOneTranslucentColour)
{
    TDocumentSelection sel;
    EXPECT_EQ(sel.GetSelStartPoint(), QPointF());
    EXPECT_EQ(sel.GetSelEndPoint(), QPointF());
    EXPECT_EQ(sel.Color(), 0xFF0050A0u);
    EXPECT_FLOAT_EQ(sel.Opacity(), 0.3f);

    QImage empty(40, 40, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::white);
    {
        QPainter p(&empty);
        sel.Draw(p);
    }
    EXPECT_EQ(empty.pixel(10, 10), qRgb(255, 255, 255)) << "nothing to draw";

    sel.AddRect(QRectF(0, 0, 10, 10));
    sel.AddRect(QRectF(0, 10, 20, 10));
    sel.SetOrigin(QPointF(5, 5));
    EXPECT_EQ(sel.Count(), 2);
    EXPECT_EQ(sel.GetSelStartPoint(), QPointF(5, 5));
    EXPECT_EQ(sel.GetSelEndPoint(), QPointF(25, 25));
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        sel.Draw(p);
    }
    const QRgb inside = image.pixel(7, 7);
    // 30 % of (0x00, 0x50, 0xA0) over white.
    EXPECT_NEAR(qRed(inside), 179, 2);
    // For green that is 0.7 * 255 + 0.3 * 80 = 202.5; the tolerance takes up the rounding.
    EXPECT_NEAR(qGreen(inside), 203, 2);
    EXPECT_NEAR(qBlue(inside), 227, 2);
    EXPECT_EQ(image.pixel(20, 20), inside);
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255)) << "moved by the origin";
    // This pixel is right of the first rectangle and above the second, so the two are painted
    // singly and not as their bounding box.
    EXPECT_EQ(image.pixel(20, 7), qRgb(255, 255, 255));
    if (const QByteArray shots = qgetenv("KY_TEST_SHOTS"); !shots.isEmpty())
        image.scaled(160, 160).save(QDir(QString::fromLocal8Bit(shots)).filePath("document-selection.png"));
    sel.Clear();
    EXPECT_EQ(sel.Count(), 0);
    EXPECT_EQ(sel.Origin(), QPointF());
}

} // namespace
