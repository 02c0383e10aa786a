/*
 * Drives the listening library box against a test server and a temporary folder, from fetching and
 * caching the course list to covers, downloads, installs, deletion and layout. A test sets up what
 * the server, the cache file or the folder holds, builds the box with MakeBox and starts it with
 * GetListeningsOnServer. Tiles, covers and downloads arrive later, so the tests poll with
 * WaitUntil before they check child widgets, found by name, and files on disk. Dialogs are not
 * shown: the fixture keeps their text and their answer callback, and a test plays the user by
 * calling it.
 */
#include "LisTestSupport.h"
#include "ChildOf.h"

#include "KillSupport.h"
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"
#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/listening/LisCommon.h"
#include "modules/courses/listening/ListeningBox.h"
#include "modules/courses/listening/ListeningIcon.h"
#include "platform/LocalTime.h"
#include "platform/ui/Clock.h"
#include "shell/DownloadTestSupport.h"
#include "shell/SplashParts.h"

#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An unreadable demo file gives an empty array, not a failure here; the server then holds an empty
// body, and the trouble shows only in the test that waits for that cover or archive.
QByteArray DemoFile(const QString& name)
{
    QFile f(QStringLiteral(DEMO_SERVER "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A library over a listening folder of its own, the test's server offering the demo courses.
class ListeningBoxTest : public ::testing::Test {
protected:
    // Only the path of the listening folder is set here, not the folder itself; WriteCache creates
    // it when a test needs a cache file. The manager reads its list once now, so its count starts
    // from a folder with no courses.
    void SetUp() override
    {
        Listenings = Dir.filePath(QStringLiteral("Listenings"));
        Manager = std::make_unique<TKyListeningManager>(Listenings);
        Manager->GetListeningList();
        for (const char* course : { "everyday", "starter" }) {
            const QString name = QString::fromLatin1(course);
            Server.Put("Listenings/" + name.toStdString() + ".zip", DemoFile(QStringLiteral("Listenings/") + name + QStringLiteral(".zip")));
            Server.Put("Listenings/" + name.toStdString() + ".jpg", DemoFile(QStringLiteral("Listenings/") + name + QStringLiteral(".jpg")));
        }
        // A list line is a title, one backslash and the archive's address. The tile takes its
        // folder name from the archive's file name, so an address ending in starter.zip gives
        // "starter", and the cover lies beside it as starter.jpg.
        PutList({ QStringLiteral("Everyday Conversations\\") + GetServerUrl(QStringLiteral("Listenings/everyday.zip")),
            QStringLiteral("Listening Starter\\") + GetServerUrl(QStringLiteral("Listenings/starter.zip")) });
    }
    void TearDown() override
    {
        // The box is a child of Ground, and a Qt parent deletes its children. Releasing Ground
        // first would delete the box while this pointer still held it, and the reset would then
        // delete it a second time.
        Box.reset();
        Ground.reset();
        // Workers that a test left running end before the server goes.
        WaitUntil([] { return false; }, 50);
    }

    // Replaces the whole list on the server, so it has to run before the fetch that should see it.
    // Lines are joined with CR LF, with none after the last, and sent as UTF-8, unlike the cache
    // file, which is UTF-16.
    void PutList(const QStringList& lines) { Server.Put("Listenings/ListeningList.list", lines.join(QStringLiteral("\r\n")).toUtf8()); }

    // Ground is replaced before Box, so a box from an earlier call must be released first or its
    // parent would delete it under the pointer. The returned reference holds until Box is reset.
    TListeningBox& MakeBox(int w = 348, int h = 600)
    {
        // The start screen's listening panel behind the library.
        Ground = std::make_unique<QWidget>();
        QPalette ground = Ground->palette();
        ground.setColor(QPalette::Window, QColor(0x47, 0x80, 0x61));
        Ground->setPalette(ground);
        Ground->setAutoFillBackground(true);
        Box = std::make_unique<TListeningBox>(Ground.get(), Context, *Manager);
        // The text is recorded and the callback kept, so nothing blocks and the test decides when
        // to answer. Only the latest callback is held: a second dialog overwrites the one before
        // it.
        Context.OnMessageDialog = [this](const QString& text, int, TMsgDlgButtons, TCloseDialogProc proc) {
            Messages << text;
            Answer = std::move(proc);
        };
        Context.OnListeningsChanged = [this] { ++Changes; };
        // The pack is a local and ends with this function, so the box must have taken what it
        // needs when LoadResources returns.
        TOrvResourceFile pack(QStringLiteral(DEMO_DATA "/KyGUI.rsf"));
        Box->LoadResources(pack);
        Box->resize(w, h);
        Ground->resize(w, h);
        // Without a shown top-level widget isVisible() is false for every child, and the
        // visibility checks in the tests would mean nothing.
        Ground->show();
        return *Box;
    }

    // Waits for exactly two tiles, the number in the default list, both with a cover; it gives
    // false if that never happens in time. Tests with another list wait for their own tile count.
    // The tiles are read again at each poll because a refresh replaces them.
    bool LoadedWithCovers()
    {
        return WaitUntil([&] {
            if (Box->Tiles().size() != 2)
                return false;
            for (TListeningIconFrm* t : Box->Tiles()) {
                if (!t->HasCover())
                    return false;
            }
            return true;
        });
    }

    // Matches the whole title and gives null when no tile has it, so call it once the tiles are
    // loaded. The pointer is good only until the next refresh, which frees the tiles.
    TListeningIconFrm* Tile(const QString& name)
    {
        for (TListeningIconFrm* t : Box->Tiles()) {
            if (t->ListeningName() == name)
                return t;
        }
        return nullptr;
    }

    // Writes the cache in the form the box reads: UTF-16 in the machine's byte order with its
    // closing zero. "Cached\x" is 8 characters, so 9 units or 18 bytes are written. The age is
    // carried by the file's modification time, not by anything in the text.
    void WriteCache(const QString& text, int daysOld)
    {
        QDir().mkpath(Listenings);
        QFile f(QDir(Listenings).filePath(QStringLiteral("Listenings.list")));
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
        // Buffered text written at close would set the modification time back to now, so it has to
        // reach the file before the time is changed.
        f.flush();
        f.setFileTime(LocalNow().addDays(-daysOld), QFileDevice::FileModificationTime);
        f.close();
    }

    // Members are destroyed in reverse order, so the folder is removed last, after the box, the
    // manager and the server that may still use it.
    QTemporaryDir Dir;
    QString Listenings;
    TContentServer Server;
    TTestScreenContext Context;
    std::unique_ptr<TKyListeningManager> Manager;
    // Declared before Box so that it is destroyed after it, the same order that TearDown keeps.
    std::unique_ptr<QWidget> Ground;
    std::unique_ptr<TListeningBox> Box;
    QStringList Messages;
    TCloseDialogProc Answer;
    // Counts the box's notices that the installed courses changed; a finished install or a
    // confirmed deletion adds one.
    int Changes { 0 };
};

// After a fresh fetch the list shows and the refresh button stays hidden, as there is nothing
// newer to offer. Both the list and the covers must also have been stored in the listening folder.
TEST_F(ListeningBoxTest, AFetchedListGivesTilesWithCoversAndIsCached)
{
    TListeningBox& box = MakeBox();
    box.GetListeningsOnServer();
    ASSERT_TRUE(LoadedWithCovers());
    EXPECT_EQ(box.Tiles()[0]->objectName(), QStringLiteral("ListeningIcon_00"));
    EXPECT_EQ(box.Tiles()[1]->FolderName(), QStringLiteral("starter"));
    EXPECT_FALSE(ChildOf<TDexButton>(box, "cmdRefresh")->isVisible());
    EXPECT_TRUE(ChildOf<QScrollArea>(box, "listListenings")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(box, "aniLoadList")->isVisible());
    EXPECT_TRUE(QFile::exists(QDir(Listenings).filePath(QStringLiteral("everyday.jpg"))));
    EXPECT_TRUE(box.LoadListCache().startsWith(QStringLiteral("Everyday Conversations\\")));
    TListeningIconFrm& first = *box.Tiles()[0];
    EXPECT_FALSE(first.Installed());
    // The task panel is hidden until the tile is tapped, so isVisible() would be false whatever
    // the button's own state. isVisibleTo asks whether the button would show if the panel did.
    EXPECT_TRUE(ChildOf<TDexButton>(first, "cmdDownload")->isVisibleTo(ChildOf<TAdvPanel>(first, "panTask")));
}

// The limit is inclusive: a cache 30 days old still serves, one of 31 days does not. The force
// flag makes even a cache written today count as expired, and so does a missing file.
TEST_F(ListeningBoxTest, TheCacheServesForThirtyDays)
{
    TListeningBox& box = MakeBox();
    struct Case {
        const char* name;
        int days;
        bool forced;
        bool expired;
    } cases[] = { { "30 days", 30, false, false }, { "31 days", 31, false, true }, { "forced", 0, true, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCache(QStringLiteral("Cached\\x"), c.days);
        box.ForceDownloadListeningList = c.forced;
        EXPECT_EQ(box.ListCacheExpired(), c.expired);
    }
    // With the flag still set from the last case, the next check would be true because of the flag
    // and would prove nothing about the missing file.
    box.ForceDownloadListeningList = false;
    QFile::remove(box.CacheFile());
    EXPECT_TRUE(box.ListCacheExpired());

    // A fresh cache is used without a fetch, and the refresh button offers one.
    WriteCache(QStringLiteral("Cached course\\x"), 30);
    box.GetListeningsOnServer();
    // Checked without waiting: a cache that is still good gives its tiles before
    // GetListeningsOnServer returns.
    ASSERT_EQ(box.Tiles().size(), 1u);
    EXPECT_EQ(box.Tiles()[0]->ListeningName(), QStringLiteral("Cached course"));
    EXPECT_EQ(Server.Gets("Listenings/ListeningList.list"), 0);
    EXPECT_TRUE(ChildOf<TDexButton>(box, "cmdRefresh")->isVisible());
    // The refresh fetches whatever the cache's age.
    box.cmdRefreshClick();
    // The cached list had one tile and this wait needs two, so it cannot be met by the tiles from
    // before the refresh.
    ASSERT_TRUE(LoadedWithCovers());
    EXPECT_EQ(Server.Gets("Listenings/ListeningList.list"), 1);
    EXPECT_FALSE(ChildOf<TDexButton>(box, "cmdRefresh")->isVisible());
}

// A regular expression finds no break in text that is not valid UTF-16; every line still counts.
TEST_F(ListeningBoxTest, ADamagedCacheStillGivesEachLineATile)
{
    TListeningBox& box = MakeBox();
    // The text mixes all three line ends, CR LF, CR alone and LF alone, and its last line has
    // none. The four lines must give four tiles, so the CR LF pair counts as one break.
    QString text = QStringLiteral("First\\a.zip\r\n");
    text += QChar(0xDC00);
    text += QStringLiteral("Second\\b.zip\rThird\nFourth");
    WriteCache(text, 0);
    box.GetListeningsOnServer();
    ASSERT_EQ(box.Tiles().size(), 4u);
    EXPECT_EQ(box.Tiles()[0]->FolderName(), QStringLiteral("a"));
    // The character 0xDC00 is the second half of a surrogate pair without its first half. It must
    // stay in the title as it was read, neither dropped nor replaced.
    EXPECT_EQ(box.Tiles()[1]->ListeningName(), QString(QChar(0xDC00)) + QStringLiteral("Second"));
    EXPECT_EQ(box.Tiles()[3]->ListeningName(), QStringLiteral("Fourth"));
}

// At 40 days the cache is past its limit, so a fetch is tried first and the old list is used only
// when that fails. The refresh button then shows, since the tiles may be out of date.
TEST_F(ListeningBoxTest, OfflineTheCacheOrTheServerErrorShows)
{
    Server.SetOffline(true);
    TListeningBox& box = MakeBox();
    WriteCache(QStringLiteral("Cached course\\x"), 40);
    box.GetListeningsOnServer();
    ASSERT_TRUE(WaitUntil([&] { return !box.Tiles().empty(); }));
    EXPECT_EQ(box.Tiles()[0]->ListeningName(), QStringLiteral("Cached course"));
    EXPECT_TRUE(ChildOf<TDexButton>(box, "cmdRefresh")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(box, "ltLisServerError")->isVisible());

    // With no cache to fall back on, the same failed fetch has to end in the server error layer,
    // with the list hidden and the refresh button left for another try.
    QFile::remove(box.CacheFile());
    box.cmdRefreshClick();
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(box, "ltLisServerError")->isVisible(); }));
    EXPECT_TRUE(ChildOf<TDexButton>(box, "cmdRefresh")->isVisible());
    EXPECT_FALSE(ChildOf<QScrollArea>(box, "listListenings")->isVisible());
}

// A list is taken whole or not at all: one bad line spoils the good ones beside it. Each case must
// leave the user with the tiles of the old cache and the cache file unchanged.
TEST_F(ListeningBoxTest, ALyingListLeavesTheCacheAsItWas)
{
    struct Case {
        const char* name;
        QByteArray body;
        TContentServer::EKind kind;
    };
    // The closing CR LF makes the error page that follows a line of its own, so that case holds
    // one valid line and one invalid one.
    const QByteArray good = "Everyday Conversations\\" + GetServerUrl(QStringLiteral("Listenings/everyday.zip")).toUtf8() + "\r\n";
    const Case cases[] = {
        { "an error page sent with 200", QByteArray("<html><body>Service unavailable</body></html>\r\n"), TContentServer::EKind::Length },
        { "a good line and an error page", good + "<html><body>502</body></html>\r\n", TContentServer::EKind::Length },
        { "a line without its address", QByteArray("Lonely course\r\n"), TContentServer::EKind::Length },
        { "no line at all", QByteArray("\r\n\r\n"), TContentServer::EKind::Length },
        { "no length and no end", QByteArray(), TContentServer::EKind::Endless },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server.Put("Listenings/ListeningList.list", c.body, c.kind);
        // Old enough to be fetched again.
        WriteCache(QStringLiteral("Cached course\\x"), 40);
        // MakeBox replaces the parent first, so the box of the previous case has to go before it.
        // The new box also starts without tiles, so a tile seen below belongs to this case.
        Box.reset();
        TListeningBox& box = MakeBox();
        // Raw bytes are compared, not decoded text, so even rewriting the same list in another
        // form would be noticed.
        const QByteArray before = [&] {
            QFile f(box.CacheFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        box.GetListeningsOnServer();
        // The expired cache is shown only after the fetch has been given up, so once a tile
        // appears the refusal is over and the file can be compared.
        ASSERT_TRUE(WaitUntil([&] { return !box.Tiles().empty(); }));
        EXPECT_EQ(box.Tiles()[0]->ListeningName(), QStringLiteral("Cached course"));
        QFile f(box.CacheFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

// The cache is written today, so it is used without asking the server. The line gives a tile with
// its title but with empty archive and cover addresses, and the click must end in the error layer
// with no file left behind.
TEST_F(ListeningBoxTest, ALineWithoutBackslashEndsInTheDownloadError)
{
    // Only a cache can hold such a line: a list from the server with one is refused whole.
    WriteCache(QStringLiteral("Lonely course"), 0);
    TListeningBox& box = MakeBox();
    box.GetListeningsOnServer();
    ASSERT_TRUE(WaitUntil([&] { return box.Tiles().size() == 1; }));
    TListeningIconFrm* tile = box.Tiles()[0];
    EXPECT_TRUE(tile->ZipURL().isEmpty());
    EXPECT_TRUE(tile->IconURL().isEmpty());
    box.TileDownloadClick(tile);
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(box, "ltLisError")->isVisible(); }));
    EXPECT_EQ(ChildOf<QLabel>(box, "lbLisError")->text(), ListeningDownloadErrorMessage);
    EXPECT_FALSE(QFile::exists(box.DownloadPath()));
    EXPECT_FALSE(tile->HasCover());
    box.cmdLisErrorOKClick();
    EXPECT_TRUE(ChildOf<QScrollArea>(box, "listListenings")->isVisible());
}

// The default archive is replaced by one served as Cut. The failure must be reported as a download
// error, not an install error, and leave neither the partial file nor a course.
TEST_F(ListeningBoxTest, AShortArchiveIsDeletedAndReported)
{
    Server.Put("Listenings/everyday.zip", DemoFile(QStringLiteral("Listenings/everyday.zip")), TContentServer::EKind::Cut);
    TListeningBox& box = MakeBox();
    box.GetListeningsOnServer();
    ASSERT_TRUE(LoadedWithCovers());
    box.TileDownloadClick(Tile(QStringLiteral("Everyday Conversations")));
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(box, "ltLisError")->isVisible(); }, 30000));
    EXPECT_EQ(ChildOf<QLabel>(box, "lbLisError")->text(), ListeningDownloadErrorMessage);
    EXPECT_FALSE(QFile::exists(box.DownloadPath()));
    EXPECT_EQ(Manager->ListeningCount(), 0);
}

