#pragma once
// Kill tests: a piece of work runs in a forked child that the file layer ends (_exit) before its
// nth write, truncation, rename or removal; the child tells the parent, through a pipe, what it
// had confirmed so far (a call that reported it stored).

#include "platform/FileStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

struct TKillRun {
    bool Killed { false };   // ended before step n; else it ran to its end
    bool Hung { false };     // the child stopped moving: a lock another thread held at the fork
    int Confirmed { 0 };     // the last value the work confirmed, 0 for none
};

// The work's way to say that something is stored: value is its own count.
using TConfirm = std::function<void(int value)>;

inline TKillRun RunKilledBefore(int n, const std::function<void(const TConfirm&)>& work)
{
    constexpr int KilledStatus = 75;
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // A forked copy of a threaded process can wait forever on a lock that one of the
        // threads it lost held at the fork; the alarm ends such a child, and the run is redone.
        alarm(60);
        // Steps may come from another thread (the audio thread's recorder), one at a time.
        static std::atomic<int> steps;
        steps = 0;
        FileStepHook = [n](TFileStep) {
            if (++steps == n)
                _exit(KilledStatus);
            return true;
        };
        work([fd = fds[1]](int value) { (void)!write(fd, &value, sizeof value); });
        _exit(0);
    }
    close(fds[1]);
    TKillRun run;
    int value = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value)
        run.Confirmed = value;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        run.Hung = true;
        return run;
    }
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == KilledStatus))
        << "the child crashed before step " << n;
    run.Killed = WIFEXITED(status) && WEXITSTATUS(status) == KilledStatus;
    return run;
}

// Walks n = 1, 2, ... until the work runs to its end: prepare() lays out fresh files before each
// run, check(run) looks at them after each kill. Returns the number of kills.
inline int WalkKills(const std::function<void()>& prepare, const std::function<void(const TConfirm&)>& work,
    const std::function<void(const TKillRun&)>& check, int limit = 2000)
{
    int kills = 0;
    for (int n = 1; n <= limit; ++n) {
        SCOPED_TRACE(::testing::Message() << "killed before step " << n);
        TKillRun run;
        for (int attempt = 0; attempt < 3; ++attempt) {
            prepare();
            run = RunKilledBefore(n, work);
            if (!run.Hung)
                break;
        }
        EXPECT_FALSE(run.Hung) << "the child hung three times";
        if (run.Hung || !run.Killed)
            return kills;
        ++kills;
        check(run);
        if (::testing::Test::HasFatalFailure())
            return kills;
    }
    ADD_FAILURE() << "the work did not end within " << limit << " steps";
    return kills;
}
