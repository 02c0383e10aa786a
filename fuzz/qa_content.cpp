// Reads arbitrary text as question content text. Nothing may crash; the count agrees with the
// questions read, every marked answer is one of the question's, and the writer's text of those
// questions reads back as the same questions.
#include "modules/exams/QAContent.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    const std::vector<TQAEntry> entries = ReadQAContent(text);
    if (CountQAContent(text) != int(entries.size()))
        std::abort();
    for (const TQAEntry& e : entries)
        if (e.Correct < 0 || e.Correct > e.Answers.size())
            std::abort();

    // The writer's form carries no "\", zeros or line breaks inside answers, and trims them: a
    // second pass through it changes nothing.
    const QString written = WriteQAContent(entries, size % 2 ? EQAContentForm::Import : EQAContentForm::Editor);
    const std::vector<TQAEntry> again = ReadQAContent(written);
    if (again.size() != entries.size() || WriteQAContent(again, size % 2 ? EQAContentForm::Import : EQAContentForm::Editor) != written)
        std::abort();
    return 0;
}
