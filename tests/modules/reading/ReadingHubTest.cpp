/*
 * Drives the book preview and the reader inside the hub window and checks the questions, errors
 * and results that appear in the hub's message box. The fixtures open the hub, build a screen on
 * its context and let it settle before a test touches it. A test then acts on a control found by
 * name, reads the box, answers it by a click and looks at what changed: a callback's record, the
 * word list or a notebook table on disk. The box belongs to the window and is shared, so one
 * message has to be closed before the next can be told apart from it.
 */
#include "DownloadTestSupport.h"
#include "HubTestSupport.h"
#include "ReadingTestSupport.h"
#include "ChildOf.h"

#include "controls/DexButton.h"
#include "foundation/PathAlias.h"
#include "modules/reading/BookPreviewFrm.h"
#include "modules/reading/ReadingBookItem.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The preview in the main window, where its questions and errors show in the window's box.
struct ReadingHub : HubTest {
    TBookPreviewFrm* Preview { nullptr };

    void openWithPreview()
    {
        open();
        Preview = new TBookPreviewFrm(Hub, Hub->Context());
        Preview->setGeometry(0, 0, 900, 600);
        Preview->show();
        settle();
    }
    QString Books() const { return Data->BookAlias->GetFullPath(QString()); }
    // The press lands at x 20, y 15 of the button, not at its centre, so the button must be larger
    // than that.
    void click(TDexButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 15)); }
};

TEST_F(ReadingHub, RemovingABookIsAskedFirst)
{
    openWithPreview();
    QDir().mkpath(Books());
    // The ".oda" ending makes WriteBook pack the table into one archive; the reader's tests use
    // ".odf" and get a plain table with its memo file.
    const QString path = Books() + QStringLiteral("Owl.oda");
    ASSERT_TRUE(WriteSimpleBook(path, u"The owl"_qs));
    auto* tile = new TReadingBookItem(Preview, Hub->Context());
    tile->hide();
    tile->SetHardDiskInfo(path, false, 0, nullptr);
    QStringList removed;
    // This handler only notes the path and deletes nothing, so the second round can ask about the
    // same book.
    Preview->OnRemoveBook = [&](TBookPreviewFrm*, const QString& file) { removed << file; };
    Preview->ShowPreview(tile);

    for (const int answer : { mrNo, mrYes }) {
        SCOPED_TRACE(answer);
        click(ChildOf<TDexButton>(*Preview, "cmdRemove"));
        TKyMessageFrm* box = Hub->MessageBox();
        ASSERT_TRUE(box && box->isVisible());
        EXPECT_EQ(box->MessageLabel()->text(), u"Bạn thật sự muốn xóa quyển sách này?"_qs);
        EXPECT_TRUE(box->Button(mrYes)->isVisible());
        EXPECT_TRUE(box->Button(mrNo)->isVisible());
        QTest::mouseClick(box->Button(answer), Qt::LeftButton);
        settle();
    }
    // The path stands here once after two rounds; a call on No as well as on Yes would list it
    // twice.
    EXPECT_EQ(removed, QStringList { path });
}

TEST_F(ReadingHub, AFailedDownloadSaysSo)
{
    openWithPreview();
    TContentServer server;
    // The transfer itself works, but the bytes are a web page and no book, so this failure comes
    // from the content and not from the connection.
    server.Put("Books/Fox.oda", QByteArray("<html>Server busy</html>"));
    auto* tile = new TReadingBookItem(Preview, Hub->Context());
    tile->hide();
    // The doubled backslashes are C++ escapes: the text has four parts, "The Fox", "N", "Fox" and
    // "22 KB", and the third matches the server's Fox.oda.
    tile->SetServerInfo(u"The Fox\\N\\Fox\\22 KB"_qs, 0, nullptr);
    Preview->ShowServerItemPreview(tile);
    click(ChildOf<TDexButton>(*Preview, "cmdDownload"));
    ASSERT_TRUE(WaitUntil([&] { return !Preview->Downloading(); }));
    TKyMessageFrm* box = Hub->MessageBox();
    ASSERT_TRUE(box && box->isVisible());
    EXPECT_EQ(box->MessageLabel()->text(), u"Có lỗi trong quá trình tải sách. Vui lòng tải lại!"_qs);
    EXPECT_EQ(box->TypeLabel()->text(), u"ERROR"_qs);
    SaveShot(Hub->grab().toImage(), QStringLiteral("preview-download-error-%1x").arg(ExpectedScale()));
    // The box must be closed here, since the offline part waits for it to be visible and would
    // otherwise be satisfied by this old error.
    QTest::mouseClick(box->Button(mrOk), Qt::LeftButton);

    SCOPED_TRACE("offline");
    server.SetOffline(true);
    click(ChildOf<TDexButton>(*Preview, "cmdDownload"));
    // Waits for the box and not for Downloading() to turn false, which would also hold if no
    // transfer ever began.
    ASSERT_TRUE(WaitUntil([&] { return box->isVisible(); }));
    EXPECT_EQ(box->MessageLabel()->text(), u"Bạn đang không kết nối internet!"_qs);
    EXPECT_FALSE(Preview->Downloading());
}

} // namespace

#include "controls/DibEdit.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "modules/reading/ReadingFrm.h"

namespace {

// The reader in the main window on a one-chapter book, its word list filled.
struct ReaderHub : ReadingHub {
    TKyReadingFrm* Reader { nullptr };

