// The document view's painting: lines are rendered into cached bitmaps (chunks in scroll mode,
// one page image, one bitmap a fixed-width column) and the bitmaps drawn, under the selection,
// highlight and mark layers.
#include "richtext/view/DocumentView.h"

#include "platform/Rounding.h"
#include "richtext/engine/DocViewColumn.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/LinePainter.h"
#include "richtext/engine/ParagraphItem.h"

#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMinChunkHeight = 16;
constexpr int kMaxChunkHeight = 3000;
constexpr int kMaxColumnBitmap = 3000;
constexpr int kMaxRenderHeight = 2048;
constexpr int kBandPixels = 1 << 16;

std::unique_ptr<QImage> NewBitmap(int w, int h, std::uint32_t background = 0)
{
    auto image = std::make_unique<QImage>(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    image->fill(QColor::fromRgba(background));
    return image;
}

// The colour the view is set to fill itself with before it paints, when that fill is solid and
// opaque: nothing behind the view shows through it, so a chunk may hold the background and be
// copied. 0 otherwise; a window that does not ask for the fill may be painted by a host into its
// own bitmap, over what the host drew.
std::uint32_t OpaqueBackground(const QWidget& w)
{
    const bool filled = w.autoFillBackground() && !w.testAttribute(Qt::WA_NoSystemBackground)
        && !w.testAttribute(Qt::WA_OpaquePaintEvent) && !w.testAttribute(Qt::WA_TranslucentBackground);
    if (!filled)
        return 0;
    const QBrush& brush = w.palette().brush(w.backgroundRole());
    if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255)
        return 0;
    return brush.color().rgba();
}

// The tallest part of a line between columns filled at once, in device pixels.
constexpr float kLineBand = 64;

void BeginHighQuality(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Whether the image drawn at p lands on whole device pixels at its own size.
bool CopiesOneToOne(const QPainter& p, const QPointF& at, const QImage& image)
{
    const qreal dpr = image.devicePixelRatio();
    const QTransform t = p.deviceTransform();
    if (dpr < 1 || dpr != std::floor(dpr) || t.type() > QTransform::TxScale || t.m11() != dpr || t.m22() != dpr)
        return false;
    const QPointF d = t.map(at);
    return d.x() == std::floor(d.x()) && d.y() == std::floor(d.y());
}

// What a paint event asked for, in the painter's coordinates: everything off a widget's paint.
QRectF AskedArea(const QPainter& p)
{
    const QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->systemClip().isEmpty())
        return QRectF(-1e9, -1e9, 2e9, 2e9);
    return p.deviceTransform().inverted().mapRect(QRectF(engine->systemClip().boundingRect()));
}

// Draws a cached bitmap at its own size. Where its pixels land one to one they are copied in
// bands of at most 64K device pixels: Qt hands a larger copy or blend to its thread pool, and
// waking the pool costs more than the copy itself (several times the step on a busy machine).
// The bands meet without a seam, and only those the paint asked for are drawn.
void DrawImageAt(QPainter& p, const QPointF& at, const QImage& bitmap)
{
    if (!CopiesOneToOne(p, at, bitmap)) {
        p.drawImage(at, bitmap);
        return;
    }
    const int dpr = int(bitmap.devicePixelRatio());
    int band = std::max(8, kBandPixels / std::max(bitmap.width(), 1));
    band -= band % dpr;
    const QRectF asked = AskedArea(p);
    for (int y = 0; y < bitmap.height(); y += band) {
        const int h = std::min(band, bitmap.height() - y);
        const QRectF target(at.x(), at.y() + y / dpr, qreal(bitmap.width()) / dpr, qreal(h) / dpr);
        if (target.intersects(asked))
            p.drawImage(target, bitmap, QRectF(0, y, bitmap.width(), h));
    }
}

} // namespace

