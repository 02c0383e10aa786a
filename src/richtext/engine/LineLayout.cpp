/*
 * Breaks text into lines and measures them again for the caret and for hits, with the current-line
 * record as the state that the routines share. For each line SetCurrentParaInfo comes first, since
 * it reads how the line before ended; CalculateLineAt then resets the limits and runs LayoutLine,
 * and a second time if a floating object narrows or moves the line. The measuring routines take
 * the finished record, start at LineStartX and walk the same characters, with TabStep placing the
 * text at tabs. Justification is global to the program, so layout clears it first and the
 * measuring routines clear it before and after their work.
 */
#include "richtext/engine/LineLayout.h"

#include "platform/Rounding.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/Justification.h"
#include "richtext/engine/ParagraphItem.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr char16_t chTab = u'\t';
// tmLength is 16-bit: a line of zero-width characters ends before it would overflow.
constexpr std::uint32_t kMaxLineChars = 0xFFFF - 2;

bool IsParaEnd(char16_t c)
{
    return c == chCR || c == chLF || c == 0;
}

TFontItem* FontOf(TEditorInfo& Info, std::uint8_t formatByte)
{
    // The byte may carry bits beside the format number, so it is masked before the lookup.
    return Info.Fonts().GetFormatItem(formatByte & TEditorBuffer::FormatMask);
}

int ObjectWidth(TEditorInfo& Info, std::uint8_t id)
{
    const TObjectItem* obj = Info.Objects().FindObjectByID(id);
    // An object whose id is not found takes no width but still counts as one character of the
    // line.
    return obj ? obj->Width() : 0;
}

const TParaFormat& FormatOf(TParagraphItem* Para, TEditorInfo& Info)
{
    // Without a paragraph, item 0 supplies the tabs, spacing and borders.
    TParagraphItem* p = Para ? Para : Info.Paragraphs().GetFormatItem(0);
    return p->Format();
}

// Points to pixels, kept finite and within reach of the 16-bit heights.
double PointsToPixels(double points)
{
    if (!std::isfinite(points))
        return 0;
    // 12 points become 16 pixels. Infinite and NaN values are caught above, because clamping would
    // let a NaN through.
    return std::clamp(points, -65535.0, 65535.0) * 96 / 72;
}

std::uint16_t Height16(double v)
{
    return ClampToRange<std::uint16_t>(RoundHalfEven(v));
}

// The tab step of measuring and hit-testing at the TAB at position p of the current line: x
// moves to the stop, a centred, right or number stop pulls back by its segment, and the text
// after the last left stop of a justified line is spread. Centre stops halve as floats when
// exact is set, as whole pixels otherwise.
float TabStep(const char16_t* Text, const std::uint8_t* Formats, int p, float x, const TTabArray& tabs,
    TEditorInfo& Info, bool exact)
{
    const TLineInfo& line = Info.eiCurrentLine();
    // x is in the line region's coordinates while tab positions count from the inset, so the inset
    // comes off for the search and is added back to the stop found.
    const int k = FindTabStop(x - kLineInset, tabs);
    const TTab& tab = tabs[std::size_t(k)];
    x = float(TabStopX(tab) + kLineInset);
    const int length = line.tmLength;
    // LineStartX sets no justification for a line with a tab, so only the text after its last tab
    // is stretched, and only from a left stop: text at the other stops is placed by its own width.
    // The last line of a paragraph stays unstretched.
    if (line.tmAlignment == 3 && p == FindLastTab(Text, length) && tab.tbAlign == 0 && !line.tmBreakPara) {
        const std::uint16_t gaps = CountJustifyGaps(Text + p, length - p);
        if (gaps > 0) {
            // The width has to be taken before SetJustifySpacing, while blanks still have their
            // natural width. With the right limit at 605, the stop at 101 and 480 of text, 24
            // units remain; over 4 gaps each blank gets 6.
            const int w = GetRunsWidth(Text + p, Formats + p, length - p - 1, Info);
            SetJustifySpacing(RoundHalfEven(line.tmLineRegion.Right - x - w), gaps, Info.eiScale());
        }
    }
    switch (tab.tbAlign) {
    case 1: {
        const int w = GetTabSegmentWidth(Text + p, Formats + p, Info, length - p);
        // A segment 31 wide moves back 15.5 when exact and 15 otherwise.
        x -= exact ? float(w) / 2 : float(w / 2);
        break;
    }
    case 2:
    case 3:
        x -= float(GetTabSegmentWidth(Text + p, Formats + p, Info, length - p));
        break;
    default:
        break;
    }
    return x;
}

} // namespace

