#pragma once
// Small makers shared by the main window and its frames: panels without outline, labels in the
// program's families and format labels (the buttons are the theme's).

#include "controls/FormParts.h"
#include "controls/Theme.h"

class TFxLabel;

// A panel filled with an ARGB colour and no outline.
TAdvPanel* NewShellPanel(QWidget* parent, std::uint32_t fill);

// A label in a Windows family (mapped to its free family) at a pixel size.
QLabel* NewShellLabel(QWidget* parent, const QString& text, const char16_t* family, int pixels, QColor colour,
    bool bold = false);

// A label of format text (the "~" markup) in a Windows family at a pixel size; colours are
// stored 0x00BBGGRR values.
TFxLabel* NewFormatLabel(QWidget* parent, const QString& text, const char16_t* family, int pixels,
    std::uint32_t colour);
