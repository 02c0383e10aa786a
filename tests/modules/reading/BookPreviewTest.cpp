/*
 * Drives the book preview form with tiles for books on the device and books on a content server,
 * and checks the picture drawn for a book. A server book is shown from its side files, and a
 * download goes into a temporary file that takes the book's name at the end. The form then calls
 * OnDownloadDone, whose handler may hand back the tile that becomes the current one. Most tests
 * here end a download in a different way and check that the old book is whole and the temporary
 * file is gone.
 */
#include "DownloadTestSupport.h"
#include "KillSupport.h"
#include "ReadingTestSupport.h"
#include "ChildOf.h"

#include "modules/reading/BookPicture.h"
#include "modules/reading/BookPreviewFrm.h"
#include "modules/reading/ReadingBookItem.h"
#include "controls/DexButton.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/view/DocumentView.h"
#include "shell/SplashParts.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sets up the program folder, the server and a shown form for each test. Members are built in the
// order they are declared, and the preview needs both Form and Program.Context, so it has to come
// after them. Form is its Qt parent and deletes it.
struct Preview : ::testing::Test {
    TReadingProgram Program;
    TContentServer Server;
    QWidget Form;
    TBookPreviewFrm* Frm { new TBookPreviewFrm(&Form, Program.Context) };
    int DoneCalls { 0 };
    QString DonePath;
    TReadingBookItem* GiveBack { nullptr };

    void SetUp() override
    {
        Form.resize(1000, 640);
        Frm->setGeometry(0, 0, 1000, 640);
        Frm->show();
        Form.show();
        // Stands in for the library: it notes the call and hands back GiveBack through the
        // reference. With GiveBack left null, the form is told that no tile was found for the new
        // book.
        Frm->OnDownloadDone = [this](TBookPreviewFrm*, const QString& path, TReadingBookItem*& current) {
            ++DoneCalls;
            DonePath = path;
            current = GiveBack;
        };
    }

    TReadingBookItem* DeviceTile(const QString& path, bool audio)
    {
        // Tiles are children of Form, which deletes them, so tests can pass them on without
        // keeping them.
        auto* tile = new TReadingBookItem(&Form, Program.Context);
        tile->SetHardDiskInfo(path, audio, 0, nullptr);
        return tile;
    }
    TReadingBookItem* ServerTile(const QString& line = u"The Fox\\N\\Fox\\22 KB"_qs)
    {
        auto* tile = new TReadingBookItem(&Form, Program.Context);
        tile->SetServerInfo(line, 0, nullptr);
        return tile;
    }
    // A book's bytes; a heavy one is large enough to break off in.
    QByteArray BookBytes(const QString& title, bool heavy = false)
    {
        // The book is made outside the books folder and removed again, so producing the bytes
        // leaves no trace that a later check could mistake for a download. A function that returns
        // a value cannot use ASSERT, hence the EXPECT.
        const QString path = Program.FDir.filePath(QStringLiteral("made.oda"));
        EXPECT_TRUE(WriteSimpleBook(path, title, false, QSize(400, 600), heavy));
        const QByteArray bytes = ReadAll(path);
        QFile::remove(path);
        return bytes;
    }
    void Download()
    {
        // Goes through the button like a user's click, so a disabled button also stops the
        // download here.
        QTest::mouseClick(ChildOf<TDexButton>(*Frm, "cmdDownload"), Qt::LeftButton, {}, QPoint(20, 20));
    }
    // Covers success and failure alike: it waits for the end of the download, not for its result.
    void WaitForDownload() { ASSERT_TRUE(WaitUntil([&] { return !Frm->Downloading(); })); }
};

