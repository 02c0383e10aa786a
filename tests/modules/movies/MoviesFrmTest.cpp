/*
 * Drives the movie screen with a fake video player, then once with the real one. Most tests write
 * a film and its subtitle or word file into a temporary folder, open the film, set the fake
 * player's position and call the screen's handlers directly. The results are read from the
 * player's recorded seeks, the child controls and the files on disk. Questions and messages go to
 * a recorder that returns a preset answer, so no dialog stops a test. The last test plays the demo
 * film and checks that its picture takes part in normal widget painting.
 */
#include "MoviesTestSupport.h"
#include "ScreenTestSupport.h"
#include "ChildOf.h"

#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OrvListControl.h"
#include "controls/TrackBar.h"
#include "foundation/ODFObj.h"
#include "modules/movies/FullMovieFrm.h"
#include "modules/movies/MovieWordList.h"
#include "modules/movies/MoviesFrm.h"
#include "modules/movies/SubtitleEditFrm.h"
#include "platform/ui/Timer.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The gaps from 3 to 4 and from 6 to 7 seconds matter: tests put the player there to see an empty
// subtitle line. The second cue has italic tags, which must not reach the label.
const QString kSrt = QStringLiteral("1\r\n00:00:01,000 --> 00:00:03,000\r\nHello there.\r\n\r\n"
                                    "2\r\n00:00:04,000 --> 00:00:06,000\r\nHow <i>are</i> you?\r\n\r\n"
                                    "3\r\n00:00:07,000 --> 00:00:09,000\r\nFine, thanks.\r\n");

// A short write counts as a failure. The file is closed when f leaves scope, so a test can open it
// straight after the call.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A missing file and an empty one both give an empty array, so a test that must tell them apart
// compares against expected bytes.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One message the screen wanted to show, kept in the order of asking.
struct TBox {
    QString Text;
    TMovieBox Type;
};

// The member order is a rule: Data must exist before Context, and Context, Player and Host before
// Frm. Destruction runs the other way, so Host takes the screen down while Context and Data still
// live. Player is only a view of an object that the screen owns through a unique pointer, so it
// must not be used after Frm is deleted.
struct Movies : ::testing::Test {
    QTemporaryDir Dir;
    std::unique_ptr<TKyDataObj> Data { std::make_unique<TKyDataObj>(nullptr, DemoProgram()) };
    TTestScreenContext Context { Data.get() };
    TFakeVideoPlayer* Player { new TFakeVideoPlayer };
    QWidget Host;
    TKyMoviesFrm* Frm { new TKyMoviesFrm(&Host, Context, std::unique_ptr<TVideoPlayer>(Player)) };
    std::vector<TBox> Boxes;
    QMessageBox::StandardButton Answer { QMessageBox::Ok };

    void SetUp() override
    {
        // Answer is read when the box is asked, not when the hook is set, so a test can change it
        // between two questions.
        Frm->MessageDialog = [this](const QString& text, TMovieBox type, QMessageBox::StandardButtons) {
            Boxes.push_back({ text, type });
            return Answer;
        };
        // No file dialog opens in a test.
        Frm->ChooseMovie = Frm->ChooseSubtitle = Frm->ChooseSaveName = [] { return QString(); };
        Host.resize(1024, 700);
        Frm->setGeometry(0, 0, 1024, 700);
        Host.show();
        ASSERT_TRUE(ShowAndActivate(&Host));
    }

    // The content does not matter, because the fake player decides through Accept whether a film
    // opens.
    QString Film(const QString& name = QStringLiteral("film.avi"))
    {
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(WriteFile(path, "not a real film"));
        return path;
    }
    // Gives an empty string when nothing was asked, so a missing message fails a comparison
    // without touching an empty vector.
    QString LastBox() const { return Boxes.empty() ? QString() : Boxes.back().Text; }
};

