// Re-layout after an edit: lines are laid out again from just before the edit, with the walk of
// a whole-document layout, until a laid line is the old line at its place moved by the edit's
// length; the old lines from there on are kept, their starts and tops moved by pending offsets
// that the line list applies as they are read. Incremental and whole layouts so give the same
// lines.
#include "richtext/engine/EditorProcessor.h"

#include "richtext/engine/EditorHost.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/LineLayout.h"

#include <algorithm>
#include <vector>

namespace {

// The paragraph state a line's layout depends on, as the current-line record and a stored
// record hold it.
bool SameParagraphState(const TLineInfo& a, const TLineInfo& b)
{
    return a.tmAlignment == b.tmAlignment && a.tmTopBorder == b.tmTopBorder && a.tmBottomBorder == b.tmBottomBorder
        && a.tmSamePrevPara == b.tmSamePrevPara && a.tmSameNextPara == b.tmSameNextPara
        && a.tmParaRegion.Left == b.tmParaRegion.Left && a.tmParaRegion.Right == b.tmParaRegion.Right
        && a.tmLeftIndent == b.tmLeftIndent && a.tmRegion.Right == b.tmRegion.Right;
}

bool SameMetrics(const TLineItem& a, const TLineItem& b)
{
    return a.Width() == b.Width() && a.LineHeight() == b.LineHeight() && a.TextHeight() == b.TextHeight()
        && a.Baseline() == b.Baseline() && a.Region() == b.Region();
}

} // namespace

bool TEditorProcessor::ParagraphStateChanged(int Index)
{
    const TLineItem* line = Lines().GetItems(Index);
    if (!line)
        return false;
    const TLineInfo& stored = line->LineInfo;
    const bool first = Lines().IsFirstLine(Index);
    if (first != stored.tmFirstLine || Lines().IsParaEnd(Index) != stored.tmBreakPara)
        return true;
    const TLineInfo saved = eiCurrentLine();
    const TParagraphItem* para = Paragraphs().GetParaInfo(Lines().At(Index), first);
    const bool changed = para != line->Paragraph || !SameParagraphState(eiCurrentLine(), stored)
        || (first && eiCurrentLine().tmRegion.Left != stored.tmRegion.Left);
    eiCurrentLine() = saved;
    return changed;
}

bool TEditorProcessor::EndsInsideWord(int Index) const
{
    if (Index + 1 >= Lines().Count())
        return false;
    const std::uint32_t next = Lines().At(Index + 1);
    if (next == 0)
        return false;
    // Neither side of the cut is a place a line may break at.
    const auto inWord = [](char16_t c) { return c != u' ' && c != u'\t' && !IsLineBreakChar(c) && !IsCJKChar(c); };
    return inWord(CharAt(next - 1)) && inWord(CharAt(next));
}

int TEditorProcessor::FirstLineToRelayout(int Line)
{
    // The line before may now take the edited line's first word; a paragraph whose format,
    // alignment or neighbours changed (two joined, say) lays out again from its first line, and
    // the paragraph before it follows a change of its neighbour.
    int first = std::max(std::clamp(Line, 0, Lines().Count() - 1) - 1, 0);
    // A word too long for its line is cut across lines; an edit in it can change where the line
    // before the cut breaks, so the layout starts before the whole run of cut lines.
    while (first > 0 && EndsInsideWord(first))
        --first;
    while (first > 0 && ParagraphStateChanged(first - 1))
        --first;
    return first;
}

bool TEditorProcessor::FloatingObjectFrom(std::uint32_t Anchor) const
{
    for (const auto& obj : Objects().Items())
        if (obj->Floated() && obj->Info.oiAnchorAt >= Anchor)
            return true;
    return false;
}

bool TEditorProcessor::FloatsKeepAt(std::int64_t NewTop, std::int64_t OldTop) const
{
    if (NewTop == OldTop)
        return true;
    // The kept lines move; the floating objects above them do not.
    const std::int64_t top = std::min(NewTop, OldTop);
    for (const auto& obj : Objects().Items())
        if (obj->Floated() && obj->Info.oiWrapText && std::int64_t(obj->Position()) + obj->Height() >= top)
            return false;
    return true;
}

