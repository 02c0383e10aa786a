#pragma once
// The notebook's review texts and lists: the date title and calendar sheet of a day or a month,
// the dates a notebook holds words of, the parts of a word-list row, and the kinds of word the
// word proposal can be asked for.

#include "foundation/ODFDate.h"

#include <QString>

#include <cstdint>
#include <vector>

class TODFFile;

// "st", "nd", "rd" or "th" after a day of the month; 11, 12 and 13 take "th".
QString DaySuffix(int day);

struct TDateTexts {
    QString Title;     // lbDateTitle
    QString Month;     // lbMonth: the month's name in capitals
    QString Day;       // lbDay
    QString DayOfWeek; // lbDOW: the day of the week in capitals
};
// The texts for a date-time value, in day mode or in month mode.
TDateTexts DateTexts(double date, bool monthMode);

// English names: months 1 ... 12, days of the week 1 ... 7 with Sunday = 1; empty outside.
QString EnglishMonthName(int month);
QString EnglishDayName(int dayOfWeek);

struct TReviewDate {
    QString Text;      // TODFDate::ToString
    std::int32_t Data; // TODFDate::ToInt
};
// The dates of the live records with a valid date, each once, in the order of its first record.
std::vector<TReviewDate> ReviewDates(TODFFile& table);

// The word and the meaning of a row "word: meaning" of the word list, without its marks.
struct TWordRow {
    QString Word;
    QString Meaning;
};
TWordRow SplitWordRow(const QString& row);
// The row text of a word and its meaning.
QString WordRowText(const QString& word, const QString& meaning);

// The rows of the kind filter: the text and the attribute mask it selects; "---" separates.
struct TWordKind {
    const char* Text;
    std::uint32_t Mask;
};
const std::vector<TWordKind>& WordKinds();
