// The notebook screen in the hub: the first start, which tables are notebooks, the working file
// in the settings panel, the words of a day and of a month, words added by other screens, and the
// one-writer rule between the screen and them.
#include "VocScreenFixture.h"

#include "DownloadTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/DibEdit.h"
#include "controls/MultilineDibEdit.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFField.h"
#include "foundation/ODFObj.h"
#include "modules/words/DictManager.h"
#include "modules/words/SoundPositions.h"
#include "modules/words/VocWord.h"
#include "platform/ui/MultiView.h"
#include "shell/ConfigFile.h"
#include "shell/SoundPlayer.h"

#include <QDate>

namespace {

using VocUser = VocScreen;

// The rows come back with their markup, so the working notebook reads "~Buser~b" and the others
// are plain names.
QStringList Rows(TOrvListControl* list)
{
    QStringList out;
    for (int i = 0; i < list->Count(); ++i)
        out << list->GetItem(i);
    return out;
}

// One text per word, such as "apple=quả táo", so a single comparison checks the words, their
// meanings, their order and their duplicates.
QStringList WordsOf(const TKyVocUserFrm* screen)
{
    QStringList out;
    for (const auto& w : screen->Words())
        out << w->VocWord + u'=' + w->VocMeaning;
    return out;
}

// Gives a day in the form the run state and CurrentDate() hold it, so the tests can compare them
// directly.
double DateOf(int y, int m, int d)
{
    double v = 0;
    EncodeDate(y, m, d, v);
    return v;
}

// A file that cannot be opened reads as an empty array.
QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(VocUser, TheFirstStartCreatesTheNotebookUserAndItsKey)
{
    // The user folder and the settings of a new test are empty, so everything checked below was
    // made by opening the screen.
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(QFile::exists(userFile("user.odf")));
    EXPECT_TRUE(QFile::exists(userFile("user.odm")));
    EXPECT_EQ(Rows(screen->FileList()), QStringList { "~Buser~b" });
    EXPECT_EQ(screen->FileList()->GetListItem(0)->TrailIconIndex, 1);
    EXPECT_EQ(screen->FilenameLabel()->Text(), "~Buser");
    // The default passed is empty, so "user" can only come from the settings file: the screen has
    // written the name down and not merely used it.
    EXPECT_EQ(ReadConfigString(configFile(), "VocabularyFilename", ""), "user");
    EXPECT_EQ(message(), QString());
}

// A table of the user folder that is no notebook is not listed; named as the working notebook it
// is neither opened for writing nor changed, and the screen says it cannot open it.
TEST_F(VocUser, TablesThatAreNoNotebookAreNeitherListedNorWritten)
{
    QDir().mkpath(userFile(""));
    storeNotebook("words", { { "sun", "mặt trời", { 2026, 12, 1 } } });
    // A readable table with a date, a word and a meaning, yet not a notebook: it has to be turned
    // away for its structure, not because it fails to open.
    auto other = std::make_unique<TODFStructure>();
    other->Add(ftDate, u"Date", 0, 0);
    other->Add(ftUnicode, u"Word", 40, 0);
    other->Add(ftMemo, u"Meaning", 0, 0);
    other->UpdatePosition();
    // The returned table is let go at once, so the file is finished and free before its bytes are
    // taken and the screen tries it.
    TODFFile::CreateNew(userFile("other.odf"), std::move(other)).reset();
    const QByteArray before = Bytes(userFile("other.odf"));
    ASSERT_TRUE(WriteConfigString(configFile(), "VocabularyFilename", "other"));
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(message(), QStringLiteral("Không mở được file cơ sở dữ liệu!"));
    EXPECT_FALSE(screen->Notebook()->Active());
    EXPECT_EQ(Rows(screen->FileList()), QStringList { "words" });
    EXPECT_EQ(Bytes(userFile("other.odf")), before);
    // The screen does not fall back to "words", although that is a good notebook, and leaves the
    // user's setting as it was.
    EXPECT_EQ(ReadConfigString(configFile(), "VocabularyFilename", ""), "other");
    // Closes the first box, so that the same message read below can only come from
    // PrepareAddVocabulary.
    answer(mrOk);
    // Nor is it written by the screens that add words.
    EXPECT_EQ(TKyVocUserFrm::PrepareAddVocabulary(context()), nullptr);
    EXPECT_EQ(message(), QStringLiteral("Không mở được file cơ sở dữ liệu!"));
    EXPECT_EQ(Bytes(userFile("other.odf")), before);
}

TEST_F(VocUser, AWorkingNameThatDiffersInCaseIsShownBoldWithoutRowButtons)
{
    storeNotebook("Words", { { "sun", "mặt trời", { 2026, 12, 1 } } });
    storeNotebook("extra", {});
    ASSERT_TRUE(WriteConfigString(configFile(), "VocabularyFilename", "words"));
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    QStringList rows = Rows(screen->FileList());
    // The order of the rows is not part of the test. Sorting puts the working one last, as "~"
    // comes after the letters.
    rows.sort();
    EXPECT_EQ(rows, (QStringList { "extra", "~BWords~b" }));
    EXPECT_FALSE(QFile::exists(userFile("words.odf"))) << "no second notebook made for the other case";
    screen->cmdSettingsClick();
    screen->cmdDownClick();
    advance(600);
    const int working = screen->FileList()->IndexOf("~BWords~b");
    // GetItemRect is in the list's own coordinates, which click() maps to the window; a real click
    // is used so that the row buttons follow the selection as they do for a user.
    click(screen->FileList(), screen->FileList()->GetItemRect(working).center().toPoint());
    EXPECT_EQ(screen->FileList()->ItemIndex(), working);
    EXPECT_FALSE(screen->SelFileButton()->isVisible());
    EXPECT_FALSE(screen->DelFileButton()->isVisible());
    const int extra = screen->FileList()->IndexOf("extra");
    click(screen->FileList(), screen->FileList()->GetItemRect(extra).center().toPoint());
    EXPECT_TRUE(screen->SelFileButton()->isVisible());
    EXPECT_TRUE(screen->DelFileButton()->isVisible());
    click(screen->SelFileButton());
    EXPECT_EQ(screen->Filename(), "extra");
    // Choosing another notebook is written to the settings at once, not when the screen closes.
    EXPECT_EQ(ReadConfigString(configFile(), "VocabularyFilename", ""), "extra");
}

// Only live records of the day, or of the month, in record order with their duplicates.
TEST_F(VocUser, TheWordsOfADayAndOfAMonthSkipDeletedRecords)
{
    // For 3 November 2026 the first and fourth records remain: "two" is of another day, "gone" is
    // deleted, and "three" has the same day and month but another year. The month adds "two" and
    // still leaves out "three".
    storeNotebook("user", {
        { "one", "một", { 2026, 11, 3 } },
        { "two", "hai", { 2026, 11, 5 } },
        { "gone", "mất", { 2026, 11, 3 }, true },
        { "one", "một nữa", { 2026, 11, 3 } },
        { "three", "ba", { 2025, 11, 3 } },
    });
    // Set before the window exists, so the screen opens on this day and not on the clock's.
    runState<TVocRunState>().LastVocDate = DateOf(2026, 11, 3);
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(WordsOf(screen), (QStringList { "one=một", "one=một nữa" }));
    EXPECT_EQ(Rows(screen->WordList()), (QStringList { "~Mone~m: một", "~Mone~m: một nữa" }));
    EXPECT_EQ(screen->CountLabel()->Text(), "~B2");
    click(screen->MonthButton());
    EXPECT_TRUE(screen->MonthMode());
    EXPECT_EQ(WordsOf(screen), (QStringList { "one=một", "two=hai", "one=một nữa" }));
    // The month mode is kept for the rest of the run.
    closeHub();
    // Closing the hub wrote the mode back to the window's context, which outlives the screen. The
    // remembered day is still the one chosen: showing the month does not move it.
    EXPECT_TRUE(runState<TVocRunState>().LastVocMonthMode);
    EXPECT_EQ(runState<TVocRunState>().LastVocDate, DateOf(2026, 11, 3));
}

// A screen that adds words takes the component, appends, flushes, closes and frees it; the next
// notebook screen shows them under today, in day mode, whatever it showed before.
TEST_F(VocUser, WordsAddedByAnotherScreenShowUnderToday)
{
    // Only the window: the context and the data exist, but no notebook screen holds the working
    // file, so PrepareAddVocabulary can have it.
    openWindow();
    // An old day, the month mode and some stickers, so that each of the three resets checked below
    // has something to clear.
    runState<TVocRunState>() = { DateOf(2020, 1, 1), true, QStringLiteral("stickers") };
    TODFObj* table = TKyVocUserFrm::PrepareAddVocabulary(context());
    ASSERT_NE(table, nullptr);
    // Zero stands for no remembered day, which makes the next notebook screen open on today.
    EXPECT_EQ(runState<TVocRunState>().LastVocDate, 0);
    EXPECT_FALSE(runState<TVocRunState>().LastVocMonthMode);
    EXPECT_TRUE(runState<TVocRunState>().LastStickers.isEmpty());
    for (const char* word : { "harbour", "lantern" }) {
        ASSERT_TRUE(AppendVocabularyWord(*table->ODF(), TodayODFDate(), QString::fromLatin1(word), QStringLiteral("nghĩa của ") + word));
    }
    ASSERT_TRUE(table->ODF()->Flush());
    // The caller owns the component. It has to let go of the file before openHub(), since the
    // notebook screen cannot open a notebook that is still held.
    table->SetActive(false);
    delete table;

    // The window exists by now, so this goes straight into its context; openNotebook() cannot be
    // used here, as it would make a second window.
    runState<TVocHubRunState>().LastChild = 6;
    openHub();
    advance(100);
    auto* screen = dynamic_cast<TKyVocUserFrm*>(Vocab->CurrentChild());
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->MonthMode());
    const QDate day = TClock::ManualDay();
    EXPECT_EQ(screen->CurrentDate(), DateOf(day.year(), day.month(), day.day())) << "the day of the program's clock";
    EXPECT_EQ(WordsOf(screen), (QStringList { "harbour=nghĩa của harbour", "lantern=nghĩa của lantern" }));
}

