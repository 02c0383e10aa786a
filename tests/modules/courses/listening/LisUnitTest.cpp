/*
 * Drives the listening unit player through demo courses and checks what a user would see: layout,
 * buttons, sound, links, results and painted pixels. Open loads a course, lets a test alter the
 * skin in memory, builds the frame and hands it a unit. The test then calls the frame's handlers
 * or sends real clicks and keys, and reads the state back from child widgets found by object name.
 * Dialogs do not appear; their text and close callback are kept in the fixture for the test to
 * answer. Two plain tests come first and check link parsing and skin arithmetic without a frame.
 */
#include "LisCourseFixture.h"
#include "ChildOf.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "exercises/ExerciseHolder.h"
#include "exercises/QAExercise.h"
#include "foundation/ODFObj.h"
#include "foundation/SentenceList.h"
#include "imaging/DibObject.h"
#include "imaging/MemoTexts.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/listening/LisLinks.h"
#include "modules/courses/listening/LisUnit.h"
#include "richtext/view/DocumentView.h"
#include "shell/SoundPlayer.h"

#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

namespace {

// Holds one open player and what it depends on. Course must outlive Frame, because the frame is
// given the address of Course.Levels; Frame is declared after Course, so it is also destroyed
// before it.
class ListeningUnitPlayer : public ListeningCourseFixture {
protected:
    // The frame was built on the base fixture's Context, so it has to go before the base tears
    // down.
    void TearDown() override
    {
        Frame.reset();
        ListeningCourseFixture::TearDown();
    }

    // The player of a demo course's unit at a size; gui changes the skin before it is taken.
    TKyLisUnitFrm& Open(const char* course, const char* unit, int level = 1, QSize size = QSize(900, 600),
        const std::function<void(TListeningItemInfo&)>& gui = {})
    {
        // A course installed by the test already keeps the units it added.
        const QString installed = QDir(Listenings).filePath(QString::fromLatin1(course));
        Folder = QFileInfo::exists(installed) ? installed : Install(course);
        Course = CourseOf(Folder);
        // The change is made to the Course member and not to the files of the course, so it lasts
        // until the next Open reads the course again. It must come before SetInfo, which hands the
        // skin to the frame.
        if (gui)
            gui(Course.GUIInfo);
        Frame = std::make_unique<TKyLisUnitFrm>(nullptr, *Context);
        // A dialog is recorded instead of shown. The code that asked continues when the test calls
        // Answer with a button such as mrYes. One callback is kept, so a second dialog replaces
        // the first one's.
        Context->OnMessageDialog = [this](const QString& text, int, TMsgDlgButtons, TCloseDialogProc proc) {
            Messages << text;
            Answer = std::move(proc);
        };
        Frame->resize(size);
        Frame->SetInfo(Folder, Course.GUIInfo, &Course.Levels);
        Frame->SetPath(Folder);
        // The unit is named without its extension: "cafe" opens "cafe.lis" in the course folder.
        Frame->SetUnit(level, QDir(Folder).filePath(QString::fromLatin1(unit) + QStringLiteral(".lis")));
        // Showing comes last, so the unit is filled while the frame is still hidden. The test of a
        // task's exercise relies on this when it checks the height and position of the exercise.
        Frame->show();
        return *Frame;
    }

    // A part of the open player by its object name.
    template <class T = TDexButton>
    T* Part(const char* name)
    {
        return ChildOf<T>(*Frame, name);
    }

    // Paints just the areas beside the main one, on a black canvas, so a pixel that is still black
    // was not painted. The frame is resized first so that its side areas match the canvas.
    QImage Render(int w, int h)
    {
        Frame->resize(w, h);
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        Frame->PaintSides(p, QRectF(0, 0, w, h));
        return image;
    }

