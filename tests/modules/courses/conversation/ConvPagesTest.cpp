/*
 * Drives the conversation course's pages and the screen that holds them as a user would, through
 * clicks, resizes and typed answers, and checks the widgets and the files left behind. Every test
 * works on one program, whose Context goes to the pages and whose Data() and User() folders hold
 * the downloaded tables and the stored answers. Downloads come from a local TContentServer that
 * must be given its archive before the click, and a test waits for Running() to turn false before
 * it looks at the result. Pages are tested alone first. The tests on ConvScreen then run the whole
 * screen on a manual clock, where a slide ends only after the test has advanced the time and let
 * events through.
 */
#include "modules/courses/conversation/ConvAnswers.h"
#include "modules/courses/conversation/ConvCommon.h"
#include "modules/courses/conversation/ConvCompletion.h"
#include "modules/courses/conversation/ConvDialogs.h"
#include "modules/courses/conversation/ConvIntro.h"
#include "modules/courses/conversation/ConvPractice.h"
#include "modules/courses/conversation/ConversationFrm.h"
#include "ChildOf.h"

#include "ConvTestSupport.h"
#include "UiTestSupport.h"
#include "audio/SoundTestSupport.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/DexSwitch.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "exercises/FillingExercise.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/courses/speaking/DialogSounds.h"
#include "platform/FileStream.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/engine/ObjectItem.h"
#include "richtext/view/DocumentView.h"
#include "shell/ConfigFile.h"
#include "shell/SoundPlayer.h"
#include "shell/DownloadTestSupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace {

// The scale is part of the name, so pictures taken at different scales do not overwrite each
// other: "speaker" at scale 2 is saved as "conv-speaker-2x".
void shot(QWidget& w, const QString& name)
{
    SaveShot(w.grab().toImage(), QStringLiteral("conv-%1-%2x").arg(name).arg(ExpectedScale()));
}

// The chapter table of the demo, open.
struct TChapters {
    // Opens the table in the constructor, so a test can hand it to LoadChapter or LoadDialogs on
    // the next line.
    explicit TChapters(const TScreenContext& AContext)
        : Table(NewConvTable(AContext, nullptr, QStringLiteral("Convers.oda")))
    {
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and do not
        // compile in a constructor. A table that fails to open marks the test as failed, but the
        // test goes on.
        EXPECT_TRUE(OpenConvTable(Table.get()));
    }
    // Freed with this struct. The tests declare it after the page, so the table goes first and the
    // page outlives it.
    std::unique_ptr<TODFObj> Table;
};

// gtest builds a new fixture for each test, so no engine or program object is carried from one
// test to the next.
class ConvPages : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no page is built on an engine that
    // did not start.
    void SetUp() override { ASSERT_EQ(engine.Result, 0); }
    // Declared before the program, so it is built first and destroyed last: the engine is still
    // there while the program is torn down.
    TDiskSoundEngine engine;
    TConvProgram program;
};

// Selecting an item must move the letter, the title and the document together. The letter follows
// the index: item 0 shows A, item 2 shows C.
TEST_F(ConvPages, TheIntroductionListsTheChapterItems)
{
    TKyConvIntroFrm page(nullptr, program.Context);
    page.resize(1000, 600);
    TChapters chapters(program.Context);
    page.LoadChapter(chapters.Table.get(), 2);
    ASSERT_EQ(ChildOf<TOrvListControl>(page, "ListItems")->Count(), 3);
    EXPECT_EQ(ChildOf<TOrvListControl>(page, "ListItems")->GetItem(0), QStringLiteral("Đặt bàn"));
    EXPECT_EQ(page.ItemIndex(), 0);
    EXPECT_EQ(ChildOf<TFxLabel>(page, "lbIndex")->Text(), QStringLiteral("~BA~b"));
    ChildOf<TOrvListControl>(page, "ListItems")->SetItemIndex(2);
    EXPECT_EQ(ChildOf<TFxLabel>(page, "lbIndex")->Text(), QStringLiteral("~BC~b"));
    EXPECT_EQ(ChildOf<TFxLabel>(page, "lbTitle")->Text(), QStringLiteral("Tính tiền"));
    EXPECT_GT(ChildOf<TDocumentView>(page, "Doc")->GetTextLength(), 20);
    // isVisibleTo asks whether the button would show if the page did. The page is never shown in
    // this test, so isVisible would be false for every child and prove nothing.
    EXPECT_TRUE(ChildOf<TDexButton>(page, "cmdDownload")->isVisibleTo(&page)) << "the sentences are not downloaded";
    EXPECT_FALSE(ChildOf<TDexButton>(page, "cmdRemoveSounds")->isVisibleTo(&page));
}

