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

Result<std::unique_ptr<TODFFilter>> TODFFilter::Open(const QString& path)
{
    auto stream = std::make_unique<TFileStream>(path, EFileOpen::Read, EFileShare::DenyNone);
    if (!stream->isOpen())
        return Result<std::unique_ptr<TODFFilter>>::Fail(TReadError::Io, 0, path + QStringLiteral(": the filter cannot be opened"));
    auto filter = Open(std::move(stream));
    if (!filter)
        return Result<std::unique_ptr<TODFFilter>>::Fail(filter.error().Code, filter.error().Offset,
            path + QStringLiteral(": ") + filter.error().Text);
    return filter;
}

Result<std::unique_ptr<TODFFilter>> TODFFilter::Open(std::unique_ptr<QIODevice> stream)
{
    using R = Result<std::unique_ptr<TODFFilter>>;
    // Entries are read by position, so a stream that cannot seek is no filter.
    if (!stream || !stream->isReadable())
        return R::Fail(TReadError::Io, 0, QStringLiteral("the filter's stream cannot be read"));
    if (stream->isSequential() || !stream->seek(0))
        return R::Fail(TReadError::Refused, 0, QStringLiteral("the filter's stream cannot seek"));
    const QByteArray bytes = stream->read(HeaderSize);
    if (bytes.size() != HeaderSize)
        return R::Fail(TReadError::Truncated, bytes.size(), QStringLiteral("the filter's header is cut short"));
    std::unique_ptr<TODFFilter> filter(new TODFFilter);
    TByteReader reader(bytes);
    filter->FHeader.ftiID = reader.u16();
    filter->FHeader.ftiQuantity = reader.u32();
    if (filter->FHeader.ftiID != FilterID)
        return R::Fail(TReadError::BadMagic, 0, QStringLiteral("not a filter: its id is %1").arg(filter->FHeader.ftiID, 4, 16, QLatin1Char('0')));
    // 64-bit arithmetic: a quantity near 2^32 cannot wrap the expected length.
    const qint64 expected = HeaderSize + qint64(filter->FHeader.ftiQuantity) * EntrySize;
    if (stream->size() != expected)
        return R::Fail(TReadError::Inconsistent, 2, QStringLiteral("the filter counts %1 entries in %2 bytes, not %3")
            .arg(filter->FHeader.ftiQuantity).arg(stream->size()).arg(expected));
    filter->FHandle = std::move(stream);
    filter->FUsable = true;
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
