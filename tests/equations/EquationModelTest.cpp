// The equation editing model: insertion by kind code, the caret and its keys, clicks and the
// selection, deleting, Enter, colours, and the events through which the host's edit box follows.
#include "EquationTestSupport.h"

#include "equations/EQAccents.h"
#include "equations/EQArrows.h"
#include "equations/EQFences.h"
#include "equations/EQFractions.h"
#include "equations/EquationModel.h"
#include "equations/EquationTree.h"
#include "platform/VirtualKeys.h"

#include <functional>

using eq_test::TEquationFixture;
using eq_test::TextRun;

namespace {

// The rows of an element as text: each row's elements by their text ("_" for an empty run, "#"
// for an element that is not a text run), rows separated by "|".
QString Rows(const TEquationItem& e)
{
    QStringList rows;
    for (int i = 0; i < e.Count(); ++i) {
        QStringList items;
        const TEquation& row = *e.Items(i);
        for (int j = 0; j < row.Count(); ++j) {
            const TEquationItem& x = *row.Items(j);
            // An element that is no text run shows as "#", whatever rows it has. A row without
            // elements joins to nothing, so "_|" is a row with an empty run followed by an empty
            // row, while "_|_" has an empty run in both.
            items << (x.ItemStyle() != 1 ? QStringLiteral("#") : x.GetExpression().isEmpty() ? QStringLiteral("_") : x.GetExpression());
        }
        rows << items.join(u',');
    }
    return rows.join(u'|');
}

// What the model told its host, in order.
struct THost {
    // The callbacks keep a pointer to this object, so it has to stay in place while the model is
    // in use. Events sent before it is built are not logged; the tests build it after their setup
    // so that the log holds only what the step under test causes.
    explicit THost(TEquationModel& m)
    {
        m.OnChanged = [this](TEquationModel*) { Log << QStringLiteral("changed"); };
        m.OnRepaint = [this](TEquationModel*) { Log << QStringLiteral("repaint"); };
        m.OnHideEditBox = [this](TEquationModel*) {
            Log << QStringLiteral("hide");
            // Only Shown is cleared; ShownRect keeps the place of the last show.
            Shown = nullptr;
        };
        m.OnSetEditText = [this](TEquationModel*, const QString& t) { Log << QStringLiteral("text:") + t; };
        m.OnSetEditPos = [this](TEquationModel*, const QRectF& r, TEquationItem* item) {
            Log << QStringLiteral("show");
            Shown = item;
            ShownRect = r;
        };
    }
    // Compares whole entries, not beginnings: "text:" is found only if the model sent an empty
    // text, and "text:2" only if it sent exactly "2".
    bool Has(const QString& entry) const { return Log.contains(entry); }

    QStringList Log;
    TEquationItem* Shown { nullptr };
    QRectF ShownRect;
};

} // namespace

// gtest builds a new fixture object for each test, so FModel starts out empty every time. Keys and
// insertions work on the tree without a layout; tests that click or compare positions call Layout
// first, because rectangles come from there.
class EquationModel : public TEquationFixture {
protected:
    // The root row holding one run "a" with the caret after it.
    void StartWithA()
    {
        // Inserting a text run makes it the current element, and that is where EditTextChanged
        // writes. The order of the two calls matters.
        FModel.AddItem(1);
        FModel.EditTextChanged(QStringLiteral("a"));
    }
    void Layout()
    {
        // The base point is given before Invalidate so that the layout starts from it. Elements
        // added later have no usable rectangles until this is called again.
        FModel.SetBasePoint(QPointF(16, 50));
        FModel.Invalidate(*FCanvas);
    }

    std::unique_ptr<TDibCanvas> FCanvas = canvas_test::FixedCanvas(600, 200, 2);
    TEquationModel FModel;
};

