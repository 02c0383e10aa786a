// The release file of the dictionary's downloads in the data folder: the expected size of each
// sound volume and of the illustrations. Every size is absent (0) or positive; the sizes written
// again as the content's release file is written read back the same.
#include "FuzzEnvironment.h"

#include "modules/words/DictRelease.h"
#include "shell/ConfigFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using fuzz::Check;

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static QTemporaryDir dir;
    const QString path = dir.filePath(DictReleaseFile);
    Write(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const TDictReleaseSizes sizes = ReadDictReleaseSizes(path);
    TNameValueText text;
    for (int i = 0; i < DictReleaseItems; ++i) {
        Check(sizes[std::size_t(i)] >= 0);
        if (sizes[std::size_t(i)] != 0)
            text.SetValue(DictReleaseKey(i), QString::number(sizes[std::size_t(i)]));
    }
    Write(path, text.Encode());
    Check(ReadDictReleaseSizes(path) == sizes);
    return 0;
}