void TDocContentCachedItem::BuildContent()
{
    FBuilding = true;
    TDocumentView& view = *FParent;
    const QPoint origin = view.ViewOrigin();
    view.SetViewOrigin(QPoint(view.ViewOrigin().x(), FY));
    FBitmap.reset();
    FDirtyTop = FDirtyBottom = 0;
    const float scale = view.FInfo->eiScale();
    const std::uint32_t background = OpaqueBackground(view);
    auto bitmap = NewBitmap(
        RoundHalfEven((view.Width() + 2) * scale), RoundHalfEven((view.Height() + 2) * scale), background);
    {
        QPainter p(bitmap.get());
        BeginHighQuality(p);
        // The bitmap starts one unit above the chunk, where it is drawn.
        view.PaintDocumentBand(p, FY - 1);
    }
    // Drawing over an opaque fill leaves every pixel opaque: marked so, the bitmap is drawn by a
    // plain row copy instead of a per-pixel blend.
    if (background != 0)
        bitmap->reinterpretAsFormat(QImage::Format_RGB32);
    // Drawn at its own size on a screen of the same scale: no resampling.
    bitmap->setDevicePixelRatio(scale);
    FBitmap = std::move(bitmap);
    FBackground = background;
    FBuilding = false;
    view.SetViewOrigin(origin);
}

void TDocContentCachedItem::RepaintBand(std::int64_t Top, std::int64_t Bottom)
{
    if (!FBitmap || FBuilding)
        return;
    TDocumentView& view = *FParent;
    const float scale = view.FInfo->eiScale();
    QImage& bitmap = *FBitmap;
    // The bitmap's first row is document row FY - 1.
    const std::int64_t y0 = FY - 1;
    const std::int64_t rows = bitmap.height();
    Top = std::max(Top, y0);
    Bottom = std::min<std::int64_t>(Bottom, y0 + rows);
    const std::int64_t r0 = std::clamp<std::int64_t>(std::int64_t(std::floor(double(Top - y0) * scale)), 0, rows);
    const std::int64_t r1 = std::clamp<std::int64_t>(std::int64_t(std::ceil(double(Bottom - y0) * scale)), 0, rows);
    if (r1 <= r0)
        return;
    TEditorLines& lines = view.FInfo->Lines();
    // The line above the band is painted too (clipped), as a whole build paints it before the
    // band's lines, for what of it reaches below its own line.
    const int first = std::max(lines.GetLineAtAbsPos(int(y0)),
        lines.GetLineAtAbsPos(int(std::max(Top, y0))) - 1);
    const QPoint origin = view.ViewOrigin();
    view.SetViewOrigin(QPoint(origin.x(), FY));
    FBuilding = true;
    const qreal dpr = bitmap.devicePixelRatio();
    bitmap.setDevicePixelRatio(1);
    if (FBackground != 0)
        bitmap.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&bitmap);
        const QRect clip(0, int(r0), bitmap.width(), int(r1 - r0));
        p.setClipRect(clip);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(clip, QColor::fromRgba(FBackground));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        BeginHighQuality(p);
        view.PaintBand(p, int(y0), int(double(r1) / scale) + 1, first);
    }
    if (FBackground != 0)
        bitmap.reinterpretAsFormat(QImage::Format_RGB32);
    bitmap.setDevicePixelRatio(dpr);
    FBuilding = false;
    view.SetViewOrigin(origin);
}

bool TDocContentCachedItem::Draw(QPainter& ACanvas, const QRectF& Rt, float AOpacity)
{
    FRegion = Rt;
    bool built = false;
    // A bitmap made for another background (or for none) would show the wrong one.
    if (FBitmap && !FBuilding && FBackground != OpaqueBackground(*FParent))
        FBitmap.reset();
    if (!FBitmap && !FBuilding) {
        BuildContent();
        built = true;
    }
    if (FBuilding || !FBitmap)
        return built;
    if (FDirtyTop < FDirtyBottom) {
        RepaintBand(FDirtyTop, FDirtyBottom);
        FDirtyTop = FDirtyBottom = 0;
    }
    // The bitmap holds one unit more on every side; it is placed one unit up so that its band
    // lines up with Rt, and drawn at its own size so that the pixels are copied, not resampled.
    ACanvas.save();
    ACanvas.setOpacity(AOpacity);
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
    if (FBackground != 0 && AOpacity >= 1)
        ACanvas.setCompositionMode(QPainter::CompositionMode_Source);
    DrawImageAt(ACanvas, QPointF(Rt.left(), Rt.top() - 1), *FBitmap);
    ACanvas.restore();
    return built;
}

