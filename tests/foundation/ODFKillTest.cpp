// Every table writer killed before each of its writes, truncations, renames and removals in turn:
// the table opens afterwards, every record confirmed before the kill reads back exactly, records
// that were under way read back whole (old or new), and the memo file's blocks add up: they tile
// the file, and no two records share a block or point at a free one.
#include "foundation/ODFFile.h"

#include "KillSupport.h"
#include "ODFFileTestSupport.h"

#include "foundation/MemoFile.h"

#include <QDir>

#include <map>
#include <set>

namespace {

class ODFKillTest : public ODFFileTestBase {
protected:
    void SetUp() override
    {
        const QStringList words { "one", "two", "three", "four", "five" };
        FTable = dictionaryTable("tpl.odf", words);
        auto t = TODFFile::Create(FTable, odfReadWrite);
        // "two" and "four" deleted, their memos kept, as setDeleted leaves them.
        for (std::uint32_t n : { 2u, 4u }) {
            t->Go(n);
            t->setDeleted(true);
        }
        t.reset();
        FTableBytes = contents(FTable);
        FMemoBytes = contents(path("tpl.odm"));
    }

    QString table() const { return path("k.odf"); }

    void prepare()
    {
        QDir dir(FDir.path());
        for (const QString& f : dir.entryList({ "k.*", "~odf*" }, QDir::Files | QDir::Hidden))
            dir.remove(f);
        writeFile(table(), FTableBytes);
        writeFile(path("k.odm"), FMemoBytes);
    }

    // Opens the table as the next program would, and checks the memo file's blocks.
    std::unique_ptr<TODFFile> reopen()
    {
        auto t = TODFFile::Create(table(), odfReadWrite);
        EXPECT_EQ(t->State(), 0) << t->LastError().Text.toStdString();
        EXPECT_TRUE(QDir(FDir.path()).entryList({ "~odf*" }, QDir::Files | QDir::Hidden).isEmpty());
        if (t->State() == 0)
            expectBlocksAddUp(*t);
        return t;
    }

    void expectBlocksAddUp(TODFFile& t)
    {
        const QByteArray memo = contents(path("k.odm"));
        std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> blocks; // position: size, used
        std::uint32_t at = MemoFileHeaderSize;
        while (at + MemoBlockHeaderSize <= std::uint32_t(memo.size())) {
            const std::uint32_t size = u32At(memo, int(at));
            const std::uint32_t used = u32At(memo, int(at + 4));
            ASSERT_GE(size, MemoBlockHeaderSize) << "block at " << at;
            ASSERT_TRUE(used == 0 || (used >= MemoBlockHeaderSize && used <= size)) << "block at " << at;
            blocks[at] = { size, used };
            at += size;
        }
        EXPECT_EQ(at, std::uint32_t(memo.size())) << "the blocks tile the file";
        std::set<std::uint32_t> owned;
        for (std::uint32_t n = 1; n <= t.FullReccount(); ++n) {
            t.GoWithoutUpdate(n);
            const TMemoField m = t.GetFm(u"Meaning");
            if (!m.HasData())
                continue;
            std::uint32_t sum = 0;
            for (std::uint32_t p = m.mfPosition; p != 0; p = u32At(memo, int(p + 8))) {
                ASSERT_TRUE(blocks.contains(p)) << "record " << n << " points between blocks at " << p;
                ASSERT_NE(blocks[p].second, 0u) << "record " << n << " points at a free block at " << p;
                ASSERT_TRUE(owned.insert(p).second) << "two records share the block at " << p;
                sum += blocks[p].second;
            }
            EXPECT_EQ(sum, m.mfSize) << "record " << n;
        }
    }

    // The words and memos of the physical records, as "word=memo" ("-" for no memo).
    static QStringList records(TODFFile& t)
    {
        QStringList out;
        for (std::uint32_t n = 1; n <= t.FullReccount(); ++n) {
            t.GoWithoutUpdate(n);
            std::uint32_t size = 0;
            const QByteArray memo = t.ReadFromMemo(u"Meaning", size);
            out << QString::fromLatin1(t.GetFs(u"Word")) + "=" + (memo.isNull() ? QStringLiteral("-") : QString::fromLatin1(memo));
        }
        return out;
    }

    QString FTable;
    QByteArray FTableBytes;
    QByteArray FMemoBytes;
};

const QStringList Before { "one=meaning of one", "two=meaning of two", "three=meaning of three",
    "four=meaning of four", "five=meaning of five" };

// Records changed one after another: those confirmed show after(n), the one under way its old or
// its new state, the rest their old one.
void ExpectChangedInTurn(const QStringList& got, int confirmed, const std::function<QString(int)>& after)
{
    ASSERT_EQ(got.size(), 5);
    for (int n = 1; n <= 5; ++n) {
        if (n <= confirmed)
            EXPECT_EQ(got[n - 1], after(n));
        else if (n == confirmed + 1)
            EXPECT_TRUE(got[n - 1] == after(n) || got[n - 1] == Before[n - 1]) << got[n - 1].toStdString();
        else
            EXPECT_EQ(got[n - 1], Before[n - 1]);
    }
}

} // namespace

