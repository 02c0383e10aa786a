// Task 10's exams from the server: the list fetched from a loopback server, each line's archive
// downloaded into the user folder and unpacked, the outcome per list item, and a failed list or
// archive told without losing the last exam.
#include "ExamScreenSupport.h"
#include "ChildOf.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "modules/exams/ExamFile.h"
#include "ZipTestSupport.h"

namespace {

// A test calls openList first, then pick for a row, then download for the selected row. The
// server's replies are changed between these steps through Server.
class ServerExams : public ExamScreen {
protected:
    // Returns once either the list or the error label shows, so a test must still check which of
    // the two it got. Until then the start button has to stay disabled.
    void openList()
    {
        open();
        click(Page->Option[3]);
        EXPECT_TRUE(ChildOf<QWidget>(*Page, "ltDownload")->isVisible());
        EXPECT_FALSE(ChildOf<QWidget>(*Page, "ltTotal")->isVisible());
        EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdStartNormal")->isEnabled());
        ASSERT_TRUE(WaitUntil([&] { return ChildOf<TOrvListControl>(*Page, "ServerList")->isVisible() || ChildOf<TFxLabel>(*Page, "lbListError")->isVisible(); }));
    }

    // Selects list item index with a click on its row.
    void pick(int index)
    {
        // The row is clicked at its centre, as a user would, so the page's own selection handling
        // runs. Setting the index directly would not prove that.
        const QRectF row = ChildOf<TOrvListControl>(*Page, "ServerList")->GetItemRect(index);
        click(ChildOf<TOrvListControl>(*Page, "ServerList"), row.center().toPoint());
        ASSERT_EQ(ChildOf<TOrvListControl>(*Page, "ServerList")->ItemIndex(), index);
    }

    // Downloads the selected item and waits for its outcome.
    void download()
    {
        // The outcome label must be hidden before this call, otherwise the wait ends at once on
        // the previous outcome. Picking another row beforehand hides it.
        ASSERT_TRUE(ChildOf<TDexButton>(*Page, "cmdDownload")->isVisible());
        click(ChildOf<TDexButton>(*Page, "cmdDownload"));
        ASSERT_TRUE(WaitUntil([&] { return ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->isVisible(); }));
    }

    // An exam that cannot be loaded gives a null string, so a comparison with an expected title
    // fails instead of reading a header that was not filled.
    QString examTitle() const
    {
        TQAItemList items;
        TQAFileHeader header;
        return LoadExamFile(items, header, userFile(DownloadedExamName)) ? header.Title : QString();
    }
};

TEST_F(ServerExams, EachListedExamDownloadsFromItsOwnLine)
{
    openList();
    ASSERT_TRUE(ChildOf<TOrvListControl>(*Page, "ServerList")->isVisible());
    // Three lines give two rows, so a row number cannot serve as a line number. Row 1 has to fetch
    // reading/Reading1.zip, the path of its own line.
    EXPECT_EQ(Page->ServerLines().size(), 3);
    // The line without "\" is not offered; the one after it keeps its own path.
    ASSERT_EQ(ChildOf<TOrvListControl>(*Page, "ServerList")->Count(), 2);
    EXPECT_EQ(ChildOf<TOrvListControl>(*Page, "ServerList")->GetItem(0), QStringLiteral("Everyday English (15 minutes)"));
    EXPECT_EQ(ChildOf<TOrvListControl>(*Page, "ServerList")->GetItem(1), QStringLiteral("Reading practice (with passages)"));
    EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdDownload")->isVisible());

    pick(1);
    EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdDownload")->isVisible());
    // While it downloads, nothing else can start.
    Server->FHold = true;
    // The click is made directly because download() would wait for an outcome that the held server
    // does not give yet.
    click(ChildOf<TDexButton>(*Page, "cmdDownload"));
    // The request has reached the server at this point and its reply is held back, so the checks
    // below see the page in the middle of a download.
    ASSERT_TRUE(WaitUntil([&] { return Server->Gets("QAs/reading/Reading1.zip") == 1; }));
    EXPECT_FALSE(ChildOf<TOrvListControl>(*Page, "ServerList")->isEnabled());
    for (TAdvPanel* option : Page->Option)
        EXPECT_FALSE(option->isEnabled());
    EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdStartNormal")->isEnabled());
    EXPECT_TRUE(ChildOf<TFxLabel>(*Page, "lbLoading2")->isVisible());
    EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdDownload")->isVisible());
    Server->FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->isVisible(); }));

    EXPECT_EQ(ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->Text(), QStringLiteral("Downloaded successfully!"));
    EXPECT_EQ(ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->FontColor(), 16374165u);
    // The title is read from the unpacked file in the user folder, which proves that the right
    // archive arrived and not only that the label says so.
    EXPECT_EQ(examTitle(), QStringLiteral("Reading practice: cafés, cities and sleep"));
    EXPECT_TRUE(ChildOf<TOrvListControl>(*Page, "ServerList")->isEnabled());
    EXPECT_TRUE(Page->Option[0]->isEnabled());
    EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdDownload")->isVisible());
    // Passages: the normal run only.
    EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdStartNormal")->isEnabled());
    EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdStartFunny")->isEnabled());
    // Style 4 stands for the downloaded exam.
    EXPECT_EQ(Page->Options().style, 4);

    // Another item hides the outcome until it is downloaded in turn.
    pick(0);
    EXPECT_FALSE(ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->isVisible());
    EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdStartNormal")->isEnabled());
    download();
    // One request shows that this row fetched its own archive. Both rows unpack to the same
    // DownloadedExamName, so this download replaces the reading exam.
    EXPECT_EQ(Server->Gets("QAs/Everyday.zip"), 1);
    EXPECT_EQ(examTitle(), QStringLiteral("Everyday English: replies and phrasal verbs"));
    EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdStartFunny")->isEnabled());
    // The first one's exam is gone, so its outcome no longer shows.
    pick(1);
    EXPECT_FALSE(ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->isVisible());
    pick(0);
    EXPECT_TRUE(ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->isVisible());
    EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdStartFunny")->isEnabled());
}