// Checks both sides of the limit on the document's own width: at 1000 it has fixed columns, at 999
// the column width is 0.
TEST_F(ConvPages, TheDocumentFlowsInOneColumnBelowAThousand)
{
    TKyConvIntroFrm page(nullptr, program.Context);
    page.resize(1300, 600);
    // Qt holds back the resize event of a hidden widget until it is shown, so the page must be
    // visible for the resizes below to reach their handlers at once.
    page.show();
    ChildOf<TDocumentView>(page, "Doc")->resize(1000, 400);
    QCoreApplication::processEvents();
    // Half the width of 1000 plus half the gap between columns; a spacing of 20 would give 510.
    EXPECT_EQ(page.ColumnWidth(), 500 + ChildOf<TDocumentView>(page, "Doc")->Spacing() / 2);
    EXPECT_TRUE(ChildOf<TDocumentView>(page, "Doc")->UsingFixColumnWidth());
    ChildOf<TDocumentView>(page, "Doc")->resize(999, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.ColumnWidth(), 0);
}

// Follows one download from click to finish. The offer button and the remove button trade places,
// and the progress row shows only in between.
TEST_F(ConvPages, TheSentencesComeFromTheServerAndGoWhenAsked)
{
    TContentServer server;
    server.Put("CNSSents.zip", DemoArchive(QStringLiteral("CNSSents.zip")));
    TKyConvIntroFrm page(nullptr, program.Context);
    page.resize(1000, 600);
    page.cmdDownloadClick();
    // Checked straight after the click, before the wait, while the download is still under way.
    EXPECT_TRUE(ChildOf<QWidget>(page, "ltDownload")->isVisibleTo(&page));
    ASSERT_TRUE(WaitUntil([&] { return !page.Download()->Running(); }));
    EXPECT_TRUE(QFile::exists(program.Data() + QStringLiteral("CNSSents.oda")));
    // The archive is only a step on the way: once the table is in the data folder, the zip must be
    // gone.
    EXPECT_FALSE(QFile::exists(program.Data() + QStringLiteral("CNSSents.zip")));
    EXPECT_TRUE(ChildOf<TDexButton>(page, "cmdRemoveSounds")->isVisibleTo(&page));
    EXPECT_FALSE(ChildOf<TDexButton>(page, "cmdDownload")->isVisibleTo(&page));
    EXPECT_FALSE(ChildOf<QWidget>(page, "ltDownload")->isVisibleTo(&page));
}

// The speaker's place is looked up before the download and clicked after it, so this also shows
// that the arrival of the sentences leaves the document's layout where it was.
TEST_F(ConvPages, ASpeakerBesideAnExampleSentencePlaysItOnceDownloaded)
{
    TContentServer server;
    server.Put("CNSSents.zip", DemoArchive(QStringLiteral("CNSSents.zip")));
    TKyConvIntroFrm page(nullptr, program.Context);
    page.resize(1000, 600);
    TChapters chapters(program.Context);
    page.LoadChapter(chapters.Table.get(), 2);
    ASSERT_TRUE(ShowAndActivate(&page));
    // Grabbing makes the view paint itself before it is asked what lies at a point.
    ChildOf<TDocumentView>(page, "Doc")->grab();
    // The first speaker drawn in the document.
    std::optional<QPoint> speaker;
    // Tries every second pixel in both directions, row by row from the top. Any object at least 2
    // by 2 pixels covers an odd row and an odd column, so it cannot slip through. Both loops test
    // speaker, so the first hit ends the search.
    for (int y = 1; y < ChildOf<TDocumentView>(page, "Doc")->height() && !speaker; y += 2)
        for (int x = 1; x < ChildOf<TDocumentView>(page, "Doc")->width() && !speaker; x += 2)
            if (TObjectItem* o = ChildOf<TDocumentView>(page, "Doc")->ObjectAtPoint(x, y); o && o->Info.oiStyle == 3)
                speaker = QPoint(x, y);
    // Fatal, because the click below dereferences the optional.
    ASSERT_TRUE(speaker);
    page.cmdDownloadClick();
    ASSERT_TRUE(WaitUntil([&] { return !page.Download()->Running(); }));
    ASSERT_TRUE(ChildOf<TDexButton>(page, "cmdRemoveSounds")->isVisibleTo(&page));
    QTest::mouseClick(ChildOf<TDocumentView>(page, "Doc"), Qt::LeftButton, {}, *speaker);
    ASSERT_TRUE(WaitUntil([&] { return page.Player->Playing(); }, 3000));
    shot(page, QStringLiteral("speaker"));
}

// Whatever goes wrong with the transfer or its content, the page must end as it began: no table,
// no progress row, and the download button back for another try.
TEST_F(ConvPages, ABrokenDownloadOffersTheButtonAgain)
{
    // The empty archive is the 22-byte end record that every zip file closes with, 4 bytes of
    // signature and 18 of zeros, and so a valid zip with no entries. The last case is a sound
    // archive of the dialogues, served under the name of the sentences.
    struct Case {
        const char* name;
        QByteArray data;
        TContentServer::EKind kind;
    } cases[] = {
        { "the connection lost mid-way", DemoArchive(QStringLiteral("CNSSents.zip")), TContentServer::EKind::Cut },
        { "an empty archive", QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), TContentServer::EKind::Length },
        { "another table", DemoArchive(QStringLiteral("CNSDlgs.zip")), TContentServer::EKind::Length },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Server and page are new for each case but the data folder is shared, so a file left by
        // one case would fail the checks of the next as well.
        TContentServer server;
        server.Put("CNSSents.zip", c.data, c.kind);
        TKyConvIntroFrm page(nullptr, program.Context);
        page.resize(1000, 600);
        page.cmdDownloadClick();
        ASSERT_TRUE(WaitUntil([&] { return !page.Download()->Running(); }));
        EXPECT_FALSE(QFile::exists(program.Data() + QStringLiteral("CNSSents.oda")));
        EXPECT_FALSE(QFile::exists(program.Data() + QStringLiteral("CNSDlgs.download")));
        EXPECT_TRUE(ChildOf<TDexButton>(page, "cmdDownload")->isVisibleTo(&page));
        EXPECT_FALSE(ChildOf<QWidget>(page, "ltDownload")->isVisibleTo(&page));
    }
}

