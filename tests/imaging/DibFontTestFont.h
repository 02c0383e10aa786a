#pragma once
// A generated fixed-width bitmap font for the font tests: every glyph cell is 6 x 10 pixels with
// no overhangs, so widths and breaks are arithmetic. Glyph ink is a 4 x 6 block at (1, 2) of its
// cell, tone marks a 2 x 2 block at (2, 0), the space is blank; tone marks sit at (+1, -3).

#include "imaging/DibFont.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <memory>

namespace dibfont_test {

inline constexpr int kCellW = 6;
inline constexpr int kCellH = 10;
inline constexpr int kBaseline = 8;
inline constexpr int kColumns = 16;
inline constexpr int kAccentDx = 1;
inline constexpr int kAccentDy = -3;
// Slots 0 ... 237 are present; 238 ... 255 are left absent in the file.
inline constexpr int kPresent = 238;

inline bool IsTone(int g)
{
    return g >= DibFontGlyphAcute && g <= DibFontGlyphDotBelow;
}

// The sheet with each cell's ink; grow widens every block by that many pixels.
inline std::unique_ptr<QImage> FixedSheet(int grow)
{
    auto sheet = std::make_unique<QImage>(kColumns * kCellW, 16 * kCellH, QImage::Format_ARGB32_Premultiplied);
    sheet->fill(0);
    for (int g = 1; g < kPresent; ++g) {
        const int cx = (g % kColumns) * kCellW;
        const int cy = (g / kColumns) * kCellH;
        const QRect ink = IsTone(g) ? QRect(2, 0, 2, 2) : QRect(1, 2, 4, 6);
        const QRect r = ink.adjusted(-grow, -grow, grow, grow) & QRect(0, 0, kCellW, kCellH);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                sheet->setPixel(cx + x, cy + y, 0xFF000000u);
        }
    }
    return sheet;
}

inline TDibFontFileHeader FixedHeader()
{
    TDibFontFileHeader h;
    h.SetName(QStringLiteral("Fixed Test"));
    h.dfSize = 10;
    h.dfHeight = kCellH;
    h.dfBaseline = kBaseline;
    h.dfExternalLeading = 0;
    h.dfMaxWidth = kColumns * kCellW;
    for (int g = 0; g < kPresent; ++g) {
        TDibFontGlyph& r = h.dfTable[std::size_t(g)];
        r.X = std::uint16_t((g % kColumns) * kCellW);
        r.Y = std::uint16_t((g / kColumns) * kCellH);
        r.Width = kCellW;
    }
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
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    font.SaveToStream(buffer);
    return buffer.data();
}

// The font as read from its file, ready to draw.
inline std::unique_ptr<TDibFont> MakeFixedFont(bool outline = false, bool shadow = false)
{
    const QByteArray bytes = FixedFontBytes(outline, shadow);
    auto font = std::make_unique<TDibFont>();
    font->LoadFromMemory(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))));
    return font;
}

inline void SaveShot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("KY_TEST_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace dibfont_test
