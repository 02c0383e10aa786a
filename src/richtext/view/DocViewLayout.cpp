// The document view's geometry: the bounds the engine lays lines into, screen columns, pages and
// fixed-width columns, scrolling, kinetic swipes and the overscroll.
#include "richtext/view/DocumentView.h"

#include "platform/Rounding.h"
#include "platform/ui/Timer.h"
#include "richtext/engine/DocViewColumn.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorPages.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/LineLayout.h"
#include "richtext/engine/ObjectItem.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// StretchOverscroll divides the pull by 5, so the stretch reaches this limit after a pull of 400.
constexpr int kMaxOverscroll = 80;
// UpdateLayoutBounds drops columns one at a time until each is at least this wide or only one is
// left.
constexpr int kMinColumnWidth = 60;
// A width below this passed to SetFixColumnWidth switches the fixed-width mode off.
constexpr int kMinFixColumnWidth = 200;

} // namespace

int TDocumentView::RoundedHeight() const
{
    return RoundHalfEven(Height());
}

int TDocumentView::RoundedWidth() const
{
    return RoundHalfEven(Width());
}

// The bound rectangle covers a single column, because lines are wrapped to one column's width and
// placed side by side later. Callers must run this before CalculateLines.
void TDocumentView::UpdateLayoutBounds()
{
    // ResizeLayout compares against this size to skip a layout that has already been done.
    FLaidOutSize = size();
    // The text keeps clear of the view's sides by the margin and the lines' own inset.
    TIntRect r { FTextMargin, 0, std::max(RoundedWidth() - FTextMargin, FTextMargin + 1), RoundedHeight() };
    // Here FColumnWidth is an input and includes the gap: a width of 300 with a spacing of 20
    // leaves 280 for text. In the other modes it is computed below, with the same meaning.
    if (FUseFixColumnWidth) {
        r.Right = r.Left + FColumnWidth - FSpacing;
        FInfo->SetBoundRect(r);
        return;
    }
    FColumns = std::max(FColumns, 1);
    int w = 0;
    for (;;) {
        // With 180 of usable width, a spacing of 20 and 3 columns, this gives (180 - 40) / 3 = 46,
        // which is under the minimum. The retry with 2 columns gives (180 - 20) / 2 = 80, and
        // FColumnWidth becomes 100.
        w = (r.Right - r.Left - (FColumns - 1) * FSpacing) / FColumns;
        if (w >= kMinColumnWidth || FColumns == 1)
            break;
        --FColumns;
    }
    r.Right = r.Left + w;
    FInfo->SetBoundRect(r);
    FColumnWidth = w + FSpacing;
}

int TDocumentView::GetDocumentHeight() const
{
    // A tall object may reach below the last line, so the larger of the two extents counts.
    return int(std::max<std::int64_t>(FInfo->Lines().DocumentHeight(), FInfo->Objects().GetObjsHeight()));
}

// The top line and the caret are read before CalculateLines rebuilds the lines, and put back
// afterwards. The top line is capped because the new layout may have fewer lines.
void TDocumentView::Refresh()
{
    TEditorLines& lines = FInfo->Lines();
    const int top = lines.TopLine();
    const std::uint32_t caret = FInfo->eiIndex();
    UpdateLayoutBounds();
    FInfo->CalculateLines();
    if (!FUseFixColumnWidth)
        lines.SetTopLine(std::min(top, lines.Count() - 1));
    if (FPageMode && lines.GetItems(lines.TopLine())) {
        SetViewOrigin(QPoint(0, 0));
        SetPageIndex(PageOfIndex(int(lines.At(lines.TopLine()))));
    }
    RefreshContent();
    SetCaretIndex(int(caret));
}

