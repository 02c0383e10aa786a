#pragma once
// Work handed off the GUI thread, each piece on a new thread of its own: a forked child (the
// kill tests fork) starts its own threads, where a pool would wait for workers it lost. The
// application's end waits for the pieces still running.

#include <functional>

void RunOffGuiThread(std::function<void()> work);
