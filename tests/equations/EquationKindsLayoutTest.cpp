// Layout and drawing of the kinds beyond running text, on the fixed-width test font with the
// generated glyph table.
#include "EquationTestSupport.h"

#include "equations/EQAccents.h"
#include "equations/EQArrows.h"
#include "equations/EQFences.h"
#include "equations/EQFractions.h"
#include "equations/EQSymbolChar.h"
#include "foundation/ByteStream.h"

#include <QImage>

#include <cmath>

using eq_test::TEquationFixture;
using eq_test::TextRun;

namespace {

// Expected positions are measured from this point in logical units; multiply by S() before
// comparing them with pixels of the bitmap.
constexpr QPointF kBase(10, 60);

// Lays the row out as an owner does, at kBase.
void Lay(TEquation& row, TDibCanvas& c, float size = 10)
{
    // Size, spacing and base point go in first because Invalidate computes the layout from them.
    // Regions, widths and loaded symbols are read only after it.
    row.SetFontSize(size);
    row.UpdateSpacing(c.SpaceWidth());
    row.SetBasePoint(kBase);
    row.Invalidate(c);
}

// Hands the item over to the row and returns a reference to it. The object itself does not move,
// so the reference holds for as long as the row keeps the item.
template <typename T>
T& Lay(TEquation& row, std::unique_ptr<T> item, TDibCanvas& c, float size = 10)
{
    // Taken before the move, since item is null afterwards.
    T& e = *item;
    row.Add(std::move(item));
    Lay(row, c, size);
    return e;
}

// Clears the bitmap first, so a test may draw several rows one after another on the same canvas
// and measure only the last. A failed ASSERT here leaves just this helper; the calling test runs
// on.
void Draw(TEquation& row, TDibCanvas& c)
{
    c.Bitmap()->fill(Qt::transparent);
    ASSERT_TRUE(c.BeginScene());
    row.Draw(c);
    c.EndScene();
}

// Alpha above 100 of 255 counts as ink, which leaves out faint antialiased edges. Points off the
// image count as blank, so callers may probe past its border.
bool Inked(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qAlpha(image.pixel(x, y)) > 100;
}

// The rows with ink in columns x0 ... x1 (device pixels): first and last, or (-1, -1).
std::pair<int, int> InkRows(const QImage& image, int x0, int x1)
{
    // Stays -1 when the columns hold no ink, which fails the tests' comparisons with real
    // positions.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, image.width() - 1); ++x)
            if (Inked(image, x, y)) {
                // The first inked row is kept while last moves on with each further one. Blank
                // rows in between go unnoticed: the pair gives the extent of the ink, not whether
                // it is continuous.
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return { first, last };
}

// Separate stretches of ink down column x.
int InkRunsDown(const QImage& image, int x, int y0, int y1)
{
    // Counts the changes from blank to ink, both ends included: blank, ink, ink, blank, ink gives
    // 2. Ink already present at y0 counts as a stretch, because the scan starts as if it came from
    // blank.
    int runs = 0;
    bool in = false;
    for (int y = y0; y <= y1; ++y) {
        const bool ink = Inked(image, x, y);
        runs += ink && !in;
        in = ink;
    }
    return runs;
}

// The same count along row y, from x0 to x1 inclusive.
int InkRunsAcross(const QImage& image, int y, int x0, int x1)
{
    int runs = 0;
    bool in = false;
    for (int x = x0; x <= x1; ++x) {
        const bool ink = Inked(image, x, y);
        runs += ink && !in;
        in = ink;
    }
    return runs;
}

} // namespace

// Each test gets a fresh canvas, but the passes of a loop inside a test share it, along with the
// font the last layout left selected.
class EquationKindsLayout : public TEquationFixture {
protected:
    std::unique_ptr<TDibCanvas> FCanvas = canvas_test::FixedCanvas(600, 240, 2);
    // Device pixels per logical unit.
    float S() const { return FCanvas->ScaleFactor(); }
};

// Runs with the longer text on top and then below, so that the centring is seen to depend on width
// and not on which row it is.
TEST_F(EquationKindsLayout, AFractionCentresItsShorterRowAndItsRowsSpanItsWidth)
{
    for (bool wideTop : { true, false }) {
        SCOPED_TRACE(wideTop);
        TEquation row;
        auto f = std::make_unique<TEQFraction>();
        f->AddNumerator(TextRun(wideTop ? QStringLiteral("abcd") : QStringLiteral("a")));
        f->AddDenomerator(TextRun(wideTop ? QStringLiteral("a") : QStringLiteral("abcd")));
        TEQFraction& e = Lay(row, std::move(f), *FCanvas);
        const TEquation& wide = *e.Items(wideTop ? 0 : 1);
        const TEquation& narrow = *e.Items(wideTop ? 1 : 0);
        EXPECT_FLOAT_EQ(wide.Region().left(), kBase.x());
        // Half the difference in width lies on each side of the shorter row: rows of 24 and 6
        // units would put it 9 units in.
        EXPECT_FLOAT_EQ(narrow.Region().left(), kBase.x() + (wide.Width() - narrow.Width()) / 2);
        // The fraction adds one space after itself. A text run does not, so this term is found in
        // the widths of the composed items only.
        EXPECT_FLOAT_EQ(e.Width(), wide.Width() + FCanvas->SpaceWidth());
        // Region is the row's own extent, while BoundsRect is stretched to both edges of the
        // fraction, trailing space included, for the narrow row as well.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(e.Items(i)->BoundsRect().left(), e.Rect().left());
            EXPECT_EQ(e.Items(i)->BoundsRect().right(), e.Rect().right());
        }
        // Numerator above the bar, denominator below it.
        EXPECT_LT(e.Items(0)->Region().bottom(), e.Items(1)->Region().top());
    }
}

