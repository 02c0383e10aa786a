/*
 * Drives the speaking practice page through a simulated sound engine and checks what its widgets
 * show after each step. A test builds a dialogue from a short conversation, feeds it to the page
 * as a stream or table record, then clicks buttons or calls the page's handlers directly. No line
 * is left to finish by itself: EndLine stops the player, which moves the dialogue on, while
 * recordings are waited for in the event loop. The expected texts and positions come from the same
 * line records that went into the file, so the conversations and the expectations must change
 * together.
 */
#include "modules/courses/speaking/SpeakPracticeFrm.h"
#include "ChildOf.h"

#include "SpeakTestSupport.h"
#include "UiTestSupport.h"
#include "audio/SoundTestSupport.h"
#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/DexSwitch.h"
#include "controls/FxLabel.h"
#include "controls/ImageView.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/ODFObj.h"
#include "modules/courses/speaking/DialogSounds.h"
#include "richtext/engine/EditorProcessor.h"
#include "shell/SoundPlayer.h"
#include "shell/SoundRecorder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Conversation numbers the roles by first appearance, so Mai is 1 and Ben is 2. Each line takes
// its name, a colon, a space, its text and a two-character line end. The first is 5 + 34 + 2 = 41
// characters long, so Ben's first line starts at 41 and its spoken text at 46. Tests rely on there
// being four lines with Ben at indexes 1 and 3.
const TConversation kCafe = Conversation({ { QStringLiteral("Mai"), QStringLiteral("Good morning! What would you like?") },
    { QStringLiteral("Ben"), QStringLiteral("A cup of tea, please.") },
    { QStringLiteral("Mai"), QStringLiteral("With milk or lemon?") },
    { QStringLiteral("Ben"), QStringLiteral("Lemon, thank you.") } });

// Three speakers give role numbers 1 to 3. A file made from it needs a strip of three characters,
// which is why DialogueFile gets 3 instead of its default of two.
const TConversation kThree = Conversation({ { QStringLiteral("Lan"), QStringLiteral("This is my brother, Nam.") },
    { QStringLiteral("Nam"), QStringLiteral("Nice to meet you.") },
    { QStringLiteral("Kim"), QStringLiteral("Nice to meet you too.") } });

// The buffer lives only for this call, so the page has to take all it needs before returning. The
// result is passed on untouched so that a test can look at the error code as well as at success.
Result<void> load(TKySpeakPracticeFrm& page, const QByteArray& bytes)
{
    QBuffer buffer;
    // QBuffer accepts new data only while it is closed, so setData has to come before open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return page.LoadDataFromStream(&buffer);
}

// Goes through real mouse events, so a disabled button ignores the click just as it would for a
// user. That makes the enabled state part of what each click tests.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }

// Gives each test its own engine, program folder and page. The members are declared in the order
// they depend on each other, and TearDown drops the page while the engine and the program it was
// built on still exist.
class SpeakPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test goes on to use a page that was
        // not created.
        ASSERT_EQ(engine.Result, 0);
        page = std::make_unique<TKySpeakPracticeFrm>(nullptr, program.Context);
        page->resize(1024, 720);
    }
    void TearDown() override { page.reset(); }

    // A captured buffer every 20 ms keeps each recording long enough to be seen under way.
    TDiskSoundEngine engine { EOutput::Held, 20 };
    TSpeakProgram program;
    std::unique_ptr<TKySpeakPracticeFrm> page;
};

// The scale is part of the file name, so runs at different display scales keep separate pictures,
// for example speak-text-1x and speak-text-2x.
void shot(QWidget& w, const QString& name)
{
    SaveShot(w.grab().toImage(), QStringLiteral("speak-%1-%2x").arg(name).arg(ExpectedScale()));
}

} // namespace

