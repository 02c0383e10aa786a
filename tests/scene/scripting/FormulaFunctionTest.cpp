// The built-in functions on numbers, texts and dates.
#include "scene/scripting/Formula.h"

#include "platform/LocalTime.h"
#include "scene/scripting/FormulaFunctionTable.h"

#include <QDate>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs formula texts with no scene and no variables, and compares the kind, number and text that
// come back. Each text goes through Eval, which parses, prepares and evaluates it afresh, so no
// formula is reused between checks. Fixed results sit in tables of rows; random draws, the clock
// and very large counts are checked by calls of their own. One test sets the local time source and
// hands it null again at its end.
struct TResult {
    std::uint8_t Kind { 0 };
    double Value { 0 };
    QString Text;
};

TResult Eval(const QString& text)
{
    std::unique_ptr<TFormula> f = ParseFormula(text);
    f->Prepare(nullptr);
    TResult r;
    // The evaluator also has an object output. It is dropped here, so a formula that gives an
    // object shows only its kind through this helper.
    TDGObjBase* obj = nullptr;
    // The value and text start as 0 and empty, so an output the evaluator leaves unset reads the
    // same as a real 0 or empty text. The kind is what tells such cases apart.
    r.Kind = GetFormulaValue(nullptr, nullptr, nullptr, f.get(), r.Value, r.Text, obj);
    return r;
}

} // namespace

