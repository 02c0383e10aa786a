// Opens arbitrary bytes as a zip archive and reads every entry. Nothing may crash, hang or read
// out of bounds, and an entry that reads must have exactly its stated size.
#include "platform/Zip.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    TZipFile zip;
    if (!zip.OpenBuffer(bytes))
        return 0;
    for (int i = 0; i < zip.FileCount(); ++i) {
        const Result<QByteArray> out = zip.Read(i, 4 << 20);
        if (out && out->size() != zip.Entry(i).Size)
            std::abort();
    }
    return 0;
}
