#include "imaging/DibFont.h"

#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibFont_p.h"
#include "platform/FontMapping.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// Builds a font's glyph table, tone-mark offsets and sheets from a TrueType font: each glyph
// slot's character is filled from its outline into a cell of the sheet; the tone marks are cut
// once and placed per composed letter over its base glyph.

namespace {

constexpr char16_t kToneMarks[5] = { 0x0301, 0x0300, 0x0309, 0x0303, 0x0323 };
constexpr char16_t kVietBases[8] = { 0x0102, 0x01A0, 0x01AF, 0x0103, 0x01A1, 0x01B0, 0x0131, 0x0111 };
// Slant of a synthesised italic, and stroke of a synthesised bold per pixel of em.
constexpr double kSlant = 0.2;
constexpr double kBoldStroke = 1.0 / 20.0;

// The character a glyph slot shows; nothing for slots without one.
std::optional<char16_t> SlotChar(int g)
{
    if (g < 224) {
        const int code = g + 32;
        if (code == 0x7F)
            return std::nullopt;
        if (code >= 0x80 && code <= 0x9F) {
            // The slots of 0x80 ... 0x9F show the Windows-1252 characters of those bytes.
            const char16_t c = DecodeCp1252Char(std::uint8_t(code));
            if (c == char16_t(code))
                return std::nullopt;
            return c;
        }
        return char16_t(code);
    }
    if (g < DibFontGlyphAcute)
        return kVietBases[g - 224];
    if (g < DibFontMissingGlyph)
        return kToneMarks[g - DibFontGlyphAcute];
    if (g >= DibFontGlyphPhonetic && g < DibFontGlyphPhonetic + int(std::size(DibFontPhoneticChars)))
        return DibFontPhoneticChars[g - DibFontGlyphPhonetic];
    return std::nullopt;
}

// The Latin-1 letters that carry one of the five tone marks, with their base and mark slots: the
// builder sets their marks as it sets those of the composed letters, so that À and Ả, or í and ỉ,
// carry their marks at one height and weight.
struct TTonedLatin {
    char16_t Code;
    char16_t Base;
    int Tone;
};
constexpr TTonedLatin kTonedLatin[] = {
    { 0xC0, u'A', DibFontGlyphGrave }, { 0xC1, u'A', DibFontGlyphAcute }, { 0xC3, u'A', DibFontGlyphTilde },
    { 0xC8, u'E', DibFontGlyphGrave }, { 0xC9, u'E', DibFontGlyphAcute }, { 0xCC, u'I', DibFontGlyphGrave },
    { 0xCD, u'I', DibFontGlyphAcute }, { 0xD2, u'O', DibFontGlyphGrave }, { 0xD3, u'O', DibFontGlyphAcute },
    { 0xD5, u'O', DibFontGlyphTilde }, { 0xD9, u'U', DibFontGlyphGrave }, { 0xDA, u'U', DibFontGlyphAcute },
    { 0xDD, u'Y', DibFontGlyphAcute }, { 0xE0, u'a', DibFontGlyphGrave }, { 0xE1, u'a', DibFontGlyphAcute },
    { 0xE3, u'a', DibFontGlyphTilde }, { 0xE8, u'e', DibFontGlyphGrave }, { 0xE9, u'e', DibFontGlyphAcute },
    { 0xEC, 0x0131, DibFontGlyphGrave }, { 0xED, 0x0131, DibFontGlyphAcute }, { 0xF2, u'o', DibFontGlyphGrave },
    { 0xF3, u'o', DibFontGlyphAcute }, { 0xF5, u'o', DibFontGlyphTilde }, { 0xF9, u'u', DibFontGlyphGrave },
    { 0xFA, u'u', DibFontGlyphAcute }, { 0xFD, u'y', DibFontGlyphAcute },
};

struct TGlyphArt {
    QPainterPath Path;  // baseline at y = 0, pen at x = 0
    QRectF Ink;         // empty for a blank glyph
    int Advance { 0 };
    bool Present { false };
};

QRawFont ResolveFont(const TDibFontBuildSpec& spec)
{
    if (!spec.FontFile.isEmpty()) {
        QString file = spec.FontFile;
        file.replace(u'\\', u'/');
        return QRawFont(file, spec.PixelSize, QFont::PreferFullHinting);
    }
    QFont font(MapFontFamily(spec.Family));
    font.setPixelSize(spec.PixelSize);
    font.setBold(spec.Bold);
    font.setItalic(spec.Italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    return QRawFont::fromFont(font);
}

// Per-cell neighbourhood filters of a coverage sheet, never reaching into a neighbouring cell.
template <typename F>
std::unique_ptr<QImage> FilterCells(const QImage& sheet, const std::vector<QRect>& cells, F&& filter)
{
    auto out = std::make_unique<QImage>(sheet.size(), QImage::Format_ARGB32_Premultiplied);
    if (out->isNull())
        return nullptr;
    out->fill(0);
    for (const QRect& cell : cells) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(out->scanLine(y));
            for (int x = cell.left(); x <= cell.right(); ++x)
                row[x] = std::uint32_t(filter(cell, x, y)) << 24;
        }
    }
    return out;
}

