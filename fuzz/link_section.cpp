// Link section reader: the count and notes of a document's hyperlinks and comments, read at an
// index taken from the first byte. A section that reads must store back to the same notes, and
// the notes must survive edits without an overflow.
#include "foundation/ByteStream.h"
#include "richtext/engine/HyperLinks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    const std::size_t index = data[0] % 4;
    const auto block = std::as_bytes(std::span(data, size)).subspan(1);

    THyperLinks links;
    const auto read = links.LoadFrom(block, index);
    if (!read) {
        if (links.Count() != 0)
            std::abort(); // refused whole
        return 0;
    }
    if (*read > block.size())
        std::abort();

    TByteWriter w;
    links.SaveTo(w);
    if (w.data().size() != qsizetype(links.DataSize()) && links.Count() > 0)
        std::abort();
    THyperLinks again;
    const auto reread = again.LoadFrom(std::as_bytes(std::span(w.data().constData(), std::size_t(w.data().size()))), 0);
    if (!reread || again.Count() != links.Count())
        std::abort();
    for (int i = 0; i < links.Count(); ++i) {
        const TLinkItem& a = *links.Items(i);
        const TLinkItem& b = *again.Items(i);
        if (a.FText != b.FText || a.Info.ikStart != b.Info.ikStart || a.Info.ikEnd != b.Info.ikEnd
            || a.Info.ikText != b.Info.ikText)
            std::abort();
        (void)TLinkItem::CreateFromText(a.GetTextData());
        (void)links.HyperLinkAt(a.Info.ikEnd);
    }
    links.UpdateAt(0x7FFFFFF0, 0x7FFFFFFF);
    links.UpdateAt(5, -0x7FFFFFFF);
    links.RemoveAt(-1, 10);
    return 0;
}
