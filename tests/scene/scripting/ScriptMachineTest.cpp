#include "ScriptSceneSupport.h"

#include "scene/scripting/ScriptProgram.h"

using namespace scripttest;

namespace {

// What a run leaves: its variables in order with their values, then the scene's log.
QStringList runLeaves(const QString& text, bool legacy)
{
    TScriptScene t;
    TScriptState& state = ScriptStateOf(&t.Scene);
    state.LegacyRunner = legacy;
    state.Limits.MaxLines = 5000;
    t.Scene.ScriptHost().GlobalVars().AddVar(u"$g"_qs, vtNumber, 7);
    TVariableList vars;
    std::unique_ptr<TMacroScript> script = t.Bind(text);
    if (!script)
        return { u"no parse: "_qs + t.ParseError };
    script->ExecuteCustom(nullptr, vars);
    QStringList out;
    for (int i = 0; i < vars.Count(); ++i) {
        const TVariableItem* v = vars.GetItem(i);
        out << v->Name + u'=' + (v->VarType == vtText ? v->StValue : QString::number(v->Value));
    }
    out << u"g="_qs + QString::number(t.Scene.ScriptHost().GlobalVars().GetVar(u"$g"_qs)->Value);
    return out + t.Log;
}

QString nested(const QString& open, const QString& close, int levels)
{
    QString text;
    for (int i = 0; i < levels; ++i)
        text += open + u'\n';
    text += u"$inner := 1\n"_qs;
    for (int i = 0; i < levels; ++i)
        text += close + u'\n';
    return text + u"$after := 1"_qs;
}

} // namespace

// The compiled runner gives every script, well nested or not, what the line-by-line one gave.
TEST(ScriptMachine, BlocksRunAsTheLineByLineRunnerRanThem)
{
    const QString scripts[] = {
        u"For $i = 1 to 4\nIf $i > 2\n$a := $a + $i\nElse\n$b := $b + $i\nEndIf\nEndFor"_qs,
        u"For $i = 3 to 1\nFor $j = 1 to 2\n$s := $s * 10 + $i * $j\nEndFor\nEndFor"_qs,
        u"$n := 0\nWhile $n < 5\n$n := $n + 1\nIf $n = 3\n$three := 1\nEndIf\nEndWhile\n$g := $n"_qs,
        u"$n := 0\nRepeat\n$n := $n + 2\nUntil $n >= 7"_qs,
        u"For $i = 1 to 4\nSelect $i\nCase 1\n$a := 1\nCase 2, 3\n$b := $b + 1\nCaseElse\n$c := 1\nEndSelect\nEndFor"_qs,
        u"$k := 2\nSelect $k\nCase 2\nSelect $k\nCase 2\n$inner := $inner + 1\nEndSelect\nCase 3\n$x := 1\nEndSelect"_qs,
        u"For $i = 1 to 5\nIf $i = 3\nBreak\nEndIf\n$last := $i\nEndFor"_qs,
        u"If 0\nVar $declared Number\n$no := 1\nEndIf\n$declared := 4"_qs,
        u"If 0\n$a := 1\nElse\n$b := 1\nElse\n$c := 1\nEndIf"_qs,
        u"If 1\n$a := 1\nElse\n$b := 1\nElse\n$c := 1\nEndIf"_qs,
        u"EndIf\n$a := 1\nElse\n$b := 1\nEndWhile\n$c := 1"_qs,
        u"If 0\n$a := 1\nWhile 1\n$b := 1\nEndIf\n$c := 1\nEndWhile\n$d := 1"_qs,
        u"$x := 1\nSelect $x\nCase 1\n$a := 1\nCase 2\n$b := 1"_qs,
        u"$x := 1\nSelect $x\nCase 1\n$a := 1"_qs,
        u"For $i = 1 to 3\n$a := $i\nFor $j = 1 to 2\n$b := $j"_qs,
        u"For $i = 1 to 2\nEndFor\n$a := $i"_qs,
        u"$n := 0\nUntil 1\n$a := 1"_qs,
        u"While 0\nIf 1\n$a := 1\nElse\n$b := 1\nEndIf\nEndWhile\n$c := 1"_qs,
        u"If 1\nWhile 0\n$a := 1\nEndWhile\nElse\n$b := 1\nEndIf\n$c := 1"_qs,
        u"If 0\nFor $i = 1 to 3\n$a := 1\nEndFor\nSelect 1\nCase 1\n$b := 1\nEndSelect\nEndIf\n$c := $i"_qs,
        u"Repeat\n$n := $n + 1\nIf $n > 2\nBreak\nEndIf\nUntil 0"_qs,
        u"While 1\n$n := $n + 1\nEndWhile"_qs,
        u"$t := \"ab\"\n$t := 5\n$n := 2\n$n := \"x\" + \"y\"\n$m := 1 = 1\nIf \"a\"\n$a := 1\nEndIf\nIf $m\n$b := $n + $t + $g\nEndIf"_qs,
        nested(u"If 1"_qs, u"EndIf"_qs, 20),
        nested(u"If 0"_qs, u"EndIf"_qs, 25),
        nested(u"While 0"_qs, u"EndWhile"_qs, 21),
        nested(u"For $i = 1 to 1"_qs, u"EndFor"_qs, 30),
    };
    for (const QString& text : scripts)
        EXPECT_EQ(runLeaves(text, false), runLeaves(text, true)) << text.toStdString();
}

