// Layout against nesting: however deep an equation, one layout lays each element out a bounded
// number of times, and moving rows laid out before in the pass gives exactly what laying them out
// again gives, over random editing walks through the model.
#include "EquationTestSupport.h"

#include "equations/EQAccents.h"
#include "equations/EQArrows.h"
#include "equations/EQFences.h"
#include "equations/EQFractions.h"
#include "equations/EquationLayout_p.h"
#include "equations/EquationModel.h"
#include "equations/EquationPalettes.h"
#include "platform/VirtualKeys.h"

#include <functional>
#include <random>

using eq_test::TEquationFixture;
using eq_test::TextRun;

namespace {

// A text run that counts how often it is measured.
class TCountingRun : public TEQSimpleExpression {
public:
    explicit TCountingRun(int& ACount)
        : FCount(ACount)
    {
        SetExpression(QStringLiteral("x"));
    }
    void Calculate(TDibCanvas& ACanvas) override
    {
        ++FCount;
        TEQSimpleExpression::Calculate(ACanvas);
    }

private:
    int& FCount;
};

using TWrap = std::function<std::unique_ptr<TEquationItem>(std::unique_ptr<TEquationItem>)>;

// Each kind that lays its rows out more than once, wrapped around an inner element, with
// something beside it in its other rows.
struct TNesting {
    const char* Name;
    TWrap Wrap;
};

const std::vector<TNesting>& Nestings()
{
    static const std::vector<TNesting> all {
        { "fraction", [](auto inner) {
             auto e = std::make_unique<TEQFraction>();
             e->AddNumerator(std::move(inner));
             e->AddDenomerator(TextRun(QStringLiteral("2")));
             return std::unique_ptr<TEquationItem>(std::move(e));
         } },
        { "vector with superscript", [](auto inner) {
             auto e = std::make_unique<TEQSimpleVectorEx>();
             e->SetSuper(1);
             e->Add(std::move(inner));
             e->Add1(TextRun(QStringLiteral("2")));
             return std::unique_ptr<TEquationItem>(std::move(e));
         } },
        { "superscript", [](auto inner) {
             auto e = std::make_unique<TEQSimpleSuperscript>();
             e->Add(std::move(inner));
             return std::unique_ptr<TEquationItem>(std::move(e));
         } },
        { "root with index", [](auto inner) {
             auto e = std::make_unique<TEQSquareRoot>();
             e->SetStyle(1);
             e->Add(std::move(inner));
             e->AddExponent(TextRun(QStringLiteral("3")));
             return std::unique_ptr<TEquationItem>(std::move(e));
         } },
        { "sum with limits", [](auto inner) {
             auto e = std::make_unique<TEQTripleExpression>();
             e->SetCharCode(229);
             e->SetHasSuper(true);
             e->SetHasSub(true);
             e->AddMainExpr(std::move(inner));
             e->AddSuperExpr(TextRun(QStringLiteral("n")));
             e->AddSubExpr(TextRun(QStringLiteral("k")));
             return std::unique_ptr<TEquationItem>(std::move(e));
         } },
        { "fence with scripts", [](auto inner) {
             auto e = std::make_unique<TEQFence>();
             e->Add(std::move(inner));
             e->AddSuper(TextRun(QStringLiteral("a")));
             e->AddSub(TextRun(QStringLiteral("b")));
             return std::unique_ptr<TEquationItem>(std::move(e));
         } },
        { "arrow with texts", [](auto inner) {
             auto e = std::make_unique<TEQArrow>();
             e->SetTextStyle(3);
             e->AddNumerator(std::move(inner));
             e->AddDenomerator(TextRun(QStringLiteral("t")));
             return std::unique_ptr<TEquationItem>(std::move(e));
         } },
        { "brace with label", [](auto inner) {
             auto e = std::make_unique<TEQHorzBracket>();
             e->SetTextStyle(3);
             e->AddNumerator(std::move(inner));
             e->AddDenomerator(TextRun(QStringLiteral("n")));
             return std::unique_ptr<TEquationItem>(std::move(e));
         } },
        { "bars with superscript", [](auto inner) {
             auto e = std::make_unique<TEQSimpleValueEx>();
             e->SetStyle(2);
             e->SetSuperscript(1);
             e->Add(std::move(inner));
             e->Add1(TextRun(QStringLiteral("2")));
             return std::unique_ptr<TEquationItem>(std::move(e));
         } },
        { "limits before", [](auto inner) {
             auto e = std::make_unique<TEQMinMax>();
             e->SetAlign(2);
             e->SetHasSuper(true);
             e->SetHasSub(true);
             e->Add(std::move(inner));
             e->AddSuper(TextRun(QStringLiteral("b")));
             e->AddSub(TextRun(QStringLiteral("a")));
             return std::unique_ptr<TEquationItem>(std::move(e));
         } },
    };
    return all;
}

// A row holding `depth` elements of one nesting around the innermost element.
std::unique_ptr<TEquation> Nested(const TNesting& n, int depth, std::unique_ptr<TEquationItem> innermost)
{
    std::unique_ptr<TEquationItem> e = std::move(innermost);
    for (int i = 0; i < depth; ++i)
        e = n.Wrap(std::move(e));
    auto row = std::make_unique<TEquation>();
    row->Add(TextRun(QStringLiteral("y=")));
    row->Add(std::move(e));
    return row;
}

// As an owner lays a row out: the surface in the row's font, the row given its size and spacing.
void Layout(TEquation& row, TDibCanvas& c)
{
    QFont f = c.Font();
    f.setPointSizeF(10);
    c.SetFont(f);
    row.SetFontSize(10);
    row.UpdateSpacing(c.SpaceWidth());
    row.SetBasePoint(QPointF(10, 100));
    row.Invalidate(c);
}

// Every position and size the layout leaves: the tree's shape as text, the numbers beside it.
struct TGeometry {
    std::string Shape;
    std::vector<double> Numbers;

