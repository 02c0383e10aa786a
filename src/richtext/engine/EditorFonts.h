#pragma once
// A document's character-format table: at most 128 formats, format 0 the default. It finds or
// adds the format a command asks for, changes a format in place when no other text uses it, and
// renumbers the format bytes when formats merge or go.

#include "foundation/Result.h"
#include "richtext/engine/FontItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class TByteWriter;
class TEditorInfo;

class TEditorFonts {
public:
    static constexpr int MaxFormats = 128;

    explicit TEditorFonts(TEditorInfo& AInfo) : EditorInfo(AInfo) { }

    void Clear() { FList.clear(); }
    // Exchanges the entries with another table of the same document (a load commits that way).
    void Swap(TEditorFonts& Other) { FList.swap(Other.FList); }
    // Appends a format made from the document's default and builds it.
    void CreateDefaultFont();
    void SetDefaultFormat(const TCharFormat& fc);

    // Format 0 for an index outside the table; a const table gives its formats read-only.
    const TFontItem* GetFormatItem(int Index) const;
    TFontItem* GetFormatItem(int Index);
    const TFontItem* Formats(int Index) const { return GetFormatItem(Index); }
    TFontItem* Formats(int Index) { return GetFormatItem(Index); }
    int Count() const { return int(FList.size()); }
    std::uint32_t Size() const { return std::uint32_t(FList.size() * TCharFormat::Size); }
    void Add(std::unique_ptr<TFontItem> item);

    // The first equal format; else a new one appended, except in a document that uses a template
    // or a full table, which give the last format instead.
    int SearchFont(const TCharFormat& f);
    // The first equal format, -1 when none.
    int GetCompatibleFont(const TCharFormat& f) const;
    int AddFontFormat(const TCharFormat& f);
    // Whether a character outside the selection (or anywhere, without one) uses format fnt, so
    // that it cannot be changed in place.
    bool OtherUseFont(int fnt) const;
    // The index for text of format ItemIndex that is to take Format: an equal format, a new one,
    // or ItemIndex itself changed in place when nothing else uses it.
    int GetFormat(int ItemIndex, const TCharFormat& Format);

    // An index outside the table is ignored and reads 0.
    void SetFontColor(int Index, std::uint32_t AColor);
    std::uint32_t GetFontColor(int Index) const;

    void EnlargeReduceSize(int AInc);
    void ChangeFontSize(int OldSize, int NewSize);
    void ChangeFontName(const TChangeFont& Rec);
    void Monochrome();

    // The format byte of every character from FromChar to ToChar inclusive, except those that
    // carry no character format.
    void SetFormatChars(std::uint32_t FromChar, std::uint32_t ToChar, std::uint8_t Format);
    // Removes a format; its characters take format 0, later formats move down one, the mark bit
    // stays. The last remaining format is never removed.
    void DeleteFormat(int ID);
    // Merges equal formats into the first of them, then drops formats no character uses.
    void RemoveSames();
    void RecreateFonts();
    // The first format whose original face is AName ignoring case, -1 when none.
    int FontIDOfName(QStringView AName) const;

    // The font-table section: 84 bytes per format in table order.
    void SaveTo(TByteWriter& w) const;
    bool SaveToStream(QIODevice& AStream) const;
    // Replaces the table by ACount formats read at Index; the offset after them. A block too short
    // for them is refused with the table unchanged; a count of 0 leaves format 0 made from the
    // default.
    Result<std::size_t> LoadFrom(std::span<const std::byte> Buffer, std::size_t Index, std::uint16_t ACount);
    Result<void> Read(QIODevice& f, std::uint16_t ACount, std::uint32_t Version);

    const TFEFontCreateFontEvent& OnCreateFont() const { return FOnCreateFont; }
    void SetOnCreateFont(TFEFontCreateFontEvent handler) { FOnCreateFont = std::move(handler); }

    TEditorInfo& EditorInfo;

private:
    std::unique_ptr<TFontItem> MakeItem(const TCharFormat& f) const;
    bool IsUsed(int fnt) const;
    // Every character of format from (low 7 bits) takes format to; the mark bit stays.
    void Renumber(int from, int to);

    std::vector<std::unique_ptr<TFontItem>> FList;
    TFEFontCreateFontEvent FOnCreateFont;
};
