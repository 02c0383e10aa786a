// Selection, highlight, marks and find: the members of TEditorProcessor that keep the three kinds
// of character ranges and search the text.

#include "richtext/engine/EditorProcessor.h"

#include "richtext/engine/EditorHost.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/TextMarks.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace {

// CR, LF, the terminator and object placeholders end format runs and never match one.
bool IsSpecial(char16_t c)
{
    return IsLineBreakChar(c);
}

// The lower case of every UTF-16 unit in the user's locale, one unit each, so that every index
// keeps its place; a unit whose lower case is longer stays as it is. Made once: a search then
// folds only the characters it compares, and a replace-all over a long document does not fold
// the whole text for every hit.
const std::array<char16_t, 0x10000>& LowerTable()
{
    // The lambda runs on the first call, and C++ makes the start of a local static safe between
    // threads. The system locale is read at that moment only, so a locale changed later does not
    // reach the table.
    static const std::array<char16_t, 0x10000> table = [] {
        std::array<char16_t, 0x10000> t {};
        const QLocale locale = QLocale::system();
        // The counter is wider than char16_t on purpose: a 16-bit one would wrap from 0xFFFF to 0
        // and the loop would never end.
        for (std::uint32_t c = 0; c < t.size(); ++c) {
            const auto u = char16_t(c);
            // Each unit starts as its own lower case, so the units skipped below, lone surrogates
            // among them, compare only equal to themselves.
            t[c] = u;
            // Only a unit with a case of its own can change (the locale's rules, Turkish I
            // among them, apply to those).
            if (QChar::isSurrogate(u) || (QChar::toLower(u) == u && QChar::category(u) != QChar::Letter_Titlecase))
                continue;
            const QString one = locale.toLower(QString(QChar(u)));
            if (one.size() == 1)
                t[c] = one[0].unicode();
        }
        return t;
    }();
    return table;
}

// The first index from From where Pattern matches, folded through Fold when given.
std::int32_t Search(QStringView Text, QStringView Pattern, bool WholeWord, std::int32_t From,
    const std::array<char16_t, 0x10000>* Fold)
{
    // An empty pattern finds nothing, so a hit always covers at least one unit and callers never
    // select an empty match.
    const qsizetype n = Text.size();
    const qsizetype m = Pattern.size();
    if (m == 0)
        return -1;
    // Both sides are folded at the moment they are compared; without a table the units must be
    // identical.
    const auto fold = [Fold](char16_t c) { return Fold ? (*Fold)[c] : c; };
    // A negative From counts as 0. The bound keeps the whole pattern inside the text: with 5 units
    // and a pattern of 2, the places tried are 0 to 3. A start past the end runs no pass and gives
    // -1.
    for (qsizetype at = std::max<qsizetype>(From, 0); at + m <= n; ++at) {
        qsizetype k = 0;
        while (k < m && fold(Text[at + k].unicode()) == fold(Pattern[k].unicode()))
            ++k;
        // After a mismatch the next try is one unit on, not past the units that matched, so "aab"
        // is still found at 1 in "aaab".
        if (k < m)
            continue;
        if (!WholeWord)
            return std::int32_t(at);
        // The start of the text stands in as a space and its end as 0, both break characters, so a
        // word at either edge counts as whole. IsWordBreakChar also takes digits as breaks: "cat"
        // is a whole word in "cat2".
        const char16_t before = at == 0 ? u' ' : Text[at - 1].unicode();
        const char16_t next = at + m < n ? Text[at + m].unicode() : char16_t(0);
        if (IsWordBreakChar(before) && IsWordBreakChar(next))
            return std::int32_t(at);
    }
    return -1;
}

} // namespace

