// An SRT file: groups of a number, a time line and text lines; malformed groups are skipped.
// Any bytes: every mark or none, any line ends, tags and braces never closed.
#include "SubtitleFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Most bytes hold no cue; the harness checks whatever was read.
    return FuzzSubtitleBytes(data, size, [](TMovieSubtitleManager& m, const QString& text) { (void)m.LoadSRTText(text); });
}
