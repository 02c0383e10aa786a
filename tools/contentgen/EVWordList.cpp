/*
 * Reads the tab-separated word list into entries and gives the display names of its word classes.
 * A row holds one sense, which either opens a new entry or joins the last one, so the rows of an
 * entry must stand together. The columns are checked from left to right, and a row that breaks a
 * rule puts file, line and reason in error and returns false. Entries are filled as rows are read,
 * so after a failure the vector may hold part of the list.
 */
#include "EVWordList.h"

#include "TsvRows.h"

#include "modules/words/DictManager.h"

#include <QHash>

namespace {

// The table also decides which codes are valid: the reader rejects a class for which the look-ups
// below find nothing.
struct TClassName {
    const char16_t* Code;
    const char16_t* Vietnamese;
    const char16_t* Abbreviation;
};

constexpr TClassName kClasses[] = {
    { u"n", u"danh từ", u"n." },
    { u"v", u"động từ", u"v." },
    { u"adj", u"tính từ", u"adj." },
    { u"adv", u"phó từ", u"adv." },
    { u"prep", u"giới từ", u"prep." },
    { u"conj", u"liên từ", u"conj." },
    { u"pron", u"đại từ", u"pron." },
    { u"det", u"từ hạn định", u"det." },
    { u"int", u"thán từ", u"int." },
    { u"num", u"số từ", u"num." },
};

// Gives 0 for an unknown name, which the reader reports as an error.
std::uint32_t SubjectBit(const QString& name)
{
    static const QHash<QString, std::uint32_t> subjects {
        { QStringLiteral("animal"), dict_attr::Animals },
        { QStringLiteral("plant"), dict_attr::Plants },
        { QStringLiteral("biology"), dict_attr::Biology },
        { QStringLiteral("medical"), dict_attr::Medical },
        { QStringLiteral("chemical"), dict_attr::Chemical },
        { QStringLiteral("geology"), dict_attr::Geology },
        { QStringLiteral("geography"), dict_attr::Geographics },
        { QStringLiteral("music"), dict_attr::Music },
        { QStringLiteral("astronomy"), dict_attr::Astronomy },
    };
    return subjects.value(name, 0);
}

// A letter such as "ế" can be one code point or an "e" followed by two marks. The two look alike
// but compare as different strings, so one spelling is required.
bool Precomposed(const QString& s)
{
    return s == s.normalized(QString::NormalizationForm_C);
}

// Splits a column at the bars and drops blank parts: "a | | b" gives "a" and "b".
QStringList Items(const QString& column)
{
    QStringList items;
    for (const QString& item : column.split(u'|')) {
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    }
    return items;
}

} // namespace

QString VietnameseClassName(const QString& cls)
{
    for (const TClassName& c : kClasses) {
        if (cls == QStringView(c.Code))
            return QString::fromUtf16(c.Vietnamese);
    }
    return QString();
}

QString ClassAbbreviation(const QString& cls)
{
    for (const TClassName& c : kClasses) {
        if (cls == QStringView(c.Code))
            return QString::fromUtf16(c.Abbreviation);
    }
    return QString();
}

bool ReadEVWordList(const QString& path, std::vector<TEVEntry>& entries, QString& error)
{
    return ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
        const auto fail = [&](const QString& why) {
            error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(why);
            return false;
        };
        if (cols.size() < 6 || cols.size() > 9)
            return fail(QStringLiteral("expected WORD, ORD, CLASS, MEANINGS, EXAMPLE, TRANSLATION and up to three more"));
        for (const QString& col : cols) {
            if (!Precomposed(col))
                return fail(QStringLiteral("a text is not in precomposed letters"));
        }
        QString word = cols[0].trimmed();
        // A leading star marks a keyword and is not part of the word: "*water" is stored as
        // "water".
        const bool keyword = word.startsWith(u'*');
        if (keyword)
            word.remove(0, 1);
        bool ok = false;
        const int ord = cols[1].toInt(&ok);
        // The limit also keeps the later cast to an 8-bit number exact.
        if (word.isEmpty() || !ok || ord < 0 || ord > 9)
            return fail(QStringLiteral("a word and a homonym number 0 ... 9"));
        TEVSense sense;
        sense.Class = cols[2].trimmed();
        if (VietnameseClassName(sense.Class).isEmpty())
            return fail(QStringLiteral("unknown word class %1").arg(sense.Class));
        for (const QString& m : cols[3].split(u';')) {
            if (!m.trimmed().isEmpty())
                sense.Meanings << m.trimmed();
        }
        sense.Example = cols[4].trimmed();
        sense.Translation = cols[5].trimmed();
        // Words are counted by the spaces between them: six spaces make seven words.
        if (sense.Meanings.isEmpty() || sense.Example.count(u' ') < 6 || sense.Translation.isEmpty())
            return fail(QStringLiteral("meanings, an example of seven words or more and its translation"));

        // Only the last entry is compared. Rows for "lie" 1, "lie" 1 and "lie" 2 give two entries,
        // the first with two senses; a word that returns after another one opens a second entry.
        if (entries.empty() || entries.back().Word != word || entries.back().Ord != ord) {
            TEVEntry e;
            e.Word = word;
            e.Ord = std::uint8_t(ord);
            entries.push_back(e);
        }
        // The reference holds until entries grows again, which does not happen within the rest of
        // this row.
        TEVEntry& e = entries.back();
        // A star on one row marks the whole entry, whichever of its rows carries it.
        e.Keyword = e.Keyword || keyword;
        e.Senses.push_back(sense);
        if (cols.size() > 6) {
            for (const QString& item : Items(cols[6])) {
                const qsizetype eq = item.indexOf(u'=');
                const qsizetype open = item.indexOf(u'(');
                const qsizetype close = item.indexOf(u')');
                // The first "(", ")" and "=" must come in that order; brackets later in the
                // meaning do no harm.
                if (eq < 0 || open < 0 || close < open || close > eq)
                    return fail(QStringLiteral("a derived word is \"word (class) = meaning\": %1").arg(item));
                // In "happily (adv) = ..." the marks are at 8, 12 and 14, so the class is the 3
                // characters from 9, "adv".
                TEVDerived d { item.left(open).trimmed(), item.mid(open + 1, close - open - 1).trimmed(),
                    item.mid(eq + 1).trimmed() };
                if (ClassAbbreviation(d.Class).isEmpty() || d.Word.isEmpty() || d.Meaning.isEmpty())
                    return fail(QStringLiteral("bad derived word %1").arg(item));
                e.Derived.push_back(d);
            }
        }
        if (cols.size() > 7) {
            for (const QString& item : Items(cols[7])) {
                const qsizetype eq = item.indexOf(u'=');
                // The item is already trimmed, so an "=" at 0 means that the idiom is missing.
                if (eq <= 0 || item.mid(eq + 1).trimmed().isEmpty())
                    return fail(QStringLiteral("an idiom is \"idiom = meaning\": %1").arg(item));
                e.Idioms.push_back({ item.left(eq).trimmed(), item.mid(eq + 1).trimmed() });
            }
        }
        if (cols.size() > 8 && !cols[8].trimmed().isEmpty()) {
            const std::uint32_t bit = SubjectBit(cols[8].trimmed());
            if (bit == 0)
                return fail(QStringLiteral("unknown subject %1").arg(cols[8]));
            // Subjects named on different rows of an entry add up.
            e.Subjects |= bit;
        }
        return true;
    });
}
