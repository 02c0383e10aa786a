/*
 * Drives a bookshelf widget against a test content server and the program's books folder, checking
 * which tiles a catalogue yields, where they lie, how they sort and what is shown when the server
 * fails. The fixture shows a form with one shelf in it; a typical test puts a catalogue on the
 * server, fills the shelf, lets events run until fetching has ended and then looks at the tiles.
 * Thumbnails begin to load after the catalogue, so many tests wait a second time before they end.
 * The view style lies in the context that shelves share, not in the single shelf.
 */
#include "DownloadTestSupport.h"
#include "ReadingTestSupport.h"
#include "ChildOf.h"

#include "modules/reading/BookCatalogue.h"
#include "modules/reading/BookScrollBox.h"
#include "modules/reading/BookshelfFrm.h"
#include "modules/reading/ReadingBookItem.h"
#include "controls/DexButton.h"
#include "shell/SplashParts.h"
#include "foundation/PathAlias.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Makes n lines of four fields parted by backslashes: title, N for a book without sound, file name
// and size. Catalogue(2) gives "Book 0\N\B0\0 KB" and "Book 1\N\B1\1 KB", each closed by CR LF.
// The third field names the pictures too: B1 leads to Books/B1_tb.jpg.
QByteArray Catalogue(int n)
{
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("Book %1\\N\\B%1\\%1 KB\r\n").arg(i).toLatin1();
    return text;
}

struct Shelf : ::testing::Test {
    // Members are destroyed in reverse order, so the form, and the shelf it owns, go while the
    // server and the program's context still exist.
    TReadingProgram Program;
    TContentServer Server;
    QWidget Form;
    TBookshelfFrm* Frm { new TBookshelfFrm(&Form, Program.Context) };
    const QImage DefaultCover { QSize(180, 240), QImage::Format_ARGB32_Premultiplied };

    void SetUp() override
    {
        Form.resize(700, 600);
        Frm->setGeometry(0, 0, 700, 600);
        Form.show();
        Frm->SetDefaultCover(&DefaultCover);
        Frm->SetViewStyle(0);
    }
    void TearDown() override { Frm->SetViewStyle(0); }

    QStringList Titles() const
    {
        QStringList titles;
        for (int i = 0; i < Frm->BookCount(); ++i)
            titles << Frm->Book(i)->Title();
        return titles;
    }
    // A failed ASSERT leaves just this helper: the test is marked as failed, but its next lines
    // still run.
    void WaitForThumbnails() { ASSERT_TRUE(WaitUntil([&] { return Frm->WaitingThumbnails() == 0; })); }
};

// Fills the shelf from the server and waits for the catalogue, which the connection test
// before it delays.
void Fill(TBookshelfFrm* shelf)
{
    // A shelf that has tiles already sends no request, so the wait below then ends at once.
    shelf->GetBooksOnServer();
    ASSERT_TRUE(WaitUntil([&] { return !shelf->Fetching(); }));
}

TEST_F(Shelf, OneTileForEachLineThatIsNotBlank)
{
    Server.Put("Books/Books.list", QByteArray("First\\N\\F\\1 KB\r\n   \r\nThird\\A\\T\\2 KB"));
    Fill(Frm);
    ASSERT_EQ(Frm->BookCount(), 2);
    EXPECT_EQ(Frm->Book(0)->objectName(), u"bookitem_000"_qs);
    // The blank second line makes no tile but still counts as a line. The third line therefore
    // gives the object name its 002 and BookIndex its 2, while BookID numbers the tiles and is 1.
    EXPECT_EQ(Frm->Book(1)->objectName(), u"bookitem_002"_qs);
    EXPECT_EQ(Frm->Book(0)->BookID(), 0);
    EXPECT_EQ(Frm->Book(1)->BookID(), 1);
    EXPECT_EQ(Frm->Book(1)->BookIndex(), 2);
    EXPECT_TRUE(Frm->OnServer());
    EXPECT_TRUE(ChildOf<TActivityIndicator>(*Frm, "aniWaiting")->isHidden());
    // The catalogue is kept for an offline visit.
    EXPECT_EQ(*ReadCatalogueCache(Program.Books()), u"First\\N\\F\\1 KB\r\n   \r\nThird\\A\\T\\2 KB"_qs);

    SCOPED_TRACE("a shelf with tiles is not filled again");
    Fill(Frm);
    EXPECT_EQ(Server.Gets("Books/Books.list"), 1);
    WaitForThumbnails();
}

