// The data text of a property animator: whatever it reads must write a text that reads back to
// itself.
#include "scene/model/AniModel.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 14)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TDGAnimator a(nullptr, text);
    const QString written = a.GetDataString();
    TDGAnimator b(nullptr, written);
    if (b.GetDataString() != written)
        std::abort();
    a.Model().Start();
    for (int i = 0; i < 30; ++i)
        a.Model().ProcessTick(0, 1);
    return 0;
}