TEST_F(SpeakPage, ADialogueShowsItsTitleTextAndRoles)
{
    // Checked before a dialogue is loaded, so the answer depends on the sound device alone.
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdPractice")->isEnabled()) << "the disk driver records";
    EXPECT_TRUE(ChildOf<QLabel>(*page, "lbNoRecord")->isHidden());
    ASSERT_TRUE(load(*page, DialogueFile(QStringLiteral("At the café"), kCafe)));
    // The title is turned into capitals between the ~B marks, and the é must become É, so a
    // conversion limited to ASCII letters would fail here.
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbTitle")->Text(), QStringLiteral("~BAT THE CAFÉ~B"));
    EXPECT_EQ(page->Dialog->Count(), 4);
    EXPECT_EQ(ChildOf<TDocumentView>(*page, "Doc")->GetText(kCafe.Lines[1].dsiTextStart, kCafe.Lines[1].dsiTextLen),
        QStringLiteral("A cup of tea, please."));
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbChar1")->Text(), QStringLiteral("~BMai"));
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbPerson2")->Text(), QStringLiteral("~BBen"));
    // Two roles: the third character has no place.
    EXPECT_TRUE(ChildOf<TSpeakRoleButton>(*page, "Person3")->isHidden());
    EXPECT_TRUE(ChildOf<TDexPicture>(*page, "Char3")->isHidden());
    EXPECT_TRUE(ChildOf<TFxLabel>(*page, "lbChar3")->isHidden());
    EXPECT_EQ(page->Dialog->Items(0)->FPathAlias, program.Data->UserAlias) << "recordings go to the user's folder";

    // Loading into the same page again proves that the third role, hidden by the two-role file, is
    // brought back.
    ASSERT_TRUE(load(*page, DialogueFile(QStringLiteral("Meeting"), kThree, 3)));
    EXPECT_FALSE(ChildOf<TSpeakRoleButton>(*page, "Person3")->isHidden());
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbChar3")->Text(), QStringLiteral("~BKim"));
    // Frames count from 0 and roles from 1, so role 3 shows frame 2 of the strip.
    EXPECT_EQ(ChildOf<TDexPicture>(*page, "Char3")->FrameIndex(), 2);
}

// Loads a full file first and then poorer or broken ones into the same page, so each check
// compares against the state left by the load before it. The order of the steps therefore matters.
TEST_F(SpeakPage, WhatAFileLeavesOutStaysAsItWas)
{
    ASSERT_TRUE(load(*page, DialogueFile(QStringLiteral("Meeting"), kThree, 3)));
    // The first 20 characters, "Lan: This is my brot", are kept to show that a file without a
    // document leaves the old one in place.
    const QString text = ChildOf<TDocumentView>(*page, "Doc")->GetText(0, 20);
    // The bare header: every size 0.
    QByteArray bare(SpeakDialogHeaderSize, '\0');
    std::memcpy(bare.data(), "KySpeak", 7);
    // The B written at byte 8 comes back as the title, giving ~BB~B. This label is also the marker
    // the refused files below are checked against.
    bare[8] = 'B';
    ASSERT_TRUE(load(*page, bare));
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbTitle")->Text(), QStringLiteral("~BB~B"));
    EXPECT_EQ(page->Dialog->Count(), 0) << "only the lines are emptied";
    EXPECT_EQ(ChildOf<TDocumentView>(*page, "Doc")->GetText(0, 20), text);
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbChar3")->Text(), QStringLiteral("~BKim"));
    EXPECT_FALSE(ChildOf<TDexPicture>(*page, "Char3")->isHidden());

    // A file that is none changes nothing.
    QByteArray other = DialogueFile(QStringLiteral("Other"), kCafe);
    // Only the case of the first letter changes, so the signature must match exactly for a file to
    // be accepted.
    other[0] = 'k';
    EXPECT_FALSE(load(*page, other));
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbTitle")->Text(), QStringLiteral("~BB~B"));
    // Nor does one whose sound block overruns itself, and the reason is the block's.
    TSpeakDialogFile cut;
    cut.Title = QStringLiteral("Cut");
    cut.Document = PackedDocument(kCafe.Text);
    // The block is cut to 40 bytes while the title and document stay whole. The title Cut must
    // still not reach the label, so a page that showed the parts one by one before reading the
    // sound block would fail.
    cut.Sound = WriteDialogSoundBlock(ToneWave(1000), kCafe.Lines).left(40);
    const Result<void> refused = load(*page, WriteSpeakDialog(cut));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().Code, TReadError::Inconsistent);
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbTitle")->Text(), QStringLiteral("~BB~B"));
    EXPECT_EQ(page->Dialog->Count(), 0);

    // Lines that point past the document cannot be shown: that part stays empty.
    TConversation outside = kCafe;
    // The whole text is only 119 characters long. The load itself succeeds, yet the three good
    // lines are dropped along with the bad one, because the count is 0 and not 3.
    outside.Lines[3].dsiTextStart = 5000;
    ASSERT_TRUE(load(*page, DialogueFile(QStringLiteral("Cafe"), outside)));
    EXPECT_EQ(page->Dialog->Count(), 0);
    TConversation fourRoles = kCafe;
    fourRoles.Lines[0].dsiID = 4;
    ASSERT_TRUE(load(*page, DialogueFile(QStringLiteral("Cafe"), fourRoles)));
    EXPECT_EQ(page->Dialog->Count(), 0) << "the page has three characters";
}

