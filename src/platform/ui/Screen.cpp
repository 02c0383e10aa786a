#include "platform/ui/Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

float GlobalScreenScale()
{
    static std::optional<float> scale;
    if (!scale) {
        const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
            ? QGuiApplication::primaryScreen()
            : nullptr;
        if (!screen)
            return 1.0f;
        scale = float(screen->devicePixelRatio());
    }
    return *scale;
}

bool IsTouchPlatform() { return false; }
