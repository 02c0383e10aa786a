// The animated button on screen: frames advancing on its timer by loop style (manual clock), the
// pressed and normal ranges, clamping to the image's frames, stopping, its size from the image,
// what it paints, an image that goes away, and copying one button into another.
#include "controls/AnimateButton.h"

#include "UiTestSupport.h"

#include "controls/DEXImage.h"
#include "imaging/DibObject.h"
#include "platform/ui/Clock.h"

#include <QPainter>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Steps of 45 degrees give eight different hues, from 0 to 315. Frame 8 would look like frame 0
// again, so an image of more than eight frames could not be told apart by colour.
QRgb CellColor(int i) { return QColor::fromHsv((i * 45) % 360, 255, 255).rgb(); }

// An image list of `frames` frames of 20 x 20, frame i in CellColor(i).
std::unique_ptr<TDEXImage> Frames(int frames)
{
    QImage image(frames * 20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (int i = 0; i < frames; ++i)
        p.fillRect(i * 20, 0, 20, 20, QColor(CellColor(i)));
    // The painter is ended before the strip is handed on, so the image has no open painter while
    // the bitmap object takes it over.
    p.end();
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image);
    dib->CreateFrames(frames, true);
    auto list = std::make_unique<TDEXImage>();
    // The list takes over the bitmap object, and dib is empty afterwards. The caller in turn owns
    // the list.
    list->DEXBitmap()->SetDEX(std::move(dib));
    return list;
}

// Time stands still unless a test advances it, so each frame change happens at a known moment. The
// button is not shown here: the timer works without a window on screen, and a test that needs
// mouse events shows the form itself.
class AnimateButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime(QTime(12, 0));
        Form.resize(200, 200);
        Image = Frames(8);
        Button = new TAnimateButton(&Form);
        Button->SetPosition(QPointF(30, 40));
        // The button gets a plain pointer and the fixture keeps ownership, which lets a test
        // destroy the image while the button still uses it.
        Button->SetImage(Image.get());
        Button->OnAnimationEnd = [this](TAnimateButton*) { ++Ends; };
    }
    void TearDown() override { TClock::UseRealTime(); }

    // The frame after each of `ticks` intervals, the first entry before any.
    std::vector<int> Play(int interval, int ticks)
    {
        // The result has one entry more than there are ticks, as the frame before the first tick
        // is included.
        std::vector<int> frames { Button->FrameIndex() };
        for (int i = 0; i < ticks; ++i) {
            TClock::Advance(interval);
            frames.push_back(Button->FrameIndex());
        }
        return frames;
    }

    // The colour at the middle of the button, 0xAARRGGBB; the button alone, without a background.
    QRgb Shown()
    {
        QImage image(Button->size(), QImage::Format_ARGB32_Premultiplied);
        // With no render flags, neither a window background nor child widgets are drawn. Where the
        // button paints nothing the pixel keeps alpha 0, which is how the tests recognise an empty
        // button.
        image.fill(Qt::transparent);
        Button->render(&image, QPoint(), QRegion(), {});
        SaveShot(image, "animate-button");
        return image.pixel(10, 10);
    }

    QWidget Form;
    // Declared after Form and so destroyed before it: at the end of a test the image goes first,
    // while the button is still alive as a child of the form.
    std::unique_ptr<TDEXImage> Image;
    TAnimateButton* Button { nullptr };
    int Ends { 0 };
};

} // namespace

