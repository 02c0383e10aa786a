// A dictionary sound volume of the data folder, a packed table that a download may leave cut or
// wrong: every record's sound, and records it does not hold. A sound never comes from outside the
// file or past its memo's stated size, reads the same each time, and a record the volume does not
// hold gives none.
#include "FuzzEnvironment.h"

#include "foundation/ODFFile.h"
#include "modules/words/SoundPositions.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static QTemporaryDir dir;
    const QString path = dir.filePath(SoundVolumeName(1));
    {
        QFile f(path);
        Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Check(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    Check(SoundOfVolume(nullptr, 1).isEmpty());
    const auto table = TODFFile::Create(path, odfReadOnly);
    if (table->State() != 0)
        return 0;
    const std::int64_t count = table->Reccount();
    for (std::int64_t n : { std::int64_t(0), std::int64_t(-1), count + 1, std::int64_t(1) << 32 })
        Check(SoundOfVolume(table.get(), n).isEmpty());
    const TStructItem* field = table->GetStructOfName(u"Sound");
    // Volumes hold a sound a record; a table of many records is read in part.
    const std::int64_t last = std::min<std::int64_t>(count, 64);
    std::vector<QByteArray> sounds;
    for (std::int64_t n = 1; n <= last; ++n) {
        const QByteArray sound = SoundOfVolume(table.get(), n);
        Check(sound.size() <= qsizetype(size));
        if (!field || field->FieldType() != ftMemo)
            Check(sound.isEmpty());
        else
            Check(std::uint64_t(sound.size()) <= field->fm().mfSize);
        sounds.push_back(sound);
    }
    for (std::int64_t n = last; n >= 1; --n)
        Check(SoundOfVolume(table.get(), n) == sounds[std::size_t(n - 1)]);
    return 0;
}
