#pragma once
// The scripts' side of the scene's one value (scene/model/SceneValue.h): the small routines of the
// value vocabulary (type words, result types of variables). Numbers written with a chosen decimal
// separator are scene/model/AttrText.h's FormatDecimalText, shared with the label.

#include "scene/model/SceneTypes.h"
#include "scene/model/SceneValue.h"

#include <QStringView>

#include <cstdint>

// "NUMBER" 2, "STRING" 3, "OBJECT" 6 without regard to case; 0 for any other word.
std::uint8_t VarTypeOfName(QStringView Name);
// The type a variable made for a formula result gets: text and object stay, all else is a number.
std::uint8_t VarTypeOfResult(std::uint8_t Type);