TEST_F(ListeningBoxTest, CancellingDeletesTheDownloadAndBringsTheTilesBack)
{
    TListeningBox& box = MakeBox();
    box.GetListeningsOnServer();
    ASSERT_TRUE(LoadedWithCovers());
    // Held so that the download is still under way when it is cancelled; the small archive could
    // otherwise be finished first.
    Server.FHold = true;
    box.TileDownloadClick(Tile(QStringLiteral("Listening Starter")));
    // The layer alone does not prove that a download has begun, so the wait is also for its file;
    // only then is there something for the cancel to delete.
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(box, "ltLisDownload")->isVisible() && QFile::exists(box.DownloadPath()); }));
    EXPECT_EQ(ChildOf<QLabel>(box, "lbLisDownload")->text(), QStringLiteral("Listening Starter"));
    EXPECT_FALSE(ChildOf<QScrollArea>(box, "listListenings")->isVisible());
    box.cmdCancelLisDownloadClick();
    // Released only after the cancel, or the transfer could complete before it. The cancel takes
    // effect a little later, which is why the checks wait for Downloading to turn false.
    Server.FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return !box.Downloading(); }));
    EXPECT_FALSE(QFile::exists(box.DownloadPath()));
    EXPECT_TRUE(ChildOf<QScrollArea>(box, "listListenings")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(box, "ltLisDownload")->isVisible());
    EXPECT_EQ(Manager->ListeningCount(), 0);
}

