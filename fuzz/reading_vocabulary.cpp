// A book's word-list file: whatever reads back is written again and reads back the same; an entry
// stored without its closing zero is written with one.
#include "FuzzEnvironment.h"

#include "modules/reading/ReadingVocabulary.h"

#include <cstdint>
#include <cstdlib>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Result<std::vector<QString>> entries = DecodeReadingVocabulary(bytes);
    if (!entries)
        return 0;
    const QByteArray again = EncodeReadingVocabulary(*entries);
    Check(std::size_t(again.size()) <= size + 2 * entries->size());
    for (const QString& text : *entries)
        Check(!text.contains(QChar(0)));
    const Result<std::vector<QString>> back = DecodeReadingVocabulary(again);
    Check(back.ok() && *back == *entries);
    return 0;
}
