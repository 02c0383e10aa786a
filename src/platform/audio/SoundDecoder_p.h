#pragma once
// The two decoders behind OpenSoundDecoder.

#include "platform/audio/SoundDecoder.h"

std::unique_ptr<TSoundDecoder> OpenSndFileDecoder(std::unique_ptr<TSoundSource> source, QString* error);
std::unique_ptr<TSoundDecoder> OpenMpg123Decoder(std::unique_ptr<TSoundSource> source, QString* error);
