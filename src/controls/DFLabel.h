#pragma once
// A plain-text label drawn in a bitmap font from the global font manager, straight onto the
// control; without such a font it draws with the platform's text layout.

#include "imaging/WrappedText.h"
#include "platform/ui/Control.h"

#include <QFont>
#include <QString>

#include <cstdint>

class TDibFont;

// Pixels per unit of a label's text: a screen scale above 1 gets twice the pixels, as bitmap fonts
// come in whole sizes and a 2x face drawn at half scale stays sharp on any high-density screen.
float LabelScale();

class TDFLabel : public TControl {
public:
    // 120 x 20, not focusable, not hit-tested, black text, word wrap, Leading / Center. The bitmap
    // font is asked for once the font changes or Loaded runs.
    explicit TDFLabel(QWidget* parent = nullptr);
    ~TDFLabel() override;

    // A form reader calls it once everything is read: the bitmap font is requested.
    void Loaded();

    // The write copies the font's settings (family, size in points, bold, italic) and asks the
    // manager for the matching bitmap font.
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    // Stored RGB colour (0x00BBGGRR).
    std::uint32_t FontColor() const { return FTextColor; }
    void SetFontColor(std::uint32_t Value);
    QString Text() const { return FText; }
    void SetText(const QString& Value);
    // The caption is stored in a form only when it is not empty.
    bool TextStored() const { return !FText.isEmpty(); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TTextAlign TextAlign() const { return FHAlign; }
    void SetTextAlign(TTextAlign Value);
    TTextAlign VertTextAlign() const { return FVAlign; }
    void SetVertTextAlign(TTextAlign Value);

    // The bitmap font in use, null when the manager has none for the font.
    TDibFont* DibFont() const { return FDibFont; }
    // 1, or 2 on a screen whose scale is above 1: the bitmap font is built at this many times the
    // point size and drawn back at the control's size.
    float Scale() const { return FScale; }

protected:
    void Paint(QPainter& painter) override;

private:
    void FontChanged();
    void ReleaseDibFont();
    void PaintWithLayout(QPainter& painter);

    float FScale { 1.0f };
    QFont FFont;
    TDibFont* FDibFont { nullptr };
    QString FText;
    std::uint32_t FTextColor { 0 };
    bool FWordWrap { true };
    TTextAlign FHAlign { TTextAlign::Leading };
    TTextAlign FVAlign { TTextAlign::Center };
};
