/*
 * Keeps a list of owned character ranges, shifts them as the text is edited and packs them into a
 * counted block. An edit goes through the list's UpdateAt to each range, which works out its own
 * new ends, and the ranges left without extent are then swept out. Pointers handed out by Items
 * and MarkAt stay owned by the list and die with their range.
 */
#include "richtext/engine/DocumentMarks.h"

#include "foundation/ByteStream.h"

#include <algorithm>
#include <limits>

TDocumentMarkItem::TDocumentMarkItem(std::uint32_t AStart, std::uint32_t AEnd)
    : Info { std::min(AStart, AEnd), std::max(AStart, AEnd) }
{
}

std::unique_ptr<TDocumentMarkItem> TDocumentMarkItem::Read(TByteReader& r)
{
    TDocumentMarkInfo info;
    info.miStart = r.u32();
    info.miEnd = r.u32();
    // Built from the pair as a whole, which keeps the stored order; the constructor with two
    // indexes would sort them.
    return std::make_unique<TDocumentMarkItem>(info);
}

void TDocumentMarkItem::Write(TByteWriter& w) const
{
    w.u32(Info.miStart);
    w.u32(Info.miEnd);
}

bool TDocumentMarkItem::IntersectAt(std::uint32_t AStart, std::uint32_t AEnd) const
{
    // For a range 5 to 9, a query of 9 to 12 counts because it holds the end 9, while 6 to 8 holds
    // neither end and does not.
    return (Info.miStart >= AStart && Info.miStart <= AEnd) || (Info.miEnd >= AStart && Info.miEnd <= AEnd);
}

void TDocumentMarkItem::UpdateAt(std::uint32_t Idx, std::int64_t Delta)
{
    constexpr std::int64_t kTop = std::numeric_limits<std::uint32_t>::max();
    // Signed 64-bit copies let the sums pass the 32-bit limit before they are capped, and let an
    // end fall to -1 when a deletion starts at 0.
    std::int64_t start = Info.miStart;
    std::int64_t end = Info.miEnd;
    if (Delta >= 0) {
        // Text inserted right at the start joins the range. With 5 to 9, inserting 3 at 5 gives 5
        // to 12, but inserting 3 at 4 gives 8 to 12.
        if (Idx < start)
            start = std::min(start + Delta, kTop);
        if (end >= Idx)
            end = std::min(end + Delta, kTop);
    } else {
        // The deleted stretch is Idx ... Idx - Delta - 1. A start inside it moves to its first
        // survivor, at Idx; an end inside it to the last survivor before it, at Idx - 1.
        const std::int64_t after = std::int64_t(Idx) - Delta;
        // Deleting 3 characters at 3 turns 5 to 9 into 3 to 6; deleting 4 at 7 turns it into 5 to
        // 6.
        if (Idx < start)
            start = std::max<std::int64_t>(start + Delta, Idx);
        if (end >= after)
            end += Delta;
        else if (end >= Idx)
            end = std::int64_t(Idx) - 1;
    }
    // Only a range deleted in full gets here: 5 to 9 with 5 characters deleted at 5 leaves start 5
    // and end 4. The end is pulled back to the start so that the stored pair stays ordered.
    if (end < start) {
        FGone = true;
        end = start;
    }
    Info.miStart = std::uint32_t(start);
    Info.miEnd = std::uint32_t(end);
}

TDocumentMarkItem* TDocumentMarks::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FList[std::size_t(Index)].get();
}

void TDocumentMarks::Changed()
{
    if (OnChanged)
        OnChanged(this);
}

void TDocumentMarks::Delete(TDocumentMarkItem* item)
{
    const auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& p) { return p.get() == item; });
    if (it == FList.end())
        return;
    // Erasing frees the range, so the caller's pointer is no longer valid when the event fires. An
    // item not in the list fires nothing.
    FList.erase(it);
    Changed();
}

void TDocumentMarks::UpdateAt(std::uint32_t Idx, std::int64_t Delta)
{
    for (auto& item : FList)
        item->UpdateAt(Idx, Delta);
    std::erase_if(FList, [](const auto& item) { return item->Gone() || item->Info.miStart >= item->Info.miEnd; });
}

void TDocumentMarks::RemoveAt(std::uint32_t AStart, std::uint32_t AEnd)
{
    std::erase_if(FList, [&](const auto& item) { return item->IntersectAt(AStart, AEnd); });
}

void TDocumentMarks::SetMarkAt(std::uint32_t AStart, std::uint32_t AEnd)
{
    RemoveAt(AStart, AEnd);
    FList.push_back(std::make_unique<TDocumentMarkItem>(AStart, AEnd));
    Changed();
}

TDocumentMarkItem* TDocumentMarks::MarkAt(std::uint32_t Idx) const
{
    for (const auto& item : FList)
        if (item->InItem(Idx))
            return item.get();
    return nullptr;
}

std::uint32_t TDocumentMarks::DataSize() const
{
    if (FList.empty())
        return 0;
    return 2 + std::uint32_t(TDocumentMarkItem::GetSize()) * std::uint32_t(StoredCount());
}

void TDocumentMarks::SaveTo(TByteWriter& w) const
{
    // One capped number serves for both the count and the loop, so the block stays consistent when
    // the list is longer than a block can hold.
    const int n = StoredCount();
    w.u16(std::uint16_t(n));
    for (int i = 0; i < n; ++i)
        FList[std::size_t(i)]->Write(w);
}

Result<std::size_t> TDocumentMarks::LoadFrom(std::span<const std::byte> Buf, std::size_t Index)
{
    TByteReader r(Buf);
    if (!r.seek(Index) || r.remaining() < 2)
        return Result<std::size_t>::Fail(TReadError::Truncated, std::int64_t(Index),
                                         QStringLiteral("The marks block has no count"));
    const std::uint16_t count = r.u16();
    // Tested before the first range is appended, which keeps a refused block from leaving a
    // partial list. A count of 3 needs 24 more bytes.
    if (std::size_t(count) * TDocumentMarkItem::GetSize() > r.remaining())
        return Result<std::size_t>::Fail(TReadError::Inconsistent, std::int64_t(Index),
                                         QStringLiteral("The marks count runs past the block"));
    // Existing ranges stay in front of the loaded ones; to replace them, call Clear first.
    for (int i = 0; i < count; ++i)
        FList.push_back(TDocumentMarkItem::Read(r));
    Changed();
    return r.position();
}