TEST_F(EquationKindsLayout, FractionBarsAreOneUnitAtTwelvePointsAndTwoAtForty)
{
    struct Case {
        float Size;
        // The four values follow size / 20 with a floor of 1: 12 points would give 0.6 and is
        // raised to 1, 30 gives 1.5 and 40 gives 2.
        float Bar;
    } cases[] = { { 12, 1 }, { 20, 1 }, { 30, 1.5f }, { 40, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Size);
        TEquation row;
        auto f = std::make_unique<TEQFraction>();
        f->AddNumerator(TextRun(QStringLiteral("a")));
        f->AddDenomerator(TextRun(QStringLiteral("b")));
        TEQFraction& e = Lay(row, std::move(f), *FCanvas, c.Size);
        EXPECT_FLOAT_EQ(e.DefaultLineWidth(), c.Bar);
        // The bar's thickness lies between the rows on both sides of the axis.
        EXPECT_NEAR(e.Items(1)->Region().top() - e.Items(0)->Region().bottom(), 2 * c.Bar, 1e-4);
    }
}

// No numerator is added here, yet Items(0) exists and is laid out as an empty row.
TEST_F(EquationKindsLayout, AMixedNumbersEmptyNumeratorStartsAtTheFraction)
{
    TEquation row;
    auto f = std::make_unique<TEQFractionEx>();
    f->AddNumber(TextRun(QStringLiteral("3")));
    f->AddDenomerator(TextRun(QStringLiteral("abcdefgh")));
    TEQFractionEx& e = Lay(row, std::move(f), *FCanvas);
    // The gap between whole number and fraction is a twentieth of the font size, 0.5 units at the
    // default size of 10.
    const float g = e.FontSize() / 20;
    // The whole number is item 2 although it stands leftmost; items 0 and 1 are numerator and
    // denominator, as in a plain fraction.
    const TEquation& whole = *e.Items(2);
    EXPECT_FLOAT_EQ(whole.Region().left(), kBase.x());
    EXPECT_FLOAT_EQ(e.Items(0)->BasePoint().x(), kBase.x() + whole.Width() + g);
    // The denominator, wider than the empty numerator's 16 units, starts there too.
    ASSERT_GT(e.Items(1)->Width(), 16);
    EXPECT_FLOAT_EQ(e.Items(1)->BasePoint().x(), kBase.x() + whole.Width() + g);
    // From left to right: whole number, gap, the wider of the two rows (here the denominator) and
    // the trailing space.
    EXPECT_FLOAT_EQ(e.Rect().right(), kBase.x() + whole.Width() + g + e.Items(1)->Width() + FCanvas->SpaceWidth());
}

