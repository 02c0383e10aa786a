// The text form of a dialogue object: what it reads writes a text that reads back the same, and
// playing its lines without a scene ends.
#include "scene/model/Dialog.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 15)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TDGObjDialog dialog;
    dialog.SetAttributesText(text);
    const QString written = dialog.GetAttributesText();
    TDGObjDialog back;
    back.SetAttributesText(written);
    if (back.GetAttributesText() != written || back.ActionCount() != dialog.ActionCount())
        std::abort();
    dialog.SetInterval(0);
    dialog.Play(0, dialog.ActionCount());
    dialog.Action(nullptr);
    if (dialog.Active())
        std::abort();
    return 0;
}
