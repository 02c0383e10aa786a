// Tab in the main window as a keyboard user meets it: the current screen's own controls come
// first, then the references panel docked at the side, and Shift+Tab walks back the same way.
#include "HubTestSupport.h"

#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FocusRing.h"
#include "shell/Placeholders.h"

#include <QApplication>
#include <QTest>

namespace {

// Puts two controls in a fake screen and one in the references panel, then walks the keyboard
// focus across them and back. The factories set in prepare() fill the three pointers when they
// run, so the test opens the window and switches to screen 3 before it reads them. Each step
// starts from the focus the last one left, so their order matters.
class HubFocus : public HubTest {
protected:
    void prepare() override
    {
        TShellModules& m = ShellModules();
        m.Screens[3] = [this](QWidget* owner, TScreenContext&) {
            auto* screen = new TFakeScreen(owner, QStringLiteral("Task 3"));
            Answer = new TDibEdit(screen);
            Answer->SetBounds(20, 20, 200, 28);
            Check = new TDexButton(screen);
            Check->SetBounds(20, 60, 90, 30);
            Check->SetText(QStringLiteral("CHECK"));
            Made.push_back(screen);
            return screen;
        };
        m.ReferencePanel = [this](QWidget* owner, TScreenContext&) {
            auto* panel = new TKyReferencePlaceholder(owner);
            Search = new TDibEdit(panel);
            Search->SetBounds(10, 10, 180, 28);
            return panel;
        };
    }
    static void Tab(bool back = false)
    {
        // Qt reports Shift+Tab as Key_Backtab with Shift held. The key goes to the focused widget,
        // so one must hold the focus before the call.
        QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
            back ? Qt::ShiftModifier : Qt::NoModifier);
        settle();
    }

    // The screen and the panel own these controls; a QPointer turns null when its control is
    // deleted.
    QPointer<TDibEdit> Answer;
    QPointer<TDexButton> Check;
    QPointer<TDibEdit> Search;
};

TEST_F(HubFocus, TabWalksTheScreenBeforeTheReferencesPanel)
{
    open(QSize(1600, 900));
    switchTo(3);
    ASSERT_TRUE(Answer && Check && Search);
    ASSERT_TRUE(Search->isVisibleTo(Hub)) << "the panel is docked on a wide window";
    Answer->setFocus(Qt::TabFocusReason);
    Tab();
    EXPECT_TRUE(Check->hasFocus()) << "the screen's next control, not the panel or the title bar";
    const QImage shot = Hub->grab().toImage();
    SaveShot(shot, QStringLiteral("hub-focus-screen-button@%1x").arg(ExpectedScale()));
    // One pixel in from the left edge and halfway down the 30-high button, clear of its corners.
    const QPoint edge = Check->mapTo(Hub.data(), QPoint(1, 15));
    EXPECT_EQ(LogicalPixel(shot, edge.x(), edge.y()).rgb(), QColor::fromRgba(focusring::BandColor).rgb())
        << "the focused button shows it";
    Tab();
    EXPECT_TRUE(Search->hasFocus()) << "the references panel comes after the screen";
    Tab(true);
    EXPECT_TRUE(Check->hasFocus());
    Tab(true);
    EXPECT_TRUE(Answer->hasFocus());
}

} // namespace
