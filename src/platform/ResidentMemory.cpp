/*
 * Reads the resident memory from the kernel's status text for this process.
 */
#include "platform/ResidentMemory.h"

#include <QByteArray>
#include <QFile>

long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The label's six characters are cut off, then the number before the unit is taken.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}
