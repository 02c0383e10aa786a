// A bitmap font at another pixel size: what a control gets when the packages lack the size it
// needs for its screen's scale, so that its text keeps its size (drawn soft rather than small).
#include "imaging/DibFont.h"

#include "imaging/DibFont_p.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int Scaled(double v, double k) { return int(std::lround(v * k)); }

// Holds a scaled value at the limits of its narrow header field instead of letting it wrap: an
// accent shift of 100 at scale 2 is stored as 127 in an int8.
template <typename T>
T Clamped(long v)
{
    return T(std::clamp<long>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Each cell scaled on its own, so that no cell bleeds into its neighbour, into a sheet laid out
// as the scaled records say.
std::unique_ptr<QImage> ScaleSheet(const QImage* sheet, const TDibFontFileHeader& from, const TDibFontFileHeader& to,
    QSize size)
{
    if (!sheet || sheet->isNull())
        return nullptr;
    auto out = std::make_unique<QImage>(size, QImage::Format_ARGB32_Premultiplied);
    if (out->isNull())
        return nullptr;
    // A new QImage has undefined pixels, and the loop below writes only inside glyph cells, so the
    // gaps between them must be cleared first.
    out->fill(Qt::transparent);
    for (int g = 0; g < DibFontGlyphCount; ++g) {
        const TDibFontGlyph& a = from.dfTable[std::size_t(g)];
        const TDibFontGlyph& b = to.dfTable[std::size_t(g)];
        if (a.Width == 0 || b.Width == 0)
            continue;
        const QRect source(a.X, a.Y, a.Width, from.dfHeight);
        const QRect target(b.X, b.Y, b.Width, to.dfHeight);
        const QImage cell = sheet->copy(source).scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Rows past the bottom of the sheet are dropped here and pixels past its right edge by the
        // min below, since the copy writes through raw scan lines.
        for (int y = 0; y < cell.height() && target.y() + y < out->height(); ++y) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(cell.constScanLine(y));
            auto* dst = reinterpret_cast<std::uint32_t*>(out->scanLine(target.y() + y)) + target.x();
            std::copy(src, src + std::min(cell.width(), out->width() - target.x()), dst);
        }
    }
    return out;
}

} // namespace

std::unique_ptr<TDibFont> TDibFont::CreateScaledCopy(float AScale) const
{
    // Written as !(AScale > 0) so that NaN is refused along with zero and negative scales.
    if (!FFontImg || !(AScale > 0) || AScale > 16 || FHeader.dfHeight <= 0)
        return nullptr;
    const double k = AScale;
    TDibFontFileHeader h = FHeader;
    h.dfSize = std::uint32_t(std::lround(FHeader.dfSize * k));
    h.dfHeight = Clamped<std::int16_t>(Scaled(FHeader.dfHeight, k));
    h.dfBaseline = Clamped<std::int16_t>(Scaled(FHeader.dfBaseline, k));
    h.dfExternalLeading = Clamped<std::int16_t>(Scaled(FHeader.dfExternalLeading, k));
    // A small scale can round the height away: 10 rows at 0.04 give 0.
    if (h.dfHeight <= 0)
        return nullptr;

    // The cells keep the rows of the old sheet, each row dfHeight + 1 pixels apart as built.
    int sheetWidth = 1;
    // Starting from 1 keeps the sheet a valid image even when every glyph is blank; a QImage of
    // size zero is null and ScaleSheet would fail.
    int sheetHeight = 1;
    for (int g = 0; g < DibFontGlyphCount; ++g) {
        const TDibFontGlyph& a = FHeader.dfTable[std::size_t(g)];
        TDibFontGlyph& b = h.dfTable[std::size_t(g)];
        if (a.Width == 0) {
            b = {};
            continue;
        }
        const int x0 = Scaled(a.X, k);
        // The width comes from two rounded edges, not from scaling the width itself, so cells that
        // touch still touch when enlarged. At 1.5, a cell at X 3 of width 5 spans 5 to 12, and its
        // neighbour at X 8 starts at 12; a width rounded alone (7.5 to 8) would run into it.
        // Shrinking leaves at least one pixel.
        const int x1 = std::max(x0 + 1, Scaled(a.X + a.Width, k));
        const int y0 = Scaled(a.Y, k);
        // Glyph positions are stored in 16 bits, so a sheet that outgrows them is refused rather
        // than wrapped.
        if (x1 > 65535 || y0 + h.dfHeight > 65535)
            return nullptr;
        b.X = std::uint16_t(x0);
        b.Y = std::uint16_t(y0);
        b.Width = std::uint16_t(x1 - x0);
        b.LeftOverhang = float(a.LeftOverhang * k);
        b.RightOverhang = float(a.RightOverhang * k);
        sheetWidth = std::max(sheetWidth, x1);
        sheetHeight = std::max(sheetHeight, y0 + h.dfHeight);
    }
    for (std::size_t i = 0; i < h.dfAccents.size(); ++i) {
        h.dfAccents[i].dx = Clamped<std::int8_t>(Scaled(FHeader.dfAccents[i].dx, k));
        h.dfAccents[i].dy = Clamped<std::int8_t>(Scaled(FHeader.dfAccents[i].dy, k));
    }
    h.dfMaxWidth = std::uint32_t(sheetWidth);

    auto font = std::make_unique<TDibFont>();
    const QSize size(sheetWidth, sheetHeight);
    std::unique_ptr<QImage> main = ScaleSheet(FFontImg, FHeader, h, size);
    if (!main)
        return nullptr;
    font->FHeader = h;
    font->SpecialFontWithAlpha = SpecialFontWithAlpha;
    font->FColor = FColor;
    font->FOutlineColor = FOutlineColor;
    font->FShadowColor = FShadowColor;
    font->FFontImg = font->AddColorSheet(FColor, std::move(main));
    // The outline and shadow sheets may be absent: ScaleSheet then returns null and the copy goes
    // without them, while the main sheet is required.
    font->FOImg = ScaleSheet(FOImg.get(), FHeader, h, size);
    font->FSImg = ScaleSheet(FSImg.get(), FHeader, h, size);
    font->RecomputeChannels();
    font->FinishSheets(false);
    font->Kerning = Scaled(Kerning, k);
    font->FFirstTime = true;
    return font;
}
