#pragma once
// Motion paths: TPathItem, one point with the angle an object takes there; TPathItemList, the
// editable point list of a path mover with its text form; TDGPathObject, the path one moving
// object follows, one point per frame, made from a line, a sine wave along a line or a curve.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct TPathItem {
    float X { 0 };
    float Y { 0 };
    float Angle { 0 };

    // The square (X - aSize, Y - aSize) to (X + aSize, Y + aSize).
    QRectF BoundRectSize(float aSize) const;
};

class TPathItemList {
public:
    int GetCount() const { return int(FList.size()); }
    // Null outside 0 ... count - 1.
    const TPathItem* GetItem(int Index) const;
    TPathItem* GetItem(int Index);

    void Add(const TPathItem& p) { FList.push_back(p); }
    // Before the point at Index, only for 0 <= Index < count.
    void Insert(int Index, const TPathItem& p);
    // These ignore an index outside the list.
    void SetPoint(int Index, int X, int Y);
    void DeleteItem(int Index);
    // From Index (below 0 counts as 0) to the end.
    void DeleteFrom(int Index);
    std::optional<TPathItem> ExtractItem(int Index);
    void Clear() { FList.clear(); }
    void CopyFrom(const TPathItemList& source) { FList = source.FList; }

    // "x:y:angle," for every point, each number with two decimals and ".".
    QString ToText() const;
    // Replaces the points from that form; parts without ":" are skipped, a part with one ":" gives
    // y 0 and angle 0.
    void SetItemsFromText(QStringView AValue);
    // The points 0 ... AMax (at most 1024) of the old fixed array of int32 x, y pairs, angle 0; none
    // for a negative AMax. False, and no points, when the buffer holds fewer points than asked.
    bool SetItemsFromOldBuffer(std::span<const std::byte> Path, int AMax);

    const std::vector<TPathItem>& Items() const { return FList; }

private:
    std::vector<TPathItem> FList;
};

class TDGPathObject {
public:
    // A generated path keeps at most this many points; longer lines stop there.
    static constexpr int MaxGeneratedPoints = 1 << 20;

    // Removes the points; the index stays.
    void Clear() { FPath.clear(); }
    // (0, 0) and angle 0 outside the path.
    QPointF GetPoint(int idx) const;
    float GetAngle(int idx) const;
    QPointF GetCurrentPoint() const { return GetPoint(FIndex); }
    float GetCurrentAngle() const { return GetAngle(FIndex); }
    int GetMaxPoint() const { return int(FPath.size()); }
    int Index() const { return FIndex; }
    void SetIndex(int Value) { FIndex = Value; }

    // Every AStep-th point of the rasterised line, all with the line's angle; a step below 1
    // counts as 1. The path runs from (x1, y1) towards (x2, y2).
    void CreateLinear(int x1, int y1, int x2, int y2, int AStep);
    // A sine wave across the line, one point every AStep of the distance, ending exactly at
    // (x2, y2); angle 0. A step below 1 counts as 1, a frequency of 0 gives the plain line.
    void CreateSineLine(float x1, float y1, float x2, float y2, float AAmp, float AFreq, int AStep);
    // APath's points shifted so that its first lies at firstPos; the index stays.
    void CreateFromPathMover(const TPathItemList* APath, QPointF firstPos);
    // Appends a copy of every point to APath.
    void CopyToPathMover(TPathItemList* APath) const;
    void SetAngle(float Value);

    bool EnableRotating { false };

private:
    void AddLinePoints(int x1, int y1, int x2, int y2, std::vector<TPathItem>& out);
    void AddPoint(int x, int y, std::vector<TPathItem>& out);

    int FIndex { 0 };
    std::vector<TPathItem> FPath;
    int FStep { 1 };
    std::int64_t FCount { 0 };
    bool FNeedReverse { false };
};
