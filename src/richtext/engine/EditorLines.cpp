/*
 * Holds the laid-out lines and keeps their starts and document ys right through edits without
 * touching each line below the edit. Two pending offsets, FAtShift and FYShift, carry what the
 * lower lines still owe, so a position is reached through Read and Write, or settled outright as
 * UpdateYPosOfLines does. Delete, SetInfo and Replace pass a change of height both to Shift and to
 * FTotalHeight, and the searches bisect over At and AbsPosition. Layout and record storing share
 * the one current line in EditorInfo, so UpdateLine, GetLineInfoEx and StoreLinesInformation
 * overwrite what it held.
 */
#include "richtext/engine/EditorLines.h"

#include "platform/Rounding.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/LineLayout.h"

#include <algorithm>
#include <iterator>

// TLineItem -----------------------------------------------------------------------------------

TLineItem::TLineItem(std::uint32_t Position, int AWidth, int AHeight, const TLineRegion* ARegion)
    : FAt(Position)
    , FWidth(ClampToRange<std::uint16_t>(AWidth))
    , FHeight(ClampToRange<std::uint16_t>(AHeight))
{
    if (ARegion)
        FRegion = *ARegion;
}

std::unique_ptr<TLineItem> TLineItem::CreateFrom(std::uint32_t AIdx, const TLineInfo& Info)
{
    auto item = std::make_unique<TLineItem>(AIdx, 0, 0, nullptr);
    item->TakeMetrics(Info);
    return item;
}

// LineInfo is left alone here, so SetInfo stores it separately. In a listed line this can change
// Height(), and the lines below must then be moved by the difference.
void TLineItem::TakeMetrics(const TLineInfo& Info)
{
    FHeight = Info.tmHeight;
    FWidth = Info.tmWidth;
    FBaseLine = Info.tmBaseline;
    FTextHeight = Info.tmTextHeight;
    FRegion = Info.tmLineRegion;
    FTextLen = Info.tmLength;
}

int TLineItem::xRight() const
{
    // Alignment 3 is justified text. Its tmWidth leaves out the width still to be spread over the
    // gaps, so left plus width would fall short of the edge. A paragraph's last line is not
    // stretched and takes the plain sum.
    if (LineInfo.tmAlignment == 3 && !LineInfo.tmBreakPara)
        return LineInfo.tmLineRegion.Right;
    return LineInfo.tmLeft + LineInfo.tmWidth;
}

// Pending offsets ------------------------------------------------------------------------------

std::int64_t TEditorLines::Read(const TPendingShift& s, TPosition p, int Index) const
{
    return (*List[std::size_t(Index)]).*p + (Index >= s.From ? s.By : 0);
}

// The inverse of Read: the pending offset is taken off first, so that reading gives Value back on
// either side of the mark.
void TEditorLines::Write(const TPendingShift& s, TPosition p, int Index, std::int64_t Value)
{
    (*List[std::size_t(Index)]).*p = Value - (Index >= s.From ? s.By : 0);
}

void TEditorLines::MoveShift(TPendingShift& s, TPosition p, int From)
{
    // Nothing is owed, so the mark can jump any distance without touching a line.
    if (s.By == 0) {
        s.From = From;
        return;
    }
    // Typing in one place moves the mark by a line or two at most.
    for (int i = s.From; i < std::min(From, Count()); ++i)
        (*List[std::size_t(i)]).*p += s.By;
    for (int i = From; i < std::min(s.From, Count()); ++i)
        (*List[std::size_t(i)]).*p -= s.By;
    s.From = From;
}

// Moves the positions of all lines from From on by Delta, at the cost of moving the mark. From may
// equal Count: no present line is touched then, and Add allows for the offset when it writes the
// next one.
void TEditorLines::Shift(TPendingShift& s, TPosition p, int From, std::int64_t Delta)
{
    // Leaving the mark where it is spares a walk that would change nothing.
    if (Delta == 0)
        return;
    MoveShift(s, p, From);
    s.By += Delta;
}

// Renumbers the mark once the list has changed; the offset itself stays. When 3 lines at 5 give
// way to 1, a mark at 10 becomes 8, and a mark at 7, inside the removed span, becomes 6, the first
// line below the new one.
void TEditorLines::Respan(TPendingShift& s, int From, int Removed, int Inserted)
{
    // A mark at or above From covers the lines below either way. New lines fall under it too,
    // which Replace allows for by storing them through Write.
    if (s.From <= From)
        return;
    s.From = s.From >= From + Removed ? s.From - Removed + Inserted : From + Inserted;
}

