/*
 * Pins down the text form of property values: booleans, floats, rectangles, lists, colours, hex
 * numbers, line splitting, MD5 digests and the table that maps property names to codes. The tests
 * call free functions with literal input and share no state, so they can run in any order. Reading
 * is lenient, with bad input giving a default, a zero or a wrapped value, while writing gives one
 * fixed form. Several round trips therefore lose detail, and the expected values record that loss.
 */
#include "scene/model/AttrText.h"
#include "scene/model/PropNames.h"

#include <QRectF>

#include <gtest/gtest.h>

TEST(AttrText, BooleansAreFalseOnlyForALeadingZero)
{
    // Only the first character decides: "no" is true because it starts with "n", and "0.5" is
    // false although the number is not zero.
    struct Case {
        const char16_t* text;
        bool value;
    } const cases[] = { { u"", true }, { u"1", true }, { u"true", true }, { u"no", true }, { u"0", false },
        { u"0.5", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(AttrToBool(QStringView(c.text)), c.value);
    }
    EXPECT_EQ(BoolToAttr(true), u"1");
    EXPECT_EQ(BoolToAttr(false), u"0");
}

TEST(AttrText, NumbersReadWithEitherSeparatorAndWriteWithTwoDecimals)
{
    // The default 7 occurs in none of these texts, so a result of 7 means the text was refused,
    // not read.
    EXPECT_DOUBLE_EQ(AttrToFloatDef(u"1,5", 7), 1.5);
    EXPECT_DOUBLE_EQ(AttrToFloatDef(u"1.5", 7), 1.5);
    // Neither separator counts as digit grouping. A text holding both is refused instead of being
    // read as 1234.5.
    EXPECT_DOUBLE_EQ(AttrToFloatDef(u"1.234,5", 7), 7);
    EXPECT_DOUBLE_EQ(AttrToFloatDef(u"abc", 7), 7);
    EXPECT_DOUBLE_EQ(AttrToFloatDef(u"", 7), 7);
    EXPECT_DOUBLE_EQ(AttrToFloatDef(u" -2.5 ", 7), -2.5);
    EXPECT_DOUBLE_EQ(AttrToFloat(u"1e3"), 1000);
    // An exponent of 123456, even behind leading zeros, is beyond the range of a double. Such a
    // text yields the default, never an infinity.
    EXPECT_DOUBLE_EQ(AttrToFloatDef(u"2e00123456", 7), 7);
    EXPECT_DOUBLE_EQ(AttrToFloatDef(u"-1e999", 7), 7);
    // The overflowing second part becomes 0 and the missing ones too. The parts are edges, not
    // sizes: left 1 and right 0 give a width of -1.
    EXPECT_EQ(AttrToRectF(u"1,2e00123456"), QRectF(QPointF(1, 0), QPointF(0, 0)));
    EXPECT_EQ(FloatToAttr(12), u"12.00");
    EXPECT_EQ(FloatToAttr(-0.5), u"-0.50");
    // 2.345 has no exact binary form, so the last digit may round either way. Only the length and
    // the point are checked.
    EXPECT_EQ(FloatToAttr(2.345).size(), 4);
    EXPECT_TRUE(FloatToAttr(2.345).contains(u'.'));
    // A negative value that rounds to zero loses its sign, so "-0.00" is not written.
    EXPECT_EQ(FloatToAttr(-0.001), u"0.00");
    // Nine significant digits, then exponent form.
    EXPECT_EQ(FloatToAttr(12345678.91), u"12345678.90");
    // Ten digits stand before the point here, one more than fits. The value above has eight, which
    // leaves one real decimal and a padded zero.
    EXPECT_EQ(FloatToAttr(1234567890.0), u"1.23456789E+09");
    EXPECT_DOUBLE_EQ(AttrToFloat(FloatToAttr(3.14159)), 3.14);
}

TEST(AttrText, DecimalTextIsGeneralFormatWithTheChosenSeparator)
{
    struct Case {
        double value;
        const char16_t* separator;
        const char16_t* expected;
    } cases[] = {
        { 2.5, u";", u"2;5" },
        { 1000000, u".", u"1000000" },
        { 2.5, u"", u"2,5" },
        { 0.1 + 0.2, u".", u"0.3" }, // 15 significant digits
        { -0.0, u".", u"0" },
        { 123456789012345.0, u".", u"123456789012345" },
        { 1e20, u".", u"1E+20" },
        { 1.5e-7, u",", u"1,5E-07" },
        { 0.00001, u".", u"0.00001" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDecimalText(c.value, QString::fromUtf16(c.separator)), QString::fromUtf16(c.expected)) << c.value;
}

TEST(AttrText, FloatTextCutsOrPadsTheFraction)
{
    // This works on the characters, not on a number: the fraction is cut or filled with zeros,
    // never rounded. A text without a separator stays whole, and a count of 0 leaves "2.5" as it
    // was.
    struct Case {
        const char16_t* text;
        int decimals;
        const char16_t* dot;
    } const cases[] = { { u"3.14159", 2, u"3.14" }, { u"3.1", 3, u"3.100" }, { u".5", 2, u".5" }, { u"7", 2, u"7" },
        { u"2.5", 0, u"2.5" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(FloatTextToDot(QStringView(c.text), c.decimals), QString::fromUtf16(c.dot));
    }
    EXPECT_EQ(FloatTextToLocale(u"1,25", 1), u"1.2");
}

TEST(AttrText, RectanglesTakeMissingOrBadPartsAsZero)
{
    EXPECT_EQ(AttrToRect(u"1,2"), (TIntRect { 1, 2, 0, 0 }));
    // A bad part keeps its place, so 3 and 4 still land in the third and fourth fields.
    EXPECT_EQ(AttrToRect(u"1,x,3,4"), (TIntRect { 1, 0, 3, 4 }));
    EXPECT_EQ(AttrToRect(u"1,2,3,4,5"), (TIntRect { 1, 2, 3, 4 }));
    EXPECT_EQ(RectToAttr(TIntRect { -1, 2, 30, 40 }), u"-1,2,30,40");
    EXPECT_EQ(RectFToAttr(QRectF(QPointF(0, 0), QPointF(10.5, 20))), u"0.00,0.00,10.50,20.00");
    EXPECT_EQ(AttrToRectF(u"0.00,0.00,10.50,20.00"), QRectF(QPointF(0, 0), QPointF(10.5, 20)));
}

TEST(AttrText, ListsEndEveryLineWithTheEscapeCharacter)
{
    const QString esc(QChar(27));
    EXPECT_EQ(StringsToAttr({ u"a"_qs, u"b"_qs }), u"a"_qs + esc + u"b"_qs + esc);
    EXPECT_EQ(StringsToAttr({}), QString());
    QStringList list { u"x"_qs };
    // Reading appends to the list it is given, so "x" stays. The empty item between the two escape
    // characters is dropped, which means empty strings do not survive a round trip.
    AttrToStrings(u"a"_qs + esc + esc + u"b"_qs + esc, list);
    EXPECT_EQ(list, (QStringList { u"x"_qs, u"a"_qs, u"b"_qs }));
}

TEST(AttrText, ColoursAreBlueGreenRedHex)
{
    EXPECT_EQ(ColorToAttr(0x00123456), u"$00123456");
    EXPECT_EQ(AttrToColor(u"$00123456"), 0x00123456u);
    EXPECT_EQ(ColorToAttr(0xFFFFFF), u"$00FFFFFF");
    EXPECT_EQ(ColorToAttr(0x0000FF), u"$000000FF");
    // Six digits after the sign are too few; the result is 0, not a partial colour.
    EXPECT_EQ(AttrToColor(u"$001234"), 0u);
    // Only the low byte is written, so 0x1AB loses its leading 1.
    EXPECT_EQ(ByteToHex(0x1AB), u"AB");
    // No character is checked: lower case reads as code - 55.
    EXPECT_EQ(HexToInt(u"a"), 42);
    // "F" is code 70, and 70 - 55 = 15, so the text gives 15 * 16 + 15 = 255.
    EXPECT_EQ(HexToInt(u"FF"), 255);
    // Nine or more digits wrap at 32 bits instead of overflowing.
    EXPECT_EQ(std::uint32_t(HexToInt(u"123456789ABC")), 0x56789ABCu);
    EXPECT_EQ(std::uint32_t(HexToInt(u"FFFFFFFF")), 0xFFFFFFFFu);
}

TEST(AttrText, Md5OfAsciiBytes)
{
    // RFC 1321's test suite.
    EXPECT_EQ(TextToMD5Hex(u""), u"d41d8cd98f00b204e9800998ecf8427e");
    // The digest covers one byte per character and nothing else; a terminator or two-byte
    // characters would change it.
    EXPECT_EQ(TextToMD5Hex(u"abc"), u"900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(TextToMD5Hex(u"message digest"), u"f96b697d7cb7938d525a2f31aaf161d0");
    // A character above 127 counts as "?".
    EXPECT_EQ(TextToMD5Hex(u"\u00e9"), TextToMD5Hex(u"?"));
}

TEST(AttrText, SplitLinesDropsOnlyAFinalEmptyLine)
{
    EXPECT_EQ(SplitLines(u"a;b;", u';'), (QStringList { u"a"_qs, u"b"_qs }));
    // An empty piece between separators is kept, since dropping it would shift the lines after it.
    EXPECT_EQ(SplitLines(u"a;;b", u';'), (QStringList { u"a"_qs, QString(), u"b"_qs }));
    // Without a separator argument, CR LF counts as one break, and a lone CR or LF as one each.
    EXPECT_EQ(SplitLines(u"a\r\nb\rc\n"), (QStringList { u"a"_qs, u"b"_qs, u"c"_qs }));
}

TEST(PropNames, CodesAreTablePositionsWithoutLetterCase)
{
    // A code is a position in the table, so a name inserted in the middle would shift the code of
    // each later one. 0 stands for no name in both directions.
    EXPECT_EQ(PropIDOfName(u"dx"), 19);
    EXPECT_EQ(PropIDOfName(u"@value1"), 78);
    EXPECT_EQ(PropIDOfName(u"RightBottom"), 445);
    EXPECT_EQ(PropIDOfName(u"Info"), 1);
    EXPECT_EQ(PropIDOfName(u""), 0);
    EXPECT_EQ(PropIDOfName(u"NoSuchName"), 0);
    EXPECT_EQ(PropNameOfID(295), u"Choosen");
    EXPECT_EQ(PropNameOfID(0), QString());
    TPropList list;
    AddPropName(list, 5);
    // 446 has no name, so nothing is appended and the list keeps its single entry.
    AddPropName(list, 446);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name, u"XPos");
    EXPECT_EQ(list[0].Code, 5);
}
