/*
 * Drives the main window from one task's screen to another and checks what is closed, made, shown
 * and remembered on the way. A switch closes the old screen and shows the loading label, and the
 * new screen is made when a short wait on the test clock is over. A test therefore has to advance
 * the clock before it looks at current(): 100 ms for the first switch, 30 ms for later ones, and
 * 300 ms more when the choice is made in the side menu, which slides away first. Menu choices and
 * ViewTask fill the back history, and swipes on the title use it up.
 */
#include "HubTestSupport.h"

#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/KeyboardMessage.h"
#include "controls/OrvListControl.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/MultiView.h"
#include "shell/StartFrm.h"

#include <QTest>
#include <QTimer>

namespace {

// Gives the tests four courses to work with. A course answers to task ID 7000 plus its index in
// the list, so Business English, at index 3, is task 7003.
class HubSwitch : public HubTest {
protected:
    void prepare() override { Courses.Names = { u"Daily Talk"_qs, u"News"_qs, u"Travel"_qs, u"Business English"_qs }; }

    // Clicks a row of the side menu as the user does: open, press the row, let the menu slide.
    void chooseInMenu(int row)
    {
        Hub->MenuButton()->OnClick(Hub->MenuButton());
        TClock::Advance(300);
        TOrvListControl* list = Hub->TaskList();
        ASSERT_TRUE(list->isVisible());
        const QRectF r = list->GetItemRect(row);
        const QPoint at = r.center().toPoint();
        QTest::mouseClick(list, Qt::LeftButton, {}, at);
        // The clock is not moved on after the click, so on return the menu is still sliding away
        // and the choice is not yet carried out; the caller advances the clock to complete it.
        settle();
    }

    // Finds the row that opens a task, or gives -1. Disabled rows are passed over because they can
    // carry an ID too, as the row for no courses does with 7.
    int rowOf(int ID) const
    {
        for (int i = 0; i < Hub->TaskList()->Count(); ++i) {
            if (Hub->TaskList()->GetItemData(i) == ID && Hub->TaskList()->GetListItem(i)->Enabled)
                return i;
        }
        return -1;
    }
};

TEST_F(HubSwitch, SetupShowsTheStartScreenAndReportsEachStep)
{
    // The window is built by hand instead of through open(), so that Setup gets this test's own
    // label and callback.
    Data = std::make_unique<TKyDataObj>(nullptr, ProgramFolderWith(FDir));
    Hub = new TKyhubFrm();
    QLabel progress;
    QStringList texts;
    // Each text is painted before its step runs: the label's paints are watched.
    struct TSpy : QObject {
        QStringList* Texts { nullptr };
        QLabel* Label { nullptr };
        // Notes the label's text at a paint unless it equals the last one noted, so repeated
        // paints of one text count once. Returning false lets the label go on to paint itself.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && (Texts->isEmpty() || Texts->last() != Label->text()))
                *Texts << Label->text();
            return false;
        }
    } spy;
    spy.Texts = &texts;
    spy.Label = &progress;
    progress.installEventFilter(&spy);
    progress.resize(400, 30);
    ASSERT_TRUE(ShowAndActivate(&progress));
    Hub->Setup(&progress, [this](QObject* sender) {
        ++Done;
        EXPECT_EQ(sender, Hub.data());
    });
    EXPECT_EQ(Done, 1);
    const QStringList expected { u"Loading sound manager . . ."_qs, u"Loading dictionary manager . . ."_qs,
        u"Loading resources . . ."_qs, u"Creating menu . . ."_qs, u"Creating the default dictionary . . ."_qs,
        u"Loading startup . . ."_qs };
    // Compares just the last six texts, since showing the label can paint it before Setup has
    // written anything.
    EXPECT_EQ(texts.mid(texts.size() - expected.size()), expected);
    // The last text the spy noted belongs to the startup step, so this one was set after it
    // without a paint.
    EXPECT_EQ(progress.text(), u"Loading . . .");
    ASSERT_NE(Hub->Starter(), nullptr);
    EXPECT_EQ(Hub->CurrentScreen(), Hub->Starter());
    EXPECT_EQ(Hub->CurrentTaskID(), 0);
    EXPECT_EQ(Hub->TaskTitleText(), u"START");
    EXPECT_NE(Hub->References(), nullptr);
    EXPECT_FALSE(Hub->Switching());
    EXPECT_TRUE(Hub->LoadingLabel()->isHidden());
}

