/*
 * Turns dates, notebook records and word-list rows into the texts and lists that the header
 * declares. DateTexts decodes a date once and builds its strings with the month, suffix and
 * weekday helpers. ReviewDates steps through the table with Go, so the caller's current record is
 * moved. WordRowText and SplitWordRow are two ends of one row format, and a change to its marks or
 * colon has to be made in both.
 */
#include "modules/words/VocReview.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "modules/words/DictManager.h"
#include "modules/words/VocNotebook.h"

#include <QDate>

#include <unordered_set>

QString DaySuffix(int day)
{
    // The teens are "th" whatever their last digit.
    if (day % 100 >= 11 && day % 100 <= 13)
        return QStringLiteral("th");
    // Outside the teens the last digit decides: 22 leaves 2 and takes "nd", 30 leaves 0 and takes
    // "th".
    switch (day % 10) {
    case 1: return QStringLiteral("st");
    case 2: return QStringLiteral("nd");
    case 3: return QStringLiteral("rd");
    default: return QStringLiteral("th");
    }
}

QString EnglishMonthName(int month)
{
    static const char* const names[] = { "January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December" };
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QString EnglishDayName(int dayOfWeek)
{
    static const char* const names[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(names[dayOfWeek - 1]) : QString();
}

TDateTexts DateTexts(double date, bool monthMode)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    TDateTexts t;
    const QString name = EnglishMonthName(month);
    // Day mode gives "~BWords of March 3rd, 2024", month mode "~BWords of March, 2024".
    t.Title = QStringLiteral("~BWords of ") + name
        + (monthMode ? QStringLiteral(", %1").arg(year)
                     : QStringLiteral(" %1%2, %3").arg(day).arg(DaySuffix(day)).arg(year));
    t.Month = QStringLiteral("~B") + name.toUpper();
    t.Day = QStringLiteral("~B") + QString::number(day);
    // QDate counts Monday as 1 and Sunday as 7.
    const QDate d(year, month, day);
    // Sunday's 7 becomes 0 + 1 = 1 and Saturday's 6 becomes 7, the numbering EnglishDayName
    // expects.
    t.DayOfWeek = d.isValid() ? EnglishDayName(d.dayOfWeek() % 7 + 1).toUpper() : QString();
    return t;
}

std::vector<TReviewDate> ReviewDates(TODFFile& table)
{
    std::vector<TReviewDate> out;
    std::unordered_set<std::int32_t> seen;
    // The field is looked up once; its item reads the current record.
    const TStructItem* field = table.GetStructOfName(VocFieldDate);
    if (!field)
        return out;
    const std::uint32_t count = table.Reccount();
    std::int32_t last = -1;
    for (std::uint32_t n = 1; n <= count; ++n) {
        table.Go(n);
        if (table.Deleted())
            continue;
        const TODFDate d = field->fd();
        // Words are stored day after day, so most records repeat the (valid) date before them.
        const std::int32_t key = d.ToInt();
        // Only neighbouring repeats stop here; a date that comes back after another one is caught
        // by the set. Keys A, A, B, A give A, B.
        if (key == last)
            continue;
        if (!d.IsValidDate())
            continue;
        last = key;
        if (seen.insert(key).second)
            out.push_back({ d.ToString(), key });
    }
    return out;
}

TWordRow SplitWordRow(const QString& row)
{
    TWordRow r;
    const qsizetype colon = row.indexOf(u':');
    // "~Mcat~m: an animal" splits into "~Mcat~m" and, two characters past the colon, "an animal".
    // Without a colon both parts stay empty.
    if (colon >= 0) {
        r.Word = row.left(colon);
        r.Meaning = row.mid(colon + 2).trimmed();
    }
    // Ignoring case lets one call remove both the opening "~M" and the closing "~m".
    r.Word.remove(QStringLiteral("~M"), Qt::CaseInsensitive);
    for (const char* mark : { "~B", "~I" })
        r.Meaning.remove(QString::fromLatin1(mark), Qt::CaseInsensitive);
    return r;
}

QString WordRowText(const QString& word, const QString& meaning)
{
    return QStringLiteral("~M") + word + QStringLiteral("~m: ") + meaning;
}

const std::vector<TWordKind>& WordKinds()
{
    // The separators carry mask 0 just as "Anyone" does, so the mask alone does not tell them
    // apart.
    static const std::vector<TWordKind> kinds {
        { "Anyone", 0 },
        { "---", 0 },
        { "Keywords", dict_attr::Keyword },
        { "Verbs", dict_attr::Verb },
        { "Nounds", dict_attr::Noun },
        { "Adjectives", dict_attr::Adjective },
        { "---", 0 },
        { "Animals", dict_attr::Animals },
        { "Plants", dict_attr::Plants },
        { "Biology", dict_attr::Biology },
        { "Medical", dict_attr::Medical },
        { "Chemical", dict_attr::Chemical },
        { "Geology", dict_attr::Geology },
        { "Geographics", dict_attr::Geographics },
        { "Music", dict_attr::Music },
        { "Astronomy", dict_attr::Astronomy },
    };
    return kinds;
}
