// A script as a scene file stores it (a 16-bit count, 8-bit text with "&#" escapes, a zero byte),
// read by the script language: whatever reads must write back, read again and give the same
// source text.
#include "FuzzEnvironment.h"

#include "foundation/ByteStream.h"
#include "scene/model/Macro.h"
#include "scene/scripting/MacroEngine.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = [] {
        InstallMacroEngine();
        return true;
    }();
    (void)installed;
    if (size > 1 << 16)
        return 0;
    TByteReader r(std::span(reinterpret_cast<const std::byte*>(data), size));
    Result<std::unique_ptr<TMacroList>> script = ReadMacroList(r);
    if (!script || !*script)
        return 0;
    const QString source = (*script)->Decode(1);
    TByteWriter w;
    WriteCountedText(w, source);
    TByteReader again(w.data());
    Result<std::unique_ptr<TMacroList>> back = ReadMacroList(again);
    fuzz::Check(back && *back && again.remaining() == 0);
    fuzz::Check((*back)->Decode(1) == source);
    return 0;
}
