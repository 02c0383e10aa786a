// Opens arbitrary bytes as a resource pack and asks every item as an image, a bitmap, data and a
// data stream; then again with the file size field made to match, so that the item table and
// the items are reached. Nothing may crash, hang, read out of bounds or allocate a size that the
// file cannot hold.
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void WriteFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
}

void AskEverything(const QString& path, std::size_t size)
{
    TOrvResourceFile::IsValidResourceFile(path);
    TOrvResourceFile pack(path);
    if (!pack.IsValid()) {
        if (pack.Count() != 0 || pack.GetDibObject(1) || pack.GetResourceDataStream(1))
            std::abort();
        return;
    }
    if (pack.Count() > kResourceMaxCount)
        std::abort();
    for (int id = 0; id <= pack.Count() + 1; ++id) {
        pack.GetResources(id);
        if (auto dib = pack.GetDibObject(id); dib && !dib->IsEmpty())
            dib->CapInsets();
        pack.GetBitmap(id);
        QString name;
        std::uint32_t length = 0;
        const QByteArray data = pack.GetResourceData(id, name, &length);
        if (data.size() != qsizetype(length) || length > size)
            std::abort();
        if (QIODevice* stream = pack.GetResourceDataStream(id))
            stream->read(64);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    QTemporaryDir dir;
    const QString path = dir.filePath("p.rsf");
    WriteFile(path, data, size);
    AskEverything(path, size);
    if (size >= 10) {
        std::vector<std::uint8_t> fixed(data, data + size);
        for (int i = 0; i < 4; ++i)
            fixed[6 + i] = std::uint8_t(size >> (8 * i));
        WriteFile(path, fixed.data(), size);
        AskEverything(path, size);
    }
    return 0;
}
