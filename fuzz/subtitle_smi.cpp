// An SMI file: the syncs of its body, each with the line after it; a text without an end gets one.
// Any bytes: every mark or none, any line ends, tags and braces never closed.
#include "SubtitleFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Most bytes hold no cue; the harness checks whatever was read.
    return FuzzSubtitleBytes(data, size, [](TMovieSubtitleManager& m, const QString& text) { (void)m.ImportSMIText(text); });
}
