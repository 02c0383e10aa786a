#pragma once
// A generated fixed-width bitmap font for the font tests: every glyph cell is 6 x 10 pixels with
// no overhangs, so widths and breaks are arithmetic. Glyph ink is a 4 x 6 block at (1, 2) of its
// cell, tone marks a 2 x 2 block at (2, 0), the space is blank; tone marks sit at (+1, -3).

#include "FixedFontTestSupport.h"

#include "imaging/DibFont.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace dibfont_test {

inline constexpr int kCellW = 6;
inline constexpr int kCellH = 10;
inline constexpr int kBaseline = 8;
inline constexpr int kColumns = fixed_font::kColumns;
inline constexpr int kAccentDx = 1;
inline constexpr int kAccentDy = -3;
// Slots 0 ... 237 are present; 238 ... 255 are left absent in the file.
inline constexpr int kPresent = fixed_font::kPresent;

inline bool IsTone(int g)
{
    return g >= DibFontGlyphAcute && g <= DibFontGlyphDotBelow;
}

// The sheet with each cell's ink; grow widens every block by that many pixels.
inline std::unique_ptr<QImage> FixedSheet(int grow)
{
    return fixed_font::GridSheet(kCellW, kCellH, [grow](int g) {
        const QRect ink = IsTone(g) ? QRect(2, 0, 2, 2) : QRect(1, 2, 4, 6);
        return ink.adjusted(-grow, -grow, grow, grow);
    });
}

inline TDibFontFileHeader FixedHeader()
{
    TDibFontFileHeader h = fixed_font::GridHeader(QStringLiteral("Fixed Test"), 10, kCellW, kCellH, kBaseline);
    for (TDibFontAccent& a : h.dfAccents)
        a = { std::int8_t(kAccentDx), std::int8_t(kAccentDy) };
    return h;
}

// The font's file bytes as this program writes them.
inline QByteArray FixedFontBytes(bool outline = false, bool shadow = false)
{
    TDibFont font;
    font.SetHeader(FixedHeader());
    font.SetFontImage(FixedSheet(0));
    if (outline)
        font.SetOutlineBitmap(FixedSheet(1));
    if (shadow)
        font.SetShadowBitmap(FixedSheet(0));
    return fixed_font::FontFileBytes(font);
}

// The font as read from its file, ready to draw.
inline std::unique_ptr<TDibFont> MakeFixedFont(bool outline = false, bool shadow = false)
{
    const QByteArray bytes = FixedFontBytes(outline, shadow);
    auto font = std::make_unique<TDibFont>();
    EXPECT_TRUE(font->LoadFromMemory(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size())))));
    return font;
}

using fixed_font::SaveShot;

} // namespace dibfont_test