int TabStopX(const TTab& Tab)
{
    return RoundHalfEven(96 * Tab.tbPosition);
}

int FindTabStop(float X, const TTabArray& Tabs)
{
    const int x = RoundHalfEven(X);
    for (int k = 0; k < TabCount - 1; ++k)
        if (TabStopX(Tabs[std::size_t(k)]) > x)
            return k;
    return TabCount - 1;
}

int FindLastTab(const char16_t* Text, int Count)
{
    for (int i = Count - 1; i >= 0; --i)
        if (Text[i] == chTab)
            return i;
    return -1;
}

std::uint16_t CountJustifyGaps(const char16_t* Text, int Count)
{
    if (Count < 2)
        return 0;
    int last = Count - 1;
    // Trailing blanks take no space, so that the last visible character reaches the right edge: "a
    // b c" followed by two blanks has 2 gaps. Text of blanks alone leaves last at -1 and gives 0.
    while (last >= 0 && Text[last] == u' ')
        --last;
    std::uint16_t gaps = 0;
    for (int i = 0; i < last; ++i)
        if (Text[i] == u' ' && gaps < std::numeric_limits<std::uint16_t>::max())
            ++gaps;
    return gaps;
}

int GetRunsWidth(const char16_t* Text, const std::uint8_t* Formats, int Len, TEditorInfo& Info)
{
    // Only the pointers move past the TAB; Len is unchanged, so a caller passes the number of
    // characters after it.
    if (Len > 0 && Text[0] == chTab) {
        ++Text;
        ++Formats;
    }
    double sum = 0;
    int from = 0;
    std::uint8_t format = Len > 0 ? Formats[0] & TEditorBuffer::FormatMask : 0;
    for (int i = 0; i < Len; ++i) {
        // An object ends the run before it. Its format byte holds the object's id, not a character
        // format, so the next run takes its format from the byte after the object; that byte must
        // be readable even when the object is the last of the Len characters.
        if (Text[i] == chObject) {
            sum += FontOf(Info, format)->TextWidth(Text + from, i - from);
            sum += ObjectWidth(Info, Formats[i]);
            from = i + 1;
            format = Formats[i + 1] & TEditorBuffer::FormatMask;
        } else if ((Formats[i] & TEditorBuffer::FormatMask) != format) {
            sum += FontOf(Info, format)->TextWidth(Text + from, i - from);
            from = i;
            format = Formats[i] & TEditorBuffer::FormatMask;
        }
    }
    sum += FontOf(Info, format)->TextWidth(Text + from, Len - from);
    return RoundHalfEven(sum);
}

int GetTabSegmentWidth(const char16_t* Text, const std::uint8_t* Formats, TEditorInfo& Info, int Count)
{
    double sum = 0;
    // Index 0 is the TAB itself. The loop can read beyond the line's own characters, which is why
    // LineSpan hands out two more than the line has.
    for (int i = 1; i <= Count + 1; ++i) {
        const char16_t c = Text[i];
        if (IsParaEnd(c))
            break;
        if (c == chTab)
            break;
        sum += c == chObject ? ObjectWidth(Info, Formats[i]) : FontOf(Info, Formats[i])->CharWidth(c);
    }
    return RoundHalfEven(sum);
}