TEST(FormulaFunctions, Numbers)
{
    // RGB puts red in the lowest byte and keeps eight bits of each part, so 257 counts as 1.
    // VALUEOF finds " Speed " under "speed", as blanks around the name and its case do not matter,
    // and reads "2,5" as 2.5. ISSAMEEXPRESS lets the sides of "+" and "*" change places but not
    // those of "-", and one match among alternatives parted by ";" is enough.
    struct Case {
        const char16_t* Text;
        double Value;
        std::uint8_t Kind;
    } const cases[] = {
        { u"INT(-2.7)", -2, vtNumber },
        { u"int(2.7)", 2, vtNumber },
        { u"ROUND(2.5)", 2, vtNumber },
        { u"ROUND(3.5)", 4, vtNumber },
        { u"ABS(0-3)", 3, vtNumber },
        { u"SQR(3)", 9, vtNumber },
        { u"SQRT(16)", 4, vtNumber },
        { u"RADIAN(180)", 3.141592653589793, vtNumber },
        { u"PI()", 3.141592653589793, vtNumber },
        { u"TAN(0)", 0, vtNumber },
        { u"COTAN(0)", 0, vtNumber },
        { u"ARCSIN(0)", 0, vtNumber },
        { u"INT(\"7\")", 0, vtNumber },            // a text counts as 0
        { u"INT(2.7,\"x\")", 2, vtNumber },        // further arguments are ignored
        { u"RGB(1,2,3)", 1 + 2 * 256 + 3 * 65536, vtNumber },
        { u"RGB(257,\"x\",0)", 1, vtNumber },
        { u"RGB(1,2)", 0, vtNumber },
        { u"RND(5,5)", 5, vtNumber },
        { u"RND(5,\"x\")", 0, vtNumber },
        { u"HEXTODEC(\"FF\")", 255, vtNumber },
        { u"HEXTODEC(255)", 0, vtNumber },
        { u"NOT(0)", 1, vtLogical },
        { u"NOT(1>2)", 1, vtLogical },
        { u"NOT(3)", 0, vtLogical },
        { u"NOT(\"a\")", 0, vtNone },
        { u"LEN(\"abc\")", 3, vtNumber },
        { u"LEN(12)", 0, vtNumber },
        { u"AT(\"abcabc\",\"c\")", 3, vtNumber },
        { u"RAT(\"abcabc\",\"c\")", 6, vtNumber },
        { u"AT(\"abc\",\"x\")", 0, vtNumber },
        { u"AT(\"abc\")", 0, vtNone },
        { u"ORD(\"A\")", 65, vtNumber },
        { u"ORD(\"\")", 0, vtNumber },
        { u"VAL(\"2,5\")+VAL(\"1.5\")", 4, vtNumber },
        { u"VAL(\"x\")", 0, vtNumber },
        { u"VALUEOF(\"a=1\"+CHR(13)+CHR(10)+\" Speed =2,5\",\"speed\")", 2.5, vtNumber },
        { u"VALUEOF(\"a=1\",\"b\")", 0, vtNumber },
        { u"IIF(1,2,\"x\")", 2, vtNumber },
        { u"IIF(1,2)", 0, vtNone },
        { u"ISSAMEEXPRESS(\"b+a=c\",\"a+b=c\")", 1, vtNumber },
        { u"ISSAMEEXPRESS(\"(b*a)=c\",\"a*b=c\")", 1, vtNumber },
        { u"ISSAMEEXPRESS(\"b-a=c\",\"a-b=c\")", 0, vtNumber },
        { u"ISSAMEEXPRESS(\"b+a=d\",\"a+b=c\")", 0, vtNumber },
        { u"ISSAMEEXPRESS(\"x = 2\",\"y=1;x=2\")", 1, vtNumber },
        { u"ISSAMEEXPRESS(\"\",\"\")", 0, vtNumber },
        { u"MONTH(45540)*100+DAY(45540)", 905, vtNumber }, // 5 September 2024
        { u"DAY(45540)+MONTH(45540)*100", 1400, vtNumber }, // "*" after ")" is left to right
        { u"YEAR(45540)", 2024, vtNumber },
        { u"DOW(45540)", 5, vtNumber },                   // a Thursday
        { u"DAY(\"x\")", 0, vtNumber },
        { u"STRDATE(\"5/9/2024\")", 45540, vtDate },
        { u"STRDATE(\"31/2/2024\")", 0, vtDate },
        { u"STRDATE(\"5/9\")", 0, vtDate },
        { u"STRDATE(\"a/9/2024\")", 0, vtDate },
        { u"FUNC2()", 0, vtNone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        const TResult r = Eval(QString::fromUtf16(c.Text));
        // The kind is checked beside the value because 0 alone says little: INT("7") is a number
        // 0, while NOT("a") is 0 with no kind at all.
        EXPECT_EQ(r.Kind, c.Kind);
        EXPECT_DOUBLE_EQ(r.Value, c.Value);
    }
}

// Positions in a text count from 1, and 0 is taken as 1: SUBSTR("abcdef",0,2) gives "ab" and
// SUBSTR("abcdef",5,9) gives "ef". A count of 0 differs by side: LEFT gives nothing, RIGHT gives
// the whole text.
TEST(FormulaFunctions, Texts)
{
    // REPLACE minds case unless its fourth argument is 1, so "aXbx" becomes "aXb-" without it and
    // "a-b-" with it. LEADSTR puts its zeros before the sign, as in "00-7", and does not shorten a
    // number wider than asked. Character 0 adds nothing through CHR, but SETCHARINSTRING writes it
    // as a blank.
    struct Case {
        const char16_t* Text;
        const char16_t* Result;
        std::uint8_t Kind;
    } const cases[] = {
        { u"LEFT(\"abc\",2)", u"ab", vtText },
        { u"LEFT(\"abc\",0)", u"", vtText },
        { u"LEFT(\"abc\",0-1)", u"", vtText },
        { u"LEFT(\"abc\",\"x\")", u"abc", vtText },
        { u"LEFT(\"abc\")", u"", vtText },
        { u"RIGHT(\"abc\",0)", u"abc", vtText },
        { u"RIGHT(\"abc\",2)", u"bc", vtText },
        { u"RIGHT(\"abc\",9)", u"abc", vtText },
        { u"SUBSTR(\"abcdef\",0,2)", u"ab", vtText },
        { u"SUBSTR(\"abcdef\",5,9)", u"ef", vtText },
        { u"SUBSTR(\"abcdef\",9,2)", u"", vtText },
        { u"SUBSTR(\"abcdef\",2)", u"", vtNone },
        { u"STRDELETE(\"abcdef\",2,3)", u"aef", vtText },
        { u"STRDELETE(\"abcdef\",0,1)", u"bcdef", vtText },
        { u"SPACE(3)+\"|\"", u"   |", vtText },
        { u"SPACE(\"x\")", u"", vtText },
        { u"REPLICATE(\"ab\",3)", u"ababab", vtText },
        { u"REPLICATE(\"ab\",\"3\")", u"", vtNone },
        { u"UPPER(\"abc\")", u"ABC", vtText },
        { u"LOWER(\"ABC\")", u"abc", vtText },
        { u"VUPPER(\"đường\")", u"ĐƯỜNG", vtText },
        { u"VLOWER(\"ĐƯỜNG\")", u"đường", vtText },
        { u"TRIM(\"  a b  \")", u"a b", vtText },
        { u"LTRIM(\"  a \")", u"a ", vtText },
        { u"RTRIM(\"  a \")", u"  a", vtText },
        { u"REPLACE(\"aXbx\",\"x\",\"-\")", u"aXb-", vtText },
        { u"REPLACE(\"aXbx\",\"x\",\"-\",1)", u"a-b-", vtText },
        // More arguments than a call keeps in place: the list moves to the heap whole.
        { u"REPLACE(\"aXbx\",\"x\",\"-\",1,2,\"c\",3,4,5)", u"a-b-", vtText },
        { u"REPLACE(\"abc\",\"\",\"-\")", u"abc", vtText },
        { u"REPLACE(\"abc\",\"b\")", u"", vtNone },
        { u"CHR(65)+CHR(0)", u"A", vtText },
        { u"STRINGS(\"abc\",2)", u"b", vtText },
        { u"STRINGS(\"abc\",4)", u"", vtText },
        { u"SETCHARINSTRING(\"abc\",2,66)", u"aBc", vtText },
        { u"SETCHARINSTRING(\"abc\",2,0)", u"a c", vtText },
        { u"SETCHARINSTRING(\"abc\",3,\"xyz\")", u"abx", vtText },
        { u"SETCHARINSTRING(\"abc\",3,\"\")", u"ab ", vtText },
        { u"SETCHARINSTRING(\"abc\",4,66)", u"abc", vtText },
        { u"SETCHARINSTRING(\"\",1,66)", u"", vtText },
        { u"LEADSTR(7,3)", u"007", vtText },
        { u"LEADSTR(0-7,4)", u"00-7", vtText },
        { u"LEADSTR(1234,2)", u"1234", vtText },
        { u"STR(12.7)", u"12", vtText },
        { u"STR(0-12.7,5)", u"-12", vtText },
        { u"STR(2.345,0,2)", u"2.35", vtText },
        { u"STR(\"x\")", u"0", vtText },
        { u"STR(0-0.5)", u"0", vtText },
        { u"HEX(255)", u"000000FF", vtText },
        { u"HEX(0-1)", u"FFFFFFFF", vtText },
        { u"BIN(5)", u"00000101", vtText },
        { u"DATESTR(45540)", u"05-09-2024", vtText },
        { u"DATESTR(\"x\")", u"", vtText },
        { u"PLATFORMNAME()", u"WINDOWS", vtText },
        { u"IIF(0,2,\"x\")", u"x", vtText },
        { u"SHUFFLESTR(\"aaaa\")", u"aaaa", vtText },
        { u"SHUFFLESTR(\"a\")", u"a", vtText },
        { u"RNDNUMBERS(3,3,5)", u"3,", vtText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        const TResult r = Eval(QString::fromUtf16(c.Text));
        // An empty text can be a result or a refusal: SUBSTR past the end is an empty vtText,
        // while SUBSTR without its length is vtNone.
        EXPECT_EQ(r.Kind, c.Kind);
        EXPECT_EQ(r.Text, QString::fromUtf16(c.Result));
    }
}

// No seed is set, so the checks rest on what must hold for every draw, or on counts with a wide
// margin.
TEST(FormulaFunctions, RandomTexts)
{
    for (int i = 0; i < 20; ++i) {
        const TResult r = Eval(u"SHUFFLESTR(\"abcd\")"_qs);
        // The order given must not come back. A plain shuffle of four letters would return it once
        // in 24 draws, and so fail this loop more often than not.
        EXPECT_NE(r.Text, u"abcd");
        QString sorted = r.Text;
        std::sort(sorted.begin(), sorted.end());
        // Sorting undoes the shuffle, so a lost or doubled letter shows: "dbca" sorts back to
        // "abcd", "dbba" does not.
        EXPECT_EQ(sorted, u"abcd");
    }
    // A text longer than one batch of draws is still a rearrangement of its own characters.
    const QString longText = u"abcdefghijklmnopqrstuvwxyz"_qs.repeated(200);
    // REPLICATE builds the 26 * 200 = 5200 characters inside the formula, well below the 65536 at
    // which it stops.
    const TResult shuffled = Eval(u"SHUFFLESTR(REPLICATE(\"abcdefghijklmnopqrstuvwxyz\",200))"_qs);
    EXPECT_NE(shuffled.Text, longText);
    QString sortedLong = shuffled.Text, expectedLong = longText;
    std::sort(sortedLong.begin(), sortedLong.end());
    std::sort(expectedLong.begin(), expectedLong.end());
    EXPECT_EQ(sortedLong, expectedLong);
    // Every number of 1 ... 12 but 5, once each, written with two digits; asking for more than
    // exist gives all there are.
    const TResult r = Eval(u"RNDNUMBERS(1,12,20,5)"_qs);
    // A comma follows the last number too. The test must stop here on an empty text, as chopped(1)
    // needs at least one character; without the chop, split would add an empty part.
    ASSERT_TRUE(r.Text.endsWith(u','));
    QStringList parts = r.Text.chopped(1).split(u',');
    EXPECT_EQ(parts.size(), 11);
    QSet<int> seen;
    for (const QString& p : parts) {
        EXPECT_EQ(p.size(), 2) << p.toStdString();
        seen.insert(p.toInt());
    }
    // The set drops duplicates, so 11 here together with 11 parts means that no number came twice.
    EXPECT_EQ(seen.size(), 11);
    EXPECT_FALSE(seen.contains(5));
    // Whether a few of the range are drawn or all of it, the ends come first half as often as a
    // number between them, as rounding a uniform draw makes them.
    for (const char16_t* text : { u"RNDNUMBERS(1,3,1)", u"RNDNUMBERS(1,3,3)", u"RNDNUMBERS(3,1,3)" }) {
        int middleFirst = 0;
        for (int i = 0; i < 4000; ++i)
            middleFirst += Eval(QString::fromUtf16(text)).Text.startsWith(u"2,");
        // A draw between 1 and 3 rounds to 2 over half of its length, from 1.5 to 2.5, so about
        // 2000 of 4000 are due. An even choice among three would give about 1333, far outside the
        // margin of 200, while chance alone strays by some 32.
        EXPECT_NEAR(middleFirst, 2000, 200) << QString::fromUtf16(text).toStdString();
    }
    EXPECT_EQ(Eval(u"RNDNUMBERS(4,4,3)"_qs).Text, u"4,");
    // Leaving 4 out of 4 ... 5 leaves one number, although three are asked for.
    EXPECT_EQ(Eval(u"RNDNUMBERS(4,5,3,4)"_qs).Text, u"5,");
    for (int i = 0; i < 50; ++i) {
        const double v = Eval(u"RND(1,3)"_qs).Value;
        // Both ends can be drawn, and the result is a whole number, never a fraction between them.
        EXPECT_TRUE(v == 1 || v == 2 || v == 3) << v;
    }
}

TEST(FormulaFunctions, TodayAndNow)
{
    // A fixed clock keeps the results the same on any day and stops midnight from falling between
    // NOW and TODAY.
    SetLocalTimeSource([] { return QDateTime(QDate(2024, 2, 29), QTime(18, 0)); });
    TResult r = Eval(u"TODAY()"_qs);
    EXPECT_EQ(r.Kind, vtDate);
    // A date is the number of days since 30 December 1899, which makes this one 45351.
    EXPECT_EQ(r.Value, double(QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29))));
    r = Eval(u"NOW()-TODAY()"_qs);
    EXPECT_EQ(r.Kind, vtDate);
    // The time of day is the fraction of a day: 18 of 24 hours is 0.75. The difference of two
    // dates still has the date kind.
    EXPECT_DOUBLE_EQ(r.Value, 0.75);
    // The source is shared by the whole process, so a later test would read the fixed time if it
    // stayed. The checks above do not end the test when they fail, so this line is still reached.
    SetLocalTimeSource(nullptr);
}

