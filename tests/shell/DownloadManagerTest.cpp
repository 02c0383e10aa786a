#include "shell/DownloadManager.h"

#include "KillSupport.h"
#include "../platform/ZipTestSupport.h"
#include "DownloadTestSupport.h"
#include "UiTestSupport.h"
#include "controls/DexButton.h"
#include "foundation/PathAlias.h"
#include "platform/FileStream.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ProgressBar.h"
#include "shell/DownloaderThread.h"
#include "shell/SplashParts.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray Content(int size)
{
    QByteArray a;
    for (int i = 0; a.size() < size; ++i)
        a += "sound " + QByteArray::number(i) + ";";
    return a.left(size);
}

void Click(TDexButton* button)
{
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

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
        delete FFrame;
        FileStepHook = nullptr;
        TClock::UseRealTime();
    }
    QString Path(const QString& name) const { return FAlias.GetFullPath(name); }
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
    const QByteArray sound = Content(300000);
    FServer.Put("DicSounds/EDS01.oda", sound);
    WriteFile(QStringLiteral("EDS01.oda"), "the old volume");
    FServer.FHold = true;
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("DicSounds/EDS01.oda")), QStringLiteral("EDS01.oda"),
        QStringLiteral("Downloading Part 1"));
    EXPECT_EQ(FFrame->TempFile(), Path(QStringLiteral("EDS01.download")));
    ASSERT_TRUE(WaitUntil([&] { return FServer.Gets("DicSounds/EDS01.oda") == 1; }));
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
    TClock::Advance(99);
    EXPECT_EQ(FFinished, 0);
    TClock::Advance(1);
    EXPECT_EQ(FFinished, 1);
    EXPECT_TRUE(FFrame->Success());
    EXPECT_FALSE(FFrame->StoppedByUser());
}

TEST_F(Downloads, AReplyWithoutALengthCountsAsWholeWhenItCompletes)
{
    const QByteArray data = Content(100000);
    FServer.Put("PicSubjects/Animals.oda", data, TContentServer::EKind::Chunked);
    FFrame->DownloadUnzipFile(GetServerBaseUrl() + QStringLiteral("PicSubjects/Animals.oda"),
        QStringLiteral("Animals.oda"), QStringLiteral("Đang tải. Vui lòng chờ..."));
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    TClock::Advance(100);
    EXPECT_EQ(FFinished, 1);
    EXPECT_TRUE(FFrame->Success());
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("Animals.oda"))), data);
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
        for (int attempt = 1; attempt < 3; ++attempt) {
            // The next attempt waits three seconds on the program's clock, the window live.
            ASSERT_TRUE(WaitUntil([&] { return FFrame->RetryWaiting(); }));
            EXPECT_EQ(FServer.Gets(name), attempt);
            EXPECT_TRUE(FFrame->Downloading());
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
        TClock::Advance(3000);
        QThread::msleep(100);
        QCoreApplication::processEvents();
        EXPECT_EQ(FServer.Gets(name), 4);
        EXPECT_EQ(FFinished, 0);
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
    ASSERT_TRUE(WaitUntil([&] { return FServer.Gets("slow.oda") == 1; }));
    EXPECT_TRUE(FFrame->ltCancel->isVisibleTo(&FWindow));
    Click(FFrame->cmdCancel);
    TClock::Advance(99);
    EXPECT_EQ(FFinished, 0);
    TClock::Advance(1);
    ASSERT_TRUE(WaitUntil([&] { return FFinished == 1; }, 5000)) << "the transfer ends at once";
    EXPECT_FALSE(FFrame->Success());
    EXPECT_TRUE(FFrame->StoppedByUser());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("slow.oda"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("slow.download")))) << "the partial file stays";
}

TEST_F(Downloads, OfflineShowsTheConnectionPanelAndWritesNothing)
{
    FServer.Put("a.oda", Content(1000));
    FServer.SetOffline(true);
    FWindow.show();
    for (bool cancel : { false, true }) {
        SCOPED_TRACE(cancel ? "with CANCEL" : "without CANCEL");
        FFrame->SetEnableCancel(cancel);
        FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("a.oda")), QStringLiteral("a.oda"), QStringLiteral("a"));
        EXPECT_TRUE(FFrame->ltConnection->isVisible());
        EXPECT_FALSE(FFrame->ltDownloading->isVisible());
        EXPECT_TRUE(Files().isEmpty());
        const QRect retry = FFrame->cmdRetryConnect->geometry();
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
    Click(FFrame->cmdRetryConnect);
    ASSERT_TRUE(WaitUntil([&] { return Idle() && FFrame->ltConnection->isHidden(); }));
    TClock::Advance(100);
    EXPECT_EQ(FFinished, 1);
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("a.oda"))), Content(1000));
}

