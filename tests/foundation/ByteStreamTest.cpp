/*
 * Checks the bounds handling of the little-endian reader and writer, and the mapping between
 * Windows-1252 bytes and UTF-16. A request that does not fit yields zero or an empty span and sets
 * a failure flag that later calls keep.
 */
#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"

#include <gtest/gtest.h>

TEST(ByteReader, ReadsLittleEndianAndFailsStickyPastTheEnd)
{
    const QByteArray data = QByteArray::fromHex("0000030034127856");
    TByteReader r(data);
    EXPECT_EQ(r.u32(), 0x00030000u);
    EXPECT_EQ(r.u16(), 0x1234u);
    EXPECT_EQ(r.remaining(), 2u);
    EXPECT_EQ(r.u32(), 0u); // only two bytes left
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.u8(), 0u); // stays failed although a byte would fit
    // A failed read does not advance: 4 + 2 bytes were consumed before it.
    EXPECT_EQ(r.position(), 6u);
}

TEST(ByteReader, SeekAndSpanAreBounded)
{
    const QByteArray data(10, 'x');
    TByteReader r(data);
    // The end itself is a valid position, from which an empty span can be taken.
    EXPECT_TRUE(r.seek(10));
    EXPECT_TRUE(r.span(0).empty());
    EXPECT_FALSE(r.seek(11));
    EXPECT_TRUE(r.failed());

    TByteReader huge(data);
    EXPECT_TRUE(huge.span(SIZE_MAX).empty()); // no wrap-around of position + n
    EXPECT_TRUE(huge.failed());
}

TEST(ByteWriter, GrowsOrFailsOnAFixedTarget)
{
    TByteWriter w;
    w.u32(0x00030000);
    w.u16(126);
    w.zeros(2);
    EXPECT_EQ(w.data().toHex(), QByteArray("000003007e000000"));

    std::byte fixed[3] {};
    TByteWriter f(fixed);
    f.u16(0xBEEF);
    // One byte is left for a two-byte value, so nothing of it is stored.
    f.u16(1);
    EXPECT_TRUE(f.failed());
    EXPECT_EQ(std::to_integer<int>(fixed[0]), 0xEF);
    EXPECT_EQ(std::to_integer<int>(fixed[2]), 0); // the failed write left nothing behind
}

TEST(Cp1252, EncodesAndDecodes)
{
    // U+1EA1 has no code in the page and becomes '?'.
    EXPECT_EQ(EncodeCp1252(u"a\u00e9\u20ac\u1ea1"), QByteArray("a\xe9\x80?"));
    EXPECT_EQ(DecodeCp1252Char(0x93), u'\u201c');
    // Decoding stops at the zero or at the given count, whichever comes first, so 'Z' is not
    // reached.
    const std::uint8_t bytes[] = { 'A', 0x93, 0x80, 0, 'Z' };
    EXPECT_EQ(WidenBytes(bytes, 5), QStringView(u"A\u0093\u0080").toString());
    EXPECT_EQ(WidenTypographic(bytes, 5), QStringView(u"A\u201c\u0080").toString()); // 0x80 is outside 0x91..0x99
    EXPECT_EQ(WidenBytes(bytes, 1), QStringLiteral("A"));
}
