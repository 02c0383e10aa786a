#pragma once
// The columns of the document view's fixed-width layout: the first and last line each shows and
// the bitmap it was last painted into.

#include <QImage>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

class TDocViewColumn {
public:
    QImage* Bitmap() const { return FBitmap.get(); }
    // Takes the bitmap (none allowed), freeing the one it had.
    void SetBitmap(std::unique_ptr<QImage> Value) { FBitmap = std::move(Value); }
    // All of the bitmap stretched into Rt; nothing without one.
    void Draw(QPainter& ACanvas, const QRectF& Rt, float AOpacity) const;

    // Line indexes, the last included.
    std::int32_t startIndex { 0 };
    std::int32_t endIndex { 0 };

private:
    std::unique_ptr<QImage> FBitmap;
};

class TDocViewColumnList {
public:
    void Add(std::unique_ptr<TDocViewColumn> item);
    void Clear() { List.clear(); }
    // Frees every bitmap; the columns and their lines stay.
    void ClearCaches();
    int Count() const { return int(List.size()); }
    // Null outside the list.
    TDocViewColumn* Items(int Index) const;

    std::vector<std::unique_ptr<TDocViewColumn>> List;
};
