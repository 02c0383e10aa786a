/*
 * Checks the ways TODFFile finds records: exact and near seeks through an index, Find and Replace
 * by expression, and relations in which moving one table moves another. The fixture creates a
 * table, fills it record by record and then indexes it, so a seek result is a 1-based position in
 * index order, not the order of writing. Seeks also move the cursor, even when they find nothing,
 * so the tests check RecNo() beside the result. For read-only and packed tables, a plain writable
 * table with the same words serves as the reference.
 */
#include "foundation/ODFFile.h"

#include "ODFFileTestSupport.h"

#include "foundation/ODFFilter.h"

#include <QFileInfo>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace {

// Builds the tables: table() creates and fills, while words() and wide() add an index on the one
// text field. The index file is named after the whole table name, so w.odf gets w.odf.idx, and
// some tests reopen it under that name.
class ODFSeekTest : public ODFFileTestBase {
protected:
    using TFill = std::function<void(TODFFile&, int)>;

    // A table of the given fields with count records, each filled by fill(table, i), open for
    // reading and writing.
    std::unique_ptr<TODFFile> table(const QString& name, const std::function<void(TODFStructure&)>& fields,
        int count, const TFill& fill)
    {
        auto s = std::make_unique<TODFStructure>();
        fields(*s);
        s->UpdatePosition();
        auto t = TODFFile::CreateNew(path(name), std::move(s));
        EXPECT_EQ(t->State(), 0);
        // The appended record is the current one when fill runs, so fill writes straight into it.
        // The counter starts at 0, so item i becomes record i + 1.
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(t->AppendBlank());
            fill(*t, i);
        }
        // Writes the last record out, so another opener of the same file sees the full table.
        EXPECT_TRUE(t->Flush());
        return t;
    }

    // Words in an 8-bit text field "Word", indexed on it with the options.
    std::unique_ptr<TODFFile> words(const QString& name, const QStringList& list, TIndexOptions options)
    {
        auto t = table(name, [](TODFStructure& s) { s.Add(ftString, u"Word", 30, 0); }, int(list.size()),
            [&](TODFFile& f, int i) { f.SetStringValue(u"Word", list[i]); });
        // Indexing comes after the filling, so the index covers all the records. Those appended
        // later need UpdateStrIndex.
        EXPECT_EQ(t->IndexOn(u"Word", path(name + ".idx"), options), 0);
        return t;
    }

    // Texts in a UTF-16 field "U", indexed on it with the options.
    std::unique_ptr<TODFFile> wide(const QString& name, const QStringList& list, TIndexOptions options)
    {
        auto t = table(name, [](TODFStructure& s) { s.Add(ftUnicode, u"U", 40, 0); }, int(list.size()),
            [&](TODFFile& f, int i) { f.SetFu(u"U", list[i]); });
        EXPECT_EQ(t->IndexOn(u"U", path(name + ".idx"), options), 0);
        return t;
    }

    // The key texts in the table's order.
    static QStringList order(TODFFile& t, QStringView field)
    {
        QStringList out;
        // Go takes positions in index order, or record numbers when there is no index. The cursor
        // is left on the last record.
        for (std::uint32_t n = 1; n <= t.Reccount(); ++n) {
            t.Go(n);
            out << t.GetStringValue(field);
        }
        return out;
    }
};

TEST_F(ODFSeekTest, TextSeekFindsTheFirstOfKeysEqualWithoutRegardToCase)
{
    // Index order is the two apples at 1 and 2, banana 3, cherry 4. Which apple comes first is
    // left open, so the check below compares upper-cased text.
    auto t = words("w.odf", { "banana", "apple", "cherry", "Apple" }, 0);
    for (const char* key : { "APPLE", "apple", "aPPle" }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(t->Seek(QByteArray(key)), 1u);
        EXPECT_EQ(t->RecNo(), 1u);
        EXPECT_EQ(t->GetStringValue(u"Word").toUpper(), "APPLE");
    }
    EXPECT_EQ(t->Seek(QByteArray("cherry")), 4u);
    EXPECT_EQ(t->Seek(QString("Banana")), 3u);
    EXPECT_EQ(t->ISeek(QByteArray("APPLE")), 1u);

    // A missing key ends on the last record; an empty key does not search.
    t->Go(2);
    EXPECT_EQ(t->Seek(QByteArray("date")), 0u);
    EXPECT_EQ(t->RecNo(), 4u);
    t->Go(2);
    EXPECT_EQ(t->Seek(QByteArray("")), 0u);
    // The length is given because the key begins with a zero byte. Such a key counts as empty even
    // though letters follow.
    EXPECT_EQ(t->Seek(QByteArray("\0apple", 6)), 0u);
    EXPECT_EQ(t->RecNo(), 2u);
}

TEST_F(ODFSeekTest, WithoutAKeyEverySeekGivesItsNoKeyResultAndStays)
{
    // No index is made, so none of the seeks has a key to work with.
    auto t = table("n.odf", [](TODFStructure& s) { s.Add(ftString, u"Word", 10, 0); }, 3,
        [](TODFFile& f, int i) { f.SetStringValue(u"Word", QStringList { "a", "b", "c" }[i]); });
    t->Go(2);
    EXPECT_EQ(t->Seek(QByteArray("a")), 0u);
    EXPECT_EQ(t->ISeek(QByteArray("a")), 0u);
    EXPECT_EQ(t->Seek(u"a"), 0u);
    EXPECT_EQ(t->Seek(1.0), 0u);
    EXPECT_EQ(t->Seek(TODFFile::TDateTimeKey { 45000 }), 0u);
    // The result for no key depends on the overload: the byte-string near seeks give -1, the
    // wide-text one below gives 0.
    EXPECT_EQ(t->SeekNear(QByteArray("a")), -1);
    EXPECT_EQ(t->ISeekNear(QByteArray("a")), -1);
    EXPECT_EQ(t->SeekNear(u"a"), 0);
    EXPECT_EQ(t->UpdateStrIndex("a"), -1);
    EXPECT_EQ(t->RecNo(), 2u);

    // A key of another type: a number index gives nothing to text seeks, and the reverse.
    auto n = table("k.odf", [](TODFStructure& s) { s.Add(ftWord, u"N", 0, 0); }, 2,
        [](TODFFile& f, int i) { f.SetFw(u"N", std::uint16_t(i)); });
    ASSERT_EQ(n->IndexOn(u"N", path("k.idx"), 0), 0);
    EXPECT_EQ(n->Seek(QByteArray("1")), 0u);
    EXPECT_EQ(n->Seek(QString("1")), 0u);
    // Again the overloads differ on a number index: 0 for a QString, -1 for a QByteArray and for a
    // wide literal.
    EXPECT_EQ(n->SeekNear(QString("1")), 0);
    EXPECT_EQ(n->SeekNear(QByteArray("1")), -1);
    EXPECT_EQ(n->SeekNear(u"1"), -1);
    EXPECT_EQ(n->Seek(1.0), 2u);
}

