// Names, properties, variables, "@" scene values and script-declared functions against a small
// scene made here.
#include "FormulaTestSupport.h"

#include "platform/LocalTime.h"

#include <QTime>

#include <gtest/gtest.h>

using namespace formulatest;

TEST_F(FormulaScene, ObjectsAndTheirProperties)
{
    TResult r = Eval(u"Ball"_qs);
    EXPECT_EQ(r.Kind, vtObject);
    EXPECT_EQ(r.Obj, Ball);
    EXPECT_EQ(r.Value, ObjectNumber(Ball));

    EXPECT_EQ(Eval(u"ball.xpos + Box.YPos"_qs).Value, 38);
    EXPECT_EQ(Eval(u"THIS.XPos"_qs, Box).Value, 7);
    r = Eval(u"this"_qs, Ball);
    EXPECT_EQ(r.Kind, vtObject);
    EXPECT_EQ(r.Obj, Ball);
    // A property name not in the table reads the object itself.
    EXPECT_EQ(Eval(u"THIS.X"_qs, Ball).Obj, Ball);
    Scene.SetCurrentObj(Box);
    EXPECT_EQ(Eval(u"Current.XPos"_qs).Value, 7);

    // Missing objects read as the number 0; NULL is only a name that no object has.
    for (const char16_t* text : { u"Nothere", u"Nothere.XPos", u"NULL", u"THIS.XPos" }) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        r = Eval(QString::fromUtf16(text));
        EXPECT_EQ(r.Kind, vtNumber);
        EXPECT_EQ(r.Value, 0);
    }
    EXPECT_EQ(Eval(u"Ball=Ball"_qs).Value, 1);
    EXPECT_EQ(Eval(u"Ball=Box"_qs).Value, 0);
    EXPECT_EQ(Eval(u"Ball#Box"_qs).Value, 1);
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(FormulaScene, VariablesLocalGlobalAndApplication)
{
    Vars.AddVar(u"$n"_qs, vtNumber, 3);
    Vars.AddVar(u"$s"_qs, vtText, 0, u"hi"_qs);
    Vars.AddVar(u"$o"_qs, vtObject, 0, {}, Ball);
    Scene.ScriptHost().GlobalVars().AddVar(u"$g"_qs, vtNumber, 10);
    Scene.ScriptHost().GlobalVars().AddVar(u"$n"_qs, vtNumber, 99); // the local one comes first
    TVariableList app;
    app.AddVar(u"$a"_qs, vtNumber, 100);
    Scene.ScriptHost().SetAppVars(&app);

    EXPECT_EQ(Eval(u"$n+$G+$a"_qs).Value, 113);
    TResult r = Eval(u"$s + \"!\""_qs);
    EXPECT_EQ(r.Kind, vtText);
    EXPECT_EQ(r.Text, u"hi!");
    r = Eval(u"$o"_qs);
    EXPECT_EQ(r.Kind, vtObject);
    EXPECT_EQ(r.Obj, Ball);
    EXPECT_EQ(Eval(u"$o.XPos"_qs).Value, 30);
    EXPECT_EQ(Eval(u"$n.XPos"_qs).Value, 0);
    // "^" with a variable exponent below 0 leaves the running value.
    Vars.AddVar(u"$m"_qs, vtNumber, -1);
    EXPECT_EQ(Eval(u"2^$m"_qs).Value, 2);
    EXPECT_TRUE(Log.isEmpty());

    r = Eval(u"$missing+1"_qs);
    EXPECT_EQ(r.Kind, vtNumber);
    EXPECT_EQ(r.Value, 1);
    ASSERT_EQ(Log.size(), 1);
    EXPECT_TRUE(Log[0].endsWith(u"\"Variable not found: $missing\"")) << Log[0].toStdString();
    Scene.ScriptHost().SetAppVars(nullptr);
}

// A formula bound twice keeps reading the property through its variable, and a replaced object
// is found again.
TEST_F(FormulaScene, BindingAgainFollowsTheScene)
{
    Vars.AddVar(u"$o"_qs, vtObject, 0, {}, Box);
    std::unique_ptr<TFormula> f = ParseFormula(u"$o.XPos + Ball.XPos"_qs);
    f->Prepare(&Scene);
    f->Prepare(&Scene);
    double v = 0;
    QString st;
    TDGObjBase* obj = nullptr;
    GetFormulaValue(&Scene, nullptr, &Vars, f.get(), v, st, obj);
    EXPECT_EQ(v, 37);
}

