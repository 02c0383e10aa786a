/*
 * Keeps lists of path points, converts them from and to text, reads them from an older binary
 * layout, and generates the point sequences of lines and sine waves. The generators replace FPath,
 * and CreateLinear also sets up FStep and FCount, which AddLinePoints and AddPoint rely on during
 * the walk. Paths can be taken from a TPathItemList, shifted to a new start, and appended back to
 * one.
 */
#include "scene/model/Paths.h"

#include "equations/PathDataEx.h"
#include "foundation/ByteStream.h"
#include "platform/Rounding.h"
#include "scene/model/AttrText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QRectF TPathItem::BoundRectSize(float aSize) const
{
    return QRectF(QPointF(X - aSize, Y - aSize), QPointF(X + aSize, Y + aSize));
}

// ---- TPathItemList ------------------------------------------------------------------------------

const TPathItem* TPathItemList::GetItem(int Index) const
{
    return Index >= 0 && Index < GetCount() ? &FList[std::size_t(Index)] : nullptr;
}

TPathItem* TPathItemList::GetItem(int Index)
{
    return Index >= 0 && Index < GetCount() ? &FList[std::size_t(Index)] : nullptr;
}

void TPathItemList::Insert(int Index, const TPathItem& p)
{
    // An index equal to the count is ignored too, so this never appends.
    if (Index >= 0 && Index < GetCount())
        FList.insert(FList.begin() + Index, p);
}

void TPathItemList::SetPoint(int Index, int X, int Y)
{
    if (TPathItem* item = GetItem(Index)) {
        item->X = float(X);
        item->Y = float(Y);
    }
}

void TPathItemList::DeleteItem(int Index)
{
    if (GetItem(Index))
        FList.erase(FList.begin() + Index);
}

void TPathItemList::DeleteFrom(int Index)
{
    // A negative index counts as 0 and empties the list.
    Index = std::max(Index, 0);
    if (Index < GetCount())
        FList.erase(FList.begin() + Index, FList.end());
}

std::optional<TPathItem> TPathItemList::ExtractItem(int Index)
{
    const TPathItem* item = GetItem(Index);
    if (!item)
        return std::nullopt;
    // Copied before the erase, which would leave the pointer referring to a different or removed
    // element.
    const TPathItem copy = *item;
    FList.erase(FList.begin() + Index);
    return copy;
}

QString TPathItemList::ToText() const
{
    QString text;
    // Every point ends in a comma, the last one included. SetItemsFromText sees an empty part
    // after it and skips that.
    for (const TPathItem& p : FList)
        text += FloatToAttr(p.X) + u':' + FloatToAttr(p.Y) + u':' + FloatToAttr(p.Angle) + u',';
    return text;
}

void TPathItemList::SetItemsFromText(QStringView AValue)
{
    FList.clear();
    qsizetype start = 0;
    const qsizetype n = AValue.size();
    // Commas and line breaks both separate points. The pass with start equal to n yields only an
    // empty part.
    while (start <= n) {
        qsizetype end = start;
        while (end < n && AValue[end] != u',' && AValue[end] != u'\r' && AValue[end] != u'\n')
            ++end;
        const QString part = AValue.mid(start, end - start).toString().trimmed();
        start = end + 1;
        if (part.isEmpty())
            continue;
        const qsizetype first = part.indexOf(u':');
        if (first < 0)
            continue;
        QString xText = part.left(first).trimmed();
        QString yText = QStringLiteral("0");
        QString angleText = QStringLiteral("0");
        const qsizetype second = part.indexOf(u':', first + 1);
        if (second >= 0) {
            yText = part.mid(first + 1, second - first - 1).trimmed();
            angleText = part.mid(second + 1);
        }
        FList.push_back(TPathItem { AttrToSingleDef(xText, 0), AttrToSingleDef(yText, 0), AttrToSingleDef(angleText, 0) });
    }
}