TEST_F(HubSwitch, TheSwitchCases)
{
    struct Case {
        const char* name;
        int first;         // the task switched to before
        bool refuses;      // that task's screen refuses to close
        int to;
        int expectedTask;  // FCurrentTaskID afterwards
        const char* title; // the window's title afterwards
        bool sameScreen;   // the first task's screen is still the current one
        bool noScreen;     // no screen is current
    };
    const Case cases[] = {
        { "the same task again", 2, false, 2, 2, "TASK 2", true, false },
        { "a screen that refuses to close", 2, true, 3, 2, "TASK 2", true, false },
        { "another task", 2, false, 3, 3, "TASK 3", false, false },
        { "listening course 3", 2, false, 7003, 7003, "BUSINESS ENGLISH", false, false },
        { "listening ID without a course", 2, false, 7010, 7010, "TASK 2", false, true },
        { "an ID past the listening range", 2, false, 8000, 8000, "TASK 2", false, true },
        { "an unknown ID", 2, false, 11, 11, "TASK 2", false, true },
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, and some would otherwise begin on the very screen the case
        // before them left. Passing through the start screen makes a new first screen for each.
        switchTo(0);
        switchTo(c.first);
        QPointer<TFakeScreen> first = current();
        ASSERT_NE(first, nullptr);
        first->Closable = !c.refuses;
        // A menu choice disables the screen before the switch runs. The test does the same by
        // hand, to see that a switch which keeps the screen enables it again.
        first->setEnabled(false);
        switchTo(c.to);
        EXPECT_EQ(Hub->CurrentTaskID(), c.expectedTask);
        // The title changes only when a screen is made. 7010 would be the course at index 10, and
        // there are four, so the task becomes 7010 while the title stays at TASK 2.
        EXPECT_EQ(Hub->TaskTitleText(), QString::fromLatin1(c.title));
        EXPECT_FLOAT_EQ(ContainerOpacity(Hub->ContentArea()), 1.0f);
        if (c.sameScreen) {
            EXPECT_EQ(current(), first.data());
            EXPECT_TRUE(first->isEnabled());
        } else {
            EXPECT_EQ(first, nullptr) << "the screen left is freed";
        }
        if (c.noScreen) {
            EXPECT_EQ(Hub->CurrentScreen(), nullptr);
        }
        if (c.to == 7003) {
            ASSERT_NE(current(), nullptr);
            EXPECT_EQ(current()->property("folder").toString(), u"/courses/Business English");
            EXPECT_EQ(current()->parentWidget(), Hub->ContentArea());
            EXPECT_EQ(current()->geometry(), Hub->ContentArea()->rect());
        }
        // A screen that refused is still the current one; unless it may close again, the next case
        // could not leave it for the start screen.
        if (first)
            first->Closable = true;
    }
}

TEST_F(HubSwitch, TheStartScreenIsHiddenAndShownAgainNeverFreed)
{
    open();
    QPointer<TKyStartFrm> starter = Hub->Starter();
    switchTo(5);
    ASSERT_NE(starter, nullptr);
    EXPECT_TRUE(starter->isHidden());
    EXPECT_FALSE(starter->QuickTipsTimer().Enabled());
    switchTo(0);
    EXPECT_EQ(Hub->Starter(), starter.data());
    EXPECT_EQ(Hub->CurrentScreen(), starter.data());
    EXPECT_TRUE(starter->isVisible());
    EXPECT_EQ(Hub->TaskTitleText(), u"START");
}