// When several subtitle files lie beside the film, film.English.srt goes before film.Eng.srt, and
// that before film.srt.
TEST_F(Movies, FindsTheEnglishSubtitlesFirst)
{
    struct Case {
        const char* name;
        QStringList files;
        QString loaded;
    };
    const Case cases[] = {
        { "plain only", { "film.srt" }, "film.srt" },
        { "eng before plain", { "film.srt", "film.Eng.srt" }, "film.Eng.srt" },
        { "english before eng", { "film.srt", "film.Eng.srt", "film.English.srt" }, "film.English.srt" },
        { "none", {}, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the files of an earlier case from being found.
        QTemporaryDir dir;
        for (const QString& f : c.files)
            ASSERT_TRUE(WriteFile(dir.filePath(f), kSrt.toUtf8()));
        ASSERT_TRUE(WriteFile(dir.filePath(QStringLiteral("film.avi")), "x"));
        // The same screen opens all the films in turn. The last case has no subtitles, so it also
        // shows that the three cues of the film before are dropped.
        Frm->OpenMovie(dir.filePath(QStringLiteral("film.avi")));
        EXPECT_EQ(Frm->CurrentSubtitleFile(), c.loaded.isEmpty() ? QString() : dir.filePath(c.loaded));
        EXPECT_EQ(Frm->Manager().Count(), c.loaded.isEmpty() ? 0 : 3);
        EXPECT_EQ(ChildOf<TDexButton>(*Frm, "cmdSubtTool")->isEnabled(), !c.loaded.isEmpty());
    }
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(Player->PlayingNow);
    // The fake film is 60000 ms long, shown as 0:01:00,000.
    EXPECT_TRUE(ChildOf<TFxLabel>(*Frm, "lbInfo")->Text().startsWith(QStringLiteral("Movie size: 320 × 180 — Length: 0:01:00,000")));
}

// After a refusal the buttons that need a film are off, while Open stays on so that another can be
// chosen.
TEST_F(Movies, ARejectedFilmSaysSo)
{
    Player->Accept = false;
    Frm->OpenMovie(Film());
    EXPECT_EQ(ChildOf<TFxLabel>(*Frm, "lbInfo")->Text(), QStringLiteral("Cannot open this movie."));
    EXPECT_FALSE(ChildOf<TDexButton>(*Frm, "cmdPlay")->isEnabled());
    EXPECT_FALSE(ChildOf<TDexButton>(*Frm, "cmdLoad")->isEnabled());
    EXPECT_TRUE(ChildOf<TDexButton>(*Frm, "cmdOpen")->isEnabled());
}

TEST_F(Movies, SmiAndAssSaveBesideThemAsSrt)
{
    const QString smi = Dir.filePath(QStringLiteral("talk.smi"));
    // The blank line at 3000 only ends the cue begun at 1000, so the file counts as one subtitle.
    ASSERT_TRUE(WriteFile(smi, "<SAMI>\n<BODY>\n<SYNC Start=1000><P>\n<P>One\n<SYNC Start=3000><P>\n<P>&nbsp;\n"));
    const QString ass = Dir.filePath(QStringLiteral("talk2.ass"));
    ASSERT_TRUE(WriteFile(ass, "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Two\n"));
    Frm->OpenMovie(Film());
    for (const QString& file : { smi, ass }) {
        SCOPED_TRACE(file.toStdString());
        Frm->LoadSubtitle(file);
        // The two sources have different base names, talk and talk2, so the second save does not
        // overwrite the first result.
        const QString srt = QFileInfo(file).path() + u'/' + QFileInfo(file).completeBaseName() + QStringLiteral(".srt");
        EXPECT_EQ(Frm->CurrentSubtitleFile(), srt);
        // The list is marked as changed to give the save something to write.
        Frm->Manager().Changed();
        Frm->cmdSaveClick();
        EXPECT_EQ(LastBox(), QStringLiteral("Subtitle file has been successfully saved!"));
        // A separate manager reads the file back, so the count comes from disk and not from the
        // screen's memory.
        TMovieSubtitleManager back;
        EXPECT_TRUE(back.LoadSRTFile(srt));
        EXPECT_EQ(back.Count(), 1);
    }
    // This file is not written by the test. The failed load also clears the cues that were loaded
    // before, which the count of 0 shows.
    Frm->LoadSubtitle(Dir.filePath(QStringLiteral("notes.txt")));
    EXPECT_EQ(LastBox(), QStringLiteral("Cannot read subtitle file!"));
    EXPECT_EQ(Boxes.back().Type, mbxError);
    EXPECT_EQ(Frm->Manager().Count(), 0);
}

// PlaySentenceAt ignores a request for the range played last, while a plain play or playing the
// selection is not held back by that.
TEST_F(Movies, TheLastRangeIsNotPlayedAgain)
{
    ASSERT_TRUE(WriteFile(Dir.filePath(QStringLiteral("film.srt")), kSrt.toUtf8()));
    Frm->OpenMovie(Film());
    // A position two characters into the second line, so the sentence is found from a point inside
    // it and not only from its start.
    const int second = Frm->Manager().Items(1)->siDocStart + 2;
    Frm->PlaySentenceAt(second);
    ASSERT_EQ(Player->Seeks.back(), 4000);
    const std::size_t seeks = Player->Seeks.size();
    // 6000 is the end of the second cue, so this tick of the timer has to stop the player.
    Player->Pos = 6000;
    Frm->Timer1Timer();
    EXPECT_FALSE(Player->PlayingNow);
    // The same sentence once more, also after it has finished: nothing.
    Frm->PlaySentenceAt(second);
    EXPECT_EQ(Player->Seeks.size(), seeks);
    EXPECT_FALSE(Player->PlayingNow);
    // A plain play ends the rule.
    Frm->cmdPlayClick();
    Frm->PlaySentenceAt(second);
    // Exactly one more seek also shows that cmdPlayClick moved nothing by itself.
    EXPECT_EQ(Player->Seeks.size(), seeks + 1);
    // Playing the selection always plays, even the same range.
    ChildOf<TDocumentView>(*Frm, "Doc")->SetSelect(Frm->Manager().Items(1)->siDocStart + 1, 5);
    Frm->cmdPlaySelectedClick();
    // The selection starts inside the second line, yet the seek goes to 4000, the start of the
    // whole cue.
    EXPECT_EQ(Player->Seeks.size(), seeks + 2);
    EXPECT_EQ(Player->Seeks.back(), 4000);
}

// Opening a film starts it, so it is stopped first. The test then looks for a word on the drawn
// script and presses it with different buttons.
TEST_F(Movies, ATapPlaysItsSentenceAndCtrlClickSpeaksAWord)
{
    ASSERT_TRUE(WriteFile(Dir.filePath(QStringLiteral("film.srt")), kSrt.toUtf8()));
    Frm->OpenMovie(Film());
    Frm->StopPlaying();
    int spoken = 0;
    Context.OnClickSpeakWord = [&](TDocumentView&, const QPointF&) { ++spoken; };
    // A point on a word of the first sentence ("Hello there."), once the script is on screen.
    (void)Frm->grab();
    // The search walks a grid 4 pixels apart across and 2 down over the top left corner. Both
    // loops end at the first hit, because word.x() is no longer negative.
    QPointF word(-1, -1);
    for (int y = 2; y < 60 && word.x() < 0; y += 2)
        for (int x = 2; x < 120 && word.x() < 0; x += 4) {
            // The index starts at -1, so a point without a word is skipped unless the call sets
            // it. The upper bound keeps the hit within the first sentence.
            int index = -1;
            ChildOf<TDocumentView>(*Frm, "Doc")->WordAtPos(QPointF(x, y), &index);
            if (index >= 0 && index < Frm->Manager().Items(0)->siDocLen)
                word = QPointF(x, y);
        }
    ASSERT_GE(word.x(), 0);
    // The handler is called directly with Ctrl and Left, which speaks the word and turns
    // EnableReadSent off.
    ChildOf<TDocumentView>(*Frm, "Doc")->OnMouseDown(ChildOf<TDocumentView>(*Frm, "Doc"), Qt::LeftButton, TShiftFlag::Ctrl | TShiftFlag::Left, word.x(), word.y());
    EXPECT_EQ(spoken, 1);
    EXPECT_FALSE(Frm->EnableReadSent());
    const std::size_t seeks = Player->Seeks.size();
    Frm->DocTap(word);
    // The tap belonging to the Ctrl click is swallowed, so the number of seeks stays. The next tap
    // plays the sentence again as usual and seeks to 1000.
    EXPECT_EQ(Player->Seeks.size(), seeks);
    Frm->DocTap(word);
    ASSERT_EQ(Player->Seeks.size(), seeks + 1);
    EXPECT_EQ(Player->Seeks.back(), 1000);
    // A right click is a tap.
    Frm->cmdPlayClick();
    // The plain play just before is needed: without it this would be the same range again and
    // would be ignored.
    ChildOf<TDocumentView>(*Frm, "Doc")->OnMouseDown(ChildOf<TDocumentView>(*Frm, "Doc"), Qt::RightButton, TShiftFlag::Right, word.x(), word.y());
    EXPECT_EQ(Player->Seeks.size(), seeks + 2);
}

// The button appears from a selection of 3 on; with 2 it stays hidden.
TEST_F(Movies, OnlyALongerSelectionOffersPlaying)
{
    ASSERT_TRUE(WriteFile(Dir.filePath(QStringLiteral("film.srt")), kSrt.toUtf8()));
    Frm->OpenMovie(Film());
    ChildOf<TDocumentView>(*Frm, "Doc")->SetSelect(0, 2);
    // The test raises the selection event itself after setting the selection. isHidden looks at
    // the button's own flag, so the state of its parents does not blur the result.
    ChildOf<TDocumentView>(*Frm, "Doc")->OnDocSelect(ChildOf<TDocumentView>(*Frm, "Doc"), 0, 0);
    EXPECT_TRUE(ChildOf<TDexButton>(*Frm, "cmdPlaySelected")->isHidden());
    ChildOf<TDocumentView>(*Frm, "Doc")->SetSelect(0, 3);
    ChildOf<TDocumentView>(*Frm, "Doc")->OnDocSelect(ChildOf<TDocumentView>(*Frm, "Doc"), 0, 0);
    EXPECT_FALSE(ChildOf<TDexButton>(*Frm, "cmdPlaySelected")->isHidden());
}

// The test sets the position and calls the tick itself, so it does not depend on real time.
TEST_F(Movies, TheTimerFollowsThePlayingFilm)
{
    ASSERT_TRUE(WriteFile(Dir.filePath(QStringLiteral("film.srt")), kSrt.toUtf8()));
    Frm->OpenMovie(Film());
    ASSERT_TRUE(ChildOf<TTimer>(*Frm, "Timer1")->Enabled());
    // 4500 lies within the second cue, 4000 to 6000. The label must show its text without the
    // italic tags.
    Player->Pos = 4500;
    Frm->Timer1Timer();
    EXPECT_EQ(Frm->CurrentItem(), Frm->Manager().Items(1));
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbSubTitle")->text(), QStringLiteral("How are you?"));
    EXPECT_EQ(ChildOf<TFxLabel>(*Frm, "lbCurrentTime")->Text(), QStringLiteral("0:00:04,500"));
    EXPECT_EQ(ChildOf<TTrackBar>(*Frm, "scMedia")->Value(), 4500);
    // The tick moves the track bar to 4500. That must not count as the user dragging it, or the
    // film would seek on every tick.
    EXPECT_TRUE(Player->Seeks.empty());
    // 6500 falls in the gap between the second and third cue, so the label is emptied.
    Player->Pos = 6500;
    Frm->Timer1Timer();
    EXPECT_TRUE(ChildOf<QLabel>(*Frm, "lbSubTitle")->text().isEmpty());
    // 60000 is the film's full length: the timer switches itself off and Play can be pressed
    // again.
    Player->Pos = 60000;
    Frm->Timer1Timer();
    EXPECT_FALSE(ChildOf<TTimer>(*Frm, "Timer1")->Enabled());
    EXPECT_TRUE(ChildOf<TDexButton>(*Frm, "cmdPlay")->isEnabled());
}

// The label must follow a jump backwards at once, and afterwards be driven by the ticks as before.
TEST_F(Movies, AJumpBackToAScriptLineShowsThatLinesCue)
{
    ASSERT_TRUE(WriteFile(Dir.filePath(QStringLiteral("film.srt")), kSrt.toUtf8()));
    Frm->OpenMovie(Film());
    // Starts in the third cue, so that going to the first line is a real jump back.
    Player->Pos = 7500;
    Frm->Timer1Timer();
    ASSERT_EQ(ChildOf<QLabel>(*Frm, "lbSubTitle")->text(), QStringLiteral("Fine, thanks."));
    // A right click on a word of the first line plays that line.
    (void)Frm->grab();
    QPoint word(-1, -1);
    for (int y = 2; y < 60 && word.x() < 0; y += 2)
        for (int x = 2; x < 120 && word.x() < 0; x += 4) {
            int index = -1;
            ChildOf<TDocumentView>(*Frm, "Doc")->WordAtPos(QPointF(x, y), &index);
            if (index >= 0 && index < Frm->Manager().Items(0)->siDocLen)
                word = QPoint(x, y);
        }
    ASSERT_GE(word.x(), 0);
    // A real mouse event is sent here, so the whole way from the widget's event to the seek is
    // covered.
    QTest::mouseClick(ChildOf<TDocumentView>(*Frm, "Doc"), Qt::RightButton, {}, word);
    ASSERT_EQ(Player->Seeks.back(), 1000);
    // The label is right before any further tick, so the jump itself has updated it.
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbSubTitle")->text(), QStringLiteral("Hello there."));
    Player->Pos = 2000;
    Frm->Timer1Timer();
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbSubTitle")->text(), QStringLiteral("Hello there."));
    // The selection's range passes the gap between two lines: the bar is empty there.
    ChildOf<TDocumentView>(*Frm, "Doc")->SetSelect(Frm->Manager().Items(0)->siDocStart + 1, Frm->Manager().Items(1)->siDocStart + 3);
    Frm->cmdPlaySelectedClick();
    // 3500 is inside the selected range but between two cues. The label must be empty there, and
    // 4200 then brings the second line.
    Player->Pos = 3500;
    Frm->Timer1Timer();
    EXPECT_TRUE(ChildOf<QLabel>(*Frm, "lbSubTitle")->text().isEmpty());
    Player->Pos = 4200;
    Frm->Timer1Timer();
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbSubTitle")->text(), QStringLiteral("How are you?"));
    SaveShot(Frm->grab().toImage(), QStringLiteral("movies-cue-after-jump-%1x").arg(ExpectedScale()));
}

// The cues run from 1 to 5 and from 4 to 6 seconds, so the second between 4 and 5 belongs to both.
TEST_F(Movies, OverlappingCuesShowTogetherAndAFileWithoutCuesIsRefused)
{
    ASSERT_TRUE(WriteFile(Dir.filePath(QStringLiteral("film.srt")),
        "1\n00:00:01,000 --> 00:00:05,000\nFar away\n\n2\n00:00:04,000 --> 00:00:06,000\nClose by\n"));
    Frm->OpenMovie(Film());
    Player->Pos = 4500;
    Frm->Timer1Timer();
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbSubTitle")->text(), QStringLiteral("Far away\r\nClose by"));
    // While both show, the earlier one counts as the current item.
    EXPECT_EQ(Frm->CurrentItem(), Frm->Manager().Items(0));
    // The first cue stays, the second goes: the label follows.
    Player->Pos = 3000;
    // 3000 is covered by the first cue only and 5500 by the second only, so the label has to drop
    // each of them in turn.
    Frm->Timer1Timer();
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbSubTitle")->text(), QStringLiteral("Far away"));
    Player->Pos = 5500;
    Frm->Timer1Timer();
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbSubTitle")->text(), QStringLiteral("Close by"));

    // The bytes hold an arrow like a cue line but no times around it. Such a file is an error, not
    // an empty subtitle list, and the cues loaded before are dropped.
    const QString noise = Dir.filePath(QStringLiteral("noise.srt"));
    ASSERT_TRUE(WriteFile(noise, "\x01\x9A\xFFjunk --> more junk\n\x7F\x80"));
    Frm->LoadSubtitle(noise);
    EXPECT_EQ(LastBox(), QStringLiteral("Cannot read subtitle file!"));
    EXPECT_EQ(Frm->Manager().Count(), 0);
}

// Walks through the editing tools: choosing a row, changing its text, adding a subtitle on the
// strip and going back to the script.
TEST_F(Movies, ToolsEditTheTextAndTheTimingEditorSelects)
{
    ASSERT_TRUE(WriteFile(Dir.filePath(QStringLiteral("film.srt")), kSrt.toUtf8()));
    Frm->OpenMovie(Film());
    Frm->StopPlaying();
    Frm->cmdSubtToolClick();
    EXPECT_FALSE(ChildOf<QWidget>(*Frm, "ltSubtTools")->isHidden());
    EXPECT_FALSE(ChildOf<TSubtitleEditFrm>(*Frm, "SubtitleCtrl")->isHidden());
    // The strip is 180 high with the tools open and returns to 110 when they close, as the end of
    // the test checks.
    EXPECT_EQ(ChildOf<TControl>(*Frm, "ltSubtitle")->Height(), 180);
    ChildOf<TOrvListControl>(*Frm, "SubtList")->SetItemIndex(1);
    // The change handler is called by hand after the index is set, standing in for the user's
    // choice of a row.
    ChildOf<TOrvListControl>(*Frm, "SubtList")->OnChanged(ChildOf<TOrvListControl>(*Frm, "SubtList"));
    ASSERT_EQ(Frm->CurrentItem(), Frm->Manager().Items(1));
    // The list, the timing editor and the screen must agree on one item, so the same pointer is
    // expected from each.
    EXPECT_EQ(ChildOf<TSubtitleEditFrm>(*Frm, "SubtitleCtrl")->Current(), Frm->Manager().Items(1));
    EXPECT_EQ(ChildOf<TFxLabel>(*Frm, "lbID")->Text(), QStringLiteral("~M2~m - 0:00:04,000->0:00:06,000"));
    // Selecting the same text unchanged marks nothing.
    Frm->CommitSubtitleText();
    // A commit without an edit must leave the list unmodified, or merely looking at a row would
    // lead to a question on leaving.
    EXPECT_FALSE(Frm->Manager().HasModified());
    // Nothing is committed yet: choosing the next row is what stores the text. The line break is
    // stored as CR LF, and the list shows it as a space so the row stays on one line.
    ChildOf<TMultilineDibEdit>(*Frm, "edTrans")->SetText(QStringLiteral("How are\nyou doing?"));
    ChildOf<TOrvListControl>(*Frm, "SubtList")->SetItemIndex(2);
    ChildOf<TOrvListControl>(*Frm, "SubtList")->OnChanged(ChildOf<TOrvListControl>(*Frm, "SubtList"));
    EXPECT_EQ(Frm->Manager().Items(1)->Title(), QStringLiteral("How are\r\nyou doing?"));
    EXPECT_EQ(ChildOf<TOrvListControl>(*Frm, "SubtList")->GetItem(1), QStringLiteral("How are you doing?"));
    EXPECT_TRUE(Frm->Manager().HasModified());

    // Shift+click on the strip: a new subtitle, in the list and selected.
    ChildOf<TSubtitleEditFrm>(*Frm, "SubtitleCtrl")->SetOrigin(0);
    // With the origin at 0, x = 650 gives 6500 ms, so a pixel is worth 10 ms. The time lies
    // between the second and third cue, so the new one takes index 2 and the old third moves to 3.
    Click(ChildOf<TControl>(*ChildOf<TSubtitleEditFrm>(*Frm, "SubtitleCtrl"), "panIndicate"), QPointF(650, 40), Qt::ShiftModifier);
    ASSERT_EQ(Frm->Manager().Count(), 4);
    EXPECT_EQ(ChildOf<TOrvListControl>(*Frm, "SubtList")->Count(), 4);
    ASSERT_EQ(Frm->CurrentItem(), Frm->Manager().Items(2));
    EXPECT_EQ(Frm->CurrentItem()->siTimeFrom, 6500);
    EXPECT_EQ(ChildOf<TOrvListControl>(*Frm, "SubtList")->ItemIndex(), 2);
    Frm->cmdReturnClick();
    EXPECT_EQ(ChildOf<TControl>(*Frm, "ltSubtitle")->Height(), 110);
    EXPECT_FALSE(ChildOf<QWidget>(*Frm, "ltScript")->isHidden());
}

// QueryClose returns true only when the screen may go: after a successful save, or after No. A
// cancelled or failed save counts as staying.
TEST_F(Movies, YesSavesBeforeLeavingOrStays)
{
    ASSERT_TRUE(WriteFile(Dir.filePath(QStringLiteral("film.srt")), kSrt.toUtf8()));
    Frm->OpenMovie(Film());
    // The field is changed directly, so Changed has to be called for the list to know about it.
    Frm->Manager().Items(0)->siTimeTo = 3500;
    Frm->Manager().Changed();
    Answer = QMessageBox::Yes;
    // Save As cancelled: the changes and the screen stay.
    Frm->ChooseSaveName = [] { return QString(); };
    EXPECT_FALSE(Frm->QueryClose());
    EXPECT_TRUE(Frm->Manager().HasModified());
    // Save As into a folder that cannot be written: the same.
    Frm->ChooseSaveName = [this] { return Dir.filePath(QStringLiteral("missing/out.srt")); };
    // The folder does not exist, so the file cannot be created. The user is told and the screen
    // stays open.
    EXPECT_FALSE(Frm->QueryClose());
    EXPECT_EQ(LastBox(), QStringLiteral("Cannot create file!"));
    const QString out = Dir.filePath(QStringLiteral("out.srt"));
    Frm->ChooseSaveName = [&] { return out; };
    EXPECT_TRUE(Frm->QueryClose());
    // After the save, the chosen file becomes the current one.
    EXPECT_EQ(Frm->CurrentSubtitleFile(), out);
    TMovieSubtitleManager back;
    ASSERT_TRUE(back.LoadSRTFile(out));
    EXPECT_EQ(back.Items(0)->siTimeTo, 3500);
    Frm->Manager().Changed();
    // Cancel keeps the screen open and No lets it go; both leave the saved file out of the matter.
    Answer = QMessageBox::Cancel;
    EXPECT_FALSE(Frm->QueryClose());
    Answer = QMessageBox::No;
    EXPECT_TRUE(Frm->QueryClose());
}

// Covers an entry's three forms: the plain word:meaning text, the row with its ~ marks, and the
// bytes of the word file.
TEST_F(Movies, WordEntryForms)
{
    struct Case {
        const char* name;
        QString entry;
        QString shown;
        QString word;
        QString meaning;
    };
    // FormatWordEntry puts "~M " after each colon, so "trip (n): chuyến đi " gets two spaces
    // there, one added and one its own. SplitWordEntry cuts at the first colon, removes the marks
    // and trims both parts. Without a colon both the word and the meaning come out empty.
    const Case cases[] = {
        { "word and meaning", QStringLiteral("sea:biển"), QStringLiteral("~Msea:~M biển"), QStringLiteral("sea"),
            QStringLiteral("biển") },
        { "parenthesis in italic", QStringLiteral("trip (n): chuyến đi "), QStringLiteral("~Mtrip ~I(n)~i:~M  chuyến đi "),
            QStringLiteral("trip (n)"), QStringLiteral("chuyến đi") },
        { "no colon", QStringLiteral("lonely"), QStringLiteral("~Mlonely"), QString(), QString() },
        { "second colon stays", QStringLiteral("a:b:c"), QStringLiteral("~Ma:~M b:~M c"), QStringLiteral("a"),
            QStringLiteral("b: c") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatWordEntry(c.entry), c.shown);
        QString word, meaning;
        SplitWordEntry(c.shown, word, meaning);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(meaning, c.meaning);
    }
    // Either case of the three marks goes; the space after the colon stays.
    EXPECT_EQ(PlainWordEntry(QStringLiteral("~Mtrip ~I(n)~i:~M chuyến")), QStringLiteral("trip (n): chuyến"));
    // The marks for m and b go, but ~n is not one of the three and stays.
    EXPECT_EQ(PlainWordEntry(QStringLiteral("~mx~b~n")), QStringLiteral("x~n"));

    struct FileCase {
        const char* name;
        QByteArray bytes;
        QStringList entries;
    };
    // The bytes are UTF-16, low byte first, after a two-byte mark. Lengths are given because the
    // text contains zero bytes. The mark is a literal of its own, since an "a" straight after \xFE
    // would be read as another hex digit.
    const FileCase files[] = {
        { "no mark", QByteArray("a\0:\0b\0", 6), {} },
        { "any FE FF mark", QByteArray("\xFE\xFE" "a\0:\0b\0\r\0\n\0", 12), { "a:b" } },
        { "odd length", QByteArray("\xFF\xFE" "a\0:\0b\0c", 9), { "a:b" } },
        { "zero ends the text", QByteArray("\xFF\xFE" "a\0\0\0b\0", 8), { "a" } },
        { "too short", QByteArray("\xFF", 1), {} },
    };
    // With 9 bytes, the mark and three characters use 8 and the odd last one is ignored. A zero
    // character ends the text, so the b after it is not read.
    for (const FileCase& c : files) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KwvEntriesOfBytes(c.bytes), c.entries);
    }
    // Saved without markup, word and meaning trimmed; an entry without a colon is ":".
    EXPECT_EQ(KwvEntriesOfBytes(KwvBytesOfRows({ QStringLiteral("~Mtrip ~I(n)~i:~M  chuyến "), QStringLiteral("~Mx") })),
        QStringList({ QStringLiteral("trip (n):chuyến"), QStringLiteral(":") }));
}