TEST_F(AnimateButtonTest, FramesAdvanceOnTheTimerByLoopStyle)
{
    struct Case {
        const char* name;
        int from, to, interval;
        TAnimateButtonSpriteStyle style;
        std::vector<int> frames;
        int ends;
    };
    // A start above the end plays downwards. With the return style an end frame is not repeated at
    // the turn: 0 to 3 goes 2, 3, 2 and later 1, 0, 1. With the once style the extra entries show
    // that the last frame stays, and that the end is reported a single time however long the clock
    // runs on.
    const Case cases[] = {
        { "return shows each end once a pass", 0, 3, 30, abssReturn, { 0, 1, 2, 3, 2, 1, 0, 1, 2 }, 0 },
        { "return backwards", 6, 4, 25, abssReturn, { 6, 5, 4, 5, 6, 5, 4 }, 0 },
        { "cycle backwards", 5, 2, 40, abssCycle, { 5, 4, 3, 2, 5, 4, 3, 2, 5 }, 0 },
        { "cycle", 1, 3, 10, abssCycle, { 1, 2, 3, 1, 2, 3 }, 0 },
        { "once stops on the last frame", 0, 3, 30, abssOnce, { 0, 1, 2, 3, 3, 3, 3 }, 1 },
        { "once backwards", 3, 1, 50, abssOnce, { 3, 2, 1, 1, 1 }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A range that is already running is not started again, so the previous case is stopped
        // first. Its end events are dropped from the count as well.
        Button->StopAnimation();
        Ends = 0;
        Button->Animate(c.from, c.to, c.interval, c.style);
        EXPECT_EQ(Button->Timer().Interval(), c.interval);
        EXPECT_TRUE(Button->Timer().Enabled());
        std::vector<int> frames { Button->FrameIndex() };
        TClock::Advance(c.interval / 2);
        EXPECT_EQ(Button->FrameIndex(), c.from) << "half an interval moves nothing";
        // The rest of the interval, not a second half: for 25 the two steps are 12 and 13, which
        // add up exactly to the first tick.
        TClock::Advance(c.interval - c.interval / 2);
        frames.push_back(Button->FrameIndex());
        while (frames.size() < c.frames.size()) {
            TClock::Advance(c.interval);
            frames.push_back(Button->FrameIndex());
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(Ends, c.ends);
        // A finished single pass switches the timer off by itself, while the other two styles keep
        // it running.
        EXPECT_EQ(Button->Timer().Enabled(), c.style != abssOnce);
    }
}

TEST_F(AnimateButtonTest, TheRunningRangeIsNotRestarted)
{
    Button->Animate(0, 3, 30, abssCycle);
    TClock::Advance(60);
    EXPECT_EQ(Button->FrameIndex(), 2);
    // Interval and style differ from the running animation, but the range is the same, and the
    // range decides. To change the speed of a running range it has to be stopped first.
    Button->Animate(0, 3, 10, abssOnce);
    EXPECT_EQ(Button->FrameIndex(), 2) << "the same range goes on, interval and style as they were";
    EXPECT_EQ(Button->Timer().Interval(), 30);
    EXPECT_EQ(Button->SpriteStyle(), abssCycle);

    Button->Animate(4, 4, 30, abssCycle);
    EXPECT_EQ(Button->FrameIndex(), 4);
    EXPECT_FALSE(Button->Timer().Enabled()) << "one frame needs no timer";

    // Stopping also clears the range and the frame to 0, so a following Animate with the old range
    // counts as a new one and starts.
    Button->StopAnimation();
    EXPECT_EQ(Button->FrameIndex(), 0);
    EXPECT_EQ(Button->FrameFrom(), 0);
    EXPECT_EQ(Button->FrameTo(), 0);
    EXPECT_FALSE(Button->Timer().Enabled());
}

TEST_F(AnimateButtonTest, PressPlaysThePressedRangeAndReleaseTheNormalOne)
{
    // The press and release below are sent to the window, so the form has to be on screen first.
    ASSERT_TRUE(ShowAndActivate(&Form));
    TAnimateButtonAnimateInfo normal;
    normal.setStartFrame(0);
    normal.setEndFrame(2);
    normal.setInterval(20);
    normal.setLoopStyle(abssCycle);
    TAnimateButtonAnimateInfo pressed;
    pressed.setStartFrame(5);
    pressed.setEndFrame(7);
    pressed.setInterval(50);
    Button->setStateNormal(normal);
    Button->setStatePressed(pressed);
    EXPECT_EQ(Button->statePressed()->loopStyle(), abssReturn) << "the default style";
    Button->StartAnimation();
    TClock::Advance(20);
    EXPECT_EQ(Button->FrameIndex(), 1);

    const QPoint inside = Button->geometry().center();
    QTest::mousePress(Form.windowHandle(), Qt::LeftButton, {}, inside);
    // The press shows the first pressed frame at once, without a tick, and takes over that state's
    // interval.
    EXPECT_EQ(Button->FrameIndex(), 5);
    EXPECT_EQ(Button->Timer().Interval(), 50);
    TClock::Advance(50);
    EXPECT_EQ(Button->FrameIndex(), 6);
    EXPECT_EQ(Shown(), CellColor(6));
    int clicks = 0;
    Button->OnClick = [&](TControl*) { ++clicks; };
    QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks, 1);
    // The release starts the normal range from its beginning, not from frame 1, where the press
    // had interrupted it.
    EXPECT_EQ(Button->FrameIndex(), 0);
    EXPECT_EQ(Button->Timer().Interval(), 20);
    EXPECT_FALSE(Button->hasFocus()) << "never takes the focus";

    // A pressed range equal to the normal one does not restart it.
    Button->setStatePressed(normal);
    // The tick moves the normal range to frame 1, so that a restart would show: it would put the
    // frame back to 0 at the press or the release. Instead the count goes on to 2.
    TClock::Advance(20);
    EXPECT_EQ(Button->FrameIndex(), 1);
    QTest::mousePress(Form.windowHandle(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(Button->FrameIndex(), 1);
    QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, {}, inside);
    TClock::Advance(20);
    EXPECT_EQ(Button->FrameIndex(), 2);
}

TEST_F(AnimateButtonTest, RangesAndFrameIndexStayWithinTheImage)
{
    // The assignment destroys the eight-frame list while the button still refers to it. The button
    // has to drop that pointer by itself before the new list is set.
    Image = Frames(4);
    Button->SetImage(Image.get());
    // The image has frames 0 to 3, so the end of 9 is cut to 3 and the cycle runs 2, 3, 2, 3.
    Button->Animate(2, 9, 30, abssCycle);
    EXPECT_EQ(Button->FrameFrom(), 2);
    EXPECT_EQ(Button->FrameTo(), 3);
    EXPECT_EQ(Play(30, 3), (std::vector<int> { 2, 3, 2, 3 }));
    Button->Animate(-3, 1, 30, abssCycle);
    EXPECT_EQ(Button->FrameFrom(), 0);
    // The index is held to the image, not to the running range: that is 0 to 1 here, yet 7 becomes
    // 3, the last frame.
    Button->SetFrameIndex(7);
    EXPECT_EQ(Button->FrameIndex(), 3);
    Button->SetFrameIndex(-2);
    EXPECT_EQ(Button->FrameIndex(), 0);
    EXPECT_EQ(Shown(), CellColor(0));
    Button->SetFrameIndex(2);
    EXPECT_EQ(Shown(), CellColor(2));

    // Without an image the range is only kept at 0 or above, and FrameIndex is ignored.
    Button->SetImage(nullptr);
    Button->Animate(6, 9, 30, abssCycle);
    EXPECT_EQ(Button->FrameTo(), 9);
    Button->SetFrameIndex(1);
    // Still 6, the start that Animate set: the request for frame 1 was ignored, as there is no
    // image to hold it to.
    EXPECT_EQ(Button->FrameIndex(), 6);
}

TEST_F(AnimateButtonTest, TheImageSizesTheButtonAndIsForgottenWhenDestroyed)
{
    // The size is that of one frame, 20 x 20, not of the whole strip of 160 x 20. The position
    // stays as set.
    EXPECT_EQ(Button->BoundsRect(), QRectF(30, 40, 20, 20));
    Button->SetFrameIndex(3);
    EXPECT_EQ(Shown(), CellColor(3));
    TDEXImage empty;
    // This list has no frames and no size. The button is given the real image again below, before
    // the local one goes out of scope.
    Button->SetImage(&empty);
    EXPECT_EQ(Button->BoundsRect(), QRectF(30, 40, 20, 20)) << "an image without a size leaves it";
    EXPECT_EQ(qAlpha(Shown()), 0) << "no frames, nothing drawn";
    Button->SetImage(Image.get());
    // Destroying the image has to clear the button's pointer, or the next painting would read
    // freed memory. The frames are counted on without an image, as the animation below shows.
    Image.reset();
    EXPECT_EQ(Button->Image(), nullptr);
    EXPECT_EQ(qAlpha(Shown()), 0);
    Button->Animate(1, 5, 30, abssCycle);
    TClock::Advance(30);
    EXPECT_EQ(Button->FrameIndex(), 2);
}

TEST_F(AnimateButtonTest, AssignToCopiesIntoAnotherAnimatedButton)
{
    TAnimateButtonAnimateInfo pressed;
    pressed.setStartFrame(3);
    pressed.setEndFrame(6);
    pressed.setInterval(70);
    pressed.setLoopStyle(abssOnce);
    Button->setStatePressed(pressed);
    Button->SetOpacity(0.5f);
    Button->setToolTip("hint");
    int clicks = 0;
    Button->OnClick = [&](TControl*) { ++clicks; };

    QWidget other;
    auto* copy = new TAnimateButton(&other);
    // The copy also takes the parent: it moves from the other widget to Form, which owns it from
    // then on.
    Button->AssignTo(copy);
    EXPECT_EQ(copy->parentWidget(), &Form);
    EXPECT_EQ(copy->BoundsRect(), Button->BoundsRect());
    EXPECT_EQ(copy->Image(), Image.get());
    EXPECT_EQ(copy->statePressed()->startFrame(), 3);
    EXPECT_EQ(copy->statePressed()->endFrame(), 6);
    EXPECT_EQ(copy->statePressed()->interval(), 70);
    EXPECT_EQ(copy->statePressed()->loopStyle(), abssOnce);
    EXPECT_NE(copy->statePressed(), Button->statePressed()) << "a copy, not the same object";
    EXPECT_FLOAT_EQ(copy->Opacity(), 0.5f);
    EXPECT_EQ(copy->toolTip(), "hint");
    ASSERT_TRUE(copy->OnClick);
    // The handler is copied, not moved: called through the copy, it raises the same local count.
    copy->OnClick(copy);
    EXPECT_TRUE(copy->OnAnimationEnd);
    EXPECT_EQ(clicks, 1);

    QWidget plain;
    Button->AssignTo(&plain);
    EXPECT_EQ(plain.parentWidget(), nullptr) << "another kind of target is left unchanged";

    TAnimateButtonAnimateInfo info;
    pressed.AssignTo(&info);
    EXPECT_EQ(info.interval(), 70);
    // The call itself is the check: a null target must be passed over without a crash.
    pressed.AssignTo(nullptr);
}