TEST_F(Preview, ADeviceAudioBookShowsItsBadgeKindAndButtons)
{
    const QString audioPath = Program.Books() + QStringLiteral("Market.oda");
    const QString plainPath = Program.Books() + QStringLiteral("Plain.oda");
    // Both books have the same title, so their pictures can differ in the audio badge but not in
    // the spine.
    ASSERT_TRUE(WriteSimpleBook(audioPath, u"A day at the market"_qs, true));
    ASSERT_TRUE(WriteSimpleBook(plainPath, u"A day at the market"_qs, false));
    ASSERT_FALSE(Frm->BookTemplate().isNull());

    Frm->ShowPreview(DeviceTile(plainPath, false));
    // Keeps the plain picture by value, because the next ShowPreview makes a new one in the form.
    const QImage plain = Frm->BigBook();
    Frm->ShowPreview(DeviceTile(audioPath, true));
    const QImage audio = Frm->BigBook();
    ASSERT_EQ(audio.size(), Frm->BookTemplate().size());
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbTitle")->text(), u"A DAY AT THE MARKET"_qs);
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbBookStyle")->text(), u"AUDIO BOOK"_qs);
    EXPECT_TRUE(ChildOf<TDexButton>(*Frm, "cmdRead")->isVisible());
    EXPECT_TRUE(ChildOf<TDexButton>(*Frm, "cmdRemove")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(*Frm, "layoutDownload")->isVisible());
    EXPECT_TRUE(ViewText(*ChildOf<TDocumentView>(*Frm, "docPreview")).contains(u"The introduction of A day at the market"_qs));
    // The badge lies left of the spine, where the plain book shows the template alone.
    const QPoint badge(18 + Frm->AudioBadge().width() / 2, 369 + Frm->AudioBadge().height() / 2);
    // The middle of the badge must have changed, while the point on the cover in the next check
    // must be the same in both pictures.
    EXPECT_NE(audio.pixel(badge), plain.pixel(badge));
    EXPECT_EQ(audio.pixel(QPoint(440, 400)), plain.pixel(QPoint(440, 400)));
    SaveShot(Frm->grab().toImage(), QStringLiteral("preview-device-audio-%1x").arg(ExpectedScale()));
}

// When the first record has no text, the second is shown if its title marks it as an introduction,
// and otherwise nothing is.
TEST_F(Preview, WithoutAnIntroductionRecordTwoServesWhenItIsOne)
{
    struct Case {
        const char* name;
        QString chapter;
        bool shown;
    };
    // The title is matched without regard to case. A real first chapter must not be shown as if it
    // described the book.
    const Case cases[] = {
        { "about, in small letters", u"about this book"_qs, true },
        { "introduction", u"Introduction"_qs, true },
        { "a chapter", u"Chapter 1: The island"_qs, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Program.Books() + QStringLiteral("About.oda");
        // The first record is there but empty. The same file is written anew for each case, so the
        // preview may not keep the text of the former one.
        ASSERT_TRUE(WriteBook(path, BookFieldList(),
            { { u"About"_qs, {}, {} }, { c.chapter, DocumentStream({ u"What this book is about."_qs }), {} } }));
        Frm->ShowPreview(DeviceTile(path, false));
        EXPECT_EQ(ViewText(*ChildOf<TDocumentView>(*Frm, "docPreview")).contains(u"What this book is about."_qs), c.shown);
        // Without a cover the book is made from the default cover.
        EXPECT_FALSE(Frm->BigBook().isNull());
    }
}

TEST_F(Preview, AServerBookComesFromItsSideFiles)
{
    // The side files are named after the third field of the tile's line: "Fox" gives Fox.pfd for
    // the introduction and Fox.jpg for the cover.
    Server.Put("Books/Fox.pfd", DocumentStream({ u"A fable of a fox."_qs }));
    Server.Put("Books/Fox.jpg", JpegOf(QSize(300, 450), QColor(0xC0, 0x78, 0x2B)));
    TReadingBookItem* tile = ServerTile();
    Frm->ShowServerItemPreview(tile);
    EXPECT_TRUE(ChildOf<QWidget>(*Frm, "layoutDownload")->isVisible());
    EXPECT_FALSE(ChildOf<TDexButton>(*Frm, "cmdRead")->isVisible());
    EXPECT_FALSE(ChildOf<TDexButton>(*Frm, "cmdRemove")->isVisible());
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbSizeInfo")->text(), u"22 KB"_qs);
    EXPECT_EQ(ChildOf<QLabel>(*Frm, "lbBookStyle")->text(), u"NORMAL BOOK"_qs);
    // The two files arrive separately and in no fixed order. Both indicators must be hidden before
    // the text and the picture are checked.
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<TActivityIndicator>(*Frm, "waiterIntro")->isHidden() && ChildOf<TActivityIndicator>(*Frm, "waiterCover")->isHidden(); }));
    EXPECT_TRUE(ViewText(*ChildOf<TDocumentView>(*Frm, "docPreview")).contains(u"A fable of a fox."_qs));
    EXPECT_FALSE(Frm->BigBook().isNull());
    SaveShot(Frm->grab().toImage(), QStringLiteral("preview-server-%1x").arg(ExpectedScale()));

    SCOPED_TRACE("side files that are not what they say");
    Server.Put("Books/Fox.pfd", QByteArray("not a document stream at all"));
    // One picture is no image at all, the other an image of excessive size. Both have to end with
    // no picture, and the indicators must still stop.
    for (const QByteArray& picture : { QByteArray("not a picture"), HugePng() }) {
        Server.Put("Books/Fox.jpg", picture);
        // The same tile is shown again, so the fable and the cover from the first showing must be
        // cleared and not left standing.
        Frm->ShowServerItemPreview(tile);
        ASSERT_TRUE(WaitUntil([&] { return ChildOf<TActivityIndicator>(*Frm, "waiterIntro")->isHidden() && ChildOf<TActivityIndicator>(*Frm, "waiterCover")->isHidden(); }));
        EXPECT_FALSE(ViewText(*ChildOf<TDocumentView>(*Frm, "docPreview")).contains(u"fable"_qs));
        EXPECT_TRUE(Frm->BigBook().isNull());
    }
}