// The index is added in both passes, so only the style decides whether it takes up room.
TEST_F(EquationKindsLayout, ARootShowsItsIndexOnlyWithAStyle)
{
    for (int style : { 0, 1 }) {
        SCOPED_TRACE(style);
        TEquation row;
        auto r = std::make_unique<TEQSquareRoot>();
        r->SetStyle(style);
        r->Add(TextRun(QStringLiteral("xy")));
        r->AddExponent(TextRun(QStringLiteral("3")));
        TEQSquareRoot& e = Lay(row, std::move(r), *FCanvas);
        const TEquation& radicand = *e.Items(0);
        const TEquation& index = *e.Items(1);
        // A sign of no width would make the position checks below pass without showing anything
        // about the sign.
        ASSERT_GT(e.SymbolSize().width(), 0);
        if (style == 0) {
            EXPECT_FLOAT_EQ(radicand.Region().left(), kBase.x() + e.SymbolSize().width());
            EXPECT_EQ(e.Rect().top(), radicand.Region().top());
        } else {
            // Only half of the sign's width is added to that of the index, so index and sign share
            // the other half.
            EXPECT_FLOAT_EQ(radicand.Region().left(), kBase.x() + index.Width() + e.SymbolSize().width() / 2);
            EXPECT_EQ(e.Rect().top(), index.Region().top());
            EXPECT_LT(e.Rect().top(), radicand.Region().top());
        }
        EXPECT_EQ(e.Rect().bottom(), radicand.Region().bottom());
        // The sign's bar runs over the radicand to its right edge.
        Draw(row, *FCanvas);
        // Looks at the two pixel columns just inside the radicand's right edge, where the topmost
        // ink has to be the bar, well away from the sign itself.
        const auto [top, bottom] = InkRows(*FCanvas->Bitmap(), int(radicand.Region().right() * S()) - 2,
            int(radicand.Region().right() * S()) - 1);
        EXPECT_NEAR(top, radicand.Region().top() * S(), 2);
    }
}

// Both limits are empty runs, which draw nothing but call the region event. The number of calls
// therefore tells whether the limits were drawn.
TEST_F(EquationKindsLayout, AnIntegralOfStyleZeroHidesItsLimits)
{
    for (int style : { 0, 1 }) {
        SCOPED_TRACE(style);
        TEquation row;
        auto i = std::make_unique<TEQIntegral>();
        i->SetStyle(style);
        i->AddMainExpr(TextRun(QStringLiteral("f")));
        i->AddSuperExpr(TextRun({}));
        i->AddSubExpr(TextRun({}));
        TEQIntegral& e = Lay(row, std::move(i), *FCanvas);
        int placeholders = 0;
        // Has to be set before Draw. The body "f" is not blank and makes no call, so the limits
        // alone are counted.
        row.SetDrawRegionEvent([&](TEquationItem*, const QRectF&) { ++placeholders; });
        Draw(row, *FCanvas);
        const QRectF body = e.Items(0)->Region();
        if (style == 0) {
            EXPECT_EQ(placeholders, 0);
            EXPECT_EQ(e.Rect().top(), body.top());
            EXPECT_EQ(e.Rect().bottom(), body.bottom());
        } else {
            EXPECT_EQ(placeholders, 2);
            // Smaller y is higher: the shown limits push the rectangle out beyond the body at both
            // ends, even though they are empty.
            EXPECT_LT(e.Rect().top(), body.top());
            EXPECT_GT(e.Rect().bottom(), body.bottom());
        }
    }
}

// The same row is saved through Write, SaveItems and ExportTo and read back by the matching call.
// Each copy must know its glyph from what was stored, not from an earlier SetCharCode.
TEST_F(EquationKindsLayout, ASumReadBackFromAnyFormStillDrawsItsSign)
{
    TEquation source;
    auto sum = std::make_unique<TEQTripleExpression>();
    // For this kind code 229 leads to glyph 137, which the copies are checked for below.
    sum->SetCharCode(229);
    sum->AddMainExpr(TextRun(QStringLiteral("k")));
    source.Add(std::move(sum));
    TByteWriter stream;
    source.Write(stream);
    TByteWriter buffer;
    source.SaveItems(buffer);
    QString text;
    int at = 0;
    source.ExportTo(text, at);
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        TEquation row;
        if (form == 0) {
            TByteReader in(stream.data());
            ASSERT_TRUE(row.Read(in));
        } else if (form == 1) {
            TByteReader in(buffer.data());
            ASSERT_TRUE(row.LoadItems(in));
        } else {
            int index = 0;
            ASSERT_TRUE(row.ImportFrom(text, index));
        }
        // The cast relies on the reader having created the same kind of item at index 0.
        auto& e = static_cast<TEQTripleElementItem&>(*row.Items(0));
        EXPECT_EQ(e.CharID(), 137);
        // The item is already in the row, so the overload that only lays out is used. The symbol
        // is looked at after this call.
        Lay(row, *FCanvas);
        ASSERT_TRUE(e.HasSymbol());
        Draw(row, *FCanvas);
        // Ink left of the body, where the sign stands, from the body's top to its bottom.
        const QRectF body = e.Items(0)->Region();
        // Stops two pixels short of the body so that its own ink cannot stand in for the sign's.
        const auto [top, bottom] = InkRows(*FCanvas->Bitmap(), int(kBase.x() * S()), int(body.left() * S()) - 2);
        EXPECT_NEAR(top, body.top() * S(), 2);
        EXPECT_NEAR(bottom, body.bottom() * S(), 2);
    }
}

