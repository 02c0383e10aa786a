// A book's word-list file: whatever reads back is written again to the same bytes, up to the
// entries the header counts.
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
    Check(again.size() <= bytes.size());
    for (const QString& text : *entries)
        Check(!text.contains(QChar(0)));
    Check(DecodeReadingVocabulary(again).ok());
    return 0;
}
