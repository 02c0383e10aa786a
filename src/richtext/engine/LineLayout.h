#pragma once
// The line layout of the rich-text engine: free routines on the document's current-line record
// (eiCurrentLine()). LayoutLine decides where one line ends and how tall it is, CalculateLine adds
// the wrapping round floating objects, SetCurrentParaInfo prepares the record before each line,
// and GetLineTextWidth and GetLineCharAtX measure a laid-out line for the caret and for hits.
//
// Breaks fall at blanks and tabs and between CJK characters, never at hyphens; a word wider than
// the line is cut. Widths are layout units (96 per inch), tab positions inches from the text
// area's inset of 5 pixels, spacing points.

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/ParaFormat.h"

#include <cstdint>

class TEditorInfo;
class TParagraphItem;

inline constexpr int kLineInset = 5;
// The height of a line without characters, before spacing: a 10-point line.
inline constexpr int kEmptyLineHeight = 13;
// A line never gets less room than this.
inline constexpr int kMinLineWidth = 24;
// Below this room beside a floating object a line moves under it.
inline constexpr int kMinWrapWidth = 48;

constexpr bool IsCJKChar(char16_t ch) { return ch >= 0x3000 && ch <= 0xFA2D; }
// x of a tab stop in the line region's coordinates, less the inset.
int TabStopX(const TTab& Tab);
// The first of entries 0 ... 49 right of X, else 50.
int FindTabStop(float X, const TTabArray& Tabs);
// The last TAB among the first Count characters, -1 when none.
int FindLastTab(const char16_t* Text, int Count);
// The blanks that take justification space: those before the last non-blank character.
std::uint16_t CountJustifyGaps(const char16_t* Text, int Count);
// The width of Len characters (after a leading TAB, which is skipped), run by run.
int GetRunsWidth(const char16_t* Text, const std::uint8_t* Formats, int Len, TEditorInfo& Info);
// The width after the TAB at Text up to the next TAB or paragraph end, at most Count + 1
// characters.
int GetTabSegmentWidth(const char16_t* Text, const std::uint8_t* Formats, TEditorInfo& Info, int Count);

// Lays out the line starting at AStart in the current line's region; its height.
int LayoutLine(std::uint32_t AStart, TParagraphItem* Para, TEditorInfo& Info);
// LayoutLine, laid out again in the limits that floating objects leave when any meets it.
void CalculateLine(std::int64_t AbsY, std::uint32_t AStart, TParagraphItem* Para, TEditorInfo& Info);
// CalculateLine in the full text area; where the next line starts.
std::uint32_t CalculateLineAt(std::int64_t AbsY, std::uint32_t AStart, TParagraphItem* Para, TEditorInfo& Info);
// Narrows the line's limits for the floating objects that meet AbsY ... AbsY + AHeight, or moves
// the line below one that leaves too little room (MoreHeight); whether any met it.
bool WrapFloatingObjects(std::int64_t AbsY, int AHeight, TEditorInfo& Info);
// After a line that ended its paragraph, the next paragraph's format and first-line geometry;
// otherwise the continuation line's region.
void SetCurrentParaInfo(std::uint32_t Idx, TParagraphItem*& Para, TEditorInfo& Info);

// Length characters of a line from At and the two after them (a tab segment reads one past the
// line), never past the terminator's two positions: the routines below read a line from there.
TEditorBuffer::TSpan LineSpan(const TEditorInfo& Info, std::uint32_t At, std::uint32_t Length);

// x where the current line's text starts by its alignment; a justified line sets the
// justification for its blanks.
int LineStartX(const char16_t* Text, TEditorInfo& Info);
// x of the caret after Count characters of the current line (Text and Formats at its start).
float GetLineTextWidth(const char16_t* Text, const std::uint8_t* Formats, int Count, TParagraphItem* Para,
    TEditorInfo& Info);
// The index within the current line of the character under X; its length right of the line.
int GetLineCharAtX(const char16_t* Text, const std::uint8_t* Formats, int X, TParagraphItem* Para, TEditorInfo& Info);