// The layers' buttons and the refresh button, each found by its name, answer real clicks.
TEST_F(ListeningBoxTest, TheLayerButtonsAnswerRealClicks)
{
    WriteCache(QStringLiteral("Lonely course"), 0);
    TListeningBox& box = MakeBox();
    // Sends a real mouse click to the middle of the button, so the wiring from name to handler is
    // tested and not just the handler. The ASSERT leaves only this lambda: a hidden button is
    // reported by name and the test goes on.
    const auto click = [&](const char* name) {
        TDexButton* b = ChildOf<TDexButton>(box, name);
        ASSERT_TRUE(b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    };
    box.GetListeningsOnServer();
    ASSERT_TRUE(WaitUntil([&] { return box.Tiles().size() == 1; }));
    box.TileDownloadClick(box.Tiles()[0]);
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(box, "ltLisError")->isVisible(); }));
    click("cmdLisErrorOK");
    EXPECT_FALSE(ChildOf<QWidget>(box, "ltLisError")->isVisible());
    EXPECT_TRUE(ChildOf<QScrollArea>(box, "listListenings")->isVisible());

    click("cmdRefresh");
    ASSERT_TRUE(LoadedWithCovers());
    // The first tiles came from today's cache without a fetch, so the one request counted here is
    // the refresh.
    EXPECT_EQ(Server.Gets("Listenings/ListeningList.list"), 1);

    Server.FHold = true;
    box.TileDownloadClick(Tile(QStringLiteral("Listening Starter")));
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(box, "ltLisDownload")->isVisible() && QFile::exists(box.DownloadPath()); }));
    click("cmdCancelLisDownload");
    Server.FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return !box.Downloading(); }));
    EXPECT_FALSE(QFile::exists(box.DownloadPath()));
    EXPECT_TRUE(ChildOf<QScrollArea>(box, "listListenings")->isVisible());
    EXPECT_EQ(Manager->ListeningCount(), 0);
}

