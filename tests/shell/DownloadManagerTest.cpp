/*
 * Runs the download frame against a local server and a temporary data folder. A request goes to a
 * worker thread, which fills a .download file; only a complete file that passes its checks takes
 * the final name, and the worker's end is handled on the GUI thread, where the frame reports
 * success, retries or shows a panel. Two clocks matter: WaitUntil waits in real time for threads
 * and the network, while the frame's own delays, 100 ms before the finish notice and 3000 ms
 * before a retry, pass only through TClock::Advance unless a test switches to real time.
 */
#include "shell/DownloadManager.h"

#include "KillSupport.h"
#include "../platform/ZipTestSupport.h"
#include "DownloadTestSupport.h"
#include "UiTestSupport.h"
#include "controls/DexButton.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/PathAlias.h"
#include "platform/DiskSpace.h"
#include "platform/FileStream.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ProgressBar.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/transfer/KeepGoing.h"
#include "shell/SplashParts.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>

namespace {

// The same size gives the same bytes, so a test can call it again to compare. The text is no
// table, which suits failures, archive members and bare transfers.
QByteArray Content(int size)
{
    QByteArray a;
    for (int i = 0; a.size() < size; ++i)
        a += "sound " + QByteArray::number(i) + ";";
    return a.left(size);
}

// The bytes of a real table of at least size bytes, of rows numbered from salt: a downloaded
// table must open as one before it replaces the old.
QByteArray TableBytes(int size, int salt = 0)
{
    // Equal arguments must give equal bytes: some tests serve a table and build it anew to
    // compare. size is a minimum, as the loop stops only after the file on the disk has reached
    // it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.odf"));
    {
        auto structure = std::make_unique<TODFStructure>();
        structure->Add(ftString, u"Word", 100, 0);
        structure->UpdatePosition();
        auto table = TODFFile::CreateNew(path, std::move(structure));
        // A new QFileInfo each round, since one object would keep giving its cached size. The
        // bound of 100000 rows ends the loop if the file does not grow.
        for (int i = 0; QFileInfo(path).size() < size && i < 100000; ++i) {
            table->AppendBlank();
            table->SetStringValue(u"Word", QStringLiteral("word %1").arg(salt + i));
            if (i % 500 == 0)
                table->Flush();
        }
        table->Flush();
    }
    // The block above has ended, so the table object is gone before its file is read.
    return ReadTestFile(path);
}

void Click(TDexButton* button)
{
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Members are destroyed in reverse order, so the server, declared first, outlives the folder, the
// alias and the window. The frame is given the fixture's alias by pointer and is deleted in
// TearDown, while the alias still exists.
class Downloads : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        FDataDir = FRoot.filePath(QStringLiteral("Data"));
        QDir().mkpath(FDataDir);
        FAlias.SetPath(FDataDir);
        FWindow.resize(400, 120);
        FWindow.show();
        FFrame = new TDownloadManager(&FWindow);
        FFrame->setGeometry(40, 38, 320, 44);
        FFrame->show();
        FFrame->SetPathAlias(&FAlias);
        FFrame->OnDownloadFinish = [this](QObject*) { ++FFinished; };
    }
    void TearDown() override
    {
        // Deleting the child takes it out of FWindow, so it is not freed twice; after the test
        // that frees the frame itself the pointer is null and this does nothing. The hook and the
        // clock mode are process-wide and must not reach the next test.
        delete FFrame;
        FileStepHook = nullptr;
        TClock::UseRealTime();
    }
    QString Path(const QString& name) const { return FAlias.GetFullPath(name); }
    // Hidden entries and folders are listed too, so that a leftover of either sort fails the
    // comparisons with an exact list.
    QStringList Files() const { return QDir(FDataDir).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot); }
    // The thread's end has been handled and no retry waits.
    bool Idle() const { return !FFrame->Downloading(); }
    void WriteFile(const QString& name, const QByteArray& data)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

    TContentServer FServer;
    QTemporaryDir FRoot;
    QString FDataDir;
    TPathAlias FAlias;
    QWidget FWindow;
    TDownloadManager* FFrame { nullptr };
    int FFinished { 0 };
};

