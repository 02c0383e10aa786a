#pragma once
// Small stateless helpers used across the program: packed words, RGB and alpha colours and their
// hue-luminance-saturation form, fixed 8-bit text buffers, ASCII case-insensitive comparisons,
// zero-padded numbers, rectangle scaling, zlib blocks and hexadecimal colour texts.
//
// An RGB colour is 0x00BBGGRR (as stored in tables, documents and scenes); an alpha colour is
// 0xAARRGGBB (as drawn). Hue, luminance and saturation run from 0 to 255; a grey has hue 170.

#include "foundation/Result.h"
#include "platform/Rounding.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

// Device pixels per logical unit of a drawing surface whose owner sets no other scale.
inline constexpr float DefaultCanvasScale = 2.0f;

// ASCII case folding: only the letters a to z become A to Z; every other code stays.
constexpr char16_t FoldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// Equality of two texts with ASCII case folding.
bool SameTextAscii(QStringView a, QStringView b);

// Packed words. Each half is taken as 16 bits: MakeLongInt(0, 3) is the version word 0x00030000.
constexpr std::uint32_t MakeLongInt(std::uint32_t lo, std::uint32_t hi)
{
    return ((hi & 0xFFFFu) << 16) | (lo & 0xFFFFu);
}
constexpr std::uint16_t HiWordOf(std::uint32_t v) { return std::uint16_t(v >> 16); }
constexpr std::uint16_t LoWordOf(std::uint32_t v) { return std::uint16_t(v); }

// RGB colours (0x00BBGGRR).
constexpr std::uint8_t GetRedValue(std::uint32_t c) { return std::uint8_t(c); }
constexpr std::uint8_t GetGreenValue(std::uint32_t c) { return std::uint8_t(c >> 8); }
constexpr std::uint8_t GetBlueValue(std::uint32_t c) { return std::uint8_t(c >> 16); }
// Each channel is taken as one byte.
constexpr std::uint32_t MakeRGBColor(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}

// The opaque alpha colour of a stored RGB colour, at the moment it is drawn.
constexpr std::uint32_t RGBToAlphaColor(std::uint32_t c)
{
    return 0xFF000000u | (std::uint32_t(GetRedValue(c)) << 16) | (std::uint32_t(GetGreenValue(c)) << 8)
        | GetBlueValue(c);
}
// The stored RGB colour of an alpha colour; the alpha is dropped.
constexpr std::uint32_t AlphaColorToRGB(std::uint32_t c) { return MakeRGBColor(c >> 16, c >> 8, c); }
// As RGBToAlphaColor with alpha = round(percent / 100 * 255); percent is limited to 0 ... 100.
std::uint32_t RGBToAlphaColorOpacity(std::uint32_t c, double percent);

void RGBToHLS(std::uint32_t c, int& h, int& l, int& s);
std::uint32_t HLSToRGB(int h, int l, int s);
// The alpha colour with the same alpha, hue and saturation and the luminance L + delta (0 ... 255).
std::uint32_t AdjustLuminance(std::uint32_t color, int delta);
int GetLuminance(std::uint32_t c);
// How two stored RGB colours stand apart: the ratio of their relative luminances (plus 0.05), from
// 1 (the same) to 21 (black on white). Text wants 4.5, large text and shapes 3.
double ContrastRatio(std::uint32_t a, std::uint32_t b);
// The stored RGB colour a share (0 ... 1) of the way from a to b.
std::uint32_t MixColors(std::uint32_t a, std::uint32_t b, double share);

// Fixed 8-bit text buffers. Readers widen each byte to the character of the same code; null
// pointers read as empty text.

// Up to the first zero byte, the end of the array or 256 characters, whichever comes first.
QString AnsiArrayToString(std::span<const std::uint8_t> a);
QString AnsiArrayToString(std::span<const std::byte> a);
// Zero-terminated text with the Windows-1252 typographic marks 145 ... 153 mapped.
QString TypographicToString(const std::uint8_t* p);
QString PAnsiToString(const std::uint8_t* p);
// At most n UTF-16 characters, stopping early at a zero character.
QString PWideToString(const char16_t* p, std::size_t n);

