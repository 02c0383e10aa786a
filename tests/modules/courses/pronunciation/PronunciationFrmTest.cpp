/*
 * Drives the pronunciation screen on unit files and thumbnails built in a temporary folder, and in
 * the last test on the demo's own files. WritePacked makes the tables, TrackerBuffer the clickable
 * pages inside them, and UnitFile joins both into a whole unit. A test first writes its files and,
 * if it wants one, the stored unit number, then calls Open, and calls WaitLoaded before it looks
 * at a loaded unit. The clock is moved by hand, while loads and downloads are awaited in real
 * time. Closing the screen writes the shown unit back to the config file, so what one opening
 * leaves behind affects the next.
 */
#include "modules/courses/pronunciation/PronunciationFrm.h"
#include "ChildOf.h"

#include "ScreenTestSupport.h"
#include "UiTestSupport.h"
#include "audio/SoundTestSupport.h"
#include "controls/DexButton.h"
#include "exercises/ExerciseHolder.h"
#include "exercises/ExercisePackage.h"
#include "exercises/TrackerControl.h"
#include "exercises/TrackerModel.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/SentenceList.h"
#include "imaging/DibObject.h"
#include "modules/courses/pronunciation/PronuncItem.h"
#include "platform/ui/Clock.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/DownloadManager.h"
#include "shell/DownloadTestSupport.h"
#include "shell/SoundPlayer.h"
#include "speaking/SpeakTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One value for one field of a record. Field has to name a field of the table, and Style goes into
// the memo with the bytes to tell their kind, such as msWave or msPng.
struct TMemo {
    QString Field;
    QByteArray Bytes;
    std::uint8_t Style;
};

// A packed table of memo fields, one record a list of memos.
bool WritePacked(const QString& path, const QStringList& fields, const std::vector<std::vector<TMemo>>& records)
{
    auto structure = std::make_unique<TODFStructure>();
    for (const QString& f : fields)
        structure->Add(ftMemo, f, 0, 0);
    // Positions are worked out after the last field is added and before the structure is moved
    // into the new table.
    structure->UpdatePosition();
    // The working table lives in a folder of its own that disappears on return, so just the packed
    // archive at path remains.
    QTemporaryDir work;
    auto t = TODFFile::CreateNew(work.filePath(QStringLiteral("t.odf")), std::move(structure));
    if (t->State() != 0)
        return false;
    for (const auto& r : records) {
        if (!t->AppendBlank())
            return false;
        // The memos go into the record just appended. SaveToMemo answers 0 for success, unlike the
        // calls around it, which answer true.
        for (const TMemo& m : r)
            if (t->SaveToMemo(m.Field, m.Bytes, m.Style) != 0)
                return false;
    }
    // The archive is made after a successful flush, so it can't be packed from a table whose last
    // writes failed.
    return t->Flush() && t->CreateArchive(path);
}

// A tracker buffer: a picture with one region per text, side by side.
QByteArray TrackerBuffer(const QStringList& texts)
{
    TTrackerModel m(QRectF(0, 0, 768, 186));
    QImage picture(768, 186, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0xF4, 0xE8, 0xD0));
    TDibObject dib;
    dib.AssignBitmap(picture);
    m.SetImage(dib);
    // Regions are 100 wide and start 120 apart, which leaves gaps of 20. Four texts end at 10 + 3
    // * 120 + 100 = 470; a seventh would run past the picture's 768.
    for (int i = 0; i < texts.size(); ++i)
        m.AddItem(QRect(10 + i * 120, 40, 100, 60), texts[i]);
    return m.GetDataBuffer(90);
}

