/*
 * Drives the page that lists dialogues for speaking practice against a test content server:
 * loading the list, building tiles, fetching thumbnails, downloading a dialogue and practising it.
 * The first tests call the list helpers directly, and the SpeakMore fixture then gives each test
 * its own program, server and page. The list text is kept both in the run state of the program
 * context and in a cache file under Dialogs. Requests finish while events run, so tests wait for a
 * page state before checking results. The last test interrupts cache writes.
 */
#include "modules/courses/speaking/SpeakMoreDlgFrm.h"
#include "ChildOf.h"

#include "SpeakTestSupport.h"
#include "UiTestSupport.h"
#include "audio/SoundTestSupport.h"
#include "controls/DexButton.h"
#include "controls/OrvListControl.h"
#include "modules/courses/speaking/DialogList.h"
#include "modules/courses/speaking/DlgThumbnails.h"
#include "modules/courses/speaking/SpeakPracticeFrm.h"
#include "platform/SaveFile.h"
#include "shell/ConfigFile.h"
#include "shell/DownloadTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Only capital A and E count, wherever they stand: both give 2, A alone 3, E alone 0 and neither
// 1. So "aE" gives 0, because its small a is ignored.
TEST(DialogList, StylePicturesFollowTheCapitalsOfTheCode)
{
    const struct {
        const char* code;
        int picture;
    } cases[] = { { "AE", 2 }, { "EA", 2 }, { "xAyE", 2 }, { "A", 3 }, { "NA", 3 }, { "E", 0 }, { "", 1 }, { "N", 1 }, { "ae", 1 },
        { "aE", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(DialogStylePicture(QString::fromLatin1(c.code)), c.picture);
    }
}

// Backslashes split a line into code, title and file name. One trailing backslash is tolerated,
// but a fourth part is not. The name becomes a file in the Dialogs folder, so an empty name, one
// or two dots, a slash or a control character refuses the line, and Title and Filename then stay
// empty.
TEST(DialogList, OnlyThreePartsWithAPlainNameMakeAnEntry)
{
    const struct {
        const char* line;
        bool parsed;
        const char* title;
        const char* file;
    } cases[] = {
        { "AE\\American | Normal\\01-cafe.ksd", true, "American | Normal", "01-cafe.ksd" },
        { "A\\Title\\file.ksd\\", true, "Title", "file.ksd" },
        { "A\\Title", false, "", "" },
        { "A\\Title\\file.ksd\\extra", false, "", "" },
        { "A\\Title\\..", false, "", "" },
        { "A\\Title\\.", false, "", "" },
        { "A\\Title\\a/b.ksd", false, "", "" },
        { "A\\Title\\", false, "", "" },
        { "A\\Title\\bad\x01name", false, "", "" },
        { "A\\Title\\../../etc.ksd", false, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TDialogListEntry e = ParseDialogListLine(QString::fromLatin1(c.line));
        EXPECT_EQ(e.Parsed, c.parsed);
        EXPECT_EQ(e.Title, QString::fromLatin1(c.title));
        EXPECT_EQ(e.Filename, QString::fromLatin1(c.file));
    }
}

TEST(DialogList, JumpNumbersAndTheCache)
{
    // The numbers are 1 and then the multiples of ten up to the count, so 25 dialogues give 1, 10
    // and 20.
    EXPECT_EQ(DialogJumpNumbers(25), QStringList({ "1", "10", "20" }));
    EXPECT_EQ(DialogJumpNumbers(9), QStringList({ "1" }));
    EXPECT_EQ(DialogThumbnailName(QStringLiteral("01-cafe.ksd")), QStringLiteral("01-cafe.jpg"));
    EXPECT_EQ(DialogThumbnailName(QStringLiteral("noext")), QStringLiteral("noext.jpg"));
    const QString text = QStringLiteral("A\\Café\\a.ksd\r\nE\\B\\b.ksd");
    const QByteArray bytes = DialogListCacheBytes(text);
    EXPECT_EQ(bytes.size(), 2 * text.size() + 2);
    EXPECT_EQ(DialogListCacheText(bytes), text);
    // The length 4 is passed because the literal contains zero bytes. Its two units follow the
    // closing zero, so they must not reach the text.
    EXPECT_EQ(DialogListCacheText(bytes + QByteArray("x\0y\0", 4)), text) << "cut at the zero unit";
    // Five bytes hold two whole units and half of a third. No closing zero is left, so the text
    // ends where the data does.
    EXPECT_EQ(DialogListCacheText(bytes.left(5)), QStringLiteral("A\\")) << "an odd byte is dropped";
}

const TConversation kCafe = Conversation({ { QStringLiteral("Mai"), QStringLiteral("Good morning!") },
    { QStringLiteral("Ben"), QStringLiteral("A cup of tea, please.") } });

QByteArray Jpeg(QColor colour, QSize size = QSize(140, 88))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A page on a server of its own: a list of five dialogues whose third line is empty.
class SpeakMore : public ::testing::Test {
protected:
    // Fills the server before a page is made. The title stored inside a dialogue file is its short
    // name, such as d4, while the list calls the same dialogue Fourth, so a test can tell which of
    // the two the page shows.
    void SetUp() override
    {
        server.Put("Speaking/Dialogs.list",
            "AE\\American | Normal\\d1.ksd\r\nA\\Second\\d2.ksd\r\n\r\nE\\Fourth\\d4.ksd\r\nN\\Fifth\\d5.ksd\r\n");
        for (const char* name : { "d1", "d2", "d4", "d5" }) {
            server.Put(std::string("Speaking/") + name + ".ksd", DialogueFile(QString::fromLatin1(name), kCafe));
            server.Put(std::string("Speaking/") + name + ".jpg", Jpeg(QColor(0x30, 0x80, 0xC0)));
        }
    }
    // Frees the page while all it uses still lives. Members die in reverse order of declaration,
    // so otherwise messages, which OnMessage writes to, would go before the page.
    void TearDown() override
    {
        page.reset();
    }
    QString Dialogs(const QString& name) const { return program.Path(QStringLiteral("Dialogs/") + name); }
    // Tests that open a second page reset the first themselves, because the assignment here would
    // build the new page before freeing the old one.
    void Open(QSize size = QSize(800, 600))
    {
        page = std::make_unique<TKySpeakMoreDlgFrm>(nullptr, program.Context);
        // Records the text and replies at once from answer, which starts as mrYes, so no test has
        // to wait for a user.
        page->OnMessage = [this](const QString& text, int, TMsgDlgButtons, TCloseDialogProc proc) {
            messages << text;
            if (proc)
                proc(answer);
        };
        page->resize(size);
        page->show();
    }
    bool WaitTiles() { return WaitUntil([&] { return page->ListLoaded() && ChildOf<QScrollArea>(*page, "Browser")->isVisible(); }); }
    // Clicks the middle of a tile through the viewport. The tile's geometry is in the coordinates
    // of the scrolled content, so the bar's value is taken off: a centre at y 395 with the bar at
    // 316 is clicked at y 79. The tile must lie in the part now shown.
    void Tap(TDialogThumbItem* tile)
    {
        const QPoint at = tile->geometry().center() - QPoint(0, ChildOf<QScrollArea>(*page, "Browser")->verticalScrollBar()->value());
        QTest::mouseClick(ChildOf<QScrollArea>(*page, "Browser")->viewport(), Qt::LeftButton, {}, at);
    }
    bool WaitPractice()
    {
        return WaitUntil([&] { return page->DialogReady() && page->Practicer()->isVisible() && !page->Downloading(); });
    }

    TDiskSoundEngine engine { EOutput::Held, 20 };
    TSpeakProgram program;
    TContentServer server;
    std::unique_ptr<TKySpeakMoreDlgFrm> page;
    QStringList messages;
    int answer { mrYes };
};

TEST_F(SpeakMore, AJumpNumberScrollsThereEachTimeItIsClicked)
{
    QByteArray list;
    for (int i = 1; i <= 25; ++i)
        list += "A\\Dialogue " + QByteArray::number(i) + "\\d" + QByteArray::number(i) + ".ksd\r\n";
    server.Put("Speaking/Dialogs.list", list);
    Open();
    ASSERT_TRUE(WaitTiles());
    ASSERT_TRUE(ChildOf<QWidget>(*page, "panNumbers")->isVisible());
    ASSERT_EQ(ChildOf<TOrvListControl>(*page, "listNumbers")->Count(), 3);
    QScrollBar* bar = ChildOf<QScrollArea>(*page, "Browser")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Integer division gives the row: with 4 columns 10 / 4 is 2, and rows 158 high put its top at
    // 316. The bar cannot pass its maximum, so the target is capped there.
    const int target = std::min((10 / page->Columns()) * 158, bar->maximum());
    ASSERT_GT(target, 0);
    const QPoint ten = ChildOf<TOrvListControl>(*page, "listNumbers")->GetItemRect(1).center().toPoint();
    // "20" stands whole inside its strip, clear of the edge.
    const QImage numbers = ChildOf<TOrvListControl>(*page, "listNumbers")->grab().toImage();
    const QRect twenty = ChildOf<TOrvListControl>(*page, "listNumbers")->GetItemRect(2).toRect();
    const QColor strip = LogicalPixel(numbers, 2, twenty.center().y());
    EXPECT_GT(InkIn(numbers, twenty.adjusted(4, 2, -4, -2), strip), 10);
    // right() is the last column inside a QRect, so this covers exactly the last four columns: 36
    // to 39 for a rectangle that spans 0 to 39.
    EXPECT_EQ(InkIn(numbers, QRect(twenty.right() - 3, twenty.top(), 4, twenty.height()), strip), 0);
    // The second click on the number already chosen takes the list back there too.
    for (const char* round : { "first", "again" }) {
        SCOPED_TRACE(round);
        QTest::mouseClick(ChildOf<TOrvListControl>(*page, "listNumbers"), Qt::LeftButton, {}, ten);
        EXPECT_EQ(ChildOf<TOrvListControl>(*page, "listNumbers")->ItemIndex(), 1);
        EXPECT_TRUE(WaitUntil([&] { return bar->value() == target; }, 5000)) << bar->value();
        SaveShot(page->grab().toImage(), QStringLiteral("speaking-dialogues-jump-%1").arg(QLatin1String(round)));
        // The number stays chosen while the list returns to the top, so the second round passes
        // only if a repeated click scrolls.
        bar->setValue(0);
    }
}

TEST_F(SpeakMore, TheListBuildsNumberedTilesAndIsCached)
{
    Open();
    ASSERT_TRUE(WaitTiles());
    ASSERT_EQ(page->Items().size(), 4u);
    // Item numbers are line numbers in the list, so the empty third line leaves a gap. The styles
    // follow from the codes AE, A, E and N.
    const int numbers[] = { 1, 2, 4, 5 };
    const int styles[] = { 2, 3, 0, 1 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page->Items()[std::size_t(i)]->GetItemIndex(), numbers[i]);
        EXPECT_EQ(page->Items()[std::size_t(i)]->Style(), styles[i]);
        EXPECT_FALSE(page->Items()[std::size_t(i)]->IsReady());
    }
    // The object name counts tiles instead, so the third tile is 0003 although its item number is
    // 4.
    EXPECT_EQ(page->Items()[2]->objectName(), QStringLiteral("DialogThumbnail_0003"));
    EXPECT_EQ(page->Items()[0]->Title(), QStringLiteral("American | Normal"));
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdDelete")->isHidden());
    EXPECT_EQ(ChildOf<TOrvListControl>(*page, "listNumbers")->Count(), 1);
    // Columns of 158 centred in the scroll box.
    const int W = ChildOf<QScrollArea>(*page, "Browser")->viewport()->width();
    EXPECT_EQ(page->Items()[0]->x(), (W - page->Columns() * 158) / 2);
    EXPECT_EQ(page->Items()[1]->x() - page->Items()[0]->x(), 158);
    QFile cache(Dialogs(DialogListCacheName));
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    EXPECT_EQ(DialogListCacheText(cache.readAll()), program.Context.Entry<TDialogListRunState>().Text);

    // Every visible tile gets its thumbnail, fetched once and kept in the folder.
    ASSERT_TRUE(WaitUntil([&] {
        for (TDialogThumbItem* t : page->Items())
            if (t->Thumbnail().isNull())
                return false;
        return true;
    }));
    EXPECT_TRUE(QFileInfo(Dialogs(QStringLiteral("d4.jpg"))).isFile());
    EXPECT_EQ(server.Gets("Speaking/d4.jpg"), 1);
    SaveShot(page->grab().toImage(), QStringLiteral("speakmore-tiles-%1x").arg(ExpectedScale()));

    // A second page of the run reuses the list text without fetching it again.
    page.reset();
    Open();
    ASSERT_TRUE(WaitTiles());
    EXPECT_EQ(server.Gets("Speaking/Dialogs.list"), 1);
    EXPECT_EQ(page->Items().size(), 4u);
}

TEST_F(SpeakMore, OneVisibleTileLoadsOnlyItsThumbnail)
{
    Open(QSize(200, 200));
    ASSERT_TRUE(WaitTiles());
    ASSERT_TRUE(WaitUntil([&] { return !page->Items()[0]->Thumbnail().isNull(); }));
    EXPECT_EQ(page->ThumbnailStartIdx(), 0);
    EXPECT_EQ(page->ThumbnailEndIdx(), 0);
    // Nothing signals a request that is not made, so events run for a while to let an unwanted one
    // show up.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(server.Gets("Speaking/d2.jpg"), 0);
    EXPECT_TRUE(page->Items()[1]->Thumbnail().isNull());
    EXPECT_TRUE(ChildOf<QWidget>(*page, "panNumbers")->isHidden()) << "narrower than 370";
}

TEST_F(SpeakMore, BadThumbnailsAreDroppedAndNotSaved)
{
    // The HEAD announces twice the length the GET sends; the second is no picture at all.
    server.Put("Speaking/d1.jpg", Jpeg(Qt::red), TContentServer::EKind::Mismatch);
    server.Put("Speaking/d2.jpg", QByteArray("not a picture"));
    Open();
    ASSERT_TRUE(WaitTiles());
    // The last tile has a good picture, and its arrival is taken as the sign that the bad ones
    // before it were tried.
    ASSERT_TRUE(WaitUntil([&] { return !page->Items()[3]->Thumbnail().isNull(); }));
    EXPECT_TRUE(page->Items()[0]->Thumbnail().isNull());
    EXPECT_TRUE(page->Items()[1]->Thumbnail().isNull());
    EXPECT_FALSE(QFileInfo::exists(Dialogs(QStringLiteral("d1.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(Dialogs(QStringLiteral("d2.jpg"))));
}

TEST_F(SpeakMore, ATapDownloadsOpensAndPractisesThenDeleteAllDownloadsAgain)
{
    Open();
    ASSERT_TRUE(WaitTiles());
    Tap(page->Items()[2]);
    ASSERT_TRUE(WaitPractice());
    // This is the dialogue's line number in the list, not the tile's position, which is 2.
    EXPECT_EQ(page->CurrentIndex(), 4);
    EXPECT_TRUE(ChildOf<QWidget>(*page, "panList")->isHidden());
    EXPECT_EQ(page->GetDialogTitle(), QStringLiteral("d4"));
    EXPECT_TRUE(QFileInfo(Dialogs(QStringLiteral("d4.ksd"))).isFile());
    EXPECT_TRUE(page->Items()[2]->IsReady());
    EXPECT_EQ(ReadConfigString(program.Data->ConfigFilename, QStringLiteral("SpeakingDialog"), QString()), QStringLiteral("d4.ksd"));
    // The practice runs on the page shown.
    page->Practicer()->cmdPlayClick();
    EXPECT_TRUE(page->Practicer()->Dialog->Playing());
    page->Practicer()->cmdStopClick();

    page->ShowListAgain();
    EXPECT_TRUE(ChildOf<QWidget>(*page, "panList")->isVisible());
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdListBack")->isVisible());
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdDelete")->isVisible());
    EXPECT_EQ(page->DownloadedCount(), 1);
    page->cmdListBackClick();
    EXPECT_TRUE(page->Practicer()->isVisible());
    page->ShowListAgain();

    // A ready tile opens from the folder without a download.
    Tap(page->Items()[2]);
    ASSERT_TRUE(WaitPractice());
    EXPECT_EQ(server.Gets("Speaking/d4.ksd"), 1);
    page->ShowListAgain();

    // The fixture answers the question with mrYes within the call, so the results can be checked
    // without a wait.
    page->cmdDeleteClick();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Bạn muốn xóa tất cả")));
    EXPECT_FALSE(QFileInfo::exists(Dialogs(QStringLiteral("d4.ksd"))));
    EXPECT_TRUE(QFileInfo::exists(Dialogs(DialogListCacheName))) << "the cache stays";
    EXPECT_FALSE(page->Items()[2]->IsReady());
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdListBack")->isHidden());
    Tap(page->Items()[2]);
    ASSERT_TRUE(WaitPractice());
    EXPECT_EQ(server.Gets("Speaking/d4.ksd"), 2);
}

TEST_F(SpeakMore, ADownloadThatIsNoDialogueIsNotKept)
{
    // d2 arrives whole but is no dialogue file, and d5 is served as Cut. Both must leave no
    // current dialogue and a tile that is not ready.
    server.Put("Speaking/d2.ksd", QByteArray("<html>not found</html>"));
    server.Put("Speaking/d5.ksd", QByteArray(), TContentServer::EKind::Cut);
    Open();
    ASSERT_TRUE(WaitTiles());
    for (int i : { 1, 3 }) {
        SCOPED_TRACE(i);
        page->OpenTile(page->Items()[std::size_t(i)]);
        ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(*page, "panLoadError")->isVisible(); }));
        EXPECT_EQ(page->CurrentIndex(), -1);
        EXPECT_FALSE(page->DialogReady());
        EXPECT_FALSE(page->Items()[std::size_t(i)]->IsReady());
        page->ShowListAgain();
    }
    EXPECT_FALSE(QFileInfo::exists(Dialogs(QStringLiteral("d2.ksd"))));
    SaveShot(page->grab().toImage(), QStringLiteral("speakmore-list-%1x").arg(ExpectedScale()));
}

TEST_F(SpeakMore, TheLastDialogueOpensAtOnceUnlessItWasDeleted)
{
    QDir().mkpath(program.Path(QStringLiteral("Dialogs")));
    ASSERT_TRUE(SaveWholeFile(Dialogs(QStringLiteral("d2.ksd")), DialogueFile(QStringLiteral("Kept"), kCafe)));
    WriteConfigString(program.Data->ConfigFilename, QStringLiteral("SpeakingDialog"), QStringLiteral("d2.ksd"));
    Open();
    // Checked without a wait: the remembered dialogue must be open by the time Open returns.
    EXPECT_TRUE(page->DialogReady());
    EXPECT_TRUE(ChildOf<QWidget>(*page, "panList")->isHidden());
    EXPECT_FALSE(page->ListLoaded());
    // The list button loads the list now.
    page->ShowListAgain();
    ASSERT_TRUE(WaitTiles());
    EXPECT_TRUE(page->Items()[1]->IsReady());
    page.reset();

    // The config still names d2.ksd, but with the file gone the page must fall back to the list.
    QFile::remove(Dialogs(QStringLiteral("d2.ksd")));
    Open();
    EXPECT_FALSE(page->DialogReady());
    ASSERT_TRUE(WaitTiles());
}

TEST_F(SpeakMore, OfflineTheCacheServesAndWithoutOneTheErrorShows)
{
    server.SetOffline(true);
    Open();
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(*page, "layoutError")->isVisible(); }));
    EXPECT_FALSE(page->ListLoaded());
    // A tap needs the connection: the tile says so and nothing downloads.
    page.reset();

    QDir().mkpath(program.Path(QStringLiteral("Dialogs")));
    // Written by hand, since the first page got no list to save. Its single line differs from the
    // server's four, so the tile count tells which source was used.
    ASSERT_TRUE(SaveWholeFile(Dialogs(DialogListCacheName), DialogListCacheBytes(QStringLiteral("A\\Cached\\d1.ksd"))));
    Open();
    ASSERT_TRUE(WaitTiles());
    ASSERT_EQ(page->Items().size(), 1u);
    EXPECT_EQ(page->Items()[0]->Title(), QStringLiteral("Cached"));
    page->OpenTile(page->Items()[0]);
    ASSERT_TRUE(WaitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages[0], QStringLiteral("Bạn đang không kết nối internet!"));
    EXPECT_FALSE(ChildOf<QWidget>(*page, "panDownload")->isVisible());

    // Online again, RELOAD fetches the list.
    server.SetOffline(false);
    page->FetchList();
    // The cached list already counts as loaded, so the wait is for the tile count to go from 1 to
    // 4.
    ASSERT_TRUE(WaitUntil([&] { return page->Items().size() == 4u; }));
}