// Follows the list through loading, adding, modifying and deleting, then checks the file after the
// screen is asked to close.
TEST_F(Movies, TheWordListLivesBesideTheFilm)
{
    const QString film = Film();
    const QString words = KwvFileOf(film);
    ASSERT_TRUE(WriteFile(words, KwvBytesOfRows({ FormatWordEntry(QStringLiteral("sea:biển")),
                                     FormatWordEntry(QStringLiteral("train:tàu hỏa")) })));
    Frm->OpenMovie(film);
    ASSERT_EQ(ChildOf<TOrvListControl>(*Frm, "ListVocs")->Count(), 2);
    EXPECT_TRUE(ChildOf<TDexButton>(*Frm, "cmdSaveVoc")->isEnabled());
    // The spaces around the word are trimmed before the row is made, as the added row shows.
    ChildOf<TDibEdit>(*Frm, "edWord")->SetText(QStringLiteral(" beach "));
    ChildOf<TDibEdit>(*Frm, "edMeaning")->SetText(QStringLiteral("bãi biển"));
    EXPECT_TRUE(ChildOf<TDexButton>(*Frm, "cmdAddVoc")->isEnabled());
    Frm->cmdAddVocClick();
    EXPECT_EQ(ChildOf<TOrvListControl>(*Frm, "ListVocs")->GetItem(2), QStringLiteral("~Mbeach:~M bãi biển"));
    EXPECT_TRUE(ChildOf<TDibEdit>(*Frm, "edWord")->Text().isEmpty());
    // A double click puts a row into the boxes; modifying replaces it.
    ChildOf<TOrvListControl>(*Frm, "ListVocs")->SetItemIndex(1);
    // The handler works on the selected row, so the index is set first. It splits the marked row
    // back into the word and meaning boxes.
    Frm->ListVocsDblClick();
    EXPECT_EQ(ChildOf<TDibEdit>(*Frm, "edWord")->Text(), QStringLiteral("train"));
    EXPECT_FALSE(ChildOf<TDexButton>(*Frm, "cmdModifyVoc")->isHidden());
    ChildOf<TDibEdit>(*Frm, "edMeaning")->SetText(QStringLiteral("xe lửa"));
    Frm->cmdModifyVocClick();
    EXPECT_EQ(ChildOf<TOrvListControl>(*Frm, "ListVocs")->GetItem(1), QStringLiteral("~Mtrain:~M xe lửa"));
    // Deleting every word and leaving saves the empty list.
    for (int i = 0; i < 3; ++i) {
        // Index 0 is used in each pass because the rows below move up after a deletion. The three
        // passes remove sea, train and beach.
        ChildOf<TOrvListControl>(*Frm, "ListVocs")->SetItemIndex(0);
        Frm->ListVocsDelete();
    }
    EXPECT_EQ(ChildOf<TOrvListControl>(*Frm, "ListVocs")->Count(), 0);
    EXPECT_FALSE(ChildOf<TDexButton>(*Frm, "cmdSaveVoc")->isEnabled());
    // The save button is off for an empty list, so leaving is what writes it. Otherwise the
    // deleted words would come back with the next opening.
    EXPECT_TRUE(Frm->QueryClose());
    EXPECT_TRUE(KwvEntriesOfBytes(ReadFile(words)).isEmpty());
    // The file holds just the two-byte mark. The check before it would also pass for a missing
    // file, so the bytes are compared as well.
    EXPECT_EQ(ReadFile(words), QByteArray("\xFF\xFE"));
    Frm->OpenMovie(film);
    EXPECT_EQ(ChildOf<TOrvListControl>(*Frm, "ListVocs")->Count(), 0);
}