// Runs a table of insertions, each one twice on a new model holding the run "a": once with the
// caret behind it and once in front. Afterwards it compares the new element, the caret, the
// current row and element, and the host's log with the table. The last part tries a kind code that
// no element has.
TEST_F(EquationModel, EveryKindInsertsItsElementWithItsPlaceholders)
{
    using TCheck = std::function<void(TEquationItem&)>;
    struct Case {
        const char* Name;
        // The arguments of AddItem, narrowed to std::uint8_t at the call, so they must lie within
        // 0 to 255. Their meaning depends on the kind.
        int Kind, P1, P2, P3;
        // The ItemStyle expected of the new element. It need not equal Kind: kinds 5, 6, 7 and 23
        // all give 18 and are told apart by their CharCode.
        int Code;
        const char* Rows;
        // The row of the new element whose run becomes current; -1 the new element itself, -2
        // the current element stays.
        int RunRow;
        // Whether the current row becomes the one holding the run. Otherwise the root row stays
        // current, even if the current element is a run inside the new element, as for the arrow
        // without texts.
        bool RowMoves;
        // Whether the edit box is left open on the run when AddItem returns.
        bool Edits;
        // Looks at what is special to one class. The checks use static_cast, which verifies
        // nothing, so the class named there must be the one that the kind creates.
        TCheck Check {};
    };
    // Read "sum" as: AddItem(5, 1, 1, 0) gives style 18 with an empty main row, "2" in the upper
    // and "1" in the lower limit, and the caret's run is the one in row 0. "product" has 0 as its
    // first parameter, so its upper row is empty. Styles out of range are brought to the nearest
    // bound: bars 0 becomes 1 and 40 becomes 10, vector 0 becomes 1 and 7 becomes 3.
    const Case cases[] = {
        { "text run", 1, 0, 0, 0, 1, "", -1, false, true },
        { "fraction", 2, 0, 0, 0, 2, "_|2", 0, true, true },
        { "square root", 3, 0, 0, 0, 3, "_|", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQSquareRoot&>(e).Style(), 0); } },
        { "root with index", 3, 2, 0, 0, 3, "_|3", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQSquareRoot&>(e).Style(), 1); } },
        { "integral", 4, 0, 0, 0, 4, "_||", 0, true, true,
            [](TEquationItem& e) { EXPECT_FALSE(static_cast<TEQIntegral&>(e).HasSuper()); } },
        { "integral with limits", 4, 5, 0, 0, 4, "_|b|a", 0, true, true,
            [](TEquationItem& e) {
                EXPECT_EQ(static_cast<TEQIntegral&>(e).Style(), 1);
                EXPECT_TRUE(static_cast<TEQIntegral&>(e).HasSub());
            } },
        { "sum", 5, 1, 1, 0, 18, "_|2|1", 0, true, true,
            [](TEquationItem& e) {
                auto& t = static_cast<TEQTripleExpression&>(e);
                EXPECT_EQ(t.CharCode(), 229);
                EXPECT_TRUE(t.HasSuper() && t.HasSub());
            } },
        { "product", 6, 0, 1, 0, 18, "_||1", 0, true, true,
            [](TEquationItem& e) {
                auto& t = static_cast<TEQTripleExpression&>(e);
                EXPECT_EQ(t.CharCode(), 213);
                EXPECT_FALSE(t.HasSuper());
            } },
        { "union", 7, 0, 0, 0, 18, "_||", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQTripleExpression&>(e).CharCode(), 200); } },
        { "intersection", 23, 0, 0, 0, 18, "_||", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQTripleExpression&>(e).CharCode(), 199); } },
        { "superscript", 8, 0, 0, 0, 8, "_", 0, true, true },
        { "subscript", 9, 0, 0, 0, 9, "_", 0, true, true },
        { "symbol", 10, 180, 0, 0, 10, "", -2, false, false,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQSymbolChar&>(e).CharCode(), 180); } },
        { "fence", 11, 4, 1, 0, 11, "_|a|b", 0, true, true,
            [](TEquationItem& e) {
                auto& f = static_cast<TEQFence&>(e);
                EXPECT_EQ(f.FenceStyle(), 4);
                EXPECT_TRUE(f.HasSuper());
                // The lower row holds its "b" all the same: for a fence the flag, not the row's
                // content, tells whether the script is on.
                EXPECT_FALSE(f.HasSub());
            } },
        { "norm", 12, 1, 0, 2, 12, "_|b|", 0, true, true,
            [](TEquationItem& e) {
                // The parameters are ordered differently from the fence's: the first is the upper
                // script, the second the lower one, the third the NumClass. Here a script that is
                // off leaves its row empty.
                auto& a = static_cast<TEQAbsolute&>(e);
                EXPECT_EQ(a.NumClass(), 2);
                EXPECT_TRUE(a.HasSuper());
                EXPECT_FALSE(a.HasSub());
            } },
        { "mixed number", 17, 0, 0, 0, 17, "1|2|_", 2, true, true },
        { "arrow, no texts", 24, 0, 1, 0, 24, "_|", 0, false, false },
        { "arrow, text above", 24, 1, 2, 0, 24, "_|", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQArrow&>(e).ArrowStyle(), 2); } },
        { "arrow, text below", 24, 2, 1, 0, 24, "_|_", 1, true, true },
        { "arrow, both texts", 24, 3, 3, 0, 24, "_|pt", 0, true, true },
        { "arrow with a tail bar", 45, 3, 1, 0, 45, "_|pt", 0, true, true },
        { "special arrow", 25, 3, 0, 0, 25, "", -2, false, false,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQSpecialArrow&>(e).Style(), 3); } },
        { "evaluation bar", 27, 1, 1, 0, 27, "_|b|a", 0, true, true },
        { "double integral", 32, 2, 0, 1, 32, "_||D", 0, true, true,
            [](TEquationItem& e) {
                // The first parameter is the number of levels, and the next two turn the upper and
                // lower limit on, so 2, 0, 1 gives two levels with only the lower row filled.
                auto& m = static_cast<TEQMultiIntegral&>(e);
                EXPECT_EQ(m.LevelCount(), 2);
                EXPECT_FALSE(m.HasSuper());
                EXPECT_TRUE(m.HasSub());
            } },
        { "min/max", 35, 0, 1, 2, 35, "_||a", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQMinMax&>(e).Align(), 2); } },
        { "brace, label", 36, 3, 0, 0, 36, "_|n", 0, true, true },
        { "brace, empty label", 36, 2, 0, 0, 36, "_|_", 1, true, true },
        { "brace, no label", 36, 1, 0, 0, 36, "_|", 0, true, true },
        { "sign", 37, 4, 0, 0, 37, "", -2, false, false },
        { "bars, none asked", 38, 0, 1, 0, 38, "_|2", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQSimpleValueEx&>(e).Style(), 1); } },
        { "bars, too many", 38, 40, 0, 0, 38, "_|", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQSimpleValueEx&>(e).Style(), 10); } },
        { "vector, style 0", 39, 0, 0, 0, 39, "_|", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQSimpleVectorEx&>(e).Style(), 1); } },
        { "vector, style 7", 39, 7, 1, 0, 39, "_|2", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQSimpleVectorEx&>(e).Style(), 3); } },
        { "hat", 43, 0, 0, 0, 43, "_", 0, true, true },
        { "box", 44, 1, 0, 0, 44, " ", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQSimpleRect&>(e).Style(), 1); } },
        { "arc", 47, 1, 0, 0, 47, "_", 0, true, true,
            [](TEquationItem& e) { EXPECT_EQ(static_cast<TEQSimpleArcEx&>(e).Style(), 1); } },
    };
    for (const Case& c : cases) {
        for (bool atEnd : { true, false }) {
            SCOPED_TRACE(std::string(c.Name) + (atEnd ? ", at the end" : ", in the middle"));
            TEquationModel model;
            model.AddItem(1);
            model.EditTextChanged(QStringLiteral("a"));
            // Set before the insertion, and different from the 0 an element has by default, so the
            // colour checks below can only pass if the new element took it over.
            model.SetSymbolColor(0x0000FF);
            if (!atEnd)
                model.KeyDownProcess(vkHome, {});
            // Taken after Home and before the insertion, as the element that must still be current
            // in the cases marked -2.
            TEquationItem* const before = model.CurrentItem();
            THost host(model);
            TEquationItem* item = model.AddItem(std::uint8_t(c.Kind), std::uint8_t(c.P1), std::uint8_t(c.P2), std::uint8_t(c.P3));
            // The checks below use the element, so the test cannot go on without it.
            ASSERT_NE(item, nullptr);
            TEquation& root = *model.Equation();
            // At the end the caret moves past the new element; in the middle it keeps its index.
            ASSERT_EQ(root.Count(), 2);
            EXPECT_EQ(root.IndexOf(item), atEnd ? 1 : 0);
            // This holds even where the current row has moved into the new element: right after an
            // insertion CaretPos is still the index in the root row. Tests that go on with keys
            // press Home or End first, which places the caret within the inner row.
            EXPECT_EQ(model.CaretPos(), atEnd ? 2 : 0);
            EXPECT_EQ(item->ItemStyle(), c.Code);
            EXPECT_EQ(Rows(*item), QString::fromLatin1(c.Rows));
            // The new element takes the current colours, with its rows.
            EXPECT_EQ(item->Color(), 0x0000FFu);
            // Symbols and signs have no rows, and a row may be without elements, so both are
            // checked before the first run is reached.
            if (item->Count() > 0 && item->Items(0)->Count() > 0) {
                EXPECT_EQ(item->Items(0)->Items(0)->Color(), 0x0000FFu);
            }
            // Turns RunRow into the element expected: the new one itself for -1, the first element
            // of the given row from 0 up, and the earlier current element for -2.
            TEquationItem* run = c.RunRow == -1 ? item : c.RunRow >= 0 ? item->Items(c.RunRow)->Items(0) : before;
            EXPECT_EQ(model.CurrentItem(), run);
            EXPECT_EQ(model.CurrentRow(), c.RowMoves ? run->ParentObj() : &root);
            EXPECT_EQ(host.Shown, c.Edits ? run : nullptr);
            // The arrow without texts sends its run's text although the box stays closed, hence
            // the second condition. The box element is expected to send an empty text too, though
            // its run holds a space.
            EXPECT_EQ(host.Has(QStringLiteral("text:")), c.Edits || c.RunRow == 0);
            EXPECT_TRUE(host.Has(QStringLiteral("changed")));
            // Cases without a check leave the function empty, and calling an empty std::function
            // throws.
            if (c.Check)
                c.Check(*item);
        }
    }
    THost host(FModel);
    // An unknown kind returns null before anything happens: no element is added, and the host
    // hears nothing, not even "changed".
    EXPECT_EQ(FModel.AddItem(99), nullptr);
    EXPECT_EQ(FModel.Equation()->Count(), 0);
    EXPECT_TRUE(host.Log.isEmpty());
}

