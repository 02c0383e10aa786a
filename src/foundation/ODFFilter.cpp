#include "foundation/ODFFilter.h"

#include "foundation/ByteStream.h"
#include "platform/FileStream.h"

#include <QBuffer>

// Filter file (and memory stream), little-endian:
//
//   offset  size              field
//   0       2                 ftiID        0xDCBF
//   2       4                 ftiQuantity  number of entries
//   6       4 * ftiQuantity   entries      u32 positions, in the order written
//
// A file is usable only when its length is exactly 6 + 4 * ftiQuantity.

namespace {

constexpr qint64 HeaderSize = 6;
constexpr qint64 EntrySize = 4;

qint64 EntryOffset(std::uint32_t i)
{
    return HeaderSize + qint64(i - 1) * EntrySize;
}

} // namespace

std::unique_ptr<TODFFilter> TODFFilter::Create(const QString& path)
{
    auto stream = std::make_unique<TFileStream>(path, EFileOpen::Create, EFileShare::DenyNone);
    if (!stream->isOpen())
        stream.reset();
    return Begin(std::move(stream));
}

std::unique_ptr<TODFFilter> TODFFilter::CreateMemory()
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::ReadWrite);
    return Begin(std::move(buffer));
}

std::unique_ptr<TODFFilter> TODFFilter::Begin(std::unique_ptr<QIODevice> stream)
{
    std::unique_ptr<TODFFilter> filter(new TODFFilter);
    filter->FWriting = true;
    filter->FHeader.ftiID = FilterID;
    filter->FHandle = std::move(stream);
    // A header that cannot be written leaves a stream no one could open again.
    filter->FUsable = filter->FHandle && filter->WriteHeader();
    return filter;
}

std::unique_ptr<TODFFilter> TODFFilter::Open(const QString& path)
{
    auto stream = std::make_unique<TFileStream>(path, EFileOpen::Read, EFileShare::DenyNone);
    if (!stream->isOpen())
        stream.reset();
    return Open(std::move(stream));
}

std::unique_ptr<TODFFilter> TODFFilter::Open(std::unique_ptr<QIODevice> stream)
{
    std::unique_ptr<TODFFilter> filter(new TODFFilter);
    // Entries are read by position, so a stream that cannot seek is no filter.
    if (!stream || !stream->isReadable() || stream->isSequential())
        return filter;
    filter->FHandle = std::move(stream);
    QIODevice& handle = *filter->FHandle;

    if (!handle.seek(0))
        return filter;
    const QByteArray bytes = handle.read(HeaderSize);
    if (bytes.size() != HeaderSize)
        return filter;
    TByteReader reader(bytes);
    filter->FHeader.ftiID = reader.u16();
    filter->FHeader.ftiQuantity = reader.u32();

    // 64-bit arithmetic: a quantity near 2^32 cannot wrap the expected length.
    const qint64 expected = HeaderSize + qint64(filter->FHeader.ftiQuantity) * EntrySize;
    filter->FUsable = filter->FHeader.ftiID == FilterID && handle.size() == expected;
    return filter;
}

TODFFilter::~TODFFilter()
{
    if (FWriting)
        Finish();
}

void TODFFilter::Write(std::uint32_t position)
{
    if (!FUsable || !FWriting || FCount == UINT32_MAX)
        return;
    // The stream ends after the last written entry; placing the entry by Count rather than by
    // the stream's size lets a failed write be overwritten instead of leaving the entries
    // out of step.
    std::uint8_t bytes[EntrySize];
    StoreU32(bytes, position);
    if (FHandle->seek(EntryOffset(FCount + 1))
        && FHandle->write(reinterpret_cast<const char*>(bytes), EntrySize) == EntrySize)
        ++FCount;
}

void TODFFilter::Finish()
{
    if (!FWriting)
        return;
    FHeader.ftiQuantity = FCount;
    if (FHandle)
        WriteHeader();
}

bool TODFFilter::WriteHeader()
{
    TByteWriter writer;
    writer.u16(FHeader.ftiID);
    writer.u32(FHeader.ftiQuantity);
    return FHandle->seek(0) && FHandle->write(writer.data()) == HeaderSize;
}

std::uint32_t TODFFilter::RecordAt(std::uint32_t i) const
{
    if (!FUsable || i == 0 || i > FHeader.ftiQuantity)
        return 0;
    std::uint8_t bytes[EntrySize];
    if (!FHandle->seek(EntryOffset(i))
        || FHandle->read(reinterpret_cast<char*>(bytes), EntrySize) != EntrySize)
        return 0;
    return LoadU32(bytes);
}