// Vertical scrolling goes through here: the origin, the top line, the scroll bar and the drawn
// content are updated together, so they stay in step.
void TDocumentView::SetOriginY(int Value)
{
    // When the document fits, or pages are shown, there is nothing to scroll and the origin is
    // pinned to 0.
    if (FInfo->eiBoundRect().Bottom - FInfo->eiBoundRect().Top >= int(FInfo->DocumentHeight()) || FPageMode) {
        SetViewOrigin(QPoint(ViewOrigin().x(), 0));
        return;
    }
    Value = std::clamp(Value, 0, FMaxVScroll);
    // Clamping makes a swipe that runs past either end arrive at the current position again, which
    // is how it is stopped there.
    if (Value == ViewOrigin().y()) {
        if (FSwiping)
            StopSwipe();
        return;
    }
    if (OnHideComment)
        OnHideComment(this);
    const int dy = Value - ViewOrigin().y();
    SetViewOrigin(QPoint(ViewOrigin().x(), Value));
    TEditorLines& lines = FInfo->Lines();
    const int oldTop = lines.TopLine();
    // The top line follows from the origin and may be partly scrolled out; GetTopOffset gives the
    // hidden part. The outer clamp keeps the index valid for positions outside the lines.
    lines.SetTopLine(std::clamp(lines.GetLineAtAbsPos(Value), 0, std::max(lines.Count() - 1, 0)));
    NotifyScrollbar(FMaxVScroll, Value, FVScrollbar->isVisibleTo(this));
    ScrollContent(dy);
    if (lines.TopLine() != oldTop && FOnTopChanged)
        FOnTopChanged(this);
}

void TDocumentView::UpdateScrollbars()
{
    // Fixed columns scroll sideways: 5 columns of 300 in a view 800 wide give a range of 700.
    if (FUseFixColumnWidth) {
        if (!FColumnList)
            FMaxVScroll = 0;
        else
            FMaxVScroll = std::max(0, FColumnList->Count() * FColumnWidth - RoundedWidth());
    } else {
        const int h = FInfo->eiBoundRect().Bottom - FInfo->eiBoundRect().Top;
        // The extra 16 leaves room under the last line: a document of 1000 in bounds of 600
        // scrolls up to 416.
        FMaxVScroll = h >= int(FInfo->DocumentHeight()) ? 0 : int(FInfo->DocumentHeight()) - h + 16;
    }
    NotifyScrollbar(FMaxVScroll, 0, FVScrollbar ? FVScrollbar->isVisibleTo(this) : FMaxVScroll > 0);
}

void TDocumentView::NotifyScrollbar(int aMax, int aPos, bool aVisible)
{
    if (FPageMode)
        return;
    if (FVScrollbar) {
        // Setting the value makes the bar report a change; ScrollbarChanged ignores it while
        // ScrollBarMoving() holds, so the view does not scroll itself again. The maximum is set
        // before the value because QScrollBar clamps the value to its range.
        MoveScrollBar([&] {
            FVScrollbar->setPageStep(std::max(1, FUseFixColumnWidth ? RoundedWidth() : RoundedHeight()));
            FVScrollbar->setMaximum(aMax);
            FVScrollbar->setValue(aPos);
            FVScrollbar->setVisible(aMax > 0);
        });
    }
    if (OnUpdateScrollbar)
        OnUpdateScrollbar(this, aMax, aPos, aVisible);
}

void TDocumentView::ScrollbarChanged(int value)
{
    if (ScrollBarMoving())
        return;
    // The orientation tells the modes apart, since SetFixColumnWidth turns the bar horizontal for
    // fixed columns and back to vertical when it leaves them.
    if (FVScrollbar->orientation() == Qt::Vertical) {
        if (!FUseFixColumnWidth)
            SetOriginY(value);
    } else if (FMaxVScroll >= 1) {
        FixColumnWidthScrollTo(value);
    }
}

// Index is a line number. SetOriginY limits the position to the scroll range, so a line near the
// end may not come all the way to the top.
void TDocumentView::ScrollToLine(int Index)
{
    if (FPageMode || FUseFixColumnWidth)
        return;
    if (OnHideComment)
        OnHideComment(this);
    TEditorLines& lines = FInfo->Lines();
    if (FMaxVScroll == 0)
        Index = 0;
    Index = std::clamp(Index, 0, std::max(lines.Count() - 1, 0));
    SetOriginY(int(lines.AbsPosition(Index)));
}

// Value is a character index, which is first turned into its line; GetTopIndex, by contrast,
// returns a line number.
void TDocumentView::SetTopIndex(int Value)
{
    if (FPageMode)
        return;
    ScrollToLine(FInfo->Lines().GetLinePos(std::uint32_t(std::max(Value, 0))));
}

void TDocumentView::SetCaretIndex(int idxAt)
{
    // An index equal to the text length is accepted: it is the caret position after the last
    // character.
    if (idxAt < 0 || std::uint32_t(idxAt) > FInfo->TextLength())
        return;
    FInfo->SetCurrentLine(FInfo->Lines().GetLinePos(std::uint32_t(idxAt)));
    FInfo->Caret().SetPosition(std::uint32_t(idxAt));
}

