/*
 * Runs the reading module on the demo's real books instead of made-up data. One test copies the
 * device books into the program's folder and checks that the audio book's sentences fit its text
 * and its sound. The others serve the demo's server books and go the way of a reader: fill the
 * shelf, tap a tile, see the preview, download the book and preview it again from the device. They
 * also save pictures of the form, named by width or scale. The tests fail at once when the demo
 * folder is not found.
 */
#include "DownloadTestSupport.h"
#include "ReadingTestSupport.h"
#include "ChildOf.h"

#include "controls/DexButton.h"
#include "foundation/ODFObj.h"
#include "foundation/SentenceList.h"
#include "imaging/OrvResourceFile.h"
#include "modules/reading/BookPreviewFrm.h"
#include "modules/reading/BookScrollBox.h"
#include "modules/reading/BookshelfFrm.h"
#include "modules/reading/ReadingBookItem.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/SplashParts.h"

#include <QLabel>

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The server's books of the demo, served as they lie in its folder.
void ServeDemoBooks(TContentServer& server)
{
    // entryList gives bare file names, so each file is served under Books/ plus its name, the same
    // path under which the shelf asks for the catalogue, pictures and books.
    for (const QString& name : QDir(DemoServerBooks()).entryList(QDir::Files))
        server.Put("Books/" + name.toStdString(), ReadAll(DemoServerBooks() + name));
}

TEST(DemoBooks, TheDeviceBooksAreBooksAndTheAudioBookIsReadSentenceBySentence)
{
    // With an empty folder name the path below would become a relative "Books" and be looked up in
    // the working directory.
    ASSERT_FALSE(DemoFolder().isEmpty());
    TReadingProgram program;
    for (const QString& name : QDir(DemoFolder() + QStringLiteral("Books")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(DemoFolder() + QStringLiteral("Books/") + name, program.Books() + name));
    EXPECT_EQ(CheckBookFile(program.Context, u"LittleLighthouse.oda"_qs), NormalBook);
    ASSERT_EQ(CheckBookFile(program.Context, u"MarketDay.oda"_qs), AudioBook);

    TODFObj table;
    table.SetFilename(program.Books() + u"MarketDay.oda"_qs);
    table.SetActive(true);
    ASSERT_TRUE(table.Active());
    TODFFile* book = table.ODF();
    // The loop starts at record 3. With fewer records it would not run at all, and the test would
    // pass without having checked a chapter.
    ASSERT_GE(book->Reccount(), 3u);
    QWidget form;
    TDocumentView view(&form);
    for (std::uint32_t r = 3; r <= book->Reccount(); ++r) {
        SCOPED_TRACE(r);
        // Go makes r the current record. The reads of Code, Sound, Title and the sentences depend
        // on it, while LoadEditorFromMemo is given the number itself.
        book->Go(r);
        // Codes run one behind the record numbers: record 3 has code 2.
        EXPECT_EQ(book->GetFb(u"Code"), r - 1);
        QString file;
        qint64 position = 0;
        std::uint32_t length = 0;
        // The reader plays the chapter's sound where it lies.
        EXPECT_TRUE(book->MemoInPlace(u"Sound", file, position, length));
        EXPECT_GT(length, 1000u);
        TSentenceList sentences;
        ASSERT_TRUE(sentences.LoadFromODFMemo(&table, QStringLiteral("Sents")));
        ASSERT_GT(sentences.Count(), 2);
        ASSERT_TRUE(LoadEditorFromMemo(&table, int(r), &view, QStringLiteral("Contents")));
        const QString text = ViewText(view);
        // Starts again at 0 for each chapter, as each has its own sound and its times do not go on
        // from the chapter before.
        std::uint32_t last = 0;
        for (int i = 0; i < sentences.Count(); ++i) {
            const TWaveSentence* s = sentences.Items(i);
            // A sentence may begin exactly where the last one ended, or after a pause, but must
            // not overlap it. With the next check, a sentence without length fails as well.
            EXPECT_GE(s->WaveStart, last);
            EXPECT_GT(s->WaveEnd, s->WaveStart);
            last = s->WaveEnd;
            // Checked before the text is cut out: mid shortens a range that reaches past the end
            // without a word, and the faulty length would go unseen. A start of 90 and a length of
            // 10 just fit a text of 100.
            ASSERT_LE(int(s->TextStart) + s->TextLen, text.size());
            const QString spoken = text.mid(s->TextStart, s->TextLen);
            // The chapter's title is read first, then its sentences.
            if (i == 0)
                EXPECT_EQ(spoken, book->GetStringValue(u"Title"));
            else
                EXPECT_TRUE(spoken.endsWith(u'.') || spoken.endsWith(u'"') || spoken.endsWith(u'?')) << qPrintable(spoken);
        }
    }
}

struct DemoBooksShots : ::testing::Test {
    TReadingProgram Program;
    TContentServer Server;
    QWidget Form;
    // The initializer reads the picture from Program's resource file, so Program has to be
    // declared above it.
    const QImage DefaultCover { Program.Data->OpenResourceFile()->GetBitmap(186) };

    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test's body, so no test goes
        // on without the demo.
        ASSERT_FALSE(DemoFolder().isEmpty());
        ServeDemoBooks(Server);
    }
};

