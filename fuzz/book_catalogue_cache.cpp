// The catalogue's cache in the books folder: UTF-16LE text closed by a zero unit. A cache that
// reads back is its bytes up to that zero, and writing its text gives those bytes again.
#include "FuzzEnvironment.h"

#include "modules/reading/BookCatalogue.h"

#include <cstdint>
#include <cstdlib>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 17))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Result<QString> text = DecodeCatalogueCache(bytes);
    if (!text) {
        Check(text.error().Code == TReadError::Truncated);
        return 0;
    }
    Check(size % 2 == 0 && !text->contains(QChar(0)));
    const QByteArray again = EncodeCatalogueCache(*text);
    Check(again == bytes.left(again.size()));
    for (const QString& line : CatalogueLines(*text))
        ParseCatalogueLine(line);
    return 0;
}
