#pragma once
// What the fuzz targets share around their checks: a failed check ends the run where libFuzzer
// keeps the input, and a target's environment (an application, fonts, an editor) lives for the
// whole run.
#include <cstdlib>

namespace fuzz {

inline void Check(bool ok)
{
    if (!ok)
        std::abort();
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