TEST_F(Shelf, TheGridSpreadsItsColumnsOverTheWidth)
{
    Server.Put("Books/Books.list", Catalogue(5));
    Fill(Frm);
    ASSERT_EQ(Frm->BookCount(), 5);
    // 700 units: four columns 175 apart, each tile centred in its column.
    EXPECT_EQ(Frm->Book(0)->BoundsRect(), QRectF(12.5, 8, 150, 220));
    // The last column starts at 3 * 175 = 525, and a tile of 150 leaves (175 - 150) / 2 = 12.5 at
    // its side, hence 537.5. The fifth tile opens the second row at 8 + 220 + 16 = 244.
    EXPECT_EQ(Frm->Book(3)->BoundsRect(), QRectF(537.5, 8, 150, 220));
    EXPECT_EQ(Frm->Book(4)->BoundsRect(), QRectF(12.5, 244, 150, 220));

    Frm->resize(100, 600);
    // A shelf narrower than a tile keeps one column, so the second book is already in the second
    // row. Centring gives (100 - 150) / 2 = -25: the tile sticks out equally on both sides.
    EXPECT_EQ(Frm->Book(1)->BoundsRect(), QRectF(-25, 244, 150, 220));

    Frm->resize(400, 300);
    Frm->SetViewStyle(1);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Rows of the list take the full width and follow without a gap: the fifth runs from 176
        // to 220, which is also the content's height.
        EXPECT_EQ(Frm->Book(i)->BoundsRect(), QRectF(0, 44 * i, 400, 44));
        EXPECT_EQ(Frm->Book(i)->ViewStyle(), 1);
        EXPECT_TRUE(ChildOf<QLabel>(*Frm->Book(i), "lbTitle")->isHidden());
    }
    EXPECT_EQ(ChildOf<TBookScrollBox>(*Frm, "ListBooks")->ContentHeight(), 5 * 44);
    Frm->SetViewStyle(0);
    WaitForThumbnails();
}

TEST_F(Shelf, EveryShelfOnAContextSharesItsViewStyleAndANewContextStartsWithCovers)
{
    Frm->SetViewStyle(1);
    TBookshelfFrm second(&Form, Program.Context);
    EXPECT_EQ(second.ViewStyle(), 1);
    second.SetViewStyle(0);
    EXPECT_EQ(Frm->ViewStyle(), 0);
    // The old context is left at 1, so the 0 read below can come just from the new context,
    // although both are built on the same data.
    Frm->SetViewStyle(1);
    TTestScreenContext next(Program.Data.get());
    TBookshelfFrm fresh(&Form, next);
    EXPECT_EQ(fresh.ViewStyle(), 0);
}

TEST_F(Shelf, TheListViewPausesTheThumbnails)
{
    Server.Put("Books/Books.list", Catalogue(3));
    for (int i = 0; i < 3; ++i)
        Server.Put(QStringLiteral("Books/B%1_tb.jpg").arg(i).toStdString(), JpegOf(QSize(100, 150), Qt::red));
    // The thumbnails start on a timer of 10 ms once the catalogue has come: they are held.
    Frm->GetBooksOnServer();
    // The single = is an assignment and yields true. It sets the hold in the same check that finds
    // the fetch ended, so no further wait lies between the two in which a thumbnail could be
    // answered.
    ASSERT_TRUE(WaitUntil([&] { return !Frm->Fetching() && (Server.FHold = true); }));
    ASSERT_TRUE(WaitUntil([&] { return Server.Gets("Books/B0_tb.jpg") == 1; }));
    // The style changes while the first thumbnail is under way. That one may still finish, but the
    // next in the queue must not start.
    Frm->SetViewStyle(1);
    Server.FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return Frm->Book(0)->HasThumbnail(); }));
    // The condition is never true, so this is a plain pause of 200 ms in which a wrong request for
    // B1 would reach the server.
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(Server.Gets("Books/B1_tb.jpg"), 0);
    EXPECT_EQ(Frm->WaitingThumbnails(), 2);

    Frm->SetViewStyle(0);
    WaitForThumbnails();
    EXPECT_TRUE(Frm->Book(2)->HasThumbnail());
}

