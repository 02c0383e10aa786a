// The image button on screen: its four faces by pixels, glyph choice by glyph count, shape and
// caption faces, bitmap-font captions in a fixed-width test font, image-list changes, a damaged
// "Data" stream, the speed button's pressing and groups, and the setters' limits.
#include "controls/DexButton.h"

#include "FixedFontTestSupport.h"
#include "UiTestSupport.h"

#include "controls/DEXImage.h"
#include "imaging/DEXBitmap.h"
#include "imaging/DibFontPackage.h"
#include "imaging/DibObject.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Neighbouring cells differ clearly, so the colour of one pixel tells which cell was drawn. The
// order matters: the tests name cells by their index here.
const QColor kCells[] = { Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta };

// A strip of equal cells, cell i in kCells[(i + first) % 6], each w x h pixels.
std::unique_ptr<TDibObject> Strip(int cells, int w, int h, int first = 0)
{
    QImage image(cells * w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (int i = 0; i < cells; ++i)
        p.fillRect(i * w, 0, w, h, kCells[(i + first) % 6]);
    // Ends painting before the image is handed over; otherwise the painter would stay active on it
    // until the function returns.
    p.end();
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image);
    return dib;
}

// Compares channel by channel and ignores alpha. The tolerance leaves room for rounding in
// blending and scaling, yet keeps the cell colours apart.
bool Near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixels of colour c in the logical rectangle r of the shot.
int CountNear(const QImage& shot, const QRectF& r, const QColor& c, int tolerance = 40)
{
    // The rectangle is in window coordinates, unlike the points given to PixelAt, so callers add
    // the button's offset of 10 themselves. The right and bottom edges are not counted.
    const double dpr = shot.devicePixelRatio();
    int n = 0;
    for (int y = int(r.top() * dpr); y < int(r.bottom() * dpr); ++y)
        for (int x = int(r.left() * dpr); x < int(r.right() * dpr); ++x)
            if (Near(shot.pixelColor(x, y), c, tolerance))
                ++n;
    return n;
}

// A white window; the button under test sits at (10, 10).
class DexButtonOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.resize(300, 200);
        Host.setAutoFillBackground(true);
        QPalette pal = Host.palette();
        pal.setColor(QPalette::Window, Qt::white);
        Host.setPalette(pal);
        Button = new TDexButton(&Host);
        // At and PixelAt add this same offset; moving the button means changing them too.
        Button->SetPosition(QPointF(10, 10));
        Button->OnClick = [this](TControl*) { ++Clicks; };
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion may leave the button held, and Qt would carry
        // the pressed mouse button into the next test. Releasing at Away ends the press without a
        // click.
        if (Button->IsTouchedDown())
            QTest::mouseRelease(Window(), Qt::LeftButton, {}, Away);
    }
    QWindow* Window() { return Host.windowHandle(); }
    // Mouse events take whole logical points, so the position is rounded here, whereas PixelAt
    // keeps fractions until it has multiplied by the pixel ratio.
    QPoint At(QPointF local) { return (local + QPointF(10, 10)).toPoint(); }
    QImage Shot(const QString& name)
    {
        const QImage shot = Host.grab().toImage();
        SaveShot(shot, name);
        return shot;
    }
    QColor PixelAt(const QImage& shot, QPointF local)
    {
        const double dpr = shot.devicePixelRatio();
        const QPointF p = local + QPointF(10, 10);
        // Cutting off after scaling lets a local y of 0.5 hit the outline: 10.5 gives row 10 at
        // ratio 1 and row 21 at ratio 2, both within the first logical row.
        return shot.pixelColor(int(p.x() * dpr), int(p.y() * dpr));
    }
    // Puts the button into a state with the pointer, as a user would; a pressed state stays held
    // until Release.
    void Drive(TDexButtonState state, QPointF inside)
    {
        // Enabled is set first, so that the pointer events below reach a button that can react to
        // them.
        Button->setEnabled(state != TDexButtonState::Disabled);
        // The move comes before the press, so a pressed button is also under the pointer. For the
        // normal and disabled states the pointer is taken away, which ends a hover left by the
        // state before.
        if (state == TDexButtonState::Hot || state == TDexButtonState::Pressed)
            QTest::mouseMove(Window(), At(inside));
        else
            QTest::mouseMove(Window(), Away);
        if (state == TDexButtonState::Pressed)
            QTest::mousePress(Window(), Qt::LeftButton, {}, At(inside));
    }
    void Release(QPoint where) { QTest::mouseRelease(Window(), Qt::LeftButton, {}, where); }

    // Destroyed after the window and its buttons.
    TDEXImage ListA;
    TDEXImage ListB;
    QWidget Host;
    TDexButton* Button { nullptr };
    int Clicks { 0 };
    // Inside the 300 x 200 window but clear of the buttons placed in these tests, so a release
    // here is no click.
    const QPoint Away { 290, 190 };
};

