/*
 * Checks where text runs, boxes, scripts, symbols and accents end up in a row, on a surface with
 * known font metrics. Apart from the colour test, which needs no layout, the tests build a row,
 * hand their items over with Add and call Layout; positions are read only after that. Expected
 * values come from the same canvas that measured the row, and its text metrics depend on the font
 * size of the last layout. The base point is (10, 40), with y growing downwards, so whatever rises
 * above the line has a smaller y.
 */
#include "EquationTestSupport.h"

#include "equations/EQSimpleItems.h"
#include "equations/EQSymbolChar.h"
#include "equations/Equation.h"

#include <cmath>

using eq_test::TEquationFixture;
using eq_test::TextRun;

namespace {

// The application object of the run, deleted at its end so that the font database goes before
// the leak check.
[[maybe_unused]] const ::testing::Environment* const GuiApp
    = ::testing::AddGlobalTestEnvironment(new canvas_test::TGuiAppEnvironment);

// Lays a row out on the fixed-font surface at base point (10, 40) as an owner does.
void Layout(TEquation& row, TDibCanvas& c, float size = 10)
{
    // Invalidate must come last, as it measures and places the items with the size, spacing and
    // base point set before it.
    row.SetFontSize(size);
    row.UpdateSpacing(c.SpaceWidth());
    row.SetBasePoint(QPointF(10, 40));
    row.Invalidate(c);
}

} // namespace

// The canvas is new for each test, so a bitmap that must be blank needs no clearing first.
class EquationLayout : public TEquationFixture {
protected:
    std::unique_ptr<TDibCanvas> FCanvas = canvas_test::FixedCanvas(400, 200, 2);
};

TEST_F(EquationLayout, AnEmptyRowIsSixteenWideAndOneLineHigh)
{
    TEquation row;
    Layout(row, *FCanvas);
    // A row without items keeps a fixed width, so it still has an area of its own; its height and
    // baseline come from the font.
    EXPECT_EQ(row.Width(), 16);
    EXPECT_FLOAT_EQ(row.Height(), FCanvas->TextHeight());
    EXPECT_FLOAT_EQ(row.AboveHeight(), FCanvas->BaselineLocal());
}

TEST_F(EquationLayout, TextRunsFollowOneAnotherOnTheBaseLine)
{
    TEquation row;
    row.Add(TextRun(QStringLiteral("ab")));
    row.Add(TextRun(QStringLiteral("cde")));
    Layout(row, *FCanvas);
    // Measured after Layout, so that the canvas has the font size the runs were laid out with.
    const float w2 = FCanvas->TextWidth(u"ab");
    const float w3 = FCanvas->TextWidth(u"cde");
    // If text measured zero, the two runs would coincide and the checks below would show nothing.
    ASSERT_GT(w2, 0);
    const QRectF first = row.Items(0)->Rect();
    EXPECT_FLOAT_EQ(first.left(), 10);
    EXPECT_FLOAT_EQ(first.top(), 40 - FCanvas->BaselineLocal());
    EXPECT_FLOAT_EQ(first.width(), w2);
    EXPECT_FLOAT_EQ(first.height(), FCanvas->TextHeight());
    // A text run adds no spacing after itself.
    EXPECT_FLOAT_EQ(row.Items(1)->Rect().left(), 10 + w2);
    // The widths simply add up, with no space between the runs or at the end.
    EXPECT_FLOAT_EQ(row.Width(), w2 + w3);
    EXPECT_FLOAT_EQ(row.AboveHeight(), FCanvas->BaselineLocal());
}

// A run of blanks leaves no ink of its own. It passes its rectangle to the region event, through
// which an owner can mark the spot.
TEST_F(EquationLayout, ABlankRunMeasuresTwiceTheSpacingAndOnlyCallsThePlaceholder)
{
    TEquation row;
    row.Add(TextRun(QStringLiteral("  ")));
    Layout(row, *FCanvas);
    EXPECT_FLOAT_EQ(row.Items(0)->Width(), 2 * FCanvas->SpaceWidth());
    QRectF placeholder;
    row.SetDrawRegionEvent([&](TEquationItem*, const QRectF& r) { placeholder = r; });
    // Drawing has to happen between BeginScene and EndScene, and the bitmap is looked at only once
    // the scene has ended.
    ASSERT_TRUE(FCanvas->BeginScene());
    row.Draw(*FCanvas);
    FCanvas->EndScene();
    EXPECT_EQ(placeholder, row.Items(0)->Rect());
    EXPECT_TRUE(canvas_test::Lines(*FCanvas->Bitmap()).empty());
}

