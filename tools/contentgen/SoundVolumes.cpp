#include "SoundVolumes.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "platform/SaveFile.h"
#include "shell/ConfigFile.h"

#include <QDir>
#include <QFileInfo>

bool WriteSoundVolume(const QString& path, const QString& work, const std::vector<QByteArray>& sounds, QString& error)
{
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftMemo, u"Sound", 0, 0);
    structure->UpdatePosition();
    const QString temp = QDir(work).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".odf"));
    auto table = TODFFile::CreateNew(temp, std::move(structure));
    const auto fail = [&] {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    };
    if (table->State() != 0)
        return fail();
    for (const QByteArray& sound : sounds) {
        if (!table->AppendBlank() || (!sound.isEmpty() && table->SaveToMemo(u"Sound", sound, msWave) != 0))
            return fail();
    }
    if (!table->Flush() || !table->CreateArchive(path))
        return fail();
    table.reset();
    QFile::remove(temp);
    QFile::remove(QDir(work).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".odm")));
    return true;
}

bool WriteDictRelease(const QString& path, const TDictReleaseSizes& sizes, QString& error)
{
    TNameValueText text;
    for (int i = 0; i < DictReleaseItems; ++i) {
        if (sizes[std::size_t(i)] != 0)
            text.SetValue(DictReleaseKey(i), QString::number(sizes[std::size_t(i)]));
    }
    if (!SaveWholeFile(path, text.Encode())) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}
