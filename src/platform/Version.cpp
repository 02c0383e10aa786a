/*
 * Hands out the version numbers and text that the build defines.
 */
#include "platform/Version.h"

#include "platform/VersionInfo.h"

TProgramVersion ProgramVersion()
{
    return { KY_VERSION_MAJOR, KY_VERSION_MINOR, KY_VERSION_PATCH };
}

QString ProgramVersionText()
{
    return QStringLiteral(KY_VERSION_TEXT);
}