TEST_F(ODFSeekTest, CaseSensitiveKeysMustMatchExactly)
{
    // A plain case-sensitive index orders by character codes: capitals first.
    auto t = words("c.odf", { "apple", "Zebra", "banana" }, idxo_CaseSensitive);
    EXPECT_EQ(order(*t, u"Word"), QStringList({ "Zebra", "apple", "banana" }));
    EXPECT_EQ(t->Seek(QByteArray("Zebra")), 1u);
    EXPECT_EQ(t->Seek(QByteArray("zebra")), 0u);
    EXPECT_EQ(t->Seek(QByteArray("banana")), 3u);

    // An advanced index orders without regard to case whatever its flag; the case-sensitive seek
    // still finds every exact key in it.
    auto a = words("a.odf", { "Zebra", "apple", "cherry", "Banana" }, idxo_CaseSensitive | idxo_Advanced);
    EXPECT_EQ(order(*a, u"Word"), QStringList({ "apple", "Banana", "cherry", "Zebra" }));
    EXPECT_EQ(a->Seek(QByteArray("Zebra")), 4u);
    EXPECT_EQ(a->Seek(QByteArray("zebra")), 0u);
    // Position 4 is where a failed seek ends, as the last record, and here it also holds Zebra.
    // The result 0, not the text under the cursor, tells that nothing matched.
    EXPECT_EQ(a->RecNo(), 4u);
    EXPECT_EQ(a->Seek(QByteArray("apple")), 1u);
    // ISeek ignores case although the index was built with the case flag.
    EXPECT_EQ(a->ISeek(QByteArray("ZEBRA")), 4u);
}

TEST_F(ODFSeekTest, TextKeysKeepTheirTypographicBytes)
{
    // 0x93 and 0x94 are the curly quotes of Windows-1252; they sort after the letters.
    auto t = words("q.odf", { "\u201Cquoted\u201D", "plain", "zero" }, 0);
    EXPECT_EQ(t->Seek(QByteArray("\x93quoted\x94")), 3u);
    EXPECT_EQ(t->Seek(QString("\u201Cquoted\u201D")), 3u);
    EXPECT_EQ(t->SeekNear(QByteArray("\x93quo")), 3);
}

TEST_F(ODFSeekTest, ComparisonEventReplacesTheTextComparison)
{
    auto t = words("e.odf", { "a", "b", "c" }, 0);
    int calls = 0;
    // Every key matches, so the walk back ends on the first record.
    t->OnStrComp = [&](TODFFile&, const QString& st1, const QString& st2, int& result) {
        ++calls;
        EXPECT_EQ(st2, "x");
        EXPECT_EQ(st1.size(), 1);
        result = 0;
    };
    EXPECT_EQ(t->Seek(QByteArray("x")), 1u);
    EXPECT_GT(calls, 0);
}

TEST_F(ODFSeekTest, UpperCaseKeyOfAPlainUtf16Index)
{
    // Index order is apple, Banana, then the two zebras at 3 and 4. Either zebra may come first,
    // so the check lower-cases the text.
    auto t = wide("p.odf", { "zebra", "apple", "Zebra", "Banana" }, 0);
    EXPECT_EQ(t->Seek(u"ZEBRA"), 3u);
    EXPECT_EQ(t->GetFu(u"U").toLower(), "zebra");
    EXPECT_EQ(t->Seek(u"banana"), 2u);
    // Would stand between Banana and the zebras; the failed seek ends on the last record, 4.
    EXPECT_EQ(t->Seek(u"cherry"), 0u);
    EXPECT_EQ(t->RecNo(), 4u);

    // Case-sensitive: the exact key inside the run of keys equal without regard to case.
    auto c = wide("pc.odf", { "zebra", "apple", "Zebra", "ZEBRA", "Banana" }, idxo_CaseSensitive);
    for (const char16_t* key : { u"zebra", u"Zebra", u"ZEBRA" }) {
        const std::uint32_t n = c->Seek(QStringView(key));
        EXPECT_GE(n, 3u);
        EXPECT_EQ(c->RecNo(), n);
        EXPECT_EQ(c->GetFu(u"U"), QStringView(key));
    }
    // Equal to the three stored spellings without regard to case, but identical to none, so
    // searching the run must end in 0.
    EXPECT_EQ(c->Seek(u"zEbra"), 0u);
    EXPECT_EQ(c->Seek(u"BANANA"), 0u);
}

TEST_F(ODFSeekTest, VietnameseWordsSortAndAreFoundThroughAnAdvancedIndex)
{
    const QStringList shuffled = { "đi", "bạn", "cá", "ba", "Ánh", "dạy", "bà", "anh", "ăn", "bán", "ca" };
    auto t = wide("v.odf", shuffled, idxo_Advanced);
    // By base letter, then modifier, then tone (acute, grave, hook, tilde, dot); đ after d.
    const QStringList sorted = { "anh", "Ánh", "ăn", "ba", "bán", "bà", "bạn", "ca", "cá", "dạy", "đi" };
    ASSERT_EQ(order(*t, u"U"), sorted);
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        SCOPED_TRACE(sorted[i].toStdString());
        EXPECT_EQ(t->Seek(QStringView(sorted[i])), std::uint32_t(i + 1));
        EXPECT_EQ(t->GetFu(u"U"), sorted[i]);
    }
    // Case is ignored but tones are not: BÀ finds bà at 6, while ban without a tone finds neither
    // bán nor bạn.
    EXPECT_EQ(t->Seek(u"BÀ"), 6u);
    EXPECT_EQ(t->Seek(u"ban"), 0u);
    EXPECT_EQ(t->Seek(QString("ăn")), 3u);

    struct Case {
        const char16_t* key;
        int expected;
    };
    // The prefix follows the same rule: Á skips anh and gives Ánh at 2, and bạ skips ba, bán and
    // bà and gives bạn at 7.
    const Case cases[] = { { u"bạ", 7 }, { u"b", 4 }, { u"đ", 11 }, { u"Á", 2 }, { u"c", 8 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        EXPECT_EQ(t->SeekNear(QStringView(c.key)), c.expected);
    }
    EXPECT_EQ(t->SeekNear(u""), -1);
}

