// The table list over generated tables on screen: the row pool and its rotation, the rows shown
// after wheel, keys, the scroll bar, drag, bounce and kinetic swipe (the 2 ms timer driven by the
// manual clock), taps and range selection, the top-row limits, drawing of selected and deleted
// rows, hiding, customized row controls and a table component that goes away.
#include "controls/ODFList.h"

#include "ControlsTestSupport.h"

#include "controls/DEXImage.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FloatAnimation.h"

#include <QPainter>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// Pads the number to five digits, so WordOf(7) is "word00007" and WordOf(10000) is "word10000".
// Tables and checks both use it, so a drawn row can be matched with its record by text alone.
QString WordOf(int recNo) { return QStringLiteral("word%1").arg(recNo, 5, 10, QLatin1Char('0')); }

// Records 1..count with Word = WordOf(n); the records in `deleted` carry the deleted mark.
QString MakeTable(const QTemporaryDir& dir, const QString& name, int count, const std::set<int>& deleted = {})
{
    // The finished structure is moved into the new file object. The records are flushed before the
    // path is returned, because the tests reopen the table by name through a TODFObj of their own.
    const QString file = dir.filePath(name);
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftString, u"Word", 20, 0);
    s->Add(ftLongInt, u"Num", 0, 0);
    s->UpdatePosition();
    auto t = TODFFile::CreateNew(file, std::move(s));
    EXPECT_EQ(t->State(), 0);
    for (int n = 1; n <= count; ++n) {
        EXPECT_TRUE(t->AppendBlank());
        t->SetStringValue(u"Word", WordOf(n));
        t->SetFl(u"Num", n);
        // The mark is set on the record just appended and filled, so a deleted record still has
        // its Word and Num.
        if (deleted.count(n))
            t->setDeleted(true);
    }
    EXPECT_TRUE(t->Flush());
    return file;
}

// The handled keys are consumed; others go on. KeyDown is the framework's handler.
class TTestList : public TODFList {
public:
    using TODFList::TODFList;
    using TODFList::KeyDown;
};

// A list 300 high shows 15 whole rows of this height. The row numbers and pointer positions below
// rest on that: y = 45 with row 1 at the top is row 3.
constexpr int RowH = 20;
constexpr QRgb Navy = 0xFF000080; // the default Highlight, stored colour $800000
constexpr QRgb White = 0xFFFFFFFF;