// The page is destroyed while its download is running; anything the download reports later must
// not reach the dead object.
TEST_F(ConvPages, APageFreedDuringItsDownloadHearsNothingOfIt)
{
    TContentServer server;
    server.Put("CNSDlgs.zip", DemoArchive(QStringLiteral("CNSDlgs.zip")));
    // Held before the click, so the download cannot finish before the page is freed. Without this
    // the test would depend on timing.
    server.FHold = true;
    auto page = std::make_unique<TKyConvDialogFrm>(nullptr, program.Context);
    page->cmdDownloadClick();
    ASSERT_TRUE(page->Download()->Running());
    page.reset();
    server.FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return !QFile::exists(program.Data() + QStringLiteral("CNSDlgs.zip")); }));
    // qWait keeps the event loop turning, so a late notification still in the queue is delivered
    // here, inside the test, and not after it.
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(program.Data() + QStringLiteral("CNSDlgs.zip")));
}

// The chapter is chosen while there are no dialogues yet. The page has to remember it and build
// its buttons by itself when the table arrives.
TEST_F(ConvPages, TheDialoguesArriveAndTheRememberedChapterLoads)
{
    TContentServer server;
    server.Put("CNSDlgs.zip", DemoArchive(QStringLiteral("CNSDlgs.zip")));
    TKyConvDialogFrm page(nullptr, program.Context);
    page.resize(900, 640);
    page.show();
    int changes = 0;
    page.OnDataChanged = [&](QObject*) { ++changes; };
    EXPECT_FALSE(page.Available()) << "the shipped table is empty";
    EXPECT_TRUE(ChildOf<QWidget>(page, "ltDownload")->isVisibleTo(&page));
    auto chapters = std::unique_ptr<TODFObj>(NewConvTable(program.Context, nullptr, QStringLiteral("Convers.oda")));
    ASSERT_TRUE(OpenConvTable(chapters.get()));
    page.LoadDialogs(chapters.get(), 1);
    // Closed before the download starts, so the page cannot read the chapter from this table when
    // the dialogues come; it must have kept what it needs.
    chapters->SetActive(false);
    EXPECT_TRUE(page.DialogButtons().empty());
    page.cmdDownloadClick();
    ASSERT_TRUE(WaitUntil([&] { return !page.Download()->Running(); }));
    // One download gives exactly one notification, not one per file or step.
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(page.Available());
    EXPECT_FALSE(ChildOf<QWidget>(page, "ltDownload")->isVisibleTo(&page));
    ASSERT_EQ(page.DialogButtons().size(), 2u);
    EXPECT_EQ(page.DialogButtons()[0]->Text(), QStringLiteral("A"));
    EXPECT_EQ(page.DialogButtons()[1]->Text(), QStringLiteral("B"));
    const int ws = ChildOf<QWidget>(page, "layoutSelector")->width();
    // The left edge of the first button depends on the number of buttons and the width of the
    // selector; each further button stands 50 to the right.
    EXPECT_EQ(page.DialogButtons()[0]->x(), ConvFirstButtonLeft(2, ws));
    EXPECT_EQ(page.DialogButtons()[1]->x(), ConvFirstButtonLeft(2, ws) + 50);
    EXPECT_FALSE(page.DialogButtons()[0]->isEnabled()) << "the first is chosen";
    EXPECT_EQ(page.DialogName(), QStringLiteral("A"));
    // Two roles: the outer pictures, the right one mirrored.
    EXPECT_EQ(page.Dialog()->RoleCount(), 2);
    EXPECT_TRUE(ChildOf<TDexPicture>(page, "CharPic1")->isVisibleTo(&page));
    EXPECT_FALSE(ChildOf<TDexPicture>(page, "CharPic2")->isVisibleTo(&page));
    EXPECT_TRUE(ChildOf<TDexPicture>(page, "CharPic3")->FlipX());
    EXPECT_EQ(ChildOf<TDexPicture>(page, "CharPic3")->FrameIndex(), 1);
    shot(page, QStringLiteral("dialogues"));

    // The second has three roles, and no explanation: its notes shrink to their picture.
    page.SelectDialog(page.DialogButtons()[1]);
    EXPECT_EQ(page.Dialog()->RoleCount(), 3);
    EXPECT_TRUE(ChildOf<TDexPicture>(page, "CharPic2")->isVisibleTo(&page));
    EXPECT_FALSE(ChildOf<TDocumentView>(page, "docExplain")->isVisibleTo(&page));
    // With the explanation hidden, the height comes from the notes picture plus 16: a picture 40
    // high gives a row of 56.
    EXPECT_EQ(ChildOf<QWidget>(page, "layoutExplain")->height(), ChildOf<TDEXImage>(page, "dexNotes")->Height() + 16);

    // A line's highlight lights its speaker; a link of data 0 plays nothing.
    const TDialogSoundInfo& second = page.Dialog()->Items(1)->FInfo;
    // The second line belongs to the role in the middle picture, so that one goes to full opacity
    // and the left one is dimmed to 0.3.
    page.DialogNotify(second);
    EXPECT_FLOAT_EQ(ChildOf<TDexPicture>(page, "CharPic1")->Opacity(), 0.3f);
    EXPECT_FLOAT_EQ(ChildOf<TDexPicture>(page, "CharPic2")->Opacity(), 1.0f);
    page.docDialogHyperLink(0);
    EXPECT_FALSE(page.Dialog()->Playing());
}