// A table opened read-only keeps keys between seeks and reads neighbours aside; its results and
// cursor must be those of the same table opened for writing, whose every probe moves the cursor.
TEST_F(ODFSeekTest, ReadOnlyTablesSeekAsWritableOnes)
{
    // The fixed seed gives the same words on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    const QString letters = "abAB-. ";
    QStringList list;
    for (int i = 0; i < 300; ++i) {
        // Words of 1 to 4 characters from so few letters repeat often and differ by case or
        // punctuation only, which gives long runs of equal keys. Trimming may leave an empty word,
        // which then also serves as an empty key.
        QString w;
        for (int n = 1 + int(rng() % 4); n > 0; --n)
            w += letters[int(rng() % std::uint32_t(letters.size()))];
        list << w.trimmed();
    }
    QStringList keys = list;
    // Adds prefixes, bare punctuation and keys past the end: no word contains z or the character
    // 0x7F.
    keys << "a" << "B" << "zz" << "ab." << "bA-" << "-" << "." << "\x7f";

    const auto writable = words("w.odf", list, 0);
    auto readOnly = TODFFile::Create(path("w.odf"), odfReadOnly);
    ASSERT_TRUE(readOnly->ReadOnly());
    // Tables that cannot change through themselves read their keys aside; they must find what
    // the others find, and stand where they stand.
    auto kept = TODFFile::Create(path("w.odf"), odfReadOnly | odfShareDenyWrite);
    ASSERT_EQ(kept->State(), 0);
    const auto compareAll = [&](const char* what) {
        SCOPED_TRACE(what);
        // The second pass runs on whatever the read-only tables have kept from the first, which
        // must not change a result.
        for (int pass = 0; pass < 2; ++pass) {
            for (const QString& k : keys) {
                SCOPED_TRACE(k.toStdString());
                const QByteArray key = k.toLatin1();
                // Each seek on every table, then where each one stands.
                const auto same = [&](const char* seek, const std::function<std::int64_t(TODFFile&)>& run) {
                    SCOPED_TRACE(seek);
                    const std::int64_t want = run(*writable);
                    EXPECT_EQ(run(*readOnly), want);
                    EXPECT_EQ(run(*kept), want);
                    // The same text is not enough: with duplicates, two tables could stand on
                    // different records of a run, so the position is compared too.
                    EXPECT_EQ(readOnly->RecNo(), writable->RecNo());
                    EXPECT_EQ(kept->RecNo(), writable->RecNo());
                    EXPECT_EQ(readOnly->GetStringValue(u"Word"), writable->GetStringValue(u"Word"));
                    EXPECT_EQ(kept->GetStringValue(u"Word"), writable->GetStringValue(u"Word"));
                };
                same("Seek", [&](TODFFile& t) { return t.Seek(key); });
                same("ISeek", [&](TODFFile& t) { return t.ISeek(key); });
                same("SeekNear", [&](TODFFile& t) { return t.SeekNear(key); });
                same("ISeekNear", [&](TODFFile& t) { return t.ISeekNear(key); });
            }
        }
    };
    // The three tables are open together, so each has an index file of its own. Indexing again
    // replaces the index in use, after which keys kept from the old one must no longer count. A
    // failed ASSERT leaves this lambda only, not the test.
    const auto indexBoth = [&](TIndexOptions options) {
        ASSERT_EQ(writable->IndexOn(u"Word", path("w1.idx"), options), 0);
        ASSERT_EQ(readOnly->IndexOn(u"Word", path("w2.idx"), options), 0);
        ASSERT_EQ(kept->IndexOn(u"Word", path("w3.idx"), options), 0);
    };
    indexBoth(0);
    compareAll("without regard to case");
    indexBoth(idxo_CaseSensitive);
    compareAll("case-sensitive");
    indexBoth(idxo_CaseSensitive | idxo_Advanced);
    compareAll("advanced");

    // A filter over the index, then the filter set aside.
    const auto filter = [] {
        auto f = TODFFilter::CreateMemory();
        // Writes 1, 4, 7 and so on up to 280, which is 94 numbers, in ascending order and before
        // Finish. The function is called once per table, so each has a filter of its own.
        for (std::uint32_t n = 1; n <= 280; n += 3)
            f->Write(n);
        f->Finish();
        return f;
    };
    writable->SetFilterTo(filter());
    readOnly->SetFilterTo(filter());
    kept->SetFilterTo(filter());
    compareAll("filtered");
    // The filter stays attached but is not used, so the seeks must again work over the whole
    // index.
    writable->setUseFilter(false);
    readOnly->setUseFilter(false);
    kept->setUseFilter(false);
    compareAll("filter not in use");

    // Without an index a seek gives 0 even for a key found before; keys kept from the old index
    // must not answer.
    writable->RemoveIndex();
    readOnly->RemoveIndex();
    kept->RemoveIndex();
    EXPECT_EQ(readOnly->Seek(QByteArray("a")), 0u);
    indexBoth(0);
    compareAll("index again");
}

// Keys that share their first eight bytes and more, and differ from there on only by case, by
// length or by one byte: the seeks pass the shared start over a word at a time and must still
// find a key exactly when a record holds it, on a read-only table as on a writable one.
TEST_F(ODFSeekTest, LongKeysSharingTheirStartFindTheRecordsThatHoldThem)
{
    std::mt19937 rng(9);
    const QString tails = "aAbB";
    QStringList list;
    for (int i = 0; i < 200; ++i) {
        // Thirteen shared letters in two spellings, then 0 to 4 letters that differ by case or
        // between a and b, so keys part only after the eighth byte.
        QString w = (i % 2 ? QStringLiteral("Interchangeab") : QStringLiteral("interchangeAB"));
        for (int n = int(rng() % 5); n > 0; --n)
            w += tails[int(rng() % std::uint32_t(tails.size()))];
        list << w;
    }
    // One key that ends inside the shared start, and two that run on past it.
    list << "interchang" << "INTERCHANGEABLE" << "interchangeable ones";
    QStringList keys = list;
    // Near misses: one letter too long, one cut short, one with another last letter. The random
    // tails may produce interchangeaba, so the test looks up what is held and does not assume it.
    keys << "INTERCHANGEABLEA" << "interchangeabl" << "interchangeabz" << "Interchangeable onez" << "interchangeaba";

    const auto writable = words("w.odf", list, 0);
    auto readOnly = TODFFile::Create(path("w.odf"), odfReadOnly | odfShareDenyWrite);
    ASSERT_EQ(readOnly->State(), 0);
    for (const bool caseSensitive : { false, true }) {
        SCOPED_TRACE(caseSensitive ? "case-sensitive" : "without regard to case");
        const TIndexOptions options = caseSensitive ? TIndexOptions(idxo_CaseSensitive) : 0;
        ASSERT_EQ(writable->IndexOn(u"Word", path("w1.idx"), options), 0);
        ASSERT_EQ(readOnly->IndexOn(u"Word", path("w2.idx"), options), 0);
        const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        for (const QString& k : keys) {
            SCOPED_TRACE(k.toStdString());
            // A plain search of the list decides whether the seek must succeed, independent of any
            // index.
            const bool held = list.contains(k, cs);
            for (TODFFile* t : { writable.get(), readOnly.get() }) {
                const std::uint32_t found = t->Seek(k.toLatin1());
                EXPECT_EQ(found != 0, held);
                // The seek ends on the first of the keys equal without regard to case.
                if (found != 0)
                    EXPECT_EQ(t->GetStringValue(u"Word").compare(k, Qt::CaseInsensitive), 0);
            }
        }
    }
}

