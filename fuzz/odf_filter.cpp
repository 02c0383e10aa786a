// Opens arbitrary bytes as a record filter and reads every entry; a usable filter must have
// exactly the length its header claims and give back the bytes of each entry.
#include "foundation/ODFFilter.h"

#include "foundation/ByteStream.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer->open(QIODevice::ReadOnly);
    const auto opened = TODFFilter::Open(std::move(buffer));
    if (!opened)
        return 0;
    const auto& filter = opened.value();

    const std::uint32_t quantity = filter->Header().ftiQuantity;
    if (size != 6 + std::size_t(quantity) * 4)
        std::abort();
    for (std::uint32_t i = 1; i <= quantity; ++i)
        if (filter->RecordAt(i) != LoadU32(data + 6 + std::size_t(i - 1) * 4))
            std::abort();
    if (filter->RecordAt(0) != 0 || filter->RecordAt(quantity + 1) != 0)
        std::abort();
    return 0;
}
