// The exercise control on screen with a kind of our own whose content is 1,000 units high: the
// rubber band at the ends and its return in fifths, the flick on the 2 ms timer (driven by the
// manual clock), double clicks, taps, long presses, the scroll bar, partial redraws and the edit
// box moved out of the on-screen keyboard's way.
#include "controls/ExerciseControl.h"

#include "UiTestSupport.h"

#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"
#include "platform/ui/Clock.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// With the control 300 units high this leaves origins from 0 to 700, the numbers the tests below
// count on.
constexpr int kContent = 1000;

// A kind whose origin stays within its content on the y axis; it paints itself in one colour.
class TTallModel : public TExerciseModel {
public:
    using TExerciseModel::TExerciseModel;

    // Drops the x part and holds y between 0 and the last origin that still fills the control.
    // With a height of 300, asking for 750 stores 700 and asks for the swipe to stop; asking for
    // 650 stores 650 and lets it go on.
    void SetOrigin(const QPointF& Value) override
    {
        // Never below 0, because std::clamp needs an upper bound that is not under its lower one;
        // a control higher than the content would break that.
        const double max = std::max(0.0, kContent - double(Height()));
        const QPointF v(0, std::clamp(Value.y(), 0.0, max));
        // At either end the content cannot move further.
        if (v.y() != Value.y())
            DoStopSwiping();
        TExerciseModel::SetOrigin(v);
    }
    // Only counts the calls, so a test can tell how many layouts a series of resizes led to.
    void UpdateControl() override { ++Layouts; }
    // Reports how far the content can move and where it stands: 1000 - 300 gives a range of 700.
    // Both numbers are rounded because the bar works in whole units while the origin may be
    // fractional.
    void UpdateScrollbar() override
    {
        if (OnScrollbarUpdate)
            OnScrollbarUpdate(this, kContent - RoundHalfEven(Height()), RoundHalfEven(Origin().y()), true);
    }
    int GetExerciseHeight() const override { return kContent; }
    // Fills the whole area whatever part is being redrawn, so any pixel that keeps its old colour
    // was kept by the caller's clipping and not by this method.
    void DrawControl(TDibCanvas& ACanvas) override { ACanvas.FillRect(QRectF(0, 0, Width(), Height()), Paint, 1); }
    void SetValidateRect(const QRectF& r) { FValidateRect = r; }

    int Layouts { 0 };
    // The low byte is red: this value shows as QColor(255, 0, 0) on the surface.
    TColor Paint { 0x0000FF };
};

class TTallControl : public TExerciseControl {
public:
    // The base builds its model through this function, which is what makes the cast in Tall()
    // valid.
    explicit TTallControl(QWidget* parent)
        : TExerciseControl(parent, [](TExerciseControl*, const QRectF& r) { return std::make_unique<TTallModel>(r); })
    {
    }
    TTallModel& Tall() const { return *static_cast<TTallModel*>(Model()); }

    int LongPresses { 0 };
    QPointF LongPressAt;

protected:
    // Records the call and its place apart from OnLongPressed, so that a test can see whether hook
    // and handler run together.
    void LongPressed(float X, float Y) override
    {
        ++LongPresses;
        LongPressAt = QPointF(X, Y);
    }
    // One half of the link between bar and content: a moved bar becomes an origin, which the model
    // then clamps.
    void VertScrollChanged(QObject*, int Value) override { SetOrigin(QPointF(0, Value)); }
    // The other half: a drag, a glide or a direct SetOrigin moves the bar along, rounded to the
    // whole unit it can show.
    void OriginChanged(QObject*) override { MoveScrollbarTo(RoundHalfEven(Origin().y())); }
};

class ExerciseControlOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Time now moves only when a test calls Advance, so speeds and tick counts come out the
        // same on each run.
        TClock::UseManualTime();
        Form.resize(300, 400);
        Control = new TTallControl(&Form);
        // It sits in the form's corner, so the window positions handed to QTest are control
        // positions too.
        Control->SetBounds(0, 0, 200, 300);
        Control->OnMouseClicked = [this](QObject* s, float x, float y, TShiftState) {
            EXPECT_EQ(s, Control);
            Clicks.push_back(QPointF(x, y));
        };
        // Window() needs the form's native window, so the form must be on screen before a test
        // sends any mouse event.
        ASSERT_TRUE(ShowAndActivate(&Form));
    }
    // The clock is shared through static calls, so manual time would otherwise last into the tests
    // that follow.
    void TearDown() override { TClock::UseRealTime(); }

    QWindow* Window() { return Form.windowHandle(); }
    double OriginY() const { return Control->Origin().y(); }
    void Drag(QPoint from, QPoint to, int steps, qint64 stepMs)
    {
        QTest::mousePress(Window(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i) {
            TClock::Advance(stepMs);
            QTest::mouseMove(Window(), from + (to - from) * i / steps);
        }
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, to);
    }
    // The offsets the bounce shows at each tick until the timer stops.
    std::vector<int> BounceSteps()
    {
        // The offset before the first tick is included, so a return in five ticks gives six
        // entries.
        std::vector<int> steps { Control->BouncingPos().y() };
        // The limit ends the loop with a wrong list, not a hang, if the timer should never stop.
        for (int i = 0; i < 100 && Control->SwipeTimer().Enabled(); ++i) {
            TClock::Advance(2);
            steps.push_back(Control->BouncingPos().y());
        }
        return steps;
    }
    // Sends just the double-click event, without the presses and releases QTest::mouseDClick puts
    // around it, and straight to the control, so the position is in its own coordinates.
    void SendDoubleClick(Qt::MouseButton button, QPoint at)
    {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(at), Control->mapToGlobal(QPointF(at)), button, button,
            Qt::NoModifier);
        QApplication::sendEvent(Control, &e);
    }

    QWidget Form;
    // Owned by Form as its child widget, so it is not deleted here.
    TTallControl* Control { nullptr };
    std::vector<QPointF> Clicks;
};

} // namespace

TEST_F(ExerciseControlOnScreen, ShownOnceItLaysOutAndShowsTheBar)
{
    EXPECT_EQ(Control->Tall().Layouts, 1) << "the resizes before the first show are laid out once";
    EXPECT_EQ(Control->ScrollRange(), kContent - 300);
    EXPECT_TRUE(Control->Scrollbar()->isVisible());
    EXPECT_EQ(Control->Scrollbar()->geometry(), QRect(190, 0, 10, 300)) << "at the right edge, 10 wide";
    Control->Scrollbar()->setValue(250);
    EXPECT_EQ(OriginY(), 250) << "the bar moves the content";
    Control->SetOrigin(QPointF(0, 100));
    EXPECT_EQ(Control->Scrollbar()->value(), 100) << "and the content the bar";

    Control->SetStroke({ TBrushKind::Solid, 0xFF000000, 3 });
    // The 3-unit stroke moves the bar in from each edge: x is 200 - 3 - 10 = 187 and the height
    // 300 - 2 * 3 = 294.
    EXPECT_EQ(Control->Scrollbar()->geometry(), QRect(187, 3, 10, 294)) << "inside the frame";
}

TEST_F(ExerciseControlOnScreen, ScrollbarSizeStaysWithinEightToThirtyTwo)
{
    for (const auto& [given, kept] : { std::pair { 40, 32 }, { 2, 8 }, { 16, 16 } }) {
        SCOPED_TRACE(given);
        Control->SetScrollbarSize(given);
        EXPECT_EQ(Control->ScrollbarSize(), kept);
        EXPECT_EQ(Control->Scrollbar()->width(), kept);
    }
}

TEST_F(ExerciseControlOnScreen, PullingPastTheTopShowsAFifthOfItAtMostEightyAndReturnsInFifths)
{
    struct Case {
        const char* name;
        int pulled;
        int shown;
        std::vector<int> back;
    };
    // A fifth of 50 is 10; a fifth of 600 is 120, cut to 80. Each tick takes off a fifth of the
    // offset at the release, 2 or 16, and not of what is left, so both cases reach 0 after five
    // ticks.
    const std::vector<Case> cases = {
        { "a short pull", 50, 10, { 10, 8, 6, 4, 2, 0 } },
        { "beyond the limit", 600, 80, { 80, 64, 48, 32, 16, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 20));
        for (int i = 1; i <= 10; ++i) {
            TClock::Advance(100);
            QTest::mouseMove(Window(), QPoint(50, 20 + c.pulled * i / 10));
        }
        EXPECT_EQ(OriginY(), 0) << "the content stops at its end";
        EXPECT_EQ(Control->BouncingPos().y(), c.shown);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 20 + c.pulled));
        EXPECT_TRUE(Control->Bouncing());
        // Sent while the band is still out and before any tick: it must neither change the offsets
        // listed next nor move the content.
        QTest::mouseMove(Window(), QPoint(60, 100));
        EXPECT_EQ(BounceSteps(), c.back);
        EXPECT_FALSE(Control->Bouncing());
        EXPECT_EQ(OriginY(), 0) << "moves without a press do not pan";
        // Both cases use the same control, so a second passes between this release and the next
        // press.
        TClock::Advance(1000);
    }
}