// Holds one form with one list at its origin, so window and list coordinates agree. The list's
// handlers log drawn records, position changes and top changes, and the tests compare those logs,
// the pool and rendered pixels with worked-out numbers.
class ODFListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The tables are built once and shared by the whole suite. A test that wrote to one would
        // change what later tests see.
        Dir = new QTemporaryDir;
        Big = MakeTable(*Dir, "big.odf", 10000, { 7, 9 });
        Hundred = MakeTable(*Dir, "hundred.odf", 100);
        Ten = MakeTable(*Dir, "ten.odf", 10);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the table files in it.
        delete Dir;
        Dir = nullptr;
    }

    void SetUp() override
    {
        // Time stands still from here on until a test calls TClock::Advance, which makes speeds,
        // timer ticks and bounce offsets exact numbers.
        TClock::UseManualTime(QTime(12, 0));
        Form.resize(400, 400);
        Form.setAutoFillBackground(true);
        QPalette pal = Form.palette();
        // The form is painted white so that areas outside the selection compare equal to White
        // whatever the desktop theme is.
        pal.setColor(QPalette::Window, Qt::white);
        Form.setPalette(pal);
    }
    // The clock is shared by the whole process, so manual time must not leak into the next test.
    void TearDown() override { TClock::UseRealTime(); }

    // A list of w x h at the form's origin over the table file, rows RowH high, shown.
    TTestList* Make(const QString& file, float w = 200, float h = 300)
    {
        // Replaces the table component of any earlier list. Tests that call Make twice delete the
        // old list first, so that only one list is on the form.
        Obj = std::make_unique<TODFObj>();
        Obj->SetFilename(file);
        Obj->SetActive(true);
        EXPECT_TRUE(Obj->Active());
        auto* list = new TTestList(&Form);
        list->setObjectName("list");
        list->SetBounds(0, 0, w, h);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(10);
        list->SetFont(font);
        list->SetItemHeight(RowH);
        // Logs the records in the order in which they are drawn and checks the text that the list
        // has read from the field. The content is left as it came.
        list->OnGetItemContent = [this](TODFList*, qint64 recNo, QString& content) {
            Drawn.push_back(int(recNo));
            EXPECT_EQ(content, WordOf(int(recNo))) << "the row shows the record's field";
        };
        // The tests on taps and on the empty list expect this log to hold only their own changes,
        // so setting the list up must not report a position.
        list->OnPosChange = [this](TODFList*, int pos) { Positions.push_back(pos); };
        list->OnTopChanged = [this](TODFList*) { ++TopChanges; };
        // The handlers are in place before the table is connected, so drawing during setup is
        // logged too. Tests that count drawing clear Drawn first.
        list->SetODF(Obj.get());
        list->SetFieldname("Word");
        // A child made after its window was shown waits for its own show.
        list->show();
        EXPECT_TRUE(ShowAndActivate(&Form));
        List = list;
        return list;
    }

    // Mouse events go to the native window, so Qt finds the target widget and tracks the pressed
    // button as it does for real input.
    QWindow* Window() { return Form.windowHandle(); }

    std::vector<int> Pool() const
    {
        // The record number of each pool row in pool order, which is also the order on screen. A
        // rotation that went wrong would show up here as numbers out of sequence.
        std::vector<int> out;
        for (int i = 0; i < List->ViewItemCount(); ++i)
            out.push_back(List->ViewItem(i)->Index());
        return out;
    }
    // The positions from `top` on that the pool should hold: every pool row up to the last record.
    std::vector<int> Expected(int top) const
    {
        // Pool rows past the last record have index 0. With 17 pool rows, Expected(9986) over
        // 10000 records is 9986 to 10000 followed by two zeros.
        std::vector<int> out;
        for (int i = 0; i < List->ViewItemCount(); ++i)
            out.push_back(top + i <= List->RecordCount() ? top + i : 0);
        return out;
    }

    QImage Rendered(const QString& shot = {}) { return RenderAtScale(*List, shot); }
    // The colour right of any text in the row of position p on screen.
    QRgb Background(const QImage& image, int p) const
    {
        // The image is in device pixels while ItemRect is in list units, so both coordinates are
        // scaled. With row 1 at the top, row 3 spans 40 to 60 and is sampled at y = 50.
        const double s = ExpectedScale();
        const QRectF r = List->ItemRect(p);
        return image.pixel(int(170 * s), int((r.top() + r.height() / 2) * s));
    }
    // The extremes of the red channel over the text part of a row.
    std::pair<int, int> RedRange(const QImage& image, int p) const
    {
        // Red alone tells the colours apart: Navy and black have 0, white has 255. On a white row
        // the low end is therefore the text, on a Navy row the high end is. Two units are left out
        // at the top and bottom to keep neighbouring rows out of the measurement.
        const double s = ExpectedScale();
        const QRectF r = List->ItemRect(p);
        int lo = 255, hi = 0;
        for (int y = int((r.top() + 2) * s); y < int((r.bottom() - 2) * s); ++y)
            for (int x = int(4 * s); x < int(120 * s); ++x) {
                lo = std::min(lo, qRed(image.pixel(x, y)));
                hi = std::max(hi, qRed(image.pixel(x, y)));
            }
        return { lo, hi };
    }

    void Wheel(int delta)
    {
        // One notch is 120, and a negative delta scrolls towards the end. The event goes straight
        // to the list and not through the window, so it also reaches a hidden list.
        QWheelEvent e(QPointF(50, 50), List->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(List, &e);
    }
    // Left button from one point to another in steps, stepMs apart, then released there.
    void Drag(QPoint from, QPoint to, int steps, qint64 stepMs, bool release = true)
    {
        // The speed of the drag is its distance over steps * stepMs. The clock moves before each
        // pointer step, and the release comes at the same time as the last one. With release false
        // the button stays down and the caller has to let it go.
        QTest::mousePress(Window(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i) {
            TClock::Advance(stepMs);
            QTest::mouseMove(Window(), from + (to - from) * i / steps);
        }
        if (release)
            QTest::mouseRelease(Window(), Qt::LeftButton, {}, to);
    }
    void Tap(QPoint at, Qt::KeyboardModifiers mods = {})
    {
        // Far apart in time, so two taps are never a double click.
        TClock::Advance(1000);
        QTest::mouseClick(Window(), Qt::LeftButton, mods, at);
    }

    static inline QTemporaryDir* Dir { nullptr };
    static inline QString Big;
    static inline QString Hundred;
    static inline QString Ten;

    QWidget Form;
    // Declared after Form, so it is destroyed first while the list is still alive. The list has to
    // let go of the table by itself then, as it does in ATableThatGoesAwayIsLetGo.
    std::unique_ptr<TODFObj> Obj;
    // The form owns the list as its child. A test that needs a second list deletes this one and
    // calls Make, which sets the pointer again; deleting it before the first Make is harmless
    // because it starts as null.
    TTestList* List { nullptr };
    std::vector<int> Drawn;
    std::vector<int> Positions;
    int TopChanges { 0 };
};

} // namespace

