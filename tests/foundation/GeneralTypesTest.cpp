/*
 * Covers free helper functions: rounding, colour packing and conversion, fixed and zero-terminated
 * byte strings, comparisons, zlib buffers and hexadecimal colours. Stored colours keep red in the
 * lowest byte, while the alpha colours have blue there, and many expected values depend on that
 * swap. The string tests mostly probe where reading or writing stops: at a zero, at a count or at
 * the end of the buffer. Each test stands alone and most are tables whose rows are traced by name
 * or input.
 */
#include "foundation/GeneralTypes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Only a view of the literal: it stays zero-terminated and lives as long as the program.
const std::uint8_t* bytes(const char* s)
{
    return reinterpret_cast<const std::uint8_t*>(s);
}

// With the default count the text runs to its terminating zero. An explicit count is needed
// wherever a zero character has to be part of the string.
QString text(const char16_t* s, qsizetype n = -1)
{
    return QString::fromUtf16(s, n);
}

} // namespace

TEST(GeneralTypes, RoundHalfEvenSendsHalvesToTheEvenNeighbour)
{
    struct Case {
        double v;
        int expected;
    };
    // Values beyond the int range are limited to its ends and NaN gives 0, since a direct
    // conversion of either would be undefined behaviour in C++.
    const Case cases[] = {
        { 12.5, 12 }, { 13.5, 14 }, { 0.5, 0 }, { -0.5, 0 }, { -1.5, -2 }, { -2.5, -2 },
        { 2.4999, 2 }, { 2.5001, 3 }, { -2.6, -3 }, { 1e300, std::numeric_limits<int>::max() },
        { -1e300, std::numeric_limits<int>::min() }, { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(RoundHalfEven(c.v), c.expected);
    }
}

TEST(GeneralTypes, PacksWordsAndChannels)
{
    // The first argument is the low word, the second the high word.
    EXPECT_EQ(MakeLongInt(0, 2), 0x00020000u);
    EXPECT_EQ(MakeLongInt(0x1FFFF, 0x10003), 0x0003FFFFu); // each half taken as 16 bits
    EXPECT_EQ(HiWordOf(0x00030001), 3);
    EXPECT_EQ(LoWordOf(0x00030001), 1);

    EXPECT_EQ(MakeRGBColor(0x11, 0x22, 0x33), 0x00332211u);
    // Each channel keeps its low eight bits and is not limited: 0x1FF gives FF, 256 gives 00 and
    // -1 gives FF.
    EXPECT_EQ(MakeRGBColor(0x1FF, 256, -1), 0x00FF00FFu);
    EXPECT_EQ(GetRedValue(0x00332211), 0x11);
    EXPECT_EQ(GetGreenValue(0x00332211), 0x22);
    EXPECT_EQ(GetBlueValue(0x00332211), 0x33);

    // Red moves from the lowest byte to the third one, and the alpha byte is set to full.
    EXPECT_EQ(RGBToAlphaColor(0x000000FF), 0xFFFF0000u);
    EXPECT_EQ(RGBToAlphaColor(0x12332211), 0xFF112233u); // the unused top byte of a stored colour is dropped
    EXPECT_EQ(DefaultCanvasScale, 2.0f);
}

TEST(GeneralTypes, OpacityRoundsHalvesToEvenAndStaysInRange)
{
    struct Case {
        double percent;
        std::uint32_t alpha;
    };
    const Case cases[] = {
        { 50, 128 }, // 127.5
        { 10, 26 }, // 25.5
        { 30, 76 }, // 76.5
        { 0, 0 }, { 100, 255 }, { 150, 255 }, { -5, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        // The input is pure red. Its place in the result must be the same for every opacity,
        // including 0.
        const std::uint32_t v = RGBToAlphaColorOpacity(0x000000FF, c.percent);
        EXPECT_EQ(v >> 24, c.alpha);
        EXPECT_EQ(v & 0x00FFFFFFu, 0x00FF0000u);
    }
}

TEST(GeneralTypes, RGBToHLS)
{
    struct Case {
        const char* name;
        std::uint32_t rgb;
        int h, l, s;
    };
    // Hue runs over 0 to 255, so green and blue sit at 85 and 170. Lightness follows (largest +
    // smallest + 1) / 2 with halves to even: grey 100 gives 100.5, thus 100, and dull red (100 +
    // 50 + 1) / 2 = 75.5, thus 76. Colours without saturation report hue 170.
    const Case cases[] = {
        { "red", 0x0000FF, 0, 128, 255 },
        { "green", 0x00FF00, 85, 128, 255 },
        { "blue", 0xFF0000, 170, 128, 255 },
        { "white", 0xFFFFFF, 170, 255, 0 }, // L 255.5 rounds to 256 and is limited
        { "black", 0x000000, 170, 0, 0 },
        { "grey 100", 0x646464, 170, 100, 0 },
        { "orange", 0x0080FF, 21, 128, 255 }, // Gd = round(5525 / 255) = 22, Bd = 43
        { "dull red", 0x323264, 0, 76, 86 }, // S = 85.5 rounds to the even 86
        { "pale pink", 0xC8C8FF, 0, 228, 255 }, // the L > 128 branch; S 255.5 limited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int h = -1, l = -1, s = -1;
        RGBToHLS(c.rgb, h, l, s);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(l, c.l);
        EXPECT_EQ(s, c.s);
        // The separate luminance function has to agree with the full conversion, rounding and
        // limit included.
        EXPECT_EQ(GetLuminance(c.rgb), c.l);
    }
}

TEST(GeneralTypes, HLSToRGB)
{
    struct Case {
        const char* name;
        int h, l, s;
        std::uint32_t rgb;
    };
    // With saturation 0 the hue must be 170, the value RGBToHLS reports for greys; another hue
    // gives black whatever the lightness. The way back is not exact: dull red 0x323264 returns as
    // 0x323266.
    const Case cases[] = {
        { "red", 0, 128, 255, 0x0000FF },
        { "green", 85, 128, 255, 0x00FF00 },
        { "blue", 170, 128, 255, 0xFF0000 },
        { "grey", 170, 100, 0, 0x646464 },
        { "no saturation, other hue", 0, 100, 0, 0 },
        { "white", 170, 255, 0, 0xFFFFFF },
        // M2 = 102, M1 = 50; each channel rounds v + 0.5, so odd values move up by one.
        { "dull red", 0, 76, 86, 0x323266 },
        // The L > 128 branch: M2 = 255, M1 = 129, channels 130 and 255.
        { "light blue", 170, 192, 255, 0xFF8282 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HLSToRGB(c.h, c.l, c.s), c.rgb);
    }
}

TEST(GeneralTypes, AdjustLuminanceKeepsAlphaHueAndChannelOrder)
{
    struct Case {
        const char* name;
        std::uint32_t argb;
        int delta;
        std::uint32_t expected;
    };
    // The arguments have blue in the lowest byte, so the channels must be swapped before and after
    // the HLS step, or red would come back as blue. Red has lightness 128; adding 64 gives 192 and
    // the other two channels rise to 0x82. The new lightness is held within 0 to 255, and alpha
    // passes through.
    const Case cases[] = {
        { "unchanged blue keeps its half alpha", 0x800000FF, 0, 0x800000FF },
        { "red lightened stays red", 0xFFFF0000, 64, 0xFFFF8282 },
        { "black brightened to grey", 0xFF000000, 100, 0xFF646464 },
        { "white cannot get lighter", 0xFFFFFFFF, 50, 0xFFFFFFFF },
        { "darkened below zero", 0x40808080, -300, 0x40000000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdjustLuminance(c.argb, c.delta), c.expected);
    }
}

TEST(GeneralTypes, ReadsFixedAnsiArrays)
{
    // 40 characters followed by the one zero that ends them.
    std::array<std::uint8_t, 41> named {};
    std::memset(named.data(), 'q', 40);
    EXPECT_EQ(AnsiArrayToString(named), QString(40, u'q'));

    // Without a zero the whole array is text.
    const std::uint8_t full[] = { 'a', 'b', 0xE9, 0x93 };
    EXPECT_EQ(AnsiArrayToString(full), text(u"ab\u00e9\u0093")); // bytes widened, no typographic mapping

    // Reading is capped at 256 characters, even when the span is longer and holds no zero.
    std::vector<std::uint8_t> huge(300, 'x');
    EXPECT_EQ(AnsiArrayToString(huge).size(), 256);

    const std::byte raw[] = { std::byte('h'), std::byte('i'), std::byte(0), std::byte('!') };
    EXPECT_EQ(AnsiArrayToString(std::span<const std::byte>(raw)), QStringLiteral("hi"));
    EXPECT_EQ(AnsiArrayToString(std::span<const std::uint8_t>()), QString());
}

TEST(GeneralTypes, ReadsZeroTerminatedText)
{
    // Only 145 to 153 are mapped to typographic characters; 0x80 is merely widened. PAnsiToString
    // below widens every one of these bytes unchanged.
    const std::uint8_t typo[] = { 145, 146, 147, 148, 149, 150, 151, 152, 153, 0x80, 'A', 0 };
    EXPECT_EQ(TypographicToString(typo),
        text(u"\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0080A"));
    EXPECT_EQ(PAnsiToString(typo).at(0), QChar(145));
    EXPECT_EQ(PAnsiToString(typo).size(), 11);
    EXPECT_EQ(PAnsiToString(nullptr), QString());
    EXPECT_EQ(TypographicToString(nullptr), QString());

    const char16_t wide[] = u"abc\0def";
    // The zero ends the text before the count does; in the next call the count comes first.
    EXPECT_EQ(PWideToString(wide, 7), QStringLiteral("abc"));
    EXPECT_EQ(PWideToString(wide, 2), QStringLiteral("ab"));
    EXPECT_EQ(PWideToString(nullptr, 5), QString());
}

TEST(GeneralTypes, StringToAnsiArrayCutsAtZeroAndMax)
{
    struct Case {
        const char* name;
        QString s;
        std::uint16_t max;
        std::size_t bufSize;
        QByteArray expected; // the bytes written, zero included
    };
    // The text ends at its first zero, at max or at one less than the buffer size, whichever is
    // smallest, and then one zero is added. "ABCDEF" with max 10 in four bytes leaves "ABC" and
    // the zero.
    const Case cases[] = {
        { "embedded zero", text(u"AB\0CD", 5), 10, 11, QByteArray("AB\0", 3) },
        { "max 1", text(u"AB\0CD", 5), 1, 11, QByteArray("A\0", 2) },
        { "code page", text(u"\u00e9\u20ac\u1ea1"), 10, 11, QByteArray("\xe9\x80?\0", 4) },
        { "short buffer", QStringLiteral("ABCDEF"), 10, 4, QByteArray("ABC\0", 4) },
        { "empty", QString(), 10, 11, QByteArray("\0", 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler differs from every expected byte, so a write past the terminating zero shows
        // up in the loop below.
        std::vector<std::uint8_t> buf(c.bufSize, 0xAA);
        StringToAnsiArray(c.s, buf, c.max);
        ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(buf.data()), c.expected.size()), c.expected);
        for (std::size_t i = std::size_t(c.expected.size()); i < buf.size(); ++i)
            EXPECT_EQ(buf[i], 0xAA) << "byte " << i << " beyond the zero was touched";
    }
}

TEST(GeneralTypes, StringToPAnsiAndCopyFitTheirBuffers)
{
    std::array<std::uint8_t, 8> buf {};
    // Unlike StringToAnsiArray, this function carries a zero inside the string over: four
    // characters and the terminator make five bytes.
    StringToPAnsi(text(u"a\u20ac\0b", 4), buf);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buf.data()), 5), QByteArray("a\x80\0b\0", 5));

    std::array<std::uint8_t, 3> small {};
    // Two characters fit, because the last byte is kept for the zero.
    StringToPAnsi(QStringLiteral("hello"), small);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(small.data()), 3), QByteArray("he\0", 3));

    std::array<std::uint8_t, 8> dst;
    dst.fill(0xAA);
    AnsiStrCopy(dst, bytes("abc"));
    // The fifth byte still has the filler, so the copy does not pad the rest of the buffer.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(dst.data()), 5), QByteArray("abc\0\xaa", 5));
    AnsiStrCopy(small, bytes("abcdef"));
    EXPECT_EQ(AnsiStrLength(small.data()), 2u);
    // A null source is taken as an empty string, which still writes the zero.
    AnsiStrCopy(dst, nullptr);
    EXPECT_EQ(dst[0], 0);
}