    void Add(QPointF p) { Numbers.insert(Numbers.end(), { p.x(), p.y() }); }
    void Add(const QRectF& r) { Numbers.insert(Numbers.end(), { r.left(), r.top(), r.right(), r.bottom() }); }
};

void Collect(TGeometry& g, const TEquation& row);

void Collect(TGeometry& g, const TEquationItem& item)
{
    g.Shape += std::to_string(item.ItemStyle()) + '(';
    g.Add(item.Rect());
    g.Add(item.BasePoint());
    g.Numbers.push_back(item.FontSize());
    for (int i = 0; i < item.Count(); ++i)
        Collect(g, *item.Items(i));
    g.Shape += ')';
}

void Collect(TGeometry& g, const TEquation& row)
{
    g.Shape += '[';
    g.Add(row.Region());
    g.Add(row.BasePoint());
    g.Add(row.BoundsRect());
    g.Numbers.push_back(row.FontSize());
    for (int i = 0; i < row.Count(); ++i)
        Collect(g, *row.Items(i));
    g.Shape += ']';
}

TGeometry Geometry(const TEquation& row)
{
    TGeometry g;
    Collect(g, row);
    return g;
}

// The model's tree and its caret.
TGeometry Geometry(const TEquationModel& m)
{
    TGeometry g = Geometry(*m.Equation());
    g.Add(m.CaretLocation());
    g.Numbers.push_back(m.CaretHeight());
    return g;
}

// Equal shapes, and numbers equal but for what moving a position instead of computing it again
// changes in the last bits of the single-precision sizes added up on the way (logical units).
::testing::AssertionResult Same(const TGeometry& a, const TGeometry& b)
{
    if (a.Shape != b.Shape)
        return ::testing::AssertionFailure() << "shapes " << a.Shape << " and " << b.Shape;
    for (std::size_t i = 0; i < a.Numbers.size(); ++i)
        if (std::abs(a.Numbers[i] - b.Numbers[i]) > 1e-4)
            return ::testing::AssertionFailure() << "number " << i << ": " << a.Numbers[i] << " and " << b.Numbers[i] << "\n" << a.Shape;
    return ::testing::AssertionSuccess();
}

int Depth(const TEquation& row)
{
    int deepest = 0;
    for (int i = 0; i < row.Count(); ++i)
        for (int j = 0; j < row.Items(i)->Count(); ++j)
            deepest = std::max(deepest, 1 + Depth(*row.Items(i)->Items(j)));
    return deepest;
}

bool Holds(const TEquation& row, const TEquation* wanted)
{
    if (&row == wanted)
        return true;
    for (int i = 0; i < row.Count(); ++i)
        for (int j = 0; j < row.Items(i)->Count(); ++j)
            if (Holds(*row.Items(i)->Items(j), wanted))
                return true;
    return false;
}

QImage Drawn(TEquationModel& m, TDibCanvas& c)
{
    c.Bitmap()->fill(Qt::white);
    EXPECT_TRUE(c.BeginScene());
    m.Draw(c);
    c.EndScene();
    return c.Bitmap()->copy();
}

// The same picture but for a device pixel here and there: a position a last bit apart may round
// a glyph to the next pixel. Each pixel of one has its like within a pixel of it in the other.
::testing::AssertionResult Alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ";
    const auto near = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) <= 8 && std::abs(qGreen(p) - qGreen(q)) <= 8 && std::abs(qBlue(p) - qBlue(q)) <= 8;
    };
    const auto found = [&](const QImage& in, int x, int y, QRgb p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (in.rect().contains(x + dx, y + dy) && near(in.pixel(x + dx, y + dy), p))
                    return true;
        return false;
    };
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!found(b, x, y, a.pixel(x, y)) || !found(a, x, y, b.pixel(x, y)))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// One random step of what a user does in the designer, the same for every model given the same
// generator state: insert from a palette, type into the current run, move the caret, Enter,
// delete, click, colour, or the equation read anew.
void Step(std::mt19937& rng, std::vector<TEquationModel*> models)
{
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const int what = pick(21);
    if (what < 8) {
        const TEquationPalette& palette = EquationPalettes()[std::size_t(pick(EquationPaletteCount))];
        if (palette.Entries.empty())
            return;
        const TPaletteEntry e = palette.Entries[std::size_t(pick(int(palette.Entries.size())))];
        for (TEquationModel* m : models)
            m->AddItem(e.Kind, e.Para1, e.Para2, e.Para3);
    } else if (what < 11) {
        const QString text = QStringLiteral("ab+1x").left(pick(6));
        for (TEquationModel* m : models)
            if (m->CurrentItem() && m->CurrentItem()->ItemStyle() == 1)
                m->EditTextChanged(text);
    } else if (what < 15) {
        constexpr int keys[] = { vkLeft, vkRight, vkUp, vkDown, vkHome, vkEnd };
        const int key = keys[pick(6)];
        for (TEquationModel* m : models)
            m->KeyDownProcess(key, {});
    } else if (what < 16) {
        for (TEquationModel* m : models)
            m->NextItem();
    } else if (what < 18) {
        const bool prev = pick(2) == 0;
        for (TEquationModel* m : models)
            m->DeleteEquationItem(prev);
    } else if (what < 19) {
        const float x = float(pick(400));
        const float y = float(pick(200));
        const bool twice = pick(2) == 0;
        for (TEquationModel* m : models) {
            if (twice)
                m->DoubleClick(x, y);
            else
                m->MouseClick(Qt::LeftButton, {}, x, y);
        }
    } else if (what < 20) {
        const std::uint32_t colour = std::uint32_t(pick(0x1000000));
        for (TEquationModel* m : models)
            m->SetSymbolColor(colour);
    } else {
        // Read back from the text form, as an equation in a document comes: elements without
        // sizes until the layout gives them.
        for (TEquationModel* m : models)
            m->SetEquation(m->Equation());
    }
}

