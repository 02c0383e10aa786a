/*
 * Converts property values to the text form used in attributes and back. Each conversion stands
 * alone and keeps no state; the writers use "." as the decimal sign, and the number readers also
 * take ",". The number readers do not report errors: text they cannot read gives the caller's
 * default, or 0 inside a rectangle. Two splitters serve different needs: splitParts keeps every
 * position, even an empty last one, while SplitLines treats a separator as the end of a line.
 */
#include "scene/model/AttrText.h"

#include <QCryptographicHash>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char16_t kDecimal = u'.';

// Spaces around a number are allowed, as the number readers of the original allowed them.
QStringView trimmed(QStringView s)
{
    // Only the space character is removed; a tab stays and makes the text unreadable as a number.
    while (!s.isEmpty() && s.front() == u' ')
        s = s.mid(1);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// Sign, digits, an optional "." and digits, an optional exponent: the number form a reader
// accepts; anything else (hex, "inf", two separators) is no number.
bool isNumberText(const char* s, qsizetype n)
{
    qsizetype i = 0;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == kDecimal) {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, while "." and "-" stop here.
    if (digits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Anything left over, such as the "x" in "12x", makes the whole text invalid; no leading part
    // is accepted.
    return i == n;
}

// Brings the fraction to a fixed length by cutting or adding zeros, never by rounding: with two
// decimals "3.149" becomes "3.14" and "3.1" becomes "3.10". A text without a separator, or with
// one at its very start, is returned unchanged, as is any text when decimals is 0 or less.
QString cutFraction(QString result, char16_t separator, int decimals)
{
    if (decimals <= 0)
        return result;
    const qsizetype at = result.indexOf(separator);
    if (at <= 0)
        return result;
    const qsizetype fraction = result.size() - at - 1;
    if (fraction > decimals)
        result.truncate(at + 1 + decimals);
    else if (fraction < decimals)
        result += QString(decimals - fraction, u'0');
    return result;
}

QStringList splitParts(QStringView text, char16_t separator)
{
    QStringList parts;
    QString part;
    for (const QChar c : text) {
        if (c == separator || c == u'\r' || c == u'\n') {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part is added even when empty, so "1,2," gives three parts and an empty text gives
    // one. The "\r\n" pair counts as two separators here.
    parts << part;
    return parts;
}

} // namespace

QString BoolToAttr(bool Value) { return Value ? QStringLiteral("1") : QStringLiteral("0"); }

// Anything that does not begin with "0" is true, and that includes an empty text.
bool AttrToBool(QStringView Text) { return !(Text.size() > 0 && Text[0] == u'0'); }

QString FloatToAttr(double Value)
{
    // The number readers accept neither NAN nor INF, so these texts come back as the reader's
    // default.
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    char buf[64];
    const double magnitude = std::fabs(Value);
    // Zero has no logarithm, so its exponent is set to 0.
    const int exponent = magnitude > 0 ? int(std::floor(std::log10(magnitude))) : 0;
    // The exponent form returns at once, because cutFraction would count "E+09" among the
    // decimals.
    if (exponent >= 9) {
        std::snprintf(buf, sizeof buf, "%.8E", Value);
        return QString::fromLatin1(buf);
    }
    // Nine significant digits at most, two decimals at most: one rounding at the finer limit.
    const int decimals = std::min(2, 8 - exponent);
    // 12345678.9 has exponent 7, which leaves one decimal; 123456789 has exponent 8 and leaves
    // none. The last line fills both up to two: "12345678.90" and "123456789.00".
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, decimals), Value);
    QString text = QString::fromLatin1(buf);
    if (text.startsWith(u'-') && std::strtod(buf, nullptr) == 0)
        text.remove(0, 1); // a value that rounds to nothing has no sign
    // The point is added when no decimals were printed, because cutFraction needs it to append the
    // zeros.
    return cutFraction(text.contains(u'.') ? text : text + u'.', u'.', 2);
}

QString FormatDecimalText(double Value, const QString& Separator)
{
    QString text;
    if (std::isnan(Value)) {
        text = QStringLiteral("NAN");
    } else if (std::isinf(Value)) {
        text = Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    } else {
        char buf[64];
        // Rounded to 15 digits first, so that the choice of form sees the value as shown.
        std::snprintf(buf, sizeof buf, "%.14E", Value);
        // The sum 0.1 + 0.2 is stored as slightly more than 0.3; reading back its 15 digits gives
        // 0.3, and "0.3" is what is shown.
        const double shown = std::strtod(buf, nullptr);
        const double magnitude = std::fabs(shown);
        const int exponent = magnitude > 0 ? int(std::floor(std::log10(magnitude))) : 0;
        // 1e15 is written as "1E+15" and 0.000001 as "1E-06", while 0.00001 is still written out
        // in full.
        if (magnitude != 0 && (exponent >= 15 || magnitude < 0.00001)) {
            QString s = QString::fromLatin1(buf);
            const qsizetype e = s.indexOf(u'E');
            QString mantissa = s.left(e);
            while (mantissa.endsWith(u'0'))
                mantissa.chop(1);
            if (mantissa.endsWith(u'.'))
                mantissa.chop(1);
            const int power = s.mid(e + 1).toInt();
            // The exponent is rebuilt with its sign and at least two digits.
            text = mantissa + u'E' + QChar(power < 0 ? u'-' : u'+') + QString::number(std::abs(power)).rightJustified(2, u'0');
        } else {
            std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 14 - exponent), shown);
            text = QString::fromLatin1(buf);
            if (text.contains(u'.')) {
                while (text.endsWith(u'0'))
                    text.chop(1);
                if (text.endsWith(u'.'))
                    text.chop(1);
            }
            // A negative zero loses its zeros and its point above, and then its sign here.
            if (text == u"-0")
                text = QStringLiteral("0");
        }
    }
    // An empty separator means a comma, so 1234.5 becomes "1234,5".
    const QString sep = Separator.isEmpty() ? QStringLiteral(",") : Separator;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'.' || c == u',')
            out += sep;
        else
            out += c;
    }
    return out;
}