// Text style 0 hides the texts and 3 shows both, yet the length is the same, as the empty runs are
// too narrow to matter in either case.
TEST_F(EquationKindsLayout, AnArrowOverNarrowTextsIsThirtyTwoAndThreeHeadsLong)
{
    for (int textStyle : { 0, 3 }) {
        SCOPED_TRACE(textStyle);
        TEquation row;
        auto a = std::make_unique<TEQArrow>();
        a->SetTextStyle(textStyle);
        a->AddNumerator(TextRun({}));
        a->AddDenomerator(TextRun({}));
        // At 40 points the arrow head is wider than an empty run; the ASSERT_LT below makes sure
        // this still holds.
        TEQArrow& e = Lay(row, std::move(a), *FCanvas, 40);
        ASSERT_GT(e.ArrowHeadWidth(), 0);
        // Empty runs are two spaces wide, narrower than the head at this size.
        ASSERT_LT(e.Items(0)->Width(), e.ArrowHeadWidth());
        // A fixed 32 units, three head widths and the trailing space. With a head of 10 and a
        // space of 5 that makes 67.
        EXPECT_NEAR(e.Width(), 32 + 3 * e.ArrowHeadWidth() + FCanvas->SpaceWidth(), 1e-4);
        int placeholders = 0;
        row.SetDrawRegionEvent([&](TEquationItem*, const QRectF&) { ++placeholders; });
        Draw(row, *FCanvas);
        // Text style 0 hides both texts.
        EXPECT_EQ(placeholders, textStyle == 0 ? 0 : 2);
        // The shaft reaches from the arrow's left end, about the axis, below the text above.
        const int x = int((e.Rect().left() + 1) * S());
        // A single column one unit inside the left end, so first and last bound the ink of the
        // shaft there.
        const auto [first, last] = InkRows(*FCanvas->Bitmap(), x, x);
        ASSERT_GE(first, 0);
        EXPECT_GE(first, e.Items(0)->Region().bottom() * S());
        // The axis lies a third of the baseline height above the base point. BaselineLocal is read
        // after the layout, because it depends on the font size then selected.
        const double axis = (e.BasePoint().y() - FCanvas->BaselineLocal() / 3) * S();
        // The middle of the inked rows may be off the axis by up to one head height, in device
        // pixels.
        EXPECT_NEAR((first + last) / 2.0, axis, e.ArrowHeadHeight() * S());
    }
}

// Draws the same arrow with and without the bar class and probes one pixel at the tail in both
// images.
TEST_F(EquationKindsLayout, ATailBarStandsAtTheTailOfArrowStylesOneAndTwoOnly)
{
    for (int style : { 1, 2, 3 }) {
        SCOPED_TRACE(style);
        TEquation plain;
        TEquation barred;
        auto a = std::make_unique<TEQArrow>();
        a->SetArrowStyle(style);
        auto b = std::make_unique<TEQArrowEx>();
        b->SetArrowStyle(style);
        TEQArrow& e = Lay(plain, std::move(a), *FCanvas);
        Lay(barred, std::move(b), *FCanvas);
        Draw(plain, *FCanvas);
        // A deep copy, as the next Draw clears and reuses the same bitmap.
        const QImage without = FCanvas->Bitmap()->copy();
        Draw(barred, *FCanvas);
        const QImage with = *FCanvas->Bitmap();
        // Ink above the shaft's head height at the tail end appears only with a bar.
        const double axis = e.BasePoint().y() - FCanvas->BaselineLocal() / 3;
        // Nine tenths of the head's height above the axis: clear of the shaft, but still within
        // the reach of a bar.
        const int y = int((axis - e.ArrowHeadHeight() * 0.9) * S());
        // Style 2 has its tail on the right, where the trailing space must be taken off to reach
        // the arrow's end; the others are probed on the left. Both probes sit 0.3 units inside.
        const int x = int((style == 2 ? e.Rect().right() - FCanvas->SpaceWidth() - 0.3 : e.Rect().left() + 0.3) * S());
        EXPECT_FALSE(Inked(without, x, y));
        // Style 3 gets no bar from either class, so its pixel stays blank in both images.
        EXPECT_EQ(Inked(with, x, y), style != 3);
    }
}

