/*
 * Builds the benchmark line from the monotonic clock and the memory figure that the kernel lists
 * for this process.
 */
#include "platform/ProcessReport.h"

#include <QFile>

#include <chrono>

long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // For "VmRSS:   5120 kB", mid(6) drops the label, trimming leaves "5120 kB", and the part
        // before the space gives 5120.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QByteArray FirstPaintReport()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return "first-paint-ns=" + QByteArray::number(ns) + " rss-kb=" + QByteArray::number(qlonglong(ResidentKilobytes()))
        + '\n';
}