// No QueryClose happens here, so the screen's destructor has to store the words by itself.
TEST_F(Movies, TheWordsAreStoredWhenTheProgramEndsWithoutAskingTheScreen)
{
    const QString film = Film();
    const QString words = KwvFileOf(film);
    ASSERT_TRUE(WriteFile(words, KwvBytesOfRows({ FormatWordEntry(QStringLiteral("sea:biển")) })));
    Frm->OpenMovie(film);
    ChildOf<TDibEdit>(*Frm, "edWord")->SetText(QStringLiteral("beach"));
    ChildOf<TDibEdit>(*Frm, "edMeaning")->SetText(QStringLiteral("bãi biển"));
    QTest::mouseClick(ChildOf<TDexButton>(*Frm, "cmdAddVoc"), Qt::LeftButton, {}, ChildOf<TDexButton>(*Frm, "cmdAddVoc")->rect().center());
    ASSERT_EQ(ChildOf<TOrvListControl>(*Frm, "ListVocs")->Count(), 2);
    // Cleared so that only boxes raised during the deletion are counted.
    Boxes.clear();
    // A kill or the session's end deletes the window, and the screen with it, unasked.
    delete Frm;
    // The pointer is emptied because the object is gone, and the player it owned is gone with it.
    Frm = nullptr;
    EXPECT_EQ(KwvEntriesOfBytes(ReadFile(words)), QStringList({ QStringLiteral("sea:biển"), QStringLiteral("beach:bãi biển") }));
    EXPECT_TRUE(Boxes.empty()) << "no box over a window that is going";
}