// Styles 4 and 5 mix the pairs: 4 opens with the 142 of style 2 and closes with the 141 of style
// 1, and 5 does the reverse. Style 7 ends up with the same pair as style 0.
TEST_F(EquationKindsLayout, FenceStylesPickTheirBracketsAndStretchThemToTheContent)
{
    struct Case {
        int Style;
        int Left, Right;
    } cases[] = { { 1, 140, 141 }, { 2, 142, 143 }, { 3, 36, 37 }, { 4, 142, 141 }, { 5, 140, 143 }, { 0, 144, 145 },
        { 7, 144, 145 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Style);
        TEquation row;
        auto f = std::make_unique<TEQFence>();
        f->SetFenceStyle(std::uint8_t(c.Style));
        // A fraction inside: taller than the bracket glyphs.
        auto frac = std::make_unique<TEQFraction>();
        frac->AddNumerator(TextRun(QStringLiteral("a")));
        frac->AddDenomerator(TextRun(QStringLiteral("b")));
        f->Add(std::move(frac));
        TEQFence& e = Lay(row, std::move(f), *FCanvas);
        // LeftChar and RightChar are characters, not glyph numbers, so they go through the mapping
        // before the comparison.
        EXPECT_EQ(TEQFence::GlyphOfBracket(e.LeftChar()), c.Left);
        EXPECT_EQ(TEQFence::GlyphOfBracket(e.RightChar()), c.Right);
        Draw(row, *FCanvas);
        const QRectF body = e.Items(0)->Region();
        // Each bracket spans the content's height, beside it.
        for (double edge : { body.left() - 1.5, body.right() + 1.5 }) {
            // Probes 1.5 units outside the content on either side. Five columns are taken together
            // because brackets differ in where their strokes lie.
            const int x = int(edge * S());
            const auto [top, bottom] = InkRows(*FCanvas->Bitmap(), x - 2, x + 2);
            EXPECT_NEAR(top, body.top() * S(), 3);
            EXPECT_NEAR(bottom, body.bottom() * S(), 3);
        }
    }
}

// Both fences have their script switched on; only the second has text in it.
TEST_F(EquationKindsLayout, AFenceMakesRoomForAScriptOnlyWhenItHoldsSomething)
{
    TEquation empty;
    TEquation full;
    auto a = std::make_unique<TEQFence>();
    a->Add(TextRun(QStringLiteral("x")));
    auto b = std::make_unique<TEQFence>();
    b->Add(TextRun(QStringLiteral("x")));
    b->AddSuper(TextRun(QStringLiteral("2")));
    TEQFence& e = Lay(empty, std::move(a), *FCanvas);
    TEQFence& f = Lay(full, std::move(b), *FCanvas);
    // The script is enabled although none was added, so the flag alone must not reserve height or
    // width.
    EXPECT_TRUE(e.HasSuper());
    EXPECT_EQ(e.Rect().top(), e.Items(0)->Region().top());
    EXPECT_LT(f.Rect().top(), f.Items(0)->Region().top());
    EXPECT_GT(f.Width(), e.Width());
}

// NumClass is the number of bars on each side, checked once by the room they take and once by
// counting them in the picture.
TEST_F(EquationKindsLayout, BarsStandNumClassOnEachSide)
{
    for (std::uint8_t bars : { 1, 2 }) {
        SCOPED_TRACE(int(bars));
        TEquation row;
        auto a = std::make_unique<TEQAbsolute>();
        a->SetNumClass(bars);
        a->Add(TextRun(QStringLiteral("x")));
        TEQAbsolute& e = Lay(row, std::move(a), *FCanvas);
        const QRectF body = e.Items(0)->Region();
        // One bar takes its line width and a character space, so two bars move the content two
        // such steps to the right.
        const double step = e.DefaultLineWidth() + e.DefaultCharSpace();
        EXPECT_NEAR(body.left() - e.Rect().left(), bars * step, 1e-4);
        // The trailing space is taken off first; what remains right of the content must equal the
        // room on the left.
        EXPECT_NEAR(e.Rect().right() - FCanvas->SpaceWidth() - body.right(), bars * step, 1e-4);
        Draw(row, *FCanvas);
        const int y = int(body.center().y() * S());
        // Scans at half height from the rectangle's edge up to the pixel before the content, so
        // that the letter is not counted as a bar.
        EXPECT_EQ(InkRunsAcross(*FCanvas->Bitmap(), y, int(e.Rect().left() * S()), int(body.left() * S()) - 1), bars);
        // Starts one pixel past the content and ends one past the last step, leaving room for
        // rounding at the outermost bar.
        EXPECT_EQ(InkRunsAcross(*FCanvas->Bitmap(), y, int(body.right() * S()) + 1, int((body.right() + bars * step) * S()) + 1),
            bars);
    }
}

