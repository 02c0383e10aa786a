#include "scene/scripting/ScriptMachine.h"

#include "platform/Rounding.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/MacroCommands.h"
#include "scene/scripting/MacroLines.h"
#include "scene/scripting/Procedures.h"
#include "scene/scripting/ScriptProgram.h"
#include "scene/scripting/ScriptValues.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kMaxOpen = TScriptLimits::MaxOpenBlocks;
static_assert(kMaxOpen < 32, "a While level is a bit of a 32-bit mask");

QString dollarName(const QString& name) { return name.startsWith(u'$') ? name : u'$' + name; }

// The open blocks of one frame. "Executing" is the current If's state and the current While's:
//   If      pushes (taken, else pending), sets current if        EndIf   pops, restores it
//   While   pushes (condition, start line), sets current while   EndWhile jumps back or pops
//   Repeat  pushes its line while executing                      Until   jumps back or pops
// Lines passed while not executing still open and close blocks, unless the program skips them.
// A level's entries are written when its block opens, before any read, so a fresh frame (each
// turn of a For) sets only the counts and flags; only a While passed unentered leaves its start
// unwritten, and a script whose blocks cross can still jump back there: to the first line.
struct TBlocks {
    TBlocks() { }
    void Reset()
    {
        IfDepth = WhileDepth = RepeatDepth = 0;
        CurrentIf = CurrentWhile = Executing = true;
        ElseAllowed = false;
        WhileStarted = 0;
    }
    int StartOfWhile(int level) const { return (WhileStarted >> level) & 1U ? WhileStart[std::size_t(level)] : 0; }
    void SetStartOfWhile(int level, int line)
    {
        WhileStart[std::size_t(level)] = line;
        WhileStarted |= 1U << level;
    }
    std::array<bool, kMaxOpen + 1> IfTaken;
    std::array<bool, kMaxOpen + 1> ElsePending;
    std::array<bool, kMaxOpen + 1> WhileTrue;
    std::array<int, kMaxOpen + 1> WhileStart;
    // The levels of WhileStart written in this frame.
    std::uint32_t WhileStarted { 0 };
    std::array<int, kMaxOpen + 1> RepeatStart;
    int IfDepth { 0 };
    int WhileDepth { 0 };
    int RepeatDepth { 0 };
    bool CurrentIf { true };
    bool ElseAllowed { false };
    bool CurrentWhile { true };
    bool Executing { true };
};

// A run of lines First ... Last: the run itself, a For body (run once a turn) or a Case body.
struct TFrame {
    enum TKind : unsigned char { Top, ForBody, CaseBody };
    TFrame(TKind kind, int first, int last, int resume)
        : First(first), Last(last), Pc(first), Kind(kind), Resume(resume)
    {
    }
    TBlocks Blocks;
    int First { 0 };
    int Last { 0 };
    int Pc { 0 };
    TKind Kind { Top };
    // The line the parent goes on at once this body ends: after its EndFor or EndSelect; -1 stops
    // the run (a Select the script never ends).
    int Resume { 0 };
    long long Value { 0 };
    long long To { 0 };
    int Step { 1 };
    TVariableItem* Var { nullptr };
};

// A run's stack of frames, taken from those of the player's ended runs and given back, so a
// function called at every turn does not allocate one.
class TFrameStack {
public:
    using TSpare = std::vector<std::vector<TFrame>>;
    explicit TFrameStack(TScriptState& State)
    {
        if (!State.SpareFrames)
            State.SpareFrames = std::make_shared<TSpare>();
        FSpare = std::static_pointer_cast<TSpare>(State.SpareFrames);
        if (FSpare->empty()) {
            Frames.reserve(4);
        } else {
            Frames = std::move(FSpare->back());
            FSpare->pop_back();
        }
    }
    ~TFrameStack()
    {
        Frames.clear();
        FSpare->push_back(std::move(Frames));
    }
    TFrameStack(const TFrameStack&) = delete;
    TFrameStack& operator=(const TFrameStack&) = delete;
    std::vector<TFrame> Frames;

private:
    // Held while the run lasts: a scene freed inside the run does not take the spares with it.
    std::shared_ptr<TSpare> FSpare;
};