int LayoutLine(std::uint32_t AStart, TParagraphItem* Para, TEditorInfo& Info)
{
    TLineInfo& line = Info.eiCurrentLine();
    const std::uint32_t length = Info.TextLength();
    const TParaFormat& paraFormat = FormatOf(Para, Info);
    // A start at the very end of the text is valid: the terminator read there gives an empty last
    // line that ends the document.
    AStart = std::min(AStart, length);
    // The longest line there can be, its break and the terminator: the gap moves out of no more.
    const std::uint32_t window = std::min<std::uint32_t>(length + 2 - AStart, kMaxLineChars + 2);
    const TEditorBuffer::TSpan span = Info.EditorBuffer().Span(AStart, window);
    const auto text = [&](std::uint32_t at) { return span.Text[at - AStart]; };
    const auto formats = [&](std::uint32_t at) { return span.Format[at - AStart]; };

    float available = float(line.tmLineRegion.Right - line.tmLineRegion.Left);
    if (available <= kMinLineWidth)
        available = kMinLineWidth;
    // endIndex becomes the start of the next line, while tmIndex marks the end of the text shown
    // on this one. They differ by the blank at a break: if "ab cd" has room only for "ab ",
    // tmIndex stays 2 and endIndex ends at 3.
    std::uint32_t endIndex = AStart;
    line.tmIndex = AStart;
    line.tmBreakPara = false;
    line.tmEndOfDoc = false;
    line.tmBaseline = 0;
    // Breaks are found with natural widths; spacing left from a justified line would widen the
    // blanks and end this line too early.
    SetJustifySpacing(0, 0, 1);
    // committed is the width of the words already accepted, pending that of the word being read,
    // which may still move to the next line.
    float committed = 0;
    float pending = 0;
    float lineHeight = 0;
    float extent = 0;
    float ascent = 0;
    float largestFont = 0;
    TFontItem* font = nullptr;
    // No format byte matches this, so the first character always sets the font.
    int lastFormat = -1;
    bool go = true;
    bool afterAlignedTab = false;
    // Counts the characters from endIndex on. A blank that closes a word is counted with the word
    // after it, although its width was committed with the word before.
    std::uint32_t wordCount = 0;
    std::uint32_t pos = AStart;

    const auto updateFont = [&](std::uint32_t at) {
        const char16_t c = text(at);
        if (c == chObject)
            return;
        // A paragraph break's byte is no character format: its line takes the text's format.
        const int format = IsParaEnd(c) ? Info.EditorBuffer().FormatAt(at) : formats(at) & TEditorBuffer::FormatMask;
        if (format == lastFormat)
            return;
        lastFormat = format;
        font = Info.Fonts().GetFormatItem(format);
        const float h = font->FontHeight();
        const float b = font->Baseline();
        largestFont = std::max(largestFont, h);
        ascent = std::max(ascent, b);
        extent = std::max(extent, h);
        // A run that hangs lower than what came before it adds to the height: after a font 20 high
        // with its baseline at 15, one 18 high with its baseline at 8 gives 15 + 10 = 25.
        if (h - b > extent - ascent)
            extent = ascent + h - b;
    };
    // Called only when text is accepted, so the height of a word that moves to the next line does
    // not raise this one.
    const auto updateLineHeight = [&] {
        lineHeight = std::max(lineHeight, extent);
        if (ascent > line.tmBaseline)
            line.tmBaseline = Height16(ascent);
    };
    const auto forceProgress = [&] {
        if (!go && (wordCount < 2 || committed == 0)) {
            ++endIndex;
            line.tmIndex = endIndex;
        }
    };
    const auto addWidth = [&](char16_t c) {
        float w = 0;
        if (c == chObject) {
            if (TObjectItem* obj = Info.Objects().FindObjectByID(formats(pos))) {
                if (Info.eiFitting())
                    obj->Fit(available, float(Info.eiBoundRect().Bottom - Info.eiBoundRect().Top - 16));
                w = float(obj->Width());
                // The object stands on the baseline and the deeper of the two parts below it is
                // kept: with ascent 12 and extent 16, an object 100 high with nothing below gives
                // ascent 100 and extent 104.
                const float d = std::max(extent - ascent, float(obj->BelowHeight()));
                ascent = std::max(ascent, float(obj->Height()));
                extent = std::max(extent, float(obj->Height()) + d);
            }
        } else {
            w = font->CharWidth(c);
        }
        // Text after a right or number stop grows back to the left from the stop, so it uses no
        // further width; its height has been counted above.
        if (afterAlignedTab)
            return;
        // Only the first word is tested character by character. A later word that is too wide is
        // noticed when it ends, and then moves down whole.
        if (pending + w > available && committed == 0) {
            // The first word does not fit an empty line: it is cut.
            committed = pending;
            updateLineHeight();
            if (wordCount > 0)
                endIndex += wordCount - 1;
            line.tmIndex = endIndex;
            go = false;
        } else {
            pending += w;
        }
    };
    const auto commit = [&](char16_t c) {
        // The blank's own width is part of pending and the test is strict, so a word whose blank
        // would just fill the line moves down. At a paragraph end the exact fit is accepted.
        if (available > committed + pending) {
            committed += pending;
            updateLineHeight();
            pending = 0;
            endIndex += wordCount;
            line.tmIndex = endIndex;
            wordCount = 0;
        } else {
            // Skips the blank or tab before the rejected word, so that the next line starts with
            // the word. Between CJK characters there is nothing to skip.
            if (!IsCJKChar(c))
                ++endIndex;
            go = false;
        }
    };
    const auto advanceToTab = [&] {
        const float x = committed + line.tmLineRegion.Left - kLineInset;
        const TTab& tab = paraFormat.ptTabs[std::size_t(FindTabStop(x, paraFormat.ptTabs))];
        // Turns the stop into a width from the line's left limit: with Left at 25, a stop at 1
        // inch gives 96 - 25 + 5 = 76.
        committed = float(std::int64_t(TabStopX(tab)) - line.tmLineRegion.Left + kLineInset);
        afterAlignedTab = tab.tbAlign == 2 || tab.tbAlign == 3;
        if (committed >= available)
            go = false;
        // A tab that reaches the right limit stays on this line, and the next line starts after
        // it.
        if (!go && (pending == 0 || wordCount < 2)) {
            ++endIndex;
            line.tmIndex = endIndex;
        }
    };
    const auto endAtParagraph = [&](char16_t c) {
        if (available >= committed + pending) {
            committed += pending;
            updateLineHeight();
            pending = 0;
            endIndex += wordCount;
            line.tmIndex = endIndex;
            if (c == 0) {
                line.tmEndOfDoc = true;
                line.tmBreakPara = true;
            } else {
                // Passes over the two characters of the paragraph break; tmIndex stays in front of
                // them, so they are not part of the length.
                endIndex += 2;
                line.tmBreakPara = true;
            }
        } else {
            // The last word does not fit: the paragraph goes on in another line, so tmBreakPara
            // stays false and this step skips the blank before the word.
            ++endIndex;
        }
    };

    updateFont(pos);
    while (go && available > committed) {
        const char16_t c = text(pos);
        if (IsParaEnd(c)) {
            endAtParagraph(c);
            go = false;
            break;
        }
        if (pos - AStart >= kMaxLineChars) {
            endIndex = pos;
            line.tmIndex = endIndex;
            committed += pending;
            updateLineHeight();
            break;
        }
        updateFont(pos);
        // A TAB has no width of its own; advanceToTab sets the position once the word before it is
        // accepted.
        if (c != chTab) {
            addWidth(c);
            forceProgress();
        }
        if (c == u' ' || c == chTab || IsCJKChar(c)) {
            commit(c);
            forceProgress();
            if (c == chTab)
                advanceToTab();
        }
        ++wordCount;
        ++pos;
    }

    line.tmWidth = Height16(committed);
    const std::uint32_t scanned = std::min(pos, length);
    // Must come before tmIndex is overwritten with the next line's start below, since it still
    // marks the end of the shown text here.
    line.tmLength = std::uint16_t(line.tmIndex - AStart + (text(scanned) == u' ' ? 1 : 0));
    if (line.tmLength == 0 || lineHeight == 0)
        lineHeight = kEmptyLineHeight;

    // Line spacing.
    const std::uint16_t kind = std::uint16_t(paraFormat.ptLineSpacing & 0xFFFF);
    const std::uint16_t amount = std::uint16_t(paraFormat.ptLineSpacing >> 16);
    const bool multiplies = largestFont > 0 && lineHeight >= largestFont;
    switch (kind) {
    case lsOneAndHalf:
        if (multiplies) {
            lineHeight = float(RoundHalfEven(lineHeight * 1.5));
            line.tmBaseline = Height16(line.tmBaseline * 1.5);
        }
        break;
    case lsDouble:
        if (multiplies) {
            lineHeight *= 2;
            line.tmBaseline = Height16(line.tmBaseline * 2.0);
        }
        break;
    case lsAtLeast: {
        // Integer division drops the fraction: 14 points give 18 pixels.
        const float v = float((int(amount) * 96) / 72);
        if (v > lineHeight)
            lineHeight = v;
        break;
    }
    case lsExactly: {
        const float old = lineHeight;
        lineHeight = float((int(amount) * 96) / 72);
        // The baseline keeps its share of the height: from 20 high with the baseline at 15, an
        // exact height of 18 puts it at 14.
        line.tmBaseline = Height16(old > 0 ? lineHeight * line.tmBaseline / old : 0);
        break;
    }
    case lsMultiple:
        if (multiplies) {
            const float old = lineHeight;
            lineHeight = float(RoundHalfEven(lineHeight * LineSpacingMultiple(amount)));
            line.tmBaseline = Height16(lineHeight * line.tmBaseline / old);
        }
        break;
    default:
        break;
    }
    line.tmTextHeight = Height16(lineHeight);

    // Paragraph spacing, in points.
    double height = lineHeight;
    // Space above the text moves the baseline down as well as adding height: 10 points before the
    // paragraph add 13.33 to the height and 13 to the baseline. Space after the paragraph adds
    // height alone. A border joined with the neighbouring paragraph's adds no space on that side.
    if (line.tmFirstLine) {
        const TBorderEdge& edge = paraFormat.ptBorder.btTop;
        if (!line.tmTopBorder && edge.beStyle != 0) {
            const double space = PointsToPixels(edge.beSpace);
            height += space;
            line.tmBaseline = Height16(line.tmBaseline + RoundHalfEven(space * 72) / 72);
        }
        height += PointsToPixels(paraFormat.ptBefore);
        line.tmBaseline = Height16(line.tmBaseline + (int(paraFormat.ptBefore) * 96) / 72);
    }
    if (line.tmBreakPara || line.tmEndOfDoc) {
        const TBorderEdge& edge = paraFormat.ptBorder.btBottom;
        if (!line.tmBottomBorder && edge.beStyle != 0)
            height += PointsToPixels(edge.beSpace) + ((edge.beStyle & 0xF0) != 0 ? 2 : 0);
        height += PointsToPixels(paraFormat.ptAfter);
    }

    // A line always moves on, so that the whole-document walk reaches the end.
    if (!line.tmEndOfDoc && endIndex <= AStart)
        endIndex = AStart + 1;
    // From here on tmIndex is the next line's start, which is what CalculateLineAt returns.
    line.tmIndex = std::min(endIndex, length);
    line.tmHeight = Height16(height);
    return line.tmHeight;
}

