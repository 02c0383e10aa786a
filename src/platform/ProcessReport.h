#pragma once
// What this process reports of itself to a benchmark that started it: its resident memory and
// the moment of a first paint.

#include <QByteArray>

// Kilobytes (VmRSS of /proc/self/status); -1 when it cannot be read.
long ResidentKilobytes();

// "first-paint-ns=N rss-kb=K\n": now on the monotonic clock, which every process of the machine
// shares, and the resident memory.
QByteArray FirstPaintReport();