TEST_F(SpeakPage, PlayingHighlightsTheLineAndLightsItsSpeaker)
{
    ASSERT_TRUE(load(*page, DialogueFile(QStringLiteral("At the café"), kCafe)));
    click(ChildOf<TDexButton>(*page, "cmdPlay"));
    ASSERT_TRUE(page->Dialog->Playing());
    EXPECT_FALSE(ChildOf<TDexButton>(*page, "cmdPlay")->isEnabled());
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdStop")->isEnabled());
    // Ending Mai's first line makes the dialogue move on to Ben's, which the checks below look at.
    EndLine(*page->Dialog);
    const TDialogSoundInfo& second = kCafe.Lines[1];
    EXPECT_EQ(ChildOf<TDocumentView>(*page, "Doc")->Engine().eiHighStart(), second.dsiTitleStart);
    // The highlight covers the name as well as the text, and its end is the last character
    // included. Ben's line starts at 41 and is 5 + 21 = 26 long, so the highlight runs from 41 to
    // 66.
    EXPECT_EQ(ChildOf<TDocumentView>(*page, "Doc")->Engine().eiHighEnd(), second.dsiTitleStart + second.dsiTitleLen - 1);
    EXPECT_FLOAT_EQ(ChildOf<TDexPicture>(*page, "Char2")->Opacity(), 1.0f);
    EXPECT_FLOAT_EQ(ChildOf<TDexPicture>(*page, "Char1")->Opacity(), 0.3f);
    click(ChildOf<TDexButton>(*page, "cmdStop"));
    EXPECT_FALSE(page->Dialog->Playing());
    // An empty highlight is start and end both 0, so stopping must reset the two together.
    EXPECT_EQ(ChildOf<TDocumentView>(*page, "Doc")->Engine().eiHighStart(), 0);
    EXPECT_EQ(ChildOf<TDocumentView>(*page, "Doc")->Engine().eiHighEnd(), 0);
    EXPECT_FLOAT_EQ(ChildOf<TDexPicture>(*page, "Char2")->Opacity(), 0.3f);

    // A line's link plays that line alone; data 0 is no line.
    page->DocHyperLink(3);
    // Link data counts lines from 1 and Items from 0, so link 3 is Items(2).
    EXPECT_EQ(page->Dialog->CurrentItem(), page->Dialog->Items(2));
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdStop")->isEnabled());
    // The line has to be stopped first. Otherwise the check after link 0 could not tell a link
    // that started nothing from a line still playing.
    page->cmdStopClick();
    page->DocHyperLink(0);
    EXPECT_FALSE(page->Dialog->Playing());
}

