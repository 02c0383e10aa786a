#pragma once
// The packed date of date fields, and the date texts and date-time values built from it.
// Date-time values count days from 30 December 1899; the fraction is the time of day.

#include <QString>

#include <cstdint>

struct TODFDate {
    std::uint16_t Year { 0 };
    std::uint8_t Month { 0 };
    std::uint8_t Day { 0 };

    // The four bytes as one u32: Year + Month * 0x10000 + Day * 0x1000000.
    std::uint32_t Packed() const { return std::uint32_t(Year) | (std::uint32_t(Month) << 16) | (std::uint32_t(Day) << 24); }
    static TODFDate FromPacked(std::uint32_t v) { return { std::uint16_t(v), std::uint8_t(v >> 16), std::uint8_t(v >> 24) }; }

    bool IsValidDate() const;
    // Sortable integer: Year * 0x10000 + Month * 0x100 + Day.
    std::int32_t ToInt() const;
    // "05 Mar 2024"; empty for an invalid date.
    QString ToString() const;
    // Midnight of the date; false when it is no valid date.
    bool ToDate(double& out) const;
    static bool FromInt(std::int32_t v, double& out);
    void FromDate(double dateTime);
};

bool ODFDateToDate(std::uint32_t packed, double& out);
std::uint32_t DateToODFDate(double dateTime);
// "MM-DD-YYYY".
QString ODFDateToText(std::uint32_t packed);
// The same text, zero-terminated, into a buffer of at least 11 characters.
void ODFDateToChars(std::uint32_t packed, char16_t* buffer);
// "M/D/Y" to a date-time value; 0 when the text has not that form or is no valid date.
// A year of one or two characters lies in the current century (of today, or of currentYear).
double TextToDate(const QString& text);
double TextToDate(const QString& text, int currentYear);

// Calendar helpers on date-time values (proleptic Gregorian, years 1 to 9999). EncodeDate is
// false for no valid date; DecodeDate takes the integer part as the day, also below zero, and
// gives 0, 0, 0 for a value outside those years.
bool EncodeDate(int year, int month, int day, double& out);
void DecodeDate(double dateTime, int& year, int& month, int& day);