TEST_F(Shelf, SortingByTitleAndBackRestoresTheCatalogueOrder)
{
    Server.Put("Books/Books.list", QByteArray("cherry\\N\\c\\1\r\nApple\\N\\a\\1\r\nbanana\\N\\b\\1\r\n"));
    Fill(Frm);
    Frm->SetSortBy(2);
    EXPECT_EQ(Titles(), QStringList({ u"Apple"_qs, u"banana"_qs, u"cherry"_qs }));
    EXPECT_EQ(Frm->Book(0)->BookIndex(), 0);
    EXPECT_EQ(Frm->Book(0)->BoundsRect().topLeft(), QPointF(12.5, 8));
    Frm->SetSortBy(0);
    EXPECT_EQ(Titles(), QStringList({ u"cherry"_qs, u"Apple"_qs, u"banana"_qs }));
    // Both lookups ignore case: "APPLE" finds the title Apple, and "B" finds the file b. A title
    // that is not there gives null.
    EXPECT_EQ(Frm->BookIsInList(u"APPLE"_qs), Frm->Book(1));
    EXPECT_EQ(Frm->BookOfFile(u"B"_qs), Frm->Book(2));
    EXPECT_EQ(Frm->BookIsInList(u"pear"_qs), nullptr);
    Frm->DeleteBookOfIndex(0);
    EXPECT_EQ(Titles(), QStringList({ u"Apple"_qs, u"banana"_qs }));
    // Deleting closes the gap in the numbers, so banana moves from 2 to 1.
    EXPECT_EQ(Frm->Book(1)->BookIndex(), 1);
    WaitForThumbnails();
}

TEST_F(Shelf, WithoutTheServerTheCacheServes)
{
    ASSERT_TRUE(WriteCatalogueCache(Program.Books(), u"Cached\\N\\C\\1 KB"_qs));
    struct Case {
        const char* name;
        bool offline;
    };
    for (const Case c : { Case { "offline", true }, Case { "the catalogue missing", false } }) {
        SCOPED_TRACE(c.name);
        QWidget form;
        // Each case needs a new shelf, since one that has tiles would not ask the server again.
        auto* shelf = new TBookshelfFrm(&form, Program.Context);
        Server.SetOffline(c.offline);
        Fill(shelf);
        ASSERT_EQ(shelf->BookCount(), 1);
        EXPECT_EQ(shelf->Book(0)->Title(), u"Cached"_qs);
        EXPECT_TRUE(ChildOf<QWidget>(*shelf, "ltServerError")->isHidden());
        WaitUntil([&] { return shelf->WaitingThumbnails() == 0; });
    }
    // Two fills make one request: the offline one adds nothing to the server's count.
    EXPECT_EQ(Server.Gets("Books/Books.list"), 1);
}

