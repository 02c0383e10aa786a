#pragma once
// A caption in format text (the "~" markup: bold, coloured and highlighted words) drawn into an
// own drawing surface whenever it changes and stretched onto the control when it paints.

#include "controls/FormatCaption.h"

#include <QSizeF>

class TFxLabel : public TFormatCaptionControl {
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

    bool TextStored() const { return !Text().isEmpty(); }
    // 0.1 ... 1 (values outside are clamped). Below 1 the surface is that much wider than the
    // control, so the text comes out narrower when the surface is stretched back onto it.
    float TextScale() const { return FTextScale; }
    void SetTextScale(float Value);
    // Pixels of the surface per unit of the control: the drawing surface's default unless set.
    float SurfaceScale() const;
    void SetSurfaceScale(float Value);

    // The widest line and the height of all lines of the text laid out in the control's width,
    // logical units; (0, 0) for an empty text.
    QSizeF GetTextSize();

    // Off for a label set afresh for each drawing, as the labels of a picture's stamp are: its
    // text is drawn straight onto the painter at each paint, with no surface drawn in between.
    bool KeepSurface() const { return FKeepSurface; }
    void SetKeepSurface(bool Value);

protected:
    void Resize() override;
    void Render() override;
    void Paint(QPainter& painter) override;

private:
    void SizeSurface();
    void DrawSurface();

    float FTextScale { 1.0f };
    bool FLoading { false };
    bool FKeepSurface { true };
};