double AttrToFloatDef(QStringView Text, double Default)
{
    // Numbers are short: the text is narrowed on the stack, "," read as ".".
    const QStringView s = trimmed(Text);
    char buf[64];
    // One place in the buffer is kept for the closing zero, so 63 characters is the longest text
    // accepted.
    if (s.size() >= qsizetype(sizeof buf))
        return Default;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // Characters outside ASCII become "?", which isNumberText refuses.
        buf[i] = c == u',' ? '.' : c < 128 ? char(c) : '?';
    }
    buf[s.size()] = 0;
    if (!isNumberText(buf, s.size()))
        return Default;
    // An exponent past the double's range gives infinity, which no property can hold or write.
    const double v = std::strtod(buf, nullptr);
    return std::isfinite(v) ? v : Default;
}

float AttrToSingleDef(QStringView Text, float Default)
{
    const double v = AttrToFloatDef(Text, Default);
    // The range is checked again for the narrower type: 1e39 is a valid double but becomes
    // infinity as a float, and so gives Default.
    return std::isfinite(float(v)) ? float(v) : Default;
}

std::int32_t AttrToIntDef(QStringView Text, std::int32_t Default)
{
    const QStringView s = trimmed(Text);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    // An empty text or a sign alone is no number.
    if (i == s.size())
        return Default;
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return Default;
        value = value * 10 + (c - u'0');
        // Stopping inside the loop keeps a long row of digits from overflowing the 64-bit value.
        // 2147483648 itself must pass, because with a minus sign it is the smallest valid result;
        // without the sign the check after the loop refuses it.
        if (value > std::int64_t(1) << 31)
            return Default;
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return Default;
    return std::int32_t(value);
}

// Both "." and "," become kDecimal before the fraction is fitted, so "2,718" with two decimals
// gives "2.71".
QString FloatTextToLocale(QStringView Text, int Decimals)
{
    QString result;
    result.reserve(Text.size());
    for (const QChar c : Text)
        result += (c == u'.' || c == u',') ? QChar(kDecimal) : c;
    return cutFraction(result, kDecimal, Decimals);
}

// Replaces kDecimal alone; a comma in the text stays as it is.
QString FloatTextToDot(QStringView Text, int Decimals)
{
    QString result;
    result.reserve(Text.size());
    for (const QChar c : Text)
        result += c == kDecimal ? QChar(u'.') : c;
    return cutFraction(result, u'.', Decimals);
}

QString RectToAttr(const TIntRect& Rect)
{
    // Writes the four edges, not a width and height; AttrToRect reads them in the same order.
    return QStringLiteral("%1,%2,%3,%4").arg(Rect.Left).arg(Rect.Top).arg(Rect.Right).arg(Rect.Bottom);
}

QString RectFToAttr(const QRectF& Rect)
{
    return FloatToAttr(Rect.left()) + u',' + FloatToAttr(Rect.top()) + u',' + FloatToAttr(Rect.right()) + u','
        + FloatToAttr(Rect.bottom());
}

