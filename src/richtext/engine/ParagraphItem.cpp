/*
 * Holds one paragraph format and makes, stores, compares, recolours, scales and describes it. The
 * methods work on FAttributes; FHasBorder and the cached bullet glyph depend on it, so SetFormat
 * and SetBorder renew what their change touches. Comparison comes in two strengths: CompareWith
 * looks at details even of a bullet or edge that is not shown, SameAs passes over them, and both
 * leave ptAlign out. The two descriptions share one builder and differ in the table of words they
 * give it.
 */
#include "richtext/engine/ParagraphItem.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "foundation/StreamOps.h"
#include "platform/Rounding.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/FormatTables_p.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
constexpr double kIndentTolerance = 0.009;

bool SameIndent(double a, double b)
{
    // Indents up to 0.009 inch apart are equal: 1.000 and 1.008 match, 1.00 and 1.01 do not. The
    // relation does not chain, since 1.008 also matches 1.016 but 1.000 does not.
    return std::fabs(a - b) <= kIndentTolerance;
}

bool SameIndents(const TIndent& a, const TIndent& b)
{
    return SameIndent(a.inFirst, b.inFirst) && SameIndent(a.inLeft, b.inLeft) && SameIndent(a.inRight, b.inRight);
}

bool SameTabs(const TTabArray& a, const TTabArray& b)
{
    // All 51 entries are compared, the automatic ones included, so two tables with the same set
    // stops still differ when their automatic stops lie elsewhere.
    for (int i = 0; i < TabCount; ++i) {
        const TTab& x = a[std::size_t(i)];
        const TTab& y = b[std::size_t(i)];
        if (!SameTabPosition(x.tbPosition, y.tbPosition) || x.tbAlign != y.tbAlign || x.tbLeader != y.tbLeader
            || x.tbDefault != y.tbDefault)
            return false;
    }
    return true;
}

std::array<const TBorderEdge*, 4> Edges(const TBorder& b)
{
    // The order left, top, right, bottom is relied on: Describe picks the word for a side by the
    // same index. The pointers lead into b and are good only as long as b is.
    return { &b.btLeft, &b.btTop, &b.btRight, &b.btBottom };
}

std::array<TBorderEdge*, 4> Edges(TBorder& b)
{
    return { &b.btLeft, &b.btTop, &b.btRight, &b.btBottom };
}

std::uint32_t Monochrome(std::uint32_t c)
{
    return GetLuminance(c) >= 128 ? 0xFFFFFF : 0;
}

std::uint32_t Gray(std::uint32_t c)
{
    const int l = GetLuminance(c);
    return MakeRGBColor(std::uint32_t(l), std::uint32_t(l), std::uint32_t(l));
}

// A number as the general format with up to 7 significant digits writes it: fixed from 1e-5 up
// to 7 digits before the point, else a mantissa with "E" and the exponent.
QString GeneralNumber(double v)
{
    // Zero has to leave here because its logarithm below is not finite.
    if (v == 0 || !std::isfinite(v))
        return v == 0 ? QStringLiteral("0") : QString::number(v);
    const double magnitude = std::fabs(v);
    QString s;
    if (magnitude >= 1e-5 && magnitude < 1e7) {
        // Digits before the point decide how many follow, to make 7 in all: 12.5 has 2, is written
        // 12.50000 and trimmed to 12.5. Below 0.1 the count is negative and adds decimals, so
        // leading zeros do not use up the seven.
        const int before = int(std::floor(std::log10(magnitude))) + 1;
        s = QString::number(v, 'f', std::max(0, 7 - before));
        // Zeros go only when there is a point; otherwise 1000000 would shrink to 1.
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
        return s;
    }
    s = QString::number(v, 'e', 6);
    const qsizetype e = s.indexOf(u'e');
    QString mantissa = s.left(e);
    while (mantissa.endsWith(u'0'))
        mantissa.chop(1);
    if (mantissa.endsWith(u'.'))
        mantissa.chop(1);
    // Going through an integer drops the padding of the exponent: 0.000001 comes as 1.000000e-06
    // and leaves as 1E-6.
    return mantissa + u'E' + QString::number(s.mid(e + 1).toInt());
}

} // namespace

