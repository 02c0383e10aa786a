// A film's word list file: a mark of FE or FF bytes, then UTF-16LE lines up to a zero; odd
// lengths and missing marks read as what they hold, never past the bytes.
#include "FuzzEnvironment.h"

#include "modules/movies/MovieWordList.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using fuzz::Check;
    if (size > (1u << 16))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList entries = KwvEntriesOfBytes(bytes);
    qsizetype chars = 0;
    QStringList rows;
    for (const QString& e : entries) {
        chars += e.size();
        Check(!e.contains(u'\r') && !e.contains(u'\n') && !e.contains(QChar(0)));
        rows.append(FormatWordEntry(e));
    }
    Check(chars <= qsizetype(size) / 2);
    // Saved and read again, every row is one "word:meaning" line.
    const QStringList back = KwvEntriesOfBytes(KwvBytesOfRows(rows));
    Check(back.size() == rows.size());
    for (const QString& line : back)
        Check(line.contains(u':'));
    return 0;
}
