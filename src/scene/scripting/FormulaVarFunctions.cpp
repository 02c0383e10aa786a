// The built-in functions on variables by name, arrays, files and folder searches, and data tables.
#include "scene/scripting/FormulaFunctionTable.h"

namespace {

const TFunctionEntry kFunctions[] = {
    { u"PLATFORMNAME", nullptr },
};

} // namespace

std::span<const TFunctionEntry> VariableFileTableFunctions()
{
    return std::span<const TFunctionEntry>(kFunctions, 0);
}
