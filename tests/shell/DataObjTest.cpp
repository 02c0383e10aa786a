/*
 * Tests the program's data object in temporary program folders; whatever the object should find at
 * its start is written before it is constructed, because the constructor already sweeps the
 * folder. Tips, version texts, disk room and fonts are tested by direct calls. VersionCheckTest
 * adds an HTTP server on its own thread and points the process-wide probe and server addresses at
 * it. There CheckNewVersion works in the background and its outcome comes through the event loop,
 * so the tests wait with QTest::qWait and count the calls of OnPrepareCheckingNewVersion.
 */
#include "shell/DataObj.h"

#include "ShellTestSupport.h"
#include "controls/DEXImage.h"
#include "foundation/PathAlias.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "platform/DiskSpace.h"
#include "platform/ui/PrivateFonts.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"

#include <QSet>
#include <QTest>

#include <httplib.h>

#include <gtest/gtest.h>

#include <functional>

#include <thread>

namespace {

class DataObjTest : public ::testing::Test {
protected:
    QString folder() const { return FDir.path() + u'/'; }
    QString ini() const { return folder() + u"KYVARNEL.ini"_qs; }

    // Tips.oda with one record a tip, the tip's text being "tip N".
    void writeTips(int count)
    {
        QDir().mkpath(folder() + u"Data"_qs);
        auto structure = std::make_unique<TODFStructure>();
        structure->Add(ftMemo, u"Content", 0, 0);
        structure->UpdatePosition();
        auto table = TODFFile::CreateNew(FDir.filePath(u"tips.odf"_qs), std::move(structure));
        for (int i = 1; i <= count; ++i) {
            const QString tip = u"tip "_qs + QString::number(i);
            table->AppendBlank();
            // The length is in bytes and takes in the terminating zero: "tip 1" has 5 UTF-16
            // units, so (5 + 1) * 2 = 12 bytes are stored.
            table->SaveToMemo(u"Content", QByteArray(reinterpret_cast<const char*>(tip.utf16()), (tip.size() + 1) * 2), msUnicode);
        }
        ASSERT_TRUE(table->Flush());
        ASSERT_TRUE(table->CreateArchive(folder() + u"Data/Tips.oda"_qs));
    }