TEST_F(FormulaScene, SceneValues)
{
    Scene.ScriptHost().SetGlobalValue(1, 5);
    Scene.ScriptHost().SetEventValue2(6);
    Scene.ScriptHost().SetEventText(u"key"_qs);
    Scene.SetDibAttr(Scene.ViewWidth() + 100, Scene.SceneHeight());
    Scene.SetPositionX(-40);
    Scene.SetThisIsSubScene(true);
    Scene.SetVisibleBounds(QRect(10, 20, 100, 50));
    Scene.SetPen({ 12, 0, 0, 1, 100 });
    struct Case {
        const char16_t* Text;
        double Value;
    } const cases[] = {
        { u"@Value1", 5 },
        { u"@eventvalue2", 6 },
        { u"@PositionX", 40 },
        { u"@ThisIsSubScene", 1 },
        { u"@BoundLeft", 10 },
        { u"@BoundRight", 110 },
        { u"@BoundBottom", 70 },
        { u"@CurrentX", 12 },
        { u"@Testing", 0 },
        { u"@Designing", 0 },
        { u"@NoSuchValue", 0 },
        { u"Ball.@Value1", 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        const TResult r = Eval(QString::fromUtf16(c.Text));
        EXPECT_EQ(r.Kind, vtNumber);
        EXPECT_EQ(r.Value, c.Value);
    }
    TResult r = Eval(u"@EventString"_qs);
    EXPECT_EQ(r.Kind, vtText);
    EXPECT_EQ(r.Text, u"key");
    r = Eval(u"@DecimalChar"_qs);
    EXPECT_EQ(r.Kind, vtText);
    EXPECT_EQ(r.Text.size(), 1);
    SetLocalTimeSource([] { return QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 900)); });
    EXPECT_EQ(Eval(u"@Hour"_qs).Value, 23);
    EXPECT_EQ(Eval(u"@Minute"_qs).Value, 59);
    EXPECT_EQ(Eval(u"@Second"_qs).Value, 59);
    EXPECT_EQ(Eval(u"@Milisecond"_qs).Value, 900);
    SetLocalTimeSource(nullptr);
}

// The runner that the script side installs: it binds the arguments and runs the body, which sets
// @Result on the top entry of the scene's result stack.
TEST_F(FormulaScene, ScriptDeclaredFunctions)
{
    TProcedureInfo* twice = Scene.ScriptHost().Procedures().AddProcedure(u"Function Twice(x Number) : Number"_qs);
    ASSERT_TRUE(twice);
    ASSERT_TRUE(Scene.ScriptHost().Procedures().AddProcedure(u"Function Greet() : String"_qs));
    ASSERT_TRUE(Scene.ScriptHost().Procedures().AddProcedure(u"Sub Twice2(x Number)"_qs));

    // Without a runner a call has no value.
    EXPECT_EQ(Eval(u"Twice(2)"_qs).Kind, vtNone);

    int runs = 0;
    SetUserFunctionRunner([&](const TProccessInfo& info, TProcedureInfo& proc, const TToken& call) {
        ++runs;
        ASSERT_EQ(info.Animator, &Scene);
        if (proc.piName.compare(u"Twice", Qt::CaseInsensitive) == 0) {
            double v = 0;
            QString st;
            TDGObjBase* obj = nullptr;
            call.GetArgumentValue(info, 0, v, st, obj);
            // Read the top entry only now: an argument's own calls grow and shrink the stack.
            info.Animator->ScriptHost().UserFunctionResults().back().ufValue = 2 * v;
        }
        // Greet leaves @Result unassigned.
    });
    TResult r = Eval(u"twice(1+2)+1"_qs);
    EXPECT_EQ(r.Kind, vtNumber);
    EXPECT_EQ(r.Value, 7);
    EXPECT_EQ(Eval(u"Twice(Twice(2))"_qs).Value, 8);
    r = Eval(u"Greet()"_qs);
    EXPECT_EQ(r.Kind, vtText);
    EXPECT_TRUE(r.Text.isEmpty());
    // A Sub has no result, an unknown function and FUNC2 find nothing.
    for (const char16_t* text : { u"Twice2(1)", u"Unknown(1)", u"FUNC2(1)" }) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(Eval(QString::fromUtf16(text)).Kind, vtNone);
    }
    EXPECT_EQ(runs, 4);
    EXPECT_TRUE(Scene.ScriptHost().UserFunctionResults().empty());
}

