/*
 * Exercises the dictionary manager on small tables written for each test: searches with stemming,
 * references between entries, the spelling test and the popup sub-dictionary. Most tests take a
 * record number from the manager or its table and turn it into text with At, so that expectations
 * read as headwords. The searches use the current dictionary, which SetDicDatabase changes.
 * Several tests also pin down how a miss in an open table (0) differs from a search that was never
 * made (-1).
 */
#include "DictTestSupport.h"

#include "foundation/Cp1252.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/DictKeys.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Headwords, homonyms at the start and at the end of the table, referring entries with good and
// broken roots.
std::vector<TDictRecord> SmallDictionary()
{
    // Refer names the entry and then its root, with an optional homonym number in brackets.
    // "loop1" and "loop2" refer to each other, "ghost" refers to a word that has no entry, and
    // "zebra [5]" asks for more than the two zebras that end the table.
    return {
        Entry("bank", 1), Entry("bank", 2), Entry("bark"), Entry("caf\u00E9"), Entry("cat"), Entry("city"),
        Entry("dog"), Entry("go"), Entry("happy"), Entry("known"), Entry("make"), Entry("o'clock"),
        Entry("quick"), Entry("run"), Entry("stop"), Entry("swim"), Entry("the"), Entry("well"),
        Entry("zebra", 1), Entry("zebra", 2), Refer("went", "go"), Refer("banks", "bank [2]"),
        Refer("loop1", "loop2"), Refer("loop2", "loop1"), Refer("ghost", "nowhere"), Refer("edge", "bank ["),
        Refer("norooted", ""), Refer("twelve", "bank [12]"), Refer("far", "zebra [5]"),
    };
}

class DictManagerTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a dictionary that was not written.
    void SetUp() override { ASSERT_TRUE(D.Written) << qPrintable(D.Error); }
    TDictManager& M() { return *D.Manager; }
    TODFFile& Table() { return *M().odfEVDic->ODF(); }
    // The headword and homonym number of record r.
    QString At(std::int32_t r)
    {
        // Misses become "(0)" or "(-1)", so they can stand in the same expected column as
        // headwords.
        if (r <= 0)
            return QStringLiteral("(%1)").arg(r);
        // This moves the current record of the very table the manager searches.
        Table().Go(std::uint32_t(r));
        const int ord = Table().GetFb(u"Ord");
        return Table().GetStringValue(u"Word") + (ord ? QStringLiteral(" %1").arg(ord) : QString());
    }
    // Each test gets its own fixture, so a test may close the table or free the manager without
    // harming the next.
    TTestDictionary D { SmallDictionary() };
};

} // namespace

TEST_F(DictManagerTest, OpensBothAndStartsWithEnglishVietnamese)
{
    EXPECT_TRUE(M().odfEVDic->Active());
    EXPECT_EQ(M().DicDatabase(), M().odfEVDic);
    // This folder has no English-English table.
    EXPECT_FALSE(M().odfEEDic->Active());
}

TEST_F(DictManagerTest, LookUpWithStemming)
{
    struct Case {
        const char16_t* Typed;
        const char* Found;
        std::int32_t Style;
    };
    // Style tells which rule led to the entry: 1 for the word as typed once spaces, marks and case
    // are set aside, 2 for a plain "s", 8 for a doubled consonant before "ing". A miss returns 0
    // and still sets the style, to 24. "cafe" is such a miss because the full key comparison keeps
    // it apart from "café".
    const Case cases[] = {
        { u"cat", "cat", 1 },
        { u"  CAT!", "cat", 1 },
        { u"Cats", "cat", 2 },
        { u"cities", "city", 4 },
        { u"Swimming", "swim", 8 },
        { u"running", "run", 8 },
        { u"stopped", "stop", 12 },
        { u"happier", "happy", 17 },
        { u"happily", "happy", 22 },
        { u"quickly", "quick", 5 },
        { u"making", "make", 6 },
        { u"o\u2019clock", "o'clock", 1 },
        { u"barks", "bark", 2 },
        { u"cafe", "(0)", 24 },
        { u"zzzz", "(0)", 24 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Typed).toStdString());
        // No case expects -7, so a search that failed to set the style would show up.
        std::int32_t style = -7;
        const std::int32_t r = M().DoSearchDic(QString::fromUtf16(c.Typed), &style);
        EXPECT_EQ(At(r), QString::fromUtf8(c.Found));
        EXPECT_EQ(style, c.Style);
        EXPECT_EQ(M().SearchWord(QString::fromUtf16(c.Typed)), r);
    }
    // A word that reduces to nothing is never looked up.
    std::int32_t style = -7;
    // The result is -1 rather than 0, and the style keeps its old value. The style pointer may be
    // null.
    EXPECT_EQ(M().DoSearchDic(QStringLiteral("!!!"), &style), -1);
    EXPECT_EQ(M().DoSearchDic(QString(), nullptr), -1);
    EXPECT_EQ(style, -7);
}