bool WrapFloatingObjects(std::int64_t AbsY, int AHeight, TEditorInfo& Info)
{
    TLineInfo& line = Info.eiCurrentLine();
    std::int64_t left = line.tmRegion.Left;
    std::int64_t right = line.tmRegion.Right;
    std::int64_t y = AbsY;
    bool met = false;
    for (const auto& obj : Info.Objects().Items()) {
        // Uses y as moved so far, so an object later in the list is tested at the place to which
        // an earlier one pushed the line.
        if (!obj->IsWrappedAt(y, AHeight))
            continue;
        std::int64_t l = left;
        std::int64_t r = right;
        if (obj->Info.oiLayout == 1)
            r = std::min<std::int64_t>(right, std::int64_t(Info.eiBoundRect().Right) - obj->Width());
        else
            l = std::max<std::int64_t>(left, obj->Width());
        // With limits 200 to 605, an object at the right that leaves only up to 230 gives 30
        // units, less than 48: the line moves below that object and keeps its limits.
        if (r - l < kMinWrapWidth) {
            y = std::int64_t(obj->Position()) + obj->Height();
        } else {
            left = l;
            right = r;
        }
        met = true;
    }
    // Written even when no object was met, in which case the limits are the full text area and
    // MoreHeight is 0.
    line.tmLineRegion.Left = ClampToRange<std::int16_t>(left);
    line.tmLineRegion.Right = ClampToRange<std::int16_t>(right);
    line.tmLineRegion.MoreHeight = ClampToRange<std::int16_t>(y - AbsY);
    return met;
}

