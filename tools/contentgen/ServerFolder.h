#pragma once
// The content server's folder, which run.sh serves on the loopback address: OrvApps/Kyvel/ with
// the version file of this build.

#include <QString>
#include <QStringList>

// Writes SERVER/OrvApps/Kyvel/WindowsAppVersion.inf; appends the files made to made.
bool WriteServerFolder(const QString& server, QStringList& made, QString& error);
