/*
 * Turns stored object records into live objects through one table that pairs a style code with the
 * reader of its kind. Reading a record parses the head, works out the record's length from it,
 * checks both against the buffer and only then hands the data to the kind's reader. Making an
 * object from a bare head runs the same reader on a zeroed block. A style the table lacks gives no
 * object.
 */
#include "richtext/engine/ObjectKinds.h"

#include "foundation/ByteStream.h"
#include "richtext/engine/CaptionObject.h"
#include "richtext/engine/DrawingObj.h"
#include "richtext/engine/EquationObj.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/SoundObject.h"
#include "richtext/engine/TextObject.h"

#include <vector>

namespace {

using TReader = Result<std::unique_ptr<TObjectItem>> (*)(TEditorInfo*, const TObjectInfo&, std::span<const std::byte>);

struct TKind {
    std::uint16_t Style;
    TReader Read;
    // The kind data an empty object of the kind is read from.
    std::size_t EmptyData;
};

const TKind kKinds[] = {
    { osPicture, &TImageObj::CreateFrom, 0 },
    { osPictureOld, &TImageObj::CreateFrom, 0 },
    { osPictureOld2, &TImageObj::CreateFrom, 0 },
    { osSound, &TSoundObject::CreateFrom, 0 },
    { osCaption, &TCaptionObject::CreateFrom, TCaptionInfo::Size },
    { osDrawing, &TDrawingObj::CreateFrom, TDrawingInfo::Size },
    { osTextBox, &TTextObject::CreateFrom, TTextObject::HeadBytes },
    { osEquation, &TFEEquationObj::CreateFrom, 0 },
};

const TKind* KindOf(std::uint16_t style)
{
    for (const TKind& kind : kKinds)
        if (kind.Style == style)
            return &kind;
    return nullptr;
}

} // namespace

bool IsKnownObjectStyle(std::uint16_t style)
{
    return KindOf(style) != nullptr;
}

std::uint64_t ObjectRecordLength(const TObjectInfo& AInfo)
{
    // oiSize is ignored here even when it is not 0, so the next record is looked for straight
    // after the head.
    if (AInfo.oiLink && (IsPictureStyle(AInfo.oiStyle) || AInfo.oiStyle == osSound))
        return TObjectInfo::Size;
    // Summed in 64 bits, so an oiSize near the 32-bit limit cannot wrap to a small length that
    // would pass the caller's bounds check.
    return std::uint64_t(TObjectInfo::Size) + AInfo.oiSize;
}

Result<TObjectRecord> ReadObjectRecord(TEditorInfo* AInfo, std::span<const std::byte> Buffer, std::size_t Index)
{
    // Index is tested first because the subtraction is unsigned: an Index past the end would wrap
    // to a huge remainder and pass.
    if (Index > Buffer.size() || Buffer.size() - Index < TObjectInfo::Size)
        return TError { TReadError::Truncated, std::int64_t(Index), QStringLiteral("An object's head runs past the data") };
    TByteReader r(Buffer.subspan(Index, TObjectInfo::Size));
    const TObjectInfo head = TObjectInfo::Read(r);
    const std::uint64_t length = ObjectRecordLength(head);
    if (length > Buffer.size() - Index)
        return TError { TReadError::Truncated, std::int64_t(Index), QStringLiteral("An object's data runs past the data") };
    TObjectRecord record;
    record.Next = Index + std::size_t(length);
    const TKind* kind = KindOf(head.oiStyle);
    if (!kind)
        return record;
    const std::span<const std::byte> data = Buffer.subspan(Index + TObjectInfo::Size, std::size_t(length) - TObjectInfo::Size);
    Result<std::unique_ptr<TObjectItem>> made = kind->Read(AInfo, head, data);
    if (!made) {
        TError e = made.error();
        // The kind's reader counts from the start of its own data. With Index 1000 and the
        // 200-byte head, its offset 8 becomes 1208 in Buffer.
        e.Offset += std::int64_t(Index + TObjectInfo::Size);
        return e;
    }
    record.Object = std::move(made).value();
    return record;
}

std::unique_ptr<TObjectItem> CreateObjectFromInfo(TEditorInfo* AInfo, const TObjectInfo& AHead)
{
    const TKind* kind = KindOf(AHead.oiStyle);
    if (!kind)
        return nullptr;
    TObjectInfo head = AHead;
    // The size is made to match the zeroed block below, since the head passed in may carry the
    // size of data that did not come with it.
    head.oiSize = std::uint32_t(kind->EmptyData);
    const std::vector<std::byte> empty(kind->EmptyData, std::byte(0));
    Result<std::unique_ptr<TObjectItem>> made = kind->Read(AInfo, head, empty);
    return made ? std::move(made).value() : nullptr;
}