TEST_F(Preview, ADownloadedBookReplacesTheOldOne)
{
    // An old book of the same name is in place, so the download has to replace it.
    ASSERT_TRUE(WriteAll(Program.Books() + QStringLiteral("Fox.oda"), BookBytes(u"Old fox"_qs)));
    Server.Put("Books/Fox.oda", BookBytes(u"New fox"_qs));
    auto* deviceTile = new TReadingBookItem(&Form, Program.Context);
    GiveBack = deviceTile;
    Frm->ShowServerItemPreview(ServerTile());
    Download();
    // The state changes within the click itself, before the server has answered. WaitForDownload
    // depends on that, or it could return before the download began.
    EXPECT_TRUE(Frm->Downloading());
    WaitForDownload();
    EXPECT_EQ(DoneCalls, 1);
    EXPECT_EQ(DonePath, Program.Books() + QStringLiteral("Fox.oda"));
    EXPECT_EQ(CheckBookFile(Program.Context, QStringLiteral("Fox.oda")), NormalBook);
    // Reads the title back out of the stored file, which proves that the new book is there and not
    // merely that a file exists. It has no parent because it lives on the stack.
    TReadingBookItem probe(nullptr, Program.Context);
    probe.SetHardDiskInfo(DonePath, false, 0, nullptr);
    EXPECT_EQ(probe.Title(), u"New fox"_qs);
    // The temporary file has become the book, so its own name must be free again.
    EXPECT_FALSE(QFile::exists(Program.Books() + BookDownloadName));
    // The server tile has been replaced by the one the handler gave back, and that is what makes
    // the Read button appear.
    EXPECT_EQ(Frm->CurrentItem(), deviceTile);
    EXPECT_TRUE(ChildOf<TDexButton>(*Frm, "cmdRead")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(*Frm, "layoutDownloading")->isVisible());
    // The free room was asked for by the length the server announced.
    EXPECT_NEAR(Frm->BookDataSize(), double(QFileInfo(DonePath).size()) / (1024 * 1024), 1e-9);
}

// GiveBack stays null here: the download succeeds and the handler is called, but without a tile
// there is nothing to read.
TEST_F(Preview, ADownloadTheLibraryDoesNotFindShowsNoRead)
{
    Server.Put("Books/Fox.oda", BookBytes(u"Fox"_qs));
    Frm->ShowServerItemPreview(ServerTile());
    Download();
    WaitForDownload();
    EXPECT_EQ(DoneCalls, 1);
    EXPECT_FALSE(ChildOf<TDexButton>(*Frm, "cmdRead")->isVisible());
}

