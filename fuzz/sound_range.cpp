// A hot-track identifier of a pronunciation unit's picture, "label:start-end" in milliseconds.
// A range comes only from whole numbers after the first ":" joined by one "-", ends after its
// start, and reads back from the identifier written for it.
#include "FuzzEnvironment.h"

#include "modules/courses/pronunciation/PronunciationFrm.h"

#include <cstdint>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString id = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<TSoundRange> range = ParseSoundRange(id);
    if (!range)
        return 0;
    Check(range->End > range->Start);
    const qsizetype colon = id.indexOf(u':');
    Check(colon >= 0);
    const QString tail = id.mid(colon + 1);
    Check(tail.count(u'-') == 1);
    for (const QChar c : tail)
        Check((c >= u'0' && c <= u'9') || c == u'-' || c.isSpace());
    const std::optional<TSoundRange> back
        = ParseSoundRange(id.left(colon) + u':' + QString::number(range->Start) + u'-' + QString::number(range->End));
    Check(back && back->Start == range->Start && back->End == range->End);
    return 0;
}
