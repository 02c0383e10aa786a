/*
 * Turns SVG path text into one flat list of points, and that list back into text, bounds or a
 * QPainterPath. SetData drives the parser command by command, tracks the current point and the
 * figure's start, and reduces the commands to moves, lines, cubic curves and closes, with arcs
 * going through SvgArc. The other methods append to, transform or walk the same list. Data and
 * ToPainterPath take a curve as three neighbouring CurveTo points, so code that adds or removes
 * points must keep these triples whole.
 */
#include "equations/PathData.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Reads SVG path text. Numbers follow the SVG grammar (sign, digits, ".", exponent), flags of
// arcs are single digits, and separators are blanks and commas.
class TPathParser {
public:
    explicit TPathParser(QStringView s) : FText(s) { }

    void SkipSeparators()
    {
        while (FPos < FText.size() && (FText[FPos].isSpace() || FText[FPos] == u','))
            ++FPos;
    }
    // Skips first, so text ending in blanks or commas counts as finished and not as a command
    // lacking its numbers.
    bool AtEnd()
    {
        SkipSeparators();
        return FPos >= FText.size();
    }
    // The next command letter, or 0 when a number follows (an implicit repeat).
    QChar PeekCommand()
    {
        SkipSeparators();
        if (FPos >= FText.size())
            return QChar();
        const QChar c = FText[FPos];
        return c.isLetter() ? c : QChar();
    }
    // Has no range check: call it only after PeekCommand has returned a letter, which also leaves
    // FPos on that letter.
    QChar TakeCommand() { return FText[FPos++]; }
    bool NumberFollows()
    {
        SkipSeparators();
        if (FPos >= FText.size())
            return false;
        const QChar c = FText[FPos];
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }
    // Finds the longest number at the position and moves past it only on success. No separator is
    // needed between numbers: "10-5" reads as 10 and -5, and "1.5.5" as 1.5 and .5. Digits are
    // needed on at least one side of the point, so "5." and ".5" pass but "." fails.
    bool Number(double& out)
    {
        SkipSeparators();
        const qsizetype start = FPos;
        qsizetype i = FPos;
        const auto digits = [&] {
            const qsizetype from = i;
            while (i < FText.size() && FText[i].isDigit() && FText[i].unicode() < 128)
                ++i;
            return i > from;
        };
        if (i < FText.size() && (FText[i] == u'-' || FText[i] == u'+'))
            ++i;
        bool any = digits();
        if (i < FText.size() && FText[i] == u'.') {
            ++i;
            any = digits() || any;
        }
        if (!any)
            return false;
        // The exponent is scanned with its own index and taken only if digits follow the "e";
        // otherwise the number ends before the letter, which is left for the next command.
        if (i < FText.size() && (FText[i] == u'e' || FText[i] == u'E')) {
            qsizetype j = i + 1;
            if (j < FText.size() && (FText[j] == u'-' || FText[j] == u'+'))
                ++j;
            const qsizetype expStart = j;
            while (j < FText.size() && FText[j].isDigit() && FText[j].unicode() < 128)
                ++j;
            if (j > expStart)
                i = j;
        }
        bool ok = false;
        out = FText.sliced(start, i - start).toString().toDouble(&ok);
        // Paths are stored in single precision; a number beyond it is no coordinate.
        if (!ok || !(std::abs(out) <= double(std::numeric_limits<float>::max())))
            return false;
        FPos = i;
        return true;
    }
    // Takes exactly one character, because arc flags may be written without separators: "0110,10"
    // gives the flags 0 and 1 and then the point 10,10. Reading it with Number would swallow all
    // of "0110".
    bool Flag(bool& out)
    {
        SkipSeparators();
        if (FPos >= FText.size() || (FText[FPos] != u'0' && FText[FPos] != u'1'))
            return false;
        out = FText[FPos++] == u'1';
        return true;
    }
    bool Pair(QPointF& p)
    {
        double x = 0;
        double y = 0;
        if (!Number(x) || !Number(y))
            return false;
        p = QPointF(x, y);
        return true;
    }

private:
    QStringView FText;
    qsizetype FPos { 0 };
};

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Appends the SVG arc from 'from' to 'to' as cubic curves (the endpoint form of the SVG spec,
// converted to its centre form first).
void SvgArc(TPathData& path, QPointF from, double rx, double ry, double rotation, bool large, bool sweep, QPointF to)
{
    // With equal ends the chord has no length and no centre could be worked out, so nothing is
    // appended.
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // A zero radius makes the arc a straight line, and leaving here also keeps the divisions by rx
    // and ry below from dividing by zero.
    if (rx == 0 || ry == 0) {
        path.LineTo(to);
        return;
    }
    const double phi = Radians(rotation);
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    // Half the chord, turned into the ellipse's own axes with the chord's midpoint as origin. In
    // these axes the arc starts at (x1, y1) and ends at (-x1, -y1).
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    // Above 1 the radii are too small to reach both ends, and both grow by the same factor until
    // the ellipse just spans the chord. From (0,0) to (10,0) with radii of 2, lambda is 25 / 4 =
    // 6.25, its root 2.5, and the radii become 5.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After the radii were enlarged the numerator should be zero, but rounding can leave it
    // slightly negative; the clamp keeps the square root from giving NaN.
    double factor = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two centres fit the same ends and radii, one on each side of the chord, and the two flags
    // together choose the sign that picks one.
    if (large == sweep)
        factor = -factor;
    const double cx1 = factor * rx * y1 / ry;
    const double cy1 = -factor * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2;
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // The angle comes from atan2 and so lies within half a turn either way. Adding or taking off a
    // full turn makes its sign agree with the sweep flag: -90 degrees with sweep set becomes 270.
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;

    // One cubic covers at most a quarter turn, so 270 degrees take three. The small subtraction
    // keeps an exact quarter, slightly enlarged by rounding, from being split in two.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / segments;
    // Length of the control arms as a share of the tangent, about 0.5523 for a quarter turn. For a
    // negative step it is negative too, which turns the arms to the direction of travel.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto point = [&](double t) {
        const double ex = rx * std::cos(t);
        const double ey = ry * std::sin(t);
        return QPointF(cosPhi * ex - sinPhi * ey + cx, sinPhi * ex + cosPhi * ey + cy);
    };
    const auto tangent = [&](double t) {
        const double ex = -rx * std::sin(t);
        const double ey = ry * std::cos(t);
        return QPointF(cosPhi * ex - sinPhi * ey, sinPhi * ex + cosPhi * ey);
    };
    double t = theta1;
    for (int i = 0; i < segments; ++i) {
        const double t2 = t + step;
        const QPointF p1 = point(t);
        // The last curve ends on the given point itself, not on the computed one, so it meets the
        // current point that SetData carries on from.
        const QPointF p2 = i == segments - 1 ? to : point(t2);
        path.CurveTo(p1 + k * tangent(t), point(t2) - k * tangent(t2), p2);
        t = t2;
    }
}

} // namespace

