/*
 * Keeps a sound as an icon plus the bytes in Handle, which come from the host for a linked record
 * and from the caller otherwise. The public constructor, CreateFrom and CopyAs all go through the
 * private constructor, which fixes style and icon size before Handle is filled. A click sets
 * IsOpen, and that flag picks the picture half drawn and lets Action count steps and redraw.
 */
#include "richtext/engine/SoundObject.h"

#include "foundation/ByteStream.h"
#include "platform/ui/Screen.h"
#include "richtext/engine/EditorInfo.h"

#include <QImage>
#include <QPainter>

namespace {

// Icon sides in unscaled units; DrawObject multiplies by Scale() when painting.
constexpr std::uint16_t kIconSize = 28;
constexpr std::uint16_t kTouchIconSize = 36;
// The icon stands this far below the base line.
constexpr int kBelowBaseline = 4;

QByteArray CopyOf(std::span<const std::byte> data)
{
    return QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
}

// The speaker picture built into the program: two square frames side by side, waiting and
// playing.
const QImage& Speaker()
{
    // Loaded on the first call and shared by all sound objects afterwards.
    static const QImage picture(QStringLiteral(":/editor/dexSpeaker.png"));
    return picture;
}

} // namespace

TSoundObject::TSoundObject(TEditorInfo* AInfo, const TObjectInfo& AStored)
    : TObjectItem(AInfo, AStored)
{
    // Overrides whatever style and size the stored record carried.
    Info.oiStyle = osSound;
    SetIconSize();
}

TSoundObject::TSoundObject(TEditorInfo* AInfo, std::uint8_t AID, const TObjectInfo& ARec, std::span<const std::byte> AData)
    : TSoundObject(AInfo, ARec)
{
    // The id is set before the host is asked for linked data, so the request carries the new id.
    Info.oiID = AID;
    if (Info.oiLink)
        Handle = AInfo ? AInfo->ObjectGetData(Info) : QByteArray();
    else
        Handle = CopyOf(AData);
    Info.oiSize = std::uint32_t(Handle.size());
}

void TSoundObject::SetIconSize()
{
    Info.oiWidth = IsTouchPlatform() ? kTouchIconSize : kIconSize;
    Info.oiHeight = Info.oiWidth;
    KeepNaturalSize();
}

Result<std::unique_ptr<TObjectItem>> TSoundObject::CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
    std::span<const std::byte> AData)
{
    auto obj = std::unique_ptr<TSoundObject>(new TSoundObject(AInfo, AStored));
    if (obj->Info.oiLink) {
        obj->Handle = AInfo ? AInfo->ObjectGetData(obj->Info) : QByteArray();
        obj->Info.oiSize = std::uint32_t(obj->Handle.size());
    } else {
        obj->Handle = CopyOf(AData);
    }
    return std::unique_ptr<TObjectItem>(std::move(obj));
}

std::unique_ptr<TObjectItem> TSoundObject::CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const
{
    TObjectInfo rec = Info;
    rec.oiID = AID;
    // Handle is copied below, so a linked sound is not fetched from the host again.
    rec.oiData = 0;
    auto obj = std::unique_ptr<TSoundObject>(new TSoundObject(AInfo, rec));
    obj->Handle = Handle;
    obj->Info.oiSize = std::uint32_t(Handle.size());
    return obj;
}

void TSoundObject::DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint)
{
    TObjectItem::DrawObject(ACanvas, X, Y, IsPrint);
    // An icon in the text gets Y as its base line: with a data height of 28, Y moves by 4 - 28 =
    // -24. A floated one uses Y as its top.
    if (!Info.oiFloated)
        Y += kBelowBaseline - DataHeight();
    const float s = Scale();
    const QImage& picture = Speaker();
    if (picture.isNull())
        return;
    // Half the width is one frame: a picture 56 wide gives 28, and the playing frame starts at x =
    // 28.
    const int side = picture.width() / 2;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
    ACanvas.drawImage(QRectF(X * s, Y * s, Info.oiWidth * s, Info.oiHeight * s), picture,
        QRectF(IsOpen ? side : 0, 0, side, picture.height()));
    ACanvas.restore();
}

std::uint32_t TSoundObject::GetDataSize() const
{
    // A linked sound counts its record alone, matching WriteTo, which leaves its bytes out.
    return Info.oiLink ? std::uint32_t(TObjectInfo::Size) : std::uint32_t(TObjectInfo::Size) + Info.oiSize;
}

void TSoundObject::WriteTo(TByteWriter& w)
{
    Info.oiSize = std::uint32_t(Handle.size());
    Info.Write(w);
    if (!Info.oiLink)
        w.bytes(Handle);
}

void TSoundObject::Action(QPainter& ACanvas)
{
    if (!IsOpen)
        return;
    // Calls one and two only count; the third moves the frame on (1, 2, 3, then 1 again), redraws
    // and restarts the count.
    if (++CurrentTime < 3)
        return;
    CurrentFrame = CurrentFrame >= 3 ? 1 : CurrentFrame + 1;
    DrawObject(ACanvas, TheX, TheY, false);
    CurrentTime = 0;
}

void TSoundObject::OnClick(int X, int Y)
{
    if (!EnableActive)
        return;
    IsOpen = !IsOpen;
    Info.oiAction = IsOpen ? 1 : 0;
    CurrentTime = 0;
    CurrentFrame = 1;
    // With bytes, a click on a sound that is on turns it off above and on again here, so only
    // Reset switches it off.
    if (!Handle.isEmpty()) {
        IsOpen = true;
        Info.oiAction = 1;
        return;
    }
    TObjectItem::OnClick(X, Y);
}

void TSoundObject::Reset()
{
    IsOpen = false;
    Info.oiAction = 0;
}
