/*
 * Keeps the format table in step with the format bytes of the text, whose low seven bits index it.
 * A command's format goes through GetFormat or SearchFont, which reuse an equal entry before they
 * change or append one, and SetFormatChars writes the resulting index into the text. Removing or
 * merging entries shifts indexes, so those paths rewrite the bytes through the document's buffer
 * as well. Loading replaces the entries from a byte block and leaves the text's bytes alone.
 */
#include "richtext/engine/EditorFonts.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "foundation/StreamOps.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/FormatTables_p.h"

#include <QIODevice>

#include <algorithm>
#include <utility>

namespace {

// The characters whose format byte is a character format: all but CR, LF, U+0000 and U+0001.
bool CarriesFormat(char16_t c)
{
    return !IsLineBreakChar(c);
}

} // namespace

// Ties the item to this table's font handler and document but does not build its font; callers
// that need it built call ReCreateFont afterwards.
std::unique_ptr<TFontItem> TEditorFonts::MakeItem(const TCharFormat& f) const
{
    auto item = TFontItem::InitFrom(f);
    item->FOnCreateFont = FOnCreateFont;
    item->EditorInfo = &EditorInfo;
    return item;
}

void TEditorFonts::CreateDefaultFont()
{
    auto item = MakeItem(EditorInfo.GetDefaultCharFormat());
    item->ReCreateFont();
    FList.push_back(std::move(item));
}

void TEditorFonts::SetDefaultFormat(const TCharFormat& fc)
{
    if (FList.empty()) {
        FList.push_back(MakeItem(fc));
        FList.front()->ReCreateFont();
        return;
    }
    // The entry is overwritten in place, so text with index 0 takes the new default without a
    // change to its bytes. The font is rebuilt after the format is set, since it is made from it.
    FList.front()->MutableFormat() = fc;
    FList.front()->ReCreateFont();
}

const TFontItem* TEditorFonts::GetFormatItem(int Index) const
{
    if (FList.empty())
        return nullptr;
    if (Index < 0 || Index >= Count())
        Index = 0;
    return FList[std::size_t(Index)].get();
}

TFontItem* TEditorFonts::GetFormatItem(int Index)
{
    // The cast only removes the constness added by as_const; the list owns non-const items.
    return const_cast<TFontItem*>(std::as_const(*this).GetFormatItem(Index));
}

void TEditorFonts::Add(std::unique_ptr<TFontItem> item)
{
    if (item)
        FList.push_back(std::move(item));
}

int TEditorFonts::GetCompatibleFont(const TCharFormat& f) const
{
    for (int i = 0; i < Count(); ++i)
        if (FList[std::size_t(i)]->CompareWithAttr(f))
            return i;
    return -1;
}

int TEditorFonts::SearchFont(const TCharFormat& f)
{
    const int found = GetCompatibleFont(f);
    if (found >= 0)
        return found;
    // A full table, or one that belongs to a template, takes no new format; the last one stands
    // in, as readers map a stored index beyond the table to the last format.
    if (Count() >= MaxFormats || EditorInfo.eiEditorType() == dtUseTemplate)
        return Count() - 1;
    // Here the table has at most 127 entries, so the new index is at most 127 and fits the seven
    // format bits beside the mark bit.
    auto item = MakeItem(f);
    item->ReCreateFont();
    FList.push_back(std::move(item));
    return Count() - 1;
}

int TEditorFonts::AddFontFormat(const TCharFormat& f)
{
    const int found = GetCompatibleFont(f);
    return found >= 0 ? found : SearchFont(f);
}