TEST_F(DictManagerTest, ExactAndPrefixSearchesFold)
{
    // café and cafe are two keys, but typing cafe reaches café.
    EXPECT_EQ(Table().Seek(QStringLiteral("cafe")), 0u);
    // SeekNear compares only as much of the folded key as was typed, so "oc" is enough to reach
    // "o'clock".
    const std::int32_t near = Table().SeekNear(QStringLiteral("cafe"));
    EXPECT_EQ(At(near), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(At(Table().SeekNear(QStringLiteral("oc"))), QStringLiteral("o'clock"));
    EXPECT_EQ(At(std::int32_t(Table().Seek(QStringLiteral("Cat")))), QStringLiteral("cat"));
    // A search key longer than the field compares as any other.
    EXPECT_EQ(Table().Seek(QString(300, u'z')), 0u);
}

TEST_F(DictManagerTest, HomonymReferences)
{
    struct Case {
        const char* Root;
        const char* Found;
    };
    // The record found is not bound to carry the headword asked for: "bank [5]" lands on "banks".
    // A caller that needs the same word has to compare it.
    const Case cases[] = {
        { "bank", "bank 1" },
        { "bank [2]", "bank 2" },
        { "bank [1]", "bank 1" },
        // Past the headword's entries: the record after them.
        { "bank [5]", "banks" },
        // One digit is read.
        { "bank [12]", "bank 1" },
        { " Bank  [2]", "bank 2" },
        // No digit after "[": the headword itself.
        { "bank [", "bank 1" },
        { "bank [x]", "banks" },
        // The last headword of the table lacks the number: nothing.
        { "zebra [5]", "(0)" },
        { "zebra [2]", "zebra 2" },
        { "nowhere", "(0)" },
        { "", "(0)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Root);
        EXPECT_EQ(At(M().FindRoot(QString::fromUtf8(c.Root))), QString::fromUtf8(c.Found));
    }
}

TEST_F(DictManagerTest, MeaningRecordsFollowRoots)
{
    const auto meaningOf = [&](const char* word) {
        // Seek gives the first record with this key, and FindWordAt then follows its root.
        // "twelve" has the root "bank [12]", of which only the digit 1 is read, so it ends at
        // "bank 1".
        const std::uint32_t r = Table().Seek(QString::fromUtf8(word));
        return At(M().FindWordAt(std::int32_t(r)));
    };
    EXPECT_EQ(meaningOf("cat"), QStringLiteral("cat"));
    EXPECT_EQ(meaningOf("went"), QStringLiteral("go"));
    EXPECT_EQ(meaningOf("banks"), QStringLiteral("bank 2"));
    EXPECT_EQ(meaningOf("twelve"), QStringLiteral("bank 1"));
    // Broken chains: a loop, a missing headword, no root, a homonym past the table's end.
    EXPECT_EQ(meaningOf("loop1"), QStringLiteral("(0)"));
    EXPECT_EQ(meaningOf("ghost"), QStringLiteral("(0)"));
    EXPECT_EQ(meaningOf("norooted"), QStringLiteral("(0)"));
    EXPECT_EQ(meaningOf("far"), QStringLiteral("(0)"));
    EXPECT_EQ(meaningOf("edge"), QStringLiteral("bank 1"));
    // Records that do not exist.
    EXPECT_EQ(M().FindWordAt(0), 0);
    EXPECT_EQ(M().FindWordAt(std::int32_t(Table().Reccount()) + 1), 0);
    EXPECT_EQ(M().GetWordAt(1), QStringLiteral("bank"));
    EXPECT_EQ(M().WordAt(-3), QString());
}

// The table compares keys of plain characters itself and asks the key rule about the rest: long
// headwords beyond what a key slot holds, headwords that begin others, and marks the folding drops
// or changes before, inside and after a slot's first bytes are found as the key rule alone finds them.
TEST(DictManager, SeeksFindWhatTheKeyRuleAloneFinds)
{
    // The long entries share the start "abdominal aortic aneurysm" and differ only in a late
    // letter or in where a hyphen stands, so a comparison that stops too early would confuse them.
    const char* const words[] = { "a", "a-ok", "ab initio", "abdominal", "abdominal aorta", "abdominal aortic aneurysm",
        "abdominal aortic aneurysms", "abdominal-aortic aneurysm", "abdominal aortic-aneurysm", "achilles' heel",
        "Achilles tendon", "caf\u00E9", "cafe society", "d\u2019Alembert", "ice cream", "ice-cream", "icecream",
        "na\u00EFve", "o'clock", "rock 'n' roll", "rock and roll" };
    std::vector<TDictRecord> records;
    for (const char* w : words)
        records.push_back(Entry(w));
    TTestDictionary d(records);
    ASSERT_TRUE(d.Written) << qPrintable(d.Error);
    TODFFile& table = *d.Manager->odfEVDic->ODF();
    // Without the plain bytes both rounds below would use the key rule alone and the test would
    // prove nothing.
    ASSERT_NE(table.StrCompPlainBytes, nullptr);
    const TPlainKeyBytes* plain = table.StrCompPlainBytes;

    QStringList keys;
    // Capitals are not expected to match everywhere. Only ASCII letters ignore case, so "CAFÉ"
    // does not find "café", while "ACHILLES' HEEL" finds its entry.
    for (const char* w : words)
        keys << QString::fromUtf8(w) << QString::fromUtf8(w).toUpper();
    keys << "ABDOMINAL AORTIC" << "abdominal aortic aneurysmz" << "abdominal aortic aneurysm's" << "abdominalaortic"
         << "rock n roll" << "cafe" << "naive" << "d'alembert" << "d\u2019alembert" << "ice  cream" << "achilles heel"
         << "ab" << "zz";
    for (const QString& k : keys) {
        SCOPED_TRACE(k.toStdString());
        // Stored keys are read below as one character per byte, so the sought key is brought to
        // the same form. The typographic apostrophe U+2019 becomes 0x92 on both sides.
        const QString theirs = QString::fromLatin1(EncodeCp1252(k));
        std::uint32_t first = 0;
        // A plain scan gives the expected answer: the first record whose key is equal, or 0, which
        // is also what Seek returns for a miss.
        for (std::uint32_t n = 1; n <= table.Reccount() && first == 0; ++n) {
            table.Go(n);
            first = DictTableKeyCompare(QString::fromLatin1(table.GetFs(u"Word")), theirs) == 0 ? n : 0;
        }
        // A null table of plain bytes leaves each comparison to the key rule. Both rounds must
        // give the same record.
        for (const TPlainKeyBytes* bytes : { plain, static_cast<const TPlainKeyBytes*>(nullptr) }) {
            table.StrCompPlainBytes = bytes;
            EXPECT_EQ(table.Seek(k), first) << (bytes ? "plain bytes" : "key rule only");
        }
        // The loop ends with the pointer null, so it is set back before the next key.
        table.StrCompPlainBytes = plain;
    }
}

TEST_F(DictManagerTest, SpellingTest)
{
    struct Case {
        const char16_t* Word;
        bool Exists;
    };
    // "well-known" has no entry but passes because both of its parts do, and "well-zzz" fails on
    // its second part. "Paris", "B52" and "X" pass without an entry, whereas "PARIS" does not.
    // Empty or blank text fails, yet "!!!" passes.
    const Case cases[] = {
        { u"dog", true }, { u"Dogs", true }, { u"dog's", true }, { u"'dog", true }, { u"running", true },
        { u"Paris", true }, { u"B52", true }, { u"well-known", true }, { u"well-zzz", false }, { u"", false },
        { u"   ", false }, { u"!!!", true }, { u"zzqx", false }, { u"PARIS", false }, { u"X", true },
        { u"cafe", false }, { u"caf\u00E9", true }, { u"o\u2019clock", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Word).toStdString());
        EXPECT_EQ(M().WordExist(QString::fromUtf16(c.Word)), c.Exists);
    }
}

TEST_F(DictManagerTest, ClosedDictionaryFindsNothing)
{
    M().odfEVDic->SetActive(false);
    std::int32_t style = -7;
    // A closed table gives -1 and leaves the style alone, just as an empty word does. FindRoot and
    // FindWordAt answer 0 instead.
    EXPECT_EQ(M().DoSearchDic(QStringLiteral("cat"), &style), -1);
    EXPECT_EQ(style, -7);
    EXPECT_EQ(M().FindRoot(QStringLiteral("cat")), 0);
    EXPECT_EQ(M().FindWordAt(1), 0);
    EXPECT_EQ(M().GetWordAt(1), QString());
    // Names and numbers need no dictionary.
    EXPECT_FALSE(M().WordExist(QStringLiteral("cat")));
    EXPECT_TRUE(M().WordExist(QStringLiteral("Paris")));
    // Having no current dictionary at all is handled like a closed one.
    M().SetDicDatabase(nullptr);
    EXPECT_EQ(M().SearchWord(QStringLiteral("cat")), -1);
}

TEST(DictManager, TheCurrentDictionaryDecides)
{
    TTestDictionary d({ Entry("apple") }, { Entry("pear") });
    ASSERT_TRUE(d.Written) << qPrintable(d.Error);
    TDictManager& m = *d.Manager;
    EXPECT_GT(m.SearchWord(QStringLiteral("apples")), 0);
    // The answer is 0, not -1: the current table is open and simply lacks the word, and the other
    // dictionary is not tried.
    EXPECT_EQ(m.SearchWord(QStringLiteral("pear")), 0);
    m.SetDicDatabase(m.odfEEDic);
    EXPECT_EQ(m.SearchWord(QStringLiteral("apple")), 0);
    EXPECT_GT(m.SearchWord(QStringLiteral("pears")), 0);
}

TEST_F(DictManagerTest, PopupSubDictionaryIsMadeOnceAndShownByItsHandler)
{
    int shown = 0;
    M().OnShowSubDict = [&](QObject* sender) {
        EXPECT_EQ(sender, &M());
        ++shown;
    };
    // No popup installed: nothing to fill or show.
    TSubDictHooks hooks;
    M().SubSearchEVDic(hooks, QStringLiteral("cat"));
    EXPECT_EQ(M().SubDict(), nullptr);
    EXPECT_EQ(shown, 0);

    int made = 0;
    std::vector<std::pair<QString, int>> searched;
    hooks.Create = [&] {
        ++made;
        auto* w = new QWidget;
        // Shown on purpose: the check in SearchEVDic that the popup is hidden then proves that the
        // manager hides it before it is filled.
        w->show();
        return w;
    };
    hooks.SearchEVDic = [&](QWidget* popup, const QString& word, int homonym) {
        EXPECT_EQ(popup, M().SubDict());
        EXPECT_TRUE(popup->isHidden());
        searched.emplace_back(word, homonym);
    };
    M().SubSearchEVDic(hooks, QStringLiteral("cat"));
    M().SubSearchEVDic(hooks, QStringLiteral("dogs"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(searched, (std::vector<std::pair<QString, int>> { { "cat", 0 }, { "dogs", 0 } }));
    // The manager frees its popup with itself.
    const QPointer<QWidget> popup(M().SubDict());
    // Guards the last check, which would also pass if there had never been a popup.
    ASSERT_TRUE(popup);
    D.Manager.reset();
    EXPECT_FALSE(popup);
}