// The words of one language for Describe, which joins them with the values and adds no spaces, so
// leading blanks, separators and units belong in the texts. Kinds is indexed by TLineSpacingKind
// and must keep its order.
struct TParagraphItem::TDescriptionTexts {
    QStringView Shading;
    QStringView Borders;
    std::array<QStringView, 4> Sides;
    QStringView Bullet;
    QStringView BulletYes;
    QStringView BulletNo;
    QStringView TabCount;
    QStringView Before;
    QStringView After;
    QStringView LineSpacing;
    std::array<QStringView, 6> Kinds;
};

std::unique_ptr<TParagraphItem> TParagraphItem::Create(const TIndent& Indent, std::uint8_t Align,
                                                       const TBorder& Border, std::uint32_t Shading)
{
    auto item = std::make_unique<TParagraphItem>();
    // Bullet, tabs and spacing come from the defaults; the four arguments then replace their own
    // fields.
    item->FAttributes = DefaultParaFormat();
    item->FAttributes.ptIndent = Indent;
    item->FAttributes.ptAlign = Align;
    item->FAttributes.ptBorder = Border;
    item->FAttributes.ptShading = Shading;
    item->FEmShading = Shading;
    item->FEmBorder = Border;
    return item;
}

std::unique_ptr<TParagraphItem> TParagraphItem::CreateDefaultPara(const TEditorInfo& AInfo)
{
    auto item = std::make_unique<TParagraphItem>();
    // Takes the document's own default format, which need not be the built-in one that Create
    // starts from.
    item->FAttributes = AInfo.GetDefaultParaFormat();
    return item;
}

std::unique_ptr<TParagraphItem> TParagraphItem::InitFrom(const TParaFormat& Para)
{
    auto item = std::make_unique<TParagraphItem>();
    item->FAttributes = Para;
    // Keeps the format as it came in, while FAttributes may later be recoloured, scaled or
    // resized.
    item->FOriginAttributes = Para;
    item->FHasBorder = Para.ptBorder.HasLine();
    item->FEmShading = Para.ptShading;
    item->FEmBulletColor = Para.ptBullet.blColor;
    item->FEmBorder = Para.ptBorder;
    item->FEmLineSpacing = Para.ptLineSpacing;
    return item;
}

Result<std::unique_ptr<TParagraphItem>> TParagraphItem::Read(QIODevice& Stream)
{
    std::unique_ptr<TParagraphItem> item;
    KY_TRY(ReadSection(Stream, TParaFormat::Size, [&](std::span<const std::byte> block) -> Result<void> {
        TByteReader r(block);
        // Goes through InitFrom so that an item read from a stream also gets FHasBorder and the
        // copies kept beside FAttributes.
        item = InitFrom(TParaFormat::Read(r));
        return {};
    }));
    return item;
}

bool TParagraphItem::Write(QIODevice& Stream) const
{
    return WriteSection(Stream, [this](TByteWriter& w) { FAttributes.Write(w); });
}

void TParagraphItem::SetFormat(const TParaFormat& Value)
{
    FAttributes = Value;
    FHasBorder = Value.ptBorder.HasLine();
    // Drops the cached glyph; BulletGlyph builds a new one when the bullet is next drawn.
    FBullet.reset();
}

void TParagraphItem::SetBorder(const TBorder& Value)
{
    FAttributes.ptBorder = Value;
    FHasBorder = Value.HasLine();
}

bool TParagraphItem::HasBoxBorder() const
{
    // The styles of the four edges are merged, so a mark on one edge is enough: 0x01 and 0x11
    // merge to 0x11, whose high bits are not 0. Line kinds alone, 1 to 10, leave those bits clear.
    std::uint8_t styles = 0;
    for (const TBorderEdge* e : Edges(FAttributes.ptBorder))
        styles |= e->beStyle;
    return (styles & 0xF0) != 0;
}

