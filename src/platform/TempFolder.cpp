/*
 * Gives the temporary folder as Qt determines it for the system.
 */
#include "platform/TempFolder.h"

#include <QDir>

QString TempFolder()
{
    return QDir::tempPath();
}