// The first cover is served slowly so that the gap before the second can be observed. Covers are
// asked for in list order, and the next request waits until the one before has ended.
TEST_F(ListeningBoxTest, CoversComeOneAfterAnotherAndARefreshDropsTheOneUnderWay)
{
    const QByteArray cover = DemoFile(QStringLiteral("Listenings/everyday.jpg"));
    Server.Put("Listenings/everyday.jpg", cover, TContentServer::EKind::Slow);
    TListeningBox& box = MakeBox();
    box.GetListeningsOnServer();
    ASSERT_TRUE(WaitUntil([&] { return Server.Gets("Listenings/everyday.jpg") == 1; }));
    // The condition is never true, so this is simply a pause of 300 ms that keeps events running.
    // If covers were fetched side by side, the second request would arrive within it.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(Server.Gets("Listenings/starter.jpg"), 0);
    // The refresh frees the tile whose cover is coming; its download goes with it.
    Server.Put("Listenings/everyday.jpg", cover);
    box.cmdRefreshClick();
    ASSERT_TRUE(LoadedWithCovers());
    // One request was dropped by the refresh and one made by the new tile. The other cover was
    // never asked for before the refresh, so its count is 1.
    EXPECT_EQ(Server.Gets("Listenings/everyday.jpg"), 2);
    EXPECT_EQ(Server.Gets("Listenings/starter.jpg"), 1);
}