TEST_F(HubSwitch, TheSwitchShowsLoadingFirstAndWaitsLongerTheFirstTime)
{
    open();
    Hub->TaskSelected(2);
    EXPECT_TRUE(Hub->Switching());
    EXPECT_TRUE(Hub->LoadingLabel()->isVisible());
    EXPECT_TRUE(Hub->Starter()->isHidden()) << "the old screen is closed first";
    // The wait of a first switch is 100 ms: after 99 there is no screen yet, and one more makes
    // it.
    TClock::Advance(99);
    EXPECT_EQ(current(), nullptr);
    TClock::Advance(1);
    ASSERT_NE(current(), nullptr);
    EXPECT_TRUE(Hub->LoadingLabel()->isHidden());
    EXPECT_EQ(current()->Orientations.front(), TScreenOrientation(Hub->Orientation()));
    Hub->TaskSelected(3);
    TClock::Advance(29);
    EXPECT_EQ(current(), nullptr);
    TClock::Advance(1);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->Title, u"Task 3");
}

TEST_F(HubSwitch, AMenuChoiceDimsTheContentThenSwitchesWhenTheMenuIsIn)
{
    open();
    switchTo(2);
    QPointer<TFakeScreen> vocabulary = current();
    const int row = rowOf(3);
    ASSERT_GE(row, 0);
    Hub->MenuButton()->OnClick(Hub->MenuButton());
    TClock::Advance(300);
    EXPECT_TRUE(Hub->SideMenu()->IsShowed());
    EXPECT_EQ(Hub->TaskList()->ItemIndex(), -1) << "no row is chosen when the menu opens";
    QTest::mouseClick(Hub->TaskList(), Qt::LeftButton, {}, Hub->TaskList()->GetItemRect(row).center().toPoint());
    // While the menu slides out the content is dimmed and the screen disabled.
    EXPECT_FLOAT_EQ(ContainerOpacity(Hub->ContentArea()), 0.2f);
    ASSERT_NE(vocabulary, nullptr);
    EXPECT_FALSE(vocabulary->isEnabled());
    // The task being left enters the history at the click, before the switch itself has run.
    EXPECT_EQ(Hub->History(), QList<int>({ 2 }));
    // The steps follow one another: 300 ms for the menu to slide away, then the wait of the
    // switch, for which 100 ms is enough.
    TClock::Advance(300);
    TClock::Advance(100);
    settle();
    EXPECT_EQ(Hub->CurrentTaskID(), 3);
    EXPECT_EQ(vocabulary, nullptr);
    EXPECT_FLOAT_EQ(ContainerOpacity(Hub->ContentArea()), 1.0f);
    EXPECT_TRUE(Hub->TaskList()->isHidden());

    // The current task once more: enabled again at full opacity, pushed once more.
    chooseInMenu(row);
    TClock::Advance(300);
    settle();
    EXPECT_EQ(Hub->CurrentTaskID(), 3);
    EXPECT_TRUE(current()->isEnabled());
    EXPECT_FLOAT_EQ(ContainerOpacity(Hub->ContentArea()), 1.0f);
    EXPECT_EQ(Hub->History(), QList<int>({ 2, 3 }));
}

