#include "ScriptSceneSupport.h"

#include "foundation/ByteStream.h"
#include "scene/scripting/Procedures.h"

#include <cmath>
#include <functional>

#include <pthread.h>

using namespace scripttest;

namespace {

TProcedureInfo* declare(TScriptScene& t, const QString& declaration, const QString& body)
{
    TProcedureInfo* proc = t.Scene.ScriptHost().Procedures().AddProcedure(declaration);
    EXPECT_TRUE(proc) << declaration.toStdString();
    if (proc && !body.isEmpty())
        proc->piMacro = ParseMacroScript(body, false);
    return proc;
}

// Runs work on a thread of its own with a stack of Bytes, which a run that nests a C++ call per
// script call would overflow.
void onSmallStack(std::size_t Bytes, const std::function<void()>& work)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, Bytes);
    pthread_t thread;
    auto* job = const_cast<std::function<void()>*>(&work);
    ASSERT_EQ(pthread_create(&thread, &attr, [](void* p) -> void* {
        (*static_cast<std::function<void()>*>(p))();
        return nullptr;
    }, job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

} // namespace

TEST(Procedures, DeclarationsAreCheckedAndWrittenBack)
{
    TProcedureList list;
    struct Case {
        const char* name;
        QString declaration;
        QString back; // empty: refused
    };
    const Case cases[] = {
        { "sub", u"Sub Move(x Number, y Number)"_qs, u"Sub Move ($x Number, $y Number)"_qs },
        { "function", u"function Twice(n number) : number"_qs, u"Function Twice ($n Number) : Number"_qs },
        { "text function", u"Function Name : String"_qs, u"Function Name : String"_qs },
        { "no return type", u"Function Half(n number)"_qs, {} },
        { "underscore", u"Sub my_proc"_qs, {} },
        { "bad type", u"Sub A(x Integer)"_qs, {} },
        { "same name in other case", u"Sub MOVE"_qs, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProcedureInfo* proc = list.AddProcedure(c.declaration);
        if (c.back.isEmpty()) {
            EXPECT_EQ(proc, nullptr);
            continue;
        }
        ASSERT_TRUE(proc);
        EXPECT_EQ(proc->GetDeclaration(), c.back);
    }
    EXPECT_EQ(list.GetFunc(u"move"_qs), nullptr);
    EXPECT_EQ(list.GetFunc(u"twice"_qs), list.GetItem(1));
    EXPECT_EQ(list.GetItem(1)->GetFormatDeclaration(), u"~MFunction~m ~BTwice~b ($n ~INumber~i) : ~INumber~i");
}

TEST(Procedures, DoPassesArgumentsByPosition)
{
    TScriptScene t;
    TCountingObject* ball = t.Add(u"Ball"_qs);
    declare(t, u"Sub Move(x Number, y Number)"_qs, u"SetXPos Ball $x\nSetYPos Ball $y\n@Value1 := $caller + 1"_qs);
    TVariableList vars;
    t.RunWith(u"Do Move 10, 20"_qs, vars);
    EXPECT_EQ(ball->XPos(), 10);
    EXPECT_EQ(ball->YPos(), 20);
    t.RunWith(u"Do Move 7"_qs, vars);
    EXPECT_EQ(ball->XPos(), 7);
    EXPECT_EQ(ball->YPos(), 0);
    // The body sees its parameters, not the caller's variables.
    vars.AddVar(u"$caller"_qs, vtNumber, 99);
    t.RunWith(u"Do Move 1, 2, 3"_qs, vars);
    EXPECT_EQ(ball->XPos(), 1);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalValue(1), 1);
    EXPECT_TRUE(t.Scene.ScriptHost().UserFunctionResults().empty());
}

TEST(Procedures, ArgumentsConvertToTheParameterType)
{
    TScriptScene t;
    TCountingObject* ball = t.Add(u"Ball"_qs);
    declare(t, u"Sub Take(n Number, s String)"_qs, u"@Value1 := $n\n@EventString := $s"_qs);
    declare(t, u"Sub Obj(o Number)"_qs, u"SetXPos $o 5"_qs);
    t.Run(u"Do Take \"12\", \"ab\""_qs);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalValue(1), 0);
    EXPECT_EQ(t.Scene.ScriptHost().Event().Text, u"ab");
    t.Run(u"Do Take 3 > 2, 4"_qs);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalValue(1), 1);
    t.Run(u"Do Obj Ball"_qs);
    EXPECT_EQ(ball->XPos(), 5);
}