TEST_F(EquationModel, TheEditBoxFillsTheCurrentRunAndAnEmptyOneGivesTwoSpaces)
{
    THost host(FModel);
    TEquationItem* fraction = FModel.AddItem(2);
    Layout();
    // Asks for the edit box again after the layout, so that ShownRect comes from the laid out run
    // and not from the moment of insertion.
    FModel.UpdateCurrentEdit();
    // An empty run is narrower than the edit box may be.
    EXPECT_EQ(host.ShownRect.width(), 20);
    FModel.EditTextChanged(QStringLiteral("x-1"));
    // A typed hyphen is stored as an en dash, U+2013, so the run's text differs from what the edit
    // box holds.
    EXPECT_EQ(fraction->Items(0)->Items(0)->GetExpression(), QString::fromUtf16(u"x\u20131"));
    FModel.EditTextChanged({});
    EXPECT_EQ(fraction->Items(0)->Items(0)->GetExpression(), QStringLiteral("  "));
}

TEST_F(EquationModel, UpAndDownWrapOverAnElementsRows)
{
    TEquationItem* fraction = FModel.AddItem(2);
    Layout();
    TEquation* numerator = fraction->Items(0);
    TEquation* denominator = fraction->Items(1);
    ASSERT_EQ(FModel.CurrentRow(), numerator);
    FModel.KeyDownProcess(vkDown, {});
    EXPECT_EQ(FModel.CurrentRow(), denominator);
    EXPECT_EQ(FModel.CurrentItem(), denominator->Items(0));
    EXPECT_EQ(FModel.CaretPos(), 0);
    // With two rows, down from row 1 wraps to row 0, and up from row 0 wraps to row 1.
    FModel.KeyDownProcess(vkDown, {});
    EXPECT_EQ(FModel.CurrentRow(), numerator);
    FModel.KeyDownProcess(vkUp, {});
    EXPECT_EQ(FModel.CurrentRow(), denominator);

    // Into a row whose first element has rows of its own, down to its first text run.
    TEquationModel m;
    // Both scripts are on, which gives three rows to move over. This model is never laid out; the
    // moves below do not need positions.
    TEquationItem* fence = m.AddItem(11, 1, 1, 1);
    // Puts the caret in front of the placeholder in the fence's main row, so the fraction inserted
    // next becomes that row's first element.
    m.KeyDownProcess(vkHome, {});
    TEquationItem* inner = m.AddItem(2);
    ASSERT_EQ(fence->Items(0)->IndexOf(inner), 0);
    // Marks the inner numerator's run, so that the last check can recognise it.
    inner->Items(0)->Items(0)->SetExpression(QStringLiteral("p"));
    m.KeyDownProcess(vkHome, {});
    // At the start of the inner numerator, left leaves the fraction for the row that holds it, the
    // fence's main row.
    m.KeyDownProcess(vkLeft, {});
    ASSERT_EQ(m.CurrentRow(), fence->Items(0));
    m.KeyDownProcess(vkUp, {});
    EXPECT_EQ(m.CurrentRow(), fence->Items(2));
    // Wraps from row 2 to row 0. That row starts with the fraction, which is no text run, so the
    // move goes on into the numerator.
    m.KeyDownProcess(vkDown, {});
    EXPECT_EQ(m.CurrentRow(), inner->Items(0));
    EXPECT_EQ(m.CurrentItem()->GetExpression(), QStringLiteral("p"));
}

