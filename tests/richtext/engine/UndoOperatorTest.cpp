// The undo stack of whole-document snapshots and the view's column list.
#include "LayoutTestSupport.h"

#include "richtext/engine/DocViewColumn.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/engine/UndoOperator.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace layout_test;

// Checks two pieces of bookkeeping without a real view. A recording control counts the loads and
// notes the tops and carets that an undo sends back, so the test sees both the restored text and
// the route it took. The second test fills a column list, then drops the bitmaps and checks that
// the line ranges outlive them.
TEST(UndoOperator, SnapshotsComeBackThroughTheControl)
{
    TRecordingControl control;
    TFixedDoc doc(100, 400, &control);
    control.Engine = doc.Doc.get();
    TUndoOperator undo(doc.Doc.get());
    // Nothing to undo or drop.
    EXPECT_TRUE(undo.Undo());
    undo.ClearLast();
    EXPECT_EQ(control.Loads, 0);

    doc.Lay(u"aaaaaaaaaa bbbbbbbbbb cccccccccc");
    doc.Lines().SetTopLine(2);
    doc->Caret().SetPosition(7);
    undo.CreateUndo();
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(undo.Items(0)->uiTopIndex, 22);
    EXPECT_EQ(undo.Items(0)->uiIndex, 7);
    doc.Lay(u"changed");
    bool undoing = false;
    // The flag is true only while the load runs, so it is sampled from a callback made during it.
    control.SetOnCreateFont([&](QObject*, TCharFormatHelper&) { undoing = undoing || doc->eiUndoing(); });
    EXPECT_TRUE(undo.Undo());
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(control.Loads, 1);
    EXPECT_TRUE(undoing);
    EXPECT_FALSE(doc->eiUndoing());
    EXPECT_EQ(TextOf(*doc), u"aaaaaaaaaa bbbbbbbbbb cccccccccc");
    EXPECT_EQ(control.Tops, (std::vector<int> { 22 }));
    EXPECT_EQ(control.Carets.back(), 7);

    // With a capacity, the oldest snapshot makes room.
    undo.Max = 2;
    // Three snapshots into two places drop "one"; undoing then yields "three" and "two", newest
    // first.
    for (const char16_t* text : { u"one", u"two", u"three" }) {
        SetText(*doc, text);
        undo.CreateUndo();
    }
    ASSERT_EQ(undo.Count(), 2);
    EXPECT_TRUE(undo.Undo());
    EXPECT_EQ(TextOf(*doc), u"three");
    EXPECT_TRUE(undo.Undo());
    EXPECT_EQ(TextOf(*doc), u"two");
    undo.CreateUndo();
    // ClearLast removes the snapshot without loading it.
    undo.ClearLast();
    EXPECT_EQ(undo.Count(), 0);
}

TEST(DocViewColumn, ColumnsKeepTheirLinesWhenTheirBitmapsGo)
{
    TDocViewColumnList list;
    for (int i = 0; i < 2; ++i) {
        auto column = std::make_unique<TDocViewColumn>();
        column->startIndex = i * 10;
        column->endIndex = i * 10 + 9;
        auto bitmap = std::make_unique<QImage>(4, 4, QImage::Format_ARGB32_Premultiplied);
        bitmap->fill(Qt::red);
        column->SetBitmap(std::move(bitmap));
        list.Add(std::move(column));
    }
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(-1), nullptr);
    EXPECT_EQ(list.Items(2), nullptr);

    // A column draws its bitmap stretched into the rectangle, at the opacity given.
    QImage canvas(20, 10, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // The 4 by 4 bitmap reaches pixel (7, 7) only if it is stretched.
    list.Items(1)->Draw(painter, QRectF(0, 0, 8, 8), 1);
    list.ClearCaches();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1)->Bitmap(), nullptr);
    EXPECT_EQ(list.Items(1)->startIndex, 10);
    EXPECT_EQ(list.Items(1)->endIndex, 19);
    // Without a bitmap it draws nothing.
    list.Items(1)->Draw(painter, QRectF(10, 0, 8, 8), 1);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(7, 7), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(12, 2), QColor(Qt::white));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}
