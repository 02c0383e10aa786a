#pragma once
// The built-in functions by name: each group of functions lists its names with their handlers,
// and the dispatcher turns the names into function numbers once.

#include "scene/scripting/Formula_p.h"

#include <span>

// Sets Value, st or obj and gives the result's kind.
using TFunctionHandler = std::uint8_t (*)(const TCallArgs& Args, double& Value, QString& st, TDGObjBase*& obj);

struct TFunctionEntry {
    const char16_t* Name;
    TFunctionHandler Handler;
};

// Numbers, texts and dates.
std::span<const TFunctionEntry> NumberTextDateFunctions();
// Scene objects, list items, object fonts, geometry, the host and the bitmap cursor.
std::span<const TFunctionEntry> SceneObjectFunctions();
// Variables by name, arrays, files and folder searches, data tables.
std::span<const TFunctionEntry> VariableFileTableFunctions();

// The text caps of the script limits.
inline constexpr qsizetype kMaxFunctionText = TScriptLimits::MaxFunctionText;
inline constexpr qsizetype kMaxJoinedText = TScriptLimits::MaxJoinedText;

// A real in [0, 1) from the scene's generator (its player's script state); a formula evaluated
// without a scene draws from a generator seeded for the call.
double RandomReal(TDGScene* Scene);