TEST_F(EquationModel, LeftAtTheStartOfANumeratorLeavesTheFractionAndRightAtItsEndGoesPastIt)
{
    StartWithA();
    TEquationItem* fraction = FModel.AddItem(2);
    Layout();
    // The insertion left the caret at 2, counted in the root row; Home makes it 0 in the
    // numerator, from where left steps out.
    FModel.KeyDownProcess(vkHome, {});
    FModel.KeyDownProcess(vkLeft, {});
    EXPECT_EQ(FModel.CurrentRow(), FModel.Equation());
    EXPECT_EQ(FModel.CurrentItem(), fraction);
    // The caret stands at the fraction's own index, before it, and therefore at the right edge of
    // the "a".
    EXPECT_EQ(FModel.CaretPos(), 1);
    EXPECT_FLOAT_EQ(FModel.CaretLocation().x(), FModel.Equation()->Items(0)->Rect().right());

    // The root row has no rows to go up or down to, nor anything left of its start.
    FModel.KeyDownProcess(vkDown, {});
    ASSERT_EQ(FModel.CurrentRow(), FModel.Equation());
    FModel.KeyDownProcess(vkRight, {});
    EXPECT_EQ(FModel.CaretPos(), 2);
    FModel.KeyDownProcess(vkLeft, {});
    FModel.KeyDownProcess(vkLeft, {});
    // From 2 the first two presses lead to 1 and 0; the third finds nothing further left and
    // changes nothing.
    FModel.KeyDownProcess(vkLeft, {});
    EXPECT_EQ(FModel.CaretPos(), 0);
    FModel.KeyDownProcess(vkEnd, {});
    // Also shows that the caret was still in the root row: in the numerator, with its single run,
    // End would give 1.
    EXPECT_EQ(FModel.CaretPos(), 2);
    EXPECT_FLOAT_EQ(FModel.CaretLocation().x(), fraction->Rect().right());
    EXPECT_FLOAT_EQ(FModel.CaretHeight(), FModel.Equation()->BoundsRect().height() + 4);

    // Right at the end of a numerator stands just after the fraction.
    TEquationModel m;
    m.AddItem(2);
    m.KeyDownProcess(vkEnd, {});
    m.KeyDownProcess(vkRight, {});
    EXPECT_EQ(m.CurrentRow(), m.Equation());
    // The fraction has index 0, so the place after it is 1. Nothing follows there, which is why no
    // element is current, unlike leaving to the left, where the fraction becomes current.
    EXPECT_EQ(m.CaretPos(), 1);
    EXPECT_EQ(m.CurrentItem(), nullptr);
}

