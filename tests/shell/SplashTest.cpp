/*
 * Runs the start-up splash on program folders with none, some or all of the data files and checks
 * how it ends. A manual clock fires the start-up timer at 500 ms; missing data then opens a
 * message box inside that tick, and a real 5 ms timer answers it from the box's own event loop,
 * which lets the tick return. The data object is shared through KyDataObj(), so it has to be
 * deleted before the next start. The last test compares pixels of the checking and loading panels.
 */
#include "shell/SplashFrm.h"

#include "ShellTestSupport.h"
#include "UiTestSupport.h"
#include "controls/DEXImage.h"
#include "platform/ui/Clock.h"
#include "shell/DataObj.h"
#include "shell/HubFrm.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        // A message box runs its own loop; this answers it from there.
        FWatch.setInterval(5);
        QObject::connect(&FWatch, &QTimer::timeout, [this] { answerBox(); });
        FWatch.start();
    }
    void TearDown() override
    {
        // The watch stops first, and the data object goes after both windows. A window that has
        // already freed itself left its QPointer null, and deleting null does nothing.
        FWatch.stop();
        TClock::UseRealTime();
        delete FMain.data();
        delete FSplash.data();
        delete KyDataObj();
    }

    // Shows the splash on the program folder and lets its start-up timer fire; a message box
    // that the start-up opens is answered, its text kept.
    void start(const QString& programFolder)
    {
        FSplash = new TKySplashFrm(programFolder);
        FSplash->OnTerminate = [this] { ++FTerminated; };
        ASSERT_TRUE(ShowAndActivate(FSplash));
        // One millisecond short of 500 the splash has done nothing yet. The null check also fails
        // when an earlier run left its data object behind.
        TClock::Advance(499);
        EXPECT_EQ(FSplash->State(), ESplashState::Created);
        EXPECT_EQ(KyDataObj(), nullptr);
        TClock::Advance(1);
        if (FSplash)
            FMain = FSplash->MainForm();
    }

    void answerBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Text and picture are taken before accept, which ends the box's loop and lets the
        // start-up run on.
        FMessage = box->text();
        if (FSplash)
            FShot = FSplash->grab().toImage();
        box->accept();
    }

    void expectMissingData()
    {
        EXPECT_EQ(FMessage, MissingDataMessage);
        EXPECT_EQ(FTerminated, 1);
        EXPECT_EQ(FMain, nullptr);
    }

    QTemporaryDir FDir;
    QTimer FWatch;
    QPointer<TKySplashFrm> FSplash;
    QPointer<TKyhubFrm> FMain;
    QString FMessage;
    QImage FShot;
    int FTerminated { 0 };
};

TEST_F(SplashTest, AnEmptyProgramFolderGetsItsDataFolderThenTheMessage)
{
    start(FDir.path() + u'/');
    EXPECT_TRUE(QFileInfo(FDir.filePath(u"Data"_qs)).isDir());
    expectMissingData();
    EXPECT_EQ(FSplash->State(), ESplashState::Checking);
}

