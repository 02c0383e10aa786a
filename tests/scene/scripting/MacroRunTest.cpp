/*
 * Runs whole scripts in a TScriptScene and judges them by what they leave behind: variables,
 * object properties, scene values, events sent to the host and log lines. Text is bound to the
 * scene first and then executed, either with a variable list from the test, which can be read
 * afterwards, or without one. Many scripts build a number whose digits or summands show which
 * lines ran and in what order. Scene state such as the script host's values lasts from one run to
 * the next within a test, so the order of the runs matters there.
 */
#include "ScriptSceneSupport.h"

#include <cmath>
#include <utility>

using namespace scripttest;

TEST(MacroRun, IfElseTakesOneBranch)
{
    struct Case {
        const char* name;
        QString condition;
        bool visible;
    };
    const Case cases[] = {
        { "false", u"0"_qs, false },
        { "true", u"1"_qs, true },
        { "comparison", u"2 > 1"_qs, true },
        { "a text is no condition", u"\"yes\""_qs, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptScene t;
        TCountingObject* ball = t.Add(u"Ball"_qs);
        // The ball starts in the opposite state, so the expected result can only come from the
        // branch that was taken. A text as condition counts as false and leads to `Else`.
        ball->SetVisible(!c.visible);
        t.Run(u"If "_qs + c.condition + u"\nShow Ball\nElse\nHide Ball\nEndIf"_qs);
        EXPECT_EQ(ball->Visible(), c.visible);
    }
}

TEST(MacroRun, NestedIfsKeepTheirOuterBranch)
{
    TScriptScene t;
    TVariableList vars;
    // The outer `If 0` must skip its branch as a whole, including the inner `Else` and `EndIf`. In
    // the outer `Else` the inner `If 0` leads to 0 + 4, and the line after its `EndIf` makes that
    // 40. `$b` shows that the script goes on after the outer block.
    t.RunWith(u"$a := 0\nIf 0\n  If 1\n    $a := 1\n  Else\n    $a := 2\n  EndIf\nElse\n  If 0\n    $a := 3\n  Else\n"
              u"    $a := $a + 4\n  EndIf\n  $a := $a * 10\nEndIf\n$b := 1"_qs,
        vars);
    EXPECT_EQ(TScriptScene::Number(vars, u"$a"_qs), 40);
    EXPECT_EQ(TScriptScene::Number(vars, u"$b"_qs), 1);
}

TEST(MacroRun, LoopsRunTheirBodies)
{
    struct Case {
        const char* name;
        QString script;
        double sum;
    };
    // `$s * 10 + $i` records the order of the passes as digits, so 123 means 1, 2, 3. The bounds
    // 0.5 and 2.5 round to the even neighbours 0 and 2, which gives 0, 1, 12; rounding halves up
    // would give 123. A start above the end counts down. After a `For` without a body, `$i` adds
    // nothing to the 3.
    const Case cases[] = {
        { "while", u"$i := 0\n$s := 0\nWhile $i < 3\n$i := $i + 1\n$s := $s * 10 + $i\nEndWhile"_qs, 123 },
        { "while false at first", u"$s := 7\nWhile 0\n$s := 0\nEndWhile"_qs, 7 },
        { "repeat runs once", u"$i := 5\n$s := 0\nRepeat\n$s := $s + 1\nUntil $i >= 3"_qs, 1 },
        { "repeat until", u"$i := 0\n$s := 0\nRepeat\n$i := $i + 1\n$s := $s * 10 + $i\nUntil $i >= 3"_qs, 123 },
        { "for down", u"$s := 0\nFor $i = 5 to 1\n$s := $s * 10 + $i\nEndFor"_qs, 54321 },
        { "for once", u"$s := 0\nFor $i = 2 to 2\n$s := $s + $i\nEndFor"_qs, 2 },
        { "for rounds half to even", u"$s := 0\nFor $i = 0.5 to 2.5\n$s := $s * 10 + $i\nEndFor"_qs, 12 },
        { "nested for", u"$s := 0\nFor $i = 1 to 2\nFor $j = 1 to 3\n$s := $s + 1\nEndFor\nEndFor"_qs, 6 },
        { "empty for", u"$s := 3\nFor $i = 1 to 9\nEndFor\n$s := $s + $i"_qs, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptScene t;
        TVariableList vars;
        t.RunWith(c.script, vars);
        EXPECT_EQ(TScriptScene::Number(vars, u"$s"_qs), c.sum);
    }
}

// Each script stands between `$s := 1` and `$s := 2`, so a remaining 1 proves that the last line
// was never reached.
TEST(MacroRun, StopsEndTheWholeScript)
{
    struct Case {
        const char* name;
        QString script;
    };
    // `Break` ends the script and not just the inner loop; otherwise `While 1` would start the
    // `For` again.
    const Case cases[] = {
        { "break in for in while", u"While 1\nFor $i = 1 to 3\nBreak\nEndFor\nEndWhile"_qs },
        { "until without repeat", u"Until 1"_qs },
        { "for without endfor", u"For $i = 1 to 3"_qs },
        { "global outside OnInit", u"Global $g Number"_qs },
        { "select without endselect", u"Select $s\nCase 1"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptScene t;
        TVariableList vars;
        t.RunWith(u"$s := 1\n"_qs + c.script + u"\n$s := 2"_qs, vars);
        EXPECT_EQ(TScriptScene::Number(vars, u"$s"_qs), 1);
        // A `Global` outside OnInit must not leave a declaration behind when it stops the script.
        EXPECT_EQ(t.Scene.ScriptHost().GlobalVars().Count(), 0);
    }
}

TEST(MacroRun, SelectRunsOneMatchingBody)
{
    struct Case {
        const char* name;
        QString selector;
        double s;
    };
    // The bodies of `Case 1,5`, `Case 5` and `CaseElse` add to `$s`, so running a second one would
    // show: 5 gives 15, not 515 or 105. The selector 2.6 is rounded and takes `Case 3`. The
    // selector 1.5 ends in `CaseElse`; the cases list 1, 5 and 3, but no 2.
    const Case cases[] = {
        { "first match only", u"5"_qs, 15 },
        { "case else", u"9"_qs, 90 },
        { "rounded selector", u"2.6"_qs, 3 },
        { "a fraction never matches", u"1.5"_qs, 90 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptScene t;
        TVariableList vars;
        t.RunWith(u"$n := "_qs + c.selector
                + u"\n$s := 0\nSelect $n\nCase 1,5\n$s := $s + 15\nCase 5\n$s := $s + 500\nCase 3\n$s := 3\nCaseElse\n"
                  u"$s := $s + 90\nEndSelect"_qs,
            vars);
        EXPECT_EQ(TScriptScene::Number(vars, u"$s"_qs), c.s);
    }
}

TEST(MacroRun, NestedSelectInACaseRunsItsBodyOnce)
{
    TScriptScene t;
    TVariableList vars;
    // The inner `EndSelect` closes only the inner block, so the outer body goes on: 1 + 10 + 1000
    // is 1011. The inner `Case 2` must not be mixed up with the outer one, which would set 100.
    t.RunWith(u"$s := 0\n$a := 1\n$b := 2\nSelect $a\nCase 1\n  Select $b\n  Case 2\n    $s := $s + 1\n  EndSelect\n  $s := $s + 10\nCase 2\n"
              u"  $s := 100\nEndSelect\n$s := $s + 1000"_qs,
        vars);
    EXPECT_EQ(TScriptScene::Number(vars, u"$s"_qs), 1011);
}

TEST(MacroRun, SelectReadsSceneValuesAndObjectProperties)
{
    TScriptScene t;
    t.Add(u"Ball"_qs)->SetXPos(3.4f);
    t.Scene.ScriptHost().SetGlobalValue(1, 2);
    TVariableList vars;
    // The two selectors are a scene value of 2 and a position of 3.4, which rounds to 3. Both
    // bodies run, giving 1 + 10.
    t.RunWith(u"$s := 0\nSelect @Value1\nCase 2\n$s := 1\nEndSelect\nSelect Ball.XPos\nCase 3\n$s := $s + 10\nEndSelect"_qs, vars);
    EXPECT_EQ(TScriptScene::Number(vars, u"$s"_qs), 11);
}

// A missing variable does not stop the script. It reads as 0, which here selects `Case 0`, and
// leaves a log line.
TEST(MacroRun, SelectOfAMissingVariableLogsAndTakesZero)
{
    TScriptScene t;
    TVariableList vars;
    t.RunWith(u"$s := 0\nSelect $none\nCase 0\n$s := 1\nEndSelect"_qs, vars);
    EXPECT_EQ(TScriptScene::Number(vars, u"$s"_qs), 1);
    ASSERT_FALSE(t.Log.isEmpty());
    EXPECT_TRUE(t.Log.first().endsWith(u"\"Variable not found: $none\""));
}

TEST(MacroRun, DeclarationsAndVariables)
{
    TScriptScene t;
    t.Scene.ScriptHost().SetScript(sevInit, t.Bind(u"Global $g Number\nAppVar $a String"_qs));
    TVariableList app;
    // The scene is given the address of a list that lives in this test. The list is destroyed
    // before `t`, so the pointer is taken back at the end.
    t.Scene.ScriptHost().SetAppVars(&app);
    t.Scene.RunSceneScript(t.Scene.ScriptHost().Script(sevInit), sevInit);
    t.Scene.RunSceneScript(t.Scene.ScriptHost().Script(sevInit), sevInit);
    // A global, as an application variable, is declared once.
    EXPECT_EQ(t.Scene.ScriptHost().GlobalVars().Count(), 1);
    EXPECT_EQ(app.Count(), 1);

    TVariableList vars;
    t.RunWith(u"If 0\nVar $t String\nEndIf\n$t := 5\n$t := \"x\"\n$g := 4\n$new := \"text\"\n$n := $g + 1"_qs, vars);
    // The lookup accepts the name without its `$`.
    const TVariableItem* text = vars.GetVar(u"t"_qs);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->VarType, vtText);
    EXPECT_EQ(text->StValue, u"x");
    // `$g` was declared by the init script, so the assignment goes to the global and `$n` becomes
    // 4 + 1. An unknown name such as `$new` becomes a variable with the type of its value.
    EXPECT_EQ(t.Scene.ScriptHost().GlobalVars().GetVar(u"$g"_qs)->Value, 4);
    EXPECT_EQ(vars.GetVar(u"$new"_qs)->VarType, vtText);
    EXPECT_EQ(TScriptScene::Number(vars, u"$n"_qs), 5);
    t.Scene.ScriptHost().SetAppVars(nullptr);
}

TEST(MacroRun, NothingRunsWhileDesigningOrStopped)
{
    TScriptScene t;
    TCountingObject* ball = t.Add(u"Ball"_qs);
    t.Scene.SetDesigning(true);
    t.Run(u"Hide Ball"_qs);
    EXPECT_TRUE(ball->Visible());
    t.Scene.SetDesigning(false);
    // Outside design mode this switch alone is enough to block scripts.
    t.Scene.SetEnableExecuteCode(false);
    t.Run(u"Hide Ball"_qs);
    EXPECT_TRUE(ball->Visible());
    // Playing lets scripts run although execution is still switched off, so the same text now
    // hides the ball.
    t.Scene.SetPlaying(true);
    t.Run(u"Hide Ball"_qs);
    EXPECT_FALSE(ball->Visible());
    t.Scene.SetPlaying(false);
}

TEST(MacroRun, EventVariablesComeInAndGoBack)
{
    TScriptScene t;
    t.Scene.ScriptHost().SetEventValue1(30);
    t.Scene.ScriptHost().SetEventValue2(40);
    // The event values arrive as `$MouseX` and `$MouseY`, 30 + 40 making 70. After the run
    // `$Handled` is written back to Value1, replacing the 30.
    t.Run(u"@Value1 := $MouseX + $MouseY\n$Handled := 1"_qs, nullptr, evOnSwipe);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalValue(1), 70);
    EXPECT_EQ(t.Scene.ScriptHost().Event().Value1, 1);

    t.Scene.ScriptHost().SetEventText(u"a"_qs);
    t.Run(u"$Key := \"\""_qs, nullptr, 18);
    EXPECT_EQ(t.Scene.ScriptHost().Event().Text, QString());
    t.Scene.ScriptHost().SetEventText(u"a"_qs);
    // Whether `$Key` goes back depends on the event: the same script cleared the text for event 18
    // but leaves it alone for sevKeyPressed.
    t.Run(u"$Key := \"\""_qs, nullptr, sevKeyPressed);
    EXPECT_EQ(t.Scene.ScriptHost().Event().Text, u"a");

    t.Scene.ScriptHost().SetEventValue2(2);
    // 2 * 1.25 is 2.5, and Value2 still reads 2 afterwards.
    t.Run(u"$ApplicationValue := $ApplicationValue * 1.25"_qs, nullptr, sevApp);
    EXPECT_EQ(t.Scene.ScriptHost().Event().Value2, 2);

    t.Scene.ScriptHost().SetEventObject(nullptr);
    TVariableList vars;
    auto script = t.Bind(u"Log 1"_qs);
    // Fills the list without running the script. Even with no object in the event, the variable
    // has to exist and be of object type.
    script->SetEventVariables(vars, evOnDrop);
    ASSERT_TRUE(vars.GetVar(u"$DropOnObject"_qs));
    EXPECT_EQ(vars.GetVar(u"$DropOnObject"_qs)->VarType, vtObject);
}

TEST(MacroRun, AssignmentsReachSceneValuesObjectsAndVariables)
{
    TScriptScene t;
    TCountingObject* ball = t.Add(u"Ball"_qs);
    // `@Value1` can hold an object while `@Value3` stays empty. Numbers are rounded on the way in:
    // 7.6 is kept as 8 and 3.5 moves the pen to 4. Assigning `@PositionX` has no effect.
    t.Run(u"@Value1 := Ball\n@Value3 := Ball\n@Value2 := 7.6\nBall.XPos := 10\nBall.Visible := 0\n@EventString := \"s\"\n"
          u"@CurrentX := 3.5\n@PositionX := 99"_qs);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalObject(1).get(), ball);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalObject(3).get(), nullptr);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalValue(2), 8);
    EXPECT_EQ(ball->XPos(), 10);
    EXPECT_FALSE(ball->Visible());
    EXPECT_EQ(t.Scene.ScriptHost().Event().Text, u"s");
    EXPECT_EQ(t.Scene.Pen().X, 4);
    EXPECT_EQ(t.Scene.PositionX(), 0);

    t.Run(u"@Value1 := 7"_qs);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalValue(1), 7);
    // A slot holds either a number or an object, so writing 7 has to clear the ball set before.
    EXPECT_EQ(t.Scene.ScriptHost().GlobalObject(1).get(), nullptr);

    TVariableList vars;
    // `$o.YPos` writes through the variable to the ball itself. `$n` starts as a number and
    // changes its type when it is given an object.
    t.RunWith(u"$o := Ball\n$o.YPos := 12\n$n := 1\n$n := Ball"_qs, vars);
    EXPECT_EQ(ball->YPos(), 12);
    EXPECT_EQ(vars.GetVar(u"$o"_qs)->VarType, vtObject);
    EXPECT_EQ(vars.GetVar(u"$n"_qs)->VarType, vtObject);
    EXPECT_EQ(vars.GetVar(u"$n"_qs)->ObjValue.get(), ball);
}