bool TPathItemList::SetItemsFromOldBuffer(std::span<const std::byte> Path, int AMax)
{
    FList.clear();
    // A negative last index means an empty path, which counts as success.
    if (AMax < 0)
        return true;
    // AMax is the index of the last point, not a count, so 2 means three points and needs 24
    // bytes. The cap allows at most 1025 points. A buffer that is too short is refused before
    // anything is read, and the list stays empty.
    const int last = std::min(AMax, 1024);
    if (Path.size() < std::size_t(last + 1) * 8)
        return false;
    TByteReader reader(Path);
    for (int i = 0; i <= last; ++i) {
        const std::int32_t x = reader.i32();
        const std::int32_t y = reader.i32();
        FList.push_back(TPathItem { float(x), float(y), 0 });
    }
    return true;
}

// ---- TDGPathObject ------------------------------------------------------------------------------

QPointF TDGPathObject::GetPoint(int idx) const
{
    if (idx < 0 || idx >= GetMaxPoint())
        return QPointF(0, 0);
    return QPointF(FPath[std::size_t(idx)].X, FPath[std::size_t(idx)].Y);
}

float TDGPathObject::GetAngle(int idx) const
{
    return idx >= 0 && idx < GetMaxPoint() ? FPath[std::size_t(idx)].Angle : 0.0f;
}

void TDGPathObject::AddPoint(int x, int y, std::vector<TPathItem>& out)
{
    // FCount counts the points offered, not those kept: with FStep 3, points 0, 3 and 6 are
    // stored. FStep must be at least 1 for the remainder to be defined.
    if (FCount % FStep == 0 && out.size() < std::size_t(MaxGeneratedPoints))
        out.push_back(TPathItem { float(x), float(y), 0 });
    ++FCount;
}

void TDGPathObject::AddLinePoints(int x1, int y1, int x2, int y2, std::vector<TPathItem>& out)
{
    FNeedReverse = false;
    // Walks long enough to pass the point limit stop there: every further point would be dropped.
    const std::int64_t limit = std::int64_t(MaxGeneratedPoints) * FStep;
    // Taken in 64 bits, since the distance between two int coordinates can exceed the int range.
    // The 1 added makes it a count of points, both ends included.
    const std::int64_t dx = std::abs(std::int64_t(x2) - x1) + 1;
    const std::int64_t dy = std::abs(std::int64_t(y2) - y1) + 1;
    if (y1 == y2) {
        const int step = x2 >= x1 ? 1 : -1;
        // The end is tested after the point is added, so both ends are offered and a line of a
        // single point works.
        for (std::int64_t x = x1;; x += step) {
            AddPoint(int(x), y1, out);
            if (x == x2 || FCount >= limit)
                break;
        }
        return;
    }
    if (x1 == x2) {
        const int step = y2 >= y1 ? 1 : -1;
        for (std::int64_t y = y1;; y += step) {
            AddPoint(x1, int(y), out);
            if (y == y2 || FCount >= limit)
                break;
        }
        return;
    }
    if (dx >= dy) {
        std::int64_t x, y, endX, ystep;
        // The walk always goes towards larger X. A line running the other way starts from its
        // second end and sets FNeedReverse, so that the caller can restore the direction.
        if (x1 > x2) {
            FNeedReverse = true;
            x = x2, y = y2, endX = x1, ystep = y2 > y1 ? -1 : 1;
        } else {
            x = x1, y = y1, endX = x2, ystep = y2 > y1 ? 1 : -1;
        }
        // Integer error term that decides when Y moves. From (0,0) to (4,2), dx is 5 and dy is 3,
        // so e starts at 1 and then becomes -3, 3, -1 and 5, giving (0,0), (1,1), (2,1), (3,2) and
        // (4,2).
        std::int64_t e = 2 * dy - dx;
        AddPoint(int(x), int(y), out);
        while (x < endX && FCount < limit) {
            ++x;
            if (e < 0) {
                e += 2 * dy;
            } else {
                e += 2 * (dy - dx);
                y += ystep;
            }
            AddPoint(int(x), int(y), out);
        }
    } else {
        std::int64_t x, y, endY, xstep;
        if (y1 > y2) {
            FNeedReverse = true;
            x = x2, y = y2, endY = y1, xstep = x2 > x1 ? -1 : 1;
        } else {
            x = x1, y = y1, endY = y2, xstep = x2 > x1 ? 1 : -1;
        }
        // The same scheme with the axes exchanged, for steep lines: Y advances each time and the
        // error decides when X follows.
        std::int64_t e = 2 * dx - dy;
        AddPoint(int(x), int(y), out);
        while (y < endY && FCount < limit) {
            ++y;
            if (e < 0) {
                e += 2 * dx;
            } else {
                e += 2 * (dx - dy);
                x += xstep;
            }
            AddPoint(int(x), int(y), out);
        }
    }
}

