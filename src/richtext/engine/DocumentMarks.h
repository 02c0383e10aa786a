#pragma once
// Ranges of characters marked in a document shown by the view, kept apart from the text: they
// follow its edits and are stored in a small block of their own.

#include "foundation/Result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class TByteReader;
class TByteWriter;

// Both ends included.
struct TDocumentMarkInfo {
    std::uint32_t miStart { 0 };
    std::uint32_t miEnd { 0 };
    friend bool operator==(const TDocumentMarkInfo&, const TDocumentMarkInfo&) = default;
};

class TDocumentMarkItem {
public:
    static constexpr std::size_t GetSize() { return 8; }

    // The two indexes in ascending order.
    TDocumentMarkItem(std::uint32_t AStart, std::uint32_t AEnd);
    explicit TDocumentMarkItem(const TDocumentMarkInfo& AInfo) : Info(AInfo) { }

    // The 8 bytes at the reader's position, taken as stored; check the reader's failure flag.
    static std::unique_ptr<TDocumentMarkItem> Read(TByteReader& r);
    void Write(TByteWriter& w) const;
    bool InItem(std::uint32_t Idx) const { return Info.miStart <= Idx && Idx <= Info.miEnd; }
    // miStart or miEnd lies in AStart ... AEnd (inclusive); a range that strictly encloses it
    // does not count.
    bool IntersectAt(std::uint32_t AStart, std::uint32_t AEnd) const;
    // Follows an edit of Delta characters at Idx (negative for a deletion). Ends inside a
    // deleted stretch move to its edges, never past them.
    void UpdateAt(std::uint32_t Idx, std::int64_t Delta);
    // Set by UpdateAt when every character of the range was deleted.
    bool Gone() const { return FGone; }

    TDocumentMarkInfo Info;

private:
    bool FGone { false };
};

// The block, little-endian:
//   offset  size field
//        0     2 count n
//   2 + 8k     4 miStart of range k
//   6 + 8k     4 miEnd of range k
class TDocumentMarks {
public:
    // The count is 16-bit: at most this many ranges are stored in one block.
    static constexpr int MaxStored = 0xFFFF;

    using TNotifyEvent = std::function<void(TDocumentMarks* Sender)>;

    int Count() const { return int(FList.size()); }
    // Null out of range.
    TDocumentMarkItem* Items(int Index) const;
    // Frees all ranges without a change event.
    void Clear() { FList.clear(); }
    // Removes and frees the range, then fires the change event.
    void Delete(TDocumentMarkItem* item);

    // After Delta characters were inserted or deleted at Idx; ranges left with a start not below
    // their end are removed. No change event.
    void UpdateAt(std::uint32_t Idx, std::int64_t Delta);
    // Removes every range that intersects AStart ... AEnd. No change event.
    void RemoveAt(std::uint32_t AStart, std::uint32_t AEnd);
    // Replaces the ranges that intersect by AStart ... AEnd (in order), then fires the event.
    void SetMarkAt(std::uint32_t AStart, std::uint32_t AEnd);
    // The first range that holds Idx, or null.
    TDocumentMarkItem* MarkAt(std::uint32_t Idx) const;

    // 0 for an empty list, else 2 + 8 for each stored range.
    std::uint32_t DataSize() const;
    // Writes the block, the count 0 of an empty list included.
    void SaveTo(TByteWriter& w) const;
    // Appends the ranges of the block at Index and fires the change event; the offset after the
    // block. A count beyond the block is refused: nothing is appended and no event fires.
    Result<std::size_t> LoadFrom(std::span<const std::byte> Buf, std::size_t Index);

    TNotifyEvent OnChanged;

private:
    void Changed();
    int StoredCount() const { return Count() < MaxStored ? Count() : MaxStored; }

    std::vector<std::unique_ptr<TDocumentMarkItem>> FList;
};
