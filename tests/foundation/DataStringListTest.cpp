/*
 * Exercises a list that pairs each string with an integer: bounds, search, conversion to and from
 * text, copying and sorting. Most tests build a list from literals through one helper and read it
 * back through another, so a whole list is compared in one expectation. Searching and sorting
 * share the list's case mode and a locale-aware comparison, so the tests whose results depend on
 * the locale run in a fixture that sets it.
 */
#include "foundation/DataStringList.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>

#include <map>

namespace {

// The data is the position plus one, so it tells where an entry started, and an entry whose data
// was reset to 0 stands out.
TDataStringList listOf(const QStringList& strings)
{
    TDataStringList list;
    for (int i = 0; i < strings.size(); ++i)
        list.AddData(strings[i], i + 1);
    return list;
}

QStringList stringsOf(const TDataStringList& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.Items(i);
    return out;
}

// The comparison is the user locale's; the order tests fix one instead of taking the machine's.
class DataStringListInLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(FSaved); }

    // A default-constructed QLocale takes the current default. The member is built with the
    // fixture, before SetUp changes that default, so it holds the value TearDown has to restore.
    QLocale FSaved;
};

} // namespace

TEST(DataStringList, IndicesOutsideTheListReadEmptyAndWriteNothing)
{
    TDataStringList list = listOf({ "a", "b" });
    EXPECT_EQ(list.Items(2), QString());
    EXPECT_EQ(list.Items(-1), QString());
    EXPECT_EQ(list.Data(-1), 0);
    EXPECT_EQ(list.Data(2), 0);
    list.setItems(2, "x");
    list.setData(-1, 9);
    list.Delete(2);
    list.Delete(-1);
    // One valid index is not enough: the exchange must leave entry 0 alone as well.
    list.ExchangeItems(0, 2);
    EXPECT_EQ(stringsOf(list), QStringList({ "a", "b" }));
    EXPECT_EQ(list.Data(0), 1);
    EXPECT_EQ(list.Data(1), 2);

    list.setItems(1, "c");
    list.setData(1, -7);
    list.ExchangeItems(0, 1);
    EXPECT_EQ(stringsOf(list), QStringList({ "c", "a" }));
    EXPECT_EQ(list.Data(0), -7);
    list.Delete(0);
    EXPECT_EQ(stringsOf(list), QStringList({ "a" }));
    list.Add("z");
    // A string added without data gets 0.
    EXPECT_EQ(list.Data(1), 0);
}

