// The colour selector frame on screen: picking in the standard table, in the hue-saturation
// picker and on the luminance and alpha bars, page switching by swipe, wheel and dots with the
// clock driven by hand, the row of previous colours, the swatch's delayed request and the level.
#include "controls/ColorSelectorFrm.h"

#include "UiTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/ColorCtrls.h"
#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Timer.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The colour the picker gives for hue h and saturation s at luminance 128, with alpha a.
std::uint32_t PickerColor(int h, int s, std::uint32_t a = 255)
{
    // HSLtoRGB returns opaque colours, so its alpha is masked off before a goes in; a has to stay
    // within 0 to 255.
    return (HSLtoRGB(h / 255.0f, s / 255.0f, 128 / 255.0f) & 0xFFFFFFu) | (a << 24);
}

void SplitAlphaColor(std::uint32_t c, int& h, int& l, int& s)
{
    // Alpha is dropped and red moves to the low byte, the order RGBToHLS reads. The results are on
    // a 0 to 255 scale and are the hue and saturation of the rounded colour, not those it was made
    // from; for a grey the hue says nothing.
    RGBToHLS(MakeRGBColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF), h, l, s);
}

class ColorSelectorOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Frame.OnChanged = [this](TColorSelectorFrm* sender) {
            EXPECT_EQ(sender, &Frame);
            ++Changes;
        };
        ASSERT_TRUE(ShowAndActivate(&Frame));
        // Later clicks use fixed coordinates, such as the free strip at y 355, so a frame of
        // another size ends the test at once.
        ASSERT_EQ(Frame.size(), QSize(328, 396));
    }
    // The clock is shared by the whole process, so manual time switched on in one test would carry
    // over into the next. googletest runs this after a failed assertion in the test body too.
    void TearDown() override { TClock::UseRealTime(); }

    QWindow* Window() { return Frame.windowHandle(); }
    // A window point for a point local to w.
    QPoint At(const QWidget* w, QPointF local) { return w->mapTo(&Frame, local.toPoint()); }
    void Click(const QWidget* w, QPointF local) { QTest::mouseClick(Window(), Qt::LeftButton, {}, At(w, local)); }
    int Page() const { return Frame.TabControl1()->TabIndex(); }
    // Drags across a page's free strip at the bottom, 100 ms from press to release.
    void Swipe(int fromX, int toX, int ms = 100)
    {
        // The page is taken before the press, as the release can change the active one. Time moves
        // by ms / 2 on each side of the middle point, so the clock has to be under manual time
        // when this is called.
        QWidget* page = Frame.TabControl1()->ActiveTab();
        QTest::mousePress(Window(), Qt::LeftButton, {}, At(page, { double(fromX), 355 }));
        TClock::Advance(ms / 2);
        QTest::mouseMove(Window(), At(page, { (fromX + toX) / 2.0, 355 }));
        TClock::Advance(ms / 2);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(page, { double(toX), 355 }));
    }
    QImage Shot(const QString& name)
    {
        const QImage shot = Frame.grab().toImage();
        SaveShot(shot, name);
        return shot;
    }

    TColorSelectorFrm Frame;
    int Changes { 0 };
};

} // namespace

TEST(ColorSelector, HSLConversionTakesFractionsAndClampsThem)
{
    struct Case {
        const char* name;
        float h, s, l;
        std::uint32_t want;
    };
    // Grey shows the rounding: 0.5 x 255 = 127.5 becomes 0x80. In light red, luminance 0.75 leaves
    // green and blue at 2 x 0.75 - 1 = 0.5, again 0x80. Hue -1 and saturation 2 are held at 0 and
    // 1, which gives plain red.
    const Case cases[] = {
        { "red", 0, 1, 0.5f, 0xFFFF0000 },
        { "green", 1 / 3.0f, 1, 0.5f, 0xFF00FF00 },
        { "blue", 2 / 3.0f, 1, 0.5f, 0xFF0000FF },
        { "grey", 0.4f, 0, 0.5f, 0xFF808080 },
        { "white", 0.7f, 0.3f, 1, 0xFFFFFFFF },
        { "black", 0.7f, 0.3f, 0, 0xFF000000 },
        { "light red", 0, 1, 0.75f, 0xFFFF8080 },
        { "out of range", -1, 2, 0.5f, 0xFFFF0000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HSLtoRGB(c.h, c.s, c.l), c.want);
    }
}

