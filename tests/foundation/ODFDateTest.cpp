/*
 * Checks the conversions between a calendar date, two integer layouts, several text forms and a
 * day count held in a double. The packed layout keeps the year in the low 16 bits with month and
 * day above it, while ToInt puts the year on top and the day lowest, so a value of one layout must
 * not go to a function that takes the other. Day count zero is 30 December 1899. The last test
 * replaces the process-wide time source and clears it before it ends.
 */
#include "foundation/ODFDate.h"

#include "platform/LocalTime.h"

#include <QDate>

#include <gtest/gtest.h>

#include <limits>

TEST(ODFDate, FifthOfMarch2024)
{
    const TODFDate d { 2024, 3, 5 };
    EXPECT_TRUE(d.IsValidDate());
    EXPECT_EQ(d.ToInt(), 0x07E80305);
    EXPECT_EQ(d.ToInt(), 132645637);
    EXPECT_EQ(d.ToString(), QStringLiteral("05 Mar 2024"));
    EXPECT_EQ(d.Packed(), 0x050307E8u);
    EXPECT_EQ(ODFDateToText(d.Packed()), QStringLiteral("03-05-2024"));

    // Ten characters and the closing zero take up the 11 places; the '#' filling means that the
    // zero cannot be there by luck.
    char16_t buf[11];
    std::fill(std::begin(buf), std::end(buf), u'#');
    ODFDateToChars(d.Packed(), buf);
    EXPECT_EQ(QString::fromUtf16(buf), QStringLiteral("03-05-2024"));

    double v = 0;
    ASSERT_TRUE(d.ToDate(v));
    EXPECT_EQ(v, 45356.0);
    ASSERT_TRUE(TODFDate::FromInt(d.ToInt(), v));
    EXPECT_EQ(v, 45356.0);
    ASSERT_TRUE(ODFDateToDate(d.Packed(), v));
    EXPECT_EQ(v, 45356.0);
    EXPECT_EQ(DateToODFDate(45356.75), d.Packed()); // the time of day is dropped
}

TEST(ODFDate, Validity)
{
    struct Case {
        TODFDate d;
        bool valid;
    };
    const Case cases[] = {
        { { 2024, 2, 29 }, true },
        { { 2023, 2, 29 }, false },
        { { 1900, 2, 29 }, false }, // Gregorian century rule
        { { 2000, 2, 29 }, true },
        { { 1, 1, 1 }, true },
        { { 9999, 12, 31 }, true },
        { { 0, 1, 1 }, false },
        { { 10000, 1, 1 }, false },
        { { 2024, 13, 1 }, false },
        { { 2024, 4, 31 }, false },
        { { 2024, 1, 0 }, false },
    };
    // Invalid dates go through ToInt as well: FromInt has to refuse 29 February 2023 after the
    // round trip just as ToDate does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d.ToInt());
        EXPECT_EQ(c.d.IsValidDate(), c.valid);
        double v = -1;
        EXPECT_EQ(c.d.ToDate(v), c.valid);
        EXPECT_EQ(TODFDate::FromInt(c.d.ToInt(), v), c.valid);
        if (!c.valid) {
            EXPECT_EQ(c.d.ToString(), QString());
        }
    }
}

TEST(ODFDate, DateTimeValuesAroundDayZero)
{
    struct Case {
        double value;
        int y, m, d;
    };
    const Case cases[] = {
        { 0.0, 1899, 12, 30 },
        { 2.0, 1900, 1, 1 },
        { -1.0, 1899, 12, 29 },
        { -1.5, 1899, 12, 29 }, // integer part is the day, the sign belongs to the time
        { -0.5, 1899, 12, 30 },
        { -693593.0, 1, 1, 1 },
        { 2958465.9, 9999, 12, 31 },
        { -693594.0, 0, 0, 0 },
        { 2958466.0, 0, 0, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0, 0, 0 },
        { std::numeric_limits<double>::infinity(), 0, 0, 0 },
        { 1e300, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // DecodeDate must write zeros for a day out of range; starting at -1 tells those zeros
        // from variables left untouched.
        int y = -1, m = -1, d = -1;
        DecodeDate(c.value, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }

    double v = 0;
    ASSERT_TRUE(EncodeDate(1, 1, 1, v));
    EXPECT_EQ(v, -693593.0);
    EXPECT_FALSE(EncodeDate(2024, 2, 30, v));

    TODFDate d;
    d.FromDate(-693594.0);
    EXPECT_EQ(d.Packed(), 0u);
}

TEST(ODFDate, TextOfOutOfRangePackedValueStaysInsideBuffer)
{
    // Month 255, day 255, year 65535 would make 13 characters.
    EXPECT_EQ(ODFDateToText(0xFFFFFFFFu), QStringLiteral("255-255-65535"));
    EXPECT_EQ(ODFDateToText(TODFDate { 7, 1, 2 }.Packed()), QStringLiteral("01-02-0007"));
    // The twelfth place is a guard: the characters go to 0 to 9, the zero to 10, and 11 must keep
    // its '#'.
    char16_t buf[12];
    std::fill(std::begin(buf), std::end(buf), u'#');
    ODFDateToChars(0xFFFFFFFFu, buf);
    EXPECT_EQ(buf[10], 0);
    EXPECT_EQ(buf[11], u'#');
    EXPECT_EQ(QString::fromUtf16(buf), QStringLiteral("255-255-65"));
}

TEST(ODFDate, TextToDate)
{
    // EXPECT and not ASSERT, since ASSERT returns without a value and this lambda returns a
    // double.
    auto date = [](int y, int m, int d) {
        double v = 0;
        EXPECT_TRUE(EncodeDate(y, m, d, v));
        return v;
    };
    struct Case {
        const char* text;
        double want;
    };
    // Text is month/day/year. One or two year digits take the century of the year passed in, so 24
    // with 2026 gives 2024; three or more are the year as written, so 024 is year 24 and 000 is
    // refused. Failure gives 0.
    const Case cases[] = {
        { "3/5/24", date(2024, 3, 5) },
        { "3/5/024", date(24, 3, 5) },
        { "03/05/2024", date(2024, 3, 5) },
        { "12/31/9", date(2009, 12, 31) },
        { "3/x/24", 0 },
        { "3/5", 0 },
        { "3-5-24", 0 },
        { "/5/24", 0 },
        { "3/5/", 0 },
        { "3/5/24/1", 0 },
        { "13/5/24", 0 },
        { "2/30/24", 0 },
        { "3/5/000", 0 },
        { " 3/5/24", 0 },
        { "-3/5/24", 0 },
        { "3/5/99999999999", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToDate(QString::fromLatin1(c.text), 2026), c.want);
    }
    EXPECT_EQ(TextToDate("3/5/24", 1999), date(1924, 3, 5));

    // Without a year given, the century is the local clock's.
    SetLocalTimeSource([] { return QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59, 900)); });
    EXPECT_EQ(TextToDate("1/2/3"), date(2003, 1, 2));
    SetLocalTimeSource([] { return QDateTime(QDate(2100, 1, 1), QTime(0, 0)); });
    EXPECT_EQ(TextToDate("1/2/3"), date(2103, 1, 2));
    // The time source outlasts the test, so it is cleared to keep the fixed clock away from later
    // tests.
    SetLocalTimeSource(nullptr);
}
