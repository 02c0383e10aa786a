#pragma once
// Coverage masks of platform-font glyphs as Qt's raster engine draws them, one for each sub-pixel
// place it tells apart, so that text is blended straight into a bitmap with the pixels that
// QPainter::drawGlyphRun gives there, without the painter's cost for every glyph.

#include "imaging/DirectTarget.h"

#include <QPainter>
#include <QPointF>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TGlyphMasks {
public:
    // The masks of a font drawn with those render hints, kept for later calls; null where its
    // glyphs are not plain coverage in the pen colour (gamma-corrected blending, colour glyphs,
    // sizes drawn as outlines), so that the painter must draw them. GUI thread only.
    static TGlyphMasks* For(const QRawFont& font, QPainter::RenderHints hints);

    TGlyphMasks(const QRawFont& font, QPainter::RenderHints hints);

    // A glyph's coverage placed on a target, cut to its clip.
    struct TPlaced {
        const std::uint8_t* Coverage { nullptr };
        int Stride { 0 };
        QRect Dest;
    };

    // Where glyph g with its pen position at p (device pixels of an untranslated target) lands;
    // an empty Dest draws nothing. False when the glyph cannot be drawn so: the font is then
    // given up (For returns null from now on) and the painter draws it. The coverage stays
    // valid until the next Trim.
    bool Place(const TDirectTarget& target, quint32 glyph, QPointF p, TPlaced& placed);
    // Blends placed glyphs, in their order, in the opaque colour (ARGB).
    static void Blend(const TDirectTarget& target, const std::vector<TPlaced>& glyphs, std::uint32_t color);
    // Lets fonts that passed their bound of masks drop them; call while nothing placed is
    // waiting to be blended.
    static void Trim();

    bool Usable() const { return FUsable; }

private:
    struct TMask {
        // The ink's top-left from the whole pixel of the pen position.
        int Left { 0 };
        int Top { 0 };
        int Width { 0 };
        int Height { 0 };
        std::vector<std::uint8_t> Coverage;
    };

    const TMask* MaskOf(quint32 glyph, int xClass, int yClass);
    bool Capture(quint32 glyph, int xPhase, int yPhase, TMask& mask) const;
    void FindPhases();

    QRawFont FFont;
    QPainter::RenderHints FHints;
    bool FUsable { true };
    // Positions are 1/64 pixel apart; the engine draws a glyph alike within each class of
    // phases. FXClass[phase] is the class, FXFirst[class] the first phase in it.
    std::array<std::uint8_t, 64> FXClass {};
    std::array<std::uint8_t, 64> FYClass {};
    std::array<std::uint8_t, 64> FXFirst {};
    std::array<std::uint8_t, 64> FYFirst {};
    std::unordered_map<std::uint64_t, TMask> FMasks;
};
