#pragma once
// Recording from the default capture device as 16-bit PCM. Each recorded buffer (about 100 ms)
// reaches the callback on the audio thread; Stop returns only once the callback has returned for
// the last time, so nothing arrives after it.

#include <cstdint>
#include <functional>
#include <span>

class TSoundCapture {
public:
    using TBufferProc = std::function<void(std::span<const std::int16_t> samples)>;

    TSoundCapture() = default;
    ~TSoundCapture();
    TSoundCapture(const TSoundCapture&) = delete;
    TSoundCapture& operator=(const TSoundCapture&) = delete;

    // Whether a capture device can be opened; false while the sound engine is not started.
    static bool DeviceAvailable();

    // Starts recording channels × 16-bit samples at rate; false when the device refuses.
    bool Start(int rate, int channels, TBufferProc proc);
    void Stop();
    bool Active() const { return FDevice != 0; }

private:
    static void callback(void* user, std::uint8_t* stream, int len);

    std::uint32_t FDevice { 0 };
    TBufferProc FProc;
};
