#pragma once
// The replace-all loop both rich-text controls share: it finds each occurrence through the
// engine's search and lets the control replace it, going on after each replacement.

#include "richtext/engine/EditorTypes.h"

#include <QString>

#include <functional>

class TEditorProcessor;

// With AText, its occurrences (of format FFormat, -1 for any); without it, the runs of format
// byte FFormat, and none at all unless HasRepFormat. Replace changes the selected hit; the number
// of replacements.
int ReplaceEachFound(TEditorProcessor& e, const QString& AText, int FFormat, const QString& ARepText,
    bool HasRepFormat, TEditorFindOptions FOptions, const std::function<void()>& Replace);
