/*
 * Drives a sliding drawer menu through one full opening and closing on a hand-moved clock.
 * ShowMaster() starts the slide, the clock carries it on, and the shadow beside the menu takes the
 * press that closes it. The four callbacks write to one list, which is compared at the end for
 * order and for repeats.
 */
#include "platform/ui/MultiView.h"

#include "UiTestSupport.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DimLayer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MultiView, SlidesInOverADarkeningShadowAndOutOnAPressBeside)
{
    TClock::UseManualTime();
    QWidget form;
    form.resize(600, 400);
    auto* target = new QWidget(&form);
    target->setGeometry(0, 50, 600, 350);
    TMultiView menu(target);
    menu.SetDrawerWidth(200);
    auto* content = new QWidget();
    menu.SetContent(content);
    std::vector<const char*> events;
    menu.OnStartShowing = [&](TMultiView*) { events.push_back("start showing"); };
    menu.OnShown = [&](TMultiView*) { events.push_back("shown"); };
    menu.OnStartHiding = [&](TMultiView*) { events.push_back("start hiding"); };
    menu.OnHidden = [&](TMultiView*) { events.push_back("hidden"); };
    ASSERT_TRUE(ShowAndActivate(&form));
    EXPECT_TRUE(menu.Shadow()->isHidden());
    EXPECT_EQ(menu.Shadow()->geometry(), target->rect());

    menu.ShowMaster();
    EXPECT_TRUE(menu.IsShowed());
    // Part of the way through the slide only bounds are checked, so the test does not depend on
    // the curve of the movement.
    TClock::Advance(100);
    EXPECT_TRUE(menu.IsSliding());
    EXPECT_LT(menu.x(), 0);
    EXPECT_GT(menu.x(), -200);
    const float midway = menu.Shadow()->Opacity();
    // 100 and 150 make 250, by which the menu must stand at its full width of 200 and the target's
    // height of 350.
    TClock::Advance(150);
    EXPECT_EQ(menu.geometry(), QRect(0, 0, 200, 350));
    EXPECT_EQ(content->geometry(), QRect(0, 0, 200, 350));
    EXPECT_FLOAT_EQ(menu.Shadow()->Opacity(), menu.ShadowOpacity());
    EXPECT_LT(midway, menu.ShadowOpacity());

    // A press on the menu stays there; one beside it on the shadow sends it back.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(menu.IsShowed());
    // x 400 lies to the right of the 200 wide drawer, so the shadow is what gets hit.
    QTest::mouseClick(menu.Shadow(), Qt::LeftButton, {}, QPoint(400, 100));
    EXPECT_FALSE(menu.IsShowed());
    TClock::Advance(250);
    EXPECT_TRUE(menu.Shadow()->isHidden());
    EXPECT_EQ(menu.x(), -200);
    EXPECT_EQ(events, std::vector<const char*>({ "start showing", "shown", "start hiding", "hidden" }));
    // The target's new size is followed.
    target->resize(600, 300);
    // The resize came while the menu was hidden, and the next showing must use the new height.
    menu.ShowMaster();
    TClock::Advance(250);
    EXPECT_EQ(content->height(), 300);
    TClock::UseRealTime();
}

} // namespace
