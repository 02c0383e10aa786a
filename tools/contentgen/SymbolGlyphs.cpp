#include "SymbolGlyphs.h"

#include <QTransform>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Appends n cubic curves along a circle about c from startDeg sweeping sweepDeg (y down, so
// positive angles turn clockwise on screen).
void ArcTo(TPathData& p, QPointF c, double r, double startDeg, double sweepDeg, int n)
{
    const double step = sweepDeg / n * std::numbers::pi / 180;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double t = startDeg * std::numbers::pi / 180;
    const auto at = [&](double a) { return QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)); };
    const auto tangent = [&](double a) { return QPointF(-r * std::sin(a), r * std::cos(a)); };
    for (int i = 0; i < n; ++i) {
        const double t2 = t + step;
        p.CurveTo(at(t) + k * tangent(t), at(t2) - k * tangent(t2), at(t2));
        t = t2;
    }
}

// A figure of lines and curves: each entry is a line to a point, or a curve given as control,
// control, end.
struct TStep {
    std::vector<QPointF> P;
};

TPathData Figure(std::initializer_list<TStep> steps)
{
    TPathData p;
    bool first = true;
    for (const TStep& s : steps) {
        if (first) {
            p.MoveTo(s.P[0]);
            first = false;
        } else if (s.P.size() == 3) {
            p.CurveTo(s.P[0], s.P[1], s.P[2]);
        } else {
            p.LineTo(s.P[0]);
        }
    }
    p.ClosePath();
    return p;
}

TStep L(double x, double y) { return { { QPointF(x, y) } }; }
TStep C(double x1, double y1, double x2, double y2, double x, double y)
{
    return { { QPointF(x1, y1), QPointF(x2, y2), QPointF(x, y) } };
}

// Arrows: shaft 14 thick, head 60 long and 60 high, 180 long in all.
constexpr double kArrowLength = 180;
constexpr double kHeadLength = 60;
constexpr double kHeadHalf = 30;
constexpr double kShaftHalf = 7;

// Points 1 and 2 are the tail's ends.
TPathData RightArrow(double a)
{
    const double L0 = kArrowLength, h = kHeadLength;
    return Figure({ L(L0 - h, a - kShaftHalf), L(0, a - kShaftHalf), L(0, a + kShaftHalf), L(L0 - h, a + kShaftHalf),
        L(L0 - h, a + kHeadHalf), L(L0, a), L(L0 - h, a - kHeadHalf) });
}

TPathData LeftArrow(double a)
{
    const double L0 = kArrowLength, h = kHeadLength;
    return Figure({ L(h, a - kShaftHalf), L(L0, a - kShaftHalf), L(L0, a + kShaftHalf), L(h, a + kShaftHalf),
        L(h, a + kHeadHalf), L(0, a), L(h, a - kHeadHalf) });
}

// The head alone, as long and as high as the arrows' heads: the arc accent ends in it and the
// arrow with texts takes its size.
TPathData ArrowHead(double a)
{
    return Figure({ L(0, a - kHeadHalf), L(kHeadLength, a), L(0, a + kHeadHalf) });
}

// Points 0 ... 11 and 24 are the right head and its end of the shaft, point 5 its tip.
TPathData DoubleArrow(double a)
{
    const double W = kArrowLength + 20, h = kHeadLength, hh = kHeadHalf, s = kShaftHalf;
    const auto top = [&](double t) { return L(W - h + h * t, a - hh + hh * t); };
    const auto bottom = [&](double t) { return L(W - h * t, a + hh * t); };
    const auto leftBottom = [&](double t) { return L(h - h * t, a + hh - hh * t); };
    const auto leftTop = [&](double t) { return L(h * t, a - hh * t); };
    return Figure({ L(W - h, a - s), L(W - h, a - hh), top(0.25), top(0.5), top(0.75), L(W, a), bottom(0.25),
        bottom(0.5), bottom(0.75), L(W - h, a + hh), L(W - h, a + s), L(W - h - 4, a + s), L(h + 4, a + s), L(h, a + s),
        L(h, a + hh), leftBottom(1.0 / 3), leftBottom(2.0 / 3), L(0, a), leftTop(0.25), leftTop(0.5), leftTop(0.75),
        L(h, a - hh), L(h, a - s), L(h + 4, a - s), L(W - h, a - s) });
}

