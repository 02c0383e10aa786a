/*
 * Builds a Qt style sheet for scroll bars from one colour, so that the thumb alone is painted.
 */
#include "controls/SmallScrollBar.h"

#include "foundation/GeneralTypes.h"

#include <QColor>

QString SmallScrollBarSheet(std::uint32_t color)
{
    const QColor c = QColor::fromRgba(RGBToAlphaColor(color));
    // The thumb's opacity is fixed at 170 of 255, about two thirds; the alpha held in c is not
    // used.
    return QStringLiteral("QScrollBar { background: transparent; border: none; }"
                          "QScrollBar::handle { background: rgba(%1, %2, %3, 170); border-radius: 3px;"
                          " min-height: 24px; min-width: 24px; margin: 2px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}
