#include "platform/EndSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };

struct TSignalState {
    int Pipe[2] { -1, -1 };
    struct sigaction Previous[std::size(kSignals)] {};
    QSocketNotifier* Notifier { nullptr };
};

TSignalState gState;

// The write end is all the handler touches: a write(2) of one byte is async-signal-safe.
void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds an end that has not been read; nothing is lost.
    [[maybe_unused]] const ssize_t n = ::write(gState.Pipe[1], &byte, 1);
    errno = saved;
}

void closePipe()
{
    for (int& fd : gState.Pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

TEndSignals::TEndSignals(std::function<void()> onEnd)
{
    if (gState.Pipe[0] >= 0 || !QCoreApplication::instance())
        return;
    if (::pipe2(gState.Pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        gState.Pipe[0] = gState.Pipe[1] = -1;
        return;
    }
    FOwner = true;
    gState.Notifier = new QSocketNotifier(gState.Pipe[0], QSocketNotifier::Read);
    QObject::connect(gState.Notifier, &QSocketNotifier::activated, gState.Notifier, [onEnd = std::move(onEnd)] {
        char bytes[64];
        while (::read(gState.Pipe[0], bytes, sizeof bytes) > 0) {
        }
        onEnd();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and waits of other threads go on as if nothing came.
    action.sa_flags = SA_RESTART;
    FInstalled = true;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        FInstalled = ::sigaction(kSignals[i], &action, &gState.Previous[i]) == 0 && FInstalled;
}

TEndSignals::~TEndSignals()
{
    if (!FOwner)
        return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &gState.Previous[i], nullptr);
    delete gState.Notifier;
    gState.Notifier = nullptr;
    closePipe();
}