TEST_F(EquationKindsLayout, AnEvaluationBarEndsItsRectangleALineWidthRightOfItsContent)
{
    TEquation row;
    auto r = std::make_unique<TEQRightIntegral>();
    r->Add(TextRun(QStringLiteral("F")));
    TEQRightIntegral& e = Lay(row, std::move(r), *FCanvas);
    const QRectF body = e.Items(0)->Region();
    // Unlike the other kinds, this one adds neither a character space nor a trailing space to its
    // rectangle.
    EXPECT_FLOAT_EQ(e.Rect().right(), body.right() + e.DefaultLineWidth());
    Draw(row, *FCanvas);
    // The bar lies a character space right of the content, partly outside the rectangle.
    const int x = int((body.right() + e.DefaultCharSpace() + e.DefaultLineWidth() / 2) * S());
    EXPECT_TRUE(Inked(*FCanvas->Bitmap(), x, int(body.center().y() * S())));
    EXPECT_GT(x, e.Rect().right() * S() - 1);
}

// Items are 0 for the body, 1 for the upper limit and 2 for the lower one, whatever the alignment.
TEST_F(EquationKindsLayout, LimitsOfMinMaxByAlignment)
{
    {
        SCOPED_TRACE("centred, a wide limit below");
        TEquation row;
        auto m = std::make_unique<TEQMinMax>();
        m->SetHasSub(true);
        m->Add(TextRun(QStringLiteral("lim")));
        m->AddSub(TextRun(QStringLiteral("abcdefghij")));
        TEQMinMax& e = Lay(row, std::move(m), *FCanvas);
        const TEquation& lower = *e.Items(2);
        EXPECT_FLOAT_EQ(e.Items(0)->Region().left(), kBase.x());
        ASSERT_GT(lower.Width(), e.Items(0)->Width());
        // The wider limit sets the width of the whole item; body and limit both start at the base
        // point.
        EXPECT_FLOAT_EQ(e.Width(), lower.Width() + FCanvas->SpaceWidth());
        EXPECT_EQ(e.Rect().bottom(), lower.Region().bottom());
        EXPECT_FLOAT_EQ(lower.Region().left(), kBase.x());
    }
    {
        SCOPED_TRACE("before, without limits");
        TEquation row;
        auto m = std::make_unique<TEQMinMax>();
        // Alignment 2 puts the limits before the body. With none switched on, no room and no gap
        // may be left in front of it.
        m->SetAlign(2);
        m->Add(TextRun(QStringLiteral("max")));
        TEQMinMax& e = Lay(row, std::move(m), *FCanvas);
        EXPECT_FLOAT_EQ(e.Items(0)->Region().left(), kBase.x());
    }
    {
        SCOPED_TRACE("before, right-aligned limits");
        TEquation row;
        auto m = std::make_unique<TEQMinMax>();
        m->SetAlign(2);
        m->SetHasSuper(true);
        m->SetHasSub(true);
        m->Add(TextRun(QStringLiteral("max")));
        m->AddSuper(TextRun(QStringLiteral("ab")));
        m->AddSub(TextRun(QStringLiteral("abcd")));
        TEQMinMax& e = Lay(row, std::move(m), *FCanvas);
        // The shorter "ab" ends where "abcd" ends, so both limits sit against the body.
        EXPECT_FLOAT_EQ(e.Items(1)->Region().right(), e.Items(2)->Region().right());
        // The body starts after the wider limit, here the lower one, and a character space.
        EXPECT_FLOAT_EQ(e.Items(0)->Region().left(), kBase.x() + e.Items(2)->Width() + e.DefaultCharSpace());
    }
}

TEST_F(EquationKindsLayout, ABraceByItsTextStyle)
{
    struct Case {
        int Style;
        bool Label;
    } cases[] = { { 0, true }, { 1, false }, { 2, true }, { 3, true }, { 3, false } };
    for (const Case& c : cases) {
        // Style and label in one number: 31 is style 3 with a label, 30 is style 3 without.
        SCOPED_TRACE(c.Style * 10 + c.Label);
        TEquation row;
        auto b = std::make_unique<TEQHorzBracket>();
        b->SetTextStyle(c.Style);
        b->AddNumerator(TextRun(QStringLiteral("abcdef")));
        if (c.Label)
            b->AddDenomerator(TextRun(QStringLiteral("n")));
        TEQHorzBracket& e = Lay(row, std::move(b), *FCanvas);
        const QRectF brace = e.RectBracket();
        ASSERT_GT(brace.height(), 0);
        const TEquation& expr = *e.Items(0);
        const TEquation& label = *e.Items(1);
        // The style decides what sits on top: the brace alone for 0, the brace first for 2, the
        // expression first for 1 and 3.
        switch (c.Style) {
        case 0:
            // Without any text the brace is centred on the base line itself, and the rectangle is
            // the brace plus the trailing space.
            EXPECT_FLOAT_EQ(brace.center().y(), kBase.y());
            EXPECT_EQ(e.Rect().adjusted(0, 0, -FCanvas->SpaceWidth(), 0), brace);
            break;
        case 2:
            EXPECT_EQ(e.Rect().top(), brace.top());
            break;
        default:
            EXPECT_EQ(e.Rect().top(), expr.Region().top());
            // The brace touches the expression with no gap, so both edges are compared exactly.
            EXPECT_EQ(brace.top(), expr.Region().bottom());
            break;
        }
        if (c.Style == 3) {
            // The label's line starts under the brace; an empty label sits at the left edge, on
            // the same base line as a label would.
            EXPECT_FLOAT_EQ(label.Region().top(), brace.bottom());
            if (!c.Label) {
                EXPECT_FLOAT_EQ(label.BasePoint().x(), kBase.x());
            }
        }
    }
}

