// The listening library on the start screen of the main window, used as a person uses it: a
// tile tapped, its DOWNLOAD clicked, the course opened from its tile and from the side menu.
#include "LisTestSupport.h"
#include "ChildOf.h"

#include "EnvironmentGuard.h"
#include "UiTestSupport.h"
#include "controls/DexButton.h"
#include "controls/OrvListControl.h"
#include "modules/courses/listening/LisCommon.h"
#include "modules/courses/listening/ListeningBox.h"
#include "modules/courses/listening/ListeningFrm.h"
#include "modules/courses/listening/ListeningIcon.h"
#include "platform/Net.h"
#include "platform/audio/SoundEngine.h"
#include "platform/ui/Clock.h"
#include "shell/DataObj.h"
#include "shell/DownloadTestSupport.h"
#include "shell/HubFrm.h"
#include "shell/Placeholders.h"
#include "shell/StartFrm.h"
#include "shell/ScreenContext.h"
#include "shell/TaskRegistry.h"

#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A file that can't be opened gives an empty array and no failure here, so a missing demo file
// shows up only in the checks that depend on its bytes.
QByteArray DemoFile(const QString& name)
{
    QFile f(QStringLiteral(DEMO_SERVER "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A port of the loopback address that nothing listens on just now.
quint16 FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    quint16 port = 0;
    // The port in the address is zero, so bind picks a free one and getsockname tells which it
    // was. Any failure leaves port at 0, which the caller asserts against.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    // The socket has to be closed before the port is handed out, or the python server could not
    // bind it. The port is therefore free at this moment but not reserved.
    if (fd >= 0)
        ::close(fd);
    return port;
}

// Runs the hub window with real listening screens against a server inside the test, on a clock the
// test moves by hand. FDir is declared before Data and Manager, so the folder they work in
// outlives both.
class ListeningStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL picks its audio driver from this variable, and the dummy driver needs no sound
        // device on the test machine.
        FEnvironment.SetDefault("SDL_AUDIODRIVER", "dummy");
        for (const char* course : { "everyday", "starter" }) {
            const std::string name(course);
            Server.Put("Listenings/" + name + ".zip", DemoFile(QStringLiteral("Listenings/%1.zip").arg(course)));
            Server.Put("Listenings/" + name + ".jpg", DemoFile(QStringLiteral("Listenings/%1.jpg").arg(course)));
        }
        // The demo server's own list, its addresses moved to the test's server.
        QByteArray list = DemoFile(QStringLiteral("Listenings/ListeningList.list"));
        list.replace("http://localhost:8765/OrvApps/Kyvel/", GetServerUrl(QString()).toUtf8());
        Server.Put("Listenings/ListeningList.list", list);
        // Data is a link and not a copy, so anything written below it would land in the demo's own
        // folder. Listenings, where the manager works, is a separate path in the temporary folder.
        ASSERT_TRUE(QFile::link(QStringLiteral(DEMO_DATA), FDir.filePath(QStringLiteral("Data"))));
        Data = std::make_unique<TKyDataObj>(nullptr, FDir.path() + u'/');
        Manager = std::make_unique<TKyListeningManager>(FDir.filePath(QStringLiteral("Listenings")));
        Manager->GetListeningList();
        // The module table is shared by the whole program, so it is copied before it is changed
        // and TearDown puts the copy back.
        FSaved = ShellModules();
        TShellModules& m = ShellModules();
        // Starting from an empty table leaves just the four hooks set below, whatever the table
        // held before.
        m = TShellModules();
        // The hooks capture this and reach into Manager, so they must be out of the table again
        // before the fixture is destroyed.
        m.ListeningManager = [this](TScreenContext&) { return Manager.get(); };
        m.ListeningBox = [this](QWidget* owner, TScreenContext& context) { return new TListeningBox(owner, context, *Manager); };
        m.ListeningScreen = [](QWidget* owner, TScreenContext& context, const TKyListeningInfo& course) {
            auto* screen = new TKyListeningFrm(owner, context);
            screen->SetPathname(course.lisFolder);
            return screen;
        };
        m.ReferencePanel = [](QWidget* owner, TScreenContext&) { return new TKyReferencePlaceholder(owner); };
        TClock::UseManualTime();
    }
    // The order matters: the window goes first because its screens work on Manager and Data, then
    // the hooks, then widgets waiting for a deferred delete, and after those the sound engine and
    // the data.
    void TearDown() override
    {
        // Hub is a guarded pointer, null when no window was opened, and deleting null does
        // nothing.
        delete Hub.data();
        ShellModules() = FSaved;
        // No event loop runs here that would carry out deleteLater calls, so they are delivered by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StopSoundEngine();
        Data.reset();
        TClock::UseRealTime();
        // The condition is never met, so this wait runs to its limit, with the real clock back in
        // use.
        WaitUntil([] { return false; }, 50);
    }

    // Returns void because gtest's ASSERT macros need it. It ends with Box set and both course
    // tiles present, which the other helpers rely on.
    void open(QSize size)
    {
        Hub = new TKyhubFrm();
        Hub->OnTerminate = [] { };
        Hub->resize(size);
        QLabel progress;
        Hub->Setup(&progress, [](QObject*) { });
        ASSERT_TRUE(ShowAndActivate(Hub));
        Hub->resize(size);
        settle();
        // The start screen asks for the courses half a second after it was made.
        TClock::Advance(500);
        // The cast gives null when the start screen holds some other widget in that place, for
        // instance if the ListeningBox hook was not used.
        Box = dynamic_cast<TListeningBox*>(Hub->Starter()->Listenings());
        ASSERT_NE(Box, nullptr);
        // The list comes over the network, so the tiles have to be waited for; two are expected,
        // for the everyday and starter courses.
        ASSERT_TRUE(WaitUntil([&] { return Box->Tiles().size() == 2; }));
    }

    // Lets the program catch up without moving time: Advance(0) adds nothing to the clock, then
    // deferred deletes are delivered, then the remaining posted events are handled.
    static void settle()
    {
        TClock::Advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // A left click where the widget lies in its window, through the window as a person's is.
    void click(QWidget* w, QPoint at = QPoint(-1, -1), int holdMs = 0)
    {
        // The click is sent to the window and not to the widget, so with a hidden widget it would
        // hit whatever else lies at that point.
        ASSERT_TRUE(w->isVisible());
        // A negative x, as in the default point, stands for the widget's centre.
        const QPoint local = at.x() < 0 ? w->rect().center() : at;
        // The window handle expects window coordinates, so w has to be a descendant of Hub for
        // this mapping to work.
        const QPoint p = w->mapTo(Hub, local);
        QTest::mouseMove(Hub->windowHandle(), p);
        QTest::mousePress(Hub->windowHandle(), Qt::LeftButton, {}, p);
        // A held click is let go after holdMs of the program's clock.
        TClock::Advance(holdMs);
        QTest::mouseRelease(Hub->windowHandle(), Qt::LeftButton, {}, p);
        settle();
    }

    // Finds a tile by its shown name and gives null when there is none, so callers assert on the
    // result before they click.
    TListeningIconFrm* tile(const QString& name) const
    {
        for (TListeningIconFrm* t : Box->Tiles())
            if (t->ListeningName() == name)
                return t;
        return nullptr;
    }

    QStringList menuRows() const
    {
        QStringList rows;
        TOrvListControl* list = Hub->TaskList();
        for (int i = 0; i < list->Count(); ++i)
            rows << list->GetItem(i);
        return rows;
    }

    TEnvironmentGuard FEnvironment;
    QTemporaryDir FDir;
    TContentServer Server;
    TShellModules FSaved;
    std::unique_ptr<TKyDataObj> Data;
    std::unique_ptr<TKyListeningManager> Manager;
    QPointer<TKyhubFrm> Hub;
    QPointer<TListeningBox> Box;
    // The course downloaded by clicks on its tile, then opened from it by a click and a held click.
    void downloadAndOpen();
};

// Shared by the test with the built-in server and the one with python's. The server addresses must
// be set before it is called, because open already fetches the course list.
void ListeningStart::downloadAndOpen()
{
    open(QSize(1600, 900));
    EXPECT_TRUE(menuRows().contains(QStringLiteral("(no Listenings installed)")));
    TListeningIconFrm* everyday = tile(QStringLiteral("Everyday Conversations"));
    ASSERT_NE(everyday, nullptr);
    click(everyday, QPoint(60, 60));
    ASSERT_TRUE(everyday->TaskShown());
    click(ChildOf<TDexButton>(*everyday, "cmdDownload"));
    // A small course may be installed before the first look at the progress panel, so either sign
    // proves that the click worked.
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(*Box, "ltLisDownload")->isVisible() || Manager->ListeningCount() == 1; }, 5000))
        << "the first click starts the download";
    // Both conditions are needed: the course can be counted while the box is still busy with the
    // download.
    ASSERT_TRUE(WaitUntil([&] { return Manager->ListeningCount() == 1 && !Box->Downloading(); }, 30000));
    settle();
    EXPECT_TRUE(everyday->Installed());
    EXPECT_TRUE(ChildOf<QScrollArea>(*Box, "listListenings")->isVisible());
    const QStringList rows = menuRows();
    EXPECT_TRUE(rows.contains(QStringLiteral("Everyday Conversations")));
    EXPECT_FALSE(rows.contains(QStringLiteral("(no Listenings installed)")));
    click(everyday, QPoint(60, 60));
    SaveShot(Hub->grab().toImage(), QStringLiteral("listening-start-installed-x%1").arg(ExpectedScale()));

    struct Case {
        const char* name;
        int holdMs;
    };
    for (const Case c : { Case { "a click", 0 }, Case { "a held click", 700 } }) {
        SCOPED_TRACE(c.name);
        // The first round ends on the course screen, so the second has to return to task 0 before
        // the tile can be clicked again.
        if (Hub->CurrentTaskID() != 0) {
            Hub->TaskSelected(0);
            TClock::Advance(100);
            settle();
        }
        click(everyday, QPoint(60, 60));
        ASSERT_TRUE(everyday->TaskShown());
        ASSERT_TRUE(ChildOf<TDexButton>(*everyday, "cmdOpen")->isVisible());
        // With 700 the button stays pressed while the program's clock moves on, and the release
        // must still open the course just as a plain click does.
        click(ChildOf<TDexButton>(*everyday, "cmdOpen"), QPoint(-1, -1), c.holdMs);
        TClock::Advance(100);
        settle();
        EXPECT_EQ(Hub->CurrentTaskID(), 7000);
        EXPECT_NE(dynamic_cast<TKyListeningFrm*>(Hub->CurrentScreen()), nullptr);
        EXPECT_EQ(Hub->TaskTitleText(), QStringLiteral("EVERYDAY CONVERSATIONS"));
    }
}