// A read-only table too large for the processor's caches, that others may not write, keeps the
// keys of its index's first levels from one seek to the next.
TEST_F(ODFSeekTest, ALargeTableThatOthersMayNotWriteSeeksAsAWritableOne)
{
    std::mt19937 rng(9);
    const QString letters = "abAB";
    const auto word = [&] {
        // Keys that share their first sixteen bytes, which a kept key holds only the start of,
        // and short ones that a kept key holds whole, which come first, the middle among them.
        QString w = rng() % 3 == 0 ? QStringLiteral("commonprefixABCD") : QString();
        // About 6000 of the 9000 words are 1 to 6 letters of a and b. They sort before the c of
        // the long prefix, so the middle position, 4500, falls among them.
        for (int n = 1 + int(rng() % 6); n > 0; --n)
            w += letters[int(rng() % std::uint32_t(letters.size()))];
        return w;
    };
    QStringList list;
    for (int i = 0; i < 9000; ++i)
        list << word();
    const auto writable = table("big.odf",
        [](TODFStructure& s) {
            // The four padding fields of 250 characters make a record at least 1000 bytes, so 9000
            // records exceed the 8 MB (8388608 bytes) asserted below.
            s.Add(ftString, u"Word", 30, 0);
            for (const char16_t* pad : { u"P1", u"P2", u"P3", u"P4" })
                s.Add(ftString, pad, 250, 0);
        },
        int(list.size()), [&](TODFFile& f, int i) { f.SetStringValue(u"Word", list[i]); });
    // Guards the purpose of the test: a smaller table might not take the path for large ones.
    ASSERT_GT(QFileInfo(path("big.odf")).size(), qint64(8) << 20);
    auto kept = TODFFile::Create(path("big.odf"), odfReadOnly | odfShareDenyWrite);
    ASSERT_EQ(kept->State(), 0);

    QStringList keys;
    for (int i = 0; i < 300; ++i)
        keys << list[int(rng() % std::uint32_t(list.size()))];
    // The shared start cut by one letter, the start itself, its other spellings, and keys before
    // and after the bulk of the words.
    keys << "commonprefixABC" << "commonprefixABCD" << "commonprefixabcdA" << "COMMONPREFIXABCDBA" << "a" << "zz" << "BAB";
    const auto compareAll = [&](const char* what) {
        SCOPED_TRACE(what);
        for (int pass = 0; pass < 2; ++pass) {
            for (const QString& k : keys) {
                SCOPED_TRACE(k.toStdString());
                const QByteArray key = k.toLatin1();
                EXPECT_EQ(kept->Seek(key), writable->Seek(key));
                EXPECT_EQ(kept->GetStringValue(u"Word"), writable->GetStringValue(u"Word"));
                EXPECT_EQ(kept->ISeek(key), writable->ISeek(key));
                EXPECT_EQ(kept->RecNo(), writable->RecNo());
            }
        }
    };
    // The first options come back at the end, so a return to an index order used before is covered
    // as well.
    for (const TIndexOptions options : { TIndexOptions(0), TIndexOptions(idxo_CaseSensitive),
             TIndexOptions(idxo_CaseSensitive | idxo_Advanced), TIndexOptions(0) }) {
        ASSERT_EQ(writable->IndexOn(u"Word", path("big1.idx"), options), 0);
        ASSERT_EQ(kept->IndexOn(u"Word", path("big2.idx"), options), 0);
        compareAll(options == 0 ? "without regard to case" : "with case");
    }

    // Another opener that takes no lock changes the key of the first probe, which is kept whole,
    // in every record that holds it: a seek of that key then finds none.
    const std::uint32_t middle = 1 + (kept->Reccount() - 1) / 2;
    kept->Go(middle);
    const QString old = kept->GetStringValue(u"Word");
    // Words with the long prefix have at least 17 characters, so this confirms that the middle key
    // is one of the short ones.
    ASSERT_LT(old.size(), 15);
    // The seek also makes the table read this key before the other opener changes it.
    ASSERT_NE(kept->Seek(old.toLatin1()), 0u);
    auto other = TODFFile::Create(path("big.odf"), odfReadWrite | odfShareDenyNone);
    ASSERT_EQ(other->State(), 0);
    // The same index file as the kept table's, so a position means the same record in both.
    other->SetIndex(path("big2.idx"), false);
    // Also moves the cursor: it goes to position n before comparing. The loop that rewrites the
    // words depends on this to have record n current.
    const auto holdsOld = [&](std::uint32_t n) {
        other->Go(n);
        return other->GetStringValue(u"Word").compare(old, Qt::CaseInsensitive) == 0;
    };
    // Walks back to the start of the run of equal keys. A single record left unchanged would still
    // be found by the last seek.
    std::uint32_t first = middle;
    while (first > 1 && holdsOld(first - 1))
        --first;
    // The bound is tested before holdsOld, so Go is not called past the end. The index file is not
    // touched, so the positions hold while the words change.
    for (std::uint32_t n = first; n <= other->Reccount() && holdsOld(n); ++n)
        other->SetStringValue(u"Word", old + "zz");
    // The other table reads the file, so the changes must be written out before its seek.
    ASSERT_TRUE(other->Flush());
    EXPECT_EQ(kept->Seek(old.toLatin1()), 0u);
}

TEST_F(ODFSeekTest, ANewIndexEntryOfAReadOnlyTableIsFoundAtOnce)
{
    auto w = words("g.odf", { "apple", "cherry", "fig" }, 0);
    // The index file was written for three words; this fourth record goes into the table only.
    ASSERT_TRUE(w->AppendBlank());
    w->SetStringValue(u"Word", "banana");
    w.reset();
    auto r = TODFFile::Create(path("g.odf"), odfReadOnly);
    // With true the index is held in memory, which UpdateStrIndex needs; an index loaded with
    // false refuses new entries.
    r->SetIndex(path("g.odf.idx"), true);
    EXPECT_EQ(r->Seek(QByteArray("cherry")), 2u);
    // The record is in the table but not in the index, so the seek cannot see it.
    EXPECT_EQ(r->Seek(QByteArray("banana")), 0u);
    // Enters the record between apple and cherry and returns its position. Cherry moves from 2 to
    // 3, and the seeks that follow must already use the new order.
    EXPECT_EQ(r->UpdateStrIndex("banana"), 2);
    EXPECT_EQ(r->Seek(QByteArray("banana")), 2u);
    EXPECT_EQ(r->Seek(QByteArray("cherry")), 3u);
    EXPECT_EQ(r->SeekNear(QByteArray("c")), 3);
}

TEST_F(ODFSeekTest, PackedTablesAreSearchedInTheirOwnOrder)
{
    // The case-sensitive order is Apple, banana, fig, pear. The packed file takes over this order
    // and is searched without an index file.
    auto t = words("k.odf", { "pear", "Apple", "fig", "banana" }, idxo_CaseSensitive);
    ASSERT_TRUE(t->CreateArchive(path("k.oda")));
    auto p = TODFFile::Create(path("k.oda"), odfReadOnly);
    ASSERT_TRUE(p->Archived());
    EXPECT_FALSE(p->ArchiveHeader().hdaIndexAdvanced);
    EXPECT_EQ(p->Seek(QByteArray("fig")), 3u);
    EXPECT_EQ(p->GetStringValue(u"Word"), "fig");
    EXPECT_EQ(p->Seek(QByteArray("apple")), 0u); // the case flag came along
    EXPECT_EQ(p->Seek(QString("Apple")), 1u);
    EXPECT_EQ(p->ISeek(QByteArray("PEAR")), 4u);
    EXPECT_EQ(p->SeekNear(QByteArray("ba")), 2);

    const QStringList vietnamese = { "đi", "bạn", "ba", "Ánh", "anh" };
    auto v = wide("v.odf", vietnamese, idxo_Advanced);
    ASSERT_TRUE(v->CreateArchive(path("v.oda")));
    auto pv = TODFFile::Create(path("v.oda"), odfReadOnly);
    EXPECT_EQ(order(*pv, u"U"), QStringList({ "anh", "Ánh", "ba", "bạn", "đi" }));
    // ÁNH finds Ánh at 2 and not anh at 1: the packed table keeps the advanced comparison, which
    // ignores case but not tones.
    EXPECT_EQ(pv->Seek(u"ÁNH"), 2u);
    EXPECT_EQ(pv->SeekNear(u"bạ"), 4);

    // An index attached to the packed table takes over the key.
    ASSERT_EQ(p->IndexOn(u"Word", path("k2.idx"), 0), 0);
    EXPECT_EQ(p->Seek(QByteArray("APPLE")), 1u);
}