TEST_F(ColorSelectorOnScreen, StartsOnTheCustomPageWithOpaqueBlack)
{
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(Frame.Color(), 0xFF000000u);
    EXPECT_EQ(Frame.colorNew()->Color(), 0xFF000000u);
    EXPECT_EQ(Frame.Level(), 1);
    EXPECT_TRUE(Frame.UseAlpha());
    EXPECT_EQ(Frame.ColorTable1()->geometry(), QRect(4, 3, 325, 325));
    // The picker picture: hue grows to the right, saturation upwards.
    const QImage& bm = Frame.ColorBm();
    ASSERT_EQ(bm.size(), QSize(256, 256));
    // Pixel (x, y) has hue x / 255 and saturation (255 - y) / 255 at luminance one half: (85, 0)
    // is hue 1/3, pure green.
    EXPECT_EQ(bm.pixel(0, 0), HSLtoRGB(0, 1, 0.5f));
    EXPECT_EQ(bm.pixel(85, 0), HSLtoRGB(85 / 255.0f, 1, 0.5f));
    EXPECT_EQ(bm.pixel(40, 255), HSLtoRGB(40 / 255.0f, 0, 0.5f)) << "no saturation at the bottom";
    const QImage shot = Shot(QStringLiteral("colorselector-start"));
    // The grab is in device pixels, so the window point is scaled by the ratio. The picker's top
    // left is hue 0 at full saturation, hence red 255.
    const QPoint picker = At(Frame.ColorPicker(), { 0, 0 }) * shot.devicePixelRatio();
    EXPECT_EQ(QColor(shot.pixel(picker)).red(), 255) << "the picker shows its picture";
}

TEST_F(ColorSelectorOnScreen, PickingInTheTableSetsItsColourOpaque)
{
    // Half alpha goes in first, so that the opaque result below has to come from the pick itself.
    Frame.AlphaTrackBar1()->SetValue(0.5);
    Click(Frame.TabControl1(), Frame.TabControl1()->DotRect(0).center());
    ASSERT_EQ(Page(), 0);
    TColorTable* table = Frame.ColorTable1();
    Click(table, table->CellRect(40).center());
    EXPECT_EQ(Frame.Color(), table->ColorAt(40));
    EXPECT_EQ(Frame.colorNew()->Color(), table->ColorAt(40));
    EXPECT_DOUBLE_EQ(Frame.AlphaTrackBar1()->Value(), 1.0);
    EXPECT_EQ(Changes, 1);
    const std::uint32_t c = table->ColorAt(40);
    EXPECT_EQ(Frame.SelColor(), MakeRGBColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
    Click(table, table->CellRect(40).center());
    EXPECT_EQ(Changes, 1) << "the same colour again changes nothing";
}

TEST_F(ColorSelectorOnScreen, ThePickerGivesHueAcrossAndSaturationUpwards)
{
    TControl* picker = Frame.ColorPicker();
    struct Case {
        const char* name;
        QPointF at;
        int hue;
        int saturation;
    };
    // A click gives hue x - 1, held at 0, and saturation 255 - y: (100, 55) is 99 and 200, and x 0
    // stays 0 instead of becoming -1.
    const Case cases[] = {
        { "inside", { 100, 55 }, 99, 200 },
        { "the left edge gives hue 0", { 0, 100 }, 0, 155 },
        { "the top edge gives saturation 255", { 120, 0 }, 119, 255 },
        { "the bottom right corner", { 255, 255 }, 254, 0 },
    };
    int changes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(picker, c.at);
        EXPECT_EQ(Frame.Color(), PickerColor(c.hue, c.saturation));
        EXPECT_EQ(Changes, ++changes);
        EXPECT_EQ(Page(), 1) << "no standard colour has luminance 128: the custom page stays";
        // The marker follows the colour's own hue and saturation.
        int h = 0;
        int l = 0;
        int s = 0;
        SplitAlphaColor(Frame.Color(), h, l, s);
        // At the edges it stays whole inside the 256 x 256 picker.
        EXPECT_EQ(Frame.imgPick()->BoundsRect().topLeft(),
            QPointF(std::clamp(h - 9, 0, 256 - 20), std::clamp(246 - s, 0, 256 - 20)));
        // The channels are whole numbers, so splitting the colour does not give back exactly the
        // values that made it.
        EXPECT_NEAR(s, c.saturation, 3);
        if (c.saturation > 0) {
            EXPECT_NEAR(h, c.hue, 2) << "a grey has no hue of its own";
        }
    }

    // Dragged out of the picker, the point is held at its edges.
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(picker, { 50, 50 }));
    // Beyond the right edge and on the window's top row, above the picker.
    QTest::mouseMove(Window(), At(picker, { 300, -9 }));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(picker, { 300, -9 }));
    // Dragging reaches hue 255, one more than a press on the last column, where 255 - 1 = 254.
    EXPECT_EQ(Frame.Color(), PickerColor(255, 255));
    Shot(QStringLiteral("colorselector-picked"));
}

