// The server's book catalogue as it arrives: text up to the first zero, lines, the four fields of
// each. A file name taken from a line is always one plain name, so nothing of it can leave the
// books folder; the cache keeps the text as it was.
#include "FuzzEnvironment.h"

#include "foundation/PathAlias.h"
#include "modules/reading/BookCatalogue.h"

#include <cstdint>
#include <cstdlib>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = CatalogueTextOfBytes(body);
    Check(text.size() <= body.size() && !text.contains(QChar(0)));
    for (const QString& line : CatalogueLines(text)) {
        Check(!line.contains(u'\r') && !line.contains(u'\n'));
        const TBookEntry entry = ParseCatalogueLine(line);
        Check(entry.FileName.isEmpty() || IsPlainName(entry.FileName));
        Check(!entry.FileName.contains(u'/') && !entry.FileName.contains(u'\\') && !entry.FileName.startsWith(u'.'));
    }
    const Result<QString> back = DecodeCatalogueCache(EncodeCatalogueCache(text));
    Check(back && *back == text);
    return 0;
}
