// Seeks through an index beside SQLite's indexed look-ups, on the rows of the table benchmark:
// 10,000 exact seeks of random existing words (SQLite: SELECT ... WHERE word = ?) and 10,000
// near seeks of 3-letter prefixes of random words (SQLite: the first row with word >= prefix and
// word < the prefix's successor). Both sides find the row and read it; the index and the
// prepared statements are made before the clock starts. TABLE_BENCH_ROWS sets the row count.
#include "TableBenchRows.h"

namespace {

using namespace tablebench;

constexpr int Lookups = 10000;

// The same random rows for both sides.
const std::vector<std::string>& Keys()
{
    static const std::vector<std::string> keys = [] {
        std::mt19937 rng(7);
        std::vector<std::string> out;
        for (int i = 0; i < Lookups; ++i)
            out.push_back(Data()[rng() % Data().size()].Word);
        return out;
    }();
    return keys;
}

const std::vector<std::string>& Prefixes()
{
    static const std::vector<std::string> prefixes = [] {
        std::mt19937 rng(11);
        std::vector<std::string> out;
        for (int i = 0; i < Lookups; ++i)
            out.push_back(Data()[rng() % Data().size()].Word.substr(0, 3));
        return out;
    }();
    return prefixes;
}

sqlite3* IndexedDatabase()
{
    EnsureDatabase();
    sqlite3* db = OpenDatabase();
    Exec(db, "CREATE INDEX IF NOT EXISTS words_word ON words(word)");
    return db;
}

std::unique_ptr<TODFFile> IndexedTable()
{
    EnsureTable();
    auto t = TODFFile::Create(TablePath(), odfReadOnly);
    if (t->IndexOn(u"Word", Folder().filePath("words.idx"), 0) != 0)
        std::abort();
    return t;
}

void BM_SqliteSeek(benchmark::State& state)
{
    Keys();
    sqlite3* db = IndexedDatabase();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT date, word FROM words WHERE word = ?", -1, &select, nullptr);
    for (auto _ : state) {
        std::int64_t found = 0;
        Record(state, "sqlite_seek", Timed([&] {
            for (const std::string& key : Keys()) {
                sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
                if (sqlite3_step(select) == SQLITE_ROW) {
                    benchmark::DoNotOptimize(sqlite3_column_int(select, 0));
                    ++found;
                }
                sqlite3_reset(select);
            }
        }));
        if (found != Lookups)
            std::abort();
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

void BM_OdfSeek(benchmark::State& state)
{
    Keys();
    auto t = IndexedTable();
    for (auto _ : state) {
        std::int64_t found = 0;
        Record(state, "odf_seek", Timed([&] {
            for (const std::string& key : Keys()) {
                if (t->Seek(QByteArray::fromRawData(key.data(), qsizetype(key.size()))) != 0) {
                    benchmark::DoNotOptimize(t->GetFd(u"Date"));
                    ++found;
                }
            }
        }), "sqlite_seek");
        if (found != Lookups)
            std::abort();
    }
}

void BM_SqliteSeekNear(benchmark::State& state)
{
    Prefixes();
    sqlite3* db = IndexedDatabase();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT date, word FROM words WHERE word >= ?1 AND word < ?2 ORDER BY word LIMIT 1", -1,
        &select, nullptr);
    for (auto _ : state) {
        std::int64_t found = 0;
        Record(state, "sqlite_near", Timed([&] {
            for (const std::string& prefix : Prefixes()) {
                std::string next = prefix;
                ++next.back();
                sqlite3_bind_text(select, 1, prefix.data(), int(prefix.size()), SQLITE_STATIC);
                sqlite3_bind_text(select, 2, next.data(), int(next.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(select) == SQLITE_ROW) {
                    benchmark::DoNotOptimize(sqlite3_column_int(select, 0));
                    ++found;
                }
                sqlite3_reset(select);
            }
        }));
        if (found != Lookups)
            std::abort();
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

void BM_OdfSeekNear(benchmark::State& state)
{
    Prefixes();
    auto t = IndexedTable();
    for (auto _ : state) {
        std::int64_t found = 0;
        Record(state, "odf_near", Timed([&] {
            for (const std::string& prefix : Prefixes()) {
                const std::int32_t n = t->SeekNear(QByteArray::fromRawData(prefix.data(), qsizetype(prefix.size())));
                if (n > 0) {
                    t->Go(std::uint32_t(n));
                    benchmark::DoNotOptimize(t->GetFd(u"Date"));
                    ++found;
                }
            }
        }), "sqlite_near");
        if (found != Lookups)
            std::abort();
    }
}

// The ratios once more, in words, after the table of figures.
const TSummaryAtExit Summary([] {
    std::printf("\n%d rows, %d look-ups each\n", Rows(), Lookups);
    RatioLine("seek of existing words", "odf_seek", "sqlite_seek", 1);
    RatioLine("near seek of 3-letter prefixes", "odf_near", "sqlite_near", 1);
});

} // namespace

BENCHMARK(BM_SqliteSeek)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdfSeek)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteSeekNear)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdfSeekNear)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
