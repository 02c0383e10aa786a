// Scene scripts run as a scene runs them (parsed and bound once, then run with fresh local
// variables each time) beside the same programs in Lua 5.4: once with globals, as our scripts'
// "$" variables are looked up by name, and once with the locals a Lua author writes. Each program's
// result is checked equal to Lua's. Growth is measured at 10x the turns and with 100 more
// variables in scope.
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "imaging/DGContext.h"
#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/MacroEngine.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// One program in both languages; Lua's chunks return the value the script leaves in Result.
struct TProgram {
    // Serves as the key into Ours, Luas and Expected and as the tail of the benchmark names, so it
    // must be unique, and the names main() passes to PrintRatio must follow it.
    const char* Name;
    QString Script;
    // The script variable, with its "$", that TOurs::Run reads once the script has ended.
    QString Result;
    std::string LuaGlobals;
    std::string LuaLocals;
};

// Extra variables are assigned first, so they are already in scope when the loops run. With inner
// = 100 the sum is 5050 * 5050 = 25,502,500.
QString NestedFor(int inner, int extraVariables)
{
    QString t;
    for (int i = 1; i <= extraVariables; ++i)
        t += u"$v"_qs + QString::number(i) + u" := "_qs + QString::number(i) + u'\n';
    return t + u"$sum := 0\nFor $i = 1 to 100\nFor $j = 1 to "_qs + QString::number(inner)
        + u"\n$sum := $sum + $i * $j\nEndFor\nEndFor"_qs;
}

// Lua's loop variables i and j are local in both forms; only sum and the extra variables change
// with the flag. Lua allows 200 locals in a function, which bounds extraVariables in the local
// form.
std::string LuaNestedFor(int inner, int extraVariables, bool locals)
{
    std::string t;
    for (int i = 1; i <= extraVariables; ++i)
        t += std::string(locals ? "local " : "") + "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    const std::string decl = locals ? "local " : "";
    return t + decl + "sum = 0\nfor i = 1, 100 do\nfor j = 1, " + std::to_string(inner)
        + " do\nsum = sum + i * j\nend\nend\nreturn sum";
}

// Works out to 502,509: the 500 even turns add 501,000, the 500 odd ones take off 500, the Select
// adds 999 + 334 + 666, and LEN adds 10. $s reaches ten characters after five turns and is cut
// back to ten from then on. LuaMixed must follow any change made here, or Register aborts.
const QString kMixed = uR"($n := 0
$acc := 0
$s := ""
While $n < 1000
$n := $n + 1
If $n % 2 = 0
$acc := $acc + Twice($n)
Else
$acc := $acc - 1
EndIf
$k := $n % 3
Select $k
Case 0
$acc := $acc + 3
Case 1
$acc := $acc + 1
CaseElse
$acc := $acc + 2
EndSelect
$s := LEFT($s + "ab", 10)
EndWhile
$r := $acc + LEN($s))"_qs;

// The flag turns twice, n, acc and s into locals or globals, while k is local in both forms.
// string.sub from 1 to 10 keeps the same ten characters as LEFT in the script.
std::string LuaMixed(bool locals)
{
    const std::string l = locals ? "local " : "";
    return l + "function twice(x) return x * 2 end\n" + l + "n = 0\n" + l + "acc = 0\n" + l + "s = ''\n"
        + "while n < 1000 do\n"
          "n = n + 1\n"
          "if n % 2 == 0 then acc = acc + twice(n) else acc = acc - 1 end\n"
          "local k = n % 3\n"
          "if k == 0 then acc = acc + 3 elseif k == 1 then acc = acc + 1 else acc = acc + 2 end\n"
          "s = string.sub(s .. 'ab', 1, 10)\n"
          "end\n"
          "return acc + #s";
}

// The setup text comes first so that what it declares is visible inside the loop. It carries its
// own "local" where one is wanted, because the flag here only reaches c.
std::string LuaLoop(const std::string& body, const std::string& setup, bool locals, int turns = 1000000)
{
    const std::string l = locals ? "local " : "";
    return setup + l + "c = 0\nfor i = 1, " + std::to_string(turns) + " do\n" + body + "\nend\nreturn c";
}