// Uses the fixture's own server, whose address SetUp wrote into the course list.
TEST_F(ListeningStart, ACourseDownloadedFromItsTileOpensByAClickOrAHeldClickAndJoinsTheMenu)
{
    downloadAndOpen();
}

// A tap on the tile's foot shows DOWNLOAD under the pointer; the user's next click comes soon
// enough at the same spot for Qt to make the two a double click.
TEST_F(ListeningStart, AQuickClickOnDownloadAfterTheTapStartsTheDownload)
{
    open(QSize(1600, 900));
    TListeningIconFrm* everyday = tile(QStringLiteral("Everyday Conversations"));
    ASSERT_NE(everyday, nullptr);
    // The button is looked up while still hidden, so that the first click can already land on the
    // spot where it will appear.
    QWidget* download = ChildOf<TDexButton>(*everyday, "cmdDownload");
    const QPoint p = download->mapTo(Hub, download->rect().center());
    QWindow* window = Hub->windowHandle();
    QTest::mouseMove(window, p);
    QTest::mousePress(window, Qt::LeftButton, {}, p);
    QTest::mouseRelease(window, Qt::LeftButton, {}, p);
    settle();
    ASSERT_TRUE(everyday->TaskShown());
    ASSERT_TRUE(download->isVisible());
    QWidget* under = Hub->childAt(p);
    // childAt returns the deepest widget at the point, which may be a child lying inside the
    // button.
    ASSERT_TRUE(under == download || download->isAncestorOf(under));
    // QTest keeps its clicks apart by a double-click interval; this one follows at once.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    QTest::mousePress(window, Qt::LeftButton, {}, p);
    QTest::mouseRelease(window, Qt::LeftButton, {}, p);
    settle();
    ASSERT_TRUE(WaitUntil([&] { return Box->Downloading() || Manager->ListeningCount() == 1; }, 5000))
        << "the second click starts the download";
    ASSERT_TRUE(WaitUntil([&] { return Manager->ListeningCount() == 1 && !Box->Downloading(); }, 30000));
    settle();
    EXPECT_TRUE(everyday->Installed());
    SaveShot(Hub->grab().toImage(), QStringLiteral("listening-start-quick-download-x%1").arg(ExpectedScale()));
}

