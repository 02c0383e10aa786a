#include "richtext/engine/EditorParagraphs.h"

#include "foundation/ByteStream.h"
#include "foundation/StreamOps.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/FormatTables_p.h"

#include <QIODevice>

#include <algorithm>
#include <utility>
#include <limits>

namespace {

constexpr int kTextInset = 5;
// The 2-point allowance for a side's line, in pixels.
constexpr int kBorderAllowance = (96 * 2) / 72;

// An indent in inches as layout pixels.
int Px(double inches)
{
    return RoundHalfEven(inches * 96);
}

double EffectiveLeft(const TIndent& i)
{
    return i.inFirst < 0 ? i.inLeft + i.inFirst : i.inLeft;
}

bool SameBorderBox(const TParagraphItem* a, const TParagraphItem* b)
{
    if (!a || !b)
        return false;
    const TParaFormat& x = a->Format();
    const TParaFormat& y = b->Format();
    return RoundHalfEvenF(EffectiveLeft(x.ptIndent) * 100) == RoundHalfEvenF(EffectiveLeft(y.ptIndent) * 100)
        && x.ptIndent.inRight == y.ptIndent.inRight && x.ptBorder == y.ptBorder && a->HasBoxBorder()
        && b->HasBoxBorder();
}

} // namespace

void TEditorParagraphs::CreateDefaultPara()
{
    const TBorderEdge edge = DefaultBorderEdge();
    auto item = TParagraphItem::Create(TIndent {}, 3, TBorder { edge, edge, edge, edge }, NoShading);
    item->EditorInfo = &EditorInfo;
    FList.push_back(std::move(item));
}

const TParagraphItem* TEditorParagraphs::GetFormatItem(int Index) const
{
    if (FList.empty())
        return nullptr;
    if (Index < 0 || Index >= Count())
        Index = 0;
    return FList[std::size_t(Index)].get();
}

TParagraphItem* TEditorParagraphs::GetFormatItem(int Index)
{
    return const_cast<TParagraphItem*>(std::as_const(*this).GetFormatItem(Index));
}

TParagraphItem* TEditorParagraphs::GetParaOfIndex(std::uint32_t Idx)
{
    return GetFormatItem(GetParaAttr(Idx));
}

void TEditorParagraphs::Add(std::unique_ptr<TParagraphItem> Para)
{
    if (!Para)
        return;
    Para->EditorInfo = &EditorInfo;
    FList.push_back(std::move(Para));
}

std::uint32_t TEditorParagraphs::ParaEnd(std::uint32_t Idx) const
{
    const TEditorBuffer& buffer = EditorInfo.EditorBuffer();
    const std::uint32_t length = buffer.TextLength();
    std::uint32_t i = std::min(Idx, length);
    while (i < length && buffer.CharAt(i) != chCR)
        ++i;
    return i;
}

bool TEditorParagraphs::EndsBeforeEmptyLast(std::uint32_t end) const
{
    const TEditorBuffer& buffer = EditorInfo.EditorBuffer();
    return end < buffer.TextLength() && buffer.CharAt(end) == chCR && end + 2 == buffer.TextLength();
}

std::uint32_t TEditorParagraphs::StartParaIndex(std::uint32_t Idx) const
{
    const TEditorBuffer& buffer = EditorInfo.EditorBuffer();
    std::uint32_t p = std::min(Idx, buffer.TextLength());
    // An LF belongs to the paragraph its CR ends; an empty paragraph starts at its own CR.
    if (p > 0 && buffer.CharAt(p) == chLF)
        --p;
    while (p > 0 && buffer.CharAt(p - 1) != chLF)
        --p;
    return p;
}

std::uint32_t TEditorParagraphs::EndOfParaIndex(std::uint32_t Idx) const
{
    return ParaEnd(Idx) + 1;
}

int TEditorParagraphs::GetParaAttr(std::uint32_t Idx)
{
    if (FList.empty())
        return 0;
    TEditorBuffer& buffer = EditorInfo.Buffer();
    const std::uint32_t end = ParaEnd(Idx);
    if (buffer.FormatByte(end) >= Count())
        buffer.SetFormatByte(end, std::uint8_t(Count() - 1));
    return buffer.FormatByte(end);
}