int TDocumentView::GetTopIndex() const
{
    return FInfo->Lines().TopLine();
}

// With fixed columns the result is the line number at which the leftmost visible column starts;
// otherwise it is the character index of the top line. SetTopPosIndex reads its argument the same
// way in each mode.
int TDocumentView::GetTopPosIndex() const
{
    if (FUseFixColumnWidth && FColumnList && FColumnList->Count() > 0 && FColumnWidth > 0) {
        // The horizontal origin is negative with fixed columns, hence the abs: -650 with columns
        // of 300 is column 2, counted from 0.
        const int c = std::min(std::abs(ViewOrigin().x()) / FColumnWidth, FColumnList->Count() - 1);
        return FColumnList->Items(c)->startIndex;
    }
    const TEditorLines& lines = FInfo->Lines();
    if (!lines.GetItems(lines.TopLine()))
        return 0;
    return int(lines.At(lines.TopLine()));
}

void TDocumentView::SetTopPosIndex(int Value)
{
    if (FUseFixColumnWidth) {
        if (!FColumnList)
            return;
        for (int c = 0; c < FColumnList->Count(); ++c) {
            const TDocViewColumn* col = FColumnList->Items(c);
            if (Value >= col->startIndex && Value <= col->endIndex) {
                FixColumnWidthScrollTo(c * FColumnWidth);
                return;
            }
        }
        return;
    }
    if (FPageMode)
        SetPageIndex(PageOfIndex(Value));
    else
        SetTopIndex(Value);
}

// Takes a character index in both modes, unlike SetTopPosIndex, so the line range of each column
// is converted to characters before comparing.
void TDocumentView::ScrollToIndex(int idx)
{
    TEditorLines& lines = FInfo->Lines();
    if (FUseFixColumnWidth) {
        if (!FColumnList)
            return;
        for (int c = 0; c < FColumnList->Count(); ++c) {
            const TDocViewColumn* col = FColumnList->Items(c);
            const int first = int(lines.At(col->startIndex));
            TLineItem* last = lines.GetItems(col->endIndex);
            const int end = int(lines.At(col->endIndex)) + (last ? last->TextLength() : 0);
            // The end is inclusive, so an index where one column ends and the next begins goes to
            // the earlier column.
            if (idx >= first && idx <= end) {
                FixColumnWidthScrollTo(c * FColumnWidth);
                return;
            }
        }
        return;
    }
    if (idx >= 0 && std::uint32_t(idx) <= FInfo->TextLength() && lines.Count() > 0)
        ScrollToLine(lines.GetLinePos(std::uint32_t(idx)));
}

// Scrolls only when needed: a start above the top line is brought to the top, otherwise an end too
// low in the view is.
void TDocumentView::ScrollInView(int AStart, int AEnd)
{
    TEditorLines& lines = FInfo->Lines();
    if (lines.Count() == 0 || AStart < 0)
        return;
    const int L = lines.GetLinePos(std::uint32_t(AStart));
    if (L < lines.TopLine()) {
        ScrollToLine(L);
        return;
    }
    const int endLine = lines.GetLinePos(std::uint32_t(std::max(AEnd, 0)));
    // The end line must start at least 20 above the bottom. In a view 600 high, a line at 580
    // stays where it is and one at 581 scrolls.
    if (LineColumnPos(endLine).y() > RoundedHeight() - 20) {
        ScrollToLine(endLine);
        FInfo->SetCurrentLine(lines.TopLine());
    }
}