// The loops use one index for this array, kStateNames and their tables of expected values, so the
// orders must agree. It is not the order of the glyphs, nor that of the numbers OnDrawItem
// receives.
const TDexButtonState kStates[] = { TDexButtonState::Normal, TDexButtonState::Hot, TDexButtonState::Pressed,
    TDexButtonState::Disabled };
const char* const kStateNames[] = { "normal", "hot", "pressed", "disabled" };

} // namespace

TEST_F(DexButtonOnScreen, FourGlyphsShowOneStateEachAndAClickClicks)
{
    // The count tells the list how to divide the strip: 80 pixels by 4 gives cells 20 wide.
    ListA.SetCount(4);
    const auto strip = Strip(4, 20, 20);
    ListA.AssignDib(strip.get());
    Button->SetImage(&ListA);
    EXPECT_EQ(Button->GlyphCount(), 4);
    EXPECT_EQ(Button->size(), QSize(20, 20)) << "a two-picture button takes the glyph's size";

    // Glyphs by state: normal 0, pressed 1, disabled 2, hot 3.
    const QColor expected[] = { Qt::red, Qt::yellow, Qt::green, Qt::blue };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kStateNames[i]);
        Drive(kStates[i], { 10, 10 });
        // The shot also makes the button paint, so the pixel read below belongs to the state just
        // driven.
        const QImage shot = Shot(QStringLiteral("dexbutton-four-%1").arg(kStateNames[i]));
        EXPECT_TRUE(Near(PixelAt(shot, { 9, 9 }), expected[i])) << PixelAt(shot, { 9, 9 }).name().toStdString();
        if (kStates[i] == TDexButtonState::Pressed) {
            EXPECT_TRUE(Button->IsPressed());
            EXPECT_TRUE(Button->IsTouchedDown());
            // Released over the button, so this one press out of the four states makes the single
            // click counted at the end.
            Release(At({ 10, 10 }));
            EXPECT_FALSE(Button->IsPressed());
            EXPECT_FALSE(Button->IsTouchedDown());
        }
    }
    EXPECT_EQ(Clicks, 1);
}