// "{" about the nose at (0, n), arms from t to b. Upper arm: points 3 ... 13, 9 the highest;
// lower arm: 18 ... 28, 23 the lowest.
TPathData LeftBrace(double t, double n, double b)
{
    return Figure({ L(0, n), C(8, n - 2, 18, n - 8, 22, n - 20), C(25, n - 27, 25, n - 33, 25, n - 40), L(25, t + 45),
        C(25, t + 22, 30, t + 10, 42, t + 4), C(48, t + 1, 54, t + 0.5, 60, t + 0.3), L(64, t + 0.2), L(67, t + 0.1),
        L(69, t + 0.05), L(70, t), L(70, t + 12), C(58, t + 13, 48, t + 20, 44, t + 32), C(41, t + 40, 40, t + 44, 40, t + 48),
        L(40, t + 52), L(40, n - 36), C(40, n - 22, 32, n - 8, 20, n), C(32, n + 8, 40, n + 22, 40, n + 34), L(40, n + 36),
        L(40, b - 52), L(40, b - 48), C(40, b - 44, 41, b - 40, 44, b - 32), C(48, b - 20, 58, b - 13, 70, b - 12),
        L(70, b - 6), L(70, b), L(67, b - 0.1), L(64, b - 0.2), C(54, b - 0.5, 48, b - 1, 42, b - 4),
        C(30, b - 10, 25, b - 22, 25, b - 45), L(25, b - 46), L(25, n + 40), C(25, n + 33, 25, n + 27, 22, n + 20),
        C(18, n + 8, 8, n + 2, 0, n) });
}

// "}" about the nose at (70, n). Lower arm: points 4 ... 14, 10 the lowest; upper arm: 20 ... 28,
// 24 the highest.
TPathData RightBrace(double t, double n, double b)
{
    return Figure({ L(70, n), C(62, n + 2, 52, n + 8, 48, n + 20), C(45, n + 27, 45, n + 33, 45, n + 40), L(45, n + 41),
        L(45, b - 45), C(45, b - 22, 40, b - 10, 28, b - 4), C(22, b - 1, 16, b - 0.5, 10, b - 0.3), L(6, b - 0.2),
        L(3, b - 0.1), L(1, b - 0.05), L(0, b), L(0, b - 12), C(12, b - 13, 22, b - 20, 26, b - 32),
        C(29, b - 40, 30, b - 44, 30, b - 48), L(30, b - 52), L(30, n + 36), C(30, n + 22, 38, n + 8, 50, n),
        C(38, n - 8, 30, n - 22, 30, n - 34), L(30, n - 35), L(30, n - 36), L(30, t + 52),
        C(30, t + 44, 29, t + 40, 26, t + 32), C(22, t + 20, 12, t + 13, 0, t + 12), L(0, t + 6), L(0, t),
        C(16, t + 0.5, 22, t + 1, 28, t + 4), C(40, t + 10, 45, t + 22, 45, t + 45), L(45, t + 46), L(45, t + 47),
        L(45, n - 40), C(45, n - 33, 45, n - 27, 48, n - 20), C(52, n - 8, 62, n - 2, 70, n) });
}

// The brace under an expression: "{" turned so that its nose points down, 40 high. Left arm:
// points 3 ... 13, 9 the leftmost; right arm: 19 ... 27, 23 the rightmost.
TPathData HorizontalBrace(double top)
{
    TPathData p = LeftBrace(0, 103, 206);
    p.ApplyMatrix(QTransform(0, -40.0 / 70, 1, 0, 0, top + 40));
    return p;
}

// "[" and "]": the points of the foot (0, 1, 6, 7, 8 and 2 ... 5) move down to stretch them.
TPathData LeftBracket(double t, double b)
{
    return Figure({ L(35, b), L(0, b), L(0, t), L(35, t), L(35, t + 12), L(14, t + 12), L(14, b - 12), L(35, b - 12),
        L(35, b) });
}

TPathData RightBracket(double t, double b)
{
    return Figure({ L(0, t), L(35, t), L(35, b), L(0, b), L(0, b - 12), L(21, b - 12), L(21, t + 12), L(0, t + 12) });
}

// "∪" resting on the baseline; points 0, 1, 7 and 8 are the tops of its arms.
TPathData Union(double base)
{
    const double top = base - 130, mid = base - 55;
    TPathData p;
    p.MoveTo(QPointF(16, top));
    p.LineTo(QPointF(0, top));
    p.LineTo(QPointF(0, mid));
    ArcTo(p, QPointF(55, mid), 55, 180, -180, 4);
    p.LineTo(QPointF(110, top));
    p.LineTo(QPointF(94, top));
    p.LineTo(QPointF(94, mid));
    ArcTo(p, QPointF(55, mid), 39, 0, 180, 2);
    p.ClosePath();
    return p;
}

// "∩" standing on the baseline; points 5, 6, 12 and 13 are its feet.
TPathData Intersection(double base)
{
    const double mid = base - 75;
    TPathData p;
    p.MoveTo(QPointF(0, mid));
    ArcTo(p, QPointF(55, mid), 55, 180, 180, 4);
    p.LineTo(QPointF(110, base));
    p.LineTo(QPointF(94, base));
    p.LineTo(QPointF(94, mid));
    ArcTo(p, QPointF(55, mid), 39, 0, -180, 4);
    p.LineTo(QPointF(16, base));
    p.LineTo(QPointF(0, base));
    p.ClosePath();
    return p;
}

