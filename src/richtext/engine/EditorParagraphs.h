#pragma once
// A document's paragraph-format table (at most 128 formats, format 0 always there) and the
// paragraph attribute word in the format bytes: at a paragraph's CR (or the terminator, for the
// last paragraph) its format index, and in the byte after it its alignment. The table shares
// equal formats, reuses unused ones, and gives the layout a paragraph's first-line geometry.
// Character positions are 32-bit throughout.

#include "foundation/Result.h"
#include "richtext/engine/ParagraphItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class TByteWriter;
class TEditorInfo;

class TEditorParagraphs {
public:
    static constexpr int MaxFormats = 128;

    explicit TEditorParagraphs(TEditorInfo& AInfo) : EditorInfo(AInfo) { }

    // Removes every format; the caller then makes format 0.
    void Clear() { FList.clear(); }
    // Exchanges the entries with another table of the same document (a load commits that way).
    void Swap(TEditorParagraphs& Other) { FList.swap(Other.FList); }
    // Appends a justified format with no indents, borders or shading and the default bullet and
    // tab stops.
    void CreateDefaultPara();

    int Count() const { return int(FList.size()); }
    std::uint32_t Size() const { return std::uint32_t(FList.size() * TParaFormat::Size); }
    // Format 0 for an index outside the table; a const table gives its formats read-only.
    const TParagraphItem* GetFormatItem(int Index) const;
    TParagraphItem* GetFormatItem(int Index);
    TParagraphItem* GetParaOfIndex(std::uint32_t Idx);
    void Add(std::unique_ptr<TParagraphItem> Para);

    // The first character of the paragraph holding Idx; a paragraph's CR and LF belong to it.
    std::uint32_t StartParaIndex(std::uint32_t Idx) const;
    // Just after the CR (or terminator) that ends the paragraph holding Idx.
    std::uint32_t EndOfParaIndex(std::uint32_t Idx) const;
    // The format index of the paragraph holding Idx; a stored index beyond the table is
    // repaired to the last format.
    int GetParaAttr(std::uint32_t Idx);
    // Sets it; a paragraph whose CR LF ends the text passes it on to the empty last paragraph.
    void SetParaAttr(std::uint32_t Idx, std::uint8_t ParaIndex);
    std::uint8_t GetParaAlign(std::uint32_t Idx) const;
    void SetParaAlign(std::uint32_t Idx, std::uint8_t Align);
    // Format byte and alignment byte together, little-endian.
    std::uint16_t GetParaWord(std::uint32_t Idx) const;
    void SetParaWord(std::uint32_t Idx, std::uint16_t WordAttr);
    // The format index of the paragraph before or after the one holding Idx; -1 when none or
    // when its index lies beyond the table.
    int GetPrevParaIndex(std::uint32_t Idx) const;
    int GetNextParaIndex(std::uint32_t Idx) const;

    // The first format SameAs Para, -1 when none.
    int IndexOfFormat(const TParaFormat& Para) const;
    int AddParaFormat(const TParaFormat& Para);
    // A format equal to Para; else a new or reused format; in a template document or a full table
    // the last format.
    int AppendFormat(const TParaFormat& Para);
    // The index for the paragraphs of format ID that are to take Para: an equal format, a new
    // one, or ID itself changed in place when no paragraph outside the selection uses it.
    int GetFormat(int ID, const TParaFormat& Para);
    bool IsFormatUsed(int n) const;
    bool IsFormatUsedElsewhere(int ID) const;
    int FindUnusedFormat() const;
    void ReplaceFormatRef(int A, int B);
    // Removes a format; its paragraphs take format 0, later ones move down. The last remaining
    // format is never removed.
    void DeleteFormat(int ID);
    // Merges equal formats, then drops those no paragraph uses.
    void RemoveSames();

    // The paragraph's format item, its first-line geometry written into the document's
    // current-line record.
    TParagraphItem* GetParaInfo(std::uint32_t Idx, bool FirstLine);

    // $FFFFFF for an index outside the table, which set ignores.
    void SetParaColor(int Index, std::uint32_t AColor);
    std::uint32_t GetParaColor(int Index) const;

    void EnlargeReduceSize(int AInc);
    void Monochrome();
    void GrayScale();
    void Scale(float Value);
    void ScaleTabs(float Value);

    // The paragraph-table section: 722 bytes per format in table order.
    void SaveTo(TByteWriter& w) const;
    bool SaveToStream(QIODevice& Stream) const;
    // Replaces the table by ACount formats read at Index; the offset after them. A block too short
    // is refused with the table unchanged; a count of 0 leaves the default format 0.
    Result<std::size_t> LoadFrom(std::span<const std::byte> Buffer, std::size_t Index, std::uint16_t ACount);
    Result<void> Read(QIODevice& Stream, std::uint16_t ACount, std::uint32_t Version);

    TEditorInfo& EditorInfo;

private:
    // The paragraph's end: the first CR or the terminator at or after Idx.
    std::uint32_t ParaEnd(std::uint32_t Idx) const;
    // Whether the end found is a CR whose LF ends the text, so that an empty last paragraph
    // follows it.
    bool EndsBeforeEmptyLast(std::uint32_t end) const;
    template <typename F>
    void ForEachReference(F&& f) const;

    std::vector<std::unique_ptr<TParagraphItem>> FList;
};
