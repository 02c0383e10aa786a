/*
 * Stateless helpers for colours, zero-terminated texts, zlib data and hexadecimal colours. Colour
 * changes go through hue, luminance and saturation on a 0 to 255 scale, where RGBToHLS and
 * HLSToRGB must agree on rounding and on how grey is marked. The 8-bit text functions read a null
 * pointer as empty text, and the copying ones end what they write with a zero. The compression
 * functions report running out of memory as a failed result or an empty array instead of throwing.
 */
#include "foundation/GeneralTypes.h"

#include "foundation/Cp1252.h"

#include <QLocale>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Passed as the length when only a zero byte ends the text, so such a text must be terminated.
constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

// A sixth of the hue circle is 42.5 on the 0 ... 255 scale; h arrives as H + 85, H or H - 85.
int HueToRGB(int a, int b, int h)
{
    // A full turn is 255, so H + 85 = 340 becomes 85 and H - 85 = -85 becomes 170.
    if (h < 0)
        h += 255;
    if (h > 255)
        h -= 255;
    // The rising edge from a to b. With a = 0, b = 255 and h = 21 this is 5376.25 / 42.5 = 126.5,
    // which rounds to the even 126.
    if (h < 42)
        return RoundHalfEven(a + ((b - a) * h + 21.25) / 42.5);
    if (h < 128)
        return b;
    if (h < 170)
        return RoundHalfEven(a + ((b - a) * (170 - h) + 21.25) / 42.5);
    return a;
}

// Compares up to n bytes of two zero-terminated texts; a null pointer reads as empty text.
int compareFolded(const std::uint8_t* p, const std::uint8_t* q, std::size_t n)
{
    static const std::uint8_t empty = 0;
    if (!p)
        p = &empty;
    if (!q)
        q = &empty;
    for (std::size_t i = 0; i < n; ++i) {
        const int a = FoldAscii(p[i]);
        const int b = FoldAscii(q[i]);
        if (a != b)
            return a - b;
        // Both bytes are equal here, so a zero means that both texts end together.
        if (a == 0)
            break;
    }
    return 0;
}

} // namespace

std::uint32_t RGBToAlphaColorOpacity(std::uint32_t c, double percent)
{
    // percent * 255 / 100 keeps the exact halves (127.5 at 50 %) that rounding to even relies on.
    const int alpha = std::clamp(RoundHalfEven(std::clamp(percent, 0.0, 100.0) * 255.0 / 100.0), 0, 255);
    // The top byte that RGBToAlphaColor gives is replaced; 50 % becomes 128, or 0x80.
    return (RGBToAlphaColor(c) & 0x00FFFFFFu) | (std::uint32_t(alpha) << 24);
}

void RGBToHLS(std::uint32_t c, int& h, int& l, int& s)
{
    const int r = GetRedValue(c);
    const int g = GetGreenValue(c);
    const int b = GetBlueValue(c);
    const int mx = std::max({ r, g, b });
    const int mn = std::min({ r, g, b });
    const int sum = mx + mn;
    const int span = mx - mn;

    // This is sum / 2 + 0.5 before rounding, so white (sum 510) gives 255.5 and rounds to 256; the
    // limit at the end of the function brings it back to 255.
    l = RoundHalfEven((sum * 255.0 + 255.0) / 510.0);
    // Grey has no hue. The value 170 marks it, and HLSToRGB expects exactly that hue when the
    // saturation is 0.
    if (span == 0) {
        s = 0;
        h = 170;
    } else {
        // A span above 0 means sum lies strictly between 0 and 510, so neither divisor can be
        // zero. Pure red gives l = 128 and s = 255.5, rounded to 256 and limited below.
        if (l <= 128)
            s = RoundHalfEven((span * 255.0 + sum / 2.0) / sum);
        else
            s = RoundHalfEven((span * 255.0 + (510 - sum) / 2.0) / (510 - sum));

        // How far a channel lies under the maximum, in sixths of the circle: the maximum itself
        // gives 0.5, rounded to 0, and the minimum gives 43. Magenta therefore has bd - gd = -43,
        // which wraps to a hue of 212.
        const auto delta = [&](int v) { return RoundHalfEven(((mx - v) * 42.5 + span / 2.0) / span); };
        const int rd = delta(r);
        const int gd = delta(g);
        const int bd = delta(b);
        if (r == mx)
            h = bd - gd;
        else if (g == mx)
            h = rd - bd + 85;
        else
            h = gd - rd + 170;
        if (h < 0)
            h += 255;
        if (h > 255)
            h -= 255;
    }
    s = std::min(s, 255);
    l = std::min(l, 255);
}