    QString Folder;
    TListeningCourseData Course;
    // Open replaces it, which makes references from an earlier Open invalid.
    std::unique_ptr<TKyLisUnitFrm> Frame;
    QStringList Messages;
    TCloseDialogProc Answer;
};

TEST(ListeningLinks, TheLinkOfAText)
{
    // For an Extra link a is its number and b is unused; for a Range they are start and end. With
    // None neither is compared.
    struct Case {
        const char* text;
        ELisLinkKind kind;
        int a;
        int b;
    } cases[] = {
        { ">>note", ELisLinkKind::None, 0, 0 },
        { "||", ELisLinkKind::None, 0, 0 },
        { "^^3", ELisLinkKind::Extra, 3, 0 },
        { " ^^ 2 ", ELisLinkKind::Extra, 2, 0 },
        { "^^", ELisLinkKind::None, 0, 0 },
        { "^^-1", ELisLinkKind::None, 0, 0 },
        { "^^x", ELisLinkKind::None, 0, 0 },
        { "a:100-200", ELisLinkKind::Range, 100, 200 },
        { "Line 2: 2300 - 4100", ELisLinkKind::Range, 2300, 4100 },
        { "a:200-100", ELisLinkKind::None, 0, 0 },
        { "a:100-100", ELisLinkKind::None, 0, 0 },
        { "a:1.5-2", ELisLinkKind::None, 0, 0 },
        { "a:100", ELisLinkKind::None, 0, 0 },
        { "plain text", ELisLinkKind::None, 0, 0 },
        { "x", ELisLinkKind::None, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TLisLink link = ParseListeningLink(QString::fromUtf8(c.text));
        EXPECT_EQ(link.Kind, c.kind);
        if (c.kind == ELisLinkKind::Extra) {
            EXPECT_EQ(link.Extra, c.a);
        }
        if (c.kind == ELisLinkKind::Range) {
            EXPECT_EQ(link.Start, c.a);
            EXPECT_EQ(link.End, c.b);
        }
    }
}

// With a standard width of 800 the main area follows the frame between 800 and 800 x 1.3 = 1040. A
// frame of 600 still gets 800, and one of 1400 gets 1040.
TEST(ListeningSkin, TheMainAreaWidensUpToATimeAndAThird)
{
    struct Case {
        double frame;
        double main;
    } cases[] = { { 600, 800 }, { 800, 800 }, { 1000, 1000 }, { 1040, 1040 }, { 1400, 1040 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_DOUBLE_EQ(TKyLisInterface::MainWidthFor(c.frame, 800), c.main);
    }
    // At half the standard width a picture stays left; one unit more keeps its right distance.
    EXPECT_EQ(TKyLisInterface::DockedPosition(QPoint(400, 7), 1000, 800), QPointF(400, 7));
    // At 401 the distance to the right edge is 800 - 401 = 399, and in a width of 1000 that gives
    // 1000 - 399 = 601. The height is not changed.
    EXPECT_EQ(TKyLisInterface::DockedPosition(QPoint(401, 7), 1000, 800), QPointF(601, 7));
}

TEST_F(ListeningUnitPlayer, TheFrameCentresTheMainAreaAndAnchorsItsControls)
{
    TKyLisUnitFrm& f = Open("everyday", "cafe");
    EXPECT_EQ(f.StandardSize, QSizeF(800, 520));
    EXPECT_EQ(f.MainArea()->geometry(), QRect(0, 0, 900, 600));
    // Positions are taken at 900 x 600, where the main area is 900 wide; the shifts expected below
    // are measured from there.
    const QPoint back = Part("cmdBack")->pos(), done = Part("cmdDone")->pos(), play = Part("cmdPlay")->pos();
    f.resize(1200, 600);
    // The main area stops at 1040, so (1200 - 1040) / 2 = 80 is left on either side. It grew by
    // 1040 - 900 = 140, which is how far a control anchored to the right moves.
    EXPECT_EQ(f.MainArea()->geometry(), QRect(80, 0, 1040, 600));
    EXPECT_EQ(Part("cmdBack")->pos(), back);
    EXPECT_EQ(Part("cmdDone")->pos(), done + QPoint(140, 0)) << "right of the middle: keeps its distance from the right";
    EXPECT_EQ(Part("cmdPlay")->pos(), play);
    f.resize(700, 520);
    // The main area does not shrink below 800, so in a frame of 700 it is centred at (700 - 800) /
    // 2 = -50 and both edges are cut off. The height falls by 600 - 520 = 80.
    EXPECT_EQ(f.MainArea()->geometry(), QRect(-50, 0, 800, 520));
    EXPECT_EQ(Part("cmdPlay")->pos(), play - QPoint(0, 80)) << "in the bottom band: keeps its distance from the bottom";
}

TEST_F(ListeningUnitPlayer, PartsTasksAndTheirGlyphs)
{
    TKyLisUnitFrm& f = Open("everyday", "cafe");
    ASSERT_EQ(f.PartButtons().size(), 2u);
    EXPECT_EQ(f.CurrentPartButton(), f.PartButtons()[0]);
    // The button of the current part is disabled, so it serves as the mark of the selection; after
    // SelectPart(1) the two swap.
    EXPECT_FALSE(f.PartButtons()[0]->isEnabled());
    ASSERT_EQ(f.TaskButtons().size(), 2u);
    EXPECT_EQ(f.CurrentTaskButton(), f.TaskButtons()[0]);
    EXPECT_EQ(f.UnitItem()->TaskIndex(), 0);
    // Task buttons of value 0 and 1 take the first glyph, 2 the next.
    TOrvResourceFile pack(f.ImageLibFile());
    // The slot names the first of a run of consecutive pictures, and a task's button value picks
    // one from the run.
    const int first = f.GUIInfo.Slot(lis_slot::FirstTask).Picture;
    const QImage glyph0 = pack.GetBitmap(first), glyph1 = pack.GetBitmap(first + 1);
    EXPECT_EQ(f.TaskButtons()[0]->Image()->CreateNewBitmap(), glyph0);
    EXPECT_EQ(f.TaskButtons()[1]->Image()->CreateNewBitmap(), glyph0);
    f.SelectPart(1);
    ASSERT_EQ(f.TaskButtons().size(), 1u);
    EXPECT_EQ(f.TaskButtons()[0]->Image()->CreateNewBitmap(), glyph1);
    // A part of one task has no row of task buttons.
    EXPECT_FALSE(Part<QScrollArea>("boxTasks")->isVisibleTo(f.MainArea()));
    EXPECT_TRUE(f.PartButtons()[0]->isEnabled());
    EXPECT_FALSE(f.PartButtons()[1]->isEnabled());
    // The task index counts through the whole unit and not within the part: the first part holds
    // tasks 0 and 1, so the single task of the second is 2.
    EXPECT_EQ(f.UnitItem()->TaskIndex(), 2);
}

// The second part keeps its button, so hiding concerns the button and not the part itself.
TEST_F(ListeningUnitPlayer, AFirstPartOfOneTaskHidesItsButton)
{
    TKyLisUnitFrm& f = Open("everyday", "way");
    ASSERT_EQ(f.PartButtons().size(), 2u);
    EXPECT_TRUE(f.PartButtons()[0]->isHidden());
    EXPECT_FALSE(f.PartButtons()[1]->isHidden());
}

TEST_F(ListeningUnitPlayer, TaskButtonsThatFitTheRegionNeedNoArrows)
{
    // Three task buttons of 36 units with their gaps take 3 x 40 = 120 units.
    for (const int width : { 120, 119 }) {
        SCOPED_TRACE(width);
        // The region is cut to exactly the needed width and then to one unit less, which is the
        // point where the arrows must appear.
        TKyLisUnitFrm& f = Open("starter", "hello", 1, QSize(800, 520), [&](TListeningItemInfo& g) {
            g.liTaskButtonRegion.Right = g.liTaskButtonRegion.Left + width;
        });
        ASSERT_EQ(f.TaskButtons().size(), 3u);
        const bool arrows = width < 120;
        EXPECT_EQ(!Part("cmdPrevTask")->isHidden(), arrows);
        EXPECT_EQ(!Part("cmdNextTask")->isHidden(), arrows);
        // QRect::right() is the last column inside the rectangle, so one is added to get the edge
        // that the region stores.
        if (!arrows) {
            // Right-aligned in the region.
            EXPECT_EQ(Part<QScrollArea>("boxTasks")->geometry().right() + 1, f.GUIInfo.liTaskButtonRegion.Right);
        }
    }
}

TEST_F(ListeningUnitPlayer, ATaskShowsItsExerciseSoundScriptTranslationAndName)
{
    TKyLisUnitFrm& f = Open("everyday", "cafe");
    TExerciseHolder* content = Part<TExerciseHolder>("Content");
    EXPECT_TRUE(f.MediaUsed());
    EXPECT_FALSE(Part("cmdPlay")->isHidden());
    EXPECT_TRUE(Part("cmdPlay")->isEnabled());
    EXPECT_FALSE(Part("cmdStop")->isEnabled());
    EXPECT_FALSE(Part("cmdHighlight")->isHidden());
    EXPECT_GT(Part<QSlider>("MediaBar")->maximum(), 1000);
    EXPECT_EQ(f.CurrentHolder(), content);
    // isVisibleTo asks whether the widget would show if the main area did, so the answer does not
    // depend on the window itself.
    EXPECT_TRUE(content->isVisibleTo(f.MainArea()));
    ASSERT_NE(content->Exercise(), nullptr);
    // Filled while the page was hidden, the exercise still sits below its instruction.
    EXPECT_GT(content->RequestPane()->height(), 20);
    EXPECT_EQ(content->Exercise()->y(), content->RequestPane()->height());
    EXPECT_GT(content->Exercise()->height(), 100);
    EXPECT_FALSE(Part("cmdScript")->isHidden());
    EXPECT_TRUE(Part("cmdScript")->isEnabled());
    EXPECT_FALSE(Part("cmdMain")->isEnabled());
    EXPECT_FALSE(Part("cmdHelp")->isHidden());
    EXPECT_GT(Part<TDocumentView>("docTrans")->GetTextLength(), 20);
    ASSERT_NE(f.PartName(), nullptr);
    EXPECT_TRUE(f.NameSpeaker()->Ready());
    EXPECT_NE(f.BookName(), nullptr) << "a course of two levels shows the level's book name";

    f.cmdScriptClick();
    // The script has a holder of its own, and the two holders take turns: showing one hides the
    // other, and CurrentHolder follows.
    EXPECT_EQ(f.CurrentHolder(), Part<TExerciseHolder>("SubHolder"));
    EXPECT_TRUE(Part<QWidget>("SubContent")->isVisibleTo(f.MainArea()));
    EXPECT_FALSE(content->isVisibleTo(f.MainArea()));
    ASSERT_NE(f.Sentences(), nullptr);
    EXPECT_EQ(f.Sentences()->Count(), 6);
    f.cmdHelpClick();
    TAdvPanel* translation = Part<TAdvPanel>("panTrans");
    EXPECT_TRUE(translation->isVisible());
    // The panel's click handler is called directly; a click on the translation closes it.
    translation->OnClick(translation);
    EXPECT_FALSE(translation->isVisible());
}

// Each standard button and panel close box, found by its name, answers a real click.
TEST_F(ListeningUnitPlayer, TheButtonsAnswerARealClick)
{
    // With the manual clock nothing timed happens by itself, so the test decides when pending UI
    // work runs by advancing it.
    TClock::UseManualTime();
    TKyLisUnitFrm& f = Open("everyday", "cafe");
    TClock::Advance(300);
    // The ASSERT inside leaves the lambda and not the test: after a failure the mouse click is
    // skipped, but the checks that follow still run.
    const auto click = [&](const char* name) {
        TDexButton* b = Part(name);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        TClock::Advance(300);
    };
    click("cmdScript");
    EXPECT_EQ(f.CurrentHolder(), Part<TExerciseHolder>("SubHolder"));
    click("cmdMain");
    EXPECT_EQ(f.CurrentHolder(), Part<TExerciseHolder>("Content"));
    click("cmdPlay");
    EXPECT_TRUE(f.SoundPlayer()->Playing());
    click("cmdStop");
    EXPECT_FALSE(f.SoundPlayer()->Playing());
    click("cmdHelp");
    EXPECT_TRUE(Part<TAdvPanel>("panTrans")->isVisible());
    click("cmdTransClose");
    EXPECT_FALSE(Part<TAdvPanel>("panTrans")->isVisible());
    click("cmdVoc");
    EXPECT_TRUE(Part<TAdvPanel>("panVocs")->isVisible());
    click("cmdCloseVoc");
    EXPECT_FALSE(Part<TAdvPanel>("panVocs")->isVisible());
    EXPECT_TRUE(Part("cmdVoc")->isVisible());
    // The extra panel is opened by a link here, so that its close box is on screen to be clicked.
    f.LinkClicked(QStringLiteral("^^1"));
    TClock::Advance(300);
    click("cmdCloseExtra");
    EXPECT_FALSE(Part<TAdvPanel>("panExtra")->isVisible());
}

TEST_F(ListeningUnitPlayer, ATaskWithoutSoundHidesThePlayerControls)
{
    TKyLisUnitFrm& f = Open("starter", "hello");
    // Tasks are counted from zero, so this is the third task of the unit.
    f.SelectTask(2);
    EXPECT_FALSE(f.MediaUsed());
    for (const char* name : { "cmdPlay", "cmdStop", "cmdAutoRepeat", "MediaBar", "cmdHighlight" })
        EXPECT_TRUE(Part<QWidget>(name)->isHidden()) << name;
    // Hiding the controls is not enough: the player must not keep a sound loaded from the task
    // shown before.
    EXPECT_FALSE(f.SoundPlayer()->Ready());
    EXPECT_TRUE(Part("cmdScript")->isHidden());
    EXPECT_TRUE(Part("cmdHelp")->isHidden());
}

// Positions are fed in by hand, so no sound has to play. The slider follows them with highlight on
// or off, while the current sentence is set only with it on.
TEST_F(ListeningUnitPlayer, TheSpokenLineFollowsThePositionWhileHighlightIsOn)
{
    TKyLisUnitFrm& f = Open("everyday", "cafe");
    f.cmdScriptClick();
    ASSERT_NE(f.Sentences(), nullptr);
    const TWaveSentence* second = f.Sentences()->Items(1);
    f.PlayerPosition(second->WaveStart + 10);
    EXPECT_EQ(f.CurrentSentence(), nullptr) << "highlight is off";
    EXPECT_EQ(Part<QSlider>("MediaBar")->value(), int(second->WaveStart + 10));
    Part("cmdHighlight")->SetIsPressed(true);
    f.PlayerPosition(second->WaveStart + 10);
    EXPECT_EQ(f.CurrentSentence(), second);
    // Going back to an earlier position must select the earlier line again, as after a jump in the
    // sound.
    f.PlayerPosition(f.Sentences()->Items(0)->WaveStart + 5);
    EXPECT_EQ(f.CurrentSentence(), f.Sentences()->Items(0));
}

TEST_F(ListeningUnitPlayer, RangeLinksPlayTheirStretchStopOnTheirOwnAndNeverRepeat)
{
    TKyLisUnitFrm& f = Open("everyday", "cafe");
    TBassSoundPlayer& player = *f.SoundPlayer();
    // Auto-repeat is pressed from the start, so the end of the stretch further down shows that a
    // range link ignores it.
    Part("cmdAutoRepeat")->SetIsPressed(true);
    f.LinkClicked(QStringLiteral("Line 1:300-1500"));
    EXPECT_TRUE(player.Playing());
    // TextID holds the full text of the link that started the stretch. It is what tells a second
    // click on that link, which stops the sound, from another link with the same range, which does
    // not.
    EXPECT_EQ(player.TextID, QStringLiteral("Line 1:300-1500"));
    EXPECT_EQ(player.StartPos(), 300);
    EXPECT_EQ(player.EndPos(), 1500);
    // The same stretch under another name is left playing.
    f.LinkClicked(QStringLiteral("again:300-1500"));
    EXPECT_EQ(player.TextID, QStringLiteral("Line 1:300-1500"));
    // Its own link stops it.
    f.LinkClicked(QStringLiteral("Line 1:300-1500"));
    EXPECT_FALSE(player.Playing());
    EXPECT_TRUE(player.TextID.isEmpty());
    // A stretch that ends runs no repeat, whatever the auto-repeat button says.
    f.LinkClicked(QStringLiteral("Line 2:300-400"));
    ASSERT_TRUE(player.Playing());
    // Stopping the player directly stands in for the stretch reaching its end at 400.
    player.Stop();
    EXPECT_TRUE(Part("cmdPlay")->isEnabled());
    EXPECT_FALSE(player.Playing());
    // Links that lead nowhere, and a stretch backwards, change nothing.
    for (const char* none : { ">>note", "||", "a:500-400", "a:x-400", "x" }) {
        f.LinkClicked(QString::fromLatin1(none));
        EXPECT_FALSE(player.Playing()) << none;
    }
}

TEST_F(ListeningUnitPlayer, TheWholeSoundRestartsWithAutoRepeat)
{
    TKyLisUnitFrm& f = Open("everyday", "cafe");
    TBassSoundPlayer& player = *f.SoundPlayer();
    f.cmdPlayClick();
    ASSERT_TRUE(player.Playing());
    EXPECT_FALSE(Part("cmdPlay")->isEnabled());
    Part("cmdAutoRepeat")->SetIsPressed(true);
    // The handler for the end of the sound is called directly, which saves waiting for the real
    // end.
    f.PlayerStop();
    EXPECT_TRUE(player.Playing()) << "the end of the whole sound starts it again";
    // Auto-repeat is still pressed here: a stop asked for by the user must not be taken for the
    // end of the sound, or it would start again.
    f.cmdStopClick();
    EXPECT_FALSE(player.Playing());
    EXPECT_TRUE(Part("cmdPlay")->isEnabled());
    EXPECT_FALSE(Part("cmdStop")->isEnabled());
}

// Links count the extra exercises from 1, and CurrentExtraIndex returns the number used in the
// link. It keeps its value when the panel is closed.
TEST_F(ListeningUnitPlayer, ExtraExercisesOpenFromTheirLinks)
{
    TKyLisUnitFrm& f = Open("everyday", "cafe");
    f.LinkClicked(QStringLiteral("^^2"));
    EXPECT_EQ(f.CurrentExtraIndex(), 2);
    EXPECT_TRUE(Part<TAdvPanel>("panExtra")->isVisible());
    ASSERT_NE(Part<TExerciseHolder>("ExtraContent")->Exercise(), nullptr);
    f.cmdCloseExtraClick();
    // Past the records of "Extra.oda", or no number: nothing opens and the last one stays.
    for (const char* none : { "^^9", "^^0", "^^-1", "^^x", "^^" }) {
        f.LinkClicked(QString::fromLatin1(none));
        EXPECT_EQ(f.CurrentExtraIndex(), 2) << none;
    }
    f.LinkClicked(QStringLiteral("^^1"));
    EXPECT_EQ(f.CurrentExtraIndex(), 1);
    f.resize(1000, 600);
    EXPECT_FALSE(Part<TAdvPanel>("panExtra")->isVisible()) << "a resize hides the panel";
}

TEST_F(ListeningUnitPlayer, DoneShowsTheResultOnlyForTheMainExercise)
{
    TKyLisUnitFrm& f = Open("everyday", "cafe");
    TExerciseHolder* content = Part<TExerciseHolder>("Content");
    TAdvPanel* result = Part<TAdvPanel>("panResult");
    f.cmdDoneClick();
    // Visibility is asked relative to the holder, so a hidden holder does not count. The last
    // check below therefore shows that the panel itself stayed hidden, and not merely that the
    // script covers the exercise.
    EXPECT_TRUE(result->isVisibleTo(content));
    EXPECT_EQ(Part<TFxLabel>("lbResult")->Text(), QStringLiteral("~BResult: 0/100"));
    f.cmdRedoClick();
    EXPECT_FALSE(result->isVisibleTo(content));
    f.cmdScriptClick();
    f.cmdDoneClick();
    EXPECT_FALSE(result->isVisibleTo(content));
}

// DONE answers every pick: a right one turns to the green tick of a right answer, a wrong one
// to the red sign.
TEST_F(ListeningUnitPlayer, DoneMarksTheRightPicksAsWellAsTheWrongOnes)
{
    TClock::UseManualTime();
    TKyLisUnitFrm& f = Open("everyday", "cafe", 1, QSize(1100, 640));
    TClock::Advance(300);
    auto* qa = dynamic_cast<TQAExerciseControl*>(Part<TExerciseHolder>("Content")->Exercise());
    ASSERT_NE(qa, nullptr);
    ASSERT_NE(qa->GetItem(1), nullptr);
    // The pick box of an answer in the control's own units.
    const auto box = [&](int question, int answer) {
        return qa->GetItem(question)->Answers[std::size_t(answer)]->CheckRegion.translated(-qa->Origin()).toRect();
    };
    // Counts clearly green pixels: green above 100 and more than 40 above both red and blue. A
    // colour of (40, 160, 60) counts since 160 - 60 = 100; white does not, as its difference is 0.
    // Sampling at + 0.5 takes the middle of each unit.
    const auto greenIn = [&](const QRect& r) {
        const QImage shot = qa->grab().toImage();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = LogicalPixel(shot, x + 0.5, y + 0.5);
                n += c.green() > 100 && c.green() - std::max(c.red(), c.blue()) > 40;
            }
        return n;
    };
    // Correct counts from 1, whereas answers and CurrentSelect count from 0. With Correct 3, right
    // is 2 and wrong is 0; with Correct 1, right is 0 and wrong is 1.
    const int right = int(qa->GetItem(0)->Correct) - 1;
    const int wrong = right == 0 ? 1 : 0;
    // The second question is answered wrongly on purpose: answer 1 if the first is correct,
    // otherwise answer 0.
    const QRect rightBox = box(0, right), wrongBox = box(1, int(qa->GetItem(1)->Correct) == 1 ? 1 : 0);
    QTest::mouseClick(qa, Qt::LeftButton, {}, rightBox.center());
    QTest::mouseClick(qa, Qt::LeftButton, {}, wrongBox.center());
    TClock::Advance(300);
    // Makes sure that both clicks landed as intended; without this the pixel counts below would
    // prove nothing.
    ASSERT_EQ(qa->GetItem(0)->CurrentSelect, right);
    ASSERT_NE(qa->GetItem(1)->CurrentSelect, int(qa->GetItem(1)->Correct) - 1);
    EXPECT_EQ(greenIn(rightBox), 0) << "a pick is not yet marked";
    QTest::mouseClick(Part("cmdDone"), Qt::LeftButton, {}, Part("cmdDone")->rect().center());
    TClock::Advance(300);
    EXPECT_GT(greenIn(rightBox), 10) << "the right pick is ticked green";
    EXPECT_EQ(greenIn(wrongBox), 0);
    EXPECT_EQ(greenIn(box(0, wrong)), 0) << "an answer not picked stays unmarked";
    SaveShot(f.grab().toImage(), QStringLiteral("lis-unit-done-marks"));
    TClock::UseRealTime();
}

// FrameKeyDown returns whether the key was used. A key whose action does not apply at the moment,
// such as S with the script already shown or Escape in silence, returns false.
TEST_F(ListeningUnitPlayer, TheCtrlKeys)
{
    TKyLisUnitFrm& f = Open("everyday", "cafe");
    EXPECT_FALSE(f.FrameKeyDown(Qt::Key_S, Qt::NoModifier)) << "without Ctrl nothing";
    EXPECT_EQ(f.CurrentHolder(), Part<TExerciseHolder>("Content"));
    EXPECT_TRUE(f.FrameKeyDown(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(f.CurrentHolder(), Part<TExerciseHolder>("SubHolder"));
    EXPECT_FALSE(f.FrameKeyDown(Qt::Key_S, Qt::ControlModifier)) << "the script is shown already";
    EXPECT_TRUE(f.FrameKeyDown(Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(f.CurrentHolder(), Part<TExerciseHolder>("Content"));
    EXPECT_TRUE(f.FrameKeyDown(Qt::Key_H, Qt::ControlModifier));
    EXPECT_TRUE(Part("cmdHighlight")->IsPressed());
    EXPECT_TRUE(f.FrameKeyDown(Qt::Key_R, Qt::ControlModifier));
    EXPECT_TRUE(Part("cmdAutoRepeat")->IsPressed());
    EXPECT_TRUE(f.FrameKeyDown(Qt::Key_P, Qt::ControlModifier));
    EXPECT_TRUE(f.SoundPlayer()->Playing());
    // P toggles: the same key that started the sound stops it.
    EXPECT_TRUE(f.FrameKeyDown(Qt::Key_P, Qt::ControlModifier));
    EXPECT_FALSE(f.SoundPlayer()->Playing());
    f.cmdPlayClick();
    EXPECT_TRUE(f.FrameKeyDown(Qt::Key_Escape, Qt::ControlModifier));
    EXPECT_FALSE(f.SoundPlayer()->Playing());
    EXPECT_FALSE(f.FrameKeyDown(Qt::Key_Escape, Qt::ControlModifier));
    // Through the frame's own key events.
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.CurrentHolder(), Part<TExerciseHolder>("SubHolder"));
}

// A notebook of the vocabulary module's fields in a temporary folder.
std::unique_ptr<TODFObj> StandInNotebook(const QString& path)
{
    // The table is created only if it is missing, so a later call with the same path opens the
    // rows written before. The test uses this to read its result back.
    if (!QFile::exists(path)) {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftDate, u"Date", 0, 0);
        s->Add(ftString, u"Word", 40, 0);
        s->Add(ftMemo, u"Meaning", 0, 0);
        s->UpdatePosition();
        // The returned file object is dropped at once, so the new file is not still held when it
        // is opened below.
        TODFFile::CreateNew(path, std::move(s));
    }
    auto table = std::make_unique<TODFObj>();
    table->SetFilename(path);
    table->SetOpenMode(omReadWrite);
    table->SetActive(true);
    return table;
}

TEST_F(ListeningUnitPlayer, TheWordListGoesIntoTheNotebook)
{
    // The words are stored on the day of the program's clock.
    TClock::UseManualTime(QTime(23, 59, 59, 900), QDate(2024, 2, 29));
    // A unit of the demo skin whose vocabulary has a coloured word and a line without a meaning.
    TUnitTables t = MakeUnitTables(Program.Folder(), QStringLiteral("Words"),
        QStringLiteral("~CFF0000cat: mèo\nhouse (noun): ngôi nhà: căn nhà\nhello"), "1", {});
    const QString starter = Install("starter", false);
    const QString unit = QDir(starter).filePath(QStringLiteral("words.lis"));
    // The unit is saved into the installed course folder; Open finds that folder and uses it
    // instead of installing the course again.
    ASSERT_TRUE(TListeningUnitItem().SaveToFile(unit, *t.Unit, *t.Tasks, false));
    TKyLisUnitFrm& f = Open("starter", "words");
    TOrvListControl* list = Part<TOrvListControl>("VocList");
    ASSERT_EQ(list->Count(), 3);
    // The list holds the text with its style marks: the bracketed part is set apart from the word,
    // and each meaning follows a colon.
    EXPECT_EQ(list->GetItem(1), QStringLiteral("~Mhouse ~I(noun)~i:~M  ngôi nhà:~M  căn nhà"));
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_FALSE(Part("cmdVoc")->isHidden());
    f.cmdVocClick();
    EXPECT_TRUE(Part("cmdVoc")->isHidden());
    EXPECT_TRUE(Part<TAdvPanel>("panVocs")->isVisible());

    const QString notebook = Path(QStringLiteral("Notebook.odf"));
    Context->OnOpenNotebook = [&] { return StandInNotebook(notebook); };
    f.cmdAddToVocClick();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Bạn thực sự muốn đưa các từ hiện thời vào danh sách học từ vựng?"));
    // The first question is answered with No. If that added the words as well, the table would
    // hold six records at the end and not three.
    Answer(mrNo);
    f.cmdAddToVocClick();
    Answer(mrYes);
    EXPECT_EQ(Messages.last(), QStringLiteral("Các từ đã được đưa vào danh sách học từ vựng!"));

    std::unique_ptr<TODFObj> back = StandInNotebook(notebook);
    TODFFile& table = *back->ODF();
    ASSERT_EQ(table.Reccount(), 3u);
    // The notebook gets plain text: colour and style marks are gone, and the line is split at its
    // first colon. Later colons stay in the meaning, and "hello", which has none, is stored with
    // an empty meaning.
    const struct {
        const char16_t* word;
        const char16_t* meaning;
    } rows[] = { { u"cat", u"mèo" }, { u"house (noun)", u"ngôi nhà:  căn nhà" }, { u"hello", u"" } };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Records are numbered from 1.
        table.Go(std::uint32_t(i + 1));
        EXPECT_EQ(table.GetStringValue(u"Word"), QString::fromUtf16(rows[i].word));
        EXPECT_EQ(ReadMemoUnicodeText(back.get(), i + 1, QStringLiteral("Meaning")), QString::fromUtf16(rows[i].meaning));
        EXPECT_EQ(table.GetFd(u"Date").Year, 2024);
        EXPECT_EQ(table.GetFd(u"Date").Month, 2);
        EXPECT_EQ(table.GetFd(u"Date").Day, 29);
    }
}

// OnOpenNotebook is not set in this test, so agreeing to add the words ends in the error message.
TEST_F(ListeningUnitPlayer, WithoutANotebookNothingIsAdded)
{
    TKyLisUnitFrm& f = Open("starter", "hello");
    f.cmdAddToVocClick();
    Answer(mrYes);
    EXPECT_EQ(Messages.last(), QStringLiteral("Không mở được file cơ sở dữ liệu!"));
}

TEST_F(ListeningUnitPlayer, ASidePictureGetsTheBandsAsMarginsOnceAndTileModesFallBack)
{
    TKyLisUnitFrm& f = Open("starter", "hello", 1, QSize(800, 520), [](TListeningItemInfo& g) { g.liTileMode = 0; });
    // Loading leaves the margins empty; painting the sides sets them to the 64 units of the top
    // band and the 56 of the bottom one.
    EXPECT_TRUE(f.LeftSide()->CapInsets().isNull());
    const QImage stretched = Render(1200, 520);
    EXPECT_EQ(f.LeftSide()->CapInsets(), QMargins(0, 64, 0, 56));
    // Modes 4 and 5 without the inner strips are mode 0.
    for (const int mode : { 4, 5 }) {
        SCOPED_TRACE(mode);
        // The old frame is dropped before Open overwrites the Course whose levels it points to.
        Frame.reset();
        Open("starter", "hello", 1, QSize(800, 520), [mode](TListeningItemInfo& g) {
            g.liTileMode = std::uint16_t(mode);
            g.liPictures[lis_slot::ExLeft].Picture = 0;
            g.liPictures[lis_slot::ExRight].Picture = 0;
        });
        // The whole images are compared, so the fallback must match mode 0 in each pixel.
        EXPECT_EQ(Render(1200, 520), stretched);
    }
    // A mode outside the six paints nothing beside the main area.
    Frame.reset();
    Open("starter", "hello", 1, QSize(800, 520), [](TListeningItemInfo& g) { g.liTileMode = 9; });
    const QImage none = Render(1200, 520);
    EXPECT_EQ(none.pixelColor(10, 260), QColor(Qt::black));
    EXPECT_EQ(none.pixelColor(1190, 260), QColor(Qt::black));
}

TEST_F(ListeningUnitPlayer, BandsRepeatTheSidePicturesTopBottomAndMiddle)
{
    TKyLisUnitFrm& f = Open("everyday", "cafe", 1, QSize(800, 520));
    ASSERT_EQ(f.GUIInfo.liTileMode, 2);
    // Narrower than the main area: the side areas are empty and nothing is painted.
    const QImage narrow = Render(700, 520);
    EXPECT_EQ(narrow.pixelColor(5, 260), QColor(Qt::black));
    const QImage wide = Render(2000, 700);
    // Converted to the format of the canvas so that pixel colours can be compared directly.
    const QImage side = f.LeftSide()->Image()->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The left area is (2000 - 1040) / 2 = 480 wide. Two full columns must fit into it, as the
    // check of the next column reads one picture width further left.
    const int w = side.width();
    // The left area ends at 480; its columns run leftwards from there.
    ASSERT_LT(2 * w, 480);
    // Ten units into the column that touches the main area, so it matches column 10 of the
    // picture.
    const int x = 480 - w + 10;
    EXPECT_EQ(wide.pixelColor(x, 5), side.pixelColor(10, 5)) << "top band";
    EXPECT_EQ(wide.pixelColor(x, 700 - 5), side.pixelColor(10, side.height() - 5)) << "bottom band";
    EXPECT_EQ(wide.pixelColor(x - w, 5), wide.pixelColor(x, 5)) << "the next column";
    // Between the bands 700 - 120 = 580 units remain, with their middle at 64 + 290 = 354. Row 350
    // lies close to it and is compared with the middle of the picture's own centre strip.
    EXPECT_EQ(wide.pixelColor(x, 700 / 2), side.pixelColor(10, 64 + (side.height() - 120) / 2)) << "the middle stretched";
}

TEST_F(ListeningUnitPlayer, MissingPicturesLeaveButtonsWithoutGlyphs)
{
    TKyLisUnitFrm& f = Open("starter", "hello", 1, QSize(800, 520), [](TListeningItemInfo& g) {
        // The pack has no pictures of these numbers. The button stays usable without a glyph, and
        // the missing side picture is a null pointer that painting has to cope with.
        g.liPictures[lis_slot::Play].Picture = 999;
        g.liPictures[lis_slot::LeftSide].Picture = 998;
        g.liPictures[lis_slot::Back].X = -5000;
    });
    EXPECT_TRUE(Part("cmdPlay")->Image()->IsEmpty());
    EXPECT_EQ(f.LeftSide(), nullptr);
    // Has no result to check: it must merely get through the painting without a left picture.
    Render(1200, 520);
    EXPECT_EQ(f.TaskButtons().size(), 3u);
}

TEST_F(ListeningUnitPlayer, ADamagedUnitShowsNothing)
{
    const QString folder = Install("starter", false);
    QFile bad(QDir(folder).filePath(QStringLiteral("bad.lis")));
    bad.open(QIODevice::WriteOnly);
    // The length is given because the text contains zero bytes, at which a plain string would end:
    // 7 + 2 + 7 = 16.
    bad.write("LISUNIT\0\0garbage", 16);
    bad.close();
    TKyLisUnitFrm& f = Open("starter", "bad");
    EXPECT_TRUE(f.TaskButtons().empty());
    EXPECT_EQ(f.CurrentHolder(), nullptr);
    EXPECT_TRUE(Part("cmdVoc")->isHidden());
    // With no exercise and no sound loaded, these calls must do nothing rather than reach for a
    // missing holder or player.
    f.cmdDoneClick();
    f.LinkClicked(QStringLiteral("a:1-2"));
    EXPECT_FALSE(f.SoundPlayer()->Playing());
}

// Going back tells the owner exactly once through OnReturn and lets go of the unit, its buttons
// and its sound, while the frame itself stays alive.
TEST_F(ListeningUnitPlayer, BackClosesTheUnit)
{
    TKyLisUnitFrm& f = Open("everyday", "cafe");
    int returned = 0;
    f.OnReturn = [&](QObject*) { ++returned; };
    f.cmdBackClick();
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(f.UnitItem(), nullptr);
    EXPECT_TRUE(f.TaskButtons().empty());
    EXPECT_TRUE(f.PartButtons().empty());
    EXPECT_FALSE(f.SoundPlayer()->Ready());
}

// Checks nothing itself; it walks each course through its views and saves a picture of each for
// viewing.
TEST_F(ListeningUnitPlayer, Shots)
{
    for (const char* course : { "everyday", "starter" }) {
        const QString name = QString::fromLatin1(course);
        // The exercises lay out on a timer of the UI clock; each shot waits it out.
        TClock::UseManualTime();
        TKyLisUnitFrm& f = Open(course, name == u"everyday" ? "cafe" : "hello", 1, QSize(1100, 640));
        TClock::Advance(300);
        SaveShot(f.grab().toImage(), QStringLiteral("lis-unit-%1-task").arg(name));
        f.cmdScriptClick();
        Part("cmdHighlight")->SetIsPressed(true);
        // Sentences may be null or too few for a task, in which case the script is shot without a
        // highlighted line.
        if (f.Sentences() && f.Sentences()->Count() > 1)
            f.PlayerPosition(f.Sentences()->Items(1)->WaveStart + 10);
        TClock::Advance(300);
        SaveShot(f.grab().toImage(), QStringLiteral("lis-unit-%1-script").arg(name));
        f.cmdMainClick();
        f.cmdDoneClick();
        TClock::Advance(300);
        SaveShot(f.grab().toImage(), QStringLiteral("lis-unit-%1-result").arg(name));
        f.SelectTask(1);
        f.LinkClicked(QStringLiteral("^^1"));
        TClock::Advance(300);
        SaveShot(f.grab().toImage(), QStringLiteral("lis-unit-%1-extra").arg(name));
        f.cmdCloseExtraClick();
        TClock::Advance(300);
        f.cmdVocClick();
        TClock::Advance(300);
        SaveShot(f.grab().toImage(), QStringLiteral("lis-unit-%1-words").arg(name));
        f.cmdCloseVocClick();
        TClock::Advance(300);
        f.cmdHelpClick();
        TClock::Advance(300);
        SaveShot(f.grab().toImage(), QStringLiteral("lis-unit-%1-translation").arg(name));
        // Narrower than the skin: the main area keeps its width and the sides have none.
        f.resize(700, 560);
        TClock::Advance(300);
        SaveShot(f.grab().toImage(), QStringLiteral("lis-unit-%1-narrow").arg(name));
        TClock::UseRealTime();
        // The frame is dropped before the next course replaces the data it points to.
        Frame.reset();
    }
}

} // namespace