TEST(GeneralTypes, AnsiEqualityAndLength)
{
    EXPECT_EQ(AnsiStrLength(bytes("abc")), 3u);
    EXPECT_EQ(AnsiStrLength(nullptr), 0u);
    EXPECT_TRUE(AnsiStrEquals(bytes("abc"), bytes("abc")));
    EXPECT_FALSE(AnsiStrEquals(bytes("abc"), bytes("ABC")));
    // Null and the empty string count as equal.
    EXPECT_TRUE(AnsiStrEquals(nullptr, bytes("")));
    EXPECT_TRUE(AnsiStrEqualsString(bytes("caf\xe9"), text(u"caf\u00e9")));
    EXPECT_FALSE(AnsiStrEqualsString(bytes("caf"), text(u"caf\u00e9")));
    EXPECT_FALSE(AnsiStrEqualsString(bytes("Caf"), QStringLiteral("caf")));
}

TEST(GeneralTypes, AsciiCaseInsensitiveComparisons)
{
    struct Case {
        const char* p;
        const char* q;
        std::size_t n; // SIZE_MAX: AnsiStrICompare
        int expected;
    };
    constexpr std::size_t all = std::numeric_limits<std::size_t>::max();
    // The result is the difference of the first unequal bytes, taken as unsigned after letters are
    // folded to upper case. That is why "abc" against "ABD" gives 'C' - 'D', and 0xE9 against 0xC9
    // gives +32 and not a value from signed chars.
    const Case cases[] = {
        { "abc", "ABD", all, 'C' - 'D' },
        { "abc", "ABC", all, 0 },
        { "ab", "abc", all, -'C' }, // against the terminating zero
        { "a[", "A{", all, '[' - '{' }, // only letters fold
        { "\xe9", "\xc9", all, 0xE9 - 0xC9 }, // accented letters do not fold
        { "abcX", "ABCy", 3, 0 },
        { "abcX", "ABCy", 4, 'X' - 'Y' },
        { "abc", "xyz", 0, 0 },
        { "ab", "ab", 10, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.p) + " / " + c.q + " / " + std::to_string(c.n));
        if (c.n == all) {
            EXPECT_EQ(AnsiStrICompare(bytes(c.p), bytes(c.q)), c.expected);
        }
        // With the largest count the limited comparison must still stop at the terminating zero
        // and give the same result as the unlimited one.
        EXPECT_EQ(AnsiStrLICompare(bytes(c.p), bytes(c.q), c.n), c.expected);
    }
    EXPECT_EQ(AnsiStrICompare(nullptr, bytes("")), 0);
}