// The strict comparison: two formats without a bullet still differ if their unused bullet colours
// do, and borders must match exactly, space and colour included. Only indents, tab positions and
// the bullet indent have a tolerance.
bool TParagraphItem::CompareWith(const TParagraphItem& Para) const
{
    const TParaFormat& a = FAttributes;
    const TParaFormat& b = Para.FAttributes;
    if (!SameIndents(a.ptIndent, b.ptIndent) || !(a.ptBorder == b.ptBorder) || a.ptShading != b.ptShading)
        return false;
    const TBullet& x = a.ptBullet;
    const TBullet& y = b.ptBullet;
    if (x.blPresent != y.blPresent || x.blSize != y.blSize || x.blColor != y.blColor || x.blHanging != y.blHanging
        || x.blChar != y.blChar || !SameIndent(x.blIndent, y.blIndent) || !SameFaceName(x.blFaceName, y.blFaceName))
        return false;
    return a.ptBefore == b.ptBefore && a.ptAfter == b.ptAfter && a.ptLineSpacing == b.ptLineSpacing
        && a.ptReserved == b.ptReserved && SameTabs(a.ptTabs, b.ptTabs);
}

// Compares what shows. Space and colour of an edge count only when it has a style, and the
// bullet's fields only when a bullet is present, so formats that CompareWith tells apart can be
// the same here.
bool TParagraphItem::SameAs(const TParaFormat& Para) const
{
    const TParaFormat& a = FAttributes;
    if (!SameIndents(a.ptIndent, Para.ptIndent))
        return false;
    const auto own = Edges(a.ptBorder);
    const auto other = Edges(Para.ptBorder);
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (own[i]->beStyle != other[i]->beStyle)
            return false;
        // The styles are equal by now, so testing one side's style covers both.
        if (own[i]->beStyle != 0 && (own[i]->beSpace != other[i]->beSpace || own[i]->beColor != other[i]->beColor))
            return false;
    }
    if (a.ptShading != Para.ptShading)
        return false;
    const TBullet& x = a.ptBullet;
    const TBullet& y = Para.ptBullet;
    if (x.blPresent != y.blPresent)
        return false;
    if (x.blPresent
        && (!SameIndent(x.blIndent, y.blIndent) || x.blSize != y.blSize || x.blColor != y.blColor
            || x.blHanging != y.blHanging || !SameFaceName(x.blFaceName, y.blFaceName) || x.blChar != y.blChar))
        return false;
    return a.ptBefore == Para.ptBefore && a.ptAfter == Para.ptAfter && a.ptLineSpacing == Para.ptLineSpacing
        && a.ptReserved == Para.ptReserved && SameTabs(a.ptTabs, Para.ptTabs);
}

void TParagraphItem::EnlargeReduceSize(int AInc)
{
    // A size of 0 or less stands for the standard 12 points and is left alone. The sum is made in
    // 64 bits before it is clamped, so 32760 plus 10 stops at 32767 instead of turning negative.
    // The cached glyph needs no reset, as BulletGlyph compares the size itself.
    std::int16_t& size = FAttributes.ptBullet.blSize;
    if (size > 0)
        size = ClampToRange<std::int16_t>(std::int64_t(size) + AInc);
}

void TParagraphItem::Monochrome()
{
    // The leading colons are needed: inside this method the plain name finds the member, which
    // takes no colour. Light shading turns into 0xFFFFFF, the same value as NoShading, and so is
    // no longer drawn as shading.
    FAttributes.ptShading = ::Monochrome(FAttributes.ptShading);
    FAttributes.ptBullet.blColor = ::Monochrome(FAttributes.ptBullet.blColor);
    for (TBorderEdge* e : Edges(FAttributes.ptBorder))
        e->beColor = ::Monochrome(e->beColor);
}

void TParagraphItem::GrayScale()
{
    FAttributes.ptShading = Gray(FAttributes.ptShading);
    FAttributes.ptBullet.blColor = Gray(FAttributes.ptBullet.blColor);
    for (TBorderEdge* e : Edges(FAttributes.ptBorder))
        e->beColor = Gray(e->beColor);
}

