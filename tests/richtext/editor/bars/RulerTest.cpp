// The ruler on screen: indent markers dragged with their floors and the hanging first line, tab
// stops dragged, kept apart, removed, added by a tap and cycled by a double click, and what it
// draws.
#include "richtext/editor/Ruler.h"

#include "UiTestSupport.h"
#include "controls/SelectionControl.h"
#include "platform/ui/Clock.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Pixels per inch on the scale. At() turns inches into pixels with it, so 2.5 inches lies 240
// pixels right of the zero mark, and one pixel is about 0.0104 inch.
constexpr int kPitch = 96;

// Builds a tab array from pairs of position in inches and alignment code. The tests use the codes
// 0 to 4, the same five a double click steps through.
TTabArray TabsAt(std::initializer_list<std::pair<double, int>> stops)
{
    TTabArray tabs {};
    ResetTabStops(tabs);
    for (const auto& [position, align] : stops)
        AddTabStop(tabs, position, std::uint8_t(align), 0);
    return tabs;
}

// Holds a ruler of 620 by 40 at the origin of a form of 640 by 90. Window and ruler coordinates
// are therefore the same, and 50 pixels of form lie below the ruler, so a drag can leave the ruler
// and still be inside the window.
class RulerOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With manual time the clock moves only when a gesture advances it, so telling two taps
        // from a double click does not depend on how fast the test runs.
        TClock::UseManualTime();
        Form.resize(640, 90);
        Ruler = new TRuler(&Form);
        Ruler->SetBounds(0, 0, 620, 40);
        Ruler->OnIndentChange = [this](QObject*) { ++IndentChanges; };
        Ruler->OnTabChange = [this](QObject*) { ++TabChanges; };
        // A failed assertion here skips the test body. Window() needs the form shown, as a widget
        // has no window handle before its native window exists.
        ASSERT_TRUE(ShowAndActivate(&Form));
    }
    // Runs even when SetUp fails, so the manual clock does not leak into later tests.
    void TearDown() override { TClock::UseRealTime(); }

    QWindow* Window() { return Form.windowHandle(); }
    // Read on each call instead of being kept, because SetLeftSpacing moves the zero mark.
    float X0() const { return float(Ruler->LeftSpace()); }
    float At(double inches) const { return X0() + float(inches * kPitch); }
    static float Centre(const TSelectionControl* m) { return float(m->BoundsRect().center().x()); }

    // A press, moves through the points, a release at the last; the clock moves on first so
    // that no two gestures make a double click.
    void Drag(QPointF from, std::initializer_list<QPointF> through)
    {
        TClock::Advance(1000);
        QTest::mousePress(Window(), Qt::LeftButton, {}, from.toPoint());
        // Starts at the press point, so an empty list of points releases where it pressed.
        QPointF last = from;
        for (QPointF p : through) {
            QTest::mouseMove(Window(), p.toPoint());
            last = p;
        }
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, last.toPoint());
    }
    void Tap(QPointF at)
    {
        TClock::Advance(1000);
        QTest::mouseClick(Window(), Qt::LeftButton, {}, at.toPoint());
    }
    void DoubleClick(QPointF at)
    {
        // The clock moves before the gesture and not within it, so the two clicks share one
        // instant and neither pairs with an earlier tap.
        TClock::Advance(1000);
        QTest::mouseDClick(Window(), Qt::LeftButton, {}, at.toPoint());
    }

    QWidget Form;
    TRuler* Ruler { nullptr };
    // Both counters count reports and not moves: a drag through several points is expected to add
    // just one.
    int IndentChanges { 0 };
    int TabChanges { 0 };
};

TEST_F(RulerOnScreen, MarkersStandWhereTheIndentsSay)
{
    // The order is first line, left, right, in inches, with the first line relative to the left
    // indent: 1.0 - 0.25 puts its marker at 0.75.
    Ruler->SetIndent(TIndent { -0.25, 1.0, 0.5 });
    EXPECT_FLOAT_EQ(Centre(Ruler->LeftControl()), At(1.0));
    EXPECT_FLOAT_EQ(Centre(Ruler->FirstControl()), At(0.75));
    // The right indent is measured leftwards from 16 pixels inside the ruler's end: 620 - 16 - 48
    // = 556.
    EXPECT_FLOAT_EQ(Centre(Ruler->RightControl()), 620 - 16 - 0.5f * kPitch);
    EXPECT_FLOAT_EQ(float(Ruler->FirstControl()->BoundsRect().top()), 1);
    EXPECT_FLOAT_EQ(float(Ruler->LeftControl()->BoundsRect().bottom()), 40 - 1);

    // The left spacing moves the zero mark and every marker with it.
    Ruler->SetLeftSpacing(30);
    // The zero mark lies 5 pixels beyond the spacing: 30 gives 35 and 16 gives 21, so the marker
    // at one inch moves from 131 to 117.
    EXPECT_EQ(Ruler->LeftSpace(), 35);
    EXPECT_FLOAT_EQ(Centre(Ruler->LeftControl()), 35 + kPitch);
    Ruler->SetLeftSpacing(16);
    EXPECT_EQ(Ruler->LeftSpace(), 21);
    EXPECT_FLOAT_EQ(Centre(Ruler->LeftControl()), 21 + kPitch);
}