void CalculateLine(std::int64_t AbsY, std::uint32_t AStart, TParagraphItem* Para, TEditorInfo& Info)
{
    TLineInfo& line = Info.eiCurrentLine();
    // LayoutLine overwrites much of the record. Restoring it whole makes the second pass start
    // from the same state as the first, with nothing but the limits changed.
    const TLineInfo saved = line;
    const int h = LayoutLine(AStart, Para, Info);
    if (!WrapFloatingObjects(AbsY, h, Info))
        return;
    // The second layout stands, even if its own height would meet other objects.
    const TLineRegion region = line.tmLineRegion;
    line = saved;
    line.tmLineRegion = region;
    LayoutLine(AStart, Para, Info);
}

std::uint32_t CalculateLineAt(std::int64_t AbsY, std::uint32_t AStart, TParagraphItem* Para, TEditorInfo& Info)
{
    TLineInfo& line = Info.eiCurrentLine();
    // The record still holds the limits of the line before, perhaps narrowed by an object, so each
    // line starts again from the full text area.
    line.tmLineRegion.Left = ClampToRange<std::int16_t>(line.tmRegion.Left);
    line.tmLineRegion.Right = ClampToRange<std::int16_t>(line.tmRegion.Right);
    line.tmLineRegion.MoreHeight = 0;
    CalculateLine(AbsY, AStart, Para, Info);
    return line.tmIndex;
}