// A unit: the tracker's regions play stretches of a 3 s tone, the exercise's sentences those of
// a 4 s tone; the third sentence's range runs backward.
QByteArray UnitFile(const QString& path)
{
    TExercisePackage p;
    p.Style = 8;
    // The third text runs from 1900 back to 1850. It stays in the sentence list but must be passed
    // over when the sentences are read aloud.
    p.Data = TrackerBuffer({ QStringLiteral("One:100-900"), QStringLiteral("Two:1000-1800"), QStringLiteral("Bad:1900-1850"),
        QStringLiteral("Three:2000-2600") });
    // One record with four memos. The page has a good range, a backward one and the word units,
    // which is no range but the way back to the list.
    const bool ok = WritePacked(path, { QStringLiteral("MainSound"), QStringLiteral("Sound"), QStringLiteral("Unit"), QStringLiteral("Exercise") },
        { { { QStringLiteral("MainSound"), ToneWave(3000), msWave }, { QStringLiteral("Sound"), ToneWave(4000), msWave },
            { QStringLiteral("Unit"), TrackerBuffer({ QStringLiteral("a:100-900"), QStringLiteral("b:5000-3000"), QStringLiteral("units") }), msData },
            { QStringLiteral("Exercise"), exercises::WriteExercisePackage(p), msData } } });
    // The bytes are returned for tests that put the unit on a server; the others want just the
    // file and ignore them. An empty array means that writing or reading failed.
    QFile f(path);
    return ok && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The hue moves by 40 for each n, from 40 for the first unit to 320 for the eighth, so the eight
// tiles all differ in colour.
QByteArray Thumbnail(int n)
{
    QImage image(250, 80, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n * 40 % 360, 120, 230));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Gives each test its own data folder, data object and screen context. The screen is left to Open,
// so a test can lay out files and the stored unit before it.
class Pronunciation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(engine.Result, 0);
        TClock::UseManualTime();
        QDir().mkpath(Data());
        // SetUp takes this one file from the demo and links it; the other files are made in the
        // temporary folder, where tests can overwrite and delete them.
        ASSERT_TRUE(QFile::link(QStringLiteral(DEMO_DATA "/KyGUI.rsf"), Data() + QStringLiteral("KyGUI.rsf")));
        // Eight records, one per unit. Together with the instructions tile they make the nine
        // tiles the tests count.
        std::vector<std::vector<TMemo>> index;
        for (int n = 1; n <= 8; ++n)
            index.push_back({ { QStringLiteral("Thumbnail"), Thumbnail(n), msPng } });
        ASSERT_TRUE(WritePacked(Data() + QStringLiteral("Pronuncs.oda"), { QStringLiteral("Thumbnail") }, index));
        data = std::make_unique<TKyDataObj>(nullptr, dir.path() + u'/');
        data->LoadIcons();
        context = std::make_unique<TTestScreenContext>(data.get());
    }
    // The screen is built on the context and the context on the data, so they are destroyed in the
    // opposite order.
    void TearDown() override
    {
        screen.reset();
        context.reset();
        data.reset();
        TClock::UseRealTime();
    }
    QString Data() const { return dir.filePath(QStringLiteral("Data")) + u'/'; }
    // Sets the unit the next Open starts with. Calling it while a screen is open is of little use,
    // since closing that screen writes its own value over it.
    void Store(int unit) { ASSERT_TRUE(WriteConfigInt(data->ConfigFilename, QStringLiteral("Pronunciations"), unit)); }
    // The screen, once its tiles are built.
    void Open(int w = 1024, int h = 760)
    {
        // Assigning builds the new screen before the old one is destroyed. A test that opens
        // several times therefore resets the screen first, so the old one has written its unit
        // before the new one reads it.
        screen = std::make_unique<TKyPronunciationFrm>(nullptr, *context);
        screen->resize(w, h);
        screen->show();
        TClock::Advance(10);
    }
    // Moves the clock so that a pending load can start, then waits in real time for it to end. It
    // also answers true when no load was running, so tests check CurrentUnit as well.
    bool WaitLoaded()
    {
        TClock::Advance(100);
        return WaitUntil([&] { return !screen->Loading(); }, 15000);
    }

    TDiskSoundEngine engine;
    QTemporaryDir dir;
    std::unique_ptr<TKyDataObj> data;
    std::unique_ptr<TTestScreenContext> context;
    std::unique_ptr<TKyPronunciationFrm> screen;
};