QString PathNumber(float v)
{
    // A negative zero would be written "-0".
    const double d = v == 0 ? 0.0 : double(v);
    // The widened float shows its single-precision error: 0.1f is written as 0.100000001490116.
    // Large values may come out with an exponent, which the parser reads back.
    return QString::number(d, 'g', 15);
}

QPointF TPathData::LastPoint() const
{
    return FPoints.empty() ? QPointF() : FPoints.back().Point;
}

QPointF TPathData::FigureStart() const
{
    // Searches backwards for the latest move and passes over closes, so lines added after a close
    // still belong to the same start.
    for (auto it = FPoints.rbegin(); it != FPoints.rend(); ++it) {
        if (it->Kind == TPathPointKind::MoveTo)
            return it->Point;
    }
    return QPointF();
}

void TPathData::MoveTo(QPointF p)
{
    FPoints.push_back({ TPathPointKind::MoveTo, p });
}

void TPathData::LineTo(QPointF p)
{
    FPoints.push_back({ TPathPointKind::LineTo, p });
}

void TPathData::CurveTo(QPointF c1, QPointF c2, QPointF end)
{
    // All three points carry the CurveTo kind, and only their order tells control points from the
    // end point. A curve therefore adds three to Count.
    FPoints.push_back({ TPathPointKind::CurveTo, c1 });
    FPoints.push_back({ TPathPointKind::CurveTo, c2 });
    FPoints.push_back({ TPathPointKind::CurveTo, end });
}

void TPathData::ClosePath()
{
    FPoints.push_back({ TPathPointKind::Close, FigureStart() });
}

void TPathData::AddPath(const TPathData& other)
{
    FPoints.insert(FPoints.end(), other.FPoints.begin(), other.FPoints.end());
}

