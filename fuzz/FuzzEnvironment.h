#pragma once
// What the fuzz targets share around their checks: a failed check ends the run where libFuzzer
// keeps the input, and a target's environment (an application, fonts, an editor) lives for the
// whole run.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// The input as a memo's text: UTF-16, little-endian, up to its first zero.
inline QString Utf16UpToZero(const std::uint8_t* data, std::size_t size)
{
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = char16_t(data[i] | data[i + 1] << 8);
        if (c == 0)
            break;
        text += QChar(c);
    }
    return text;
}

// The one environment of the run. libFuzzer checks for leaks at exit before static objects are
// destroyed, so an exit handler tears it down first.
template <class TEnvironment>
TEnvironment& RunEnvironment()
{
    static TEnvironment env;
    static const bool registered = [] { return std::atexit([] { RunEnvironment<TEnvironment>().Teardown(); }) == 0; }();
    (void)registered;
    return env;
}

} // namespace fuzz
