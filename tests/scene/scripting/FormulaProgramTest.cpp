// The compiled form of a formula: one program serves every evaluation, however they nest, and
// sizes past a small form's fields read whole.
#include "FormulaTestSupport.h"

#include "scene/model/Macro.h"

#include <cmath>
#include <functional>
#include <random>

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

// Formulas of numbers and plain variables alone are worked out in doubles, and give what the
// general evaluator gives: the same quirks of kinds, the same value once a variable holds a text or
// is missing, and the caller's other outputs kept.
TEST_F(FormulaScene, NumberFormulasKeepEveryRuleOfTheGeneralEvaluator)
{
    Vars.AddVar(u"$a"_qs, vtNumber, 6);
    Vars.AddVar(u"$b"_qs, vtNumber, 4);
    Vars.AddVar(u"$z"_qs, vtNumber, 0);
    Vars.AddVar(u"$t"_qs, vtText, 0, u"txt"_qs);
    // Nested on the right, each level holds one more number while its bracket is worked out.
    QString deep = u"$a"_qs, deeper;
    for (int i = 0; i < 40; ++i) {
        deep = u"1+("_qs + deep + u")"_qs;
        if (i == 19)
            deeper = deep;
    }
    const struct {
        QString Text;
        std::uint8_t Kind;
        double Value;
    } cases[] = {
        { u"$a + $b * 2"_qs, vtNumber, 14 },
        { u"($a + $b) * 2 - $z"_qs, vtNumber, 20 },
        { u"$a > $b"_qs, vtLogical, 1 },
        // Operators join left to right outside the group of "*" and its kin.
        { u"$a = $b + 2"_qs, vtLogical, 2 },
        // A truth value is not added nor compared; the running value stays.
        { u"1 + ($a > $b)"_qs, vtNumber, 1 },
        { u"($a > $b) + 1"_qs, vtLogical, 2 },
        { u"$a = ($b > 1)"_qs, vtLogical, 6 },
        { u"$a - ($b > 1)"_qs, vtNumber, 5 },
        // Zero divisors leave the running value.
        { u"$a % $z + $a / $z"_qs, vtNumber, 12 },
        { u"2 ^ 10 + $a : 4 + 7 % 3"_qs, vtNumber, 1026 },
        // Equal within a thousandth, greater only past it.
        { u"$a = 6.0005"_qs, vtLogical, 1 },
        { u"$a > 5.9995"_qs, vtLogical, 0 },
        { deeper, vtNumber, 26 },
        { deep, vtNumber, 46 },
        // A variable holding a text: the general evaluator answers (the number still adds).
        { u"$t + $a"_qs, vtText, 6 },
        { u"LEN($t) + ($a * $b)"_qs, vtNumber, 27 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const TResult r = Eval(c.Text);
        EXPECT_EQ(r.Kind, c.Kind);
        EXPECT_DOUBLE_EQ(r.Value, c.Value);
        EXPECT_EQ(r.Obj, nullptr);
    }
    EXPECT_EQ(Eval(u"$t + $a"_qs).Text, u"txt"_qs);
    EXPECT_TRUE(Log.isEmpty());

    // One formula, its variable changing kind between runs, and a name no list holds: logged once.
    std::unique_ptr<TFormula> f = ParseFormula(u"$a * 2 + $gone"_qs);
    f->Prepare(&Scene);
    EXPECT_EQ(EvalOnce(*f, &Scene, &Vars).Value, 12);
    ASSERT_EQ(Log.size(), 1);
    EXPECT_TRUE(Log[0].contains(u"Variable not found: $gone"_qs));
    Vars.GetVar(u"$a"_qs)->VarType = vtText;
    Vars.GetVar(u"$a"_qs)->StValue = u"x"_qs;
    EXPECT_EQ(EvalOnce(*f, &Scene, &Vars).Kind, vtText);
    Vars.GetVar(u"$a"_qs)->VarType = vtNumber;
    EXPECT_EQ(EvalOnce(*f, &Scene, &Vars).Value, 12);

    // Outputs given full: the number is set, the caller's text and object stay.
    f = ParseFormula(u"$a * 2 + $b"_qs);
    f->Prepare(&Scene);
    double v = 5;
    QString st = u"keep"_qs;
    TDGObjBase* obj = Ball;
    EXPECT_EQ(GetFormulaValue(&Scene, nullptr, &Vars, f.get(), v, st, obj), vtNumber);
    EXPECT_EQ(v, 16);
    EXPECT_EQ(st, u"keep"_qs);
    EXPECT_EQ(obj, Ball);
}

// Random formulas of numbers, variables and brackets, once with every variable a number (worked
// out in doubles) and once with $d a date, which only the general evaluator reads (as 0, a date
// variable's number is not read): the same value, and the same kind but for the date a list
// starts with; and the same log.
TEST_F(FormulaScene, NumberFormulasAgreeWithTheGeneralEvaluatorOnRandomFormulas)
{
    TVariableList dated;
    for (TVariableList* list : { &Vars, &dated }) {
        list->AddVar(u"$a"_qs, vtNumber, 6);
        list->AddVar(u"$b"_qs, vtNumber, -2.5);
        list->AddVar(u"$d"_qs, list == &dated ? vtDate : vtNumber, list == &dated ? 3 : 0);
    }
    std::mt19937 random(86);
    const auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
    const QString operands[] = { u"$a"_qs, u"$b"_qs, u"$d"_qs, u"0"_qs, u"1"_qs, u"2.5"_qs, u"1024"_qs, u"3.0004"_qs };
    const QString operators = u"+-*/%:^&|!~><=#"_qs;
    std::function<QString(int)> formula = [&](int depth) {
        QString t;
        const int terms = 1 + pick(4);
        for (int i = 0; i < terms; ++i) {
            if (i > 0)
                t += operators[pick(int(operators.size()))];
            t += depth < 4 && pick(4) == 0 ? u"("_qs + formula(depth + 1) + u")"_qs : operands[pick(8)];
        }
        return t;
    };
    for (int n = 0; n < 3000; ++n) {
        const QString text = formula(0);
        SCOPED_TRACE(text.toStdString());
        std::unique_ptr<TFormula> f = ParseFormula(text);
        f->Prepare(&Scene);
        Log.clear();
        const TResult fast = EvalOnce(*f, &Scene, &Vars);
        const QStringList fastLog = Log;
        Log.clear();
        const TResult general = EvalOnce(*f, &Scene, &dated);
        // Both log alike ("!" is part of a name, which no list holds).
        EXPECT_EQ(fastLog, Log);
        if (std::isnan(fast.Value))
            EXPECT_TRUE(std::isnan(general.Value));
        else
            EXPECT_EQ(fast.Value, general.Value);
        EXPECT_EQ(fast.Kind, general.Kind == vtDate ? std::uint8_t(vtNumber) : general.Kind);
        if (HasFailure())
            break;
    }
}