TEST_F(DexButtonOnScreen, FewerGlyphsAreSharedAmongTheStates)
{
    struct Case {
        const char* name;
        int count;
        // Cell shown for normal, hot, pressed, disabled.
        int cells[4];
        // A single glyph is dimmed when pressed or disabled.
        bool dimmed[4];
    };
    // The hot state always falls back to the normal glyph here. With three glyphs pressed and
    // disabled have their own, with two they share glyph 1, and with one the same picture is
    // dimmed for both.
    const Case cases[] = {
        { "three glyphs", 3, { 0, 0, 1, 2 }, { false, false, false, false } },
        { "two glyphs", 2, { 0, 0, 1, 1 }, { false, false, false, false } },
        { "one glyph", 1, { 0, 0, 0, 0 }, { false, false, true, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frames = Strip(c.count, 20, 20);
        // The strip is cut into frames before it is moved into the glyph, which owns it from then
        // on; the button takes its glyph count from those frames.
        frames->CreateFrames(c.count, true);
        Button->Glyph()->SetDEX(std::move(frames));
        EXPECT_EQ(Button->GlyphCount(), c.count);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(kStateNames[i]);
            Drive(kStates[i], { 10, 10 });
            const QImage shot = Shot(QStringLiteral("dexbutton-%1-%2").arg(c.count).arg(kStateNames[i]));
            QColor want = kCells[c.cells[i]];
            // Red at 0.6 with white at 0.4 keeps red at 255 and lifts green and blue to 102, far
            // beyond the tolerance of 12, so an undimmed glyph would fail.
            if (c.dimmed[i])
                want = QColor(255, 255 * 4 / 10, 255 * 4 / 10); // red at 60 % over white
            EXPECT_TRUE(Near(PixelAt(shot, { 9, 9 }), want)) << PixelAt(shot, { 9, 9 }).name().toStdString();
            if (kStates[i] == TDexButtonState::Pressed)
                Release(Away);
        }
    }
    EXPECT_EQ(Clicks, 0) << "every press ended outside the button";
}

TEST_F(DexButtonOnScreen, ShapeAndCaptionFacesFollowTheColours)
{
    Button->SetText(QStringLiteral("Hi"));
    Button->SetBounds(10, 10, 80, 30);
    // Captions in colours that no fill or outline has: hot yellow, disabled green.
    Button->Colors()->SetTextHot(0x00FFFF);
    Button->Colors()->SetTextDisabled(0x00FF00);
    // The faces are made when the button paints, not when its properties are set. That is why this
    // is false here and true after the first shot.
    EXPECT_FALSE(Button->HasStateImages());
    const QColor highlight(0x00, 0x00, 0xC0); // $C00000 as stored RGB
    struct Expect {
        QColor fill;
        QColor outline;
        QColor caption;
    };
    // In the order of kStates. Hot and pressed share fill and outline, so only the caption colour
    // tells them apart; the pressed caption keeps its default white.
    const Expect expected[] = {
        { Qt::white, Qt::black, Qt::black },
        { highlight, highlight, Qt::yellow },
        { highlight, highlight, Qt::white },
        { Qt::white, Qt::black, Qt::green },
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kStateNames[i]);
        // Near the right edge, away from the caption and from the points sampled below.
        Drive(kStates[i], { 70, 15 });
        const QImage shot = Shot(QStringLiteral("dexbutton-shape-%1").arg(kStateNames[i]));
        EXPECT_TRUE(Button->HasStateImages());
        EXPECT_TRUE(Near(PixelAt(shot, { 6, 15 }), expected[i].fill)) << PixelAt(shot, { 6, 15 }).name().toStdString();
        EXPECT_TRUE(Near(PixelAt(shot, { 40, 0.5 }), expected[i].outline, 40));
        // In the button's own coordinates this is 25 to 55 across and 5 to 25 down, around the
        // centred caption. Glyph edges are blended and their shapes depend on the platform font,
        // so a few matching pixels are enough.
        EXPECT_GT(CountNear(shot, QRectF(QPointF(10 + 25, 10 + 5), QSizeF(30, 20)), expected[i].caption), 4)
            << "the caption is drawn in the state's colour";
        if (kStates[i] == TDexButtonState::Pressed)
            Release(Away);
    }
    // The low byte is red, so 0xFFFF00 has full blue and green and no red: cyan, which the filled
    // face must show at the end.
    Button->Colors()->SetBackColor(0xFFFF00);
    EXPECT_FALSE(Button->HasStateImages()) << "a colour change drops the faces";
    Button->SetFill(true);
    Drive(TDexButtonState::Normal, {});
    EXPECT_TRUE(Near(PixelAt(Shot(QStringLiteral("dexbutton-shape-filled")), { 6, 15 }), Qt::cyan));
}

TEST_F(DexButtonOnScreen, GlyphBesideTheCaptionMovesWhenPressed)
{
    auto frames = Strip(2, 20, 20);
    frames->CreateFrames(2, true);
    Button->Glyph()->SetDEX(std::move(frames));
    Button->SetGlyphLayout(TPicButtonLayout::blLeft);
    Button->SetText(QStringLiteral("Go"));
    Button->SetBounds(10, 10, 100, 30);
    EXPECT_EQ(Button->size(), QSize(100, 30)) << "only a two-picture button takes the glyph's size";
    // The glyph sits at x = margin + 2, centred vertically: 6 ... 26, 5 ... 25.
    Drive(TDexButtonState::Normal, {});
    QImage shot = Shot(QStringLiteral("dexbutton-left-normal"));
    // The pair of points brackets the glyph's left edge at 6: x = 7 is inside, x = 5 is not.
    EXPECT_TRUE(Near(PixelAt(shot, { 7, 6 }), Qt::red));
    EXPECT_FALSE(Near(PixelAt(shot, { 5, 6 }), Qt::red));
    // The pointer presses beside the glyph, since the whole button reacts and not just the
    // picture. The glyph then covers 7 to 27 across and 6 to 26 down, so x = 6 must be free of it.
    Drive(TDexButtonState::Pressed, { 90, 15 });
    shot = Shot(QStringLiteral("dexbutton-left-pressed"));
    EXPECT_TRUE(Near(PixelAt(shot, { 8, 7 }), Qt::green)) << "pressed: glyph 1, one unit down and right";
    EXPECT_FALSE(Near(PixelAt(shot, { 6, 15 }), Qt::green));
    Release(At({ 90, 15 }));
    EXPECT_EQ(Clicks, 1);
}

