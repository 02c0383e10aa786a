// The Ogg decoders (libsndfile: Vorbis and Opus) over arbitrary bytes behind the Ogg signature.
#include "SoundFuzz.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0)
        return 0;
    sound_fuzz::Decode(data, size);
    return 0;
}
