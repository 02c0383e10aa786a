// The server's version file as it arrives over plain HTTP, read for a 32-bit and a 64-bit system.
// An offered update names one plain ".zip" archive, the value of its system's line; and what was
// read, written again as a version file of five lines, reads back the same.
#include "FuzzEnvironment.h"

#include "foundation/PathAlias.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/VersionInfo.h"

#include <cstdint>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    // The query hands the reply over as its decoded lines.
    const QString text = TNameValueText::Decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))
                             .Lines.join(QStringLiteral("\r\n"));
    const TNameValueText lines = TNameValueText::Decode(text.toUtf8().prepend("\xEF\xBB\xBF"));
    for (const bool wide : { false, true }) {
        const TVersionInfo info = ReadVersionInfo(text, wide);
        Check(!info.Offered || info.Checked);
        if (!info.Offered) {
            Check(info.Archive.isEmpty());
            continue;
        }
        Check(IsSafeUpdateArchiveName(info.Archive) && IsPlainName(info.Archive));
        Check(info.Archive == lines.Value(wide ? QStringLiteral("64bit") : QStringLiteral("32bit")).trimmed() + QStringLiteral(".zip"));
        // The program's version numbers hold Major in 16 bits; one past them compares as it wraps.
        if ((info.Version >> 16) <= 0)
            continue;
        TNameValueText again;
        again.SetValue(QStringLiteral("AppInfo"), QStringLiteral("KYVARNEL"));
        again.SetValue(QStringLiteral("Major"), QString::number(info.Version >> 16));
        again.SetValue(QStringLiteral("Minor"), QString::number(info.Version & 0xFFFF));
        again.SetValue(QStringLiteral("32bit"), info.Archive.chopped(4));
        again.SetValue(QStringLiteral("64bit"), info.Archive.chopped(4));
        const QByteArray encoded = again.Encode();
        const TVersionInfo back = ReadVersionInfo(TNameValueText::Decode(encoded).Lines.join(QStringLiteral("\r\n")), wide);
        Check(back.Offered && back.Archive == info.Archive && back.Version == info.Version);
    }
    return 0;
}