// Course IDs follow the position in the sorted list, so installing one course can shift those
// already there. The tile of the earlier course must follow the shift, or its open click would
// start the wrong course.
TEST_F(ListeningBoxTest, InstallingACourseKeepsTheOthersOpeningTheirOwn)
{
    // The installer gets a copy in the temporary folder, so the demo archive itself is never
    // handed over. The name passed last becomes the course's folder.
    ASSERT_TRUE(InstallListeningArchive(
        [&] {
            const QString copy = Dir.filePath(QStringLiteral("s.zip"));
            QFile::copy(QStringLiteral(DEMO_SERVER "/Listenings/starter.zip"), copy);
            return copy;
        }(),
        Listenings, QStringLiteral("starter")));
    // The manager last read the folder when it was empty; it has to read it again before the box
    // builds tiles that ask whether they are installed.
    Manager->GetListeningList();
    TListeningBox& box = MakeBox();
    box.GetListeningsOnServer();
    ASSERT_TRUE(LoadedWithCovers());
    TListeningIconFrm* starter = Tile(QStringLiteral("Listening Starter"));
    EXPECT_TRUE(starter->Installed());
    EXPECT_EQ(starter->ListeningID(), 0);

    box.TileDownloadClick(Tile(QStringLiteral("Everyday Conversations")));
    // Both conditions are needed: the new course can be counted while the download is still being
    // wound up, and the file and layer checks below hold only after that.
    ASSERT_TRUE(WaitUntil([&] { return Manager->ListeningCount() == 2 && !box.Downloading(); }, 30000));
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(QFile::exists(box.DownloadPath()));
    EXPECT_TRUE(ChildOf<QScrollArea>(box, "listListenings")->isVisible());
    // "everyday" comes first by name, so the course installed before moved to index 1.
    EXPECT_EQ(starter->ListeningID(), 1);
    int opened = -1;
    // The handler reads the selected ID while the event runs, so the box must set it before
    // raising the event.
    box.OnOpenEvent = [&](QObject*) { opened = box.SelectedListeningID; };
    box.TileOpenClick(starter);
    // The course now at index 1 gives 7001 and the one at index 0 gives 7000, although the first
    // was itself at index 0 before the install.
    EXPECT_EQ(opened, 7001);
    box.TileOpenClick(Tile(QStringLiteral("Everyday Conversations")));
    EXPECT_EQ(opened, 7000);
}

