/*
 * Makes panels and labels for the shell: two makers pass their arguments on to the shared form
 * makers, the third sets up a TFxLabel itself.
 */
#include "shell/ShellParts.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FontMapping.h"

#include <QLabel>

TAdvPanel* NewShellPanel(QWidget* parent, std::uint32_t fill)
{
    return NewFlatPanel(parent, fill);
}

QLabel* NewShellLabel(QWidget* parent, const QString& text, const char16_t* family, int pixels, QColor colour, bool bold)
{
    return NewFormLabel(parent, text, QStringView(family), pixels, colour, bold);
}

TFxLabel* NewFormatLabel(QWidget* parent, const QString& text, const char16_t* family, int pixels, std::uint32_t colour)
{
    auto* label = new TFxLabel(parent);
    QFont font(MapFontFamily(QStringView(family)));
    // Set in pixels, not points, so the size does not depend on the screen's dots per inch.
    font.setPixelSize(pixels);
    label->SetFont(font);
    label->SetFontColor(colour);
    label->SetText(text);
    return label;
}