TEST_F(ODFListTest, PoolHoldsTheVisibleRowsPlusTwoAtAnyWidth)
{
    struct Case {
        const char* name;
        float w, h;
        int rowHeight;
        int pool;
    };
    // The pool is the number of whole rows plus two: 300 / 22 gives 13, so 15; 300 / 20 gives 15,
    // so 17; 100 / 20 gives 5, so 7. The two spare rows cover a partly scrolled row and the next
    // one to come in.
    const Case cases[] = {
        { "300 high, rows of 22", 200, 300, 22, 15 },
        { "300 high, rows of 20", 200, 300, 20, 17 },
        { "1100 wide shows rows all the same", 1100, 300, 20, 17 },
        { "3000 wide", 3000, 100, 20, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Does nothing in the first round, where no list has been made yet.
        delete List;
        Make(Big, c.w, c.h);
        List->SetItemHeight(c.rowHeight);
        EXPECT_EQ(List->ViewItemCount(), c.pool);
        EXPECT_EQ(Pool(), Expected(1));
        const QImage image = Rendered(QString("odflist-pool-%1").arg(int(c.w)));
        EXPECT_EQ(Background(image, 1), Navy) << "the current row is drawn";
        EXPECT_EQ(List->ViewItem(0)->Bitmap()->width(), qRound(c.w * ExpectedScale())) << "rows are drawn at the screen's scale";
    }
    // Too small for a row: the pool stays as it was.
    List->SetBounds(0, 0, 15, 300);
    // The 7 is left from the last case, 3000 x 100. A normal list of the new height would hold 17.
    EXPECT_EQ(List->ViewItemCount(), 7);
}

TEST_F(ODFListTest, ShowsTheFieldOfEachRowAndDrawsEachRowOnce)
{
    Make(Big);
    EXPECT_EQ(List->RecordCount(), 10000);
    EXPECT_NE(List->TheField(), nullptr);
    // Counts the whole rows in view, 300 / 20, and not the 17 rows of the pool.
    EXPECT_EQ(List->VisibleRows(), 15);
    EXPECT_EQ(Pool(), Expected(1));
    // Setup has already drawn the pool, so whatever is logged after this line would be a row drawn
    // again without need.
    Drawn.clear();
    List->RefreshContent();
    EXPECT_TRUE(Drawn.empty()) << "rows that already show their record keep their bitmaps";

    const QImage image = Rendered("odflist-top");
    EXPECT_EQ(Background(image, 1), Navy);
    EXPECT_EQ(Background(image, 2), White);
    EXPECT_LT(RedRange(image, 2).first, 0x60) << "black text on a normal row";
    EXPECT_GE(RedRange(image, 1).second, 0xF0) << "white text on the selected row";
}

TEST_F(ODFListTest, WheelScrollsOneRowAndDrawsOnlyTheNewRow)
{
    Make(Big);
    int origins = 0;
    List->OnOriginChanged = [&](TODFList*) { ++origins; };
    Drawn.clear();
    // Makes the counts below those of the five wheel steps alone.
    TopChanges = 0;
    for (int i = 0; i < 5; ++i)
        Wheel(-120);
    EXPECT_EQ(List->TopIndex(), 6);
    // The origin is the distance scrolled in list units, (6 - 1) * 20 = 100.
    EXPECT_EQ(List->Origin(), 5 * RowH);
    EXPECT_EQ(Pool(), Expected(6));
    // The first step turns the pool 1..17 into 2..18, so only 18 is missing a bitmap; the fifth
    // step ends at 6..22.
    EXPECT_EQ(Drawn, (std::vector<int> { 18, 19, 20, 21, 22 })) << "the pool rotates; only the new bottom row is drawn";
    EXPECT_EQ(TopChanges, 5) << "once a step";
    EXPECT_EQ(origins, 5);
    // The bar counts in rows from 1 like TopIndex, not in pixels.
    EXPECT_EQ(List->ScrollBar()->value(), 6);

    Drawn.clear();
    Wheel(120);
    EXPECT_EQ(List->TopIndex(), 5);
    // Going back from 6..22 to 5..21 reuses the last pool row for record 5 at the front.
    EXPECT_EQ(Drawn, (std::vector<int> { 5 }));
    const QImage image = Rendered("odflist-wheel");
    EXPECT_EQ(Background(image, 5), White);
    EXPECT_LT(RedRange(image, 5).first, 0x60) << "the top row is on screen at the top";
    EXPECT_EQ(List->ItemRect(5).top(), 0);

    // Moving the bar moves the top.
    List->ScrollBar()->setValue(500);
    EXPECT_EQ(List->TopIndex(), 500);
    EXPECT_EQ(Pool(), Expected(500));
}

TEST_F(ODFListTest, KeysMoveTheCurrentRowAndKeepItInView)
{
    Make(Big);
    struct Case {
        const char* name;
        int key;
        int current;
        int top;
    };
    // The cases run in order and each starts where the one before ended. Page Down moves row and
    // top by 15, from 2 and 1 to 17 and 16. Page Up from 15 would reach 0 and stops at 1. End puts
    // the last record on the bottom row: 10000 - 15 + 1 = 9986.
    const Case cases[] = {
        { "Down", Qt::Key_Down, 2, 1 },
        { "Page Down", Qt::Key_PageDown, 17, 16 },
        { "Up", Qt::Key_Up, 16, 16 },
        { "Up above the top scrolls one row", Qt::Key_Up, 15, 15 },
        { "Page Up", Qt::Key_PageUp, 1, 1 },
        { "Up on the first row", Qt::Key_Up, 1, 1 },
        { "End", Qt::Key_End, 10000, 9986 },
        { "Down on the last row", Qt::Key_Down, 10000, 9986 },
        { "Home", Qt::Key_Home, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(List, Qt::Key(c.key));
        EXPECT_EQ(List->SelIndex(), c.current);
        EXPECT_EQ(List->TopIndex(), c.top);
        EXPECT_EQ(Pool(), Expected(c.top));
    }
    // Down at the bottom of the view scrolls by one row.
    for (int i = 0; i < 15; ++i)
        QTest::keyClick(List, Qt::Key_Down);
    // From row 1 with rows 1..15 in view, the first 14 presses stay inside. The fifteenth reaches
    // row 16, and the top moves to 2 so that 16 is the bottom row.
    EXPECT_EQ(List->SelIndex(), 16);
    EXPECT_EQ(List->TopIndex(), 2);
    EXPECT_EQ(Positions.back(), 16);
    const QImage image = Rendered("odflist-keys");
    EXPECT_EQ(Background(image, 16), Navy);
    EXPECT_EQ(Background(image, 15), White);

    int key = Qt::Key_Down;
    QChar ch;
    // Called directly because a key is consumed by setting the reference to 0, which a simulated
    // key press would not show.
    List->KeyDown(key, ch, {});
    EXPECT_EQ(key, 0) << "a handled key is consumed";
    key = Qt::Key_A;
    ch = QChar('a');
    List->KeyDown(key, ch, {});
    EXPECT_EQ(key, Qt::Key_A) << "others go on";
}

TEST_F(ODFListTest, KeysOnAnEmptyListDoNothingAndGoOn)
{
    Make(Big);
    List->SetODF(nullptr);
    EXPECT_EQ(List->RecordCount(), 0);
    int key = Qt::Key_Home;
    QChar ch;
    List->KeyDown(key, ch, {});
    // With no records Home has nowhere to go, so the key is left for others, the current row stays
    // 1 and no position is reported.
    EXPECT_EQ(key, Qt::Key_Home);
    EXPECT_EQ(List->SelIndex(), 1);
    EXPECT_TRUE(Positions.empty());
}

TEST_F(ODFListTest, TopIndexLimits)
{
    struct Case {
        const char* name;
        const QString* file;
        float h;
        int set;
        int top;
    };
    // The largest top is records - visible rows + 1. For 100 records in a height of 200 that is
    // 100 - 10 + 1 = 91; for 10 records in 300 it would be -4, so the top is 1.
    const Case cases[] = {
        { "all 10 rows fit", &Ten, 300, 5, 1 },
        { "100 rows in 200", &Hundred, 200, 95, 91 },
        { "below 1", &Hundred, 200, -4, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete List;
        Make(*c.file, 200, c.h);
        // Only for the "below 1" case: the list is first scrolled away from row 1, so that the
        // limit has a visible effect.
        if (c.set == -4)
            List->SetTopIndex(50);
        TopChanges = 0;
        List->SetTopIndex(c.set);
        EXPECT_EQ(List->TopIndex(), c.top);
        // One report for each call, also where the requested row was limited to another one.
        EXPECT_EQ(TopChanges, 1);
        EXPECT_EQ(Pool(), Expected(c.top));
    }
    TopChanges = 0;
    List->SetTopIndex(1);
    EXPECT_EQ(TopChanges, 0) << "the same top changes nothing";
}

TEST_F(ODFListTest, DragScrollsAndBouncesBackAtTheEnds)
{
    Make(Big);
    // 100 units in a second, too slow to glide on. The origin follows the pointer one to one, and
    // 100 / 20 + 1 makes row 6 the top.
    Drag(QPoint(50, 250), QPoint(50, 150), 10, 100);
    EXPECT_EQ(List->Origin(), 100);
    EXPECT_EQ(List->TopIndex(), 6);
    EXPECT_EQ(Pool(), Expected(6));
    EXPECT_FALSE(List->Swiping()) << "a slow drag is no swipe";
    EXPECT_EQ(List->SelIndex(), 1) << "and no tap";

    // Past the top the rows follow at a fifth of the movement, at most 80.
    Drag(QPoint(50, 50), QPoint(50, 250), 10, 100, false);
    // The first 100 of the 200 units bring the origin back from 100 to 0. The other 100 go past
    // the top and show as 100 / 5 = 20. The button is still down, so this can be measured before
    // the way back starts.
    EXPECT_EQ(List->Origin(), 0);
    EXPECT_EQ(List->BounceOffset(), 20) << "100 beyond the top";
    const QImage image = Rendered("odflist-bounce");
    // With the offset row 1 covers 20 to 40, so y = 30 is Navy; without it that point would lie in
    // row 2, which is white.
    EXPECT_EQ(image.pixel(int(170 * ExpectedScale()), int(30 * ExpectedScale())), Navy) << "row 1 drawn 20 lower";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 250));
    EXPECT_TRUE(List->Bouncing());
    EXPECT_TRUE(List->SwipeTimer().Enabled());
    // One tick of the 2 ms timer takes the offset from 20 to 16. The ten ticks in the next 20 ms
    // are enough to finish, and the timer must then stop.
    TClock::Advance(2);
    EXPECT_EQ(List->BounceOffset(), 16);
    TClock::Advance(20);
    EXPECT_EQ(List->BounceOffset(), 0);
    EXPECT_FALSE(List->Bouncing());
    EXPECT_FALSE(List->SwipeTimer().Enabled());

    // A tiny overshoot rounds its steps to nothing; it still comes back.
    struct Case {
        int past; // pointer movement down; negative is up at the bottom
        int offset;
    };
    // A fifth of the movement, rounded: 7 gives 1.4 and so 1, 12 gives 2.4 and so 2, -7 gives -1.
    // If a rounded step of 0 were taken as it is, the offset would stay and the timer would run
    // on.
    for (const Case c : { Case { 7, 1 }, Case { 12, 2 }, Case { -7, -1 } }) {
        SCOPED_TRACE(c.past);
        // A pull down needs the first row at the top, a pull up the last top row. 10000 is limited
        // to 9986.
        List->SetTopIndex(c.past > 0 ? 1 : 10000);
        const QPoint from(50, 150);
        Drag(from, from + QPoint(0, c.past), 1, 10);
        EXPECT_TRUE(List->Bouncing());
        EXPECT_EQ(List->BounceOffset(), c.offset);
        TClock::Advance(100);
        EXPECT_EQ(List->BounceOffset(), 0);
        EXPECT_FALSE(List->Bouncing());
        EXPECT_FALSE(List->SwipeTimer().Enabled());
    }
}

TEST_F(ODFListTest, FastSwipeGlidesOnTheTwoMillisecondTimer)
{
    Make(Big);
    // 200 units up in 100 ms: 2000 units a second, a first step of 20 that shrinks by 0.2 a tick.
    Drag(QPoint(50, 250), QPoint(50, 50), 5, 20);
    EXPECT_EQ(List->Origin(), 200);
    ASSERT_TRUE(List->Swiping());
    EXPECT_EQ(List->SwipeTimer().Interval(), 2);
    TClock::Advance(2);
    EXPECT_EQ(List->Origin(), 220);
    TClock::Advance(2);
    // The second step is 19.8, which brings the origin to 240 in whole units.
    EXPECT_EQ(List->Origin(), 240);
    TClock::Advance(1000);
    EXPECT_FALSE(List->Swiping());
    EXPECT_FALSE(List->SwipeTimer().Enabled());
    // The steps 20, 19.8, 19.6 down to 0.2 add up to 1010, and 200 + 1010 = 1210. That takes 100
    // ticks or 200 ms, well within the second.
    EXPECT_EQ(List->Origin(), 1210);
    EXPECT_EQ(List->TopIndex(), 61);
    EXPECT_EQ(Pool(), Expected(61));
    const QImage image = Rendered("odflist-swipe");
    EXPECT_EQ(Background(image, 61), White);
    // Origin 1210 is 60 rows and a half, so row 61 is cut off at the top edge. The text is
    // therefore checked on row 62, which is wholly in view.
    EXPECT_LT(RedRange(image, 62).first, 0x60);

    // A swipe down, stopped by a press.
    Drag(QPoint(50, 50), QPoint(50, 250), 5, 20);
    ASSERT_TRUE(List->Swiping());
    const qint64 at = List->Origin();
    TClock::Advance(2);
    EXPECT_EQ(List->Origin(), at - 20);
    // A press during the glide must stop both the movement and the timer at once. The release
    // after it leaves no button down.
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 100));
    EXPECT_FALSE(List->Swiping());
    EXPECT_FALSE(List->SwipeTimer().Enabled());
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 100));
}

