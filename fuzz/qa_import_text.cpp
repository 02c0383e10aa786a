// Reads arbitrary text as a pasted question text. Nothing may crash; every question handed on is
// sound and its entry reads back as one question with its answers and its mark; a fault's
// selection lies inside the text; the line markers' results keep their ranges.
#include "modules/exams/QAContent.h"
#include "modules/exams/QAImport.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    TQAImportSelection selection { -1, -1 };
    bool reported = false;
    const bool ok = ImportQAText(
        text,
        [](const TQATextItem& item) {
            if (!item.IsValid())
                std::abort();
            const std::vector<TQAEntry> read = ReadQAContent(item.GetText());
            if (read.size() != 1 || read[0].Answers.size() != item.Answers.Count() || read[0].Correct < 1)
                std::abort();
            if (item.Answers.Data(read[0].Correct - 1) != 1)
                std::abort();
        },
        [&](const QString&) { reported = true; }, &selection);
    if (!ok && (!reported || selection.Position < 0 || selection.Length < 0
            || selection.Position + selection.Length > text.size()))
        std::abort();

    for (const QString& line : text.split(u'\n')) {
        QString rest;
        if (ReadLineMarker(line, rest) != EQALineMarker::None && rest.isEmpty())
            std::abort();
        const int c = ReadCorrectMarker(line);
        if (c < 0 || c > 9)
            std::abort();
    }

    const QString formatted = FormatQAText(text, 3 + int(size % 4));
    for (const auto& [start, length] : QAMarkerRanges(formatted))
        if (start < 0 || length < 2 || start + length > formatted.size() || formatted[start] != u'['
            || formatted[start + length - 1] != u']')
            std::abort();
    return 0;
}
