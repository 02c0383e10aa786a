// The list's layout, scroll limits, painting from row and column pictures, the trimming of those
// pictures and the default drawing of a row and its number.
#include "controls/OrvListModel.h"

#include "controls/DEXImage.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <cassert>

namespace {

// A row with exactly this text is drawn as a dividing line instead of text.
const QString kSeparator = QStringLiteral("---");
// Rows kept above the first visible one when the pictures are trimmed, that row included.
constexpr int kCachedAbove = 50;

// In device pixels and at a pixel ratio of 1: a painter opened on it must not scale again.
std::unique_ptr<QImage> NewPicture(int w, int h)
{
    auto image = std::make_unique<QImage>(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show wherever no row draws.
    image->fill(Qt::transparent);
    return image;
}

} // namespace

// Layout ------------------------------------------------------------------------------------------

void TOrvListModel::FontChanged()
{
    // Row heights are measured with the font, so every row has to be laid out again once the base
    // has taken the new one.
    TExerciseModel::FontChanged();
    UpdateControl();
}

// A small surface is enough for measuring text; RedrawItem gives it the size of the row it is
// about to draw.
void TOrvListModel::PrepareContext() { FDibCanvas->SetCanvasSize(20, 20); }

void TOrvListModel::DrawControl(TDibCanvas& /*ACanvas*/) { }

void TOrvListModel::ClearCaches()
{
    if (FColumnWidth > 0) {
        for (const auto& c : FColumns)
            c->ClearBitmap();
    }
    // Rows may hold pictures from before a switch of the layout, or after rows moved about.
    for (const auto& p : FList)
        p->ClearCache();
    // A first index above the last stands for an empty range, which is how NoteRowPicture
    // recognises that no row picture is held.
    FCachedFrom = 0;
    FCachedTo = -1;
    FNeedCheckCach = false;
    // A shown list's surface is only as large as the last row drawn through it; it is kept for
    // the next, and let go of when the list is hidden.
    if (!Visible())
        TExerciseModel::ClearCaches();
}

void TOrvListModel::Renumbering()
{
    // Numbers start at 1: DrawItem shows no number of 0 or less, and DrawNumber takes Number - 1
    // as the icon's index.
    for (int i = 0; i < Count(); ++i)
        FList[std::size_t(i)]->Number = i + 1;
}

void TOrvListModel::UpdateControl()
{
    // Callers that switched EnableUpdate off lay out once when they switch it on again.
    if (!FUpdated)
        return;
    // The order matters here. Pictures made for the old heights go first, then the rows are
    // numbered and laid out, and the origin and the scroll bar come last because both depend on
    // the new extent.
    ClearCaches();
    if (FAutoNumbering)
        Renumbering();
    if (FColumnWidth != 0)
        LayoutColumns();
    else
        LayoutRows();
    // Setting the same origin again brings it inside the new extent: with a view of 450 and a list
    // shrunk to 500, an origin of 900 becomes 50.
    SetOrigin(FOrigin);
    if (FItemIndex > Count() - 1)
        FItemIndex = -1;
    // SetOrigin returns early when the origin does not change, so the refresh is asked for here as
    // well.
    DoRefresh();
    UpdateScrollbar();
}

void TOrvListModel::MeasureItem(int Index, TOrvListItem& p)
{
    // The trailing icon and 8 beside it are kept free of text, the same allowance DrawItem makes.
    // With a row width of 300, an indent of 40 and an icon 16 wide, the text has 300 - 24 - 40 =
    // 236.
    float right = ItemWidth();
    if (FTrailIcons && p.TrailIconIndex >= 0)
        right -= float(FTrailIcons->Width() + 8);
    const QRectF r(p.Indent, 0, right - p.Indent, 25);
    // Cleared so that a value found after the handler is known to come from it; if it is still 0,
    // the height the handler gave is used for the text too. A handler that leaves h at 0 hands the
    // row back to the measuring below.
    p.TextHeight = 0;
    int h = 0;
    if (!FAutoLineHeight && OnMeasureItem)
        OnMeasureItem(FParent, Index, &p, h);
    if (h != 0) {
        // Returning here keeps the dividing line at 8 even when the minimum height is greater.
        if (p.Content == kSeparator) {
            p.Height = 8;
            return;
        }
        if (p.TextHeight == 0)
            p.TextHeight = h;
        // A height from the handler gets 4 added but no item spacing, while a measured one gets
        // both: with a spacing of 6, a handler's 20 makes a row of 24 and a measured 20 makes one
        // of 30.
        p.Height = h + 4;
    } else {
        p.TextHeight = p.Content.isEmpty()
            ? 4
            : RoundHalfEven(MeasureText(*FDibCanvas, r, p.Content, FontStylesOf(FFont), FUseSpecText));
        p.Height = p.TextHeight + FItemSpacing + 4;
    }
    // The least height is a finger's on a touch screen.
    if (FMinimumHeight > 0 && p.Height < FMinimumHeight)
        p.Height = FMinimumHeight;
}

void TOrvListModel::LayoutRows()
{
    // Positions are in content coordinates, untouched by scrolling, and must rise with the index
    // because FirstVisibleRow searches them by halves.
    int y = FTopSpacing;
    for (int i = 0; i < Count(); ++i) {
        TOrvListItem& p = *FList[std::size_t(i)];
        p.Index = i;
        p.x = 0;
        p.y = y;
        MeasureItem(i, p);
        y += p.Height;
    }
    // The top spacing is not counted.
    FMaxHeight = y - FTopSpacing + FBottomSpacing;
}

void TOrvListModel::ClearColumns() { FColumns.clear(); }

void TOrvListModel::LayoutColumns()
{
    const std::size_t before = FColumns.size();
    ClearColumns();
    FDibCanvas->SetCanvasSize(20, 20);
    // There is a first column even without rows. It then ends at -1, before its start, and
    // BuildContent's loop draws nothing.
    FColumns.push_back(std::make_unique<TOrvListColumnInfo>(0, 0, 0));
    int pos = 0;
    int h = 0;
    const double height = FRegion.height();
    for (int i = 0; i < Count(); ++i) {
        TOrvListItem& p = *FList[std::size_t(i)];
        p.Index = i;
        p.y = h;
        p.x = pos;
        MeasureItem(i, p);
        // Rows fill a column until the next one would cross the region's bottom. In a region of
        // 100, rows of 40 end at 40 and 80; the third would end at 120, so it opens a new column
        // at y 0. With a column width of 200 and a spacing of 10 that column lies at x 210.
        if (h + p.Height > height) {
            // A row taller than the region starts a new column, even after an empty one.
            FColumns.back()->endIndex = i - 1;
            pos += FColumnWidth + FColumSpacing;
            p.x = pos;
            p.y = 0;
            FColumns.push_back(std::make_unique<TOrvListColumnInfo>(i, i, pos));
            h = 0;
        }
        h += p.Height;
    }
    FColumns.back()->endIndex = Count() - 1;
    // The spacing is counted after the last column too: three columns of 200 with a spacing of 10
    // give 630.
    FMaxWidth = (FColumnWidth + FColumSpacing) * int(FColumns.size());
    // The event tells of a new number of columns, not of rows that moved from one column to
    // another.
    if (FColumns.size() != before && OnColumnChanged)
        OnColumnChanged(FParent);
}

// Scrolling ---------------------------------------------------------------------------------------

void TOrvListModel::SetOrgY(float Value) { ScrollAxis(Qt::Vertical, Value); }

void TOrvListModel::SetOrgX(float Value) { ScrollAxis(Qt::Horizontal, Value); }

// Both setters and, through them, each change of origin end here. The value is held between 0 and
// the extent less the view, then rounded to a whole number: with rows 1000 high in a view of 450,
// a request for 700 gives 550. A list that fits its view stays at 0.
void TOrvListModel::ScrollAxis(Qt::Orientation axis, float Value)
{
    const bool vertical = axis == Qt::Vertical;
    const double view = vertical ? FRegion.height() : FRegion.width();
    const int extent = vertical ? FMaxHeight : FMaxWidth;
    double v = std::max(0.0, double(Value));
    if (extent > view && v > extent - view)
        v = extent - view;
    // The other axis does not scroll.
    if (vertical)
        FOrigin.setX(0);
    else
        FOrigin.setY(0);
    const int to = view >= extent ? 0 : RoundHalfEven(v);
    if (to == RoundHalfEven(vertical ? FOrigin.y() : FOrigin.x())) {
        // The list cannot move further.
        DoStopSwiping();
        return;
    }
    if (vertical)
        FOrigin.setY(to);
    else
        FOrigin.setX(to);
    DoRefresh();
    Validating = false;
    // The new origin is already stored, as the control reads it to place its bar. Should the bar
    // report that position back, the request equals the origin and ends in the early return above.
    DoOriginChanged();
}

void TOrvListModel::SetOrigin(const QPointF& Value)
{
    // Only the coordinate along the scrolling axis is used; ScrollAxis sets the other to 0.
    if (FColumnWidth > 0)
        SetOrgX(float(Value.x()));
    else
        SetOrgY(float(Value.y()));
}

bool TOrvListModel::ChangeOrigin(int Delta)
{
    const QPointF before = FOrigin;
    if (FColumnWidth > 0)
        SetOrgX(float(FOrigin.x() + Delta));
    else
        SetOrgY(float(FOrigin.y() + Delta));
    return FOrigin != before;
}

void TOrvListModel::UpdateScrollbar()
{
    if (!OnScrollbarUpdate)
        return;
    // The bar's maximum is the largest origin ScrollAxis allows: 1000 of rows in a view of 450
    // give a range of 0 to 550. A list that fits its view reports no range and an invisible bar.
    if (FColumnWidth > 0) {
        if (FMaxWidth > FRegion.width())
            OnScrollbarUpdate(this, FMaxWidth - RoundHalfEven(FRegion.width()), RoundHalfEven(FOrigin.x()), true);
        else
            OnScrollbarUpdate(this, 0, 0, false);
        return;
    }
    if (FMaxHeight > FRegion.height())
        OnScrollbarUpdate(this, FMaxHeight - RoundHalfEven(FRegion.height()), RoundHalfEven(FOrigin.y()), true);
    else
        OnScrollbarUpdate(this, 0, 0, false);
}

// Painting ----------------------------------------------------------------------------------------

int TOrvListModel::FirstVisibleRow() const
{
    if (FList.empty())
        return -1;
    const double top = FOrigin.y();
    // In columns y starts again at 0 in each one, so the rows are not ordered by y and a binary
    // search would not work.
    if (FColumnWidth > 0) {
        for (int i = 0; i < Count(); ++i)
            if (FList[std::size_t(i)]->y + FList[std::size_t(i)]->Height - top >= 0)
                return i;
        return Count() - 1;
    }
    // The vertical list's rows lie one below the other: a binary search keeps painting and
    // trimming independent of the list's length.
    const auto it = std::partition_point(
        FList.begin(), FList.end(), [top](const auto& p) { return p->y + p->Height - top < 0; });
    // A row whose lower edge lies exactly on the top still counts: with rows of 30 from y 0 and an
    // origin of 60 the answer is row 1. When all rows lie above the top, the last one is returned.
    return it == FList.end() ? Count() - 1 : int(it - FList.begin());
}

void TOrvListModel::PaintContent(QPainter& ACanvas, const QPointF& pt, float AOpacity, float SubScale)
{
    if (FColumnWidth > 0)
        PaintColumns(ACanvas, pt, AOpacity, SubScale);
    else
        PaintRows(ACanvas, pt, AOpacity, SubScale);
}

void TOrvListModel::PaintRows(QPainter& ACanvas, const QPointF& pt, float AOpacity, float SubScale)
{
    const float scale = FDibCanvas->ScaleFactor();
    // Written as a negation so that a scale that is not a number is turned away along with 0 and
    // negative ones; the scale is a divisor below.
    if (FList.empty() || !(scale > 0))
        return;
    const qreal opacity = ACanvas.opacity();
    const double bottom = FRegion.height();
    for (int i = FirstVisibleRow(); i < Count(); ++i) {
        TOrvListItem& p = *FList[std::size_t(i)];
        // The three factors multiply: a disabled row with FDisableOpacity at 0.5, painted at an
        // AOpacity of 0.5, comes out at 0.25.
        const qreal rowOpacity = opacity * AOpacity * (p.Enabled ? 1.0f : FDisableOpacity);
        // At any other opacity the row's parts would show through one another.
        if (!FKeepRowPictures && !p.FBitmap && rowOpacity == 1.0) {
            // A row painted before this one may have left the painter at a lower opacity.
            ACanvas.setOpacity(1.0);
            PaintRowStraight(ACanvas, pt, SubScale, p);
        } else if (!p.FBitmap) {
            p.RedrawItem(*this);
        }
        // Tested again because RedrawItem can end without a picture; the row is then left out of
        // this paint.
        if (p.FBitmap) {
            const QImage& picture = *p.FBitmap;
            // The picture is counted in device pixels, so its size is divided by the scale: at a
            // scale of 2, a picture of 600 by 60 covers 300 by 30.
            const QRectF dest(pt.x() * SubScale, (pt.y() + p.y - FOrigin.y()) * SubScale,
                picture.width() / scale * SubScale, picture.height() / scale * SubScale);
            ACanvas.setOpacity(rowOpacity);
            ACanvas.drawImage(dest, picture);
            FNeedCheckCach = true;
        }
        // The test follows the drawing, so a row cut by the bottom edge is still painted, and the
        // rows below it cost nothing.
        if (p.y + p.Height - FOrigin.y() > bottom)
            break;
    }
    ACanvas.setOpacity(opacity);
}

void TOrvListModel::PaintRowStraight(QPainter& ACanvas, const QPointF& pt, float SubScale, TOrvListItem& p)
{
    TDibCanvas& dc = *FDibCanvas;
    const float scale = dc.ScaleFactor();
    const int w = RoundHalfEven(ItemWidth() * scale);
    const int h = RoundHalfEven(p.Height * scale);
    if (w < 1 || h < 1)
        return;
    ACanvas.save();
    // The row's content pixels, as its picture would hold them, onto where the picture would go.
    ACanvas.translate(pt.x() * SubScale, (pt.y() - FOrigin.y()) * SubScale);
    // PaintRow draws in pixels already multiplied by the surface's scale, and this takes the
    // factor out again. At a scale of 2, a row at y 100 is drawn at 200 and lands at 100. The
    // row's own y is left out of the shift above because PaintRow adds it.
    ACanvas.scale(SubScale / scale, SubScale / scale);
    const double top = p.y * double(scale);
    // Without the clip a handler could draw over the neighbouring rows, which the edges of a row
    // picture prevent. Intersecting keeps the clip the painter came with.
    ACanvas.setClipRect(QRectF(0, top, w, h), Qt::IntersectClip);
    dc.DrawOnto(&ACanvas);
    PaintRow(dc, p);
    // The surface is shared with the drawing of row pictures, so it has to let go of this painter
    // before the method ends.
    dc.DrawOnto(nullptr);
    ACanvas.restore();
}

void TOrvListModel::PaintColumns(QPainter& ACanvas, const QPointF& pt, float AOpacity, float /*SubScale*/)
{
    if (FColumns.empty())
        return;
    const int step = FColumnWidth + FColumSpacing;
    // Whole division finds the column at the left edge: with a step of 210 and an origin of 430 it
    // is column 2, which starts at 420. A step of 0 or less must not reach the division.
    const int first = step > 0 ? std::max(0, RoundHalfEven(FOrigin.x()) / step) : 0;
    const double width = FRegion.width();
    const double height = FRegion.height();
    const QPen line(QColor::fromRgba(RGBToAlphaColor(FLineColor)), 1.0);
    const int last = int(FColumns.size()) - 1;
    for (int c = first; c <= last; ++c) {
        TOrvListColumnInfo& column = *FColumns[std::size_t(c)];
        const double x = pt.x() + column.position - FOrigin.x();
        // Positions rise from column to column, so the first one past the right edge ends the
        // loop.
        if (x >= width)
            break;
        // Happens when the left edge falls in the gap after a column: at an origin of 205 a column
        // 200 wide at 0 ends at -5.
        if (x + FColumnWidth < 0)
            continue;
        // A column's picture is made when it first comes into view and then kept, so scrolling
        // back does not draw its rows again.
        if (!column.Bitmap())
            column.BuildContent(*this);
        column.Draw(ACanvas, QRectF(x, 0, FColumnWidth, height), AOpacity);
        if (c != last && FColumnLines) {
            // The middle of the gap, less half the pen's width: for a column from 0 to 200 and a
            // spacing of 10 the line lies at 204.5 and covers the pixel from 204 to 205.
            const double lx = x + FColumnWidth + FColumSpacing / 2.0 - 0.5;
            ACanvas.setPen(line);
            ACanvas.drawLine(QPointF(lx, 0), QPointF(lx, height));
        }
    }
}

void TOrvListModel::PaintRow(TDibCanvas& ACanvas, TOrvListItem& p)
{
    // Row pictures, column pictures and straight painting come through here. A handler replaces
    // the default drawing as a whole, with its number, icons and line below the row.
    if (OnDrawItem)
        OnDrawItem(FParent, ACanvas, p.Index, &p, p.Selected());
    else
        DrawItem(ACanvas, p.Index, p, p.Selected());
}

void TOrvListModel::RowSelectedChanged(TOrvListItem* p)
{
    if (FColumnWidth > 0) {
        const int step = FColumnWidth + FColumSpacing;
        // LayoutColumns puts a row's x at a multiple of the step, so the division gives its
        // column: x 420 with a step of 210 is column 2.
        const int c = step > 0 ? p->x / step : -1;
        if (c >= 0 && c < int(FColumns.size()))
            FColumns[std::size_t(c)]->RedrawItem(*this, *p);
        return;
    }
    // A row without a picture is drawn in its new state when it is next painted.
    if (p->FBitmap)
        p->RedrawItem(*this);
}

// Picture cache -----------------------------------------------------------------------------------

void TOrvListModel::NoteRowPicture(int index)
{
    if (FCachedFrom > FCachedTo) {
        FCachedFrom = index;
        FCachedTo = index;
        return;
    }
    // The range is a bound and may span rows without a picture: pictures for rows 10 and 40 give
    // 10 to 40.
    FCachedFrom = std::min(FCachedFrom, index);
    FCachedTo = std::max(FCachedTo, index);
}

void TOrvListModel::FreeRowPictures(int from, int to)
{
    // Clipping to the noted range keeps the work to rows that may hold a picture, however long the
    // list is, and to rows that still exist.
    const int lo = std::max(from, FCachedFrom);
    const int hi = std::min(to, std::min(FCachedTo, Count() - 1));
    for (int i = lo; i <= hi; ++i)
        FList[std::size_t(i)]->ClearCache();
    // The range shrinks only when an end of it was freed: from 0 to 200, freeing 0 to 50 leaves 51
    // to 200, while freeing 60 to 80 leaves it as it was.
    if (from <= FCachedFrom)
        FCachedFrom = std::max(FCachedFrom, to + 1);
    if (to >= FCachedTo)
        FCachedTo = std::min(FCachedTo, from - 1);
}

void TOrvListModel::TrimCaches()
{
    FNeedCheckCach = false;
    if (Count() < FMaxCaches)
        return;
    // With 1000 rows, a maximum of 200 and row 200 first in view, s is 150: rows 0 to 150 and 350
    // to 999 lose their pictures. Near the top s is negative, so nothing is freed above and the
    // lower limit moves up with it.
    const int s = FirstVisibleRow() - kCachedAbove;
    if (s > 0)
        FreeRowPictures(0, s);
    if (s + FMaxCaches < Count() - 1)
        FreeRowPictures(s + FMaxCaches, Count() - 1);
}

void TOrvListItem::RedrawItem(TOrvListModel& AModel)
{
    TDibCanvas* dc = AModel.DibCanvas();
    const float width = AModel.ItemWidth();
    if (Height < 1 || !(width > 0) || !dc || !(dc->ScaleFactor() > 0))
        return;
    const float scale = dc->ScaleFactor();
    const int w = RoundHalfEven(width * scale);
    const int h = RoundHalfEven(Height * scale);
    if (w < 1 || h < 1)
        return;
    dc->SetCanvasSize(w, h);
    // A row left without its picture is drawn again at the next paint.
    if (!dc->BeginScene()) {
        FBitmap.reset();
        return;
    }
    QPainter* canvas = dc->Canvas();
    assert(canvas); // a begun scene has its painter
    // The surface still holds the row drawn through it before, which would show behind this one.
    dc->Clear();
    canvas->save();
    // The row is drawn in content coordinates.
    canvas->translate(0, -y * double(scale));
    AModel.PaintRow(*dc, *this);
    canvas->restore();
    dc->EndScene();
    const QImage* surface = dc->Bitmap();
    if (!surface || surface->isNull()) {
        FBitmap.reset();
        return;
    }
    // The surface stops at its largest side; copying past it would allocate the row's
    // whole stated size in blank.
    FBitmap = std::make_unique<QImage>(surface->copy(0, 0, std::min(w, surface->width()), std::min(h, surface->height())));
    FBitmap->setDevicePixelRatio(scale);
    // Noted last, so a row whose drawing failed does not widen the range.
    AModel.NoteRowPicture(Index);
}

// Column pictures ---------------------------------------------------------------------------------

void TOrvListColumnInfo::BuildContent(TOrvListModel& AModel)
{
    const float scale = AModel.DibCanvas()->ScaleFactor();
    const int w = RoundHalfEven(AModel.ColumnWidth() * scale);
    const int h = RoundHalfEven(AModel.Height() * scale);
    if (w < 1 || h < 1)
        return;
    if (!FBitmap)
        FBitmap = NewPicture(w, h);
    // The column is drawn through a canvas of its own, so the scale and the font have to be
    // carried over from the model for the text to match the measured heights.
    auto dc = TDibCanvas::CreateFromBitmap(FBitmap.get(), TCanvasQuality::HighQuality);
    // At the model's scale: the picture was sized by it.
    dc->SetScaleFactor(scale);
    dc->SetUseDibFont(AModel.UseDibFont());
    dc->SetFont(AModel.Font());
    if (!dc->BeginScene())
        return;
    QPainter* canvas = dc->Canvas();
    canvas->save();
    // Rows carry the column's x in content coordinates, while the picture starts at 0: a column at
    // 210 with a scale of 2 is moved left by 420. No shift in y is needed, as each column's rows
    // start at 0.
    canvas->translate(-position * double(scale), 0);
    for (int i = startIndex; i <= endIndex; ++i)
        if (TOrvListItem* p = AModel.GetListItem(i))
            AModel.PaintRow(*dc, *p);
    canvas->restore();
    dc->EndScene();
}

void TOrvListColumnInfo::Draw(QPainter& ACanvas, const QRectF& ADest, float AOpacity) const
{
    if (!FBitmap)
        return;
    const qreal opacity = ACanvas.opacity();
    ACanvas.setOpacity(opacity * AOpacity);
    ACanvas.drawImage(ADest, *FBitmap);
    ACanvas.setOpacity(opacity);
}

void TOrvListColumnInfo::RedrawItem(TOrvListModel& AModel, TOrvListItem& p)
{
    // Without a picture there is nothing to renew; BuildContent will draw the row in its new
    // state.
    if (!FBitmap)
        return;
    TDibCanvas& dc = *AModel.DibCanvas();
    const float scale = dc.ScaleFactor();
    const int w = RoundHalfEven(AModel.ItemWidth() * scale);
    const int h = RoundHalfEven(p.Height * scale);
    if (w < 1 || h < 1)
        return;
    dc.SetCanvasSize(w, h);
    if (!dc.BeginScene())
        return;
    QPainter* canvas = dc.Canvas();
    dc.Clear();
    canvas->save();
    // The row is drawn at the top left corner of the model's surface and then copied to its place,
    // so the column's other rows need no drawing.
    canvas->translate(-position * double(scale), -p.y * double(scale));
    AModel.PaintRow(dc, p);
    canvas->restore();
    dc.EndScene();
    const QImage* row = dc.Bitmap();
    if (!row)
        return;
    // The place is in the picture's pixels: at a scale of 2, a row at y 40 goes to 80.
    const QRect place(RoundHalfEven((p.x - position) * scale), RoundHalfEven(p.y * scale), w, h);
    QPainter painter(FBitmap.get());
    // In the usual mode a transparent fill changes nothing, and the old selection bar would show
    // through the new row. Source mode replaces the pixels.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(place, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(place.topLeft(), *row, QRect(0, 0, w, h));
}

// Default drawing ---------------------------------------------------------------------------------

void TOrvListModel::DrawItem(TDibCanvas& ACanvas, int Index, TOrvListItem& p, bool ASelected)
{
    const float width = ItemWidth();
    QRectF r(p.x, p.y, width, p.Height);
    // With icons in place of numbers the bar starts 2 before the text and leaves the icon
    // uncovered: an indent of 40 puts its left edge at 38.
    if (FIcons && !FAutoNumbering)
        r.setLeft(p.x + p.Indent - 2);
    TColor textColor;
    if (ASelected) {
        if (FSpecial)
            ACanvas.FillRect(r.adjusted(25, 0, 0, 0), FNumColor, 1.0f);
        else
            ACanvas.FillRect(r, FBarColor, 1.0f);
        textColor = FHighTextColor;
    } else {
        // Without a colour of its own the row paints no background and whatever lies behind the
        // list shows.
        if (p.Color != OrvNoColor)
            ACanvas.FillRect(r, p.Color, 1.0f);
        textColor = p.TextColor == OrvNoColor ? FTextColor : p.TextColor;
    }
    // An empty row ends with its background: it gets no trailing icon, number or line below.
    if (p.Content.isEmpty())
        return;
    // A text height above the row's would make the offset below negative and start the text above
    // the row.
    if (p.TextHeight == 0 || p.TextHeight > p.Height)
        p.TextHeight = p.Height;
    const int m = p.y + (p.Height - p.TextHeight) / 2;
    // For trailing text the indent is left free at the right: with a width of 300 and an indent of
    // 40 the text runs from 0 to 260, otherwise from 40 to 300.
    QRectF text = FAlignment == TTextAlign::Trailing ? QRectF(p.x, m, width - p.Indent, p.Height)
                                                     : QRectF(p.x + p.Indent, m, width - p.Indent, p.Height);
    if (FTrailIcons && p.TrailIconIndex >= 0) {
        const int iw = FTrailIcons->Width();
        const int ih = FTrailIcons->Height();
        // The icon has 4 free on either side: with the text's right edge at 300 and an icon 16
        // wide it covers 280 to 296, and the text then ends at 276.
        DrawDexBitmap(ACanvas, float(text.right() - iw - 4), p.y + (p.Height - ih) / 2.0f, *FTrailIcons,
            p.TrailIconIndex, 100);
        text.setRight(text.right() - iw - 8);
    }
    SetSpecialTextColor(ACanvas, ASelected ? FNHColor : FNColor, ASelected ? FMHColor : FMColor);
    if (p.Content == kSeparator) {
        const float ly = p.y + p.Height / 2.0f - 0.5f;
        ACanvas.Line(p.x + 2.0f, ly, p.x + width - 2, ly, p.TextColor, 1.0f, 1.0f);
    } else {
        DrawText(ACanvas, text, p.Content, FontStylesOf(FFont), RGBToAlphaColor(textColor), FAlignment, FUseSpecText,
            true);
    }
    if (FShowNumber && p.Number > 0)
        DrawNumber(ACanvas, p);
    // The last row gets no line. The line lies half a pixel inside the row, at 29.5 for a row of
    // 30, so the row's picture or clip does not cut it off.
    if (Index != Count() - 1 && FShowLines) {
        const float ly = p.y + p.Height - 0.5f;
        ACanvas.Line(float(p.x), ly, p.x + width, ly, FLineColor, 1.0f, 1.0f);
    }
}

void TOrvListModel::DrawNumber(TDibCanvas& ACanvas, TOrvListItem& item)
{
    if (OnDrawNumber) {
        // A handler that leaves this false may add its own drawing, and the default number or icon
        // still follows.
        bool handled = false;
        OnDrawNumber(FParent, ACanvas, &item, handled);
        if (handled)
            return;
    }
    const float a = item.y + (item.Height - item.TextHeight) / 2.0f;
    if (FAutoNumbering || !FIcons) {
        // The strip ends 8 before the text: an indent of 40 leaves 32 for the number.
        QRectF strip(item.x, a, item.Indent - 8, item.Height);
        const TColor color = item.Selected() ? FHighNumColor : FNumColor;
        const QString number = QString::number(item.Number) + u'.';
        // A number wider than its strip would be cut at the row's left edge: it is drawn smaller,
        // on the text's baseline.
        ApplyStyle(ACanvas, TFontStyle::Bold);
        const QFont font = ACanvas.Font();
        const float w = ACanvas.TextWidth(number);
        // A font set in pixels reports a point size of -1 and is left as it is.
        if (w > strip.width() && strip.width() > 0 && font.pointSizeF() > 0) {
            const float baseline = ACanvas.BaselineLocal();
            QFont smaller = font;
            // The size shrinks in proportion, down to 6 points: at 10 points, a number 40 wide in
            // a strip of 32 is drawn at 8.
            smaller.setPointSizeF(std::max(6.0, font.pointSizeF() * strip.width() / w));
            ACanvas.SetFont(smaller);
            strip.translate(0, baseline - ACanvas.BaselineLocal());
        }
        DrawText(ACanvas, strip, number, TFontStyle::Bold, RGBToAlphaColor(color), TTextAlign::Trailing, false, false);
        // The canvas serves the rows that follow, which would otherwise take on the smaller font.
        if (ACanvas.Font() != font)
            ACanvas.SetFont(font);
        return;
    }
    const int iw = FIcons->Width();
    const int ih = FIcons->Height();
    const float x = float(item.x + item.Indent - FIconMargin - iw);
    // The icon is centred on the first line of the text, not on the row. One that would rise above
    // the row starts at the text's top instead: with the row at 0, the text at 4, a line of 16 and
    // an icon of 32, the result is -4 and becomes 4.
    float y = float(RoundHalfEven(a + ACanvas.TextHeight() / 2 - ih / 2.0));
    if (y < item.y)
        y = item.y + (item.Height - item.TextHeight) / 2.0f;
    DrawDexBitmap(ACanvas, x, y, *FIcons, item.Number - 1, 100);
}