TEST_F(ColorSelectorOnScreen, TheAlphaBarSetsAlphaWithoutAChangeEvent)
{
    Click(Frame.ColorPicker(), { 100, 55 });
    ASSERT_EQ(Changes, 1);
    TOrvAlphaTrackBar* bar = Frame.AlphaTrackBar1();
    Click(bar, { 40, 9 });
    const double v = bar->Value();
    ASSERT_LT(v, 0.5);
    ASSERT_GT(v, 0.0);
    const std::uint32_t a = std::uint32_t(RoundHalfEven(v * 255));
    EXPECT_EQ(Frame.Color(), PickerColor(99, 200, a));
    EXPECT_EQ(Frame.colorNew()->Color(), Frame.Color());
    EXPECT_EQ(Changes, 1) << "moving only the alpha bar fires no OnChanged";

    // The next pick keeps the bar's alpha.
    Click(Frame.ColorPicker(), { 30, 10 });
    EXPECT_EQ(Frame.Color(), PickerColor(29, 245, a));
    EXPECT_EQ(Changes, 2);

    // 0x0000FF is red here, as red is the low byte; this writer also puts alpha back to opaque.
    Frame.SetSelColor(0x0000FF);
    EXPECT_EQ(Frame.Color(), 0xFFFF0000u);
    EXPECT_DOUBLE_EQ(bar->Value(), 1.0);
    EXPECT_EQ(Frame.SelColor(), 0x0000FFu);
}

TEST_F(ColorSelectorOnScreen, TheLuminanceBarRunsFromBlackToWhite)
{
    Click(Frame.ColorPicker(), { 100, 55 });
    int h = 0;
    int l = 0;
    int s = 0;
    SplitAlphaColor(Frame.Color(), h, l, s);
    TControl* bar = Frame.ColorBar();
    const QImage shot = Shot(QStringLiteral("colorselector-bar"));
    const double dpr = shot.devicePixelRatio();
    EXPECT_EQ(QColor(shot.pixel(At(bar, { 18, 0 }) * dpr)), QColor::fromRgba(0xFFFFFFFF)) << "white at the top";
    EXPECT_EQ(QColor(shot.pixel(At(bar, { 18, 255 }) * dpr)), QColor::fromRgba(0xFF000000)) << "black at the bottom";

    struct Case {
        const char* name;
        double y;
        int luminance;
    };
    const Case cases[] = {
        { "the middle", 128, 127 },
        { "the top gives 255", 0, 255 },
        { "the bottom gives 0", 255, 0 },
    };
    int changes = Changes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int h0 = 0;
        int l0 = 0;
        int s0 = 0;
        // Hue and saturation are read from the colour as it stands before each click. They do not
        // survive the ends: white has saturation 0, so the click after it starts from a grey. With
        // the middle first, that case still has a hue and a saturation to keep.
        SplitAlphaColor(Frame.Color(), h0, l0, s0);
        Click(bar, { 18, c.y });
        EXPECT_EQ(Frame.Color(), HSLtoRGB(h0 / 255.0f, s0 / 255.0f, c.luminance / 255.0f));
        EXPECT_EQ(Frame.Indicator()->BoundsRect().top(), 255 - c.luminance + 9 - 8);
        EXPECT_EQ(Changes, ++changes);
    }
    EXPECT_EQ(Frame.Color(), 0xFF000000u);
}

