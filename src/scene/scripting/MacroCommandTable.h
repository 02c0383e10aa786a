#pragma once
// The script commands by code: each with its word, what its target word and its two formulas are
// read as, and its handler. The block structure, the declarations, the procedure calls, Set and
// Random have no handler here: the runner and the line itself carry them out.

#include "scene/model/SceneTypes.h"

#include <QString>

#include <cstdint>

class TDGObjBase;
class TDGScene;
class TMacroItem;
class TVariableList;
struct TLineValues;

// How a command reads its target word and each formula.
enum class TCommandArg : std::uint8_t {
    None,
    Object,
    Number,
    Text,
    // A text when the formula gives one, else its number.
    NumberOrText,
    // A number read as true when it is not 0.
    Truth,
    Variable,
    // A condition, bounds, a case list, a declaration or a call: read by the parser and run by
    // the runner itself.
    Structure,
};

// A command's operands as the runner worked them out, in the forms the handlers use.
struct TCommandArgs {
    TDGScene& S;
    // The running script's THIS.
    TDGObjBase* This;
    TVariableList& Vars;
    const TMacroItem& Line;
    TDGObjBase* o;
    double x1, x2;
    int i1, i2;
    const QString& t1;
    const QString& t2;
    TDGObjBase* o1;
    bool f1, f2;
};

using TCommandHandler = void (*)(const TCommandArgs& Args);

struct TCommandEntry {
    const char16_t* Name;
    TCommandArg Target;
    TCommandArg First;
    TCommandArg Second;
    // Null where the runner or the line does the work, or for a command that acts on images and
    // arrays held by handle, which the handle table does not hold yet.
    TCommandHandler Handler;
};

// The entry of code 1 ... MacroCommandCount; null for any other code.
const TCommandEntry* MacroCommandEntry(int Code);
