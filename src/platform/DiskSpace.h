#pragma once
// Free room on the volume of a folder.

#include <QString>

// The bytes that an ordinary user may still write on the volume that holds path; -1 when the
// path does not exist or its volume cannot be asked.
qint64 GetDiskFreeOfPath(const QString& path);
