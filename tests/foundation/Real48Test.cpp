/*
 * Conversions between a double and a six-byte real are checked in both directions, with rounding,
 * overflow and underflow. Byte 0 is the exponent with a bias of 129, the top bit of byte 5 is the
 * sign, and 39 fraction bits follow an implied leading one. The rows give the bytes as hex text in
 * stored order.
 */
#include "foundation/Real48.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TReal48 bytes(const char* hex)
{
    // The text must hold at least twelve hex digits, because six bytes are read from it.
    const QByteArray b = QByteArray::fromHex(hex);
    TReal48 r {};
    for (int i = 0; i < 6; ++i)
        r[std::size_t(i)] = std::uint8_t(b[i]);
    return r;
}

} // namespace

TEST(Real48, DecodesKnownPatterns)
{
    struct Case {
        const char* name;
        const char* hex;
        double value;
    } cases[] = {
        { "one", "810000000000", 1.0 },
        { "all zero", "000000000000", 0.0 },
        { "exponent 0 ignores the rest", "00ffffffffff", 0.0 },
        { "minus one", "810000000080", -1.0 },
        { "half", "800000000000", 0.5 },
        { "three: fraction bit 38", "820000000040", 3.0 },
        { "smallest", "010000000000", std::ldexp(1.0, -128) },
        { "largest", "ffffffffff7f", std::ldexp(2.0 - std::ldexp(1.0, -39), 126) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Real48ToDouble(bytes(c.hex)), c.value);
        // Zero is not converted back, because several patterns decode to it: 00ffffffffff reads as
        // 0.0, but 0.0 is written as six zero bytes.
        if (c.value != 0.0) {
            const auto back = DoubleToReal48(c.value);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, bytes(c.hex));
        }
    }
}

TEST(Real48, RoundsTheFractionToNearestEven)
{
    // The distance between neighbouring six-byte reals from 1 to 2. 2^-52 is the same distance for
    // doubles, so the first two rows lie one double below and above the tie.
    const double ulp = std::ldexp(1.0, -39);
    struct Case {
        const char* name;
        double in;
        double out;
    } cases[] = {
        { "below half an ulp", 1.0 + ulp / 2 - std::ldexp(1.0, -52), 1.0 },
        { "above half an ulp", 1.0 + ulp / 2 + std::ldexp(1.0, -52), 1.0 + ulp },
        { "tie to even down", 1.0 + ulp / 2, 1.0 },
        { "tie to even up", 1.0 + ulp + ulp / 2, 1.0 + 2 * ulp },
        { "carry into the exponent", 2.0 - ulp / 4, 2.0 },
        { "negative", -(1.0 + ulp / 2 + std::ldexp(1.0, -52)), -(1.0 + ulp) },
        { "pi keeps 40 bits", 3.14159265358979, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = DoubleToReal48(c.in);
        ASSERT_TRUE(r.has_value());
        const double back = Real48ToDouble(*r);
        // An out of 0 marks the row without an exact result; its relative error may be at most
        // 2^-40, half a unit of the 39-bit fraction.
        if (c.out != 0)
            EXPECT_EQ(back, c.out);
        else
            EXPECT_LE(std::fabs(back - c.in), std::fabs(c.in) * std::ldexp(1.0, -40));
    }
}

TEST(Real48, OverflowFailsAndTinyValuesBecomeZero)
{
    // The largest exponent is 255 - 129 = 126, so 2^127 is the first power of two that does not
    // fit.
    EXPECT_FALSE(DoubleToReal48(std::ldexp(1.0, 127)).has_value());
    EXPECT_FALSE(DoubleToReal48(-std::ldexp(1.0, 127)).has_value());
    // Rounds up to 2^127, so it overflows as well.
    EXPECT_FALSE(DoubleToReal48(std::ldexp(2.0 - std::ldexp(1.0, -52), 126)).has_value());
    EXPECT_FALSE(DoubleToReal48(INFINITY).has_value());
    EXPECT_FALSE(DoubleToReal48(NAN).has_value());

    const TReal48 zero {};
    // Half of the smallest value becomes zero and is not rounded up. Zero has one stored form, so
    // the sign is lost too.
    EXPECT_EQ(DoubleToReal48(std::ldexp(1.0, -129)), zero);
    EXPECT_EQ(DoubleToReal48(-std::ldexp(1.0, -129)), zero);
    EXPECT_EQ(DoubleToReal48(-0.0), zero);
    EXPECT_EQ(DoubleToReal48(std::ldexp(1.0, -128)), bytes("010000000000"));

    TReal48 kept = bytes("810000000000");
    // A failed store must leave the six target bytes as they were. 1e40 lies above 2^127, about
    // 1.7e38.
    EXPECT_FALSE(StoreReal48(kept.data(), 1e40));
    EXPECT_EQ(kept, bytes("810000000000"));
    EXPECT_TRUE(StoreReal48(kept.data(), -2.0));
    EXPECT_EQ(kept, bytes("820000000080"));
}