TEST_F(ODFSeekTest, APackedTablesKeysAreReadAtItsFirstSeekWhereverItStands)
{
    // Packed order is Apple, banana, fig, kiwi, pear, so kiwi is at 4 and the prefix ba at 2.
    auto t = words("late.odf", { "pear", "Apple", "fig", "banana", "kiwi" }, idxo_CaseSensitive);
    ASSERT_TRUE(t->CreateArchive(path("late.oda")));
    // 0 seeks straight after opening, 1 from the first record; 4 and 5 read that far and then step
    // back to 3 and 4.
    for (const std::uint32_t before : { 0u, 1u, 4u, 5u }) {
        // A new table for each start, because the keys are read at the first seek only.
        auto p = TODFFile::Create(path("late.oda"), odfReadOnly);
        // Reading ahead and back first leaves the table elsewhere than at its opening.
        for (std::uint32_t n = 1; n <= before; ++n)
            p->Go(n);
        if (before > 1)
            p->Go(before - 1);
        EXPECT_EQ(p->Seek(QByteArray("kiwi")), 4u) << before;
        EXPECT_EQ(p->GetStringValue(u"Word"), "kiwi");
        EXPECT_EQ(p->Seek(QByteArray("zebra")), 0u);
        EXPECT_EQ(p->SeekNear(QByteArray("ba")), 2);
        // Goes back to the first record after the seeks, to show that its contents are still read
        // correctly.
        p->Go(1);
        EXPECT_EQ(p->GetStringValue(u"Word"), "Apple") << "the sweep of the keys leaves the records as they are";
    }
}

TEST_F(ODFSeekTest, PackedTablesOfEveryShapeSeekAsTheTableTheyWerePackedFrom)
{
    // Sizes around powers of two give the search tree its lopsided shapes; some keys are longer
    // than a key slot holds.
    for (const int n : { 1, 2, 3, 7, 8, 9, 1000 }) {
        SCOPED_TRACE(n);
        QStringList keys;
        // Every fifth key has 26 characters, the others 6, such as w00007. Zero padding makes text
        // order follow the numbers, and steps of 7 leave gaps for keys that are not there.
        for (int i = 0; i < n; ++i)
            keys << (i % 5 == 0 ? QStringLiteral("word-with-a-long-key-%1").arg(i * 7, 5, 10, QChar(u'0'))
                                : QStringLiteral("w%1").arg(i * 7, 5, 10, QChar(u'0')));
        const QString name = QStringLiteral("shape%1").arg(n);
        auto plain = words(name + ".odf", keys, 0);
        ASSERT_TRUE(plain->CreateArchive(path(name + ".oda")));
        auto packed = TODFFile::Create(path(name + ".oda"), odfReadOnly);
        ASSERT_TRUE(packed && packed->Archived());
        // The three extra rounds run past the list, where value() falls back to zz, a key after
        // all the others.
        for (int i = 0; i < n + 3; ++i) {
            // Each key, a key between two, and prefixes.
            for (const QString& q : { keys.value(i, QStringLiteral("zz")), QStringLiteral("w%1").arg(i * 7 + 3, 5, 10, QChar(u'0')),
                     QStringLiteral("W%1").arg(i * 7 / 10, 4, 10, QChar(u'0')) }) {
                SCOPED_TRACE(qPrintable(q));
                const QByteArray k = q.toLatin1();
                // ASSERT, so the first difference ends the test instead of being reported
                // thousands of times.
                ASSERT_EQ(packed->Seek(k), plain->Seek(k));
                ASSERT_EQ(packed->RecNo(), plain->RecNo());
                ASSERT_EQ(packed->SeekNear(k), plain->SeekNear(k));
                ASSERT_EQ(packed->RecNo(), plain->RecNo());
            }
        }
    }
}

TEST_F(ODFSeekTest, NumberKeysMatchWithinHalfAUnit)
{
    const std::vector<double> values = { 1, 2.6, 4, 7.5 };
    auto t = table("r.odf",
        [](TODFStructure& s) {
            s.Add(ftWord, u"W", 0, 0);
            s.Add(ftLongInt, u"L", 0, 0);
            s.Add(ftReal, u"R", 0, 2);
            s.Add(ftDouble, u"E", 0, 2);
        },
        int(values.size()), [&](TODFFile& f, int i) {
            // The whole-number fields get rounded values: 2.6 is stored as 3 and 7.5 as 8.
            f.SetFw(u"W", std::uint16_t(std::lround(values[std::size_t(i)])));
            f.SetFl(u"L", std::int32_t(std::lround(values[std::size_t(i)])) - 5);
            f.SetFr(u"R", values[std::size_t(i)]);
            f.SetFe(u"E", values[std::size_t(i)]);
        });
    // On whole-number fields the sought key is rounded first, halves to the even number: 3.5
    // becomes 4 and is found, 2.5 becomes 2 and is not. On R and E a stored value matches up to
    // half a unit away, the half included: 7.0 and 8.0 both find 7.5, but 6.9 is 0.6 away. Keys
    // beyond the range of the field, such as 1e12 for W, must give none and not wrap round to a
    // stored value.
    struct Case {
        const char* field;
        double key;
        std::optional<double> found; // the key field's value, or none
    };
    // W holds 1, 3, 4, 8 and L the same minus 5: -4, -2, -1, 3.
    const Case cases[] = {
        { "W", 2.6, 3 },
        { "W", 2.5, std::nullopt }, // rounds to the even 2
        { "W", 3.5, 4 },
        { "W", 7.5, 8 },
        { "W", 5, std::nullopt },
        { "W", 1e12, std::nullopt },
        { "L", -3.6, -4 },
        { "L", -1.5, -2 },
        { "L", -0.5, std::nullopt },
        { "L", -2147483649.0, std::nullopt },
        { "R", 2.1, 2.6 },
        { "R", 3.09, 2.6 }, // 2.6 is held as 2.59999999999854
        { "R", 3.2, std::nullopt },
        { "R", 8.0, 7.5 },
        { "R", 7.0, 7.5 },
        { "R", 6.9, std::nullopt },
        { "E", 2.1, 2.6 },
        { "E", 3.11, std::nullopt },
        { "E", 0.5, 1 },
    };
    // The cases are grouped by field, so the index is rebuilt only when the field changes.
    QString indexed;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.key));
        if (indexed != c.field) {
            ASSERT_EQ(t->IndexOn(QString(c.field), path(QString(c.field) + ".idx"), 0), 0);
            indexed = c.field;
        }
        const std::uint32_t n = t->Seek(c.key);
        if (c.found) {
            ASSERT_NE(n, 0u);
            EXPECT_EQ(t->RecNo(), n);
            // A tolerance is needed because a value in R is not held exactly: 2.6 reads back
            // slightly smaller.
            EXPECT_NEAR(t->GetValue(QString(c.field)).toDouble(), *c.found, 1e-6);
        } else {
            EXPECT_EQ(n, 0u);
            // A miss leaves the table on its last record, as with text keys.
            EXPECT_EQ(t->RecNo(), t->Reccount());
        }
    }
}