std::vector<TProgram> Programs()
{
    const std::string inc = "function inc(x) return x + 1 end\n";
    const std::string incLocal = "local function inc(x) return x + 1 end\n";
    // In AddCompare1e6 one subtraction a turn is enough, as $c and $i are each at most 1,000,000
    // before they are added. The first one comes at turn 1414, where 998,991 + 1,414 = 1,000,405
    // becomes 405. Property1e6 ends at 3,000,000, from an XPos of 3 on both sides.
    return {
        { "NestedFor100x100", NestedFor(100, 0), u"$sum"_qs, LuaNestedFor(100, 0, false), LuaNestedFor(100, 0, true) },
        { "NestedFor100x1000", NestedFor(1000, 0), u"$sum"_qs, LuaNestedFor(1000, 0, false), LuaNestedFor(1000, 0, true) },
        { "NestedFor100x100Vars100", NestedFor(100, 100), u"$sum"_qs, LuaNestedFor(100, 100, false),
            LuaNestedFor(100, 100, true) },
        { "Mixed1000", kMixed, u"$r"_qs, LuaMixed(false), LuaMixed(true) },
        { "AddCompare1e6", u"$c := 0\nFor $i = 1 to 1000000\n$c := $c + $i\nIf $c > 1000000\n$c := $c - 1000000\nEndIf\nEndFor"_qs,
            u"$c"_qs, LuaLoop("c = c + i\nif c > 1000000 then c = c - 1000000 end", "", false),
            LuaLoop("c = c + i\nif c > 1000000 then c = c - 1000000 end", "", true) },
        { "Call1e6", u"$c := 0\nFor $i = 1 to 1000000\n$c := Inc($c)\nEndFor"_qs, u"$c"_qs,
            LuaLoop("c = inc(c)", inc, false), LuaLoop("c = inc(c)", incLocal, true) },
        { "Call1e7", u"$c := 0\nFor $i = 1 to 10000000\n$c := Inc($c)\nEndFor"_qs, u"$c"_qs,
            LuaLoop("c = inc(c)", inc, false, 10000000), LuaLoop("c = inc(c)", incLocal, true, 10000000) },
        { "Property1e6", u"$c := 0\nFor $i = 1 to 1000000\n$c := $c + Ball.XPos\nEndFor"_qs, u"$c"_qs,
            LuaLoop("c = c + Ball.XPos", "", false),
            LuaLoop("c = c + ball.XPos", "local ball = Ball\n", true) },
    };
}

// A scene with the object and the functions the programs use.
struct TOurs {
    explicit TOurs(const TProgram& p)
        : Result(p.Result)
    {
        InstallMacroEngine();
        Scene.SetEnableExecuteCode(true);
        Scene.FixRoots();
        // The limits keep a scene's scripts from holding the window; a benchmark measures long runs.
        ScriptStateOf(&Scene).Limits.MaxLines = 1'000'000'000;
        ScriptStateOf(&Scene).Limits.MaxRunMs = 1'000'000;
        auto ball = std::make_unique<TDGObjBase>();
        ball->SetObjName(u"Ball"_qs);
        // Must equal the XPos of the Ball table in TLua, or the property program's results differ.
        ball->SetXPos(3);
        Scene.AddObject(std::move(ball));
        for (const auto& [declaration, body] : { std::pair { u"Function Twice(x Number) : Number"_qs, u"@Result := $x * 2"_qs },
                 std::pair { u"Function Inc(x Number) : Number"_qs, u"@Result := $x + 1"_qs } })
            if (TProcedureInfo* proc = Scene.ScriptHost().Procedures().AddProcedure(declaration))
                proc->piMacro = ParseMacroText(body, 1);
        // Bodies are prepared in a second pass, when both functions have been added, and the
        // program's own script, which calls them, is prepared after that.
        for (int i = 0; i < Scene.ScriptHost().Procedures().Count(); ++i)
            PrepareMacroList(&Scene, nullptr, Scene.ScriptHost().Procedures().GetItem(i)->piMacro.get());
        Script = ParseMacroText(p.Script);
        if (!Script)
            std::abort();
        Script->Prepare(&Scene, nullptr);
    }
    // Only execution happens here, with a new variable list each time so that nothing carries over
    // from the last run. A missing result variable gives -1, which no program yields, so the
    // comparison with Lua's value fails.
    double Run()
    {
        TVariableList vars;
        Script->ExecuteCustom(nullptr, vars);
        const TVariableItem* v = vars.GetVar(Result);
        return v ? v->Value : -1;
    }
    // Declared before Script so that it is destroyed after it: the script was prepared against
    // this scene.
    TDGScene Scene { TCanvasQuality::HighPerformance };
    std::unique_ptr<TMacroList> Script;
    QString Result;
};