TEST_F(DexButtonOnScreen, ImageListChangesReachTheButtonsThatUseIt)
{
    ListA.SetCount(4);
    auto strip = Strip(4, 20, 20);
    ListA.AssignDib(strip.get());
    ListB.AssignDib(strip.get());
    Button->SetImage(&ListA);
    // Host owns this second button. With a caption and a side layout it keeps its given size,
    // while Button follows the size of its glyph; one list change therefore has to treat the two
    // differently.
    auto* captioned = new TDexButton(&Host);
    captioned->SetBounds(150, 10, 100, 30);
    captioned->SetGlyphLayout(TPicButtonLayout::blLeft);
    captioned->SetText(QStringLiteral("Aa"));
    captioned->SetImage(&ListA);
    captioned->show();
    // Painting the window builds the captioned button's faces; without that there would be nothing
    // for a list change to drop.
    Shot(QStringLiteral("dexbutton-list-before"));
    ASSERT_TRUE(captioned->HasStateImages());

    // Larger cells in shifted colours: cell 0 is now kCells[4], cyan, and 120 pixels by 4 make
    // cells 30 wide.
    const auto other = Strip(4, 30, 30, 4);
    ListB.AssignDib(other.get());
    EXPECT_TRUE(captioned->HasStateImages()) << "a message from another list changes nothing";
    EXPECT_EQ(Button->size(), QSize(20, 20));

    ListA.AssignDib(other.get());
    // Checked before the next shot, which would build the faces again and hide that they were
    // dropped.
    EXPECT_FALSE(captioned->HasStateImages());
    EXPECT_EQ(Button->size(), QSize(30, 30)) << "the glyph step sized the button to the new cells";
    EXPECT_EQ(captioned->size(), QSize(100, 30));
    Drive(TDexButtonState::Normal, {});
    const QImage shot = Shot(QStringLiteral("dexbutton-list-after"));
    // The point lies outside the old 20 x 20 size, so the colour can only come from the new,
    // larger cell.
    EXPECT_TRUE(Near(PixelAt(shot, { 25, 25 }), kCells[4]));

    // A list that goes is forgotten; the button still paints and clicks.
    {
        auto* gone = new TDEXImage;
        gone->AssignDib(other.get());
        Button->SetImage(gone);
        // Deleted while the button still refers to it. The button has to drop its pointer, or the
        // paint and the click that follow would use a destroyed list.
        delete gone;
    }
    EXPECT_EQ(Button->Image(), nullptr);
    Shot(QStringLiteral("dexbutton-list-gone"));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At({ 5, 5 }));
    EXPECT_EQ(Clicks, 1);
}

TEST_F(DexButtonOnScreen, DamagedDataLeavesTheButtonEmptyAndUsable)
{
    const auto strip = Strip(1, 24, 16);
    const QByteArray good = strip->SaveDexToBytes(100);
    ASSERT_FALSE(good.isEmpty());
    QByteArray bytes = good;
    QBuffer valid(&bytes);
    ASSERT_TRUE(valid.open(QIODevice::ReadOnly));
    // A good stream first, so that the first damaged one meets a filled glyph: the failed read
    // must empty it, not leave the old picture, while the button keeps the 24 x 16 it took from
    // it.
    ASSERT_TRUE(Button->Glyph()->ReadData(valid));
    EXPECT_EQ(Button->size(), QSize(24, 16));

    struct Case {
        const char* name;
        QByteArray data;
    };
    QByteArray badMagic = good;
    // XOR with a value other than zero changes the byte whatever it was, so the magic is certain
    // to be wrong.
    badMagic[0] = char(badMagic[0] ^ 0x5A);
    const Case cases[] = {
        { "cut in half", good.left(good.size() / 2) },
        { "wrong magic", badMagic },
        { "empty", QByteArray() },
    };
    Button->SetText(QStringLiteral("OK"));
    int clicks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QBuffer works on the array it is given, so the case's constant data is copied to a local
        // that lives as long as the buffer.
        QByteArray data = c.data;
        QBuffer in(&data);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_FALSE(Button->Glyph()->ReadData(in));
        EXPECT_TRUE(Button->Glyph()->Empty());
        EXPECT_EQ(Button->GlyphCount(), 1);
        EXPECT_EQ(Button->size(), QSize(24, 16)) << "an empty glyph does not shrink the button";
        Drive(TDexButtonState::Normal, {});
        const QImage shot = Shot(QStringLiteral("dexbutton-damaged"));
        // With the glyph empty the button falls back to its drawn shape; the point is on the top
        // outline, half a unit down.
        EXPECT_TRUE(Near(PixelAt(shot, { 12, 0.5 }), Qt::black, 40)) << "the shape is drawn instead";
        QTest::mouseClick(Window(), Qt::LeftButton, {}, At({ 12, 8 }));
        // The expected total grows by one per case, so a click that is lost or doubled shows up in
        // the case where it happens.
        EXPECT_EQ(Clicks, ++clicks);
    }
}

