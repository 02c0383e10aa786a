/*
 * Paints a column's cached bitmap and manages the list that owns the columns. After ClearCaches a
 * column draws nothing until SetBitmap gives it a new image.
 */
#include "richtext/engine/DocViewColumn.h"

#include <QPainter>

void TDocViewColumn::Draw(QPainter& ACanvas, const QRectF& Rt, float AOpacity) const
{
    if (!FBitmap || FBitmap->isNull())
        return;
    const qreal opacity = ACanvas.opacity();
    // Multiplied with the painter's own opacity: 0.5 on a painter at 0.5 draws at 0.25.
    ACanvas.setOpacity(opacity * AOpacity);
    ACanvas.drawImage(Rt, *FBitmap, QRectF(0, 0, FBitmap->width(), FBitmap->height()));
    ACanvas.setOpacity(opacity);
}

void TDocViewColumnList::Add(std::unique_ptr<TDocViewColumn> item)
{
    if (item)
        List.push_back(std::move(item));
}

void TDocViewColumnList::ClearCaches()
{
    for (auto& column : List)
        column->SetBitmap(nullptr);
}

TDocViewColumn* TDocViewColumnList::Items(int Index) const
{
    return Index >= 0 && Index < Count() ? List[std::size_t(Index)].get() : nullptr;
}