// Appends with memos, flushed every second record: every flushed record is there, and a run cut
// off is there whole or not at all.
TEST_F(ODFKillTest, AnAppendRun)
{
    const auto work = [&](const TConfirm& confirm) {
        auto t = TODFFile::Create(table(), odfReadWrite);
        for (int i = 1; i <= 6; ++i) {
            t->AppendBlank();
            t->SetStringValue(u"Word", QString("new%1").arg(i));
            t->SaveToMemo(u"Meaning", QByteArray("memo of new") + QByteArray::number(i) + QByteArray(i * 900, 'x'), msText);
            if (i % 2 == 0 && t->Flush())
                confirm(i);
        }
    };
    const int kills = WalkKills([&] { prepare(); }, work, [&](const TKillRun& run) {
        auto t = reopen();
        const QStringList got = records(*t);
        ASSERT_GE(got.size(), 5 + run.Confirmed);
        EXPECT_EQ(got.mid(0, 5), Before);
        for (int i = 1; i <= int(got.size()) - 5; ++i)
            EXPECT_EQ(got[4 + i], QString("new%1=memo of new%1").arg(i) + QString(i * 900, 'x'));
    });
    EXPECT_GT(kills, 6);
}

// Every record's memo rewritten in turn, shorter, longer and much longer: each record has its old
// memo or its new one, and no other record is touched.
TEST_F(ODFKillTest, MemoRewrites)
{
    const auto newMemo = [](int n) { return QByteArray("new ") + QByteArray(n == 1 ? 2 : n * 300, char('a' + n)); };
    const auto work = [&](const TConfirm& confirm) {
        auto t = TODFFile::Create(table(), odfReadWrite);
        for (int n = 1; n <= 5; ++n) {
            t->Go(std::uint32_t(n));
            if (t->SaveToMemo(u"Meaning", newMemo(n), msText) == 0)
                confirm(n);
        }
    };
    const int kills = WalkKills([&] { prepare(); }, work, [&](const TKillRun& run) {
        auto t = reopen();
        ExpectChangedInTurn(records(*t), run.Confirmed,
            [&](int n) { return Before[n - 1].section('=', 0, 0) + "=" + QString::fromLatin1(newMemo(n)); });
    });
    EXPECT_GT(kills, 5);
}

TEST_F(ODFKillTest, MemoDeletes)
{
    const auto work = [&](const TConfirm& confirm) {
        auto t = TODFFile::Create(table(), odfReadWrite);
        for (int n = 1; n <= 5; ++n) {
            t->Go(std::uint32_t(n));
            if (t->DeleteMemo(u"Meaning"))
                confirm(n);
        }
    };
    const int kills = WalkKills([&] { prepare(); }, work, [&](const TKillRun& run) {
        auto t = reopen();
        ExpectChangedInTurn(records(*t), run.Confirmed, [](int n) { return Before[n - 1].section('=', 0, 0) + "=-"; });
    });
    EXPECT_GT(kills, 3);
}

// Remove writes the record deleted and without memos before it frees their chains.
TEST_F(ODFKillTest, Removes)
{
    const auto work = [&](const TConfirm& confirm) {
        auto t = TODFFile::Create(table(), odfReadWrite);
        t->Go(3);
        t->Remove();
        if (t->Flush())
            confirm(1);
    };
    const int kills = WalkKills([&] { prepare(); }, work, [&](const TKillRun&) {
        auto t = reopen();
        QStringList got = records(*t);
        ASSERT_EQ(got.size(), 5);
        t->GoWithoutUpdate(3);
        EXPECT_TRUE(got[2] == Before[2] || (got[2] == "three=-" && t->Deleted())) << got[2].toStdString();
        got.removeAt(2);
        QStringList others = Before;
        others.removeAt(2);
        EXPECT_EQ(got, others);
    });
    EXPECT_GT(kills, 1);
}

// After a kill the table is the old one or the compacted one, whole, with its memos; the next
// open removes the leftovers and frees what the compaction had not freed yet.
TEST_F(ODFKillTest, Compaction)
{
    const auto work = [&](const TConfirm& confirm) {
        auto t = TODFFile::Create(table(), odfReadWrite);
        if (t->Compact() == 0)
            confirm(1);
    };
    const QStringList compacted { Before[0], Before[2], Before[4] };
    int old = 0;
    int done = 0;
    const int kills = WalkKills([&] { prepare(); }, work, [&](const TKillRun& run) {
        auto t = reopen();
        const QStringList got = records(*t);
        if (got == compacted) {
            ++done;
        } else {
            EXPECT_EQ(run.Confirmed, 0);
            EXPECT_EQ(got, Before);
            ++old;
        }
        // The deleted records' chains are free once the compacted table stands.
        if (got == compacted) {
            QFile memo(path("k.odm"));
            ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
            std::uint32_t occupied = 0;
            for (const QByteArray& m : { QByteArray("meaning of one"), QByteArray("meaning of three"), QByteArray("meaning of five") })
                occupied += std::uint32_t(m.size()) + MemoBlockHeaderSize;
            const QByteArray bytes = memo.readAll();
            std::uint32_t used = 0;
            for (std::uint32_t at = MemoFileHeaderSize; at + 12 <= std::uint32_t(bytes.size()); at += u32At(bytes, int(at)))
                used += u32At(bytes, int(at + 4));
            EXPECT_EQ(used, occupied);
        }
    });
    EXPECT_GT(kills, 3);
    EXPECT_GT(old, 0);
    EXPECT_GT(done, 0);
}

// An insert cut off is put back by the next open; one that finished stands.
TEST_F(ODFKillTest, InsertBlank)
{
    const auto work = [&](const TConfirm& confirm) {
        auto t = TODFFile::Create(table(), odfReadWrite);
        t->Go(2);
        if (t->InsertBlank() && t->Flush())
            confirm(1);
    };
    QStringList inserted = Before;
    inserted.insert(1, "=-");
    const int kills = WalkKills([&] { prepare(); }, work, [&](const TKillRun& run) {
        auto t = reopen();
        const QStringList got = records(*t);
        if (run.Confirmed)
            EXPECT_EQ(got, inserted);
        else
            EXPECT_TRUE(got == Before || got == inserted) << got.join(',').toStdString();
    });
    EXPECT_GT(kills, 2);
}