TEST_F(EquationLayout, HitTestsFindTextRunsAndEdgesCountOnTheLeftAndTop)
{
    TEquation row;
    auto box = std::make_unique<TEQSimpleRect>();
    box->Add(TextRun(QStringLiteral("xy")));
    row.Add(std::move(box));
    Layout(row, *FCanvas);
    TEquationItem* boxItem = row.Items(0);
    // Two levels down: the box holds a row of its own, and the run is the first item of that row.
    TEquationItem* run = boxItem->Items(0)->Items(0);
    const QRectF r = run->Rect();
    // Left and top edges belong to the run, right and bottom do not, so a point on the border of
    // two adjoining runs hits just one of them.
    EXPECT_TRUE(run->PtInRegion(r.topLeft()));
    EXPECT_FALSE(run->PtInRegion(QPointF(r.right(), r.top())));
    EXPECT_FALSE(run->PtInRegion(QPointF(r.left(), r.bottom())));
    // The search goes down through the box and returns the innermost text run, not the box.
    EXPECT_EQ(row.PtInExpression(r.center()), run);
    // Inside the box's margin there is no text run.
    EXPECT_EQ(row.PtInExpression(QPointF(boxItem->Rect().left() + 0.5, r.center().y())), nullptr);
    EXPECT_EQ(boxItem->Items(0)->BoundsRect(), boxItem->Items(0)->Region());
    // A rectangle without height does not count as set, so BoundsRect goes on returning the
    // region.
    boxItem->Items(0)->SetBoundsRect(QRectF(0, 0, 30, 0));
    EXPECT_EQ(boxItem->Items(0)->BoundsRect(), boxItem->Items(0)->Region());
}

TEST_F(EquationLayout, ColoursPassOnlyWhenTheyChangeAndFontSizesAlways)
{
    TEquation row;
    row.Add(TextRun(QStringLiteral("a")));
    row.Items(0)->SetColor(0x00FF00);
    // The row already has colour 0, so nothing is passed on and the run keeps its own green.
    row.SetColor(0);
    EXPECT_EQ(row.Items(0)->Color(), 0x00FF00u);
    row.SetColor(0xFF);
    EXPECT_EQ(row.Items(0)->Color(), 0xFFu);
    row.Items(0)->SetFontSize(30);
    // The size reaches the run even though it had been given 30 for itself.
    row.SetFontSize(12);
    EXPECT_EQ(row.Items(0)->FontSize(), 12);
    row.SetFontSize(12);
    EXPECT_EQ(row.Items(0)->FontSize(), 12);
}

// One text makes the box wider than high and the other is a single letter, so that either side may
// be the larger.
TEST_F(EquationLayout, ASquareBoxTakesItsLargerSideAndStaysCentred)
{
    for (const QString& text : { QStringLiteral("abcdefgh"), QStringLiteral("a") }) {
        SCOPED_TRACE(text.toStdString());
        TEquation plainRow, squareRow;
        auto plain = std::make_unique<TEQSimpleRect>();
        plain->Add(TextRun(text));
        auto square = std::make_unique<TEQSimpleRect>();
        square->SetStyle(1);
        square->Add(TextRun(text));
        plainRow.Add(std::move(plain));
        squareRow.Add(std::move(square));
        Layout(plainRow, *FCanvas);
        Layout(squareRow, *FCanvas);
        const TEquationItem& p = *plainRow.Items(0);
        const TEquationItem& q = *squareRow.Items(0);
        const double space = FCanvas->SpaceWidth();
        // The trailing space is not part of the drawn box and must come off before width and
        // height are compared: 40 wide with a space of 5 and 20 high gives a side of 35.
        const double side = std::max(p.Rect().width() - space, p.Rect().height());
        // One unit of tolerance, because the square's edges are rounded to whole units.
        EXPECT_NEAR(q.Rect().width() - space, side, 1);
        EXPECT_NEAR(q.Rect().height(), side, 1);
        EXPECT_NEAR(q.Rect().center().y(), p.Rect().center().y(), 1);
        EXPECT_EQ(q.Rect().top(), std::round(q.Rect().top()));
    }
}

