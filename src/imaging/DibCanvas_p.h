#pragma once
// Private helpers of the drawing surface, shared by its source files: the platform font with its
// metrics and shaped words, the layout device, and small text and colour helpers.

#include "imaging/DibCanvas.h"

#include "foundation/GeneralTypes.h"
#include "imaging/PaintScope.h"

#include <QColor>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

// The text layout's font with the metrics the surface reads from it, in device pixels, and the
// words shaped in it. Surfaces measure text word by word and draw the same words, so each word
// is shaped once and then only looked up.
struct TDibCanvas::TPlatformFont {
    struct TWord {
        float Advance { 0 };
        // Glyph positions are relative to a layout whose top is at 0 and baseline at Ascent.
        qreal Ascent { 0 };
        QList<QGlyphRun> Glyphs;
    };

    TPlatformFont(const QFont& AFont, QPaintDevice* ADevice)
        : Font(AFont)
        , Metrics(AFont, ADevice)
    {
    }

    QFont Font;
    QFontMetricsF Metrics;
    // Top of the text to its baseline, cut to whole pixels; words are drawn so that their
    // baseline lies exactly there, whatever the layout's own fractional ascent.
    int Baseline { 0 };
    float SpaceWidth { 0 };
    // The layout height of "A".
    float TextHeight { 0 };

    // A word without spaces, shaped on first use; valid until the next call.
    const TWord& Word(QStringView word) const;
    // Whether Word finds the word without shaping it (or shapes it every time).
    bool Has(QStringView word) const;
    // The word as shaped before, or nothing; valid until the next call of Word or ShapeWords.
    const TWord* Find(QStringView word) const;
    // Whether a word may be shaped beside others by ShapeWords.
    static bool CanShapeTogether(QStringView word);
    // Shapes new words, distinct, each fit for it, joined by single spaces, in one layout, and
    // caches each: one layout for many words costs about what one word alone does.
    void ShapeWords(const QString& text) const;
    void ShapeChunk(const QString& text) const;
    TWord Shape(QStringView word) const;

    struct TKeyHash {
        using is_transparent = void;
        // Words are short and the map is bounded: a plain FNV-1a beats Qt's seeded hash here.
        std::size_t operator()(QStringView s) const noexcept
        {
            std::uint64_t h = 0xcbf29ce484222325u;
            for (const QChar c : s)
                h = (h ^ c.unicode()) * 0x100000001b3u;
            return std::size_t(h ^ (h >> 29));
        }
    };
    struct TKeyEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    // Looked up by QStringView, so that a look-up makes no key.
    mutable std::unordered_map<QString, TWord, TKeyHash, TKeyEqual> Words;
    // The last word too long to keep.
    mutable TWord Uncached;
};

namespace dibcanvas_detail {

// Text is laid out for a device of 72 dots per inch, so that a font's point size is its size in
// device pixels whatever the screen reports; the layouts then draw on any painter at that size.
QPaintDevice* LayoutDevice();

// Drops the shared fonts and their shaped words; surfaces keep the fonts they hold.
void ForgetPlatformFonts();

inline qsizetype TrailingSpaces(QStringView s)
{
    qsizetype n = 0;
    while (n < s.size() && s[s.size() - 1 - n] == u' ')
        ++n;
    return n;
}

// The first ACount characters, stopping at a zero character.
inline QStringView Counted(QStringView s, int ACount)
{
    const qsizetype n = std::clamp<qsizetype>(ACount, 0, s.size());
    const qsizetype zero = s.first(n).indexOf(QChar(0));
    return s.first(zero < 0 ? n : zero);
}

// Also cut at a zero character, as the texts come from zero-terminated buffers.
inline QStringView UpToZero(QStringView s)
{
    const qsizetype zero = s.indexOf(QChar(0));
    return zero < 0 ? s : s.first(zero);
}

inline QColor AlphaColor(TAlphaColor c)
{
    return QColor::fromRgba(c);
}

inline QColor StoredColor(std::uint32_t c)
{
    return QColor::fromRgba(RGBToAlphaColor(c));
}

} // namespace dibcanvas_detail