TEST(MacroRun, ObjectOperandsByThisCurrentAndVariables)
{
    TScriptScene t;
    TCountingObject* box = t.Add(u"Box"_qs);
    TCountingObject* ball = t.Add(u"Ball"_qs);
    // The second argument of Run is the script's `this`. `CURRENT` names the ball only because the
    // line before set it, and the keywords work in either case.
    t.Run(u"SetCurrent Ball\nHide CURRENT\nSetXPos this 5"_qs, box);
    EXPECT_EQ(t.Scene.CurrentObj().get(), ball);
    EXPECT_FALSE(ball->Visible());
    EXPECT_EQ(box->XPos(), 5);
    // An unknown object name in the last line is passed over and does no harm to what the earlier
    // lines did.
    t.Run(u"Var $b Object\n$b := Ball\nShow $b\nSetYPos $b 3\nHide NoSuchThing"_qs);
    EXPECT_TRUE(ball->Visible());
    EXPECT_EQ(ball->YPos(), 3);
}

TEST(MacroRun, VisibilityCommandsCallOnlyOnAChange)
{
    TScriptScene t;
    TCountingObject* ball = t.Add(u"Ball"_qs);
    t.Run(u"Show Ball"_qs);
    // The ball is visible from the start, so `Show` changes nothing and must not reach the setter.
    EXPECT_EQ(ball->VisibleCalls, 0);
    t.Run(u"SwapVisible Ball\nSwapVisible Ball"_qs);
    EXPECT_EQ(ball->VisibleCalls, 2);
    EXPECT_TRUE(ball->Visible());
    t.Run(u"Deactive Ball\nMakeFloat Ball 1\nSwapCollide Ball\nEnableOnClick Ball 0"_qs);
    EXPECT_FALSE(ball->Active());
    EXPECT_TRUE(ball->FloatWhenClick());
    EXPECT_FALSE(ball->IgnoreClick());
    EXPECT_TRUE(ball->Collision());
    EXPECT_FALSE(ball->ClickEventEnabled());
}

