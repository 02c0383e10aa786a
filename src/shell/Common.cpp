#include "shell/Common.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/PathAlias.h"
#include "imaging/FormatCodes.h"
#include "platform/Version.h"
#include "platform/ui/PlatformExtensions.h"

#include <QStringList>

bool AutoSpeakEnabled { false };

int CountProcessesByName(const QString& AName)
{
    const QString name = FileNamePart(AName);
    QStringList running;
    GlobalPlatformExtensions().GetRunningAplications(running);
    int count = 0;
    for (const QString& app : running)
        count += SameTextAscii(app, name);
    return count;
}

QString GetExeVersionText()
{
    const TProgramVersion v = ProgramVersion();
    return QStringLiteral("%1.%2").arg(v.Major).arg(v.Minor);
}

int GetExeVersionNumber()
{
    const TProgramVersion v = ProgramVersion();
    return (v.Major << 16) | v.Minor;
}

QString StripFormatMarks(const QString& AText)
{
    QString out;
    out.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size();) {
        if (AText[i] == u'~') {
            i += FormatCodeLength(AText, i);
        } else if (AText[i] == u'\\') {
            i += 2; // an escape and the character it governs
        } else {
            out += AText[i];
            ++i;
        }
    }
    return out;
}

bool IsFieldOfType(const TODFFile* ATable, const QString& AName, std::uint8_t AType)
{
    if (!ATable)
        return false;
    const TStructItem* field = ATable->GetStructOfName(AName);
    return field && field->FieldType() == AType;
}
