// Reads arbitrary bytes as a bitmap font, from memory and from a stream, then draws, measures,
// wraps and hit-tests text with what was read. Nothing may crash, hang or read outside a sheet;
// a font that was read must read back from its own saved bytes with the same glyph table.
#include "imaging/DibFont.h"

#include <QBuffer>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void Exercise(TDibFont& font)
{
    const QString text = QStringLiteral("Ti\u1EBFng Vi\u1EC7t well-known \u20AC\u25CF\u4E00\n\nab\tc\r\n \u0100 x");
    QImage canvas(64, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    TTextJustificationInfo j;
    j.dfJustifyAdd = 1;
    j.dfJustifyRunning = 2;
    j.dfJustifyRunningGetWidth = 2;
    font.JustificationInfo = &j;
    font.SetShadow(true);
    font.SetOutline(true);
    font.FShadX = 2;
    font.FShadY = -3;
    font.Underline = true;
    font.StrokeStyle = 2;
    font.Kerning = 1;
    font.SetFontColor(0x0000FF);
    font.SetFontColor(0x00FF00);
    font.SetOutlineColor(0xFF0000);
    font.WriteText(-3.5f, 2.0f, text.constData(), int(text.size()), &p);
    font.SetScripMode(1);
    font.Opacity = 60;
    font.DrawText(&p, QRectF(1, 1, 40, 40), text.constData(), int(text.size()), dtoWordBreak | dtoCenter);
    font.SetScripMode(0);
    // A clipped, translated painter takes the direct blits through other bounds.
    p.translate(5, 7);
    p.setClipRect(QRect(3, 3, 20, 20));
    font.DrawText(&p, QRectF(0, 0, 60, 20), text.constData(), int(text.size()), dtoRight | dtoBottom);
    font.CalcText(QRectF(0, 0, 30, 100), text.constData(), int(text.size()));
    font.GetWordInText(QRectF(0, 0, 30, 100), text.constData(), int(text.size()), dtoWordBreak, QPoint(12, 5));
    font.TextWidth(text);
    font.Clean();
    font.JustificationInfo = nullptr;
    font.WriteText(0, 0, text.constData(), int(text.size()), &p);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto bytes = std::as_bytes(std::span(data, size));

    TDibFont font;
    const bool read = font.LoadFromMemory(bytes).ok();
    if (!read && (font.FontBitmap() || font.OutlineBitmap() || font.ShadowBitmap()))
        std::abort();
    Exercise(font);

    QByteArray copy(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    QBuffer again(&copy);
    again.open(QIODevice::ReadOnly);
    TDibFont::GetFontname(again);
    TDibFont streamed;
    // Read as a stream or not, a damaged font is drawn with what it has; only a crash counts.
    (void)streamed.LoadFromStream(in);
    Exercise(streamed);

    // Encoding is slow for large sheets; small ones are enough to check the round trip.
    if (!read || !font.ColorItem(0) || !font.ColorItem(0)->Bitmap())
        return 0;
    const QImage* sheet = font.ColorItem(0)->Bitmap();
    if (qint64(sheet->width()) * sheet->height() > 256 * 256)
        return 0;
    TDibFont reread;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!font.SaveToStream(out))
        std::abort();
    const QByteArray saved = out.data();
    if (!reread.LoadFromMemory(std::as_bytes(std::span(saved.constData(), std::size_t(saved.size())))))
        std::abort();
    for (int g = 0; g < DibFontGlyphCount; ++g) {
        const TDibFontGlyph& a = font.Header().dfTable[std::size_t(g)];
        const TDibFontGlyph& b = reread.Header().dfTable[std::size_t(g)];
        if (a.X != b.X || a.Y != b.Y || a.Width != b.Width)
            std::abort();
    }
    return 0;
}
