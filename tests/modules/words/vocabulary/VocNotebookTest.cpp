// The notebook files: what is a notebook, the name rule, words stored and cut, and every writer
// killed before each of its file steps or meeting a full disk: the notebook opens afterwards with
// its old words or its new ones.
#include "modules/words/VocNotebook.h"

#include "KillSupport.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TWord {
    QString Word;
    QString Meaning;
    bool operator==(const TWord&) const = default;
};

class VocNotebookTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return FDir.filePath(name); }

    // A notebook at name with the words, each committed.
    void makeNotebook(const QString& name, const std::vector<TWord>& words)
    {
        ASSERT_TRUE(CreateVocabularyFile(path(name)));
        auto t = TODFFile::Create(path(name), odfReadWrite);
        for (const TWord& w : words)
            ASSERT_TRUE(AppendVocabularyWord(*t, TODFDate { 2026, 12, 1 }, w.Word, w.Meaning));
        ASSERT_TRUE(CommitNotebook(*t));
    }

    // The live words of a notebook, reopened as the next program would; nothing when it does not open.
    static std::optional<std::vector<TWord>> words(const QString& file)
    {
        auto t = TODFFile::Create(file, odfReadOnly);
        if (!IsVocabularyTable(t.get()))
            return std::nullopt;
        std::vector<TWord> out;
        for (std::uint32_t n = 1; n <= t->Reccount(); ++n) {
            t->Go(n);
            if (t->Deleted())
                continue;
            std::uint32_t size = 0;
            const QByteArray memo = t->ReadFromMemo(VocFieldMeaning, size);
            const QString meaning = memo.isEmpty() ? QString()
                                                   : QString::fromUtf16(reinterpret_cast<const char16_t*>(memo.constData())).left(int(size / 2) - 1);
            out.push_back({ t->GetStringValue(VocFieldWord), meaning });
        }
        return out;
    }

    void clean()
    {
        QDir dir(FDir.path());
        for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
            dir.remove(f);
    }

    QTemporaryDir FDir;
};

const std::vector<TWord> Old { { "apple", u"quả táo"_qs }, { "river", u"dòng sông"_qs }, { "teach", u"dạy học"_qs } };

TWord NewWord(int i)
{
    return { QStringLiteral("new%1").arg(i), QStringLiteral("nghĩa mới %1 ").arg(i) + QString(i * 300, u'ắ') };
}

} // namespace

