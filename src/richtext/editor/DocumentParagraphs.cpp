/*
 * Reads and applies paragraph formats through the control, edits entries of the paragraph table in
 * place, and removes whole paragraphs. Both removal routines first scan the unchanged text,
 * gathering ranges with ParagraphEnd and AddRange, then delete them with DeleteRanges and refresh
 * once. They rely on a paragraph ending in a CR LF pair, except the last, which ends at the text
 * length without a break.
 */
#include "richtext/editor/DocumentParagraphs.h"

#include <utility>

#include "richtext/editor/FormatEditor.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/ParagraphItem.h"

TParaFormat TDocumentParagraphs::Format() const
{
    return FEditor->GetParaFormatOfSel();
}

void TDocumentParagraphs::SetFormat(const TParaFormat& Value)
{
    FEditor->ApplyPara(FormatID(), Value, true);
}

std::uint8_t TDocumentParagraphs::FormatID() const
{
    return FEditor->GetParaFormatID();
}

std::uint16_t TDocumentParagraphs::FormatCount() const
{
    return std::uint16_t(FEditor->Engine().Paragraphs().Count());
}

TParaFormat TDocumentParagraphs::GetParaFormat(int ID) const
{
    return GetParaItem(ID)->Format();
}

const TParagraphItem* TDocumentParagraphs::GetParaItem(int ID) const
{
    return FEditor->Engine().Paragraphs().GetFormatItem(ID);
}

// The const overload does the lookup; std::as_const keeps this one from calling itself. A change
// made through the pointer shows in every paragraph that uses the format.
TParagraphItem* TDocumentParagraphs::GetParaItem(int ID)
{
    return const_cast<TParagraphItem*>(std::as_const(*this).GetParaItem(ID));
}

std::uint32_t TDocumentParagraphs::GetParaColor(int Index) const
{
    return GetParaItem(Index)->Shading();
}

void TDocumentParagraphs::SetParaColor(int Index, std::uint32_t Value)
{
    // The table hands out format 0 for an index beyond it; writing there would recolour every
    // paragraph of format 0.
    if (Index >= 0 && Index < FormatCount())
        GetParaItem(Index)->SetShading(Value);
}

int TDocumentParagraphs::AddFormat(const TParaFormat* Para)
{
    return Para ? FEditor->Engine().Paragraphs().AddParaFormat(*Para) : -1;
}

// Recolours table entries, not text, so one change reaches all paragraphs of a matching format.
// Formats that become equal this way are not merged, and Refresh is not called here.
void TDocumentParagraphs::ChangeColors(std::uint32_t OldColor, std::uint32_t NewColor)
{
    for (int i = 0; i < FormatCount(); ++i)
        if (GetParaItem(i)->Shading() == OldColor)
            GetParaItem(i)->SetShading(NewColor);
}

TParaFormat TDocumentParagraphs::DefaultFormat()
{
    return TAbstractFormatEditor::DefaultParaFormat();
}

void TDocumentParagraphs::ApplyParaFormat(std::uint8_t ID)
{
    FEditor->ApplyParaFast(ID);
}

void TDocumentParagraphs::SetAlignment(std::uint8_t Style)
{
    FEditor->SetAlignment(Style);
}

void TDocumentParagraphs::ModifyFormat(std::uint8_t ID)
{
    FEditor->ModifyParaFormat(ID);
}

// Cuts each run of empty paragraphs to one and removes those at the start of the text altogether.
// In "A", three breaks, "B", the first break ends A, the second is the empty paragraph that stays,
// and the third, at 5 ... 6, is removed.
void TDocumentParagraphs::DeleteDoubleSpaceParagraphs()
{
    if (!FEditor->CanModify())
        return;
    const TEditorProcessor& e = FEditor->Engine();
    const std::uint32_t length = e.TextLength();
    std::vector<TRange> ranges;
    // The text's start counts as an empty paragraph before the first one.
    bool previousEmpty = true;
    std::uint32_t pos = 0;
    while (pos < length) {
        // Here pos is always the start of a paragraph, so a CR means that the paragraph is empty.
        if (e.CharAt(pos) == chCR) {
            if (previousEmpty)
                AddRange(ranges, pos, pos + 2);
            previousEmpty = true;
            pos += 2;
            continue;
        }
        const std::uint32_t end = ParagraphEnd(pos);
        // The last paragraph has no break to remove, so the scan can stop.
        if (end == length)
            break;
        previousEmpty = false;
        pos = end + 2;
    }
    DeleteRanges(ranges);
    FEditor->Refresh();
}

void TDocumentParagraphs::DeleteParagraphs(std::uint8_t FormatID)
{
    // The removal and the new end's paragraph word go together, or neither.
    if (!FEditor->CanModify())
        return;
    TEditorProcessor& e = FEditor->Engine();
    const std::uint32_t length = e.TextLength();
    std::vector<TRange> ranges;
    bool lastGoes = false;
    std::uint32_t pos = 0;
    // The loop does not test pos against length, because the last paragraph may be empty and start
    // exactly at the text's end, and its format still has to be checked.
    for (;;) {
        const std::uint32_t end = ParagraphEnd(pos);
        // The stored byte, as a paragraph of an index beyond the table is removed only by that index.
        const bool match = e.EditorBuffer().FormatBuffer()[end] == FormatID;
        if (end == length) {
            if (match) {
                AddRange(ranges, pos, length);
                lastGoes = true;
            }
            break;
        }
        // The break goes along with its paragraph, so the text after it keeps its own paragraph
        // word.
        if (match)
            AddRange(ranges, pos, end + 2);
        pos = end + 2;
    }
    // The deletion has to come first, as the new end is known only afterwards. With "AB", a break
    // and a matching "CD", the range 4 ... 6 goes, the new end is 4, and it takes the word of the
    // CR at 2. If nothing is left, the word becomes 0.
    DeleteRanges(ranges);
    if (lastGoes) {
        // The new end is the empty paragraph after the last break left; it takes that break's word.
        const std::uint32_t end = e.TextLength();
        const bool hasPrevious = end >= 2 && e.CharAt(end - 2) == chCR;
        e.Paragraphs().SetParaWord(end, hasPrevious ? e.Paragraphs().GetParaWord(end - 2) : 0);
    }
    FEditor->Refresh();
}

// Gives the position of the closing CR, Pos itself for an empty paragraph, or the text length when
// no break follows.
std::uint32_t TDocumentParagraphs::ParagraphEnd(std::uint32_t Pos) const
{
    const TEditorProcessor& e = FEditor->Engine();
    const std::uint32_t length = e.TextLength();
    while (Pos < length && e.CharAt(Pos) != chCR)
        ++Pos;
    return Pos;
}

// Joins touching ranges, so 0 ... 2 and 2 ... 4 become 0 ... 4 and take one deletion. Only the
// last range is compared, so callers must add them in ascending order.
void TDocumentParagraphs::AddRange(std::vector<TRange>& Ranges, std::uint32_t From, std::uint32_t To)
{
    if (!Ranges.empty() && Ranges.back().To == From)
        Ranges.back().To = To;
    else
        Ranges.push_back({ From, To });
}

// Expects ascending ranges that do not overlap, as AddRange builds them. Deleting 2 ... 4 before 6
// ... 8 would shift the second to 4 ... 6 and remove the wrong text.
void TDocumentParagraphs::DeleteRanges(const std::vector<TRange>& Ranges)
{
    // From the last, so that the ranges before stay where they were found.
    for (auto r = Ranges.rbegin(); r != Ranges.rend(); ++r)
        FEditor->DeleteRange(r->From, r->To);
}