// Runs the practice page as the dialogue page creates it, since the two work on the same player:
// the page shows the turns while dialogs.Dialog() holds the practising state.
TEST_F(ConvPages, ThePracticeShowsRolesTurnsAndStopsOnBack)
{
    TContentServer server;
    server.Put("CNSDlgs.zip", DemoArchive(QStringLiteral("CNSDlgs.zip")));
    TKyConvDialogFrm dialogs(nullptr, program.Context);
    dialogs.resize(900, 640);
    dialogs.cmdDownloadClick();
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.Download()->Running(); }));
    TChapters chapters(program.Context);
    dialogs.LoadDialogs(chapters.Table.get(), 1);
    ASSERT_FALSE(dialogs.DialogButtons().empty());
    // The test keeps a plain pointer and never deletes it; a second call returns the same page.
    TKyConvPracticeFrm* practice = dialogs.CreatePracticer();
    EXPECT_EQ(dialogs.CreatePracticer(), practice) << "made once";
    practice->resize(900, 640);
    practice->show();
    practice->PreparePractice(dialogs.DialogName());
    EXPECT_EQ(ChildOf<TFxLabel>(*practice, "lbTitle")->Text(), QStringLiteral("You are practicing the dialogue ~MA~m"));
    EXPECT_TRUE(ChildOf<TConvRoleButton>(*practice, "Person1")->isVisibleTo(practice));
    EXPECT_TRUE(ChildOf<TConvRoleButton>(*practice, "Person2")->isVisibleTo(practice));
    EXPECT_FALSE(ChildOf<TConvRoleButton>(*practice, "Person3")->isVisibleTo(practice)) << "two roles";
    EXPECT_EQ(ChildOf<TConvRoleButton>(*practice, "Person2")->Caption, QStringLiteral("Anna"));
    shot(*practice, QStringLiteral("practice-roles"));

    // Hidden text: eight bullets, centred.
    ChildOf<TDexSwitch>(*practice, "ckShowText")->SetChecked(false);
    // The line is sent again after each change of the switch, so each result is that of a fresh
    // DialogShowText call. The bullets are eight however long the sentence is, so they do not give
    // its length away.
    practice->DialogShowText(dialogs.Dialog()->Items(0));
    EXPECT_EQ(ChildOf<QLabel>(*practice, "lbText")->text(), QStringLiteral("••••••••"));
    EXPECT_TRUE(ChildOf<QLabel>(*practice, "lbText")->alignment().testFlag(Qt::AlignHCenter));
    ChildOf<TDexSwitch>(*practice, "ckShowText")->SetChecked(true);
    practice->DialogShowText(dialogs.Dialog()->Items(0));
    EXPECT_EQ(ChildOf<QLabel>(*practice, "lbText")->text(), QStringLiteral("Hi, I'm Tom. I think we haven't met yet."));
    // An id of 4 shows its picture and no name.
    practice->DialogCharacterEvent(4);
    EXPECT_FALSE(ChildOf<TDexPicture>(*practice, "picCurrentChar")->isHidden());
    // Frames count from 0 and ids from 1, so id 4 shows frame 3.
    EXPECT_EQ(ChildOf<TDexPicture>(*practice, "picCurrentChar")->FrameIndex(), 3);
    EXPECT_EQ(ChildOf<TFxLabel>(*practice, "lbCurrentChar")->Text(), QStringLiteral(" "));
    practice->DialogCharacterEvent(1);
    EXPECT_EQ(ChildOf<TFxLabel>(*practice, "lbCurrentChar")->Text(), QStringLiteral("~BTom"));

    // Back while recording stops the practice and the test before the page hides.
    bool closed = false;
    // The dialogue page has already set its own handler here. It is kept and called from the new
    // one, so that leaving the practice still runs its usual course while the test takes note.
    const auto handBack = practice->OnClosed;
    practice->OnClosed = [&](QObject* sender) {
        closed = true;
        handBack(sender);
    };
    // The role has to be chosen before the start, as the practice needs to know whose lines the
    // learner speaks.
    practice->ChooseRole(ChildOf<TConvRoleButton>(*practice, "Person2"));
    EXPECT_EQ(ChildOf<TFxLabel>(*practice, "lbChosen")->Text(), QStringLiteral("You have choosen to be ~BAnna"));
    practice->cmdStartPracticeClick();
    EXPECT_TRUE(dialogs.Dialog()->Practicing());
    shot(*practice, QStringLiteral("practice-turn"));
    practice->cmdBackClick();
    EXPECT_FALSE(dialogs.Dialog()->Practicing());
    EXPECT_FALSE(practice->isVisible());
    EXPECT_TRUE(closed);
}