TEST_F(ExerciseControlOnScreen, AFlickOfAThousandUnitsASecondGlidesAboutTwoHundredFiftyFive)
{
    std::vector<float> swipes;
    Control->OnSwiping = [&](QObject*, float, float, bool sx, float, bool sy, float vy) {
        EXPECT_FALSE(sx);
        EXPECT_TRUE(sy);
        swipes.push_back(vy);
    };
    // 100 units upwards in 100 ms is 1000 units a second, negative because y falls.
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 250));
    TClock::Advance(100);
    QTest::mouseMove(Window(), QPoint(50, 150));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 150));
    ASSERT_EQ(swipes, (std::vector<float> { -1000.0f }));
    EXPECT_EQ(OriginY(), 100) << "the drag itself";
    EXPECT_TRUE(Control->Swiping());

    std::vector<double> steps;
    double last = OriginY();
    // The count limit keeps a glide that never ends from hanging the test.
    while (Control->Swiping() && steps.size() < 200) {
        TClock::Advance(2);
        steps.push_back(OriginY() - last);
        last = OriginY();
    }
    ASSERT_GE(steps.size(), 3u);
    EXPECT_NEAR(steps[0], 10, 1e-6);
    EXPECT_NEAR(steps[1], 9.8, 1e-6);
    EXPECT_NEAR(steps[2], 9.6, 1e-6);
    // The last steps, under a unit, may round to the origin they start from and move nothing.
    EXPECT_NEAR(OriginY() - 100, 255, 2) << "the content follows the finger upwards";
    EXPECT_NEAR(double(steps.size()), 50, 1) << "0.2 less each tick until the step is used up";
}

TEST_F(ExerciseControlOnScreen, AFlickStopsWhereTheModelStopsTheOrigin)
{
    // The drag of 100 from here would reach 750, so the model holds the content at 700. Any glide
    // then has ten ticks in which to ask for more and be stopped by SetOrigin.
    Control->SetOrigin(QPointF(0, 650));
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 250));
    TClock::Advance(100);
    QTest::mouseMove(Window(), QPoint(50, 150));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 150));
    TClock::Advance(20);
    EXPECT_EQ(OriginY(), 700);
    EXPECT_FALSE(Control->Swiping()) << "the model asked to stop at the end";
}

TEST_F(ExerciseControlOnScreen, DoubleClicksStopASwipeButStartNoPanAndRightOnesAreIgnored)
{
    int downs = 0;
    Control->OnMouseDown = [&](TControl*, Qt::MouseButton, TShiftState, float, float) { ++downs; };
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 250));
    TClock::Advance(100);
    QTest::mouseMove(Window(), QPoint(50, 150));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 150));
    ASSERT_TRUE(Control->Swiping());
    // The press that started the flick may have counted, so the count starts again before the
    // double clicks.
    downs = 0;

    SendDoubleClick(Qt::RightButton, QPoint(50, 150));
    EXPECT_TRUE(Control->Swiping()) << "a right double click is ignored entirely";
    EXPECT_EQ(downs, 0);

    SendDoubleClick(Qt::LeftButton, QPoint(50, 150));
    EXPECT_FALSE(Control->Swiping());
    EXPECT_EQ(downs, 1);
    const double at = OriginY();
    // Had the double click begun a pan, this move of 100 units would shift the origin.
    QTest::mouseMove(Window(), QPoint(50, 50));
    EXPECT_EQ(OriginY(), at) << "no pan";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 50));
    // Covers both releases: neither the one ending the flick nor the one after the double click is
    // a tap.
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(ExerciseControlOnScreen, TapsClickExceptWithTheRightButton)
{
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(40, 60));
    ASSERT_EQ(Clicks.size(), 1u);
    EXPECT_EQ(Clicks[0], QPointF(40, 60));
    TClock::Advance(1000);
    QTest::mouseClick(Window(), Qt::RightButton, {}, QPoint(40, 60));
    EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(ExerciseControlOnScreen, ALongPressNeedsAHandler)
{
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(30, 40));
    // Both halves of the test hold for the same 700 ms, so the handler set in between is the only
    // thing that can make a long press of it.
    TClock::Advance(700);
    EXPECT_EQ(Control->LongPresses, 0) << "without OnLongPressed nothing happens";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(Clicks.size(), 1u) << "so the release is a tap";

    int fired = 0;
    Control->OnLongPressed = [&](QObject* s) {
        EXPECT_EQ(s, Control);
        ++fired;
    };
    TClock::Advance(1000);
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(30, 40));
    TClock::Advance(700);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Control->LongPresses, 1);
    EXPECT_EQ(Control->LongPressAt, QPointF(30, 40));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(Clicks.size(), 1u) << "the press ended with the long press";
}

