/*
 * Reads local time from the system clock unless a process-wide source is set.
 */
#include "platform/LocalTime.h"

#include <atomic>

namespace {

std::atomic<TLocalTimeSource> Source { nullptr };

} // namespace

QDateTime LocalNow()
{
    // Loaded once, so a concurrent reset to null cannot fall between test and call.
    const TLocalTimeSource source = Source.load();
    return source ? source() : QDateTime::currentDateTime();
}

QDate LocalToday() { return LocalNow().date(); }

void SetLocalTimeSource(TLocalTimeSource source) { Source.store(source); }