// Extends or drops the selection for a caret move from ASt to AEnd. FParent may be null, so every
// call to the host is guarded.
void TEditorProcessor::SelectKey(std::uint32_t ASt, std::uint32_t AEnd, bool IsShift)
{
    // Without Shift, a live selection is only dropped and the caret shown again; neither ASt nor
    // AEnd is used.
    if (eiSelecting() && !IsShift) {
        Selection().ClearSelection();
        if (FParent) {
            FParent->SelectionChanged();
            FParent->ShowCaret();
        }
        return;
    }
    // The first move with Shift sets the anchor at ASt, and the caret is hidden while a range is
    // shown. Later moves skip this, so the anchor stays where the selection began.
    if (IsShift && !eiSelecting()) {
        Selection().SetPosition(ASt);
        if (FParent)
            FParent->HideCaret();
    }
    if (!IsShift)
        return;
    Selection().SetPosition(AEnd, TDocumentCursor::KeepAnchor);
    // When the move brings the end back onto the anchor nothing is selected any more, and the
    // caret hidden above has to return.
    if (!eiSelecting() && FParent)
        FParent->ShowCaret();
    if (FParent)
        FParent->SelectionChanged();
}

// Equal ends mean no selection. The host then hears of a change only if there was a selection to
// clear.
void TEditorProcessor::SetSelText(std::uint32_t AStart, std::uint32_t AEnd)
{
    if (AStart == AEnd) {
        if (eiSelecting()) {
            Selection().ClearSelection();
            if (FParent)
                FParent->SelectionChanged();
        }
        return;
    }
    // The caret leaves the old selection at its higher end.
    Caret().SetPosition(SelectionHigh());
    // This replaces the range that SelectionHigh() reads, so the caret has to be moved before it.
    Selection().Select(AStart, AEnd);
    if (FParent) {
        FParent->HideCaret();
        FParent->ScrollInView(int(eiSelStart()), int(eiSelEnd()));
        FParent->SelectionChanged();
    }
}

// Returns the selected text as plain text: each embedded object becomes one space, which keeps the
// positions of the other characters.
QString TEditorProcessor::GetSelText() const
{
    const std::uint32_t len = TextLength();
    if (!eiSelecting() || len == 0)
        return {};
    // The end is excluded, as everywhere else a selection is read.
    const std::uint32_t from = SelectionLow();
    // The selection may reach past the text to its terminator; the cut at len keeps that out of
    // the result.
    const std::uint32_t to = std::min(SelectionHigh(), len);
    if (from >= to)
        return {};
    const char16_t* text = EditorBuffer().Span(from, to - from).Text;
    QString out;
    // The extra unit is room for the LF that may be added at the end.
    out.reserve(qsizetype(to - from) + 1);
    for (std::uint32_t i = 0; i < to - from; ++i)
        out.append(text[i] == chObject ? QChar(u' ') : QChar(text[i]));
    // A selection that stops between CR and LF still gives a complete paragraph end: "ab" and CR
    // come out as "ab", CR, LF. The index is valid because an empty range has already returned.
    if (text[to - from - 1] == chCR)
        out.append(QChar(chLF));
    return out;
}

void TEditorProcessor::SetHighlightStyle(std::uint8_t AStyle, std::uint32_t AColor)
{
    SetHighlightDrawing(AStyle, AColor);
}

// Takes the ends in either order and clamps them to the text. With AScrollInView it may also move
// the view, and the caret with it.
void TEditorProcessor::SetHighlight(std::int32_t HighStart, std::int32_t HighEnd, bool AScrollInView)
{
    FCurrentHotspot = nullptr;
    if (HighStart > HighEnd)
        std::swap(HighStart, HighEnd);
    const auto len = std::int32_t(TextLength());
    HighStart = std::clamp(HighStart, 0, len);
    HighEnd = std::clamp(HighEnd, 0, len);
    // An empty range, including one whose ends both clamp to the same place, removes the
    // highlight; it is stored as 0, 0 whatever the position was.
    if (HighStart == HighEnd) {
        SetHighlightRange(0, 0);
        if (FParent)
            FParent->HighlightChanged();
        return;
    }
    bool topChanged = false;
    if (AScrollInView && FParent && Lines().Count() > 0) {
        const int top = Lines().TopLine();
        const int bottom = Lines().BottomLine();
        const int l1 = GetLinePos(std::uint32_t(HighStart));
        const int l2 = GetLinePos(std::uint32_t(HighEnd));
        if (l1 < top) {
            FParent->ScrollToLine(std::max(l1 - 1, 0));
        } else if (l1 < bottom && l2 > bottom) {
            // Scroll by as many lines as the highlight reaches below, but never past its start.
            FParent->ScrollToLine(std::min(l1, top + (l2 - bottom)));
        } else if (l1 >= bottom) {
            FParent->ScrollToLine(l1);
        }
        // The top line is read again because a request to scroll need not move the view. If it
        // moved, the caret goes to the start of the new top line.
        if (Lines().TopLine() != top) {
            topChanged = true;
            FCurrentLine = Lines().TopLine();
            Caret().SetPosition(Lines().At(FCurrentLine));
        }
    }
    SetHighlightRange(HighStart, HighEnd);
    if (FParent) {
        FParent->HighlightChanged();
        // The caret is updated after the host has heard of the new highlight, and only when the
        // view moved.
        if (topChanged)
            FParent->UpdateCaret();
    }
}