void TEditorParagraphs::SetParaAttr(std::uint32_t Idx, std::uint8_t ParaIndex)
{
    TEditorBuffer& buffer = EditorInfo.Buffer();
    const std::uint32_t end = ParaEnd(Idx);
    buffer.SetFormatByte(end, ParaIndex);
    if (EndsBeforeEmptyLast(end))
        buffer.SetFormatByte(end + 2, ParaIndex);
}

std::uint8_t TEditorParagraphs::GetParaAlign(std::uint32_t Idx) const
{
    return EditorInfo.EditorBuffer().FormatByte(ParaEnd(Idx) + 1) & 0x03;
}

void TEditorParagraphs::SetParaAlign(std::uint32_t Idx, std::uint8_t Align)
{
    TEditorBuffer& buffer = EditorInfo.Buffer();
    const std::uint32_t end = ParaEnd(Idx);
    const auto set = [&](std::uint32_t at) {
        buffer.SetFormatByte(at, std::uint8_t((buffer.FormatByte(at) & ~0x03) | (Align & 0x03)));
    };
    set(end + 1);
    if (EndsBeforeEmptyLast(end))
        set(end + 3);
}

std::uint16_t TEditorParagraphs::GetParaWord(std::uint32_t Idx) const
{
    const TEditorBuffer& buffer = EditorInfo.EditorBuffer();
    const std::uint32_t end = ParaEnd(Idx);
    return std::uint16_t(buffer.FormatByte(end) | (buffer.FormatByte(end + 1) << 8));
}

void TEditorParagraphs::SetParaWord(std::uint32_t Idx, std::uint16_t WordAttr)
{
    TEditorBuffer& buffer = EditorInfo.Buffer();
    const std::uint32_t end = ParaEnd(Idx);
    buffer.SetFormatByte(end, std::uint8_t(WordAttr));
    buffer.SetFormatByte(end + 1, std::uint8_t(WordAttr >> 8));
}

int TEditorParagraphs::GetPrevParaIndex(std::uint32_t Idx) const
{
    const TEditorBuffer& buffer = EditorInfo.EditorBuffer();
    std::uint32_t i = std::min(Idx, buffer.TextLength());
    while (i > 0 && buffer.CharAt(i) != chLF)
        --i;
    if (i == 0 || buffer.CharAt(i) != chLF)
        return -1;
    const int index = buffer.FormatByte(i - 1);
    return index < Count() ? index : -1;
}

int TEditorParagraphs::GetNextParaIndex(std::uint32_t Idx) const
{
    const TEditorBuffer& buffer = EditorInfo.EditorBuffer();
    const std::uint32_t end = ParaEnd(Idx);
    if (end >= buffer.TextLength())
        return -1;
    const int index = buffer.FormatByte(ParaEnd(end + 1));
    return index < Count() ? index : -1;
}

template <typename F>
void TEditorParagraphs::ForEachReference(F&& f) const
{
    const TEditorBuffer& buffer = EditorInfo.EditorBuffer();
    const char16_t* text = buffer.TextBuffer();
    for (std::uint32_t i = 0; i < buffer.TextLength(); ++i)
        if (text[i] == chCR)
            f(i);
    f(buffer.TextLength());
}

int TEditorParagraphs::IndexOfFormat(const TParaFormat& Para) const
{
    for (int i = 0; i < Count(); ++i)
        if (FList[std::size_t(i)]->SameAs(Para))
            return i;
    return -1;
}

int TEditorParagraphs::AddParaFormat(const TParaFormat& Para)
{
    const int found = IndexOfFormat(Para);
    return found >= 0 ? found : AppendFormat(Para);
}

bool TEditorParagraphs::IsFormatUsed(int n) const
{
    const std::uint8_t* formats = EditorInfo.Buffer().FormatBuffer();
    bool used = false;
    ForEachReference([&](std::uint32_t at) { used = used || formats[at] == n; });
    return used;
}

int TEditorParagraphs::FindUnusedFormat() const
{
    std::vector<bool> used(FList.size(), false);
    const std::uint8_t* formats = EditorInfo.Buffer().FormatBuffer();
    ForEachReference([&](std::uint32_t at) {
        if (formats[at] < used.size())
            used[formats[at]] = true;
    });
    const auto it = std::find(used.begin(), used.end(), false);
    return it == used.end() ? -1 : int(it - used.begin());
}