TEST_F(Downloads, ArchivesUnpackWithOrWithoutTheirFolders)
{
    const QByteArray pack = TestZipBytes({ { QStringLiteral("Lessons/"), {} },
        { QStringLiteral("Lessons/one.oda"), Content(5000) }, { QStringLiteral("two.oda"), Content(7000) } });
    FServer.Put("Updates/pack.zip", pack);
    struct Case {
        const char* name;
        bool autoUnzip;
        QStringList files;
    };
    const Case cases[] = {
        { "with folders", true, { QStringLiteral("Lessons"), QStringLiteral("Lessons/one.oda"), QStringLiteral("two.oda") } },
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
        EXPECT_EQ(FFinished, c.autoUnzip ? 1 : 0);
        EXPECT_EQ(FFrame->ltError->isVisibleTo(&FWindow), !c.autoUnzip);
        FFrame->ltError->hide();
    }
    // Without folder entries the base names go straight into the folder.
    FServer.Put("flat.zip", TestZipBytes({ { QStringLiteral("x/one.oda"), Content(5000) }, { QStringLiteral("two.oda"), Content(7000) } }));
    FFrame->DownloadFile(QStringLiteral("flat.zip"), QStringLiteral("x"));
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("one.oda"))), Content(5000));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("two.oda"))), Content(7000));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x"))));
}

TEST_F(Downloads, ABadArchiveIsAnErrorAndItsFileGoes)
{
    QByteArray lying = TestZipBytes({ { QStringLiteral("only.oda"), Content(3000) } });
    const qsizetype central = lying.indexOf(QByteArray("PK\x01\x02", 4));
    qToLittleEndian(quint32(2999), lying.data() + 22);
    qToLittleEndian(quint32(2999), lying.data() + central + 24);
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
    FServer.Put("EDS02.oda", Content(2000));
    QDir().mkpath(Path(QStringLiteral("EDS02.oda/inside")));
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("EDS02.oda")), QStringLiteral("EDS02.oda"), QStringLiteral("x"));
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    TClock::Advance(100);
    EXPECT_FALSE(FFrame->Success());
    EXPECT_TRUE(FFrame->ltError->isVisibleTo(&FWindow));
    EXPECT_EQ(FFinished, 0);
}

TEST_F(Downloads, AFullDiskFailsTheDownloadAndKeepsTheOldFile)
{
    FServer.Put("EDS03.oda", Content(200000));
    WriteFile(QStringLiteral("EDS03.oda"), "old");
    FileStepHook = [](TFileStep step) { return step != TFileStep::Write; };
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("EDS03.oda")), QStringLiteral("EDS03.oda"), QStringLiteral("x"));
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    FileStepHook = nullptr;
    EXPECT_FALSE(FFrame->Success());
    EXPECT_TRUE(FFrame->ltError->isVisibleTo(&FWindow));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("EDS03.oda"))), "old");
}

TEST_F(Downloads, AFrameDestroyedMidwayWaitsForItsThreadAndCleansUp)
{
    FServer.Put("slow.oda", Content(100000), TContentServer::EKind::Slow);
    bool called = false;
    FFrame->OnDownloadError = [&](QObject*, const QString&) { called = true; };
    FFrame->DownloadUnzipFile(GetServerUrl(QStringLiteral("slow.oda")), QStringLiteral("slow.oda"), QStringLiteral("slow"));
    ASSERT_TRUE(WaitUntil([&] { return FServer.Gets("slow.oda") == 1; }));
    delete FFrame;
    FFrame = nullptr;
    // The thread's end, still queued, must not reach the freed frame.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(FFinished, 0);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(Downloads, AKillAtAnyStepLeavesTheOldFileOrTheWholeNewOne)
{
    const QByteArray sound = Content(120000);
    FServer.Put("EDS04.oda", sound);
    TClock::UseRealTime();
    const int kills = WalkKills([&] { WriteFile(QStringLiteral("EDS04.oda"), "old"); },
        [&](const TConfirm& confirm) {
            TDownloadManager frame;
            frame.SetPathAlias(&FAlias);
            bool done = false;
            frame.OnDownloadFinish = [&](QObject*) { done = true; };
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

TEST_F(Downloads, TheThreadReportsItsLengthProgressAndSuccessOnTheGuiThread)
{
    FServer.Put("t.oda", Content(70000));
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    TProgressBar bar;
    bool success = true;
    bool keepGoing = false;
    auto* thread = new TDownloaderThread(GetServerUrl(QStringLiteral("t.oda")), &stream, &success, &bar, &keepGoing);
    EXPECT_TRUE(keepGoing);
    EXPECT_FALSE(success);
    qint64 size = 0;
    bool ended = false;
    thread->OnTerminate = [&](TDownloaderThread& t) {
        size = t.DataSize();
        ended = true;
    };
    ASSERT_TRUE(WaitUntil([&] { return ended; }));
    EXPECT_TRUE(success);
    EXPECT_EQ(size, 70000);
    EXPECT_EQ(stream.data(), Content(70000));
    EXPECT_EQ(bar.Max(), 70000);
    EXPECT_EQ(bar.Value(), 70000);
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
    const QColor c = error.pixelColor(centre);
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.blue(), 80);
}

} // namespace
