#pragma once
// A lock that one process of the user holds at a time, for the rest of its life: the program's and
// the updater's one-instance rules.

#include <QString>

enum class EUserLock {
    Held,     // this process holds it now, until it ends
    Taken,    // another process of this user holds it
    Unusable, // the user's runtime folder or the lock file cannot be used
};

// Takes the lock named name (a file NAME.lock in the user's runtime folder, which Qt makes the
// user's own, per user and per session), without waiting. Other users' locks are not seen. The
// lock is not inherited by programs this process starts.
EUserLock TakeUserLock(const QString& name);