TEST(Procedures, FunctionsReturnTheirResultToFormulas)
{
    TScriptScene t;
    declare(t, u"Function Twice(n Number) : Number"_qs, u"@Result := $n * 2"_qs);
    declare(t, u"Function Fact(n Number) : Number"_qs, u"If $n <= 1\n@Result := 1\nElse\n$m := Fact($n - 1)\n@Result := $n * $m\nEndIf"_qs);
    declare(t, u"Function Greet(s String) : String"_qs, u"@Result := \"hi \" + $s"_qs);
    declare(t, u"Function Nothing : Number"_qs, u"$x := 1"_qs);
    declare(t, u"Sub Setter"_qs, u"@Result := 5"_qs);
    TVariableList vars;
    t.RunWith(u"$a := Twice(4)\n$b := Fact(5)\n$c := Greet(\"you\")\n$d := Nothing()\nDo Setter\n$e := Twice(Twice(1))"_qs, vars);
    EXPECT_EQ(TScriptScene::Number(vars, u"$a"_qs), 8);
    EXPECT_EQ(TScriptScene::Number(vars, u"$b"_qs), 120);
    ASSERT_TRUE(vars.GetVar(u"$c"_qs));
    EXPECT_EQ(vars.GetVar(u"$c"_qs)->StValue, u"hi you");
    EXPECT_EQ(TScriptScene::Number(vars, u"$d"_qs), 0);
    EXPECT_EQ(TScriptScene::Number(vars, u"$e"_qs), 4);
    EXPECT_TRUE(t.Scene.ScriptHost().UserFunctionResults().empty());
    EXPECT_TRUE(t.Log.isEmpty()) << t.Log.join(u'\n').toStdString();
}

// Each level of a recursive call reads its own parameters, also after the inner call returns,
// and they hide a global of the same name.
TEST(Procedures, RecursiveCallsReadTheirOwnParameters)
{
    TScriptScene t;
    t.Scene.ScriptHost().GlobalVars().AddVar(u"$n"_qs, vtNumber, 9);
    t.Scene.ScriptHost().GlobalVars().AddVar(u"$trail"_qs, vtNumber);
    declare(t, u"Sub Down(n Number)"_qs, u"If $n > 0\nDo Down $n - 1\nEndIf\n$trail := $trail * 10 + $n"_qs);
    declare(t, u"Function Sum(n Number) : Number"_qs, u"If $n <= 0\n@Result := 0\nElse\n@Result := Sum($n - 1) * 10 + $n\nEndIf"_qs);
    TVariableList vars;
    t.RunWith(u"Do Down 3\n$s := Sum(4)\n$after := $n"_qs, vars);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalVars().GetVar(u"$trail"_qs)->Value, 123);
    EXPECT_EQ(TScriptScene::Number(vars, u"$s"_qs), 1234);
    EXPECT_EQ(TScriptScene::Number(vars, u"$after"_qs), 9);
    EXPECT_TRUE(t.Log.isEmpty()) << t.Log.join(u'\n').toStdString();
}

