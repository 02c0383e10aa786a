// A procedure record of a scene file after its kind byte: name, parameters, return type and body,
// read by the script language. Whatever reads must write a record that reads back to the same
// declaration and body.
#include "FuzzEnvironment.h"

#include "foundation/ByteStream.h"
#include "scene/model/Macro.h"
#include "scene/scripting/MacroEngine.h"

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
    TProcedureInfo proc;
    if (!proc.Read(r))
        return 0;
    TByteWriter w;
    proc.Write(w);
    TByteReader again(w.data());
    fuzz::Check(again.u8() == 254);
    TProcedureInfo back;
    fuzz::Check(back.Read(again) && again.remaining() == 0);
    fuzz::Check(back.GetDeclaration() == proc.GetDeclaration() && back.piReturnType == proc.piReturnType);
    fuzz::Check((back.piMacro ? back.piMacro->Decode(1) : QString()) == (proc.piMacro ? proc.piMacro->Decode(1) : QString()));
    return 0;
}