// When no word is found at idx the present highlight stays; an empty word range, with start equal
// to end, goes on to SetHighlight and removes it.
void TEditorProcessor::HighlightWordAt(std::uint32_t idx)
{
    std::uint32_t start = 0, end = 0;
    if (!EditorBuffer().GetWordRangeAt(idx, start, end) || end < start)
        return;
    SetHighlight(std::int32_t(start), std::int32_t(end), true);
}

QString TEditorProcessor::GetHighlightText() const
{
    if (eiHighStart() == eiHighEnd())
        return {};
    const auto len = std::int32_t(TextLength());
    // The character at eiHighEnd() is part of this text, unlike the end in GetSelText: 3 and 5
    // give three characters. The limit len - 1 keeps the terminator out, and in an empty text it
    // makes the range empty.
    const std::int32_t to = std::min(eiHighEnd(), len - 1);
    if (to < eiHighStart())
        return {};
    return EditorBuffer().Text().mid(eiHighStart(), to - eiHighStart() + 1).toString();
}

// The leading :: on the call is needed here and in the four members below: inside the class the
// member's own name hides the free function.
void TEditorProcessor::MarkRange(std::uint32_t AStart, std::uint32_t AEnd)
{
    ::MarkRange(*this, AStart, AEnd);
}

void TEditorProcessor::UnMarkRange(std::uint32_t AStart, std::uint32_t AEnd)
{
    ::UnMarkRange(*this, AStart, AEnd);
}

void TEditorProcessor::ClearMarks()
{
    ::ClearMarks(*this);
}

void TEditorProcessor::MarkWordAt(std::uint32_t idx)
{
    ::MarkWordAt(*this, idx);
}

void TEditorProcessor::UnMarkWordAt(std::uint32_t idx)
{
    ::UnMarkWordAt(*this, idx);
}

void TEditorProcessor::SetMarkType(std::uint8_t AType, std::uint32_t AColor)
{
    SetMarkDrawing(AType, AColor);
    RepaintParent();
}

// Searches from APos for a paragraph with the given format and selects it without its CR. APos of
// -1 continues from the selection or the caret.
bool TEditorProcessor::FindPara(std::int32_t APos, std::uint8_t Format)
{
    const auto len = std::int32_t(TextLength());
    if (APos == -1)
        APos = eiSelecting() ? std::int32_t(eiSelEnd()) + 3 : std::int32_t(eiIndex());
    if (len == 0 || APos < 0 || APos >= len)
        return false;
    const char16_t* text = TextBuffer();
    // Formats run parallel to the text, one byte for each character; the byte at a CR holds the
    // format of the paragraph it ends. Only CRs are therefore compared below.
    const std::uint8_t* formats = FormatBuffer();
    std::int32_t found = -1;
    for (std::int32_t i = APos; i < len; ++i) {
        if (text[i] == chCR && formats[i] == Format) {
            found = i;
            break;
        }
    }
    // The last paragraph keeps its format at the terminator.
    if (found < 0 && APos < len - 1 && formats[len] == Format)
        found = len;
    if (found < 0)
        return false;
    if (found > 0) {
        std::int32_t start = found - 1;
        while (start > 0 && text[start - 1] != chLF)
            --start;
        SetSelText(std::uint32_t(start), std::uint32_t(found));
    }
    return true;
}