TEST(MacroRun, CallCommandsRunAnotherScriptWithTheCallersThis)
{
    TScriptScene t;
    TCountingObject* box = t.Add(u"Box"_qs);
    TCountingObject* ball = t.Add(u"Ball"_qs);
    // The script is bound with the ball as its `this`, but the caller's `this` wins at the call:
    // the box moves to 42 and the ball stays at 0.
    ball->SetMacro(evOnClick, t.Bind(u"SetXPos THIS 42"_qs, ball));
    t.Run(u"CallOnClick Ball"_qs, box);
    EXPECT_EQ(box->XPos(), 42);
    EXPECT_EQ(ball->XPos(), 0);
}

TEST(MacroRun, RandomStaysBetweenItsBounds)
{
    TScriptScene t;
    for (int round = 0; round < 50; ++round) {
        TVariableList vars;
        // Declared beforehand because `Random` does not create its variable, as `$missing` shows.
        // The bounds may come in either order, as 10, 2 does for `$q`.
        vars.AddVar(u"$r"_qs, vtNumber);
        vars.AddVar(u"$q"_qs, vtNumber);
        t.RunWith(u"Random $r 1, 6\nRandom $q 10, 2\nRandom $missing 1, 2"_qs, vars);
        const double r = TScriptScene::Number(vars, u"$r"_qs);
        const double q = TScriptScene::Number(vars, u"$q"_qs);
        EXPECT_TRUE(r >= 1 && r <= 6 && r == std::floor(r)) << r;
        EXPECT_TRUE(q >= 2 && q <= 10) << q;
        EXPECT_EQ(vars.GetVar(u"$missing"_qs), nullptr);
    }
}

