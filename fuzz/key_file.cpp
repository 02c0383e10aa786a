// Key file reader: the editor's key bindings. A file that loads must save back to a file that
// loads to the same table; a refused file leaves the bindings as they were.
#include "richtext/engine/EditorKeyboard.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    TEditorKeyboard keys;
    const TEditorKeys defaults = keys.Keys;
    if (!keys.LoadFromStream(buffer)) {
        if (keys.Keys != defaults)
            std::abort();
        return 0;
    }
    QByteArray saved = keys.SaveToData();
    if (saved.size() != qsizetype(TEditorKeyboard::FileSize))
        std::abort();
    QBuffer again(&saved);
    again.open(QIODevice::ReadOnly);
    TEditorKeyboard back;
    if (!back.LoadFromStream(again) || back.Keys != keys.Keys)
        std::abort();
    for (const TEditorKeyItem& k : keys.Keys) {
        (void)keys.DoKeyDown(k.keyShortcut, false, false, false);
        (void)TEditorKeyboard::GetEditorCommandName(k.keyRoutine);
    }
    return 0;
}
