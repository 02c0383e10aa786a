#include "platform/Workers.h"

#include <QCoreApplication>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct TRunning {
    std::mutex Lock;
    std::condition_variable Idle;
    int Count { 0 };
};

// Never destroyed: a piece may still run while the program's statics go.
TRunning& Running()
{
    static TRunning* running = new TRunning;
    return *running;
}

void WaitForWorkers()
{
    TRunning& r = Running();
    std::unique_lock hold(r.Lock);
    r.Idle.wait(hold, [&] { return r.Count == 0; });
}

} // namespace

void RunOffGuiThread(std::function<void()> work)
{
    static std::once_flag once;
    std::call_once(once, [] { qAddPostRoutine(WaitForWorkers); });
    TRunning& r = Running();
    {
        std::lock_guard hold(r.Lock);
        ++r.Count;
    }
    std::thread([&r, work = std::move(work)] {
        work();
        std::lock_guard hold(r.Lock);
        --r.Count;
        r.Idle.notify_all();
    }).detach();
}
