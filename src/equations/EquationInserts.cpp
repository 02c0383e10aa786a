/*
 * Holds a constant table with one line per insertable kind: a maker function, the text runs its
 * rows start with, and where typing goes next. FindInsertion picks the line for a code; its Make
 * builds the element from a TInsertParams, and RunShown and RunText then decide each row's text
 * from the same parameters. A maker and the run conditions on its table line read the same
 * parameter bytes, so the two have to be changed together.
 */
#include "equations/EquationInserts.h"

#include "equations/EQAccents.h"
#include "equations/EQArrows.h"
#include "equations/EQFences.h"
#include "equations/EQFractions.h"
#include "equations/EQSimpleItems.h"
#include "equations/EQSymbolChar.h"

#include <algorithm>
#include <iterator>

namespace {

using P = const TInsertParams&;
using TMade = std::unique_ptr<TEquationItem>;

// Takes the parameters only to match the Make pointer type; the element keeps its constructor's
// settings.
template <typename T>
TMade Plain(P)
{
    return std::make_unique<T>();
}

// An element with one setting, the first parameter: a style, a text style or a character code.
template <typename T, auto Setter>
TMade WithPara1(P p)
{
    // Setter is a template argument, so each use is a plain function whose address fits the table.
    // Para1 is passed on without a range check.
    auto e = std::make_unique<T>();
    (e.get()->*Setter)(p.Para1);
    return e;
}

// Para1 above 0 selects style 1 and, through the table, also fills row 1 with "3".
TMade Root(P p)
{
    auto e = std::make_unique<TEQSquareRoot>();
    if (p.Para1 > 0)
        e->SetStyle(1);
    return e;
}

// One flag governs both limits: with Para1 = 1 the table starts rows 1 and 2 with "b" and "a";
// with 0 only row 0 gets a run.
TMade Integral(P p)
{
    auto e = std::make_unique<TEQIntegral>();
    if (p.Para1 != 0)
        e->SetStyle(1);
    return e;
}

TMade BigOperator(P p)
{
    auto e = std::make_unique<TEQTripleExpression>();
    // The sign is read from the parameters, not from the table line, so the line's CharCode (229
    // for ikSum) must be copied into them before Make is called.
    e->SetCharCode(p.CharCode);
    e->SetHasSuper(p.Para1 != 0);
    e->SetHasSub(p.Para2 != 0);
    return e;
}


// Para1 is taken by the fence style, so the script flags move up to Para2 and Para3.
TMade Fence(P p)
{
    auto e = std::make_unique<TEQFence>();
    e->SetFenceStyle(p.Para1);
    e->SetHasSuper(p.Para2 != 0);
    e->SetHasSub(p.Para3 != 0);
    return e;
}

// Bars, the evaluation bar and the operator with limits: superscript Para1, subscript Para2.
template <typename T>
std::unique_ptr<T> Wrap(P p)
{
    // The concrete type is returned so that Bars and MinMax can call setters of their own before
    // the pointer becomes a TEquationItem.
    auto e = std::make_unique<T>();
    e->SetHasSuper(p.Para1 != 0);
    e->SetHasSub(p.Para2 != 0);
    return e;
}

// Converts Wrap's result to the base pointer; a function returning unique_ptr<T> would not match
// the type of Make.
template <typename T>
TMade Scripts(P p)
{
    return Wrap<T>(p);
}

TMade Bars(P p)
{
    auto e = Wrap<TEQAbsolute>(p);
    e->SetNumClass(p.Para3);
    return e;
}

TMade MinMax(P p)
{
    auto e = Wrap<TEQMinMax>(p);
    e->SetAlign(p.Para3);
    return e;
}

// Para1 also drives the label run: 0 or 1 gives none, 2 an empty one, 3 gives "pt".
template <typename T>
TMade Arrow(P p)
{
    auto e = std::make_unique<T>();
    e->SetTextStyle(p.Para1);
    e->SetArrowStyle(p.Para2);
    return e;
}

TMade MultiIntegral(P p)
{
    auto e = std::make_unique<TEQMultiIntegral>();
    // Para1 is the level count here, which is why this kind's runs test Para2 and Para3.
    e->SetLevelCount(p.Para1);
    e->SetHasSuper(p.Para2 != 0);
    e->SetHasSub(p.Para3 != 0);
    return e;
}


TMade ValueBars(P p)
{
    auto e = std::make_unique<TEQSimpleValueEx>();
    // The editor offers one to ten bars.
    e->SetStyle(std::clamp<int>(p.Para1, 1, 10));
    // Passed as a value, not reduced to a flag, while the table's "2" run appears for any value
    // but 0.
    e->SetSuperscript(p.Para2);
    return e;
}

TMade Vector(P p)
{
    auto e = std::make_unique<TEQSimpleVectorEx>();
    // Arrow styles 1 to 3; 0 is the plain arrow.
    e->SetStyle(p.Para1 == 0 ? 1 : std::min<int>(p.Para1, 3));
    // The style above maps 0 and 1 to 1, keeps 2, and cuts 7 to 3; Para2 goes through unchanged.
    e->SetSuper(p.Para2);
    return e;
}


// A placeholder to type into, a run with a text, and a run in a row that shows on a condition.
constexpr TInsertRun Typed { TRunWhen::Always };
// The view does not own its characters; string literals live as long as the program, so the
// table's views stay valid.
constexpr TInsertRun Text(std::u16string_view text) { return { TRunWhen::Always, text }; }
constexpr TInsertRun When(TRunWhen when, std::u16string_view text) { return { when, text }; }

using enum TRunWhen;
using enum TInsertEdit;

// One line a code, in code order.
constexpr TInsertion Insertions[] = {
    { ikRun, &Plain<TEQSimpleExpression>, 0, {}, Self },
    { ikFraction, &Plain<TEQFraction>, 0, { Typed, Text(u"2") }, Row0 },
    { ikRoot, &Root, 0, { Typed, When(Para1, u"3") }, Row0 },
    { ikIntegral, &Integral, 0, { Typed, When(Para1, u"b"), When(Para1, u"a") }, Row0 },
    { ikSum, &BigOperator, 229, { Typed, When(Para1, u"2"), When(Para2, u"1") }, Row0 },
    { ikProduct, &BigOperator, 213, { Typed, When(Para1, u"2"), When(Para2, u"1") }, Row0 },
    { ikUnion, &BigOperator, 200, { Typed, When(Para1, u"2"), When(Para2, u"1") }, Row0 },
    { ikSuperscript, &Plain<TEQSimpleSuperscript>, 0, { Typed }, Row0 },
    { ikSubscript, &Plain<TEQSimpleSubscript>, 0, { Typed }, Row0 },
    { ikSymbol, &WithPara1<TEQSymbolChar, &TEQSymbolChar::SetCharCode>, 0, {}, None },
    // The fence's script rows are filled whether or not they show.
    { ikFence, &Fence, 0, { Typed, Text(u"a"), Text(u"b") }, Row0 },
    { ikBars, &Bars, 0, { Typed, When(Para1, u"b"), When(Para2, u"a") }, Row0 },
    { ikMixed, &Plain<TEQFractionEx>, 0, { Text(u"1"), Text(u"2"), Typed }, Row2 },
    { ikIntersection, &BigOperator, 199, { Typed, When(Para1, u"2"), When(Para2, u"1") }, Row0 },
    { ikArrow, &Arrow<TEQArrow>, 0, { Typed, When(Label, u"pt") }, ByTextStyle },
    { ikStyledArrow, &WithPara1<TEQSpecialArrow, &TEQSpecialArrow::SetStyle>, 0, {}, None },
    { ikEvaluation, &Scripts<TEQRightIntegral>, 0, { Typed, When(Para1, u"b"), When(Para2, u"a") }, Row0 },
    { ikMultiIntegral, &MultiIntegral, 0, { Typed, When(Para2, u"D"), When(Para3, u"D") }, Row0 },
    { ikMinMax, &MinMax, 0, { Typed, When(Para1, u"b"), When(Para2, u"a") }, Row0 },
    { ikBrace, &WithPara1<TEQHorzBracket, &TEQHorzBracket::SetTextStyle>, 0, { Typed, When(Label, u"n") }, ByTextStyle },
    { ikSign, &WithPara1<TEQSign, &TEQSign::SetStyle>, 0, {}, None },
    { ikValueBars, &ValueBars, 0, { Typed, When(Para2, u"2") }, Row0 },
    { ikVector, &Vector, 0, { Typed, When(Para2, u"2") }, Row0 },
    { ikAngle, &Plain<TEQSimpleAngleEx>, 0, { Typed }, Row0 },
    { ikRectangle, &WithPara1<TEQSimpleRect, &TEQSimpleRect::SetStyle>, 0, { Text(u" ") }, Row0 },
    { ikArrowEx, &Arrow<TEQArrowEx>, 0, { Typed, When(Label, u"pt") }, ByTextStyle },
    { ikArc, &WithPara1<TEQSimpleArcEx, &TEQSimpleArcEx::SetStyle>, 0, { Typed }, Row0 },
};

} // namespace

