// The theme: its colours reach each kind of call in the form that call takes, and a pill button
// shows its look's fill, its pressed fill and its caption on screen.
#include "controls/Theme.h"

#include "ControlsTestSupport.h"
#include "UiTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(Theme, ColoursAreHandedOutAsEachCallTakesThem)
{
    struct Case {
        const char* name;
        theme::TThemeColor colour;
        // Red and blue swap places against the usual notation: the colour written 0xFF0000 is
        // stored as 0x0000FF, and accent F7931E as 1E93F7.
        std::uint32_t stored;
        // Red first, with full alpha on top, so black is 0xFF000000 and not 0. QColor::rgba()
        // packs its value in the same order, which allows the direct comparison below.
        std::uint32_t argb;
    };
    const Case cases[] = {
        { "accent", theme::Accent, 0x1E93F7, 0xFFF7931E },
        { "white", theme::TextOnDark, 0xFFFFFF, 0xFFFFFFFF },
        { "black", { 0x000000 }, 0x000000, 0xFF000000 },
        { "red only", { 0xFF0000 }, 0x0000FF, 0xFFFF0000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colour.Stored(), c.stored);
        EXPECT_EQ(c.colour.Argb(), c.argb);
        EXPECT_EQ(c.colour.Q().rgba(), c.argb);
        // The one-argument form replaces the full alpha with the one given.
        EXPECT_EQ(c.colour.Q(0x60).alpha(), 0x60);
    }
}

TEST(Theme, FontsKeepTheirPixelSizeAndWeight)
{
    const QFont font = theme::BarCaptionFont.Font();
    EXPECT_EQ(font.pixelSize(), 14);
    EXPECT_TRUE(font.bold());
    const TButtonTextSettings button = theme::PillFont.Button();
    EXPECT_EQ(button.Size, 18.0f);
    EXPECT_TRUE(button.Bold);
    EXPECT_FALSE(button.Family.isEmpty());
}

TEST(ThemeOnScreen, PillShowsItsFillAndItsPressedFillAndClicks)
{
    QWidget host;
    host.resize(200, 80);
    theme::TPillLook look { { 0x204080 }, { 0x80A0C0 }, theme::TextOnDark, theme::PillFont };
    look.Outlined = true;
    look.Outline = { 0xFF0000 };
    TDexButton* pill = NewPillButton(&host, QStringLiteral("cmdPill"), QStringLiteral("GO"), look);
    pill->SetBounds(20, 20, 120, 40);
    int clicks = 0;
    pill->OnClick = [&clicks](TControl*) { ++clicks; };
    ASSERT_TRUE(ShowAndActivate(&host));
    EXPECT_EQ(pill->objectName(), QStringLiteral("cmdPill"));

    const QPoint inside(30, 30);
    const QImage normal = RenderAtScale(host, QStringLiteral("theme-pill-normal"));
    // The pill covers x 20 to 140 and y 20 to 60. This point is 8 in from the left at mid-height,
    // clear of both the outline and the caption.
    EXPECT_EQ(LogicalPixel(normal, 28, 40), look.Fill.Q());
    // Taken right at the left edge, where smoothing can mix the outline with its neighbours, so
    // red is tested against a threshold instead of for equality.
    const QColor edge = LogicalPixel(normal, 20.2, 40);
    EXPECT_GT(edge.red(), 200) << "the outline is drawn: " << edge.name().toStdString();
    EXPECT_GT(InkIn(normal, QRect(60, 25, 40, 30), look.Fill.Q()), 0) << "the caption is drawn";

    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, inside);
    // Rendered between press and release, because the pressed fill shows only while the button is
    // held.
    const QImage pressed = RenderAtScale(host, QStringLiteral("theme-pill-pressed"));
    EXPECT_EQ(LogicalPixel(pressed, 28, 40), look.Down.Q());
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks, 1);
}

TEST(ThemeOnScreen, RoundButtonShowsItsDiscAndLightsUpWhilePressed)
{
    QWidget host;
    host.resize(80, 80);
    // No picture list is given, so the centre of the button shows the bare disc and can be sampled
    // for its colour.
    TDexButton* round = NewRoundGlyphButton(&host, nullptr, 0, QStringLiteral("Play"), 40);
    round->SetBounds(20, 20, 40, 40);
    ASSERT_TRUE(ShowAndActivate(&host));
    EXPECT_EQ(round->toolTip(), QStringLiteral("Play"));

    const QImage normal = RenderAtScale(host, QStringLiteral("theme-round-normal"));
    const QColor disc = LogicalPixel(normal, 40, 40);
    EXPECT_EQ(disc, QColor(0xEA, 0xE3, 0xDC)) << disc.name().toStdString();
    // The disc has radius 20 around (40, 40). This point is 19 away in both directions, about 26.9
    // in all, so it is inside the button's square but outside the disc.
    EXPECT_EQ(LogicalPixel(normal, 21, 21), QColor(Qt::white)) << "the corner outside the disc is not painted";

    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, QPoint(40, 40));
    const QImage pressed = RenderAtScale(host, QStringLiteral("theme-round-pressed"));
    // The same point as before turns white while the button is held; the release that follows
    // leaves no mouse button down for later tests.
    EXPECT_EQ(LogicalPixel(pressed, 40, 40), QColor(Qt::white));
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, QPoint(40, 40));
}

TEST(Theme, GlyphButtonWithoutItsPackKeepsItsNameAndSize)
{
    QWidget host;
    // The picture list is null although an index is given. The button must still be made, with its
    // name and size, so a form keeps its layout without the pictures.
    TDexButton* b = NewGlyphButton(&host, QStringLiteral("cmdHelp"), nullptr, 7, theme::ToolButtonSize);
    EXPECT_EQ(b->objectName(), QStringLiteral("cmdHelp"));
    EXPECT_EQ(b->size(), theme::ToolButtonSize);
    EXPECT_EQ(b->Image(), nullptr);
}