// The style is the number of bars. They are counted down the middle of the value, and each one
// more must raise the top of the item.
TEST_F(EquationKindsLayout, BarsOverAValueStackUpwardsByOneStep)
{
    std::vector<int> runs;
    std::vector<double> tops;
    for (int bars : { 1, 3 }) {
        SCOPED_TRACE(bars);
        TEquation row;
        auto v = std::make_unique<TEQSimpleValueEx>();
        v->SetStyle(bars);
        v->Add(TextRun(QStringLiteral("123")));
        TEQSimpleValueEx& e = Lay(row, std::move(v), *FCanvas);
        // The top edge is rounded to whole logical units.
        EXPECT_EQ(e.Rect().top(), std::round(e.Rect().top()));
        tops.push_back(e.Rect().top());
        Draw(row, *FCanvas);
        const QRectF value = e.Items(0)->Region();
        // Starts four pixels above the rectangle, so a bar drawn on its edge is still seen whole,
        // and ends at the top of the value.
        runs.push_back(InkRunsDown(*FCanvas->Bitmap(), int(value.center().x() * S()), int(e.Rect().top() * S()) - 4,
            int(value.top() * S()) + 1));
    }
    EXPECT_EQ(runs, (std::vector<int> { 1, 3 }));
    EXPECT_LT(tops[1], tops[0]);
    // A stored count of 0 draws one bar; one far beyond the editor's ten draws ten.
    for (auto [stored, drawn] : { std::pair { 0, 1 }, std::pair { 1000000, 10 } }) {
        SCOPED_TRACE(stored);
        TEquation row;
        auto v = std::make_unique<TEQSimpleValueEx>();
        v->SetStyle(stored);
        v->Add(TextRun(QStringLiteral("1")));
        TEQSimpleValueEx& e = Lay(row, std::move(v), *FCanvas);
        // The count is held between 1 and 10, which also keeps a huge stored number from setting
        // the amount of drawing.
        EXPECT_EQ(e.Style(), drawn);
    }
}

TEST_F(EquationKindsLayout, AMultipleIntegralOverlapsItsSignsByAThird)
{
    std::vector<double> widths;
    for (int levels : { 1, 2, 3 }) {
        TEquation row;
        auto m = std::make_unique<TEQMultiIntegral>();
        m->SetLevelCount(levels);
        m->AddMainExpr(TextRun(QStringLiteral("f")));
        TEQMultiIntegral& e = Lay(row, std::move(m), *FCanvas);
        ASSERT_TRUE(e.HasSymbol());
        widths.push_back(e.SymbolSize().width());
    }
    // Each further sign adds two thirds of a sign's width: 1 + 2/3 = 5/3 for two and 1 + 4/3 = 7/3
    // for three. A sign 9 units wide gives 15 and 21.
    EXPECT_NEAR(widths[1], widths[0] * 5 / 3, 1e-3);
    EXPECT_NEAR(widths[2], widths[0] * 7 / 3, 1e-3);
}

// Arrows run from 95 to 100 for styles 0 to 5, and any higher style tried falls back to 95. Signs
// use 131 to 133 for styles 0 to 2 and 78 to 83 for 3 to 8; beyond that they fall back to 79.
TEST_F(EquationKindsLayout, StyledSymbolsPickTheirGlyphByStyle)
{
    struct Case {
        std::uint8_t Style;
        int Arrow, Sign;
    } cases[] = { { 0, 95, 131 }, { 1, 96, 132 }, { 2, 97, 133 }, { 3, 98, 78 }, { 4, 99, 79 }, { 5, 100, 80 },
        { 6, 95, 81 }, { 7, 95, 82 }, { 8, 95, 83 }, { 9, 95, 79 }, { 200, 95, 79 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Style));
        // The glyph number follows from the style alone, so no layout is needed here.
        TEQSpecialArrow arrow;
        arrow.SetStyle(c.Style);
        EXPECT_EQ(arrow.CharID(), c.Arrow);
        TEQSign sign;
        sign.SetStyle(c.Style);
        EXPECT_EQ(sign.CharID(), c.Sign);
    }
    // A new style on a laid-out symbol draws the new glyph.
    TEquation row;
    auto sign = std::make_unique<TEQSign>();
    TEQSign& e = Lay(row, std::move(sign), *FCanvas);
    ASSERT_NE(e.Symbol(), nullptr);
    // Kept as a number, since the symbol may be replaced when the new style is laid out.
    const float before = e.Symbol()->Width();
    e.SetStyle(4);
    // Invalidate alone is enough: size, spacing and base point are still set from the first
    // layout.
    row.Invalidate(*FCanvas);
    ASSERT_NE(e.Symbol(), nullptr);
    EXPECT_NE(e.Symbol()->Width(), before);
}