// Calls reuse the lists of ended ones: a call starts with its own parameters only, none of what
// an earlier call set or was given, and a call made at every turn keeps reusing one list.
TEST(Procedures, ACallStartsFreshInTheListOfAnEndedOne)
{
    TScriptScene t;
    t.Scene.ScriptHost().GlobalVars().AddVar(u"$trail"_qs, vtNumber);
    t.Scene.ScriptHost().GlobalVars().AddVar(u"$text"_qs, vtText);
    declare(t, u"Sub Step(s String)"_qs, u"Var $count Number\n$count := $count + 1\n$trail := $trail * 10 + $count\n$text := $text + $s + \"|\""_qs);
    t.Run(u"For $i = 1 to 10\nDo Step \"x\"\nEndFor\nDo Step"_qs);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalVars().GetVar(u"$trail"_qs)->Value, 11111111111.0);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalVars().GetVar(u"$text"_qs)->StValue, QString(u"x|"_qs).repeated(10) + u'|');
    EXPECT_EQ(ScriptStateOf(&t.Scene).SpareLocals->size(), 1U);
    EXPECT_TRUE(t.Log.isEmpty()) << t.Log.join(u'\n').toStdString();
}

// A body runs on its caller's event: what it writes to the event values, the caller reads after
// the call and the next call starts from.
TEST(Procedures, WhatABodyWritesToTheEventValuesReachesItsCaller)
{
    TScriptScene t;
    declare(t, u"Sub Mark(s String)"_qs, u"@EventString := @EventString + $s\n@EventValue1 := @EventValue1 + 1"_qs);
    TVariableList vars;
    t.RunWith(u"@EventString := \"\"\n@EventValue1 := 0\nFor $i = 1 to 3\nDo Mark \"ab\"\nEndFor\n$text := @EventString\n$n := @EventValue1"_qs, vars);
    ASSERT_TRUE(vars.GetVar(u"$text"_qs));
    EXPECT_EQ(vars.GetVar(u"$text"_qs)->StValue, u"ababab");
    EXPECT_EQ(TScriptScene::Number(vars, u"$n"_qs), 3);
    EXPECT_TRUE(t.Log.isEmpty()) << t.Log.join(u'\n').toStdString();
}

TEST(Procedures, EndlessRecursionIsCutAndLogged)
{
    TScriptScene t;
    declare(t, u"Sub Again"_qs, u"Do Again"_qs);
    TVariableList vars;
    // The whole run stops, so a procedure calling itself twice cannot run on for ever either.
    t.RunWith(u"Do Again\n$after := 1"_qs, vars);
    EXPECT_TRUE(std::isnan(TScriptScene::Number(vars, u"$after"_qs)));
    ASSERT_EQ(t.Log.size(), 1);
    EXPECT_TRUE(t.Log.first().contains(u"Too many nested calls: Again (scene "));
    EXPECT_TRUE(t.Scene.ScriptHost().UserFunctionResults().empty());
    EXPECT_EQ(t.Scene.ScriptHost().RunState().Depth, 0);
    // The next run goes on as usual.
    t.RunWith(u"$after := 2"_qs, vars);
    EXPECT_EQ(TScriptScene::Number(vars, u"$after"_qs), 2);
}

TEST(Procedures, AProcedureDeclaredLaterIsNotFoundByAScriptBoundBefore)
{
    TScriptScene t;
    TCountingObject* ball = t.Add(u"Ball"_qs);
    auto script = t.Bind(u"Do Late 3"_qs);
    declare(t, u"Sub Late(x Number)"_qs, u"SetXPos Ball $x"_qs);
    script->Execute(nullptr, 0);
    EXPECT_EQ(ball->XPos(), 0);
    script->Prepare(&t.Scene, nullptr);
    script->Execute(nullptr, 0);
    EXPECT_EQ(ball->XPos(), 3);
}

TEST(Procedures, DoThreadLetsTheCallerGoOnFirst)
{
    TScriptScene t;
    TCountingObject* ball = t.Add(u"Ball"_qs);
    declare(t, u"Sub Work(x Number)"_qs, u"SetXPos Ball $x"_qs);
    t.Run(u"DoThread Work 5\n@Value1 := Ball.XPos + 1"_qs);
    EXPECT_EQ(t.Scene.ScriptHost().GlobalValue(1), 1);
    EXPECT_EQ(ball->XPos(), 5);
}