// A Lua state with the chunk compiled once and called for each run.
struct TLua {
    // Loading only compiles the chunk and leaves it on the stack as a function. luaL_ref then pops
    // it and keeps it in the registry, so the stack is empty again and Run can fetch the function
    // by Ref.
    explicit TLua(const std::string& chunk)
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        // The property program's object, a global table as a scene's objects are reached by name.
        luaL_dostring(L, "Ball = { XPos = 3 }");
        if (luaL_loadstring(L, chunk.c_str()) != LUA_OK) {
            std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
            std::abort();
        }
        Ref = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    // Closing the state frees the compiled chunk too. The struct owns L, so it must not be copied;
    // Luas holds each one by unique_ptr.
    ~TLua() { lua_close(L); }
    double Run()
    {
        // The call uses up the pushed function and leaves one result, which is popped after
        // reading, so the stack does not grow over many runs. Globals do last from run to run,
        // which is why every chunk sets its own variables before using them.
        lua_rawgeti(L, LUA_REGISTRYINDEX, Ref);
        if (lua_pcall(L, 0, 1, 0) != LUA_OK)
            std::abort();
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }
    lua_State* L { nullptr };
    int Ref { LUA_NOREF };
};

std::map<std::string, std::unique_ptr<TOurs>> Ours;
std::map<std::string, std::unique_ptr<TLua>> Luas;
std::map<std::string, double> Expected;

// Builds one program's scene and two Lua states, compares their results, and only then registers
// the three benchmarks. All the parsing and compiling is therefore done before a clock starts.
void Register(const TProgram& p)
{
    auto& ours = Ours[p.Name];
    ours = std::make_unique<TOurs>(p);
    auto& globals = Luas[std::string(p.Name) + "/globals"];
    globals = std::make_unique<TLua>(p.LuaGlobals);
    auto& locals = Luas[std::string(p.Name) + "/locals"];
    locals = std::make_unique<TLua>(p.LuaLocals);
    const double expected = globals->Run();
    // Compared exactly, without a tolerance, as the programs compute whole numbers that a double
    // holds exactly. The largest sum, from NestedFor100x1000, is 5050 * 500,500 = 2,527,525,000.
    if (locals->Run() != expected || ours->Run() != expected) {
        std::fprintf(stderr, "%s: ours %g, Lua %g and %g\n", p.Name, ours->Run(), expected, locals->Run());
        std::abort();
    }
    Expected[p.Name] = expected;
    const std::string name = p.Name;
    // The lambda runs long after this function has returned, so it captures the name by value and
    // finds its scene in Ours. That look-up is outside the loop; the check of each result is
    // inside it, for our side and Lua's alike.
    benchmark::RegisterBenchmark(("BM_Script/" + name).c_str(), [name](benchmark::State& state) {
        TOurs& o = *Ours[name];
        for (auto _ : state)
            if (o.Run() != Expected[name])
                std::abort();
    })->Unit(benchmark::kMicrosecond);
    for (const char* kind : { "globals", "locals" }) {
        const std::string key = name + "/" + kind;
        // Turns the key "Mixed1000/globals" into the benchmark name "BM_LuaGlobals/Mixed1000", the
        // form main() builds again for its ratios.
        benchmark::RegisterBenchmark(("BM_Lua" + std::string(kind == std::string("globals") ? "Globals/" : "Locals/") + name).c_str(),
            [key, name](benchmark::State& state) {
                TLua& l = *Luas[key];
                for (auto _ : state)
                    if (l.Run() != Expected[name])
                        std::abort();
            })
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("script_bench");
    const std::vector<TProgram> programs = Programs();
    for (const TProgram& p : programs)
        Register(p);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const TProgram& p : programs) {
        const std::string ours = std::string("BM_Script/") + p.Name;
        reporter.PrintRatio(ours.c_str(), (std::string("BM_LuaGlobals/") + p.Name).c_str(), "Lua 5.4, globals (goal 2x)");
        reporter.PrintRatio(ours.c_str(), (std::string("BM_LuaLocals/") + p.Name).c_str(), "Lua 5.4, locals (goal 3x)");
    }
    reporter.PrintRatio("BM_Script/NestedFor100x1000", "BM_Script/NestedFor100x100", "growth at 10x the turns");
    reporter.PrintRatio("BM_Script/Call1e7", "BM_Script/Call1e6", "growth of calls at 10x the turns");
    reporter.PrintRatio("BM_LuaGlobals/NestedFor100x1000", "BM_LuaGlobals/NestedFor100x100", "Lua's growth at 10x the turns");
    // The longer script also runs 100 more assignments each time, but these are few beside its
    // 10,000 inner turns, so the ratio mostly shows the cost of finding variables among more of
    // them.
    reporter.PrintRatio("BM_Script/NestedFor100x100Vars100", "BM_Script/NestedFor100x100", "growth with 100 more variables");
    reporter.PrintRatio("BM_LuaGlobals/NestedFor100x100Vars100", "BM_LuaGlobals/NestedFor100x100",
        "Lua's growth with 100 more globals");
    benchmark::Shutdown();
    // Emptied here while the application object still exists; left to static destruction, the
    // scenes would outlive it.
    Ours.clear();
    Luas.clear();
    return 0;
}
