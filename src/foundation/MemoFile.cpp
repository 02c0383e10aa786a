#include "foundation/MemoFile.h"

#include "foundation/StreamOps.h"

// Memo file layout, all numbers little-endian u32:
//
//   file header (58 bytes at 0)
//   offset size field
//        0   46 identification text, zero-terminated, zero-padded; never checked
//       46    4 bytes in use: used of every block that belongs to a memo
//       50    4 end of file: the file size when the header was last written
//       54    4 number of memos
//
//   block header (12 bytes), blocks back to back from 58 to the end of the file
//   offset size field
//        0    4 size: whole block, header included
//        4    4 used: bytes in use from the block's start, header included; 0 when free
//        8    4 next: position of the memo's next block; 0 in the last
//
// A block in use holds used - 12 data bytes after its header. A memo's mfSize is the sum of used
// over its chain. Nothing here trusts a position or size read from the file: every walk is held
// inside the file and to at most one step per 12 bytes of it, so a damaged file ends a walk early
// instead of looping or reading out of bounds.

#include "foundation/ByteStream.h"
#include "foundation/Result.h"
#include "platform/FileStream.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_set>
#include <vector>

namespace {

constexpr char IdentificationText[] = "Kyvarnia memo file 1.0";
constexpr std::size_t IdentificationSize = 46;
static_assert(sizeof(IdentificationText) <= IdentificationSize);

constexpr std::uint64_t U32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t CopyChunk = 64 * 1024;

struct TMemoFileHeader {
    std::uint32_t BytesInUse { 0 };
    std::uint32_t EndOfFile { MemoFileHeaderSize };
    std::uint32_t MemoCount { 0 };
};

enum class TWalk { Found, None, StreamError };

std::uint32_t saturatingAdd(std::uint32_t a, std::uint64_t b)
{
    return std::uint32_t(std::min<std::uint64_t>(a + b, U32Max));
}

std::uint32_t saturatingSub(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : 0; }

bool usable(const QIODevice& dev) { return dev.isOpen() && dev.isReadable() && !dev.isSequential(); }

bool writable(const QIODevice& dev) { return usable(dev) && dev.isWritable(); }

std::uint64_t deviceSize(const QIODevice& dev)
{
    const auto* file = dynamic_cast<const TFileStream*>(&dev);
    const qint64 size = file ? file->Length() : dev.size();
    return size > 0 ? std::uint64_t(size) : 0;
}

// Sizes here are checked against the file before use, so they fit a qint64.
bool readExact(QIODevice& dev, char* out, std::uint64_t n)
{
    return ReadExact(dev, out, qint64(n));
}

bool writeExact(QIODevice& dev, const char* data, std::uint64_t n)
{
    return WriteExact(dev, data, qint64(n));
}

// Buffered writes of a file may fail only when they reach the disk.
bool flushDevice(QIODevice& dev)
{
    auto* file = qobject_cast<QFileDevice*>(&dev);
    return file == nullptr || file->flush();
}

TMemoBlockHeader blockHeaderOf(const std::array<std::uint8_t, MemoBlockHeaderSize>& bytes)
{
    return { LoadU32(bytes.data()), LoadU32(bytes.data() + 4), LoadU32(bytes.data() + 8) };
}

// Leaves the device at the block's first data byte.
bool readBlockHeader(QIODevice& dev, std::uint64_t position, TMemoBlockHeader& block)
{
    std::array<std::uint8_t, MemoBlockHeaderSize> bytes;
    if (!dev.seek(qint64(position)) || !readExact(dev, reinterpret_cast<char*>(bytes.data()), bytes.size()))
        return false;
    block = blockHeaderOf(bytes);
    return true;
}

// The changes of one write operation, held in order and made at its end (or when many have
// gathered), so that a memo write costs a read or two and a write or two of the device instead of
// a seek and a call for every header field. Reads through it see the changes held. Runs of
// adjacent changes go to the device in one write, in their order; the file header's counts, which
// no reader trusts, go with the change they touch.
class TPendingWrites {
public:
    explicit TPendingWrites(QIODevice& dev)
        : FDev(dev), FFile(dynamic_cast<TFileStream*>(&dev)), FDevSize(deviceSize(dev)) { }

