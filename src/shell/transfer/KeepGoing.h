#pragma once
// An owner's keep-going flag for its downloads: set it false to stop every download started from
// it, true (or Start) to go on. Each download takes a stop token from Start, so no download
// reads a flag in its owner's memory.

#include <stop_token>

class TKeepGoing {
public:
    TKeepGoing() { FSource.request_stop(); }
    TKeepGoing& operator=(bool value)
    {
        if (!value)
            FSource.request_stop();
        else if (FSource.stop_requested())
            FSource = std::stop_source();
        return *this;
    }
    explicit operator bool() const { return !FSource.stop_requested(); }
    // Sets the flag and gives the token of it that a download watches.
    std::stop_token Start()
    {
        *this = true;
        return FSource.get_token();
    }

private:
    std::stop_source FSource;
};