const TInsertion* FindInsertion(std::uint8_t AKind)
{
    // The binary search needs the table in ascending Kind order; a line out of place could go
    // unfound without any compile error.
    const auto it = std::lower_bound(std::begin(Insertions), std::end(Insertions), AKind,
        [](const TInsertion& i, std::uint8_t kind) { return i.Kind < kind; });
    // Code 13 stops at the line for 17 and gives null; code 48 reaches the end, which is tested
    // before the line is read. The result points into the constant table and must not be freed.
    return it != std::end(Insertions) && it->Kind == AKind ? it : nullptr;
}

bool RunShown(const TInsertRun& ARun, const TInsertParams& AParams)
{
    switch (ARun.When) {
    case TRunWhen::Never:
        return false;
    case TRunWhen::Always:
        return true;
    case TRunWhen::Para1:
        return AParams.Para1 != 0;
    case TRunWhen::Para2:
        return AParams.Para2 != 0;
    case TRunWhen::Para3:
        return AParams.Para3 != 0;
    case TRunWhen::Label:
        return AParams.Para1 >= 2;
    }
    // Reached only by a value outside the enumerators, which counts as not shown.
    return false;
}

// Does not test whether the run shows, so RunShown has to be asked first. For a label, style 2
// replaces "pt" with an empty text and style 3 keeps it.
std::u16string_view RunText(const TInsertRun& ARun, const TInsertParams& AParams)
{
    return ARun.When == TRunWhen::Label && AParams.Para1 == 2 ? std::u16string_view() : ARun.Text;
}
