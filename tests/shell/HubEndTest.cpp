// The main window ended by a kill or the session's end: the window ends from the event loop at
// once, even over a screen that would refuse a close, and the screen stores its place as the
// window goes.
#include "HubTestSupport.h"

#include "platform/EndSignals.h"
#include "shell/ConfigFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <csignal>

namespace {

// A screen that keeps its place in the settings file only as it goes, as the course screens do.
class TPlaceScreen : public TFakeScreen {
public:
    using TFakeScreen::TFakeScreen;
    ~TPlaceScreen() override
    {
        if (TKyDataObj* data = KyDataObj())
            WriteConfigInt(data->ConfigFilename, QStringLiteral("Place"), Place);
    }
    int Place { 0 };
};

class HubEnd : public HubTest {
protected:
    void prepare() override
    {
        ShellModules().Screens[3] = [this](QWidget* owner, TScreenContext&) {
            auto* screen = new TPlaceScreen(owner, QStringLiteral("Task 3"));
            Made.push_back(screen);
            return screen;
        };
    }
};

} // namespace

TEST_F(HubEnd, EachEndingSignalReturnsTheLoopAndTheScreenStoresItsPlace)
{
    for (const int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(signal);
        open();
        switchTo(3);
        auto* screen = dynamic_cast<TPlaceScreen*>(current());
        ASSERT_TRUE(screen);
        screen->Closable = false;
        screen->Place = 40 + signal;
        const QString config = Data->ConfigFilename;
        QFile::remove(config);
        // The program's loop stands in a loop of the test's own, which the window's end leaves.
        QEventLoop loop;
        Hub->OnTerminate = [this, &loop] {
            ++Terminated;
            loop.exit(0);
        };
        {
            const TEndSignals ending([hub = QPointer<TKyhubFrm>(Hub)] {
                if (hub)
                    hub->Terminate();
            });
            ASSERT_TRUE(ending.Installed());
            ::raise(signal);
            // Only a bound: the signal ends the loop at its first turn.
            QTimer bound;
            QObject::connect(&bound, &QTimer::timeout, [&loop] { loop.exit(2); });
            bound.start(20000);
            EXPECT_EQ(loop.exec(), 0);
        }
        EXPECT_EQ(Terminated, 1);
        EXPECT_EQ(screen->Asked, 0) << "a kill asks no screen";
        EXPECT_EQ(ReadConfigInt(config, QStringLiteral("Place"), -1), -1);
        delete Hub.data();
        EXPECT_EQ(ReadConfigInt(config, QStringLiteral("Place"), -1), 40 + signal);
        Data.reset();
        Terminated = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