// Each block that nests knows the line a run goes on at when it does not enter it; one whose
// passed lines declare, or a script whose blocks cross, is read line by line.
TEST(ScriptMachine, BlocksKnowWhereTheyEnd)
{
    struct Case {
        QString text;
        std::vector<int> skips;
        std::vector<int> ends;
    };
    const Case cases[] = {
        { u"If 1\n$a := 1\nElse\n$b := 1\nEndIf"_qs, { 2, -1, 4, -1, -1 }, { -1, -1, -1, -1, -1 } },
        { u"While 0\nFor $i = 1 to 2\nEndFor\nEndWhile\nFor $j = 1 to 2\nEndFor"_qs, { 3, -1, -1, -1, -1, -1 },
            { -1, 2, -1, -1, 5, -1 } },
        { u"If 0\nVar $x Number\nEndIf\nIf 0\nEndIf"_qs, { -1, -1, -1, 4, -1 }, { -1, -1, -1, -1, -1 } },
        { u"If 0\nWhile 1\nEndIf\nEndWhile"_qs, { -1, -1, -1, -1 }, { -1, -1, -1, -1 } },
        { u"Select 1\nCase 1\nSelect 2\nCaseElse\nEndSelect\nCase 2\nEndSelect"_qs, { -1, -1, -1, -1, -1, -1, -1 },
            { 0, -1, 1, -1, -1, -1, -1 } },
    };
    for (const Case& c : cases) {
        std::unique_ptr<TMacroScript> script = ParseMacroScript(c.text, false);
        ASSERT_TRUE(script) << c.text.toStdString();
        const std::shared_ptr<const TScriptProgram> program = script->Program();
        std::vector<int> skips, ends;
        for (const TScriptOp& op : program->Ops) {
            skips.push_back(op.Skip);
            ends.push_back(op.End);
        }
        EXPECT_EQ(skips, c.skips) << c.text.toStdString();
        EXPECT_EQ(ends, c.ends) << c.text.toStdString();
    }
    const std::unique_ptr<TMacroScript> select =
        ParseMacroScript(u"Select 1\nCase 1\nSelect 2\nCaseElse\nEndSelect\nCase 2\nEndSelect"_qs, false);
    const std::shared_ptr<const TScriptProgram> program = select->Program();
    ASSERT_EQ(program->Selects.size(), 2u);
    EXPECT_EQ(program->Selects[0].End, 6);
    ASSERT_EQ(program->Selects[0].Arms.size(), 2u);
    EXPECT_EQ(program->Selects[0].Arms[1].Line, 5);
    EXPECT_EQ(program->Selects[1].End, 4);
    EXPECT_TRUE(program->Selects[1].Arms[0].Else);
}

// A line's operands belong to the run of it: a function in its second operand that runs the same
// line again does not change the first operand the outer run acts on.
TEST(ScriptMachine, ALineRunAgainInsideItselfKeepsItsOwnOperands)
{
    TScriptScene t;
    QStringList seen;
    t.Scene.Events().OnUserEvent = [&](TDGScene*, TDGObjBase*, std::int32_t a, std::int32_t b) {
        seen << QStringLiteral("%1 %2").arg(a).arg(b);
    };
    TProcedureInfo* g = t.Scene.ScriptHost().Procedures().AddProcedure(u"Function G(n Number) : Number"_qs);
    ASSERT_TRUE(g);
    g->piMacro = ParseMacroScript(u"@Result := $n\nIf $n > 0\nRaiseEvent NULL $n, G($n - 1)\nEndIf"_qs, false);
    TVariableList vars;
    t.RunWith(u"$x := G(2)"_qs, vars);
    EXPECT_EQ(seen, (QStringList { u"1 0"_qs, u"2 1"_qs }));
    EXPECT_EQ(TScriptScene::Number(vars, u"$x"_qs), 2);
}

// An event raised while a script runs (here by the host, as a move or a drop raises one) has its
// own arguments; the outer run goes on with the ones it started with.
TEST(ScriptMachine, ANestedEventLeavesTheOuterRunItsArguments)
{
    TScriptScene t;
    TCountingObject* ball = t.Add(u"Ball"_qs);
    TCountingObject* box = t.Add(u"Box"_qs);
    TCountingObject* wall = t.Add(u"Wall"_qs);
    TCountingObject* target = t.Add(u"Target"_qs);
    for (TDGObjBase* o : { static_cast<TDGObjBase*>(ball), static_cast<TDGObjBase*>(box), static_cast<TDGObjBase*>(wall),
             static_cast<TDGObjBase*>(target) }) {
        o->SetVisible(true);
        o->SetCollideEventEnabled(true);
    }
    t.Scene.Events().OnUserEvent = [&](TDGScene*, TDGObjBase*, std::int32_t, std::int32_t) { wall->DoCollideEvent(target, 1); };
    ball->SetMacro(evOnCollide, t.Bind(u"RaiseEvent NULL 1, 0\n$edge := $CollidedEdge\nHide @EventValue1\n$g := @EventValue2 + 0"_qs, ball));
    wall->SetMacro(evOnCollide, t.Bind(u"SetXPos THIS 5"_qs, wall));
    t.Scene.ScriptHost().GlobalVars().AddVar(u"$g"_qs, vtNumber);
    ball->DoCollideEvent(box, 2);
    EXPECT_EQ(wall->XPos(), 5);
    EXPECT_FALSE(box->Visible());
    EXPECT_TRUE(target->Visible());
    // A formula reads its own run's edge (the box's bottom, 4), not the wall's left (1).
    EXPECT_EQ(t.Scene.ScriptHost().GlobalVars().GetVar(u"$g"_qs)->Value, 4);
    EXPECT_TRUE(ScriptStateOf(&t.Scene).Activations.empty());
}
