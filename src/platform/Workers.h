#pragma once
// Work handed off the GUI thread to the program's worker threads. Idle workers wait for the next
// piece, so that handing one over costs a wake-up rather than a new thread (which on a busy
// machine takes milliseconds); a worker idle for half a minute ends. A forked child (the kill
// tests fork) starts afresh with workers of its own. The application's end waits for the pieces
// still running.

#include <functional>

void RunOffGuiThread(std::function<void()> work);