TEST_F(Downloads, AFileGetsItsNameOnlyOnceItIsWholeAndReplacesTheOldOne)
{
    const QByteArray sound = TableBytes(300000);
    FServer.Put("DicSounds/EDS01.oda", sound);
    WriteFile(QStringLiteral("EDS01.oda"), "the old volume");
    // The server keeps its answer back, which stops the download midway so that the state between
    // start and end can be looked at.
    FServer.FHold = true;
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("DicSounds/EDS01.oda")), QStringLiteral("EDS01.oda"),
        QStringLiteral("Downloading Part 1"));
    ASSERT_TRUE(WaitUntil([&] { return FServer.Gets("DicSounds/EDS01.oda") == 1; }));
    EXPECT_EQ(FFrame->TempFile(), Path(QStringLiteral("EDS01.download")));
    EXPECT_TRUE(FFrame->ltDownloading->isVisibleTo(&FWindow));
    EXPECT_EQ(FFrame->lbFilename->text(), QStringLiteral("Downloading Part 1"));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("EDS01.download"))));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("EDS01.oda"))), "the old volume");

    FServer.FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("EDS01.oda"))), sound);
    EXPECT_EQ(Files(), QStringList { QStringLiteral("EDS01.oda") });
    EXPECT_DOUBLE_EQ(FFrame->pbDownload->Fraction(), 1.0);
    EXPECT_FALSE(FFrame->ltDownloading->isVisibleTo(&FWindow));
    EXPECT_EQ(FFinished, 0);
    // The thread's end has been handled by now, yet the owner is told 100 ms later on the
    // program's clock: not at 99, once at 100.
    TClock::Advance(99);
    EXPECT_EQ(FFinished, 0);
    TClock::Advance(1);
    EXPECT_EQ(FFinished, 1);
    EXPECT_TRUE(FFrame->Success());
    EXPECT_FALSE(FFrame->StoppedByUser());
}

TEST_F(Downloads, AReplyWithoutALengthCountsAsWholeWhenItCompletes)
{
    const QByteArray data = TableBytes(100000);
    FServer.Put("PicSubjects/Animals.oda", data, TContentServer::EKind::Chunked);
    FFrame->DownloadUnzipFile(GetServerBaseUrl() + QStringLiteral("PicSubjects/Animals.oda"),
        QStringLiteral("Animals.oda"), QStringLiteral("Đang tải. Vui lòng chờ..."));
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    TClock::Advance(100);
    EXPECT_EQ(FFinished, 1);
    EXPECT_TRUE(FFrame->Success());
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("Animals.oda"))), data);
    // One GET: the missing length is not taken for a mismatch, which would have led to a retry.
    EXPECT_EQ(FServer.Gets("PicSubjects/Animals.oda"), 1);
}