// The list ------------------------------------------------------------------------------------

void TEditorLines::Clear()
{
    List.clear();
    FTopLine = 0;
    FBottomLine = 0;
    FTotalHeight = 0;
    FAtShift = TPendingShift {};
    FYShift = TPendingShift {};
}

void TEditorLines::Add(std::unique_ptr<TLineItem> Item)
{
    if (!Item)
        return;
    // FAt still holds the true start here; it is rewritten below in stored form, less the pending
    // offset if the mark covers the new line.
    const std::int64_t at = Item->FAt;
    const int height = Item->Height();
    List.push_back(std::move(Item));
    const int i = Count() - 1;
    Write(FAtShift, &TLineItem::FAt, i, at);
    Write(FYShift, &TLineItem::FYPosInDoc, i, FTotalHeight);
    FTotalHeight += height;
}

void TEditorLines::Delete(int Idx)
{
    if (Idx < 0 || Idx >= Count())
        return;
    const int height = List[std::size_t(Idx)]->Height();
    Shift(FYShift, &TLineItem::FYPosInDoc, Idx + 1, -height);
    List.erase(List.begin() + Idx);
    Respan(FAtShift, Idx, 1, 0);
    Respan(FYShift, Idx, 1, 0);
    FTotalHeight -= height;
}

TLineItem* TEditorLines::GetItems(int Index) const
{
    return Index >= 0 && Index < Count() ? List[std::size_t(Index)].get() : nullptr;
}

std::uint32_t TEditorLines::At(int Index) const
{
    // Outside the list the answer is 0, whereas AbsPosition moves the index to the nearest line.
    if (Index < 0 || Index >= Count())
        return 0;
    return std::uint32_t(Read(FAtShift, &TLineItem::FAt, Index));
}

std::int64_t TEditorLines::AbsPosition(int Index) const
{
    if (List.empty())
        return 0;
    return Read(FYShift, &TLineItem::FYPosInDoc, std::clamp(Index, 0, Count() - 1));
}

std::uint32_t TEditorLines::DocumentHeight() const
{
    return ClampToRange<std::uint32_t>(FTotalHeight);
}

bool TEditorLines::IsFirstLine(int Index) const
{
    const std::uint32_t at = At(Index);
    return at == 0 || EditorInfo.EditorBuffer().CharAt(at - 1) == chLF;
}

bool TEditorLines::IsParaEnd(int lineIdx) const
{
    if (List.empty() || lineIdx >= Count() - 1)
        return true;
    const std::uint32_t next = At(lineIdx + 1);
    // A break is a CR and LF pair, so the CR stands two before the next line's start. For a start
    // of 0 or 1 that subtraction would wrap round.
    if (next <= 2)
        return true;
    const char16_t c = EditorInfo.EditorBuffer().CharAt(next - 2);
    return c == chCR || c == 0;
}

std::uint32_t TEditorLines::GetNextPara(int FromLine) const
{
    if (FromLine > Count() - 1)
        return EditorInfo.TextLength();
    int line = std::max(FromLine, 0);
    // The first walk stops on the last line of the paragraph holding FromLine, the second on the
    // last line of the one after. IsParaEnd holds for the last line of the list, so line reaches
    // Count only when no paragraph follows.
    while (line < Count() && !IsParaEnd(line))
        ++line;
    ++line;
    while (line < Count() && !IsParaEnd(line))
        ++line;
    return line < Count() ? At(line) : EditorInfo.TextLength();
}

int TEditorLines::StartOfParaFrom(int AtLine) const
{
    if (AtLine <= 0)
        return 0;
    // The nearest line above that ends a paragraph marks the boundary. An AtLine of Count or more
    // gives Count, because the last line counts as a paragraph end.
    for (int line = std::min(AtLine, Count()) - 1; line >= 0; --line)
        if (IsParaEnd(line))
            return line + 1;
    return 0;
}

void TEditorLines::SetTopLine(int Value)
{
    // The upper limit is applied last, so an empty list gives -1; std::clamp is undefined when its
    // limits cross.
    Value = std::min(std::max(Value, 0), Count() - 1);
    if (Value != FTopLine)
        FTopLine = Value;
}

void TEditorLines::SetBottomLineItem(const TLineItem* Item)
{
    const auto it = std::find_if(List.begin(), List.end(), [Item](const auto& l) { return l.get() == Item; });
    FBottomLine = it == List.end() ? -1 : int(std::distance(List.begin(), it));
}