// A function whose body calls itself without end stops at the depth bound.
TEST_F(FormulaScene, EndlessRecursionStops)
{
    ASSERT_TRUE(Scene.ScriptHost().Procedures().AddProcedure(u"Function Again() : Number"_qs));
    std::unique_ptr<TFormula> body = ParseFormula(u"Again()+1"_qs);
    body->Prepare(&Scene);
    std::size_t deepest = 0;
    SetUserFunctionRunner([&](const TProccessInfo& info, TProcedureInfo&, const TToken&) {
        deepest = std::max(deepest, info.Animator->ScriptHost().UserFunctionResults().size());
        double v = 0;
        QString st;
        TDGObjBase* obj = nullptr;
        body->GetValue(const_cast<PProccessInfo>(&info), v, st, obj);
        info.Animator->ScriptHost().UserFunctionResults().back().ufValue = v;
    });
    const TResult r = Eval(u"Again()"_qs);
    // The formula's own run takes one level of the depth; the call past the bound gives nothing,
    // each level adds 1.
    const int levels = Scene.ScriptHost().RunState().Limits.MaxDepth - 1;
    EXPECT_EQ(r.Kind, vtNumber);
    EXPECT_EQ(r.Value, levels);
    EXPECT_EQ(deepest, std::size_t(levels));
    EXPECT_TRUE(Scene.ScriptHost().UserFunctionResults().empty());
    EXPECT_EQ(Scene.ScriptHost().RunState().Depth, 0);
}

// A list evaluated into clear outputs and into outputs the caller set gives one value and kind;
// what the result does not fill keeps the caller's.
TEST_F(FormulaScene, ClearAndPresetOutputsGiveTheSameResult)
{
    Vars.AddVar(u"$n"_qs, vtNumber, 3);
    Vars.AddVar(u"$s"_qs, vtText, 0, u"hi"_qs);
    Vars.AddVar(u"$o"_qs, vtObject, 0, {}, Ball);
    const char* texts[] = { "7", "\"abc\"", "$n", "$s", "$o", "Ball", "Ball.XPos", "$n+1", "$s+\"!\"", "(2+3)",
        "LEFT($s, 1)", "SUBSTR(\"abc\")", "$nosuch", "$o.XPos", "Ball+1" };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::unique_ptr<TFormula> f = ParseFormula(QString::fromUtf8(text));
        f->Prepare(&Scene);
        TResult clear;
        clear.Kind = GetFormulaValue(&Scene, nullptr, &Vars, f.get(), clear.Value, clear.Text, clear.Obj);
        TResult preset;
        preset.Text = u"keep"_qs;
        preset.Obj = Box;
        preset.Value = 9;
        preset.Kind = GetFormulaValue(&Scene, nullptr, &Vars, f.get(), preset.Value, preset.Text, preset.Obj);
        EXPECT_EQ(clear.Kind, preset.Kind);
        const bool number = clear.Kind == vtNumber || clear.Kind == vtDate || clear.Kind == vtLogical;
        const bool object = clear.Kind == vtObject;
        EXPECT_EQ(preset.Value, number || object ? clear.Value : 9);
        EXPECT_EQ(preset.Text, clear.Kind == vtText ? clear.Text : u"keep"_qs);
        EXPECT_EQ(preset.Obj, object ? clear.Obj : Box);
        if (!number && !object)
            EXPECT_EQ(clear.Value, 0);
        if (clear.Kind != vtText)
            EXPECT_TRUE(clear.Text.isEmpty());
        if (!object)
            EXPECT_EQ(clear.Obj, nullptr);
    }
}
