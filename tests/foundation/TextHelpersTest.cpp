/*
 * These checks fix the edge behaviour of small string helpers. Indexes count from 1, and counts or
 * indexes out of range are cut down or ignored without an error. Number conversions give a fixed
 * width of eight characters, padded with zeros.
 */
#include "foundation/TextHelpers.h"

#include <gtest/gtest.h>

TEST(TextHelpers, RepeatAndSpaces)
{
    EXPECT_EQ(StrRepeat("ab", 3), QStringLiteral("ababab"));
    EXPECT_EQ(StrRepeat("ab", 0), QString());
    EXPECT_EQ(StrRepeat("ab", -2), QString());
    EXPECT_EQ(StrSpaces(4), QStringLiteral("    "));
    EXPECT_EQ(StrSpaces(-1), QString());
}

TEST(TextHelpers, LeftRightMid)
{
    const QString s = QStringLiteral("Xin chào");
    struct Case {
        const char* name;
        QString got;
        QString want;
    };
    // The text has 8 characters, with "c" at index 5. An index below 1 is treated as 1 and the
    // count stays whole, so -4 with count 3 gives "Xin". INT_MAX from index 8 must not overflow
    // when index and count are added.
    const Case cases[] = {
        { "left", StrLeft(s, 3), "Xin" },
        { "left longer", StrLeft(s, 99), s },
        { "left zero", StrLeft(s, 0), "" },
        { "left negative", StrLeft(s, -1), "" },
        { "right", StrRight(s, 4), QStringLiteral("chào") },
        { "right longer", StrRight(s, 99), s },
        { "right negative", StrRight(s, -3), "" },
        { "mid", StrMid(s, 5, 2), "ch" },
        { "mid index below 1", StrMid(s, -4, 3), "Xin" },
        { "mid cut at end", StrMid(s, 7, 100), QStringLiteral("ào") },
        { "mid past end", StrMid(s, 9, 1), "" },
        { "mid count zero", StrMid(s, 1, 0), "" },
        { "mid huge count", StrMid(s, 8, INT_MAX), QStringLiteral("o") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(TextHelpers, Overwrite)
{
    struct Case {
        QString source, target;
        int index;
        QString want;
    };
    // The result keeps the length of the target: at index 4 of "abcd" only the "x" fits. An index
    // of 0, or one past the end, leaves the target unchanged.
    const Case cases[] = {
        { "xy", "abcd", 3, "abxy" },
        { "xy", "abcd", 4, "abcx" },
        { "xy", "abcd", 5, "abcd" },
        { "xy", "abcd", 0, "abcd" },
        { "xy", "abcd", 1, "xycd" },
        { "", "abcd", 2, "abcd" },
        { "xy", "", 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(StrOverwrite(c.source, c.target, c.index), c.want);
    }
}

TEST(TextHelpers, HexAndBinary)
{
    EXPECT_EQ(IntToHex8(0), QStringLiteral("00000000"));
    EXPECT_EQ(IntToHex8(0x07E80305), QStringLiteral("07E80305"));
    EXPECT_EQ(IntToHex8(std::uint32_t(-1)), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(ByteToBinStr(5), QStringLiteral("00000101"));
    // 0x1A5 has the low byte 0xA5, which is 10100101; the bit above it is dropped.
    EXPECT_EQ(ByteToBinStr(0x1A5), QStringLiteral("10100101")); // only the low byte
    EXPECT_EQ(ByteToBinStr(std::uint32_t(-1)), QStringLiteral("11111111"));
}