bool TEditorParagraphs::IsFormatUsedElsewhere(int ID) const
{
    if (EditorInfo.eiEditorType() == dtUseTemplate)
        return true;
    const std::uint32_t low = EditorInfo.eiSelecting() ? EditorInfo.SelectionLow() : EditorInfo.eiIndex();
    std::uint32_t high = EditorInfo.eiSelecting() ? EditorInfo.SelectionHigh() : EditorInfo.eiIndex();
    // The selection's end is excluded: one that ends at a paragraph's first character leaves that
    // paragraph out, as the paragraph commands do.
    if (EditorInfo.eiSelecting() && high > low)
        high = StartParaIndex(high - 1);
    const std::uint32_t from = StartParaIndex(low);
    const std::uint32_t to = EndOfParaIndex(high);
    const std::uint8_t* formats = EditorInfo.Buffer().FormatBuffer();
    bool used = false;
    ForEachReference([&](std::uint32_t at) { used = used || ((at < from || at > to) && formats[at] == ID); });
    return used;
}

int TEditorParagraphs::AppendFormat(const TParaFormat& Para)
{
    const int same = IndexOfFormat(Para);
    if (same >= 0)
        return same;
    // The last format stands in for one that does not fit, as readers map a stored index beyond
    // the table to it.
    if (Count() >= MaxFormats || EditorInfo.eiEditorType() == dtUseTemplate)
        return Count() - 1;
    const int unused = EditorInfo.eiEditorType() == dtTemplate ? -1 : FindUnusedFormat();
    if (unused < 0) {
        Add(TParagraphItem::InitFrom(Para));
        return Count() - 1;
    }
    FList[std::size_t(unused)]->SetFormat(Para);
    return unused;
}

int TEditorParagraphs::GetFormat(int ID, const TParaFormat& Para)
{
    GetParaAttr(EditorInfo.eiSelecting() ? EditorInfo.SelectionLow() : EditorInfo.eiIndex());
    const int found = IndexOfFormat(Para);
    if (found >= 0)
        return found;
    if (ID < 0 || ID >= Count() || IsFormatUsedElsewhere(ID))
        return AppendFormat(Para);
    FList[std::size_t(ID)]->SetFormat(Para);
    return ID;
}

void TEditorParagraphs::ReplaceFormatRef(int A, int B)
{
    std::uint8_t* formats = EditorInfo.Buffer().FormatBuffer();
    ForEachReference([&](std::uint32_t at) {
        if (formats[at] == A)
            formats[at] = std::uint8_t(B);
    });
}

void TEditorParagraphs::DeleteFormat(int ID)
{
    // Every lookup takes format 0 to exist, so the last format stays.
    if (ID < 0 || ID >= Count() || Count() < 2)
        return;
    std::uint8_t* formats = EditorInfo.Buffer().FormatBuffer();
    ForEachReference([&](std::uint32_t at) {
        if (formats[at] == ID)
            formats[at] = 0;
        else if (formats[at] > ID)
            --formats[at];
    });
    FList.erase(FList.begin() + ID);
}

void TEditorParagraphs::RemoveSames()
{
    RemoveSameFormats(
        *this, [this](int a, int b) { return FList[std::size_t(a)]->CompareWith(*FList[std::size_t(b)]); },
        [this](int from, int to) { ReplaceFormatRef(from, to); }, [this](int n) { return IsFormatUsed(n); });
}