    // The device's size as it was, which only these changes alter.
    std::uint64_t DeviceSize() const { return FDevSize; }

    // Bytes past the device's end that no change has reached read as zeros. The device is read a
    // window at a time: the header and the blocks a write looks at mostly lie close together.
    bool Read(std::uint64_t position, char* out, std::uint64_t n)
    {
        const std::uint64_t size = FDevSize;
        const std::uint64_t onDevice = position < size ? std::min(n, size - position) : 0;
        if (onDevice > 0) {
            if (position < FWindowAt || position + onDevice > FWindowAt + std::uint64_t(FWindow.size())) {
                const std::uint64_t length = std::min(std::max(onDevice, WindowBytes), size - position);
                FWindow.resize(qsizetype(length));
                FWindowAt = position;
                // A table's own file is read in one positioned read.
                const bool read = FFile ? FFile->ReadAt(qint64(position), FWindow.data(), qint64(length)) == qint64(length)
                                        : FDev.seek(qint64(position)) && readExact(FDev, FWindow.data(), length);
                if (!read) {
                    FWindow.clear();
                    return false;
                }
            }
            std::memcpy(out, FWindow.constData() + (position - FWindowAt), std::size_t(onDevice));
        }
        std::fill(out + onDevice, out + n, '\0');
        for (const TChange& c : FChanges) {
            const std::uint64_t from = std::max(position, c.Position);
            const std::uint64_t to = std::min(position + n, c.Position + std::uint64_t(c.Bytes.size()));
            if (from < to)
                std::memcpy(out + (from - position), c.Bytes.constData() + (from - c.Position), std::size_t(to - from));
        }
        return true;
    }

    bool Write(std::uint64_t position, const void* data, std::uint64_t n)
    {
        if (!FChanges.empty() && !FChanges.back().Lent
            && FChanges.back().Position + std::uint64_t(FChanges.back().Bytes.size()) == position)
            FChanges.back().Bytes.append(static_cast<const char*>(data), qsizetype(n));
        else
            FChanges.push_back({ position, QByteArray(static_cast<const char*>(data), qsizetype(n)) });
        return held();
    }

    // As Write, but the bytes stay the caller's, unchanged until the next Flush, and are not copied.
    bool Lend(std::uint64_t position, std::span<const std::byte> data)
    {
        FChanges.push_back({ position,
            QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())), true });
        return held();
    }

    bool Flush()
    {
        // A change that a later one covers whole is left out: what it would have left on a kill
        // before the later one (a block freed for the write that fills it) is no safer than the
        // bytes before it.
        const auto coveredLater = [this](const TChange& c) {
            const auto at = std::find_if(FChanges.begin(), FChanges.end(), [&](const TChange& x) { return &x == &c; });
            return std::any_of(at + 1, FChanges.end(), [&](const TChange& later) {
                return later.Position <= c.Position
                    && c.Position + std::uint64_t(c.Bytes.size()) <= later.Position + std::uint64_t(later.Bytes.size());
            });
        };
        std::vector<TChange> kept;
        for (const TChange& c : FChanges) {
            if (!coveredLater(c))
                kept.push_back(c);
        }
        FChanges = std::move(kept);
        // The header's counts (last, as they were changed last) join the change that begins where
        // the header ends.
        if (FChanges.size() > 1 && FChanges.back().Position == IdentificationSize
            && FChanges.back().Bytes.size() == qsizetype(MemoFileHeaderSize - IdentificationSize)) {
            for (std::size_t i = 0; i + 1 < FChanges.size(); ++i) {
                if (FChanges[i].Position == MemoFileHeaderSize) {
                    std::rotate(FChanges.begin() + std::ptrdiff_t(i), FChanges.end() - 1, FChanges.end());
                    break;
                }
            }
        }
        bool ok = true;
        std::vector<TFileStream::TPiece> pieces;
        for (std::size_t i = 0; ok && i < FChanges.size();) {
            // A run of adjacent changes, in their order.
            const std::uint64_t from = FChanges[i].Position;
            std::uint64_t end = from;
            std::size_t j = i;
            pieces.clear();
            for (; j < FChanges.size() && FChanges[j].Position == end; ++j) {
                pieces.push_back({ FChanges[j].Bytes.constData(), qint64(FChanges[j].Bytes.size()) });
                end += std::uint64_t(FChanges[j].Bytes.size());
            }
            if (FFile) {
                // A table's own file takes the run in one positioned write, without a seek.
                ok = FFile->WriteAt(qint64(from), pieces);
            } else {
                ok = FDev.seek(qint64(from));
                for (std::size_t k = i; ok && k < j; ++k)
                    ok = writeExact(FDev, FChanges[k].Bytes.constData(), std::uint64_t(FChanges[k].Bytes.size()));
            }
            if (ok)
                FDevSize = std::max(FDevSize, end);
            i = j;
        }
        FChanges.clear();
        FWindow.clear();
        return ok;
    }

