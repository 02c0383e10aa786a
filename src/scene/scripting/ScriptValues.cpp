/*
 * Maps type words to variable type codes, and narrows a result's type to number, text or object.
 */
#include "scene/scripting/ScriptValues.h"

#include "foundation/GeneralTypes.h"
#include "scene/model/SceneTypes.h"

std::uint8_t VarTypeOfName(QStringView Name)
{
    if (SameTextAscii(Name, u"NUMBER"))
        return vtNumber;
    if (SameTextAscii(Name, u"OBJECT"))
        return vtObject;
    if (SameTextAscii(Name, u"STRING"))
        return vtText;
    return vtNone;
}

std::uint8_t VarTypeOfResult(std::uint8_t Type)
{
    // vtNone becomes a number too.
    return Type == vtText || Type == vtObject ? Type : std::uint8_t(vtNumber);
}
