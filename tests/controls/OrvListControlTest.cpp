// The list control on screen, driven by synthetic events: wheel notches, keys and the search by
// first letter, taps, presses and long presses, the scroll bar in both layouts and hidden,
// rows shown during a bounce, design-time lines, the pictures trimmed after a pan, and how the
// list looks with Vietnamese words, markup, icons and columns.
#include "controls/OrvListControl.h"

#include "ControlsTestSupport.h"

#include "controls/DEXImage.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"
#include "platform/ui/Clock.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Short words with marks above and below the letters, one to a row; a word's index decides whether
// the last test gives it markup or an icon.
const QStringList kWords = { u"ăn"_qs, u"bàn"_qs, u"cá"_qs, u"dạy"_qs, u"đọc"_qs, u"em"_qs, u"gà"_qs, u"học"_qs,
    u"ít"_qs, u"kẹo"_qs, u"lá"_qs, u"mẹ"_qs, u"nước"_qs, u"ông"_qs, u"phở"_qs, u"quê"_qs, u"rau"_qs, u"sách"_qs,
    u"tết"_qs, u"ước"_qs, u"vở"_qs, u"xe"_qs, u"yêu"_qs };

// Each test gets a new form with a 200 by 300 list in its top left corner, so a point has the same
// coordinates in the form and in the list.
class OrvListOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Manual time is set before the list is made and shown, so that what it times, such as a
        // long press, moves on only when a test calls TClock::Advance.
        TClock::UseManualTime();
        Form.resize(400, 500);
        // The form owns the list as its Qt parent, so the raw pointer is not deleted here.
        List = new TOrvListControl(&Form);
        List->SetBounds(0, 0, 200, 300);
        // The form has no window handle to send mouse events to until it is shown, and key focus
        // needs an active window; a failure here skips the test body.
        ASSERT_TRUE(ShowAndActivate(&Form));
        List->setFocus();
    }
    // The clock is shared by the whole process. TearDown runs even when SetUp has failed, so later
    // tests do not inherit a clock that stands still.
    void TearDown() override { TClock::UseRealTime(); }

    // Mouse events go to the window and not straight to the list, so Qt finds the widget under the
    // point as it does for real ones.
    QWindow* Window() { return Form.windowHandle(); }
    void Rows(int n)
    {
        // Updates are off while the rows go in and on again at the end, so positions and scroll
        // limits are current when this returns.
        List->SetEnableUpdate(false);
        for (int i = 0; i < n; ++i)
            List->AddItem(QStringLiteral("row %1").arg(i), false);
        List->SetEnableUpdate(true);
    }
    double OriginY() const { return List->Origin().y(); }
    // A wheel notch: the desktop's lines of the list's text.
    int Notch() const
    {
        // Taken from the desktop's setting and the list's font, so the tests hold on any machine.
        // The product is rounded once: 3 lines of 18.4 give 55, not 3 times 18.
        return RoundHalfEven(QApplication::wheelScrollLines() * List->ListModel()->DibCanvas()->TextHeight());
    }
    bool Wheel(int delta)
    {
        // Only the angle is filled in, with 120 for a notch and negative values towards the end of
        // the list. Qt offers an event the list does not accept to the form, which ignores it too,
        // so the result tells whether the list used it.
        QWheelEvent e(QPointF(50, 50), List->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(List, &e);
        return e.isAccepted();
    }
    void Key(Qt::Key key) { QTest::keyClick(List, key, Qt::NoModifier); }
    void Tap(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // The clock does not run by itself; without this step a tap would come at the same moment
        // as the press before it.
        TClock::Advance(1000);
        QTest::mouseClick(Window(), button, {}, List->mapTo(&Form, at));
    }
    QImage Rendered(const QString& shot = {}) { return RenderAtScale(*List, shot); }

    QWidget Form;
    TOrvListControl* List { nullptr };
};

} // namespace