// Tells whether line Index must start a new column when Used is already filled. RepaginatePages
// and SplitFixedColumns apply the fixed rule in their own loops, so a change here has to be made
// there too.
bool TDocumentView::ColumnBreaks(int Index, int Used, std::int64_t ColumnTop, bool LastColumn) const
{
    const TEditorLines& lines = FInfo->Lines();
    const TLineItem* item = lines.GetItems(Index);
    if (!item)
        return false;
    const int h = item->Height();
    const int B = FInfo->eiBoundRect().Bottom;
    const std::int64_t absY = lines.AbsPosition(Index);
    const bool fixedRule = FPageMode || FUseFixColumnWidth;
    // A line that does not fit whole moves on, except in the last column of a scrolling view,
    // where a cut-off line may stay. With B = 600, Used = 590 and a height of 20, the line breaks
    // in the first case and not in the second.
    if (fixedRule || !LastColumn) {
        if (Used + h > B)
            return true;
    } else if (Used > B) {
        return true;
    }
    if (!fixedRule && LastColumn)
        return false;
    // A wrapped object beside this line must fit in the column as well: one at 500 with a height
    // of 200 ends at 700, so in a column starting at 0 with B = 600 the line moves on.
    if (const TObjectItem* obj = FInfo->Objects().GetWrapObjectAt(absY, h))
        return obj->Position() + obj->GetHeight() - ColumnTop > B;
    return false;
}

// N counts from 1. Without fixed columns the lines are walked from the top line, and -1 means that
// the text ends before column N. N may be FColumns + 1, which yields the first line after the last
// column.
int TDocumentView::ColumnStartLine(int N)
{
    TEditorLines& lines = FInfo->Lines();
    if (FUseFixColumnWidth) {
        const TDocViewColumn* col = FColumnList ? FColumnList->Items(N - 1) : nullptr;
        return col ? col->startIndex : 0;
    }
    // Each N gives the top line here; LineColumnPos relies on a start that does not advance to end
    // its search.
    if (FColumns == 1)
        return lines.GetItems(lines.TopLine()) ? lines.TopLine() : 0;
    int used = 0;
    int column = 0;
    std::int64_t columnTop = lines.AbsTopLinePos();
    for (int i = lines.TopLine(); i < lines.Count(); ++i) {
        const TLineItem* item = lines.GetItems(i);
        // An empty final line does not open a column of its own.
        if (item->LineInfo.tmEndOfDoc && i > lines.TopLine() && item->TextLength() == 0)
            break;
        if (i > lines.TopLine() && ColumnBreaks(i, used, columnTop, column == FColumns - 1)) {
            ++column;
            if (column + 1 == N)
                return i;
            if (column >= FColumns)
                return lines.TopLine();
            used = 0;
            columnTop = lines.AbsPosition(i);
        }
        used += item->Height();
    }
    return N <= 1 ? lines.TopLine() : -1;
}

// Returns the line's offset from the start of the first column: x is the column's offset, y the
// height of the lines above it in that column. The fourth line of column 2, after three lines of
// 20 with a column width of 260, is at (260, 60).
QPoint TDocumentView::LineColumnPos(int LineIndex)
{
    TEditorLines& lines = FInfo->Lines();
    if (lines.Count() == 0)
        return {};
    LineIndex = std::min(LineIndex, lines.Count() - 1);
    lines.SetTopLine(lines.TopLine());
    if (LineIndex == lines.TopLine())
        return {};
    int c = 1;
    int start = ColumnStartLine(1);
    // The search goes one past the last column, so a line below the visible columns gets an x
    // beyond them instead of a position inside the last one.
    for (int next = 2; next <= std::max(FColumns, 1) + 1; ++next) {
        const int s = ColumnStartLine(next);
        if (s < 0 || s > LineIndex || s <= start)
            break;
        start = s;
        c = next;
    }
    int y = 0;
    for (int i = start; i < LineIndex; ++i)
        y += lines.GetItems(i)->Height();
    return QPoint((c - 1) * FColumnWidth, y);
}

int TDocumentView::GetTopOffset() const
{
    if (FPageMode)
        return 0;
    // Zero or negative when the top line is partly scrolled out: a line starting at 480 with the
    // origin at 490 gives -10.
    return int(FInfo->Lines().AbsTopLinePos() - ViewOrigin().y());
}

// Finds the line by adding up heights from the column's first line, downwards for positive y and
// upwards for negative y. The result is -1 when the walk leaves the document or ends on an
// invisible line.
int TDocumentView::LineAtPos(int N, int y)
{
    TEditorLines& lines = FInfo->Lines();
    // N counts columns from 1, as ColumnStartLine does.
    int line = ColumnStartLine(std::max(N, 1));
    if (line < 0)
        line = 0;
    if (y == 0)
        return line;
    // c is the top edge of the current line in view coordinates, so a partly hidden top line
    // shifts the whole walk.
    int c = GetTopOffset();
    if (y > 0) {
        while (line < lines.Count()) {
            const int h = lines.GetItems(line)->Height();
            if (y >= c && y < c + h)
                break;
            c += h;
            ++line;
        }
    } else {
        while (line >= 0 && c > y) {
            --line;
            if (line >= 0)
                c -= lines.GetItems(line)->Height();
        }
    }
    const TLineItem* item = lines.GetItems(line);
    if (!item || !item->Visible)
        return -1;
    return line;
}