void TDocumentView::Paint(QPainter& painter)
{
    if (OnPaint) {
        // The host draws the view itself (TControl::DoPaint calls it after this).
        return;
    }
    painter.save();
    painter.setClipRect(LocalRect());
    if (FUseFixColumnWidth)
        PaintColumns(painter);
    else if (FPageMode)
        PaintScroll(painter);
    else
        PaintNormal(painter);
    PaintSelection(painter);
    PaintHighlighting(painter);
    PaintMarks(painter);
    PaintLoadMessage(painter);
    painter.restore();
}

void TDocumentView::RefreshContent()
{
    if (!FEnabledUpdate)
        return;
    ++FRefreshes;
    // Layers over the chunks may move with an edit: with any shown the whole view is updated.
    const bool layers = FSelection.Count() > 0 || FHighlighting.Count() > 0 || FMarkViewer.Count() > 0;
    // The lines may have moved: the selection and the highlight are measured again, so that
    // neither vanishes while it still exists.
    FSelection.Clear();
    FHighlighting.Clear();
    if (FInfo->eiSelecting()) {
        if (FPageMode)
            PageRangeToRects(int(FInfo->eiSelStart()), int(FInfo->eiSelEnd()), FSelection);
        else
            RangeToRects(int(FInfo->eiSelStart()), int(FInfo->eiSelEnd()), FSelection);
    }
    if (!FPageMode && FInfo->eiHighStart() != FInfo->eiHighEnd())
        RangeToRects(FInfo->eiHighStart(), FInfo->eiHighEnd() + 1, FHighlighting);
    UpdateMarkViewer();
    const auto& band = FInfo->ChangedBand();
    const bool still = !layers && FSelection.Count() == 0 && FHighlighting.Count() == 0 && FMarkViewer.Count() == 0;
    if (FUseFixColumnWidth) {
        SplitFixedColumns();
    } else if (FPageMode) {
        if (!FTurningPage)
            DropPages();
    } else if (band && RepaintChunks(band->Top, band->Bottom)) {
        if (still) {
            // Widget rows of the band, a unit wider each side for antialiased edges.
            const std::int64_t oy = ViewOrigin().y() - FBouncingPos.y();
            const std::int64_t top = std::max<std::int64_t>(band->Top - oy - 1, 0);
            const std::int64_t bottom = std::min<std::int64_t>(std::min<std::int64_t>(band->Bottom, oy + RoundedHeight()) - oy + 1, RoundedHeight());
            if (top < bottom)
                update(QRect(0, int(top), RoundedWidth(), int(bottom - top)));
            if (OnDocRepaint)
                OnDocRepaint(this);
            return;
        }
    } else {
        BuildContentCache();
    }
    FireRepaint();
}

bool TDocumentView::RepaintChunks(std::int64_t Top, std::int64_t Bottom)
{
    const int H = RoundedHeight();
    if (FBmCachedList.empty() || FChunkSize != QSize(RoundedWidth(), H) || H <= 0)
        return false;
    // The chunks follow the document's height.
    const int height = GetDocumentHeight();
    const std::size_t count = std::size_t(std::max(1, (height + H - 1) / H));
    while (FBmCachedList.size() < count)
        FBmCachedList.push_back(std::make_unique<TDocContentCachedItem>(this, int(FBmCachedList.size()) * H));
    FBmCachedList.resize(count);
    const int oy = ViewOrigin().y();
    for (auto& chunk : FBmCachedList) {
        // A bitmap covers one unit more on each side of its chunk.
        const std::int64_t y0 = chunk->Y() - 1, y1 = std::int64_t(chunk->Y()) + H + 1;
        if (!chunk->Bitmap() || y1 <= Top || y0 >= Bottom)
            continue;
        // Chunks out of sight are built again when next shown.
        if (y1 <= oy || y0 >= std::int64_t(oy) + H)
            chunk->Clear();
        else
            chunk->Invalidate(Top, Bottom);
    }
    FInfo->Objects().ValidDrawingStateObjects();
    return true;
}

