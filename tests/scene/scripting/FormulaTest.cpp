/*
 * Checks formulas from text to value without a scene, variables or an object. Eval parses a text,
 * prepares it and gathers the outputs, and the FormulaEval tests compare these with literals. Most
 * of the FormulaParse checks stop after parsing and look at the token list, where wrong grouping
 * shows before a value can hide it. Each test builds its own formulas, so no formula passes from
 * one test to another.
 */
#include "scene/scripting/Formula.h"

#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/model/PropNames.h"
#include "scene/model/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TResult {
    std::uint8_t Kind { 0 };
    double Value { 0 };
    QString Text;
    TDGObjBase* Obj { nullptr };
};

// The outputs start as 0, empty and null because GetFormulaValue fills those that fit the kind it
// returns and leaves the others as they were. Prepare comes before the evaluation and gets the
// same scene, which is null throughout this file.
TResult Eval(const QString& text, TDGScene* scene = nullptr, TDGObjBase* self = nullptr, TVariableList* vars = nullptr)
{
    std::unique_ptr<TFormula> f = ParseFormula(text);
    f->Prepare(scene);
    TResult r;
    r.Kind = GetFormulaValue(scene, self, vars, f.get(), r.Value, r.Text, r.Obj);
    return r;
}

// The kind is compared as well as the value, since a number alone can't tell them apart: "2>1" and
// "7%3" both give 1, the first as vtLogical, the second as vtNumber.
struct NumberCase {
    const char* Text;
    double Value;
    std::uint8_t Kind;
};

} // namespace

// The two levels of precedence, the operators and their kinds, without a scene.
TEST(FormulaEval, NumbersAndOperators)
{
    // Operators of one level run left to right: 8/2*2 is 4*2 = 8 and 2^3*2 is 8*2 = 16. A zero
    // divisor leaves the running value, so 10/0 stays 10. ":" divides to a whole number and cuts
    // toward zero, so -7:2 is -3. "=" and the comparisons with "=" in them allow a small
    // difference: 1 equals 1.0005 but not 1.01. "#" makes no such allowance, so 1#1.0005 holds
    // too.
    const NumberCase cases[] = {
        { "", 0, vtNumber },
        { "1+2*4", 9, vtNumber },
        { "1+(2+3)*4", 24, vtNumber },
        { "2^3*2", 16, vtNumber },
        { "8/2*2", 8, vtNumber },
        { "-5", -5, vtNumber },
        { "3--5", 8, vtNumber },
        { "3 - 1", 2, vtNumber },
        { "10/0", 10, vtNumber },
        { "7%3", 1, vtNumber },
        { "7:2", 3, vtNumber },
        { "-7:2", -3, vtNumber },
        { "2.5%2", 0, vtNumber },
        { "2^0", 1, vtNumber },
        { "2^3", 8, vtNumber },
        { "2^-1", 0, vtNumber },
        { "7%0", 7, vtNumber },
        { "7:0", 7, vtNumber },
        { "1=1.0005", 1, vtLogical },
        { "1#1.0005", 1, vtLogical },
        { "1=1.01", 0, vtLogical },
        { "2>1", 1, vtLogical },
        { "1>1.0005", 0, vtLogical },
        { "1>=1.0005", 1, vtLogical },
        { "1<=0.9995", 1, vtLogical },
        { "2<=1", 0, vtLogical },
        { "1<>2", 1, vtLogical }, // reads as 1<2
        { "2==2", 1, vtLogical },
        { "(2>1)&(3<4)", 1, vtLogical },
        { "6&3", 2, vtNumber },
        { "6|3", 7, vtNumber },
        { "6~3", 5, vtNumber },
        { "(1)!5", -6, vtNumber },
        { "2>1&0<2", 1, vtLogical }, // ((2>1)&0)<2, left to right
        { "1.5.7", 1.5, vtNumber },
        { "(1+2", 3, vtNumber },     // the missing bracket is supplied
        { "1+2)", 3, vtNumber },     // a stray one closes nothing
        { "\"abc\"=\"abc\"", 1, vtLogical },
        { "\"B\">\"A\"", 1, vtLogical },
        { "\"a\">\"B\"", 1, vtLogical },
        { "5+\"abc\"", 5, vtNumber },
        { "PROC(1)", 0, vtNumber },
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const TResult r = Eval(QString::fromUtf8(c.Text));
        EXPECT_EQ(r.Kind, c.Kind);
        EXPECT_DOUBLE_EQ(r.Value, c.Value);
    }
}

TEST(FormulaEval, TextsJoinAndKeepTheirSpaces)
{
    // The left operand decides the kind: a text drops the number added to it, just as 5+"abc" in
    // the table above stays the number 5.
    TResult r = Eval(u"\"abc\" + 5"_qs);
    EXPECT_EQ(r.Kind, vtText);
    EXPECT_EQ(r.Text, u"abc");
    // The spaces around "+" go, the one between the quotes stays.
    r = Eval(u"\"a b\" + \"c\""_qs);
    EXPECT_EQ(r.Text, u"a bc");
    // Characters before an opening quote stay at the front of the string.
    r = Eval(u"x\"y\""_qs);
    EXPECT_EQ(r.Kind, vtText);
    EXPECT_EQ(r.Text, u"xy");
    // An unclosed string is dropped with what follows it.
    r = Eval(u"1+\"abc"_qs);
    EXPECT_EQ(r.Kind, vtNumber);
    EXPECT_EQ(r.Value, 1);
}