// In a document that uses a template each format counts as used, which keeps GetFormat from
// altering an entry in place.
bool TEditorFonts::OtherUseFont(int fnt) const
{
    if (EditorInfo.eiEditorType() == dtUseTemplate)
        return true;
    const TEditorBuffer& buffer = EditorInfo.EditorBuffer();
    const char16_t* text = buffer.TextBuffer();
    const std::uint8_t* formats = buffer.FormatBuffer();
    const std::uint32_t length = buffer.TextLength();
    const auto usesIn = [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t i = from; i < to; ++i) {
            const char16_t c = text[i];
            if (c != chCR && c != chLF && c != 0 && (formats[i] & TEditorBuffer::FormatMask) == fnt)
                return true;
        }
        return false;
    };
    if (!EditorInfo.eiSelecting())
        return usesIn(0, length);
    // The selection is half-open and clamped to the text. With length 10 and a selection from 3 to
    // 7, positions 0 to 2 and 7 to 9 are searched.
    const std::uint32_t low = std::min(EditorInfo.SelectionLow(), length);
    const std::uint32_t high = std::min(EditorInfo.SelectionHigh(), length);
    return usesIn(0, low) || usesIn(high, length);
}

// An equal entry is looked for first, so an in-place change cannot create a duplicate. An index
// outside the table, or one that other text uses, goes to SearchFont, which may append.
int TEditorFonts::GetFormat(int ItemIndex, const TCharFormat& Format)
{
    const int found = GetCompatibleFont(Format);
    if (found >= 0)
        return found;
    if (ItemIndex < 0 || ItemIndex >= Count() || OtherUseFont(ItemIndex))
        return SearchFont(Format);
    // The index stays the same, so characters that already carry it show the new format without a
    // change to their bytes.
    FList[std::size_t(ItemIndex)]->ResetFont(Format);
    return ItemIndex;
}

void TEditorFonts::SetFontColor(int Index, std::uint32_t AColor)
{
    if (Index >= 0 && Index < Count())
        FList[std::size_t(Index)]->SetColor(AColor);
}

std::uint32_t TEditorFonts::GetFontColor(int Index) const
{
    if (Index < 0 || Index >= Count())
        return 0;
    return FList[std::size_t(Index)]->Color();
}

// Changes the entries and not the text's bytes, so indexes stay valid. Entries that become equal
// this way are not merged here.
void TEditorFonts::EnlargeReduceSize(int AInc)
{
    for (auto& item : FList)
        item->EnlargeReduceSize(AInc);
}

void TEditorFonts::ChangeFontSize(int OldSize, int NewSize)
{
    for (auto& item : FList)
        item->ChangeFontSize(OldSize, NewSize);
}

void TEditorFonts::ChangeFontName(const TChangeFont& Rec)
{
    for (auto& item : FList)
        item->ChangeFontName(Rec);
}

void TEditorFonts::Monochrome()
{
    for (auto& item : FList)
        item->Monochrome();
}

void TEditorFonts::SetFormatChars(std::uint32_t FromChar, std::uint32_t ToChar, std::uint8_t Format)
{
    TEditorBuffer& buffer = EditorInfo.Buffer();
    const std::uint32_t length = buffer.TextLength();
    // Without this return, length - 1 would wrap to the largest unsigned value and the clamp below
    // would do nothing.
    if (length == 0)
        return;
    ToChar = std::min(ToChar, length - 1);
    for (std::uint32_t i = FromChar; i <= ToChar; ++i)
        if (CarriesFormat(buffer.CharAt(i)))
            buffer.SetFormatByte(i, Format);
}

bool TEditorFonts::IsUsed(int fnt) const
{
    const TEditorBuffer& buffer = EditorInfo.EditorBuffer();
    const char16_t* text = buffer.TextBuffer();
    const std::uint8_t* formats = buffer.FormatBuffer();
    for (std::uint32_t i = 0; i < buffer.TextLength(); ++i)
        if (CarriesFormat(text[i]) && (formats[i] & TEditorBuffer::FormatMask) == fnt)
            return true;
    return false;
}

// The new index is combined with the mark bit by OR, so it must lie within 0 to 127.
void TEditorFonts::Renumber(int from, int to)
{
    TEditorBuffer& buffer = EditorInfo.Buffer();
    const char16_t* text = buffer.TextBuffer();
    std::uint8_t* formats = buffer.FormatBuffer();
    for (std::uint32_t i = 0; i < buffer.TextLength(); ++i)
        if (CarriesFormat(text[i]) && (formats[i] & TEditorBuffer::FormatMask) == from)
            formats[i] = std::uint8_t((formats[i] & TEditorBuffer::MarkBit) | to);
}

