// The table file beside SQLite on the same rows (a date, a 40-character text and a 100-byte memo):
// appending them with their memos (SQLite: inserts in one transaction), a full scan reading the
// text field (SQLite: SELECT of that column) and building an index on it (SQLite: CREATE INDEX).
// Each figure of ours is also given as its speed relative to SQLite's (above 1: faster). Neither
// side syncs to disk (SQLite runs with synchronous OFF). TABLE_BENCH_ROWS sets the row count
// (1,000,000 by default).
#include "TableBenchRows.h"

namespace {

using namespace tablebench;

void BM_SqliteInsert(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        Record(state, "sqlite_insert", Timed(SqliteInsert));
}

void BM_OdfAppend(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        Record(state, "odf_append", Timed(OdfAppend), "sqlite_insert");
}

void BM_SqliteScan(benchmark::State& state)
{
    EnsureDatabase();
    for (auto _ : state) {
        std::int64_t bytes = 0;
        sqlite3* db = OpenDatabase();
        Record(state, "sqlite_scan", Timed([&] { bytes = SqliteReadEveryWord(db); }));
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_OdfScan(benchmark::State& state)
{
    EnsureTable();
    for (auto _ : state) {
        std::int64_t bytes = 0;
        auto t = TODFFile::Create(TablePath(), odfReadOnly);
        Record(state, "odf_scan", Timed([&] {
            const std::uint32_t count = t->Reccount();
            for (std::uint32_t n = 1; n <= count; ++n) {
                t->Go(n);
                bytes += t->GetFs(u"Word").size();
            }
        }), "sqlite_scan");
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_SqliteCreateIndex(benchmark::State& state)
{
    EnsureDatabase();
    for (auto _ : state) {
        sqlite3* db = OpenDatabase();
        Exec(db, "DROP INDEX IF EXISTS words_word");
        Record(state, "sqlite_index", Timed([&] { Exec(db, "CREATE INDEX words_word ON words(word)"); }));
        sqlite3_close(db);
    }
}

void BM_OdfIndexOn(benchmark::State& state)
{
    EnsureTable();
    for (auto _ : state) {
        auto t = TODFFile::Create(TablePath(), odfReadOnly);
        Record(state, "odf_index", Timed([&] {
            if (t->IndexOn(u"Word", Folder().filePath("words.idx"), 0) != 0)
                std::abort();
        }), "sqlite_index");
    }
}

// The ratios once more, in words, after the table of figures.
const TSummaryAtExit Summary([] {
    std::printf("\n%d rows\n", Rows());
    RatioLine("append rows with memos", "odf_append", "sqlite_insert", 1);
    RatioLine("scan reading the text", "odf_scan", "sqlite_scan", 2);
    RatioLine("index on the text", "odf_index", "sqlite_index", 1);
});

} // namespace

BENCHMARK(BM_SqliteInsert)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdfAppend)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteScan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdfScan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteCreateIndex)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdfIndexOn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
