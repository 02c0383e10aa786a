/*
 * Tints 32-bit glyph sheets to one colour, keeping each pixel's alpha, and finds and caches the
 * bounds of a glyph's visible pixels. For the bounds, SheetOf picks the cache entry for an image
 * and InkOf reads or fills one glyph's box in it, so both must be given the same image. Writing to
 * a sheet changes its cacheKey, so its boxes are then measured afresh.
 */
#include "imaging/DibFont_p.h"

#include "foundation/GeneralTypes.h"

#include <algorithm>

// The pixel work of the bitmap font: recolouring sheets and finding each glyph's ink. Rows are
// blended by RowBlend.

namespace {

// The premultiplied pixel of an opaque ARGB colour at alpha a.
inline std::uint32_t Premultiplied(std::uint32_t argb, std::uint32_t a)
{
    return ByteMul(argb | 0xff000000u, a);
}

} // namespace

// ---- recolouring (DibFont_p.h) ----

void RecolorInPlace(QImage* sheet, std::uint32_t color)
{
    if (!sheet || sheet->isNull())
        return;
    const std::uint32_t argb = RGBToAlphaColor(color);
    for (int y = 0; y < sheet->height(); ++y) {
        // The cast needs a sheet with 32 bits per pixel and alpha in the top byte; no conversion
        // happens here.
        auto* row = reinterpret_cast<std::uint32_t*>(sheet->scanLine(y));
        for (int x = 0; x < sheet->width(); ++x) {
            const std::uint32_t a = row[x] >> 24;
            if (a != 0)
                row[x] = Premultiplied(argb, a);
        }
    }
}

std::unique_ptr<QImage> RecoloredCopy(const QImage* sheet, std::uint32_t color)
{
    if (!sheet || sheet->isNull())
        return nullptr;
    auto copy = std::make_unique<QImage>(sheet->size(), QImage::Format_ARGB32_Premultiplied);
    if (copy->isNull())
        return nullptr;
    const QImage src = sheet->format() == QImage::Format_ARGB32_Premultiplied
        ? *sheet
        : sheet->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::uint32_t argb = RGBToAlphaColor(color);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(y));
        auto* out = reinterpret_cast<std::uint32_t*>(copy->scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const std::uint32_t a = in[x] >> 24;
            // The new image starts uninitialised, so transparent pixels must be written too.
            out[x] = a == 0 ? 0 : Premultiplied(argb, a);
        }
    }
    return copy;
}

// ---- ink boxes (DibFont_p.h) ----

TDibFontInkBoxes::TSheet& TDibFontInkBoxes::SheetOf(const QImage& sheet)
{
    const qint64 key = sheet.cacheKey();
    // This shortcut leaves LastUse alone: the last sheet already holds the highest stamp.
    if (FLast && FLast->Key == key)
        return *FLast;
    ++FClock;
    for (const auto& s : FSheets) {
        if (s->Key == key) {
            s->LastUse = FClock;
            FLast = s.get();
            return *s;
        }
    }
    // Nine colours, the outline and the shadow, and one to spare.
    constexpr std::size_t kKept = 12;
    if (FSheets.size() >= kKept) {
        const auto oldest = std::min_element(FSheets.begin(), FSheets.end(),
            [](const auto& a, const auto& b) { return a->LastUse < b->LastUse; });
        // Eviction destroys the entry, so a TSheet reference must not be kept across later calls.
        FSheets.erase(oldest);
    }
    auto entry = std::make_unique<TSheet>();
    entry->Key = key;
    entry->LastUse = FClock;
    FLast = entry.get();
    FSheets.push_back(std::move(entry));
    return *FLast;
}

QRect TDibFontInkBoxes::InkOf(TSheet& boxes, const QImage& sheet, int g, const QRect& cell)
{
    TBox& box = boxes.Boxes[std::size_t(g)];
    // A glyph is scanned again only when its cell differs from the remembered one, which is stored
    // before clipping.
    if (box.Cell == cell)
        return box.Ink;
    box.Cell = cell;
    const QRect c = cell & sheet.rect();
    // The bounds start inside out, so the first inked pixel sets all four and a blank cell leaves
    // right below left.
    int left = c.right() + 1;
    int right = c.left() - 1;
    int top = c.bottom() + 1;
    int bottom = c.top() - 1;
    for (int y = c.top(); y <= c.bottom(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(sheet.constScanLine(y));
        for (int x = c.left(); x <= c.right(); ++x) {
            if (row[x] >> 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        box.Ink = QRect();
        return box.Ink;
    }
    // The rest of the cell is blank, and blending blank pixels changes nothing.
    while ((right - left + 1) % 4 != 0 && (right < c.right() || left > c.left())) {
        // Widens to a multiple of four, rightwards first: ink 5 to 9 in a cell ending at 10
        // becomes 3 to 10. A narrow cell may stop it short.
        if (right < c.right())
            ++right;
        else
            --left;
    }
    box.Ink = QRect(QPoint(left, top), QPoint(right, bottom));
    return box.Ink;
}