void TPathData::AddArc(QPointF centre, QPointF radii, double startAngle, double sweepAngle)
{
    const double rx = radii.x();
    const double ry = radii.y();
    // The sine is added to y, which grows downwards on screen, so a positive sweep runs clockwise.
    // Both lambdas take radians.
    const auto point = [&](double t) { return QPointF(centre.x() + rx * std::cos(t), centre.y() + ry * std::sin(t)); };
    const auto tangent = [&](double t) { return QPointF(-rx * std::sin(t), ry * std::cos(t)); };
    const double start = Radians(startAngle);
    const double sweep = Radians(sweepAngle);
    if (FPoints.empty())
        MoveTo(point(start));
    else
        LineTo(point(start));
    // A zero sweep leaves just the move or line to the starting point.
    if (sweep == 0)
        return;
    const int segments = std::max(1, int(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / segments;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double t = start;
    for (int i = 0; i < segments; ++i) {
        const double t2 = t + step;
        CurveTo(point(t) + k * tangent(t), point(t2) - k * tangent(t2), point(t2));
        t = t2;
    }
}

void TPathData::SetData(QStringView svg)
{
    FPoints.clear();
    TPathParser in(svg);
    QChar command;
    QPointF current;
    QPointF start;
    // The second control point of the last curve, for the smooth forms S and T.
    QPointF lastCubic;
    QPointF lastQuad;
    QChar previous;
    while (!in.AtEnd()) {
        // A letter starts a new command; without one the last command repeats with new numbers. A
        // number before the first command, or after a close, ends the reading: a close consumes no
        // numbers, so repeating it would never advance.
        if (QChar c = in.PeekCommand(); !c.isNull()) {
            command = in.TakeCommand();
        } else if (command.isNull() || command == u'Z' || command == u'z') {
            return;
        }
        const bool rel = command.isLower();
        // Fixed before the command runs, so all pairs of a relative curve count from the curve's
        // start and not from each other.
        const QPointF base = rel ? current : QPointF();
        const char16_t op = command.toUpper().unicode();
        const std::size_t before = FPoints.size();
        bool ok = true;
        switch (op) {
        case u'M': {
            QPointF p;
            if (!(ok = in.Pair(p)))
                break;
            current = start = base + p;
            MoveTo(current);
            // Further pairs after a move are lines.
            command = rel ? QChar(u'l') : QChar(u'L');
            break;
        }
        case u'L': {
            QPointF p;
            if ((ok = in.Pair(p)))
                LineTo(current = base + p);
            break;
        }
        case u'H': {
            double x = 0;
            if ((ok = in.Number(x)))
                LineTo(current = QPointF(rel ? current.x() + x : x, current.y()));
            break;
        }
        case u'V': {
            double y = 0;
            if ((ok = in.Number(y)))
                LineTo(current = QPointF(current.x(), rel ? current.y() + y : y));
            break;
        }
        case u'C': {
            QPointF c1, c2, p;
            if ((ok = in.Pair(c1) && in.Pair(c2) && in.Pair(p))) {
                CurveTo(base + c1, lastCubic = base + c2, base + p);
                current = base + p;
            }
            break;
        }
        case u'S': {
            QPointF c2, p;
            if ((ok = in.Pair(c2) && in.Pair(p))) {
                const bool smooth = previous == u'C' || previous == u'S';
                // Mirrors the last control point about the current point so the curves join
                // smoothly. After "M10,10 c0,5 5,10 10,10" the current point is (20,20) and the
                // last control point (15,20), which gives (25,20). After any other kind of command
                // the control point is the current point itself.
                const QPointF c1 = smooth ? 2 * current - lastCubic : current;
                CurveTo(c1, lastCubic = base + c2, base + p);
                current = base + p;
            }
            break;
        }
        case u'Q':
        case u'T': {
            QPointF q, p;
            if (op == u'Q') {
                ok = in.Pair(q) && in.Pair(p);
                q = base + q;
            } else {
                ok = in.Pair(p);
                const bool smooth = previous == u'Q' || previous == u'T';
                q = smooth ? 2 * current - lastQuad : current;
            }
            if (ok) {
                // Each cubic control point lies two thirds of the way from its end to the
                // quadratic one: (0,0), (3,6), (6,0) gives controls (2,4) and (4,4). A mirrored
                // point is stored in lastQuad as well, so a run of T commands keeps mirroring.
                p = base + p;
                // The quadratic curve as the cubic that draws the same.
                CurveTo(current + 2.0 / 3.0 * (q - current), p + 2.0 / 3.0 * (q - p), p);
                lastQuad = q;
                current = p;
            }
            break;
        }
        case u'A': {
            double rx = 0, ry = 0, rotation = 0;
            bool large = false, sweep = false;
            QPointF p;
            if ((ok = in.Number(rx) && in.Number(ry) && in.Number(rotation) && in.Flag(large) && in.Flag(sweep)
                     && in.Pair(p))) {
                // An arc may come first in the text; its curves hold no starting point, so a move
                // is put before them.
                if (FPoints.empty())
                    MoveTo(current);
                SvgArc(*this, current, rx, ry, rotation, large, sweep, base + p);
                current = base + p;
            }
            break;
        }
        case u'Z':
            if (!FPoints.empty())
                ClosePath();
            current = start;
            break;
        default:
            ok = false;
        }
        // Relative steps may add up past single precision: such a point is no coordinate either,
        // and would not read back.
        const auto inFloat = [](double v) { return std::abs(v) <= double(std::numeric_limits<float>::max()); };
        for (std::size_t i = before; ok && i < FPoints.size(); ++i)
            ok = inFloat(FPoints[i].Point.x()) && inFloat(FPoints[i].Point.y());
        if (!ok) {
            // Drops all points of the failed command, such as every curve of an arc, so the list
            // ends at the last command read whole. The range test also fails for NaN.
            FPoints.resize(before);
            return;
        }
        // Kept in upper case, so the smooth forms recognise relative and absolute curves alike.
        previous = op;
    }
}

QString TPathData::Data() const
{
    QString out;
    const auto pair = [&](QPointF p) { out += PathNumber(float(p.x())) + u',' + PathNumber(float(p.y())) + u' '; };
    for (std::size_t i = 0; i < FPoints.size(); ++i) {
        const TPathPoint& p = FPoints[i];
        switch (p.Kind) {
        case TPathPointKind::MoveTo:
            out += u'M';
            pair(p.Point);
            break;
        case TPathPointKind::LineTo:
            out += u'L';
            pair(p.Point);
            break;
        case TPathPointKind::CurveTo:
            // A triple cut off by the end of the list is left out, since "C" with fewer than three
            // pairs would not read back.
            if (i + 2 < FPoints.size()) {
                out += u'C';
                pair(p.Point);
                pair(FPoints[i + 1].Point);
                pair(FPoints[i + 2].Point);
            }
            i += 2;
            break;
        case TPathPointKind::Close:
            // Written without coordinates, because the reader finds the figure's start again by
            // itself.
            out += QStringLiteral("Z ");
            break;
        }
    }
    return out;
}

QRectF TPathData::GetBounds() const
{
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    for (const TPathPoint& p : FPoints) {
        // A close only repeats the figure's start, and in a path without a move it sits at (0, 0),
        // which would stretch the rectangle to the origin.
        if (p.Kind == TPathPointKind::Close)
            continue;
        // The first point sets all four sides; starting from the zeros would draw the origin into
        // the bounds.
        if (!any) {
            l = r = p.Point.x();
            t = b = p.Point.y();
            any = true;
            continue;
        }
        l = std::min(l, p.Point.x());
        r = std::max(r, p.Point.x());
        t = std::min(t, p.Point.y());
        b = std::max(b, p.Point.y());
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

void TPathData::Translate(double dx, double dy)
{
    // Close points move along with the others, here and in the two methods below, so they stay on
    // their figure's start.
    for (TPathPoint& p : FPoints)
        p.Point += QPointF(dx, dy);
}

void TPathData::Scale(double sx, double sy)
{
    for (TPathPoint& p : FPoints)
        p.Point = QPointF(p.Point.x() * sx, p.Point.y() * sy);
}

void TPathData::ApplyMatrix(const QTransform& m)
{
    for (TPathPoint& p : FPoints)
        p.Point = m.map(p.Point);
}

QPainterPath TPathData::ToPainterPath() const
{
    QPainterPath path;
    // QPainterPath starts with the odd-even rule, under which overlapping parts of an outline
    // would become holes.
    path.setFillRule(Qt::WindingFill);
    for (std::size_t i = 0; i < FPoints.size(); ++i) {
        const TPathPoint& p = FPoints[i];
        switch (p.Kind) {
        case TPathPointKind::MoveTo:
            path.moveTo(p.Point);
            break;
        case TPathPointKind::LineTo:
            path.lineTo(p.Point);
            break;
        case TPathPointKind::CurveTo:
            if (i + 2 < FPoints.size())
                path.cubicTo(p.Point, FPoints[i + 1].Point, FPoints[i + 2].Point);
            i += 2;
            break;
        case TPathPointKind::Close:
            path.closeSubpath();
            break;
        }
    }
    return path;
}