void SetCurrentParaInfo(std::uint32_t Idx, TParagraphItem*& Para, TEditorInfo& Info)
{
    TLineInfo& line = Info.eiCurrentLine();
    // tmBreakPara still describes the line before, so this must run before the new line is laid
    // out. Para changes only when a new paragraph starts.
    if (line.tmBreakPara) {
        Para = Info.Paragraphs().GetParaInfo(Idx, true);
        return;
    }
    // The indent goes into tmRegion as well, because CalculateLineAt and WrapFloatingObjects take
    // their limits from there.
    line.tmRegion.Left = line.tmLeftIndent;
    line.tmLineRegion.Left = ClampToRange<std::int16_t>(line.tmLeftIndent);
    line.tmLineRegion.Right = ClampToRange<std::int16_t>(line.tmRegion.Right);
    line.tmFirstLine = false;
}

TEditorBuffer::TSpan LineSpan(const TEditorInfo& Info, std::uint32_t At, std::uint32_t Length)
{
    const std::uint32_t content = Info.TextLength() + 2;
    At = std::min(At, content);
    // The sum is made in 64 bits so that a very large Length cannot wrap round to a short span.
    return Info.EditorBuffer().Span(At, std::uint32_t(std::min<std::uint64_t>(std::uint64_t(Length) + 2, content - At)));
}

