#include "platform/Workers.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace {

constexpr auto kIdleLife = std::chrono::seconds(30);

struct TPool {
    std::mutex Lock;
    std::condition_variable Work;
    std::condition_variable Done;
    std::deque<std::function<void()>> Queue;
    int Waiting { 0 };
    int Running { 0 };
    bool Ending { false };
};

// Never destroyed: workers may still wait on it while the program's statics go. A forked child
// gets a new one, since the parent's workers and the state of its lock did not come along.
std::atomic<TPool*> Current { nullptr };

TPool& Pool()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Current = new TPool;
        pthread_atfork(nullptr, nullptr, [] { Current = new TPool; });
    });
    return *Current;
}

void Serve(TPool& pool)
{
    std::unique_lock hold(pool.Lock);
    for (;;) {
        ++pool.Waiting;
        const bool got = pool.Work.wait_for(hold, kIdleLife, [&] { return !pool.Queue.empty() || pool.Ending; });
        --pool.Waiting;
        if (!got || pool.Queue.empty()) {
            pool.Done.notify_all();
            return;
        }
        std::function<void()> work = std::move(pool.Queue.front());
        pool.Queue.pop_front();
        ++pool.Running;
        hold.unlock();
        work();
        work = nullptr;
        hold.lock();
        --pool.Running;
        pool.Done.notify_all();
    }
}

// The application's end waits for the pieces still running, then sends the idle workers away, so
// that none ends on its idle timer while the process exits (a leak check at exit stops every
// thread, and one ending under it can bring the check down). Work handed over later still finds
// a worker: a new one is started.
void WaitForWorkers()
{
    TPool& pool = Pool();
    std::unique_lock hold(pool.Lock);
    pool.Done.wait(hold, [&] { return pool.Running == 0 && pool.Queue.empty(); });
    pool.Ending = true;
    pool.Work.notify_all();
    pool.Done.wait(hold, [&] { return pool.Waiting == 0; });
    pool.Ending = false;
}

} // namespace

void RunOffGuiThread(std::function<void()> work)
{
    static std::once_flag once;
    std::call_once(once, [] { qAddPostRoutine(WaitForWorkers); });
    TPool& pool = Pool();
    std::lock_guard hold(pool.Lock);
    pool.Queue.push_back(std::move(work));
    // A waiting worker takes it; otherwise one more is started.
    if (pool.Waiting >= int(pool.Queue.size()))
        pool.Work.notify_one();
    else
        std::thread([&pool] { Serve(pool); }).detach();
}
