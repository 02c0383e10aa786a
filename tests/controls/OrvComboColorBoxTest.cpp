// The colour combo box on screen: its change events, the drop-down opened by a click and closed
// again, a colour picked in the panel reaching the control and the list of previous colours, the
// colour dialog opened for more colours, its data links and its swatch and background painting.
#include "controls/OrvComboColorBox.h"

#include "UiTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/ColorCtrls.h"
#include "controls/ColorEditor.h"
#include "controls/ColorSelectorFrm.h"
#include "controls/CustomPopup.h"
#include "controls/DexButton.h"
#include "platform/ui/Clock.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Gives each test a visible window with one combo box and counts its change events. Host owns the
// box, so a test may delete the box early, as Qt then takes it off its parent's list.
class ComboColorBoxOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.resize(400, 300);
        Box = new TOrvComboColorBox(&Host);
        Box->SetBounds(20, 20, 80, 22);
        // Captures the fixture and not the pointer, so the sender is compared with whatever Box
        // holds when the event fires.
        Box->OnChange = [this](TOrvComboColorBox* sender) {
            EXPECT_EQ(sender, Box);
            ++Changes;
        };
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    // Done after every test, so a test on manual time that stops at a failed ASSERT cannot leave
    // the clock standing for the next one.
    void TearDown() override { TClock::UseRealTime(); }

    // Clicks the host window at the place of the box, a point inside its 80 x 22 area, so the
    // event takes Qt's normal route.
    void ClickBox() { QTest::mouseClick(Host.windowHandle(), Qt::LeftButton, {}, Box->mapTo(&Host, QPoint(30, 11))); }
    // The drop-down is a window of its own, so the click goes to its handle and not to the host's.
    // It has to be open already, and w must lie inside it for mapTo to work.
    void ClickPanel(const QWidget* w, QPoint local)
    {
        TPopup* popup = Box->Popup();
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, w->mapTo(popup, local));
    }

    QWidget Host;
    TOrvComboColorBox* Box { nullptr };
    int Changes { 0 };
};

} // namespace

TEST_F(ComboColorBoxOnScreen, ColorWriterFiresOnChangeAlsoWhenUnchanged)
{
    EXPECT_EQ(Box->Color(), 0xFF000000u);
    Box->SetColor(0xFF000000);
    EXPECT_EQ(Changes, 1) << "an unchanged colour fires once";
    Box->SetColor(0xFF10A020);
    // The count runs on from the first call: 1 for the unchanged colour plus 2 for the new one.
    EXPECT_EQ(Changes, 3) << "a new colour fires through the panel and directly";
    EXPECT_EQ(Box->ColorPanel()->Color(), 0xFF10A020u);
    EXPECT_EQ(Box->GetData().toUInt(), 0xFF10A020u);
    EXPECT_TRUE(Box->CanObserve(1));
    EXPECT_TRUE(Box->CanObserve(4));
    EXPECT_FALSE(Box->CanObserve(2));
}

TEST_F(ComboColorBoxOnScreen, SetDataTakesColoursAndColourText)
{
    // The number carries alpha in its top byte: 0x80112233 is half transparent.
    EXPECT_TRUE(Box->SetData(QVariant::fromValue(std::uint32_t(0x80112233))));
    EXPECT_EQ(Box->Color(), 0x80112233u);
    EXPECT_TRUE(Box->SetData(QStringLiteral("claBlue")));
    // A named colour comes out opaque, while the text form with eight digits brings its own alpha
    // in front, 0x40 in the next case.
    EXPECT_EQ(Box->Color(), 0xFF0000FFu);
    EXPECT_TRUE(Box->SetData(QStringLiteral("#40FF8000")));
    EXPECT_EQ(Box->Color(), 0x40FF8000u);
    const int changes = Changes;
    // Text that is no colour is refused with false, and neither the colour nor the event count
    // moves.
    EXPECT_FALSE(Box->SetData(QStringLiteral("no colour")));
    EXPECT_EQ(Box->Color(), 0x40FF8000u);
    EXPECT_EQ(Changes, changes);
    int notified = 0;
    // This replaces the fixture's handler, so Changes stands still from here on.
    Box->SetData([&](TOrvComboColorBox*) { ++notified; });
    Box->SetColor(0xFF000001);
    // Only a lower bound, since setting a new colour can fire more than once.
    EXPECT_GE(notified, 1) << "a notify event becomes OnChange";
}

TEST_F(ComboColorBoxOnScreen, PickingInTheDropDownShowsAndRemembersTheColour)
{
    Box->SetColor(0xFF445566);
    ClickBox();
    ASSERT_TRUE(Box->Popup()->IsOpen());
    // The popup has to be on screen before clicks can be sent to its window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Box->Popup()));
    EXPECT_FALSE(Box->HasChange()) << "cleared as the panel drops down";
    TColorSelectorFrm* panel = Box->ColorPanel();
    EXPECT_EQ(panel->Color(), 0xFF445566u);
    EXPECT_EQ(Box->Popup()->size(), panel->size()) << "the popup takes the panel's width and height";
    EXPECT_GE(Box->Popup()->y(), Box->mapToGlobal(QPoint(0, Box->height())).y()) << "below the control";

    // The standard page of the panel: a click on cell 200 picks its colour.
    panel->TabControl1()->SetActiveTab(panel->tabStandard());
    const int before = Changes;
    ClickPanel(panel->ColorTable1(), panel->ColorTable1()->CellRect(200).center().toPoint());
    const std::uint32_t picked = panel->ColorTable1()->ColorAt(200);
    EXPECT_EQ(Box->Color(), picked);
    // Picking in the panel fires once, unlike SetColor, which fires twice for a new colour.
    EXPECT_EQ(Changes, before + 1);
    EXPECT_TRUE(Box->HasChange());
    // The list of previous colours is static and shared by all panels, so this also relies on no
    // earlier test having remembered the colour of cell 200.
    EXPECT_FALSE(TColorSelectorFrm::CheckForExists(picked)) << "remembered only when the popup closes";
    SaveShot(Box->Popup()->grab().toImage(), QStringLiteral("combo-color-dropdown"));

    Box->DropDown();
    EXPECT_FALSE(Box->Popup()->IsOpen()) << "a second drop-down closes it";
    EXPECT_TRUE(TColorSelectorFrm::CheckForExists(picked));
    EXPECT_FALSE(Box->HasChange());

    // Opening and closing without a change adds nothing.
    const auto colours = TColorSelectorFrm::PreviousColors();
    const int count = TColorSelectorFrm::PreviousColorCount();
    ClickBox();
    ASSERT_TRUE(Box->Popup()->IsOpen());
    // The newest colour stands at the end of the list, at index count - 1.
    EXPECT_EQ(panel->Prev(count - 1)->Fill().Color, picked) << "the panel shows the previous colours";
    Box->Popup()->ClosePopup();
    EXPECT_EQ(TColorSelectorFrm::PreviousColors(), colours);
    EXPECT_EQ(TColorSelectorFrm::PreviousColorCount(), count);
}

