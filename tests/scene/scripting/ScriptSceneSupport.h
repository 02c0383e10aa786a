#pragma once
// What the script tests share: a small scene with named objects that count their visibility
// calls, scripts parsed, bound and run against it, and the scene's log lines.

#include "imaging/DGContext.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/MacroEngine.h"
#include "scene/scripting/MacroLines.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace scripttest {

class TCountingObject : public TDGObjBase {
public:
    void SetVisible(bool Value) override
    {
        ++VisibleCalls;
        TDGObjBase::SetVisible(Value);
    }
    int VisibleCalls { 0 };
};

class TScriptScene {
public:
    TScriptScene()
    {
        InstallMacroEngine();
        Scene.SetEnableExecuteCode(true);
        Scene.Events().OnLog = [this](TDGScene*, const QString& text) { Log << text; };
    }

    TCountingObject* Add(const QString& name)
    {
        auto obj = std::make_unique<TCountingObject>();
        obj->SetObjName(name);
        TCountingObject* raw = obj.get();
        Scene.AddObject(std::move(obj));
        return raw;
    }

    // Parsed and bound with This as THIS; null when it does not parse.
    std::unique_ptr<TMacroScript> Bind(const QString& text, TDGObjBase* This = nullptr)
    {
        Result<std::unique_ptr<TMacroScript>> parsed = ParseMacroScriptText(text, false);
        if (!parsed) {
            ParseError = parsed.error().Text;
            return nullptr;
        }
        std::unique_ptr<TMacroScript> script = std::move(parsed).value();
        if (script)
            script->Prepare(&Scene, This);
        return script;
    }

    // Runs text as event kind with fresh event variables.
    void Run(const QString& text, TDGObjBase* This = nullptr, int kind = 0)
    {
        std::unique_ptr<TMacroScript> script = Bind(text, This);
        ASSERT_TRUE(script) << ParseError.toStdString();
        script->Execute(This, kind);
    }

    // Runs text with Vars, which the test reads back.
    void RunWith(const QString& text, TVariableList& Vars, TDGObjBase* This = nullptr)
    {
        std::unique_ptr<TMacroScript> script = Bind(text, This);
        ASSERT_TRUE(script) << ParseError.toStdString();
        script->ExecuteCustom(This, Vars);
    }

    // The number of a variable the run left in Vars (NaN when there is none).
    static double Number(const TVariableList& Vars, const QString& name)
    {
        const TVariableItem* v = Vars.GetVar(name);
        return v ? v->Value : std::numeric_limits<double>::quiet_NaN();
    }

    TDGScene Scene { TCanvasQuality::HighPerformance };
    QStringList Log;
    QString ParseError;
};

} // namespace scripttest