// A reply that is not a proper list must neither build tiles nor replace the cache. One bad line
// spoils it all, so Fresh is not shown. Unlike when offline, the error appears although a cache
// exists.
TEST_F(SpeakMore, ALyingListLeavesTheCacheAsItWas)
{
    struct Case {
        const char* name;
        QByteArray body;
        TContentServer::EKind kind;
    };
    const Case cases[] = {
        { "an error page sent with 200", QByteArray("<html><body>Service unavailable</body></html>\r\n"), TContentServer::EKind::Length },
        { "a good line and an error page", QByteArray("A\\Fresh\\d1.ksd\r\n<p>502 Bad Gateway</p>\r\n"), TContentServer::EKind::Length },
        { "no line at all", QByteArray("\r\n"), TContentServer::EKind::Length },
        { "no length and no end", QByteArray(), TContentServer::EKind::Endless },
    };
    QDir().mkpath(program.Path(QStringLiteral("Dialogs")));
    const QByteArray cached = DialogListCacheBytes(QStringLiteral("A\\Cached\\d1.ksd"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one program, and list text left in its run state would be used instead
        // of a new request. The cache is rewritten too, so no round depends on what the one before
        // left.
        program.Context.Entry<TDialogListRunState>().Text.clear();
        ASSERT_TRUE(SaveWholeFile(Dialogs(DialogListCacheName), cached));
        server.Put("Speaking/Dialogs.list", c.body, c.kind);
        Open();
        ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(*page, "layoutError")->isVisible(); }));
        EXPECT_FALSE(page->ListLoaded());
        QFile cache(Dialogs(DialogListCacheName));
        ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
        EXPECT_EQ(cache.readAll(), cached);
        page.reset();
    }
}

