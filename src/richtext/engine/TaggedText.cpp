// The tagged text form: the text with its format bytes as one string.
//   "<f" n ">"       the format byte of the characters that follow (written where it changes)
//   "<p" a ":" b ">" CR with byte a and LF with byte b: a paragraph break
//   "<e" a ":" b ">" the terminator U+0000 and the byte after it; it ends the text
//   "<j" n ">"       U+0001, the object whose id is n
//   "</>" "<\>"      the characters "<" and ">"
//   "<o" ... ">"     an object's text form;  "<h" ... ">"  a link's text form
// Numbers are decimal bytes; any other character stands for itself.

#include "richtext/engine/EditorBuffer.h"

#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/TaggedText_p.h"

#include <algorithm>
#include <limits>

namespace {

void AppendByte(QString& out, std::uint8_t b)
{
    if (b >= 100)
        out += QChar(u'0' + b / 100);
    if (b >= 10)
        out += QChar(u'0' + b / 10 % 10);
    out += QChar(u'0' + b % 10);
}

void AppendTag(QString& out, char16_t letter, std::uint8_t a)
{
    out += u'<';
    out += QChar(letter);
    AppendByte(out, a);
    out += u'>';
}

void AppendPair(QString& out, char16_t letter, std::uint8_t a, std::uint8_t b)
{
    out += u'<';
    out += QChar(letter);
    AppendByte(out, a);
    out += u':';
    AppendByte(out, b);
    out += u'>';
}

// A decimal number's low 8 bits; 0 when it is not a number.
std::uint8_t ByteOf(QStringView s)
{
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok);
    return ok ? std::uint8_t(v) : 0;
}

void PairOf(QStringView s, std::uint8_t& a, std::uint8_t& b)
{
    const qsizetype colon = s.indexOf(u':');
    a = ByteOf(colon < 0 ? s : s.left(colon));
    b = colon < 0 ? 0 : ByteOf(s.mid(colon + 1));
}

bool IsTagLetter(char16_t c)
{
    switch (c) {
    case u'f': case u'e': case u'p': case u'j': case u'o': case u'h': case u'/': case u'\\':
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray TaggedUtf8(const QString& form)
{
    if (form.isEmpty())
        return {};
    QByteArray bytes = form.toUtf8();
    bytes.append('\0');
    return bytes;
}

QString TaggedFromUtf8(std::span<const std::byte> section)
{
    const auto* p = reinterpret_cast<const char*>(section.data());
    const auto end = std::find(p, p + section.size(), '\0');
    return QString::fromUtf8(p, qsizetype(end - p));
}

QString TEditorBuffer::TaggedText() const
{
    QString out;
    if (FTextLength == 0)
        return out;
    out.reserve(qsizetype(FTextLength) + FTextLength / 8 + 16);
    CloseGap();
    std::uint8_t last = FFormat[0];
    AppendTag(out, u'f', last);
    for (std::uint32_t i = 0; i <= FTextLength; ++i) {
        const char16_t c = FText[i];
        const std::uint8_t b = FFormat[i];
        if (c != chObject && c != chLF && c != chCR && b != last) {
            AppendTag(out, u'f', b);
            last = b;
        }
        switch (c) {
        case 0:
            AppendPair(out, u'e', b, FFormat[i + 1]);
            return out;
        case chCR: {
            // The LF after it is written with it; a CR without one still reads back as a break.
            const bool pair = FText[i + 1] == chLF;
            AppendPair(out, u'p', b, pair ? FFormat[i + 1] : 0);
            if (pair)
                ++i;
            break;
        }
        case chObject:
            AppendTag(out, u'j', b);
            break;
        case u'<':
            out += QStringLiteral("</>");
            break;
        case u'>':
            out += QStringLiteral("<\\>");
            break;
        default:
            out += QChar(c);
            break;
        }
    }
    return out;
}

QString TEditorBuffer::FormatText() const
{
    QString out = TaggedText();
    for (const auto& obj : EditorInfo.Objects().Items())
        out += QStringLiteral("<o") + obj->GetTextData() + u'>';
    for (int i = 0; i < EditorInfo.Links().Count(); ++i)
        out += QStringLiteral("<h") + EditorInfo.Links().Items(i)->GetTextData() + u'>';
    return out;
}

void TEditorBuffer::ParseTagged(QStringView AForm, TParsedText& AOut, TEditorObjects& AObjects, THyperLinks& ALinks) const
{
    std::uint8_t current = 0;
    const qsizetype n = AForm.size();
    qsizetype i = 0;
    // The first ">" at or after some earlier point, or -1 when there is none: a form of many
    // unclosed tags looks for it once, not once a tag.
    qsizetype nextClose = -2;
    while (i < n) {
        const char16_t c = AForm[i].unicode();
        if (c != u'<') {
            AOut.Put(c, current);
            ++i;
            continue;
        }
        const char16_t letter = i + 1 < n ? AForm[i + 1].unicode() : 0;
        if (IsTagLetter(letter) && nextClose != -1 && nextClose < i + 2)
            nextClose = AForm.indexOf(u'>', i + 2);
        const qsizetype close = IsTagLetter(letter) ? nextClose : -1;
        if (close < 0) {
            // Not a tag: the "<" goes and the text goes on at the letter.
            ++i;
            continue;
        }
        const QStringView content = AForm.mid(i + 2, close - i - 2);
        std::uint8_t a = 0;
        std::uint8_t b = 0;
        switch (letter) {
        case u'/':
            AOut.Put(u'<', current);
            break;
        case u'\\':
            AOut.Put(u'>', current);
            break;
        case u'f':
            current = ByteOf(content);
            break;
        case u'e':
            PairOf(content, a, b);
            AOut.Put(0, a);
            AOut.Put(0, b);
            break;
        case u'p':
            PairOf(content, a, b);
            AOut.Put(chCR, a);
            AOut.Put(chLF, b);
            break;
        case u'j':
            AOut.Put(chObject, ByteOf(content));
            break;
        case u'o':
            AObjects.NewObjectFromText(content);
            break;
        case u'h':
            ALinks.NewLinkFromText(content);
            break;
        default:
            break;
        }
        i = close + 1;
    }
}

void TEditorBuffer::SetFormatText(QStringView AText)
{
    TParsedText text;
    text.Reset(CapacityFor(std::uint64_t(AText.size()) + 2));
    ParseTagged(AText, text, EditorInfo.Objects(), EditorInfo.Links());
    AdoptText(std::move(text));
}

std::uint32_t TEditorBuffer::CapacityFor(std::uint64_t n) const
{
    n = std::max<std::uint64_t>(n, 2);
    if (!Fits(n))
        return FCurrentSize;
    const std::uint64_t size = ((n + 512) / 512 + 1) * 512;
    return std::uint32_t(std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max() / 2));
}

void TEditorBuffer::AdoptText(TParsedText&& AText)
{
    FText = std::move(AText.Text);
    FFormat = std::move(AText.Format);
    FCurrentSize = std::uint32_t(FText.size());
    FTextLength = 0;
    FGapStart = Content();
    UpdateLength();
    BlankLostObjects();
}

void TEditorBuffer::BlankLostObjects()
{
    CloseGap();
    bool present[256] = {};
    for (const auto& obj : EditorInfo.Objects().Items())
        present[obj->ID()] = true;
    for (std::uint32_t i = 0; i < FTextLength; ++i) {
        if (FText[i] == chObject && !present[FFormat[i]]) {
            FText[i] = u' ';
            FFormat[i] = 0;
        }
    }
}
