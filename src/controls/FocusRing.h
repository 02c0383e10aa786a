#pragma once
// The ring a control of the kit draws inside its edge while it holds a focus that came by the
// keyboard or from code, so a keyboard user sees where the keys go: a deep navy band with a white
// inner line, one of which stands out on the light faces, the dark panels and the blue selection.

#include <QRectF>

#include <cstdint>

class QPainter;
class TControl;

namespace focusring {

// Alpha colours (0xAARRGGBB) of the band and of its inner line.
inline constexpr std::uint32_t BandColor = 0xFF0B2A5B;
inline constexpr std::uint32_t InnerColor = 0xFFFFFFFF;
inline constexpr float BandWidth = 2;

// The control has the focus and shows it (TControl::FocusVisible).
bool Shows(const TControl& control);
// Draws the ring inside rect (logical units), its corners rounded by radius; at full opacity,
// whatever the painter's.
void Draw(QPainter& painter, const QRectF& rect, float radius = 3);
// Draws the ring round control's whole face when it shows the focus.
void DrawIfShown(QPainter& painter, const TControl& control, float radius = 3);

} // namespace focusring
