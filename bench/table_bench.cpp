// The table file beside SQLite on the same rows (a date, a 40-character text and a 100-byte memo):
// appending them with their memos (SQLite: inserts in one transaction), a full scan reading the
// text field (SQLite: SELECT of that column), the same scan as the screens read a table (through
// the table component at its default share mode, Go to each record and its text by field name as
// a QString; SQLite: SELECT of that column, each text made a QString), and building an index on
// it that ignores case, the whole IndexOn with its key extraction (SQLite: CREATE INDEX with
// COLLATE NOCASE). Neither side syncs to disk.
#include "TableBenchRows.h"

#include "foundation/ODFObj.h"

#include <QFile>

#include <map>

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
    sqlite3* db = OpenForReading(rows);
    std::int64_t bytes = 0;
    const double seconds = Timed([&] { bytes = SqliteReadEveryWord(db); });
    EndReading(db);
    if (bytes != std::int64_t(rows) * 40)
        std::abort();
    return seconds;
}

// What both sides of the screens' scan read, to be checked equal: the texts' characters and a
// sum over their first and last characters.
struct TTextSum {
    std::int64_t Characters { 0 };
    std::int64_t Ends { 0 };
    void Add(const QString& s)
    {
        Characters += s.size();
        if (!s.isEmpty())
            Ends += s.front().unicode() * 3 + s.back().unicode();
    }
    bool operator==(const TTextSum&) const = default;
};

// Ours at each size, for the peer to be checked against.
std::map<int, TTextSum>& OurSums()
{
    static std::map<int, TTextSum> sums;
    return sums;
}

double OdfScreenScan(int rows)
{
    EnsureTable(rows);
    TODFObj obj;
    obj.SetFilename(TablePath(rows));
    obj.SetActive(true);
    if (!obj.Active())
        std::abort();
    TODFFile& t = *obj.ODF();
    TTextSum sum;
    const double seconds = Timed([&] {
        for (std::uint32_t n = 1; n <= t.Reccount(); ++n) {
            t.Go(n);
            sum.Add(t.GetStringValue(u"Word"));
        }
    });
    if (sum.Characters != std::int64_t(rows) * 40)
        std::abort();
    OurSums()[rows] = sum;
    return seconds;
}

double SqliteScreenScan(int rows)
{
    EnsureDatabase(rows);
    sqlite3* db = OpenForReading(rows);
    sqlite3_stmt* select = Prepare(db, "SELECT word FROM words");
    TTextSum sum;
    const double seconds = Timed([&] {
        while (sqlite3_step(select) == SQLITE_ROW)
            sum.Add(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                sqlite3_column_bytes(select, 0)));
    });
    sqlite3_finalize(select);
    EndReading(db);
    if (sum.Characters != std::int64_t(rows) * 40 || (OurSums().count(rows) && !(OurSums()[rows] == sum)))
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

void BM_ScreenScan(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        Report(state, Measure("scan as the screens read", "SELECT word, each a QString", 2, OdfScreenScan, SqliteScreenScan));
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
BENCHMARK(BM_ScreenScan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