void TEditorFonts::DeleteFormat(int ID)
{
    // Every lookup takes format 0 to exist, so the last format stays.
    if (ID < 0 || ID >= Count() || Count() < 2)
        return;
    TEditorBuffer& buffer = EditorInfo.Buffer();
    const char16_t* text = buffer.TextBuffer();
    std::uint8_t* formats = buffer.FormatBuffer();
    for (std::uint32_t i = 0; i < buffer.TextLength(); ++i) {
        if (!CarriesFormat(text[i]))
            continue;
        // With ID 2, a byte 0x85 (marked, format 5) becomes 0x84, and 0x82 becomes 0x80. Bytes
        // below ID stay, as their entries do not move.
        const int index = formats[i] & TEditorBuffer::FormatMask;
        const std::uint8_t mark = formats[i] & TEditorBuffer::MarkBit;
        if (index == ID)
            formats[i] = mark;
        else if (index > ID)
            formats[i] = std::uint8_t(mark | (index - 1));
    }
    FList.erase(FList.begin() + ID);
}

void TEditorFonts::RemoveSames()
{
    // The shared routine gets three callbacks: one compares two entries, one moves text from one
    // index to another, one tells whether text uses an index. The last two each scan the whole
    // text.
    RemoveSameFormats(
        *this, [this](int a, int b) { return FList[std::size_t(a)]->CompareWith(*FList[std::size_t(b)]); },
        [this](int from, int to) { Renumber(from, to); }, [this](int n) { return IsUsed(n); });
}

void TEditorFonts::RecreateFonts()
{
    for (auto& item : FList) {
        // SetOnCreateFont changes only the table's handler, so existing items receive it here
        // before they are rebuilt.
        item->FOnCreateFont = FOnCreateFont;
        item->ReCreateFont();
    }
}

int TEditorFonts::FontIDOfName(QStringView AName) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameTextAscii(FList[std::size_t(i)]->EmFontname(), AName))
            return i;
    return -1;
}

void TEditorFonts::SaveTo(TByteWriter& w) const
{
    for (const auto& item : FList)
        item->Write(w);
}

bool TEditorFonts::SaveToStream(QIODevice& AStream) const
{
    return WriteSection(AStream, [this](TByteWriter& w) { SaveTo(w); });
}

Result<std::size_t> TEditorFonts::LoadFrom(std::span<const std::byte> Buffer, std::size_t Index, std::uint16_t ACount)
{
    TByteReader r(Buffer);
    // Checked before the table is cleared, so a refused block leaves it intact. At 84 bytes a
    // format, a count of 3 needs 252 bytes from Index on.
    if (!r.seek(Index) || std::size_t(ACount) * TCharFormat::Size > r.remaining())
        return Result<std::size_t>::Fail(TReadError::Truncated, std::int64_t(Index),
                                         QStringLiteral("The font table runs past the data"));
    FList.clear();
    for (int i = 0; i < ACount; ++i) {
        TCharFormat f = TCharFormat::Read(r);
        // The field read from the block is replaced by the entry's position in the table.
        f.ftReserved = i;
        auto item = MakeItem(f);
        item->ReCreateFont();
        FList.push_back(std::move(item));
    }
    // A stream always holds format 0; one that claims none still gets it.
    if (FList.empty())
        CreateDefaultFont();
    return r.position();
}

Result<void> TEditorFonts::Read(QIODevice& f, std::uint16_t ACount, std::uint32_t)
{
    // The section is exactly ACount formats long, so parsing starts at 0 and the end offset is
    // dropped; a failure from LoadFrom is passed on.
    return ReadSection(f, ACount * TCharFormat::Size, [&](std::span<const std::byte> block) -> Result<void> {
        KY_TRY(LoadFrom(block, 0, ACount));
        return {};
    });
}