TEST(MacroRun, HostEventsAndSceneTasks)
{
    TScriptScene t;
    QStringList seen;
    t.Scene.Events().OnSceneTask = [&](TDGScene*, std::int32_t id, double a, double b, const QString& text) {
        seen << QStringLiteral("%1 %2 %3 %4").arg(id).arg(a).arg(b).arg(text);
    };
    t.Scene.Events().OnUserEvent = [&](TDGScene*, TDGObjBase* o, std::int32_t a, std::int32_t b) {
        seen << QStringLiteral("user %1 %2 %3").arg(o ? o->ObjName() : u"-"_qs).arg(a).arg(b);
    };
    t.Scene.Events().OnError = [&](TDGScene*, std::int32_t code, const QString& msg) { seen << QStringLiteral("error %1 %2").arg(code).arg(msg); };
    t.Add(u"Ball"_qs);
    t.Run(u"LoadScene \"next.gmf\"\nSetData NULL 1.5, 2\nSetDataString NULL 3, \"s\"\nRaiseEvent Ball 4, 5\n"
          u"RaiseError NULL 7, \"bad\""_qs);
    // The list follows the order of the script lines. A task without a number reports 0 and one
    // without a text an empty string, which explains the blank at the end of `6 1.5 2 `.
    EXPECT_EQ(seen, (QStringList { u"1 0 0 next.gmf"_qs, u"6 1.5 2 "_qs, u"8 3 0 s"_qs, u"user Ball 4 5"_qs, u"error 7 bad"_qs }));

    seen.clear();
    t.Scene.SetThisIsSubScene(true);
    // In a sub-scene `LoadScene` is not reported to the host, while `ScenePause` still is.
    t.Run(u"LoadScene \"x\"\nScenePause"_qs);
    EXPECT_EQ(seen, QStringList { u"4 0 0 "_qs });
    t.Scene.SetThisIsSubScene(false);
}

