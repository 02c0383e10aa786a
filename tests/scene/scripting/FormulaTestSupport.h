/*
 * Gives each formula test a fresh scene in which a text can be evaluated against objects and
 * variables. Eval parses, prepares and evaluates in that order, with Vars as the local variables.
 * Lines that the scene logs collect in Log, so a test can check the messages as well as the
 * values.
 */
#pragma once
// The small scene of the formula tests: two named objects, local variables and a log.

#include "scene/scripting/Formula.h"

#include "imaging/DGContext.h"
#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace formulatest {

struct TResult {
    std::uint8_t Kind { 0 };
    double Value { 0 };
    QString Text;
    TDGObjBase* Obj { nullptr };
};

class FormulaScene : public ::testing::Test {
protected:
    FormulaScene()
    {
        Ball = Add(u"Ball"_qs, 30, 40);
        Box = Add(u"Box"_qs, 7, 8);
        Scene.Events().OnLog = [this](TDGScene*, const QString& line) { Log << line; };
    }
    // The runner is set without naming a scene, so it would outlive this one and could call a
    // lambda whose captured locals are gone.
    ~FormulaScene() override { SetUserFunctionRunner({}); }

    TDGObjBase* Add(const QString& name, float x, float y)
    {
        auto owned = std::make_unique<TDGObjBase>();
        // Taken before the move empties the owner; from then on the scene owns the object and the
        // pointer only refers to it.
        TDGObjBase* obj = owned.get();
        obj->SetObjName(name);
        obj->SetXPos(x);
        obj->SetYPos(y);
        Scene.AddObject(std::move(owned));
        return obj;
    }

    TResult Eval(const QString& text, TDGObjBase* self = nullptr)
    {
        std::unique_ptr<TFormula> f = ParseFormula(text);
        f->Prepare(&Scene);
        TResult r;
        r.Kind = GetFormulaValue(&Scene, self, &Vars, f.get(), r.Value, r.Text, r.Obj);
        return r;
    }

    TDGScene Scene { TCanvasQuality::HighQuality };
    TVariableList Vars;
    TDGObjBase* Ball { nullptr };
    TDGObjBase* Box { nullptr };
    QStringList Log;
};

} // namespace formulatest
