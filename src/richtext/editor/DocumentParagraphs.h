#pragma once
// The paragraph-level view of one editor control: its paragraph formats, their shading, and the
// paragraph commands, each forwarded to the control or its paragraph table.

#include "richtext/engine/ParaFormat.h"

#include <cstdint>
#include <vector>

class TFormatEditor;
class TParagraphItem;

class TDocumentParagraphs {
public:
    explicit TDocumentParagraphs(TFormatEditor* AParent) : FEditor(AParent) { }

    // The format of the paragraph the selection ends in, or the caret's; setting it formats the
    // paragraphs the selection touches, alignment included.
    TParaFormat Format() const;
    void SetFormat(const TParaFormat& Value);
    std::uint8_t FormatID() const;
    std::uint16_t FormatCount() const;
    // Format 0 for an index out of range.
    TParaFormat GetParaFormat(int ID) const;
    TParaFormat Paragraphs(int ID) const { return GetParaFormat(ID); }
    const TParagraphItem* GetParaItem(int ID) const;
    TParagraphItem* GetParaItem(int ID);
    const TParagraphItem* ParaItem(int ID) const { return GetParaItem(ID); }
    TParagraphItem* ParaItem(int ID) { return GetParaItem(ID); }
    // The shading of format Index (format 0's for an index out of range); setting an index out
    // of range changes nothing.
    std::uint32_t GetParaColor(int Index) const;
    void SetParaColor(int Index, std::uint32_t Value);
    std::uint32_t ParaColors(int Index) const { return GetParaColor(Index); }

    // An equal format, added when missing; -1 for none given.
    int AddFormat(const TParaFormat* Para);
    // Every format shaded OldColor, used or not, takes NewColor; nothing is drawn again.
    void ChangeColors(std::uint32_t OldColor, std::uint32_t NewColor);
    // No indents, left aligned, no borders (2 points of space), no shading, the bullet absent
    // ("Symbol" 183, hanging, 0.3 inch) and 51 automatic tab stops half an inch apart.
    static TParaFormat DefaultFormat();

    void ApplyParaFormat(std::uint8_t ID);
    void SetAlignment(std::uint8_t Style);
    // Opens the paragraph dialog on format ID; its result formats the selected paragraphs.
    void ModifyFormat(std::uint8_t ID);
    // Remove empty paragraphs that follow an empty one (or open the text), or every paragraph of
    // format FormatID, then lay the document out again.
    void DeleteDoubleSpaceParagraphs();
    void DeleteParagraphs(std::uint8_t FormatID);

private:
    struct TRange {
        std::uint32_t From;
        std::uint32_t To;
    };
    // The first CR or the end of the text from Pos.
    std::uint32_t ParagraphEnd(std::uint32_t Pos) const;
    // Adds [From, To), joined to the last range when it ends at From.
    static void AddRange(std::vector<TRange>& Ranges, std::uint32_t From, std::uint32_t To);
    // Through the control's range deletion, from the last range to the first.
    void DeleteRanges(const std::vector<TRange>& Ranges);

    TFormatEditor* FEditor { nullptr };
};