TEST_F(Downloads, ThreeAttemptsThreeSecondsApartThenTheErrorPanel)
{
    struct Case {
        const char* name;
        TContentServer::EKind kind;
        bool archive;
    };
    const Case cases[] = {
        { "a file whose HEAD announces another size", TContentServer::EKind::Mismatch, false },
        { "an archive cut short", TContentServer::EKind::Cut, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.archive ? "cut.zip" : "mismatch.oda";
        FServer.Put(name, Content(50000), c.kind);
        if (c.archive)
            FFrame->DownloadFile(QString::fromStdString(name), QStringLiteral("Đang tải"));
        else
            FFrame->DownloadUnzipFile(GetServerUrl(QString::fromStdString(name)), QStringLiteral("x.oda"), QStringLiteral("x"));
        // Attempts 1 and 2 each end in a wait; the third has none and leads to the panel.
        for (int attempt = 1; attempt < 3; ++attempt) {
            // The next attempt waits three seconds on the program's clock, the window live.
            ASSERT_TRUE(WaitUntil([&] { return FFrame->RetryWaiting(); }));
            EXPECT_EQ(FServer.Gets(name), attempt);
            EXPECT_TRUE(FFrame->Downloading());
            // One millisecond short of the delay. The 50 ms of real time and the event round give
            // a request that started too early the chance to show up in the count.
            TClock::Advance(2999);
            QThread::msleep(50);
            QCoreApplication::processEvents();
            EXPECT_EQ(FServer.Gets(name), attempt);
            TClock::Advance(1);
            EXPECT_FALSE(FFrame->RetryWaiting());
        }
        ASSERT_TRUE(WaitUntil([&] { return FFrame->ltError->isVisibleTo(&FWindow) && Idle(); }));
        EXPECT_EQ(FServer.Gets(name), 3);
        EXPECT_FALSE(FFrame->RetryWaiting());
        EXPECT_FALSE(FFrame->Success());
        EXPECT_FALSE(FFrame->cmdReturn->isVisibleTo(&FWindow)) << "CANCEL only with EnableCancel";

        // RETRY makes one more attempt, and its failure shows the panel again at once.
        Click(FFrame->cmdRetry);
        ASSERT_TRUE(WaitUntil([&] { return FServer.Gets(name) == 4 && Idle() && FFrame->ltError->isVisibleTo(&FWindow); }));
        // A full retry delay passes to show that none was set after the failure of RETRY: the
        // count stays at 4.
        TClock::Advance(3000);
        QThread::msleep(100);
        QCoreApplication::processEvents();
        EXPECT_EQ(FServer.Gets(name), 4);
        EXPECT_EQ(FFinished, 0);
        // The next case waits for this panel to show, so the old one must not still be there.
        FFrame->ltError->hide();
    }
}

TEST_F(Downloads, AnOwnersErrorHandlerIsCalledOnceAndNoPanelShows)
{
    struct Case {
        const char* name;
        bool archive;
    };
    for (const Case& c : { Case { "file", false }, Case { "archive: a failed HEAD leaves 0 = 0, no retry", true } }) {
        SCOPED_TRACE(c.name);
        QStringList messages;
        FFrame->OnDownloadError = [&](QObject* sender, const QString& m) {
            EXPECT_EQ(sender, FFrame);
            messages << m;
        };
        if (c.archive)
            FFrame->DownloadFile(QStringLiteral("missing.zip"), QStringLiteral("x"));
        else
            FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("missing.oda")), QStringLiteral("x.oda"), QStringLiteral("x"));
        // The clock has not moved yet, so the message comes from the first attempt, without a
        // retry. The 6000 ms that follow would cover two retry delays of 3000.
        ASSERT_TRUE(WaitUntil([&] { return !messages.isEmpty() && Idle(); }));
        TClock::Advance(6000);
        QCoreApplication::processEvents();
        EXPECT_EQ(messages, QStringList { DownloadErrorMessage });
        EXPECT_FALSE(FFrame->ltError->isVisibleTo(&FWindow));
        EXPECT_FALSE(FFrame->Success());
        EXPECT_EQ(FFinished, 0);
    }
}

TEST_F(Downloads, XCancelsAndTheOwnerHearsOfItAfter100ms)
{
    FServer.Put("slow.oda", Content(100000), TContentServer::EKind::Slow);
    FFrame->SetEnableCancel(true);
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("slow.oda")), QStringLiteral("slow.oda"), QStringLiteral("slow"));
    // The cancel has to hit a running transfer, so the click waits until the server has seen the
    // GET.
    ASSERT_TRUE(WaitUntil([&] { return FServer.Gets("slow.oda") == 1; }));
    EXPECT_TRUE(FFrame->ltCancel->isVisibleTo(&FWindow));
    Click(FFrame->cmdCancel);
    TClock::Advance(99);
    EXPECT_EQ(FFinished, 0);
    TClock::Advance(1);
    // The worker still has to end in real time, so the count may reach 1 a little after the
    // advance.
    ASSERT_TRUE(WaitUntil([&] { return FFinished == 1; }, 5000)) << "the transfer ends at once";
    EXPECT_FALSE(FFrame->Success());
    EXPECT_TRUE(FFrame->StoppedByUser());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("slow.oda"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("slow.download")))) << "the partial file stays";
}

