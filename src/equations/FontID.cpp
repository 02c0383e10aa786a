/*
 * Packs a font's family, size and style into a fixed 136-byte record and applies such a record to
 * a Qt font. Bytes and FromBytes must handle the fields in the same order, since nothing in the
 * record marks where a field starts.
 */
#include "equations/FontID.h"

#include "foundation/ByteStream.h"
#include "platform/Rounding.h"

#include <cstring>

std::array<std::byte, FontIDSize> TFontID::Bytes() const
{
    std::array<std::byte, FontIDSize> out {};
    TByteWriter w(out);
    w.bytes(ftFaceName.data(), ftFaceName.size());
    w.u8(ftBold ? 1 : 0);
    w.u8(ftItalic ? 1 : 0);
    w.u8(ftUnderline ? 1 : 0);
    w.i32(ftSize);
    return out;
}

TFontID TFontID::FromBytes(std::span<const std::byte> bytes)
{
    TFontID id;
    if (bytes.size() < FontIDSize)
        return id;
    TByteReader r(bytes);
    r.bytes(id.ftFaceName.data(), id.ftFaceName.size());
    id.ftBold = r.u8() != 0;
    id.ftItalic = r.u8() != 0;
    id.ftUnderline = r.u8() != 0;
    id.ftSize = r.i32();
    return id;
}

TFontID FontToFontID(const QFont& AFont)
{
    TFontID id;
    const QString family = AFont.family().left(50);
    for (qsizetype i = 0; i < family.size(); ++i) {
        const char16_t c = family[i].unicode();
        // Works by UTF-16 unit, so a character outside the basic plane becomes two question marks.
        id.ftFaceName[std::size_t(i)] = c == 0 ? 0 : (c < 256 ? std::uint8_t(c) : std::uint8_t('?'));
    }
    // Qt reports no positive point size for a font set in pixels; 16 pixels then count as 12
    // points.
    const double size = AFont.pointSizeF() > 0 ? AFont.pointSizeF() : AFont.pixelSize() * 0.75;
    id.ftSize = RoundHalfEven(size);
    id.ftBold = AFont.bold();
    id.ftItalic = AFont.italic();
    id.ftUnderline = false;
    return id;
}

void SetFontIDToFont(const TFontID& AFontID, QFont& AFont)
{
    QString family;
    for (std::uint8_t b : AFontID.ftFaceName) {
        if (b == 0)
            break;
        family += QChar(char16_t(b));
    }
    // Changes go into a copy, so properties the record lacks survive, including the old size when
    // ftSize is not positive.
    QFont f(AFont);
    f.setFamily(family);
    if (AFontID.ftSize > 0)
        f.setPointSize(AFontID.ftSize);
    f.setWeight(AFontID.ftBold ? QFont::Bold : QFont::Normal);
    f.setStyle(AFontID.ftItalic ? QFont::StyleOblique : QFont::StyleNormal);
    f.setStretch(QFont::Unstretched);
    f.setUnderline(false);
    f.setStrikeOut(false);
    AFont = f;
}