TEST_F(OrvListOnScreen, AWheelNotchScrollsTheDesktopsLinesAndAFinerWheelInProportion)
{
    Rows(50);
    const double line = List->ListModel()->DibCanvas()->TextHeight();
    // A text height near zero would make a third of a notch round to nothing, and the cases below
    // would prove little.
    ASSERT_GT(line, 10);
    const int notch = Notch();
    const int third = RoundHalfEven(QApplication::wheelScrollLines() * line / 3);
    struct Case {
        int delta;
        double origin;
        bool handled;
    };
    // The cases run in order, each from the origin the last one left. With 3 lines of 19 the
    // origins are 57, 76, 76, 57, 0 and 0; the last notch finds the list at the top already and is
    // not handled.
    const Case cases[] = { { -120, double(notch), true }, { -40, double(notch + third), true },
        { 0, double(notch + third), false }, { 40, double(notch), true }, { 120, 0, true }, { 120, 0, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        EXPECT_EQ(Wheel(c.delta), c.handled);
        EXPECT_EQ(OriginY(), c.origin);
    }
    List->SetOrigin(QPointF(0, 5000));
    // Fifty rows of 44 make 2200; less the 300 on view, the origin can reach 1900 and the 5000
    // asked for is cut to that.
    EXPECT_EQ(OriginY(), 50 * 44 - 300);
    EXPECT_FALSE(Wheel(-120)) << "nothing left to scroll at the end";
    EXPECT_EQ(List->Scrollbar()->value(), 50 * 44 - 300);
}

TEST_F(OrvListOnScreen, KeysMoveTheCurrentRowAndPageTheView)
{
    // With no rows, End and Home have nothing to go to and must leave the index at -1.
    List->SetItemIndex(-1);
    Key(Qt::Key_End);
    Key(Qt::Key_Home);
    EXPECT_EQ(List->ItemIndex(), -1) << "an empty list";
    Rows(30);
    int clicks = 0;
    // Set before the first move, so the single click counted at the end also shows that moving the
    // current row does not fire OnClick.
    List->OnClick = [&](TControl*) { ++clicks; };
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(List->ItemIndex(), 1);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(OriginY(), 300) << "a page is the control's height";
    EXPECT_EQ(List->ItemIndex(), 1) << "the current row stays";
    // Five more pages would lead to 1800, but 30 rows of 44 less the view end at 1020. The page up
    // that follows therefore lands on 720, not on a multiple of 300.
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_PageDown);
    EXPECT_EQ(OriginY(), 30 * 44 - 300) << "it stops at the end";
    Key(Qt::Key_PageUp);
    EXPECT_EQ(OriginY(), 30 * 44 - 600);
    Key(Qt::Key_End);
    EXPECT_EQ(List->ItemIndex(), 29);
    EXPECT_EQ(OriginY(), 30 * 44 - 300) << "the current row is brought into view";
    Key(Qt::Key_Up);
    EXPECT_EQ(List->ItemIndex(), 28);
    Key(Qt::Key_Home);
    EXPECT_EQ(List->ItemIndex(), 0);
    EXPECT_EQ(OriginY(), 0);
    Key(Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

TEST_F(OrvListOnScreen, ALetterScrollsToTheFirstRowBeginningWithItButSelectsNothing)
{
    // Four rows for each of eight letters: "c" begins at row 8 and "f" at row 20. The 32 rows
    // allow origins up to 1108, so both can reach the top of the view, at 352 and 880.
    QStringList rows;
    for (const char* first : { "a", "b", "c", "d", "e", "f", "g", "h" })
        for (int i = 0; i < 4; ++i)
            rows << QStringLiteral("%1 word %2").arg(QLatin1String(first)).arg(i);
    List->SetText(rows.join(u'\n'));
    List->SetItemIndex(2);
    QTest::keyClick(List, Qt::Key_F, Qt::NoModifier);
    EXPECT_EQ(OriginY(), 20 * 44) << "row 20 at the top";
    EXPECT_EQ(List->ItemIndex(), 2);
    // Had Shift been let through, the first "b" row would have moved the origin to 4 * 44 = 176.
    QTest::keyClick(List, Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(OriginY(), 20 * 44) << "only plain keys search";
    QTest::keyClick(List, Qt::Key_C, Qt::NoModifier);
    EXPECT_EQ(OriginY(), 8 * 44) << "letter case does not count";
}

TEST_F(OrvListOnScreen, TapsAndPressesSelect)
{
    Rows(5);
    std::vector<QPointF> clicks;
    List->OnMouseClicked = [&](QObject* s, float x, float y, TShiftState) {
        EXPECT_EQ(s, List);
        clicks.push_back(QPointF(x, y));
    };
    // Five rows of 44 end at 220. A tap at 100 falls in row 2, which spans 88 to 132, and one at
    // 280 is in the empty part.
    Tap(QPoint(50, 100));
    EXPECT_EQ(List->ItemIndex(), 2);
    EXPECT_EQ(clicks.size(), 1u);
    Tap(QPoint(50, 280));
    EXPECT_EQ(List->ItemIndex(), 2) << "a tap below the last row changes nothing";
    EXPECT_EQ(clicks.size(), 1u);
    Tap(QPoint(50, 10), Qt::RightButton);
    EXPECT_EQ(List->ItemIndex(), 2) << "a right tap selects nothing";

    // With this on, the press itself selects, so each check comes between the press and its
    // release. At 150 lies row 3, from 132 to 176.
    List->MouseDownSelected = true;
    TClock::Advance(1000);
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 150));
    EXPECT_EQ(List->ItemIndex(), 3) << "selected on the press, before the release";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 150));
    TClock::Advance(1000);
    QTest::mousePress(Window(), Qt::RightButton, {}, QPoint(50, 10));
    EXPECT_EQ(List->ItemIndex(), 3) << "not with the right button";
    QTest::mouseRelease(Window(), Qt::RightButton, {}, QPoint(50, 10));
    TClock::Advance(1000);
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 290));
    EXPECT_EQ(List->ItemIndex(), -1) << "a press on empty space makes no row current";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 290));

    // Selection on press is off again and no row is current, so row 1 can become current only
    // through the long press. The button is still down when 700 ms have passed.
    List->MouseDownSelected = false;
    int longPresses = 0;
    List->OnLongPressed = [&](QObject*) { ++longPresses; };
    TClock::Advance(1000);
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 60));
    TClock::Advance(700);
    EXPECT_EQ(longPresses, 1);
    EXPECT_EQ(List->ItemIndex(), 1) << "a long press makes its row current";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 60));
}

