// Private clipboard block reader: a block from any program, pasted into a document. What it
// inserts copies out again as a block that pastes the same characters.
#include "DocumentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    doc_fuzz::Environment();
    auto doc = doc_fuzz::NewDocument();
    doc->eiBuffers->InsertChar(u"[]", 0, 0);
    doc->eiIndex = 1;
    const Result<std::uint32_t> pasted = doc->eiBuffers->InsertDataFrom(std::as_bytes(std::span(data, size)));
    const std::uint32_t n = pasted ? *pasted : 0;
    doc_fuzz::Check(doc->TextLength() == 2 + n);
    if (n == 0)
        return 0;
    const QByteArray block = doc->eiBuffers->GetClipboardBlock(1, 1 + n);
    auto other = doc_fuzz::NewDocument();
    const Result<std::uint32_t> again = other->eiBuffers->InsertDataFrom(doc_fuzz::Bytes(block));
    doc_fuzz::Check(again && *again == n);
    doc_fuzz::Check(other->eiBuffers->Text() == doc->eiBuffers->Text().mid(1, n));
    doc_fuzz::CheckRoundTrip(*doc);
    doc_fuzz::UseObjects(*doc);
    return 0;
}
