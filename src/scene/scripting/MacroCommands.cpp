/*
 * Translates command codes to words and back through one shared table, so both directions follow
 * the same numbering and unknown input gives an empty result.
 */
#include "scene/scripting/MacroCommands.h"

#include "foundation/GeneralTypes.h"
#include "scene/scripting/MacroCommandTable.h"


QString MacroCommandName(int Code)
{
    const TCommandEntry* entry = MacroCommandEntry(Code);
    return entry ? QString::fromUtf16(entry->Name) : QString();
}

int MacroCommandOfName(QStringView Name)
{
    for (int code = 1; code <= MacroCommandCount; ++code)
        if (SameTextAscii(Name, QStringView(MacroCommandEntry(code)->Name)))
            return code;
    return 0;
}