TEST_F(DemoBooksShots, TheServerShelfInBothViews)
{
    auto* shelf = new TBookshelfFrm(&Form, Program.Context);
    shelf->SetDefaultCover(&DefaultCover);
    for (const int width : { 760, 330 }) {
        SCOPED_TRACE(width);
        Form.resize(width, 560);
        shelf->setGeometry(0, 0, width, 560);
        ASSERT_TRUE(ShowAndActivate(&Form));
        // The second pass finds the shelf filled and sends no request, so the same four tiles are
        // laid out again at the narrow width.
        shelf->GetBooksOnServer();
        ASSERT_TRUE(WaitUntil([&] { return !shelf->Fetching(); }));
        ASSERT_EQ(shelf->BookCount(), 4);
        ASSERT_TRUE(WaitUntil([&] { return shelf->WaitingThumbnails() == 0; }));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(shelf->Book(i)->HasThumbnail());
        EXPECT_EQ(ChildOf<QLabel>(*shelf->Book(1), "lbInfo")->text(), u"Audio Book ("_qs + shelf->Book(1)->DataSizeInfo() + u')');
        SaveShot(Form.grab().toImage(), QStringLiteral("shelf-grid-%1-%2x").arg(width).arg(ExpectedScale()));
        shelf->SetViewStyle(1);
        SaveShot(Form.grab().toImage(), QStringLiteral("shelf-list-%1-%2x").arg(width).arg(ExpectedScale()));
        // Back to the grid, or the next pass would take its grid picture in the list view.
        shelf->SetViewStyle(0);
    }
    // Every thumbnail is kept in the books folder for the next visit.
    EXPECT_TRUE(WaitUntil([&] { return QDir(Program.Books()).entryList({ u"*_tb.jpg"_qs }, QDir::Files).size() == 4; }));
}

TEST_F(DemoBooksShots, ADemoBookPreviewedAndDownloaded)
{
    Form.resize(1024, 640);
    auto* shelf = new TBookshelfFrm(&Form, Program.Context);
    shelf->SetDefaultCover(&DefaultCover);
    shelf->setGeometry(0, 0, 1024, 640);
    auto* preview = new TBookPreviewFrm(&Form, Program.Context);
    preview->setGeometry(0, 0, 1024, 640);
    ASSERT_TRUE(ShowAndActivate(&Form));
    shelf->GetBooksOnServer();
    ASSERT_TRUE(WaitUntil([&] { return !shelf->Fetching(); }));
    ASSERT_EQ(shelf->BookCount(), 4);
    // The shelf does not know the preview; this handler is the link between them. It runs inside
    // the click below, so the preview already has its book when mouseClick returns.
    shelf->OnShowPreview = [&](TBookshelfFrm*, TReadingBookItem* book, bool) {
        preview->ShowServerItemPreview(book);
        preview->show();
        preview->raise();
    };
    QTest::mouseClick(ChildOf<TBookScrollBox>(*shelf, "ListBooks")->Content(), Qt::LeftButton, {}, shelf->Book(1)->BoundsRect().center().toPoint());
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->CurrentItem()->Title(), u"Trees of the City"_qs);
    // Introduction and cover are separate downloads that may end in either order, so both
    // indicators have to be gone.
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<TActivityIndicator>(*preview, "waiterIntro")->isHidden() && ChildOf<TActivityIndicator>(*preview, "waiterCover")->isHidden(); }));
    EXPECT_TRUE(ViewText(*ChildOf<TDocumentView>(*preview, "docPreview")).contains(u"trees that grow in our streets"_qs));
    EXPECT_FALSE(preview->BigBook().isNull());
    SaveShot(Form.grab().toImage(), QStringLiteral("demo-preview-server-%1x").arg(ExpectedScale()));

    QString downloaded;
    // The item comes as a reference to the caller's pointer, so setting it to null here is seen by
    // the preview after the handler returns.
    preview->OnDownloadDone = [&](TBookPreviewFrm*, const QString& path, TReadingBookItem*& current) {
        downloaded = path;
        current = nullptr;
    };
    QTest::mouseClick(ChildOf<TDexButton>(*preview, "cmdDownload"), Qt::LeftButton, {}, QPoint(30, 20));
    ASSERT_TRUE(WaitUntil([&] { return !preview->Downloading(); }));
    EXPECT_EQ(downloaded, Program.Books() + u"CityTrees.oda"_qs);
    EXPECT_EQ(CheckBookFile(Program.Context, u"CityTrees.oda"_qs), AudioBook);
    // No wait for the shelf's thumbnails came before, so the shelf is told to stop while the form
    // serves the device preview.
    shelf->StopLoading();

    SCOPED_TRACE("the downloaded book on the device, at a narrow width");
    auto* device = new TReadingBookItem(&Form, Program.Context);
    // The tile is now built from the file just downloaded: true marks it as an audio book, 0 is
    // its index, and the last argument is the cover to show until it has its own.
    device->SetHardDiskInfo(downloaded, true, 0, &DefaultCover);
    Form.resize(640, 480);
    preview->setGeometry(0, 0, 640, 480);
    preview->ShowPreview(device);
    EXPECT_TRUE(ChildOf<TDexButton>(*preview, "cmdRead")->isVisible());
    SaveShot(Form.grab().toImage(), QStringLiteral("demo-preview-device-640-%1x").arg(ExpectedScale()));
}

} // namespace
