#include "foundation/Real48.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr int Bias = 129;
constexpr std::uint64_t FractionMask = (std::uint64_t(1) << 39) - 1;
constexpr std::uint64_t SignBit = std::uint64_t(1) << 39;

} // namespace

double Real48ToDouble(const std::uint8_t* p)
{
    const int e = p[0];
    if (e == 0)
        return 0.0;
    std::uint64_t word = 0;
    for (int i = 0; i < 5; ++i)
        word |= std::uint64_t(p[1 + i]) << (8 * i);
    // 1 + 39 fraction bits fit a double's 53, so this is exact.
    const double mantissa = double((word & FractionMask) | (FractionMask + 1));
    const double magnitude = std::ldexp(mantissa, e - Bias - 39);
    return (word & SignBit) ? -magnitude : magnitude;
}

std::optional<TReal48> DoubleToReal48(double value)
{
    // Straight from the double's bits: 52 fraction bits rounded to 39, the exponent rebiased.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = int((bits >> 52) & 0x7FF);
    if (biased == 0x7FF)
        return std::nullopt; // infinity or NaN
    TReal48 out {};
    int exp = biased - 1023;
    // Zero and the double's subnormals are far below 2^-128 as well.
    if (biased == 0 || exp < -128)
        return out;

    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    std::uint64_t kept = fraction >> 13;
    const std::uint64_t rest = fraction & 0x1FFF;
    if (rest > 0x1000 || (rest == 0x1000 && (kept & 1)))
        ++kept;
    if (kept > FractionMask) { // rounded up to the next power of two
        kept = 0;
        ++exp;
    }
    const int e = exp + Bias;
    if (e > 255)
        return std::nullopt;

    std::uint64_t word = kept;
    if (bits >> 63)
        word |= SignBit;
    out[0] = std::uint8_t(e);
    for (int i = 0; i < 5; ++i)
        out[1 + i] = std::uint8_t(word >> (8 * i));
    return out;
}

bool StoreReal48(std::uint8_t* p, double value)
{
    const auto r = DoubleToReal48(value);
    if (!r)
        return false;
    std::memcpy(p, r->data(), r->size());
    return true;
}