TEST_F(HubSwitch, TheMenuListsTheTasksWithHeadersAndCourses)
{
    open();
    TOrvListControl* list = Hub->TaskList();
    QStringList texts;
    for (int i = 0; i < list->Count(); ++i)
        texts << list->GetItem(i);
    EXPECT_EQ(texts.first(), u"~BStart~b");
    EXPECT_EQ(texts.indexOf(u"~B LISTENING"_qs) + 1, texts.indexOf(u"Daily Talk"_qs));
    EXPECT_EQ(list->GetItemData(texts.indexOf(u"Business English"_qs)), 7003);
    EXPECT_EQ(texts.last(), u"English Movies");
    const TOrvListItem* header = list->GetListItem(texts.indexOf(u"~B SPEAKING"_qs));
    EXPECT_FALSE(header->Enabled);
    EXPECT_EQ(header->Indent, 0);
    EXPECT_EQ(header->Color, 0xA1721Fu);
    EXPECT_EQ(header->TextColor, 0xFFFFFEu);
    const TOrvListItem* pronunciations = list->GetListItem(texts.indexOf(u"Pronunciations"_qs));
    EXPECT_EQ(pronunciations->Number, 6);
    EXPECT_EQ(pronunciations->Indent, 50);
    EXPECT_GE(pronunciations->Height, 36);
    EXPECT_LT(header->Height, pronunciations->Height) << "header rows stay one line high";
    // A header row cannot be chosen.
    Hub->MenuButton()->OnClick(Hub->MenuButton());
    TClock::Advance(300);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->GetItemRect(texts.indexOf(u"~B SPEAKING"_qs)).center().toPoint());
    // 400 ms covers the menu's 300 and the 100 of a first switch, so a switch wrongly started by
    // the header row would have happened by now.
    TClock::Advance(400);
    settle();
    EXPECT_EQ(Hub->CurrentTaskID(), 0);
    EXPECT_TRUE(Hub->History().isEmpty());

    // Without courses the menu says so, in a row that cannot be chosen.
    Courses.Names.clear();
    Hub->ListeningsChanged();
    const int none = [&] {
        for (int i = 0; i < list->Count(); ++i) {
            if (list->GetItem(i) == u"(no Listenings installed)")
                return i;
        }
        return -1;
    }();
    ASSERT_GE(none, 0);
    EXPECT_FALSE(list->GetListItem(none)->Enabled);
    EXPECT_EQ(list->GetItemData(none), 7);
    EXPECT_EQ(list->GetListItem(none)->Number, 4);
}

TEST_F(HubSwitch, CoursesComingOrGoingLeaveTheBackHistory)
{
    open();
    switchTo(2);
    Hub->ViewTask(7001);
    TClock::Advance(100);
    settle();
    Hub->ViewTask(3);
    TClock::Advance(100);
    settle();
    EXPECT_EQ(Hub->History(), QList<int>({ 2, 7001 }));
    // Course 1 is now another course, so going back must not open it.
    Courses.Names.removeFirst();
    // With Daily Talk gone, News moves from 7001 to 7000, and 7001 would open Travel. The entry
    // 7001 is therefore dropped, while 2, which is no course, stays.
    Hub->ListeningsChanged();
    EXPECT_EQ(Hub->History(), QList<int>({ 2 }));
}