// Counts that would ask for more memory than a machine has give a bounded text, and so does a
// sum of such texts.
TEST(FormulaFunctions, HugeCountsStayBounded)
{
    const struct {
        const char16_t* Text;
        qsizetype Size;
    } cases[] = {
        { u"SPACE(1000000000000)", 65536 },
        { u"REPLICATE(\"abc\",1000000000000)", 65535 }, // whole repeats only
        { u"LEADSTR(1,1000000000000)", 65536 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(QString::fromUtf16(c.Text)).Text.size(), c.Size) << QString::fromUtf16(c.Text).toStdString();
    // Each SPACE gives 65536 characters, so the whole sum would be 2 + 20 * 65536 = 1310722, past
    // the cap of 1048576 on a joined text.
    QString sum = u"\"ab\""_qs;
    for (int i = 0; i < 20; ++i)
        sum += u"+SPACE(1000000000000)"_qs;
    const TResult joined = Eval(sum);
    EXPECT_EQ(joined.Text.size(), 1 << 20);
    // The cap cuts the end of the text; its beginning stays.
    EXPECT_TRUE(joined.Text.startsWith(u"ab "));
    // A power too large for a double gives infinity.
    EXPECT_EQ(Eval(u"2^1000000000000"_qs).Value, HUGE_VAL);
}

// A text of many matches with a long replacement stops at the joined-text cap as it is built,
// where it asked for gigabytes before.
TEST(FormulaFunctions, ReplaceStopsAtTheTextCap)
{
    // Uncapped, 65536 matches of 60000 characters each would make 3932160000 characters.
    const TResult r = Eval(u"REPLACE(REPLICATE(\"a\",65536),\"a\",REPLICATE(\"bc\",30000))"_qs);
    EXPECT_EQ(r.Kind, vtText);
    EXPECT_EQ(r.Text.size(), kMaxJoinedText);
    EXPECT_TRUE(r.Text.startsWith(u"bcbc"));
    // Short results go through untouched: both letters are found despite their case and grow to
    // two, and an empty replacement just removes the matches.
    EXPECT_EQ(Eval(u"REPLACE(\"xaxa\",\"A\",\"yy\",1)"_qs).Text, u"xyyxyy");
    EXPECT_EQ(Eval(u"REPLACE(\"xaxa\",\"a\",\"\")"_qs).Text, u"xx");
}
