#include "foundation/Cp1252.h"

#include <cstring>

namespace {

// 0x80..0x9F; the five holes of the code page keep their C1 control code, as Windows does.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::size_t boundedLength(const std::uint8_t* p, std::size_t n)
{
    if (!p)
        return 0;
    const void* zero = std::memchr(p, 0, n);
    return zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - p) : n;
}

} // namespace

std::uint8_t EncodeCp1252Char(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return std::uint8_t(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return std::uint8_t(0x80 + i);
    }
    return '?';
}

char16_t DecodeCp1252Char(std::uint8_t b)
{
    return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char16_t(b);
}

QByteArray EncodeCp1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = char(EncodeCp1252Char(text[i].unicode()));
    return out;
}

QString WidenBytes(const std::uint8_t* p, std::size_t n)
{
    // Each byte as the character of the same code is Latin-1.
    return QString::fromLatin1(reinterpret_cast<const char*>(p), qsizetype(boundedLength(p, n)));
}

QString WidenTypographic(const std::uint8_t* p, std::size_t n)
{
    const std::size_t len = boundedLength(p, n);
    if (len == 0)
        return QString::fromLatin1(reinterpret_cast<const char*>(p), 0);
    // Widened and looked through for the marks in one pass: a table scan widens a text a record.
    QString s(qsizetype(len), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    unsigned marks = 0;
    for (std::size_t i = 0; i < len; ++i) {
        out[i] = p[i];
        marks |= unsigned(std::uint8_t(p[i] - 0x91) <= 0x99 - 0x91);
    }
    // The marks are rare: only then a pass that mends them.
    if (marks) {
        for (std::size_t i = 0; i < len; ++i) {
            if (const std::uint8_t b = p[i]; b >= 0x91 && b <= 0x99)
                out[i] = kHigh[b - 0x80];
        }
    }
    return s;
}