TEST_F(RulerOnScreen, SettingTheSameValuesDrawsNothing)
{
    // Taken as a baseline, since showing the form may already have drawn the scale.
    const int before = Ruler->ScaleDrawCount();
    Ruler->SetIndent(Ruler->Indent());
    Ruler->SetTabs(Ruler->Tabs());
    Ruler->SetLeftSpacing(Ruler->LeftSpacing());
    EXPECT_EQ(Ruler->ScaleDrawCount(), before);
    // A real change must count exactly once. Without this check a counter that never moved would
    // pass the test.
    Ruler->SetTabs(TabsAt({ { 1.0, 0 } }));
    EXPECT_EQ(Ruler->ScaleDrawCount(), before + 1);
}

TEST_F(RulerOnScreen, HangingFirstLineFollowsTheLeftMarker)
{
    // The first line starts at 1.0 - 0.5 = 0.5 inch. Dragging the left marker 48 pixels adds half
    // an inch to both, giving 1.5 and 1.0, while the stored relative value stays -0.5. The 3
    // pixels of vertical drift must not matter.
    Ruler->SetIndent(TIndent { -0.5, 1.0, 0 });
    const QPointF from(At(1.0), Ruler->LeftControl()->BoundsRect().center().y());
    Drag(from, { from + QPointF(24, 0), from + QPointF(48, 3) });
    EXPECT_EQ(IndentChanges, 1);
    EXPECT_DOUBLE_EQ(Ruler->Indent().inLeft, 1.5);
    EXPECT_DOUBLE_EQ(Ruler->Indent().inFirst, -0.5);
    EXPECT_FLOAT_EQ(Centre(Ruler->FirstControl()), At(1.0));
    EXPECT_FALSE(Ruler->IndicatorVisible());
}

TEST_F(RulerOnScreen, IndicatorShowsTheLiveValueWhileDragging)
{
    const QPointF from(At(0), Ruler->LeftControl()->BoundsRect().center().y());
    TClock::Advance(1000);
    // The press, move and release are written out instead of using Drag(), because the indicator
    // has to be looked at while the button is still down.
    QTest::mousePress(Window(), Qt::LeftButton, {}, from.toPoint());
    QTest::mouseMove(Window(), (from + QPointF(kPitch / 4, 0)).toPoint());
    EXPECT_TRUE(Ruler->IndicatorVisible());
    // 24 pixels are 0.25 inch. The expected text is built with the default locale, so the check
    // holds where the decimal sign is a comma.
    EXPECT_EQ(Ruler->IndicatorText(), QLocale().toString(0.25, 'f', 2) + u'"');
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, (from + QPointF(kPitch / 4, 0)).toPoint());
    EXPECT_FALSE(Ruler->IndicatorVisible());
}

TEST_F(RulerOnScreen, IndentMarkersKeepTheTextWideAndTheLeftIndentAtZeroOrMore)
{
    const QPointF left(At(0), Ruler->LeftControl()->BoundsRect().center().y());
    // 15 pixels left of the zero mark would be about -0.16 inch, so exactly 0 shows that the value
    // is clamped.
    Drag(left, { left - QPointF(15, 0) });
    EXPECT_DOUBLE_EQ(Ruler->Indent().inLeft, 0) << "the left indent stops at the zero mark";

    // Dragging the right marker towards the left one stops 200 pixels short of it.
    const QPointF right(Centre(Ruler->RightControl()), Ruler->RightControl()->BoundsRect().center().y());
    Drag(right, { right - QPointF(300, 0), QPointF(30, right.y()) });
    EXPECT_GE(Centre(Ruler->RightControl()) - Centre(Ruler->LeftControl()), 200);
    // One report for each drag, including the first, which ended at the same 0 where the marker
    // was grabbed.
    EXPECT_EQ(IndentChanges, 2);
}