// The demo's own server: python's http.server (HTTP/1.0, one connection a request) on the
// loopback address, reached by the host name its list gives.
TEST_F(ListeningStart, ACourseFromAPlainFileServerDownloadsAndOpensFromItsTile)
{
    // The folders repeat the path in the list's addresses, since python serves root and the
    // replacement below changes just the port.
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("OrvApps/Kyvel/Listenings"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const quint16 port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    for (const char* course : { "everyday", "starter" })
        for (const char* ext : { "zip", "jpg" }) {
            const QString name = QStringLiteral("%1.%2").arg(course, ext);
            ASSERT_TRUE(QFile::copy(QStringLiteral(DEMO_SERVER "/Listenings/") + name, folder + u'/' + name));
        }
    QByteArray list = DemoFile(QStringLiteral("Listenings/ListeningList.list"));
    list.replace("localhost:8765", "localhost:" + QByteArray::number(port));
    QFile listFile(folder + QStringLiteral("/ListeningList.list"));
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly) && listFile.write(list) == list.size());
    // Closing writes out what QFile still buffers, so the server can't hand out a shortened list.
    listFile.close();
    QProcess python;
    python.start(QStringLiteral("python3"),
        { QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port), QStringLiteral("--bind"),
            QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), root.path() });
    ASSERT_TRUE(python.waitForStarted());
    // A started process is not yet a listening one, so connections are tried until one succeeds.
    ASSERT_TRUE(WaitUntil([&] { return TcpConnectTest(QStringLiteral("127.0.0.1"), port, EAddressFamily::IPv4, 100); }, 10000));
    // Put back even when an assertion ends the test early.
    struct TAddressGuard {
        // The old addresses are copied as the guard is made, so it has to stand before the two
        // setters below.
        TNetAddress Server { ServerAddress() }, Probe { ProbeTarget() };
        ~TAddressGuard()
        {
            SetServerAddress(Server);
            SetProbeTarget(Probe);
        }
    } guard;
    // Python is bound to the IPv4 loopback, while the name localhost may resolve to IPv6 as well,
    // so this run also covers reaching the server by name.
    SetServerAddress({ QStringLiteral("localhost"), port });
    SetProbeTarget({ QStringLiteral("localhost"), port });
    downloadAndOpen();
    // http.server runs until it is killed; waiting for its end lets root be removed with no
    // process still serving from it.
    python.kill();
    python.waitForFinished();
}

} // namespace