// Scales the first-line and left indents and the set tab stops; the right indent, the bullet's
// indent and the spacing keep their values.
void TParagraphItem::Scale(float Value)
{
    FAttributes.ptIndent.inFirst *= Value;
    FAttributes.ptIndent.inLeft *= Value;
    ScaleTabs(Value);
}

void TParagraphItem::ScaleTabs(float Value)
{
    // Automatic stops keep their places. At 0.5 a set stop at 3 inches moves to 1.5.
    const int set = SetTabCount(FAttributes.ptTabs);
    for (int i = 0; i < set; ++i)
        FAttributes.ptTabs[std::size_t(i)].tbPosition *= Value;
}

QString TParagraphItem::Describe(const TDescriptionTexts& t) const
{
    const TParaFormat& f = FAttributes;
    const QString inch = QStringLiteral("\"");
    // The title and the margins line are English in either language, as is the font label further
    // down; only the parts taken from t change.
    QString s = QStringLiteral("~BParagraph format:~b") + kLineBreak + QStringLiteral("     Margins: First line: ")
        + GeneralNumber(f.ptIndent.inFirst) + inch + QStringLiteral("; Left: ") + GeneralNumber(f.ptIndent.inLeft)
        + inch + QStringLiteral("; Right: ") + GeneralNumber(f.ptIndent.inRight) + inch + kLineBreak;
    s += t.Shading;
    // Written as red, green, blue from 0 to 255; a paragraph without shading therefore reads
    // 255,255,255.
    s += QString::number(GetRedValue(f.ptShading)) + u',' + QString::number(GetGreenValue(f.ptShading)) + u','
        + QString::number(GetBlueValue(f.ptShading));
    s += t.Borders;
    const auto edges = Edges(f.ptBorder);
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (edges[i]->beStyle != 0)
            s += t.Sides[i];
    s += kLineBreak;
    s += t.Bullet;
    if (f.ptBullet.blPresent) {
        s += t.BulletYes;
        s += QString::number(f.ptBullet.blChar) + QStringLiteral("; Font: ") + f.ptBullet.FaceName();
    } else {
        s += t.BulletNo;
    }
    s += kLineBreak;
    s += t.TabCount;
    s += QString::number(SetTabCount(f.ptTabs)) + kLineBreak;
    s += t.Before;
    s += QString::number(f.ptBefore);
    s += t.After;
    s += QString::number(f.ptAfter);
    s += t.LineSpacing;
    const std::uint16_t kind = std::uint16_t(f.ptLineSpacing & 0xFFFF);
    // The kind comes from the stored record and may lie past the table; then no word is added. The
    // amount in the high 16 bits is not written: 0x000F0005 gives the word for lsMultiple without
    // its 15.
    if (kind < t.Kinds.size())
        s += t.Kinds[kind];
    return s;
}

QString TParagraphItem::EnglishDescription() const
{
    // Filled by position, so a field added to or moved in TDescriptionTexts must be followed here
    // and in the other language's table alike.
    static constexpr TDescriptionTexts kEnglish {
        u"     Shading: ", u"; Borders: ", { u"Left ", u"Top ", u"Right ", u"Bottom " }, u"     Bullet: ",
        u"Yes; Bullet character: ", u"No.", u"     Tab count: ", u"     Before: ", u"pt; After: ",
        u"pt; Line spacing: ", { u"Single", u"1.5 lines", u"Double", u"At least", u"Exactly", u"Multiply" }
    };
    return Describe(kEnglish);
}

QString TParagraphItem::Description() const
{
    // The unit texts begin with a blank of their own, because Describe puts the number directly
    // before them.
    static constexpr TDescriptionTexts kVietnamese {
        u"     Màu nền: ", u"; Khung: ", { u"Trái ", u"Trên ", u"Phải ", u"Dưới " }, u"     Hoa thị: ",
        u"Có; Ký tự hoa thị: ", u"Không.", u"     Số vị trí tab: ", u"     Đầu đoạn:", u" pt; Cuối đoạn:",
        u" pt; Khoảng cách dòng: ", { u"Đơn", u"Gấp rưỡi", u"Gấp đôi", u"Tối thiểu", u"Quy định", u"Gấp bội" }
    };
    return Describe(kVietnamese);
}