// The designer's relayout: the surface takes the equation's font, the equation is laid out, then
// the caret.
void Relayout(TEquationModel& m, TDibCanvas& c, const QFont& font)
{
    c.SetFont(font);
    m.Invalidate(c);
    m.UpdateCaret();
}

// A surface drawing in a system font: the walks change sizes all the time, which the bitmap
// fonts would load anew for each.
std::unique_ptr<TDibCanvas> Surface()
{
    auto c = std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality);
    c->SetScaleFactor(2);
    c->SetCanvasSize(800, 400);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSizeF(10);
    c->SetFont(f);
    return c;
}

} // namespace

class EquationNesting : public TEquationFixture {
protected:
    std::unique_ptr<TDibCanvas> FCanvas = Surface();
};

TEST_F(EquationNesting, EachLayoutMeasuresTheInnermostElementAsOftenAtEveryDepth)
{
    for (const TNesting& n : Nestings()) {
        SCOPED_TRACE(n.Name);
        std::vector<int> again;
        for (int depth : { 2, 10, 40 }) {
            SCOPED_TRACE(depth);
            int count = 0;
            auto row = Nested(n, depth, std::make_unique<TCountingRun>(count));
            Layout(*row, *FCanvas);
            // The first layout gives the scripts their sizes, level by level.
            EXPECT_LE(count, 2 * depth + 2);
            count = 0;
            Layout(*row, *FCanvas);
            again.push_back(count);
        }
        EXPECT_LE(again.front(), 2);
        EXPECT_EQ(again.back(), again.front());
    }
}