TEST_F(DataStringListInLocale, SearchFollowsTheCaseMode)
{
    TDataStringList list = listOf({ "apple", "hello", "\u0111i", "caf\u00E9" });
    EXPECT_FALSE(list.CaseSensitive());
    struct Case {
        QString word;
        int withoutCase;
        int withCase;
    };
    const Case cases[] = {
        { "hello", 1, 1 },
        { "HELLO", 1, -1 },
        { "Hello", 1, -1 },
        { "\u0110I", 2, -1 },
        { "\u0111i", 2, 2 },
        { "cafe", -1, -1 },
        { "CAF\u00C9", 3, -1 },
        { "hell", -1, -1 },
        { "", -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        // The mode is switched on the same list for every word, so a search must use the current
        // mode and not one kept from an earlier call.
        list.setCaseSensitive(false);
        EXPECT_EQ(list.IndexOf(c.word), c.withoutCase);
        EXPECT_EQ(list.Contains(c.word), c.withoutCase >= 0);
        list.setCaseSensitive(true);
        EXPECT_EQ(list.IndexOf(c.word), c.withCase);
    }
}

TEST(DataStringList, FindGivesTheFirstEqualOrTheInsertionPoint)
{
    // Find relies on the entries already being in order. Among equals it gives the first, so "b"
    // yields 1; "bb" belongs after both and before "c", hence 3. The default mode ignores case, so
    // "B" is found as well.
    const TDataStringList sorted = listOf({ "a", "b", "b", "c" });
    struct Case {
        QString word;
        bool found;
        int index;
    };
    const Case cases[] = {
        { "b", true, 1 }, { "bb", false, 3 }, { "a", true, 0 }, { "c", true, 3 },
        { "", false, 0 }, { "d", false, 4 }, { "B", true, 1 }, { "0", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        // The start value is neither an index nor an insertion point, so the check shows that Find
        // sets the index even when it returns false.
        int index = -5;
        EXPECT_EQ(sorted.Find(c.word, index), c.found);
        EXPECT_EQ(index, c.index);
    }
    TDataStringList empty;
    int index = -5;
    EXPECT_FALSE(empty.Find(u"x", index));
    EXPECT_EQ(index, 0);
}

TEST(DataStringList, TextJoinsWithCrLf)
{
    struct Case {
        QStringList strings;
        QString text;
    };
    // A line break goes before a string only if the earlier ones have already produced some text.
    // Leading empty strings therefore vanish, while later ones survive: "", "", "x", "", "y" gives
    // x, break, break, y.
    const Case cases[] = {
        { { "x", "y" }, "x\r\ny" },
        { { "", "x" }, "x" },
        { { "", "", "x", "", "y" }, "x\r\n\r\ny" },
        { { "x", "" }, "x\r\n" },
        { {}, "" },
        { { "", "" }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strings.join('|').toStdString());
        EXPECT_EQ(listOf(c.strings).Text(), c.text);
    }
}

TEST(DataStringList, TextWriteSplitsAtEveryLineBreak)
{
    struct Case {
        QString text;
        QStringList strings;
    };
    // CR LF counts as one break, but LF CR as two, so "a\n\r" ends in an empty string. A break at
    // the very end opens no further entry. The last row passes its length explicitly because a
    // zero character is ordinary content here.
    const Case cases[] = {
        { "a\nb\nc", { "a", "b", "c" } },
        { "a\r\nb\rc\n", { "a", "b", "c" } },
        { "a\n\nb", { "a", "", "b" } },
        { "a\n\r", { "a", "" } },
        { "\n", { "" } },
        { "", {} },
        { "one line", { "one line" } },
        { QString::fromUtf16(u"a\0b", 3), { QString::fromUtf16(u"a\0b", 3) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The old entry and its data of 1 must be gone afterwards: setting the text replaces the
        // list and gives the new entries data 0.
        TDataStringList list = listOf({ "old" });
        list.setText(c.text);
        EXPECT_EQ(stringsOf(list), c.strings);
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.Data(i), 0);
    }
    TDataStringList list;
    list.setText(u"x\r\n\r\ny\r\nz");
    // The round trip is exact because the first line is not empty and the text does not end in a
    // break.
    EXPECT_EQ(list.Text(), "x\r\n\r\ny\r\nz");
}

TEST(DataStringList, AssignCopiesCaseModeStringsAndData)
{
    TDataStringList source = listOf({ "b", "a" });
    source.setCaseSensitive(true);
    // The target starts longer than the source, so leftovers would show.
    TDataStringList target = listOf({ "old", "older", "oldest" });
    target.Assign(&source);
    EXPECT_EQ(stringsOf(target), QStringList({ "b", "a" }));
    EXPECT_EQ(target.Data(0), 1);
    EXPECT_EQ(target.Data(1), 2);
    EXPECT_TRUE(target.CaseSensitive());
    EXPECT_EQ(target.IndexOf(u"B"), -1) << "the copied case mode governs searching";

    // The copy is independent of its source.
    source.setItems(0, "changed");
    EXPECT_EQ(target.Items(0), "b");

    // Assigning a list to itself must not empty it before the copy is made.
    target.Assign(&target);
    EXPECT_EQ(stringsOf(target), QStringList({ "b", "a" }));

    // A null source leaves an empty list.
    target.Assign(nullptr);
    EXPECT_EQ(target.Count(), 0);
}

TEST_F(DataStringListInLocale, SortOrdersByTheLocaleAndCarriesTheData)
{
    TDataStringList none;
    none.Sort();
    EXPECT_EQ(none.Count(), 0);
    TDataStringList one = listOf({ "only" });
    one.Sort();
    EXPECT_EQ(stringsOf(one), QStringList({ "only" }));
    EXPECT_EQ(one.Data(0), 1);

    TDataStringList words = listOf({ "fig", "Banana", "apple", "\u00E9clair", "cherry", "date", "Apple2", "eagle" });
    words.Sort();
    EXPECT_EQ(stringsOf(words),
              QStringList({ "apple", "Apple2", "Banana", "cherry", "date", "eagle", "\u00E9clair", "fig" }));
    // "apple" was third and "fig" first in the input, and their data moved with them.
    EXPECT_EQ(words.Data(0), 3);
    EXPECT_EQ(words.Data(7), 1);

    words.setCaseSensitive(true);
    words.setText(u"b\nB\na\nA");
    words.Sort();
    // With case sensitivity on, this locale puts the small letter before its capital.
    EXPECT_EQ(stringsOf(words), QStringList({ "a", "A", "b", "B" }));
    int index = -1;
    // Find must use the same ordering as Sort, otherwise its search would miss entries in a list
    // that Sort has just arranged.
    EXPECT_TRUE(words.Find(u"B", index));
    EXPECT_EQ(words.Items(index), "B");
}

TEST(DataStringList, SortOfManyItemsIsAPermutationInOrder)
{
    // Many duplicates, sorted and reversed runs: the inputs that break a partition scheme.
    struct Case {
        const char* name;
        int count;
        int kind;
    };
    const Case cases[] = {
        { "random with duplicates", 3000, 0 },
        { "ascending", 2000, 1 },
        { "descending", 2000, 2 },
        { "all equal", 1000, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixed seed makes the run repeatable.
        QRandomGenerator random(42);
        TDataStringList list;
        // The data is the insertion number and therefore unique, even where strings repeat. Equal
        // maps before and after prove that no entry was lost, doubled or parted from its data.
        std::map<std::int32_t, QString> byData;
        for (int i = 0; i < c.count; ++i) {
            int key = 0;
            switch (c.kind) {
            case 0: key = int(random.bounded(200)); break;
            case 1: key = i; break;
            case 2: key = c.count - i; break;
            default: key = 7; break;
            }
            // Padding to five digits makes text order equal number order: w00010 follows w00009,
            // whereas w10 would come before w9.
            const QString s = QStringLiteral("w%1").arg(key, 5, 10, QLatin1Char('0'));
            list.AddData(s, i);
            byData[i] = s;
        }
        list.Sort();
        // The test stops here on a wrong count.
        ASSERT_EQ(list.Count(), c.count);
        std::map<std::int32_t, QString> after;
        for (int i = 0; i < list.Count(); ++i) {
            after[list.Data(i)] = list.Items(i);
            if (i > 0) {
                // QString's own operator compares code units. For strings of one length that
                // differ only in digits it can stand in for the list's ordering.
                ASSERT_LE(list.Items(i - 1), list.Items(i));
            }
        }
        EXPECT_EQ(after, byData);
    }
}