std::int64_t TEditorLines::AbsTopLinePos() const
{
    // FTopLine can be -1, or past the end after lines were removed; both give 0.
    return FTopLine >= 0 && FTopLine < Count() ? AbsPosition(FTopLine) : 0;
}

void TEditorLines::SetLinesVisible(bool AVisible)
{
    for (auto& line : List)
        line->Visible = AVisible;
}

void TEditorLines::UpdateBottomLine()
{
    std::int64_t sum = 0;
    int last = std::max(FTopLine, 0);
    for (int i = last; i < Count(); ++i) {
        // With heights of 16 and a bottom at 40 the sum runs 16, 32, 48 and stops on the third
        // line, the one that crosses the edge.
        sum += List[std::size_t(i)]->Height();
        last = i;
        if (sum >= EditorInfo.eiBoundRect().Bottom)
            break;
    }
    FBottomLine = std::clamp(last, 0, std::max(Count() - 1, 0));
}

int TEditorLines::GetLineOnWindow(int LineAt)
{
    if (List.empty())
        return 0;
    LineAt = std::clamp(LineAt, 0, Count() - 1);
    // Brings a stale FTopLine back into the list, so the call can change the top line. The result
    // is negative for a line above it.
    FTopLine = std::clamp(FTopLine, 0, Count() - 1);
    return ClampToRange<int>(AbsPosition(LineAt) - AbsPosition(FTopLine));
}

int TEditorLines::GetLinePos(std::uint32_t idxAt) const
{
    if (List.empty())
        return 0;
    // Starts strictly increase: the first line starting after idxAt, less one.
    int lo = 0;
    int hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (At(mid) <= idxAt)
            lo = mid + 1;
        else
            hi = mid;
    }
    return std::clamp(lo - 1, 0, Count() - 1);
}

