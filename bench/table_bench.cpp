// The table file beside SQLite on the same rows (a date, a 40-character text and a 100-byte memo):
// appending them with their memos (SQLite: inserts in one transaction), a full scan reading the
// text field (SQLite: SELECT of that column) and building an index on it that ignores case, the
// whole IndexOn with its key extraction (SQLite: CREATE INDEX with COLLATE NOCASE). Neither side
// syncs to disk. Our table opens with a share mode that denies others writing, as a user who wants
// the read window opens it; any other share reads each record afresh.
#include "TableBenchRows.h"

#include <QFile>

namespace {

using namespace tablebench;

double OdfScan(int rows)
{
    EnsureTable(rows);
    auto t = TODFFile::Create(TablePath(rows), odfReadOnly | odfShareDenyWrite);
    std::int64_t bytes = 0;
    const double seconds = Timed([&] { bytes = OdfReadEveryWord(*t); });
    if (bytes != std::int64_t(rows) * 40)
        std::abort();
    return seconds;
}

double SqliteScan(int rows)
{
    EnsureDatabase(rows);
    sqlite3* db = OpenDatabase(rows);
    std::int64_t bytes = 0;
    const double seconds = Timed([&] { bytes = SqliteReadEveryWord(db); });
    sqlite3_close(db);
    if (bytes != std::int64_t(rows) * 40)
        std::abort();
    return seconds;
}

double OdfIndexOn(int rows)
{
    EnsureTable(rows);
    auto t = TODFFile::Create(TablePath(rows), odfReadOnly | odfShareDenyWrite);
    const QString index = Folder().filePath(QStringLiteral("words-%1.idx").arg(rows));
    const double seconds = Timed([&] {
        if (t->IndexOn(u"Word", index, 0) != 0)
            std::abort();
    });
    t.reset();
    QFile::remove(index);
    return seconds;
}

double SqliteCreateIndex(int rows)
{
    EnsureDatabase(rows);
    sqlite3* db = OpenDatabase(rows);
    Exec(db, "DROP INDEX IF EXISTS words_word");
    const double seconds = Timed([&] { Exec(db, "CREATE INDEX words_word ON words(word COLLATE NOCASE)"); });
    Exec(db, "DROP INDEX words_word");
    sqlite3_close(db);
    return seconds;
}

void BM_Append(benchmark::State& state)
{
    Data();
    for (auto _ : state) {
        Report(state, Measure("append rows with memos", "INSERT in one transaction", 1, OdfAppend, SqliteInsert));
        TableMade()[Rows()] = TableMade()[TenthRows()] = true;
        DatabaseMade()[Rows()] = DatabaseMade()[TenthRows()] = true;
    }
}

void BM_Scan(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        Report(state, Measure("scan reading the text", "SELECT word", 2, OdfScan, SqliteScan));
}

void BM_IndexOn(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        Report(state, Measure("IndexOn the text (no case)", "CREATE INDEX ... COLLATE NOCASE", 1, OdfIndexOn,
            SqliteCreateIndex));
}

const TSummaryAtExit Summary;

} // namespace

BENCHMARK(BM_Append)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