TParagraphItem* TEditorParagraphs::GetParaInfo(std::uint32_t Idx, bool FirstLine)
{
    TParagraphItem* item = GetFormatItem(GetParaAttr(Idx));
    TLineInfo& line = EditorInfo.eiCurrentLine();
    line.tmAlignment = GetParaAlign(Idx);

    const int prevIndex = GetPrevParaIndex(Idx);
    const int nextIndex = GetNextParaIndex(Idx);
    const TParagraphItem* prev = prevIndex >= 0 ? GetFormatItem(prevIndex) : nullptr;
    const TParagraphItem* next = nextIndex >= 0 ? GetFormatItem(nextIndex) : nullptr;
    line.tmTopBorder = SameBorderBox(prev, item);
    line.tmBottomBorder = SameBorderBox(next, item);
    line.tmSamePrevPara = prev == item;
    line.tmSameNextPara = next == item;

    const TParaFormat& f = item->Format();
    // Stored indents may hold anything, so the sums are taken wide and clamped.
    const TIntRect& bounds = EditorInfo.eiBoundRect();
    std::int64_t left = std::int64_t(bounds.Left) + Px(f.ptIndent.inLeft);
    std::int64_t right = std::int64_t(bounds.Right) - Px(f.ptIndent.inRight);
    std::int64_t leftIndent = left;
    const int first = Px(f.ptIndent.inFirst);
    line.tmParaRegion.Left = ClampToRange<int>(first <= 0 ? left + first : left);
    line.tmParaRegion.Right = ClampToRange<int>(right);
    line.tmBkgndRegion = bounds;
    if (FirstLine && !(f.ptBullet.blPresent && f.ptBullet.blHanging))
        left += first;
    leftIndent += kTextInset;
    left += kTextInset;
    right -= kTextInset;
    if (f.ptBorder.btLeft.beStyle != 0) {
        left += kBorderAllowance;
        leftIndent += kBorderAllowance;
    }
    if (f.ptBorder.btRight.beStyle != 0)
        right -= kBorderAllowance;
    line.tmRegion = bounds;
    line.tmRegion.Left = ClampToRange<int>(left);
    line.tmRegion.Right = ClampToRange<int>(right);
    line.tmLeftIndent = ClampToRange<int>(leftIndent);
    line.tmFirstLine = FirstLine;
    line.tmLineRegion.Left = std::int16_t(line.tmRegion.Left);
    line.tmLineRegion.Right = std::int16_t(line.tmRegion.Right);
    line.tmLineRegion.MoreHeight = 0;
    return item;
}

void TEditorParagraphs::SetParaColor(int Index, std::uint32_t AColor)
{
    if (Index >= 0 && Index < Count())
        FList[std::size_t(Index)]->SetShading(AColor);
}

std::uint32_t TEditorParagraphs::GetParaColor(int Index) const
{
    if (Index < 0 || Index >= Count())
        return NoShading;
    return FList[std::size_t(Index)]->Shading();
}

void TEditorParagraphs::EnlargeReduceSize(int AInc)
{
    for (auto& item : FList)
        item->EnlargeReduceSize(AInc);
}

void TEditorParagraphs::Monochrome()
{
    for (auto& item : FList)
        item->Monochrome();
}

void TEditorParagraphs::GrayScale()
{
    for (auto& item : FList)
        item->GrayScale();
}

void TEditorParagraphs::Scale(float Value)
{
    for (auto& item : FList)
        item->Scale(Value);
}

void TEditorParagraphs::ScaleTabs(float Value)
{
    for (auto& item : FList)
        item->ScaleTabs(Value);
}

void TEditorParagraphs::SaveTo(TByteWriter& w) const
{
    for (const auto& item : FList)
        item->Write(w);
}

bool TEditorParagraphs::SaveToStream(QIODevice& Stream) const
{
    return WriteSection(Stream, [this](TByteWriter& w) { SaveTo(w); });
}

Result<std::size_t> TEditorParagraphs::LoadFrom(std::span<const std::byte> Buffer, std::size_t Index,
                                                std::uint16_t ACount)
{
    TByteReader r(Buffer);
    if (!r.seek(Index) || std::size_t(ACount) * TParaFormat::Size > r.remaining())
        return Result<std::size_t>::Fail(TReadError::Truncated, std::int64_t(Index),
                                         QStringLiteral("The paragraph table runs past the data"));
    FList.clear();
    for (int i = 0; i < ACount; ++i)
        Add(TParagraphItem::InitFrom(TParaFormat::Read(r)));
    // The writer never stores an empty table; a stream that claims one still gets format 0.
    if (FList.empty())
        CreateDefaultPara();
    return r.position();
}

Result<void> TEditorParagraphs::Read(QIODevice& Stream, std::uint16_t ACount, std::uint32_t)
{
    return ReadSection(Stream, ACount * TParaFormat::Size, [&](std::span<const std::byte> block) -> Result<void> {
        KY_TRY(LoadFrom(block, 0, ACount));
        return {};
    });
}
