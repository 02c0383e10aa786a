// The vocabulary hub in its window: switching sub-screens through their buttons, the wait
// and the fade-in, the picture browser without its pictures, and the instructions page's layout.
#include "VocScreenFixture.h"

#include "controls/AdvPanel.h"
#include "modules/words/VocInstructsFrm.h"

#include <set>
#include "richtext/view/DocumentView.h"

namespace {

// The point (30, 36) lies inside both panel widths these tests see, 199 open and 68 folded, so one
// click position works in either state.
class VocHub : public VocScreen {
protected:
    // On the button's icon, the part the narrowed tool panel still shows.
    void clickTool(int index) { click(Vocab->ToolButton(index), QPoint(30, 36)); }
};

} // namespace

TEST_F(VocHub, OpensOnTheInstructionsWhichTakeInputOnlyAfterTheFadeIn)
{
    openWindow();
    openHub();
    // The screen isn't made by the opening itself: until the 100 ms wait has run there is only the
    // loading panel and no child.
    EXPECT_EQ(Vocab->CurrentChild(), nullptr);
    EXPECT_TRUE(Vocab->LoadingPanel()->isVisible());
    advance(100);
    auto* child = dynamic_cast<TKyVocInstructsFrm*>(Vocab->CurrentChild());
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(Vocab->LoadingPanel()->isVisible());
    EXPECT_FALSE(child->isEnabled());
    // Counted from the making of the screen, it is still disabled after 1100 ms and enabled by
    // 1300, so the fade-in has to end between the two.
    advance(1100);
    EXPECT_FALSE(child->isEnabled());
    advance(200);
    EXPECT_TRUE(child->isEnabled());
    EXPECT_EQ(Vocab->ToolPanel()->width(), 199);
    // The button of the screen in front is disabled while the others stay enabled.
    EXPECT_FALSE(Vocab->ToolButton(0)->isEnabled());
    for (int i = 1; i < TKyVocabularyFrm::ToolCount; ++i)
        EXPECT_TRUE(Vocab->ToolButton(i)->isEnabled()) << i;
    // The documents of the instructions table are there.
    EXPECT_GT(child->Instructions()->GetTextLength(), 20);
    EXPECT_GT(child->Tips()->GetTextLength(), 20);
}

TEST_F(VocHub, OfTwoClicksWithin100msOnlyTheSecondScreenIsMade)
{
    open();
    clickTool(1);
    // The second click comes halfway through the first one's wait. The panel has already folded to
    // 68 although no screen exists yet, so folding doesn't wait for the screen.
    advance(50);
    clickTool(6);
    EXPECT_EQ(Vocab->CurrentChild(), nullptr);
    EXPECT_EQ(Vocab->ToolPanel()->width(), 68);
    advance(100);
    EXPECT_NE(dynamic_cast<TKyVocUserFrm*>(Vocab->CurrentChild()), nullptr);
    EXPECT_EQ(Vocab->CurrentTask(), 6);
    EXPECT_TRUE(Vocab->ToolButton(1)->isEnabled());
    EXPECT_FALSE(Vocab->ToolButton(6)->isEnabled());
    int screens = 0;
    // CurrentChild() names one screen only. Counting every descendant of the screen type also
    // finds one left over from the first click.
    for (QWidget* w : Vocab->findChildren<QWidget*>())
        screens += dynamic_cast<TKyVocChildFrm*>(w) != nullptr;
    EXPECT_EQ(screens, 1);
}

TEST_F(VocHub, AClickDuringTheFadeInFreesTheAppearingScreenAtOnce)
{
    open();
    clickTool(4);
    advance(100);
    // A QPointer turns null when its object is destroyed, so checking it straight after the second
    // click, with no time advanced, shows that the click itself deleted the screen.
    QPointer<TKyVocChildFrm> appearing = Vocab->CurrentChild();
    ASSERT_TRUE(appearing);
    // 500 ms falls inside the fade-in, which lasts more than 1100.
    advance(500);
    EXPECT_TRUE(Vocab->Appearing());
    clickTool(5);
    EXPECT_FALSE(appearing);
    advance(100);
    advance(1300);
    ASSERT_NE(Vocab->CurrentChild(), nullptr);
    EXPECT_TRUE(Vocab->CurrentChild()->isEnabled());
    EXPECT_EQ(Vocab->CurrentTask(), 5);
}

// The demo data folder holds no illustrations database, so the picture browser cannot open.
TEST_F(VocHub, ThePictureBrowserWithoutItsPicturesWarnsAndOpensTheSettings)
{
    // The remembered screen is set before the hub exists, so the hub tries the picture browser on
    // opening, without a click.
    runState<TVocHubRunState>().LastChild = 3;
    openWindow();
    ASSERT_FALSE(dictionary()->PicturesAvailable());
    openHub();
    advance(200);
    EXPECT_EQ(message(), QStringLiteral("Bạn cần download thư viện hình minh họa về máy để sử dụng tính năng này."));
    // With the box still up, the hub has neither a child nor a pending wait. The panel is open and
    // button 0 is the disabled one, while button 3 can be clicked again.
    EXPECT_EQ(Vocab->CurrentChild(), nullptr);
    EXPECT_FALSE(Vocab->Waiting());
    EXPECT_EQ(Vocab->ToolPanel()->width(), 199);
    EXPECT_FALSE(Vocab->ToolButton(0)->isEnabled());
    EXPECT_TRUE(Vocab->ToolButton(3)->isEnabled());
    answer(mrOk);
}

