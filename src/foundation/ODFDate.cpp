#include "foundation/ODFDate.h"

#include "platform/LocalTime.h"

#include <QDate>

#include <cmath>

namespace {

// Julian day number of 30 December 1899, day 0 of date-time values.
constexpr qint64 kJulianDayOfZero = 2415019;
// Day numbers of 1 January 0001 and 31 December 9999, the range that converts to a date.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

const char16_t* const kMonthNames[12] = { u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                          u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec" };

QString ZeroPad(unsigned v, int width)
{
    return QString::number(v).rightJustified(width, u'0');
}

// A whole decimal number of ASCII digits only; false for anything else or a value past 9 digits.
bool ParseDecimal(QStringView s, int& out)
{
    if (s.isEmpty())
        return false;
    qint64 v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
        if (v > 999999999)
            return false;
    }
    out = int(v);
    return true;
}

} // namespace

bool EncodeDate(int year, int month, int day, double& out)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    out = double(QDate(year, month, day).toJulianDay() - kJulianDayOfZero);
    return true;
}

void DecodeDate(double dateTime, int& year, int& month, int& day)
{
    year = month = day = 0;
    // The integer part is the day also for negative values; the sign only belongs to the time.
    const double whole = std::trunc(dateTime);
    if (!(whole >= kFirstDay && whole <= kLastDay))
        return;
    const QDate d = QDate::fromJulianDay(qint64(whole) + kJulianDayOfZero);
    year = d.year();
    month = d.month();
    day = d.day();
}

bool TODFDate::IsValidDate() const
{
    return Year >= 1 && Year <= 9999 && QDate::isValid(Year, Month, Day);
}

std::int32_t TODFDate::ToInt() const
{
    return std::int32_t((std::uint32_t(Year) << 16) | (std::uint32_t(Month) << 8) | Day);
}

QString TODFDate::ToString() const
{
    if (!IsValidDate())
        return {};
    return ZeroPad(Day, 2) + u' ' + QString::fromUtf16(kMonthNames[Month - 1]) + u' ' + QString::number(Year);
}

bool TODFDate::ToDate(double& out) const
{
    return EncodeDate(Year, Month, Day, out);
}

bool TODFDate::FromInt(std::int32_t v, double& out)
{
    const std::uint32_t u = std::uint32_t(v);
    return EncodeDate(int(u >> 16), int((u >> 8) & 0xFF), int(u & 0xFF), out);
}

void TODFDate::FromDate(double dateTime)
{
    int y, m, d;
    DecodeDate(dateTime, y, m, d);
    Year = std::uint16_t(y);
    Month = std::uint8_t(m);
    Day = std::uint8_t(d);
}

bool ODFDateToDate(std::uint32_t packed, double& out)
{
    return TODFDate::FromPacked(packed).ToDate(out);
}

std::uint32_t DateToODFDate(double dateTime)
{
    TODFDate d;
    d.FromDate(dateTime);
    return d.Packed();
}

QString ODFDateToText(std::uint32_t packed)
{
    const TODFDate d = TODFDate::FromPacked(packed);
    return ZeroPad(d.Month, 2) + u'-' + ZeroPad(d.Day, 2) + u'-' + ZeroPad(d.Year, 4);
}

void ODFDateToChars(std::uint32_t packed, char16_t* buffer)
{
    // A packed value that is no date (month 255, year 65535) makes a longer text; the buffer
    // only promises 11 characters, so the text is cut rather than written past its end.
    constexpr qsizetype kMaxChars = 10;
    const QString text = ODFDateToText(packed).left(kMaxChars);
    for (qsizetype i = 0; i < text.size(); ++i)
        buffer[i] = text[i].unicode();
    buffer[text.size()] = 0;
}

double TextToDate(const QString& text)
{
    return TextToDate(text, LocalToday().year());
}

double TextToDate(const QString& text, int currentYear)
{
    const qsizetype first = text.indexOf(u'/');
    if (first < 0)
        return 0;
    const qsizetype second = text.indexOf(u'/', first + 1);
    if (second < 0)
        return 0;
    const QStringView all(text);
    const QStringView yearPart = all.mid(second + 1);
    int month, day, year;
    if (!ParseDecimal(all.mid(0, first), month) || !ParseDecimal(all.mid(first + 1, second - first - 1), day)
        || !ParseDecimal(yearPart, year))
        return 0;
    if (yearPart.size() <= 2)
        year += currentYear - currentYear % 100;
    double out = 0;
    if (!EncodeDate(year, month, day, out))
        return 0;
    return out;
}