TEST_F(Downloads, OfflineShowsTheConnectionPanelAndWritesNothing)
{
    FServer.Put("a.oda", TableBytes(1000));
    FServer.SetOffline(true);
    FWindow.show();
    for (bool cancel : { false, true }) {
        SCOPED_TRACE(cancel ? "with CANCEL" : "without CANCEL");
        FFrame->SetEnableCancel(cancel);
        FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("a.oda")), QStringLiteral("a.oda"), QStringLiteral("a"));
        // The test runs off the GUI thread, which stays free meanwhile.
        ASSERT_TRUE(WaitUntil([&] { return Idle() && FFrame->ltConnection->isVisible(); }));
        EXPECT_FALSE(FFrame->ltDownloading->isVisible());
        EXPECT_TRUE(Files().isEmpty());
        const QRect retry = FFrame->cmdRetryConnect->geometry();
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height, and
        // right() follows the same rule. With right() at 149 and the next left() at 162, the gap
        // checked below is 162 - 149 - 1 = 12.
        EXPECT_EQ(retry.bottom(), FFrame->ltConnection->height() - 1) << "buttons sit at the bottom";
        if (cancel) {
            const QRect close = FFrame->cmdCancelConnect->geometry();
            EXPECT_TRUE(FFrame->cmdCancelConnect->isVisible());
            EXPECT_EQ(close.left() - retry.right() - 1, 12);
            EXPECT_NEAR(retry.left(), FFrame->width() - close.right() - 1, 1);
        } else {
            EXPECT_FALSE(FFrame->cmdCancelConnect->isVisible());
            EXPECT_NEAR(retry.left(), FFrame->width() - retry.right() - 1, 1);
        }
    }
    FServer.SetOffline(false);
    // The button repeats the last request by itself; no new DownloadUnzipFile call is made.
    Click(FFrame->cmdRetryConnect);
    ASSERT_TRUE(WaitUntil([&] { return Idle() && FFrame->ltConnection->isHidden(); }));
    TClock::Advance(100);
    EXPECT_EQ(FFinished, 1);
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("a.oda"))), TableBytes(1000));
}

TEST_F(Downloads, ArchivesUnpackWithOrWithoutTheirFolders)
{
    const QByteArray pack = TestZipBytes({ { QStringLiteral("Lessons/"), {} },
        { QStringLiteral("Lessons/one.oda"), TableBytes(5000) }, { QStringLiteral("two.txt"), Content(7000) } });
    FServer.Put("Updates/pack.zip", pack);
    struct Case {
        const char* name;
        bool autoUnzip;
        QStringList files;
    };
    const Case cases[] = {
        { "with folders", true, { QStringLiteral("Lessons"), QStringLiteral("Lessons/one.oda"), QStringLiteral("two.txt") } },
        // The folder entry has no file of its name, so the entry-by-entry check stops there.
        { "base names", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(FDataDir).removeRecursively();
        QDir().mkpath(FDataDir);
        FFinished = 0;
        FFrame->AutoUnzip = c.autoUnzip;
        FFrame->DownloadFile(QStringLiteral("Updates/pack.zip"), QStringLiteral("Đang tải bản cập nhật . . ."));
        ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
        TClock::Advance(100);
        QStringList found;
        for (const QString& f : QDir(FDataDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            found << f;
        if (QFileInfo(Path(QStringLiteral("Lessons"))).isDir())
            found << QStringLiteral("Lessons/one.oda");
        found.sort();
        EXPECT_EQ(found, c.files);
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("dwnfile.zip"))));
        // A failed unpacking shows the panel and does not call the finish handler, so exactly one
        // of the two is expected in each case.
        EXPECT_EQ(FFinished, c.autoUnzip ? 1 : 0);
        EXPECT_EQ(FFrame->ltError->isVisibleTo(&FWindow), !c.autoUnzip);
        FFrame->ltError->hide();
    }
    // Without folder entries the base names go straight into the folder.
    FServer.Put("flat.zip", TestZipBytes({ { QStringLiteral("x/one.oda"), TableBytes(5000) }, { QStringLiteral("two.txt"), Content(7000) } }));
    // AutoUnzip is still false from the last case, so the folder part x/ is dropped and both files
    // land in the data folder.
    FFrame->DownloadFile(QStringLiteral("flat.zip"), QStringLiteral("x"));
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("one.oda"))), TableBytes(5000));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("two.txt"))), Content(7000));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x"))));
}

