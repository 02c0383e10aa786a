/*
 * Drives the shared popup manager over a real 400 x 300 window and checks what a user would see:
 * placement, backdrop, glow, focus, scrolling and the slide above an on-screen keyboard. Popups go
 * in through CreateNewPopup and must come out through PopupDestroyed while their owner, the test,
 * still holds them. Between those calls a single scroll area holds the whole stack, and it goes
 * away with the last popup. The manager outlives a single test, so each one empties the stack and
 * the fixture resets the parent. Time is manual, so animations move on only when a test advances
 * the clock.
 */
#include "controls/PopupManager.h"

#include "platform/ui/Clock.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A black 400 x 300 window with a focused line edit; popups are pushed over it.
class PopupStack : public ::testing::Test {
protected:
    // Manual time comes first, so nothing started later runs on the real clock. The window must be
    // shown and active before setFocus, or Before would not really hold the focus that the first
    // test expects to get back.
    void SetUp() override
    {
        TClock::UseManualTime();
        Form.resize(400, 300);
        Form.setAutoFillBackground(true);
        QPalette pal = Form.palette();
        pal.setColor(QPalette::Window, Qt::black);
        Form.setPalette(pal);
        Before = new QLineEdit(&Form);
        Before->setGeometry(10, 10, 120, 24);
        ASSERT_TRUE(ShowAndActivate(&Form));
        Before->setFocus();
        PopupManager()->SetParent(nullptr);
    }
    // No event loop runs between tests, so deferred deletions are delivered here by hand, while
    // Form is still alive.
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TClock::UseRealTime();
    }

    // A popup frame of the given size and alignment, owned by the test.
    std::unique_ptr<QWidget> MakePopup(int w, int h, TAlignLayout align = TAlignLayout::None)
    {
        // The popup starts without a parent and the unique_ptr owns it throughout. While it is on
        // the stack the area's content is its Qt parent too, so PopupDestroyed has to detach it
        // before the area is freed; otherwise both owners would delete it.
        auto popup = std::make_unique<QWidget>();
        popup->resize(w, h);
        SetWidgetAlign(popup.get(), align);
        return popup;
    }

    // dynamic_cast yields null for a null pointer, so a widget with no effect and one with another
    // kind of effect both count as not glowing.
    static bool HasGlow(const QWidget* w) { return dynamic_cast<QGraphicsDropShadowEffect*>(w->graphicsEffect()) != nullptr; }

    QWidget Form;
    QLineEdit* Before { nullptr };
};

} // namespace

TEST_F(PopupStack, PopupsStackAndUnstackInOrderOverOneBackdrop)
{
    TOrvPopupManager* manager = PopupManager();
    auto first = MakePopup(200, 100);
    auto second = MakePopup(150, 80, TAlignLayout::Client);

    manager->CreateNewPopup(first.get());
    // QPointer turns null when the widget is deleted, which lets the last line of this test look
    // at the area after it is gone.
    QPointer<TPopupScrollBox> area = manager->ScrollBox();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->parentWidget(), &Form);
    EXPECT_EQ(area->geometry(), Form.rect());
    EXPECT_TRUE(area->isVisible());
    EXPECT_TRUE(area->hasFocus());
    EXPECT_EQ(first->parentWidget(), area->Content());
    // Centred: (400 - 200) / 2 = 100 across and (300 - 100) / 2 = 100 down.
    EXPECT_EQ(first->geometry(), QRect(100, 100, 200, 100));
    EXPECT_TRUE(HasGlow(first.get()));

    // The backdrop is white at alpha 0xA0 over the black window, outside the popup.
    const QImage shot = Form.grab().toImage();
    SaveShot(shot, QStringLiteral("popup-backdrop"));
    // The grab is in device pixels, so the logical point is scaled by the ratio. Row 250 lies
    // below the popup, which ends at 200.
    const QColor shade = shot.pixelColor(QPoint(20, 250) * shot.devicePixelRatio());
    // White at alpha 160 of 255 over black gives 160 in every channel; the tolerance of 2 allows
    // for rounding in the blend.
    EXPECT_NEAR(shade.red(), 0xA0, 2);
    EXPECT_NEAR(shade.green(), 0xA0, 2);

    manager->CreateNewPopup(second.get());
    EXPECT_EQ(manager->ScrollBox(), area.data()) << "one area for the whole stack";
    EXPECT_EQ(manager->Count(), 2);
    EXPECT_EQ(manager->Current(), second.get());
    EXPECT_TRUE(first->isHidden());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->geometry(), QRect(0, 0, 400, 300)) << "a client popup fills the area";
    EXPECT_TRUE(HasGlow(second.get()));
    EXPECT_FALSE(HasGlow(first.get())) << "the glow moves to the top popup";
    EXPECT_EQ(WidgetAlign(second.get()), TAlignLayout::None) << "the popup's own alignment is reset";

    manager->PopupDestroyed(second.get());
    EXPECT_EQ(manager->Count(), 1);
    EXPECT_EQ(manager->Current(), first.get());
    EXPECT_EQ(second->parentWidget(), nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->geometry(), QRect(100, 100, 200, 100)) << "placed again by its own alignment";
    EXPECT_TRUE(HasGlow(first.get()));
    EXPECT_EQ(area->parentWidget(), &Form);
    EXPECT_TRUE(area->isVisible());

    manager->PopupDestroyed(first.get());
    EXPECT_EQ(manager->Count(), 0);
    EXPECT_EQ(manager->ScrollBox(), nullptr);
    EXPECT_TRUE(Before->hasFocus()) << "the focus goes back to where it was before the first push";
    // The deletion is only posted, so it has to be delivered before the pointer can be seen to
    // clear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(area) << "the area is freed with the last popup";
}