TEST_F(ColorSelectorOnScreen, PagesSwitchBySwipeWheelAndDots)
{
    // The swipe's speed and the slide are timed by this clock, so neither moves on between two
    // calls to Advance.
    TClock::UseManualTime();
    colorframe::TTabControl* tabs = Frame.TabControl1();
    QWidget* standard = Frame.tabStandard();
    QWidget* custom = Frame.tabCustom();

    Swipe(40, 170);
    // The page index changes at the release; the slide that follows only moves the pages into
    // place, and is still under way after 100 ms and over by 250.
    EXPECT_EQ(Page(), 0) << "a fast swipe to the right goes back a page";
    EXPECT_TRUE(tabs->Transitioning());
    TClock::Advance(100);
    EXPECT_TRUE(standard->isVisible());
    EXPECT_TRUE(custom->isVisible()) << "both pages show while they slide";
    EXPECT_GT(standard->x(), 0) << "the new page comes in from the right";
    EXPECT_LT(custom->x(), 0);
    TClock::Advance(150);
    EXPECT_FALSE(tabs->Transitioning());
    EXPECT_EQ(standard->x(), 0);
    EXPECT_FALSE(custom->isVisible());

    Swipe(200, 60);
    EXPECT_EQ(Page(), 1) << "a fast swipe to the left goes on a page";
    TClock::Advance(250);
    Swipe(200, 60);
    EXPECT_EQ(Page(), 1) << "there is no page after the last";
    Swipe(40, 170, 600);
    EXPECT_EQ(Page(), 1) << "a slow drag is no swipe";

    const auto wheel = [&](int delta) {
        // Qt hands a wheel that a page leaves to its parents; the tab control is where it lands.
        const QPointF p(100, 355);
        QWheelEvent ev(p, tabs->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(tabs, &ev);
        EXPECT_TRUE(ev.isAccepted());
        // Gives a slide its 250 ms to end, so the next step starts from a page at rest.
        TClock::Advance(250);
    };
    wheel(120);
    EXPECT_EQ(Page(), 0) << "a wheel up goes back";
    wheel(-120);
    EXPECT_EQ(Page(), 1) << "a wheel down goes on";

    Click(tabs, tabs->DotRect(0).center());
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(tabs->Transitioning()) << "a dot shows its page at once";
    Click(tabs, tabs->DotRect(1).center());
    EXPECT_EQ(Page(), 1);
    Shot(QStringLiteral("colorselector-pages"));
}

TEST_F(ColorSelectorOnScreen, PreviousColoursAreSharedAndShownInTheirRow)
{
    // While a slot is free it holds opaque black, so black is refused.
    if (TColorSelectorFrm::PreviousColorCount() < TColorSelectorFrm::PreviousColorSlots) {
        // The list belongs to the class and outlives a test, so it may already hold colours here;
        // the check compares with the count found, not with 0.
        const int before = TColorSelectorFrm::PreviousColorCount();
        TColorSelectorFrm::AddSelectedColor(0xFF000000);
        EXPECT_EQ(TColorSelectorFrm::PreviousColorCount(), before);
    }
    const std::uint32_t c[7] = { 0xFF102030, 0xFF203040, 0xFF304050, 0xFF405060, 0xFF506070, 0xFF607080,
        0xFF708090 };
    for (std::uint32_t v : c)
        TColorSelectorFrm::AddSelectedColor(v);
    // Seven adds go into 6 slots, and the list reads oldest first: the last add pushes out c[0]
    // and leaves c[1] to c[6].
    const std::array<std::uint32_t, 6> newest = { c[1], c[2], c[3], c[4], c[5], c[6] };
    EXPECT_EQ(TColorSelectorFrm::PreviousColors(), newest) << "the seventh drops the first";
    EXPECT_EQ(TColorSelectorFrm::PreviousColorCount(), 6);
    TColorSelectorFrm::AddSelectedColor(c[3]);
    EXPECT_EQ(TColorSelectorFrm::PreviousColors(), newest) << "a colour already there does not move";
    EXPECT_TRUE(TColorSelectorFrm::CheckForExists(c[6]));
    EXPECT_FALSE(TColorSelectorFrm::CheckForExists(c[0]));

    EXPECT_EQ(Frame.Prev(0)->Fill().Color, 0xFF000000u) << "a frame shows the list only when asked";
    Frame.UpdatePreviousColors();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Frame.Prev(i)->Fill().Color, newest[std::size_t(i)]) << i;
    const QImage shot = Shot(QStringLiteral("colorselector-previous"));
    EXPECT_EQ(shot.pixel(At(Frame.Prev(2), { 18, 18 }) * shot.devicePixelRatio()), newest[2]);
    Click(Frame.Prev(2), { 18, 18 });
    EXPECT_EQ(Frame.Color(), newest[2]);
    EXPECT_EQ(Changes, 1);
}