int TEditorLines::LastLineEndingAt(int first, std::int64_t yPos) const
{
    int lo = first;
    int hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (AbsPosition(mid) + List[std::size_t(mid)]->Height() >= yPos)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int TEditorLines::GetLineAtPoint(int yPos) const
{
    // Answered before the check for an empty list, so a y of 0 gives FTopLine even then.
    if (yPos == 0)
        return FTopLine;
    if (List.empty())
        return -1;
    const int top = std::clamp(FTopLine, 0, Count() - 1);
    const std::int64_t target = AbsPosition(top) + yPos;
    // Above the top line the same rule holds: a y on a boundary belongs to the line above it.
    if (target <= 0)
        return -1;
    const int line = LastLineEndingAt(yPos > 0 ? top : 0, target);
    return line < Count() ? line : -1;
}

int TEditorLines::GetLineAtAbsPos(std::int64_t yPos) const
{
    if (yPos <= 0 || List.empty())
        return 0;
    return std::min(LastLineEndingAt(0, yPos), Count() - 1);
}

TParagraphItem* TEditorLines::UpdateLine(int Index)
{
    TLineItem* item = GetItems(Index);
    if (!item)
        return nullptr;
    // This call comes before AbsTopLinePos because it may correct FTopLine, and both values must
    // refer to the same top line: their sum is the line's document y.
    const int w = GetLineOnWindow(Index);
    const std::int64_t top = AbsTopLinePos();
    TLineInfo& cur = EditorInfo.eiCurrentLine();
    cur.tmBaseline = 0;
    cur.tmEndOfDoc = false;
    cur.tmBreakPara = false;
    cur.tmFirstLine = IsFirstLine(Index);
    const std::uint32_t at = At(Index);
    TParagraphItem* para = EditorInfo.Paragraphs().GetParaInfo(at, cur.tmFirstLine);
    CalculateLineAt(w + top, at, para, EditorInfo);
    SetInfo(Index, at, cur);
    // The y of the line's bottom, counted from the top line and then from the start of the
    // document. SetInfo has copied the record by now, so these two values reach the current line
    // alone.
    cur.tmWindowPosition = w + cur.tmLineRegion.MoreHeight + cur.tmHeight;
    cur.tmDocPosition = ClampToRange<std::int32_t>(w + top + cur.tmLineRegion.MoreHeight + cur.tmHeight);
    item->Paragraph = para;
    return para;
}

void TEditorLines::UpdateYPosOfLines()
{
    std::int64_t y = 0;
    for (auto& line : List) {
        line->FYPosInDoc = y;
        y += line->Height();
    }
    // The loop stored true positions, so an offset left pending would be added to them on reading.
    FYShift = TPendingShift {};
    FTotalHeight = y;
}

int TEditorLines::GetLineLength(int lineIdx)
{
    TLineItem* item = GetItems(lineIdx);
    if (!item)
        return 0;
    const std::uint32_t start = At(lineIdx);
    const std::uint32_t length = EditorInfo.TextLength();
    int n = 0;
    // No following start bounds the last line, so it runs to the end of the text.
    if (lineIdx == Count() - 1) {
        n = start < length ? int(length - start) : 0;
    } else {
        const TEditorBuffer& buffer = EditorInfo.EditorBuffer();
        // A wrapped line has no break to stop at and ends at the next start, which is held to the
        // text's length in case the starts run past it.
        const std::uint32_t next = std::min(At(lineIdx + 1), length);
        for (std::uint32_t i = start; i < next && !IsParaBreakChar(buffer.CharAt(i)); ++i)
            ++n;
    }
    item->FTextLen = n;
    return n;
}

TParagraphItem* TEditorLines::GetLineInfoEx(int lineIdx, int Y)
{
    TLineItem* item = GetItems(lineIdx);
    if (!item)
        return nullptr;
    TLineInfo& cur = EditorInfo.eiCurrentLine();
    // The whole record is copied first, and then the parts that depend on where the line lies now
    // are replaced.
    cur = item->LineInfo;
    cur.tmIndex = At(lineIdx);
    cur.tmBkgndRegion.Top = cur.tmParaRegion.Top = Y;
    cur.tmBkgndRegion.Bottom = cur.tmParaRegion.Bottom = Y + item->Height();
    return item->Paragraph;
}

void TEditorLines::StoreAllLinesInformation()
{
    // An empty list passes a Last of -1; StoreLinesInformation returns before it would clamp
    // against that.
    StoreLinesInformation(0, Count() - 1);
}

void TEditorLines::StoreLinesInformation(int First, int Last)
{
    TLineInfo& cur = EditorInfo.eiCurrentLine();
    cur.tmEndOfDoc = false;
    cur.tmBreakPara = true;
    if (List.empty())
        return;
    First = std::clamp(First, 0, Count() - 1);
    Last = std::clamp(Last, First, Count() - 1);
    TParagraphItem* para = nullptr;
    // A walk that starts on a continuation line picks up its paragraph as the walk from the
    // paragraph's first line would have left it.
    if (First > 0 && !IsParaEnd(First - 1)) {
        para = EditorInfo.Paragraphs().GetParaInfo(At(First), false);
        cur.tmBreakPara = false;
    }
    for (int i = First; i <= Last; ++i) {
        TLineItem& line = *List[std::size_t(i)];
        const std::uint32_t at = At(i);
        // At this call tmBreakPara and para still describe the line above; the flag takes this
        // line's value only further down. Setting it earlier would lose the boundary between
        // paragraphs.
        SetCurrentParaInfo(at, para, EditorInfo);
        cur.tmWidth = line.FWidth;
        cur.tmHeight = std::uint16_t(line.LineHeight());
        cur.tmTextHeight = std::uint16_t(line.TextHeight());
        cur.tmBaseline = line.FBaseLine;
        cur.tmLength = std::uint16_t(GetLineLength(i));
        cur.tmFirstLine = IsFirstLine(i);
        cur.tmBreakPara = IsParaEnd(i);
        cur.tmLineRegion = line.FRegion;
        cur.tmBkgndRegion.Top = cur.tmParaRegion.Top = 0;
        cur.tmBkgndRegion.Bottom = cur.tmParaRegion.Bottom = line.Height();
        cur.tmIndex = at;
        cur.tmBreakCount = 0;
        // What the layout does not set stays as the line itself last had it, so that a record
        // does not depend on the lines stored before it.
        cur.tmRight = line.LineInfo.tmRight;
        cur.tmWrapping = line.LineInfo.tmWrapping;
        cur.tmEraseBackground = line.LineInfo.tmEraseBackground;
        cur.tmWindowPosition = line.LineInfo.tmWindowPosition;
        cur.tmDocPosition = line.LineInfo.tmDocPosition;
        cur.tmJustifyWidth = line.LineInfo.tmJustifyWidth;
        const int left = cur.tmLineRegion.Left;
        const int right = cur.tmLineRegion.Right;
        switch (cur.tmAlignment) {
        case 1:
            // Half of the free width goes to the left: a region from 10 to 210 and a width of 101
            // leave 99, halved to 49, so the line starts at 59.
            cur.tmLeft = left + std::int16_t(right - left - cur.tmWidth) / 2;
            break;
        case 2:
            cur.tmLeft = right - cur.tmWidth;
            break;
        case 3: {
            cur.tmLeft = left;
            const char16_t* text = LineSpan(EditorInfo, at, cur.tmLength).Text;
            if (FindLastTab(text, cur.tmLength) < 0 && !cur.tmBreakPara && !cur.tmEndOfDoc) {
                cur.tmBreakCount = CountJustifyGaps(text, cur.tmLength);
                cur.tmJustifyWidth = cur.tmBreakCount > 0 ? right - left - cur.tmWidth : 0;
            }
            break;
        }
        default:
            cur.tmLeft = left;
            break;
        }
        line.LineInfo = cur;
        line.Paragraph = para;
    }
}

void TEditorLines::UpdateAlignmentInfo(std::uint32_t AStart, std::uint32_t AEnd, std::uint8_t AAlign)
{
    for (int i = 0; i < Count(); ++i) {
        // The sum of start and length is made in 64 bits so that it cannot wrap. A line at 10
        // whose length was last counted as 5 lies inside when AEnd is 15 or more.
        const std::uint64_t at = At(i);
        if (at >= AStart && at + std::uint64_t(std::max(List[std::size_t(i)]->FTextLen, 0)) <= AEnd)
            List[std::size_t(i)]->LineInfo.tmAlignment = AAlign;
    }
    StoreAllLinesInformation();
}

// For the layout engine -------------------------------------------------------------------------

void TEditorLines::SetInfo(int Index, std::uint32_t AIdx, const TLineInfo& Info)
{
    TLineItem* item = GetItems(Index);
    if (!item)
        return;
    // Taken before TakeMetrics overwrites it, since only the difference is passed on to the lines
    // below.
    const int before = item->Height();
    item->TakeMetrics(Info);
    item->LineInfo = Info;
    Write(FAtShift, &TLineItem::FAt, Index, AIdx);
    const int change = item->Height() - before;
    Shift(FYShift, &TLineItem::FYPosInDoc, Index + 1, change);
    FTotalHeight += change;
}

// NewLines must hold no null, and each FAt must be a true start, as CreateFrom leaves it. The
// starts of the lines below are not moved here; that is the work of ShiftStarts.
void TEditorLines::Replace(int From, int Count_, std::vector<std::unique_ptr<TLineItem>> NewLines)
{
    From = std::clamp(From, 0, Count());
    Count_ = std::clamp(Count_, 0, Count() - From);
    // Read before the Shift below, which moves line From itself when nothing is removed. At the
    // end of the list the new lines begin at the total height.
    const std::int64_t top = From < Count() ? AbsPosition(From) : FTotalHeight;
    std::int64_t removed = 0;
    for (int i = From; i < From + Count_; ++i)
        removed += List[std::size_t(i)]->Height();
    std::int64_t added = 0;
    for (const auto& line : NewLines)
        added += line->Height();
    // The lines below take the change of height before their indexes move.
    Shift(FYShift, &TLineItem::FYPosInDoc, From + Count_, added - removed);
    const int inserted = int(NewLines.size());
    // Lines taken over in place; only a change of count moves the lines below, once.
    const int common = std::min(Count_, inserted);
    for (int i = 0; i < common; ++i)
        List[std::size_t(From + i)] = std::move(NewLines[std::size_t(i)]);
    if (Count_ > inserted)
        List.erase(List.begin() + From + common, List.begin() + From + Count_);
    else if (inserted > Count_)
        List.insert(List.begin() + From + common, std::make_move_iterator(NewLines.begin() + common),
            std::make_move_iterator(NewLines.end()));
    // Both marks are renumbered before the new lines are stored, because Write compares each index
    // with the mark.
    Respan(FAtShift, From, Count_, inserted);
    Respan(FYShift, From, Count_, inserted);
    std::int64_t y = top;
    for (int i = From; i < From + inserted; ++i) {
        TLineItem& line = *List[std::size_t(i)];
        Write(FAtShift, &TLineItem::FAt, i, line.FAt);
        Write(FYShift, &TLineItem::FYPosInDoc, i, y);
        y += line.Height();
    }
    FTotalHeight += added - removed;
}

void TEditorLines::ShiftStarts(int Index, std::int64_t Delta)
{
    Shift(FAtShift, &TLineItem::FAt, std::clamp(Index, 0, Count()), Delta);
}