// The scale is part of the name, so runs at different scales don't overwrite each other's
// pictures.
void shot(QWidget& w, const QString& name)
{
    SaveShot(w.grab().toImage(), QStringLiteral("pron-%1-%2x").arg(name).arg(ExpectedScale()));
}

} // namespace

// Numbers are padded with zeros to three digits, so 7 becomes 007 while 123 stays as it is. The
// server keeps the same file name under its own folder.
TEST(PronunciationNames, UnitFilesAndServerPaths)
{
    EXPECT_EQ(PronunciationUnitFile(7), QStringLiteral("Pron007.oda"));
    EXPECT_EQ(PronunciationServerPath(7), QStringLiteral("Pronunciations/Pron007.oda"));
    EXPECT_EQ(PronunciationUnitFile(123), QStringLiteral("Pron123.oda"));
}

// The part after the colon must be two whole numbers split by a dash, the first below the second.
// Blanks and leading zeros are accepted; a fraction, a leading minus, a missing end or equal ends
// such as 400-400 give no range.
TEST(PronunciationNames, SoundRangesAreTwoWholeNumbersInOrder)
{
    struct Case {
        const char* id;
        bool plays;
        std::uint32_t start, end;
    };
    const Case cases[] = {
        { "x:100-900", true, 100, 900 },
        { "0:0000100-0000200", true, 100, 200 },
        { "word: 50 - 70", true, 50, 70 },
        { "x:5000-3000", false, 0, 0 },
        { "x:400-400", false, 0, 0 },
        { "x:100", false, 0, 0 },
        { "x:1.5-9", false, 0, 0 },
        { "x:-5-9", false, 0, 0 },
        { "x:a-b", false, 0, 0 },
        { "x:100-", false, 0, 0 },
        { "units", false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto r = ParseSoundRange(QString::fromUtf8(c.id));
        // Being an ASSERT, this also keeps a wrong refusal from being compared below; for refused
        // texts the zeros in the table are not used.
        ASSERT_EQ(r.has_value(), c.plays);
        if (r) {
            EXPECT_EQ(r->Start, c.start);
            EXPECT_EQ(r->End, c.end);
        }
    }
}

// Tiles are 250 by 80 with gaps of 8, which gives steps of 258 and 88. At width 800, 792 div 258
// is 3 columns taking 774; the 18 left over are split in half, so the first tile starts at 4 + 9 =
// 13.
TEST_F(Pronunciation, TilesFillRowsOf258ByTheBrowsersWidth)
{
    struct Case {
        int width;
        int columns;
        int left;
    };
    // (W - 8) div 258 columns, centred.
    const Case cases[] = { { 1040, 4, 4 }, { 782, 3, 4 }, { 800, 3, 13 }, { 540, 2, 12 } };
    Open();
    ASSERT_EQ(screen->TileCount(), 9);
    EXPECT_EQ(screen->Tile(0)->objectName(), QStringLiteral("unititem_00"));
    EXPECT_EQ(screen->Tile(8)->objectName(), QStringLiteral("unititem_08"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        screen->resize(c.width, 900);
        // The tiles move when the resize has been handled, so their geometry is read after the
        // events are processed.
        QCoreApplication::processEvents();
        // The expected numbers hold only if the viewport has the full width, with nothing taken
        // from it by a scroll bar.
        ASSERT_EQ(ChildOf<QScrollArea>(*screen, "UnitsBrowser")->viewport()->width(), c.width);
        EXPECT_EQ(screen->Tile(0)->geometry(), QRect(c.left, 8, 250, 80));
        // The last tile of the first row. The check after it takes the tile with the next index,
        // which must wrap to the left edge at 8 + 88 = 96.
        EXPECT_EQ(screen->Tile(c.columns - 1)->x(), c.left + (c.columns - 1) * 258);
        EXPECT_EQ(screen->Tile(c.columns)->pos(), QPoint(c.left, 96)) << "the next row 88 lower";
    }
}

TEST_F(Pronunciation, TheStoredUnitOpensOnlyWhenAboveZeroAndReady)
{
    // Unit 3 is the one unit on disk, so 2 and the last tile, to which 99 is cut, are both not
    // ready and lead to the list.
    UnitFile(Data() + PronunciationUnitFile(3));
    struct Case {
        const char* name;
        int stored;
        int shown; // -1: the list
    };
    const Case cases[] = { { "0 opens the list, not the instructions", 0, -1 }, { "a ready unit", 3, 3 },
        { "a unit not downloaded", 2, -1 }, { "past the tiles counts as the last", 99, -1 }, { "negative", -4, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        Open();
        if (c.shown > 0) {
            ASSERT_TRUE(WaitLoaded());
            EXPECT_EQ(screen->CurrentUnit(), c.shown);
            EXPECT_TRUE(ChildOf<QWidget>(*screen, "panMain")->isVisible());
        } else {
            EXPECT_TRUE(ChildOf<QWidget>(*screen, "panList")->isVisible());
            EXPECT_EQ(screen->CurrentUnit(), -1);
            // No unit has been opened, so there is nothing for the back button to return to.
            EXPECT_FALSE(ChildOf<TDexButton>(*screen, "cmdListBack")->isVisible());
        }
        // Closing the screen writes the shown unit to the config file. The default of 77 below
        // would give away a missing entry, and -1 stands for the list, even where 99 or 0 was
        // stored before.
        screen.reset();
        EXPECT_EQ(ReadConfigInt(data->ConfigFilename, QStringLiteral("Pronunciations"), 77), c.shown);
    }
}

// Tile 0 stands for the instructions, which need no file: it is ready from the start and offers
// nothing to delete. Clicking it counts as opening unit 0.
TEST_F(Pronunciation, TileZeroShowsTheInstructionsAndAReadyTileHasADeleteButton)
{
    UnitFile(Data() + PronunciationUnitFile(1));
    Open();
    EXPECT_TRUE(screen->Tile(0)->Ready());
    // isVisibleTo asks whether the button would show if its tile did, so the answer doesn't depend
    // on the tile being on screen.
    EXPECT_FALSE(ChildOf<TDexButton>(*screen->Tile(0), "cmdDelete")->isVisibleTo(screen->Tile(0)));
    EXPECT_TRUE(ChildOf<TDexButton>(*screen->Tile(1), "cmdDelete")->isVisibleTo(screen->Tile(1)));
    EXPECT_FALSE(screen->Tile(2)->Ready());
    shot(*screen, QStringLiteral("list"));
    const QPoint centre = screen->Tile(0)->geometry().center();
    // The click goes to the area that holds the tiles and not to the tile itself, with the tile's
    // geometry giving the point.
    QTest::mouseClick(ChildOf<QWidget>(*screen, "UnitsArea"), Qt::LeftButton, {}, centre);
    EXPECT_EQ(screen->CurrentUnit(), 0);
    EXPECT_TRUE(ChildOf<QWidget>(*screen, "panInstructions")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(*screen, "panContent")->isVisible());
    shot(*screen, QStringLiteral("instructions"));
}

TEST_F(Pronunciation, AUnitPlaysItsRangesAndShowsTheListOnUnits)
{
    UnitFile(Data() + PronunciationUnitFile(1));
    Open();
    QTest::mouseClick(ChildOf<QWidget>(*screen, "UnitsArea"), Qt::LeftButton, {}, screen->Tile(1)->geometry().center());
    // Looked at before WaitLoaded moves the clock, so the loading state is still there to be seen.
    EXPECT_TRUE(ChildOf<QWidget>(*screen, "panLoading")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(*screen, "panMain")->isEnabled()) << "no second load while one runs";
    ASSERT_TRUE(WaitLoaded());
    EXPECT_FALSE(ChildOf<QWidget>(*screen, "panLoading")->isVisible());
    EXPECT_TRUE(ChildOf<QWidget>(*screen, "panMain")->isEnabled());
    EXPECT_EQ(ChildOf<QLabel>(*screen, "lbCurrentUnit")->text(), QStringLiteral("<b>UNIT 1</b>"));
    // The three regions of the page made by UnitFile, the backward range and the word units
    // included.
    EXPECT_EQ(ChildOf<TTrackerControl>(*screen, "UnitContent")->TrackerModel()->ItemCount(), 3);
    ASSERT_TRUE(screen->Player1->Ready());
    ASSERT_TRUE(screen->Player2->Ready());
    EXPECT_GT(screen->Player1->OrgPos(), 0) << "the sound plays in place inside the unit file";
    ASSERT_NE(screen->Sentences(), nullptr);
    // All four sentences are kept, the backward one too; leaving it out is the task of the reading
    // and not of the list.
    EXPECT_EQ(screen->Sentences()->Count(), 4);
    EXPECT_TRUE(ChildOf<TExerciseHolder>(*screen, "Exercise")->isVisible());
    shot(*screen, QStringLiteral("unit"));

    // The blanks around the text must not stop the range from being read.
    screen->TrackerHottrack(QStringLiteral(" a:100-900 "));
    EXPECT_TRUE(screen->Player1->Playing());
    EXPECT_EQ(screen->Player1->StartPos(), 100);
    EXPECT_EQ(screen->Player1->EndPos(), 900);
    // Stopped first, so that a player still running from the good range can't be mistaken for the
    // backward one playing.
    screen->Player1->Stop();
    screen->TrackerHottrack(QStringLiteral("b:5000-3000"));
    EXPECT_FALSE(screen->Player1->Playing()) << "a backward range plays nothing";
    // Regions of the exercise play on Player2, those of the page on Player1, since the two belong
    // to different sounds of the unit.
    screen->ExerciseHottrack(QStringLiteral("0:0001000-0001800"));
    EXPECT_TRUE(screen->Player2->Playing());
    EXPECT_EQ(screen->Player2->StartPos(), 1000);
    screen->Player2->Stop();

    // This text holds no range; on the page it is the command that brings the list back.
    screen->TrackerHottrack(QStringLiteral("units"));
    EXPECT_TRUE(ChildOf<QWidget>(*screen, "panList")->isVisible());
    EXPECT_TRUE(ChildOf<TDexButton>(*screen, "cmdListBack")->isVisible());
    // The unit shown comes back as it was, without a load.
    QTest::mouseClick(ChildOf<QWidget>(*screen, "UnitsArea"), Qt::LeftButton, {}, screen->Tile(1)->geometry().center());
    EXPECT_FALSE(screen->Loading());
    EXPECT_TRUE(ChildOf<QWidget>(*screen, "panMain")->isVisible());
    EXPECT_TRUE(screen->Player1->Ready());
}

// Player2 is stopped by hand in place of waiting for the end of each sentence, so the test can
// step through the reading and measure the pauses on the manual clock.
TEST_F(Pronunciation, SentencesAreReadWithTwoSecondPausesAndABackwardOneIsPassedOver)
{
    UnitFile(Data() + PronunciationUnitFile(1));
    // With unit 1 stored and its file present, Open loads it with no click on a tile.
    Store(1);
    Open();
    ASSERT_TRUE(WaitLoaded());
    const TSentenceList& s = *screen->Sentences();
    screen->cmdPlayClick();
    EXPECT_TRUE(screen->AutoPlaying());
    EXPECT_FALSE(ChildOf<TDexButton>(*screen, "cmdPlay")->isEnabled());
    EXPECT_TRUE(ChildOf<TDexButton>(*screen, "cmdStop")->isEnabled());
    std::vector<std::uint32_t> starts;
    // The guard ends the loop after ten rounds, so a reading that never finished would fail the
    // checks below and not hang the test.
    for (int guard = 0; screen->AutoPlaying() && guard < 10; ++guard) {
        ASSERT_TRUE(screen->Player2->Playing());
        const TWaveSentence* now = s.Items(screen->CurSentIndex());
        EXPECT_LT(now->WaveStart, now->WaveEnd);
        EXPECT_EQ(screen->Player2->StartPos(), now->WaveStart);
        starts.push_back(now->WaveStart);
        screen->Player2->Stop();
        // At 1999 the next sentence must still be silent; the one step that follows completes the
        // 2000 and starts it.
        TClock::Advance(1999);
        EXPECT_FALSE(screen->Player2->Playing()) << "the pause lasts two seconds";
        TClock::Advance(1);
    }
    // The unit's sentences start at 100, 1000, 1900 and 2000. The one at 1900 ends at 1850, so it
    // is missing here.
    EXPECT_EQ(starts, (std::vector<std::uint32_t> { 100, 1000, 2000 }));
    EXPECT_EQ(screen->CurSentIndex(), -1);
    EXPECT_TRUE(ChildOf<TDexButton>(*screen, "cmdPlay")->isEnabled());
    EXPECT_FALSE(ChildOf<TDexButton>(*screen, "cmdStop")->isEnabled());
}

TEST_F(Pronunciation, AMissingUnitDownloadsOpensAndIsDeletedAgain)
{
    TContentServer server;
    QTemporaryDir work;
    // The file is written outside the data folder, so unit 2 exists on the server but tile 2
    // starts out not ready.
    server.Put("Pronunciations/Pron002.oda", UnitFile(work.filePath(QStringLiteral("u.oda"))));
    UnitFile(Data() + PronunciationUnitFile(1));
    // Unit 1 is open at first, so the test also covers changing from a loaded unit to one that
    // must be fetched.
    Store(1);
    Open();
    ASSERT_TRUE(WaitLoaded());
    screen->ShowUnitList();
    screen->TapTiles(screen->Tile(2)->geometry().center() - ChildOf<QWidget>(*screen, "UnitsArea")->pos());
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(*screen, "panDownload")->isVisible(); }));
    // One request and an idle downloader together mean that the transfer is over; an idle
    // downloader alone could also mean that it had not begun.
    ASSERT_TRUE(WaitUntil([&] { return server.Gets("Pronunciations/Pron002.oda") == 1 && !ChildOf<TDownloadManager>(*screen, "FDownloader")->Downloading(); }));
    TClock::Advance(100);
    ASSERT_TRUE(WaitLoaded());
    EXPECT_FALSE(ChildOf<QWidget>(*screen, "panDownload")->isVisible());
    EXPECT_TRUE(QFileInfo::exists(Data() + QStringLiteral("Pron002.oda")));
    EXPECT_TRUE(screen->Tile(2)->Ready());
    EXPECT_EQ(screen->CurrentUnit(), 2);

    // Deleting the unit shown forgets it, so a new download loads it again.
    screen->DeleteUnitFile(screen->Tile(2));
    EXPECT_FALSE(QFileInfo::exists(Data() + QStringLiteral("Pron002.oda")));
    EXPECT_FALSE(screen->Tile(2)->Ready());
    EXPECT_FALSE(ChildOf<TDexButton>(*screen->Tile(2), "cmdDelete")->isVisibleTo(screen->Tile(2)));
    EXPECT_EQ(screen->CurrentUnit(), -1);
    // The sound plays from inside the unit file, so deleting the file has to close the player too.
    EXPECT_FALSE(screen->Player1->Ready());
    screen->ShowUnitList();
    screen->TapTiles(screen->Tile(2)->geometry().center() - ChildOf<QWidget>(*screen, "UnitsArea")->pos());
    // A count of two proves that the file was fetched again after the delete and not taken from
    // the first download.
    ASSERT_TRUE(WaitUntil([&] { return server.Gets("Pronunciations/Pron002.oda") == 2 && !ChildOf<TDownloadManager>(*screen, "FDownloader")->Downloading(); }));
    TClock::Advance(100);
    ASSERT_TRUE(WaitLoaded());
    EXPECT_EQ(screen->CurrentUnit(), 2);
    EXPECT_TRUE(screen->Player1->Ready()) << "a fresh load, not the closed page";
}