TEST_F(ODFListTest, TapSelectsTheRowUnderThePointer)
{
    Make(Big);
    int clicks = 0;
    List->OnClick = [&](TControl*) { ++clicks; };
    Tap(QPoint(50, 45));
    EXPECT_EQ(List->SelIndex(), 3);
    EXPECT_EQ(Positions, std::vector<int> { 3 });
    EXPECT_EQ(clicks, 1);

    // With a partial row scrolled away the rows sit 10 higher.
    Drag(QPoint(50, 200), QPoint(50, 190), 2, 100);
    EXPECT_EQ(List->Origin(), 10);
    EXPECT_EQ(List->SelIndex(), 3) << "a drag is no tap";
    // With origin 10, y = 5 is 15 units into the table and so row 1; y = 15 below is 25 units in
    // and so row 2. The second result also shows that tapping a partly hidden row does not scroll
    // it into view.
    Tap(QPoint(50, 5));
    EXPECT_EQ(List->SelIndex(), 1);
    Tap(QPoint(50, 15));
    EXPECT_EQ(List->SelIndex(), 2);
    // Two taps after the first one; the drag between them added no click.
    EXPECT_EQ(clicks, 3);
    const QImage image = Rendered("odflist-tap");
    // Row 2 now covers 10 to 30 and is selected, while y = 5 still belongs to row 1.
    EXPECT_EQ(image.pixel(int(170 * ExpectedScale()), int(15 * ExpectedScale())), Navy);
    EXPECT_EQ(image.pixel(int(170 * ExpectedScale()), int(5 * ExpectedScale())), White);
}