TEST_F(RulerOnScreen, StopsKeepApartAndStayRightOfTheLeftIndent)
{
    Ruler->SetTabs(TabsAt({ { 1.0, 0 }, { 2.0, 0 } }));
    const int y = 30;
    // The cast drops the fraction of a pixel: 1.34 inches are 128.64 pixels, cut to 128 when the
    // zero mark is on a whole pixel, which is 1.333 inches. The tolerance of 0.011 allows for one
    // such pixel.
    const auto to = [&](double inches) { QTest::mouseMove(Window(), QPoint(int(At(inches)), y)); };
    // Towards its neighbour: taken at 1.34, refused at 1.15.
    TClock::Advance(1000);
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(int(At(2.0)), y));
    to(1.34);
    EXPECT_NEAR(Ruler->Tabs()[1].tbPosition, 1.34, 0.011);
    // A refused move leaves the stop at the last accepted place. It neither slides on to the
    // nearest allowed distance nor springs back to 2.0.
    to(1.15);
    EXPECT_NEAR(Ruler->Tabs()[1].tbPosition, 1.34, 0.011);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(int(At(1.34)), y));
    EXPECT_EQ(TabChanges, 1);
    EXPECT_EQ(SetTabCount(Ruler->Tabs()), 2);

    Ruler->SetIndent(TIndent { 0, 0.5, 0 });
    TClock::Advance(1000);
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(int(At(1.0)), y));
    to(0.3);
    QTest::mouseMove(Window(), QPoint(5, y));
    // Unlike the neighbour's limit, this one clamps. The position is then the indent itself and
    // not a converted pixel, so it can be compared exactly.
    EXPECT_DOUBLE_EQ(Ruler->Tabs()[0].tbPosition, 0.5) << "raised to the left indent";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(int(At(0.5)), y));
    EXPECT_EQ(SetTabCount(Ruler->Tabs()), 2);
}

TEST_F(RulerOnScreen, ReleasingAStopOffTheRulerRemovesIt)
{
    Ruler->SetTabs(TabsAt({ { 1.0, 0 }, { 3.0, 2 } }));
    // Both points are below the ruler's 40 pixels, and the release at 70 is still inside the
    // form's 90.
    Drag(QPointF(At(3.0), 30), { QPointF(At(3.0), 50), QPointF(At(3.0), 70) });
    EXPECT_EQ(TabChanges, 1);
    ASSERT_EQ(SetTabCount(Ruler->Tabs()), 1);
    EXPECT_DOUBLE_EQ(Ruler->Tabs()[0].tbPosition, 1.0);
    EXPECT_EQ(Ruler->SelTab(), -1);

    // Released inside its own glyph, the stop stays and the change is still reported.
    Drag(QPointF(At(1.0), 30), { QPointF(At(1.0) + 2, 33) });
    EXPECT_EQ(TabChanges, 2);
    EXPECT_EQ(SetTabCount(Ruler->Tabs()), 1);
}

TEST_F(RulerOnScreen, TapSetsALeftStopAndDoubleClickCyclesItsKind)
{
    Tap(QPointF(At(2.5), 20));
    ASSERT_EQ(SetTabCount(Ruler->Tabs()), 1);
    // Half a pixel is 0.0052 inch, so this tolerance allows for rounding to a whole pixel and
    // little more.
    EXPECT_NEAR(Ruler->Tabs()[0].tbPosition, 2.5, 0.006);
    EXPECT_EQ(Ruler->Tabs()[0].tbAlign, 0);
    EXPECT_EQ(TabChanges, 1);

    // Five double clicks go through every kind and come back to 0, which also tests the wrap from
    // 4.
    for (int expected : { 1, 2, 3, 4, 0 }) {
        DoubleClick(QPointF(At(2.5), 20));
        EXPECT_EQ(Ruler->Tabs()[0].tbAlign, expected);
    }
    EXPECT_EQ(SetTabCount(Ruler->Tabs()), 1) << "a click on a stop adds none";

    // The grey bands either side of the scale take no stop.
    Tap(QPointF(X0() - 8, 20));
    // 614 is past 604, where the right marker stands when the right indent is 0.
    Tap(QPointF(620 - 6, 20));
    EXPECT_EQ(SetTabCount(Ruler->Tabs()), 1);
}

TEST_F(RulerOnScreen, DrawsTheScaleMarkersAndStops)
{
    Ruler->SetIndent(TIndent { -0.25, 0.5, 0.25 });
    Ruler->SetTabs(TabsAt({ { 1.5, 0 }, { 2.5, 1 }, { 3.5, 2 }, { 4.5, 3 }, { 5.5, 4 } }));
    const QImage shot = Ruler->grab().toImage();
    SaveShot(shot, QStringLiteral("ruler"));
    // Takes logical coordinates and gives a grey level from 0 for black to 255 for white, so the
    // same points serve at any device pixel ratio.
    const auto lum = [&](double x, double y) { return qGray(LogicalPixel(shot, x, y).rgb()); };
    EXPECT_GT(lum(X0() + 8, 20), 225) << "the scale's light ground";
    EXPECT_LT(lum(X0() + 0.5, 20), lum(X0() + 8, 20)) << "the zero mark";
    EXPECT_LT(lum(X0() - 8, 20), lum(X0() + 8, 20)) << "the band left of the zero mark";
    EXPECT_LT(lum(At(1.5), 28), 150) << "a stop's glyph";
    EXPECT_LT(lum(At(0.5), 35), 150) << "the left marker";
}

} // namespace
