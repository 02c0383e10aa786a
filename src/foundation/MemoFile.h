#pragma once
// Memo file of a table: the data of its memo fields, each memo a chain of blocks after a 58-byte
// header. Freed blocks are reused first-fit and spare room at the end of a block is split off.

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class QIODevice;

constexpr std::uint32_t MemoFileHeaderSize = 58;
constexpr std::uint32_t MemoBlockHeaderSize = 12;

struct TMemoBlockHeader {
    std::uint32_t Size { 0 }; // whole block, header included
    std::uint32_t Used { 0 }; // from the block's start, header included; 0 for a free block
    std::uint32_t Next { 0 }; // next block of the same memo; 0 in the last
};

struct TMemoFreeBlock {
    std::uint32_t Position { 0 };
    TMemoBlockHeader Header;
};

// Where free room may start: no block before From has room for a write. A caller that writes a
// memo file again and again keeps one, so that a write does not walk every block before the free
// ones. Block boundaries never go away (blocks are split, never merged), so a hint that another
// opener has made stale only makes a write pass over room that was freed behind it.
struct TMemoFreeHint {
    std::uint32_t From { MemoFileHeaderSize };
};

// All operations take the open memo file as a random-access device (QFile, QBuffer). A stream
// error gives the failure result (0, false, empty). A damaged chain (a block too small, a used
// value out of range, a position outside the file) ends the walk where it is found; a block that
// ends the walk (a size below 12, a block running past the end) is the end of what is known good,
// and a writer then appends after the file's real end. A chain that visits a block twice is
// damage: the read fails.

// Writes a file holding only the header, replacing one of that name; an old file survives a failure.
bool CreateMemoFile(const QString& fileName);

// Stores data as a new memo. Returns the position of its first block (0 on failure) and gives
// back in occupied the bytes it now takes in the file (data + 12 per block), its mfSize.
std::uint32_t WriteMemo(QIODevice& dev, std::span<const std::byte> data, std::uint32_t& occupied,
    TMemoFreeHint* hint = nullptr);

// Marks every block of the chain free. A block already free ends the chain: its next may by now
// lead into other memos. False only on a stream error; 0 frees nothing.
bool FreeMemo(QIODevice& dev, std::uint32_t first, TMemoFreeHint* hint = nullptr);

// FreeMemo of the old chain (when oldFirst is not 0), then WriteMemo.
std::uint32_t RewriteMemo(QIODevice& dev, std::uint32_t oldFirst, std::span<const std::byte> data,
    std::uint32_t& occupied, TMemoFreeHint* hint = nullptr);

// Reads the memo's data into buffer, never more than mfSize bytes, and gives its length; fails
// for a looping chain or a stream error, with buffer empty.
[[nodiscard]] Result<std::uint32_t> ReadMemo(QIODevice& dev, std::uint32_t first, std::uint32_t mfSize,
    QByteArray& buffer);

// Writes the memo's data to dest and gives its length; fails when either stream fails or the
// chain loops. A looping chain writes nothing.
[[nodiscard]] Result<std::uint32_t> CopyMemoToStream(QIODevice& dev, std::uint32_t first, std::uint32_t mfSize,
    QIODevice& dest);

// True when the whole memo lies in its first block, so its data can be read straight from
// MemoDataPosition.
bool MemoIsContiguous(QIODevice& dev, std::uint32_t first, std::uint32_t mfSize);

// The data length of a memo that lies whole in its first block, where a reader can take it in
// place from MemoDataPosition; 0 for a chained, empty or damaged memo.
std::uint32_t ContiguousMemoLength(QIODevice& dev, std::uint32_t first, std::uint32_t mfSize);

// Where the data of the memo's first block starts; 0 when first is past the 32-bit range.
std::uint32_t MemoDataPosition(std::uint32_t first);

// The first block with room for a header and at least one data byte, walking from the first
// block up to the header's end of file.
std::optional<TMemoFreeBlock> FindFreeBlock(QIODevice& dev);