// After the last turn the player makes the recordings louder, one step a recording: the page
// shows how far it has come, then the replay row.
TEST_F(ConvPages, ThePracticeShowsTheNormalisingOfTheRecordingsThenTheReplay)
{
    TContentServer server;
    server.Put("CNSDlgs.zip", DemoArchive(QStringLiteral("CNSDlgs.zip")));
    TKyConvDialogFrm dialogs(nullptr, program.Context);
    dialogs.resize(900, 640);
    dialogs.cmdDownloadClick();
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.Download()->Running(); }));
    TChapters chapters(program.Context);
    dialogs.LoadDialogs(chapters.Table.get(), 1);
    ASSERT_TRUE(ShowAndActivate(&dialogs));
    TKyConvPracticeFrm* practice = dialogs.CreatePracticer();
    practice->setGeometry(0, 0, 900, 640);
    practice->show();
    practice->raise();
    practice->PreparePractice(dialogs.DialogName());
    // Real clicks this time, where the test above calls ChooseRole and the start handler directly,
    // so the wiring of the buttons is covered too.
    QTest::mouseClick(ChildOf<TConvRoleButton>(*practice, "Person2"), Qt::LeftButton, {}, ChildOf<TConvRoleButton>(*practice, "Person2")->rect().center());
    QTest::mouseClick(ChildOf<TDexButton>(*practice, "cmdStartPractice"), Qt::LeftButton, {}, ChildOf<TDexButton>(*practice, "cmdStartPractice")->rect().center());
    ASSERT_TRUE(dialogs.Dialog()->Practicing());
    // isHidden reads the widget's own flag, so a hidden parent cannot make this check pass by
    // accident.
    ASSERT_TRUE(ChildOf<QWidget>(*practice, "ltNormalize")->isHidden());

    // Called directly instead of playing through every turn. The checks that follow see the first
    // step only, with the bar still at 0; the later steps run while WaitUntil waits below.
    dialogs.Dialog()->Normalize();
    EXPECT_FALSE(ChildOf<QWidget>(*practice, "ltNormalize")->isHidden()) << "the player's first step reaches the page";
    EXPECT_TRUE(ChildOf<TDexPicture>(*practice, "picState")->isHidden()) << "the bar stands where the recording state was";
    // The maximum is one less than the number of lines: a dialogue of 8 would give 7.
    EXPECT_EQ(ChildOf<TProgressBar>(*practice, "pbNormalize")->Max(), dialogs.Dialog()->Count() - 1);
    EXPECT_EQ(ChildOf<TProgressBar>(*practice, "pbNormalize")->Value(), 0);
    // geometry() is relative to the parent, so each rectangle is shifted by its parent's position
    // in the page. Only then do the coordinates fit the picture grabbed from the whole page.
    const QRect bar = ChildOf<TProgressBar>(*practice, "pbNormalize")->geometry().translated(ChildOf<QWidget>(*practice, "ltNormalize")->mapTo(practice, QPoint()));
    const QRect label = ChildOf<QWidget>(*practice, "ltNormalize")->geometry().translated(ChildOf<QWidget>(*practice, "layoutRecording")->mapTo(practice, QPoint()));
    const QImage picture = practice->grab().toImage();
    EXPECT_GT(InkIn(picture, label, QColor(0xFA, 0xF7, 0xF2)), 0) << "its words and bar are drawn";
    EXPECT_EQ(LogicalPixel(picture, bar.center().x(), bar.center().y()), QColor(0xD8, 0xD0, 0xC8)) << "an empty bar";
    shot(*practice, QStringLiteral("practice-normalizing"));

    // The remaining steps need the event loop, so the replay row is waited for, not expected at
    // once.
    ASSERT_TRUE(WaitUntil([&] { return !ChildOf<QWidget>(*practice, "layoutReplay")->isHidden(); }));
    EXPECT_TRUE(ChildOf<QWidget>(*practice, "ltNormalize")->isHidden());
    EXPECT_TRUE(ChildOf<TDexButton>(*practice, "cmdReplay")->isEnabled());
    EXPECT_FALSE(ChildOf<TDexButton>(*practice, "cmdStopReplay")->isEnabled());
    practice->cmdBackClick();
}

