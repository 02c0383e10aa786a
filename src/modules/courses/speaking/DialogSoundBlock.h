#pragma once
// The dialogue sound block: the sound of one conversation and its table of spoken lines, as the
// speaking dialogue files and the conversation tables store it. Reader and writer.

#include "foundation/Result.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One spoken line, 44 bytes in the block.
struct TDialogSoundInfo {
    std::uint16_t dsiID { 0 };                  // role number, 1-based; 0 for no role
    std::array<std::uint8_t, 26> dsiTitle {};   // speaker name, 8-bit, zero-terminated
    std::uint16_t dsiTitleStart { 0 };          // the whole line in the document
    std::uint16_t dsiTitleLen { 0 };
    std::uint16_t dsiTextStart { 0 };           // the spoken text without the name
    std::uint16_t dsiTextLen { 0 };
    std::uint32_t dsiSoundStart { 0 };          // milliseconds in the conversation sound
    std::uint32_t dsiSoundEnd { 0 };

    static constexpr std::size_t Size = 44;
    void Read(const std::uint8_t* p);
    void Write(std::uint8_t* p) const;
};

struct TDialogSoundBlock {
    QByteArray Sound;
    std::vector<TDialogSoundInfo> Items;
};

inline constexpr std::uint32_t DialogSoundBlockVersion = 0x20000;
inline constexpr std::size_t DialogSoundHeaderSize = 26;

// Checks every size against what the block holds: 26 + N + 44 x K must fit in it.
[[nodiscard]] Result<TDialogSoundBlock> ReadDialogSoundBlock(std::span<const std::byte> data);
QByteArray WriteDialogSoundBlock(const QByteArray& sound, std::span<const TDialogSoundInfo> items);