// One writer at a time: while the screen holds the working notebook, a screen that would add
// words is refused with the message and nothing is lost; while such a screen holds it, the
// notebook screen cannot open it, and shows its words once it is free again.
TEST_F(VocUser, TheScreenAndAnAddingScreenNeverWriteAtOnce)
{
    storeNotebook("user", { { "kept", "giữ", TodayODFDate() } });
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TKyVocUserFrm::PrepareAddVocabulary(context()), nullptr);
    EXPECT_EQ(message(), QStringLiteral("Không mở được file cơ sở dữ liệu!"));
    answer(mrOk);
    // The blanks around the word are there to be trimmed: it is expected back as "apple".
    screen->WordEdit()->SetText(QStringLiteral("  apple  "));
    screen->MeaningEdit()->SetText(QStringLiteral("quả táo"));
    screen->AddWord();
    EXPECT_EQ(message(), QString());
    // Loads the day again, so the comparison sees what the notebook holds after the refused
    // attempt and the added word.
    screen->LoadDayWords();
    EXPECT_EQ(WordsOf(screen), (QStringList { "kept=giữ", "apple=quả táo" }));

    // Ends the notebook screen and with it the hold on the file; the window and its context stay,
    // so the call that was refused above now succeeds.
    closeHub();
    // Kept alive across openHub() on purpose: as long as it lives, the notebook is taken and the
    // new screen starts with no words.
    std::unique_ptr<TODFObj> adding(TKyVocUserFrm::PrepareAddVocabulary(context()));
    ASSERT_NE(adding, nullptr);
    ASSERT_TRUE(AppendVocabularyWord(*adding->ODF(), TodayODFDate(), "later", "sau"));
    openHub();
    advance(100);
    screen = dynamic_cast<TKyVocUserFrm*>(Vocab->CurrentChild());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(message(), QStringLiteral("Không mở được file cơ sở dữ liệu!"));
    EXPECT_TRUE(screen->Words().empty());
    answer(mrOk);
    // The flush writes "later" out and the reset frees the file. Both must come before
    // OpenVocabularyFile(), or the same screen would be refused again.
    ASSERT_TRUE(adding->ODF()->Flush());
    adding.reset();
    screen->OpenVocabularyFile();
    screen->LoadDayWords();
    EXPECT_EQ(WordsOf(screen), (QStringList { "kept=giữ", "apple=quả táo", "later=sau" }));
}

