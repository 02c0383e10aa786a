/*
 * Keeps one character format and converts it between its binary record, a text form, TFontTypeEx
 * and readable descriptions. The factories each build a TCharFormat and pass it to the
 * constructor, which also notes the height, face and colour the entry was made with. Changes of
 * size or face edit a copy of FAttributes and hand it to ResetFont, which stores it and has the
 * font made again. Monochrome instead changes the colours in place and makes no new font.
 */
#include "richtext/engine/FontItem.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "foundation/StreamOps.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/FormatTables_p.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <limits>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("     ");

QString Hex(std::uint32_t color)
{
    // Only the low 24 bits are written, so anything in the top byte of a colour is lost in the
    // text form.
    return ColorToHex(color & 0xFFFFFF);
}

// A luminance of 128 or more gives white, 127 or less black.
std::uint32_t Monochrome(std::uint32_t color)
{
    return GetLuminance(color) >= 128 ? 0xFFFFFF : 0;
}

// The request's name as a stored face would hold it; a longer one matches no face.
bool SameFace(const TCharFormat& f, QStringView name)
{
    if (name.size() > TCharFormat::MaxFaceName)
        return false;
    // The name goes through SetFaceName so that both sides of the comparison are in the stored
    // form.
    TCharFormat other;
    other.SetFaceName(name);
    return SameFaceName(f.ftFaceName, other.ftFaceName);
}

} // namespace

// The words of the two descriptions, which share their shape.
struct TFontItem::TDescriptionTexts {
    // The two tables below fill these fields by position, so a new or moved field must change in
    // both at once. The views do not own their text; they point to literals, which last as long as
    // the program.
    QStringView Title;
    QStringView FontName;
    QStringView FontSize;
    QStringView Regular;
    QStringView Bold;
    QStringView Italic;
    QStringView Underline;
    QStringView Strikethrough;
    QStringView Shadow;
    QStringView NoShadow;
    QStringView Scale;
    QStringView Superscript;
    QStringView Subscript;
};

// The FEm values record the format as first given. ResetFont assigns only FAttributes, so they can
// still be compared with it after a change.
TFontItem::TFontItem(const TCharFormat& AF)
    : FAttributes(AF)
    , FEmSize(AF.ftHeight)
    , FEmFontname(AF.FaceName())
    , FEmColor(AF.ftColor)
    , FDrawColor(AF.ftColor)
{
}

TFontItem::~TFontItem()
{
    ReleaseDibFont();
}

std::unique_ptr<TFontItem> TFontItem::InitFrom(const TCharFormat& AF)
{
    return std::make_unique<TFontItem>(AF);
}

// Reads what Write to a QIODevice stores: one section holding one TCharFormat. The item is made
// inside the callback, from the bytes of that section alone.
Result<std::unique_ptr<TFontItem>> TFontItem::Read(QIODevice& f)
{
    std::unique_ptr<TFontItem> item;
    KY_TRY(ReadSection(f, TCharFormat::Size, [&](std::span<const std::byte> block) -> Result<void> {
        TByteReader r(block);
        item = std::make_unique<TFontItem>(TCharFormat::Read(r));
        return {};
    }));
    return item;
}

std::unique_ptr<TFontItem> TFontItem::Create(const TFontTypeEx& Lf)
{
    TCharFormat f;
    f.SetFaceName(Lf.lfFaceName);
    f.ftHeight = std::int16_t(Lf.lfHeight);
    // Any positive weight counts as bold here. It matches GetAttrToStdType, which gives 400 for
    // bold and 0 otherwise, so a format passed through both keeps its boldness.
    if (Lf.lfWeight > 0)
        f.ftAttr |= caBold;
    if (Lf.lfItalic != 0)
        f.ftAttr |= caItalic;
    f.ftUnderline = Lf.lfUnderline;
    f.ftStrikethrough = Lf.lfStrikeOut;
    f.ftColor = Lf.lfColor;
    f.ftShadow = std::int16_t(Lf.lfShadow);
    // A format without shadow carries NoShadowColor whatever colour came in, the same rule that
    // ResetFont keeps.
    f.ftShadColor = Lf.lfShadow == 0 ? NoShadowColor : Lf.lfShadColor;
    f.ftScale = std::int16_t(Lf.lfScale);
    f.ftScript = std::int16_t(Lf.lfScript);
    f.ftUnderlineColor = Lf.lfUnderlineColor;
    f.ftStrikeColor = Lf.lfStrikeColor;
    auto item = std::make_unique<TFontItem>(f);
    item->FOffsetY = 0;
    return item;
}