void TDocumentView::Resize()
{
    TAbstractFormatEditor::Resize();
    ApplyScrollbarGeometry();
    ResizeLayout();
}

void TDocumentView::HiddenBoundsChanged()
{
    TAbstractFormatEditor::HiddenBoundsChanged();
    ApplyScrollbarGeometry();
    ResizeLayout();
}

void TDocumentView::ResizeLayout()
{
    // A very small view keeps its old layout rather than wrapping the text to a useless width.
    if (!FInfo || Width() < 100 || Height() < 24)
        return;
    // Qt delivers a hidden widget's resize when it is first shown or rendered, after the
    // document may have been laid out for that size already.
    if (size() == FLaidOutSize)
        return;
    TEditorLines& lines = FInfo->Lines();
    if (FUseFixColumnWidth) {
        const int oldHeight = FInfo->eiBoundRect().Bottom - FInfo->eiBoundRect().Top;
        UpdateLayoutBounds();
        // The column width does not depend on the view's width, so only a new height changes which
        // lines fit in a column.
        if (FInfo->eiBoundRect().Bottom - FInfo->eiBoundRect().Top != oldHeight)
            RebuildFixedColumns();
        return;
    }
    if (lines.Count() == 0)
        return;
    lines.SetTopLine(lines.TopLine());
    // Line numbers change when the text wraps differently, so the place is remembered as a
    // character and looked up again after the layout.
    const int firstChar = int(lines.At(std::max(lines.TopLine(), 0)));
    // Without this reset SetPageIndex would return early when the text stays on the same page
    // number.
    FCurrentPage = 0;
    UpdateLayoutBounds();
    FInfo->CalculateLines();
    int keep = lines.GetLinePos(std::uint32_t(firstChar));
    if (RoundedHeight() > GetDocumentHeight() && !FPageMode) {
        ScrollToLine(0);
        keep = 0;
    }
    if (FPageMode) {
        SetViewOrigin(QPoint(0, 0));
        SetPageIndex(PageOfIndex(firstChar));
    } else {
        // The lines moved under the selection and the highlight: RefreshContent measures them
        // again as it builds the cache.
        RefreshContent();
        // An origin of -1 differs from any target SetOriginY can clamp to, so its early exit for
        // an unchanged position is not taken and the top line and scroll bar are brought up to
        // date.
        SetViewOrigin(QPoint(ViewOrigin().x(), -1));
        ScrollToLine(keep);
        if (ViewOrigin().y() < 0)
            SetViewOrigin(QPoint(ViewOrigin().x(), 0));
        FireRepaint();
    }
}

// Choosing a column count also leaves the fixed-width mode and drops its column list.
void TDocumentView::SetColumns(int Value)
{
    Value = std::max(Value, 1);
    if (Value == FColumns && !FUseFixColumnWidth)
        return;
    FUseFixColumnWidth = false;
    FColumnList.reset();
    FColumns = Value;
    UpdateLayoutBounds();
    // While updates are disabled the lines are not recalculated here.
    if (FEnabledUpdate)
        FInfo->CalculateLines();
    RefreshContent();
}

void TDocumentView::SetSpacing(std::uint16_t Value)
{
    if (Value == FSpacing)
        return;
    FSpacing = Value;
    UpdateLayoutBounds();
    if (FEnabledUpdate)
        FInfo->CalculateLines();
    RefreshContent();
}

void TDocumentView::SetViewByPage(bool Value)
{
    if (Value == FPageMode)
        return;
    DropCaches();
    SetViewOrigin(QPoint(0, 0));
    if (!Value)
        FUseFixColumnWidth = false;
    // Refresh and the calls under it read the mode, so it is set first.
    FPageMode = Value;
    Refresh();
    if (FPageMode) {
        // Refresh may already have chosen this page; clearing the number makes the call below run
        // in full again.
        FCurrentPage = 0;
        TEditorLines& lines = FInfo->Lines();
        SetPageIndex(PageOfIndex(lines.GetItems(lines.TopLine()) ? int(lines.At(lines.TopLine())) : 0));
    }
    FVScrollbar->setVisible(!FPageMode && FVScrollbar->maximum() > 0);
    if (!FPageMode)
        NotifyScrollbar(FVScrollbar->maximum(), FVScrollbar->value(), FVScrollbar->isVisibleTo(this));
}

