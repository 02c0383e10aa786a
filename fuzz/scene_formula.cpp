// Parses arbitrary bytes (UTF-8) as a formula of the scene scripts, binds it to a small scene
// (named objects, a data table, variables, a script-declared function) and evaluates it twice.
// Whatever the text, nothing may crash, hang, overflow the stack or read out of bounds; the kind
// is one of the value kinds and the scene's result stack is left empty.
#include "imaging/DGContext.h"
#include "scene/model/DataTable.h"
#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/Formula.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace {

struct Fixture {
    Fixture()
    {
        for (const char16_t* name : { u"Ball", u"Box" }) {
            auto obj = std::make_unique<TDGObjBase>();
            obj->SetObjName(QString::fromUtf16(name));
            scene.AddObject(std::move(obj));
        }
        auto table = std::make_unique<TDGObjDataTable>();
        table->SetObjName(QStringLiteral("Words"));
        table->SetTable(QStringLiteral("\\1=0:Score\\2=1:Word\r\n\\1=12.5\\2=cat\r\n"));
        scene.AddObject(std::move(table));
        scene.ScriptHost().GlobalVars().AddVar(QStringLiteral("$g"), vtNumber, 2);
        scene.ScriptHost().Procedures().AddProcedure(QStringLiteral("Function F(x Number) : Number"));
        scene.ScriptHost().Procedures().AddProcedure(QStringLiteral("Function S() : String"));
        // The body adds its arguments, as a body that assigns @Result from them would.
        SetUserFunctionRunner([](const TProccessInfo& info, TProcedureInfo&, const TToken& call) {
            double sum = 0;
            for (int i = 0; i < call.ArgumentCount(); ++i) {
                double v = 0;
                QString st;
                TDGObjBase* obj = nullptr;
                call.GetArgumentValue(info, i, v, st, obj);
                sum += v;
            }
            info.Animator->ScriptHost().UserFunctionResults().back().ufValue = sum;
        });
    }

    TDGScene scene { TCanvasQuality::HighQuality };
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<QGuiApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_scene_formula";
        static char* argv[] = { name, nullptr };
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    static Fixture fixture;
    // A script line is short; longer inputs only repeat what short ones reach, and a sum of
    // many long texts built from counts would only time the machine.
    if (size > 256)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    std::unique_ptr<TFormula> formula = ParseFormula(text);
    if (!formula)
        std::abort();
    formula->Prepare(&fixture.scene);
    TVariableList vars;
    vars.AddVar(QStringLiteral("$n"), vtNumber, 3);
    vars.AddVar(QStringLiteral("$s"), vtText, 0, QStringLiteral("abc"));
    vars.AddVar(QStringLiteral("$o"), vtObject, 0, {}, fixture.scene.GetObject(0));
    for (int i = 0; i < 2; ++i) {
        double value = 0;
        QString st;
        TDGObjBase* obj = nullptr;
        const std::uint8_t kind
            = GetFormulaValue(&fixture.scene, fixture.scene.GetObject(1), &vars, formula.get(), value, st, obj);
        if (kind != vtNone && kind != vtNumber && kind != vtText && kind != vtDate && kind != vtLogical && kind != vtObject)
            std::abort();
        if (!fixture.scene.ScriptHost().UserFunctionResults().empty())
            std::abort();
    }
    return 0;
}
