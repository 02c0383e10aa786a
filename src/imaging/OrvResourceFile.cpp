#include "imaging/OrvResourceFile.h"

#include "imaging/BitmapCodecs.h"

// Resource pack layout (little-endian, packed):
//
//   offset  size        field
//   0       4           ID: 44470, or 44469 for the old version
//   4       2           StructSize: 9012
//   6       4           FileSize: the whole file's length
//   10      2           ResourceCount: items in use, 0 ... 1000
//   12      1000 x 9    item table; entry k (k = 1 ... 1000) at 12 + (k - 1) x 9:
//                         0  4  Position: file offset of the item's data
//                         4  4  Size: length of the item's data (data items: name included)
//                         8  1  Style: 0 or 1 = DEX image, any other value = data item
//   9012    ...         item data
//
// Item data at Position:
//   image (kinds 0, 1)  DEX data in its stream form; in a current pack then 1 skipped byte and
//                       the nine-patch margins as i32 left, top, right, bottom
//   data (other kinds)  41-byte name (8-bit, zero-terminated), then Size - 41 bytes of content

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "foundation/StreamOps.h"
#include "imaging/DibObject.h"
#include "platform/FileStream.h"

#include <QBuffer>
#include <QImageReader>

namespace {

bool ReadHeaderFrom(QIODevice& f, TResourceFileHeader& header)
{
    std::array<char, kResourceHeaderSize> bytes {};
    if (!f.seek(0) || !ReadExact(f, bytes.data(), qint64(bytes.size())))
        return false;
    auto parsed = ReadResourceFileHeader(std::as_bytes(std::span(bytes)));
    if (!parsed)
        return false;
    header = std::move(parsed).value();
    return true;
}

} // namespace

Result<TResourceFileHeader> ReadResourceFileHeader(std::span<const std::byte> data)
{
    using R = Result<TResourceFileHeader>;
    TByteReader r(data);
    TResourceFileHeader h;
    h.ID = r.u32();
    if (r.failed())
        return R::Fail(TReadError::Truncated, 0, QStringLiteral("shorter than a pack ID"));
    if (h.ID != kResourceFileID && h.ID != kResourceFileOldID)
        return R::Fail(TReadError::BadMagic, 0, QStringLiteral("not a resource pack"));
    h.StructSize = r.u16();
    h.FileSize = r.u32();
    h.ResourceCount = r.u16();
    for (TResourceInfo& e : h.Resources) {
        e.Position = r.u32();
        e.Size = r.u32();
        e.Style = r.u8();
    }
    if (r.failed())
        return R::Fail(TReadError::Truncated, std::int64_t(r.size()), QStringLiteral("header cut short"));
    // The table has room for 1000 entries; a larger count would reach past it.
    if (h.ResourceCount > kResourceMaxCount)
        return R::Fail(TReadError::BadHeader, 10, QStringLiteral("more than 1000 items"));
    return h;
}

void WriteResourceFileHeader(TByteWriter& w, const TResourceFileHeader& header)
{
    w.u32(header.ID);
    w.u16(header.StructSize);
    w.u32(header.FileSize);
    w.u16(header.ResourceCount);
    for (const TResourceInfo& e : header.Resources) {
        w.u32(e.Position);
        w.u32(e.Size);
        w.u8(e.Style);
    }
}

TOrvResourceFile::TOrvResourceFile(const QString& AFile)
{
    auto file = std::make_unique<TFileStream>(AFile, EFileOpen::Read, EFileShare::DenyNone);
    if (!file->isOpen())
        return;
    // A pack holds at least one byte of item data behind its header.
    if (file->size() <= kResourceHeaderSize)
        return;
    TResourceFileHeader header;
    if (!ReadHeaderFrom(*file, header) || header.FileSize != file->size())
        return;
    FHeader = header;
    FOldVersion = header.ID == kResourceFileOldID;
    FFile = std::move(file);
}

TOrvResourceFile::~TOrvResourceFile() = default;

bool TOrvResourceFile::IsValidResourceFile(const QString& AFile)
{
    TFileStream file(AFile, EFileOpen::Read, EFileShare::DenyNone);
    if (!file.isOpen())
        return false;
    TResourceFileHeader header;
    return ReadHeaderFrom(file, header) && header.FileSize == file.size()
        && header.StructSize == kResourceHeaderSize;
}

TResourceInfo TOrvResourceFile::GetResources(int Index) const
{
    if (!IsValid() || Index < 1 || Index > kResourceMaxCount)
        return {};
    return FHeader.Resources[std::size_t(Index - 1)];
}

std::unique_ptr<TDibObject> TOrvResourceFile::GetDibObject(int ID)
{
    if (!InRange(ID))
        return nullptr;
    const TResourceInfo& e = FHeader.Resources[std::size_t(ID - 1)];
    if (!e.IsImage() || e.Position >= FHeader.FileSize || !FFile->seek(e.Position))
        return nullptr;
    auto dib = std::make_unique<TDibObject>(false);
    // A pack holds many pictures of which a screen shows a few at a time: each is decoded when it
    // is first drawn or its pixels are asked for.
    if (dib->LoadFromStreamDeferred(*FFile) && !FOldVersion) {
        std::array<char, kResourceImageTrailer> trailer {};
        if (ReadExact(*FFile, trailer.data(), qint64(trailer.size()))) {
            TByteReader r(std::as_bytes(std::span(trailer)));
            r.skip(1);
            const std::int32_t left = r.i32();
            const std::int32_t top = r.i32();
            const std::int32_t right = r.i32();
            const std::int32_t bottom = r.i32();
            dib->SetCapInsets(QMargins(left, top, right, bottom));
        }
    }
    return dib;
}

QImage TOrvResourceFile::GetBitmap(int ID)
{
    const std::unique_ptr<TDibObject> dib = GetDibObject(ID);
    if (!dib || !dib->Image())
        return QImage();
    // A shallow copy: the pixels stay alive after the object frees its bitmap.
    return *dib->Image();
}

QByteArray TOrvResourceFile::GetResourceData(int ID, QString& AName, std::uint32_t* ADataSize)
{
    if (ADataSize)
        *ADataSize = 0;
    if (!InRange(ID))
        return QByteArray();
    const TResourceInfo& e = FHeader.Resources[std::size_t(ID - 1)];
    // Checked against the file before anything of that size is made.
    if (e.Size <= kResourceNameSize || e.Position > FHeader.FileSize || e.Size > FHeader.FileSize - e.Position)
        return QByteArray();
    std::array<std::uint8_t, kResourceNameSize> name {};
    QByteArray data(qsizetype(e.Size - kResourceNameSize), '\0');
    if (!FFile->seek(e.Position) || !ReadExact(*FFile, reinterpret_cast<char*>(name.data()), qint64(name.size()))
        || !ReadExact(*FFile, data.data(), data.size()))
        return QByteArray();
    AName = AnsiArrayToString(std::span<const std::uint8_t>(name));
    if (ADataSize)
        *ADataSize = std::uint32_t(data.size());
    return data;
}

QIODevice* TOrvResourceFile::GetResourceDataStream(int ID)
{
    if (!InRange(ID))
        return nullptr;
    const std::uint64_t content = std::uint64_t(FHeader.Resources[std::size_t(ID - 1)].Position) + kResourceNameSize;
    if (content > FHeader.FileSize || !FFile->seek(qint64(content)))
        return nullptr;
    return FFile.get();
}

QImage BitmapFromBuffer(std::span<const std::byte> buffer)
{
    QImage image = DecodeImageData(buffer);
    if (!image.isNull())
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}