void TDocumentView::RepaginatePages()
{
    DropPages();
    TEditorPages& pages = FInfo->Pages();
    pages.Clear();
    if (!FPageMode)
        return;
    auto first = std::make_unique<TPageItem>();
    // The first page is added up front, so an empty document still has one page.
    pages.Add(std::move(first));
    const TEditorLines& lines = FInfo->Lines();
    const int B = FInfo->eiBoundRect().Bottom;
    int sum = 0;
    std::int64_t a = 0;
    std::int64_t absY = 0;
    int column = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        const int h = lines.GetItems(i)->Height();
        bool breaks = h + sum > B;
        if (!breaks) {
            if (const TObjectItem* obj = FInfo->Objects().GetWrapObjectAt(absY, h))
                breaks = obj->Position() + obj->GetHeight() - a > B;
        }
        // The first line never breaks, even if it is taller than a column; otherwise an empty
        // column would come before it.
        if (breaks && i > 0) {
            ++column;
            if (column > FColumns - 1) {
                auto page = std::make_unique<TPageItem>();
                page->AtLine = std::uint16_t(i);
                page->Index = std::int32_t(lines.At(i));
                pages.Add(std::move(page));
                column = 0;
            }
            sum = 0;
            // From here object bottoms are measured from the top of the new column.
            a = absY;
        }
        sum += h;
        absY += h;
    }
    if (OnPageCountChanged)
        OnPageCountChanged(this);
}

int TDocumentView::GetPageCount() const
{
    return FInfo->Pages().Count();
}

// Pages count from 1, and 0 means that no page holds the index. A page ends just before the next
// one's first character: with pages at 0 and 900, index 899 is on page 1 and 900 on page 2. The
// last page includes the end of the text.
int TDocumentView::PageOfIndex(int Index) const
{
    const TEditorPages& pages = FInfo->Pages();
    const int count = pages.Count();
    for (int p = 0; p < count; ++p) {
        const int first = pages.Items(p)->Index;
        const int last = p + 1 < count ? pages.Items(p + 1)->Index - 1 : int(FInfo->TextLength());
        if (Index >= first && Index <= last)
            return p + 1;
    }
    return 0;
}

// Picks the page that holds the larger part of the range. If page 2 starts at 900, the range 850
// to 1000 has 49 on page 1 against 100 on page 2, so 2 is returned.
int TDocumentView::PageOfRange(int AStart, int AEnd) const
{
    const TEditorPages& pages = FInfo->Pages();
    const int p1 = PageOfIndex(AStart);
    const int p2 = PageOfIndex(AEnd);
    // Page numbers start at 1 and list positions at 0, so Items(p1) is the page after p1.
    const int e1 = p1 >= 1 && p1 < pages.Count() ? pages.Items(p1)->Index - 1 : int(FInfo->TextLength());
    const TPageItem* second = pages.Items(p2 - 1);
    const int d2 = second ? AEnd - second->Index : 0;
    return d2 < e1 - AStart ? p1 : p2;
}

void TDocumentView::SetPageIndex(int Value)
{
    // Callers that need the page built again set FCurrentPage to 0 first.
    if (Value == FCurrentPage)
        return;
    const int count = GetPageCount();
    if (Value >= 1 && Value <= count) {
        FCurrentPage = Value;
        // The top line must be in place before RefreshContent builds the page from it.
        FInfo->Lines().SetTopLine(FInfo->Pages().Items(Value - 1)->AtLine);
        SetViewOrigin(QPoint(ViewOrigin().x(), 0));
        if (FPageMode)
            TurnShownPage(Value);
        FTurningPage = true;
        RefreshContent();
        FTurningPage = false;
        if (OnPageChanged)
            OnPageChanged(this);
    } else if (Value == 0 && OnQueryNextPage) {
        // Page 0 and page count + 1 lie one step beyond the ends: the handler gets the direction,
        // -1 or 1, and the current page stays. Numbers further out are ignored.
        OnQueryNextPage(this, -1);
    } else if (Value == count + 1 && OnQueryNextPage) {
        OnQueryNextPage(this, 1);
    }
}

