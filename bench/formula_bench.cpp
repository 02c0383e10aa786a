// Formula evaluation and parsing, as a scene script line runs them: a prepared formula of n terms
// reading a local variable and an object's property, evaluated again and again. The peer is
// SQLite computing the same expression from a statement prepared once, its two inputs bound for
// each run (in-memory database, SQLITE_OPEN_NOMUTEX, step and reset). The second peer is Lua 5.4:
// the expression compiled once by luaL_loadstring and called with lua_pcall for each evaluation,
// "a" a global and Ball a global table; Lua's own loop over the expression is printed beside it,
// per evaluation. All also at 10x the terms.
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "imaging/DGContext.h"
#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/Formula.h"

#include <sqlite3.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <chrono>

#include <cstdlib>
#include <map>

namespace {

// "$a*0+Ball.XPos+$a*1+Ball.XPos+..." and the same with SQLite's parameters.
QString OurText(int n)
{
    QString t;
    for (int i = 0; i < n; ++i)
        t += (i ? u"+$a*"_qs : u"$a*"_qs) + QString::number(i) + u"+Ball.XPos"_qs;
    return t;
}

std::string PeerText(int n)
{
    std::string t = "SELECT ";
    for (int i = 0; i < n; ++i)
        t += (i ? "+?1*" : "?1*") + std::to_string(i) + "+?2";
    return t;
}

struct TScene {
    explicit TScene(int n)
        : Formula(ParseFormula(OurText(n)))
    {
        auto ball = std::make_unique<TDGObjBase>();
        ball->SetObjName(u"Ball"_qs);
        ball->SetXPos(3);
        Ball = ball.get();
        Scene.AddObject(std::move(ball));
        Vars.AddVar(u"$a"_qs, vtNumber, 2);
        Formula->Prepare(&Scene);
        Expected = 2.0 * n * (n - 1) / 2 + 3.0 * n;
    }

    TDGScene Scene { TCanvasQuality::HighQuality };
    TDGObjBase* Ball { nullptr };
    TVariableList Vars;
    std::unique_ptr<TFormula> Formula;
    double Expected { 0 };
};

struct TPeer {
    explicit TPeer(int n)
    {
        sqlite3_open_v2(":memory:", &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        const std::string sql = PeerText(n);
        sqlite3_prepare_v2(Db, sql.c_str(), -1, &Stmt, nullptr);
        Expected = 2.0 * n * (n - 1) / 2 + 3.0 * n;
    }
    ~TPeer()
    {
        sqlite3_finalize(Stmt);
        sqlite3_close(Db);
    }

    sqlite3* Db { nullptr };
    sqlite3_stmt* Stmt { nullptr };
    double Expected { 0 };
};

// "return a*0+Ball.XPos+a*1+Ball.XPos+...", or the same summed over a loop of kLuaLoop turns.
constexpr int kLuaLoop = 1000;

std::string LuaExpression(int n)
{
    std::string t;
    for (int i = 0; i < n; ++i)
        t += (i ? "+a*" : "a*") + std::to_string(i) + "+Ball.XPos";
    return t;
}

struct TLuaPeer {
    explicit TLuaPeer(int n)
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        if (luaL_dostring(L, "a = 2 Ball = { XPos = 3 }") != LUA_OK)
            std::abort();
        Once = compile("return " + LuaExpression(n));
        Loop = compile("local s = 0 for k = 1, " + std::to_string(kLuaLoop) + " do s = " + LuaExpression(n)
            + " end return s");
        Expected = 2.0 * n * (n - 1) / 2 + 3.0 * n;
    }
    ~TLuaPeer() { lua_close(L); }
    int compile(const std::string& chunk)
    {
        if (luaL_loadstring(L, chunk.c_str()) != LUA_OK)
            std::abort();
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }
    double call(int ref)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        if (lua_pcall(L, 0, 1, 0) != LUA_OK)
            std::abort();
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }

    lua_State* L { nullptr };
    int Once { LUA_NOREF };
    int Loop { LUA_NOREF };
    double Expected { 0 };
};

// The scenes live inside main's application and go before it.
std::map<int, std::unique_ptr<TScene>> Scenes;

TScene& SceneOfSize(int n)
{
    auto& f = Scenes[n];
    if (!f)
        f = std::make_unique<TScene>(n);
    return *f;
}

void Ours(benchmark::State& state, int n)
{
    TScene& f = SceneOfSize(n);
    for (auto _ : state) {
        double v = 0;
        QString st;
        TDGObjBase* obj = nullptr;
        GetFormulaValue(&f.Scene, nullptr, &f.Vars, f.Formula.get(), v, st, obj);
        if (v != f.Expected)
            std::abort();
        benchmark::DoNotOptimize(v);
    }
}