// The repeat box stays ticked through the whole test, so each later check that nothing starts
// again is down to the way the play ended, not to the setting.
TEST_F(SpeakPage, RepeatFollowsOnlyAPlayThatWasNotStopped)
{
    ASSERT_TRUE(load(*page, DialogueFile(QStringLiteral("At the café"), kCafe)));
    ChildOf<TDFCheckbox>(*page, "ckRepeat")->SetIsChecked(true);
    click(ChildOf<TDexButton>(*page, "cmdPlay"));
    // One round for each of the four lines of kCafe. Only the natural end of the last one may lead
    // to the notification.
    for (int i = 0; i < 4; ++i)
        EndLine(*page->Dialog);
    EXPECT_FALSE(page->Dialog->Playing());
    ASSERT_TRUE(page->NotifyRepeat->Playing()) << "the notification before the repeat";
    // Stopping the notification stands for its end, and that end is what starts the dialogue again
    // from index 0.
    page->NotifyRepeat->Stop();
    EXPECT_TRUE(page->Dialog->Playing()) << "then the dialogue again";
    EXPECT_EQ(page->Dialog->CurrentIndex(), 0);

    click(ChildOf<TDexButton>(*page, "cmdStop"));
    EXPECT_FALSE(page->NotifyRepeat->Playing());
    EXPECT_FALSE(page->Dialog->Playing());

    // Going to the chooser stops the play without a repeat behind it.
    click(ChildOf<TDexButton>(*page, "cmdPlay"));
    click(ChildOf<TDexButton>(*page, "cmdPractice"));
    EXPECT_FALSE(page->NotifyRepeat->Playing());
    EXPECT_FALSE(page->Dialog->Playing());
    // Returns from the chooser to the text before the next part, which starts a line from its
    // link.
    click(ChildOf<TDexButton>(*page, "cmdBack1"));

    // A line played from its link sets the forced stop too.
    page->DocHyperLink(2);
    // The linked line runs to its end with the box ticked. Without the forced stop this would look
    // like a finished play and set off the notification.
    EndLine(*page->Dialog);
    EXPECT_TRUE(page->ForceStop());
    EXPECT_FALSE(page->NotifyRepeat->Playing());
    EXPECT_FALSE(page->Dialog->Playing());
}

