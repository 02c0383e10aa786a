// A scene object record with its scripts and property text. Whatever reads must write again and
// read back to the same property text.
#include "foundation/ByteStream.h"
#include "scene/model/ObjBase.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    TByteReader r(std::span(reinterpret_cast<const std::byte*>(data), size));
    r.skip(3);
    TDGObjBase obj;
    if (!obj.Read(nullptr, nullptr, r, SceneVersion9).ok())
        return 0;
    TByteWriter w;
    obj.Write(w);
    TByteReader again(w.data());
    again.skip(3);
    TDGObjBase back;
    if (!back.Read(nullptr, nullptr, again, SceneVersion9).ok() || again.remaining() != 0)
        std::abort();
    if (back.GetAttributesText() != obj.GetAttributesText())
        std::abort();
    for (int kind : { 1, 2, 11, 26 })
        if ((obj.Macro(kind) == nullptr) != (back.Macro(kind) == nullptr))
            std::abort();
    return 0;
}
