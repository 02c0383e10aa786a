// Reads arbitrary bytes as the server's exam list. Nothing may crash; a list that reads has
// lines, and every exam a line offers has a title and a path that stays inside "QAs/".
#include "foundation/PathAlias.h"
#include "modules/exams/ExamList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const Result<QString> text = ReadExamList(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!text)
        return 0;
    const QStringList lines = ExamListLines(text.value());
    if (lines.isEmpty())
        std::abort();
    for (const QString& line : lines) {
        if (line.isEmpty() || line.contains(u'\r') || line.contains(u'\n'))
            std::abort();
        if (const std::optional<TExamListEntry> entry = ExamListEntry(line))
            if (!IsPlainSubPath(entry->Path) || entry->Path.contains(u'\\'))
                std::abort();
    }
    return 0;
}