// The file exists, so the unit counts as ready and is opened. Reading it fails, yet the load must
// still end, with unit 1 current and its page, exercise and sound empty.
TEST_F(Pronunciation, ADamagedUnitLeavesItsPartsEmpty)
{
    QFile f(Data() + PronunciationUnitFile(1));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a table at all");
    f.close();
    Store(1);
    Open();
    ASSERT_TRUE(WaitLoaded());
    EXPECT_EQ(screen->CurrentUnit(), 1);
    EXPECT_EQ(ChildOf<TTrackerControl>(*screen, "UnitContent")->TrackerModel()->ItemCount(), 0);
    EXPECT_FALSE(ChildOf<TExerciseHolder>(*screen, "Exercise")->isVisible());
    EXPECT_FALSE(screen->Player1->Ready());
    screen->cmdPlayClick();
    // With no sentences to read, the click must not leave the screen in its reading state.
    EXPECT_FALSE(screen->AutoPlaying());
}

TEST_F(Pronunciation, TheDemoUnitsShowTheirPicturesSoundsAndSentences)
{
    for (const QString name : { QStringLiteral("Pronuncs.oda"), QStringLiteral("Pron001.oda") }) {
        const QString from = name == u"Pronuncs.oda" ? QStringLiteral(DEMO_DATA "/") : QStringLiteral(DEMO_SERVER "/Pronunciations/");
        // QFile::copy refuses to overwrite, and SetUp has already written a Pronuncs.oda, so the
        // old file goes first. For a file that isn't there, remove just answers false.
        QFile::remove(Data() + name);
        ASSERT_TRUE(QFile::copy(from + name, Data() + name)) << qPrintable(name);
    }
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(DEMO_SERVER "/Pronunciations/Pron008.oda")));
    Store(1);
    // A wide and a narrow window, so the pictures show the page, the list and the instructions in
    // both layouts.
    for (const QSize size : { QSize(1280, 800), QSize(560, 800) }) {
        Open(size.width(), size.height());
        ASSERT_TRUE(WaitLoaded());
        EXPECT_EQ(screen->TileCount(), 9);
        EXPECT_FALSE(screen->Tile(1)->Image().isNull()) << "a drawn thumbnail";
        const TTrackerModel& page = *ChildOf<TTrackerControl>(*screen, "UnitContent")->TrackerModel();
        ASSERT_EQ(page.ItemCount(), 9) << "two sounds, six words and the way back";
        EXPECT_EQ(page.GetItem(8)->Text(), QStringLiteral("units"));
        // Items 0 to 7 are sounds and words and must all give a range; item 8 is the way back and
        // was checked by its text.
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(ParseSoundRange(page.GetItem(i)->Text())) << qPrintable(page.GetItem(i)->Text());
        EXPECT_TRUE(screen->Player1->Ready());
        ASSERT_NE(screen->Sentences(), nullptr);
        EXPECT_EQ(screen->Sentences()->Count(), 3);
        screen->cmdPlayClick();
        EXPECT_TRUE(screen->Player2->Playing());
        shot(*screen, QStringLiteral("demo-unit-%1").arg(size.width()));
        // The reading is stopped before the list is shown, so the pictures that follow are taken
        // with no sentence running.
        screen->StopAutoPlay();
        screen->ShowUnitList();
        shot(*screen, QStringLiteral("demo-list-%1").arg(size.width()));
        screen->OpenUnit(0);
        shot(*screen, QStringLiteral("demo-instructions-%1").arg(size.width()));
        screen.reset();
        // Closing has written back whichever unit was shown last, so the next round needs its 1
        // stored again.
        Store(1);
    }
}