TDocViewColumnList* TDocumentView::ColumnList() const
{
    // The view keeps ownership, and SplitFixedColumns, SetColumns and SetFixColumnWidth replace or
    // drop the list, so the pointer must not be held across them.
    return FColumnList.get();
}

// The width includes the spacing between columns.
void TDocumentView::SetFixColumnWidth(int awidth)
{
    if (awidth >= kMinFixColumnWidth) {
        if (awidth == FColumnWidth && FUseFixColumnWidth)
            return;
        FColumnWidth = awidth;
        FUseFixColumnWidth = true;
        FVScrollbar->setOrientation(Qt::Horizontal);
        ApplyScrollbarGeometry();
        RebuildFixedColumns();
        return;
    }
    FUseFixColumnWidth = false;
    FVScrollbar->setOrientation(Qt::Vertical);
    ApplyScrollbarGeometry();
    FColumns = 1;
    SetViewOrigin(QPoint(0, 0));
    FInfo->Lines().SetTopLine(0);
    DropCaches();
    FColumnList.reset();
    ResizeLayout();
}

// The order matters: bounds decide how lines wrap, and the wrapped lines' heights decide where the
// columns split.
void TDocumentView::RebuildFixedColumns()
{
    if (Height() < 20 || Width() < 200)
        return;
    DropCaches();
    UpdateLayoutBounds();
    FInfo->CalculateLines();
    SetViewOrigin(QPoint(0, 0));
    SplitFixedColumns();
    // The lines have their columns' width now: marks measured on the old lines would overhang.
    UpdateMarkViewer();
    FireRepaint();
}

// Cuts the lines into columns of the bounds' height, storing inclusive line ranges. With B = 600,
// 100 lines of 20 become 0-29, 30-59, 60-89 and 90-99.
void TDocumentView::SplitFixedColumns()
{
    BeginUpdate();
    FColumnList = std::make_unique<TDocViewColumnList>();
    FColumnList->Add(std::make_unique<TDocViewColumn>());
    TEditorLines& lines = FInfo->Lines();
    lines.SetTopLine(0);
    if (lines.Count() > 0) {
        const int B = FInfo->eiBoundRect().Bottom;
        int y = 0;
        std::int64_t absY = 0;
        std::int64_t columnTop = 0;
        for (int i = 0; i < lines.Count(); ++i) {
            const int h = lines.GetItems(i)->Height();
            bool breaks = y + h > B;
            if (!breaks) {
                if (const TObjectItem* obj = FInfo->Objects().GetWrapObjectAt(absY, h))
                    breaks = obj->Position() + obj->GetHeight() - columnTop > B;
            }
            if (breaks && i > 0) {
                // A column's end is known only when the next one begins; the last column is closed
                // after the loop.
                FColumnList->Items(FColumnList->Count() - 1)->endIndex = i - 1;
                auto column = std::make_unique<TDocViewColumn>();
                column->startIndex = i;
                FColumnList->Add(std::move(column));
                y = 0;
                columnTop = absY;
            }
            y += h;
            absY += h;
        }
        FColumnList->Items(FColumnList->Count() - 1)->endIndex = lines.Count() - 1;
    }
    FColumns = FColumnList->Count();
    SetViewOrigin(QPoint(0, ViewOrigin().y()));
    EndUpdate();
    // The scroll range is computed from the number of columns, so this waits until the list is
    // complete.
    UpdateScrollbars();
}

// fx is a positive distance from the left and is stored negated as the origin. Four columns of 300
// in a view 800 wide allow 0 to 400.
void TDocumentView::FixColumnWidthScrollTo(int fx)
{
    if (!FColumnList)
        return;
    fx = std::max(fx, 0);
    const int overhang = FColumnList->Count() * FColumnWidth - RoundedWidth();
    if (overhang <= 0)
        return;
    fx = std::min(fx, overhang);
    // As in SetOriginY, a swipe that no longer moves the view has reached an end and is stopped.
    if (fx == std::abs(ViewOrigin().x())) {
        if (FSwiping)
            StopSwipe();
        return;
    }
    SetViewOrigin(QPoint(-fx, ViewOrigin().y()));
    FireRepaint();
    NotifyScrollbar(FVScrollbar->maximum(), fx, FVScrollbar->isVisibleTo(this));
}