TEST_F(DexButtonOnScreen, StayPressedButtonsOfAGroupGoDownOneAtATime)
{
    Button->SetBounds(10, 10, 40, 25);
    // Both buttons are children of Host; the group is found through the name they share, set in
    // the loop below.
    auto* second = new TDexButton(&Host);
    second->SetBounds(60, 10, 40, 25);
    second->show();
    int secondClicks = 0;
    second->OnClick = [&](TControl*) { ++secondClicks; };
    for (TDexButton* b : { Button, second }) {
        b->SetStaysPressed(true);
        b->SetGroupName(QStringLiteral("tools"));
    }
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At({ 20, 12 }));
    EXPECT_TRUE(Button->IsPressed());
    EXPECT_EQ(Clicks, 1);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At({ 20, 12 }));
    EXPECT_TRUE(Button->IsPressed()) << "a press on a button that is down is ignored";
    EXPECT_EQ(Clicks, 1);
    // At counts from the first button's corner, so 70 is x = 80 in the window, inside the second
    // button's 60 to 100. Pressing it lets the first one up.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At({ 70, 12 }));
    EXPECT_TRUE(second->IsPressed());
    EXPECT_FALSE(Button->IsPressed());
    EXPECT_EQ(secondClicks, 1);
    // From code even the last pressed button of a group can be let up, which a press on it cannot
    // do. The group is then left with none down.
    second->SetIsPressed(false);
    EXPECT_FALSE(second->IsPressed());
    EXPECT_EQ(secondClicks, 1) << "setting IsPressed runs no click";
}

TEST_F(DexButtonOnScreen, AStayPressedButtonWithoutAGroupIsAToggle)
{
    Button->SetBounds(10, 10, 40, 25);
    Button->SetStaysPressed(true);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At({ 20, 12 }));
    EXPECT_TRUE(Button->IsPressed());
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At({ 20, 12 }));
    EXPECT_FALSE(Button->IsPressed()) << "the second press lets it up";
    // Letting the button up is a click as much as pressing it down; a handler that needs the
    // direction has to read IsPressed.
    EXPECT_EQ(Clicks, 2);
}

// Qt makes the double click itself from two quick presses at one spot.
TEST_F(DexButtonOnScreen, AQuickSecondClickStillClicks)
{
    Button->SetBounds(10, 10, 40, 25);
    // mouseDClick sends press, release, press, release. With no double-click handler, both presses
    // count as ordinary clicks.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At({ 20, 12 }));
    EXPECT_EQ(Clicks, 2) << "a button with no double-click handler";
    EXPECT_FALSE(Button->IsPressed());

    Button->SetStaysPressed(true);
    // The wait of 500 ms before the first press keeps this pair apart from the clicks before it.
    // Two toggles end where they began, and Clicks goes from 2 to 4.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At({ 20, 12 }), 500);
    EXPECT_FALSE(Button->IsPressed()) << "a toggle goes down and up again, once per press";
    EXPECT_EQ(Clicks, 4);

    int doubles = 0;
    Button->SetStaysPressed(false);
    Button->OnDblClick = [&doubles](TControl*) { ++doubles; };
    // With OnDblClick set, the first press clicks and the second goes to the double-click handler:
    // Clicks rises by one, from 4 to 5, and doubles becomes 1.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At({ 20, 12 }), 500);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(Clicks, 5) << "a button that takes double clicks clicks once";
}