void Peer(benchmark::State& state, int n)
{
    TPeer& p = FixtureOfSize<TPeer>(n);
    for (auto _ : state) {
        sqlite3_bind_double(p.Stmt, 1, 2);
        sqlite3_bind_double(p.Stmt, 2, 3);
        if (sqlite3_step(p.Stmt) != SQLITE_ROW)
            std::abort();
        const double v = sqlite3_column_double(p.Stmt, 0);
        sqlite3_reset(p.Stmt);
        if (v != p.Expected)
            std::abort();
        benchmark::DoNotOptimize(v);
    }
}

void LuaCall(benchmark::State& state, int n)
{
    TLuaPeer& p = FixtureOfSize<TLuaPeer>(n);
    for (auto _ : state) {
        const double v = p.call(p.Once);
        if (v != p.Expected)
            std::abort();
        benchmark::DoNotOptimize(v);
    }
}

// Lua's own loop: one call evaluates the expression kLuaLoop times; the time is per evaluation.
void LuaLoop(benchmark::State& state, int n)
{
    TLuaPeer& p = FixtureOfSize<TLuaPeer>(n);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double v = p.call(p.Loop);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (v != p.Expected)
            std::abort();
        state.SetIterationTime(took.count() / kLuaLoop);
    }
}

// Parsing and binding, once per script line when a scene is prepared; the peer prepares its
// statement.
void OursParse(benchmark::State& state, int n)
{
    TScene& f = SceneOfSize(n);
    const QString text = OurText(n);
    for (auto _ : state) {
        std::unique_ptr<TFormula> formula = ParseFormula(text);
        formula->Prepare(&f.Scene);
        benchmark::DoNotOptimize(formula.get());
    }
}

void PeerParse(benchmark::State& state, int n)
{
    TPeer& p = FixtureOfSize<TPeer>(n);
    const std::string sql = PeerText(n);
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(p.Db, sql.c_str(), -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(stmt);
    }
}

benchmark::internal::Benchmark* Register(const char* name, int n, void (*run)(benchmark::State&, int))
{
    return benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(n)).c_str(),
        [run, n](benchmark::State& state) { run(state, n); })
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("formula_bench");
    for (int n : { 10, 100 }) {
        Register("BM_Formula", n, Ours);
        Register("BM_SQLiteExpr", n, Peer);
        Register("BM_LuaPcall", n, LuaCall);
        // Its manual time is per evaluation, so a count chosen by that time would run far too long.
        Register("BM_LuaOwnLoop", n, LuaLoop)->UseManualTime()->Iterations(300);
        Register("BM_FormulaParse", n, OursParse);
        Register("BM_SQLitePrepare", n, PeerParse);
    }
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* settings = "SQLite in memory, SQLITE_OPEN_NOMUTEX, prepared once, bind + step + reset";
    reporter.PrintRatio("BM_Formula/10", "BM_SQLiteExpr/10", settings);
    reporter.PrintRatio("BM_Formula/100", "BM_SQLiteExpr/100", settings);
    const char* lua = "Lua 5.4, luaL_loadstring once, lua_pcall per evaluation (goal 1.5x)";
    reporter.PrintRatio("BM_Formula/10", "BM_LuaPcall/10", lua);
    reporter.PrintRatio("BM_Formula/100", "BM_LuaPcall/100", lua);
    reporter.PrintRatio("BM_Formula/10", "BM_LuaOwnLoop/10", "Lua's own loop, per evaluation");
    reporter.PrintRatio("BM_Formula/100", "BM_LuaOwnLoop/100", "Lua's own loop, per evaluation");
    reporter.PrintRatio("BM_Formula/100", "BM_Formula/10", "growth at 10x the terms");
    reporter.PrintRatio("BM_SQLiteExpr/100", "BM_SQLiteExpr/10", "peer's growth at 10x the terms");
    reporter.PrintRatio("BM_FormulaParse/10", "BM_SQLitePrepare/10", "parse and bind against sqlite3_prepare_v2");
    reporter.PrintRatio("BM_FormulaParse/100", "BM_SQLitePrepare/100", "parse and bind against sqlite3_prepare_v2");
    reporter.PrintRatio("BM_FormulaParse/100", "BM_FormulaParse/10", "parse growth at 10x the terms");
    benchmark::Shutdown();
    Scenes.clear();
    return 0;
}
