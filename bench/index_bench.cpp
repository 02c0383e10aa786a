// Building an index on a text field of 1,000,000 rows (random 40-letter words), beside SQLite's
// CREATE INDEX on a table holding the same words. Both start from data already on disk: our
// build from the key file that the table writes, SQLite from its table.
#include "foundation/ODFIndex.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Times three ways of indexing the same million words: the plain build, the build with small runs,
// and SQLite's CREATE INDEX. The words are made once and feed both the key file and the database,
// which sit in one temporary folder. Each input is prepared on the first call that asks for it,
// ahead of the timed loop, so its cost stays out of the figures. A failed preparation shows as an
// empty path or a null handle, and the benchmark then ends with an error.
constexpr int kRows = 1000000;
constexpr int kWordLength = 40;

const std::vector<std::string>& words()
{
    static const std::vector<std::string> all = [] {
        // The fixed seed gives the same words on every run, so timings from different runs compare
        // like with like.
        std::mt19937 rng(2024);
        const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::vector<std::string> out(kRows);
        for (std::string& w : out) {
            w.resize(kWordLength);
            for (char& c : w)
                c = letters[rng() % letters.size()];
        }
        return out;
    }();
    return all;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The key file of kind 0 for all rows, written once.
const QString& keyFile()
{
    static const QString name = [] {
        const QString path = folder().filePath("words.tmp");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        QByteArray block;
        for (int i = 0; i < kRows; ++i) {
            // Row numbers start at 1: word 0 goes out as record 1. Contents must hold at least
            // kWordLength elements, since the copy below does not check its size.
            TIdxRec rec { std::uint32_t(i + 1), {} };
            std::copy(words()[std::size_t(i)].begin(), words()[std::size_t(i)].end(), rec.Contents.begin());
            block += EncodeIdxRec(rec);
            // Writes in blocks of about 1 MiB. The second condition flushes the last, partly
            // filled block, which would otherwise be lost.
            if (block.size() >= (1 << 20) || i + 1 == kRows) {
                if (file.write(block) != block.size())
                    return QString();
                block.clear();
            }
        }
        // The file closes as the lambda returns, so buffered bytes reach the disk before a build
        // opens the path.
        return path;
    }();
    return name;
}

void BM_IndexCreate(benchmark::State& state)
{
    const bool caseSensitive = state.range(0) != 0;
    if (keyFile().isEmpty())
        return state.SkipWithError("cannot write the key file");
    const QString indexFile = folder().filePath("words.idx");
    for (auto _ : state) {
        // Every iteration builds to the same path. The row count check is a cheap guard against
        // timing a build that dropped rows.
        const auto index = TODFIndex::Create("Word", indexFile, keyFile(), kRows, 0, caseSensitive);
        if (!index || index->Count() != kRows)
            return state.SkipWithError("build failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.SetLabel(caseSensitive ? "case-sensitive" : "case-insensitive");
}
BENCHMARK(BM_IndexCreate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same build with runs of 8 MB, so about eight runs are written and merged.
void BM_IndexCreateMerged(benchmark::State& state)
{
    if (keyFile().isEmpty())
        return state.SkipWithError("cannot write the key file");
    const QString indexFile = folder().filePath("words.idx");
    for (auto _ : state) {
        // Case sensitivity is off, so the figure to compare with is BM_IndexCreate with argument
        // 0; the limits are what differs.
        const auto index = TODFIndex::Create("Word", indexFile, keyFile(), kRows, 0, false,
            TIndexSortLimits { std::size_t(8) << 20, 64 });
        if (!index || index->Count() != kRows)
            return state.SkipWithError("build failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_IndexCreateMerged)->Unit(benchmark::kMillisecond)->UseRealTime();

sqlite3* database()
{
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        const QByteArray path = folder().filePath("words.db").toUtf8();
        if (sqlite3_open(path.constData(), &d) != SQLITE_OK)
            return static_cast<sqlite3*>(nullptr);
        // No waits for the disk on either side: our build does not sync its file either.
        sqlite3_exec(d, "PRAGMA synchronous=OFF; CREATE TABLE words(w TEXT); BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // One prepared statement runs inside the open transaction; without that BEGIN, SQLite
        // would commit after each row.
        sqlite3_prepare_v2(d, "INSERT INTO words VALUES(?)", -1, &insert, nullptr);
        for (const std::string& w : words()) {
            // SQLITE_STATIC makes SQLite read the text in place, which holds because words() keeps
            // its strings until the program ends.
            sqlite3_bind_text(insert, 1, w.data(), int(w.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            // A stepped statement must be reset before it takes the next binding.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

void BM_SQLiteCreateIndex(benchmark::State& state)
{
    sqlite3* db = database();
    if (!db)
        return state.SkipWithError("cannot open SQLite");
    const char* create = state.range(0) ? "CREATE INDEX byword ON words(w)" : "CREATE INDEX byword ON words(w COLLATE NOCASE)";
    for (auto _ : state) {
        if (sqlite3_exec(db, create, nullptr, nullptr, nullptr) != SQLITE_OK)
            return state.SkipWithError(sqlite3_errmsg(db));
        // The index has to go before the next CREATE INDEX of the same name, which would fail
        // otherwise. Dropping it is not part of the build, so the clock stands still.
        state.PauseTiming();
        sqlite3_exec(db, "DROP INDEX byword", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.SetLabel(state.range(0) ? "BINARY" : "NOCASE");
}
BENCHMARK(BM_SQLiteCreateIndex)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