// Both passes use the same text, so a difference in the number of inked pixels can come only from
// the arc.
TEST_F(EquationKindsLayout, AnArcWithAHeadDrawsMoreThanThePlainArc)
{
    std::vector<int> inked;
    for (int style : { 0, 1 }) {
        TEquation row;
        auto a = std::make_unique<TEQSimpleArcEx>();
        a->SetStyle(style);
        a->Add(TextRun(QStringLiteral("AB")));
        TEQSimpleArcEx& e = Lay(row, std::move(a), *FCanvas);
        EXPECT_LT(e.Rect().top(), e.Items(0)->Region().top());
        Draw(row, *FCanvas);
        int n = 0;
        const QImage& image = *FCanvas->Bitmap();
        // Counts down to four pixels below the top of the content, to take in an arc that reaches
        // slightly into it.
        for (int y = 0; y < int(e.Items(0)->Region().top() * S()) + 4; ++y)
            for (int x = 0; x < image.width(); ++x)
                n += Inked(image, x, y);
        inked.push_back(n);
    }
    EXPECT_GT(inked[0], 0);
    EXPECT_GT(inked[1], inked[0]);
}

// The row is laid out once, and the ink of each item is then compared with the rectangle that item
// was given.
TEST_F(EquationKindsLayout, OperatorsStandInTheMiddleOfTheirRoomAndLettersAtItsStart)
{
    // a² + b α: the plus keeps clear of the script before it; the letter starts where it stands.
    TEquation row;
    row.Add(TextRun(QStringLiteral("a")));
    auto square = std::make_unique<TEQSimpleSuperscript>();
    square->Add(TextRun(QStringLiteral("2")));
    // Add returns the stored item, and the reference stays good while more items join the row.
    TEquationItem& script = *row.Add(std::move(square));
    auto plus = std::make_unique<TEQSymbolChar>();
    plus->SetCharCode(43);
    TEquationItem& op = *row.Add(std::move(plus));
    row.Add(TextRun(QStringLiteral("b")));
    auto alpha = std::make_unique<TEQSymbolChar>();
    alpha->SetCharCode(97);
    TEquationItem& letter = *row.Add(std::move(alpha));
    Lay(row, *FCanvas);
    Draw(row, *FCanvas);
    const QImage& image = *FCanvas->Bitmap();
    // The first and last inked columns between two x (logical units).
    const auto columns = [&](double from, double to) {
        // Stays (-1, -1) if the range has no ink; the scan stops before the end column, so the
        // next item's first column is left out.
        std::pair<int, int> found { -1, -1 };
        for (int x = int(from * S()); x < int(to * S()); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (Inked(image, x, y)) {
                    if (found.first < 0)
                        found.first = x;
                    found.second = x;
                    break;
                }
        return found;
    };
    const double space = FCanvas->SpaceWidth();
    // With a narrower space, half of it would be too close to the 1.5 pixel tolerance to tell a
    // centred operator from one at the start.
    ASSERT_GT(space, 2);
    const auto plusInk = columns(op.Rect().left(), op.Rect().right());
    const auto scriptInk = columns(script.Rect().left(), script.Rect().right());
    ASSERT_GE(plusInk.first, 0);
    // Half of the spacing stands before the plus and the other half after it.
    EXPECT_NEAR(plusInk.first, (op.Rect().left() + space / 2) * S(), 1.5);
    EXPECT_GE(plusInk.first - scriptInk.second, space / 2 * S() - 2) << "a gap after the superscript";
    // A letter gets no such shift: its ink begins at the left edge, and the whole spacing follows
    // it.
    EXPECT_NEAR(columns(letter.Rect().left(), letter.Rect().right()).first, letter.Rect().left() * S(), 1.5);
    // The room itself is the glyph and a spacing after it, as before.
    EXPECT_NEAR(op.Rect().width(), static_cast<TEQSymbolChar&>(op).GetSymbolWidth() + space, 1e-4);
}