TEST_F(VocUser, NotebooksAreCreatedByATypedNameThatTheNameRuleAllows)
{
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    click(screen->SettingsButton());
    advance(600);
    screen->cmdDownClick();
    click(screen->NewFileButton());
    ASSERT_TRUE(screen->CreateFileBlock()->isVisible());
    EXPECT_FALSE(screen->FilesBlock()->isVisible());
    EXPECT_FALSE(screen->NewOKButton()->isEnabled());
    QTest::keyClicks(screen->FileEdit(), QStringLiteral("   "));
    settle();
    EXPECT_FALSE(screen->NewOKButton()->isEnabled()) << "blanks alone name nothing";

    // Names with either kind of separator and the parent folder: each could lead out of the user
    // folder, so each is refused by the message while the block stays open and the working
    // notebook stays "user".
    for (const char* bad : { "a/b", "..", "x\\y" }) {
        SCOPED_TRACE(bad);
        screen->FileEdit()->SetText(QString::fromLatin1(bad));
        // Called by hand after SetText so that the OK button takes up the new text; it was
        // disabled for the blanks, and a click on a disabled button does nothing.
        screen->edFileChange();
        click(screen->NewOKButton());
        EXPECT_TRUE(message().startsWith(QStringLiteral("Tên file không hợp lệ.")));
        answer(mrOk);
        EXPECT_TRUE(screen->CreateFileBlock()->isVisible());
        EXPECT_EQ(screen->Filename(), "user");
    }
    EXPECT_EQ(QDir(userFile("")).entryList({ "*.odf" }, QDir::Files), QStringList { "user.odf" });

    screen->FileEdit()->SetText(QString());
    screen->FileEdit()->setFocus();
    // The good name is typed key by key, so here the edit's own change handling has to enable the
    // button.
    QTest::keyClicks(screen->FileEdit(), QStringLiteral("Notes"));
    settle();
    ASSERT_EQ(screen->FileEdit()->Text(), "Notes");
    click(screen->NewOKButton());
    EXPECT_EQ(screen->Filename(), "Notes");
    EXPECT_TRUE(IsVocabularyFile(userFile("Notes.odf")));
    EXPECT_FALSE(screen->CreateFileBlock()->isVisible());
    EXPECT_EQ(ReadConfigString(configFile(), "VocabularyFilename", ""), "Notes");
    QStringList rows = Rows(screen->FileList());
    rows.sort();
    EXPECT_EQ(rows, (QStringList { "user", "~BNotes~b" }));

    // The working name again, in another case: nothing but the block closing.
    screen->cmdNewFileClick();
    // Differs from the working name only in case. It counts as the same notebook, so no file is
    // made and the name keeps its old spelling.
    screen->FileEdit()->SetText(QStringLiteral("NOTES"));
    screen->cmdNewOKClick();
    EXPECT_EQ(screen->Filename(), "Notes");
    EXPECT_FALSE(QFile::exists(userFile("NOTES.odf")));
    EXPECT_FALSE(screen->CreateFileBlock()->isVisible());
}