// Covers the three moments at which typed text must be saved: a change of letter, a change of
// chapter and the closing of the page. At the end the stored table is read back on its own.
TEST_F(ConvPages, AnswersAreKeptAcrossLettersChaptersAndClosing)
{
    auto chapters = std::unique_ptr<TODFObj>(NewConvTable(program.Context, nullptr, QStringLiteral("Convers.oda")));
    auto page = std::make_unique<TKyConvCompleteFrm>(nullptr, program.Context);
    page->resize(900, 600);
    // The table is handed over unopened. The test opens it only for itself below, and closes it
    // again before the next LoadChapter.
    page->LoadChapter(chapters.get(), 1);
    ASSERT_EQ(page->CompleteButtons().size(), 10u);
    ASSERT_TRUE(OpenConvTable(chapters.get()));
    // Go takes the chapter's number, and the Complete field holds the record of its first
    // exercise. The other letters follow one by one: if Complete were 11, A would be 11 and J 20.
    chapters->ODF()->Go(2);
    const int second = chapters->ODF()->GetFw(u"Complete");
    chapters->ODF()->Go(1);
    const int first = chapters->ODF()->GetFw(u"Complete");
    chapters->SetActive(false);
    EXPECT_EQ(page->CompleteRecno(), first) << "exercise A is the chapter's Complete";
    EXPECT_EQ(page->CompleteButtons()[9]->property("Tag").toInt(), first + 9) << "J is Complete + 9";
    EXPECT_EQ(page->CompleteButtons()[9]->Text(), QStringLiteral("J"));
    EXPECT_FALSE(page->CompleteButtons()[0]->isEnabled());

    const QString typed = QStringLiteral("Hi Peter, I'm Lan.\r\n");
    ChildOf<TExerciseFilling>(*page, "Filler")->SetEditContents(typed);
    page->ChooseExercise(1);
    EXPECT_EQ(page->CompleteIndex(), 1);
    EXPECT_EQ(page->CompleteRecno(), first + 1);
    // Exercise B must not show what was typed in A; otherwise the next switch would store A's text
    // under B.
    EXPECT_NE(ChildOf<TExerciseFilling>(*page, "Filler")->GetEditContents(), typed);
    page->ChooseExercise(0);
    EXPECT_EQ(ChildOf<TExerciseFilling>(*page, "Filler")->GetEditContents(), typed) << "switching letters and back shows the text again";
    shot(*page, QStringLiteral("completion"));

    // A chapter switch stores what is typed under the exercise shown.
    page->ChooseExercise(3);
    ChildOf<TExerciseFilling>(*page, "Filler")->SetEditContents(QStringLiteral("Fine.\r\n"));
    // Exercise 3 is on view here, so the text goes to record first + 3, which is read back below.
    page->LoadChapter(chapters.get(), 2);
    EXPECT_EQ(page->CompleteRecno(), second);
    // Closing stores the answer on view.
    ChildOf<TExerciseFilling>(*page, "Filler")->SetEditContents(QStringLiteral("A table for two.\r\n"));
    // Destroying the page is what stores the last answer, so it has to happen before the table is
    // opened for reading.
    page.reset();

    // A separate object reads the file, so the checks see what was really written and not what the
    // page still had in memory.
    TODFObj user;
    user.SetFilename(program.User() + QStringLiteral("Completions.odf"));
    user.SetActive(true);
    ASSERT_TRUE(user.Active());
    EXPECT_EQ(LoadCompletionAnswer(&user, first), typed);
    EXPECT_EQ(LoadCompletionAnswer(&user, first + 3), QStringLiteral("Fine.\r\n"));
    EXPECT_EQ(LoadCompletionAnswer(&user, second), QStringLiteral("A table for two.\r\n"));
    EXPECT_EQ(LoadCompletionAnswer(&user, first + 1), QString()) << "untouched blanks are not stored";
}

// When the user's table cannot be opened, the page must forget which exercise it shows. Otherwise
// text typed meanwhile would later be saved under the exercise shown before.
TEST_F(ConvPages, AUserTableThatWillNotOpenTakesNoAnswerOfAnotherExercise)
{
    auto chapters = std::unique_ptr<TODFObj>(NewConvTable(program.Context, nullptr, QStringLiteral("Convers.oda")));
    TKyConvCompleteFrm page(nullptr, program.Context);
    page.resize(900, 600);
    page.LoadChapter(chapters.get(), 1);
    const int first = page.CompleteRecno();
    ChildOf<TExerciseFilling>(page, "Filler")->SetEditContents(QStringLiteral("first\r\n"));
    // The table goes and a folder of its name keeps it from opening.
    const QString table = program.User() + QStringLiteral("Completions.odf");
    QFile::remove(table);
    QDir().mkpath(table);
    page.ChooseExercise(1);
    // 0 stands for no exercise: the switch failed, and nothing typed from here on has a record to
    // go to.
    EXPECT_EQ(page.CompleteRecno(), 0);
    ChildOf<TExerciseFilling>(page, "Filler")->SetEditContents(QStringLiteral("second\r\n"));
    QDir().rmdir(table);
    // The new table starts empty, so anything found in it later can only have been written by the
    // next switch.
    ASSERT_TRUE(EnsureCompletionsTable(program.User()));
    // Leaving the exercise without a record stores nothing, and the page recovers, with exercise 2
    // at its proper record.
    page.ChooseExercise(2);
    EXPECT_EQ(page.CompleteRecno(), first + 2);
    TODFObj user;
    user.SetFilename(table);
    user.SetActive(true);
    ASSERT_TRUE(user.Active());
    EXPECT_EQ(LoadCompletionAnswer(&user, first), QString()) << "the second exercise's text is not the first's answer";
}