// The depth levels the bodies hold, given back however the run ends.
class TBodyLevels {
public:
    explicit TBodyLevels(TScriptState& State) : FState(State) { }
    ~TBodyLevels() { FState.Depth -= FLevels; }
    TBodyLevels(const TBodyLevels&) = delete;
    TBodyLevels& operator=(const TBodyLevels&) = delete;
    bool Enter(TDGScene* Scene)
    {
        if (FState.Stopped)
            return false;
        if (FState.Depth + 1 > FState.Limits.MaxDepth) {
            FState.Stop(Scene, QStringLiteral("Too many nested blocks"));
            return false;
        }
        ++FState.Depth;
        ++FLevels;
        return true;
    }
    void Leave()
    {
        --FState.Depth;
        --FLevels;
    }

private:
    TScriptState& FState;
    int FLevels { 0 };
};

bool tooDeep(TDGScene* Scene, int Depth)
{
    if (Depth < kMaxOpen)
        return false;
    MacroLog(Scene, QStringLiteral("Too many nested blocks"));
    return true;
}

bool scenePlays(const TDGScene* Scene) { return Scene->Playing() || Scene->EnableExecuteCode(); }

// A Do's body run on the machine's stack: its call (parameters, result entry, depth, activation),
// its program and THIS, and the first of its frames.
struct TCallFrame {
    std::unique_ptr<TStatementCall> Call;
    std::shared_ptr<const TScriptProgram> Program;
    TDGObjBase* Obj { nullptr };
    std::size_t Base { 0 };
};

// The live calls, ended innermost first however the run ends.
struct TCallStack {
    TCallStack() = default;
    ~TCallStack()
    {
        while (!Calls.empty())
            Calls.pop_back();
    }
    TCallStack(const TCallStack&) = delete;
    TCallStack& operator=(const TCallStack&) = delete;
    std::vector<TCallFrame> Calls;
};

} // namespace