void TDocumentView::BuildContentCache()
{
    FBmCachedList.clear();
    const int H = RoundedHeight();
    FChunkSize = QSize(RoundedWidth(), H);
    if (H < kMinChunkHeight || H > kMaxChunkHeight)
        return;
    const int height = GetDocumentHeight();
    int y = 0;
    do {
        FBmCachedList.push_back(std::make_unique<TDocContentCachedItem>(this, y));
        y += H;
    } while (y < height);
    FInfo->Objects().ValidDrawingStateObjects();
}

void TDocumentView::PaintNormal(QPainter& ACanvas)
{
    const int H = RoundedHeight();
    if (H <= 0 || ViewOrigin().y() < 0)
        return;
    int k = ViewOrigin().y() / H;
    if (k >= int(FBmCachedList.size()))
        return;
    int top = k * H - ViewOrigin().y();
    const float opacity = AbsoluteOpacity();
    // On a widget only the rows Qt asked for (a scroll's uncovered strip, an edit's band) are
    // painted; a chunk wholly outside them is skipped, and not built.
    const QRectF asked = AskedArea(ACanvas);
    while (k < int(FBmCachedList.size()) && top < H) {
        const QRectF rt(0, top + FBouncingPos.y(), RoundedWidth(), H);
        if (rt.adjusted(0, -1, 0, 1).intersects(asked))
            FBmCachedList[std::size_t(k)]->Draw(ACanvas, rt, opacity);
        top += H;
        ++k;
    }
}

void TDocumentView::ScrollContent(int Dy)
{
    // Only the chunks scroll with the origin; whatever else the view shows (a host's painting,
    // a message, an overscroll offset, child widgets over the text) is painted whole. Qt itself
    // repaints instead of moving pixels when the view is not opaque.
    QRect area(0, 0, RoundedWidth(), RoundedHeight());
    // The vertical scroll bar stands at the right and keeps its place.
    if (FVScrollbar->isVisible() && FVScrollbar->orientation() == Qt::Vertical)
        area.setRight(std::min(area.right(), FVScrollbar->x() - 1));
    const qreal dpr = devicePixelRatioF();
    bool movable = isVisible() && !OnPaint && !FUseFixColumnWidth && !FPageMode && FBouncingPos.isNull()
        && LoadMessage().isEmpty() && std::abs(Dy) < area.height() && dpr == std::floor(dpr)
        && FInfo->eiScale() == float(dpr);
    for (const QObject* child : children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (movable && w && w->isVisible() && w->geometry().intersects(area))
            movable = false;
    }
    if (movable) {
        scroll(0, -Dy, area);
        // What shows through the bar moved.
        if (FVScrollbar->isVisible())
            update(FVScrollbar->geometry());
    } else
        update();
    if (OnDocRepaint)
        OnDocRepaint(this);
}

void TDocumentView::PaintLineAt(QPainter& ACanvas, int Line, int Y)
{
    TEditorLines& lines = FInfo->Lines();
    TParagraphItem* para = lines.GetLineInfoEx(Line, Y);
    if (!para)
        return;
    lines.GetItems(Line)->Visible = true;
    PaintEditorLine(ACanvas, Y, para, *FInfo);
}