// A failed store is reported once, and the failure does not stick: the next store works and stays
// silent.
TEST_F(ConvPages, AnAnswerThatCannotBeStoredSaysSo)
{
    auto chapters = std::unique_ptr<TODFObj>(NewConvTable(program.Context, nullptr, QStringLiteral("Convers.oda")));
    TKyConvCompleteFrm page(nullptr, program.Context);
    QStringList messages;
    page.OnMessage = [&](const QString& text) { messages << text; };
    page.resize(900, 600);
    page.LoadChapter(chapters.get(), 1);
    const int first = page.CompleteRecno();
    ChildOf<TExerciseFilling>(page, "Filler")->SetEditContents(QStringLiteral("Hi Peter, I'm Lan.\r\n"));
    // The hook refuses every file step while the switch tries to store. It is global, so it is
    // cleared right after that one call; left in place, it would fail the second store too.
    FileStepHook = [](TFileStep) { return false; };
    page.ChooseExercise(1);
    FileStepHook = nullptr;
    EXPECT_EQ(messages, QStringList { QStringLiteral("Không lưu được bài làm của bạn!") });
    messages.clear();
    ChildOf<TExerciseFilling>(page, "Filler")->SetEditContents(QStringLiteral("Fine.\r\n"));
    page.ChooseExercise(2);
    EXPECT_TRUE(messages.isEmpty()) << "a store that works says nothing";
    TODFObj user;
    user.SetFilename(program.User() + QStringLiteral("Completions.odf"));
    user.SetActive(true);
    ASSERT_TRUE(user.Active());
    EXPECT_EQ(LoadCompletionAnswer(&user, first + 1), QStringLiteral("Fine.\r\n"));
}

// The base fixture plus a clock that moves only when the test advances it, so the sliding menu can
// be checked at an exact moment.
class ConvScreen : public ConvPages {
protected:
    void SetUp() override
    {
        ConvPages::SetUp();
        TClock::UseManualTime();
    }
    void TearDown() override
    {
        // The clock is shared by the whole process, so real time must return before another test
        // runs. gtest calls TearDown even after a failed SetUp, so this is not missed.
        TClock::UseRealTime();
        ConvPages::TearDown();
    }
};

// Two memories with different lifetimes: the chapter goes to the settings file and outlasts the
// program, while the page on view lives in the context and lasts for the run.
TEST_F(ConvScreen, TheChapterIsKeptInTheSettingsAndThePageForTheRun)
{
    const QString config = program.Module->ConfigFilename;
    {
        TKyConversationFrm screen(nullptr, program.Context);
        screen.resize(1200, 700);
        EXPECT_EQ(screen.Chapter(), 1) << "no key: chapter 1";
        EXPECT_EQ(ChildOf<TFxLabel>(screen, "lbTitle")->Text(), QStringLiteral("~MChapter 1: ~m Greetings and Introductions"));
        EXPECT_TRUE(screen.Introduction()->isVisibleTo(&screen));
        screen.cmdCompleteClick();
        screen.ShowChapter(3);
        EXPECT_TRUE(screen.Introduction()->isVisibleTo(&screen)) << "a chapter opens on its introduction";
        EXPECT_FALSE(screen.Completion()->isVisibleTo(&screen));
        screen.cmdCompleteClick();
        EXPECT_FALSE(ChildOf<TDexButton>(screen, "cmdComplete")->isEnabled());
    }
    // Read after the first screen is gone. The default of 0 differs from any chapter used here, so
    // a missing key cannot pass for a stored 3.
    EXPECT_EQ(ReadConfigInt(config, QStringLiteral("Conversation"), 0), 3);
    TKyConversationFrm again(nullptr, program.Context);
    again.resize(1200, 700);
    EXPECT_EQ(again.Chapter(), 3);
    EXPECT_TRUE(again.Completion()->isVisibleTo(&again)) << "the page of the run";
    // Resetting the run state stands in for a restart; the settings file is left alone.
    program.Context.Entry<TConversationRunState>() = {};
    TKyConversationFrm restarted(nullptr, program.Context);
    EXPECT_TRUE(restarted.Introduction()->isVisibleTo(&restarted)) << "a new run starts on the introduction";
}

