// The ending signals as calls from the event loop, and the handlers the process had put back.
#include "platform/EndSignals.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

void (*HandlerOf(int signal))(int)
{
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

} // namespace

TEST(EndSignals, SignalsBeforeTheLoopEndItOnceItRunsAndTheOldHandlersComeBack)
{
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = { name, nullptr };
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    struct sigaction before {};
    ::sigaction(SIGHUP, nullptr, &before);
    ::signal(SIGHUP, SIG_IGN);
    const auto termHandler = HandlerOf(SIGTERM);
    {
        int ends = 0;
        const TEndSignals ending([&ends] {
            ++ends;
            QCoreApplication::exit(0);
        });
        ASSERT_TRUE(ending.Installed());
        {
            // A second one while the first lives takes nothing, and its end leaves the first in place.
            const TEndSignals second([] { ADD_FAILURE() << "the second one was called"; });
            EXPECT_FALSE(second.Installed());
        }
        ::raise(SIGHUP);
        ::raise(SIGTERM);
        QTimer bound;
        QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        bound.start(20000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_EQ(ends, 1) << "both signals came before the loop ran";
    }
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(HandlerOf(SIGTERM), termHandler);
    ::sigaction(SIGHUP, &before, nullptr);
}
