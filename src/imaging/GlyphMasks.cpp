#include "imaging/GlyphMasks.h"

#include "imaging/RowBlend.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// A mask is what the painter itself draws: the glyph drawn once in black onto a clear bitmap at
// the first phase of its class gives the coverage, and drawn once more in a colour onto an opaque
// background it must come out as the coverage blend would make it, else the font is given up
// (CFF fonts, for one, are blended with gamma correction).

namespace {

constexpr int Margin = 3;
constexpr std::uint32_t TestBackground = 0xFF6A8F3Cu;
constexpr std::uint32_t TestPen = 0xFF2255AAu;
constexpr std::size_t MaxMasks = 16384;
constexpr std::size_t MaxFonts = 64;
// Larger glyphs the engine draws as outlines rather than from its glyph cache.
constexpr qreal MaxPixelSize = 64;

// The room a glyph is drawn in: its pen position inside, its ink with a margin all round.
struct TCell {
    QPoint Origin;
    QSize Size;
};

TCell CellOf(const QRawFont& font, quint32 glyph)
{
    const QRectF box = font.boundingRect(glyph);
    const int left = int(std::floor(box.left()));
    const int top = int(std::floor(box.top()));
    const int right = int(std::ceil(box.right()));
    const int bottom = int(std::ceil(box.bottom()));
    return { QPoint(Margin - left, Margin - top), QSize(right - left + 2 * Margin + 1, bottom - top + 2 * Margin + 1) };
}

// Draws the glyphs at their pen positions onto image, as a text painter with the hints does.
void DrawGlyphs(QImage& image, const QRawFont& font, QPainter::RenderHints hints, const QList<quint32>& glyphs,
    const QList<QPointF>& at, std::uint32_t pen)
{
    QPainter painter(&image);
    painter.setRenderHints(painter.renderHints(), false);
    painter.setRenderHints(hints, true);
    painter.setPen(QColor::fromRgba(pen));
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(at);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

// Set when a font holds more masks than its bound, or there are more fonts than theirs; Trim
// then drops them.
bool gOverBound = false;

std::vector<std::unique_ptr<TGlyphMasks>>& Fonts()
{
    // Never destroyed as a static: the masks hold font engines, which must go before the
    // application does.
    static auto* const fonts = new std::vector<std::unique_ptr<TGlyphMasks>>;
    static const bool cleanup = [] {
        qAddPostRoutine([] { fonts->clear(); });
        return true;
    }();
    (void)cleanup;
    return *fonts;
}

const std::uint32_t* Pixels(const QImage& image, int x, int y)
{
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)) + x;
}

} // namespace

TGlyphMasks* TGlyphMasks::For(const QRawFont& font, QPainter::RenderHints hints)
{
    std::vector<std::unique_ptr<TGlyphMasks>>& fonts = Fonts();
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        if ((*it)->FHints == hints && (*it)->FFont == font) {
            // Words come in runs of one font: the one found last is looked at first.
            if (it != fonts.begin())
                std::iter_swap(it, fonts.begin());
            return fonts.front()->FUsable ? fonts.front().get() : nullptr;
        }
    }
    // Glyphs placed but not blended yet may point into any of them: Trim makes room.
    if (fonts.size() >= MaxFonts) {
        gOverBound = true;
        return nullptr;
    }
    fonts.push_back(std::make_unique<TGlyphMasks>(font, hints));
    return fonts.back()->FUsable ? fonts.back().get() : nullptr;
}

TGlyphMasks::TGlyphMasks(const QRawFont& font, QPainter::RenderHints hints)
    : FFont(font)
    , FHints(hints)
{
    FUsable = FFont.isValid() && FFont.pixelSize() > 0 && FFont.pixelSize() < MaxPixelSize;
    if (FUsable)
        FindPhases();
}

