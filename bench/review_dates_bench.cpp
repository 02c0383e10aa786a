// The notebook screen's list of dates: the dates of a notebook of 10,000 words stored over two
// years, each once, in the order of its first record, as ListReviewDates reads them; beside
// SQLite's "SELECT date, count(*) ... GROUP BY date" over the same rows with an index on the date
// (prepared statement, no mutex, mmap, one read transaction); and at 10x the words.
#include "BenchSupport.h"

#include "foundation/ODFFile.h"
#include "modules/words/VocNotebook.h"
#include "modules/words/VocReview.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>

namespace {

// Covers 2025 and 2026, 365 days each. DayOf spreads the words over offsets 0 to 729: with 10,000
// words, word 13 falls on day 13 * 730 / 10,000 = 0 and word 14 on day 1, so about 14 words share
// a date.
constexpr int kDays = 730;

// The folder is made on the first call and shared by the notebook and database files. It is static
// because QTemporaryDir deletes the folder when destroyed, and the files must last through the
// run.
const QDir& Folder()
{
    static QTemporaryDir temporary(QDir::currentPath() + QStringLiteral("/review-bench-XXXXXX"));
    static const QDir dir(temporary.path());
    return dir;
}

// The day of word i: the words are stored day after day, so the dates follow record order.
QDate DayOf(int i, int n) { return QDate(2025, 1, 1).addDays(qint64(i) * kDays / n); }

// Creates the file, reopens it for exclusive writing, appends the words in date order and commits
// once at the end. A failed append or commit aborts, so no time is taken over a partly filled
// notebook.
struct TNotebook {
    explicit TNotebook(int n)
    {
        const QString path = Folder().filePath(QStringLiteral("words-%1.odf").arg(n));
        if (!CreateVocabularyFile(path))
            std::abort();
        Table = TODFFile::Create(path, odfReadWrite | odfShareExclusive);
        for (int i = 0; i < n; ++i) {
            const QDate d = DayOf(i, n);
            const TODFDate date { std::uint16_t(d.year()), std::uint8_t(d.month()), std::uint8_t(d.day()) };
            if (!AppendVocabularyWord(*Table, date, QStringLiteral("word%1").arg(i), QStringLiteral("nghĩa %1").arg(i)))
                std::abort();
        }
        if (!CommitNotebook(*Table))
            std::abort();
    }
    std::unique_ptr<TODFFile> Table;
};

// Holds the same words and dates as TNotebook of the same size. It owns the connection and the
// prepared query, which stays ready between iterations so that preparing it is not timed.
struct TDatabase {
    explicit TDatabase(int n)
    {
        const std::string path = Folder().filePath(QStringLiteral("words-%1.db").arg(n)).toStdString();
        if (sqlite3_open_v2(path.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            std::abort();
        // Allows up to 256 MiB of the file to be read through memory mapping.
        Exec("PRAGMA mmap_size=268435456");
        Exec("CREATE TABLE words (date INTEGER, word TEXT, meaning TEXT)");
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(Db, "INSERT INTO words VALUES (?, ?, ?)", -1, &insert, nullptr) != SQLITE_OK)
            std::abort();
        // One transaction around all the inserts; otherwise each would commit on its own, making
        // the setup very slow.
        Exec("BEGIN");
        for (int i = 0; i < n; ++i) {
            const QDate d = DayOf(i, n);
            const QByteArray word = QStringLiteral("word%1").arg(i).toUtf8();
            const QByteArray meaning = QStringLiteral("nghĩa %1").arg(i).toUtf8();
            // Packs the date into one integer whose order is the date order, as month and day each
            // fit in 8 bits: 2025-01-02 becomes 132,710,400 + 256 + 2 = 132,710,658.
            sqlite3_bind_int(insert, 1, (d.year() << 16) + (d.month() << 8) + d.day());
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since the byte arrays die at the end
            // of each pass while the statement keeps its bindings.
            sqlite3_bind_text(insert, 2, word.constData(), int(word.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, meaning.constData(), int(meaning.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE)
                std::abort();
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(insert);
        }
        Exec("COMMIT");
        sqlite3_finalize(insert);
        // Built after the rows are in, which costs less than updating it on each insert. The query
        // needs only the date, so the index alone can answer it, already in group order.
        Exec("CREATE INDEX words_date ON words (date)");
        Exec("ANALYZE");
        // Prepared last, when the table, index and statistics exist for the planner to use.
        if (sqlite3_prepare_v2(Db, "SELECT date, count(*) FROM words GROUP BY date", -1, &Query, nullptr) != SQLITE_OK)
            std::abort();
    }
    ~TDatabase()
    {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // unfinalized statements.
        sqlite3_finalize(Query);
        sqlite3_close(Db);
    }
    void Exec(const char* sql)
    {
        if (sqlite3_exec(Db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
    }
    sqlite3* Db { nullptr };
    sqlite3_stmt* Query { nullptr };
};

void OursReviewDates(benchmark::State& state, int n)
{
    TNotebook& book = FixtureOfSize<TNotebook>(n);
    for (auto _ : state) {
        const std::vector<TReviewDate> dates = ReviewDates(*book.Table);
        // Checks the result on every pass. With at least 730 words each day has one, giving 730
        // dates; with fewer, each word has a day of its own, giving n.
        if (dates.size() != std::size_t(std::min(n, kDays)))
            std::abort();
        benchmark::DoNotOptimize(dates.data());
    }
}

void SqliteGroupByDate(benchmark::State& state, int n)
{
    TDatabase& db = FixtureOfSize<TDatabase>(n);
    for (auto _ : state) {
        // The explicit transaction is part of the timed work, as are its commit and the row check.
        db.Exec("BEGIN");
        std::size_t rows = 0;
        while (sqlite3_step(db.Query) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(db.Query, 0));
            benchmark::DoNotOptimize(sqlite3_column_int(db.Query, 1));
            ++rows;
        }
        // Rewinds the query so that the next iteration can step it from the first row.
        sqlite3_reset(db.Query);
        db.Exec("COMMIT");
        if (rows != std::size_t(std::min(n, kDays)))
            std::abort();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Registration has to come before the run, and the ratios below look the results up as
    // name/size, so a changed size must be changed there too.
    for (int n : { 10000, 100000 }) {
        RegisterSized("BM_NotebookReviewDates", n, OursReviewDates);
        RegisterSized("BM_SqliteGroupByDate", n, SqliteGroupByDate);
    }
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const char* peer = "SQLite: index on date, GROUP BY, prepared, NOMUTEX, mmap, one read transaction";
    reporter.PrintRatio("BM_NotebookReviewDates/10000", "BM_SqliteGroupByDate/10000", peer);
    reporter.PrintRatio("BM_NotebookReviewDates/100000", "BM_SqliteGroupByDate/100000", "the same at 10x the words");
    // Both sizes return the same 730 dates, so this growth comes from the number of words stored,
    // not from a longer result.
    reporter.PrintRatio("BM_NotebookReviewDates/100000", "BM_NotebookReviewDates/10000", "growth at 10x the words");
    return 0;
}
