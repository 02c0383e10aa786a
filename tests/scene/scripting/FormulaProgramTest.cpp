// The compiled form of a formula: one program serves every evaluation, however they nest, and
// sizes past a small form's fields read whole.
#include "FormulaTestSupport.h"

#include "scene/model/Macro.h"

using formulatest::FormulaScene;
using formulatest::TResult;

namespace {

TResult EvalOnce(const TFormula& f, TDGScene* scene, TVariableList* vars)
{
    TResult r;
    r.Kind = GetFormulaValue(scene, nullptr, vars, &f, r.Value, r.Text, r.Obj);
    return r;
}

} // namespace

// A function's body evaluates the very formula that called it, with other variables: the outer
// evaluation goes on with its own values, as the program holds none of a run's.
TEST_F(FormulaScene, AFormulaEvaluatedInsideItselfKeepsEachRunsValues)
{
    ASSERT_TRUE(Scene.ScriptHost().Procedures().AddProcedure(u"Function Inner(x Number) : Number"_qs));
    Vars.AddVar(u"$n"_qs, vtNumber, 5);
    Vars.AddVar(u"$s"_qs, vtText, 0, u"out"_qs);
    TVariableList inner;
    inner.AddVar(u"$n"_qs, vtNumber, 100);
    inner.AddVar(u"$s"_qs, vtText, 0, u"in"_qs);
    std::unique_ptr<TFormula> f = ParseFormula(u"$n*2 + Inner($n+1) + LEN($s) + $n"_qs);
    f->Prepare(&Scene);
    int depth = 0;
    SetUserFunctionRunner([&](const TProccessInfo& info, TProcedureInfo&, const TToken& call) {
        double v = 0;
        QString st;
        TDGObjBase* obj = nullptr;
        call.GetArgumentValue(info, 0, v, st, obj);
        double result = v;
        // Only the first level evaluates the formula again; the one below gives its argument.
        if (++depth == 1)
            result += EvalOnce(*f, &Scene, &inner).Value;
        --depth;
        info.Animator->ScriptHost().UserFunctionResults().back().ufValue = result;
    });
    // Inside: 100*2 + 101 + 2 + 100 = 403. Outside: 10 + (6 + 403) + 3 + 5.
    EXPECT_EQ(EvalOnce(*f, &Scene, &Vars).Value, 427);
    // The other way round: 200 + (101 + 403) + 2 + 100.
    EXPECT_EQ(EvalOnce(*f, &Scene, &inner).Value, 806);
    EXPECT_EQ(EvalOnce(*f, &Scene, &Vars).Value, 427);
    EXPECT_TRUE(Log.isEmpty());
}

// Terms far past what a short counts, and the arguments of a call read through its token, in
// range and out of it.
TEST(FormulaProgram, LongFormulasAndCallsReadWhole)
{
    QString sum = u"1"_qs;
    for (int i = 1; i < 70000; ++i)
        sum += u"+1"_qs;
    std::unique_ptr<TFormula> f = ParseFormula(sum);
    EXPECT_EQ(EvalOnce(*f, nullptr, nullptr).Value, 70000);

    // Arguments past the few a call keeps in place, read through the call's token; one past the
    // last, or before the first, is nothing.
    f = ParseFormula(u"LEFT(\"abc\"+\"d\", 2*3:2, 3, 4, 5, 6, 7, 8, LEN(\"xy\"), (9))"_qs);
    const TToken* call = f->Items(0);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->ArgumentCount(), 10);
    TProccessInfo info {};
    const struct {
        int Index;
        std::uint8_t Kind;
        double Value;
        const char16_t* Text;
    } args[] = { { 0, vtText, 0, u"abcd" }, { 1, vtNumber, 3, u"" }, { 8, vtNumber, 2, u"" }, { 9, vtNumber, 9, u"" },
        { 10, vtNone, 0, u"" }, { -1, vtNone, 0, u"" } };
    for (const auto& a : args) {
        SCOPED_TRACE(a.Index);
        double v = 7;
        QString st = u"keep"_qs;
        TDGObjBase* obj = nullptr;
        EXPECT_EQ(call->GetArgumentValue(&info, a.Index, v, st, obj), a.Kind);
        EXPECT_EQ(v, a.Value);
        EXPECT_EQ(st, QString::fromUtf16(a.Text));
    }
}

// A named object's read follows the object, not the place it was bound at: moved in its list it
// is still found, and once freed another object in its place is not read.
TEST_F(FormulaScene, ANamedObjectIsFoundWhereverItMovesAndNotAfterItIsFreed)
{
    std::unique_ptr<TFormula> f = ParseFormula(u"Box.XPos"_qs);
    f->Prepare(&Scene);
    EXPECT_EQ(EvalOnce(*f, &Scene, &Vars).Value, 7);
    Scene.SendToBack(Box);
    ASSERT_EQ(Scene.GetObject(1), Ball);
    EXPECT_EQ(EvalOnce(*f, &Scene, &Vars).Value, 7);
    Scene.SendToBack(Ball);
    Scene.DeleteThis(Box);
    Scene.ApplyDeletions();
    TDGObjBase* other = Add(u"Other"_qs, 99, 0);
    ASSERT_EQ(Scene.GetObject(1), other);
    const TResult r = EvalOnce(*f, &Scene, &Vars);
    EXPECT_EQ(r.Kind, vtNumber);
    EXPECT_EQ(r.Value, 0);
}
