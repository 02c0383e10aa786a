#pragma once
// SIGTERM, SIGINT and SIGHUP delivered as a call on the GUI thread's event loop, so that a kill,
// Ctrl+C or the end of the terminal ends the program the way its own close does.

#include <functional>

// While it lives, each of the three signals that arrives calls onEnd from the event loop of the
// thread that made it (one that came before the loop runs is handled once it runs). Needs the
// application object; one at a time. Its end puts back the handlers it found.
class TEndSignals {
public:
    explicit TEndSignals(std::function<void()> onEnd);
    ~TEndSignals();
    TEndSignals(const TEndSignals&) = delete;
    TEndSignals& operator=(const TEndSignals&) = delete;

    // False when the pipe or a handler could not be set up: the signals then act as before.
    bool Installed() const { return FInstalled; }

private:
    bool FOwner { false };
    bool FInstalled { false };
};
