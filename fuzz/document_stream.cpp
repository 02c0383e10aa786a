// Document stream reader, both layouts (0x07xx, and 0x05xx and 0x06xx read as older ones). A
// stream that reads must write back and read again, its selection must paste into another
// document, and its objects must fit, draw and copy.
#include "DocumentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    doc_fuzz::Environment();
    auto doc = doc_fuzz::NewDocument();
    const QByteArray before = doc->EditorBuffer().GetData();
    if (!doc->LoadData(std::as_bytes(std::span(data, size)))) {
        doc_fuzz::Check(doc->EditorBuffer().GetData() == before); // refused with nothing changed
        return 0;
    }
    doc_fuzz::CheckRoundTrip(*doc);
    const std::uint32_t length = doc->TextLength();
    const QByteArray block = doc->EditorBuffer().GetClipboardBlock(0, length);
    auto pasted = doc_fuzz::NewDocument();
    const Result<std::uint32_t> n = doc_fuzz::Paste(*pasted, doc_fuzz::Bytes(block));
    doc_fuzz::Check(n && *n == length);
    (void)doc->EditorBuffer().FormatText();
    doc_fuzz::UseObjects(*doc);
    return 0;
}
