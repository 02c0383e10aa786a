/*
 * Declares one opener per decoding library; each takes over the source and yields a decoder or an
 * error.
 */
#pragma once
// The two decoders behind OpenSoundDecoder.

#include "platform/audio/SoundDecoder.h"

[[nodiscard]] Result<std::unique_ptr<TSoundDecoder>> OpenSndFileDecoder(std::unique_ptr<TSoundSource> source);
[[nodiscard]] Result<std::unique_ptr<TSoundDecoder>> OpenMpg123Decoder(std::unique_ptr<TSoundSource> source);
