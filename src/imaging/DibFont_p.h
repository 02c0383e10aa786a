#pragma once
// Sheet helpers shared by the bitmap font's reading, building and drawing: coverage sheets and
// their recolouring. A coverage sheet is premultiplied ARGB whose alpha is the coverage.

#include "imaging/RowBlend.h"

#include <QByteArray>
#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A black sheet of the size whose alpha at (x, y) is coverage(x, y); null when memory runs out.
template <typename F>
std::unique_ptr<QImage> CoverageSheet(int width, int height, F&& coverage)
{
    auto sheet = std::make_unique<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
    if (sheet->isNull())
        return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(sheet->scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = std::uint32_t(coverage(x, y)) << 24;
    }
    return sheet;
}

// The alpha of every pixel, rows from the top.
QByteArray CoveragePlane(const QImage& sheet);

// Every pixel with alpha keeps it and takes the stored RGB colour (0x00BBGGRR); nothing for null.
void RecolorInPlace(QImage* sheet, std::uint32_t color);
// A new sheet of the same size in the colour, its alpha from sheet; null for a missing sheet or
// when memory runs out.
std::unique_ptr<QImage> RecoloredCopy(const QImage* sheet, std::uint32_t color);

// The ink rectangle of every glyph cell of the sheets a font draws from, found once per sheet
// content (QImage::cacheKey changes whenever a sheet's pixels do).
class TDibFontInkBoxes {
public:
    struct TBox {
        QRect Cell; // the cell the ink was looked for in
        QRect Ink;  // inside Cell; empty when the cell is blank
    };
    struct TSheet {
        qint64 Key { 0 };
        std::array<TBox, 256> Boxes;
        std::uint64_t LastUse { 0 };
    };

    // The boxes of a sheet as its pixels are now; valid until the next call.
    TSheet& SheetOf(const QImage& sheet);
    // The ink of cell in sheet for glyph g (0 ... 255), widened inside the cell to a multiple of
    // four pixels where it can be, so that rows blend four pixels at a time.
    static QRect InkOf(TSheet& boxes, const QImage& sheet, int g, const QRect& cell);

private:
    std::vector<std::unique_ptr<TSheet>> FSheets;
    std::uint64_t FClock { 0 };
    TSheet* FLast { nullptr };
};
