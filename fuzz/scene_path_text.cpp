// The point list text of a motion path: what it reads writes a text that reads back the same.
#include "scene/model/Paths.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 15)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TPathItemList list;
    list.SetItemsFromText(text);
    const QString written = list.ToText();
    TPathItemList back;
    back.SetItemsFromText(written);
    if (back.ToText() != written || back.GetCount() != list.GetCount())
        std::abort();
    TDGPathObject path;
    path.CreateFromPathMover(&list, QPointF(3, 4));
    if (path.GetMaxPoint() != list.GetCount())
        std::abort();
    return 0;
}