TEST_F(OrvListOnScreen, TheBarLiesAlongTheAxisOfTheLayout)
{
    Rows(40);
    QScrollBar* bar = List->Scrollbar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->geometry(), QRect(190, 0, 10, 300));
    EXPECT_EQ(bar->maximum(), 40 * 44 - 300);

    // Columns are 120 wide with a gap of 8, so each takes 128. Six rows of 44 fit in the height of
    // 300, a seventh would need 308, and 40 rows fill seven columns.
    List->SetColumnWidth(120);
    EXPECT_EQ(List->ColumnWidth(), 120);
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar->geometry(), QRect(0, 290, 200, 10)) << "at the bottom edge";
    EXPECT_EQ(List->ColumnCount(), 7) << "six rows of 44 a column";
    EXPECT_EQ(bar->maximum(), 7 * 128 - 200);
    List->SetItemIndex(7);
    // Row 7 spans 128 to 248 across; its right edge meets the view's right edge at an origin of
    // 48.
    EXPECT_EQ(List->Origin(), QPointF(248 - 200, 0)) << "the second column's second row brought into view";
    const double s = ExpectedScale();
    const QImage columns = RenderAtScale(*List);
    // The column begins at 128 - 48 = 80 on screen. The point 100 inside it is clear of the short
    // text; 66 is the middle of row 7 and 110 lies in the row below.
    EXPECT_EQ(columns.pixelColor(int((128 - 48 + 100) * s), int(66 * s)), QColor(0x00, 0x6C, 0xCB))
        << "the selected row drawn again in its column's picture, at the screen's scale";
    EXPECT_EQ(columns.pixelColor(int((128 - 48 + 100) * s), int(110 * s)), QColor(Qt::white));
    bar->setValue(300);
    EXPECT_EQ(List->Origin(), QPointF(300, 0)) << "the bar moves the columns";
    EXPECT_TRUE(Wheel(-120));
    EXPECT_EQ(List->Origin(), QPointF(300 + Notch(), 0)) << "so does the wheel";
    Rendered(u"orvlist-columns"_qs);

    List->SetColumnWidth(0);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->geometry(), QRect(190, 0, 10, 300));
}

TEST_F(OrvListOnScreen, HiddenScrollbarsStillScroll)
{
    // Hidden before the rows are added, so the scroll range that comes with them must not bring
    // the bar back.
    List->SetHideScrollbars(true);
    Rows(40);
    EXPECT_FALSE(List->Scrollbar()->isVisible());
    EXPECT_TRUE(Wheel(-120));
    Key(Qt::Key_PageDown);
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 250));
    for (int i = 1; i <= 5; ++i) {
        TClock::Advance(100);
        QTest::mouseMove(Window(), QPoint(50, 250 - 20 * i));
    }
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 150));
    // The sum of the three ways to scroll: a notch, a page of 300 and a drag of five steps of 20.
    // The clock is not moved after the release.
    EXPECT_EQ(OriginY(), Notch() + 300 + 100);
    EXPECT_FALSE(List->Scrollbar()->isVisible());
}

