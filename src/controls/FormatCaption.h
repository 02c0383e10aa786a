#pragma once
// What the format-text label and the check box share: a caption in format text (the "~" markup)
// with its font, colours, wrapping and alignment, drawn into an own surface whenever it changes
// and stretched onto the control when it paints.

#include "imaging/WrappedText.h"
#include "platform/ui/Control.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>

class TDibCanvas;

class TFormatCaptionControl : public TControl {
public:
    ~TFormatCaptionControl() override;

    // The write copies the font's settings into the surface.
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    // Stored RGB colours (0x00BBGGRR).
    std::uint32_t FontColor() const { return FTextColor; }
    void SetFontColor(std::uint32_t Value);
    std::uint32_t MColor() const { return FMColor; }
    void SetMColor(std::uint32_t Value);
    std::uint32_t NColor() const { return FNColor; }
    void SetNColor(std::uint32_t Value);
    // Format text.
    QString Text() const { return FText; }
    void SetText(const QString& Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TTextAlign TextAlign() const { return FHAlign; }
    void SetTextAlign(TTextAlign Value);
    TTextAlign VertTextAlign() const { return FVAlign; }
    void SetVertTextAlign(TTextAlign Value);
    // A plain switch: it takes effect at the next font change or redraw.
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value) { FUseDibFont = Value; }

    // The surface the control is drawn into.
    const TDibCanvas& Surface() const { return *FDibCanvas; }

protected:
    // The caption starts black, "~M" red (14018), "~N" violet (9699518), Leading / Center, in the
    // default caption font.
    TFormatCaptionControl(QWidget* parent, bool wordWrap);

    // Stretches the surface onto the control.
    void Paint(QPainter& painter) override;

    TDibCanvas& DibCanvas() { return *FDibCanvas; }
    // Applies the switch and the font to the surface, then redraws.
    void FontChanged();
    void Redraw();
    // Draws the surface afresh.
    virtual void Render() = 0;
    // Draws the caption into r of the surface's open scene; wrapped text is first placed down r
    // by the vertical alignment.
    void DrawCaption(QRectF& r);
    // The height of AText laid out in r (with WordWrap); r takes the widest line's width.
    float MeasureCaption(QRectF& r, const QString& AText);
    // The one-line caption as it fits width: itself, or cut between codes and ended in "…".
    QString ElidedCaption(double width);

private:
    QFont FFont;
    std::uint32_t FTextColor { 0 };
    std::uint32_t FMColor { 14018 };
    std::uint32_t FNColor { 9699518 };
    QString FText;
    bool FWordWrap { true };
    TTextAlign FHAlign { TTextAlign::Leading };
    TTextAlign FVAlign { TTextAlign::Center };
    bool FUseDibFont { false };
    std::unique_ptr<TDibCanvas> FDibCanvas;
};