int TDocumentView::FixedColumnAt(int x) const
{
    if (FColumnWidth <= 0)
        return 0;
    const int last = FColumnList ? FColumnList->Count() - 1 : 0;
    // Space to the right of the last column counts as that column.
    return std::min(x / FColumnWidth, std::max(last, 0));
}

void TDocumentView::StartSwipe(float Velocity)
{
    if (FPageMode)
        return;
    // A swipe and a bounce share one timer, so a stretch still on screen is dropped before the
    // swipe begins.
    if (FBouncingPos != QPoint(0, 0)) {
        FBouncingPos = QPoint(0, 0);
        update();
    }
    FBouncing = false;
    // A negative velocity scrolls forward and a positive one back.
    FSwipeDirection = Velocity < 0 ? 1 : -1;
    // This is the distance per timer tick: a velocity of 1500 starts at 15 and, losing 0.2 a tick
    // in SwipeStep, runs for about 75 ticks unless it meets an end.
    FSwipeDistance = std::abs(Velocity) / 100.0;
    FSwipeTimer->SetEnabled(true);
    FSwiping = true;
}

void TDocumentView::StopSwipe()
{
    if (FSwipeTimer)
        FSwipeTimer->SetEnabled(false);
    FSwiping = false;
}

// Handles one timer tick for both a running swipe and a stretch springing back.
void TDocumentView::SwipeStep()
{
    if (FSwiping) {
        const int step = RoundHalfEven(FSwipeDistance * FSwipeDirection);
        if (FUseFixColumnWidth)
            FixColumnWidthScrollTo(std::abs(ViewOrigin().x()) + step);
        else
            SetOriginY(ViewOrigin().y() + step);
        FSwipeDistance -= 0.2;
        if (FSwipeDistance <= 0)
            StopSwipe();
    }
    if (FBouncing) {
        // The reference selects the axis being stretched, so the steps below serve both modes.
        int& a = FUseFixColumnWidth ? FBouncingPos.rx() : FBouncingPos.ry();
        const int before = a;
        a = RoundHalfEven(a + FBouncingDirection);
        // The bounce is over when the stretch reaches or crosses zero, or when the step is too
        // small to change the rounded value; StopBounce then clears what remains.
        if ((before > 0 && a <= 0) || (before < 0 && a >= 0) || before == a)
            StopBounce();
        update();
    }
    if (FBouncingPos == QPoint(0, 0))
        FBouncing = false;
}

void TDocumentView::StretchOverscroll(const QPointF& P)
{
    FBouncingOrg = FUseFixColumnWidth ? QPointF(P.x(), ViewOrigin().y()) : QPointF(ViewOrigin().x(), P.y());
    const QPoint old = FBouncingPos;
    // The view gives way by a fifth of the pull, so a pull of 100 shows as 20. The operands are
    // swapped between the two axes, which gives them opposite signs.
    const int vertical = std::clamp(RoundHalfEven((ViewOrigin().y() - P.y()) / 5), -kMaxOverscroll, kMaxOverscroll);
    const int horizontal = std::clamp(RoundHalfEven((P.x() - ViewOrigin().x()) / 5), -kMaxOverscroll, kMaxOverscroll);
    FBouncingPos = FUseFixColumnWidth ? QPoint(horizontal, 0) : QPoint(0, vertical);
    if (FBouncingPos != old)
        update();
}

void TDocumentView::StartBounceBack()
{
    if (FPageMode)
        return;
    const int a = FUseFixColumnWidth ? FBouncingPos.x() : FBouncingPos.y();
    if (a == 0)
        return;
    // Each tick takes back a fifth of the initial stretch: 80 gives steps of -16 and is gone after
    // 5 ticks. Zero was excluded above, so a value below 1 is negative here.
    FBouncingDirection = a < 1 ? float(std::abs(a)) / 5 : float(-a) / 5;
    FBouncing = true;
    FSwipeTimer->SetEnabled(true);
}

void TDocumentView::StopBounce()
{
    FBouncingOrg = QPointF(0, 0);
    if (FBouncingPos != QPoint(0, 0)) {
        FBouncingPos = QPoint(0, 0);
        update();
    }
    FBouncing = false;
    FSwipeTimer->SetEnabled(false);
}