void TEditorProcessor::Relayout(int First, std::int64_t Delta, std::int64_t SyncFrom)
{
    TEditorLines& lines = Lines();
    First = std::clamp(First, 0, lines.Count() - 1);
    std::uint32_t idx = lines.At(First);
    std::int64_t y = lines.AbsPosition(First);
    // Objects anchored in the lines laid out again may move and change every line below them:
    // the layout then goes to the end, placing them afresh as a whole layout would.
    const bool floats = FloatingObjectFrom(idx);
    const bool mayKeep = SyncFrom >= 0 && !floats;
    if (floats)
        for (const auto& obj : Objects().Items())
            if (obj->Floated() && obj->Info.oiAnchorAt >= idx)
                obj->SetPositionInvalid(true);
    TLineInfo& line = eiCurrentLine();
    line.tmEndOfDoc = false;
    line.tmBreakPara = First == 0 || lines.IsParaEnd(First - 1);
    TParagraphItem* para = nullptr;
    if (!line.tmBreakPara)
        para = Paragraphs().GetParaInfo(idx, false);

    std::vector<std::unique_ptr<TLineItem>> laid;
    int old = First;
    int keepFrom = lines.Count();
    const std::uint64_t limit = std::uint64_t(TextLength()) + 2;
    while (laid.size() < limit) {
        const std::uint32_t start = idx;
        const std::int64_t top = y;
        auto item = LayOutNextLine(idx, y, para);
        if (line.tmEndOfDoc) {
            laid.push_back(std::move(item));
            break;
        }
        if (mayKeep) {
            while (old < lines.Count() && std::int64_t(lines.At(old)) + Delta < start)
                ++old;
            if (old + 1 < lines.Count() && std::int64_t(lines.At(old)) >= SyncFrom
                && std::int64_t(lines.At(old)) + Delta == start && std::int64_t(lines.At(old + 1)) + Delta == idx) {
                const TLineItem& was = *lines.GetItems(old);
                if (SameMetrics(*item, was) && para == was.Paragraph && line.tmFirstLine == was.LineInfo.tmFirstLine
                    && line.tmBreakPara == was.LineInfo.tmBreakPara && SameParagraphState(line, was.LineInfo)
                    && FloatsKeepAt(top, lines.AbsPosition(old))) {
                    keepFrom = old;
                    break;
                }
            }
        }
        laid.push_back(std::move(item));
    }
    const int count = int(laid.size());
    const bool kept = keepFrom < lines.Count();
    // Glyphs may reach past their own line into the next and the one before: those are painted
    // again too.
    const std::int64_t bandTop = lines.AbsPosition(std::max(First - 1, 0));
    const std::int64_t keptTop = kept ? lines.AbsPosition(keepFrom) : -1;
    lines.Replace(First, keepFrom - First, std::move(laid));
    if (kept)
        lines.ShiftStarts(First + count, Delta);
    if (count > 0)
        lines.StoreLinesInformation(First, First + count - 1);
    FDocHeight = ComputeDocumentHeight();
    // Kept lines that did not move need no paint; once they move, everything below does.
    TChangedBand band { bandTop };
    if (kept && lines.AbsPosition(First + count) == keptTop)
        band.Bottom = keptTop + lines.GetItems(First + count)->Height();
    FChangedBand = band;
}

void TEditorProcessor::FinishRelayout()
{
    TEditorLines& lines = Lines();
    if (lines.TopLine() > lines.Count() - 1)
        lines.SetTopLine(lines.Count() - 1);
    FCurrentLine = std::min(FCurrentLine, std::max(lines.Count() - 1, 0));
    if (FParent)
        FParent->RefreshContent();
    FChangedBand.reset();
}

void TEditorProcessor::RelayoutAfterEdit(int Line, int Delta)
{
    TEditorLines& lines = Lines();
    if (Calculating() || lines.Count() == 0) {
        CalculateLines();
        return;
    }
    Line = std::clamp(Line, 0, lines.Count() - 1);
    // The text from the start of the line after the edited one, and past what was deleted, is
    // the old text moved by Delta: only lines starting there may be kept.
    const std::int64_t syncFrom = Line + 1 < lines.Count() ? std::int64_t(lines.At(Line + 1)) + std::max(0, -Delta) : -1;
    Relayout(FirstLineToRelayout(Line), Delta, syncFrom);
    FinishRelayout();
}

void TEditorProcessor::RelayoutFromLine(int Line)
{
    TEditorLines& lines = Lines();
    if (Calculating() || lines.Count() == 0) {
        CalculateLines();
        return;
    }
    Relayout(FirstLineToRelayout(Line), 0, -1);
    lines.UpdateBottomLine();
    FinishRelayout();
}

void TEditorProcessor::RelayoutRange(std::uint32_t AFrom, std::uint32_t ATo)
{
    TEditorLines& lines = Lines();
    if (Calculating() || lines.Count() == 0) {
        CalculateLines();
        return;
    }
    if (AFrom > ATo)
        std::swap(AFrom, ATo);
    Relayout(FirstLineToRelayout(lines.GetLinePos(AFrom)), 0, ATo);
    if (lines.TopLine() > lines.Count() - 1)
        lines.SetTopLine(lines.Count() - 1);
    else
        lines.UpdateBottomLine();
    FinishRelayout();
}