TEST_F(EquationModel, ArrowKeysDoNothingInAnEmptyEquationAndDeletingThereOnlyReportsAChange)
{
    THost host(FModel);
    FModel.KeyDownProcess(vkLeft, {});
    FModel.KeyDownProcess(vkEnd, {});
    EXPECT_EQ(FModel.CaretPos(), 0);
    EXPECT_TRUE(host.Log.isEmpty());
    FModel.DeleteEquationItem(true);
    // The complete log is compared, so a hide or repaint sent along with the change would fail
    // here as well.
    EXPECT_EQ(host.Log, QStringList { QStringLiteral("changed") });
}

TEST_F(EquationModel, ClicksFindTheDeepestRowAndBesideEverythingTheLastElement)
{
    StartWithA();
    FModel.AddItem(10, 61);
    TEquationItem* fraction = FModel.AddItem(2);
    Layout();
    TEquation& root = *FModel.Equation();
    THost host(FModel);

    FModel.MouseClick(Qt::LeftButton, {}, float(root.Region().right() + 40), float(root.Region().center().y()));
    EXPECT_EQ(FModel.CurrentRow(), &root);
    // A click beyond the end makes the last element current, whereas moving to the same place with
    // the right key leaves none current.
    EXPECT_EQ(FModel.CurrentItem(), fraction);
    EXPECT_EQ(FModel.CaretPos(), 3);
    EXPECT_FALSE(FModel.Selecting());

    // On the denominator's run: its row, the run's text to the edit box, which stays hidden.
    TEquationItem* two = fraction->Items(1)->Items(0);
    // One unit inside the left edge, so the caret goes before the run, to 0.
    FModel.MouseClick(Qt::LeftButton, {}, float(two->Rect().left() + 1), float(two->Rect().center().y()));
    EXPECT_EQ(FModel.CurrentRow(), fraction->Items(1));
    EXPECT_EQ(FModel.CurrentItem(), two);
    EXPECT_EQ(FModel.CaretPos(), 0);
    EXPECT_TRUE(host.Has(QStringLiteral("text:2")));
    EXPECT_EQ(host.Shown, nullptr);
    // A double click opens the edit box on it, unless single clicks are all the host wants.
    FModel.DoubleClick(float(two->Rect().center().x()), float(two->Rect().center().y()));
    EXPECT_EQ(host.Shown, two);
    // A press flagged as double is ignored, since DoubleClick handles it: the point 0, 0 lies away
    // from the run, yet the run stays current.
    FModel.MouseClick(Qt::LeftButton, TShiftFlag::Double, 0, 0);
    EXPECT_EQ(FModel.CurrentItem(), two);
    // Shown still names the run from the double click above and has to be cleared by hand, or the
    // last check could not tell whether the box was opened again.
    host.Shown = nullptr;
    FModel.SetUseSingleClick(true);
    FModel.DoubleClick(float(two->Rect().center().x()), float(two->Rect().center().y()));
    EXPECT_EQ(host.Shown, nullptr);
}