// A press on the title, a move, and the release after ms, on the test clock.
void Swipe(QWidget* title, int dx, int ms)
{
    const QPoint from(title->width() / 2, title->height() / 2);
    QTest::mousePress(title, Qt::LeftButton, {}, from);
    // The time is split in two, with ms - ms / 2 as the second part, so that the release comes
    // exactly ms after the press for odd values too.
    TClock::Advance(ms / 2);
    QTest::mouseMove(title, from + QPoint(dx / 2, 0));
    TClock::Advance(ms - ms / 2);
    QTest::mouseMove(title, from + QPoint(dx, 0));
    QTest::mouseRelease(title, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

TEST_F(HubSwitch, AFastLeftSwipeOnTheTitleWalksBackThroughTheHistory)
{
    open(QSize(1600, 900));
    Hub->ViewTask(2);
    TClock::Advance(100);
    Hub->ViewTask(3);
    TClock::Advance(30);
    Hub->ViewTask(5);
    TClock::Advance(30);
    settle();
    EXPECT_EQ(Hub->History(), QList<int>({ 2, 3 })) << "the start screen is never pushed";
    struct Case {
        const char* name;
        int dx;
        int ms;
        int expectedTask;
    };
    // The cases build on one another, so their order counts. The first three must leave task 5 and
    // the history of 2 and 3 alone; the next two go back to 3 and then to 2; the last finds
    // nothing to go back to and stays.
    const Case cases[] = {
        { "slow", -200, 320, 5 },
        { "short", -88, 100, 5 },
        { "to the right", 200, 100, 5 },
        { "fast to the left", -200, 100, 3 },
        { "again", -200, 100, 2 },
        { "with an empty history", -200, 100, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Swipe(Hub->TaskTitle(), c.dx, c.ms);
        TClock::Advance(100);
        settle();
        EXPECT_EQ(Hub->CurrentTaskID(), c.expectedTask);
    }
    // Going back takes an entry out and puts none in. If the task being left were pushed, repeated
    // swipes would go to and fro between two screens.
    EXPECT_TRUE(Hub->History().isEmpty());
}

TEST_F(HubSwitch, TheCaptionPictureGoesHomeUnlessASwitchRunsOrTheMenuIsOpen)
{
    open();
    switchTo(4);
    // The clock is not advanced after this, so the switch is still waiting when the picture is
    // clicked, though the task ID already reads 5.
    Hub->TaskSelected(5);
    QTest::mouseClick(Hub->CaptionPicture(), Qt::LeftButton);
    EXPECT_EQ(Hub->CurrentTaskID(), 5) << "a switch is under way";
    TClock::Advance(100);
    Hub->MenuButton()->OnClick(Hub->MenuButton());
    QTest::mouseClick(Hub->CaptionPicture(), Qt::LeftButton);
    EXPECT_EQ(Hub->CurrentTaskID(), 5) << "the menu is open";
    Hub->SideMenu()->HideMaster();
    TClock::Advance(300);
    QTest::mouseClick(Hub->CaptionPicture(), Qt::LeftButton);
    TClock::Advance(100);
    settle();
    EXPECT_EQ(Hub->CurrentScreen(), Hub->Starter());
    EXPECT_TRUE(Hub->History().isEmpty());
}

TEST_F(HubSwitch, AGrammarUnitOpensOnceTheGrammarScreenIsMade)
{
    open();
    Hub->LoadGrammarUnit(12, u"b"_qs);
    // The unit cannot open before its screen exists, so the request is held until the switch has
    // made the screen.
    EXPECT_TRUE(GrammarUnits.empty());
    TClock::Advance(100);
    settle();
    ASSERT_EQ(GrammarUnits.size(), 1u);
    EXPECT_EQ(GrammarUnits[0].Screen, Hub->CurrentScreen());
    EXPECT_EQ(GrammarUnits[0].Unit, 12);
    EXPECT_EQ(GrammarUnits[0].Item, 1);
    // On the grammar screen the unit opens at once; an empty part is item 0.
    Hub->LoadGrammarUnit(7, QString());
    ASSERT_EQ(GrammarUnits.size(), 2u);
    EXPECT_EQ(GrammarUnits[1].Unit, 7);
    EXPECT_EQ(GrammarUnits[1].Item, 0);
}

TEST_F(HubSwitch, TheScreenHearsOfActivityAndOfTheKeyboard)
{
    open();
    switchTo(2);
    Hub->AppEvent(Qt::ApplicationInactive);
    Hub->AppEvent(Qt::ApplicationActive);
    EXPECT_EQ(current()->Activity, std::vector<bool>({ false, true }));
    int heard = 0;
    bool shown = false;
    TMessageSubscription sub = TMessageManager::DefaultManager().SubscribeToMessage<TOrvKeyboardMessage>(
        [&](const void* sender, const TOrvKeyboardMessage& m) {
            EXPECT_EQ(sender, Hub.data());
            ++heard;
            shown = m.Showing();
        });
    // The news goes two ways: the current screen gets the keyboard's bounds, and a
    // TOrvKeyboardMessage goes out with the hub as its sender. Hiding the keyboard also does both,
    // which makes two messages in the end.
    Hub->FormVirtualKeyboardShown(QRect(0, 500, 1024, 268));
    EXPECT_EQ(current()->KeyboardBounds, QRectF(0, 500, 1024, 268));
    EXPECT_TRUE(shown);
    Hub->FormVirtualKeyboardHidden(QRect());
    EXPECT_EQ(current()->KeyboardHides, 1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(heard, 2);
}

TEST_F(HubSwitch, TheWindowClosesOnlyWhenTheScreenLetsIt)
{
    open();
    switchTo(10);
    current()->Closable = false;
    // close() returns false when the current screen refuses, and the window stays open; once the
    // screen agrees, the same call succeeds.
    EXPECT_FALSE(Hub->close());
    EXPECT_TRUE(Hub->isVisible());
    current()->Closable = true;
    EXPECT_TRUE(Hub->close());
}

} // namespace