// Goes through both layouts around the limit: at 1000 the menu is hidden and slides in on request,
// at 1001 it is pinned beside the content.
TEST_F(ConvScreen, TheMenuIsPinnedAboveAThousandAndSlidesOtherwise)
{
    TKyConversationFrm screen(nullptr, program.Context);
    screen.show();
    screen.resize(1000, 700);
    EXPECT_FALSE(screen.ListPinned());
    EXPECT_TRUE(ChildOf<TDexButton>(screen, "cmdShowList")->isVisibleTo(&screen));
    EXPECT_FALSE(ChildOf<TAdvPanel>(screen, "panList")->isVisibleTo(&screen));
    screen.cmdShowListClick();
    // The slide follows the manual clock, so time is advanced first and the events then let the
    // panel take its final place.
    TClock::Advance(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(ChildOf<TAdvPanel>(screen, "panList")->x(), 0);
    EXPECT_TRUE(ChildOf<TDimLayer>(screen, "Shadow")->isVisibleTo(&screen));
    // The chapter on view only hides the menu.
    screen.MenuHottrack(QStringLiteral("1"));
    TClock::Advance(300);
    QCoreApplication::processEvents();
    // Slid out by its full width to the left, so no part of it remains in view.
    EXPECT_EQ(ChildOf<TAdvPanel>(screen, "panList")->x(), -ChildOf<TAdvPanel>(screen, "panList")->width());
    EXPECT_FALSE(ChildOf<TDimLayer>(screen, "Shadow")->isVisibleTo(&screen));
    EXPECT_EQ(screen.Chapter(), 1);
    // A key that is not a number is ignored, and the chapter stays as it was.
    screen.MenuHottrack(QStringLiteral("x"));
    EXPECT_EQ(screen.Chapter(), 1);

    screen.resize(1001, 700);
    EXPECT_TRUE(screen.ListPinned());
    EXPECT_FALSE(ChildOf<TDexButton>(screen, "cmdShowList")->isVisibleTo(&screen));
    // The pinned menu takes 322 and the content the rest: 322 + 679 = 1001.
    EXPECT_EQ(ChildOf<TAdvPanel>(screen, "panList")->geometry(), QRect(0, 0, 322, 700));
    EXPECT_EQ(ChildOf<QWidget>(screen, "layoutMain")->geometry(), QRect(322, 0, 679, 700));
    screen.MenuHottrack(QStringLiteral("2"));
    EXPECT_EQ(screen.Chapter(), 2);
    EXPECT_EQ(ChildOf<TAdvPanel>(screen, "panList")->x(), 0) << "a pinned menu stays";
}

TEST_F(ConvScreen, PagesAreCentredInTheContent)
{
    TKyConversationFrm screen(nullptr, program.Context);
    screen.show();
    // 322 for the pinned menu leaves 1201 for the content. The odd pixel shows how the centring
    // rounds: (1201 - 1024) / 2 is 88.5, and the page starts at 88.
    screen.resize(1200 + 322 + 1, 700);
    screen.cmdDialogsClick();
    EXPECT_EQ(ChildOf<QWidget>(screen, "layoutContent")->width(), 1201);
    EXPECT_EQ(screen.Dialogs()->geometry(), QRect(88, 16, 1024, ChildOf<QWidget>(screen, "layoutContent")->height() - 32));
    screen.resize(600, 700);
    // The page does not shrink below 700. In a window 600 wide it starts at 0 and runs past the
    // right edge, not to a negative position.
    EXPECT_EQ(screen.Dialogs()->geometry(), QRect(0, 16, 700, ChildOf<QWidget>(screen, "layoutContent")->height() - 32));
}

// Walks through the whole screen for the pictures, and on the way checks that the practice
// replaces the dialogues and closes on a page switch.
TEST_F(ConvScreen, Shots)
{
    TContentServer server;
    server.Put("CNSDlgs.zip", DemoArchive(QStringLiteral("CNSDlgs.zip")));
    server.Put("CNSSents.zip", DemoArchive(QStringLiteral("CNSSents.zip")));
    TKyConversationFrm screen(nullptr, program.Context);
    screen.resize(1280, 760);
    screen.show();
    QCoreApplication::processEvents();
    shot(screen, QStringLiteral("intro"));
    screen.Introduction()->cmdDownloadClick();
    // Leaves the introduction while its download is still running, so two downloads overlap; the
    // wait below is for both.
    screen.cmdDialogsClick();
    shot(screen, QStringLiteral("dialogues-offer"));
    screen.Dialogs()->cmdDownloadClick();
    ASSERT_TRUE(WaitUntil([&] { return !screen.Dialogs()->Download()->Running() && !screen.Introduction()->Download()->Running(); }));
    QCoreApplication::processEvents();
    shot(screen, QStringLiteral("dialogues"));
    screen.Dialogs()->cmdPracticeClick();
    ASSERT_NE(screen.Practice(), nullptr);
    EXPECT_TRUE(screen.Practice()->isVisibleTo(&screen));
    EXPECT_FALSE(screen.Dialogs()->isVisibleTo(&screen));
    shot(screen, QStringLiteral("practice"));
    screen.cmdCompleteClick();
    EXPECT_FALSE(screen.Practice()->isVisibleTo(&screen)) << "a page switch closes the practice";
    shot(screen, QStringLiteral("completion"));
    // At 800 the menu is no longer pinned, so the last picture has to slide it in first.
    screen.resize(800, 600);
    screen.cmdIntroClick();
    QCoreApplication::processEvents();
    shot(screen, QStringLiteral("intro-narrow"));
    screen.cmdShowListClick();
    TClock::Advance(300);
    QCoreApplication::processEvents();
    shot(screen, QStringLiteral("menu"));
}

} // namespace
