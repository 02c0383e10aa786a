#pragma once
// The compiled form of a script's lines: where each block goes on, found once when the script is
// bound, so a run neither searches for a block's end nor writes into the lines it runs.

#include <QString>

#include <memory>
#include <vector>

class TMacroItem;

// A Case or CaseElse of a Select, in line order.
struct TSelectArm {
    int Line { 0 };
    bool Else { false };
    // The Case's values between commas, so ",3," finds 3 among them.
    QString Keys;
};

struct TSelectBlock {
    std::vector<TSelectArm> Arms;
    // The EndSelect; -1 when the script ends first.
    int End { -1 };
};

struct TScriptOp {
    // If, Else and While: the line at which a run that does not enter the block goes on (the If's
    // Else or EndIf, the Else's EndIf, the While's EndWhile). -1 where the lines between are
    // passed one by one: a declaration among them still declares, and a script whose blocks do
    // not nest keeps the meaning the line-by-line reading gives it.
    int Skip { -1 };
    // For: its EndFor, the line count when it has none. Select: its entry in Selects.
    int End { -1 };
};

class TScriptProgram {
public:
    std::vector<TScriptOp> Ops;
    std::vector<TSelectBlock> Selects;
    // Every block closes inside the one it opened in.
    bool Nested { false };
    // Only assignments and empty lines, as most function bodies: a run takes them in order and
    // keeps no blocks.
    bool Straight { false };
};

TScriptProgram CompileScriptProgram(const std::vector<std::unique_ptr<TMacroItem>>& Lines);