TEST_F(Downloads, ABadArchiveIsAnErrorAndItsFileGoes)
{
    QByteArray lying = TestZipBytes({ { QStringLiteral("only.oda"), Content(3000) } });
    const qsizetype central = lying.indexOf(QByteArray("PK\x01\x02", 4));
    // Offset 22 of the local header and offset 24 of the central one hold the uncompressed size.
    // Both are set to 2999 for an entry of 3000 bytes, so the headers agree with each other and
    // only the unpacked data shows the difference.
    qToLittleEndian(quint32(2999), lying.data() + 22);
    qToLittleEndian(quint32(2999), lying.data() + central + 24);
    // Not an archive, an archive without entries, and one with a wrong size: each has to end the
    // same way, with the downloaded archive removed.
    for (const QByteArray& zip : { QByteArray("no zip at all"), TestZipBytes({}), lying }) {
        FServer.Put("bad.zip", zip);
        FFrame->DownloadFile(QStringLiteral("bad.zip"), QStringLiteral("x"));
        ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
        EXPECT_TRUE(FFrame->ltError->isVisibleTo(&FWindow));
        EXPECT_FALSE(FFrame->Success());
        EXPECT_TRUE(Files().isEmpty()) << Files().join(u' ').toStdString();
        FFrame->ltError->hide();
    }
}

TEST_F(Downloads, ARenameThatFailsIsAnError)
{
    FServer.Put("EDS02.oda", TableBytes(2000));
    // A folder that is not empty takes the target name, so the finished download cannot be renamed
    // over it. The transfer itself gets a valid table, which leaves the failure to the last step.
    QDir().mkpath(Path(QStringLiteral("EDS02.oda/inside")));
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("EDS02.oda")), QStringLiteral("EDS02.oda"), QStringLiteral("x"));
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    TClock::Advance(100);
    EXPECT_FALSE(FFrame->Success());
    EXPECT_TRUE(FFrame->ltError->isVisibleTo(&FWindow));
    EXPECT_EQ(FFinished, 0);
    EXPECT_EQ(FFrame->LastError().Code, TReadError::Io) << FFrame->LastError().Text.toStdString();
}

TEST_F(Downloads, AFullDiskFailsTheDownloadAndKeepsTheOldFile)
{
    FServer.Put("EDS03.oda", TableBytes(200000));
    WriteFile(QStringLiteral("EDS03.oda"), "old");
    // Returning false makes a step fail, here each Write and no other. The hook is process-wide,
    // so the table is built and the old file written before it is set, and it is cleared again
    // before the results are read.
    FileStepHook = [](TFileStep step) { return step != TFileStep::Write; };
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("EDS03.oda")), QStringLiteral("EDS03.oda"), QStringLiteral("x"));
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    FileStepHook = nullptr;
    EXPECT_FALSE(FFrame->Success());
    EXPECT_TRUE(FFrame->ltError->isVisibleTo(&FWindow));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("EDS03.oda"))), "old");
}