TEST(MacroRun, LogLinesAndTheResultOutsideAFunction)
{
    TScriptScene t;
    // Must come before binding, since Prepare turns `Log` lines into mcNone when debugging is off.
    t.Scene.SetDebugging(true);
    auto script = t.Bind(u"Log \"hello\"\nLog 2.5\n@Result := 3"_qs);
    // Numbers the lines from 10, and the log entries below start with those numbers.
    script->Decode(10);
    script->Execute(nullptr, 0);
    // A logged text keeps its quotes and a number gets two decimals. Setting `@Result` outside a
    // function logs an error.
    EXPECT_EQ(t.Log, (QStringList { u"10: \"hello\""_qs, u"11: 2.50"_qs, u"12: \"Error Result\""_qs }));
}

TEST(MacroRun, ExecuteRunsATextAsAScript)
{
    TScriptScene t;
    TCountingObject* ball = t.Add(u"Ball"_qs);
    // The object operand becomes `this` for the text, so `THIS` is the ball. The second text has
    // an unclosed bracket and runs nothing, so the ball stays visible.
    t.Run(u"Execute Ball \"SetXPos THIS 8\"\nExecute NULL \"Hide (Ball\""_qs);
    EXPECT_EQ(ball->XPos(), 8);
    EXPECT_TRUE(ball->Visible());
}