TEST_F(PopupStack, TheTopPopupIsPlacedByItsAlignment)
{
    struct Case {
        const char* name;
        TAlignLayout align;
        QSize size;
        QRect placed;
        QPoint maxScroll;
    };
    // Two pairs of names give the same result. VertCenter and Horizontal stretch the width to 400
    // and centre the height: (300 - 100) / 2 = 100. HorzCenter and Vertical stretch the height to
    // 300 and centre the width. A popup larger than the area starts at 0 instead of a negative
    // offset, and the excess becomes scroll range: 500 - 300 = 200 for the tall one.
    const Case cases[] = {
        { "client", TAlignLayout::Client, { 200, 100 }, { 0, 0, 400, 300 }, { 0, 0 } },
        { "contents", TAlignLayout::Contents, { 200, 100 }, { 0, 0, 400, 300 }, { 0, 0 } },
        { "vertical centre", TAlignLayout::VertCenter, { 200, 100 }, { 0, 100, 400, 100 }, { 0, 0 } },
        { "horizontal", TAlignLayout::Horizontal, { 200, 100 }, { 0, 100, 400, 100 }, { 0, 0 } },
        { "horizontal centre", TAlignLayout::HorzCenter, { 200, 100 }, { 100, 0, 200, 300 }, { 0, 0 } },
        { "vertical", TAlignLayout::Vertical, { 200, 100 }, { 100, 0, 200, 300 }, { 0, 0 } },
        { "tall vertical centre", TAlignLayout::VertCenter, { 200, 500 }, { 0, 0, 400, 500 }, { 0, 200 } },
        { "none", TAlignLayout::None, { 200, 100 }, { 100, 100, 200, 100 }, { 0, 0 } },
        { "none, larger than the area", TAlignLayout::None, { 500, 400 }, { 0, 0, 500, 400 }, { 100, 100 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = MakePopup(c.size.width(), c.size.height(), c.align);
        PopupManager()->CreateNewPopup(popup.get());
        TPopupScrollBox* area = PopupManager()->ScrollBox();
        ASSERT_TRUE(area);
        EXPECT_EQ(popup->geometry(), c.placed);
        // QRect::right() is left + width - 1, hence the + 1. The content is measured from the
        // area's origin, so the gap before a centred popup counts: 100 + 200 = 300 wide in the
        // "none" case.
        EXPECT_EQ(area->ContentSize(), QSize(c.placed.right() + 1, c.placed.bottom() + 1));
        EXPECT_EQ(area->MaxPosition(), c.maxScroll);
        // The popup dies at the end of this pass, so it leaves the stack first; the next case then
        // starts from an empty one.
        PopupManager()->PopupDestroyed(popup.get());
    }
}

TEST_F(PopupStack, AnAreaSmallerThanItsPopupScrollsBothWaysByTheWheel)
{
    auto popup = MakePopup(500, 400);
    PopupManager()->CreateNewPopup(popup.get());
    TPopupScrollBox* area = PopupManager()->ScrollBox();

    // One wheel notch is 120 units and scrolls 60 pixels here. The sideways event below carries
    // four notches, which would be 240 pixels, but the range is only 500 - 400 = 100.
    QWheelEvent down(QPointF(200, 150), area->mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area, &down);
    EXPECT_EQ(area->ViewportPosition(), QPoint(0, 60));
    QWheelEvent right(QPointF(200, 150), area->mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(-480, 0), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area, &right);
    EXPECT_EQ(area->ViewportPosition(), QPoint(100, 60)) << "held at the content's end";
    EXPECT_EQ(popup->mapTo(&Form, QPoint(0, 0)), QPoint(-100, -60));

    PopupManager()->PopupDestroyed(popup.get());
}

TEST_F(PopupStack, NotifyResizeFitsAnOpenAreaAndIgnoresNone)
{
    // With no popup open there is nothing to fit, and the call must not create an area.
    PopupManager()->NotifyResize();
    EXPECT_EQ(PopupManager()->ScrollBox(), nullptr);

    auto popup = MakePopup(200, 100);
    PopupManager()->CreateNewPopup(popup.get());
    Form.resize(600, 500);
    PopupManager()->NotifyResize();
    EXPECT_EQ(PopupManager()->ScrollBox()->geometry(), QRect(0, 0, 600, 500));
    EXPECT_EQ(popup->geometry(), QRect(200, 200, 200, 100)) << "centred again";
    PopupManager()->PopupDestroyed(popup.get());
}

TEST_F(PopupStack, TheGivenParentHoldsTheArea)
{
    auto* content = new QWidget(&Form);
    content->setGeometry(0, 40, 400, 260);
    content->show();
    PopupManager()->SetParent(content);
    auto popup = MakePopup(100, 60);
    PopupManager()->CreateNewPopup(popup.get());
    EXPECT_EQ(PopupManager()->ScrollBox()->parentWidget(), content);
    // The area's geometry is in its parent's coordinates, so content's offset of 40 does not
    // appear; the popup is centred in 260 rows: (260 - 60) / 2 = 100.
    EXPECT_EQ(PopupManager()->ScrollBox()->geometry(), QRect(0, 0, 400, 260));
    EXPECT_EQ(popup->geometry(), QRect(150, 100, 100, 60));
    PopupManager()->PopupDestroyed(popup.get());
    PopupManager()->SetParent(nullptr);
}

TEST_F(PopupStack, ControlsOffTheStackAreDetachedAndTheStackStays)
{
    auto popup = MakePopup(200, 100);
    auto* stranger = new QWidget(&Form);
    // The stranger loses its parent further down, and then nothing in Qt would delete it. While it
    // is still a child of Form this is fine too: the local goes before the fixture, and a dying
    // widget removes itself from its parent.
    std::unique_ptr<QWidget> ownStranger(stranger);

    // No area yet: nothing to detach, nothing to remove.
    PopupManager()->PopupDestroyed(stranger);
    EXPECT_EQ(stranger->parentWidget(), &Form);
    EXPECT_EQ(PopupManager()->Count(), 0);

    PopupManager()->CreateNewPopup(popup.get());
    PopupManager()->PopupDestroyed(stranger);
    EXPECT_EQ(stranger->parentWidget(), nullptr);
    EXPECT_EQ(PopupManager()->Count(), 1);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(PopupManager()->ScrollBox()->isVisible());

    // A popup destroyed before the stack hears of it is dropped without being touched.
    auto gone = MakePopup(50, 50);
    // Kept only to name the entry: after reset() the pointer may be compared but never
    // dereferenced.
    QWidget* goneAddress = gone.get();
    PopupManager()->CreateNewPopup(gone.get());
    gone.reset();
    PopupManager()->PopupDestroyed(goneAddress);
    EXPECT_EQ(PopupManager()->Count(), 1);
    EXPECT_EQ(PopupManager()->Current(), popup.get());
    EXPECT_TRUE(popup->isVisible());

    PopupManager()->PopupDestroyed(popup.get());
    EXPECT_EQ(PopupManager()->ScrollBox(), nullptr);
}

TEST_F(PopupStack, TheKeyboardMessageScrollsTheFocusedControlAboveTheKeyboard)
{
    auto popup = MakePopup(200, 100);
    auto* edit = new QLineEdit(popup.get());
    edit->setGeometry(10, 60, 180, 30);
    PopupManager()->CreateNewPopup(popup.get());
    edit->setFocus();
    TPopupScrollBox* area = PopupManager()->ScrollBox();
    // Keyboard bounds are screen coordinates, so rectangles given in the window are moved by this
    // origin.
    const QPoint origin = Form.mapToGlobal(QPoint(0, 0));

    // The edit's bottom is at 190 in the window; a keyboard from 250 down leaves it alone.
    const auto send = [](bool shown, const QRect& bounds) {
        TMessageManager::DefaultManager().SendMessage(nullptr, TOrvKeyboardMessage(shown, bounds));
    };
    send(true, QRect(origin + QPoint(0, 250), QSize(400, 50)));
    TClock::Advance(250);
    EXPECT_EQ(area->ViewportPosition(), QPoint(0, 0));

    const QRect keyboard(origin + QPoint(0, 150), QSize(400, 150));
    send(true, keyboard);
    TClock::Advance(100);
    EXPECT_GT(area->ViewportPosition().y(), 0);
    EXPECT_LT(area->ViewportPosition().y(), 44) << "the content slides up";
    TClock::Advance(150);
    // The edit's bottom is at 100 + 60 + 30 = 190 and the keyboard's top at 150, so 190 - 150 + 4
    // = 44. The slide has ended by 100 + 150 = 250 ms.
    EXPECT_EQ(area->ViewportPosition(), QPoint(0, 44)) << "overlap 40 and a gap of 4";
    // The content grows to 300 + 44 rows, as a 300-row area could not otherwise scroll as far as
    // 44.
    EXPECT_EQ(area->ContentSize(), QSize(400, 344));
    EXPECT_LE(edit->mapToGlobal(QPoint(0, edit->height())).y(), keyboard.top() - 4);

    send(false, QRect());
    TClock::Advance(250);
    EXPECT_EQ(area->ViewportPosition(), QPoint(0, 0));
    EXPECT_EQ(area->ContentSize(), QSize(300, 200)) << "the popup's own extent again";

    PopupManager()->PopupDestroyed(popup.get());
}
