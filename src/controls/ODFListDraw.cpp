// The table list's row pool: building it, drawing rows into their bitmaps, painting them at the
// scroll offset, and placing the row controls of customized mode.
#include "controls/ODFList.h"

#include "controls/DEXImage.h"
#include "controls/FocusRing.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "imaging/DibCanvas.h"
#include "imaging/WrappedText.h"
#include "platform/Rounding.h"
#include "platform/ui/Screen.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int MinPoolSide = 20;
constexpr int TouchRowHeight = 44;

} // namespace

void TODFListItem::ResetSize(float AWidth, float AHeight)
{
    const int w = RoundHalfEven(double(AWidth) * FScale);
    const int h = RoundHalfEven(double(AHeight) * FScale);
    auto bitmap = std::make_unique<QImage>(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    // A row too large to allocate stays without a bitmap and is not drawn.
    if (bitmap->isNull())
        bitmap.reset();
    FBitmap = std::move(bitmap);
}

void TODFListItem::Draw(QPainter& ACanvas, float x, float y, float AOpacity) const
{
    if (!FBitmap || !(FScale > 0))
        return;
    const qreal opacity = ACanvas.opacity();
    ACanvas.setOpacity(opacity * AOpacity);
    ACanvas.drawImage(QRectF(x, y, FBitmap->width() / FScale, FBitmap->height() / FScale), *FBitmap);
    ACanvas.setOpacity(opacity);
}

int TODFList::ComputeItemHeight() const
{
    if (FDefItemHeight > 0)
        return FDefItemHeight;
    int h = RoundHalfEven(FDibCanvas->TextHeight());
    if (FIcons && FIcons->Height() > h)
        h = FIcons->Height();
    if (FTrailIcons && FTrailIcons->Height() > h)
        h = FTrailIcons->Height();
    if (IsTouchPlatform())
        h = std::max(h, TouchRowHeight);
    return std::max(h, 1);
}

void TODFList::RebuildPool()
{
    const int oldHeight = FItemHeight;
    FItemHeight = ComputeItemHeight();
    if (FItemHeight != oldHeight) {
        // The top row stays the top row at the new height.
        const qint64 highest = std::max<qint64>(qint64(FMax) * FItemHeight - HeightUnits(), 0);
        FOrigin = std::clamp<qint64>(qint64(FTopIndex - 1) * FItemHeight, 0, highest);
        FTopIndex = int(FOrigin / FItemHeight) + 1;
    }
    // Any width takes a pool (one wider than 1024 would otherwise show no rows); a list too small
    // for a row keeps the pool it has.
    const int w = RoundHalfEven(Width());
    if (w < MinPoolSide || HeightUnits() < MinPoolSide)
        return;
    int n = VisibleRows() + 2;
    FreeCustomViewItems();
    FViewItems.clear();
    if (!FCustomized) {
        const bool visible = isVisible();
        for (int i = 0; i < n; ++i) {
            auto item = std::make_unique<TODFListItem>(FDibCanvas->ScaleFactor());
            if (visible)
                item->ResetSize(float(w), float(FItemHeight));
            FViewItems.push_back(std::move(item));
        }
        return;
    }
    n = std::min(n, ActiveTable() ? FMax : 0);
    for (int i = 1; i <= n; ++i) {
        QWidget* obj = nullptr;
        if (OnCreateViewItem)
            OnCreateViewItem(this, obj);
        if (!obj)
            continue;
        obj->setObjectName(objectName() + QStringLiteral("_view_") + QString::number(i));
        obj->setParent(this);
        if (auto* control = dynamic_cast<TControl*>(obj))
            control->SetBounds(0, 0, float(w), float(FItemHeight));
        else
            obj->setGeometry(0, 0, w, FItemHeight);
        obj->show();
        FCustomViewItems.emplace_back(obj);
        FCustomShown.emplace_back(0, ostNormal);
    }
    FScroll->raise();
}

void TODFList::FreeCustomViewItems()
{
    // Later, not at once: the rebuild may run inside a handler of one of these controls.
    for (const QPointer<QWidget>& item : FCustomViewItems) {
        if (item) {
            item->hide();
            item->deleteLater();
        }
    }
    FCustomViewItems.clear();
    FCustomShown.clear();
}

void TODFList::RefreshContent()
{
    if (FCustomized)
        PlaceCustomViewItems();
    else
        DrawRows();
    update();
}

void TODFList::Repaint()
{
    if (FCustomized)
        PlaceCustomViewItems();
    update();
}

void TODFList::DrawRows()
{
    TODFFile* table = ActiveTable();
    // Hidden lists hold no row bitmaps, so they draw none either; showing draws them.
    if (!table || !TheField() || FMax <= 0 || !isVisible())
        return;
    int p = FTopIndex;
    for (auto& item : FViewItems) {
        if (p > FMax) {
            item->SetIndex(0);
        } else {
            const TODFListState state = IsSelected(p) ? ostSelected : ostNormal;
            if (!item->Bitmap() || item->Index() != p || item->State() != state)
                DrawRow(*item, p, state, *table);
        }
        ++p;
    }
}

void TODFList::DrawRow(TODFListItem& item, int p, TODFListState state, TODFFile& table)
{
    const int w = RoundHalfEven(Width());
    if (!item.Bitmap())
        item.ResetSize(float(w), float(FItemHeight));
    item.SetIndex(p);
    item.SetState(state);
    QImage* bitmap = item.Bitmap();
    if (!bitmap)
        return;
    TDibCanvas& canvas = *FDibCanvas;
    canvas.SetBitmap(bitmap);
    if (canvas.BeginScene()) {
        canvas.Clear();
        const QRectF rt(QPointF(0, 0), QPointF(w - 1, FItemHeight));
        table.Go(std::uint32_t(p));
        // A table that lost records under the list leaves the cursor elsewhere: an empty row.
        const bool onRecord = table.RecNo() == std::uint32_t(p);
        QString text = onRecord ? table.GetStringValue(FResolvedField) : QString();
        if (OnGetItemContent)
            OnGetItemContent(this, p, text);
        std::uint32_t color = state == ostSelected ? FHiText : FTextColor;
        if (onRecord && table.Deleted())
            color = theme::controls::DeletedRowInk.Stored();
        if (state == ostSelected)
            canvas.FillRect(rt, FHighlight, 1);
        canvas.SetTextColor(color);
        if (OnDrawItem) {
            OnDrawItem(this, canvas, p, rt, text, state);
        } else {
            QPainter* painter = canvas.Canvas();
            const float scale = canvas.ScaleFactor();
            if (FIcons && painter) {
                int idx = 0;
                if (OnGetIconIndex)
                    OnGetIconIndex(this, p, idx);
                FIcons->Draw(*painter, float(rt.left()), float(FItemHeight - FIcons->Height()) / 2, idx, 1, scale);
            }
            const float trail = FTrailIcons ? float(FTrailIcons->Width()) : 0;
            // The scroll bar lies over the rows' right end: the text and the trailing icon stop
            // short of it.
            const float bar = FScroll && !FScroll->isHidden() ? float(FScroll->width()) : 0;
            const QRectF textRect(QPointF(rt.left() + FSpace, rt.top()), QPointF(rt.right() - bar - trail, rt.bottom()));
            canvas.SetTextJustification(0, 0);
            canvas.DrawText(textRect, ElideText(canvas, text, float(textRect.width()) - 1),
                TDibFontDrawTextOptions(dtoLeft | dtoVCenter));
            if (FTrailIcons && painter) {
                int idx = 0;
                if (OnGetTrailIconIndex)
                    OnGetTrailIconIndex(this, p, idx);
                FTrailIcons->Draw(*painter, float(textRect.right()), float(FItemHeight - FTrailIcons->Height()) / 2,
                    idx, 1, scale);
            }
        }
        canvas.EndScene();
    }
    canvas.SetBitmap(nullptr);
}

void TODFList::Paint(QPainter& painter)
{
    if (FCustomized)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int rh = RowHeight();
    float y = -float(FOrigin % rh);
    int p = FTopIndex;
    for (const auto& item : FViewItems) {
        const int index = item->Index();
        // A row is painted only where it belongs: one left from an earlier top (its table gone,
        // nothing drawn since) would show a record at another record's place.
        if (index > 0 && index <= FMax && index == p) {
            // The painter already carries the absolute opacity.
            item->Draw(painter, 0, y + float(FBouncingPos.y()), 1);
            if (index == FMax)
                break;
        }
        y += float(rh);
        ++p;
    }
}

void TODFList::DoPaint(QPainter& painter)
{
    TControl::DoPaint(painter);
    if (!focusring::Shows(*this))
        return;
    const int rh = RowHeight();
    const float top = -float(FOrigin % rh) + float(FCurrentIndex - FTopIndex) * float(rh) + float(FBouncingPos.y());
    const float right = FScroll && FScroll->isVisible() ? float(FScroll->x()) : Width();
    const QRectF row = FCurrentIndex > 0 && FCurrentIndex <= FMax
        ? QRectF(0, top, right, rh).intersected(LocalRect())
        : QRectF();
    focusring::Draw(painter, row.height() >= 8 ? row : LocalRect(), 2);
}

void TODFList::PlaceCustomViewItems()
{
    const int rh = RowHeight();
    const int w = RoundHalfEven(Width());
    int y = -int(FOrigin % rh) + FBouncingPos.y();
    for (std::size_t i = 0; i < FCustomViewItems.size(); ++i, y += rh) {
        QWidget* obj = FCustomViewItems[i];
        if (!obj)
            continue;
        const int p = FTopIndex + int(i);
        obj->setProperty("Tag", p);
        if (p > FMax) {
            obj->hide();
            continue;
        }
        if (auto* control = dynamic_cast<TControl*>(obj))
            control->SetBounds(0, float(y), float(w), float(rh));
        else
            obj->setGeometry(0, y, w, rh);
        obj->show();
        const TODFListState state = IsSelected(p) ? ostSelected : ostNormal;
        if (FCustomShown[i] != std::pair(p, state)) {
            FCustomShown[i] = { p, state };
            if (OnUpdateItem)
                OnUpdateItem(this, obj, p, state);
        }
    }
}
