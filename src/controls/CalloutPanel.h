#pragma once
// A panel with a pointer on one side (a callout), which popups use to point at what they belong
// to: a rounded body filled in one colour, the pointer centred on its side, outlined when asked.

#include "platform/ui/Control.h"

#include <cstdint>

enum class TCalloutPosition : std::uint8_t { Top, Left, Bottom, Right };

class TCalloutPanel : public TControl {
public:
    explicit TCalloutPanel(QWidget* parent = nullptr);

    TCalloutPosition CalloutPosition() const { return FPosition; }
    void SetCalloutPosition(TCalloutPosition Value);
    // How far the pointer reaches out of the body, and its width at the body.
    float CalloutLength() const { return FLength; }
    float CalloutWidth() const { return FWidth; }
    // An alpha colour 0xAARRGGBB.
    std::uint32_t FillColor() const { return FFill; }
    void SetFillColor(std::uint32_t Value);
    // The outline round body and pointer, 0xAARRGGBB; a zero alpha (the default) draws none.
    std::uint32_t BorderColor() const { return FBorder; }
    void SetBorderColor(std::uint32_t Value);
    float BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(float Value);
    // The body: the panel less the pointer's side; children are placed inside it.
    QRectF BodyRect() const;

protected:
    void Paint(QPainter& painter) override;

private:
    TCalloutPosition FPosition { TCalloutPosition::Left };
    float FLength { 11 };
    float FWidth { 22 };
    float FRadius { 6 };
    std::uint32_t FFill { 0xFF485364 };
    std::uint32_t FBorder { 0 };
    float FBorderWidth { 1 };
};
