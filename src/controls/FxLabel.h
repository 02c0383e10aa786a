#pragma once
// A caption in format text (the "~" markup: bold, coloured and highlighted words) drawn into an
// own drawing surface whenever it changes and stretched onto the control when it paints.

#include "imaging/WrappedText.h"
#include "platform/ui/Control.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>

class TDibCanvas;

class TFxLabel : public TControl {
public:
    // 120 x 20, not focusable, not hit-tested; black text, "~M" red (14018), "~N" violet
    // (9699518), word wrap, Leading / Center, the platform font, TextScale 1.
    explicit TFxLabel(QWidget* parent = nullptr);
    ~TFxLabel() override;

    // A form reader brackets setting the stored properties with these: in between a resize does
    // not redraw; Loaded sizes the surface and applies the font.
    void BeginLoading() { FLoading = true; }
    void Loaded();
    bool IsLoading() const { return FLoading; }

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
    bool TextStored() const { return !FText.isEmpty(); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TTextAlign TextAlign() const { return FHAlign; }
    void SetTextAlign(TTextAlign Value);
    TTextAlign VertTextAlign() const { return FVAlign; }
    void SetVertTextAlign(TTextAlign Value);
    // A plain switch: it takes effect at the next font change or redraw.
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value) { FUseDibFont = Value; }
    // 0.1 ... 1 (values outside are clamped). Below 1 the surface is that much wider than the
    // control, so the text comes out narrower when the surface is stretched back onto it.
    float TextScale() const { return FTextScale; }
    void SetTextScale(float Value);

    // The widest line and the height of all lines of the text laid out in the control's width,
    // logical units; (0, 0) for an empty text.
    QSizeF GetTextSize();

    // The surface the caption is drawn into.
    const TDibCanvas& Surface() const { return *FDibCanvas; }

protected:
    void Paint(QPainter& painter) override;
    void Resize() override;

private:
    void FontChanged();
    void SizeSurface();
    void Redraw();
    void Render();

    QFont FFont;
    std::uint32_t FTextColor { 0 };
    std::uint32_t FMColor { 14018 };
    std::uint32_t FNColor { 9699518 };
    QString FText;
    bool FWordWrap { true };
    TTextAlign FHAlign { TTextAlign::Leading };
    TTextAlign FVAlign { TTextAlign::Center };
    bool FUseDibFont { false };
    float FTextScale { 1.0f };
    bool FLoading { false };
    std::unique_ptr<TDibCanvas> FDibCanvas;
};
