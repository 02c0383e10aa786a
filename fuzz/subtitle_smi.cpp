// An SMI file: the syncs of its body, each with the line after it; a text without an end gets one.
// Any bytes: every mark or none, any line ends, tags and braces never closed.
#include "SubtitleFuzz.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QString text = ReadSubtitleBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    fuzz::Check(text.size() <= qsizetype(size));
    TMovieSubtitleManager m;
    m.ImportSMIText(text);
    CheckSubtitles(m, LineCount(text));
    return 0;
}