void TDocumentView::PaintDocumentBand(QPainter& ACanvas, int Y0)
{
    // The lines that reach into the band: the bitmap clips the rest, so painting stops below it.
    const float scale = FInfo->eiScale();
    PaintBand(ACanvas, Y0, ACanvas.device() ? RoundHalfEven(ACanvas.device()->height() / scale) + 1 : 1 << 30);
}

void TDocumentView::PaintScroll(QPainter& ACanvas)
{
    // A page turned to before it was made ahead: its own image would cost a fill and a copy as
    // large as the text itself, so it is made while idle instead.
    if (!PageImage() && PaintPageStraight(ACanvas)) {
        SchedulePagePreparation();
        return;
    }
    if (!PageImage())
        BuildPageCached();
    const QImage* image = PageImage();
    if (!image)
        return;
    ACanvas.save();
    ACanvas.setOpacity(AbsoluteOpacity());
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawImageAt(ACanvas, QPointF(0, 0), *image);
    ACanvas.restore();
    // The reader's next turn, most likely one page on or back, waits for nothing.
    SchedulePagePreparation();
}

std::unique_ptr<QImage> TDocumentView::PaintPageImage()
{
    const float scale = FInfo->eiScale();
    auto bitmap = NewBitmap(RoundHalfEven(Width() * scale), RoundHalfEven(Height() * scale));
    {
        QPainter p(bitmap.get());
        BeginHighQuality(p);
        PaintScreenColumns(p);
    }
    // Drawn at its own size on a screen of the same scale: no resampling.
    bitmap->setDevicePixelRatio(scale);
    return bitmap;
}

void TDocumentView::SetCanvasOffset(QPainter& ACanvas, float X, float Y)
{
    const float scale = FInfo->eiScale();
    ACanvas.setTransform(FCanvasBase);
    ACanvas.translate(X * scale, Y * scale);
}

void TDocumentView::DrawLineBetween(QPainter& ACanvas, float X)
{
    const float scale = FInfo->eiScale();
    ACanvas.save();
    ACanvas.setOpacity(1);
    const int n = RoundHalfEven(FLineBetweenWidth * scale);
    const float top = float(FInfo->eiBoundRect().Top) * scale;
    const float bottom = float(FInfo->eiBoundRect().Bottom) * scale;
    // The n one-pixel lines side by side as one rectangle: the same pixels, without stroking. A
    // tall fill goes to Qt's thread pool, which costs more to wake than the line: it is filled in
    // bands, which meet on whole pixels so that no seam shows.
    const QColor color = QColor::fromRgba(FLineColor);
    for (float y = top; n > 0 && y < bottom;) {
        const float next = std::min(bottom, (std::floor(y / kLineBand) + 1) * kLineBand);
        ACanvas.fillRect(QRectF(X, y, n, next - y), color);
        y = next;
    }
    ACanvas.restore();
}

void TDocumentView::PaintScreenColumns(QPainter& ACanvas)
{
    TEditorObjects& objects = FInfo->Objects();
    TEditorLines& lines = FInfo->Lines();
    objects.InvalidDrawingStateObjects();
    lines.SetLinesVisible(false);
    if (lines.TopLine() < 0)
        lines.SetTopLine(0);
    if (!lines.GetItems(lines.TopLine()))
        return;
    const int t = FPageMode ? 0 : int(lines.AbsTopLinePos() - ViewOrigin().y());
    int y = 0;
    std::int64_t columnStart = lines.AbsTopLinePos();
    const int P = FInfo->eiBoundRect().Right - FInfo->eiBoundRect().Left + FSpacing;
    int column = 0;
    const auto floats = [&](std::int64_t start) {
        objects.PrintFloatedObjectAt(ACanvas, start - t, FPageMode || column < FColumns - 1, P * column,
            ViewOrigin().y());
    };
    for (int i = lines.TopLine(); i < lines.Count() && column < FColumns; ++i) {
        if (i > lines.TopLine() && ColumnBreaks(i, FPageMode ? y : y + t, columnStart, column == FColumns - 1)) {
            floats(columnStart);
            ++column;
            SetCanvasOffset(ACanvas, float(P * column + FInfo->eiBoundRect().Left), float(FInfo->eiBoundRect().Top));
            if (column > 0 && column < FColumns && FLineBetween)
                DrawLineBetween(ACanvas, -float(FSpacing) * FInfo->eiScale() / 2);
            y = 0;
            columnStart = lines.AbsPosition(i);
        }
        if (column >= FColumns)
            break;
        TParagraphItem* para = lines.GetLineInfoEx(i, y + t);
        if (!para)
            break;
        lines.GetItems(i)->Visible = true;
        y += PaintEditorLine(ACanvas, y + t, para, *FInfo);
        if (FInfo->eiCurrentLine().tmEndOfDoc)
            break;
    }
    if (column < FColumns)
        floats(columnStart);
    SetCanvasOffset(ACanvas, 0, 0);
}

