// The Ogg decoders (libsndfile: Vorbis and Opus) over arbitrary bytes behind the Ogg signature.
#include "SoundFuzz.h"

#include <cstring>

// libsndfile's Vorbis reader leaves libvorbis's stream information behind when a damaged stream
// fails to open (vorbis_info_init, never cleared on that path). That leak is the library's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0)
        return 0;
    sound_fuzz::Decode(data, size);
    return 0;
}
