#include "scene/model/SoundEntry.h"

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"
#include "scene/model/Scene.h"
#include "scene/model/SceneFileReader.h"
#include "scene/model/SoundManager.h"

namespace {

constexpr int kMaxText = 255;

} // namespace

Result<bool> TSoundEntry::LoadFromStream(TSceneFileReader& f, bool Resident)
{
    const qint64 start = f.position();
    const std::uint16_t n = f.u16();
    if (n > 0) {
        // A text longer than its field can hold is read whole and cut.
        const QByteArray raw = f.bytes(qint64(n) + 1);
        QString text;
        for (const char c : raw) {
            if (c == 0 || text.size() == kMaxText)
                break;
            text += QChar(DecodeCp1252Char(std::uint8_t(c)));
        }
        SoundStyle = 1;
        if (!text.isEmpty() && text[0].unicode() >= 1 && text[0].unicode() <= 4) {
            SoundStyle = std::uint8_t(text[0].unicode());
            text.remove(0, 1);
        }
        SoundName = text;
    }
    f.u32(); // the stored position is not used
    Size = f.u32();
    LoadWhenUsed = f.u8() != 0;
    Position = std::uint32_t(f.position());
    Buffer = QByteArray();
    if (f.failed())
        return TError { TReadError::Truncated, start, QStringLiteral("sound entry past the end of the file") };
    if (LoadWhenUsed && !Resident)
        f.skip(Size);
    else
        Buffer = f.bytes(Size);
    if (f.failed())
        return TError { TReadError::Truncated, start, QStringLiteral("sound of %1 bytes past the end of the file").arg(Size) };
    if (Resident) {
        Position = 0;
        LoadWhenUsed = false;
    }
    return true;
}

void TSoundEntry::SaveToStream(TByteWriter& f)
{
    if (Buffer.isNull())
        Reload();
    const std::uint8_t style = SoundStyle >= 1 && SoundStyle <= 4 ? SoundStyle : 1;
    const QString text = (QChar(style) + SoundName).left(kMaxText);
    f.u16(std::uint16_t(text.size()));
    if (!text.isEmpty()) {
        f.bytes(EncodeCp1252(text));
        f.u8(0);
    }
    // A sound whose bytes could not be had is written empty, so the record stays whole.
    Size = std::uint32_t(Buffer.size());
    // The position is where the data begins in the file being written.
    Position = std::uint32_t(f.position() + 9);
    f.u32(Position);
    f.u32(Size);
    f.u8(LoadWhenUsed ? 1 : 0);
    f.bytes(Buffer);
}

void TSoundEntry::Reload()
{
    if (Position == 0 || !Buffer.isNull() || !FParent)
        return;
    QIODevice* file = FParent->GetFileHandle();
    if (!file || !file->seek(Position))
        return;
    TSceneFileReader reader(*file);
    if (Size > 0)
        Buffer = reader.bytes(Size);
}

void TSoundEntry::Play(TDGObjBase* AObj, std::int32_t ID, bool Loop)
{
    if (Buffer.isNull())
        Reload();
    if (Buffer.isNull() || !FParent)
        return;
    TBassSoundItem* item = FParent->SoundManager().Play(Buffer, AObj, std::uint32_t(ID), Loop);
    // A volume asked for while the play was queued reaches that play, and no later one.
    if (item && VolumeSet)
        item->SetVolume(int(Volume));
    VolumeSet = false;
    if (LoadWhenUsed)
        Remove();
}

void TSoundEntry::Stop()
{
    if (FParent)
        FParent->SoundManager().StopAll();
    if (LoadWhenUsed)
        Remove();
}