TEST_F(ComboColorBoxOnScreen, MoreColorsOpensTheDialogAndTakesItsColour)
{
    // The dialog opens from a timer after the popup has closed, so the test decides when that
    // happens by advancing 20 ms.
    TClock::UseManualTime();
    Box->SetUseAlpha(false);
    Box->SetColor(0xFF7F3F1F);
    ClickBox();
    ASSERT_TRUE(Box->Popup()->IsOpen());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Box->Popup()));
    TColorSelectorFrm* panel = Box->ColorPanel();
    ClickPanel(panel->colorNew(), QPoint(18, 18));
    TClock::Advance(20);
    EXPECT_FALSE(Box->Popup()->IsOpen()) << "the popup closes for the dialog";

    TColorEditor* editor = nullptr;
    // The box offers no way to reach its dialog, so it is looked up among the top-level windows.
    // The visibility check passes over any that are closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = dynamic_cast<TColorEditor*>(w); e && e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    // Turns null when the dialog is deleted, which a plain pointer could not show.
    QPointer<TColorEditor> guard(editor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    EXPECT_EQ(editor->SelColor(), 0xFF7F3F1Fu);
    EXPECT_TRUE(editor->AlphaTrackBar1()->isHidden()) << "the combo box's UseAlpha";
    editor->SetSelColor(0xFF0A0B0C);
    // Read after the dialog's colour is set, so that the difference below counts the click on OK
    // alone.
    const int before = Changes;
    QTest::mouseClick(editor->windowHandle(), Qt::LeftButton, {}, editor->cmdOK()->mapTo(editor, QPoint(40, 20)));
    EXPECT_EQ(Box->Color(), 0xFF0A0B0Cu);
    EXPECT_EQ(Changes, before + 1);
    EXPECT_TRUE(TColorSelectorFrm::CheckForExists(0xFF0A0B0C)) << "a dialog colour is remembered at once";
    // A deferred delete waits for an event loop, and none is running here, so it is carried out by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ComboColorBoxOnScreen, DialogOutlivingTheControlIsHarmless)
{
    TClock::UseManualTime();
    ClickBox();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Box->Popup()));
    ClickPanel(Box->ColorPanel()->colorNew(), QPoint(18, 18));
    TClock::Advance(20);
    TColorEditor* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = dynamic_cast<TColorEditor*>(w); e && e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    QPointer<TColorEditor> guard(editor);
    // The dialog is still open at this point and must not depend on the box any more. Clearing the
    // pointer keeps the fixture from holding a deleted object.
    delete Box;
    Box = nullptr;
    QTest::mouseClick(editor->windowHandle(), Qt::LeftButton, {}, editor->cmdOK()->mapTo(editor, QPoint(40, 20)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "OK for a control that is gone only closes the dialog";
}

TEST_F(ComboColorBoxOnScreen, PaintsTheSwatchOverACheckerboardAndItsOwnBackground)
{
    Box->SetColor(0xFFFF0000);
    QImage shot = Box->grab().toImage();
    SaveShot(shot, QStringLiteral("combo-color-red"));
    // Positions are logical while the image is in device pixels, so each one is multiplied by the
    // pixel ratio before a pixel is read.
    const QPointF centre = Box->ContentRect().center() * shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(centre.toPoint()), QColor(255, 0, 0));

    // Transparent: the checkerboard shows, white and light grey squares.
    Box->SetColor(0x00FF0000);
    shot = Box->grab().toImage();
    const double s = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(QPointF(7 * s, 7 * s).toPoint()), QColor(255, 255, 255)) << "square (1, 1)";
    // The two points are 5 logical pixels apart on the same row, which leads from one square into
    // its neighbour of the other colour.
    EXPECT_EQ(shot.pixelColor(QPointF(12 * s, 7 * s).toPoint()), QColor(0xD3, 0xD3, 0xD3)) << "square (2, 1)";

    // With the style off, the box paints its own fill and stroke, so the fill set next becomes
    // visible.
    Box->SetUseStyle(false);
    Box->SetFill(QColor(0, 0, 255));
    shot = Box->grab().toImage();
    SaveShot(shot, QStringLiteral("combo-color-own-background"));
    // The point lies between the stroke at the edge and the swatch, where only the background is
    // painted.
    EXPECT_EQ(shot.pixelColor(QPointF(2.5 * s, 2.5 * s).toPoint()), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(QPoint(0, shot.height() / 2)), QColor(0, 0, 0)) << "the stroke";
}
