#pragma once
// The laid-out lines of a document, in text order: where each starts, its measured height and
// width, its document y and the full layout record that the painter and the measuring routines
// read back into the document's current line. The list finds the line of a character or of a y,
// the top and bottom line shown, and refreshes the stored records after a layout.
//
// A line's start and document y are read through the list (At, AbsPosition): after an edit the
// lines below move by a pending offset that the list applies as they are read, so that a
// keystroke costs the same at the top of a long document as at its end.

#include "richtext/engine/LineInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class TEditorInfo;
class TParagraphItem;

class TLineItem {
public:
    // Create: a line at Position of that width and height; the region copied, or zero.
    TLineItem(std::uint32_t Position, int AWidth, int AHeight, const TLineRegion* ARegion);
    // The metrics of a laid-out line; its layout record stays empty until the list stores it.
    static std::unique_ptr<TLineItem> CreateFrom(std::uint32_t AIdx, const TLineInfo& Info);
    ~TLineItem() { Paragraph = nullptr; }

    int Width() const { return FWidth; }
    // The full height with the space above it; a line never measured counts 16.
    int Height() const { return LineHeight() + FRegion.MoreHeight; }
    int LineHeight() const { return FHeight == 0 ? 16 : FHeight; }
    int TextHeight() const { return FTextHeight == 0 ? 16 : FTextHeight; }
    // The characters as GetLineLength last counted them.
    int TextLength() const { return FTextLen; }
    int Baseline() const { return FBaseLine; }
    const TLineRegion& Region() const { return FRegion; }
    int LineWidth() const { return FRegion.Right - FRegion.Left; }
    int xLeft() const { return LineInfo.tmLeft; }
    // A justified line that does not end its paragraph reaches the right of its region.
    int xRight() const;

    bool Visible { false };
    // The whole record as last stored; its tmIndex is the start at that time (TEditorLines::At
    // and GetLineInfoEx give the present one).
    TLineInfo LineInfo;
    // The paragraph's format, not owned.
    TParagraphItem* Paragraph { nullptr };

private:
    friend class TEditorLines;
    void TakeMetrics(const TLineInfo& Info);

    // Start and top, less the list's pending offsets when the line lies below their mark.
    std::int64_t FAt { 0 };
    std::int64_t FYPosInDoc { 0 };
    std::uint16_t FWidth { 0 };
    std::uint16_t FHeight { 0 };
    TLineRegion FRegion;
    std::uint16_t FTextHeight { 0 };
    std::int32_t FTextLen { 0 };
    std::uint16_t FBaseLine { 0 };
};

class TEditorLines {
public:
    explicit TEditorLines(TEditorInfo& AInfo) : EditorInfo(AInfo) { }
    TEditorLines(const TEditorLines&) = delete;
    TEditorLines& operator=(const TEditorLines&) = delete;

    // Frees the lines; top, bottom and top position back to 0.
    void Clear();
    // Appended below the last line.
    void Add(std::unique_ptr<TLineItem> Item);
    void Delete(int Idx);
    int Count() const { return int(List.size()); }
    // Null outside 0 ... Count - 1.
    TLineItem* GetItems(int Index) const;
    TLineItem* Items(int Index) const { return GetItems(Index); }

    // Where line Index starts, and the document y of its top (Index lowered to the last line).
    std::uint32_t At(int Index) const;
    std::int64_t AbsPosition(int Index) const;
    // The sum of all heights.
    std::uint32_t DocumentHeight() const;

    // Line Index begins a paragraph: it starts the text or follows an LF.
    bool IsFirstLine(int Index) const;
    // Line lineIdx ends its paragraph; the last line always does.
    bool IsParaEnd(int lineIdx) const;
    // The start of the last line of the paragraph after the one holding FromLine (the text's
    // length when there is none).
    std::uint32_t GetNextPara(int FromLine) const;
    // The first line of the paragraph holding AtLine.
    int StartOfParaFrom(int AtLine) const;

    int TopLine() const { return FTopLine; }
    // Kept within 0 ... Count - 1 (-1 for an empty list).
    void SetTopLine(int Value);
    int BottomLine() const { return FBottomLine; }
    void SetBottomLineItem(const TLineItem* Item);
    // The document y of the top line.
    std::int64_t AbsTopLinePos() const;
    void SetLinesVisible(bool AVisible);
    // The last line that starts above the bottom of the bounds, counted from the top line.
    void UpdateBottomLine();

    // The y of a line's top relative to the top line's.
    int GetLineOnWindow(int LineAt);
    // The line holding character idxAt, within 0 ... Count - 1.
    int GetLinePos(std::uint32_t idxAt) const;
    // The line at y measured from the top line's top, a y on a boundary belonging to the upper
    // line; -1 outside the lines.
    int GetLineAtPoint(int yPos) const;
    // The line at a document y, a y on a boundary belonging to the upper line; 0 above the
    // document, the last line below it.
    int GetLineAtAbsPos(std::int64_t yPos) const;

    // Lays line Index out again in place; the lines below move with its height. The
    // paragraph's format.
    TParagraphItem* UpdateLine(int Index);
    // Every document y from the heights.
    void UpdateYPosOfLines();
    // The characters of the line up to its paragraph break or the next line, kept in the line.
    int GetLineLength(int lineIdx);
    // The line's record into the document's current line, its vertical extent Y ... Y + height.
    TParagraphItem* GetLineInfoEx(int lineIdx, int Y);
    // Rebuilds every line's record from its metrics and its paragraph.
    void StoreAllLinesInformation();
    // The same for lines First ... Last, as a walk from the top would make them.
    void StoreLinesInformation(int First, int Last);
    // Lines wholly inside AStart ... AEnd take the alignment; then the records are rebuilt.
    void UpdateAlignmentInfo(std::uint32_t AStart, std::uint32_t AEnd, std::uint8_t AAlign);

    // For the layout engine.
    // Line Index takes a laid-out line starting at AIdx; the lines below move with its height.
    void SetInfo(int Index, std::uint32_t AIdx, const TLineInfo& Info);
    // Lines From ... From + Count - 1 become NewLines; those below move with the change of height.
    void Replace(int From, int Count, std::vector<std::unique_ptr<TLineItem>> NewLines);
    // The starts of every line from Index on move by Delta.
    void ShiftStarts(int Index, std::int64_t Delta);

    TEditorInfo& EditorInfo;

private:
    // An offset that lines from From on still owe to one of their two positions.
    struct TPendingShift {
        int From { 0 };
        std::int64_t By { 0 };
    };
    using TPosition = std::int64_t TLineItem::*;
    std::int64_t Read(const TPendingShift& s, TPosition p, int Index) const;
    void Write(const TPendingShift& s, TPosition p, int Index, std::int64_t Value);
    // The mark moves to From, paying the offset to (or taking it from) the lines passed.
    void MoveShift(TPendingShift& s, TPosition p, int From);
    void Shift(TPendingShift& s, TPosition p, int From, std::int64_t Delta);
    // After Removed lines at From gave way to Inserted ones.
    void Respan(TPendingShift& s, int From, int Removed, int Inserted);
    int LastLineEndingAt(int first, std::int64_t yPos) const;

    std::vector<std::unique_ptr<TLineItem>> List;
    int FTopLine { 0 };
    int FBottomLine { 0 };
    std::int64_t FTotalHeight { 0 };
    TPendingShift FAtShift;
    TPendingShift FYShift;
};
