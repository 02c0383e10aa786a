#pragma once
// The table of kind codes: the element class that each stored code creates. Codes that only old
// data holds create a class that writes its own current code.

#include <memory>

class TEquationItem;

// A new loaded-origin element of that kind, or null for a code that names no kind.
std::unique_ptr<TEquationItem> CreateEquationItem(int ACode);
bool IsEquationKind(int ACode);
// The class name of a kind, "?" for a code that names none.
const char* EquationKindName(int ACode);
