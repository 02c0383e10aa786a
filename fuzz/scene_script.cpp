// Script text (UTF-8) as a scene's scripts come: parsed, written back as source text, parsed again
// to the same text, then bound to a small scene (named objects, a data table, a procedure and a
// function of its own) and run with a small budget of lines, twice. Whatever the text, nothing may
// crash, overflow the stack, read out of bounds or leave a run live; the scene's roots are fixed
// empty, so no script run here deletes or writes a file.
#include "ScriptFuzz.h"

#include "imaging/DGContext.h"
#include "scene/model/DataTable.h"
#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"

#include <memory>

namespace {

// A fresh scene for each input, so what one script did to the objects never reaches the next.
struct TSmallScene {
    TSmallScene()
    {
        Scene.SetEnableExecuteCode(true);
        Scene.FixRoots();
        for (const char16_t* name : { u"Ball", u"Box" }) {
            auto obj = std::make_unique<TDGObjBase>();
            obj->SetObjName(QString::fromUtf16(name));
            Scene.AddObject(std::move(obj));
        }
        auto table = std::make_unique<TDGObjDataTable>();
        table->SetObjName(QStringLiteral("Words"));
        table->SetTable(QStringLiteral("\\1=0:Score\\2=1:Word\r\n\\1=12.5\\2=cat\r\n"));
        Scene.AddObject(std::move(table));
        if (TProcedureInfo* f = Scene.ScriptHost().Procedures().AddProcedure(QStringLiteral("Function Twice(x Number) : Number")))
            f->AssignMacro(ParseMacroText(QStringLiteral("@Result := $x * 2")).get());
        if (TProcedureInfo* s = Scene.ScriptHost().Procedures().AddProcedure(QStringLiteral("Sub Again(n Number)")))
            s->AssignMacro(ParseMacroText(QStringLiteral("If $n > 0\nCall Again $n - 1\nEndIf")).get());
        for (int i = 0; i < Scene.ScriptHost().Procedures().Count(); ++i)
            PrepareMacroList(&Scene, nullptr, Scene.ScriptHost().Procedures().GetItem(i)->piMacro.get());
        TScriptLimits& limits = ScriptStateOf(&Scene).Limits;
        limits.MaxLines = 20000;
        limits.MaxDepth = 64;
    }
    TDGScene Scene { TCanvasQuality::HighPerformance };
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RunEnvironment<fuzz::TScriptEnvironment>();
    // Scripts are short; longer inputs only repeat what short ones reach.
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    std::unique_ptr<TMacroList> script = ParseMacroText(text);
    if (!script)
        return 0;
    // The source text a designer shows parses again to the same script.
    const QString source = script->Decode(1);
    std::unique_ptr<TMacroList> again = ParseMacroText(source);
    fuzz::Check(again != nullptr);
    fuzz::Check(again->Decode(1) == source);

    TSmallScene small;
    TDGObjBase* ball = small.Scene.GetObject(0);
    script->Prepare(&small.Scene, ball);
    for (int i = 0; i < 2; ++i) {
        TVariableList vars;
        vars.AddVar(QStringLiteral("$n"), vtNumber, 3);
        vars.AddVar(QStringLiteral("$s"), vtText, 0, QStringLiteral("abc"));
        script->ExecuteCustom(ball, vars);
        fuzz::Check(ScriptStateOf(&small.Scene).Runs == 0);
        fuzz::Check(small.Scene.ScriptHost().UserFunctionResults().empty());
    }
    return 0;
}