void TDGPathObject::CreateLinear(int x1, int y1, int x2, int y2, int AStep)
{
    FPath.clear();
    EnableRotating = false;
    // A step below 1 would break the remainder in AddPoint.
    FStep = std::max(AStep, 1);
    FCount = 0;
    std::vector<TPathItem> work;
    AddLinePoints(x1, y1, x2, y2, work);
    if (FNeedReverse)
        std::reverse(work.begin(), work.end());
    FPath = std::move(work);
    // Has to follow the move, because SetAngle writes into the points already in FPath.
    SetAngle(float(GetLineAngle(float(x1), float(y1), float(x2), float(y2))));
}

void TDGPathObject::CreateSineLine(float x1, float y1, float x2, float y2, float AAmp, float AFreq, int AStep)
{
    FPath.clear();
    const int step = std::max(AStep, 1);
    const double a = GetLineAngle(x1, y1, x2, y2) * std::numbers::pi / 180.0;
    // The length rounded to whole units; i walks along the line in these units.
    const int n = RoundHalfEven(GetPointDistance(x1, y1, x2, y2));
    const double c = std::cos(a);
    const double s = std::sin(a);
    for (int i = 0; i <= n && FPath.size() < std::size_t(MaxGeneratedPoints); i += step) {
        // AFreq divides the distance, so larger values give longer waves, with one full wave every
        // 2π·AFreq units. Zero gives a straight line.
        const double across = AFreq != 0 ? AAmp * std::sin(i / double(AFreq)) : 0.0;
        // Negative so that angle 0 leads towards smaller Y and angle 90 towards larger X.
        const double along = -i;
        const double vx = across * c - along * s;
        const double vy = across * s + along * c;
        FPath.push_back(TPathItem { float(x1 + vx), float(y1 + vy), 0 });
    }
    if (FPath.empty())
        FPath.push_back(TPathItem { x2, y2, 0 });
    // The last point is moved onto the exact end, since the step may stop short of it: for length
    // 10 and step 4 the points lie at 0, 4 and 8, and the one at 8 is moved.
    FPath.back().X = x2;
    FPath.back().Y = y2;
}

void TDGPathObject::CreateFromPathMover(const TPathItemList* APath, QPointF firstPos)
{
    FPath.clear();
    if (!APath || APath->GetCount() == 0)
        return;
    const TPathItem& first = APath->Items().front();
    // The whole path is shifted so its first point lands on firstPos. If that point is (100,50)
    // and firstPos is (130,40), a later (110,70) becomes (140,60); angles are unchanged.
    const float dx = float(firstPos.x()) - first.X;
    const float dy = float(firstPos.y()) - first.Y;
    FPath.reserve(std::size_t(APath->GetCount()));
    for (const TPathItem& p : APath->Items())
        FPath.push_back(TPathItem { p.X + dx, p.Y + dy, p.Angle });
}

void TDGPathObject::CopyToPathMover(TPathItemList* APath) const
{
    if (!APath)
        return;
    // Appends to the points APath already holds.
    for (const TPathItem& p : FPath)
        APath->Add(p);
}

void TDGPathObject::SetAngle(float Value)
{
    for (TPathItem& p : FPath)
        p.Angle = Value;
}