// Pixels of a row on the grabbed list unlike the row's right end: its text drawn.
int RowInk(TOrvListControl* list, int i)
{
    const QImage shot = list->grab().toImage();
    // The row is cut to the visible part of the list. A row scrolled out, or with less than 4
    // pixels left, counts as having no ink.
    const QRect r = list->GetItemRect(i).toRect() & list->rect();
    if (r.height() < 4)
        return 0;
    // The background colour is taken 2 pixels from the right end at mid height, and the last 4
    // pixels are left out of the count. This needs a row whose text does not reach its right end.
    return InkIn(shot, r.adjusted(0, 0, -4, 0), LogicalPixel(shot, r.right() - 2, r.center().y()));
}

// A row can be in the list's data and still not be painted, so the drawn pixels are counted. More
// than 20 are asked for, so a few stray pixels do not pass for text.
TEST_F(Movies, TheWordListDrawsItsStoredAndAddedRows)
{
    const QString film = Film();
    ASSERT_TRUE(WriteFile(KwvFileOf(film), KwvBytesOfRows({ FormatWordEntry(QStringLiteral("sea:biển")),
                                               FormatWordEntry(QStringLiteral("train:tàu hỏa")) })));
    Frm->OpenMovie(film);
    ASSERT_TRUE(ChildOf<TOrvListControl>(*Frm, "ListVocs")->isVisible());
    ASSERT_EQ(ChildOf<TOrvListControl>(*Frm, "ListVocs")->Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(RowInk(ChildOf<TOrvListControl>(*Frm, "ListVocs"), i), 20) << "stored row " << i;
    ChildOf<TDibEdit>(*Frm, "edWord")->SetText(QStringLiteral("beach"));
    ChildOf<TDibEdit>(*Frm, "edMeaning")->SetText(QStringLiteral("bãi biển"));
    QTest::mouseClick(ChildOf<TDexButton>(*Frm, "cmdAddVoc"), Qt::LeftButton, {}, ChildOf<TDexButton>(*Frm, "cmdAddVoc")->rect().center());
    ASSERT_EQ(ChildOf<TOrvListControl>(*Frm, "ListVocs")->Count(), 3);
    EXPECT_GT(RowInk(ChildOf<TOrvListControl>(*Frm, "ListVocs"), 2), 20) << "the added row";
    SaveShot(Frm->grab().toImage(), QStringLiteral("movies-words-%1x").arg(ExpectedScale()));
}

TEST_F(Movies, AnUnreadableWordFileLeavesTheListEmpty)
{
    const QString film = Film();
    // A folder is made under the word file's own name. The path then exists but cannot be read as
    // a file, which is different from having no word file.
    ASSERT_TRUE(QDir().mkpath(KwvFileOf(film)));
    Frm->OpenMovie(film);
    EXPECT_EQ(ChildOf<TOrvListControl>(*Frm, "ListVocs")->Count(), 0);
    EXPECT_EQ(LastBox(), QStringLiteral("Cannot read vocabulary file!"));
    Frm->cmdSaveVocClick();
    EXPECT_EQ(LastBox(), QStringLiteral("The vocabulary list is empty.\r\nNothing to be saved!"));
}

// The words to be copied are there and the question is answered with Yes, so the notebook is the
// one thing that fails.
TEST_F(Movies, WordsGoIntoTheNotebookOnlyWhenItOpens)
{
    const QString film = Film();
    ASSERT_TRUE(WriteFile(KwvFileOf(film), KwvBytesOfRows({ FormatWordEntry(QStringLiteral("sea:biển")) })));
    Frm->OpenMovie(film);
    int opened = 0;
    // A null notebook stands for one that could not be opened. The screen must stop there without
    // a further message.
    Context.OnOpenNotebook = [&] {
        ++opened;
        return std::unique_ptr<TODFObj>();
    };
    Answer = QMessageBox::Yes;
    Boxes.clear();
    Frm->cmdAddToVocStudyClick();
    EXPECT_EQ(opened, 1);
    // Only the question: the notebook's opener told the user why it failed.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Type, mbxConfirmation);
}

// There is one player for both views, so the picture has to be handed to the full-screen view and
// back again.
TEST_F(Movies, FullScreenTakesThePicture)
{
    Frm->OpenMovie(Film());
    ASSERT_EQ(Player->Output, ChildOf<QWidget>(*Frm, "Viewer"));
    Frm->cmdFullScreenClick();
    EXPECT_EQ(Player->Output, ChildOf<QWidget>(*ChildOf<TFullMovieFrm>(*Frm, "FullPlayer"), "Viewer"));
    EXPECT_TRUE(ChildOf<TFullMovieFrm>(*Frm, "FullPlayer")->isVisible());
    // A click on the full-screen picture toggles playing.
    ASSERT_TRUE(Player->PlayingNow);
    // The film has been playing since it was opened, so one click pauses it.
    Click(ChildOf<QWidget>(*ChildOf<TFullMovieFrm>(*Frm, "FullPlayer"), "Viewer"), QPointF(50, 50));
    EXPECT_FALSE(Player->PlayingNow);
    // Moving the mouse over the picture starts the full-screen view's own timer, not the one on
    // the movie screen.
    ChildOf<TFullMovieFrm>(*Frm, "FullPlayer")->ViewerMouseMove();
    EXPECT_TRUE(ChildOf<TTimer>(*ChildOf<TFullMovieFrm>(*Frm, "FullPlayer"), "Timer1")->Enabled());
    ChildOf<TFullMovieFrm>(*Frm, "FullPlayer")->close();
    EXPECT_FALSE(ChildOf<TFullMovieFrm>(*Frm, "FullPlayer")->isVisible());
    // Closing the full-screen view must return the output, otherwise the player would go on
    // drawing into a hidden widget.
    EXPECT_EQ(Player->Output, ChildOf<QWidget>(*Frm, "Viewer"));
}

// Checks the demo's subtitle files against each other and saves pictures of the screen's main
// states.
TEST_F(Movies, DemoFilmShots)
{
    const QString demo = DemoProgram() + QStringLiteral("Data/Movies/");
    // The demo is copied into the test's folder, so nothing the screen writes beside the film ends
    // up in the program's data.
    for (const char* f : { "Demo.avi", "Demo.Eng.srt", "Demo.smi", "Demo.ass" })
        ASSERT_TRUE(QFile::copy(demo + QLatin1StringView(f), Dir.filePath(QLatin1StringView(f))));
    Frm->OpenMovie(Dir.filePath(QStringLiteral("Demo.avi")));
    ASSERT_EQ(Frm->CurrentSubtitleFile(), Dir.filePath(QStringLiteral("Demo.Eng.srt")));
    const int count = Frm->Manager().Count();
    EXPECT_GE(count, 10);
    // The three forms of the demo's subtitles hold the same lines at the same times.
    for (const char* f : { "Demo.smi", "Demo.ass" }) {
        SCOPED_TRACE(f);
        TMovieSubtitleManager other;
        const QString path = Dir.filePath(QLatin1StringView(f));
        ASSERT_TRUE(QString::fromLatin1(f).endsWith(u"smi") ? other.ImportFromSMI(path) : other.ImportFromASS(path));
        ASSERT_EQ(other.Count(), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(other.Items(i)->Text(), Frm->Manager().Items(i)->Text());
            // ASS times are given in hundredths of a second, so a start may differ from the SRT's
            // milliseconds by up to 10.
            EXPECT_NEAR(double(other.Items(i)->siTimeFrom), double(Frm->Manager().Items(i)->siTimeFrom), 10);
        }
    }
    // 100 ms into the second cue, so the script has a line to highlight.
    Player->Pos = Frm->Manager().Items(1)->siTimeFrom + 100;
    Frm->Timer1Timer();
    Frm->StopPlaying();
    // The highlight is laid out on the script as it is on screen.
    (void)Frm->grab();
    // Going to 0 first leaves the second cue, so the next call is a real change and places the
    // highlight anew.
    Frm->ShowSubtitleAt(0);
    Frm->ShowSubtitleAt(Player->Pos);
    SaveShot(Frm->grab().toImage(), QStringLiteral("movies-script"));
    Frm->cmdSubtToolClick();
    ChildOf<TOrvListControl>(*Frm, "SubtList")->SetItemIndex(2);
    ChildOf<TOrvListControl>(*Frm, "SubtList")->OnChanged(ChildOf<TOrvListControl>(*Frm, "SubtList"));
    SaveShot(Frm->grab().toImage(), QStringLiteral("movies-tools"));
    Frm->cmdReturnClick();
    Frm->cmdHelpClick();
    SaveShot(Frm->grab().toImage(), QStringLiteral("movies-help"));
    Frm->cmdHideHelpClick();
    Frm->setGeometry(0, 0, 720, 520);
    SaveShot(Frm->grab().toImage(), QStringLiteral("movies-narrow"));
    const QImage shot = Frm->grab().toImage();
    // The subtitle line is drawn yellow on the dark strip.
    EXPECT_FALSE(ChildOf<QLabel>(*Frm, "lbSubTitle")->text().isEmpty());
}

} // namespace

