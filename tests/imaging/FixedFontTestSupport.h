#pragma once
// Generated fixed-width bitmap fonts for the drawing and control tests: glyphs 0 ... 237 in a
// grid of 16 columns of equal cells, each glyph's ink a block of its cell, so widths, breaks and
// caret places are arithmetic; and a fixture that registers such fonts with the font manager.

#include "imaging/DibFont.h"
#include "imaging/DibFontManager.h"
#include "imaging/DibFontPackage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fixed_font {

inline constexpr int kColumns = 16;
// Glyphs 0 ... 237 are present; 238 ... 255 are left absent in the file.
inline constexpr int kPresent = 238;

// The header of a grid font: every present glyph one cellW x cellH cell, no overhangs.
inline TDibFontFileHeader GridHeader(const QString& face, int size, int cellW, int cellH, int baseline)
{
    TDibFontFileHeader h;
    h.SetName(face);
    h.dfSize = std::uint32_t(size);
    h.dfHeight = std::int16_t(cellH);
    h.dfBaseline = std::int16_t(baseline);
    h.dfMaxWidth = std::uint32_t(kColumns * cellW);
    for (int g = 0; g < kPresent; ++g)
        h.dfTable[std::size_t(g)] = TDibFontGlyph { std::uint16_t((g % kColumns) * cellW),
            std::uint16_t((g / kColumns) * cellH), std::uint16_t(cellW), 0, 0 };
    return h;
}

// The glyph sheet of a grid font: glyphs 1 ... 237 inked black where inkOf(glyph) says, in cell
// coordinates (clipped to the cell; an empty rectangle leaves the glyph blank).
inline std::unique_ptr<QImage> GridSheet(int cellW, int cellH, const std::function<QRect(int)>& inkOf)
{
    auto sheet = std::make_unique<QImage>(kColumns * cellW, 16 * cellH, QImage::Format_ARGB32_Premultiplied);
    sheet->fill(Qt::transparent);
    for (int g = 1; g < kPresent; ++g) {
        const QRect r = inkOf(g) & QRect(0, 0, cellW, cellH);
        const int cx = (g % kColumns) * cellW;
        const int cy = (g / kColumns) * cellH;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                sheet->setPixel(cx + x, cy + y, 0xFF000000u);
    }
    return sheet;
}

// The font's file bytes as this program writes them.
inline QByteArray FontFileBytes(TDibFont& font)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(font.SaveToStream(out));
    return out.data();
}

// The file bytes of a grid font whose every glyph inks the same block (the space too, unless
// blankSpace).
inline QByteArray GridFontBytes(const QString& face, int size, int cellW, int cellH, int baseline, const QRect& ink,
    bool blankSpace = false)
{
    TDibFont font;
    font.SetHeader(GridHeader(face, size, cellW, cellH, baseline));
    font.SetFontImage(GridSheet(cellW, cellH, [&](int g) { return blankSpace && g == ' ' ? QRect() : ink; }));
    return FontFileBytes(font);
}

// Font packages (file name, bytes) in a temporary folder, registered with a fresh global font
// manager for the object's lifetime; whatever draws with them must be gone before it ends.
class TRegisteredFonts {
public:
    explicit TRegisteredFonts(const std::vector<std::pair<QString, QByteArray>>& packages)
    {
        EXPECT_TRUE(FDir.isValid());
        for (const auto& [name, bytes] : packages) {
            QFile f(FDir.filePath(name));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            EXPECT_EQ(f.write(bytes), bytes.size());
        }
        CreateGlobalDibFontManager().AutoRegisterPackages(FDir.path());
    }
    ~TRegisteredFonts() { FreeGlobalDibFontManager(); }
    TRegisteredFonts(const TRegisteredFonts&) = delete;
    TRegisteredFonts& operator=(const TRegisteredFonts&) = delete;

private:
    QTemporaryDir FDir;
};

// Writes a test's drawing as a PNG when KY_TEST_SHOTS names a folder, for looking at by eye.
inline void SaveShot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("KY_TEST_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace fixed_font