bool RunScriptProgram(TMacroScript& Script, const TScriptProgram& Program, TDGObjBase* RunObj, TVariableList& RunVars,
    int First, int Last)
{
    TDGScene* scene = Script.Scene();
    TScriptState& state = ScriptStateOf(scene);
    int count = Script.Count();
    if (Program.Straight) {
        TLineValues values;
        for (int i = First; i <= Last; ++i) {
            if (i < 0 || i >= count)
                return false;
            TMacroItem& line = *Script.GetItem(i);
            state.CurrentLine = line.LineIndex;
            if (!CountMacroStep(state, scene))
                return false;
            if (line.Command == mcSet)
                line.RunSet(RunObj, RunVars, values);
        }
        return true;
    }
    TBodyLevels levels(state);
    // The operands of the line being run; each line sets what it reads.
    TLineValues values;
    TFrameStack stack(state);
    std::vector<TFrame>& frames = stack.Frames;
    frames.emplace_back(TFrame::Top, First, Last, 0);
    TCallStack calls;

    // The activation being run: the run's own, or the innermost Do's body.
    TMacroScript* script = &Script;
    const TScriptProgram* program = &Program;
    TVariableList* vars = &RunVars;
    const auto enterCurrent = [&] {
        if (calls.Calls.empty()) {
            script = &Script;
            program = &Program;
            vars = &RunVars;
        } else {
            const TCallFrame& c = calls.Calls.back();
            script = c.Call->Body();
            program = c.Program.get();
            vars = &c.Call->Params();
        }
        count = script->Count();
    };
    // Ends the innermost call with its bodies; false when none is live (the run itself ends).
    const auto endCall = [&] {
        if (calls.Calls.empty())
            return false;
        while (frames.size() > calls.Calls.back().Base) {
            if (frames.back().Kind != TFrame::Top)
                levels.Leave();
            frames.pop_back();
        }
        calls.Calls.pop_back();
        enterCurrent();
        return true;
    };
    enum TGoOn { GoOn, EndedTrue, EndedFalse };
    // Bodies that passed their last line: the next turn of a For, back to the parent, or the end
    // of a call, whose caller goes on at its next line.
    const auto settle = [&]() -> TGoOn {
        while (frames.back().Pc > frames.back().Last) {
            TFrame& done = frames.back();
            if (done.Kind == TFrame::Top) {
                if (!endCall())
                    return EndedTrue;
                continue;
            }
            if (done.Kind == TFrame::ForBody && done.Value != done.To) {
                done.Value += done.Step;
                done.Var->Value = double(done.Value);
                if (!scenePlays(scene)) {
                    if (!endCall())
                        return EndedFalse;
                    continue;
                }
                done.Blocks.Reset();
                done.Pc = done.First;
                break;
            }
            const int resume = done.Resume;
            frames.pop_back();
            levels.Leave();
            if (resume < 0) {
                if (!endCall())
                    return EndedFalse;
                continue;
            }
            frames.back().Pc = resume;
        }
        return GoOn;
    };
    // The innermost activation stopped: a call's body ends alone, its caller goes on.
    const auto stopped = [&]() -> TGoOn {
        if (!endCall())
            return EndedFalse;
        return settle();
    };

    // A body pushed as a frame of its own, with fresh blocks.
    const auto pushBody = [&](TFrame::TKind kind, int from, int to, int resume) { frames.emplace_back(kind, from, to, resume); };

    for (;;) {
        TGoOn goOn = GoOn;
        {
            TFrame& f = frames.back();
            TBlocks& b = f.Blocks;
            const int i = f.Pc;
            TDGObjBase* const Obj = calls.Calls.empty() ? RunObj : calls.Calls.back().Obj;
            TVariableList& Vars = *vars;
            if (i < 0 || i >= count) {
                goOn = stopped();
                goto settled;
            }
            {
                TMacroItem& line = *script->GetItem(i);
                const TScriptOp& op = program->Ops[std::size_t(i)];
                state.CurrentLine = line.LineIndex;
                if (!CountMacroStep(state, scene)) {
                    goOn = stopped();
                    goto settled;
                }
                const bool wasExecuting = b.Executing;
                int next = i + 1;
                switch (line.Command) {
                case mcNone:
                    break;
                case mcIf:
                    if (tooDeep(scene, b.IfDepth)) {
                        goOn = stopped();
                        goto settled;
                    }
                    ++b.IfDepth;
                    if (b.Executing) {
                        const bool taken = line.Condition(Obj, Vars);
                        b.IfTaken[std::size_t(b.IfDepth)] = taken;
                        b.ElsePending[std::size_t(b.IfDepth)] = !taken;
                        b.CurrentIf = taken;
                        b.ElseAllowed = !taken;
                        b.Executing = b.CurrentIf && b.CurrentWhile;
                    } else {
                        b.IfTaken[std::size_t(b.IfDepth)] = false;
                        b.ElsePending[std::size_t(b.IfDepth)] = false;
                        b.ElseAllowed = false;
                    }
                    break;
                case mcElse:
                    if (b.ElseAllowed) {
                        if (b.IfDepth > 0)
                            b.IfTaken[std::size_t(b.IfDepth)] = true;
                        b.CurrentIf = true;
                        b.Executing = b.CurrentWhile;
                    } else {
                        b.Executing = false;
                        if (b.IfDepth > 0)
                            b.IfTaken[std::size_t(b.IfDepth)] = false;
                    }
                    break;
                case mcEndIf:
                    if (b.IfDepth > 0)
                        --b.IfDepth;
                    b.CurrentIf = b.IfDepth == 0 ? true : b.IfTaken[std::size_t(b.IfDepth)];
                    b.ElseAllowed = b.IfDepth == 0 ? false : b.ElsePending[std::size_t(b.IfDepth)];
                    b.Executing = b.CurrentIf && b.CurrentWhile;
                    break;
                case mcWhile:
                    if (tooDeep(scene, b.WhileDepth)) {
                        goOn = stopped();
                        goto settled;
                    }
                    ++b.WhileDepth;
                    if (b.Executing) {
                        line.EvaluateOperands(Obj, Vars, values);
                        b.WhileTrue[std::size_t(b.WhileDepth)] = values.Number1 != 0;
                        b.SetStartOfWhile(b.WhileDepth, i);
                        b.CurrentWhile = b.WhileTrue[std::size_t(b.WhileDepth)];
                        b.Executing = b.CurrentIf && b.CurrentWhile;
                    } else {
                        b.WhileTrue[std::size_t(b.WhileDepth)] = false;
                    }
                    break;
                case mcEndWhile:
                    if (b.CurrentWhile && b.Executing && b.WhileDepth > 0) {
                        next = b.StartOfWhile(b.WhileDepth);
                        --b.WhileDepth;
                    } else {
                        if (b.WhileDepth > 0)
                            --b.WhileDepth;
                        b.CurrentWhile = b.WhileDepth == 0 ? true : b.WhileTrue[std::size_t(b.WhileDepth)];
                        b.Executing = b.CurrentIf && b.CurrentWhile;
                    }
                    break;
                case mcRepeat:
                    if (b.Executing) {
                        if (tooDeep(scene, b.RepeatDepth)) {
                            goOn = stopped();
                            goto settled;
                        }
                        ++b.RepeatDepth;
                        b.RepeatStart[std::size_t(b.RepeatDepth)] = i;
                    }
                    break;
                case mcUntil:
                    if (b.Executing) {
                        line.EvaluateOperands(Obj, Vars, values);
                        if (b.RepeatDepth < 1) {
                            goOn = stopped();
                            goto settled;
                        }
                        if (values.Number1 == 0)
                            next = b.RepeatStart[std::size_t(b.RepeatDepth)] + 1;
                        else
                            --b.RepeatDepth;
                    }
                    break;
                case mcBreak:
                    if (b.Executing) {
                        goOn = stopped();
                        goto settled;
                    }
                    break;
                case mcFor: {
                    if (!b.Executing)
                        break;
                    TVariableItem* var = Vars.GetVar(line.Name);
                    if (!var)
                        var = Vars.AddVar(dollarName(line.Name), vtNumber);
                    line.EvaluateParam1(Obj, Vars, values);
                    line.EvaluateParam2(Obj, Vars, values);
                    const int end = op.End;
                    if (end >= count) {
                        // A For the script never ends ends this body as if it passed its last line.
                        next = f.Last + 1;
                        break;
                    }
                    next = end + 1;
                    if (end > i + 1) {
                        if (!levels.Enter(scene) || !scenePlays(scene)) {
                            goOn = stopped();
                            goto settled;
                        }
                        const int from = RoundHalfEven(values.Number1);
                        const int to = RoundHalfEven(values.Number2);
                        pushBody(TFrame::ForBody, i + 1, end - 1, end + 1);
                        TFrame& body = frames.back();
                        body.Value = from;
                        body.To = to;
                        body.Step = from < to ? 1 : -1;
                        body.Var = var;
                        var->Value = double(from);
                        continue;
                    }
                    break;
                }
                case mcSelect: {
                    if (!b.Executing)
                        break;
                    if (!levels.Enter(scene)) {
                        goOn = stopped();
                        goto settled;
                    }
                    line.EvaluateOperands(Obj, Vars, values);
                    const QString key = u',' + QString::number(line.GetSelectValue(Vars, values)) + u',';
                    const TSelectBlock& select = program->Selects[std::size_t(op.End)];
                    int matched = -1;
                    int bodyEnd = -1;
                    for (const TSelectArm& arm : select.Arms) {
                        if (matched >= 0) {
                            bodyEnd = arm.Line - 1;
                            break;
                        }
                        if (arm.Else || arm.Keys.contains(key))
                            matched = arm.Line + 1;
                    }
                    if (matched >= 0 && bodyEnd < 0 && select.End >= 0)
                        bodyEnd = select.End - 1;
                    const int resume = select.End >= 0 ? select.End + 1 : -1;
                    if (matched >= 0 && bodyEnd >= 0) {
                        if (!scenePlays(scene)) {
                            goOn = stopped();
                            goto settled;
                        }
                        if (matched <= bodyEnd) {
                            pushBody(TFrame::CaseBody, matched, bodyEnd, resume);
                            continue;
                        }
                    }
                    levels.Leave();
                    if (resume < 0) {
                        goOn = stopped();
                        goto settled;
                    }
                    next = resume;
                    break;
                }
                case mcVar: {
                    // A declaration run again, as in a loop, finds its variable and adds no second one.
                    const QString name = line.Name.trimmed();
                    if (!name.isEmpty() && !Vars.GetVar(name))
                        Vars.AddVar(dollarName(name), VarTypeOfName(line.Parameter1));
                    break;
                }
                case mcGlobal: {
                    if (script != scene->ScriptHost().Script(sevInit)) {
                        goOn = stopped();
                        goto settled;
                    }
                    const QString name = line.Name.trimmed();
                    if (!name.isEmpty() && !scene->ScriptHost().GlobalVars().GetVar(name))
                        scene->ScriptHost().GlobalVars().AddVar(dollarName(name), VarTypeOfName(line.Parameter1));
                    break;
                }
                case mcAppVar:
                    if (scene->ScriptHost().AppVars() && !line.Name.trimmed().isEmpty() && !scene->ScriptHost().AppVars()->GetVar(line.Name.trimmed()))
                        scene->ScriptHost().AppVars()->AddVar(dollarName(line.Name.trimmed()), VarTypeOfName(line.Parameter1));
                    break;
                case mcDo: {
                    if (!b.Executing)
                        break;
                    if (!line.FProc || !line.FParent)
                        break;
                    auto call = std::make_unique<TStatementCall>(state, line, Obj, Vars);
                    TMacroScript* body = call->Body();
                    if (!body || !scenePlays(body->Scene()) || body->Count() == 0)
                        break;
                    // The call keeps the body's program, whatever binds the body again while it runs.
                    std::shared_ptr<const TScriptProgram> bodyProgram = body->Program();
                    if (bodyProgram->Straight || body->Scene() != scene || state.LegacyRunner) {
                        // Only assignments: no statement call in it, so no deeper C++ run than a formula's.
                        body->RunLines(Obj, call->Params(), 0, body->Count() - 1);
                        break;
                    }
                    f.Pc = next;
                    calls.Calls.push_back({ std::move(call), std::move(bodyProgram), Obj, frames.size() });
                    frames.emplace_back(TFrame::Top, 0, body->Count() - 1, 0);
                    enterCurrent();
                    continue;
                }
                case mcDoThread:
                    if (b.Executing)
                        line.CallProcedureThread(Obj, Vars);
                    break;
                case mcProcessLoop:
                    // One nested frame deep at most: a frame's own script asking for one gets none.
                    if (b.Executing && scene->Player() && !state.InNestedFrame) {
                        TScriptDepth frame(scene, 1, u"Too many nested runs");
                        if (!frame.Entered()) {
                            goOn = stopped();
                            goto settled;
                        }
                        const long long frameCount = state.Frames;
                        state.InNestedFrame = true;
                        scene->Player()->ProcessLoop();
                        state.InNestedFrame = false;
                        if (state.Frames != frameCount)
                            RenewMacroBudget(state);
                    }
                    break;
                case mcSet:
                    if (b.Executing)
                        line.RunSet(Obj, Vars, values);
                    break;
                default:
                    if (b.Executing) {
                        line.EvaluateOperands(Obj, Vars, values);
                        line.ExecuteCommand(Obj, Vars, values);
                    }
                    break;
                }
                // A block the run does not enter is passed at once when the program knows where it ends.
                if (wasExecuting && !b.Executing && op.Skip >= 0)
                    next = op.Skip;
                frames.back().Pc = next;
                goOn = settle();
            }
        }
    settled:
        if (goOn == EndedTrue)
            return true;
        if (goOn == EndedFalse)
            return false;
    }
}
