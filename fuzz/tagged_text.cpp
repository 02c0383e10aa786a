// Tagged text reader: any text, read as the tagged form of a document. What it rebuilds writes
// as a tagged form that reads back to the same characters and format bytes.
#include "DocumentFuzz.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    doc_fuzz::Environment();
    auto doc = doc_fuzz::NewDocument();
    doc->SetFormatText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    // A paragraph break read as a lone CR is written as CR LF; from then on the form is stable.
    auto second = doc_fuzz::NewDocument();
    second->SetFormatText(doc->EditorBuffer().FormatText());
    auto third = doc_fuzz::NewDocument();
    third->SetFormatText(second->EditorBuffer().FormatText());
    doc_fuzz::Check(third->EditorBuffer().Text() == second->EditorBuffer().Text());
    const std::uint32_t n = second->TextLength() + 2;
    doc_fuzz::Check(std::equal(second->FormatBuffer(), second->FormatBuffer() + n, third->FormatBuffer()));
    doc_fuzz::Check(third->Objects().Count() == second->Objects().Count());
    doc_fuzz::CheckRoundTrip(*doc);
    return 0;
}