TEST_F(EquationLayout, ScriptsSitAboveAndBelowAtTwoThirdsOfTheSize)
{
    TEquation row;
    auto sup = std::make_unique<TEQSimpleSuperscript>();
    sup->Add(TextRun(QStringLiteral("2")));
    auto sub = std::make_unique<TEQSimpleSubscript>();
    sub->Add(TextRun(QStringLiteral("i")));
    row.Add(std::move(sup));
    row.Add(std::move(sub));
    // At 15 points the scripts come out at 15 * 2 / 3 = 10, and the runs inside them must take on
    // that size too.
    Layout(row, *FCanvas, 15);
    const float baseline15 = FCanvas->BaselineLocal();
    const TEquation& up = *row.Items(0)->Items(0);
    const TEquation& down = *row.Items(1)->Items(0);
    EXPECT_EQ(up.FontSize(), 10);
    EXPECT_EQ(up.Items(0)->FontSize(), 10);
    // Half the baseline height up and a third down, measured at the size of the row and not of the
    // script. A baseline of 12 would put the two at 34 and 44.
    EXPECT_FLOAT_EQ(up.BasePoint().y(), 40 - baseline15 / 2);
    EXPECT_FLOAT_EQ(down.BasePoint().y(), 40 + baseline15 / 3);
    EXPECT_EQ(row.Items(0)->Rect(), up.Region());
}

// Glyph 0 means that the code has none. Code 229 is such a case for this class.
TEST_F(EquationLayout, SymbolsMeasureTheirGlyphOrASpaceWithoutOne)
{
    struct Case {
        std::uint8_t Code;
        int Glyph;
    } cases[] = { { 32, 0 }, { 1, 0 }, { 97, 40 }, { 122, 65 }, { 229, 0 }, { 222, 100 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Code));
        TEquation row;
        auto sym = std::make_unique<TEQSymbolChar>();
        sym->SetCharCode(c.Code);
        EXPECT_EQ(sym->CharID(), c.Glyph);
        row.Add(std::move(sym));
        Layout(row, *FCanvas);
        auto* s = static_cast<TEQSymbolChar*>(row.Items(0));
        if (c.Glyph == 0) {
            EXPECT_EQ(s->Symbol(), nullptr);
            // Without a glyph the item is as wide as one space and as high as a line of text, so
            // it still takes its place in the row.
            EXPECT_FLOAT_EQ(s->Width(), FCanvas->SpaceWidth());
            EXPECT_FLOAT_EQ(s->Height(), FCanvas->TextHeight());
            // The checks below go through Symbol(), which is null here.
            continue;
        }
        ASSERT_NE(s->Symbol(), nullptr);
        // Loaded at the device size of the surface, placed by its own baseline.
        EXPECT_EQ(s->Symbol()->Size(), 10 * FCanvas->ScaleFactor());
        // The symbol's metrics are in device pixels and must be divided by the scale before they
        // meet logical positions.
        EXPECT_NEAR(s->Rect().top(), 40 - s->Symbol()->Baseline() / FCanvas->ScaleFactor(), 1e-4);
        EXPECT_NEAR(s->Width(), s->GetSymbolWidth() + FCanvas->SpaceWidth(), 1e-4);
    }
}

TEST_F(EquationLayout, AccentsRiseAboveTheirRowAndAVectorIsAtLeastAnMWide)
{
    TEquation row;
    auto vec = std::make_unique<TEQSimpleVectorEx>();
    vec->Add(TextRun(QStringLiteral("i")));
    auto hat = std::make_unique<TEQSimpleAngleEx>();
    hat->Add(TextRun(QStringLiteral("x")));
    row.Add(std::move(vec));
    row.Add(std::move(hat));
    Layout(row, *FCanvas);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TEquationItem& accent = *row.Items(i);
        // The accent adds height above its content only; the bottom edge stays that of the
        // content.
        EXPECT_LT(accent.Rect().top(), accent.Items(0)->Region().top());
        EXPECT_FLOAT_EQ(accent.Rect().bottom(), accent.Items(0)->Region().bottom());
    }
    // The narrow "i" must not shrink the arrow below the width of an "m". The trailing space is
    // added on top, and 1e-4 allows for float rounding.
    EXPECT_GE(row.Items(0)->Width(), FCanvas->TextWidth(u"m") + FCanvas->SpaceWidth() - 1e-4);
}
