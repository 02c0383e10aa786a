#include "EquationTestSupport.h"

#include "equations/EQSymbolChar.h"
#include "equations/EquationCanvas.h"
#include "equations/FilledPathCache.h"
#include "equations/PathDataEx.h"
#include "equations/SymbolPaths.h"
#include "foundation/ByteStream.h"
#include "imaging/DibCanvas.h"

#include <QPainter>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <set>

using eq_test::TEquationFixture;

namespace {

// Every glyph number the element kinds, the symbol characters and the bullets name.
std::set<int> NamedGlyphs()
{
    std::set<int> g { 21, 22, 23, 26, 27, 29, 36, 37, 38, 105, 106, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145,
        183 };
    for (int code = 0; code < 256; ++code)
        if (const int id = TEQSymbolChar::GlyphOfCharCode(std::uint8_t(code)))
            g.insert(id);
    for (int i : { 78, 79, 80, 81, 82, 83, 95, 96, 97, 98, 99, 100, 131, 132, 133 })
        g.insert(i);
    return g;
}

std::unique_ptr<TDibCanvas> Canvas(float scale)
{
    auto c = std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality);
    c->SetScaleFactor(scale);
    c->SetCanvasSize(400, 200);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(12);
    c->SetFont(f);
    return c;
}

} // namespace

class SymbolTable : public TEquationFixture { };

TEST_F(SymbolTable, EveryNamedGlyphComesFromTheTable)
{
    EXPECT_EQ(TSymbolObject::GetSymbolCount(), 200);
    for (int n : NamedGlyphs()) {
        SCOPED_TRACE(n);
        const QString data = TSymbolObject::GetSymbolData(n);
        EXPECT_NE(data, DefaultSymbolData);
        const TSymbolObject glyph(n, 12);
        EXPECT_GT(glyph.Width(), 0);
        EXPECT_GT(glyph.Height(), 0);
        EXPECT_GT(glyph.Baseline(), 0);
    }
}

TEST_F(SymbolTable, NumbersOutsideTheTableAndAMissingTableGiveTheDisc)
{
    for (int n : { 0, -3, 201 }) {
        SCOPED_TRACE(n);
        EXPECT_EQ(TSymbolObject::GetSymbolData(n), DefaultSymbolData);
    }
    QTemporaryDir empty;
    SetSymbolTableFolder(empty.path());
    EXPECT_EQ(TSymbolObject::GetSymbolData(21), DefaultSymbolData);
    EXPECT_EQ(TSymbolObject::GetSymbolCount(), 1);
    EXPECT_EQ(OpenSymbolTable(), nullptr);
}

TEST_F(SymbolTable, KeptGlyphsFollowTheTableFileOnDisk)
{
    QTemporaryDir copy;
    const QString table = QDir(copy.path()).filePath(QStringLiteral("Symbols.oda"));
    ASSERT_TRUE(QFile::copy(GetSymbolTablePath(), table));
    SetSymbolTableFolder(copy.path());
    const QString arrow = TSymbolObject::GetSymbolData(21);
    EXPECT_NE(arrow, DefaultSymbolData);
    EXPECT_EQ(TSymbolObject(21, 12).Path().Data(), TSymbolObject(21, 12).Path().Data());
    // Gone from disk: the disc, though the glyph was read before; back again: the glyph.
    ASSERT_TRUE(QFile::remove(table));
    EXPECT_EQ(TSymbolObject::GetSymbolData(21), DefaultSymbolData);
    EXPECT_EQ(TSymbolObject::GetSymbolCount(), 1);
    ASSERT_TRUE(QFile::copy(eq_test::GlyphTableFolder() + QStringLiteral("/Symbols.oda"), table));
    EXPECT_EQ(TSymbolObject::GetSymbolData(21), arrow);
    EXPECT_EQ(TSymbolObject::GetSymbolCount(), 200);
    DropSymbolCache();
    EXPECT_EQ(TSymbolObject::GetSymbolData(21), arrow);
}

TEST_F(SymbolTable, TheFactorRoundsThePixelSizeHalfToEven)
{
    struct Case {
        float Points;
        double Factor;
    } cases[] = { { 12, 0.08 }, { 9.375, 0.06 }, { 10.125, 0.07 }, { 24, 0.16 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Points);
        const TSymbolObject disc(0, c.Points);
        EXPECT_NEAR(disc.Height(), 245 * c.Factor, 1e-4);
        EXPECT_NEAR(disc.Baseline(), 201 * c.Factor, 1e-4);
        EXPECT_NEAR(disc.BoundRect().right(), 81.73828125 * c.Factor, 1e-4);
    }
    // The default path on its own is not rounded: 10.3 points are 13.7333 pixels.
    const QRectF b = GetDefaultSymbolPath(10.3f).GetBounds();
    EXPECT_NEAR(b.right(), 81.73828125 * (10.3 * 96 / 72) / 200, 1e-4);
}