int LineStartX(const char16_t* Text, TEditorInfo& Info)
{
    const TLineInfo& line = Info.eiCurrentLine();
    const int left = line.tmLineRegion.Left;
    const int right = line.tmLineRegion.Right;
    switch (line.tmAlignment) {
    case 1:
        // Limits 5 and 605 with a width of 200 start the text at 205.
        return left + std::int16_t(right - left - line.tmWidth) / 2;
    case 2:
        return right - line.tmWidth;
    case 3:
        // The last line of a paragraph and lines with a tab start at the left limit; for the
        // latter, TabStep does the spreading.
        if (FindLastTab(Text, line.tmLength) < 0 && !line.tmBreakPara && !line.tmEndOfDoc) {
            if (line.tmBreakCount > 0)
                SetJustifySpacing(line.tmJustifyWidth, line.tmBreakCount, Info.eiScale());
            return line.tmLeft;
        }
        return left;
    default:
        return left;
    }
}

float GetLineTextWidth(const char16_t* Text, const std::uint8_t* Formats, int Count, TParagraphItem* Para,
    TEditorInfo& Info)
{
    // Has to come before LineStartX, which may set the spacing for this line.
    SetJustifySpacing(0, 0, 1);
    float x = float(LineStartX(Text, Info));
    if (Info.eiCurrentLine().tmLength == 0 || Count <= 0) {
        SetJustifySpacing(0, 0, 1);
        return x;
    }
    const TTabArray& tabs = FormatOf(Para, Info).ptTabs;
    int from = 0;
    int format = -1;
    // Measures the characters since from as one run. A format of -1 means that no run is open, as
    // after a tab or an object.
    const auto flush = [&](int to) {
        if (to > from && format >= 0)
            x += Info.Fonts().GetFormatItem(format)->TextWidth(Text + from, to - from);
    };
    for (int i = 0; i < Count; ++i) {
        const char16_t c = Text[i];
        if (IsParaEnd(c) || c == chObject || c == chTab) {
            flush(i);
            from = i + 1;
            format = -1;
            if (c == chObject)
                x += float(ObjectWidth(Info, Formats[i]));
            else if (c == chTab)
                x = TabStep(Text, Formats, i, x, tabs, Info, true);
            continue;
        }
        const int f = Formats[i] & TEditorBuffer::FormatMask;
        if (format < 0) {
            format = f;
        } else if (f != format) {
            flush(i);
            from = i;
            format = f;
        }
    }
    flush(Count);
    SetJustifySpacing(0, 0, 1);
    return x;
}

int GetLineCharAtX(const char16_t* Text, const std::uint8_t* Formats, int X, TParagraphItem* Para, TEditorInfo& Info)
{
    const TLineInfo& line = Info.eiCurrentLine();
    if (line.tmLength == 0)
        return 0;
    SetJustifySpacing(0, 0, 1);
    const TTabArray& tabs = FormatOf(Para, Info).ptTabs;
    float x = float(LineStartX(Text, Info));
    int i = 0;
    while (i < line.tmLength && X > x) {
        const char16_t c = Text[i];
        if (!IsParaEnd(c)) {
            if (c == chTab)
                x = TabStep(Text, Formats, i, x, tabs, Info, false);
            else if (c == chObject)
                x += float(ObjectWidth(Info, Formats[i]));
            else
                x += FontOf(Info, Formats[i])->CharWidth(c);
        }
        // x is now the right edge of character i. With three characters 10 wide starting at 5, an
        // X of 20 passes the edge at 15 and stops at 25, giving index 1; an X of 100 passes them
        // all and gives 3.
        if (X > x)
            ++i;
        else
            break;
    }
    SetJustifySpacing(0, 0, 1);
    return std::min<int>(i, line.tmLength);
}
