/*
 * Works out, in one pass per table, where each block of a script goes on. CompileScriptProgram
 * pairs For with EndFor and Select with EndSelect on two stacks that ignore each other, then
 * passes the same Ops to resolveSkips, which keeps all blocks on one stack and so demands strict
 * nesting. A script that breaks the nesting keeps its For and Select ends but loses every Skip.
 * The results are positions in Lines, so they hold only while that list keeps its order and
 * length.
 */
#include "scene/scripting/ScriptProgram.h"

#include "scene/model/Macro.h"
#include "scene/scripting/MacroCommands.h"
#include "scene/scripting/MacroLines.h"

#include <algorithm>

namespace {

bool isDeclaration(int c) { return c == mcVar || c == mcGlobal || c == mcAppVar; }

// Skip targets for blocks that nest; none at all once one does not, or nesting reaches the
// runner's own limit of open blocks (the line-by-line reading then stops the run where it did).
bool resolveSkips(const std::vector<std::unique_ptr<TMacroItem>>& Lines, std::vector<TScriptOp>& Ops)
{
    struct TOpen {
        int Command;
        int Line;
        int Else;
    };
    const int count = int(Lines.size());
    // Declarations before each line, so a skip over one can be refused.
    std::vector<int> declarations(std::size_t(count) + 1, 0);
    for (int i = 0; i < count; ++i)
        declarations[std::size_t(i) + 1] = declarations[std::size_t(i)] + (isDeclaration(Lines[std::size_t(i)]->Command) ? 1 : 0);
    // The two sums differ by the declarations strictly between the lines. With an If at 2, a Var
    // at 3 and the EndIf at 5 they are 1 and 0, so the If keeps Skip -1.
    const auto skip = [&](int from, int to) {
        if (declarations[std::size_t(to)] == declarations[std::size_t(from) + 1])
            Ops[std::size_t(from)].Skip = to;
    };
    std::vector<TOpen> open;
    const auto closes = [&](int opener) { return !open.empty() && open.back().Command == opener; };
    for (int i = 0; i < count; ++i) {
        const int c = Lines[std::size_t(i)]->Command;
        switch (c) {
        case mcIf: case mcWhile: case mcFor: case mcRepeat: case mcSelect:
            open.push_back({ c, i, -1 });
            // Tested after the push, so the block that brings the depth up to the limit already
            // fails.
            if (int(open.size()) >= TScriptLimits::MaxOpenBlocks)
                return false;
            break;
        case mcElse:
            // Fails on an Else whose innermost open block is not an If, and on a second Else in
            // the same If.
            if (!closes(mcIf) || open.back().Else >= 0)
                return false;
            open.back().Else = i;
            break;
        case mcEndIf:
            if (!closes(mcIf))
                return false;
            if (open.back().Else >= 0) {
                // The two skips are judged apart: a declaration in the Else part leaves the If's
                // own skip in place.
                skip(open.back().Line, open.back().Else);
                skip(open.back().Else, i);
            } else {
                skip(open.back().Line, i);
            }
            open.pop_back();
            break;
        case mcEndWhile:
            if (!closes(mcWhile))
                return false;
            skip(open.back().Line, i);
            open.pop_back();
            break;
        case mcEndFor:
            if (!closes(mcFor))
                return false;
            open.pop_back();
            break;
        case mcUntil:
            if (!closes(mcRepeat))
                return false;
            open.pop_back();
            break;
        case mcCase: case mcCaseElse:
            if (!closes(mcSelect))
                return false;
            break;
        case mcEndSelect:
            if (!closes(mcSelect))
                return false;
            open.pop_back();
            break;
        default:
            break;
        }
    }
    // A block still open at the end fails too. Skips written before any failure stay in Ops until
    // the caller wipes them.
    return open.empty();
}

} // namespace

TScriptProgram CompileScriptProgram(const std::vector<std::unique_ptr<TMacroItem>>& Lines)
{
    TScriptProgram program;
    const int count = int(Lines.size());
    program.Ops.assign(std::size_t(count), TScriptOp {});
    // For and EndFor pair as brackets do, whatever other blocks lie between them; so do Select
    // and EndSelect, whose arms are the Cases between them outside inner Selects.
    std::vector<int> fors;
    std::vector<int> selects;
    for (int i = 0; i < count; ++i) {
        const TMacroItem& line = *Lines[std::size_t(i)];
        TScriptOp& op = program.Ops[std::size_t(i)];
        switch (line.Command) {
        case mcFor:
            // Stands unless an EndFor is found; an EndFor with no open For is ignored.
            op.End = count;
            fors.push_back(i);
            break;
        case mcEndFor:
            if (!fors.empty()) {
                program.Ops[std::size_t(fors.back())].End = i;
                fors.pop_back();
            }
            break;
        case mcSelect:
            // An index and not a pointer, since a later Select may move the vector's elements.
            op.End = int(program.Selects.size());
            program.Selects.emplace_back();
            selects.push_back(op.End);
            break;
        case mcCase: case mcCaseElse:
            // Parameter1 "13,5" is kept as ",13,5,", so a search for ",3," does not hit the 13.
            // Arms outside a Select are dropped.
            if (!selects.empty())
                program.Selects[std::size_t(selects.back())].Arms.push_back(
                    { i, line.Command == mcCaseElse, u',' + line.Parameter1 + u',' });
            break;
        case mcEndSelect:
            if (!selects.empty()) {
                program.Selects[std::size_t(selects.back())].End = i;
                selects.pop_back();
            }
            break;
        default:
            break;
        }
    }
    // True for a script with no lines as well.
    program.Straight = std::all_of(Lines.begin(), Lines.end(),
        [](const std::unique_ptr<TMacroItem>& line) { return line->Command == mcSet || line->Command == mcNone; });
    program.Nested = resolveSkips(Lines, program.Ops);
    if (!program.Nested)
        for (TScriptOp& op : program.Ops)
            op.Skip = -1;
    return program;
}