TEST(FormulaParse, TokensOfTheSpecialForms)
{
    EXPECT_EQ(StripFormulaSpaces(u"My Name = \"a b\" "), u"MyName=\"a b\"");
    // Only the space character is taken out; a tab outside quotes stays.
    EXPECT_EQ(StripFormulaSpaces(u"a\tb"), u"a\tb");

    std::unique_ptr<TFormula> f = ParseFormula(u"a<=b"_qs);
    // An operator is kept on the token to its left, so a<=b makes two tokens and not three.
    ASSERT_EQ(f->Count(), 2);
    EXPECT_EQ(f->Items(0)->ttkType, tkName);
    EXPECT_EQ(f->Items(0)->ttkString, u"a");
    EXPECT_EQ(f->Items(0)->ttkOperator, foLessEqual);
    EXPECT_EQ(f->Items(1)->ttkString, u"b");

    f = ParseFormula(u"a<>b"_qs);
    ASSERT_EQ(f->Count(), 2);
    EXPECT_EQ(f->Items(0)->ttkOperator, foLess);

    f = ParseFormula(u"a-b"_qs);
    ASSERT_EQ(f->Count(), 2);
    // With an operand before it "-" is an operator, unlike the leading one in the next case.
    EXPECT_EQ(f->Items(0)->ttkOperator, foSub);

    // "-" in front of a name is part of the name.
    f = ParseFormula(u"-$x"_qs);
    ASSERT_EQ(f->Count(), 1);
    EXPECT_EQ(f->Items(0)->ttkString, u"-$x");

    f = ParseFormula(u"My Name"_qs);
    ASSERT_EQ(f->Count(), 1);
    EXPECT_EQ(f->Items(0)->ttkString, u"MyName");

    f = ParseFormula(u"now()"_qs);
    ASSERT_EQ(f->Count(), 1);
    EXPECT_EQ(f->Items(0)->ttkType, FunctionIdOfName(u"NOW"));
    ASSERT_TRUE(f->Items(0)->ttkChildExpr);
    // Empty brackets still make a child expression, so ArgumentCount and not the pointer tells
    // that nothing was passed.
    EXPECT_EQ(f->Items(0)->ArgumentCount(), 0);

    f = ParseFormula(u"LEFT($s,2)"_qs);
    ASSERT_EQ(f->Count(), 1);
    EXPECT_EQ(f->Items(0)->ttkType, FunctionIdOfName(u"left"));
    EXPECT_EQ(f->Items(0)->ArgumentCount(), 2);

    // A name not in the table is a script-declared function; with arguments 163.
    f = ParseFormula(u"Twice(3)+Zero( )"_qs);
    ASSERT_EQ(f->Count(), 2);
    EXPECT_EQ(f->Items(0)->ttkType, tkUserFunctionArgs);
    EXPECT_EQ(f->Items(0)->ttkFieldname, u"Twice");
    EXPECT_EQ(f->Items(0)->ttkOperator, foAdd);
    // The space in the brackets is stripped first, so this is a call without arguments.
    EXPECT_EQ(f->Items(1)->ttkType, tkUserFunction);
    // "2*(" calls a function named "2*".
    f = ParseFormula(u"2*(3+4)"_qs);
    ASSERT_EQ(f->Count(), 1);
    EXPECT_EQ(f->Items(0)->ttkFieldname, u"2*");

    // The ids are literals, so a renumbered table fails here. 162 is the answer for a name that
    // the table does not hold.
    EXPECT_EQ(FunctionIdOfName(u"INT"), 6);
    EXPECT_EQ(FunctionIdOfName(u"canaddtext"), 160);
    EXPECT_EQ(FunctionIdOfName(u"FUNC2"), 163);
    EXPECT_EQ(FunctionIdOfName(u"nosuch"), 162);
    EXPECT_EQ(FunctionNameOfId(6), u"INT");
    EXPECT_EQ(OperatorOfChar(u'#'), foNotEqual);
    EXPECT_EQ(OperatorOfChar(u'a'), foNone);
}

// Brackets past the limit refuse the formula whole (it gives 0, and is never read as another
// formula); up to the limit it is read. No operand is cut.
TEST(FormulaParse, DeepAndLongTextsStayBounded)
{
    // For n = 2 this gives "((1+1))", so n is the depth of the brackets.
    const auto nested = [](int n) { return QString(n, u'(') + u"1+1"_qs + QString(n, u')'); };
    EXPECT_EQ(Eval(nested(50)).Value, 2);
    // The bracket of the call makes the depth 1 + 49 = 50, which is still read.
    EXPECT_EQ(Eval(u"INT("_qs + nested(49) + u")"_qs).Value, 2);
    for (int n : { 51, 200 }) {
        const TResult r = Eval(nested(n));
        EXPECT_EQ(r.Kind, vtNumber);
        EXPECT_EQ(r.Value, 0);
        // A value of 0 could also come from a formula that was read, so the refusal is asked for
        // by itself.
        EXPECT_TRUE(ParseFormula(nested(n))->Refused());
    }
    std::unique_ptr<TFormula> f = ParseFormula(u"\""_qs + QString(2000, u'x') + u"\""_qs);
    ASSERT_EQ(f->Count(), 1);
    EXPECT_EQ(f->Items(0)->ttkString.size(), 2000);
    EXPECT_EQ(Eval(QString(3000, u'-')).Value, 0);
}