TEST_F(ExerciseControlOnScreen, ValidatingRedrawsOnlyItsRectangle)
{
    // The bitmap is in device pixels, so positions in units are scaled before the lookup.
    const auto pixel = [&](int x, int y) {
        const float s = Control->CanvasScale();
        return Control->DibCanvas()->Bitmap()->pixelColor(int(x * s), int(y * s));
    };
    EXPECT_EQ(pixel(100, 100), QColor(255, 0, 0));
    Control->Tall().Paint = 0x00FF00;
    Control->Tall().SetValidateRect(QRectF(0, 0, 50, 50));
    // Limits the next refresh to the rectangle set above. That refresh clears the flag again,
    // which is why the second DoRefresh below, with nothing else changed, repaints everything.
    Control->Tall().Validating = true;
    Control->Tall().DoRefresh();
    EXPECT_EQ(pixel(25, 25), QColor(0, 255, 0));
    EXPECT_EQ(pixel(100, 100), QColor(255, 0, 0)) << "the rest keeps its pixels";
    EXPECT_FALSE(Control->Tall().Validating);
    Control->Tall().DoRefresh();
    EXPECT_EQ(pixel(100, 100), QColor(0, 255, 0));

    const double s = ExpectedScale();
    // Sized in device pixels and given the same ratio, so the form renders in units and the lookup
    // below scales by the same factor.
    QImage shown(Form.size() * s, QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(s);
    Form.render(&shown);
    EXPECT_EQ(shown.pixelColor(int(100 * s), int(100 * s)), QColor(0, 255, 0)) << "the control shows its surface";
}

TEST_F(ExerciseControlOnScreen, TheFocusedBoxMovesOutOfTheKeyboardAndBack)
{
    auto* box = new QLineEdit(&Form);
    box->setGeometry(20, 250, 150, 30);
    box->show();
    Control->SetFocusedControl(box);
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    // The keyboard is given in screen coordinates. Its top is at 260 in the form while the box
    // spans 250 to 280, so 20 units are covered and the box has to go up to 230.
    const int top = Form.mapToGlobal(QPoint(0, 260)).y();
    const QRect keyboard(Form.mapToGlobal(QPoint(0, 0)).x(), top, 300, 140);
    EXPECT_EQ(Control->GetFocusedControlAbsoluteRect(),
        QRectF(box->mapToGlobal(QPointF(0, 0)), box->mapToGlobal(QPointF(150, 30))));

    Control->KeyboardShown(keyboard);
    EXPECT_EQ(box->y(), 230) << "its bottom reached 20 into the keyboard";

    Control->setFocus();
    Control->KeyboardShown(keyboard);
    EXPECT_EQ(box->y(), 250) << "another control has the focus: the box goes back";
    Control->KeyboardHidden();
    EXPECT_EQ(box->y(), 250) << "nothing was moved";

    box->setFocus();
    // The top is now at 360 in the form, well under the box's lower edge at 280.
    Control->KeyboardShown(QRect(keyboard.left(), top + 100, 300, 40));
    EXPECT_EQ(box->y(), 250) << "a keyboard below the box moves nothing";
    Control->KeyboardShown(keyboard);
    Control->KeyboardHidden();
    EXPECT_EQ(box->y(), 250);
}