std::uint32_t HLSToRGB(int h, int l, int s)
{
    if (s == 0) {
        // With no saturation, a hue other than the grey mark of RGBToHLS gives black, whatever the
        // luminance.
        if (h != 170)
            return 0;
        const std::uint32_t grey = std::uint32_t(std::clamp(l, 0, 255));
        return MakeRGBColor(grey, grey, grey);
    }
    int m2 = 0;
    if (l <= 128)
        m2 = RoundHalfEven((l * (s + 255.0) + 127.5) / 255.0);
    else
        m2 = l + s - RoundHalfEven((double(l) * s + 127.5) / 255.0);
    // m2 is the upper and m1 the lower channel level, placed evenly around l. Pure red (h 0, l
    // 128, s 255) gives m2 = 256 and m1 = 0.
    const int m1 = 2 * l - m2;

    const auto channel = [&](int hue) {
        // Rounding can leave a level at 256, as for pure red, so the clamp is needed before the
        // channels are packed into bytes.
        const int v = RoundHalfEven((HueToRGB(m1, m2, hue) * 255.0 + 127.5) / 255.0);
        return std::uint32_t(std::clamp(v, 0, 255));
    };
    return MakeRGBColor(channel(h + 85), channel(h), channel(h - 85));
}

std::uint32_t AdjustLuminance(std::uint32_t color, int delta)
{
    // The three colour bytes go through HLS and back in place, so their order does not matter:
    // only the alpha byte is set aside and put back.
    int h = 0;
    int l = 0;
    int s = 0;
    RGBToHLS(color & 0x00FFFFFFu, h, l, s);
    // Hue and saturation stay, so grey remains grey: 0x646464 with a delta of 20 goes from l = 100
    // to 120 and returns as 0x787878.
    l = std::clamp(l + delta, 0, 255);
    return HLSToRGB(h, l, s) | (color & 0xFF000000u);
}

namespace {

double RelativeLuminance(std::uint32_t c)
{
    const auto channel = [](int v) {
        const double x = v / 255.0;
        // Undoes the sRGB curve, which is linear near black and a power above it, because the
        // weights below apply to linear light. They add up to 1, so white has luminance 1.
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRedValue(c)) + 0.7152 * channel(GetGreenValue(c)) + 0.0722 * channel(GetBlueValue(c));
}

} // namespace

