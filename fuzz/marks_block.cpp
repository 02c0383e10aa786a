// Marks block reader: the ranges a document view keeps, read at an index taken from the first
// byte. A block that reads must store back byte for byte, and its ranges must survive edits.
#include "foundation/ByteStream.h"
#include "richtext/engine/DocumentMarks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    const std::size_t index = data[0] % 4;
    const auto block = std::as_bytes(std::span(data, size)).subspan(1);

    TDocumentMarks marks;
    int changes = 0;
    marks.OnChanged = [&](TDocumentMarks*) { ++changes; };
    const auto read = marks.LoadFrom(block, index);
    if (!read) {
        if (marks.Count() != 0 || changes != 0)
            std::abort();
        return 0;
    }
    if (changes != 1 || *read != index + 2 + 8 * std::size_t(marks.Count()) || *read > block.size())
        std::abort();

    TByteWriter w;
    marks.SaveTo(w);
    if (std::memcmp(w.data().constData(), block.data() + index, std::size_t(w.data().size())) != 0)
        std::abort();
    for (int i = 0; i < marks.Count(); ++i)
        (void)marks.MarkAt(marks.Items(i)->Info.miEnd);
    marks.UpdateAt(0xFFFFFFF0u, 0xFFFFFFFFll);
    marks.UpdateAt(3, -0xFFFFFFFFll);
    for (int i = 0; i < marks.Count(); ++i)
        if (marks.Items(i)->Info.miStart >= marks.Items(i)->Info.miEnd)
            std::abort();
    return 0;
}