// Reads the form that ToText writes. Fields may come in any order, missing ones keep their
// defaults and unknown keys are passed over; text not in the form Font(...) gives a default
// format, never null.
std::unique_ptr<TFontItem> TFontItem::InitFromText(QStringView AText)
{
    TCharFormat f;
    if (AText.startsWith(u"Font(") && AText.endsWith(u')')) {
        // Six characters fall away, five of "Font(" and the closing bracket: "Font(Height:12)" has
        // 15 and leaves the 9 of "Height:12".
        const QStringView inner = AText.mid(5, AText.size() - 6);
        for (QStringView part : inner.split(u';')) {
            // Only the first colon divides key from value, so a value may hold colons; a semicolon
            // would end it. A part without a colon is ignored.
            const qsizetype colon = part.indexOf(u':');
            if (colon < 0)
                continue;
            const QStringView key = part.left(colon).trimmed();
            const QStringView value = part.mid(colon + 1).trimmed();
            if (key.isEmpty())
                continue;
            // Parsed for every key but used only by the numeric ones. Text that is no number gives
            // 0 and is not reported.
            const int number = value.toInt();
            if (key == u"Fontname")
                f.SetFaceName(value);
            else if (key == u"Height")
                f.ftHeight = std::int16_t(number);
            else if (key == u"Attr")
                f.ftAttr = std::uint8_t(number);
            else if (key == u"Shadow")
                f.ftShadow = std::int16_t(number);
            else if (key == u"Scale")
                f.ftScale = std::int16_t(number);
            else if (key == u"Script")
                f.ftScript = std::int16_t(number);
            else if (key == u"Underline")
                f.ftUnderline = std::uint16_t(number);
            else if (key == u"Strikethrough")
                f.ftStrikethrough = std::uint16_t(number);
            else if (key == u"Color")
                f.ftColor = HexToColor(value);
            else if (key == u"ShadColor")
                f.ftShadColor = HexToColor(value);
            else if (key == u"UnderlineColor")
                f.ftUnderlineColor = HexToColor(value);
            else if (key == u"StrikeColor")
                f.ftStrikeColor = HexToColor(value);
        }
    }
    return std::make_unique<TFontItem>(f);
}

// The key names must stay the same as those InitFromText compares with, or a field is silently
// dropped on reading.
QString TFontItem::ToText() const
{
    const TCharFormat& f = FAttributes;
    QString s = QStringLiteral("Font(Fontname:") + f.FaceName();
    // The keys passed to these helpers bring their own leading semicolon, which is why the face
    // name, written first, has none.
    const auto number = [&s](const char* key, int v) { s += QLatin1String(key) + QString::number(v); };
    const auto color = [&s](const char* key, std::uint32_t c) { s += QLatin1String(key) + Hex(c); };
    number(";Height:", f.ftHeight);
    number(";Attr:", f.ftAttr);
    color(";Color:", f.ftColor);
    number(";Shadow:", f.ftShadow);
    color(";ShadColor:", f.ftShadColor);
    number(";Scale:", f.ftScale);
    number(";Script:", f.ftScript);
    number(";Underline:", f.ftUnderline);
    color(";UnderlineColor:", f.ftUnderlineColor);
    number(";Strikethrough:", f.ftStrikethrough);
    color(";StrikeColor:", f.ftStrikeColor);
    return s + u')';
}

// Writes the bare record for a caller that does its own framing; the overload for a QIODevice
// wraps it in the section that Read expects.
void TFontItem::Write(TByteWriter& w) const
{
    FAttributes.Write(w);
}

bool TFontItem::Write(QIODevice& f) const
{
    return WriteSection(f, [this](TByteWriter& w) { FAttributes.Write(w); });
}

void TFontItem::GetAttrToStdType(TFontTypeEx& f) const
{
    const TCharFormat& a = FAttributes;
    // Cleared first, so nothing the caller had in f survives in a field not set below.
    f = TFontTypeEx {};
    f.lfHeight = a.ftHeight;
    f.lfWeight = a.Bold() ? 400 : 0;
    f.lfItalic = a.Italic() ? 1 : 0;
    f.lfUnderline = std::uint8_t(a.ftUnderline);
    f.lfStrikeOut = std::uint8_t(a.ftStrikethrough);
    f.lfFaceName = a.FaceName();
    f.lfColor = a.ftColor;
    f.lfShadow = a.ftShadow;
    f.lfShadColor = a.ftShadColor;
    f.lfScale = a.ftScale;
    f.lfScript = a.ftScript;
    f.lfHotLink = a.HotLink() ? 1 : 0;
    f.lfUnderlineColor = a.ftUnderlineColor;
    f.lfStrikeColor = a.ftStrikeColor;
}

void TFontItem::ResetFont(const TCharFormat& NewFormat)
{
    FAttributes = NewFormat;
    // Without a shadow its colour has no meaning; one fixed value keeps formats that differ only
    // there from being stored differently.
    if (FAttributes.ftShadow == 0)
        FAttributes.ftShadColor = NoShadowColor;
    // Comes last, as the font is to be made from the attributes just stored.
    ReCreateFont();
}

// Changes the format only if its height is exactly OldSize, so it can be called on many formats
// and touches just those of that size. A new size outside 16 bits is clamped: 40000 becomes 32767.
void TFontItem::ChangeFontSize(int OldSize, int NewSize)
{
    if (FAttributes.ftHeight != OldSize)
        return;
    TCharFormat f = FAttributes;
    f.ftHeight = ClampToRange<std::int16_t>(NewSize);
    ResetFont(f);
}