private:
    // Reads look through every change held: a memo of many pieces does not keep them all.
    bool held() { return FChanges.size() < MaxHeld || Flush(); }

    static constexpr std::size_t MaxHeld = 64;
    static constexpr std::uint64_t WindowBytes = 4096;
    struct TChange {
        std::uint64_t Position;
        QByteArray Bytes;
        bool Lent { false }; // the caller's bytes, never added to
    };
    QIODevice& FDev;
    TFileStream* FFile; // FDev when it is a table's file
    std::uint64_t FDevSize;
    std::vector<TChange> FChanges;
    QByteArray FWindow; // the device's bytes from FWindowAt, as read before any change was made
    std::uint64_t FWindowAt { 0 };
};

bool readFileHeader(TPendingWrites& w, TMemoFileHeader& header)
{
    std::array<std::uint8_t, MemoFileHeaderSize - IdentificationSize> bytes;
    if (w.DeviceSize() < MemoFileHeaderSize || !w.Read(IdentificationSize, reinterpret_cast<char*>(bytes.data()), bytes.size()))
        return false;
    header = { LoadU32(bytes.data()), LoadU32(bytes.data() + 4), LoadU32(bytes.data() + 8) };
    return true;
}

bool writeFileHeader(TPendingWrites& w, const TMemoFileHeader& header)
{
    std::array<std::uint8_t, 12> bytes;
    StoreU32(bytes.data(), header.BytesInUse);
    StoreU32(bytes.data() + 4, header.EndOfFile);
    StoreU32(bytes.data() + 8, header.MemoCount);
    return w.Write(IdentificationSize, bytes.data(), bytes.size());
}

bool readBlockHeader(TPendingWrites& w, std::uint64_t position, TMemoBlockHeader& block)
{
    std::array<std::uint8_t, MemoBlockHeaderSize> bytes;
    if (!w.Read(position, reinterpret_cast<char*>(bytes.data()), bytes.size()))
        return false;
    block = blockHeaderOf(bytes);
    return true;
}

bool writeBlockHeader(TPendingWrites& w, std::uint64_t position, const TMemoBlockHeader& block)
{
    std::array<std::uint8_t, MemoBlockHeaderSize> bytes;
    StoreU32(bytes.data(), block.Size);
    StoreU32(bytes.data() + 4, block.Used);
    StoreU32(bytes.data() + 8, block.Next);
    return w.Write(position, bytes.data(), bytes.size());
}

bool writeU32At(TPendingWrites& w, std::uint64_t position, std::uint32_t value)
{
    std::uint8_t bytes[4];
    StoreU32(bytes, value);
    return w.Write(position, bytes, 4);
}

bool writePiece(TPendingWrites& w, std::uint64_t position, const TMemoBlockHeader& block,
    std::span<const std::byte> data)
{
    return writeBlockHeader(w, position, block) && w.Lend(position + MemoBlockHeaderSize, data);
}

bool validPosition(std::uint64_t position, std::uint64_t fileSize)
{
    return position >= MemoFileHeaderSize && position + MemoBlockHeaderSize <= fileSize;
}

