// Seeks through an index beside SQLite's indexed look-ups, on the rows of the table benchmark:
// 10,000 exact seeks of random existing words (SQLite: SELECT ... WHERE word = ?) and 10,000
// near seeks of 3-letter prefixes of random words (SQLite: the first row with word >= prefix and
// word < the prefix's successor). Both sides find the row and read it; the index and the
// prepared statements are made before the clock starts. Our index ignores case, SQLite's is
// BINARY (its near query is its fastest form). Our table opens denying others writing, as a user
// who wants its reads kept opens it.
#include "TableBenchRows.h"

#include <QFile>

namespace {

using namespace tablebench;

constexpr int Lookups = 10000;

// The same random rows for both sides.
std::vector<std::string> Keys(int rows, bool prefixes)
{
    std::mt19937 rng(prefixes ? 11 : 7);
    std::vector<std::string> out;
    for (int i = 0; i < Lookups; ++i) {
        const std::string& word = Data()[rng() % std::size_t(rows)].Word;
        out.push_back(prefixes ? word.substr(0, 3) : word);
    }
    return out;
}

QString IndexPath(int rows) { return Folder().filePath(QStringLiteral("seek-%1.idx").arg(rows)); }

std::unique_ptr<TODFFile> IndexedTable(int rows)
{
    EnsureTable(rows);
    auto t = TODFFile::Create(TablePath(rows), odfReadOnly | odfShareDenyWrite);
    if (!QFile::exists(IndexPath(rows))) {
        if (t->IndexOn(u"Word", IndexPath(rows), 0) != 0)
            std::abort();
    } else {
        t->SetIndex(IndexPath(rows), false);
    }
    return t;
}

sqlite3* IndexedDatabase(int rows)
{
    EnsureDatabase(rows);
    sqlite3* db = OpenDatabase(rows);
    Exec(db, "CREATE INDEX IF NOT EXISTS words_word ON words(word)");
    return db;
}

double OdfSeek(int rows)
{
    const auto keys = Keys(rows, false);
    auto t = IndexedTable(rows);
    std::int64_t found = 0;
    const double seconds = Timed([&] {
        for (const std::string& key : keys) {
            if (t->Seek(QByteArray::fromRawData(key.data(), qsizetype(key.size()))) != 0) {
                benchmark::DoNotOptimize(t->GetFd(u"Date"));
                ++found;
            }
        }
    });
    if (found != Lookups)
        std::abort();
    return seconds;
}

double SqliteSeek(int rows)
{
    const auto keys = Keys(rows, false);
    sqlite3* db = IndexedDatabase(rows);
    sqlite3_stmt* select = Prepare(db, "SELECT date, word FROM words WHERE word = ?");
    std::int64_t found = 0;
    const double seconds = Timed([&] {
        for (const std::string& key : keys) {
            sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
            if (sqlite3_step(select) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_int(select, 0));
                ++found;
            }
            sqlite3_reset(select);
        }
    });
    sqlite3_finalize(select);
    sqlite3_close(db);
    if (found != Lookups)
        std::abort();
    return seconds;
}

double OdfSeekNear(int rows)
{
    const auto prefixes = Keys(rows, true);
    auto t = IndexedTable(rows);
    std::int64_t found = 0;
    const double seconds = Timed([&] {
        for (const std::string& prefix : prefixes) {
            const std::int32_t n = t->SeekNear(QByteArray::fromRawData(prefix.data(), qsizetype(prefix.size())));
            if (n > 0) {
                t->Go(std::uint32_t(n));
                benchmark::DoNotOptimize(t->GetFd(u"Date"));
                ++found;
            }
        }
    });
    if (found != Lookups)
        std::abort();
    return seconds;
}

double SqliteSeekNear(int rows)
{
    const auto prefixes = Keys(rows, true);
    sqlite3* db = IndexedDatabase(rows);
    sqlite3_stmt* select = Prepare(db, "SELECT date, word FROM words WHERE word >= ?1 AND word < ?2 ORDER BY word LIMIT 1");
    std::int64_t found = 0;
    const double seconds = Timed([&] {
        for (const std::string& prefix : prefixes) {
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
    });
    sqlite3_finalize(select);
    sqlite3_close(db);
    if (found != Lookups)
        std::abort();
    return seconds;
}

void BM_Seek(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        Report(state, Measure("10,000 exact seeks", "SELECT ... WHERE word = ?", 1.2, OdfSeek, SqliteSeek));
}

void BM_SeekNear(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        Report(state, Measure("10,000 near seeks (prefix)", "word >= ? AND word < ? LIMIT 1", 1.2, OdfSeekNear,
            SqliteSeekNear));
}

const TSummaryAtExit Summary;

} // namespace

BENCHMARK(BM_Seek)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekNear)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