// "√": point 0 the tick where an index rests, 1 the notch, 2 ... 5 the bar (3 and 4 its right
// end), 6 and 7 the foot.
TPathData Root(double top)
{
    const double t = top;
    return Figure({ L(22, t + 100), L(52, t + 178), L(92, t), L(130, t), L(130, t + 10), L(99, t + 10), L(58, t + 220),
        L(47, t + 220), L(16, t + 118), L(4, t + 124), L(0, t + 112) });
}

// "Σ": points 1, 2 and 14 the middle point; 0 and 15 ... 25 the top (16 the highest); 3 ... 13 the
// bottom (12 the lowest).
TPathData Sum(double t, double b)
{
    const double m = (t + b) / 2;
    return Figure({ L(26, t + 16), L(64, m - 3), L(64, m + 3), L(26, b - 16), L(100, b - 16),
        C(108, b - 16, 112, b - 20, 114, b - 30), L(120, b - 30), L(116, b), L(90, b), L(60, b), L(30, b), L(10, b),
        L(0, b), L(0, b - 8), L(40, m), L(0, t + 8), L(0, t), L(10, t), L(30, t), L(60, t), L(90, t), L(116, t),
        L(120, t + 30), L(114, t + 30), C(112, t + 20, 108, t + 16, 100, t + 16), L(60, t + 16) });
}

// "Π": points 6 ... 17 and 20 ... 31 the lower ends of its legs, 11 the lowest.
TPathData Product(double t, double b)
{
    return Figure({ L(0, t), L(130, t), L(130, t + 18), L(120, t + 18), L(120, t + 19), L(120, t + 20), L(120, b - 12),
        L(124, b - 6), L(130, b - 3), L(130, b), L(110, b), L(100, b), L(88, b), L(88, b - 3), L(94, b - 6),
        L(98, b - 12), L(98, b - 13), L(98, b - 14), L(98, t + 18), L(32, t + 18), L(32, b - 14), L(32, b - 13),
        L(32, b - 12), L(36, b - 6), L(42, b - 3), L(42, b), L(30, b), L(20, b), L(0, b), L(0, b - 3), L(6, b - 6),
        L(10, b - 12), L(10, t + 18), L(0, t + 18) });
}

// "∫": points 1 ... 12 the upper hook (3 the highest), 14 ... 25 the lower hook (16 the lowest),
// 0 and 13 the middle of the stem.
TPathData Integral(double t, double b)
{
    const double m = (t + b) / 2;
    return Figure({ L(47, m), L(54, t + 45), C(54, t + 18, 60, t + 2, 74, t + 0.5), L(76, t),
        C(84, t, 90, t + 5, 90, t + 12), C(90, t + 18, 86, t + 22, 80, t + 22), C(75, t + 22, 72, t + 19, 71, t + 15),
        L(70.5, t + 16), L(70.2, t + 18), L(70, t + 20), L(70, t + 30), L(70, t + 40), L(70, t + 45), L(63, m),
        L(56, b - 45), C(56, b - 18, 50, b - 2, 36, b - 0.5), L(34, b), C(26, b, 20, b - 5, 20, b - 12),
        C(20, b - 18, 24, b - 22, 30, b - 22), C(35, b - 22, 38, b - 19, 39, b - 15), L(39.5, b - 16), L(39.8, b - 18),
        L(40, b - 20), L(40, b - 30), L(40, b - 40), L(40, b - 45) });
}

} // namespace

TPathData DrawnGlyph(const QString& name, const TGlyphCell& cell)
{
    const double a = cell.Axis;
    const double base = cell.Baseline;
    if (name == u"right-arrow")
        return RightArrow(a);
    if (name == u"left-arrow")
        return LeftArrow(a);
    if (name == u"double-arrow")
        return DoubleArrow(a);
    if (name == u"arrow-head")
        return ArrowHead(a);
    if (name == u"bar")
        return Figure({ L(0, 20), L(100, 20), L(100, 32), L(0, 32) });
    if (name == u"hat")
        return Figure({ L(50, 10), L(100, 50), L(86, 50), L(50, 24), L(14, 50), L(0, 50) });
    if (name == u"left-brace")
        return LeftBrace(a - 103, a, a + 103);
    if (name == u"right-brace")
        return RightBrace(a - 103, a, a + 103);
    if (name == u"horizontal-brace")
        return HorizontalBrace(base - 40);
    if (name == u"left-bracket")
        return LeftBracket(a - 103, a + 103);
    if (name == u"right-bracket")
        return RightBracket(a - 103, a + 103);
    if (name == u"union")
        return Union(base);
    if (name == u"intersection")
        return Intersection(base);
    if (name == u"root")
        return Root(base - 175);
    if (name == u"sum")
        return Sum(base - 160, base + 30);
    if (name == u"product")
        return Product(base - 160, base + 30);
    if (name == u"integral")
        return Integral(base - 175, base + 45);
    return {};
}
