// Seeks through an index beside SQLite's indexed look-ups, on the rows of the table benchmark:
// 10,000 exact seeks of random existing words (SQLite: SELECT ... WHERE word = ?) and 10,000
// near seeks of 3-letter prefixes of random words (SQLite: the first row with word >= prefix and
// word < the prefix's successor). Both sides find the row and read its date, and the dates found
// are checked to be the same; the index and the prepared statements are made before the clock
// starts, and SQLite reads in one transaction. Our index ignores case; SQLite's exact seeks use
// a BINARY index, its near seeks one with COLLATE NOCASE, so that both find the same first row
// of a prefix. The exact seeks are also timed against SQLite with the query's index made
// covering (word, date), so that its look-up never reads the row. Our table opens denying others
// writing, as a single reader that keeps its lock (SQLite's locking_mode EXCLUSIVE); the exact
// seeks also run on a table that others may write at the same time, which reads every key afresh.
#include "TableBenchRows.h"

#include <QFile>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>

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

// The dates each side found at each size, to be checked equal.
std::map<std::string, std::int64_t>& Found()
{
    static std::map<std::string, std::int64_t> found;
    return found;
}

void Check(const char* what, int rows, std::int64_t dates)
{
    std::int64_t& seen = Found()[std::string(what) + std::to_string(rows)];
    if (seen != 0 && seen != dates) {
        std::fprintf(stderr, "%s at %d rows: the two sides found different rows\n", what, rows);
        std::abort();
    }
    seen = dates;
}

QString IndexPath(int rows) { return Folder().filePath(QStringLiteral("seek-%1.idx").arg(rows)); }

std::unique_ptr<TODFFile> IndexedTable(int rows, std::uint16_t share = odfShareDenyWrite)
{
    EnsureTable(rows);
    auto t = TODFFile::Create(TablePath(rows), odfReadOnly | share);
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
    Exec(db, "CREATE INDEX IF NOT EXISTS words_nocase ON words(word COLLATE NOCASE)");
    Exec(db, "CREATE INDEX IF NOT EXISTS words_word_date ON words(word, date)");
    sqlite3_close(db);
    return OpenForReading(rows);
}

double OdfSeekShared(int rows, std::uint16_t share)
{
    const auto keys = Keys(rows, false);
    auto t = IndexedTable(rows, share);
    std::int64_t found = 0;
    std::int64_t dates = 0;
    const double seconds = Timed([&] {
        for (const std::string& key : keys) {
            if (t->Seek(QByteArray::fromRawData(key.data(), qsizetype(key.size()))) != 0) {
                dates += t->GetFd(u"Date").ToInt();
                ++found;
            }
        }
    });
    if (found != Lookups)
        std::abort();
    Check("seek", rows, dates);
    return seconds;
}

double OdfSeek(int rows) { return OdfSeekShared(rows, odfShareDenyWrite); }
double OdfSeekOthersWriting(int rows) { return OdfSeekShared(rows, odfShareDenyNone); }

// Each exact look-up names its index, as both that fit the query are there.
double SqliteSeekBy(int rows, const char* sql)
{
    const auto keys = Keys(rows, false);
    sqlite3* db = IndexedDatabase(rows);
    sqlite3_stmt* select = Prepare(db, sql);
    std::int64_t found = 0;
    std::int64_t dates = 0;
    const double seconds = Timed([&] {
        for (const std::string& key : keys) {
            sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
            if (sqlite3_step(select) == SQLITE_ROW) {
                dates += sqlite3_column_int(select, 0);
                ++found;
            }
            sqlite3_reset(select);
        }
    });
    sqlite3_finalize(select);
    EndReading(db);
    if (found != Lookups)
        std::abort();
    Check("seek", rows, dates);
    return seconds;
}

double SqliteSeek(int rows)
{
    return SqliteSeekBy(rows, "SELECT date, word FROM words INDEXED BY words_word WHERE word = ?");
}

double SqliteSeekCovering(int rows)
{
    return SqliteSeekBy(rows, "SELECT date, word FROM words INDEXED BY words_word_date WHERE word = ?");
}

double OdfSeekNear(int rows)
{
    const auto prefixes = Keys(rows, true);
    auto t = IndexedTable(rows);
    std::int64_t found = 0;
    std::int64_t dates = 0;
    const double seconds = Timed([&] {
        for (const std::string& prefix : prefixes) {
            const std::int32_t n = t->SeekNear(QByteArray::fromRawData(prefix.data(), qsizetype(prefix.size())));
            if (n > 0) {
                t->Go(std::uint32_t(n));
                dates += t->GetFd(u"Date").ToInt();
                ++found;
            }
        }
    });
    if (found != Lookups)
        std::abort();
    Check("near", rows, dates);
    return seconds;
}

double SqliteSeekNear(int rows)
{
    const auto prefixes = Keys(rows, true);
    sqlite3* db = IndexedDatabase(rows);
    sqlite3_stmt* select = Prepare(db, "SELECT date, word FROM words WHERE word >= ?1 COLLATE NOCASE AND "
                                       "word < ?2 COLLATE NOCASE ORDER BY word COLLATE NOCASE LIMIT 1");
    std::int64_t found = 0;
    std::int64_t dates = 0;
    const double seconds = Timed([&] {
        for (const std::string& prefix : prefixes) {
            std::string next = prefix;
            next.back() = char(std::tolower(static_cast<unsigned char>(next.back())) + 1);
            sqlite3_bind_text(select, 1, prefix.data(), int(prefix.size()), SQLITE_STATIC);
            sqlite3_bind_text(select, 2, next.data(), int(next.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(select) == SQLITE_ROW) {
                dates += sqlite3_column_int(select, 0);
                ++found;
            }
            sqlite3_reset(select);
        }
    });
    sqlite3_finalize(select);
    EndReading(db);
    if (found != Lookups)
        std::abort();
    Check("near", rows, dates);
    return seconds;
}

void BM_Seek(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        Report(state, Measure("10,000 exact seeks", "... INDEXED BY (word) WHERE word = ?", 1.2, OdfSeek, SqliteSeek));
}

void BM_SeekCovering(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        Report(state, Measure("10,000 exact seeks, covering", "... INDEXED BY (word, date) WHERE word = ?", 1.2, OdfSeek,
            SqliteSeekCovering));
}

void BM_SeekOthersWriting(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        Report(state, Measure("10,000 exact seeks, shared", "... INDEXED BY (word) WHERE word = ?", 1.2, OdfSeekOthersWriting,
            SqliteSeek));
}

void BM_SeekNear(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        Report(state, Measure("10,000 near seeks (prefix)", "word >= ? AND word < ? NOCASE LIMIT 1", 1.2, OdfSeekNear,
            SqliteSeekNear));
}

const TSummaryAtExit Summary;

} // namespace

BENCHMARK(BM_Seek)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekCovering)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekOthersWriting)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekNear)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