TEST_F(SpeakPage, TheCurrentSpeakerAndTheLineText)
{
    ASSERT_TRUE(load(*page, DialogueFile(QStringLiteral("At the café"), kCafe)));
    TDialogSounds& d = *page->Dialog;
    // Makes role 2 the learner's, so Ben's label reads You while Mai keeps her name.
    d.PreparePracticingWith(2);
    // Role 5 does not exist in the dialogue: the name is blanked to a single space but the picture
    // stays. With -1 the picture goes too.
    struct Case {
        int id;
        const char* label;
        bool picture;
    } cases[] = { { 2, "~BYou", true }, { 1, "~BMai", true }, { 5, " ", true }, { -1, " ", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The handlers are called directly, in place of the dialogue, so the labels can be tested
        // without playing or recording anything.
        d.OnCharacterEvent(&d, c.id);
        EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbCurrentChar")->Text(), QString::fromUtf8(c.label));
        EXPECT_EQ(!ChildOf<TDexPicture>(*page, "picCurrentChar")->isHidden(), c.picture);
        if (c.picture)
            EXPECT_TRUE(ChildOf<TDexPicture>(*page, "picCurrentChar")->FlipX());
    }
    d.OnShowText(&d, d.Items(1));
    EXPECT_EQ(ChildOf<QLabel>(*page, "lbText")->text(), QStringLiteral("A cup of tea, please."));
    ChildOf<TDexSwitch>(*page, "ckShowText")->SetChecked(false);
    d.OnShowText(&d, d.Items(1));
    // Eight dots stand for a line of 21 characters, so the mask does not follow the length of the
    // text.
    EXPECT_EQ(ChildOf<QLabel>(*page, "lbText")->text(), QStringLiteral("••••••••"));
    EXPECT_TRUE(ChildOf<QLabel>(*page, "lbText")->alignment() & Qt::AlignHCenter);
    // The replay shows the real text whatever the switch says.
    d.OnUpdateText(&d, kCafe.Lines[2].dsiTextStart, kCafe.Lines[2].dsiTextLen);
    EXPECT_EQ(ChildOf<QLabel>(*page, "lbText")->text(), QStringLiteral("With milk or lemon?"));
    // A null item is a valid argument here and clears the label.
    d.OnShowText(&d, nullptr);
    EXPECT_TRUE(ChildOf<QLabel>(*page, "lbText")->text().isEmpty());
}

// A role button answers the press: its rounded face turns the pressed peach under the finger.
TEST_F(SpeakPage, APressedRoleShowsItsPressedFace)
{
    ASSERT_TRUE(load(*page, DialogueFile(QStringLiteral("At the café"), kCafe)));
    ASSERT_TRUE(ShowAndActivate(page.get()));
    click(ChildOf<TDexButton>(*page, "cmdPractice"));
    auto* role = ChildOf<TSpeakRoleButton>(*page, "Person1");
    // Left of the centred character and above the name.
    const QPoint spot = role->mapTo(page.get(), QPoint(3, role->height() / 2));
    // Taken before the press, so the match below can only come from the press and not from a face
    // that had this colour all along.
    EXPECT_NE(LogicalPixel(page->grab().toImage(), spot.x(), spot.y()).rgb(),
        theme::courses::PracticeRolePressed.Q().rgb());
    // Press and release are sent separately so that the picture can be grabbed while the button is
    // held down. The release inside the button then completes the choice of role 1.
    QTest::mousePress(role, Qt::LeftButton, {}, QPoint(role->width() / 2, role->height() / 2));
    EXPECT_EQ(LogicalPixel(page->grab().toImage(), spot.x(), spot.y()).rgb(),
        theme::courses::PracticeRolePressed.Q().rgb());
    QTest::mouseRelease(role, Qt::LeftButton, {}, QPoint(role->width() / 2, role->height() / 2));
    EXPECT_EQ(page->Dialog->SelectedCharacter(), 1);
}

// Follows one practice as Ben: chooser, microphone test, two played and two recorded lines,
// replay, and back. Each stage starts from the state the one before left, so the steps cannot be
// reordered.
TEST_F(SpeakPage, APracticeRunsFromTheChooserToTheReplay)
{
    ASSERT_TRUE(load(*page, DialogueFile(QStringLiteral("At the café"), kCafe)));
    ASSERT_TRUE(ShowAndActivate(page.get()));
    shot(*page, QStringLiteral("text"));
    click(ChildOf<TDexButton>(*page, "cmdPractice"));
    EXPECT_FALSE(ChildOf<QWidget>(*page, "layoutChooser")->isHidden());
    EXPECT_TRUE(ChildOf<QWidget>(*page, "layoutText")->isHidden());
    EXPECT_FALSE(ChildOf<TDexButton>(*page, "cmdPlay")->isEnabled());
    shot(*page, QStringLiteral("chooser"));
    click(ChildOf<TDexButton>(*page, "cmdBack1"));
    EXPECT_FALSE(ChildOf<QWidget>(*page, "layoutText")->isHidden());
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdPlay")->isEnabled());

    click(ChildOf<TDexButton>(*page, "cmdPractice"));
    // The input is set before the role is chosen, because choosing it starts the recorder's test
    // at once.
    engine.SetInput(SpokenLine());
    click(ChildOf<TSpeakRoleButton>(*page, "Person2"));
    EXPECT_FALSE(ChildOf<QWidget>(*page, "layoutStarting")->isHidden());
    EXPECT_TRUE(page->Dialog->Recorder()->Testing());
    EXPECT_EQ(page->Dialog->SelectedCharacter(), 2);
    click(ChildOf<TDexButton>(*page, "cmdStartPractice"));
    EXPECT_FALSE(ChildOf<QWidget>(*page, "layoutRecording")->isHidden());
    EXPECT_FALSE(page->Dialog->Recorder()->Testing());
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbCurrentChar")->Text(), QStringLiteral("~BMai"));
    // Mai's line is played, not recorded. Ending it hands over to Ben's line, where the recording
    // starts.
    EndLine(*page->Dialog);
    ASSERT_TRUE(WaitFor([&] { return page->Dialog->Recorder()->Recording(); }));
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbCurrentChar")->Text(), QStringLiteral("~BYou"));
    EXPECT_EQ(ChildOf<TDexPicture>(*page, "picState")->FrameIndex(), 1);
    EXPECT_FALSE(ChildOf<QWidget>(*page, "panMeter")->isHidden());
    EXPECT_EQ(ChildOf<QLabel>(*page, "lbText")->text(), QStringLiteral("A cup of tea, please."));
    shot(*page, QStringLiteral("recording"));
    // Nothing here stops the recording: the recorder has to notice that the spoken line is
    // finished, and only then does the index move to Mai's second line at 2.
    ASSERT_TRUE(WaitFor([&] { return page->Dialog->CurrentRecordIndex() == 2; }));
    EndLine(*page->Dialog);
    // The quiet opening and the voice are supplied anew for Ben's second line at index 3, so that
    // this recording can end by itself as well.
    engine.SetInput(SpokenLine());
    // Both conditions are needed, as the index alone does not show that the recorder has started.
    ASSERT_TRUE(WaitFor([&] { return page->Dialog->CurrentRecordIndex() == 3 && page->Dialog->Recorder()->Recording(); }));
    ASSERT_TRUE(WaitFor([&] { return !ChildOf<QWidget>(*page, "layoutReplay")->isHidden(); }));
    // The replay starts at once.
    EXPECT_TRUE(page->Dialog->RecordingPlaying());
    EXPECT_FALSE(ChildOf<TDexButton>(*page, "cmdReplay")->isEnabled());
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdStopReplay")->isEnabled());
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdStopPractice")->isHidden());
    EXPECT_TRUE(ChildOf<QWidget>(*page, "ltNormalize")->isHidden());
    EXPECT_EQ(ChildOf<QLabel>(*page, "lbText")->text(), QStringLiteral("Good morning! What would you like?"));
    shot(*page, QStringLiteral("replay"));
    click(ChildOf<TDexButton>(*page, "cmdStopReplay"));
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdReplay")->isEnabled());
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbCurrentChar")->Text(), QStringLiteral(" "));

    click(ChildOf<TDexButton>(*page, "cmdRedo"));
    EXPECT_FALSE(ChildOf<QWidget>(*page, "layoutChooser")->isHidden());
    // Items(1) is Ben's first line, recorded earlier in this test, so the check fails if the
    // recordings outlive the return to the chooser.
    EXPECT_FALSE(page->Dialog->Items(1)->CanPlayRecording()) << "practising again drops the recordings";
    click(ChildOf<TSpeakRoleButton>(*page, "Person1"));
    // Leaves while the microphone test for role 1 is running, so going back must also end that
    // test.
    click(ChildOf<TDexButton>(*page, "cmdBack2"));
    EXPECT_FALSE(ChildOf<QWidget>(*page, "layoutText")->isHidden());
    EXPECT_FALSE(page->Dialog->Recorder()->Testing());
}

// The layouts of a demo dialogue at a narrow width, with the level meter lit.
TEST_F(SpeakPage, SpeakShotsNarrow)
{
    page->resize(480, 820);
    QFile demo(QStringLiteral(DEMO_SERVER) + QStringLiteral("/Speaking/03-meeting.ksd"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    ASSERT_TRUE(page->LoadDataFromStream(&demo));
    ASSERT_TRUE(ShowAndActivate(page.get()));
    shot(*page, QStringLiteral("narrow-text"));
    click(ChildOf<TDexButton>(*page, "cmdPractice"));
    shot(*page, QStringLiteral("narrow-chooser"));
    engine.SetInput(SpokenLine());
    click(ChildOf<TSpeakRoleButton>(*page, "Person1"));
    // The meter needs some input before it lights, so the shot waits for a level above 0.3 instead
    // of following the click directly.
    ASSERT_TRUE(WaitFor([&] { return page->Dialog->PeakLevel() > 0.3; }));
    shot(*page, QStringLiteral("narrow-starting"));
    click(ChildOf<TDexButton>(*page, "cmdStartPractice"));
    // A level alone could be left over from the microphone test, so the recorder must be recording
    // as well. No EndLine comes before this, so the recording has to begin without a played line
    // being ended.
    ASSERT_TRUE(WaitFor([&] { return page->Dialog->Recorder()->Recording() && page->Dialog->PeakLevel() > 0.3; }));
    shot(*page, QStringLiteral("narrow-recording"));
    click(ChildOf<TDexButton>(*page, "cmdStopPractice"));
    EXPECT_FALSE(ChildOf<QWidget>(*page, "layoutChooser")->isHidden());
}

// Loads the same parts from a table record instead of a dialogue file. The table is written in an
// inner block, so its object is gone before the same path is opened for reading.
TEST_F(SpeakPage, ADialogueOfATableRecord)
{
    const QString path = program.Path(QStringLiteral("dialogs.odf"));
    {
        auto fields = std::make_unique<TODFStructure>();
        fields->Add(ftString, u"Title", 60, 0);
        for (const char16_t* memo : { u"Dialog", u"Illus", u"Sounds", u"Chars" })
            fields->Add(ftMemo, QStringView(memo), 0, 0);
        // Called after the last field is added and before the structure is moved into the new
        // table, as fields cannot be used after the move.
        fields->UpdatePosition();
        auto table = TODFFile::CreateNew(path, std::move(fields));
        ASSERT_TRUE(table);
        table->AppendBlank();
        table->SetStringValue(u"Title", QStringLiteral("Ordering food"));
        table->SaveToMemo(u"Dialog", PackedDocument(kCafe.Text), msCFText);
        table->SaveToMemo(u"Illus", PictureBytes(Qt::yellow), msPng);
        // Four lines of 1000 ms each need a wave of 4000 ms. The last line record ends at exactly
        // that point.
        table->SaveToMemo(u"Sounds", WriteDialogSoundBlock(ToneWave(4000), kCafe.Lines), msData);
        table->SaveToMemo(u"Chars", CharacterStrip(2), msDex);
        table->Flush();
    }
    TODFObj odf;
    odf.SetFilename(path);
    odf.SetActive(true);
    // SetActive is not checked itself, so Active tells whether the table really opened before the
    // page reads from it.
    ASSERT_TRUE(odf.Active());
    page->LoadFromDatabase(&odf, 1);
    EXPECT_EQ(page->Title(), QStringLiteral("Dialogue 1: Ordering food"));
    // The record's title gets its number in front and keeps its small letters, whereas the title
    // of a dialogue file is shown in capitals.
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbTitle")->Text(), QStringLiteral("~BDialogue 1: Ordering food~B"));
    EXPECT_EQ(page->Dialog->Count(), 4);
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbChar2")->Text(), QStringLiteral("~BBen"));
    EXPECT_TRUE(ChildOf<TSpeakRoleButton>(*page, "Person3")->isHidden());
    EXPECT_EQ(ChildOf<TDocumentView>(*page, "Doc")->GetText(kCafe.Lines[2].dsiTextStart, kCafe.Lines[2].dsiTextLen), QStringLiteral("With milk or lemon?"));
    EXPECT_FALSE(ChildOf<TOrvImageViewControl>(*page, "Picture")->Image().Empty());
}
