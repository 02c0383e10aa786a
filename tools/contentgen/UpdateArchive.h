#pragma once
// The demo update on the content server: the files of SOURCE/updates/64bit packed into
// OrvApps/Kyvel/Updates/64bit.zip, and its signature "64bit.zip.sig", made with the test key.

#include "updater/UpdateSignature.h"

#include <QString>
#include <QStringList>

// What the demo update's signature names: 64bit.zip, one patch above the build's version,
// replacing the build's version.
TUpdateRelease DemoUpdateRelease();

// Writes SERVER/OrvApps/Kyvel/Updates/64bit.zip and .sig; appends the files made to made.
bool WriteUpdateArchive(const QString& source, const QString& server, QStringList& made, QString& error);