// Draws a few glyphs at each of the 64 phases along each axis, side by side; a class ends where
// any of them comes out otherwise than at the phase before.
void TGlyphMasks::FindPhases()
{
    QList<quint32> probes;
    for (quint32 g : FFont.glyphIndexesForString(QStringLiteral("eogW"))) {
        if (g != 0 && !probes.contains(g))
            probes.append(g);
    }
    if (probes.isEmpty()) {
        FUsable = false;
        return;
    }
    std::array<bool, 64> xBreaks {};
    std::array<bool, 64> yBreaks {};
    for (quint32 g : probes) {
        const TCell cell = CellOf(FFont, g);
        const int w = cell.Size.width();
        const int h = cell.Size.height();
        for (int axis = 0; axis < 2; ++axis) {
            QImage image(w * 64, h, QImage::Format_ARGB32_Premultiplied);
            if (image.isNull()) {
                FUsable = false;
                return;
            }
            image.fill(Qt::transparent);
            QList<QPointF> at;
            for (int k = 0; k < 64; ++k) {
                const double phase = k / 64.0;
                at.append(QPointF(k * w + cell.Origin.x() + (axis == 0 ? phase : 0),
                    cell.Origin.y() + (axis == 1 ? phase : 0)));
            }
            DrawGlyphs(image, FFont, FHints, QList<quint32>(64, g), at, 0xFF000000u);
            std::array<bool, 64>& breaks = axis == 0 ? xBreaks : yBreaks;
            for (int k = 1; k < 64; ++k) {
                for (int y = 0; y < h && !breaks[std::size_t(k)]; ++y) {
                    breaks[std::size_t(k)]
                        = std::memcmp(Pixels(image, k * w, y), Pixels(image, (k - 1) * w, y), std::size_t(w) * 4) != 0;
                }
            }
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        const std::array<bool, 64>& breaks = axis == 0 ? xBreaks : yBreaks;
        std::array<std::uint8_t, 64>& cls = axis == 0 ? FXClass : FYClass;
        std::array<std::uint8_t, 64>& first = axis == 0 ? FXFirst : FYFirst;
        std::uint8_t c = 0;
        for (int k = 0; k < 64; ++k) {
            if (k > 0 && breaks[std::size_t(k)])
                ++c;
            if (k == 0 || breaks[std::size_t(k)])
                first[c] = std::uint8_t(k);
            cls[std::size_t(k)] = c;
        }
    }
}

bool TGlyphMasks::Capture(quint32 glyph, int xPhase, int yPhase, TMask& mask) const
{
    const TCell cell = CellOf(FFont, glyph);
    const int w = cell.Size.width();
    const int h = cell.Size.height();
    // The clear cell, then the test cell on its right.
    QImage image(2 * w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return false;
    image.fill(Qt::transparent);
    for (int y = 0; y < h; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(image.scanLine(y)) + w, w, TestBackground);
    const QPointF at(cell.Origin.x() + xPhase / 64.0, cell.Origin.y() + yPhase / 64.0);
    DrawGlyphs(image, FFont, FHints, { glyph }, { at }, 0xFF000000u);
    DrawGlyphs(image, FFont, FHints, { glyph }, { at + QPointF(w, 0) }, TestPen);

    int left = w;
    int right = -1;
    int top = h;
    int bottom = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = Pixels(image, 0, y);
        for (int x = 0; x < w; ++x) {
            // Black ink onto nothing is its coverage alone; anything else is a colour glyph.
            if (row[x] & 0x00FFFFFFu)
                return false;
            if (row[x] == 0)
                continue;
            // Ink at the cell's edge may go on beyond it.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                return false;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    mask = TMask {};
    if (right >= left) {
        mask.Left = left - cell.Origin.x();
        mask.Top = top - cell.Origin.y();
        const int ink = right - left + 1;
        // Whole groups of four, the rest blank, so that rows blend without a one-pixel tail.
        mask.Width = (ink + 3) / 4 * 4;
        mask.Height = bottom - top + 1;
        mask.Coverage.assign(std::size_t(mask.Width) * std::size_t(mask.Height), 0);
        for (int y = 0; y < mask.Height; ++y) {
            const std::uint32_t* row = Pixels(image, left, top + y);
            for (int x = 0; x < ink; ++x)
                mask.Coverage[std::size_t(y * mask.Width + x)] = std::uint8_t(row[x] >> 24);
        }
    }
    // The painter's colour drawing must be the coverage blend of the mask.
    QImage expected(w, h, QImage::Format_ARGB32_Premultiplied);
    if (expected.isNull())
        return false;
    expected.fill(TestBackground);
    const int ink = std::min(mask.Width, w - std::max(left, 0));
    if (mask.Width > 0) {
        RowBlendsOf(TBlendRoute::Scalar)->Coverage(reinterpret_cast<std::uint32_t*>(expected.scanLine(top)) + left,
            expected.bytesPerLine() / 4, mask.Coverage.data(), mask.Width, ink, mask.Height, TestPen);
    }
    for (int y = 0; y < h; ++y) {
        if (std::memcmp(Pixels(expected, 0, y), Pixels(image, w, y), std::size_t(w) * 4) != 0)
            return false;
    }
    return true;
}

const TGlyphMasks::TMask* TGlyphMasks::MaskOf(quint32 glyph, int xClass, int yClass)
{
    const std::uint64_t key = std::uint64_t(glyph) | std::uint64_t(xClass) << 32 | std::uint64_t(yClass) << 40;
    if (auto it = FMasks.find(key); it != FMasks.end())
        return &it->second;
    TMask mask;
    if (!Capture(glyph, FXFirst[std::size_t(xClass)], FYFirst[std::size_t(yClass)], mask)) {
        FUsable = false;
        return nullptr;
    }
    gOverBound = gOverBound || FMasks.size() >= MaxMasks;
    // Nodes stay where they are as the map grows, so placed glyphs keep their coverage.
    return &FMasks.emplace(key, std::move(mask)).first->second;
}

void TGlyphMasks::Trim()
{
    if (!gOverBound)
        return;
    if (Fonts().size() >= MaxFonts)
        Fonts().clear();
    for (const auto& masks : Fonts()) {
        if (masks->FMasks.size() >= MaxMasks)
            masks->FMasks.clear();
    }
    gOverBound = false;
}

bool TGlyphMasks::Place(const TDirectTarget& target, quint32 glyph, QPointF p, TPlaced& placed)
{
    if (!FUsable || !(std::fabs(p.x()) < 1.0e6 && std::fabs(p.y()) < 1.0e6))
        return false;
    // Positions in 1/64 pixels, cut toward zero as the painter cuts them.
    const int x64 = int(p.x() * 64);
    const int y64 = int(p.y() * 64);
    const TMask* mask = MaskOf(glyph, FXClass[std::size_t(x64 & 63)], FYClass[std::size_t(y64 & 63)]);
    if (!mask)
        return false;
    placed = TPlaced {};
    if (mask->Width == 0)
        return true;
    const int left = (x64 >> 6) + mask->Left;
    const int top = (y64 >> 6) + mask->Top;
    // The mask's box within the clip, in edges: one glyph after another, this is the hot path.
    const QRect& clip = target.Clip;
    const int x0 = std::max(left, clip.left());
    const int y0 = std::max(top, clip.top());
    const int x1 = std::min(left + mask->Width, clip.left() + clip.width());
    const int y1 = std::min(top + mask->Height, clip.top() + clip.height());
    if (x1 <= x0 || y1 <= y0)
        return true;
    placed.Dest = QRect(x0, y0, x1 - x0, y1 - y0);
    placed.Stride = mask->Width;
    placed.Coverage = mask->Coverage.data() + (placed.Dest.top() - top) * mask->Width + (placed.Dest.left() - left);
    return true;
}

void TGlyphMasks::Blend(const TDirectTarget& target, const std::vector<TPlaced>& glyphs, std::uint32_t color)
{
    const TBlendCoverage blend = RowBlends().Coverage;
    for (const TPlaced& g : glyphs) {
        std::uint32_t* out = target.Bits + g.Dest.top() * target.Stride + g.Dest.left();
        // The rows lie a bitmap's width apart: asking for them all at once lets their loads
        // overlap.
        for (int y = 0; y < g.Dest.height(); ++y)
            __builtin_prefetch(out + y * target.Stride, 1);
        blend(out, target.Stride, g.Coverage, g.Stride, g.Dest.width(), g.Dest.height(), color);
    }
}