// A body DoThread left for the end of the run is dropped when its scene is emptied for another,
// as a load does: it never runs on the scene that replaced its own.
TEST(Procedures, DoThreadBodiesDieWithTheirScene)
{
    TScriptScene t;
    declare(t, u"Sub Work"_qs, u"@Value1 := 7"_qs);
    {
        TMacroRunScope outer(&t.Scene, nullptr, evOnProc);
        t.Run(u"DoThread Work"_qs);
        EXPECT_EQ(t.Scene.ScriptHost().GlobalValue(1), 0);
        t.Scene.Empty();
        t.Scene.SetEnableExecuteCode(true);
        t.Scene.ScriptHost().SetGlobalValue(1, 0);
    }
    EXPECT_EQ(t.Scene.ScriptHost().GlobalValue(1), 0);
    EXPECT_TRUE(ScriptStateOf(&t.Scene).Background.empty());
}

TEST(Procedures, RecordsReadBackAndABlankBodyIsNone)
{
    InstallMacroEngine();
    TProcedureList list;
    TProcedureInfo* empty = list.AddProcedure(u"Sub Empty"_qs);
    TProcedureInfo* full = list.AddProcedure(u"Function F(s String) : String"_qs);
    full->piMacro = ParseMacroScript(u"If 1\n@Result := $s\nEndIf"_qs, false);
    EXPECT_EQ(full->Decode(0), u"Function F ($s String) : String\r\n  If 1\r\n    @Result := $s\r\n  EndIf\r\nEndFunction");
    EXPECT_EQ(empty->Decode(0), u"Sub Empty\r\n   \r\nEndSub");
    TByteWriter w;
    list.Write(w);
    const QByteArray bytes = w.take();
    TByteReader r(bytes);
    for (TProcedureInfo* original : { empty, full }) {
        ASSERT_EQ(r.u8(), 254);
        TProcedureInfo back;
        ASSERT_TRUE(back.Read(r).ok());
        EXPECT_EQ(back.GetDeclaration(), original->GetDeclaration());
        EXPECT_EQ(bool(back.piMacro), bool(original->piMacro));
        if (back.piMacro)
            EXPECT_EQ(back.piMacro->Decode(), original->piMacro->Decode());
    }
}

TEST(Procedures, ReplaceProceduresKeepsTheReturnTypeOfAnExistingOne)
{
    TProcedureList own;
    own.AddProcedure(u"Function Calc(a Number) : Number"_qs);
    TProcedureList other;
    TProcedureInfo* calc = other.AddProcedure(u"Sub calc(s String)"_qs);
    calc->piMacro = ParseMacroScript(u"Show A"_qs, false);
    other.AddProcedure(u"Sub Extra"_qs);
    own.ReplaceProcedures(other);
    ASSERT_EQ(own.Count(), 2);
    EXPECT_EQ(own.GetItem(0)->GetDeclaration(), u"Function calc ($s String) : Number");
    ASSERT_TRUE(own.GetItem(0)->piMacro);
    EXPECT_EQ(own.GetItem(0)->piMacro->Decode(), u"Show A");
    EXPECT_EQ(own.GetItem(1)->piName, u"Extra");
    own.DeleteProc(own.GetItem(1));
    own.DeleteProc(nullptr);
    EXPECT_EQ(own.Count(), 1);
}

