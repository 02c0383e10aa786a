/*
 * Plain arithmetic turns a sound position into a volume, a record and a server path; only
 * SoundOfVolume reads a table, and doing so moves that table's current record.
 */
#include "modules/words/SoundPositions.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"

int SoundVolumeOf(std::int32_t APos)
{
    if (APos < 1 || APos > (SoundVolumeCount - 1) * SoundsPerVolume)
        return SoundVolumeCount;
    // Subtracting 1 first keeps a volume's last position inside it: 25000 gives 24999 / 25000 + 1
    // = 1, and 25001 gives 2.
    return int((APos - 1) / SoundsPerVolume) + 1;
}

std::int64_t SoundRecordOf(std::int32_t APos)
{
    // Position 130000 lies in volume 6 and gives 130000 - 125000 = 5000; position 0 gives -125000,
    // which SoundOfVolume answers with an empty result.
    return std::int64_t(APos) - std::int64_t(SoundVolumeOf(APos) - 1) * SoundsPerVolume;
}

QString SoundVolumeName(int AVolume)
{
    return QStringLiteral("EDS") + IntToStrZeroPad(AVolume, 2) + QStringLiteral(".oda");
}

QByteArray SoundOfVolume(TODFFile* ATable, std::int64_t ARecord)
{
    if (!ATable || ARecord < 1 || ARecord > qint64(ATable->Reccount()))
        return QByteArray();
    ATable->Go(std::uint32_t(ARecord));
    std::uint32_t size = 0;
    return ATable->ReadFromMemo(u"Sound", size);
}

QString ServerSoundPath(std::int32_t APos)
{
    if (APos < 1)
        return QString();
    return QStringLiteral("DicSounds/") + IntToStrZeroPad(APos / 1000, 3) + u'/' + IntToStrZeroPad(APos, 8)
        + QStringLiteral(".mp3");
}

QString ServerPicturePath(std::int32_t AIndex)
{
    if (AIndex < 1)
        return QString();
    return QStringLiteral("Illustrations/") + IntToStrZeroPad(AIndex, 5) + QStringLiteral(".dex");
}

std::int32_t SoundPosOfObjectText(const QString& AText)
{
    const qsizetype dash = AText.indexOf(u'-');
    bool ok = false;
    const std::int32_t pos = QStringView(AText).left(dash < 0 ? AText.size() : dash).trimmed().toInt(&ok);
    return ok ? pos : 0;
}