TEST_F(SymbolTable, AligningMovesTheOutlineToZero)
{
    TSymbolObject g(21, 24);
    const float height = g.Height();
    g.AlignHorizonToZero();
    EXPECT_NEAR(g.BoundRect().left(), 0, 1e-9);
    EXPECT_NEAR(g.Path().GetBounds().left(), 0, 1e-9);
    EXPECT_EQ(g.Height(), height);
    g.AlignVerticalToZero();
    EXPECT_NEAR(g.BoundRect().top(), 0, 1e-9);
    EXPECT_NEAR(g.Height(), g.BoundRect().height(), 1e-6);
    EXPECT_LT(g.Height(), height);
}

TEST_F(SymbolTable, PathBufferHoldsCountKindsAndPoints)
{
    const TPathData p(u"M1,2 L3,4 C5,6 7,8 9,10 Z");
    const QByteArray b = GetPathDataBuffer(p);
    ASSERT_EQ(b.size(), 2 + 12 * 6);
    TByteReader r(b);
    EXPECT_EQ(r.u16(), 6);
    const std::uint8_t kinds[] = { 0, 1, 2, 2, 2, 3 };
    for (std::uint8_t k : kinds) {
        EXPECT_EQ(r.u32(), k);
        r.skip(8);
    }
    r.seek(2 + 4);
    float x = 0;
    r.bytes(&x, 4);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(SymbolTable, StretchersSpanTheirRectangle)
{
    const float s = 2;
    auto c = Canvas(s);
    struct Case {
        const char* Name;
        std::function<TPathData(const QRectF&)> Build;
        double ShiftX;
    };
    const Case cases[] = {
        { "arrow right", [&](const QRectF& r) { return GetArrowPath(*c, r, 1); }, 0.5 },
        { "arrow left", [&](const QRectF& r) { return GetArrowPath(*c, r, 2); }, 0.5 },
        { "double arrow", [&](const QRectF& r) { return GetArrowPath(*c, r, 3); }, 0.5 },
        { "bar", [&](const QRectF& r) { return GetBarPath(*c, r); }, 0.5 },
        { "hat", [&](const QRectF& r) { return GetHatPath(*c, r); }, 0.5 },
        { "brace", [&](const QRectF& r) { return GetBracePath(*c, r); }, 0 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        for (double width : { 30.0, 120.0 }) {
            SCOPED_TRACE(width);
            const QRectF r(10, 20, width, 8);
            const QRectF b = k.Build(r).GetBounds();
            EXPECT_NEAR(b.left(), (r.left() + k.ShiftX) * s, 0.01);
            EXPECT_NEAR(b.right(), (r.right() + k.ShiftX) * s, 0.01);
        }
    }
}

TEST_F(SymbolTable, ANarrowArrowKeepsItsHeadAtTheRightAndItsTailAtTheLeft)
{
    const float s = 2;
    auto c = Canvas(s);
    const QRectF r(10, 20, 2, 0);
    TPathDataEx arrow;
    arrow.PathFrom(GetArrowPath(*c, r, 1));
    // The tip is point 5, the tail's ends points 1 and 2.
    EXPECT_NEAR(arrow.GetPoints(5).Point.x(), (r.right() + 0.5) * s, 0.01);
    EXPECT_NEAR(arrow.GetPoints(1).Point.x(), (r.left() + 0.5) * s, 0.01);
    EXPECT_NEAR(arrow.GetPoints(2).Point.x(), (r.left() + 0.5) * s, 0.01);
}

TEST_F(SymbolTable, ArcIsTheUpperPartOfTheInscribedEllipse)
{
    const QRectF r(0, 0, 100, 40);
    const QRectF b = GetArcPath(r).GetBounds();
    EXPECT_NEAR(b.top(), 0, 1.5);
    EXPECT_LT(b.bottom(), 20 + 0.1);
    EXPECT_NEAR(b.left(), 50 - 50 * std::cos(20 * M_PI / 180), 1.5);
}

// Draws the whole table as a sheet, for looking at.
TEST_F(SymbolTable, SheetOfEveryGlyph)
{
    for (float scale : { 1.0f, 2.0f }) {
        const int cell = int(40 * scale);
        QImage sheet(20 * cell, 10 * cell, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        int inked = 0;
        for (int n = 1; n <= 200; ++n) {
            TSymbolObject g(n, 18 * scale);
            g.AlignHorizonToZero();
            const QPointF at(((n - 1) % 20) * cell + 4 * scale, ((n - 1) / 20) * cell + 2 * scale);
            g.Draw(&p, at, 0xFF000000u, 1);
            inked += g.Width() > 0;
        }
        p.end();
        EXPECT_EQ(inked, 200);
        fixed_font::SaveShot(sheet, QStringLiteral("symbol-table-x%1").arg(int(scale)));
    }
}

// The drawn glyphs keep their points where the stretching elements move them: moving each named
// group grows the outline by exactly that much, from the side the group holds.
TEST_F(SymbolTable, StretchedGlyphsHaveTheirPointsInTheOrderTheStretchingAssumes)
{
    struct TGroup {
        std::vector<int> Points;
        double Dx, Dy;
    };
    struct Case {
        int Glyph;
        std::vector<TGroup> Groups;
        // Growth of the bounds at left, top, right and bottom.
        double Left, Top, Right, Bottom;
    };
    const auto range = [](int a, int b) {
        std::vector<int> v;
        for (int i = a; i <= b; ++i)
            v.push_back(i);
        return v;
    };
    const Case cases[] = {
        { 21, { { { 1, 2 }, -50, 0 } }, 50, 0, 0, 0 },
        { 22, { { { 1, 2 }, 50, 0 } }, 0, 0, 50, 0 },
        { 23, { { [&] { auto v = range(0, 11); v.push_back(24); return v; }(), 50, 0 } }, 0, 0, 50, 0 },
        { 26, { { { 1, 2 }, 50, 0 } }, 0, 0, 50, 0 },
        { 27, { { { 1 }, 50, 0 }, { { 5 }, -50, 0 } }, 50, 0, 50, 0 },
        { 36, { { range(3, 13), 0, -50 }, { range(18, 28), 0, 50 } }, 0, 50, 0, 50 },
        { 37, { { range(20, 28), 0, -50 }, { range(4, 14), 0, 50 } }, 0, 50, 0, 50 },
        { 38, { { range(3, 13), -50, 0 }, { range(19, 27), 50, 0 } }, 50, 0, 50, 0 },
        { 142, { { { 0, 1, 6, 7, 8 }, 0, 50 } }, 0, 0, 0, 50 },
        { 143, { { range(2, 5), 0, 50 } }, 0, 0, 0, 50 },
        { 105, { { { 5, 6, 12, 13 }, 0, 50 } }, 0, 0, 0, 50 },
        { 106, { { { 0, 1, 7, 8 }, 0, -50 } }, 0, 50, 0, 0 },
        { 136, { { range(2, 5), 0, -50 }, { { 3, 4 }, 50, 0 }, { { 6, 7 }, 0, 50 } }, 0, 50, 50, 50 },
        { 137, { { [&] { auto v = range(15, 25); v.push_back(0); return v; }(), 0, -50 }, { range(3, 13), 0, 50 } }, 0, 50,
              0, 50 },
        { 138, { { range(6, 17), 0, 50 }, { range(20, 31), 0, 50 } }, 0, 0, 0, 50 },
        { 139, { { range(1, 12), 0, -50 }, { range(14, 25), 0, 50 } }, 0, 50, 0, 50 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Glyph);
        const TPathData outline(TSymbolObject::GetSymbolData(c.Glyph));
        TPathDataEx p;
        p.PathFrom(outline);
        const QRectF before = outline.GetBounds();
        for (const TGroup& g : c.Groups) {
            for (int i : g.Points) {
                ASSERT_LT(i, p.Count());
                p.MoveRelPointTo(i, g.Dx, g.Dy);
            }
        }
        const QRectF after = p.ToPathData().GetBounds();
        EXPECT_NEAR(before.left() - after.left(), c.Left, 1e-6);
        EXPECT_NEAR(before.top() - after.top(), c.Top, 1e-6);
        EXPECT_NEAR(after.right() - before.right(), c.Right, 1e-6);
        EXPECT_NEAR(after.bottom() - before.bottom(), c.Bottom, 1e-6);
    }
}

// Filled glyphs come from kept pictures; they must look as the outline filled on the spot does,
// wherever the surface's origin puts them and however often they are drawn.
TEST_F(SymbolTable, AKeptFilledGlyphLooksAsTheOutlineFilledDirectly)
{
    ClearFilledPathCache();
    for (float scale : { 1.0f, 1.5f, 2.0f }) {
        for (int origin : { 0, 3 }) {
            SCOPED_TRACE(scale * 10 + origin);
            auto c = Canvas(scale);
            c->SetViewPort(origin, origin);
            TPathData sign = GetSymbolPath(137, 18 * scale);
            sign.Translate(10.3, 7.6);
            QImage direct(c->Bitmap()->size(), QImage::Format_ARGB32_Premultiplied);
            direct.fill(Qt::transparent);
            {
                QPainter p(&direct);
                p.setRenderHint(QPainter::Antialiasing, true);
                p.translate(c->OriginX() * scale, c->OriginY() * scale);
                p.fillPath(sign.ToPainterPath(), QColor(0x20, 0x40, 0xC0));
            }
            for (int round = 0; round < 2; ++round) {
                c->Bitmap()->fill(Qt::transparent);
                ASSERT_TRUE(c->BeginScene());
                FillDevicePath(*c, sign, 0xC04020);
                c->EndScene();
                int worst = 0;
                for (int y = 0; y < direct.height(); ++y)
                    for (int x = 0; x < direct.width(); ++x) {
                        const QRgb a = direct.pixel(x, y);
                        const QRgb b = c->Bitmap()->pixel(x, y);
                        worst = std::max({ worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qBlue(a) - qBlue(b)),
                            std::abs(qRed(a) - qRed(b)) });
                    }
                EXPECT_LE(worst, 2) << "round " << round;
            }
        }
    }
}