// Finds the next run of characters in one format, selects it if IsShow is set and puts its text in
// FindBuf. When nothing is found FindBuf keeps what it had.
std::int32_t TEditorProcessor::FindFormat(std::int32_t StartFind, std::uint8_t FormatID, bool IsShow, QString& FindBuf)
{
    const auto len = std::int32_t(TextLength());
    // With -1 the search goes on behind the selection, which is cleared, so repeated calls step
    // from run to run.
    if (StartFind == -1) {
        if (eiSelecting()) {
            StartFind = std::int32_t(eiSelEnd());
            Selection().ClearSelection();
        } else {
            StartFind = std::int32_t(eiIndex());
        }
    }
    if (len == 0 || StartFind < 0 || StartFind >= len)
        return -1;
    const char16_t* text = TextBuffer();
    const std::uint8_t* formats = FormatBuffer();
    std::int32_t start = StartFind;
    // Special characters are passed over whatever their byte says, as it is no character format. A
    // start in the middle of a matching run gives only the rest of that run.
    while (start < len && (IsSpecial(text[start]) || formats[start] != FormatID))
        ++start;
    if (start >= len) {
        // With the caret at len and nothing selected, a further call with -1 stops at the range
        // check above; this search does not wrap to the start.
        if (FParent)
            FParent->SetCaretIndex(len);
        return -1;
    }
    std::int32_t end = start;
    // The end is exclusive, and a paragraph break or an object stops the run even if the same
    // format goes on behind it: in "ab", CR, LF, "cd" the first hit is 0 to 2.
    while (end < len && !IsSpecial(text[end]) && formats[end] == FormatID)
        ++end;
    if (IsShow) {
        SetSelText(std::uint32_t(start), std::uint32_t(end));
        if (FParent)
            FParent->ScrollInView(start, end);
    }
    FindBuf = EditorBuffer().Text().mid(start, end - start).toString();
    return start;
}

// Works on any text given, not on the document, and always matches case since no fold table is
// passed.
std::int32_t TEditorProcessor::FindTextPos(QStringView Text, QStringView Pattern, bool WholeWord, std::int32_t From)
{
    return Search(Text, Pattern, WholeWord, From, nullptr);
}

std::int32_t TEditorProcessor::Find(std::int32_t AStart, const QString& FindStr, std::int32_t FormatID,
    TEditorFindOptions AOptions, bool IsShow)
{
    const auto len = std::int32_t(TextLength());
    if (AStart < 0) {
        AStart = eiSelecting() ? std::int32_t(eiSelEnd()) : std::int32_t(eiIndex());
        // Unlike FindFormat, a search from the caret wraps: a miss sends the caret to len, so with
        // nothing selected the next call with a negative AStart begins at 0 again.
        if (AStart >= len)
            AStart = 0;
    } else if (AStart > len) {
        return -1;
    }
    if (len == 0)
        return -1;
    const bool matchCase = (AOptions & FindOption(efoMatchCase)) != 0;
    const bool wholeWord = (AOptions & FindOption(efoWholeWord)) != 0;
    const QStringView text = EditorBuffer().Text();
    // The table is built only when the first search that ignores case asks for it.
    const auto* fold = matchCase ? nullptr : &LowerTable();
    const std::uint8_t* formats = FormatBuffer();
    std::int32_t p = Search(text, FindStr, wholeWord, AStart, fold);
    // FormatID of -1 accepts any format; otherwise only the first character of a hit is checked. A
    // refused hit moves the search on by one unit, so an overlapping hit is still seen.
    while (p >= 0 && FormatID != -1 && formats[p] != FormatID)
        p = Search(text, FindStr, wholeWord, p + 1, fold);
    if (p < 0) {
        if (FParent)
            FParent->SetCaretIndex(len);
        return -1;
    }
    if (IsShow) {
        // The pattern's length is also the hit's length, because folding maps one unit to one
        // unit.
        SetSelText(std::uint32_t(p), std::uint32_t(p + FindStr.size()));
        if (FParent)
            FParent->ScrollInView(p, p + std::int32_t(FindStr.size()));
    }
    return p;
}