TEST_F(VocUser, DeletingANotebookAsksAndRefusesTheWorkingOneAndAMissingOne)
{
    storeNotebook("user", {});
    storeNotebook("old", { { "a", "b", { 2026, 1, 1 } } });
    storeNotebook("gone", {});
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    TOrvListControl* list = screen->FileList();
    // Rows are looked up by their full text with markup: the working notebook is found as
    // "~Buser~b", not as "user".
    const auto select = [&](const QString& row) {
        list->SetItemIndex(list->IndexOf(row));
        settle();
    };
    select("~Buser~b");
    screen->cmdDelFileClick();
    EXPECT_EQ(message(), QStringLiteral("File đang dùng, không xóa được!"));
    answer(mrOk);

    // Removed after the screen has filled its list, so the row is still there to be chosen while
    // the file is not.
    QFile::remove(userFile("gone.odf"));
    select("gone");
    screen->cmdDelFileClick();
    EXPECT_EQ(message(), QStringLiteral("File không tồn tại trên đĩa!"));
    answer(mrOk);

    select("old");
    screen->cmdDelFileClick();
    // The question shows the name in capitals. Answering no must leave the file alone; only the
    // second round, answered yes, deletes it.
    EXPECT_EQ(message(), QStringLiteral("Bạn thực sự muốn xóa file OLD này?"));
    answer(mrNo);
    EXPECT_TRUE(QFile::exists(userFile("old.odf")));
    select("old");
    screen->cmdDelFileClick();
    answer(mrYes);
    EXPECT_FALSE(QFile::exists(userFile("old.odf")));
    // The memo file goes together with its table. The row of "gone" has also left the list by now,
    // so only the working notebook remains.
    EXPECT_FALSE(QFile::exists(userFile("old.odm")));
    EXPECT_EQ(Rows(list), QStringList { "~Buser~b" });
}

