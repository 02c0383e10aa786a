/*
 * Drives the download frame from the request for an archive to the installed files, an error panel
 * or a cancel. Replies from the test's server arrive in real time and are awaited with WaitUntil,
 * while the frame's delays run on a manual clock and pass only when a test calls TClock::Advance.
 * A typical test puts an archive and its .sig on the server, calls DownloadFile, waits until the
 * frame is no longer busy, then reads the panels, the server's request counts and the program
 * folder. Refusals are judged mostly by what stays unchanged on disk and by how many requests were
 * made.
 */
#include "updater/DownloadManager.h"

#include "DownloadTestSupport.h"
#include "UiTestSupport.h"
#include "UpdateTestSupport.h"
#include "ZipTestSupport.h"
#include "controls/DexButton.h"
#include "foundation/PathAlias.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ProgressBar.h"
#include "updater/UpdateInstall.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Updater;

namespace {

// The click goes to the button's centre as a real mouse event, so the button must be on screen
// first. ASSERT_TRUE returns from this helper only: the calling test goes on, with the failure
// already recorded.
void Click(TDexButton* button)
{
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// A program folder with its data folder, where the frame downloads; the test's own server and
// signing key; a learning program that runs while FRunning says so.
class UpdateDownloads : public ::testing::Test {
protected:
    // The clock turns manual before the frame exists, and TearDown deletes the frame before real
    // time returns, so the frame lives under one clock from start to end.
    void SetUp() override
    {
        TClock::UseManualTime();
        FFolder = FRoot.filePath(u"Kyvarnia"_qs);
        // Creates the program folder and its data folder in one call. The alias points at Data, so
        // the archive lands inside the program folder, as Data/dwnfile.zip.
        QDir().mkpath(FFolder + u"/Data"_qs);
        FAlias.SetPath(FFolder + u"/Data"_qs);
        ASSERT_TRUE(WriteBytes(Program(u"KYVARNEL"_qs), "old program"));
        ASSERT_TRUE(WriteBytes(Program(u"Data/QA_A.oda"_qs), "old table"));
        FWindow.resize(419, 120);
        FWindow.show();
        FFrame = new TDownloadManager(&FWindow);
        // The frame leaves equal margins at the sides: 16 + 387 + 16 = 419, the window's width.
        // Below it 120 - 20 - 84 = 16 remain.
        FFrame->setGeometry(16, 20, 387, 84);
        FFrame->show();
        FFrame->SetPathAlias(&FAlias);
        FFrame->AutoUnzip = true;
        FFrame->InstallFolder = FFolder;
        FFrame->Key = FSigner.Key();
        // The callback reads FRunning through this when it is called, so a test can start or stop
        // the learning program in the middle by setting the field.
        FFrame->CountLearningPrograms = [this] { return FRunning; };
        FFrame->OnEndApplication = [this] { ++FEnded; };
        // Counted rather than flagged, so that a finish reported twice fails a test that expects
        // 1.
        FFrame->OnDownloadFinish = [this](QObject*) { ++FFinished; };
    }
    void TearDown() override
    {
        // The frame is a child of FWindow, which would delete it too, but only after TearDown.
        // Deleting it here takes it out of the window's children, so it is not deleted twice.
        // FFrame is still null when SetUp stopped at an ASSERT, and deleting null does nothing.
        delete FFrame;
        TClock::UseRealTime();
    }

    QString Program(const QString& name) const { return FFolder + u'/' + name; }
    QString Archive() const { return FAlias.GetFullPath(u"dwnfile.zip"_qs); }
    bool Idle() const { return !FFrame->Busy(); }
    // isVisibleTo asks whether a panel is shown relative to the window, so the answer does not
    // depend on the window itself being on screen.
    bool Shows(QWidget* panel) const { return panel->isVisibleTo(&FWindow); }
    // The program as the test began; nothing of an update in or beside it.
    void ExpectOldProgram() const
    {
        // Contents are compared as well as names, since a file replaced by the new version would
        // leave the listings below unchanged.
        EXPECT_EQ(ReadTestFile(Program(u"KYVARNEL"_qs)), "old program");
        EXPECT_EQ(ReadTestFile(Program(u"Data/QA_A.oda"_qs)), "old table");
        // The list must match exactly, hidden entries included, so a stage folder left behind
        // fails here. It does not look inside Data, which is why the tests check for the archive
        // separately.
        EXPECT_EQ(QDir(FFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({ u"Data"_qs, u"KYVARNEL"_qs }));
        // Looks one level above the program folder, where an entry such as ../outside.txt would
        // land.
        EXPECT_EQ(QDir(FRoot.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList { u"Kyvarnia"_qs });
    }
    // An archive of the new version, on the server with its signature.
    static QByteArray NewVersion()
    {
        // The table's 50000 equal bytes differ from the old table in length and content, so a
        // partly written file cannot pass for either version.
        return TestZipBytes({ { u"KYVARNEL"_qs, "new program" }, { u"Data/QA_A.oda"_qs, QByteArray(50000, 't') } });
    }
    // The signature covers the archive's name as well as its bytes, so the name put on the server
    // and the name signed must be the same one.
    void PutUpdate(const std::string& name, const QByteArray& zip, TContentServer::EKind kind = TContentServer::EKind::Length)
    {
        FServer.Put("Updates/" + name, zip, kind);
        FServer.Put("Updates/" + name + ".sig", SignatureOf(zip, FSigner, name));
    }
    // The signature of bytes for the archive name, one patch above this build.
    QByteArray SignatureOf(const QByteArray& bytes, const TTestSigner& signer, const std::string& name) const
    {
        // Only the name is replaced; the version stays the one NextRelease gives, which the frame
        // accepts as an update.
        TUpdateRelease release = TTestSigner::NextRelease();
        release.Name = QString::fromStdString(name);
        return SignatureOf(bytes, signer, release);
    }
    QByteArray SignatureOf(const QByteArray& bytes, const TTestSigner& signer, const TUpdateRelease& release) const
    {
        // The signer reads from a file, so the bytes pass through a temporary one in FRoot. It
        // must be gone before ExpectOldProgram lists that folder, or the listing would show
        // "signed" beside the program folder.
        const QString path = FRoot.filePath(u"signed"_qs);
        WriteBytes(path, bytes);
        const QByteArray sig = signer.SignatureOf(path, release);
        QFile::remove(path);
        return sig;
    }

    TContentServer FServer;
    TTestSigner FSigner;
    QTemporaryDir FRoot;
    QString FFolder;
    TPathAlias FAlias;
    QWidget FWindow;
    // Owned by FWindow as its child, but deleted earlier, in TearDown.
    TDownloadManager* FFrame { nullptr };
    int FRunning { 0 };
    int FFinished { 0 };
    int FEnded { 0 };
};

TEST_F(UpdateDownloads, TheArchiveIsCheckedAndInstalledAndTheFinishFollows100msLater)
{
    PutUpdate("64bit.zip", NewVersion());
    FFrame->DownloadFile(u"64bit.zip"_qs, u"Đang tải bản cập nhật . . ."_qs);
    EXPECT_TRUE(Shows(FFrame->ltDownloading));
    EXPECT_EQ(FFrame->lbFilename->text(), u"Đang tải bản cập nhật . . ."_qs);
    // Idle already means downloaded, checked and installed. Only the report of the finish is still
    // to come, and it waits for the manual clock.
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(ReadTestFile(Program(u"KYVARNEL"_qs)), "new program");
    EXPECT_EQ(ReadTestFile(Program(u"Data/QA_A.oda"_qs)), QByteArray(50000, 't'));
    EXPECT_FALSE(QFileInfo::exists(Archive()));
    EXPECT_FALSE(QFileInfo::exists(Program(UpdateStageName)));
    EXPECT_DOUBLE_EQ(FFrame->pbDownload->Fraction(), 1.0);
    EXPECT_EQ(FServer.Gets("Updates/64bit.zip.sig"), 1);
    EXPECT_EQ(FFinished, 0);
    // 99 ms must not be enough and the 100th must be, which pins the delay from both sides.
    TClock::Advance(99);
    EXPECT_EQ(FFinished, 0);
    TClock::Advance(1);
    EXPECT_EQ(FFinished, 1);
    EXPECT_TRUE(FFrame->Success());
    EXPECT_FALSE(Shows(FFrame->ltDownloading) || Shows(FFrame->ltError));
}

// A size that disagrees may be a passing fault of the connection, so it is tried again, unlike the
// refusals in the tests below, which end after one attempt.
TEST_F(UpdateDownloads, SizesThatDisagreeGiveThreeAttemptsThreeSecondsApartThenTheErrorPanel)
{
    struct Case {
        const char* name;
        TContentServer::EKind kind;
    };
    const Case cases[] = {
        { "a HEAD that announces less than the reply", TContentServer::EKind::HeadLies },
        { "a reply cut short", TContentServer::EKind::Cut },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.kind == TContentServer::EKind::Cut ? "cut.zip" : "headlies.zip";
        // Longer than the server's piece, so that a cut reply is cut.
        PutUpdate(name, TestZipBytes({ { u"Data/QA_A.oda"_qs, QByteArray(100000, 'r'), true } }), c.kind);
        FFrame->DownloadFile(QString::fromStdString(name), u"x"_qs);
        // Attempts 1 and 2 end in a wait for the next one. The third ends in the error panel and
        // is checked after the loop.
        for (int attempt = 1; attempt < 3; ++attempt) {
            ASSERT_TRUE(WaitUntil([&] { return FFrame->RetryWaiting(); }));
            EXPECT_EQ(FServer.Gets("Updates/" + name), attempt);
            // 2999 ms pass without a new request and one more starts it, so the wait is 3000 ms.
            TClock::Advance(2999);
            // A request sent too early would need real time to reach the server. Without this
            // pause the count below could be read before it arrived, and the check would prove
            // nothing.
            QThread::msleep(50);
            QCoreApplication::processEvents();
            EXPECT_EQ(FServer.Gets("Updates/" + name), attempt);
            TClock::Advance(1);
        }
        ASSERT_TRUE(WaitUntil([&] { return Shows(FFrame->ltError) && Idle(); }));
        EXPECT_EQ(FServer.Gets("Updates/" + name), 3);
        EXPECT_EQ(FFrame->lbError->text(), DownloadErrorMessage);
        EXPECT_TRUE(Shows(FFrame->cmdRetry));
        EXPECT_TRUE(Shows(FFrame->cmdReturn));
        EXPECT_EQ(FServer.Gets("Updates/" + name + ".sig"), 3) << "each attempt reads the signature first";
        // Passes the delay after which a successful download reports its finish, to show that the
        // failure did not start that timer.
        TClock::Advance(100);
        EXPECT_EQ(FFinished, 0);
        // What an attempt left in the archive file must not carry over into the next case, which
        // uses the same frame and the same file name on disk.
        QFile::remove(Archive());
        ExpectOldProgram();
    }
}

TEST_F(UpdateDownloads, AReplyLongerThanTheSignedArchiveIsCutAndRefusedAtOnce)
{
    struct Case {
        const char* name;
        TContentServer::EKind kind;
    };
    const Case cases[] = {
        { "a length announced past the signed size", TContentServer::EKind::Length },
        { "no length, and more than the signed size", TContentServer::EKind::Chunked },
    };
    const QByteArray zip = NewVersion();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name of its own for each case, long1.zip and long2.zip, so the server's request counts
        // start from zero.
        const std::string name = "long" + std::to_string(++n) + ".zip";
        // The signed archive, and after it far more than it.
        FServer.Put("Updates/" + name, zip + QByteArray(8 << 20, 'x'), c.kind);
        FServer.Put("Updates/" + name + ".sig", SignatureOf(zip, FSigner, name));
        FFrame->DownloadFile(QString::fromStdString(name), u"x"_qs);
        ASSERT_TRUE(WaitUntil([&] { return Shows(FFrame->ltError) && Idle(); }));
        // More bytes than were signed cannot become right by asking again, so there is one GET and
        // no wait for another attempt.
        EXPECT_FALSE(FFrame->RetryWaiting());
        EXPECT_EQ(FServer.Gets("Updates/" + name), 1);
        EXPECT_EQ(FFrame->LastError().Code, TReadError::Refused);
        EXPECT_EQ(FFrame->lbError->text(), DownloadErrorMessage);
        EXPECT_FALSE(QFileInfo::exists(Archive()));
        ExpectOldProgram();
    }
}

TEST_F(UpdateDownloads, TheArchiveIsNotFetchedWithoutItsSignature)
{
    FServer.Put("Updates/64bit.zip", NewVersion());
    FFrame->DownloadFile(u"64bit.zip"_qs, u"x"_qs);
    ASSERT_TRUE(WaitUntil([&] { return Shows(FFrame->ltError) && Idle(); }));
    EXPECT_EQ(FServer.Gets("Updates/64bit.zip.sig"), 1);
    // The signature is read first, and when it is missing the archive is never requested, so no
    // unsigned bytes reach the disk.
    EXPECT_EQ(FServer.Gets("Updates/64bit.zip"), 0);
    EXPECT_FALSE(QFileInfo::exists(Archive()));
    ExpectOldProgram();
}

TEST_F(UpdateDownloads, AFailedHeadOnANewEmptyArchiveShowsTheErrorAtOnce)
{
    // The signature is there and the archive is not, so the attempt gets past the signature and
    // fails at the HEAD. No GET follows, as the count of 0 shows.
    FServer.Put("Updates/missing.zip.sig", SignatureOf(NewVersion(), FSigner, "missing.zip"));
    FFrame->DownloadFile(u"missing.zip"_qs, u"x"_qs);
    ASSERT_TRUE(WaitUntil([&] { return Shows(FFrame->ltError) && Idle(); }));
    EXPECT_FALSE(FFrame->RetryWaiting());
    EXPECT_EQ(FServer.Gets("Updates/missing.zip"), 0);
    // 6000 ms would cover two waits of 3000 ms, so a retry planned by mistake would show as a busy
    // frame.
    TClock::Advance(6000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(FFrame->Busy());

    // ĐÓNG deletes the archive and ends the application.
    EXPECT_TRUE(QFileInfo::exists(Archive()));
    Click(FFrame->cmdReturn);
    EXPECT_EQ(FEnded, 1);
    EXPECT_FALSE(QFileInfo::exists(Archive()));
    ExpectOldProgram();
}

TEST_F(UpdateDownloads, WhatIsNotTheMakersOrLeavesTheFolderInstallsNothing)
{
    const QByteArray good = NewVersion();
    QByteArray lyingSize = TestZipBytes({ { u"KYVARNEL"_qs, "new program", true } });
    // The central directory's uncompressed size, one more than the entry holds.
    const qsizetype central = lyingSize.indexOf("PK\x01\x02");
    // In a central directory header the uncompressed size starts at offset 24, low byte first.
    // "new program" has 11 bytes, so the byte goes from 11 to 12 with no carry. The archive is
    // signed after this change, so its signature matches and the size alone is wrong.
    lyingSize[central + 24] = char(lyingSize[central + 24] + 1);
    // An end-of-central-directory record by itself: 4 signature bytes and 18 zeros make its full
    // 22 bytes, with an entry count of zero. It is a well-formed zip that holds nothing.
    QByteArray emptyZip("PK\x05\x06", 4);
    emptyZip += QByteArray(18, '\0');
    const TTestSigner other;
    const TProgramVersion installed = ProgramVersion();
    struct Case {
        const char* name;
        QByteArray zip;
        QByteArray sig; // a signature made below when empty
        bool noSig;
        QByteArray signedBytes {}; // what the signature is made of: zip when empty
        const TTestSigner* signer { nullptr }; // FSigner when null
        const char* signedName { nullptr }; // the name asked for when null
        std::optional<TProgramVersion> version {}; // one patch above the build when unset
    };
    // The cases fall in two groups. In the first, the signature or what it covers does not fit the
    // request. From the archive without entries on, the signature is right for exactly these
    // bytes, name and version, so only the checks on the archive itself can refuse it.
    const Case cases[] = {
        { "a signature of another archive", good, {}, false, good + "x" },
        { "a signature by another key", good, {}, false, {}, &other },
        { "a signature for another name", good, {}, false, {}, nullptr, "32bit.zip" },
        { "a signature of the installed version", good, {}, false, {}, nullptr, nullptr, installed },
        { "no signature on the server", good, {}, true },
        { "an error page for the signature", good, "<html><body>Not Found</body></html>", false },
        { "an error page for the archive", "<html><body>Not Found</body></html>", {}, false, good },
        { "an archive without entries", emptyZip, {}, false },
        { "a damaged archive", "PK\x03\x04 this is no zip archive at all", {}, false },
        { "an entry that climbs out", TestZipBytes({ { u"../outside.txt"_qs, "x" } }), {}, false },
        { "an absolute entry", TestZipBytes({ { u"/tmp/kyv-absolute.txt"_qs, "x" } }), {}, false },
        { "an entry with a drive", TestZipBytes({ { u"C:/outside.txt"_qs, "x" } }), {}, false },
        { "a backslash entry", TestZipBytes({ { u"Data\\..\\..\\outside.txt"_qs, "x" } }), {}, false },
        { "a link", TestZipBytes({ { u"Data/QA_A.oda"_qs, "/etc/passwd", false, true } }), {}, false },
        { "a size that lies", lyingSize, {}, false },
    };
    // Fills what a case leaves out with the valid value, so that a case differs from an acceptable
    // update in just the field it sets. "a signature for another name", for example, signs the
    // right bytes with the right key and version, but as 32bit.zip.
    const auto signatureFor = [&](const Case& c, const std::string& name) {
        const TUpdateRelease release { QString::fromStdString(c.signedName ? c.signedName : name),
            c.version.value_or(TTestSigner::NextRelease().Version), installed };
        return SignatureOf(c.signedBytes.isEmpty() ? c.zip : c.signedBytes, c.signer ? *c.signer : FSigner, release);
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "case" + std::to_string(++n) + ".zip";
        FServer.Put("Updates/" + name, c.zip);
        if (!c.noSig)
            FServer.Put("Updates/" + name + ".sig", !c.sig.isEmpty() ? c.sig : signatureFor(c, name));
        FFrame->DownloadFile(QString::fromStdString(name), u"x"_qs);
        ASSERT_TRUE(WaitUntil([&] { return Shows(FFrame->ltError) && Idle(); }));
        EXPECT_EQ(FFrame->lbError->text(), DownloadErrorMessage);
        EXPECT_FALSE(QFileInfo::exists(Archive())) << "deleted after the attempt";
        ExpectOldProgram();
        // The absolute entry would land outside FRoot, where ExpectOldProgram cannot see it.
        EXPECT_FALSE(QFileInfo::exists(u"/tmp/kyv-absolute.txt"_qs));
        TClock::Advance(100);
        EXPECT_EQ(FFinished, 0);
    }
}

TEST_F(UpdateDownloads, NothingIsInstalledUntilTheProgramHasEndedAndTHULAIIsPressed)
{
    PutUpdate("64bit.zip", NewVersion());
    FRunning = 1;
    FFrame->DownloadFile(u"64bit.zip"_qs, u"x"_qs);
    // The download is complete and the frame idle, but with a program still running the archive is
    // kept and not installed.
    ASSERT_TRUE(WaitUntil([&] { return Shows(FFrame->ltExtract) && Idle(); }));
    EXPECT_EQ(FFrame->Label1->text(), u"Bạn cần đóng Kyvarnia Varnel trước khi tiếp tục."_qs);
    EXPECT_EQ(ReadTestFile(Program(u"KYVARNEL"_qs)), "old program");

    Click(FFrame->cmdReExtract);
    EXPECT_TRUE(Shows(FFrame->ltExtract)) << "the program still runs";
    // Time alone must not install anything, neither here nor after FRunning drops to 0 below. Only
    // the button asks for the count of programs again.
    TClock::Advance(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadTestFile(Program(u"KYVARNEL"_qs)), "old program");

    FRunning = 0;
    TClock::Advance(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadTestFile(Program(u"KYVARNEL"_qs)), "old program") << "not before THỬ LẠI";
    Click(FFrame->cmdReExtract);
    // The armed WaitTimer marks a finished install whose report is pending. On the manual clock it
    // stays armed until the Advance below, so the wait cannot miss it.
    ASSERT_TRUE(WaitUntil([&] { return Idle() && FFrame->WaitTimer.Enabled(); }));
    EXPECT_EQ(ReadTestFile(Program(u"KYVARNEL"_qs)), "new program");
    TClock::Advance(100);
    EXPECT_EQ(FFinished, 1);
    EXPECT_TRUE(FFrame->Success());
}

TEST_F(UpdateDownloads, OfflineTHULAIStandsAloneAndTriesAgain)
{
    PutUpdate("64bit.zip", NewVersion());
    FServer.SetOffline(true);
    FFrame->DownloadFile(u"64bit.zip"_qs, u"x"_qs);
    ASSERT_TRUE(WaitUntil([&] { return Shows(FFrame->ltConnection) && Idle(); }));
    EXPECT_EQ(FFrame->Label2->text(), u"Không có kết nối internet!"_qs);
    EXPECT_FALSE(Shows(FFrame->cmdCancelConnect));
    const QRect retry = FFrame->cmdRetryConnect->geometry();
    // The space left of the button equals the space right of it. QRect::right() is left + width -
    // 1, hence the extra - 1. The tolerance covers odd remainders: a button 100 wide in a frame
    // 387 wide has 143 on one side and 144 on the other.
    EXPECT_NEAR(retry.left(), FFrame->width() - retry.right() - 1, 1);
    EXPECT_EQ(retry.bottom(), FFrame->ltConnection->height() - 1);
    EXPECT_FALSE(QFileInfo::exists(Archive()));

    FServer.SetOffline(false);
    Click(FFrame->cmdRetryConnect);
    // The retry button runs the whole path again, signature, archive and install, without a new
    // call of DownloadFile.
    ASSERT_TRUE(WaitUntil([&] { return Idle() && FFrame->WaitTimer.Enabled(); }));
    EXPECT_EQ(ReadTestFile(Program(u"KYVARNEL"_qs)), "new program");
}

TEST_F(UpdateDownloads, XCancelsAndTheFinishComesWithoutSuccess)
{
    PutUpdate("64bit.zip", NewVersion());
    FFrame->SetEnableCancel(true);
    // With the reply held back, the GET is counted while the download is still under way, so the
    // click on X falls in the middle of it.
    FServer.FHold = true;
    FFrame->DownloadFile(u"64bit.zip"_qs, u"x"_qs);
    ASSERT_TRUE(WaitUntil([&] { return FServer.Gets("Updates/64bit.zip") == 1; }));
    Click(FFrame->cmdCancel);
    FServer.FHold = false;
    TClock::Advance(100);
    // A cancel reports its finish through the same callback as a success. Success() and
    // StoppedByUser() are what tell the two apart.
    ASSERT_TRUE(WaitUntil([&] { return FFinished == 1; }));
    EXPECT_FALSE(FFrame->Success());
    EXPECT_TRUE(FFrame->StoppedByUser());
    QFile::remove(Archive());
    ExpectOldProgram();
}

} // namespace