// Every block a writer of this format leaves behind passes; anything else is damage.
bool validBlock(const TMemoBlockHeader& block, std::uint64_t position, std::uint64_t fileSize)
{
    return block.Size >= MemoBlockHeaderSize && position + block.Size <= fileSize
        && (block.Used == 0 || (block.Used >= MemoBlockHeaderSize && block.Used <= block.Size));
}

bool qualifies(const TMemoBlockHeader& block) { return block.Size - block.Used > MemoBlockHeaderSize; }

// First fit over the blocks that start before end, from the hint's block on. A damaged block ends
// the search: the writer then appends rather than trust room it cannot vouch for.
template <typename TDevice>
TWalk findFree(TDevice& dev, std::uint64_t end, std::uint64_t fileSize, TMemoFreeBlock& found,
    TMemoFreeHint* hint = nullptr)
{
    end = std::min(end, fileSize);
    std::uint64_t position = MemoFileHeaderSize;
    if (hint && hint->From > MemoFileHeaderSize && hint->From <= end) {
        // A hint that names no block (the file was made anew) starts the walk from the beginning.
        TMemoBlockHeader block;
        if (hint->From + std::uint64_t(MemoBlockHeaderSize) <= end && readBlockHeader(dev, hint->From, block)
            && validBlock(block, hint->From, fileSize))
            position = hint->From;
        else if (hint->From != end)
            hint->From = MemoFileHeaderSize;
        else
            position = end;
    }
    const auto remember = [hint](std::uint64_t at) {
        if (hint)
            hint->From = std::uint32_t(std::min<std::uint64_t>(at, U32Max));
    };
    while (position + MemoBlockHeaderSize <= end) {
        TMemoBlockHeader block;
        if (!readBlockHeader(dev, position, block))
            return TWalk::StreamError;
        if (!validBlock(block, position, fileSize)) {
            remember(position);
            return TWalk::None;
        }
        if (qualifies(block)) {
            remember(position);
            found = { std::uint32_t(position), block };
            return TWalk::Found;
        }
        position += block.Size; // at least 12, so the walk always advances
    }
    remember(position);
    return TWalk::None;
}

// The blocks a chain has visited, to tell a loop: most chains have one block.
class TVisited {
public:
    // False when the block was visited before.
    bool Visit(std::uint64_t position)
    {
        if (FSet.empty()) {
            if (std::find(FFew.begin(), FFew.end(), position) != FFew.end())
                return false;
            if (FFew.size() < 32) {
                FFew.push_back(position);
                return true;
            }
            FSet.insert(FFew.begin(), FFew.end());
        }
        return FSet.insert(position).second;
    }

private:
    std::vector<std::uint64_t> FFew;
    std::unordered_set<std::uint64_t> FSet;
};

void setError(TError* error, TReadError code, std::uint64_t offset, const QString& text)
{
    if (error)
        *error = TError { code, std::int64_t(offset), text };
}

// A sound memo's data is shorter than the file; the bound also caps what a looping chain yields.
std::uint64_t readLimit(std::uint64_t fileSize, std::uint32_t mfSize)
{
    return std::min<std::uint64_t>(mfSize, fileSize);
}

// Walks a chain for reading: a free block counts as full, a block without data ends the memo,
// and the data handed out never passes mfSize. sink(offset, n) takes the n data bytes at the
// device's position. Returns the data length, or nothing on a stream error.
template <typename Sink>
std::optional<std::uint32_t> walkMemo(QIODevice& dev, std::uint64_t fileSize, std::uint32_t first,
    std::uint32_t mfSize, TError* error, Sink&& sink)
{
    const std::uint64_t limit = readLimit(fileSize, mfSize);
    std::uint64_t done = 0;
    std::uint32_t left = mfSize;
    std::uint64_t position = first;
    TVisited visited;
    for (std::uint64_t blocks = 0; blocks < fileSize / MemoBlockHeaderSize && done < limit
         && validPosition(position, fileSize);
         ++blocks) {
        if (!visited.Visit(position)) {
            setError(error, TReadError::Inconsistent, position,
                QStringLiteral("the memo at %1 comes back to its block at %2").arg(first).arg(position));
            return std::nullopt;
        }
        TMemoBlockHeader block;
        if (!readBlockHeader(dev, position, block)) {
            setError(error, TReadError::Io, position, dev.errorString());
            return std::nullopt;
        }
        if (!validBlock(block, position, fileSize))
            break;
        const std::uint32_t used = block.Used == 0 ? block.Size : block.Used;
        if (used == MemoBlockHeaderSize)
            break;
        const auto n = std::uint32_t(std::min<std::uint64_t>(used - MemoBlockHeaderSize, limit - done));
        if (!sink(done, n)) {
            setError(error, TReadError::Io, position, dev.errorString());
            return std::nullopt;
        }
        done += n;
        left = saturatingSub(left, used);
        if (left == 0 || block.Next == 0)
            break;
        position = block.Next;
    }
    return std::uint32_t(done);
}

} // namespace

