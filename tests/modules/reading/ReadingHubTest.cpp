#include "DownloadTestSupport.h"
#include "HubTestSupport.h"
#include "ReadingTestSupport.h"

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
        Preview = new TBookPreviewFrm(Hub);
        Preview->setGeometry(0, 0, 900, 600);
        Preview->show();
        settle();
    }
    QString Books() const { return Data->BookAlias->GetFullPath(QString()); }
    void click(TDexButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 15)); }
};

TEST_F(ReadingHub, RemovingABookIsAskedFirst)
{
    openWithPreview();
    QDir().mkpath(Books());
    const QString path = Books() + QStringLiteral("Owl.oda");
    ASSERT_TRUE(WriteSimpleBook(path, u"The owl"_qs));
    auto* tile = new TReadingBookItem(Preview);
    tile->hide();
    tile->SetHardDiskInfo(path, false, 0, nullptr);
    QStringList removed;
    Preview->OnRemoveBook = [&](TBookPreviewFrm*, const QString& file) { removed << file; };
    Preview->ShowPreview(tile);

    for (const int answer : { mrNo, mrYes }) {
        SCOPED_TRACE(answer);
        click(Preview->cmdRemove);
        TKyMessageFrm* box = Hub->MessageBox();
        ASSERT_TRUE(box && box->isVisible());
        EXPECT_EQ(box->MessageLabel()->text(), u"Bạn thật sự muốn xóa quyển sách này?"_qs);
        EXPECT_TRUE(box->Button(mrYes)->isVisible());
        EXPECT_TRUE(box->Button(mrNo)->isVisible());
        QTest::mouseClick(box->Button(answer), Qt::LeftButton);
        settle();
    }
    EXPECT_EQ(removed, QStringList { path });
}

TEST_F(ReadingHub, AFailedDownloadSaysSo)
{
    openWithPreview();
    TContentServer server;
    server.Put("Books/Fox.oda", QByteArray("<html>Server busy</html>"));
    auto* tile = new TReadingBookItem(Preview);
    tile->hide();
    tile->SetServerInfo(u"The Fox\\N\\Fox\\22 KB"_qs, 0, nullptr);
    Preview->ShowServerItemPreview(tile);
    click(Preview->cmdDownload);
    ASSERT_TRUE(WaitUntil([&] { return !Preview->Downloading(); }));
    TKyMessageFrm* box = Hub->MessageBox();
    ASSERT_TRUE(box && box->isVisible());
    EXPECT_EQ(box->MessageLabel()->text(), u"Có lỗi trong quá trình tải sách. Vui lòng tải lại!"_qs);
    EXPECT_EQ(box->TypeLabel()->text(), u"ERROR"_qs);
    SaveShot(Hub->grab().toImage(), QStringLiteral("preview-download-error-%1x").arg(ExpectedScale()));
    QTest::mouseClick(box->Button(mrOk), Qt::LeftButton);

    SCOPED_TRACE("offline");
    server.SetOffline(true);
    click(Preview->cmdDownload);
    ASSERT_TRUE(WaitUntil([&] { return box->isVisible(); }));
    EXPECT_EQ(box->MessageLabel()->text(), u"Bạn đang không kết nối internet!"_qs);
    EXPECT_FALSE(Preview->Downloading());
}

} // namespace