TEST_F(EquationNesting, TheDeepestNestingTheReadersTakeLaysOutInOnePass)
{
    // The root row and 99 rows below it: as deep as a stored equation may nest.
    for (const TNesting& n : Nestings()) {
        SCOPED_TRACE(n.Name);
        QString text;
        int index = 0;
        Nested(n, 99, TextRun(QStringLiteral("x")))->ExportTo(text, index);
        TEquation read;
        index = 0;
        ASSERT_TRUE(read.ImportFrom(text, index)) << read.LastError().Text.toStdString();
        EXPECT_EQ(Depth(read), 99);
        Layout(read, *FCanvas);
        EXPECT_GT(read.Width(), 0);
        EXPECT_TRUE(std::isfinite(read.Width()) && std::isfinite(read.Height()));
    }
}

TEST_F(EquationNesting, MovingRowsGivesWhatLayingThemOutAgainGives)
{
    // Two models walked alike, one laid out as the program does, one laying every row out each
    // time it is asked, as far as the second stays quick.
    auto plain = Surface();
    const QFont font = FCanvas->Font();
    int compared = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TEquationModel reusing, repeating;
        reusing.SetBasePoint(QPointF(16, 100));
        repeating.SetBasePoint(QPointF(16, 100));
        for (int step = 0; step < 80; ++step) {
            Step(rng, { &reusing, &repeating });
            Relayout(reusing, *FCanvas, font);
            SetEquationLayoutReuse(false);
            Relayout(repeating, *plain, font);
            SetEquationLayoutReuse(true);
            ASSERT_TRUE(Same(Geometry(reusing), Geometry(repeating))) << "step " << step;
            ++compared;
            if (step % 16 == 15) {
                ASSERT_TRUE(Alike(Drawn(reusing, *FCanvas), Drawn(repeating, *plain))) << "step " << step;
            }
            if (Depth(*repeating.Equation()) > 5)
                break;
        }
    }
    EXPECT_GT(compared, 1000);
}

TEST_F(EquationNesting, LongEditingWalksKeepTheModelWhole)
{
    for (unsigned seed = 100; seed < 110; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TEquationModel m;
        m.SetBasePoint(QPointF(16, 100));
        const QFont font = FCanvas->Font();
        for (int step = 0; step < 250; ++step) {
            Step(rng, { &m });
            Relayout(m, *FCanvas, font);
            ASSERT_TRUE(Holds(*m.Equation(), m.CurrentRow())) << "step " << step;
            ASSERT_GE(m.CaretPos(), 0);
            ASSERT_TRUE(std::isfinite(m.Equation()->Width()) && std::isfinite(m.CaretLocation().x()));
        }
        // What the walk built reads back as it was written.
        QString text;
        int index = 0;
        m.ExportTo(text, index);
        TEquation copy;
        index = 0;
        EXPECT_TRUE(copy.ImportFrom(text, index));
        EXPECT_EQ(copy.Count(), m.Equation()->Count());
    }
}