TEST_F(Shelf, ALyingCatalogueLeavesTheCacheAsItWas)
{
    const QString cached = u"Cached\\N\\C\\1 KB"_qs;
    struct Case {
        const char* name;
        QByteArray body;
        TContentServer::EKind kind;
    };
    // One bad line spoils the whole catalogue: the second case holds a good line for Book 0, yet
    // the shelf must show the cached book. In the last case the reply never ends by itself, so the
    // shelf has to give it up.
    const Case cases[] = {
        { "an error page sent with 200", QByteArray("<html><body>Service unavailable</body></html>\r\n"), TContentServer::EKind::Length },
        { "a good line and an error page", Catalogue(1) + "<p>502 Bad Gateway</p>\r\n", TContentServer::EKind::Length },
        { "a line of too few fields", QByteArray("Just a title\r\n"), TContentServer::EKind::Length },
        { "no line at all", QByteArray(" \r\n"), TContentServer::EKind::Length },
        { "no length and no end", QByteArray(), TContentServer::EKind::Endless },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cache is written anew for each case, so damage done in one cannot show up in the
        // next.
        ASSERT_TRUE(WriteCatalogueCache(Program.Books(), cached));
        Server.Put("Books/Books.list", c.body, c.kind);
        QWidget form;
        auto* shelf = new TBookshelfFrm(&form, Program.Context);
        Fill(shelf);
        ASSERT_EQ(shelf->BookCount(), 1);
        EXPECT_EQ(shelf->Book(0)->Title(), u"Cached"_qs);
        EXPECT_EQ(*ReadCatalogueCache(Program.Books()), cached);
        WaitUntil([&] { return shelf->WaitingThumbnails() == 0; });
    }
}

TEST_F(Shelf, TheWindowStaysLiveWhileTheCatalogueComesSlowly)
{
    Server.Put("Books/Books.list", Catalogue(2), TContentServer::EKind::Slow);
    Frm->GetBooksOnServer();
    ASSERT_TRUE(WaitUntil([&] { return Server.Gets("Books/Books.list") == 1; }));
    // The GUI thread goes on with its events while the reply is under way.
    bool handled = false;
    // A timer of 0 ms fires just when the event loop gets a turn, so a fetch that blocked the GUI
    // thread would leave handled false.
    QTimer::singleShot(0, &Form, [&] { handled = true; });
    ASSERT_TRUE(WaitUntil([&] { return handled; }, 2000));
    // Without this check the timer might have run after the reply was complete, which would prove
    // nothing.
    EXPECT_TRUE(Frm->Fetching());
    ASSERT_TRUE(WaitUntil([&] { return !Frm->Fetching(); }));
}

TEST_F(Shelf, NoServerAndNoCacheShowsTheErrorLayerUntilRetry)
{
    Server.SetOffline(true);
    Form.show();
    Fill(Frm);
    EXPECT_EQ(Frm->BookCount(), 0);
    // isVisible needs the form to be on screen as well, while isHidden tells just of the widget's
    // own state.
    EXPECT_TRUE(ChildOf<QWidget>(*Frm, "ltServerError")->isVisible());
    EXPECT_TRUE(ChildOf<TBookScrollBox>(*Frm, "ListBooks")->isHidden());
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbError")->text(), u"Cannot access server!"_qs);
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "Label4")->text(), u"(Bạn cần kết nối internet để tải sách)"_qs);
    SaveShot(Frm->grab().toImage(), QStringLiteral("shelf-error-%1x").arg(ExpectedScale()));

    Server.SetOffline(false);
    Server.Put("Books/Books.list", Catalogue(2));
    // The button has to start the fetch by itself; no call to Fill helps here.
    QTest::mouseClick(ChildOf<TDexButton>(*Frm, "cmdRetry"), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(WaitUntil([&] { return !Frm->Fetching(); }));
    EXPECT_EQ(Frm->BookCount(), 2);
    EXPECT_TRUE(ChildOf<QWidget>(*Frm, "ltServerError")->isHidden());
    EXPECT_TRUE(ChildOf<TBookScrollBox>(*Frm, "ListBooks")->isVisible());
    WaitForThumbnails();
}

TEST_F(Shelf, AnEmptyAnswerLeavesTheShelfEmptyAndIsAskedAgain)
{
    Server.Put("Books/Books.list", QByteArray());
    Fill(Frm);
    EXPECT_EQ(Frm->BookCount(), 0);
    // An empty reply must not become the cache, or a later offline visit would find a catalogue
    // without books.
    EXPECT_FALSE(QFile::exists(Program.Books() + CatalogueCacheName));
    Server.Put("Books/Books.list", Catalogue(1));
    Fill(Frm);
    EXPECT_EQ(Frm->BookCount(), 1);
    WaitForThumbnails();
}