TEST_F(ODFListTest, RangesSelectTheRightRecords)
{
    Make(Big);
    List->SetMutilSelect(true);
    // Finds the selected rows by their background, so it checks what is drawn and not what
    // SelStart and SelEnd say. Rows outside the view are not seen.
    const auto selectedOnScreen = [this] {
        const QImage image = Rendered("odflist-range");
        std::vector<int> rows;
        for (int p = List->TopIndex(); p < List->TopIndex() + List->VisibleRows(); ++p)
            if (Background(image, p) == Navy)
                rows.push_back(p);
        return rows;
    };
    Tap(QPoint(50, 45));
    // A plain tap makes row 3 current and the starting point for Shift, but a single current row
    // does not count as a range.
    EXPECT_EQ(List->SelCount(), 0);
    Tap(QPoint(50, 125), Qt::ShiftModifier);
    EXPECT_EQ(List->SelStart(), 3);
    EXPECT_EQ(List->SelEnd(), 7);
    EXPECT_EQ(List->SelCount(), 5);
    EXPECT_EQ(List->SelIndex(), 7);
    EXPECT_EQ(selectedOnScreen(), (std::vector<int> { 3, 4, 5, 6, 7 }));

    struct Case {
        const char* name;
        std::function<void()> act;
        int start, end, current;
    };
    // Each case works on the range left by the one before. Shift moves the end nearest the key's
    // direction, and SelectRange limits both ends to the records. The plain tap at y = 105 is row
    // 6 only because SelectRange(-5, 4) has brought row 1 back to the top.
    const Case cases[] = {
        { "Shift+Down extends the end", [&] { QTest::keyClick(List, Qt::Key_Down, Qt::ShiftModifier); }, 3, 8, 8 },
        { "Shift+Home moves the start", [&] { QTest::keyClick(List, Qt::Key_Home, Qt::ShiftModifier); }, 1, 8, 1 },
        { "SelectRange(8, 3) is row 8 alone", [&] { List->SelectRange(8, 3); }, 8, 8, 8 },
        { "SelectRange past the end", [&] { List->SelectRange(9990, 20000); }, 9990, 10000, 10000 },
        { "SelectRange from below 1", [&] { List->SelectRange(-5, 4); }, 1, 4, 4 },
        { "a plain tap drops the range", [&] { Tap(QPoint(50, 105)); }, 0, 0, 6 },
        { "Shift+End from there", [&] { QTest::keyClick(List, Qt::Key_End, Qt::ShiftModifier); }, 6, 10000, 10000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(List->SelStart(), c.start);
        EXPECT_EQ(List->SelEnd(), c.end);
        EXPECT_EQ(List->SelIndex(), c.current);
        EXPECT_EQ(List->SelCount(), c.start > 0 ? c.end - c.start + 1 : 0);
        // The last reported position must agree with the current row after keys, taps and
        // SelectRange alike.
        EXPECT_EQ(Positions.back(), c.current);
    }
    List->SetTopIndex(1);
    // The range 6..10000 reaches far below the view, so of the rows 1..15 on screen those from 6
    // on are Navy.
    EXPECT_EQ(selectedOnScreen(), (std::vector<int> { 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }));

    List->SetMutilSelect(false);
    EXPECT_EQ(List->SelCount(), 0);
    List->SelectRange(2, 5);
    // Row 10000 is still current from Shift+End; with range selection off, SelectRange must not
    // even move it.
    EXPECT_EQ(List->SelIndex(), 10000) << "ranges need range selection";
}

TEST_F(ODFListTest, DeletedRecordsAreSilverEvenWhenSelected)
{
    Make(Big);
    // Without the focus the current row comes third; with it, to the middle unless in view.
    List->clearFocus();
    List->SetSelIndex(7);
    // Row 7 was already in view, yet without the focus the top still moves to 7 - 2 = 5.
    EXPECT_EQ(List->TopIndex(), 5);
    List->setFocus();
    ASSERT_TRUE(List->hasFocus());
    List->SetSelIndex(500);
    // Seven of the 15 visible rows come before the current one: 500 - 7 = 493. For row 7 the same
    // sum gives 0, which is limited to 1.
    EXPECT_EQ(List->TopIndex(), 493);
    List->SetSelIndex(7);
    EXPECT_EQ(List->TopIndex(), 1);
    List->SetSelIndex(10);
    EXPECT_EQ(List->TopIndex(), 1) << "in view: the top stays";
    List->SetSelIndex(7);
    const QImage image = Rendered("odflist-deleted");
    EXPECT_EQ(Background(image, 7), Navy);
    // On the Navy row the highest red is the text colour, so the upper limit tells silver from
    // white. On the white row 9 the lowest red is the text. Row 8 is not deleted and serves as the
    // comparison.
    const auto [selLo, selHi] = RedRange(image, 7);
    EXPECT_GE(selHi, 0xA0);
    EXPECT_LE(selHi, 0xC8) << "silver, not the white of selected text";
    EXPECT_GE(RedRange(image, 9).first, 0xB8) << "no dark text on a deleted row";
    EXPECT_LT(RedRange(image, 8).first, 0x60);
    EXPECT_GE(RedRange(image, 8).second, 0xF0);
    (void)selLo;
}

TEST_F(ODFListTest, HiddenListsHoldNoRowBitmaps)
{
    Make(Big);
    ASSERT_NE(List->ViewItem(0)->Bitmap(), nullptr);
    List->hide();
    for (int i = 0; i < List->ViewItemCount(); ++i)
        EXPECT_EQ(List->ViewItem(i)->Bitmap(), nullptr);
    Drawn.clear();
    // The hidden list still scrolls: the top becomes 2 although nothing is drawn, and showing the
    // list then draws the whole pool from there.
    Wheel(-120);
    EXPECT_TRUE(Drawn.empty()) << "nothing is drawn while hidden";
    List->show();
    EXPECT_EQ(Pool(), Expected(2));
    EXPECT_EQ(int(Drawn.size()), List->ViewItemCount());
    EXPECT_NE(List->ViewItem(0)->Bitmap(), nullptr);
}

TEST_F(ODFListTest, CustomizedModeHostsOneControlPerVisibleRow)
{
    Make(Ten);
    std::vector<std::pair<int, TODFListState>> updates;
    // The handler hands back a control without a parent. The list makes it its own child, places
    // it and frees it when the controls are rebuilt.
    List->OnCreateViewItem = [](TODFList*, QWidget*& obj) { obj = new TControl; };
    List->OnUpdateItem = [&](TODFList*, QWidget*, int index, TODFListState state) { updates.emplace_back(index, state); };
    List->SetCustomized(true);
    EXPECT_EQ(List->ViewItemCount(), 0) << "turning it on empties the row pool";
    // The row controls are made here, not when the mode is turned on.
    List->Refresh();
    ASSERT_EQ(List->CustomViewItemCount(), 10) << "no more controls than records";
    EXPECT_EQ(List->CustomViewItem(0)->objectName(), "list_view_1");
    EXPECT_EQ(List->CustomViewItem(9)->objectName(), "list_view_10");
    EXPECT_EQ(List->CustomViewItem(3)->parentWidget(), List);
    // Control 3 is the fourth row, 3 * 20 = 60 from the top and as wide as the list.
    EXPECT_EQ(List->CustomViewItem(3)->geometry(), QRect(0, 60, 200, RowH));
    EXPECT_EQ(updates.size(), 10u);
    EXPECT_EQ(updates[0], std::pair(1, ostSelected));
    EXPECT_EQ(updates[4], std::pair(5, ostNormal));

    // The old list goes before its table is replaced by Make. The new list has none of the
    // handlers set above, so they are set again.
    delete List;
    updates.clear();
    Make(Big);
    List->OnCreateViewItem = [](TODFList*, QWidget*& obj) { obj = new TControl; };
    List->OnUpdateItem = [&](TODFList*, QWidget*, int index, TODFListState state) { updates.emplace_back(index, state); };
    List->SetCustomized(true);
    List->Refresh();
    ASSERT_EQ(List->CustomViewItemCount(), 17);
    // Watches the first control, to show that scrolling moves the same object and that a rebuild
    // destroys it.
    QPointer<QWidget> first = List->CustomViewItem(0);
    updates.clear();
    Wheel(-120);
    EXPECT_EQ(updates, (std::vector<std::pair<int, TODFListState>> { { 18, ostNormal } }))
        << "the row controls rotate like the pool";
    // The control of row 1 left the view and now serves row 18 at the end. The others keep their
    // rows and need no update; only their places change.
    EXPECT_EQ(List->CustomViewItem(16), first.data());
    // The Tag holds the row number that the control stands for, so the first control is now row 2.
    EXPECT_EQ(List->CustomViewItem(0)->property("Tag").toInt(), 2);
    EXPECT_EQ(List->CustomViewItem(16)->geometry().top(), 16 * RowH);
    List->Refresh();
    // Runs pending deferred deletions by hand, because no event loop is running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "a rebuild frees the old controls";
}

TEST_F(ODFListTest, ATableThatGoesAwayIsLetGo)
{
    Make(Big);
    // Scrolls far down first, so that the return to row 1 after the table has gone is a real
    // change.
    List->SetSelIndex(500);
    Obj.reset();
    EXPECT_EQ(List->ODF(), nullptr);
    EXPECT_EQ(List->TheField(), nullptr);
    // Wheel, key and refresh must all work without a table or field to read from.
    Wheel(-120);
    QTest::keyClick(List, Qt::Key_Down);
    List->Refresh();
    EXPECT_EQ(List->RecordCount(), 0);
    EXPECT_EQ(List->TopIndex(), 1);
    EXPECT_EQ(Background(Rendered(), 1), White);
}

TEST_F(ODFListTest, RefreshFollowsTheTableUnderTheComponent)
{
    Make(Big);
    List->SetSelIndex(500);
    // The component opens another table; the list reads nothing through the old one's field.
    Obj->SetFilename(Ten);
    EXPECT_TRUE(Obj->Active());
    // Called before Refresh on purpose: the list is still scrolled to row 500 of a table that now
    // has 10 records, and the field it had found belongs to the table that was closed.
    List->RefreshContent();
    List->Refresh();
    EXPECT_EQ(List->RecordCount(), 10);
    // The current row 500 is limited to the last record, 10, and as all ten rows fit the top goes
    // back to 1.
    EXPECT_EQ(List->SelIndex(), 10);
    EXPECT_EQ(List->TopIndex(), 1);
    EXPECT_EQ(Pool(), Expected(1));
    EXPECT_EQ(Background(Rendered(), 10), Navy);

    List->SetFieldname(" Nothing ");
    EXPECT_EQ(List->TheField(), nullptr);
    List->SetFieldname(" Word ");
    EXPECT_NE(List->TheField(), nullptr) << "the name is trimmed";
}

TEST_F(ODFListTest, RowHeightFollowsFontAndIconsAndIconsSitAtBothEnds)
{
    Make(Big);
    List->SetTopIndex(50);
    // A height of 0 leaves the choice to the list, which then takes the text height of its font.
    List->SetItemHeight(0);
    const int textHeight = RoundHalfEven(List->DibCanvas()->TextHeight());
    EXPECT_GT(textHeight, 5);
    EXPECT_EQ(List->ItemHeight(), textHeight) << "the font decides";
    EXPECT_EQ(List->TopIndex(), 50) << "the top row stays at the new height";
    // Keeping the same origin in units would have shown another row. It is worked out again from
    // the top row, 49 rows above it at the new height.
    EXPECT_EQ(List->Origin(), 49 * textHeight);

    const auto lead = CellImages({ Qt::red, Qt::green }, 16, 40);
    const auto trail = CellImages({ Qt::blue }, 12, 12);
    // Even rows get image 0 and odd rows image 1, so row 50 has the red leading icon and row 51
    // the green one.
    List->OnGetIconIndex = [](TODFList*, int index, int& idx) { idx = index % 2; };
    List->SetIcons(lead.get());
    List->SetTrailIcons(trail.get());
    // The leading icons are 40 high, more than the text, so they set the row height; the trailing
    // ones of 12 do not.
    EXPECT_EQ(List->ItemHeight(), 40) << "raised to the icons";
    EXPECT_EQ(List->TopIndex(), 50);
    EXPECT_EQ(Pool(), Expected(50));

    // The list alone, without its scroll bar over the right edge.
    const double s = ExpectedScale();
    QImage image(List->size() * s, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(s);
    image.fill(Qt::white);
    List->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    SaveShot(image, "odflist-icons");
    const QRectF r50 = List->ItemRect(50);
    const QRectF r51 = List->ItemRect(51);
    // Takes list units and reads the device pixel, so the checks below hold at any screen scale.
    const auto at = [&](double x, double y) { return image.pixel(int(x * s), int(y * s)); };
    EXPECT_EQ(at(2, r50.top() + 20), QColor(Qt::red).rgb()) << "leading icon by OnGetIconIndex";
    EXPECT_EQ(at(2, r51.top() + 20), QColor(Qt::green).rgb());
    // The trailing icon ends where the scroll bar begins (the row's right edge, width - 1, without
    // a bar), centred: rows 14..26.
    const double end = 200 - 1 - (List->ScrollBar()->isHidden() ? 0 : List->ScrollBar()->width());
    // The icon is 12 wide, so end - 6 is its middle and end - 14 lies just left of it. In a row of
    // 40 it starts at (40 - 12) / 2 = 14, so y = 10 is above it.
    EXPECT_EQ(at(end - 6, r51.top() + 20), QColor(Qt::blue).rgb());
    EXPECT_EQ(at(end - 6, r51.top() + 10), White);
    EXPECT_EQ(at(end - 14, r51.top() + 20), White);
}

namespace {

// A click ends the press and starts the animations that the "Pressed" trigger names.
TEST_F(ODFListTest, AClickStartsThePressedTriggerAnimation)
{
    TTestList* list = Make(Ten);
    float value = 0;
    auto* pressed = new TFloatAnimation(list, [&value](float v) { value = v; });
    pressed->Trigger = QStringLiteral("IsPressed=false");
    pressed->StopValue = 1;
    // With no duration the animation reaches StopValue as soon as it starts, so the clock need not
    // be advanced.
    pressed->Duration = 0;
    QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, QPoint(50, RowH / 2));
    EXPECT_FALSE(list->IsPressed());
    // The value was 0 before the click. Reaching 1 shows that the change of IsPressed back to
    // false started the animation.
    EXPECT_EQ(value, 1.0f);
}

} // namespace