TEST_F(EquationModel, ShiftClickSelectsAnElementAndAPlainClickClearsIt)
{
    StartWithA();
    TEquationItem* symbol = FModel.AddItem(10, 97);
    Layout();
    THost host(FModel);
    const QPointF at = symbol->Rect().center();
    FModel.MouseClick(Qt::LeftButton, TShiftFlag::Shift, float(at.x()), float(at.y()));
    EXPECT_TRUE(FModel.Selecting());
    EXPECT_EQ(FModel.CurrentItem(), symbol);
    EXPECT_TRUE(host.Has(QStringLiteral("repaint")));

    // The selection shows as a faint blue over the element.
    FCanvas->Bitmap()->fill(Qt::white);
    ASSERT_TRUE(FCanvas->BeginScene());
    FModel.Draw(*FCanvas);
    FCanvas->EndScene();
    // Rectangles are in logical units and the bitmap in device pixels, so the corner is scaled
    // first, then moved one pixel inwards onto the tinted area.
    const QPoint inside((symbol->Rect().topLeft() * FCanvas->ScaleFactor()).toPoint() + QPoint(1, 1));
    const QColor tint = FCanvas->Bitmap()->pixelColor(inside);
    // On white, and on a black glyph, red and blue are equal; a lead of more than 30 for blue can
    // come only from the selection.
    EXPECT_GT(tint.blue(), tint.red() + 30);

    // A colour goes to the selected element only.
    FModel.SetSymbolColor(0x00FF00);
    EXPECT_EQ(symbol->Color(), 0x00FF00u);
    EXPECT_EQ(FModel.Equation()->Items(0)->Color(), 0u);

    FModel.MouseClick(Qt::LeftButton, {}, float(at.x()), float(at.y()));
    EXPECT_FALSE(FModel.Selecting());
    // Without a selection every element of the current row takes it.
    FModel.SetTextColor(0x123456);
    // TextColor is separate from Color, which SetSymbolColor changed above.
    EXPECT_EQ(symbol->TextColor(), 0x123456u);
    EXPECT_EQ(FModel.Equation()->Items(0)->TextColor(), 0x123456u);
    // A double click selects an element that is no text run.
    FModel.DoubleClick(float(at.x()), float(at.y()));
    EXPECT_TRUE(FModel.Selecting());
}