TEST_F(Preview, AFailedDownloadKeepsTheOldBook)
{
    const QByteArray old = BookBytes(u"Old fox"_qs);
    struct Case {
        const char* name;
        QByteArray data;
        TContentServer::EKind kind;
    };
    // The first case arrives complete but is no book, so its content has to be checked before it
    // may replace anything. The other two do not bring the length that was announced. The heavy
    // book is used for the cut one, as it is large enough to break off in.
    const Case cases[] = {
        { "an error page sent as the book", QByteArray("<html>Server busy</html>"), TContentServer::EKind::Length },
        { "less than announced", BookBytes(u"New fox"_qs), TContentServer::EKind::Mismatch },
        { "cut short", BookBytes(u"New fox"_qs, true), TContentServer::EKind::Cut },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old book is put back for each case, so one failure cannot hide behind the one before
        // it.
        ASSERT_TRUE(WriteAll(Program.Books() + QStringLiteral("Fox.oda"), old));
        Server.Put("Books/Fox.oda", c.data, c.kind);
        Frm->ShowServerItemPreview(ServerTile());
        Download();
        WaitForDownload();
        // The handler is told of finished books only, so a failure must not reach it.
        EXPECT_EQ(DoneCalls, 0);
        EXPECT_EQ(ReadAll(Program.Books() + QStringLiteral("Fox.oda")), old);
        EXPECT_FALSE(QFile::exists(Program.Books() + BookDownloadName));
        // The form goes back to offering the download, so the user can try again.
        EXPECT_TRUE(ChildOf<QWidget>(*Frm, "layoutDownload")->isVisible());
        EXPECT_FALSE(ChildOf<QWidget>(*Frm, "layoutDownloading")->isVisible());
    }
    SCOPED_TRACE("a book the server does not have");
    Server.Put("Books/Fox.oda", QByteArray());
    // Nothing was put on the server under this name. The failure must not leave an empty Owl.oda
    // behind.
    Frm->ShowServerItemPreview(ServerTile(u"Owl\\N\\Owl\\1 KB"_qs));
    Download();
    WaitForDownload();
    EXPECT_EQ(DoneCalls, 0);
    EXPECT_FALSE(QFile::exists(Program.Books() + QStringLiteral("Owl.oda")));
}

TEST_F(Preview, AKillAtAnyStepOfADownloadLeavesTheOldBookOrTheNewOne)
{
    const QByteArray old = BookBytes(u"Old fox"_qs);
    const QByteArray fresh = BookBytes(u"New fox"_qs, true);
    Server.Put("Books/Fox.oda", fresh);
    const QString book = Program.Books() + QStringLiteral("Fox.oda");
    // The old book is written afresh before a run, so the check can accept exactly two contents:
    // the old bytes or the new ones.
    const int kills = WalkKills([&] { ASSERT_TRUE(WriteAll(book, old)); },
        [&](const TConfirm& confirm) {
            Frm->ShowServerItemPreview(ServerTile());
            // Calls the handler of the button directly; the mouse has no part in this walk.
            Frm->cmdDownloadClick();
            // A finished wait is not enough, since a failed download ends as well. The call count
            // shows that the book was stored.
            if (WaitUntil([&] { return !Frm->Downloading(); }) && DoneCalls == 1)
                confirm(1);
        },
        [&](const TKillRun& run) {
            const QByteArray now = ReadAll(book);
            EXPECT_TRUE(now == old || now == fresh);
            // The done call comes after the last file step, so a run killed at a step cannot have
            // confirmed yet.
            EXPECT_EQ(run.Confirmed, 0);
        });
    EXPECT_GE(kills, 3) << "the writes and the rename were steps";
    // After the walk the new book is in place, so the download also works when nothing interrupts
    // it.
    EXPECT_EQ(ReadAll(book), fresh);
}

TEST_F(Preview, AFullDiskDuringADownloadKeepsTheOldBook)
{
    const QByteArray old = BookBytes(u"Old fox"_qs);
    const QString book = Program.Books() + QStringLiteral("Fox.oda");
    ASSERT_TRUE(WriteAll(book, old));
    Server.Put("Books/Fox.oda", BookBytes(u"New fox"_qs, true));
    Frm->ShowServerItemPreview(ServerTile());
    // Refuses the writes and lets other file steps pass, as a full disk would. It is set after the
    // old book has been written, which would otherwise fail too.
    FileStepHook = [](TFileStep step) { return step != TFileStep::Write; };
    Download();
    WaitForDownload();
    // Taken off before the checks, because the hook is global and later tests write files as well.
    FileStepHook = nullptr;
    EXPECT_EQ(DoneCalls, 0);
    EXPECT_EQ(ReadAll(book), old);
    EXPECT_FALSE(QFile::exists(Program.Books() + BookDownloadName));
    EXPECT_TRUE(ChildOf<QWidget>(*Frm, "layoutDownload")->isVisible());
}