TEST_F(Downloads, AFrameFreedMidwayLeavesItsThreadToEndAloneAndCleansUp)
{
    FServer.Put("slow.oda", Content(100000), TContentServer::EKind::Slow);
    bool called = false;
    FFrame->OnDownloadError = [&](QObject*, const QString&) { called = true; };
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("slow.oda")), QStringLiteral("slow.oda"), QStringLiteral("slow"));
    ASSERT_TRUE(WaitUntil([&] { return FServer.Gets("slow.oda") == 1; }));
    delete FFrame;
    // TearDown deletes FFrame too, so the pointer has to be cleared.
    FFrame = nullptr;
    // The thread's end, still queued, must not reach the freed frame.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(FFinished, 0);
    // Unlike a cancel, which keeps the partial file, freeing the frame removes it.
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(Downloads, AKillAtAnyStepLeavesTheOldFileOrTheWholeNewOne)
{
    const QByteArray sound = TableBytes(120000);
    FServer.Put("EDS04.oda", sound);
    // Nothing advances the clock in these runs, so under manual time the finish notice due after
    // 100 ms would not come.
    TClock::UseRealTime();
    // The three functions put the old file back, do the download, and check what a killed run
    // left. The file may be either version at that point, but a killed run must not have got as
    // far as confirm.
    const int kills = WalkKills([&] { WriteFile(QStringLiteral("EDS04.oda"), "old"); },
        [&](const TConfirm& confirm) {
            TDownloadManager frame;
            frame.SetPathAlias(&FAlias);
            bool done = false;
            frame.OnDownloadFinish = [&](QObject*) { done = true; };
            // _exit ends the process at once, without destructors or exit handlers, so nothing is
            // tidied up after a failed download.
            frame.OnDownloadError = [&](QObject*, const QString&) { _exit(3); };
            frame.DownloadUnzipFile(GetServerUrl(QStringLiteral("EDS04.oda")), QStringLiteral("EDS04.oda"), QStringLiteral("x"));
            if (WaitUntil([&] { return done; }) && frame.Success())
                confirm(1);
        },
        [&](const TKillRun& run) {
            const QByteArray now = ReadTestFile(Path(QStringLiteral("EDS04.oda")));
            EXPECT_TRUE(now == "old" || now == sound);
            EXPECT_EQ(run.Confirmed, 0);
        });
    EXPECT_GE(kills, 3) << "the writes and the rename were steps";
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("EDS04.oda"))), sound);
}

TEST_F(Downloads, TheThreadReportsItsLengthProgressAndOutcomeOnTheGuiThread)
{
    FServer.Put("t.oda", Content(70000));
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    TProgressBar bar;
    TKeepGoing keepGoing;
    // The constructor sets the transfer going; there is no start call. Setting OnTerminate
    // afterwards is still in time, because it is called from this thread's event loop, which runs
    // only inside WaitUntil.
    auto* thread = new TDownloaderThread(GetServerUrl(QStringLiteral("t.oda")), &stream, &bar, keepGoing.Start());
    EXPECT_TRUE(bool(keepGoing));
    EXPECT_FALSE(thread->Outcome().ok()) << "no success before the end";
    qint64 size = 0;
    bool ended = false, success = false;
    thread->OnTerminate = [&](TDownloaderThread& t) {
        // The values are copied inside the callback, so the test need not touch the thread object
        // after it has ended.
        size = t.DataSize();
        success = t.Outcome().ok();
        ended = true;
    };
    ASSERT_TRUE(WaitUntil([&] { return ended; }));
    EXPECT_TRUE(success);
    EXPECT_EQ(size, 70000);
    EXPECT_EQ(stream.data(), Content(70000));
    EXPECT_EQ(bar.Max(), 70000);
    EXPECT_EQ(bar.Value(), 70000);
}