// The real player on the demo film: it opens, knows its length and size, and plays on; its
// picture is painted in the widget tree, so what the program lays over it (the side menu, a
// popup) shows above the film.
TEST(MoviesSmoke, TheDemoFilmPlaysUnderThePopups)
{
    QTemporaryDir dir;
    const QString demo = DemoProgram() + QStringLiteral("Data/Movies/");
    for (const char* f : { "Demo.avi", "Demo.Eng.srt" })
        ASSERT_TRUE(QFile::copy(demo + QLatin1StringView(f), dir.filePath(QLatin1StringView(f))));
    // The data and context are declared before the host, so they outlive it and the screen made on
    // it.
    TKyDataObj data(nullptr, DemoProgram());
    TTestScreenContext context(&data);
    QWidget host;
    host.resize(1024, 700);
    auto* frm = new TKyMoviesFrm(&host, context);
    // A real message box would wait for a user, so each question is answered with OK.
    frm->MessageDialog = [](const QString&, TMovieBox, QMessageBox::StandardButtons) { return QMessageBox::Ok; };
    frm->setGeometry(0, 0, 1024, 700);
    ASSERT_TRUE(ShowAndActivate(&host));
    frm->OpenMovie(dir.filePath(QStringLiteral("Demo.avi")));
    // The label's text is printed on failure, since the screen tells there why a film did not
    // open.
    ASSERT_TRUE(frm->Player().HasMedia()) << ChildOf<TFxLabel>(*frm, "lbInfo")->Text().toStdString();
    EXPECT_NEAR(double(frm->Player().Duration()), 60000, 500);
    EXPECT_TRUE(ChildOf<TFxLabel>(*frm, "lbInfo")->Text().startsWith(QStringLiteral("Movie size: 320 × 180"))) << ChildOf<TFxLabel>(*frm, "lbInfo")->Text().toStdString();
    EXPECT_GT(frm->Manager().Count(), 0);
    // Playing from the second line on: the position moves, and the screen follows it.
    frm->PlayRange(frm->Manager().Items(1)->siTimeFrom, frm->Manager().Items(1)->siTimeTo);
    const std::int64_t start = frm->Manager().Items(1)->siTimeFrom;
    QElapsedTimer waited;
    waited.start();
    // Waiting with qWait keeps events running, which the player needs to move on. The loop ends
    // once 200 ms have been played, or after 60 seconds at the latest.
    while (frm->Player().Position() <= start + 200 && waited.elapsed() < 60000)
        QTest::qWait(50);
    EXPECT_GT(frm->Player().Position(), start + 200);
    frm->StopPlaying();
    // The stopped position is past the start of the second cue, so its text is expected in the
    // label.
    frm->ShowSubtitleAt(frm->Player().Position());
    EXPECT_FALSE(ChildOf<QLabel>(*frm, "lbSubTitle")->text().isEmpty());

    // No window of its own inside the program's: one would stand above every widget there.
    ASSERT_TRUE(host.windowHandle());
    // A native child window would be stacked by the system and not by the widget order, so panels
    // could not lie over it.
    EXPECT_TRUE(host.windowHandle()->findChildren<QWindow*>().isEmpty());
    // A panel over the left half of the paused film, as the sliding menu lies over it.
    const QRect film(ChildOf<QWidget>(*frm, "Viewer")->mapTo(&host, QPoint(0, 0)), ChildOf<QWidget>(*frm, "Viewer")->size());
    QWidget over(&host);
    // A plain child widget paints no background of its own, so the fill is switched on for the
    // colour to show.
    over.setAutoFillBackground(true);
    over.setPalette(QPalette(QColor(0xC0, 0x20, 0xA0)));
    over.setGeometry(film.x(), film.y(), film.width() / 2, film.height());
    over.show();
    over.raise();
    // The grab draws the widget tree, so the film shows in it only if a widget paints the picture.
    const QImage shot = host.grab().toImage();
    SaveShot(shot, QStringLiteral("movies-film-under-panel-%1x").arg(ExpectedScale()));
    // A quarter of the film's width is the middle of the panel, which covers the left half. Its
    // exact colour there means nothing of the film lies above it.
    EXPECT_EQ(LogicalPixel(shot, film.x() + film.width() / 4, film.center().y()), QColor(0xC0, 0x20, 0xA0));
    const QRect right(film.x() + film.width() / 2, film.y(), film.width() / 2, film.height());
    // The count is of pixels that differ from black, so an unpainted black area would fail.
    EXPECT_GT(InkIn(shot, right, Qt::black), 1000) << "the film's picture is painted beside the panel";
    // The paused film goes full screen and back with its picture.
    frm->cmdFullScreenClick();
    QWidget* full = ChildOf<QWidget>(*ChildOf<TFullMovieFrm>(*frm, "FullPlayer"), "Viewer");
    // The film is paused, so no new frame can be relied on: the last picture has to move to the
    // other view, and back again below.
    EXPECT_GT(InkIn(full->grab().toImage(), full->rect(), Qt::black), 1000);
    ChildOf<TFullMovieFrm>(*frm, "FullPlayer")->close();
    EXPECT_GT(InkIn(ChildOf<QWidget>(*frm, "Viewer")->grab().toImage(), ChildOf<QWidget>(*frm, "Viewer")->rect(), Qt::black), 1000);
    // Deleted while the host, context and data still exist, and before the panel and the host go
    // out of scope.
    delete frm;
}
