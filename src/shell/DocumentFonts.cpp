#include "shell/DocumentFonts.h"

#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "richtext/engine/ParagraphItem.h"

namespace {

// The scale of indents and spacing that goes with the larger fonts.
constexpr float kParagraphScale = (DocumentFontOffset + 12) / 12.0f;

} // namespace

QString DocumentFontFace(const QString& AFaceName)
{
    for (const char16_t* serif : { u"Noto Serif", u"Charter", u"MS Reference Serif", u"Utopia" }) {
        if (SameTextAscii(AFaceName, serif))
            return QStringLiteral("Merriweather");
    }
    for (const char16_t* condensed : { u"Swiss Condense", u"Swis721 Cn BT", u"Myriad Condense" }) {
        if (SameTextAscii(AFaceName, condensed))
            return QStringLiteral("MyriadProCond");
    }
    if (SameTextAscii(AFaceName, u"Pronunciations"))
        return QStringLiteral("Segoe UI");
    return AFaceName;
}

void SetDocumentLineSpacing(TParaFormat& AFormat, std::uint32_t AEmLineSpacing)
{
    const std::uint16_t kind = std::uint16_t(AEmLineSpacing & 0xFFFF);
    const double value = double(AEmLineSpacing >> 16);
    double x;
    switch (kind) {
    case lsSingle:
    case lsAtLeast:
    case lsExactly:
        x = 1.2;
        break;
    case lsOneAndHalf:
        x = 1.7;
        break;
    case lsDouble:
        x = 2.2;
        break;
    case lsMultiple:
        x = (value > 10 ? value / 10 : value) + 0.2;
        break;
    default:
        x = 0.2;
        break;
    }
    AFormat.ptLineSpacing = (std::uint32_t(RoundHalfEven(x * 10)) << 16) | lsMultiple;
}

void ScaleDocumentParagraph(TParagraphItem& AItem)
{
    ScaleDocumentParagraph(AItem, kParagraphScale);
}

void ScaleDocumentParagraph(TParagraphItem& AItem, double AFactor)
{
    TParaFormat n = AItem.Format();
    const TParaFormat& o = AItem.OriginFormat();
    const double f = AFactor;
    SetDocumentLineSpacing(n, AItem.EmLineSpacing());
    n.ptIndent.inFirst = o.ptIndent.inFirst * f;
    n.ptIndent.inLeft = o.ptIndent.inLeft * f;
    n.ptIndent.inRight = o.ptIndent.inRight;
    n.ptBorder.btLeft.beSpace = o.ptBorder.btLeft.beSpace * f;
    n.ptBorder.btTop.beSpace = o.ptBorder.btTop.beSpace * f;
    n.ptBorder.btRight.beSpace = o.ptBorder.btRight.beSpace * f;
    n.ptBorder.btBottom.beSpace = o.ptBorder.btBottom.beSpace * f;
    n.ptBullet.blSize = std::int16_t(RoundHalfEven(o.ptBullet.blSize * f));
    n.ptBullet.blIndent = o.ptBullet.blIndent * f;
    for (int i = 0; i < TabCount; ++i) {
        if (!o.ptTabs[std::size_t(i)].tbDefault)
            n.ptTabs[std::size_t(i)].tbPosition = o.ptTabs[std::size_t(i)].tbPosition * f;
    }
    AItem.SetFormat(n);
}