// A call made again in the list of the last one keeps its parameters but none of what they held:
// an object, a text or a type the last call gave them.
TEST(Procedures, ARepeatedCallStartsFromItsDeclaredParameters)
{
    TScriptScene t;
    TCountingObject* ball = t.Add(u"Ball"_qs);
    declare(t, u"Function Id(x Number) : Number"_qs, u"@Result := $x"_qs);
    declare(t, u"Function Echo(s String) : String"_qs, u"@Result := $s + \"|\""_qs);
    TVariableList vars;
    t.RunWith(u"$a := Id(Ball)\n$b := Id(2)\n$c := Id()\n$d := Echo(\"x\")\n$e := Echo()\n$f := Id(Ball)"_qs, vars);
    EXPECT_EQ(TScriptScene::Number(vars, u"$a"_qs), ObjectNumber(ball));
    EXPECT_EQ(TScriptScene::Number(vars, u"$b"_qs), 2);
    EXPECT_EQ(TScriptScene::Number(vars, u"$c"_qs), 0);
    ASSERT_TRUE(vars.GetVar(u"$e"_qs));
    EXPECT_EQ(vars.GetVar(u"$d"_qs)->StValue, u"x|");
    EXPECT_EQ(vars.GetVar(u"$e"_qs)->StValue, u"|");
    EXPECT_EQ(TScriptScene::Number(vars, u"$f"_qs), ObjectNumber(ball));
    EXPECT_TRUE(t.Log.isEmpty()) << t.Log.join(u'\n').toStdString();
}

// Do lines calling Do lines run on the runner's own stack: a chain as deep as the depth allows
// fits a small C++ stack, and one past it stops with the log line, every caller ending with it.
TEST(Procedures, AChainOfDoCallsUpToTheDepthNeedsNoDeeperStack)
{
    struct Case {
        const char* name;
        const char16_t* body;
        double start;
        double reach;
        double back;
        const char16_t* logged;
    };
    const Case cases[] = {
        { "a chain that ends", u"$reach := $n\nIf $n > 0\nDo Deep $n - 1\nEndIf\n$back := $back + 1", 190, 0, 191, nullptr },
        { "a chain past the depth", u"$reach := $n\nDo Deep $n + 1\n$back := $back + 1", 1, 199, 0, u"Too many nested calls: Deep" },
        // Each level is a call and a For body: the depth runs out half as deep, in a body.
        { "a chain of For bodies past the depth", u"For $k = 1 to 1\n$reach := $n\nDo Deep $n + 1\nEndFor\n$back := $back + 1", 1, 99, 0,
            u"Too many nested blocks" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptScene t;
        TVariableList& globals = t.Scene.ScriptHost().GlobalVars();
        globals.AddVar(u"$reach"_qs, vtNumber);
        globals.AddVar(u"$back"_qs, vtNumber);
        declare(t, u"Sub Deep(n Number)"_qs, QString::fromUtf16(c.body));
        TVariableList vars;
        onSmallStack(256 * 1024, [&] { t.RunWith(u"Do Deep "_qs + QString::number(c.start) + u"\n$after := 1"_qs, vars); });
        EXPECT_EQ(globals.GetVar(u"$reach"_qs)->Value, c.reach);
        EXPECT_EQ(globals.GetVar(u"$back"_qs)->Value, c.back);
        if (c.logged) {
            ASSERT_EQ(t.Log.size(), 1);
            EXPECT_TRUE(t.Log.first().contains(QString::fromUtf16(c.logged))) << t.Log.first().toStdString();
            EXPECT_TRUE(std::isnan(TScriptScene::Number(vars, u"$after"_qs)));
        } else {
            EXPECT_TRUE(t.Log.isEmpty()) << t.Log.join(u'\n').toStdString();
            EXPECT_EQ(TScriptScene::Number(vars, u"$after"_qs), 1);
        }
        const TScriptState& state = t.Scene.ScriptHost().RunState();
        EXPECT_EQ(state.Depth, 0);
        EXPECT_EQ(state.Runs, 0);
        EXPECT_TRUE(state.Activations.empty());
        EXPECT_TRUE(t.Scene.ScriptHost().UserFunctionResults().empty());
    }
}
