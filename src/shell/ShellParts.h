#pragma once
// Small makers shared by the main window and its frames: panels without outline, labels in the
// program's families, glyph buttons from the GUI resource file and text buttons.

#include "controls/FormParts.h"

class TFxLabel;

// A panel filled with an ARGB colour and no outline.
TAdvPanel* NewShellPanel(QWidget* parent, std::uint32_t fill);

// A label in a Windows family (mapped to its free family) at a pixel size.
QLabel* NewShellLabel(QWidget* parent, const QString& text, const char16_t* family, int pixels, QColor colour,
    bool bold = false);

// An image button whose face is item AID of the pack, stored at twice the logical size, sized to
// one of its glyphs.
TDexButton* NewGlyphButton(QWidget* parent, TOrvResourceFile& pack, int AID);

// A flat caption button: no face but a tint under the pointer and while pressed; colours are
// stored 0x00BBGGRR values.
TDexButton* NewTextButton(QWidget* parent, const QString& text, int pixels, std::uint32_t textColor, bool bold,
    std::uint32_t tint = 0xFBEEDF);

// A label of format text (the "~" markup) in a Windows family at a pixel size; colours are
// stored 0x00BBGGRR values.
TFxLabel* NewFormatLabel(QWidget* parent, const QString& text, const char16_t* family, int pixels,
    std::uint32_t colour);