TEST_F(ODFSeekTest, DateKeysMatchTheNearestDay)
{
    // Written out of order and with an empty date among them, so the seek has to rely on the
    // index.
    const TODFDate dates[] = { { 2024, 3, 9 }, { 0, 0, 0 }, { 2024, 3, 1 }, { 2024, 3, 5 } };
    auto t = table("d.odf", [](TODFStructure& s) { s.Add(ftDate, u"D", 0, 0); }, 4,
        [&](TODFFile& f, int i) { f.SetFd(u"D", dates[i]); });
    ASSERT_EQ(t->IndexOn(u"D", path("d.idx"), 0), 0);
    double march5 = 0;
    // Gives the date as a number of days, to which the cases add fractions.
    ASSERT_TRUE((TODFDate { 2024, 3, 5 }).ToDate(march5));
    struct Case {
        double offset;
        int day; // 0 for none
    };
    // March 5 plus 0.3 or half a day either way still means the 5th. Plus 0.7 lies nearer the 6th
    // and minus 2 is the 3rd; neither is stored, so both give none.
    const Case cases[] = { { 0, 5 }, { 0.3, 5 }, { 0.5, 5 }, { -0.5, 5 }, { 0.7, 0 }, { -4, 1 }, { 4, 9 }, { -2, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const std::uint32_t n = t->Seek(TODFFile::TDateTimeKey { march5 + c.offset });
        if (c.day == 0) {
            EXPECT_EQ(n, 0u);
        } else {
            ASSERT_NE(n, 0u);
            EXPECT_EQ(t->GetFd(u"D").Packed(), (TODFDate { 2024, 3, std::uint8_t(c.day) }).Packed());
        }
    }
    // The empty date is no calendar day, and no day matches it.
    EXPECT_EQ(t->Seek(TODFFile::TDateTimeKey { 0 }), 0u);
}

TEST_F(ODFSeekTest, NearSeekFindsTheFirstKeyWithThePrefix)
{
    // Index order is apple, application, banana, since e comes before i at the fifth letter.
    auto t = words("s.odf", { "banana", "application", "apple" }, 0);
    struct Case {
        const char* key;
        int expected;
    };
    // A result above 0 does not prove a match: zz gives 3 and aa gives 1, although no word starts
    // with them. A caller has to compare the key at that position.
    const Case cases[] = {
        { "app", 1 },
        { "APP", 1 },
        { "b", 3 },
        { "zz", 3 }, // the last position examined
        { "a", 1 },
        { "applic", 2 },
        { "aa", 1 },
        { "", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(t->SeekNear(QByteArray(c.key)), c.expected);
        EXPECT_EQ(t->SeekNear(QString(c.key)), c.expected);
    }

    // The cursor stays on the last record examined: the one before the run, or the first.
    EXPECT_EQ(t->SeekNear(QByteArray("b")), 3);
    // The result was 3 but the cursor is on 2, so a caller that wants the record found must still
    // call Go with the result.
    EXPECT_EQ(t->RecNo(), 2u);
    EXPECT_EQ(t->SeekNear(QByteArray("ap")), 1);
    EXPECT_EQ(t->RecNo(), 1u);

    std::vector<int> lengths;
    // The handler receives the length of the prefix sought, 3 for axe. It compares first letters
    // only, so both words with a match and the first of them, at 1, is the answer.
    t->OnStrNearComp = [&](TODFFile&, const QString& st1, const QString& st2, int len, int& result) {
        lengths.push_back(len);
        result = QStringView(st1).left(1).compare(QStringView(st2).left(1), Qt::CaseInsensitive);
    };
    EXPECT_EQ(t->SeekNear(QByteArray("axe")), 1);
    ASSERT_FALSE(lengths.empty());
    EXPECT_EQ(lengths.front(), 3);

    // With an index but no records the near seek gives 0, unlike the -1 for an empty key.
    auto empty = words("z.odf", {}, 0);
    EXPECT_EQ(empty->SeekNear(QByteArray("a")), 0);
}

TEST_F(ODFSeekTest, LooseNearSeekIgnoresSpacesAndPunctuationOfTheStoredKeys)
{
    // Without spaces and punctuation the keys in index order read abcd, abd, zoo.
    auto t = words("l.odf", { "zoo", "ab-d", "a.b-c d" }, 0);
    struct Case {
        const char* key;
        int expected;
    };
    // abc matches only the first, ABD the second, and ab both, so it gives 1. zz matches nothing
    // and gives the last position examined, 3.
    const Case cases[] = { { "abc", 1 }, { "ABD", 2 }, { "ab", 1 }, { "zo", 3 }, { "zz", 3 }, { "", -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(t->ISeekNear(QByteArray(c.key)), c.expected);
    }
}

TEST_F(ODFSeekTest, UpdateStrIndexGivesANewRecordItsPlace)
{
    auto t = words("u.odf", { "cherry", "apple", "fig" }, 0);
    struct Case {
        const char* word;
        int place;
    };
    // Each word is appended and entered in turn.
    const Case cases[] = { { "banana", 2 }, { "zebra", 5 }, { "aardvark", 1 }, { "fig", 5 }, { "figs", 7 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::uint32_t before = t->Reccount();
        ASSERT_TRUE(t->AppendBlank());
        t->SetStringValue(u"Word", c.word);
        // The record is written before it is entered in the index; the word passed on is the one
        // just stored in it.
        ASSERT_TRUE(t->Flush());
        EXPECT_EQ(t->UpdateStrIndex(c.word), c.place);
        EXPECT_EQ(t->Reccount(), before + 1);
        t->Go(std::uint32_t(c.place));
        EXPECT_EQ(t->GetStringValue(u"Word"), c.word);
    }
    EXPECT_EQ(order(*t, u"Word"), QStringList({ "aardvark", "apple", "banana", "cherry", "fig", "fig", "figs", "zebra" }));
    EXPECT_EQ(t->Seek(QByteArray("figs")), 7u);

    // An index read from its file takes no entry.
    t->SetIndex(path("u.odf.idx"), false);
    ASSERT_TRUE(t->Indexing());
    EXPECT_EQ(t->UpdateStrIndex("kiwi"), -1);
}

TEST_F(ODFSeekTest, FindAndFindNextWalkTheRecords)
{
    auto t = table("f.odf",
        [](TODFStructure& s) {
            s.Add(ftString, u"Word", 20, 0);
            s.Add(ftWord, u"N", 0, 0);
        },
        5, [](TODFFile& f, int i) {
            // N holds 0, 10, 20, 30 and 40, so N>15 is first met on record 3.
            f.SetStringValue(u"Word", QStringList { "a", "b", "a", "c", "a" }[i]);
            f.SetFw(u"N", std::uint16_t(i * 10));
        });
    EXPECT_EQ(t->FindNext(), 0u); // no Find yet
    EXPECT_EQ(t->Find("Word='a'"), 1u);
    EXPECT_EQ(t->FindNext(), 3u);
    EXPECT_EQ(t->RecNo(), 3u);
    EXPECT_EQ(t->FindNext(), 5u);
    EXPECT_EQ(t->FindNext(), 0u);
    EXPECT_EQ(t->Find("N>15"), 3u);
    // Gives -15 and -5 on the first two records and 5 on the third: a number counts as true only
    // above 0.
    EXPECT_EQ(t->Find("N-15"), 3u); // a number above 0
    EXPECT_EQ(t->Find("Word='x'"), 0u);
    // A failed Find has walked to the last record and stays there.
    EXPECT_EQ(t->RecNo(), 5u);
    EXPECT_EQ(t->Find("Word"), 0u); // a text result is never true

    // The empty fill function is not called, because there are no records.
    auto empty = table("fe.odf", [](TODFStructure& s) { s.Add(ftWord, u"N", 0, 0); }, 0, {});
    EXPECT_EQ(empty->Find("1"), 0u);
    EXPECT_EQ(empty->FindNext(), 0u);
}

TEST_F(ODFSeekTest, ReplaceSetsTheFieldOnTheRecordsThatMeetTheCondition)
{
    const auto fields = [](TODFStructure& s) {
        s.Add(ftString, u"Word", 20, 0);
        s.Add(ftWord, u"N", 0, 0);
        s.Add(ftReal, u"R", 0, 2);
        s.Add(ftLogical, u"G", 0, 0);
        s.Add(ftDate, u"D", 0, 0);
        s.Add(ftUnicode, u"U", 10, 0);
    };
    const auto fill = [](TODFFile& f, int i) {
        f.SetStringValue(u"Word", QStringList { "a", "b", "a" }[i]);
        f.SetFw(u"N", std::uint16_t(i + 1));
    };
    // The replacements below build on each other: they use the values of N left by the first one,
    // so their order matters.
    auto t = table("p.odf", fields, 3, fill);
    std::vector<std::uint32_t> progress;
    t->OnProgress = [&](TODFFile&, std::uint32_t n) { progress.push_back(n); };
    // Records 1 and 3 meet the condition and become 10 and 30; the result counts the two changed.
    // Progress is reported for record 2 as well, although it is passed over.
    EXPECT_EQ(t->Replace(u"N", "N*10+0.5", "Word='a'"), 2u);
    EXPECT_EQ(progress, (std::vector<std::uint32_t> { 1, 2, 3 }));
    // An empty condition takes all records: 10/4, 2/4 and 30/4 give 2.5, 0.5 and 7.5.
    EXPECT_EQ(t->Replace(u"R", "N/4", ""), 3u);
    EXPECT_EQ(t->Replace(u"G", "N>5", ""), 3u);
    // The sign # means not equal, so records 1 and 3 get the exclamation mark.
    EXPECT_EQ(t->Replace(u"Word", "Word+'!'", "N#2"), 2u);
    EXPECT_EQ(t->Replace(u"U", "'vi'", "N=2"), 1u);
    EXPECT_EQ(t->Replace(u"D", "STRDATE('3/5/2024')", "N=2"), 1u);
    struct Row {
        const char* word;
        int n;
        double r;
        bool g;
    };
    // 10.5 rounds to the even 10, 30.5 to 30.
    const Row rows[] = { { "a!", 10, 2.5, true }, { "b", 2, 0.5, false }, { "a!", 30, 7.5, true } };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        t->Go(std::uint32_t(i + 1));
        EXPECT_EQ(t->GetStringValue(u"Word"), rows[i].word);
        EXPECT_EQ(t->GetFw(u"N"), rows[i].n);
        EXPECT_DOUBLE_EQ(t->GetFr(u"R"), rows[i].r);
        EXPECT_EQ(t->GetFlog(u"G"), rows[i].g);
    }
    t->Go(2);
    EXPECT_EQ(t->GetFu(u"U"), "vi");
    EXPECT_EQ(t->GetFd(u"D").Packed(), (TODFDate { 2024, 3, 5 }).Packed());

    // Kinds that do not suit the field, and a field that is not there, change nothing.
    EXPECT_EQ(t->Replace(u"N", "'x'", ""), 0u);
    EXPECT_EQ(t->Replace(u"Word", "5", ""), 0u);
    EXPECT_EQ(t->Replace(u"D", "5", ""), 0u);
    EXPECT_EQ(t->Replace(u"Nothing", "5", ""), 0u);
    t->Go(1);
    EXPECT_EQ(t->GetFw(u"N"), 10);
    ASSERT_TRUE(t->Flush());
    // Closes the table before the file is opened again, so the checks below see what was saved.
    t.reset();

    // The changes reached the file; a table opened read-only takes none.
    auto r = TODFFile::Create(path("p.odf"), odfReadOnly);
    r->Go(3);
    EXPECT_EQ(r->GetFw(u"N"), 30);
    EXPECT_EQ(r->Replace(u"N", "1", ""), 0u);
    // Opening for writing is not enough: with odfShareDenyNone, Replace changes nothing either.
    auto shared = TODFFile::Create(path("p.odf"), odfReadWrite | odfShareDenyNone);
    EXPECT_EQ(shared->Replace(u"N", "1", ""), 0u);
}

// ---- Relations

class ODFRelationTest : public ODFSeekTest {
protected:
    // A driven table of the keys (in the field "K" of the type) with an index on K, and in
    // "Tag" the record's physical number.
    std::unique_ptr<TODFFile> driven(const QString& name, std::uint8_t type, const std::vector<double>& keys,
        const QStringList& texts = {})
    {
        // Pass keys for a number type or texts for ftString, and leave the other empty; the longer
        // list gives the record count.
        auto t = table(name,
            [&](TODFStructure& s) {
                s.Add(type, u"K", type == ftString ? 20 : 0, 2);
                s.Add(ftWord, u"Tag", 0, 0);
            },
            int(std::max(keys.size(), std::size_t(texts.size()))), [&](TODFFile& f, int i) {
                if (type == ftString)
                    f.SetStringValue(u"K", texts[i]);
                else
                    setKey(f, type, keys[std::size_t(i)]);
                // Records the order of writing, which the index on K hides.
                f.SetFw(u"Tag", std::uint16_t(i + 1));
            });
        EXPECT_EQ(t->IndexOn(u"K", path(name + ".idx"), 0), 0);
        return t;
    }

    // The cast drops any fraction for the whole-number types. A type not listed is written as a
    // word field.
    static void setKey(TODFFile& f, std::uint8_t type, double v)
    {
        switch (type) {
        case ftReal: f.SetFr(u"K", v); break;
        case ftDouble: f.SetFe(u"K", v); break;
        case ftLongInt: f.SetFl(u"K", std::int32_t(v)); break;
        default: f.SetFw(u"K", std::uint16_t(v)); break;
        }
    }
};

TEST_F(ODFRelationTest, IntegerRelationMovesTheDrivenTable)
{
    auto b = driven("b.odf", ftWord, { 30, 10, 20 });
    auto a = driven("a.odf", ftWord, { 20, 30, 99, 10 });
    // Without its index, Go(n) on the driver is the nth record as written: 20, 30, 99, 10. The
    // driven table keeps its index, which the relation searches.
    a->RemoveIndex();
    ASSERT_TRUE(a->SetRelation(b.get(), u"K"));
    // The driver holds the driven table in pArea and its own field in pRelate; the driven table
    // holds its field in pField.
    EXPECT_EQ(a->Relation().pArea, b.get());
    EXPECT_EQ(a->Relation().pRelate, a->GetStructOfName(u"K"));
    EXPECT_EQ(b->Relation().pField, b->GetStructOfName(u"K"));
    const int expected[] = { 20, 30, -1, 10 };
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        a->Go(std::uint32_t(n));
        if (expected[n - 1] < 0) {
            EXPECT_EQ(b->RecNo(), b->Reccount()); // no match: the last record
        } else {
            EXPECT_EQ(b->GetFw(u"K"), expected[n - 1]);
        }
    }
    // GoWithoutUpdate moves no related table.
    b->Go(1);
    a->GoWithoutUpdate(2);
    EXPECT_EQ(b->RecNo(), 1u);
}

TEST_F(ODFRelationTest, TextRelationComparesAsTheDrivenIndexOrders)
{
    auto b = driven("b.odf", ftString, {}, { "pear", "Apple", "fig" });
    // FIG and apple differ from the stored keys in case only and must match, because the driven
    // index ignores case.
    auto a = driven("a.odf", ftString, {}, { "FIG", "apple", "kiwi" });
    a->RemoveIndex();
    ASSERT_TRUE(a->SetRelation(b.get(), u"K"));
    const char* expected[] = { "fig", "Apple", "pear" }; // kiwi: none, the last record
    for (int n = 1; n <= 3; ++n) {
        a->Go(std::uint32_t(n));
        EXPECT_EQ(b->GetStringValue(u"K"), expected[n - 1]);
    }
}

TEST_F(ODFRelationTest, RealRelationMatchesWithinHalfAUnit)
{
    for (const std::uint8_t type : { ftReal, ftDouble }) {
        SCOPED_TRACE(int(type));
        // The second round creates the same file names again, which works because both tables are
        // freed at the end of the first.
        auto b = driven("b.odf", type, { 300, 100, 200 });
        // 300.4 and 99.6 are 0.4 away from a key and 100.2 is 0.2 away, so they match. 250 is 50
        // away from both neighbours and has no match.
        auto a = driven("a.odf", type, { 300, 300.4, 99.6, 250, 100.2 });
        a->RemoveIndex();
        ASSERT_TRUE(a->SetRelation(b.get(), u"K"));
        const double expected[] = { 300, 300, 100, -1, 100 };
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE(n);
            a->Go(std::uint32_t(n));
            if (expected[n - 1] < 0)
                EXPECT_EQ(b->RecNo(), b->Reccount());
            else
                EXPECT_DOUBLE_EQ(b->GetValue(u"K").toDouble(), expected[n - 1]);
        }
    }
}

TEST_F(ODFRelationTest, DateRelationAndKeysThatAreNeverCompared)
{
    auto dates = [&](const QString& name, const std::vector<TODFDate>& list) {
        auto t = table(name, [](TODFStructure& s) { s.Add(ftDate, u"K", 0, 0); s.Add(ftLogical, u"G", 0, 0); },
            int(list.size()), [&](TODFFile& f, int i) { f.SetFd(u"K", list[std::size_t(i)]); });
        EXPECT_EQ(t->IndexOn(u"K", path(name + ".idx"), 0), 0);
        return t;
    };
    // By date the order is 2023-01-02, 2024-01-01, 2024-05-01, so the match is in the middle and
    // cannot be confused with the last record of a miss.
    auto b = dates("b.odf", { { 2024, 5, 1 }, { 2023, 1, 2 }, { 2024, 1, 1 } });
    auto a = dates("a.odf", { { 2024, 1, 1 } });
    ASSERT_TRUE(a->SetRelation(b.get(), u"K"));
    a->Go(1);
    EXPECT_EQ(b->GetFd(u"K").Packed(), (TODFDate { 2024, 1, 1 }).Packed());

    // A relation on a logical field is accepted, but its values are not compared, so moving the
    // driver acts as a miss. Replacing the relation needs no clearing first.
    ASSERT_TRUE(a->SetRelation(b.get(), u"G"));
    // Puts the driven table on its first record, so that the move to the last one shows.
    b->Go(1);
    a->Go(1);
    EXPECT_EQ(b->RecNo(), b->Reccount());
}

TEST_F(ODFRelationTest, AChainOfTwoRelationsMovesBothTables)
{
    auto c = driven("c.odf", ftWord, { 7, 5, 6 });
    auto b = table("b.odf",
        [](TODFStructure& s) {
            s.Add(ftWord, u"K", 0, 0);
            s.Add(ftLongInt, u"Code", 0, 0);
        },
        3, [](TODFFile& f, int i) {
            f.SetFw(u"K", std::uint16_t(i + 1));
            f.SetFl(u"Code", 0);
        });
    ASSERT_EQ(b->IndexOn(u"K", path("b.idx"), 0), 0);
    // b's Code is a word field in c: the types differ.
    EXPECT_FALSE(b->SetRelation(c.get(), u"Code"));
    EXPECT_FALSE(b->SetRelation(c.get(), u"Nothing"));
    auto c2 = table("c2.odf", [](TODFStructure& s) { s.Add(ftLongInt, u"Code", 0, 0); s.Add(ftWord, u"Tag", 0, 0); }, 3,
        [](TODFFile& f, int i) {
            f.SetFl(u"Code", 100 + i);
            f.SetFw(u"Tag", std::uint16_t(i + 1));
        });
    ASSERT_EQ(c2->IndexOn(u"Code", path("c2.idx"), 0), 0);
    for (std::uint32_t n = 1; n <= 3; ++n) {
        b->Go(n);
        // The codes run against the record numbers, so a table that followed the wrong field would
        // end on another record.
        b->SetFl(u"Code", std::int32_t(103 - n)); // 102, 101, 100
    }
    // The driver keeps its index, so its first position is the record with K 1, not the first one
    // written.
    auto a = driven("a.odf", ftWord, { 3, 1 });
    ASSERT_TRUE(a->SetRelation(b.get(), u"K"));
    ASSERT_TRUE(b->SetRelation(c2.get(), u"Code"));

    a->Go(1); // K 1: b's record 1, Code 102, c2's third record
    EXPECT_EQ(b->GetFw(u"K"), 1);
    EXPECT_EQ(c2->GetFl(u"Code"), 102);
    a->Go(2); // K 3: Code 100
    EXPECT_EQ(b->GetFw(u"K"), 3);
    EXPECT_EQ(c2->GetFl(u"Code"), 100);

    // A seek on the first table moves the chain as well.
    a->Seek(1.0);
    EXPECT_EQ(c2->GetFl(u"Code"), 102);
}

TEST_F(ODFRelationTest, ClearingRefusingCyclesAndClosingTables)
{
    auto a = driven("a.odf", ftWord, { 1, 2 });
    auto b = driven("b.odf", ftWord, { 2, 1 });
    auto c = driven("c.odf", ftWord, { 1 });
    ASSERT_TRUE(a->SetRelation(b.get(), u"K"));
    ASSERT_TRUE(b->SetRelation(c.get(), u"K"));
    // A cycle would make each move set off the next without end, so it is refused over two steps,
    // over one, and on the table itself.
    EXPECT_FALSE(c->SetRelation(a.get(), u"K")); // would drive itself through b
    EXPECT_FALSE(b->SetRelation(a.get(), u"K"));
    EXPECT_FALSE(a->SetRelation(a.get(), u"K"));
    // A refused call leaves the existing relation as it was.
    EXPECT_EQ(a->Relation().pArea, b.get());

    // An empty field name clears the relation, reports success, and resets both ends of it.
    EXPECT_TRUE(b->SetRelation(c.get(), u""));
    EXPECT_EQ(b->Relation().pArea, nullptr);
    EXPECT_EQ(b->Relation().pRelate, nullptr);
    EXPECT_EQ(c->Relation().pField, nullptr);
    EXPECT_TRUE(c->SetRelation(a.get(), u"K")); // no cycle any more
    // Passing no table clears as well, whatever the field name.
    EXPECT_TRUE(c->SetRelation(nullptr, u"K"));

    // Closing the driven table unties the driver, which then moves alone.
    b.reset();
    EXPECT_EQ(a->Relation().pArea, nullptr);
    EXPECT_EQ(a->Relation().pRelate, nullptr);
    // The driver must not reach for the freed table. It still has its index on K, so position 2
    // holds the value 2.
    a->Go(2);
    EXPECT_EQ(a->GetFw(u"K"), 2);

    // Closing the driver leaves the driven table undriven.
    auto d = driven("d.odf", ftWord, { 1 });
    ASSERT_TRUE(a->SetRelation(d.get(), u"K"));
    a.reset();
    EXPECT_EQ(d->Relation().pField, nullptr);
}

} // namespace