TEST_F(VocNotebookTest, OnlyTablesWithTheThreeFieldsAreNotebooks)
{
    struct Case {
        const char* name;
        std::vector<std::tuple<std::uint8_t, const char*, int>> fields;
        TVocFileKind kind;
    };
    const Case cases[] = {
        { "the three", { { ftDate, "Date", 0 }, { ftString, "Word", 40 }, { ftMemo, "Meaning", 0 } }, TVocFileKind::Notebook },
        { "other order and more", { { ftMemo, "MEANING", 0 }, { ftLongInt, "Extra", 0 }, { ftString, "word", 12 }, { ftDate, "date", 0 } },
            TVocFileKind::Notebook },
        { "no meaning", { { ftDate, "Date", 0 }, { ftString, "Word", 40 } }, TVocFileKind::None },
        { "word as UTF-16", { { ftDate, "Date", 0 }, { ftUnicode, "Word", 40 }, { ftMemo, "Meaning", 0 } }, TVocFileKind::None },
        { "date as a number", { { ftLongInt, "Date", 0 }, { ftString, "Word", 40 }, { ftMemo, "Meaning", 0 } }, TVocFileKind::None },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<TODFStructure>();
        for (const auto& [type, name, width] : c.fields)
            s->Add(type, QString::fromLatin1(name), width, 0);
        s->UpdatePosition();
        TODFFile::CreateNew(path("t.odf"), std::move(s)).reset();
        EXPECT_EQ(ProbeVocabularyFile(path("t.odf")), c.kind);
        clean();
    }
    QFile junk(path("junk.odf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a table at all");
    junk.close();
    EXPECT_EQ(ProbeVocabularyFile(path("junk.odf")), TVocFileKind::None);
    EXPECT_EQ(ProbeVocabularyFile(path("missing.odf")), TVocFileKind::None);
}

TEST_F(VocNotebookTest, TypedNamesFollowTheOneNameRule)
{
    struct Case {
        const char16_t* typed;
        const char16_t* name;
    };
    const Case cases[] = {
        { u"  my words ", u"my words" }, { u"Từ vựng", u"Từ vựng" }, { u"a.b", u"a.b" },
        { u"", u"" }, { u"   ", u"" }, { u"a/b", u"" }, { u"a\\b", u"" }, { u"..", u"" }, { u"a..b", u"" },
        { u".hidden", u"" }, { u"tab\there", u"" }, { u"c:x", u"" }, { u"-rf", u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        EXPECT_EQ(CheckNotebookName(QString::fromUtf16(c.typed)), QString::fromUtf16(c.name));
    }
    EXPECT_TRUE(CheckNotebookName(QString(300, u'a')).isEmpty());
}

TEST_F(VocNotebookTest, WordsKeepTheirOrderDuplicatesAndALongWordIsCutTo40Bytes)
{
    const QString longWord = QString(41, u'x');
    makeNotebook("n.odf", { { "same", "one" }, { "same", "two" }, { longWord, "" } });
    const auto got = words(path("n.odf"));
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 3u);
    EXPECT_EQ((*got)[0], (TWord { "same", "one" }));
    EXPECT_EQ((*got)[1], (TWord { "same", "two" }));
    EXPECT_EQ((*got)[2], (TWord { QString(40, u'x'), "" }));
}

// A notebook whose memo file went opens with its words and empty meanings, and meanings stored
// afterwards never show under the old words.
TEST_F(VocNotebookTest, AMissingMemoFileIsRebuiltKeepingTheWords)
{
    makeNotebook("n.odf", Old);
    ASSERT_TRUE(QFile::remove(path("n.odm")));
    EXPECT_EQ(ProbeVocabularyFile(path("n.odf")), TVocFileKind::MemoMissing);
    ASSERT_TRUE(RepairMissingMemo(path("n.odf")));
    {
        auto t = TODFFile::Create(path("n.odf"), odfReadWrite);
        ASSERT_TRUE(AppendVocabularyWord(*t, TODFDate { 2026, 12, 2 }, "late", "muộn"));
        ASSERT_TRUE(CommitNotebook(*t));
    }
    EXPECT_EQ(words(path("n.odf")),
        (std::vector<TWord> { { "apple", "" }, { "river", "" }, { "teach", "" }, { "late", "muộn" } }));
    EXPECT_TRUE(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).filter(".~").isEmpty());
}

TEST_F(VocNotebookTest, CreatingKilledAtEachStepLeavesNoHalfMadeNotebook)
{
    const int kills = WalkKills([&] { clean(); }, [&](const TConfirm& confirm) {
        if (CreateVocabularyFile(path("user.odf")))
            confirm(1);
    }, [&](const TKillRun&) {
        if (QFile::exists(path("user.odf")))
            EXPECT_EQ(words(path("user.odf")), std::vector<TWord> {});
        // What a cut-off creation left is taken over by the next one.
        ASSERT_TRUE(CreateVocabularyFile(path("user.odf")));
        EXPECT_EQ(words(path("user.odf")), std::vector<TWord> {});
    });
    EXPECT_GE(kills, 3);
}