TEST_F(SplashTest, APartOfTheFilesIsNotEnough)
{
    // Without the full folder a case would lack far more than the names it leaves out, and the
    // message would prove nothing.
    ASSERT_FALSE(FullDataFolder().isEmpty());
    struct Case {
        const char* name;
        QStringList leftOut;
    };
    const Case cases[] = {
        { "the first file", { u"ABCGrams.oda"_qs } },
        { "the last font", { u"Fonts/Seravek.ttf"_qs } },
        { "half of them", { u"KyGUI.rsf"_qs, u"Tips.oda"_qs, u"music.mp3"_qs, u"VEDic.itf"_qs } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Message and count are cleared so that a round cannot pass on the results of the one
        // before.
        FMessage.clear();
        FTerminated = 0;
        start(ProgramFolderWith(dir, c.leftOut));
        expectMissingData();
        delete FSplash.data();
        delete KyDataObj();
    }
}

TEST_F(SplashTest, AFolderUnderARequiredNameCountsAsMissing)
{
    // Leaving the name out frees it for mkdir. The path then exists, but as a folder, so a check
    // for mere existence would not do.
    const QString folder = ProgramFolderWith(FDir, { u"Tips.oda"_qs });
    ASSERT_TRUE(QDir().mkdir(folder + u"Data/Tips.oda"_qs));
    start(folder);
    expectMissingData();
}

TEST_F(SplashTest, AFullDataFolderHandsOverToTheMainWindow)
{
    ASSERT_FALSE(FullDataFolder().isEmpty());
    start(ProgramFolderWith(FDir));
    EXPECT_TRUE(FMessage.isEmpty());
    EXPECT_EQ(FTerminated, 0);
    ASSERT_NE(FMain, nullptr);
    EXPECT_TRUE(FMain->isVisible());
    EXPECT_TRUE(FMain->windowState().testFlag(Qt::WindowMaximized));
    SaveShot(FMain->grab().toImage(), QStringLiteral("splash-main-window"));
    ASSERT_NE(FSplash, nullptr);
    EXPECT_EQ(FSplash->State(), ESplashState::Released);
    EXPECT_EQ(FSplash->LoadingLabel()->text(), u"Loading . . .");
    // The main window's set-up ran the data module's.
    ASSERT_NE(KyDataObj(), nullptr);
    EXPECT_FALSE(KyDataObj()->dexSearch->IsEmpty());
    EXPECT_FALSE(KyDataObj()->FQuickTipsList.isEmpty());
    EXPECT_EQ(QApplication::font().pixelSize(), 12);

    // The splash frees itself once the current message is done; a late tick does nothing.
    TKyDataObj* data = KyDataObj();
    // The splash is released but not yet destroyed, so a tick can still reach it; the unchanged
    // data object shows that the start-up did not make a second one. Deferred deletes wait for an
    // event loop, so they are delivered by hand afterwards.
    FSplash->StartupTimerTimer();
    EXPECT_EQ(KyDataObj(), data);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FSplash, nullptr);
}

// The splash as the user sees it, checking and then loading, saved for a person to look at.
TEST(SplashShots, CheckingAndLoadingPanels)
{
    TClock::UseManualTime();
    QTemporaryDir dir;
    auto* splash = new TKySplashFrm(dir.path() + u'/');
    QPointer<TKySplashFrm> guard(splash);
    splash->OnTerminate = [] { };
    ASSERT_TRUE(ShowAndActivate(splash));
    const QImage checking = splash->grab().toImage();
    EXPECT_NEAR(checking.devicePixelRatio(), ExpectedScale(), 0.01);
    SaveShot(checking, QStringLiteral("splash-checking-scale%1").arg(ExpectedScale()));

    QImage loading;
    QTimer watch;
    watch.setInterval(5);
    // The start-up waits in the box while the loading panel is up, so the picture has to be taken
    // here, before accept. Advance returns after that.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            loading = splash->grab().toImage();
            box->accept();
        }
    });
    watch.start();
    TClock::Advance(500);
    watch.stop();
    TClock::UseRealTime();
    SaveShot(loading, QStringLiteral("splash-loading-scale%1").arg(ExpectedScale()));

    // The background, the sky-blue heading right of the picture, and the white loading text.
    const double s = ExpectedScale();
    // Points are given unscaled: at scale 2, (680, 390) reads the pixel (1360, 780).
    const auto at = [s](const QImage& image, int x, int y) { return image.pixelColor(int(x * s), int(y * s)); };
    EXPECT_EQ(at(checking, 680, 390), QColor(0x06, 0x1B, 0x2A));
    const auto count = [s](const QImage& image, QRect area, auto test) {
        int n = 0;
        for (int y = int(area.top() * s); y < int(area.bottom() * s); ++y)
            for (int x = int(area.left() * s); x < int(area.right() * s); ++x)
                n += test(image.pixelColor(x, y));
        return n;
    };
    // The upper limit on red keeps white out: its red is above 240, so white text cannot count as
    // heading.
    const auto skyBlue = [](QColor c) { return c.blue() > 200 && c.red() > 100 && c.red() < 160; };
    const auto white = [](QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; };
    EXPECT_GT(count(checking, QRect(380, 150, 260, 40), skyBlue), 50);
    // A null image means the box was never seen, and the counts below would have no picture to
    // read.
    ASSERT_FALSE(loading.isNull());
    EXPECT_EQ(count(loading, QRect(380, 150, 260, 40), skyBlue), 0);
    EXPECT_GT(count(loading, QRect(380, 210, 260, 40), white), 30);
    // The title picture is no flat fill.
    EXPECT_NE(at(checking, 168, 250), at(checking, 168, 20));

    delete guard.data();
    delete KyDataObj();
}

} // namespace