TEST_F(DexButtonOnScreen, AHeldButtonIsDownOnlyWhileThePointerIsOverIt)
{
    Button->SetBounds(10, 10, 40, 25);
    QTest::mousePress(Window(), Qt::LeftButton, {}, At({ 20, 12 }));
    EXPECT_TRUE(Button->IsPressed());
    // x = 80 is past the button's width of 40. The press is still held, so IsTouchedDown stays
    // true, while IsPressed follows whether the pointer is over the button.
    QTest::mouseMove(Window(), At({ 80, 12 }));
    EXPECT_FALSE(Button->IsPressed());
    EXPECT_TRUE(Button->IsTouchedDown());
    QTest::mouseMove(Window(), At({ 30, 12 }));
    EXPECT_TRUE(Button->IsPressed());
    // Moves out again before the release. Where the button is let go decides: having been over it
    // in between gives no click.
    QTest::mouseMove(Window(), At({ 80, 12 }));
    Release(At({ 80, 12 }));
    EXPECT_FALSE(Button->IsPressed());
    EXPECT_EQ(Clicks, 0);
}

TEST(DexButton, SettersKeepTheirLimits)
{
    TDexButton b;
    EXPECT_EQ(b.size(), QSize(64, 25));
    EXPECT_EQ(b.DisabledOpacity(), 1.0f);
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<double()> get;
        double want;
    };
    // The cases run in order on one button and build on each other: the own glyph's scale is 5
    // because the case before has just set the button's scale to 7, limited to 5. Reordering them
    // would break that one.
    const Case cases[] = {
        { "outline width 0 becomes 1", [&] { b.SetOutlineWidth(0); }, [&] { return b.OutlineWidth(); }, 1 },
        { "outline width 9 becomes 6", [&] { b.SetOutlineWidth(9); }, [&] { return b.OutlineWidth(); }, 6 },
        { "glyph scale 0.5 becomes 1", [&] { b.SetGlyphScale(0.5f); }, [&] { return b.GlyphScale(); }, 1 },
        { "glyph scale 7 becomes 5", [&] { b.SetGlyphScale(7); }, [&] { return b.GlyphScale(); }, 5 },
        { "the own glyph follows the scale", [&] {}, [&] { return b.Glyph()->Scale(); }, 5 },
        { "a negative margin becomes 0", [&] { b.SetGlyphMargin(-3); }, [&] { return b.GlyphMargin(); }, 0 },
        { "a glyph count below 1 becomes 1", [&] { b.SetGlyphCount(0); }, [&] { return b.GlyphCount(); }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_DOUBLE_EQ(c.get(), c.want);
    }
    // The size was still the default 64 x 25, so the shorter side, 25, is used for both.
    b.SetCircleShape(true);
    EXPECT_EQ(b.size(), QSize(25, 25)) << "a circle is a square of the smaller side";
}