// A hostile server: what it sends never replaces a file, and the frame says why in LastError.
TEST_F(Downloads, WhatAHostileServerSendsNeverReplacesTheFile)
{
    // A second server on another port, for a redirect that leaves the first.
    httplib::Server elsewhere;
    elsewhere.set_keep_alive_timeout(1);
    elsewhere.Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.set_content("elsewhere", "text/plain"); });
    // The same host but another port, which already counts as another server.
    const int otherPort = elsewhere.bind_to_any_port("127.0.0.1");
    std::thread other([&] { elsewhere.listen_after_bind(); });
    while (!elsewhere.is_running())
        std::this_thread::yield();

    struct Case {
        const char* name;
        QByteArray data;
        TContentServer::EKind kind;
        const char* why;
    };
    // What data holds depends on the kind: the body, the address to redirect to, or for Huge the
    // size to announce, 2147483648 being 2 GiB. The last member is a piece of text expected in
    // LastError.
    const Case cases[] = {
        { "an error page sent as a success", "<html><body>404 Not Found</body></html>", TContentServer::EKind::Length, "not a table" },
        { "a redirect to another server", "http://127.0.0.1:" + QByteArray::number(otherPort) + "/OrvApps/Kyvel/EDS05.oda",
            TContentServer::EKind::Redirect, "another server" },
        { "a HEAD of 1,000 bytes, then a GET of 40 MB", QByteArray(40 << 20, 'g'), TContentServer::EKind::HeadLies, "longer than 1000" },
        { "a body of 2 GiB", "2147483648", TContentServer::EKind::Huge, "more than the" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(QStringLiteral("EDS05.oda"), "the old volume");
        FServer.Put("EDS05.oda", c.data, c.kind);
        // The count runs on across the cases, since they share one name, so the last case compares
        // with the count from before its own request.
        const int gets = FServer.Gets("EDS05.oda");
        QStringList messages;
        FFrame->OnDownloadError = [&](QObject*, const QString& m) { messages << m; };
        FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("EDS05.oda")), QStringLiteral("EDS05.oda"), QStringLiteral("x"));
        ASSERT_TRUE(WaitUntil([&] { return !messages.isEmpty() && Idle(); }, 20000));
        EXPECT_EQ(messages, QStringList { DownloadErrorMessage }) << "the panel's words stay";
        EXPECT_FALSE(FFrame->Success());
        EXPECT_EQ(ReadTestFile(Path(QStringLiteral("EDS05.oda"))), "the old volume");
        // The size of a file that does not exist is 0, so the check also holds where no partial
        // file was left.
        EXPECT_LE(QFileInfo(Path(QStringLiteral("EDS05.download"))).size(), 1000) << "nothing past the announced length";
        EXPECT_TRUE(FFrame->LastError().Text.contains(QLatin1StringView(c.why))) << FFrame->LastError().Text.toStdString();
        if (c.kind == TContentServer::EKind::Huge)
            EXPECT_EQ(FServer.Gets("EDS05.oda"), gets) << "refused on the HEAD's word, before any GET";
        // Otherwise the next case could measure this one's partial file.
        RemoveFile(Path(QStringLiteral("EDS05.download")));
    }
    elsewhere.stop();
    other.join();
}

TEST_F(Downloads, AFileLargerThanTheFreeRoomIsRefusedBeforeItsGet)
{
    const qint64 free = GetDiskFreeOfPath(FDataDir);
    ASSERT_GT(free, 0);
    // 1 GiB more than is free, a margin against space released during the test. The size limit is
    // lifted below, so that the free room alone decides.
    FServer.Put("big.oda", QByteArray::number(free + (qint64(1) << 30)), TContentServer::EKind::Huge);
    FFrame->Limits.MaxSize = std::numeric_limits<qint64>::max();
    bool failed = false;
    FFrame->OnDownloadError = [&](QObject*, const QString&) { failed = true; };
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("big.oda")), QStringLiteral("big.oda"), QStringLiteral("x"));
    ASSERT_TRUE(WaitUntil([&] { return failed && Idle(); }));
    EXPECT_EQ(FServer.Gets("big.oda"), 0);
    EXPECT_TRUE(FFrame->LastError().Text.contains(u"free")) << FFrame->LastError().Text.toStdString();
}

TEST_F(Downloads, ATransferBelowTheFloorSpeedFails)
{
    FServer.Put("slow.oda", Content(100000), TContentServer::EKind::Slow);
    // Shortens the time a slow transfer is tolerated, so that the failure comes within the 15 s
    // wait.
    FFrame->Limits.StallSeconds = 1;
    bool failed = false;
    FFrame->OnDownloadError = [&](QObject*, const QString&) { failed = true; };
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("slow.oda")), QStringLiteral("slow.oda"), QStringLiteral("slow"));
    ASSERT_TRUE(WaitUntil([&] { return failed && Idle(); }, 15000)) << "16 bytes in 10 s is no download";
    EXPECT_FALSE(FFrame->LastError().Text.isEmpty());
}