void TFontItem::EnlargeReduceSize(int AInc)
{
    TCharFormat f = FAttributes;
    // Added in 64 bits, because an AInc near the limit of int would overflow before the clamp
    // could act.
    f.ftHeight = ClampToRange<std::int16_t>(std::int64_t(f.ftHeight) + AInc);
    ResetFont(f);
}

// Applies a replace-font request to this format if it matches; otherwise nothing changes and no
// font is made.
void TFontItem::ChangeFontName(const TChangeFont& Rec)
{
    if (!SameFace(FAttributes, Rec.OldName))
        return;
    // An OldSize of 0 or less matches every height.
    if (Rec.OldSize > 0 && FAttributes.ftHeight != Rec.OldSize)
        return;
    TCharFormat f = FAttributes;
    f.SetFaceName(Rec.NewName);
    // A request has three states: 0 clears the bit, a positive value sets it and a negative one
    // leaves it as it was.
    const auto apply = [&f](std::int32_t request, std::uint8_t bit) {
        if (request == 0)
            f.ftAttr &= std::uint8_t(~bit);
        else if (request > 0)
            f.ftAttr |= bit;
    };
    apply(Rec.Bold, caBold);
    apply(Rec.Italic, caItalic);
    // A negative value keeps the present underline, 0 removes it and a higher one sets that style.
    // The colour is taken only together with the style; strikethrough follows the same rule.
    if (Rec.Underline >= 0) {
        f.ftUnderline = std::uint16_t(Rec.Underline);
        f.ftUnderlineColor = Rec.UnderlineColor;
    }
    if (Rec.Strikethrough >= 0) {
        f.ftStrikethrough = std::uint16_t(Rec.Strikethrough);
        f.ftStrikeColor = Rec.StrikeColor;
    }
    if (Rec.Size > 0)
        f.ftHeight = ClampToRange<std::int16_t>(Rec.Size);
    // All changes are gathered in f first, so the font is made once and not for each field.
    ResetFont(f);
}

void TFontItem::Monochrome()
{
    // The :: is needed, since inside this member the plain name would mean the member itself and
    // not the function above.
    FAttributes.ftColor = ::Monochrome(FAttributes.ftColor);
    FAttributes.ftShadColor = ::Monochrome(FAttributes.ftShadColor);
    FAttributes.ftUnderlineColor = ::Monochrome(FAttributes.ftUnderlineColor);
    FAttributes.ftStrikeColor = ::Monochrome(FAttributes.ftStrikeColor);
}

// Builds either description from its table of words, so both languages have the same order and
// line breaks. Most separators belong to the words, as in "Bold; ", and a translation has to keep
// them.
QString TFontItem::Describe(const TDescriptionTexts& t) const
{
    const TCharFormat& f = FAttributes;
    QString s = QStringLiteral("~B");
    s += t.Title;
    s += QStringLiteral("~b") + kLineBreak + kIndent;
    s += t.FontName;
    s += f.FaceName();
    s += t.FontSize;
    s += QString::number(f.ftHeight) + u';' + kLineBreak + kIndent;
    // The word for regular appears only when no attribute bit at all is set, not merely when bold
    // and italic are off.
    if (f.ftAttr == 0) {
        s += t.Regular;
    } else {
        if (f.Bold())
            s += t.Bold;
        if (f.Italic())
            s += t.Italic;
    }
    if (f.ftUnderline != 0)
        s += t.Underline;
    if (f.ftStrikethrough != 0)
        s += t.Strikethrough;
    s += QStringLiteral("; ") + kLineBreak + kIndent;
    if (f.ftShadow != 0) {
        s += t.Shadow;
        s += QString::number(f.ftShadow) + QStringLiteral("; ");
    } else {
        s += t.NoShadow;
    }
    s += t.Scale;
    s += QString::number(f.ftScale) + QStringLiteral("%; ");
    // The sign alone chooses the word: above zero superscript, below zero subscript, and nothing
    // is added for 0.
    if (f.ftScript > 0)
        s += t.Superscript;
    else if (f.ftScript < 0)
        s += t.Subscript;
    return s;
}

QString TFontItem::EnglishDescription() const
{
    static constexpr TDescriptionTexts kEnglish { u"Character format:", u"Font name: ", u"; Font size: ", u"Regular; ",
                                                  u"Bold; ", u"Italic; ", u"Underline; ", u"Strikethrough",
                                                  u"Shadow: ", u"No shadow; ", u"Scale: ", u"Superscript",
                                                  u"Subscript" };
    return Describe(kEnglish);
}

QString TFontItem::Description() const
{
    static constexpr TDescriptionTexts kVietnamese { u"Định dạng chữ:", u"Font chữ: ", u"; Cỡ chữ: ",
                                                     u"Bình thường; ", u"Đậm; ", u"Nghiêng; ", u"Gạch dưới; ",
                                                     u"Gạch giữa", u"Đổ bóng: ", u"Không đổ bóng; ",
                                                     u"Co giãn: ", u"Chỉ số trên", u"Chỉ số dưới" };
    return Describe(kVietnamese);
}