double ContrastRatio(std::uint32_t a, std::uint32_t b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The lighter colour goes on top, so the argument order does not matter and the ratio runs
    // from 1 to 21. The 0.05 also keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::uint32_t MixColors(std::uint32_t a, std::uint32_t b, double share)
{
    // A share within 0 to 1 keeps each mixed channel between its two inputs, so none spills into
    // its neighbour when shifted. The top byte of the result is 0, whatever the inputs held there.
    share = std::clamp(share, 0.0, 1.0);
    const auto mix = [share](int x, int y) { return std::uint32_t(std::lround(x + (y - x) * share)); };
    return mix(GetRedValue(a), GetRedValue(b)) | (mix(GetGreenValue(a), GetGreenValue(b)) << 8)
        | (mix(GetBlueValue(a), GetBlueValue(b)) << 16);
}

int GetLuminance(std::uint32_t c)
{
    int h = 0;
    int l = 0;
    int s = 0;
    RGBToHLS(c, h, l, s);
    return l;
}

QString AnsiArrayToString(std::span<const std::uint8_t> a)
{
    // An array without a zero byte yields at most 256 characters, even when it is longer.
    return WidenBytes(a.data(), std::min<std::size_t>(a.size(), 256));
}

QString AnsiArrayToString(std::span<const std::byte> a)
{
    return AnsiArrayToString(std::span(reinterpret_cast<const std::uint8_t*>(a.data()), a.size()));
}

QString TypographicToString(const std::uint8_t* p)
{
    return WidenTypographic(p, kUnbounded);
}

QString PAnsiToString(const std::uint8_t* p)
{
    return WidenBytes(p, kUnbounded);
}

QString PWideToString(const char16_t* p, std::size_t n)
{
    if (!p)
        return {};
    std::size_t len = 0;
    // The length is tested before the character, so a buffer without a terminator is not read past
    // n.
    while (len < n && p[len] != 0)
        ++len;
    return QString(reinterpret_cast<const QChar*>(p), qsizetype(len));
}

void StringToAnsiArray(QStringView s, std::span<std::uint8_t> buf, std::uint16_t max)
{
    if (buf.empty())
        return;
    const qsizetype zero = s.indexOf(QChar(0));
    if (zero >= 0)
        s = s.left(zero);
    // One place of buf is kept for the final zero. Each UTF-16 unit gives one byte, so a surrogate
    // pair becomes two question marks.
    const std::size_t n = std::min({ std::size_t(s.size()), std::size_t(max), buf.size() - 1 });
    for (std::size_t i = 0; i < n; ++i)
        buf[i] = EncodeCp1252Char(s[qsizetype(i)].unicode());
    buf[n] = 0;
}

void StringToPAnsi(QStringView s, std::span<std::uint8_t> buf)
{
    if (buf.empty())
        return;
    // Here a zero character inside s does not end the copy, unlike in StringToAnsiArray.
    const std::size_t n = std::min(std::size_t(s.size()), buf.size() - 1);
    for (std::size_t i = 0; i < n; ++i)
        buf[i] = EncodeCp1252Char(s[qsizetype(i)].unicode());
    buf[n] = 0;
}

void AnsiStrCopy(std::span<std::uint8_t> dst, const std::uint8_t* src)
{
    if (dst.empty())
        return;
    std::size_t n = 0;
    if (src) {
        // Stops one short of the end to leave room for the zero; bytes of dst after that zero keep
        // their old values.
        while (n < dst.size() - 1 && src[n] != 0) {
            dst[n] = src[n];
            ++n;
        }
    }
    dst[n] = 0;
}

std::size_t AnsiStrLength(const std::uint8_t* p)
{
    return p ? std::strlen(reinterpret_cast<const char*>(p)) : 0;
}

bool AnsiStrEquals(const std::uint8_t* p, const std::uint8_t* q)
{
    static const std::uint8_t empty = 0;
    return std::strcmp(reinterpret_cast<const char*>(p ? p : &empty), reinterpret_cast<const char*>(q ? q : &empty))
        == 0;
}

bool AnsiStrEqualsString(const std::uint8_t* p, QStringView s)
{
    const std::size_t len = AnsiStrLength(p);
    if (len != std::size_t(s.size()))
        return false;
    for (std::size_t i = 0; i < len; ++i) {
        // Bytes are compared as character codes without the code page: 0x92 matches U+0092, not
        // the typographic apostrophe.
        if (char16_t(p[i]) != s[qsizetype(i)].unicode())
            return false;
    }
    return true;
}

int AnsiStrICompare(const std::uint8_t* p, const std::uint8_t* q)
{
    return compareFolded(p, q, kUnbounded);
}

int AnsiStrLICompare(const std::uint8_t* p, const std::uint8_t* q, std::size_t n)
{
    return compareFolded(p, q, n);
}

int CompareTextPrefix(QStringView s, QStringView t, qsizetype n)
{
    // Only t is cut to n characters, with a negative n taken as 0; s counts in full. For s "abc",
    // t "abd" and n = 2 the common part "ab" is equal and the longer s gives 1.
    const QStringView prefix = t.left(std::max<qsizetype>(0, std::min(t.size(), n)));
    const qsizetype common = std::min(s.size(), prefix.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int a = FoldAscii(s[i].unicode());
        const int b = FoldAscii(prefix[i].unicode());
        if (a != b)
            return a - b;
    }
    return s.size() < prefix.size() ? -1 : (s.size() > prefix.size() ? 1 : 0);
}

QString IntToStrZeroPad(qint64 v, int width)
{
    // A number wider than width is not cut: 1234 with width 2 stays "1234".
    return QString::number(v).rightJustified(width, u'0');
}

QRectF ScaleRectF(const QRectF& r, double f)
{
    return QRectF(QPointF(r.left() * f, r.top() * f), QPointF(r.right() * f, r.bottom() * f));
}

QByteArray ZCompressBuffer(std::span<const std::byte> data)
{
    try {
        // compressBound gives the worst case, so the output cannot run short; compress2 then
        // stores the real length in size, to which the array is cut.
        uLongf size = compressBound(uLong(data.size()));
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                uLong(data.size()), Z_DEFAULT_COMPRESSION)
            != Z_OK)
            return {};
        out.truncate(qsizetype(size));
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

Result<QByteArray> ZInflate(std::span<const std::byte> data, std::size_t maxSize)
{
    const auto refused = [](const char* why) {
        return Result<QByteArray>::Fail(TReadError::Inconsistent, 0, QString::fromLatin1(why));
    };
    z_stream zs {};
    if (data.empty())
        return refused("no zlib stream");
    if (inflateInit(&zs) != Z_OK)
        return refused("zlib cannot start");
    // Nothing in the stream tells its content's size truthfully, so the output starts small and
    // doubles as it fills, up to maxSize.
    constexpr std::size_t kChunkMax = std::numeric_limits<uInt>::max();
    // Half the largest array size, so that doubling outPos further down cannot overflow.
    const std::size_t cap = std::min<std::size_t>(maxSize, std::numeric_limits<qsizetype>::max() / 2);
    QByteArray out;
    bool done = false;
    bool tooLarge = false;
    try {
        // Dividing cap instead of multiplying first avoids an overflow of data.size() * 4. An
        // input of 100 bytes starts with 4096 bytes of output, one of 2000 with 8000, if cap
        // allows.
        const std::size_t guess = data.size() > cap / 4 ? cap : std::max<std::size_t>(data.size() * 4, 4096);
        out.resize(qsizetype(std::max<std::size_t>(std::min(guess, cap), 1)));
        std::size_t inPos = 0;
        std::size_t outPos = 0;
        for (;;) {
            // A full buffer either has reached cap, which ends the attempt, or doubles without
            // passing it.
            if (outPos == std::size_t(out.size())) {
                if (outPos >= cap) {
                    tooLarge = true;
                    break;
                }
                out.resize(qsizetype(std::min(cap, std::max<std::size_t>(outPos * 2, 4096))));
            }
            // The pointers are set anew each round because a resize may move the output. zlib
            // counts in uInt, so longer data is handed over in slices of at most kChunkMax.
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(data.data() + inPos));
            zs.avail_in = uInt(std::min(data.size() - inPos, kChunkMax));
            zs.next_out = reinterpret_cast<Bytef*>(out.data() + outPos);
            zs.avail_out = uInt(std::min(std::size_t(out.size()) - outPos, kChunkMax));
            const uInt inBefore = zs.avail_in;
            const uInt outBefore = zs.avail_out;
            const int rc = inflate(&zs, Z_NO_FLUSH);
            inPos += inBefore - zs.avail_in;
            outPos += outBefore - zs.avail_out;
            if (rc == Z_STREAM_END) {
                done = true; // bytes after the end of the stream are ignored
                break;
            }
            // Z_BUF_ERROR only says that this call could not advance; the progress test below
            // decides whether another round with more room can help. A stream that asks for a
            // preset dictionary also leaves here.
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                break; // damaged data
            // No progress although output room remains: the input ends before the stream does.
            if (inBefore == zs.avail_in && outBefore == zs.avail_out && zs.avail_out != 0)
                break;
        }
        // Every way out of the loop is a break, so the zlib state is released here before the
        // outcome is judged; an allocation failure releases it in the handler.
        inflateEnd(&zs);
        if (tooLarge)
            return refused("the content passes its limit");
        if (!done)
            return refused("a damaged or cut zlib stream");
        out.truncate(qsizetype(outPos));
        return out;
    } catch (const std::bad_alloc&) {
        inflateEnd(&zs);
        return refused("no memory for the content");
    }
}

