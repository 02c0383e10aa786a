#include "imaging/ResourcePackWriter.h"

// Writes the current version of the layout that OrvResourceFile.cpp describes. Item data follow
// the header in item order; an image entry's Size is its whole data (DEX, skipped byte and
// margins), which readers do not need but dump tools show.

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "platform/SaveFile.h"


#include <array>
#include <limits>

namespace {

// Any kind above 1 is a data item; numbers never set get this kind with no data.
constexpr std::uint8_t kDataStyle = 2;

bool ValidID(int ID) { return ID >= 1 && ID <= kResourceMaxCount; }

} // namespace

bool TResourcePackWriter::SetImage(int ID, const QByteArray& dex, const QMargins& capInsets)
{
    if (!ValidID(ID) || dex.isEmpty())
        return false;
    TByteWriter w;
    w.bytes(dex);
    w.u8(0);
    w.i32(capInsets.left());
    w.i32(capInsets.top());
    w.i32(capInsets.right());
    w.i32(capInsets.bottom());
    FItems[ID] = TItem { 0, w.take() };
    return true;
}

bool TResourcePackWriter::SetImage(int ID, const TDibObject& dib, std::uint16_t Quality)
{
    return SetImage(ID, dib.SaveDexToBytes(Quality), dib.CapInsets());
}

bool TResourcePackWriter::SetData(int ID, const QString& name, const QByteArray& content)
{
    if (!ValidID(ID))
        return false;
    std::array<std::uint8_t, kResourceNameSize> field {};
    StringToAnsiArray(name, field, kResourceNameSize - 1);
    TByteWriter w;
    w.bytes(field.data(), field.size());
    w.bytes(content);
    FItems[ID] = TItem { kDataStyle, w.take() };
    return true;
}

QByteArray TResourcePackWriter::Build() const
{
    TResourceFileHeader header;
    header.ID = kResourceFileID;
    header.StructSize = kResourceHeaderSize;
    header.ResourceCount = std::uint16_t(Count());
    for (TResourceInfo& e : header.Resources)
        e.Style = kDataStyle;
    std::uint64_t position = kResourceHeaderSize;
    for (const auto& [id, item] : FItems) {
        TResourceInfo& e = header.Resources[std::size_t(id - 1)];
        e.Position = std::uint32_t(position);
        e.Size = std::uint32_t(item.Bytes.size());
        e.Style = item.Style;
        position += std::uint64_t(item.Bytes.size());
        if (position > std::numeric_limits<std::uint32_t>::max())
            return QByteArray();
    }
    header.FileSize = std::uint32_t(position);

    TByteWriter w;
    WriteResourceFileHeader(w, header);
    for (const auto& [id, item] : FItems)
        w.bytes(item.Bytes);
    return w.ok() ? w.take() : QByteArray();
}

Result<void> TResourcePackWriter::SaveToFile(const QString& path) const
{
    const QByteArray pack = Build();
    if (pack.isEmpty())
        return Result<void>::Fail(TReadError::Refused, 0, QStringLiteral("the pack is larger than 4 GB"));
    if (const Result<void> saved = SaveWholeFile(path, pack); !saved)
        return Result<void>::Fail(TReadError::Io, 0, QStringLiteral("cannot write %1: %2").arg(path, saved.error().Text));
    return {};
}