bool CreateMemoFile(const QString& fileName)
{
    std::array<std::byte, MemoFileHeaderSize> bytes {};
    TByteWriter w(bytes);
    w.bytes(IdentificationText, sizeof(IdentificationText)); // with its terminator; the rest stays zero
    w.seek(IdentificationSize);
    w.u32(0);
    w.u32(MemoFileHeaderSize);
    w.u32(0);
    // Written beside its name and moved over it, so that an old file survives a failure.
    const QString temporary = fileName + QStringLiteral(".~new");
    bool ok = false;
    {
        TFileStream file(temporary, EFileOpen::Create, EFileShare::DenyNone);
        ok = w.ok() && file.isOpen() && writeExact(file, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    ok = ok && RenameFile(temporary, fileName);
    if (!ok)
        RemoveFile(temporary);
    return ok;
}

namespace {

// WriteMemo's work on the changes of an operation, the file header as read (and to be written).
std::uint32_t writeMemo(TPendingWrites& dev, TMemoFileHeader& header, std::span<const std::byte> data,
    std::uint32_t& occupied, TMemoFreeHint* hint)
{
    occupied = 0;
    std::uint64_t fileSize = dev.DeviceSize();
    // Every piece but an appended last one lies in room the file already has, so the file grows
    // by at most n + 12 and every position and size below fits 32 bits.
    if (data.size() > U32Max || fileSize + data.size() + MemoBlockHeaderSize > U32Max)
        return 0;
    const auto n = std::uint32_t(data.size());
    std::span<const std::byte> bytes = data;

    std::uint32_t first = 0;
    std::uint64_t taken = 0;
    if (std::uint64_t(header.EndOfFile) == std::uint64_t(header.BytesInUse) + MemoFileHeaderSize) {
        // No unused room anywhere: one block at the end.
        first = std::uint32_t(fileSize);
        if (!writePiece(dev, first, { n + MemoBlockHeaderSize, n + MemoBlockHeaderSize, 0 }, bytes))
            return 0;
        taken = n + MemoBlockHeaderSize;
        fileSize += taken;
        if (hint)
            hint->From = std::uint32_t(fileSize);
    } else {
        std::uint32_t remaining = n;
        std::uint32_t previous = 0;
        do {
            const std::uint32_t need = remaining + MemoBlockHeaderSize;
            TMemoFreeBlock room;
            switch (findFree(dev, fileSize, fileSize, room, hint)) {
            case TWalk::StreamError:
                return 0;
            case TWalk::None:
                room = { std::uint32_t(fileSize), { need, 0, 0 } };
                fileSize += need;
                break;
            case TWalk::Found:
                break;
            }
            const TMemoBlockHeader& block = room.Header;
            const std::uint32_t take = std::min(need, block.Size - block.Used);
            const std::span<const std::byte> part = bytes.first(take - MemoBlockHeaderSize);
            // Each piece is written whole, its next 0, before anything points at it, so a write
            // that fails leaves no chain running into stale bytes.
            std::uint32_t piece = room.Position;
            if (block.Used != 0) {
                // Spare room at the end of a block in use becomes a block of its own; until the
                // old block is shrunk it still covers the new one.
                piece = room.Position + block.Used;
                if (!writePiece(dev, piece, { block.Size - block.Used, take, 0 }, part)
                    || !writeBlockHeader(dev, room.Position, { block.Used, block.Used, block.Next }))
                    return 0;
            } else if (!writePiece(dev, piece, { block.Size, take, 0 }, part)) {
                return 0;
            }
            if (previous != 0) {
                if (!writeU32At(dev, std::uint64_t(previous) + 8, piece))
                    return 0;
            } else {
                first = piece;
            }
            bytes = bytes.subspan(part.size());
            remaining -= std::uint32_t(part.size());
            taken += take;
            previous = piece;
        } while (remaining > 0);
    }
    header.BytesInUse = saturatingAdd(header.BytesInUse, taken);
    header.MemoCount = saturatingAdd(header.MemoCount, 1);
    header.EndOfFile = std::uint32_t(fileSize);
    occupied = std::uint32_t(taken);
    return first;
}

// FreeMemo's work likewise; false on a stream error. freed tells whether a block was freed.
bool freeMemo(TPendingWrites& dev, TMemoFileHeader& header, std::uint32_t first, TMemoFreeHint* hint, bool& freed)
{
    const std::uint64_t fileSize = dev.DeviceSize();
    freed = false;
    std::uint64_t position = first;
    for (std::uint64_t blocks = 0; blocks < fileSize / MemoBlockHeaderSize && validPosition(position, fileSize);
         ++blocks) {
        TMemoBlockHeader block;
        if (!readBlockHeader(dev, position, block))
            return false;
        // A free block is never part of a live chain: it is reached only through a loop or a
        // stale reference, and its next may by now lead into other memos.
        if (!validBlock(block, position, fileSize) || block.Used == 0)
            break;
        header.BytesInUse = saturatingSub(header.BytesInUse, block.Used);
        if (!writeU32At(dev, position + 4, 0))
            return false;
        freed = true;
        if (hint && position < hint->From && qualifies({ block.Size, 0, 0 }))
            hint->From = std::uint32_t(position);
        if (block.Next == 0)
            break;
        position = block.Next;
    }
    if (freed)
        header.MemoCount = saturatingSub(header.MemoCount, 1);
    return true;
}

} // namespace

std::uint32_t WriteMemo(QIODevice& dev, std::span<const std::byte> data, std::uint32_t& occupied, TMemoFreeHint* hint)
{
    return RewriteMemo(dev, 0, data, occupied, hint);
}

bool FreeMemo(QIODevice& dev, std::uint32_t first, TMemoFreeHint* hint)
{
    if (first == 0)
        return true;
    if (!writable(dev))
        return false;
    TPendingWrites changes(dev);
    TMemoFileHeader header;
    if (!readFileHeader(changes, header))
        return false;
    bool freed = false;
    if (!freeMemo(changes, header, first, hint, freed) || (freed && !writeFileHeader(changes, header)))
        return false;
    return changes.Flush() && flushDevice(dev);
}

std::uint32_t RewriteMemo(QIODevice& dev, std::uint32_t oldFirst, std::span<const std::byte> data,
    std::uint32_t& occupied, TMemoFreeHint* hint)
{
    occupied = 0;
    if (!writable(dev))
        return 0;
    // The old chain is freed and the new memo written in one set of changes, the header once.
    TPendingWrites changes(dev);
    TMemoFileHeader header;
    bool freed = false;
    if (!readFileHeader(changes, header) || (oldFirst != 0 && !freeMemo(changes, header, oldFirst, hint, freed)))
        return 0;
    std::uint32_t taken = 0;
    const std::uint32_t first = writeMemo(changes, header, data, taken, hint);
    if (first == 0 || !writeFileHeader(changes, header) || !changes.Flush() || !flushDevice(dev))
        return 0;
    occupied = taken;
    return first;
}

Result<std::uint32_t> ReadMemo(QIODevice& dev, std::uint32_t first, std::uint32_t mfSize, QByteArray& buffer)
{
    if (!usable(dev)) {
        buffer.clear();
        return Result<std::uint32_t>::Fail(TReadError::Io, 0, QStringLiteral("the memo file is not open for reading"));
    }
    const std::uint64_t fileSize = deviceSize(dev);
    // Resizing keeps the buffer's capacity, so a caller reading memo after memo allocates once.
    buffer.resize(qsizetype(readLimit(fileSize, mfSize)));
    char* out = buffer.data();
    TError error;
    const auto length = walkMemo(dev, fileSize, first, mfSize, &error,
        [&](std::uint64_t offset, std::uint32_t n) { return readExact(dev, out + offset, n); });
    if (!length) {
        buffer.clear();
        return error;
    }
    buffer.resize(qsizetype(*length));
    return *length;
}

Result<std::uint32_t> CopyMemoToStream(QIODevice& dev, std::uint32_t first, std::uint32_t mfSize, QIODevice& dest)
{
    if (!usable(dev))
        return Result<std::uint32_t>::Fail(TReadError::Io, 0, QStringLiteral("the memo file is not open for reading"));
    if (!dest.isOpen() || !dest.isWritable())
        return Result<std::uint32_t>::Fail(TReadError::Io, 0, QStringLiteral("the memo's target is not open for writing"));
    // The chain is walked once without copying, so that a loop found late leaves dest untouched
    // rather than holding the memo's first blocks.
    const std::uint64_t fileSize = deviceSize(dev);
    TError error;
    if (!walkMemo(dev, fileSize, first, mfSize, &error, [](std::uint64_t, std::uint32_t) { return true; }))
        return error;
    QByteArray chunk;
    bool written = true;
    const auto length = walkMemo(dev, fileSize, first, mfSize, &error, [&](std::uint64_t, std::uint32_t n) {
        while (n > 0) {
            const std::uint32_t part = std::min(n, CopyChunk);
            chunk.resize(part);
            if (!readExact(dev, chunk.data(), part))
                return false;
            if (!writeExact(dest, chunk.constData(), part))
                return written = false;
            n -= part;
        }
        return true;
    });
    if (!written)
        return Result<std::uint32_t>::Fail(TReadError::Io, 0, QStringLiteral("the memo's target cannot be written: ") + dest.errorString());
    if (!length)
        return error;
    return *length;
}

namespace {

// The header of a memo's first block when the whole memo lies in it.
std::optional<TMemoBlockHeader> soleBlock(QIODevice& dev, std::uint32_t first, std::uint32_t mfSize)
{
    if (!usable(dev))
        return std::nullopt;
    const std::uint64_t fileSize = deviceSize(dev);
    TMemoBlockHeader block;
    if (validPosition(first, fileSize) && readBlockHeader(dev, first, block) && validBlock(block, first, fileSize)
        && block.Used >= mfSize && block.Next == 0)
        return block;
    return std::nullopt;
}

} // namespace

bool MemoIsContiguous(QIODevice& dev, std::uint32_t first, std::uint32_t mfSize)
{
    return soleBlock(dev, first, mfSize).has_value();
}

std::uint32_t ContiguousMemoLength(QIODevice& dev, std::uint32_t first, std::uint32_t mfSize)
{
    // mfSize counts the block header too; the data never passes it, as ReadMemo reads it. A
    // damaged size too small for the header holds no data.
    const auto block = soleBlock(dev, first, mfSize);
    if (!block || mfSize <= MemoBlockHeaderSize)
        return 0;
    return std::min(block->Used, mfSize) - MemoBlockHeaderSize;
}

std::uint32_t MemoDataPosition(std::uint32_t first)
{
    return first > U32Max - MemoBlockHeaderSize ? 0 : first + MemoBlockHeaderSize;
}

std::optional<TMemoFreeBlock> FindFreeBlock(QIODevice& dev)
{
    if (!usable(dev))
        return std::nullopt;
    TPendingWrites reader(dev);
    TMemoFileHeader header;
    if (!readFileHeader(reader, header))
        return std::nullopt;
    TMemoFreeBlock found;
    if (findFree(dev, header.EndOfFile, deviceSize(dev), found) != TWalk::Found)
        return std::nullopt;
    return found;
}
