#include "platform/ui/ShortcutText.h"

#include "platform/VirtualKeys.h"

#include <QKeySequence>

QString ShortcutToText(std::uint16_t shortcut)
{
    const QKeyCombination key = QtKeyFromShortcut(shortcut);
    if (key.key() == Qt::Key_unknown)
        return {};
    return QKeySequence(key).toString(QKeySequence::NativeText);
}