TEST_F(ListeningBoxTest, DeletingAsksAndRemoves)
{
    ASSERT_TRUE(InstallListeningArchive(
        [&] {
            const QString copy = Dir.filePath(QStringLiteral("s.zip"));
            QFile::copy(QStringLiteral(DEMO_SERVER "/Listenings/starter.zip"), copy);
            return copy;
        }(),
        Listenings, QStringLiteral("starter")));
    Manager->GetListeningList();
    TListeningBox& box = MakeBox();
    box.GetListeningsOnServer();
    ASSERT_TRUE(LoadedWithCovers());
    TListeningIconFrm* starter = Tile(QStringLiteral("Listening Starter"));
    // The click only asks; nothing is removed until the callback gets mrYes. After mrNo the course
    // stays, and a second click has to ask again, giving a new callback to answer.
    box.TileDeleteClick(starter);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Do you really want to remove the listening course Listening Starter?\n"
                                          "(Bạn thực sự muốn xóa giáo trình luyện nghe này?)"));
    Answer(mrNo);
    EXPECT_TRUE(starter->Installed());
    box.TileDeleteClick(starter);
    Answer(mrYes);
    EXPECT_FALSE(starter->Installed());
    EXPECT_EQ(Manager->ListeningCount(), 0);
    // Only the confirmed deletion counts. The refused one changed nothing, and the install above
    // went past the box.
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(QFile::exists(QDir(Listenings).filePath(QStringLiteral("starter/Listen.dat"))));
}

// The half-lit delete button of an installed course: its caption stands clear of the button's
// edges and reads against the face, and a click on it asks before removing.
TEST_F(ListeningBoxTest, TheDeleteButtonReadsAndAsks)
{
    ASSERT_TRUE(InstallListeningArchive(
        [&] {
            const QString copy = Dir.filePath(QStringLiteral("s.zip"));
            QFile::copy(QStringLiteral(DEMO_SERVER "/Listenings/starter.zip"), copy);
            return copy;
        }(),
        Listenings, QStringLiteral("starter")));
    Manager->GetListeningList();
    TListeningBox& box = MakeBox();
    box.GetListeningsOnServer();
    ASSERT_TRUE(LoadedWithCovers());
    TListeningIconFrm* starter = Tile(QStringLiteral("Listening Starter"));
    starter->ShowTask();
    TDexButton* del = ChildOf<TDexButton>(*starter, "cmdDelete");
    ASSERT_TRUE(del->isVisible());
    // The whole ground is grabbed, not the button alone, so that the colours measured are the ones
    // seen with everything behind the button blended in.
    const QImage shot = Ground->grab().toImage();
    SaveShot(shot, QStringLiteral("listening-tile-delete-%1x").arg(ExpectedScale()));

    // Relative luminance as WCAG defines it, 0 for black and 1 for white. Contrast is (lighter +
    // 0.05) / (darker + 0.05), so white on black gives 1.05 / 0.05 = 21.
    const auto luminance = [](QColor c) {
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    // Inside the outline, in device pixels.
    const double dpr = shot.devicePixelRatio();
    const QRect button(del->mapTo(Ground.get(), QPoint(0, 0)), del->size());
    // Takes 2 logical pixels off each side and 6 off top and bottom, then scales to device pixels.
    // The left edge is rounded up so that a partly covered column stays out: at a ratio of 1.5 a
    // button at x = 11 starts at 13 * 1.5 = 19.5, so at 20.
    const QRect inner(int(std::ceil((button.left() + 2) * dpr)), int((button.top() + 6) * dpr),
        int((button.width() - 4) * dpr), int((button.height() - 12) * dpr));
    // The face is sampled near the top left corner, inside the outline and away from the caption.
    const QColor face = LogicalPixel(shot, button.left() + 4, button.top() + 4);
    const double faceL = luminance(face);
    double inkL = faceL;
    int first = -1, last = -1;
    // Columns form the outer loop, so the first hit is the leftmost column of the caption and the
    // last hit the rightmost.
    for (int x = inner.left(); x <= inner.right(); ++x)
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            const double l = luminance(shot.pixelColor(x, y));
            // Only pixels at least twice as bright as the face, by contrast, count as caption.
            // With a face of 0.10 that begins at 0.25, as 0.30 / 0.15 = 2; darker pixels give less
            // than 1 and are passed over.
            if ((l + 0.05) / (faceL + 0.05) < 2)
                continue;
            // The brightest pixel stands for the caption's colour, because smoothed glyph edges
            // are fainter. For a face of 0.10 it must reach 0.625 to give the required 4.5.
            inkL = std::max(inkL, l);
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GE(first, 0) << "no caption on the delete button";
    // Measured from the trimmed area, which already starts 2 logical pixels inside the button, so
    // the caption stays about 4 from the real edge.
    EXPECT_GE(first - inner.left(), int(2 * dpr)) << "the caption touches the left edge";
    EXPECT_GE(inner.right() - last, int(2 * dpr)) << "the caption touches the right edge";
    EXPECT_GE((inkL + 0.05) / (faceL + 0.05), 4.5) << "the caption is too faint on its face";

    QTest::mouseClick(del, Qt::LeftButton, {}, del->rect().center());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Do you really want to remove the listening course Listening Starter?")));
}

// The archive and cover exist on the server under the hidden name, so a refusal cannot come from a
// missing file. The archive must not even be requested, and the error is the install message, not
// the download one.
TEST_F(ListeningBoxTest, AFolderNameThatIsNoPlainNameIsRefused)
{
    Server.Put("Listenings/.hidden.zip", DemoFile(QStringLiteral("Listenings/starter.zip")));
    Server.Put("Listenings/.hidden.jpg", DemoFile(QStringLiteral("Listenings/starter.jpg")));
    PutList({ QStringLiteral("Hidden\\") + GetServerUrl(QStringLiteral("Listenings/.hidden.zip")) });
    TListeningBox& box = MakeBox();
    box.GetListeningsOnServer();
    ASSERT_TRUE(WaitUntil([&] { return box.Tiles().size() == 1 && box.Tiles()[0]->HasCover(); }));
    // The cover shows but is not kept under a name that is no plain name.
    EXPECT_FALSE(QFile::exists(QDir(Listenings).filePath(QStringLiteral(".hidden.jpg"))));
    box.TileDownloadClick(box.Tiles()[0]);
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(box, "ltLisError")->isVisible(); }));
    EXPECT_EQ(ChildOf<QLabel>(box, "lbLisError")->text(), ListeningInstallErrorMessage);
    EXPECT_EQ(Server.Gets("Listenings/.hidden.zip"), 0);
    EXPECT_EQ(Manager->ListeningCount(), 0);
}

