#pragma once
// Hyperlinks and comments on ranges of a document's characters: one list that follows the text
// through insertions and deletions, answers which note covers a character, and is stored in the
// link section of the document stream.

#include "foundation/Result.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class TByteReader;
class TByteWriter;
class TEditorInfo;

// The head of each stored note, 268 bytes:
//   offset size field
//        0    4 ikStart     signed, the range's first character
//        4    4 ikEnd       signed, just after its last character
//        8    2 ikData      signed, the owner's number
//       10    2 ikTextSize  0 for a hyperlink; for a comment the bytes of its UTF-16 text with
//                           the terminator, which follow the head
//       12  256 ikText      hyperlink target, 8-bit, zero-terminated, at most 255 characters
struct THyperTextInfo {
    static constexpr std::size_t Size = 268;
    static constexpr std::size_t TextSize = 256;
    static constexpr std::uint16_t MaxText = 255;

    static THyperTextInfo Read(TByteReader& r);
    void Write(TByteWriter& w) const;
    QString Text() const;
    // Cut at 255 characters, written in the 8-bit code page; the rest of the field is zeroed.
    void SetText(QStringView text);
    friend bool operator==(const THyperTextInfo&, const THyperTextInfo&) = default;

    std::int32_t ikStart { 0 };
    std::int32_t ikEnd { 0 };
    std::int16_t ikData { 0 };
    std::uint16_t ikTextSize { 0 };
    std::array<std::uint8_t, TextSize> ikText {};
};

// What the comment event hands its owner.
struct TCommentInfo {
    std::int32_t ciStart { 0 };
    std::int32_t ciEnd { 0 };
    std::int16_t ciData { 0 };
    QString ciComment;
};

// One note: a hyperlink (a target in Info.ikText) or a comment (a text in FText).
class TLinkItem {
public:
    // A comment's UTF-16 text with its terminator must fit the 16-bit size field.
    static constexpr qsizetype MaxCommentLength = 32766;

    static std::unique_ptr<TLinkItem> Create(std::int32_t AStart, std::int32_t AEnd, QStringView AText, int AData);
    // The comment is cut at MaxCommentLength characters.
    static std::unique_ptr<TLinkItem> CreateAsComment(std::int32_t AStart, std::int32_t AEnd, int AData,
                                                      QStringView AComment);
    // The stored form at the reader's position: the head and a comment's text after it.
    static Result<std::unique_ptr<TLinkItem>> Read(TByteReader& r);
    // From the text form; a text of fewer than four lines gives a note of all zeros.
    static std::unique_ptr<TLinkItem> CreateFromText(QStringView AText);

    // The stored form, with ikTextSize taken from FText (0 when it is empty).
    void Write(TByteWriter& w) const;
    bool WriteToStream(QIODevice& AStream) const;
    std::uint32_t GetSize() const;
    // ikStart, ikEnd, ikData and the target on four lines; a comment's text is not part of it.
    QString GetTextData() const;

    // ikStart <= Idx <= ikEnd.
    bool InItem(std::int64_t Idx) const;
    // ikStart or ikEnd lies in AStart ... AEnd, both ends included.
    bool IntersectAt(std::int64_t AStart, std::int64_t AEnd) const;
    // Follows an edit of Delta characters at Idx (negative for a deletion). A deleted end never
    // moves before the deletion point, so the note keeps only characters that were in it.
    void UpdateAt(std::int64_t Idx, std::int64_t Delta);

    bool IsComment() const { return !FText.isEmpty(); }
    TCommentInfo CommentInfo() const;

    THyperTextInfo Info;
    QString FText;
};

// The notes of a document, in the order they were added; the list owns them.
class THyperLinks {
public:
    // The section's count is 16-bit: a list holds at most this many notes when it is stored.
    static constexpr int MaxStored = 0xFFFF;

    explicit THyperLinks(TEditorInfo* AInfo = nullptr) : EditorInfo(AInfo) { }

    void Clear() { FList.clear(); }
    // Exchanges the entries with another table of the same document (a load commits that way).
    void Swap(THyperLinks& Other) { FList.swap(Other.FList); }
    int Count() const { return int(FList.size()); }
    // Null out of range.
    TLinkItem* Items(int Index) const;
    // Whether Link is one of the list's notes (a pointer kept across an edit may not be).
    bool Holds(const TLinkItem* Link) const;
    void Add(std::unique_ptr<TLinkItem> item);

    // Applies the edit to every note, then removes each one left with an empty range.
    void UpdateAt(std::int64_t Idx, std::int64_t Delta);
    // Removes every note that intersects AStart ... AEnd.
    void RemoveAt(std::int64_t AStart, std::int64_t AEnd);
    // Replaces the notes over the range by a comment (AComment not empty) or a hyperlink.
    void SetHyperLinkAt(std::int32_t AStart, std::int32_t AEnd, QStringView AText, int AData, QStringView AComment);
    // The first note whose range holds Idx, or null.
    TLinkItem* HyperLinkAt(std::int64_t Idx) const;
    void NewLinkFromText(QStringView AText);

    // Bytes of the link section: 0 for an empty list, else the count and every stored note.
    std::uint32_t GetDataSize() const;
    std::uint32_t DataSize() const { return GetDataSize(); }
    // The section: a u16 count, then each note's head and a comment's text. At most MaxStored
    // notes are written (DataSize counts the same ones).
    void SaveTo(TByteWriter& w) const;
    bool SaveToStream(QIODevice& AStream) const;
    // Appends the notes of the section at Index; the offset after it. A section whose count or
    // notes run past the block is refused whole: nothing is appended.
    Result<std::size_t> LoadFrom(std::span<const std::byte> Buf, std::size_t Index);

    TEditorInfo* EditorInfo { nullptr };

private:
    int StoredCount() const { return Count() < MaxStored ? Count() : MaxStored; }

    std::vector<std::unique_ptr<TLinkItem>> FList;
};
