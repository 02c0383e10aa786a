// Script text (UTF-8) run twice, each time on a fresh small scene with the same seed: once by the
// compiled runner, once by the line-by-line runner it replaced. Whatever the text, both leave the
// same variables, objects and log, unless a limit stopped either run (the compiled runner passes
// a block it does not enter at once, so it counts fewer lines) or the text reads object numbers.
#include "ScriptFuzz.h"

#include "imaging/DGContext.h"
#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"

#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

QString variables(const TVariableList& vars)
{
    QString out;
    for (int i = 0; i < vars.Count(); ++i) {
        const TVariableItem* v = vars.GetItem(i);
        out += QStringLiteral("%1:%2=%3/%4/%5;").arg(v->Name).arg(v->VarType).arg(v->Value).arg(v->StValue)
                   .arg(v->ObjValue.id());
    }
    return out;
}

struct TRun {
    QStringList Leaves;
    bool Stopped { false };
};

TRun run(const QString& text, bool legacy)
{
    TDGScene scene { TCanvasQuality::HighPerformance };
    scene.SetEnableExecuteCode(true);
    scene.SetDebugging(true);
    scene.FixRoots();
    TRun result;
    scene.Events().OnLog = [&](TDGScene*, const QString& line) { result.Leaves << line; };
    for (const char16_t* name : { u"Ball", u"Box" }) {
        auto obj = std::make_unique<TDGObjBase>();
        obj->SetObjName(QString::fromUtf16(name));
        scene.AddObject(std::move(obj));
    }
    if (TProcedureInfo* f = scene.ScriptHost().Procedures().AddProcedure(QStringLiteral("Function Twice(x Number) : Number")))
        f->AssignMacro(ParseMacroText(QStringLiteral("@Result := $x * 2")).get());
    if (TProcedureInfo* s = scene.ScriptHost().Procedures().AddProcedure(QStringLiteral("Sub Again(n Number)")))
        s->AssignMacro(ParseMacroText(QStringLiteral("If $n > 0\nDo Again $n - 1\nEndIf\n$g := $g + $n")).get());
    for (int i = 0; i < scene.ScriptHost().Procedures().Count(); ++i)
        PrepareMacroList(&scene, nullptr, scene.ScriptHost().Procedures().GetItem(i)->piMacro.get());
    scene.ScriptHost().GlobalVars().AddVar(QStringLiteral("$g"), vtNumber, 1);
    TScriptState& state = ScriptStateOf(&scene);
    state.Limits.MaxLines = 20000;
    state.Limits.MaxDepth = 64;
    state.LegacyRunner = legacy;
    state.Seed(86);

    std::unique_ptr<TMacroList> script = ParseMacroText(text);
    TDGObjBase* ball = scene.GetObject(0);
    script->Prepare(&scene, ball);
    TVariableList vars;
    vars.AddVar(QStringLiteral("$n"), vtNumber, 3);
    vars.AddVar(QStringLiteral("$s"), vtText, 0, QStringLiteral("abc"));
    script->ExecuteCustom(ball, vars);
    result.Stopped = state.Stopped;
    result.Leaves << variables(vars) << variables(scene.ScriptHost().GlobalVars());
    for (int i = 0; i < scene.GetObjectCount(); ++i) {
        const TDGObjBase* o = scene.GetObject(i);
        result.Leaves << QStringLiteral("%1 %2 %3 %4").arg(o->ObjName()).arg(o->XPos()).arg(o->YPos()).arg(o->Visible());
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RunEnvironment<fuzz::TScriptEnvironment>();
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!ParseMacroText(text))
        return 0;
    const TRun compiled = run(text, false);
    const TRun legacy = run(text, true);
    // Object numbers are handles of the whole process, so a script that reads one leaves something
    // else on every scene: only a text the compiled runner runs alike twice is compared.
    if (compiled.Leaves == legacy.Leaves || compiled.Stopped || legacy.Stopped
        || run(text, false).Leaves != compiled.Leaves)
        return 0;
    std::fprintf(stderr, "compiled:\n%s\nline by line:\n%s\n", qPrintable(compiled.Leaves.join(u'\n')),
        qPrintable(legacy.Leaves.join(u'\n')));
    fuzz::Check(false);
    return 0;
}
