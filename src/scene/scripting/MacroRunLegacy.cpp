// The line-by-line runner the compiled machine replaced: it finds block ends as it reads and
// runs For and Case bodies as nested calls. Kept only to check the machine against.
#include "scene/scripting/MacroRunLegacy.h"

#include "platform/Rounding.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/MacroCommands.h"
#include "scene/scripting/MacroLines.h"
#include "scene/scripting/Procedures.h"
#include "scene/scripting/ScriptValues.h"

#include <array>

namespace {

// The deepest level each block stack may reach. Depth 0 means no open block and slot 0 is not
// used, which is why the arrays below have one place more than this.
constexpr int kMaxDepth = TScriptLimits::MaxOpenBlocks;

QString dollarName(const QString& name) { return name.startsWith(u'$') ? name : u'$' + name; }

} // namespace

// Each activation keeps its own block state; For and Case bodies run in activations of their own.
// "executing" is always current if AND current while after a block line:
//   If      pushes (taken, else pending), sets current if        EndIf   pops, restores it
//   While   pushes (condition, start line), sets current while   EndWhile jumps back or pops
//   Repeat  pushes its line while executing                      Until   jumps back or pops
// A stop (Break, a Global outside OnInit, a stopped inner activation) ends the whole run.

bool LegacyRunLines(TMacroScript& Script, TDGObjBase* Obj, TVariableList& Vars, int First, int Last)
{
    TDGScene* scene = Script.Scene();
    if (!scene || !(scene->Playing() || scene->EnableExecuteCode()))
        return false;
    if (First > Last)
        return true;
    TScriptState& state = ScriptStateOf(scene);
    // These arrays belong to this call. A nested body starts with empty stacks and cannot close a
    // block that was opened outside it.
    std::array<bool, kMaxDepth + 1> ifTaken {};
    std::array<bool, kMaxDepth + 1> elsePending {};
    std::array<bool, kMaxDepth + 1> whileTrue {};
    std::array<int, kMaxDepth + 1> whileStart {};
    std::array<int, kMaxDepth + 1> repeatStart {};
    int ifDepth = 0, whileDepth = 0, repeatDepth = 0;
    bool currentIf = true, elseAllowed = false, currentWhile = true, executing = true;
    // Called before the depth is raised, so the highest index used is kMaxDepth, the last slot of
    // the arrays.
    const auto tooDeep = [&](int depth) {
        if (depth < kMaxDepth)
            return false;
        MacroLog(scene, QStringLiteral("Too many nested blocks"));
        return true;
    };
    // Bodies share the variable list but not the block state. A false result has to be passed on
    // at each call, or a stop in the body would end only the body.
    const auto runBody = [&](int from, int to) { return LegacyRunLines(Script, Obj, Vars, from, to); };

    int i = First;
    while (i >= 0 && i < Script.Count()) {
        TMacroItem& line = *Script.GetItem(i);
        // Set before anything on the line runs: a call made from it opens an activation that saves
        // this value and puts it back afterwards.
        state.CurrentLine = line.LineIndex;
        // Skipped lines count as well as executed ones. Every pass of a loop comes through here,
        // so a loop that never ends is stopped by the budget.
        if (!CountMacroStep(state, scene))
            return false;
        switch (line.Command) {
        case mcNone:
            break;
        // The depth rises even in a skipped part, so that each EndIf closes its own If.
        case mcIf:
            if (tooDeep(ifDepth))
                return false;
            ++ifDepth;
            if (executing) {
                TLineValues values;
                line.EvaluateParam1(Obj, Vars, values);
                // A text condition has Number1 0 and so counts as false, as in
                // TMacroItem::Condition.
                const bool taken = values.Number1 != 0;
                ifTaken[ifDepth] = taken;
                elsePending[ifDepth] = !taken;
                currentIf = taken;
                elseAllowed = !taken;
                executing = currentIf && currentWhile;
            } else {
                // With neither flag set, the Else of a skipped If cannot start executing either.
                ifTaken[ifDepth] = false;
                elsePending[ifDepth] = false;
                elseAllowed = false;
            }
            break;
        case mcElse:
            // Else runs only after an If that was executed and found false. With a true condition
            // elseAllowed is false, so the lines from here to EndIf are skipped.
            if (elseAllowed) {
                // The slot has to follow the switch to the Else part, since the EndIf of an If
                // nested in that part restores currentIf from it.
                if (ifDepth > 0)
                    ifTaken[ifDepth] = true;
                currentIf = true;
                executing = currentWhile;
            } else {
                executing = false;
                if (ifDepth > 0)
                    ifTaken[ifDepth] = false;
            }
            break;
        case mcEndIf:
            if (ifDepth > 0)
                --ifDepth;
            // Back to the If around this one: closing depth 2 restores slot 1. At depth 0 nothing
            // restricts the lines, and an EndIf with no If leaves it so.
            currentIf = ifDepth == 0 ? true : ifTaken[ifDepth];
            elseAllowed = ifDepth == 0 ? false : elsePending[ifDepth];
            executing = currentIf && currentWhile;
            break;
        case mcWhile:
            if (tooDeep(whileDepth))
                return false;
            ++whileDepth;
            if (executing) {
                TLineValues values;
                line.EvaluateOperands(Obj, Vars, values);
                whileTrue[whileDepth] = values.Number1 != 0;
                // Kept only for a While that was executed, the one case in which EndWhile jumps
                // back.
                whileStart[whileDepth] = i;
                currentWhile = whileTrue[whileDepth];
                executing = currentIf && currentWhile;
            } else {
                whileTrue[whileDepth] = false;
            }
            break;
        case mcEndWhile:
            if (currentWhile && executing && whileDepth > 0) {
                // One line before the While, because the step at the end of the loop adds one: for
                // a While at 4, i becomes 3 and then 4. The While line then tests its condition
                // again and pushes its level again, hence the pop here.
                i = whileStart[whileDepth] - 1;
                --whileDepth;
            } else {
                if (whileDepth > 0)
                    --whileDepth;
                // The loop is over or was skipped, so the state of the While around it applies
                // again.
                currentWhile = whileDepth == 0 ? true : whileTrue[whileDepth];
                executing = currentIf && currentWhile;
            }
            break;
        case mcRepeat:
            // A skipped Repeat is not pushed, and a skipped Until pops nothing, so the two stay
            // paired.
            if (executing) {
                if (tooDeep(repeatDepth))
                    return false;
                ++repeatDepth;
                repeatStart[repeatDepth] = i;
            }
            break;
        case mcUntil:
            if (executing) {
                TLineValues values;
                line.EvaluateOperands(Obj, Vars, values);
                // An Until with no open Repeat in this activation stops the run, once its operands
                // have been evaluated.
                if (repeatDepth < 1)
                    return false;
                // This goes to the Repeat line itself, unlike EndWhile: for a Repeat at 4 the step
                // makes it 5, the first line of the body. The Repeat is not run again and its
                // level stays open.
                if (values.Number1 == 0)
                    i = repeatStart[repeatDepth];
                else
                    --repeatDepth;
            }
            break;
        case mcBreak:
            if (executing)
                return false;
            break;
        case mcFor: {
            if (!executing)
                break;
            // Only the local list is searched, so a loop over the name of a global uses a local
            // variable of that name.
            TVariableItem* var = Vars.GetVar(line.Name);
            if (!var)
                var = Vars.AddVar(dollarName(line.Name), vtNumber);
            TLineValues values;
            // Both bounds are evaluated once, before the first pass. A body that changes a
            // variable used in them does not change the number of passes.
            line.EvaluateParam1(Obj, Vars, values);
            line.EvaluateParam2(Obj, Vars, values);
            const int end = Script.ForEnd(i);
            // No end line was found for the loop: the run finishes here as completed, and the body
            // is not run.
            if (end >= Script.Count())
                return true;
            // With no lines between For and its end, the loop is passed over and the variable is
            // not given a value.
            if (end > i + 1) {
                // One level is taken for the whole loop, however many passes it makes, and is
                // given back before the line after the loop runs.
                TScriptDepth body(scene, 1, u"Too many nested blocks");
                if (!body.Entered())
                    return false;
                const int from = RoundHalfEven(values.Number1);
                const int to = RoundHalfEven(values.Number2);
                // Both bounds are included: 1 to 3 gives 1, 2, 3 and 3 to 1 gives 3, 2, 1. For 2
                // to 2 the step is -1, but the test after the body ends the loop after one pass.
                const int step = from < to ? 1 : -1;
                for (long long v = from;; v += step) {
                    // Written from v on each pass, so an assignment to the variable in the body
                    // lasts only until the next pass.
                    var->Value = double(v);
                    if (!runBody(i + 1, end - 1))
                        return false;
                    if (v == to)
                        break;
                }
            }
            i = end;
            break;
        }
        case mcSelect: {
            if (!executing)
                break;
            TScriptDepth body(scene, 1, u"Too many nested blocks");
            if (!body.Entered())
                return false;
            TLineValues values;
            line.EvaluateOperands(Obj, Vars, values);
            // Commas on both sides make whole entries match: 1 becomes ",1,", which is found in
            // ",1,12," but not in ",12,".
            const QString key = u',' + QString::number(line.GetSelectValue(Vars, values)) + u',';
            int nesting = 0;
            int matched = -1;
            bool bodyRun = false;
            // One scan finds the matching body and the end of the Select. A match only notes where
            // its body starts; the body runs when the next Case, CaseElse or EndSelect shows where
            // it stops. Lines of inner Selects are passed over by the nesting count.
            int j = i + 1;
            for (; j < Script.Count(); ++j) {
                const TMacroItem& other = *Script.GetItem(j);
                if (other.Command == mcSelect) {
                    ++nesting;
                } else if (other.Command == mcEndSelect) {
                    if (nesting > 0) {
                        --nesting;
                        continue;
                    }
                    // The matching body was the last one, so no further Case line has run it yet.
                    if (matched >= 0 && !bodyRun && !runBody(matched, j - 1))
                        return false;
                    break;
                } else if (nesting > 0 || bodyRun) {
                    continue;
                } else if (other.Command == mcCase) {
                    if (matched < 0) {
                        if ((u',' + other.Parameter1 + u',').contains(key))
                            matched = j + 1;
                    } else {
                        if (!runBody(matched, j - 1))
                            return false;
                        bodyRun = true;
                    }
                } else if (other.Command == mcCaseElse) {
                    if (matched >= 0) {
                        if (!runBody(matched, j - 1))
                            return false;
                        bodyRun = true;
                    } else {
                        // Nothing has matched so far, so this body is chosen. A Case written after
                        // it only marks its end.
                        matched = j + 1;
                    }
                }
            }
            // Without an EndSelect there is no line to go on from, so the run stops.
            if (j >= Script.Count())
                return false;
            i = j;
            break;
        }
        // There is no test of executing here: a declaration inside a skipped If still adds its
        // variable. The same holds for the application variables below.
        case mcVar: {
            // A declaration run again, as in a loop, finds its variable and adds no second one.
            const QString name = line.Name.trimmed();
            if (!name.isEmpty() && !Vars.GetVar(name))
                Vars.AddVar(dollarName(name), VarTypeOfName(line.Parameter1));
            break;
        }
        case mcGlobal: {
            // Globals can be declared only by the scene's sevInit script. In another script this
            // line ends the run, even in a skipped part.
            if (&Script != scene->ScriptHost().Script(sevInit))
                return false;
            const QString name = line.Name.trimmed();
            if (!name.isEmpty() && !scene->ScriptHost().GlobalVars().GetVar(name))
                scene->ScriptHost().GlobalVars().AddVar(dollarName(name), VarTypeOfName(line.Parameter1));
            break;
        }
        case mcAppVar:
            if (scene->ScriptHost().AppVars() && !line.Name.trimmed().isEmpty() && !scene->ScriptHost().AppVars()->GetVar(line.Name.trimmed()))
                scene->ScriptHost().AppVars()->AddVar(dollarName(line.Name.trimmed()), VarTypeOfName(line.Parameter1));
            break;
        case mcDo:
            if (executing)
                line.CallProcedure(Obj, Vars);
            break;
        case mcDoThread:
            if (executing)
                line.CallProcedureThread(Obj, Vars);
            break;
        case mcProcessLoop:
            // One nested frame deep at most: a frame's own script asking for one gets none.
            if (executing && scene->Player() && !state.InNestedFrame) {
                TScriptDepth frame(scene, 1, u"Too many nested runs");
                if (!frame.Entered())
                    return false;
                const long long frames = state.Frames;
                state.InNestedFrame = true;
                scene->Player()->ProcessLoop();
                state.InNestedFrame = false;
                // If a frame has passed, the line and time limits start again, so a script that
                // waits frame by frame in a loop is limited per wait and not over its whole life.
                if (state.Frames != frames)
                    RenewMacroBudget(state);
            }
            break;
        default:
            if (executing) {
                TLineValues values;
                line.EvaluateOperands(Obj, Vars, values);
                line.ExecuteCommand(Obj, Vars, values);
            }
            break;
        }
        ++i;
        // Tested after the jumps above have set i, so a loop that closes on the last line goes
        // round again before the range counts as completed.
        if (i > Last)
            return true;
    }
    return false;
}

