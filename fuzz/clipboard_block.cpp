// Private clipboard block reader: a block from any program, pasted into a document. What it
// inserts copies out again as a block that pastes the same characters.
#include "DocumentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    doc_fuzz::Environment();
    auto doc = doc_fuzz::NewDocument();
    doc->ReplaceRange(0, 0, u"[]", 0);
    doc->Caret().SetPosition(1);
    const Result<std::uint32_t> pasted = doc_fuzz::Paste(*doc, std::as_bytes(std::span(data, size)));
    const std::uint32_t n = pasted ? *pasted : 0;
    doc_fuzz::Check(doc->TextLength() == 2 + n);
    if (n == 0)
        return 0;
    const QByteArray block = doc->EditorBuffer().GetClipboardBlock(1, 1 + n);
    auto other = doc_fuzz::NewDocument();
    const Result<std::uint32_t> again = doc_fuzz::Paste(*other, doc_fuzz::Bytes(block));
    doc_fuzz::Check(again && *again == n);
    doc_fuzz::Check(other->EditorBuffer().Text() == doc->EditorBuffer().Text().mid(1, n));
    doc_fuzz::CheckRoundTrip(*doc);
    doc_fuzz::UseObjects(*doc);
    return 0;
}