void TDocumentView::PaintColumns(QPainter& ACanvas)
{
    if (IsUpdating() || !FColumnList || FColumnList->Count() == 0 || Height() < 20 || Width() < 200)
        return;
    const int P = FColumnWidth;
    if (P <= 0)
        return;
    const int first = std::abs(ViewOrigin().x()) / P;
    const int last = std::min(first + RoundedWidth() / P + 1, FColumnList->Count() - 1);
    int x = ViewOrigin().x() + FInfo->eiBoundRect().Left + first * P;
    const float opacity = AbsoluteOpacity();
    for (int c = first; c <= last; ++c) {
        if (c == last && last * P + ViewOrigin().x() > RoundedWidth())
            break;
        TDocViewColumn* column = FColumnList->Items(c);
        if (!column->Bitmap())
            BuildColumnBitmap(c);
        column->Draw(ACanvas, QRectF(x + FBouncingPos.x(), 0, P - 1, Height() - 1), opacity);
        x += P;
    }
}

void TDocumentView::BuildColumnBitmap(int Index)
{
    TDocViewColumn* column = FColumnList ? FColumnList->Items(Index) : nullptr;
    if (!column)
        return;
    const float scale = FInfo->eiScale();
    const int P = FColumnWidth;
    const int w = std::clamp(RoundHalfEven(P * scale), 100, kMaxColumnBitmap);
    const int h = std::clamp(RoundHalfEven(Height() * scale), 20, kMaxColumnBitmap);
    TEditorProcessor& e = *FInfo;
    const auto sel = std::pair(e.eiSelStart(), e.eiSelEnd());
    const auto high = std::pair(e.eiHighStart(), e.eiHighEnd());
    // The column paints with its own origin; the view's scroll position stays as it was.
    const QPoint origin = e.eiViewportOrigin();
    e.Selection().Select(0, 0);
    e.SetHighlightRange(0, 0);
    e.SetViewportOrigin(QPoint(Index * P, 0));
    e.Lines().SetLinesVisible(true);
    auto bitmap = NewBitmap(w, h);
    {
        QPainter p(bitmap.get());
        BeginHighQuality(p);
        PaintFixedColumn(p, Index);
    }
    column->SetBitmap(std::move(bitmap));
    e.SetViewportOrigin(origin);
    e.Selection().Select(sel.first, sel.second);
    e.SetHighlightRange(high.first, high.second);
    e.Objects().ValidDrawingStateObjects();
}

void TDocumentView::PaintFixedColumn(QPainter& ACanvas, int Index)
{
    const TDocViewColumn* column = FColumnList ? FColumnList->Items(Index) : nullptr;
    if (!column)
        return;
    TEditorLines& lines = FInfo->Lines();
    const int s = column->startIndex;
    const int e = std::max(column->endIndex, s);
    lines.SetTopLine(s);
    int y = 0;
    for (int i = s; i <= e && i < lines.Count(); ++i) {
        TParagraphItem* para = lines.GetLineInfoEx(i, y);
        if (!para)
            break;
        y += PaintEditorLine(ACanvas, y, para, *FInfo);
    }
    const int P = FColumnWidth;
    const bool last = Index == FColumnList->Count() - 1;
    FInfo->Objects().PrintFloatedObjectAt(ACanvas, lines.AbsPosition(s), !last, Index * P + FInfo->eiBoundRect().Left, 0);
    if (!last && FLineBetween)
        DrawLineBetween(ACanvas, (float(P) - float(FSpacing) / 2) * FInfo->eiScale());
    lines.SetTopLine(0);
}

