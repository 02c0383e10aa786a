/*
 * Tests the single book tile: how it reads a catalogue line or a book on disk, how tiles compare,
 * and how thumbnails, covers and introductions arrive. The server tests share one tile for the
 * file Fox with index 3, whose callback counts the finished thumbnails. A test puts data on the
 * server or into the books folder, starts a download and lets events run until the count goes up.
 * A failed download raises its callback too, while a stopped one raises none, and a shelf that
 * waits for its tiles depends on that difference.
 */
#include "DownloadTestSupport.h"
#include "ReadingTestSupport.h"
#include "ChildOf.h"

#include "modules/reading/ReadingBookItem.h"
#include "richtext/view/DocumentView.h"

#include <QDateTime>
#include <QImageReader>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

const QString kBase = QStringLiteral("Books/");

// Asks for the address at each call, after the test has made its server, and not during static
// initialization as happens with kBase.
QString BaseUrl()
{
    return GetServerUrl(kBase);
}

TEST(BookTile, ThumbnailsFitIntoAHundredByAHundredAndFifty)
{
    struct Case {
        QSize cover;
        QSize thumbnail;
    };
    // The smaller of the two ratios decides. For 400 x 300 they are 100 / 400 = 0.25 and 150 / 300
    // = 0.5, which gives 100 x 75. Small covers grow, 50 x 50 by 2. For 3000 x 1 the height would
    // fall to 0.03 and is kept at 1, and a cover without width gives no size.
    const Case cases[] = {
        { { 400, 300 }, { 100, 75 } },
        { { 300, 600 }, { 75, 150 } },
        { { 200, 300 }, { 100, 150 } },
        { { 50, 50 }, { 100, 100 } },
        { { 3000, 1 }, { 100, 1 } },
        { { 0, 10 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cover.width() << " x " << c.cover.height());
        EXPECT_EQ(ThumbnailSize(c.cover), c.thumbnail);
    }
}

TEST(BookTile, TilesSortByIdTitleOrTime)
{
    TTestScreenContext context;
    QWidget form;
    auto tile = [&](int id, const QString& title, const QDateTime& time) {
        auto* t = new TReadingBookItem(&form, context);
        t->SetServerInfo(title + QStringLiteral("\\N\\f\\1 KB"), id, nullptr);
        t->SetBookID(id);
        t->SetCreatedTime(time);
        return t;
    };
    const QDateTime t0(QDate(2024, 5, 1), QTime(9, 0, 0));
    std::vector<TReadingBookItem*> tiles { tile(10, u"banana"_qs, t0.addDays(1)), tile(9, u"Cherry"_qs, t0),
        tile(2, u"apple"_qs, t0.addSecs(3600)) };
    const auto order = [&](int kind) {
        std::vector<TReadingBookItem*> sorted = tiles;
        // The sort is stable, so tiles that compare as equal would keep the order they have in the
        // vector.
        std::stable_sort(sorted.begin(), sorted.end(), TBookCompare(kind));
        std::vector<int> ids;
        for (auto* t : sorted)
            ids.push_back(t->BookID());
        return ids;
    };
    // Book IDs compare as eight-digit texts, so 9 comes before 10.
    EXPECT_EQ(order(0), (std::vector<int> { 2, 9, 10 }));
    // Titles compare without regard to case. By character codes the capital C of Cherry (9) would
    // come before apple (2) and banana (10).
    EXPECT_EQ(order(2), (std::vector<int> { 2, 10, 9 }));
    // By time: Cherry at 9:00, apple an hour later, banana on the next day.
    EXPECT_EQ(order(1), (std::vector<int> { 9, 2, 10 }));
    // With the year first and each part padded with zeros, the order of these texts is also the
    // order of the times.
    EXPECT_EQ(tiles[1]->CreatedTime(), u"20240501 09:00:00"_qs);
}

TEST(BookTile, ADeviceTileMakesItsThumbnailFromTheCover)
{
    TReadingProgram program;
    const QString path = program.Books() + QStringLiteral("Wide.oda");
    ASSERT_TRUE(WriteSimpleBook(path, u"Wide cover"_qs, false, QSize(400, 300)));
    QWidget form;
    // Its pixels are never set. The checks below compare addresses, to see that the tile hands
    // back this very image as long as it has no thumbnail.
    const QImage fallback(10, 10, QImage::Format_ARGB32_Premultiplied);
    auto* tile = new TReadingBookItem(&form, program.Context);
    tile->SetHardDiskInfo(path, false, 4, &fallback);
    EXPECT_EQ(tile->Title(), u"Wide cover"_qs);
    EXPECT_EQ(ChildOf<QLabel>(*tile, "lbTitle2")->toolTip(), u"WIDE COVER"_qs);
    // The brackets stay empty because a tile made from a file gets no size text; the catalogue
    // line is what supplies one.
    EXPECT_EQ(ChildOf<QLabel>(*tile, "lbInfo")->text(), u"Normal Book ()"_qs);
    EXPECT_TRUE(ChildOf<QLabel>(*tile, "lbTitle")->text().isEmpty());
    EXPECT_EQ(tile->Cover(), &fallback);
    // No tile has index -1, so done tells both whether the callback came and with which index.
    int done = -1;
    tile->OnThumbnailDone = [&](TReadingBookItem*, int index) { done = index; };
    tile->LoadCover();
    EXPECT_EQ(done, -1) << "made on a later turn";
    ASSERT_TRUE(WaitUntil([&] { return done >= 0; }));
    EXPECT_EQ(done, 4);
    ASSERT_TRUE(tile->HasThumbnail());
    // The cover of 400 x 300 is scaled by 0.25, as in the size test above.
    EXPECT_EQ(tile->Cover()->size(), QSize(100, 75));

    SCOPED_TRACE("a table that does not open");
    auto* broken = new TReadingBookItem(&form, program.Context);
    // There is no such file. The kind of book comes from the argument and not from the table, so
    // the tile still says Audio Book while its title is empty.
    broken->SetHardDiskInfo(program.Books() + QStringLiteral("Gone.oda"), true, 0, &fallback);
    EXPECT_TRUE(broken->Title().isEmpty());
    EXPECT_EQ(ChildOf<QLabel>(*broken, "lbInfo")->text(), u"Audio Book ()"_qs);
    EXPECT_TRUE(broken->GetJPEGCover().isNull());
    EXPECT_EQ(broken->Cover(), &fallback);
}

// Keeps the first half of the bytes, so the picture's header is still there and a check of the
// header alone would accept the rest.
QByteArray Half(const QByteArray& bytes) { return bytes.left(bytes.size() / 2); }

struct ServerTile : ::testing::Test {
    TReadingProgram Program;
    TContentServer Server;
    QWidget Form;
    TReadingBookItem* Tile { new TReadingBookItem(&Form, Program.Context) };
    int Done { 0 };

    void SetUp() override
    {
        Tile->SetServerInfo(u"The Fox\\A\\Fox\\22 KB"_qs, 3, nullptr);
        // The index given with the line must come back with the callback; a caller with many tiles
        // tells by it which one is done.
        Tile->OnThumbnailDone = [this](TReadingBookItem*, int index) {
            EXPECT_EQ(index, 3);
            ++Done;
        };
    }
};

TEST_F(ServerTile, TakesTheLineApart)
{
    EXPECT_EQ(Tile->Title(), u"The Fox"_qs);
    EXPECT_TRUE(Tile->HasAudio());
    EXPECT_EQ(Tile->FileName(), u"Fox"_qs);
    EXPECT_EQ(ChildOf<QLabel>(*Tile, "lbTitle")->text(), u"THE FOX"_qs);
    EXPECT_EQ(ChildOf<QLabel>(*Tile, "lbInfo")->text(), u"Audio Book (22 KB)"_qs);
    EXPECT_EQ(Tile->BookStyle(), u"Audio Book"_qs);
}

TEST_F(ServerTile, AStoredThumbnailServesAtOnce)
{
    ASSERT_TRUE(WriteAll(Program.Books() + QStringLiteral("Fox_tb.jpg"), JpegOf(QSize(100, 150), Qt::red)));
    Tile->DownloadThumbnail(BaseUrl());
    // No wait comes before this check: with a stored picture the callback is raised inside
    // DownloadThumbnail itself.
    EXPECT_EQ(Done, 1);
    EXPECT_TRUE(Tile->HasThumbnail());
    EXPECT_EQ(Server.Gets("Books/Fox_tb.jpg"), 0);
    // The title moves under the cover.
    EXPECT_EQ(ChildOf<QLabel>(*Tile, "lbTitle")->geometry(), QRect(0, 200 - 64, 150, 64));
}

TEST_F(ServerTile, AStoredHalfThumbnailIsFetchedAgain)
{
    ASSERT_TRUE(WriteAll(Program.Books() + QStringLiteral("Fox_tb.jpg"), Half(JpegOf(QSize(300, 450), Qt::red, true))));
    const QByteArray jpeg = JpegOf(QSize(100, 150), Qt::blue);
    Server.Put("Books/Fox_tb.jpg", jpeg);
    Tile->DownloadThumbnail(BaseUrl());
    ASSERT_TRUE(WaitUntil([&] { return Done == 1; }));
    EXPECT_TRUE(Tile->HasThumbnail());
    EXPECT_EQ(Server.Gets("Books/Fox_tb.jpg"), 1);
    // The callback may come before the file is written, so the file gets a wait of its own. Its
    // new bytes must replace the broken half.
    EXPECT_TRUE(WaitUntil([&] { return ReadAll(Program.Books() + QStringLiteral("Fox_tb.jpg")) == jpeg; }));
}

TEST_F(ServerTile, ADownloadedThumbnailIsKeptAsItCame)
{
    const QByteArray jpeg = JpegOf(QSize(100, 150), Qt::blue);
    Server.Put("Books/Fox_tb.jpg", jpeg);
    Tile->DownloadThumbnail(BaseUrl());
    EXPECT_TRUE(Tile->Downloading());
    ASSERT_TRUE(WaitUntil([&] { return Done == 1; }));
    EXPECT_TRUE(Tile->HasThumbnail());
    EXPECT_TRUE(WaitUntil([&] { return ReadAll(Program.Books() + QStringLiteral("Fox_tb.jpg")) == jpeg; }));

    SCOPED_TRACE("a second call has the cover already");
    // The tile has its cover, so the callback comes at once and Done goes from 1 to 2 without
    // another request. A caller can count on an answer to each call.
    Tile->DownloadThumbnail(BaseUrl());
    EXPECT_EQ(Done, 2);
    EXPECT_EQ(Server.Gets("Books/Fox_tb.jpg"), 1);
}

TEST_F(ServerTile, AThumbnailThatFailsLeavesTheDefaultCover)
{
    struct Case {
        const char* name;
        QByteArray data;
        TContentServer::EKind kind;
    };
    const Case cases[] = {
        { "no picture", QByteArray("<html>not found</html>"), TContentServer::EKind::Length },
        { "a picture claiming a poster's size", HugePng(), TContentServer::EKind::Length },
        { "a picture shorter than announced", JpegOf(QSize(100, 150), Qt::green), TContentServer::EKind::Mismatch },
        { "a picture cut short", JpegOf(QSize(300, 450), Qt::green, true), TContentServer::EKind::Cut },
        // Its upper half decodes; the length announced is the half's own.
        { "half a picture announced at its size", Half(JpegOf(QSize(300, 450), Qt::green, true)), TContentServer::EKind::Length },
        { "no length and no end", QByteArray(), TContentServer::EKind::Endless },
    };
    {
        // Proves that the sample is what the case claims. Decoded at 4 bytes a pixel, 40000 x
        // 40000 would take 6.4 GB, so the tile has to judge the size before it decodes.
        QBuffer huge;
        huge.setData(HugePng());
        ASSERT_EQ(QImageReader(&huge).size(), QSize(40000, 40000)) << "the header says so";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server.Put("Books/Fox_tb.jpg", c.data, c.kind);
        // One tile serves all the cases and Done keeps growing, so each case counts from where the
        // last one stopped.
        const int before = Done;
        Tile->DownloadThumbnail(BaseUrl());
        ASSERT_TRUE(WaitUntil([&] { return Done == before + 1; }));
        // Leaves 100 ms for a file that might be written after the callback.
        WaitUntil([] { return false; }, 100);
        // The next case relies on this as well: a tile with a thumbnail would answer at once and
        // fetch nothing.
        EXPECT_FALSE(Tile->HasThumbnail());
        EXPECT_FALSE(QFile::exists(Program.Books() + QStringLiteral("Fox_tb.jpg")));
    }
}

TEST_F(ServerTile, StoppedDownloadsRaiseNothing)
{
    Server.Put("Books/Fox_tb.jpg", JpegOf(QSize(100, 150), Qt::blue));
    Server.Put("Books/Fox.jpg", JpegOf(QSize(300, 400), Qt::blue));
    Server.FHold = true;
    int covers = 0;
    Tile->OnFinishCover = [&](TReadingBookItem*, const QByteArray&) { ++covers; };
    Tile->DownloadThumbnail(BaseUrl());
    Tile->DownloadCover(BaseUrl());
    // Both requests must have reached the server before the stop, so that it meets running
    // downloads and not ones still to be sent.
    ASSERT_TRUE(WaitUntil([&] { return Server.Gets("Books/Fox_tb.jpg") == 1 && Server.Gets("Books/Fox.jpg") == 1; }));
    Tile->StopDownloading();
    EXPECT_FALSE(Tile->Downloading());
    Server.FHold = false;
    // The replies are free to go now. The pause gives a late one the time to raise a callback,
    // which would show in the counts.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(Done, 0);
    EXPECT_EQ(covers, 0);
    EXPECT_FALSE(Tile->HasThumbnail());
}

TEST_F(ServerTile, FetchesTheIntroductionAndTheCover)
{
    Server.Put("Books/Fox.pfd", DocumentStream({ u"A fox and a crow."_qs }));
    const QByteArray cover = JpegOf(QSize(300, 400), Qt::darkGreen);
    Server.Put("Books/Fox.jpg", cover);
    TDocumentView view(&Form);
    bool intro = false;
    QByteArray arrived;
    Tile->OnFinishIntro = [&](TReadingBookItem*) { intro = true; };
    Tile->OnFinishCover = [&](TReadingBookItem*, const QByteArray& data) { arrived = data; };
    Tile->DownloadIntroduction(BaseUrl(), &view);
    Tile->DownloadCover(BaseUrl());
    // The two downloads are independent, so the wait ends when both have come, in whatever order.
    ASSERT_TRUE(WaitUntil([&] { return intro && !arrived.isEmpty(); }));
    EXPECT_TRUE(ViewText(view).contains(u"A fox and a crow."_qs));
    EXPECT_EQ(arrived, cover);
}

TEST(BookTile, ACatalogueFileThatCouldLeaveTheFolderFetchesNothing)
{
    TReadingProgram program;
    TContentServer server;
    QWidget form;
    // The names try a parent folder, a hidden file, a drive letter and a control character. Each
    // is dropped when the line is read, while the title stays, so the tile is shown but has
    // nothing to fetch.
    for (const QString& file : { u"../../evil"_qs, u".hidden"_qs, u"C:evil"_qs, u"ev\u0007il"_qs }) {
        SCOPED_TRACE(qPrintable(file));
        auto* tile = new TReadingBookItem(&form, program.Context);
        tile->SetServerInfo(u"Evil\\N\\"_qs + file + u"\\1 KB"_qs, 0, nullptr);
        EXPECT_TRUE(tile->FileName().isEmpty());
        EXPECT_EQ(tile->Title(), u"Evil"_qs);
        int done = 0, intro = 0, covers = 0;
        tile->OnThumbnailDone = [&](TReadingBookItem*, int) { ++done; };
        tile->OnFinishIntro = [&](TReadingBookItem*) { ++intro; };
        // An empty reply adds 1 and one with data adds 100, so a sum of 1 means exactly one
        // callback, and that without data.
        tile->OnFinishCover = [&](TReadingBookItem*, const QByteArray& data) { covers += data.isEmpty() ? 1 : 100; };
        tile->DownloadThumbnail(BaseUrl());
        tile->DownloadIntroduction(BaseUrl(), nullptr);
        tile->DownloadCover(BaseUrl());
        // The callbacks may come on a later turn. The result of the wait is not used, because the
        // counts below say which one is absent.
        WaitUntil([&] { return done && intro && covers; }, 3000);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(intro, 1);
        EXPECT_EQ(covers, 1);
    }
    // The path ../../evil, with its dots resolved, would have ended up at this name on the server.
    EXPECT_EQ(server.Gets("evil_tb.jpg"), 0);
    EXPECT_EQ(QDir(program.Books()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