// Covers the error state of the list, that coming back to the option does not fetch again, and
// that Retry does.
TEST_F(ServerExams, AFailedListWaitsForRetry)
{
    // The reply must be in place before openList, since choosing the server option is what
    // requests the list.
    Server->Put("QAs/KyQAList.list", QByteArray("Everyday\\Everyday.zip"));
    openList();
    EXPECT_TRUE(ChildOf<TFxLabel>(*Page, "lbListError")->isVisible());
    EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdRetry")->isVisible());
    EXPECT_FALSE(ChildOf<TOrvListControl>(*Page, "ServerList")->isVisible());
    EXPECT_EQ(Server->Gets("QAs/KyQAList.list"), 1);

    click(Page->Option[0]);
    click(Page->Option[3]);
    settle();
    // Leaving the option and returning keeps the count at 1: the failed result is remembered, and
    // only the Retry button asks the server again.
    EXPECT_EQ(Server->Gets("QAs/KyQAList.list"), 1);
    EXPECT_TRUE(ChildOf<TFxLabel>(*Page, "lbListError")->isVisible());

    Server->Put("QAs/KyQAList.list", FileBytes(DemoServerFile(QStringLiteral("QAs/KyQAList.list"))));
    click(ChildOf<TDexButton>(*Page, "cmdRetry"));
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<TOrvListControl>(*Page, "ServerList")->isVisible(); }));
    EXPECT_EQ(ChildOf<TOrvListControl>(*Page, "ServerList")->Count(), 2);
    EXPECT_FALSE(ChildOf<TFxLabel>(*Page, "lbListError")->isVisible());
}