TEST_F(VocUser, ANotebookWhoseMemoFileWentOpensWithItsWordsAndSaysSo)
{
    storeNotebook("user", { { "kept", "giữ", TodayODFDate() }, { "also", "cũng", TodayODFDate() } });
    // The words are in the .odf file and the meanings in the .odm file, so losing the second
    // leaves "kept" and "also" with empty meanings and the notebook still open.
    ASSERT_TRUE(QFile::remove(userFile("user.odm")));
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(message().startsWith(QStringLiteral("File nghĩa của sổ từ vựng bị mất.")));
    EXPECT_TRUE(screen->Notebook()->Active());
    EXPECT_EQ(WordsOf(screen), (QStringList { "kept=", "also=" }));
}

// A word's sound flags come from the English-Vietnamese dictionary; new texts ask again, and a
// word the dictionary has no sound position for counts as ready.
TEST_F(VocUser, AWordAsksTheDictionaryForItsSound)
{
    openWindow();
    TKyVocWord word(dictionary(), QStringLiteral("zzzq"), QStringLiteral("không có"), 7);
    EXPECT_EQ(word.RecordIndex, 7);
    EXPECT_FALSE(word.HasSound);
    // Not ready yet, although there is no sound: a new word starts this way. After ResetWord the
    // flag is true while the sound stays empty, so ready means nothing more to wait for, not that
    // there is something to play.
    EXPECT_FALSE(word.SoundReady);
    // Both texts are compared without regard to case, accented letters included, and both must
    // match: the same word with another meaning is a different entry.
    EXPECT_TRUE(word.IsThisWord(QStringLiteral("ZZZQ"), QStringLiteral("KHÔNG CÓ")));
    EXPECT_FALSE(word.IsThisWord(QStringLiteral("zzzq"), QStringLiteral("khác")));
    word.ResetWord(QStringLiteral("qqqz"), QStringLiteral("mới"));
    EXPECT_EQ(word.VocWord, "qqqz");
    EXPECT_TRUE(word.SoundReady);
    EXPECT_TRUE(word.ReadSound().isEmpty());
    EXPECT_EQ(word.SoundSize(), 0u);
}

// A sound no present volume holds comes from the server off the GUI thread: the word spoken
// meanwhile answers at once and plays the sound when it comes.
TEST_F(VocUser, AWordSpokenBeforeItsSoundCameFromTheServerPlaysItWhenItComes)
{
    openWindow();
    TContentServer server;
    TDictManager* manager = dictionary();
    // The English-Vietnamese dictionary must be the current one before the sound position is asked
    // for, as the server path is built from that position.
    manager->SetDicDatabase(manager->odfEVDic);
    const std::string path = ServerSoundPath(manager->SoundPosOfWord(u"apple"_qs)).toStdString();
    server.Put(path, QByteArray(111, 'a'));
    // Holds the reply back, so the calls below surely run while the sound is still on its way.
    server.FHold = true;
    TKyVocWord word(dictionary(), QStringLiteral("apple"), QStringLiteral("quả táo"), 1);
    ASSERT_TRUE(word.HasSound);
    ASSERT_FALSE(word.SoundReady);
    TBassSoundPlayer player;
    EXPECT_FALSE(word.Speak(player));
    EXPECT_TRUE(word.SoundFetching());
    EXPECT_TRUE(word.ReadSound().isEmpty()) << "a game's request is answered with what is at hand";
    // Waits until the request has reached the server; only then is the hold lifted, so the fetch
    // has truly been under way.
    ASSERT_TRUE(WaitUntil([&] { return server.Gets(path) == 1; }));
    server.FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return !word.SoundFetching(); }));
    // Speak was not called again: the one that returned false handed the sound to the player when
    // it arrived.
    EXPECT_EQ(player.SoundBuffer(), QByteArray(111, 'a'));
    EXPECT_EQ(word.ReadSound(), QByteArray(111, 'a'));
    // Speak, the ReadSound made during the fetch and the one made after it lead to a single
    // request.
    EXPECT_EQ(server.Gets(path), 1) << "the request made while it came shares the fetch";
}