// Tiles stand 158 apart across and 216 down, and the columns are centred. A width of 482 takes
// three columns, 474, with 4 left on each side; at 480 only 3 would be left, so there are two
// columns starting at (480 - 316) / 2 = 82.
TEST_F(ListeningBoxTest, TilesFillRowsOrOneRow)
{
    QStringList lines;
    for (int i = 0; i < 5; ++i)
        lines << QStringLiteral("Course %1\\x").arg(i);
    PutList(lines);
    // The panel's inner width is the box's less 18.
    TListeningBox& box = MakeBox(500, 900);
    box.GetListeningsOnServer();
    ASSERT_TRUE(WaitUntil([&] { return box.Tiles().size() == 5; }));
    ASSERT_EQ(ChildOf<QScrollArea>(box, "listListenings")->width(), 482);
    EXPECT_EQ(box.Tiles()[0]->pos(), QPoint(4, 8));
    EXPECT_EQ(box.Tiles()[2]->pos(), QPoint(320, 8));
    EXPECT_EQ(box.Tiles()[3]->pos(), QPoint(4, 224));
    box.resize(498, 900);
    ASSERT_EQ(ChildOf<QScrollArea>(box, "listListenings")->width(), 480);
    EXPECT_EQ(box.Tiles()[0]->pos(), QPoint(82, 8));
    EXPECT_EQ(box.Tiles()[1]->pos(), QPoint(240, 8));
    EXPECT_EQ(box.Tiles()[2]->pos(), QPoint(82, 224));
    // In one row the tiles start at 8 and run on past the panel's width: the fifth stands at 8 + 4
    // * 158 = 640, beyond the 480 that can be seen at once.
    box.SetArrangeOrient(true);
    EXPECT_EQ(box.Tiles()[4]->pos(), QPoint(8 + 4 * 158, 8));
}

TEST_F(ListeningBoxTest, ATapShowsTheTilesTasksUntilTheNextPressOrFiveSeconds)
{
    TListeningBox& box = MakeBox();
    box.GetListeningsOnServer();
    ASSERT_TRUE(LoadedWithCovers());
    // From here the clock moves only by Advance, so the five seconds pass in one call and cannot
    // run out during the clicks.
    TClock::UseManualTime();
    TListeningIconFrm* tile = box.Tiles()[1];
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_TRUE(tile->TaskShown());
    EXPECT_FALSE(box.Tiles()[0]->TaskShown());
    // Press and release are sent apart to show that the press alone closes the other tile's tasks,
    // while this tile's own appear only on release.
    QTest::mousePress(box.Tiles()[0], Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_FALSE(tile->TaskShown());
    QTest::mouseRelease(box.Tiles()[0], Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_TRUE(box.Tiles()[0]->TaskShown());
    TClock::Advance(5000);
    EXPECT_FALSE(box.Tiles()[0]->TaskShown());
    // The clock is shared by the whole test program, so manual time would carry over into later
    // tests. The checks above are EXPECTs, so a failing one still reaches this line.
    TClock::UseRealTime();
}

TEST_F(ListeningBoxTest, ADownloadClickIsAnsweredAtOnceAndOfflineItEndsInTheMessage)
{
    TListeningBox& box = MakeBox();
    box.GetListeningsOnServer();
    ASSERT_TRUE(LoadedWithCovers());
    // Only after the list and covers have loaded, so that the download is the first thing to meet
    // the lost connection.
    Server.SetOffline(true);
    TListeningIconFrm* tile = Tile(QStringLiteral("Everyday Conversations"));
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(60, 60));
    // The download button lies on the task panel, so the tap must have opened it before the button
    // can be clicked.
    ASSERT_TRUE(tile->TaskShown());
    QTest::mouseClick(ChildOf<TDexButton>(*tile, "cmdDownload"), Qt::LeftButton, {}, QPoint(20, 10));
    // Before the connection test has answered.
    EXPECT_TRUE(ChildOf<QWidget>(box, "ltLisDownload")->isVisible());
    EXPECT_EQ(ChildOf<QLabel>(box, "lbLisDownload")->text(), QStringLiteral("Everyday Conversations"));
    EXPECT_FALSE(ChildOf<QScrollArea>(box, "listListenings")->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return !Messages.isEmpty(); }, 10000));
    // Compares the whole list, so a second message would fail as well. Being offline is told by
    // this dialog and puts the tiles back, without the error layer.
    EXPECT_EQ(Messages, QStringList { QStringLiteral("Bạn đang không kết nối internet!") });
    EXPECT_FALSE(ChildOf<QWidget>(box, "ltLisDownload")->isVisible());
    EXPECT_TRUE(ChildOf<QScrollArea>(box, "listListenings")->isVisible());
    EXPECT_FALSE(QFile::exists(box.DownloadPath()));
    EXPECT_FALSE(tile->Installed());
}