// Each bad archive is served for row 1 after row 0 was downloaded properly. The exam on disk must
// stay byte for byte the same.
TEST_F(ServerExams, ABadArchiveKeepsTheLastExam)
{
    openList();
    pick(0);
    download();
    const QByteArray kept = FileBytes(userFile(DownloadedExamName));
    ASSERT_FALSE(kept.isEmpty());

    QTemporaryDir work;
    struct Case {
        const char* name;
        std::vector<TZipItem> items;
    };
    // The first case carries a valid exam, so only its path can be the reason to refuse it. The
    // second has a fitting name but content that is no exam.
    const Case cases[] = {
        { "an entry leaving the user folder", { { QStringLiteral("../../escaped.qaf"), kept } } },
        { "no exam inside", { { QStringLiteral("page.qaf"), QByteArray("<html>404</html>") } } },
        { "no entry", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zip = work.filePath(QStringLiteral("bad.zip"));
        // libzip writes no archive without entries: its end record alone is one.
        if (c.items.empty())
            ASSERT_TRUE(PutFile(zip, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')));
        else
            ASSERT_TRUE(WriteTestZip(zip, c.items));
        // The address is the same in each pass, so the page has to fetch the new body and not
        // reuse an earlier reply.
        Server->Put("QAs/reading/Reading1.zip", FileBytes(zip));
        pick(1);
        download();
        EXPECT_EQ(ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->Text(), QStringLiteral("Downloaded error!"));
        EXPECT_EQ(ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->FontColor(), 488441u);
        // After a failure the button stays for another attempt, whereas a success hides it.
        EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdDownload")->isVisible());
        EXPECT_TRUE(ChildOf<TDexButton>(*Page, "cmdDownload")->isEnabled());
        EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdStartNormal")->isEnabled());
        EXPECT_FALSE(ChildOf<TDexButton>(*Page, "cmdStartFunny")->isEnabled());
        // The start buttons are off for this row although the earlier exam is still on disk,
        // because that exam belongs to row 0.
        EXPECT_EQ(FileBytes(userFile(DownloadedExamName)), kept);
        EXPECT_FALSE(QFileInfo::exists(Program->Folder() + QStringLiteral("escaped.qaf")));
        // The outcome shows for the item last downloaded only.
        pick(0);
        // Going back to row 0 also hides the label, which the next pass needs so that download()
        // waits for its own outcome.
        EXPECT_FALSE(ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->isVisible());
    }
    // A reply cut off half-way fails the same way (the exam is stored, and long enough to be cut).
    const QString zip = work.filePath(QStringLiteral("long.zip"));
    // The zero bytes would deflate to almost nothing, so the entry is stored to keep the archive
    // longer than 100000 bytes.
    ASSERT_TRUE(WriteTestZip(zip, { { QStringLiteral("long.qaf"), kept + QByteArray(100000, '\0'), true } }));
    Server->Put("QAs/reading/Reading1.zip", FileBytes(zip), TContentServer::EKind::Cut);
    pick(1);
    download();
    EXPECT_EQ(ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->Text(), QStringLiteral("Downloaded error!"));
    EXPECT_EQ(FileBytes(userFile(DownloadedExamName)), kept);
    EXPECT_FALSE(QFileInfo::exists(userFile(DownloadedArchiveName)));
}

// Here the transfer itself can look fine or not end at all, so the failure must be found from the
// content or by giving up. The exam must survive and the archive file must be gone each time.
TEST_F(ServerExams, ALyingReplyKeepsTheLastExamAndLeavesNoArchive)
{
    openList();
    pick(0);
    download();
    const QByteArray kept = FileBytes(userFile(DownloadedExamName));
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(userFile(DownloadedArchiveName))) << "the archive has served";

    QTemporaryDir work;
    const QString zip = work.filePath(QStringLiteral("long.zip"));
    ASSERT_TRUE(WriteTestZip(zip, { { QStringLiteral("long.qaf"), kept + QByteArray(100000, '\0'), true } }));
    const QByteArray archive = FileBytes(zip);
    struct Case {
        const char* name;
        QByteArray body;
        TContentServer::EKind kind;
    };
    // Half an archive is sent with a length that matches the half, so the transfer ends normally
    // and only unpacking can notice the loss. The endless reply has no end to wait for, so the
    // page has to stop it by itself for download() to return.
    const Case cases[] = {
        { "an error page sent with 200", QByteArray("<html><body>Service unavailable</body></html>"), TContentServer::EKind::Length },
        { "half an archive announced at its size", archive.left(archive.size() / 2), TContentServer::EKind::Length },
        { "no length and no end", QByteArray(), TContentServer::EKind::Endless },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server->Put("QAs/reading/Reading1.zip", c.body, c.kind);
        pick(1);
        download();
        EXPECT_EQ(ChildOf<TFxLabel>(*Page, "lbDownloadedStatus")->Text(), QStringLiteral("Downloaded error!"));
        EXPECT_EQ(FileBytes(userFile(DownloadedExamName)), kept);
        // A leftover archive could be taken for a good one later, so it is removed after a failure
        // as well as after a success.
        EXPECT_FALSE(QFileInfo::exists(userFile(DownloadedArchiveName)));
        pick(0);
    }
}

} // namespace