void TDocumentView::PaintSelection(QPainter& ACanvas)
{
    if (FInfo->eiSelStart() != FInfo->eiSelEnd()) {
        FSelection.SetColor(FSelectColor);
        FSelection.SetOrigin(QPointF(ViewOrigin().x() + FBouncingPos.x(), FBouncingPos.y() - ViewOrigin().y()));
        FSelection.Draw(ACanvas);
    }
}

void TDocumentView::PaintHighlighting(QPainter& ACanvas)
{
    const QPointF origin(ViewOrigin().x() + FBouncingPos.x(), FBouncingPos.y() - ViewOrigin().y());
    FHighlighting.SetOrigin(origin);
    FHighlighting.Draw(ACanvas);
}

void TDocumentView::PaintMarks(QPainter& ACanvas)
{
    const QPointF origin(ViewOrigin().x() + FBouncingPos.x(), FBouncingPos.y() - ViewOrigin().y());
    FMarkViewer.SetOrigin(origin);
    FMarkViewer.SetOpacity(0.3f);
    FMarkViewer.SetColor(RGBToAlphaColor(FMarkColor));
    FMarkViewer.Draw(ACanvas);
}

std::unique_ptr<QImage> TDocumentView::RenderToBitmap()
{
    TEditorLines& lines = FInfo->Lines();
    const int top = lines.TopLine();
    const TIntRect bounds = FInfo->eiBoundRect();
    const QPoint origin = ViewOrigin();
    lines.SetTopLine(0);
    TIntRect whole = bounds;
    whole.Bottom = whole.Top + GetDocumentHeight();
    FInfo->SetBoundRect(whole);
    SetViewOrigin(QPoint(0, 0));
    const float scale = FInfo->eiScale();
    const TIntRect& b = FInfo->eiBoundRect();
    auto bitmap = NewBitmap(RoundHalfEven((b.Right - b.Left) * scale),
        std::min(RoundHalfEven((b.Bottom - b.Top) * scale), kMaxRenderHeight));
    {
        QPainter p(bitmap.get());
        BeginHighQuality(p);
        PaintDocumentBand(p, 0);
    }
    bitmap->setDevicePixelRatio(scale);
    lines.SetTopLine(top);
    FInfo->SetBoundRect(bounds);
    SetViewOrigin(origin);
    return bitmap;
}

TDocContentCachedItem* TDocumentView::ChunkAt(int Y) const
{
    for (std::size_t i = 0; i < FBmCachedList.size(); ++i) {
        const int y = FBmCachedList[i]->Y();
        const bool last = i + 1 == FBmCachedList.size();
        if (y <= Y && (last || Y < FBmCachedList[i + 1]->Y()))
            return FBmCachedList[i].get();
    }
    return nullptr;
}

void TDocumentView::RefreshObjectArea(int X, int Y)
{
    if (FUseFixColumnWidth) {
        BuildColumnBitmap(FixedColumnAt(X));
    } else if (FPageMode) {
        DropPages();
    } else if (TDocContentCachedItem* chunk = ChunkAt(Y)) {
        chunk->BuildContent();
    }
    update();
}

void TDocumentView::DropCaches()
{
    FBmCachedList.clear();
    if (FColumnList)
        FColumnList->Clear();
    DropPages();
}

void TDocumentView::ReleaseCaches()
{
    for (auto& chunk : FBmCachedList)
        chunk->Clear();
    if (FColumnList)
        FColumnList->ClearCaches();
    DropPages();
}
