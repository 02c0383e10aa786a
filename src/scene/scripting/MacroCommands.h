#pragma once
// The script language's 119 command words, numbered by their place in one fixed table. Scripts
// store the words, never the numbers, so the numbering is fixed here once.

#include <QString>
#include <QStringView>

inline constexpr int MacroCommandCount = 119;

// The codes the parser and the block runner name; the rest are reached through the table only.
enum TMacroCommand : int {
    mcNone = 0,
    mcShow = 1,
    mcHide = 2,
    mcIf = 22,
    mcEndIf = 23,
    mcFor = 24,
    mcEndFor = 25,
    mcWhile = 26,
    mcEndWhile = 27,
    mcBreak = 28,
    mcSet = 29,
    mcElse = 45,
    mcRandom = 49,
    mcSelect = 56,
    mcCase = 57,
    mcEndSelect = 58,
    mcCaseElse = 59,
    mcVar = 60,
    mcGlobal = 61,
    mcFreeData = 64,
    mcDo = 84,
    mcShowCursor = 85,
    mcHideCursor = 86,
    mcAppVar = 87,
    mcLoadScene = 88,
    mcLoadSubScene = 89,
    mcClearSubScene = 90,
    mcRepeat = 91,
    mcUntil = 92,
    mcFreeArray = 94,
    mcScenePause = 95,
    mcSceneResume = 96,
    mcInvalidate = 107,
    mcLog = 108,
    mcProcessLoop = 109,
    mcDoThread = 117,
};

// The word of code 1 ... 119 as the table spells it; empty for any other code.
QString MacroCommandName(int Code);
// The code of a word compared without regard to ASCII letter case; 0 when none.
int MacroCommandOfName(QStringView Name);
