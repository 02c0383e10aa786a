// The MP3 decoder (mpg123) over arbitrary bytes. Inputs that another decoder would take by their
// signature are left to that one's target.
#include "SoundFuzz.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* other : { "RIFF", "OggS", "fLaC", "FORM" })
        if (size >= 4 && std::memcmp(data, other, 4) == 0)
            return 0;
    sound_fuzz::Decode(data, size);
    return 0;
}