inline int CoverageAt(const QImage& sheet, int x, int y)
{
    return int(reinterpret_cast<const std::uint32_t*>(sheet.constScanLine(y))[x] >> 24);
}

} // namespace

bool TDibFont::BuildFromPlatformFont(const TDibFontBuildSpec& spec)
{
    ReleaseSheets();
    FHeader = {};
    SpecialFontWithAlpha = false;
    FOldVersion = false;
    if (spec.PixelSize < 1 || spec.PixelSize > 1000)
        return false;
    const QRawFont raw = ResolveFont(spec);
    if (!raw.isValid())
        return false;

    const bool fakeBold = spec.Bold && raw.weight() < QFont::DemiBold;
    const bool fakeItalic = spec.Italic && raw.style() == QFont::StyleNormal;
    const double stroke = fakeBold ? std::max(1.0, spec.PixelSize * kBoldStroke) : 0.0;
    const int outline = std::max(0, spec.OutlineWidth);
    const int pad = outline + (spec.Shadow ? 1 : 0);

    std::vector<TGlyphArt> art(DibFontGlyphCount);
    for (int g = 0; g < DibFontGlyphCount; ++g) {
        const std::optional<char16_t> c = SlotChar(g);
        if (!c)
            continue;
        const QList<quint32> index = raw.glyphIndexesForString(QString(QChar(*c)));
        if (index.size() != 1 || (index[0] == 0 && *c != u' '))
            continue;
        TGlyphArt& a = art[std::size_t(g)];
        a.Present = true;
        if (*c != u' ')
            a.Path = raw.pathForGlyph(index[0]);
        if (fakeItalic)
            a.Path = QTransform(1, 0, -kSlant, 1, 0, 0).map(a.Path);
        const QList<QPointF> advance = raw.advancesForGlyphIndexes(index, QRawFont::SeparateAdvances);
        a.Advance = advance.isEmpty() ? 0 : int(std::lround(advance[0].x() + stroke));
        if (!a.Path.isEmpty())
            a.Ink = a.Path.boundingRect().adjusted(-stroke / 2, -stroke / 2, stroke / 2, stroke / 2);
    }
    // Slot 0 is the space: a present blank of at least one pixel.
    art[0].Present = true;
    art[0].Advance = std::max(1, art[0].Advance);
    // Slot 237, the glyph for characters the font cannot show, is an open box.
    {
        TGlyphArt& box = art[DibFontMissingGlyph];
        const double w = std::max(3.0, std::round(spec.PixelSize * 0.5));
        const double h = std::max(3.0, std::round(raw.ascent() * 0.7));
        const double t = std::max(1.0, std::round(spec.PixelSize / 16.0));
        box.Path.addRect(1, -h, w - 2, h);
        box.Path.addRect(1 + t, -h + t, w - 2 - 2 * t, h - 2 * t);
        box.Path.setFillRule(Qt::OddEvenFill);
        box.Ink = box.Path.boundingRect();
        box.Advance = int(w);
        box.Present = true;
    }

    // Tone marks are thin strokes that come out grey at text sizes: a learner reads the tone from
    // them, so they are drawn a little heavier than the letters.
    const double markStroke = std::max(0.5, spec.PixelSize / 30.0);
    for (int g = DibFontGlyphAcute; g <= DibFontGlyphDotBelow; ++g) {
        TGlyphArt& m = art[std::size_t(g)];
        if (m.Path.isEmpty())
            continue;
        QPainterPathStroker stroker;
        stroker.setWidth(markStroke);
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        m.Path = m.Path.united(stroker.createStroke(m.Path)).simplified();
        m.Ink = m.Path.boundingRect();
    }
    // Where a mark goes over (or, the dot, under) a base: centred on its ink, as far from its top
    // (bottom) as the font sets the marks from the x-height.
    const TGlyphArt& xArt = art['x' - 32];
    const double xTop = xArt.Ink.isEmpty() ? -raw.xHeight() : xArt.Ink.top();
    const double xBottom = xArt.Ink.isEmpty() ? 0.0 : xArt.Ink.bottom();
    const auto markOffset = [&](const TGlyphArt& base, const TGlyphArt& mark, int tone) {
        const double dy = tone == DibFontGlyphDotBelow ? base.Ink.bottom() - xBottom : base.Ink.top() - xTop;
        return QPointF(base.Ink.center().x() - mark.Ink.center().x(), dy);
    };
    for (const TTonedLatin& t : kTonedLatin) {
        const int base = t.Base == 0x0131 ? DibFontGlyphDotlessI : int(t.Base) - 32;
        const TGlyphArt& b = art[std::size_t(base)];
        const TGlyphArt& m = art[std::size_t(t.Tone)];
        if (!b.Present || b.Ink.isEmpty() || m.Ink.isEmpty())
            continue;
        TGlyphArt& a = art[std::size_t(t.Code - 32)];
        a.Path = b.Path;
        a.Path.addPath(m.Path.translated(markOffset(b, m, t.Tone)));
        a.Ink = a.Path.boundingRect();
        a.Advance = b.Advance;
        a.Present = true;
    }

    // The cells of the toned Latin-1 capitals must hold their marks.
    double top = -raw.ascent();
    for (const TTonedLatin& t : kTonedLatin) {
        const TGlyphArt& a = art[std::size_t(t.Code - 32)];
        if (!a.Ink.isEmpty())
            top = std::min(top, a.Ink.top());
    }
    const int ascent = int(std::ceil(-top));
    const int descent = int(std::ceil(raw.descent()));
    const int height = ascent + descent + 2 * pad;
    if (height > std::numeric_limits<std::int16_t>::max())
        return false;
    FHeader.dfHeight = std::int16_t(height);
    FHeader.dfBaseline = std::int16_t(ascent + pad);
    FHeader.dfExternalLeading = std::int16_t(std::max(0L, std::lround(raw.leading())));
    FHeader.dfSize = std::uint32_t(spec.PixelSize);
    FHeader.SetName(spec.FaceName.isEmpty() ? raw.familyName() : spec.FaceName);
    StringToAnsiArray(u"DFONTFMX", FHeader.dfIdentifier, 8);
    FHeader.dfVersion = DibFontVersion;

    // Cells: ink and advance with the padding around them, in rows of dfHeight pixels.
    std::vector<QRect> cells(DibFontGlyphCount);
    int widest = 0;
    for (int g = 0; g < DibFontGlyphCount; ++g) {
        const TGlyphArt& a = art[std::size_t(g)];
        if (!a.Present)
            continue;
        int left = 0;
        int right = a.Advance;
        if (!a.Ink.isEmpty()) {
            left = std::min(left, int(std::floor(a.Ink.left())) - pad);
            right = std::max(right, int(std::ceil(a.Ink.right())) + pad);
        }
        // Tone marks have no advance of their own: their cell is their ink.
        if (g >= DibFontGlyphAcute && g <= DibFontGlyphDotBelow && !a.Ink.isEmpty()) {
            left = int(std::floor(a.Ink.left())) - pad;
            right = int(std::ceil(a.Ink.right())) + pad;
        }
        if (right <= left)
            continue;
        TDibFontGlyph& rec = FHeader.dfTable[std::size_t(g)];
        rec.Width = std::uint16_t(right - left);
        rec.LeftOverhang = float(-left);
        const bool tone = g >= DibFontGlyphAcute && g <= DibFontGlyphDotBelow;
        rec.RightOverhang = float(right - (tone ? 0 : a.Advance));
        if (tone)
            rec.RightOverhang = float(right - left) - rec.LeftOverhang;
        cells[std::size_t(g)] = QRect(0, 0, right - left, height);
        widest = std::max(widest, right - left);
    }
    const int sheetWidth = std::max(widest + 1, spec.PixelSize > 40 ? 1024 : 512);
    int x = 0;
    int y = 0;
    for (int g = 0; g < DibFontGlyphCount; ++g) {
        QRect& cell = cells[std::size_t(g)];
        if (cell.isEmpty())
            continue;
        if (x + cell.width() > sheetWidth) {
            x = 0;
            y += height + 1;
        }
        cell.moveTo(x, y);
        FHeader.dfTable[std::size_t(g)].X = std::uint16_t(x);
        FHeader.dfTable[std::size_t(g)].Y = std::uint16_t(y);
        x += cell.width() + 1;
    }
    const int sheetHeight = y + height;
    if (sheetWidth > 65535 || sheetHeight > 65535)
        return false;
    FHeader.dfMaxWidth = std::uint32_t(sheetWidth);

    auto sheet = std::make_unique<QImage>(sheetWidth, sheetHeight, QImage::Format_ARGB32_Premultiplied);
    if (sheet->isNull())
        return false;
    sheet->fill(0);
    {
        QPainter p(sheet.get());
        p.setRenderHint(QPainter::Antialiasing, true);
        for (int g = 0; g < DibFontGlyphCount; ++g) {
            const QRect& cell = cells[std::size_t(g)];
            const TGlyphArt& a = art[std::size_t(g)];
            if (cell.isEmpty() || a.Path.isEmpty())
                continue;
            p.setClipRect(cell);
            p.save();
            p.translate(cell.x() + FHeader.dfTable[std::size_t(g)].LeftOverhang, cell.y() + FHeader.dfBaseline);
            p.fillPath(a.Path, Qt::black);
            if (stroke > 0)
                p.strokePath(a.Path, QPen(Qt::black, stroke));
            p.restore();
        }
    }

    // The composed letters' marks, placed as the Latin-1 letters' marks were.
    const auto composed = DibFontComposedChars();
    for (std::size_t i = 0; i < composed.size(); ++i) {
        const TDibFontComposedChar& c = composed[i];
        if (c.Tone == 0)
            continue;
        const TGlyphArt& base = art[c.Base];
        const TGlyphArt& mark = art[c.Tone];
        if (base.Ink.isEmpty() || mark.Ink.isEmpty())
            continue;
        const QPointF d = markOffset(base, mark, c.Tone);
        FHeader.dfAccents[i].dx = std::int8_t(std::clamp(std::lround(d.x()), -128L, 127L));
        FHeader.dfAccents[i].dy = std::int8_t(std::clamp(std::lround(d.y()), -128L, 127L));
    }

    std::vector<QRect> used;
    for (const QRect& cell : cells) {
        if (!cell.isEmpty())
            used.push_back(cell);
    }
    if (outline > 0) {
        std::vector<QPoint> disk;
        for (int dy = -outline; dy <= outline; ++dy) {
            for (int dx = -outline; dx <= outline; ++dx) {
                if (dx * dx + dy * dy <= outline * outline + outline)
                    disk.emplace_back(dx, dy);
            }
        }
        FOImg = FilterCells(*sheet, used, [&](const QRect& cell, int px, int py) {
            int best = 0;
            for (const QPoint& d : disk) {
                const QPoint q(px + d.x(), py + d.y());
                if (cell.contains(q))
                    best = std::max(best, CoverageAt(*sheet, q.x(), q.y()));
            }
            return std::uint8_t(best);
        });
    }
    if (spec.Shadow) {
        FSImg = FilterCells(*sheet, used, [&](const QRect& cell, int px, int py) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (cell.contains(px + dx, py + dy))
                        sum += CoverageAt(*sheet, px + dx, py + dy);
                }
            }
            return std::uint8_t(sum / 9);
        });
    }

    FFontImg = AddColorSheet(0, std::move(sheet));
    RecomputeChannels();
    FinishSheets(false);
    FColor = 0;
    FFirstTime = true;
    return true;
}