TEST_F(EquationModel, BackspaceDeletesBeforeTheCaretAndDeleteAfterIt)
{
    for (const char* text : { "a", "b", "c" }) {
        FModel.AddItem(1);
        FModel.EditTextChanged(QString::fromLatin1(text));
    }
    Layout();
    TEquation& root = *FModel.Equation();
    // From 3 to 2, between "b" and "c", so that there is an element to delete on either side.
    FModel.KeyDownProcess(vkLeft, {});
    ASSERT_EQ(FModel.CaretPos(), 2);
    THost host(FModel);
    FModel.DeleteEquationItem(true);
    ASSERT_EQ(root.Count(), 2);
    EXPECT_EQ(root.Items(1)->GetExpression(), QStringLiteral("c"));
    // Removing "b" at index 1 takes the caret back by one, and "c", which has moved up to that
    // index, becomes current.
    EXPECT_EQ(FModel.CaretPos(), 1);
    EXPECT_EQ(FModel.CurrentItem(), root.Items(1));
    EXPECT_TRUE(host.Has(QStringLiteral("hide")));
    EXPECT_TRUE(host.Has(QStringLiteral("changed")));
    FModel.DeleteEquationItem(false);
    ASSERT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Items(0)->GetExpression(), QStringLiteral("a"));
    // The caret stays at 1, now the end of the row, so there is no element after it to be current.
    EXPECT_EQ(FModel.CurrentItem(), nullptr);
    // Delete at the end deletes nothing.
    FModel.DeleteEquationItem(false);
    EXPECT_EQ(root.Count(), 1);
    FModel.DeleteEquationItem(true);
    EXPECT_EQ(root.Count(), 0);
}

TEST_F(EquationModel, EnterMovesToTheNextRowsTextRunAndFromTheLastOutToTheRoot)
{
    THost host(FModel);
    TEquationItem* fraction = FModel.AddItem(2);
    Layout();
    TEquationItem* two = fraction->Items(1)->Items(0);
    FModel.NextItem();
    EXPECT_EQ(FModel.CurrentRow(), fraction->Items(1));
    EXPECT_EQ(FModel.CurrentItem(), two);
    // The show has to come last: the edit box gets the run's text before it is opened.
    EXPECT_EQ(host.Log.last(), QStringLiteral("show"));
    EXPECT_TRUE(host.Has(QStringLiteral("text:2")));
    EXPECT_EQ(host.Shown, two);
    FModel.NextItem();
    EXPECT_EQ(FModel.CurrentRow(), FModel.Equation());
    EXPECT_EQ(FModel.CurrentItem(), nullptr);
    // Shown named the denominator's run a moment ago, so null means that the model sent a hide.
    EXPECT_EQ(host.Shown, nullptr);
}

TEST_F(EquationModel, SettingAnEquationCopiesItAndLoadingStartsTheCaretAfresh)
{
    TEquation source;
    auto f = std::make_unique<TEQFraction>();
    f->AddNumerator(TextRun(QStringLiteral("1")));
    f->AddDenomerator(TextRun(QStringLiteral("x")));
    source.Add(std::move(f));
    // Leaves the caret inside a numerator of the equation about to be replaced. The checks below
    // make sure that the current row does not go on pointing into it.
    FModel.AddItem(2);
    THost host(FModel);
    FModel.SetEquation(&source);
    EXPECT_EQ(EquationTree(*FModel.Equation()), EquationTree(source));
    EXPECT_NE(FModel.Equation(), &source);
    EXPECT_EQ(FModel.CurrentRow(), FModel.Equation());
    EXPECT_EQ(FModel.CurrentItem(), nullptr);
    EXPECT_EQ(FModel.CaretPos(), 0);
    EXPECT_TRUE(host.Has(QStringLiteral("changed")));
    // Null is ignored: the fraction set before remains as the only element.
    FModel.SetEquation(nullptr);
    EXPECT_EQ(FModel.Equation()->Count(), 1);

    // A file saved from the model loads back into another.
    FModel.KeyDownProcess(vkDown, {});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.eqf"));
    ASSERT_TRUE(FModel.SaveToFile(file, QFont()));
    TEquationModel other;
    // Gives the second model content and a caret inside a root, both of which loading has to
    // replace.
    other.AddItem(3);
    ASSERT_TRUE(other.LoadFromFile(file, nullptr));
    EXPECT_EQ(EquationTree(*other.Equation()), EquationTree(source));
    EXPECT_EQ(other.CurrentRow(), other.Equation());
}