// A save cut short must leave one whole list, old or new, never a mixture or an empty file. The
// old text is written first, the box then stores the new one, and the cache is read back the way
// the box reads it.
TEST_F(ListeningBoxTest, AKilledCacheWriteLeavesTheOldListOrTheNew)
{
    TListeningBox& box = MakeBox();
    const QString oldText = QStringLiteral("Old course\\x");
    const QString newText = QStringLiteral("Everyday Conversations\\y\r\nListening Starter\\z");
    const int kills = WalkKills([&] { WriteCache(oldText, 1); },
        [&](const TConfirm& confirm) {
            box.ServerListDone(newText, false);
            // Called only after ServerListDone has returned, when the new list should be stored.
            confirm(1);
        },
        [&](const TKillRun&) {
            const QString now = box.LoadListCache();
            EXPECT_TRUE(now == oldText || now == newText) << now.toStdString();
        });
    // Without at least one kill the check on the surviving file might never have run, and the test
    // would pass on nothing.
    EXPECT_GT(kills, 0);
}

// Takes pictures of the box in its states, one after another on the same box, so each step has to
// undo what the last one left: the layout, the held server or an open layer.
TEST_F(ListeningBoxTest, Shots)
{
    TListeningBox& box = MakeBox(348, 620);
    box.GetListeningsOnServer();
    ASSERT_TRUE(LoadedWithCovers());
    ASSERT_TRUE(InstallListeningArchive(
        [&] {
            const QString copy = Dir.filePath(QStringLiteral("s.zip"));
            QFile::copy(QStringLiteral(DEMO_SERVER "/Listenings/starter.zip"), copy);
            return copy;
        }(),
        Listenings, QStringLiteral("starter")));
    Manager->GetListeningList();
    // The course was installed after the tiles were made, and not through the box, so they have to
    // be told to look at their state again.
    for (TListeningIconFrm* t : box.Tiles())
        t->UpdateState();
    box.Tiles()[1]->ShowTask();
    box.Tiles()[0]->ShowTask();
    SaveShot(Ground->grab().toImage(), QStringLiteral("listening-box-rows"));
    // No layout ties the two together, so ground and box are resized in pairs before each picture.
    Ground->resize(700, 300);
    box.resize(700, 300);
    box.SetArrangeOrient(true);
    SaveShot(Ground->grab().toImage(), QStringLiteral("listening-box-row"));
    Ground->resize(260, 620);
    box.resize(260, 620);
    SaveShot(Ground->grab().toImage(), QStringLiteral("listening-box-narrow"));
    Ground->resize(348, 620);
    box.resize(348, 620);
    box.SetArrangeOrient(false);
    // Keeps the download layer up long enough for its picture; the cancel below comes before the
    // release, as the archive could otherwise be installed.
    Server.FHold = true;
    box.TileDownloadClick(Tile(QStringLiteral("Everyday Conversations")));
    // The layer shows at once; the download has begun once its file exists.
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(box, "ltLisDownload")->isVisible() && QFile::exists(box.DownloadPath()); }));
    SaveShot(Ground->grab().toImage(), QStringLiteral("listening-box-downloading"));
    box.cmdCancelLisDownloadClick();
    Server.FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return !box.Downloading(); }));
    // An address that is none: the download fails.
    PutList({ QStringLiteral("Lonely course\\nowhere") });
    box.cmdRefreshClick();
    // The earlier list had two tiles, so a single one shows that the new list is in. Its line has
    // a part after the backslash, so the list is accepted and the failure comes only with the
    // download.
    ASSERT_TRUE(WaitUntil([&] { return box.Tiles().size() == 1; }));
    box.TileDownloadClick(box.Tiles()[0]);
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(box, "ltLisError")->isVisible(); }));
    SaveShot(Ground->grab().toImage(), QStringLiteral("listening-box-error"));
    Server.SetOffline(true);
    // The refresh has just stored a list; left in place, it would be shown as the fallback instead
    // of the server error layer.
    QFile::remove(box.CacheFile());
    box.cmdLisErrorOKClick();
    box.cmdRefreshClick();
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(box, "ltLisServerError")->isVisible(); }));
    SaveShot(Ground->grab().toImage(), QStringLiteral("listening-box-offline"));
}

} // namespace
