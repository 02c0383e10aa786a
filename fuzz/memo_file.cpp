// Runs every memo operation over an arbitrary memo file. The first eight bytes (the identification
// text, which readers never check) give a chain position and an mfSize to follow. Whatever the
// file holds, the walks must end, reads stay inside mfSize, and a memo written into the file must
// read back as written.
#include "foundation/ByteStream.h"
#include "foundation/MemoFile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t lengthOf(const Result<std::uint32_t>& read) { return read ? *read : 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    QByteArray image(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer dev(&image);
    if (!dev.open(QIODevice::ReadWrite))
        return 0;
    const std::uint32_t first = size >= 4 ? LoadU32(data) : 0;
    const std::uint32_t mfSize = size >= 8 ? LoadU32(data + 4) : 0;

    QByteArray read;
    const auto readResult = ReadMemo(dev, first, mfSize, read);
    const std::uint32_t length = readResult ? *readResult : 0;
    if (length > mfSize || length != std::uint32_t(read.size()) || (!readResult && readResult.error().Text.isEmpty()))
        std::abort();
    QBuffer copy;
    copy.open(QIODevice::WriteOnly);
    const auto copied = CopyMemoToStream(dev, first, mfSize, copy);
    if (copied.ok() != readResult.ok() || (copied && *copied != length) || copy.data() != read)
        std::abort();
    MemoIsContiguous(dev, first, mfSize);
    if (const auto room = FindFreeBlock(dev)) {
        if (room->Position < MemoFileHeaderSize || room->Header.Size - room->Header.Used <= MemoBlockHeaderSize)
            std::abort();
    }

    const QByteArray memo = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).repeated(2).left(700);
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(memo.constData()), std::size_t(memo.size()));
    std::uint32_t occupied = 0;
    const std::uint32_t written = WriteMemo(dev, bytes, occupied);
    if (written != 0) {
        if (occupied < bytes.size() + MemoBlockHeaderSize || lengthOf(ReadMemo(dev, written, occupied, read)) != bytes.size()
            || read != memo)
            std::abort();
    }
    FreeMemo(dev, first);
    FreeMemo(dev, written);
    std::uint32_t again = 0;
    RewriteMemo(dev, first, bytes.first(bytes.size() / 3), again);
    return 0;
}
