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

// A text of at most this many characters comes out of the functions that build texts from
// counts (SPACE, REPLICATE, LEADSTR), and of at most kMaxJoinedText out of "+", so a script can
// neither ask for more memory than exists nor hold the program for long with one line.
inline constexpr qsizetype kMaxFunctionText = qsizetype(1) << 16;
inline constexpr qsizetype kMaxJoinedText = qsizetype(1) << 20;

// A real in [0, 1) from the scene's generator (its player's script state); a formula evaluated
// without a scene draws from a generator seeded for the call.
double RandomReal(TDGScene* Scene);