    QTemporaryDir FDir;
};

TEST_F(DataObjTest, CreatesItsDataFolderAndNamesItsFilesAgainstTheProgramFolder)
{
    TKyDataObj data(nullptr, folder());
    EXPECT_EQ(KyDataObj(), &data);
    EXPECT_TRUE(QFileInfo(folder() + u"Data"_qs).isDir());
    EXPECT_EQ(data.ConfigFilename, ini());
    EXPECT_EQ(data.GetGUIFilename(), folder() + u"Data/KyGUI.rsf"_qs);
    EXPECT_EQ(data.UserAlias->Folder(), folder() + u"User"_qs);
    EXPECT_FALSE(data.AppVersionChecked || data.HasNewVersion);
}

TEST_F(DataObjTest, WhatKilledDownloadsAndSavesLeftGoesAtTheStart)
{
    const auto put = [&](const QString& name) {
        QDir().mkpath(QFileInfo(folder() + name).path());
        QFile f(folder() + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left");
    };
    // Three leftovers of interrupted work, then two files to keep. All of them must be on the disk
    // before the object is constructed, as the sweep is part of its construction.
    put(u"Data/EDS01.download"_qs);
    put(u"User/.Notes.odf.Ab12Cd.kytmp"_qs);
    put(u"Books/.unpack-Xy12Zw/0"_qs);
    put(u"Data/Keep.oda"_qs);
    put(u"User/.hidden-but-ours"_qs);
    TKyDataObj data(nullptr, folder());
    EXPECT_FALSE(QFileInfo::exists(folder() + u"Data/EDS01.download"_qs));
    EXPECT_FALSE(QFileInfo::exists(folder() + u"User/.Notes.odf.Ab12Cd.kytmp"_qs));
    EXPECT_FALSE(QFileInfo::exists(folder() + u"Books/.unpack-Xy12Zw"_qs)) << "a stage without its note is undone";
    EXPECT_TRUE(QFileInfo::exists(folder() + u"Data/Keep.oda"_qs));
    EXPECT_TRUE(QFileInfo::exists(folder() + u"User/.hidden-but-ours"_qs));
}

TEST_F(DataObjTest, TipsComeWithoutRepeatsAndTheLastShownNeverOpensTheNextCycle)
{
    writeTips(3);
    ASSERT_TRUE(WriteConfigInt(ini(), u"RecentTip"_qs, 2));
    TKyDataObj data(nullptr, folder());
    data.FRecentTip = ReadConfigInt(data.ConfigFilename, u"RecentTip"_qs, 0);
    data.BuildTipOrder();
    // Tip 2 was shown last, so it is left out of the new order; the others are listed as
    // three-digit numbers, each followed by a comma.
    EXPECT_EQ(data.FQuickTipsList, u"001,003,");
    // Which of the two comes first is left open, so they are compared as a set. A repeated tip
    // would leave one element in it and fail the comparison.
    const QSet<QString> first { data.GetTip(), data.GetTip() };
    EXPECT_EQ(first, (QSet<QString> { u"tip 1"_qs, u"tip 3"_qs }));
    // GetTip stores the number of the tip it gave in the settings file as well as in FRecentTip,
    // so the rule outlives the object.
    const int last = ReadConfigInt(ini(), u"RecentTip"_qs, 0);
    EXPECT_EQ(data.FRecentTip, last);
    // The list is used up, so the next call needs a new one without the last tip: if that was 3,
    // these two calls may give only tips 1 and 2.
    for (int i = 0; i < 2; ++i) {
        const QString next = data.GetTip();
        EXPECT_NE(next, u"tip "_qs + QString::number(last));
        EXPECT_FALSE(next.isEmpty());
    }
}

TEST_F(DataObjTest, ASingleTipThatWasShownLastGivesNothing)
{
    writeTips(1);
    ASSERT_TRUE(WriteConfigInt(ini(), u"RecentTip"_qs, 1));
    TKyDataObj data(nullptr, folder());
    // With tip 1 of 1 left out as the last shown, the order stays empty, and GetTip answers with
    // an empty string instead of repeating the tip.
    data.FRecentTip = 1;
    EXPECT_EQ(data.GetTip(), QString());
    TKyDataObj none(nullptr, FDir.filePath(u"elsewhere/"_qs));
    EXPECT_EQ(none.GetTip(), QString());
}

TEST_F(DataObjTest, TheVersionFileDecidesTheUpdate)
{
    const QString ok = u"AppInfo=KYVARNEL\r\nMajor=2\r\nMinor=10\r\n32bit=Kyv32\r\n64bit=Kyv64\r\n"_qs;
    struct Case {
        const char* name;
        QString text;
        // Major version in the upper 16 bits, minor in the lower: 2.9 is 131081 and 2.10 is
        // 131082, so the comparison is numeric and 10 counts as more than 9.
        int exeVersion;
        bool checked;
        bool newer;
        bool rearmed;
    };
    // Texts with too few lines leave AppVersionChecked false, while one that is long enough but
    // refused sets it and announces nothing. The path and option cases replace both archive names,
    // since either may be the one picked; the blank 32-bit name shows that one bad name is enough
    // to refuse the file.
    const Case cases[] = {
        { "newer than 2.9", ok, (2 << 16) | 9, true, true, true },
        { "2.10 is not newer than itself", ok, (2 << 16) | 10, true, false, true },
        { "empty after a failed request", QString(), 1, false, false, false },
        { "four lines stop the check unchecked", u"AppInfo=KYVARNEL\nMajor=9\n32bit=a\n64bit=b\n"_qs, 1, false, false, false },
        { "another product", QString(ok).replace(u"=KYVARNEL"_qs, u"=OTHER"_qs), 1, true, false, false },
        { "major 0", QString(ok).replace(u"Major=2"_qs, u"Major=0"_qs), 1, true, false, false },
        { "major no number", QString(ok).replace(u"Major=2"_qs, u"Major=two"_qs), 1, true, false, false },
        { "an empty 32-bit name", QString(ok).replace(u"32bit=Kyv32"_qs, u"32bit= "_qs), 1, true, false, false },
        { "a path as archive name", QString(ok).replace(u"Kyv64"_qs, u"../../evil"_qs).replace(u"Kyv32"_qs, u"../../evil"_qs), 1, true, false, false },
        { "an option as archive name", QString(ok).replace(u"Kyv64"_qs, u"-a"_qs).replace(u"Kyv32"_qs, u"--b"_qs), 1, true, false, false },
        { "rubbish of enough lines", u"\x01\x02\n\n\n\n\n=\n"_qs, 1, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, because the verdict is kept in its flags and would carry
        // over.
        TKyDataObj data(nullptr, folder());
        int rearmed = 0;
        data.OnPrepareCheckingNewVersion = [&] { ++rearmed; };
        data.VersionInfoReceived(c.text, c.exeVersion);
        EXPECT_EQ(data.AppVersionChecked, c.checked);
        EXPECT_EQ(data.HasNewVersion, c.newer);
        EXPECT_EQ(rearmed, c.rearmed ? 1 : 0);
        // An accepted file sets the archive name even when it is no newer, as in the 2.10 case;
        // .zip is added to the name the file gives.
        if (c.rearmed)
            EXPECT_TRUE(data.NewUpdateDownloadFile == u"Kyv64.zip" || data.NewUpdateDownloadFile == u"Kyv32.zip");
        else
            EXPECT_TRUE(data.NewUpdateDownloadFile.isEmpty());
    }
    for (const QString& good : { u"KYVARNEL-1.2_x64.zip"_qs, u"Bản 2.zip"_qs })
        EXPECT_TRUE(IsSafeUpdateArchiveName(good)) << good.toStdString();
    // Refused are a bare extension, an extension in capitals, path separators, a drive colon, a
    // leading dash and a trailing line break.
    for (const QString& bad : { u".zip"_qs, u"a.ZIP"_qs, u"a/b.zip"_qs, u"a\\b.zip"_qs, u"-x.zip"_qs, u"x.zip\n"_qs, u"C:x.zip"_qs })
        EXPECT_FALSE(IsSafeUpdateArchiveName(bad)) << bad.toStdString();
}

// The version check against a server of the test's own.
class VersionCheckTest : public DataObjTest {
protected:
    void SetUp() override
    {
        // The handler runs on the server's thread and reads FStatus and FVersionFile at the time
        // of the request, so a test sets them before it starts a check.
        FServer.Get("/OrvApps/Kyvel/WindowsAppVersion.inf", [this](const httplib::Request&, httplib::Response& res) {
            res.status = FStatus;
            res.set_content(FVersionFile, "text/plain");
        });
        // Connections that curl keeps open would hold the server's stop for the default 5 s.
        FServer.set_keep_alive_timeout(1);
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        while (!FServer.is_running())
            std::this_thread::yield();
    }
    void TearDown() override
    {
        // The listening loop ends through stop, so a join placed before it would wait forever. The
        // addresses are process-wide and go back to their old values for the tests that follow.
        FServer.stop();
        FThread.join();
        SetProbeTarget(FProbe);
        SetServerAddress(FAddress);
    }

    // One version check against this server, to its end; how often the timer was asked for
    // again. meanwhile runs right after the check has started.
    int CheckOnline(TKyDataObj& data, const std::function<void()>& meanwhile = {})
    {
        SetProbeTarget({ u"127.0.0.1"_qs, quint16(FPort) });
        SetServerAddress({ u"127.0.0.1"_qs, quint16(FPort) });
        int rearmed = 0;
        data.OnPrepareCheckingNewVersion = [&] { ++rearmed; };
        data.CheckNewVersion();
        if (meanwhile)
            meanwhile();
        // At most 500 waits of 10 ms, so about 5 s. qWait runs the event loop, without which the
        // worker's answer could not reach this thread.
        for (int i = 0; i < 500 && rearmed == 0; ++i)
            QTest::qWait(10);
        // The callback refers to the local counter, which is gone after the return.
        data.OnPrepareCheckingNewVersion = nullptr;
        return rearmed;
    }

    int FStatus { 200 };
    std::string FVersionFile { "AppInfo=KYVARNEL\r\nMajor=9\r\nMinor=1\r\n32bit=K32\r\n64bit=K64\r\n" };
    httplib::Server FServer;
    int FPort { 0 };
    std::thread FThread;
    TNetAddress FProbe { ProbeTarget() };
    TNetAddress FAddress { ServerAddress() };
};

TEST_F(VersionCheckTest, FetchesTheVersionFileOnAWorkerAndDecidesOnTheGuiThread)
{
    TKyDataObj data(nullptr, folder());
    const int rearmed = CheckOnline(data, [&] {
        data.CheckNewVersion(); // a tick while the query runs starts no second one
    });
    EXPECT_EQ(rearmed, 1);
    EXPECT_TRUE(data.AppVersionChecked);
    EXPECT_TRUE(data.HasNewVersion);
    EXPECT_FALSE(data.NewUpdateDownloadFile.isEmpty());
    int more = 0;
    data.OnPrepareCheckingNewVersion = [&] { ++more; };
    data.CheckNewVersion(); // done: nothing more
    QTest::qWait(20);
    EXPECT_EQ(more, 0);
}

// The server's texts are read by their byte-order mark, as the settings file is.
TEST_F(VersionCheckTest, AVersionFileInUtf16IsReadByItsMark)
{
    const QString text = QString::fromStdString(FVersionFile);
    // FF FE marks little-endian UTF-16. The text follows with two bytes a unit and no terminating
    // zero.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    FVersionFile = bytes.toStdString();
    TKyDataObj data(nullptr, folder());
    EXPECT_EQ(CheckOnline(data), 1);
    EXPECT_TRUE(data.HasNewVersion);
    EXPECT_TRUE(data.NewUpdateDownloadFile == u"K64.zip" || data.NewUpdateDownloadFile == u"K32.zip");
}

TEST_F(VersionCheckTest, OfflineTheCheckOnlyAsksForAnotherTickWithoutHoldingUpTheWindow)
{
    // The probe goes to a port where nothing is expected to answer, so the check counts as offline
    // although the version server is running.
    SetProbeTarget({ u"127.0.0.1"_qs, 1 });
    TKyDataObj data(nullptr, folder());
    int rearmed = 0;
    data.OnPrepareCheckingNewVersion = [&] { ++rearmed; };
    data.CheckNewVersion();
    // The probes run on the query's thread: the call returns before they have answered.
    EXPECT_EQ(rearmed, 0);
    for (int i = 0; i < 500 && rearmed == 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(rearmed, 1);
    EXPECT_FALSE(data.AppVersionChecked);
    // The next tick tries again.
    data.CheckNewVersion();
    for (int i = 0; i < 500 && rearmed == 1; ++i)
        QTest::qWait(10);
    EXPECT_EQ(rearmed, 2);
}

TEST_F(VersionCheckTest, AMissingFileStopsTheCheckSilently)
{
    SetProbeTarget({ u"127.0.0.1"_qs, quint16(FPort) });
    SetServerAddress({ u"127.0.0.1"_qs, quint16(FPort) });
    FStatus = 404; // with a body that would pass
    auto data = std::make_unique<TKyDataObj>(nullptr, folder());
    int rearmed = 0;
    data->OnPrepareCheckingNewVersion = [&] { ++rearmed; };
    data->CheckNewVersion();
    // There is no event to wait for when nothing should happen, so the request gets a fixed 300
    // ms; CheckOnline would sit out its full 5 s.
    QTest::qWait(300);
    EXPECT_EQ(rearmed, 0);
    EXPECT_FALSE(data->AppVersionChecked);
    EXPECT_FALSE(data->HasNewVersion);
}

TEST_F(DataObjTest, ADownloadNeedsTwiceItsSizeFree)
{
    TKyDataObj data(nullptr, folder());
    QStringList messages;
    data.OnShowInfoMessage = [&](const QString& text) { messages << text; };
    const double freeMB = double(GetDiskFreeOfPath(data.DataAlias->Folder())) / 1048576.0;
    ASSERT_GT(freeMB, 100);
    // With 1000 MB free, 450 MB need 900 and pass, while 550 MB need 1100 and fail. The 100 MB
    // either way absorb what other programs write in the meantime.
    EXPECT_TRUE(data.CheckAvailableSpaces(float(freeMB / 2 - 50)));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(data.CheckAvailableSpaces(float(freeMB / 2 + 50)));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], u"Đĩa còn quá ít chỗ trống. Bạn hãy xóa bớt một số dữ liệu không cần thiết trước khi tải.");
    EXPECT_EQ(GetDiskFreeOfPath(u"\\\\server\\share"_qs), -1);
}

TEST(DataObjSetup, LoadsIconsAndAddsTheFontsTheSystemLacks)
{
    ASSERT_FALSE(FullDataFolder().isEmpty());
    QTemporaryDir dir;
    TKyDataObj data(nullptr, ProgramFolderWith(dir));
    data.Setup();
    EXPECT_EQ(data.dexSwitch->Count(), 2); // off and on
    EXPECT_EQ(data.dexSwitch->Width(), 44);
    for (TDEXImage* icons : { data.dexSearch, data.dexGo, data.dexBack, data.dexDicSound }) {
        EXPECT_FALSE(icons->IsEmpty());
        EXPECT_EQ(icons->Width(), 24); // 48 pixels at scale 2
    }
    const int before = PrivateFontCount();
    // The list names the families the system already has, compared without regard to case. The
    // empty list below brings the total to 12 and not 16: the four fonts already in place are not
    // counted twice.
    data.InstallFonts(QStringList { u"roboto condensed"_qs, u"Open Sans"_qs });
    EXPECT_EQ(PrivateFontCount(), before + 4); // only the serif family was missing
    data.InstallFonts(QStringList());
    EXPECT_EQ(PrivateFontCount(), before + 12);
    data.RemoveFonts();
    EXPECT_EQ(PrivateFontCount(), 0);
}

} // namespace
