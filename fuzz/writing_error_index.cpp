// The common errors' memos as the page reads them (bytes up to the first zero as 8-bit text): the
// last record's word index and an error's key words. An index entry's word is one line's text up
// to its colon, its record a number above 0, and the entries written back as the index is written
// read back the same; a key word is never empty and holds no comma or line break.
#include "FuzzEnvironment.h"

#include "modules/courses/writing/WritingData.h"

#include <cstdint>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    const QString text = QString::fromLatin1(bytes);

    const std::vector<std::pair<QString, int>> index = ParseErrorWordIndex(text);
    Check(qsizetype(index.size()) <= text.count(u':'));
    QStringList written;
    for (const auto& [word, record] : index) {
        Check(record > 0 && !word.contains(u':') && !word.contains(u'\r') && !word.contains(u'\n'));
        Check(text.contains(word));
        written << word + u':' + QString::number(record);
    }
    Check(ParseErrorWordIndex(written.join(QStringLiteral("\r\n"))) == index);

    const QStringList words = SplitErrorWords(text);
    for (const QString& w : words)
        Check(!w.isEmpty() && !w.contains(u',') && !w.contains(u'\n') && text.contains(w));
    return 0;
}
