#include "modules/courses/speaking/DialogSoundBlock.h"

#include "foundation/ByteStream.h"

#include <cstring>

// Dialogue sound block (little-endian):
//   offset      size    field
//   0           4       version, written as 0x20000 (2.0); not read
//   4           4       N: bytes of the sound, 0 for none
//   8           2       K: segment count
//   10          16      reserved, zeros
//   26          N       the sound: one whole sound file
//   26 + N      44 x K  the segments in speaking order
//
// Segment record:
//   0   2   dsiID            role number, 0 for none
//   2   26  dsiTitle         8-bit speaker name, zero-terminated
//   28  2   dsiTitleStart    30  2  dsiTitleLen
//   32  2   dsiTextStart     34  2  dsiTextLen
//   36  4   dsiSoundStart    40  4  dsiSoundEnd (milliseconds)

void TDialogSoundInfo::Read(const std::uint8_t* p)
{
    dsiID = LoadU16(p);
    std::memcpy(dsiTitle.data(), p + 2, dsiTitle.size());
    dsiTitleStart = LoadU16(p + 28);
    dsiTitleLen = LoadU16(p + 30);
    dsiTextStart = LoadU16(p + 32);
    dsiTextLen = LoadU16(p + 34);
    dsiSoundStart = LoadU32(p + 36);
    dsiSoundEnd = LoadU32(p + 40);
}

void TDialogSoundInfo::Write(std::uint8_t* p) const
{
    StoreU16(p, dsiID);
    std::memcpy(p + 2, dsiTitle.data(), dsiTitle.size());
    StoreU16(p + 28, dsiTitleStart);
    StoreU16(p + 30, dsiTitleLen);
    StoreU16(p + 32, dsiTextStart);
    StoreU16(p + 34, dsiTextLen);
    StoreU32(p + 36, dsiSoundStart);
    StoreU32(p + 40, dsiSoundEnd);
}

Result<TDialogSoundBlock> ReadDialogSoundBlock(std::span<const std::byte> data)
{
    TByteReader r(data);
    r.u32();
    const std::uint32_t soundSize = r.u32();
    const std::uint16_t count = r.u16();
    if (!r.skip(16))
        return Result<TDialogSoundBlock>::Fail(TReadError::Truncated, 0, QStringLiteral("sound block header"));
    // 64-bit sums, so that no N can wrap around the check.
    const std::uint64_t need = std::uint64_t(soundSize) + std::uint64_t(count) * TDialogSoundInfo::Size;
    if (need > r.remaining())
        return Result<TDialogSoundBlock>::Fail(TReadError::Inconsistent, 4,
            QStringLiteral("sound and segments overrun the block"));
    TDialogSoundBlock block;
    const auto sound = r.span(soundSize);
    block.Sound = QByteArray(reinterpret_cast<const char*>(sound.data()), qsizetype(sound.size()));
    block.Items.resize(count);
    for (TDialogSoundInfo& info : block.Items)
        info.Read(reinterpret_cast<const std::uint8_t*>(r.span(TDialogSoundInfo::Size).data()));
    return block;
}

QByteArray WriteDialogSoundBlock(const QByteArray& sound, std::span<const TDialogSoundInfo> items)
{
    TByteWriter w;
    w.u32(DialogSoundBlockVersion);
    w.u32(std::uint32_t(sound.size()));
    w.u16(std::uint16_t(items.size()));
    w.zeros(16);
    w.bytes(sound);
    std::uint8_t record[TDialogSoundInfo::Size];
    for (const TDialogSoundInfo& info : items) {
        info.Write(record);
        w.bytes(record, sizeof record);
    }
    return w.take();
}