    // Each row is cut at its first colon and added through the edit boxes, as a user would do it.
    // "Owl: cú" gives the word "Owl" and the meaning " cú" with its blank.
    void openReader(const QStringList& rows)
    {
        open();
        QDir().mkpath(Books());
        // No call here hands the reader a file name, so the book must be in the folder before the
        // reader is made.
        ASSERT_TRUE(WriteSimpleBook(Books() + u"Owl.odf"_qs, u"The owl"_qs));
        Reader = new TKyReadingFrm(Hub, Hub->Context());
        Reader->setGeometry(0, 0, 1024, 700);
        Reader->show();
        settle();
        ASSERT_TRUE(Reader->Book().Active());
        for (const QString& row : rows) {
            ChildOf<TDibEdit>(*Reader, "edWord")->SetText(row.section(u':', 0, 0));
            ChildOf<TDibEdit>(*Reader, "edMeaning")->SetText(row.section(u':', 1));
            Reader->cmdAddClick();
        }
    }
    void answer(int button)
    {
        TKyMessageFrm* box = Hub->MessageBox();
        ASSERT_TRUE(box && box->isVisible());
        QTest::mouseClick(box->Button(button), Qt::LeftButton);
        settle();
    }
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < ChildOf<TOrvListControl>(*Reader, "ListWords")->Count(); ++i)
            r << ChildOf<TOrvListControl>(*Reader, "ListWords")->GetItem(i);
        return r;
    }
};

TEST_F(ReaderHub, AWordAlreadyListedIsReplacedOnlyWhenTheUserSaysYes)
{
    openReader({ u"Owl: cú"_qs });
    // No comes first because it must leave the old row in place for the Yes round to ask about
    // again.
    for (const int button : { mrNo, mrYes }) {
        SCOPED_TRACE(button);
        // Differs from the listed "Owl" only in case, yet counts as the same word; after Yes the
        // row takes this spelling too.
        ChildOf<TDibEdit>(*Reader, "edWord")->SetText(u"owl"_qs);
        ChildOf<TDibEdit>(*Reader, "edMeaning")->SetText(u"con cú mèo"_qs);
        Reader->cmdAddClick();
        EXPECT_EQ(Hub->MessageBox()->MessageLabel()->text(),
            u"Từ \"owl\" đã có trong danh sách rồi. Bạn có muốn cập nhật lại ghi chú nghĩa của nó không?"_qs);
        answer(button);
        if (button == mrNo) {
            EXPECT_EQ(rows(), QStringList { u"~NOwl:~n cú"_qs });
            EXPECT_EQ(ChildOf<TDibEdit>(*Reader, "edMeaning")->Text(), u"con cú mèo"_qs) << "the boxes stay filled";
        }
    }
    EXPECT_EQ(rows(), QStringList { u"~Nowl:~n con cú mèo"_qs });

    SCOPED_TRACE("deleting asks too");
    // DeleteWord is given no row, so the selection has to be set before it.
    ChildOf<TOrvListControl>(*Reader, "ListWords")->SetItemIndex(0);
    Reader->DeleteWord();
    answer(mrYes);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(ChildOf<TDexButton>(*Reader, "cmdVocAdd")->isEnabled());
}

TEST_F(ReaderHub, ExportingSendsTheRowsWithAColonToTheNotebook)
{
    QTemporaryDir notebookDir;
    const QString notebookFile = notebookDir.filePath(u"Notebook.odf"_qs);
    {
        auto structure = std::make_unique<TODFStructure>();
        structure->Add(ftDate, u"Date", 0, 0);
        structure->Add(ftUnicode, u"Word", 60, 0);
        structure->Add(ftMemo, u"Meaning", 0, 0);
        structure->UpdatePosition();
        ASSERT_EQ(TODFFile::CreateNew(notebookFile, std::move(structure))->State(), 0);
    }
    // Each call opens a new table object on the same file and hands its ownership to the caller.
    // The name and mode are set before SetActive, which opens the table.
    const auto opener = [&] {
        auto table = std::make_unique<TODFObj>();
        table->SetFilename(notebookFile);
        table->SetOpenMode(omReadWrite);
        table->SetActive(true);
        return table;
    };
    openReader({ u"lamp: đèn"_qs, u"owl: cú"_qs });
    Hub->Context().OnOpenNotebook = opener;
    // A row without a colon, as an older list may hold.
    ChildOf<TOrvListControl>(*Reader, "ListWords")->AddItem(u"just a note"_qs, true);
    Reader->cmdVocAddClick();
    EXPECT_EQ(Hub->MessageBox()->MessageLabel()->text(), u"Bạn thực sự muốn đưa các từ hiện thời vào danh sách học từ vựng?"_qs);
    answer(mrYes);
    EXPECT_EQ(Hub->MessageBox()->MessageLabel()->text(), u"Các từ đã được đưa vào danh sách học từ vựng!"_qs);

    TODFObj notebook;
    notebook.SetFilename(notebookFile);
    notebook.SetActive(true);
    ASSERT_TRUE(notebook.Active());
    // The list held three rows, but the one without a colon has no word and meaning to split, so
    // two records arrive.
    ASSERT_EQ(notebook.ODF()->Reccount(), 2u);
    notebook.ODF()->Go(1);
    EXPECT_EQ(notebook.ODF()->GetStringValue(u"Word"), u"lamp"_qs);
    EXPECT_EQ(ReadMemoUnicodeText(&notebook, 1, u"Meaning"_qs), u"đèn"_qs);
    notebook.ODF()->Go(2);
    EXPECT_EQ(notebook.ODF()->GetStringValue(u"Word"), u"owl"_qs);
}

} // namespace