TIntRect AttrToRect(QStringView Text)
{
    const QStringList parts = splitParts(Text, u',');
    int v[4] = { 0, 0, 0, 0 };
    // Missing or unreadable parts stay 0 and extra parts are ignored: "10,20,30" gives a bottom of
    // 0.
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        v[i] = AttrToIntDef(parts[i], 0);
    return TIntRect { v[0], v[1], v[2], v[3] };
}

QRectF AttrToRectF(QStringView Text)
{
    const QStringList parts = splitParts(Text, u',');
    double v[4] = { 0, 0, 0, 0 };
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        v[i] = AttrToFloatDef(parts[i], 0);
    // Built from two corner points, because the text holds the right and bottom edges and not a
    // size.
    return QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
}

void AppendAttrLine(QString& Text, const char16_t* Key, const QString& Value)
{
    Text += QStringView(Key);
    Text += u':';
    Text += Value;
    // The line ends with "\r" alone, which SplitLines accepts as a line end.
    Text += u'\r';
}

QString StringsToAttr(const QStringList& List)
{
    QString text;
    for (const QString& line : List) {
        text += line;
        // The separator also follows the last string, leaving an empty last part that
        // AttrToStrings drops.
        text += QChar(AttrListSeparator);
    }
    return text;
}

void AttrToStrings(QStringView Text, QStringList& List)
{
    // Strings are added to what List already holds. Empty parts are skipped, so empty strings in a
    // saved list do not return.
    for (const QString& part : splitParts(Text, AttrListSeparator))
        if (!part.isEmpty())
            List << part;
}

QString ByteToHex(std::uint32_t Value)
{
    static const char digits[] = "0123456789ABCDEF";
    // Only the low byte counts, so callers can pass a shifted colour without masking it: 0x1AF
    // gives "AF".
    const std::uint32_t b = Value & 0xFF;
    const QChar pair[2] = { QChar(digits[b >> 4]), QChar(digits[b & 15]) };
    return QString(pair, 2);
}

std::int32_t HexToInt(QStringView Text)
{
    std::uint32_t value = 0;
    for (const QChar c : Text) {
        const std::uint32_t code = c.unicode();
        // Expects the upper-case digits that ByteToHex writes: "A" is code 65, and 65 - 55 = 10.
        // Thus "1F" gives 1 * 16 + 15 = 31.
        const std::uint32_t digit = (code >= u'0' && code <= u'9') ? code - 48 : (code & 0xFF) - 55;
        value = value * 16 + digit;
    }
    return std::int32_t(value);
}

QString ColorToAttr(std::uint32_t Color)
{
    // Blue is written first and red last; the top byte of the colour is dropped. Red 0x12, green
    // 0x34 and blue 0x56 give "$00563412".
    return QStringLiteral("$00") + ByteToHex(Color >> 16) + ByteToHex(Color >> 8) + ByteToHex(Color);
}

std::uint32_t AttrToColor(QStringView Text)
{
    if (Text.size() < 9)
        return 0;
    // Positions 3, 5 and 7 follow the "$00" prefix, which is skipped unchecked. A text shorter
    // than nine characters gives 0.
    const std::uint32_t blue = std::uint32_t(HexToInt(Text.mid(3, 2))) & 0xFF;
    const std::uint32_t green = std::uint32_t(HexToInt(Text.mid(5, 2))) & 0xFF;
    const std::uint32_t red = std::uint32_t(HexToInt(Text.mid(7, 2))) & 0xFF;
    return red + green * 256 + blue * 65536;
}

QString TextToMD5Hex(QStringView Text)
{
    QByteArray bytes;
    bytes.reserve(Text.size());
    // The digest is taken over one byte per UTF-16 unit, with "?" for those above 127. Another
    // encoding would change the digest of such texts.
    for (const QChar c : Text)
        bytes += c.unicode() > 127 ? '?' : char(c.unicode());
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QStringList SplitLines(QStringView Text, char16_t Separator)
{
    QStringList lines;
    const qsizetype n = Text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = Text[i].unicode();
        if (c == u'\r' || c == u'\n' || (Separator != 0 && c == Separator)) {
            lines << Text.mid(start, i - start).toString();
            // "\r\n" ends one line, not two.
            if (c == u'\r' && i + 1 < n && Text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Text after the last separator is a line only if there is any: "a;b;" gives two lines, "a;;b"
    // gives three with an empty middle one, and an empty text gives none.
    if (start < n)
        lines << Text.mid(start).toString();
    return lines;
}