QByteArray ZDecompressBuffer(std::span<const std::byte> data, std::size_t maxSize)
{
    Result<QByteArray> inflated = ZInflate(data, maxSize);
    // The reason for a failure is dropped, so an empty array can mean either a refused stream or
    // empty content.
    return inflated ? std::move(inflated).value() : QByteArray();
}


int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // Lower-case digits also end here as 0, so callers convert to upper case first.
    return 0;
}

int HexByteValue(QStringView s)
{
    const QString upper = QLocale().toUpper(s.left(2).toString());
    // A single character counts as the high digit: "A" gives 160, not 10.
    const int hi = upper.size() > 0 ? HexDigitValue(upper[0]) : 0;
    const int lo = upper.size() > 1 ? HexDigitValue(upper[1]) : 0;
    return 16 * hi + lo;
}

std::uint32_t HexToColor(QStringView s)
{
    if (s.size() < 2)
        return 0;
    if (s.startsWith(u'#') || s.startsWith(u'$'))
        s = s.mid(1);
    // Padding on the left makes short input fill the last channels: "#FF" becomes "0000FF", which
    // is pure blue. Digits after the sixth are not read.
    const QString text = QLocale().toUpper(s.toString().rightJustified(6, u'0'));
    return MakeRGBColor(HexByteValue(QStringView(text).mid(0, 2)), HexByteValue(QStringView(text).mid(2, 2)),
        HexByteValue(QStringView(text).mid(4, 2)));
}

QString ColorToHex(std::uint32_t c)
{
    // "$00BBGGRR" read back as red, green, blue; above 0x00FFFFFF the extra digits shift the pairs.
    const QString h = u'$' + QString::number(c, 16).toUpper().rightJustified(6, u'0');
    // For 0x00112233 the padded text is "$112233" and the result "332211", red first, the order
    // HexToColor reads.
    return h.mid(5, 2) + h.mid(3, 2) + h.mid(1, 2);
}

bool SameTextAscii(QStringView a, QStringView b)
{
    // Equal lengths are required before the loop, which indexes b by the size of a.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i].unicode()) != FoldAscii(b[i].unicode()))
            return false;
    }
    return true;
}
