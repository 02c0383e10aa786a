// Reads arbitrary bytes as an exam file. Nothing may crash or read out of bounds; whatever
// loads must have fitted the bytes given, and must write back to a file that loads the same.
#include "modules/exams/ExamFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto bytes = std::as_bytes(std::span(data, size));
    Result<TQAExam> exam = ReadExamFile(bytes);
    if (!exam)
        return 0;
    std::size_t held = QAFileHeaderSize + std::size_t(exam->Header.Request.size());
    for (const auto& item : exam->Items)
        held += QAItemHeaderSize + std::size_t(item->PassageSize()) + std::size_t(item->FContent.size()) * 2;
    if (held > size || exam->Items.size() != exam->Header.ItemCount)
        std::abort();

    const Result<QByteArray> again = WriteExamFile(exam->Items, exam->Header);
    if (!again)
        std::abort();
    // An exam of no items and no request is the bare header, which no reader takes: a file must
    // be longer than its header.
    if (std::size_t(again->size()) == QAFileHeaderSize)
        return 0;
    const Result<TQAExam> back = ReadExamFile(std::as_bytes(std::span(again->constData(), std::size_t(again->size()))));
    if (!back || back->Items.size() != exam->Items.size() || back->Header.Request != exam->Header.Request
        || back->Header.Title != exam->Header.Title.left(QATitleUnits - 1) || back->Header.Minutes != exam->Header.Minutes)
        std::abort();
    for (std::size_t i = 0; i < back->Items.size(); ++i) {
        const TQADesignItem& a = *exam->Items[i];
        const TQADesignItem& b = *back->Items[i];
        if (a.FName != b.FName || a.FContent != b.FContent || a.Passage() != b.Passage() || a.FQACount != b.FQACount)
            std::abort();
    }
    return 0;
}