// Only the hub is closed here and the window stays, so its run state still holds 4; the new hub
// starts on that screen with the panel already folded.
TEST_F(VocHub, TheNextHubOpensOnTheLastScreenOfTheRun)
{
    open();
    clickTool(4);
    advance(1500);
    closeHub();
    EXPECT_EQ(runState<TVocHubRunState>().LastChild, 4);
    openHub();
    advance(100);
    EXPECT_EQ(Vocab->CurrentTask(), 4);
    EXPECT_TRUE(Vocab->SmallMode());
}

// The last screen is kept by the window's context, so a window of its own starts afresh.
TEST_F(VocHub, AnotherWindowsHubOpensOnTheInstructions)
{
    open();
    clickTool(4);
    advance(1500);
    closeHub();
    closeWindow();
    openWindow();
    openHub();
    advance(100);
    EXPECT_EQ(Vocab->CurrentTask(), 0);
    EXPECT_NE(dynamic_cast<TKyVocInstructsFrm*>(Vocab->CurrentChild()), nullptr);
}

TEST_F(VocHub, TheInstructionsStackAtAWidthOf720AndSlideByTheirHeadings)
{
    open(QSize(1200, 768));
    auto* page = dynamic_cast<TKyVocInstructsFrm*>(Vocab->CurrentChild());
    ASSERT_NE(page, nullptr);
    const int tools = Vocab->ToolPanel()->width();
    // Everything around the content keeps its width, so the window grows or shrinks by the
    // difference between the wanted and the present content width. A failed ASSERT leaves only
    // this lambda, not the test.
    const auto widen = [&](int contentWidth) {
        // The window's content area is the hub's; the hub gives the tools their part.
        Host->resize(Host->width() - Vocab->ContentArea()->width() + contentWidth, Host->height());
        settle();
        ASSERT_EQ(page->width(), contentWidth) << tools;
    };
    // Two pixels decide the layout: at 722 both documents show, at 720 they are stacked.
    widen(722);
    EXPECT_TRUE(page->DisplayBoth());
    page->Layout4Click();
    advance(300);
    EXPECT_EQ(page->TipsLayout()->y(), 0);
    EXPECT_EQ(page->InstructionLayout()->y(), 0) << "a heading click while both show does nothing";

    widen(720);
    EXPECT_FALSE(page->DisplayBoth());
    const int H = page->height();
    EXPECT_EQ(page->InstructionLayout()->y(), 0);
    // When stacked, the document behind is pushed down until just its heading shows at the bottom
    // edge, where it can be clicked. The two layouts swap these positions, 0 and H -
    // HeadingHeight, on each switch.
    EXPECT_EQ(page->TipsLayout()->y(), H - TKyVocInstructsFrm::HeadingHeight);
    click(page->TipsHeading());
    advance(300);
    EXPECT_EQ(page->CurrentDoc(), 1);
    EXPECT_EQ(page->TipsLayout()->y(), 0);
    EXPECT_EQ(page->InstructionLayout()->y(), H - TKyVocInstructsFrm::HeadingHeight);
    click(page->TipsHeading());
    advance(300);
    EXPECT_EQ(page->TipsLayout()->y(), 0) << "the heading of the document in front does nothing";
    click(page->InstructionHeading());
    advance(300);
    EXPECT_EQ(page->CurrentDoc(), 0);
    EXPECT_EQ(page->InstructionLayout()->y(), 0);
}

TEST_F(VocHub, TheFoldedToolPanelShowsNothingCutByItsEdge)
{
    open(QSize(1024, 768));
    clickTool(4);
    advance(1500);
    ASSERT_TRUE(Vocab->SmallMode());
    TAdvPanel* tools = Vocab->ToolPanel();
    SaveShot(tools->grab().toImage(), QStringLiteral("voc-tools-folded@%1x").arg(ExpectedScale()));
    // The tool buttons fold to their icons by the panel's clip; nothing else may be cut.
    std::set<QWidget*> buttons;
    for (int i = 0; i < TKyVocabularyFrm::ToolCount; ++i)
        buttons.insert(Vocab->ToolButton(i));
    // Only direct children are compared, because geometry() is in the parent's coordinates and so
    // matches tools->rect().
    for (QWidget* child : tools->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(tools) && !buttons.contains(child)) {
            EXPECT_TRUE(tools->rect().contains(child->geometry())) << child->metaObject()->className();
        }
    }
    clickTool(0);
    advance(1500);
    ASSERT_FALSE(Vocab->SmallMode());
    // The same filter as above now counts what is visible besides the buttons.
    int shown = 0;
    for (QWidget* child : tools->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        shown += child->isVisibleTo(tools) && !buttons.contains(child);
    EXPECT_EQ(shown, 1) << "the decoration comes back with the open panel";
}