// Writes s, cut before its first U+0000 and then to max characters, in Windows-1252 followed by a
// zero byte. The buffer normally holds max + 1 bytes; a shorter one cuts the text to fit.
void StringToAnsiArray(QStringView s, std::span<std::uint8_t> buf, std::uint16_t max);
// Writes every character of s in Windows-1252 and a zero byte, cut to fit the buffer.
void StringToPAnsi(QStringView s, std::span<std::uint8_t> buf);
// Copies zero-terminated text with its zero, cut to fit dst; an empty dst receives nothing.
void AnsiStrCopy(std::span<std::uint8_t> dst, const std::uint8_t* src);
std::size_t AnsiStrLength(const std::uint8_t* p);
bool AnsiStrEquals(const std::uint8_t* p, const std::uint8_t* q);
bool AnsiStrEqualsString(const std::uint8_t* p, QStringView s);
// ASCII case-insensitive (only a ... z fold onto A ... Z): the difference of the first differing
// folded code units, the terminating zero included; 0 when equal.
int AnsiStrICompare(const std::uint8_t* p, const std::uint8_t* q);
// The same over at most n characters.
int AnsiStrLICompare(const std::uint8_t* p, const std::uint8_t* q, std::size_t n);
// ASCII case-insensitive comparison of s with the first min(length of t, n) characters of t:
// negative, 0 or positive.
int CompareTextPrefix(QStringView s, QStringView t, qsizetype n);

// Decimal text of v with "0" put in front until it has width characters; a minus sign counts as a
// character and the zeros go before it (-5 at width 4 is "00-5").
QString IntToStrZeroPad(qint64 v, int width);

// Left, top, right and bottom each multiplied by f (logical units to device pixels and back).
QRectF ScaleRectF(const QRectF& r, double f);

// A zlib stream (default level) of the data; empty only when memory runs out.
QByteArray ZCompressBuffer(std::span<const std::byte> data);
inline QByteArray ZCompressBuffer(const QByteArray& data)
{
    return ZCompressBuffer(std::as_bytes(std::span(data.constData(), std::size_t(data.size()))));
}

// Decompressed content of a zlib stream, the output grown as it fills. Data that is no complete
// valid zlib stream, or whose content would pass maxSize bytes, gives an empty result.
inline constexpr std::size_t ZDecompressDefaultLimit = std::size_t(1) << 30;
QByteArray ZDecompressBuffer(std::span<const std::byte> data, std::size_t maxSize = ZDecompressDefaultLimit);
inline QByteArray ZDecompressBuffer(const QByteArray& data, std::size_t maxSize = ZDecompressDefaultLimit)
{
    return ZDecompressBuffer(std::as_bytes(std::span(data.constData(), std::size_t(data.size()))), maxSize);
}
// The same, telling a stream whose content is empty from data that does not inflate.
Result<QByteArray> ZInflate(std::span<const std::byte> data, std::size_t maxSize = ZDecompressDefaultLimit);

// Hexadecimal colour texts.
// 0 ... 9 for the digits, 10 ... 15 for the capitals A ... F, 0 for anything else (lower case too).
int HexDigitValue(QChar c);
// The first two characters, upper-cased in the user's locale; a missing character counts as 0.
int HexByteValue(QStringView s);
// "#RRGGBB", "$RRGGBB" or "RRGGBB" (zeros assumed in front of shorter texts) to an RGB colour;
// 0 for fewer than 2 characters, invalid digits count as 0.
std::uint32_t HexToColor(QStringView s);
// Six upper-case hexadecimal digits red, green, blue of an RGB colour below 0x1000000.
QString ColorToHex(std::uint32_t c);