TEST(DexButton, ColorSettingsReportEachChangeOnce)
{
    TDexButtonColorSettings colors;
    EXPECT_EQ(colors.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(colors.HighlightColor(), 0xC00000u);
    EXPECT_EQ(colors.TextHot(), 0xE00000u);
    EXPECT_EQ(colors.TextDisabled(), 0xC0C0C0u);
    int changes = 0;
    colors.OnChanged = [&](TDexButtonColorSettings*) { ++changes; };
    colors.SetTextNormal(0x123456);
    colors.SetTextNormal(0x123456);
    EXPECT_EQ(changes, 1) << "an equal value is no change";
    TDexButtonColorSettings other;
    other.SetBackColor(1);
    other.SetOutlineColor(2);
    // Three values change here, the back, outline and normal text colours, yet the handler runs
    // once: Assign reports after copying, not per value.
    colors.Assign(other);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(colors.BackColor(), 1u);
    // Values the source left at their defaults are copied too, so the 0x123456 set earlier is
    // overwritten with 0.
    EXPECT_EQ(colors.TextNormal(), 0u);
}

// Bitmap-font captions ------------------------------------------------------------------------

namespace {

// A fixed-width face: every glyph an 8 x 12 cell whose ink is solid but for the last column.
constexpr int kCellW = 8;
constexpr int kCellH = 12;
const QString kFace = QStringLiteral("Button Test");

// The ink is 7 of the cell's 8 columns, which leaves a blank column between neighbouring glyphs.
// The face is made in size 20 and carries the name the test asks for.
QByteArray FixedFontBytes()
{
    return fixed_font::GridFontBytes(kFace, 20, kCellW, kCellH, 10, QRect(0, 0, kCellW - 1, kCellH));
}

} // namespace

TEST_F(DexButtonOnScreen, BitmapFontCaptionsComeFromTheFontManager)
{
    // The package holds just the regular face of size 20, so the caption below must be asked for
    // in a size that leads to it.
    const fixed_font::TRegisteredFonts fonts(
        { { QStringLiteral("button.dfp"), BuildDibFontPackage(kFace, { { 20, false, false, FixedFontBytes() } }) } });

    Button->SetBounds(10, 10, 64, 25);
    Button->SetUseDibFont(true);
    TButtonTextSettings font;
    font.Family = kFace;
    font.Size = 10; // 20 pixels in the faces at twice the resolution
    Button->SetTextSettings(font);
    Button->Colors()->SetTextNormal(0x0000FF); // red
    Button->SetText(QStringLiteral("AB"));
    Drive(TDexButtonState::Normal, {});
    const QImage shot = Shot(QStringLiteral("dexbutton-dibfont"));
    // Two cells of 8 pixels at scale 2 are 8 units wide, centred in 64: "A" inks 28 ... 31.5 and
    // "B" 32 ... 35.5.
    for (double x : { 28.5, 30.5, 33.5 })
        EXPECT_TRUE(Near(PixelAt(shot, { x, 12.5 }), Qt::red)) << x;
    // Points on either side of the two cells, which cover 28 to 36; red here would mean that the
    // caption is misplaced or drawn wider.
    for (double x : { 26.5, 37.5 })
        EXPECT_TRUE(Near(PixelAt(shot, { x, 12.5 }), Qt::white)) << x;

    // A face the manager lacks is drawn with the platform font.
    font.Family = QStringLiteral("No Such Face");
    Button->SetTextSettings(font);
    // The platform font's glyph places are not known in advance, so this counts red pixels in an
    // area around the caption instead of sampling fixed points.
    EXPECT_GT(CountNear(Shot(QStringLiteral("dexbutton-dibfont-fallback")), QRectF(20, 12, 50, 21), Qt::red), 4);
}

TEST_F(DexButtonOnScreen, OwnerDrawAndPaintingHandlersTakeTheFace)
{
    Button->SetText(QStringLiteral("x"));
    Button->SetOwnerDraw(true);
    // Records the state number of each call: 0 normal, 1 pressed, 2 disabled, 3 hot, the numbering
    // the glyphs have.
    std::vector<int> states;
    Button->OnDrawItem = [&](TDexButton* sender, QPainter& canvas, std::uint8_t state) {
        EXPECT_EQ(sender, Button);
        states.push_back(state);
        canvas.fillRect(QRect(0, 0, 20, 20), state == 3 ? Qt::magenta : Qt::cyan);
    };
    Drive(TDexButtonState::Normal, {});
    QImage shot = Shot(QStringLiteral("dexbutton-ownerdraw"));
    // One paint makes the four faces together and keeps them, so the handler runs once per state
    // and not once per paint. Cyan below shows that the normal face was chosen, as hot is filled
    // magenta.
    EXPECT_EQ(states, (std::vector<int> { 0, 1, 3, 2 })) << "faces are made normal, pressed, hot, disabled";
    EXPECT_TRUE(Near(PixelAt(shot, { 4, 4 }), Qt::cyan));
    EXPECT_TRUE(Near(PixelAt(shot, { 30, 4 }), Qt::white)) << "nothing else is drawn";

    int painted = 0;
    Button->OnPainting = [&](TControl*, QPainter& p, const QRectF& r) {
        ++painted;
        p.fillRect(r, Qt::darkGreen);
    };
    // This only asks for a repaint; the grab inside Shot does the painting. Either may call the
    // handler, so at least one call is expected, not an exact number.
    Button->update();
    shot = Shot(QStringLiteral("dexbutton-painting"));
    EXPECT_GE(painted, 1);
    EXPECT_TRUE(Near(PixelAt(shot, { 4, 4 }), Qt::darkGreen));
}
