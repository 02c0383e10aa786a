/*
 * Tests the updater's window around the download frame: which command lines it accepts, the second
 * it waits before the download, and what it does when the frame reports its end. After a good
 * update it starts the program and ends itself; after a failure, or when the program does not
 * start, it stays open with the error panel. The fixture builds the window with a valid command
 * line and points its alias at a temporary folder before the manual clock is allowed to move. The
 * last test drives the panels for pictures.
 */
#include "updater/Form1.h"

#include "DownloadTestSupport.h"
#include "UiTestSupport.h"
#include "UpdateArchive.h"
#include "UpdateTestSupport.h"
#include "ZipTestSupport.h"
#include "controls/DexButton.h"
#include "foundation/PathAlias.h"
#include "platform/ui/Clock.h"
#include "updater/DownloadManager.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Updater;

namespace {

// The argument becomes part of a request to the server, so only a bare file name ending in .zip,
// in either case, may pass. Anything with a separator or a leading dash ends the updater before
// its timer starts.
TEST(UpdaterCommandLine, OnlyAPlainArchiveNameStartsTheDownload)
{
    TClock::UseManualTime();
    struct Case {
        const char* name;
        QStringList arguments;
        bool accepted;
    };
    const Case cases[] = {
        { "an archive name", { u"kyvupdator"_qs, u"64bit.zip"_qs }, true },
        { "its extension in capitals", { u"kyvupdator"_qs, u"64bit.ZIP"_qs }, true },
        { "further parameters are ignored", { u"kyvupdator"_qs, u"64bit.zip"_qs, u"more"_qs }, true },
        { "no parameter", { u"kyvupdator"_qs }, false },
        { ".zip.bak", { u"kyvupdator"_qs, u"64bit.zip.bak"_qs }, false },
        { "no extension", { u"kyvupdator"_qs, u"64bit"_qs }, false },
        { "a path up", { u"kyvupdator"_qs, u"../64bit.zip"_qs }, false },
        { "a path down", { u"kyvupdator"_qs, u"Updates/64bit.zip"_qs }, false },
        { "a backslash path", { u"kyvupdator"_qs, u"..\\64bit.zip"_qs }, false },
        { "an option", { u"kyvupdator"_qs, u"-x.zip"_qs }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ended = 0;
        // The command line is judged in the constructor, so the result can be read at once. The
        // manual clock keeps Timer1 from firing while an accepted form is looked at.
        TForm1 form(c.arguments);
        form.OnTerminate = [&] { ++ended; };
        EXPECT_EQ(form.Terminated(), !c.accepted);
        EXPECT_EQ(form.Timer1.Enabled(), c.accepted);
        // The name is kept as it was typed: 64bit.ZIP is accepted and not turned into lower case.
        if (c.accepted)
            EXPECT_EQ(form.FDownloadFilename, c.arguments[1]);
    }
    TClock::UseRealTime();
}

// The window over a program folder of the test's own, whose stand-in learning program notes
// that it started.
class UpdaterWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        FFolder = FRoot.filePath(u"Kyvarnia"_qs);
        QDir().mkpath(FFolder + u"/Data"_qs);
        FForm = std::make_unique<TForm1>(QStringList { u"kyvupdator"_qs, u"64bit.zip"_qs });
        FForm->OnTerminate = [this] { ++FEnded; };
        // Must come before the first Advance, since the timer starts a download that writes to the
        // alias's folder. Until here the window has its own default folder.
        FForm->AppAlias->SetPath(FFolder + u"/Data"_qs);
        FForm->show();
    }
    void TearDown() override
    {
        // The window goes while the clock is still manual, so its timers never see real time.
        FForm.reset();
        TClock::UseRealTime();
    }
    void WriteStandIn()
    {
        const QString path = FFolder + u"/KYVARNEL"_qs;
        // The script writes its number of arguments into started.txt beside itself. Started
        // without parameters it leaves "0" and a newline, so one file shows both that it ran and
        // how it was called.
        ASSERT_TRUE(WriteBytes(path, "#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/started.txt\"\n"));
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
    QString Started() const { return FFolder + u"/started.txt"_qs; }
    TDownloadManager* Frame() const { return FForm->FDownload; }
    bool Idle() const { return !Frame()->Busy(); }
    void PutFile(const std::string& name, const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        FServer.Put(name, f.readAll());
    }

    TContentServer FServer;
    QTemporaryDir FRoot;
    QString FFolder;
    std::unique_ptr<TForm1> FForm;
    int FEnded { 0 };
};

TEST_F(UpdaterWindow, TheDemoUpdateInstallsWithTheBuiltInKeyAndTheProgramStartsAgain)
{
    // The archive written below is signed with the demo key, so a build that holds another key
    // would rightly refuse it.
    if (!UpdateKeyIsDemo())
        GTEST_SKIP() << "a build with a key of its own";
    QStringList made;
    QString error;
    const QString server = FRoot.filePath(u"Server"_qs);
    ASSERT_TRUE(WriteUpdateArchive(QStringLiteral(CONTENT_DIR), server, made, error)) << error.toStdString();
    PutFile("Updates/64bit.zip", server + u"/OrvApps/Kyvel/Updates/64bit.zip"_qs);
    PutFile("Updates/64bit.zip.sig", server + u"/OrvApps/Kyvel/Updates/64bit.zip.sig"_qs);
    WriteStandIn();

    TClock::Advance(999);
    // Gives a download started too early real time to reach the server before the count is read.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(FServer.Gets("Updates/64bit.zip"), 0) << "a second after the window opens";
    TClock::Advance(1);
    EXPECT_TRUE(Frame()->ltDownloading->isVisible());
    EXPECT_EQ(Frame()->lbFilename->text(), u"Đang tải bản cập nhật . . ."_qs);
    ASSERT_TRUE(WaitUntil([&] { return Idle() && Frame()->WaitTimer.Enabled(); }));
    EXPECT_TRUE(QFileInfo::exists(FFolder + u"/Data/UpdateNotes.txt"_qs));
    EXPECT_FALSE(QFileInfo::exists(FFolder + u"/Data/dwnfile.zip"_qs));
    // After these 100 ms the frame reports its finish, and the window starts the program and then
    // ends.
    TClock::Advance(100);
    EXPECT_EQ(FEnded, 1);
    // The child process writes in its own time, and the shell creates the file before it fills it.
    // Waiting for the content, not just for the file, avoids reading it while it is still empty.
    ASSERT_TRUE(WaitUntil([&] { return ReadTestFile(Started()) == "0\n"; })) << "started with no parameters";
}

TEST(UpdaterDemoKey, TheWindowAndTheLogSayWhenTheDemoKeyIsTrusted)
{
    // The message handler is a plain function pointer, so its lambda can capture nothing and needs
    // a static list. The list outlives the test and is cleared for a repeated run.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    // The handler is in place only while the form is constructed, so the notice must be logged by
    // the constructor to be found.
    TForm1 form({ u"kyvupdator"_qs, u"64bit.zip"_qs });
    qInstallMessageHandler(before);
    form.OnTerminate = [] { };
    ASSERT_TRUE(ShowAndActivate(&form));
    const bool said = logged.join(u'\n').contains(u"demo key"_qs);
    EXPECT_EQ(said, UpdateKeyIsDemo());
    // The label may be null in a build with its own key, so it is tested before it is asked
    // whether it is visible.
    EXPECT_EQ(form.lbDemoKey != nullptr && form.lbDemoKey->isVisible(), UpdateKeyIsDemo());
    if (!UpdateKeyIsDemo())
        return;
    EXPECT_EQ(form.lbDemoKey->text(), DemoKeyNotice);
    // The note lies in the window's foot, clear of the download frame.
    const QRect note = form.lbDemoKey->geometry();
    EXPECT_TRUE(form.rect().contains(note));
    EXPECT_FALSE(note.intersects(form.ltDownload->geometry()));
    const QImage image = form.grab().toImage();
    SaveShot(image, u"updater-demo-key"_qs);
    bool inked = false;
    // Looks for one pixel that differs from the window's fill, and stops at the first. A label can
    // be visible and still draw nothing, which its geometry and text would not show.
    for (int x = note.left(); x <= note.right() && !inked; ++x)
        for (int y = note.top(); y <= note.bottom() && !inked; ++y)
            inked = LogicalPixel(image, x, y) != QColor(0x2A, 0x58, 0x74);
    EXPECT_TRUE(inked) << "the note is drawn";
}

TEST_F(UpdaterWindow, AProgramThatDoesNotStartShowsTheErrorPanel)
{
    TTestSigner signer;
    Frame()->Key = signer.Key();
    const QString zip = FRoot.filePath(u"update.zip"_qs);
    // The archive holds no KYVARNEL and the fixture wrote none, so the update itself succeeds and
    // only the start of the program fails.
    ASSERT_TRUE(WriteTestZip(zip, { { u"Data/QA_A.oda"_qs, "new table" } }));
    PutFile("Updates/64bit.zip", zip);
    FServer.Put("Updates/64bit.zip.sig", signer.SignatureOf(zip));
    TClock::Advance(1000);
    ASSERT_TRUE(WaitUntil([&] { return Idle() && Frame()->WaitTimer.Enabled(); }));
    TClock::Advance(100);
    // The window must stay open, or the user would never see the message.
    EXPECT_EQ(FEnded, 0);
    EXPECT_TRUE(Frame()->ltError->isVisible());
    EXPECT_EQ(Frame()->lbError->text(), StartProgramErrorMessage);
}

TEST_F(UpdaterWindow, AFailedUpdateDoesNotStartTheProgram)
{
    // A program that could start is put in place, so that started.txt would appear if the window
    // started it after the failure. Nothing is on the server, so the update fails at the
    // signature.
    WriteStandIn();
    TClock::Advance(1000);
    ASSERT_TRUE(WaitUntil([&] { return Idle() && Frame()->ltError->isVisible(); }));
    TClock::Advance(5000);
    // Real time for a wrongly started child process to write its file.
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(FEnded, 0);
    EXPECT_FALSE(QFileInfo::exists(Started()));
}

TEST_F(UpdaterWindow, Shots)
{
    ASSERT_TRUE(ShowAndActivate(FForm.get()));
    // Pending events run first, so the picture shows the panels as they stand after the latest
    // change. The scale is part of the file name, which keeps runs at different scales apart.
    const auto shot = [&](const QString& name) {
        QCoreApplication::processEvents();
        const QImage image = FForm->grab().toImage();
        SaveShot(image, u"updater-%1-scale%2"_qs.arg(name).arg(ExpectedScale()));
        return image;
    };
    // Signed, so that the archive is fetched; no zip, so that the error panel follows.
    TTestSigner signer;
    Frame()->Key = signer.Key();
    const QString bytes = FRoot.filePath(u"not-a-zip"_qs);
    ASSERT_TRUE(WriteBytes(bytes, QByteArray(200000, 'z')));
    PutFile("Updates/64bit.zip", bytes);
    FServer.Put("Updates/64bit.zip.sig", signer.SignatureOf(bytes));
    // Holds the reply so that the window can be pictured while the download is still in progress.
    FServer.FHold = true;
    TClock::Advance(1000);
    ASSERT_TRUE(WaitUntil([&] { return FServer.Gets("Updates/64bit.zip") == 1; }));
    const QImage downloading = shot(u"downloading"_qs);
    // The head's white text on the window's fill.
    EXPECT_EQ(LogicalPixel(downloading, 2, 2), QColor(0x2A, 0x58, 0x74));
    FServer.FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return Idle() && Frame()->ltError->isVisible(); }));
    shot(u"error"_qs);
    // The remaining panels are switched by hand, because only their look matters here; how the
    // frame reaches them is tested with the frame.
    FForm->FDownload->ltError->hide();
    FForm->FDownload->ltExtract->show();
    shot(u"close-program"_qs);
    FForm->FDownload->ltExtract->hide();
    FForm->FDownload->ltConnection->show();
    shot(u"offline"_qs);
}

} // namespace