TEST_F(Downloads, WhatAKilledDownloadLeftGoesWhenTheNextStarts)
{
    FServer.Put("EDS06.oda", TableBytes(3000));
    WriteFile(QStringLiteral("EDS01.download"), "left by a kill");
    // A download that runs holds its file: it stays.
    TFileStream running(Path(QStringLiteral("EDS02.download")), EFileOpen::Create, EFileShare::Exclusive);
    ASSERT_TRUE(running.isOpen());
    // The start of a download is what triggers the sweep. The leftover nobody holds open goes,
    // while the one opened exclusively survives it.
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("EDS06.oda")), QStringLiteral("EDS06.oda"), QStringLiteral("x"));
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(Files(), (QStringList { QStringLiteral("EDS02.download"), QStringLiteral("EDS06.oda") }));
}

TEST_F(Downloads, AnAbandonedThreadEndsAloneAndTakesItsPartialFileAlong)
{
    FServer.Put("held.oda", Content(100000));
    FServer.FHold = true;
    // The test owns the stream and the thread gets a bare pointer to it. Abandon takes the
    // ownership over, so the stream need not be kept alive here while the thread winds down.
    auto stream = std::make_unique<TFileStream>(Path(QStringLiteral("held.download")), EFileOpen::Create, EFileShare::Exclusive);
    TKeepGoing keepGoing;
    bool called = false;
    TProgressBar bar;
    // The QPointer turns null when the thread object deletes itself, which makes its end visible
    // without the callback.
    QPointer<TDownloaderThread> thread = new TDownloaderThread(GetServerUrl(QStringLiteral("held.oda")), stream.get(), &bar, keepGoing.Start());
    thread->OnTerminate = [&](TDownloaderThread&) { called = true; };
    ASSERT_TRUE(WaitUntil([&] { return FServer.Gets("held.oda") == 1; }));
    thread->Abandon(std::move(stream));
    // The server still holds its answer, so the file goes while the thread is running.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("held.download")))) << "the partial file goes at once";
    FServer.FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return thread.isNull(); })) << "the thread frees itself";
    EXPECT_FALSE(called);
    EXPECT_TRUE(Files().isEmpty());
}

// The frame's three faces, for a person to look at.
TEST(DownloadShots, Panels)
{
    QWidget window;
    window.resize(360, 84);
    window.setAutoFillBackground(true);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(0x2A, 0x58, 0x74));
    window.setPalette(dark);
    auto* frame = new TDownloadManager(&window);
    frame->setGeometry(20, 20, 320, 44);
    frame->SetTextColor(QColor(0x87, 0xCE, 0xEB));
    frame->SetEnableCancel(true);
    ASSERT_TRUE(ShowAndActivate(&window));
    // The panels are set by hand, without a server or a download; one is hidden before the next is
    // shown, so that each picture has a single panel.
    frame->lbFilename->setText(QStringLiteral("Đang tải bản cập nhật . . ."));
    frame->pbDownload->SetMax(100);
    frame->pbDownload->SetValue(42);
    frame->ltDownloading->show();
    frame->aniDownload->SetEnabled(true);
    SaveShot(window.grab().toImage(), QStringLiteral("download-progress-scale%1").arg(ExpectedScale()));
    frame->ltDownloading->hide();
    frame->ltConnection->show();
    SaveShot(window.grab().toImage(), QStringLiteral("download-offline-scale%1").arg(ExpectedScale()));
    frame->ltConnection->hide();
    frame->ltError->show();
    const QImage error = window.grab().toImage();
    SaveShot(error, QStringLiteral("download-error-scale%1").arg(ExpectedScale()));
    // The orange of RETRY is there.
    const QPoint centre = frame->cmdRetry->mapTo(&window, QPoint(8, frame->cmdRetry->height() / 2)) * ExpectedScale();
    // The grab is in device pixels, so the point in window coordinates was multiplied by the
    // scale: 8 from the button's left edge becomes 16 pixels at scale 2.
    const QColor c = error.pixelColor(centre);
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.blue(), 80);
}

} // namespace
