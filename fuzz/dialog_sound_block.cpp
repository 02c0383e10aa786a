// Reads arbitrary bytes as a dialogue sound block. Nothing may crash or read past the bytes; the
// header, the sound and the segments of what loads must fit in them, and it must write back to a
// block that reads the same.
#include "modules/courses/speaking/DialogSoundBlock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const Result<TDialogSoundBlock> block = ReadDialogSoundBlock(std::as_bytes(std::span(data, size)));
    if (!block)
        return 0;
    if (DialogSoundHeaderSize + std::size_t(block->Sound.size()) + block->Items.size() * TDialogSoundInfo::Size > size)
        std::abort();
    const QByteArray again = WriteDialogSoundBlock(block->Sound, block->Items);
    const Result<TDialogSoundBlock> back = ReadDialogSoundBlock(std::as_bytes(std::span(again.constData(), again.size())));
    if (!back || back->Sound != block->Sound || back->Items.size() != block->Items.size())
        std::abort();
    for (std::size_t i = 0; i < block->Items.size(); ++i) {
        std::uint8_t a[TDialogSoundInfo::Size];
        std::uint8_t b[TDialogSoundInfo::Size];
        block->Items[i].Write(a);
        back->Items[i].Write(b);
        if (std::memcmp(a, b, sizeof a) != 0)
            std::abort();
    }
    return 0;
}