// Words appended and committed one by one: every committed word reads back, the one under way is
// there whole or not at all, and the old words stay.
TEST_F(VocNotebookTest, CommitsKilledAtEachStepKeepTheOldOrTheNewNotebook)
{
    makeNotebook("tpl.odf", Old);
    const QByteArray table = [&] { QFile f(path("tpl.odf")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const QByteArray memo = [&] { QFile f(path("tpl.odm")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const auto prepare = [&] {
        for (const char* n : { "k.odf", "k.odm" })
            QFile::remove(path(n));
        QFile t(path("k.odf")), m(path("k.odm"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly) && m.open(QIODevice::WriteOnly));
        t.write(table);
        m.write(memo);
    };
    const int kills = WalkKills(prepare, [&](const TConfirm& confirm) {
        auto t = TODFFile::Create(path("k.odf"), odfReadWrite | odfShareExclusive);
        for (int i = 1; i <= 4; ++i) {
            const TWord w = NewWord(i);
            if (AppendVocabularyWord(*t, TODFDate { 2026, 12, 28 }, w.Word, w.Meaning) && CommitNotebook(*t))
                confirm(i);
        }
    }, [&](const TKillRun& run) {
        const auto got = words(path("k.odf"));
        ASSERT_TRUE(got) << "the notebook does not open";
        ASSERT_GE(got->size(), 3u + run.Confirmed);
        ASSERT_LE(got->size(), 3u + run.Confirmed + 1);
        EXPECT_EQ(std::vector<TWord>(got->begin(), got->begin() + 3), Old);
        for (std::size_t i = 3; i < got->size(); ++i)
            EXPECT_EQ((*got)[i], NewWord(int(i) - 2));
    });
    EXPECT_GT(kills, 8);
}

// An edited word (its word and meaning) and a removed one, each committed, killed before every
// file step: the notebook holds every confirmed change, and of the one cut off either nothing or
// all; never the new meaning under the old word.
TEST_F(VocNotebookTest, EditsAndRemovalsKilledAtEachStepKeepTheOldOrTheNewWords)
{
    const std::vector<TWord> edited { Old[0], { "stream", u"dòng suối nhỏ"_qs }, Old[2] };
    const std::vector<TWord> removed { edited[1], edited[2] };
    const int kills = WalkKills([&] {
        clean();
        makeNotebook("e.odf", Old);
    }, [&](const TConfirm& confirm) {
        auto t = TODFFile::Create(path("e.odf"), odfReadWrite | odfShareExclusive);
        const QString meaning = QStringLiteral("dòng suối nhỏ");
        if (ChangeVocabularyWord(*t, 2, QStringLiteral("stream"), &meaning) && CommitNotebook(*t))
            confirm(1);
        if (DeleteVocabularyWord(*t, 1) && CommitNotebook(*t))
            confirm(2);
    }, [&](const TKillRun& run) {
        const auto got = words(path("e.odf"));
        ASSERT_TRUE(got) << "the notebook does not open";
        const std::vector<std::vector<TWord>> states { Old, edited, removed };
        const std::size_t at = std::size_t(run.Confirmed);
        EXPECT_TRUE(*got == states[at] || (at + 1 < states.size() && *got == states[at + 1]))
            << "confirmed " << run.Confirmed << ", " << got->size() << " words, second "
            << (got->size() > 1 ? (*got)[1].Word.toStdString() + "=" + (*got)[1].Meaning.toStdString() : "");
    });
    EXPECT_GE(kills, 4);
}

TEST_F(VocNotebookTest, ARepairKilledAtEachStepIsRepairedAgain)
{
    const int kills = WalkKills([&] {
        clean();
        makeNotebook("n.odf", Old);
        QFile::remove(path("n.odm"));
    }, [&](const TConfirm& confirm) {
        if (RepairMissingMemo(path("n.odf")))
            confirm(1);
    }, [&](const TKillRun&) {
        if (ProbeVocabularyFile(path("n.odf")) == TVocFileKind::MemoMissing)
            ASSERT_TRUE(RepairMissingMemo(path("n.odf")));
        EXPECT_EQ(words(path("n.odf")), (std::vector<TWord> { { "apple", "" }, { "river", "" }, { "teach", "" } }));
    });
    EXPECT_GE(kills, 4);
}

// Each write, truncation, rename and removal of a commit failing in turn, as a full disk makes
// it: the commit says so, and the notebook keeps its old words or has the new one whole.
TEST_F(VocNotebookTest, AFullDiskAtAnyStepFailsTheCommitAndKeepsTheNotebook)
{
    const QString meaning = QStringLiteral("dòng suối nhỏ");
    struct Case {
        const char* Name;
        std::function<bool(TODFFile&)> Change;
        std::vector<TWord> After;
    } cases[] = {
        { "append", [](TODFFile& t) {
             const TWord w = NewWord(2);
             return AppendVocabularyWord(t, TODFDate { 2026, 12, 28 }, w.Word, w.Meaning);
         }, { Old[0], Old[1], Old[2], NewWord(2) } },
        { "edit", [&](TODFFile& t) { return ChangeVocabularyWord(t, 2, QStringLiteral("stream"), &meaning); },
            { Old[0], { "stream", meaning }, Old[2] } },
        { "remove", [](TODFFile& t) { return DeleteVocabularyWord(t, 1); }, { Old[1], Old[2] } },
    };
    for (const Case& c : cases) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(n));
            clean();
            makeNotebook("n.odf", Old);
            int steps = 0;
            FileStepHook = [&](TFileStep) { return ++steps != n; };
            bool ok = false;
            {
                auto t = TODFFile::Create(path("n.odf"), odfReadWrite | odfShareExclusive);
                ok = c.Change(*t) && CommitNotebook(*t);
            }
            FileStepHook = nullptr;
            const auto got = words(path("n.odf"));
            ASSERT_TRUE(got);
            if (ok)
                EXPECT_EQ(*got, c.After);
            else
                EXPECT_TRUE(*got == Old || *got == c.After);
            if (steps < n)
                break;
        }
    }
}

// One writer at a time: a second writer of the same notebook is refused while the first holds it.
TEST_F(VocNotebookTest, ASecondWriterIsRefusedWhileTheFirstHoldsTheNotebook)
{
    makeNotebook("n.odf", Old);
    auto first = TODFFile::Create(path("n.odf"), odfReadWrite | odfShareExclusive);
    ASSERT_TRUE(AppendVocabularyWord(*first, TODFDate { 2026, 12, 28 }, "first", "một"));
    auto second = TODFFile::Create(path("n.odf"), odfReadWrite | odfShareExclusive);
    EXPECT_NE(second->State(), 0);
    ASSERT_TRUE(CommitNotebook(*first));
    first.reset();
    second = TODFFile::Create(path("n.odf"), odfReadWrite | odfShareExclusive);
    ASSERT_EQ(second->State(), 0);
    ASSERT_TRUE(AppendVocabularyWord(*second, TODFDate { 2026, 12, 28 }, "second", "hai"));
    ASSERT_TRUE(CommitNotebook(*second));
    second.reset();
    std::vector<TWord> after = Old;
    after.push_back({ "first", "một" });
    after.push_back({ "second", "hai" });
    EXPECT_EQ(words(path("n.odf")), after);
}

namespace {

// A commit that fails at one step: an edit whose record write fails is not stored at closing
// after all, and a word whose add fails at a sync, when its bytes are in the files already, is
// taken out again, so that adding it once more leaves it there once.
TEST_F(VocNotebookTest, AFailedCommitLeavesNoChangeBehindAndARetriedAddStoresOnce)
{
    struct Reset {
        ~Reset() { FileStepHook = nullptr; }
    } reset;
    const TWord added = NewWord(1);
    const auto add = [&](TODFFile& t) {
        return AppendVocabularyWord(t, TODFDate { 2026, 12, 28 }, added.Word, added.Meaning) && CommitNotebook(t);
    };
    // The steps of one add and its commit; the last two are the syncs of the memo and the table.
    makeNotebook("count.odf", Old);
    int steps = 0;
    FileStepHook = [&](TFileStep) { ++steps; return true; };
    {
        auto t = TODFFile::Create(path("count.odf"), odfReadWrite | odfShareExclusive);
        ASSERT_TRUE(add(*t));
    }
    FileStepHook = nullptr;
    const int total = steps;
    ASSERT_GE(total, 4);

    struct Case {
        const char* Name;
        std::function<bool(TODFFile&)> Change;
        int FailAt; // the step that fails; 0: every write
        bool Retry;
    } cases[] = {
        { "an edit of the word alone", [](TODFFile& t) {
             return ChangeVocabularyWord(t, 2, QStringLiteral("stream"), nullptr) && CommitNotebook(t);
         }, 0, false },
        { "an add whose memo sync fails", add, total - 1, true },
        { "an add whose table sync fails", add, total, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        clean();
        makeNotebook("f.odf", Old);
        {
            auto t = TODFFile::Create(path("f.odf"), odfReadWrite | odfShareExclusive);
            int step = 0;
            FileStepHook = [&](TFileStep) { return c.FailAt != 0 && ++step != c.FailAt; };
            EXPECT_FALSE(c.Change(*t));
            FileStepHook = nullptr;
            t->ClearError();
        }
        EXPECT_EQ(words(path("f.odf")), Old) << "closing stored a change reported as failed";
        if (!c.Retry)
            continue;
        {
            auto t = TODFFile::Create(path("f.odf"), odfReadWrite | odfShareExclusive);
            EXPECT_TRUE(add(*t));
        }
        std::vector<TWord> once = Old;
        once.push_back(added);
        EXPECT_EQ(words(path("f.odf")), once);
    }
}

} // namespace