TEST(MacroRun, DeepNestingStopsTheRunInsteadOfOverflowing)
{
    TScriptScene t;
    QString text = u"$s := 1\n"_qs;
    // Opens 25 blocks and closes none. The run must end before the innermost line, leaving `$s` at
    // 1 and a message in the log.
    for (int i = 0; i < 25; ++i)
        text += u"If 1\n"_qs;
    text += u"$s := 2\n"_qs;
    TVariableList vars;
    t.RunWith(text, vars);
    EXPECT_EQ(TScriptScene::Number(vars, u"$s"_qs), 1);
    EXPECT_FALSE(t.Log.isEmpty());
}

TEST(MacroRun, AnEndlessLoopStopsTheRun)
{
    TScriptScene t;
    TVariableList vars;
    t.RunWith(u"$s := 1\nWhile 1\nEndWhile\n$s := 2"_qs, vars);
    EXPECT_EQ(TScriptScene::Number(vars, u"$s"_qs), 1);
    // The stop is logged once, and nothing after the loop runs.
    ASSERT_EQ(t.Log.size(), 1);
    EXPECT_TRUE(t.Log.first().contains(u"Script stopped after"));
    // The next run starts counting again.
    t.RunWith(u"$s := 3"_qs, vars);
    EXPECT_EQ(TScriptScene::Number(vars, u"$s"_qs), 3);
}

