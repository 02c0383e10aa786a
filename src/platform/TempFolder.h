#pragma once
// The system's folder for temporary files.

#include <QString>

// The folder's path, without a trailing separator.
QString TempFolder();