TEST_F(OrvListOnScreen, RowsFollowTheBounceAndPicturesAreTrimmedAfterAPan)
{
    Rows(1000);
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 20));
    for (int i = 1; i <= 5; ++i) {
        TClock::Advance(100);
        QTest::mouseMove(Window(), QPoint(50, 20 + 40 * i));
    }
    // At the top of the list a drag of 200 down moves the rows only 40, and the origin has no part
    // in it. The control adds this shift to a row's rectangle, the model does not.
    EXPECT_EQ(List->BouncingPos().y(), 40);
    EXPECT_EQ(List->GetItemRect(0).top(), 40) << "as on screen";
    EXPECT_EQ(List->ListModel()->GetItemRect(0).top(), 0);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 220));
    TClock::Advance(50);
    EXPECT_EQ(List->GetItemRect(0).top(), 0);

    const auto pictures = [&] {
        int n = 0;
        for (int i = 0; i < List->Count(); ++i)
            n += List->GetListItem(i)->Bitmap() != nullptr;
        return n;
    };
    // Moving the origin from code ends no press, so nothing is trimmed: the steps reach 12000, or
    // some 270 rows, and their pictures pile up.
    for (int step = 0; step < 40; ++step) {
        List->SetOrigin(QPointF(0, 300.0 * step));
        Rendered();
    }
    EXPECT_GT(pictures(), 200);
    TClock::Advance(1000);
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 250));
    for (int i = 1; i <= 5; ++i) {
        TClock::Advance(100);
        QTest::mouseMove(Window(), QPoint(50, 250 - 20 * i));
    }
    // Painting during the pan makes new pictures, so the release has something to check.
    Rendered();
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 150));
    EXPECT_LE(pictures(), 100) << "trimmed when the press ended";
    EXPECT_FALSE(List->ListModel()->NeedCheckCache());
}

TEST_F(OrvListOnScreen, DesignTimeLinesBecomeNumberedRows)
{
    // Lines set at design time turn into rows numbered from 1, and the property reads back empty.
    List->SetStringItems({ u"một"_qs, u"hai"_qs, u"ba"_qs });
    EXPECT_EQ(List->Count(), 3);
    EXPECT_EQ(List->GetListItem(2)->Number, 3);
    EXPECT_EQ(List->GetItem(0), u"một"_qs);
    EXPECT_TRUE(List->StringItems().isEmpty()) << "the text lives in the rows only";
    EXPECT_EQ(List->MaxHeight(), 3 * 44);
}

TEST_F(OrvListOnScreen, VietnameseWordsWithMarkupIconsAndASelection)
{
    QImage strip(3 * 32, 32, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colors[] = { QColor(0xE0, 0x40, 0x30), QColor(0x30, 0x90, 0x40), QColor(0x20, 0x60, 0xC0) };
        for (int i = 0; i < 3; ++i) {
            p.setBrush(colors[i]);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(i * 32 + 6, 6, 20, 20));
        }
    }
    TDibObject dib;
    dib.AssignBitmap(strip);
    TDEXImage icons;
    icons.SetCount(3);
    icons.AssignDib(&dib);
    icons.SetScale(2);

    List->SetBounds(0, 0, 240, 300);
    List->SetUseFormatText(true);
    List->SetTrailIcons(&icons);
    List->SetEnableUpdate(false);
    for (int i = 0; i < kWords.size(); ++i) {
        TOrvListItem* row = List->AddItem(i % 5 == 2 ? u"~M"_qs + kWords[i] + u"~M (từ khó)"_qs : kWords[i], false);
        // Rows 1, 5, 9, 13, 17 and 21 get icons 1, 2, 0, 1, 2 and 0; -1 means none. Row 17 has
        // markup as well.
        row->TrailIconIndex = i % 4 == 1 ? i % 3 : -1;
    }
    List->SetEnableUpdate(true);
    List->SetItemIndex(3);
    List->GetListItem(5)->Enabled = false;
    List->ListModel()->SetDisableOpacity(0.4f);
    // Enabled is written straight into the row, so the list is laid out again, which also drops
    // pictures made earlier.
    List->ListModel()->UpdateControl();
    const QImage image = Rendered(u"orvlist-vietnamese"_qs);
    const double s = ExpectedScale();
    const QRectF bar = List->GetItemRect(3);
    // At 200 across, row 3 has neither its short word nor an icon, so the plain bar shows.
    EXPECT_EQ(image.pixelColor(int(200 * s), int(bar.center().y() * s)), QColor(0x00, 0x6C, 0xCB))
        << "the selected row's bar";
    EXPECT_EQ(image.pixelColor(int(5 * s), int(10 * s)), QColor(Qt::white)) << "no fill without one";

    // Drawn straight, without a picture for each row, the list looks the same, to a rounding.
    List->ListModel()->SetKeepRowPictures(false);
    // The pictures of the first rendering must go, or the second one could show them again.
    List->ListModel()->UpdateControl();
    const QImage straight = Rendered();
    ASSERT_EQ(straight.size(), image.size());
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The four channels, alpha included, are compared one by one; the largest difference
            // anywhere in the image counts.
            const QRgb a = image.pixel(x, y), b = straight.pixel(x, y);
            for (int shift : { 0, 8, 16, 24 })
                worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        }
    EXPECT_LE(worst, 1);
}