TEST_F(ColorSelectorOnScreen, TheSwatchAsksForMoreColoursOnceTheClickIsOver)
{
    // Set before the click, so that the timer the click starts runs on the manual clock.
    TClock::UseManualTime();
    int asked = 0;
    Frame.OnMoreColors = [&](TColorSelectorFrm* sender) {
        EXPECT_EQ(sender, &Frame);
        ++asked;
    };
    Click(Frame.colorNew(), { 18, 18 });
    EXPECT_EQ(asked, 0);
    // The request is due 16 ms after the click: 15 ms are too few, and one more fires it.
    TClock::Advance(15);
    EXPECT_EQ(asked, 0);
    TClock::Advance(1);
    EXPECT_EQ(asked, 1);
    TClock::Advance(100);
    EXPECT_EQ(asked, 1) << "the timer stops after one tick";
    EXPECT_FALSE(Frame.timeWait()->Enabled());
}

TEST_F(ColorSelectorOnScreen, WithoutAlphaTheRowMovesUp)
{
    // Visibility and layout go together: the alpha row takes 19 + 2 pixels, so the row of previous
    // colours stands at 289 with it and at 268 without.
    Frame.SetUseAlpha(false);
    EXPECT_FALSE(Frame.AlphaTrackBar1()->isVisible());
    EXPECT_FALSE(Frame.lbAlpha()->isVisible());
    EXPECT_EQ(Frame.ltPrevious()->y(), 268);
    Frame.SetUseAlpha(true);
    EXPECT_TRUE(Frame.AlphaTrackBar1()->isVisible());
    EXPECT_EQ(Frame.ltPrevious()->y(), 268 + 19 + 2);
}

TEST_F(ColorSelectorOnScreen, ALevelMakesBlocksOfThePicker)
{
    Frame.opLevel01Change(false, 4);
    EXPECT_EQ(Frame.Level(), 1) << "a button switched off changes nothing";
    Frame.opLevel01Change(true, 0);
    EXPECT_EQ(Frame.Level(), 1) << "a block size below 1 is refused";
    Frame.opLevel01Change(true, 4);
    EXPECT_EQ(Frame.Level(), 4);
    const QImage& bm = Frame.ColorBm();
    EXPECT_EQ(bm.pixel(4, 4), bm.pixel(7, 7)) << "one block";
    EXPECT_NE(bm.pixel(4, 4), bm.pixel(8, 4)) << "the next block to the right has another hue";
    // Hue 4 * 5 / 255 and saturation 4 * 63 / 255 for the block from (20, 4).
    EXPECT_EQ(bm.pixel(20, 4), HSLtoRGB(20 / 255.0f, 252 / 255.0f, 0.5f));
    // Block column 22 div 4 = 5 gives hue 5 x 4 - 1 = 19, and block row 6 div 4 = 1 gives
    // saturation (64 - 1) x 4 - 1 = 251. Both are 1 below what the picture shows for that block,
    // 20 and 252.
    Click(Frame.ColorPicker(), { 22, 6 });
    EXPECT_EQ(Frame.Color(), PickerColor(19, 251));
}