TEST_F(Preview, BackDuringADownloadDeletesThePartialFile)
{
    Server.Put("Books/Fox.oda", BookBytes(u"Fox"_qs));
    // The server holds its answer back, which keeps the download open long enough to press Back in
    // the middle of it.
    Server.FHold = true;
    bool hidden = false;
    Frm->OnHidePreview = [&](TBookPreviewFrm*) { hidden = true; };
    Frm->ShowServerItemPreview(ServerTile());
    Download();
    ASSERT_TRUE(WaitUntil([&] { return Server.Gets("Books/Fox.oda") == 1; }));
    // Waits for the temporary file to exist. Without this the later check that it is gone could
    // pass because it had not been created yet.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(Program.Books() + BookDownloadName); }));
    EXPECT_TRUE(ChildOf<QWidget>(*Frm, "layoutDownloading")->isVisible());
    SaveShot(Frm->grab().toImage(), QStringLiteral("preview-downloading-%1x").arg(ExpectedScale()));
    QTest::mouseClick(ChildOf<TDexButton>(*Frm, "cmdHidePreview"), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(Frm->isHidden());
    // Going back ends the download at once and does not wait for the server.
    EXPECT_FALSE(Frm->Downloading());
    Server.FHold = false;
    // The condition is never true, so this lets the event loop run for the full 300. A late answer
    // would arrive in that time and must not call the handler or create a file.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(DoneCalls, 0);
    EXPECT_FALSE(QFile::exists(Program.Books() + BookDownloadName));
    EXPECT_FALSE(QFile::exists(Program.Books() + QStringLiteral("Fox.oda")));
}

TEST_F(Preview, ALineWithoutAFileOffersNoDownload)
{
    // A line with two fields gives an empty entry, so there is no file name to build an address
    // from.
    Frm->ShowServerItemPreview(ServerTile(u"Title\\A"_qs));
    EXPECT_FALSE(ChildOf<TDexButton>(*Frm, "cmdDownload")->isEnabled());
    Download();
    EXPECT_FALSE(Frm->Downloading());
    // The indicators must also stop when there is no side file to ask for, or they would turn for
    // ever.
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<TActivityIndicator>(*Frm, "waiterIntro")->isHidden() && ChildOf<TActivityIndicator>(*Frm, "waiterCover")->isHidden(); }));
}

// Checks the drawing by itself, with plain colours whose mixture can be worked out.
TEST(BookPicture, TheSpineRunsDownAndTheCoverIsLaidOnTheTemplate)
{
    const QImage spine = MakeSpineTitle(u"The little lighthouse"_qs);
    ASSERT_EQ(spine.size(), QSize(34, 682));
    // White text, centred: the middle of the strip has ink, its ends have none.
    const auto inkIn = [&](int y0, int y1) {
        // Counts the pixels that are more than half opaque in rows y0 up to but not including y1.
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < spine.width(); ++x)
                ink += qAlpha(spine.pixel(x, y)) > 128;
        return ink;
    };
    // The middle of 682 rows is 341, so rows 300 to 379 must hold part of a centred title. The
    // next two checks want the first and the last 40 rows empty.
    EXPECT_GT(inkIn(300, 380), 50);
    EXPECT_EQ(inkIn(0, 40), 0);
    EXPECT_EQ(inkIn(642, 682), 0);

    QImage templ(720, 800, QImage::Format_ARGB32_Premultiplied);
    templ.fill(Qt::white);
    QImage cover(100, 100, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::red);
    // No badge picture is needed, since the book is not an audio book.
    const QImage book = MakeBigBook(cover, u"Title"_qs, false, templ, QImage());
    ASSERT_EQ(book.size(), templ.size());
    // Red at 80 % over white inside the cover, the template alone outside it; the cover's right
    // edge rises with the turn.
    const QColor inside = book.pixelColor(440, 400);
    EXPECT_NEAR(inside.red(), 255, 2);
    // Red has no green of its own, so what is left is the white template's share: 0.2 * 255 = 51.
    // The red channel is full in both layers and stays at 255.
    EXPECT_NEAR(inside.green(), 51, 4);
    EXPECT_EQ(book.pixelColor(700, 400), QColor(Qt::white));
    // At the right this point is inside the cover at height 52, while at the left the point at
    // height 60, though lower, is still outside. A cover laid on without the turn would fail one
    // of the two.
    EXPECT_NEAR(book.pixelColor(650, 52).green(), 51, 8);
    EXPECT_EQ(book.pixelColor(230, 60), QColor(Qt::white));
    // Without a template there is nothing to lay the cover on, and the result is a null image even
    // though the cover is good.
    EXPECT_TRUE(MakeBigBook(cover, u"x"_qs, false, QImage(), QImage()).isNull());
}

} // namespace
