// Loads a sentence list from arbitrary bytes, as a memory block and as a stream. Whatever the bytes
// hold, nothing may crash or read out of bounds, a block loads no more sentences than it holds,
// and what loaded must store back to the same sentences.
#include "foundation/SentenceList.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const auto bytes = std::as_bytes(std::span(data, size));

    TSentenceList fromMemory;
    const bool fromMemoryRead = fromMemory.LoadFromMemory(bytes).ok();
    if (fromMemory.Count() > 0 && fromMemory.Size() > size)
        std::abort();

    QByteArray copy(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TSentenceList fromStream;
    const bool fromStreamRead = fromStream.LoadFromStream(buffer).ok();
    // A block that reads whole from memory reads whole as a stream too.
    if (fromStream.Count() < fromMemory.Count() || (fromMemoryRead && !fromStreamRead))
        std::abort();

    QByteArray stored(qsizetype(fromStream.Size()), '\0');
    if (!fromStream.SaveToMemory(std::as_writable_bytes(std::span(stored.data(), std::size_t(stored.size())))))
        std::abort();
    TSentenceList again;
    if (!again.LoadFromMemory(std::as_bytes(std::span(stored.constData(), std::size_t(stored.size())))) || again.Count() != fromStream.Count())
        std::abort();
    for (int i = 0; i < again.Count(); ++i) {
        const TWaveSentence& a = *again.Items(i);
        const TWaveSentence& b = *fromStream.Items(i);
        if (a.WaveStart != b.WaveStart || a.WaveEnd != b.WaveEnd || a.TextStart != b.TextStart
            || a.TextLen != b.TextLen || a.Used != b.Used)
            std::abort();
        again.ItemInTime(a.WaveStart);
        again.ItemAtTime(a.WaveEnd);
        again.WaveOfText(a.TextStart + a.TextLen + 1);
    }
    again.Optimize();
    return 0;
}