TEST_F(Shelf, ATapShowsTheTileAndADragDoesNot)
{
    Server.Put("Books/Books.list", Catalogue(6));
    Fill(Frm);
    ASSERT_TRUE(ShowAndActivate(&Form));
    TReadingBookItem* shown = nullptr;
    bool onServer = false;
    Frm->OnShowPreview = [&](TBookshelfFrm*, TReadingBookItem* book, bool server) {
        shown = book;
        onServer = server;
    };
    QWidget* content = ChildOf<TBookScrollBox>(*Frm, "ListBooks")->Content();
    // Book 5 is in the second row and column, so its centre is x = 175 + 12.5 + 75 = 262.5 and y =
    // 244 + 110 = 354, counted in the content widget.
    const QPoint fifth = Frm->Book(5)->BoundsRect().center().toPoint();
    QTest::mouseClick(content, Qt::LeftButton, {}, fifth);
    EXPECT_EQ(shown, Frm->Book(5));
    EXPECT_TRUE(onServer);
    EXPECT_EQ(Frm->CurrentItem(), Frm->Book(5));

    // Cleared first, or the tile of the click above would pass for one shown by the drag.
    shown = nullptr;
    QTest::mousePress(content, Qt::LeftButton, {}, fifth);
    QTest::mouseMove(content, fifth + QPoint(0, 60));
    QTest::mouseRelease(content, Qt::LeftButton, {}, fifth + QPoint(0, 60));
    EXPECT_EQ(shown, nullptr);

    SCOPED_TRACE("a scrolled shelf: the point counts from the top of the content");
    Form.resize(700, 300);
    Frm->resize(700, 300);
    ChildOf<TBookScrollBox>(*Frm, "ListBooks")->SetViewportY(150);
    EXPECT_EQ(content->y(), -150);
    // The point stays in the content's coordinates: the centre of Book 4 is at y = 354 and appears
    // 354 - 150 = 204 below the top of the view.
    QTest::mouseClick(content, Qt::LeftButton, {}, Frm->Book(4)->BoundsRect().center().toPoint());
    EXPECT_EQ(shown, Frm->Book(4));
    WaitForThumbnails();
}

TEST_F(Shelf, TheBooksOfAFolderComeInTheOrderOfTheirTimes)
{
    const QDateTime t0(QDate(2024, 1, 1), QTime(8, 0));
    const struct {
        const char* file;
        int minutes;
    } books[] = { { "Later.oda", 30 }, { "Earlier.ODA", 10 } };
    for (const auto& b : books) {
        const QString path = Program.Books() + QLatin1StringView(b.file);
        // The title is the first five letters of the file name, hence "Later" and "Earli" further
        // down.
        ASSERT_TRUE(WriteSimpleBook(path, QLatin1StringView(b.file).left(5)));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Qt sets a file's time through an open file, which is why f is opened although nothing is
        // written to it.
        ASSERT_TRUE(f.setFileTime(t0.addSecs(b.minutes * 60), QFileDevice::FileModificationTime));
    }
    // Neither of the next two files may give a tile: one has the right ending but is no table, the
    // other is a good book ending in .odf. Earlier.ODA shows that the case of the ending does not
    // matter.
    ASSERT_TRUE(WriteAll(Program.Books() + QStringLiteral("Broken.oda"), "no table"));
    ASSERT_TRUE(WriteSimpleBook(Program.Books() + QStringLiteral("Plain.odf"), u"Plain"_qs));
    Frm->GetBooksOnDevice(Program.Data->BookAlias);
    ASSERT_EQ(Frm->BookCount(), 2);
    EXPECT_FALSE(Frm->OnServer());
    // Filling from a folder switches the shelf to sort kind 1, by time: 08:10 comes before 08:30,
    // although the later book was written first.
    EXPECT_EQ(Frm->SortBy(), 1);
    EXPECT_EQ(Titles(), QStringList({ u"Earli"_qs, u"Later"_qs }));
    EXPECT_EQ(Frm->Book(0)->BookIndex(), 0);
    WaitForThumbnails();
    EXPECT_TRUE(Frm->Book(0)->HasThumbnail());
    EXPECT_TRUE(Frm->Book(1)->HasThumbnail());
}

} // namespace