// A script line keeps the variable it found only while no list it looked in has changed.
TEST(MacroRun, AVariableIsFoundAgainWhenItsListsChange)
{
    TScriptScene t;
    TVariableList vars;
    // Declared by a later line of the loop: the first pass misses it, the second reads it.
    t.RunWith(u"$r := 0\n$i := 0\nWhile $i < 2\n$i := $i + 1\n$r := $r * 10 + $late\n$late := $i + 4\nEndWhile"_qs, vars);
    // The first pass reads the missing `$late` as 0 and sets it to 5; the second gets 0 * 10 + 5
    // and sets it to 6. The miss is logged once, as the later pass finds the variable.
    EXPECT_EQ(TScriptScene::Number(vars, u"$r"_qs), 5);
    EXPECT_EQ(TScriptScene::Number(vars, u"$late"_qs), 6);
    ASSERT_EQ(t.Log.size(), 1);
    EXPECT_TRUE(t.Log.first().endsWith(u"\"Variable not found: $late\""));

    // The same bound script run again as its lists change between runs.
    auto script = t.Bind(u"$r := $v\n$v2 := $V + 1"_qs);
    // Kept across the calls below, so `$r` and `$v2` from one run are still in the list when the
    // next begins.
    TVariableList run;
    // Runs the script without binding it again. `$v2` is computed from `$V`, so it must come out
    // one above `$r`: both spellings find the same variable.
    const auto again = [&] {
        script->ExecuteCustom(nullptr, run);
        return std::pair(TScriptScene::Number(run, u"$r"_qs), TScriptScene::Number(run, u"$v2"_qs));
    };
    EXPECT_EQ(again(), std::pair(0.0, 1.0)); // found nowhere
    t.Scene.ScriptHost().GlobalVars().AddVar(u"$v"_qs, vtNumber, 1);
    EXPECT_EQ(again(), std::pair(1.0, 2.0));
    run.AddVar(u"$V"_qs, vtNumber, 2); // a local hides the global
    EXPECT_EQ(again(), std::pair(2.0, 3.0));
    run.AddVar(u"$v"_qs, vtNumber, 7); // a later duplicate stays hidden by the first
    EXPECT_EQ(again(), std::pair(2.0, 3.0));
    // The hiding local's storage and place taken by another variable: the global shows again.
    run.Recycle();
    run.AddVar(u"$w"_qs, vtNumber, 5);
    EXPECT_EQ(again(), std::pair(1.0, 2.0));
    run.FreeAll();
    // The list is empty now except for what this run adds, and the lookup still reaches the
    // global.
    EXPECT_EQ(again(), std::pair(1.0, 2.0));
    TVariableList app;
    app.AddVar(u"$v"_qs, vtNumber, 9);
    t.Scene.ScriptHost().SetAppVars(&app);
    EXPECT_EQ(again(), std::pair(1.0, 2.0)); // the scene's global comes before the application's
    t.Scene.ScriptHost().GlobalVars().FreeAll();
    EXPECT_EQ(again(), std::pair(9.0, 10.0));
    // Detaches `app` before it goes out of scope. With globals and locals cleared too, the last
    // run finds `$v` nowhere, as the first did.
    t.Scene.ScriptHost().SetAppVars(nullptr);
    EXPECT_EQ(again(), std::pair(0.0, 1.0));
}