TEST(GeneralTypes, CompareTextPrefix)
{
    struct Case {
        QString s, t;
        qsizetype n;
        int sign;
    };
    // The text t is cut to n characters before the comparison: "ab" against "abc" is less, though
    // against "ab" it is equal. A count of zero or less leaves nothing of t. Accented letters do
    // not fold.
    const Case cases[] = {
        { "ab", "ABCDEF", 2, 0 },
        { "ab", "abcdef", 3, -1 },
        { "abd", "ABC", 3, 1 },
        { "abc", "ab", 5, 1 }, // t shorter than n
        { "", "xyz", 0, 0 },
        { "", "xyz", -4, 0 },
        { "x", "", 3, 1 },
        { "\u00e9", "\u00c9", 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.s + u'/' + c.t + u'/' + QString::number(c.n)).toStdString());
        const int r = CompareTextPrefix(c.s, c.t, c.n);
        // Only the sign is checked, as the size of the result is not fixed by this test.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

TEST(GeneralTypes, IntToStrZeroPad)
{
    struct Case {
        qint64 v;
        int width;
        const char* expected;
    };
    // Zeros go in front of the finished number, sign included, so -5 at width 4 becomes "00-5".
    // The width is a minimum and cuts nothing off.
    const Case cases[] = {
        { 7, 3, "007" }, { 1234, 2, "1234" }, { -5, 4, "00-5" }, { -12, 3, "-12" }, { 0, 0, "0" }, { 42, -1, "42" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(IntToStrZeroPad(c.v, c.width), QLatin1String(c.expected));
    }
}

TEST(GeneralTypes, ScaleRectFScalesEachEdge)
{
    // QRectF takes width and height, so the right edge is 1.5 + 3 = 4.5 and the bottom 2 + 4 = 6
    // before scaling.
    const QRectF r = ScaleRectF(QRectF(1.5, 2, 3, 4), 2.0);
    EXPECT_DOUBLE_EQ(r.left(), 3.0);
    EXPECT_DOUBLE_EQ(r.top(), 4.0);
    EXPECT_DOUBLE_EQ(r.right(), 9.0);
    EXPECT_DOUBLE_EQ(r.bottom(), 12.0);
    EXPECT_EQ(ScaleRectF(r, 0.5), QRectF(1.5, 2, 3, 4));
}

TEST(GeneralTypes, ZlibRoundTripAndEmptyStream)
{
    QByteArray text;
    for (int i = 0; i < 1000; ++i)
        text += "Xin chao " + QByteArray::number(i) + '\n';
    const QByteArray packed = ZCompressBuffer(text);
    EXPECT_LT(packed.size(), text.size());
    EXPECT_EQ(quint8(packed[0]), 0x78); // a zlib header, not raw deflate
    EXPECT_EQ(ZDecompressBuffer(packed), text);

    // Empty input still packs into a complete stream with header and checksum. Unpacking it gives
    // an empty result, the same value that bad data gives, so a caller cannot tell the two apart
    // by the result alone.
    const QByteArray none = ZCompressBuffer(QByteArray());
    EXPECT_FALSE(none.isEmpty());
    EXPECT_TRUE(ZDecompressBuffer(none).isEmpty());

    // Bytes after the end of the stream do not spoil it.
    EXPECT_EQ(ZDecompressBuffer(packed + QByteArray(16, '\xee')), text);
}

TEST(GeneralTypes, ZDecompressRejectsBadData)
{
    const QByteArray packed = ZCompressBuffer(QByteArray("some content that is long enough to matter"));
    QByteArray badSum = packed;
    // The last byte belongs to the Adler-32 checksum that closes a zlib stream. XOR with a nonzero
    // value is certain to change it, and the compressed data itself stays intact.
    badSum[badSum.size() - 1] = char(badSum[badSum.size() - 1] ^ 0x55);

    struct Case {
        const char* name;
        QByteArray data;
    };
    // The checksum takes four bytes, so cutting five also removes the last byte of the compressed
    // data.
    const Case cases[] = {
        { "garbage", QByteArray("this is not zlib data at all") },
        { "empty", QByteArray() },
        { "truncated", packed.left(packed.size() - 5) },
        { "header only", packed.left(2) },
        { "bad checksum", badSum },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ZDecompressBuffer(c.data).isEmpty());
    }
}

TEST(GeneralTypes, ZDecompressGrowsOutputAndHonoursItsLimit)
{
    // 4 MiB of zeros pack into a few kilobytes: far more than any first guess from the input size.
    const QByteArray zeros(4 << 20, '\0');
    const QByteArray bomb = ZCompressBuffer(zeros);
    ASSERT_LT(bomb.size(), 10000);
    EXPECT_EQ(ZDecompressBuffer(bomb), zeros);
    // The limit is inclusive: exactly 4194304 bytes pass. One byte less gives an empty result and
    // not a shortened one.
    EXPECT_EQ(ZDecompressBuffer(bomb, std::size_t(zeros.size())), zeros);
    EXPECT_TRUE(ZDecompressBuffer(bomb, std::size_t(zeros.size()) - 1).isEmpty());
    EXPECT_TRUE(ZDecompressBuffer(bomb, 0).isEmpty());
}

TEST(GeneralTypes, HexDigitsAndBytes)
{
    struct Case {
        char16_t c;
        int v;
    };
    // A single digit is taken as it stands, so a small letter counts as 0 here. Only the functions
    // for pairs and whole colours raise the case first.
    const Case digits[] = { { u'0', 0 }, { u'9', 9 }, { u'A', 10 }, { u'F', 15 }, { u'a', 0 }, { u'G', 0 }, { u'#', 0 } };
    for (const Case& c : digits) {
        SCOPED_TRACE(char(c.c));
        EXPECT_EQ(HexDigitValue(QChar(c.c)), c.v);
    }
    EXPECT_EQ(HexByteValue(u"ff"), 255); // upper-cased first
    // 1 * 16 + 0, as the invalid digit adds nothing.
    EXPECT_EQ(HexByteValue(u"1Z"), 16);
    EXPECT_EQ(HexByteValue(u"F"), 240); // the missing second digit counts as 0
    EXPECT_EQ(HexByteValue(u""), 0);
}

TEST(GeneralTypes, HexToColor)
{
    struct Case {
        const char16_t* s;
        std::uint32_t rgb;
    };
    // Digits are read as red, green, blue, and short input is filled with zeros on the left. After
    // its mark "#F" becomes 00000F, blue 0x0F, which belongs in the third byte. A lone "F" gives
    // 0.
    const Case cases[] = {
        { u"#FF8000", 0x000080FF },
        { u"8000", 0x00008000 }, // read as 008000
        { u"F", 0 },
        { u"", 0 },
        { u"#F", 0x000F0000 }, // "00000F"
        { u"$0000ff", 0x00FF0000 },
        { u"ff8000", 0x000080FF },
        { u"#FF8000AA", 0x000080FF }, // characters after the sixth are ignored
        { u"GG80ZZ", 0x00008000 }, // invalid digits count as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.s).toStdString());
        EXPECT_EQ(HexToColor(QString::fromUtf16(c.s)), c.rgb);
    }
}

TEST(GeneralTypes, ColorToHex)
{
    struct Case {
        std::uint32_t rgb;
        const char* hex;
    };
    // The lowest byte is written first: 0x00563412 has red 12, green 34 and blue 56. Leading zeros
    // are kept, so the text has six digits even for 0.
    const Case cases[] = { { 0x000080FF, "FF8000" }, { 0, "000000" }, { 0x00FFFFFF, "FFFFFF" }, { 0x00563412, "123456" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(ColorToHex(c.rgb), QLatin1String(c.hex));
        // The round trip works because the top byte is 0 in all rows; six digits have no room for
        // it.
        EXPECT_EQ(HexToColor(ColorToHex(c.rgb)), c.rgb);
    }
}