TEST_F(SpeakMore, APageFreedDuringItsDownloadsIsNotReached)
{
    Open();
    ASSERT_TRUE(WaitTiles());
    server.FHold = true;
    page->OpenTile(page->Items()[0]);
    ASSERT_TRUE(WaitUntil([&] { return page->Downloading(); }));
    page.reset();
    server.FHold = false;
    // Replies released after the page is gone need running events to arrive. The sleeps alone take
    // at least 100 ms before the missing file is taken as proof.
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    EXPECT_FALSE(QFileInfo::exists(Dialogs(QStringLiteral("d1.ksd"))));
}

} // namespace

#include "KillSupport.h"

namespace {

// The first function saves the old list, the second tries to save the new one, and the third loads
// what a kill left behind. That may be either list whole, but not a mixture or an empty text.
TEST(SpeakMoreKill, AKillAtEachStepOfTheCacheLeavesTheOldListOrTheNew)
{
    TSpeakProgram program;
    const QString before = QStringLiteral("A\\Old\\old.ksd");
    const QString after = QStringLiteral("AE\\New\\new.ksd\r\nE\\Two\\two.ksd");
    const int kills = WalkKills([&] { ASSERT_TRUE(SaveDialogListCache(program.Context, before)); },
        [&](const TConfirm& confirm) {
            // Confirmed only after the save reports success. A kill between the two leaves the new
            // list in place unconfirmed, so the check must then accept either text.
            if (SaveDialogListCache(program.Context, after))
                confirm(1);
        },
        [&](const TKillRun& run) {
            const QString text = LoadDialogListCache(program.Context);
            EXPECT_TRUE(text == before || text == after) << text.toStdString();
            if (run.Confirmed == 1)
                EXPECT_EQ(text, after);
        });
    EXPECT_GT(kills, 1);
}

} // namespace
