#include "shell/VersionInfo.h"

#include "shell/ConfigFile.h"
#include "shell/DataObj.h"

TVersionInfo ReadVersionInfo(const QString& AText, bool AWide)
{
    TVersionInfo result;
    const TNameValueText info = TNameValueText::Decode(AText.toUtf8().prepend("\xEF\xBB\xBF"));
    if (info.Lines.size() <= 4)
        return result;
    result.Checked = true;
    if (info.Value(QStringLiteral("AppInfo")) != u"KYVARNEL")
        return result;
    const int major = info.Value(QStringLiteral("Major")).trimmed().toInt();
    const int minor = info.Value(QStringLiteral("Minor")).trimmed().toInt();
    const QString s32 = info.Value(QStringLiteral("32bit")).trimmed();
    const QString s64 = info.Value(QStringLiteral("64bit")).trimmed();
    if (major <= 0 || s32.isEmpty() || s64.isEmpty())
        return result;
    const QString archive = (AWide ? s64 : s32) + QStringLiteral(".zip");
    // The name becomes the updater's argument and a file name in its folder, so a name from
    // the plain-HTTP file that could mean anything else offers no update.
    if (!IsSafeUpdateArchiveName(archive))
        return result;
    result.Offered = true;
    result.Version = (major << 16) | minor;
    result.Archive = archive;
    return result;
}
