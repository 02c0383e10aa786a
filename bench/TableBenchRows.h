#pragma once
// The rows of the table benchmarks and what every table benchmark shares: the same rows (a date,
// a 40-character text and a 100-byte memo) as our table and as a SQLite database in one temporary
// folder, the SQLite peer at the settings a competent user gives it, the repetitions of ours and
// the peer's work in turn, and the summary lines with ratio, goal and growth. TABLE_BENCH_ROWS
// sets the row count (1,000,000 by default), TABLE_BENCH_REPS the repetitions (5); each figure is
// the median of its repetitions, and the growth lines compare the full table with one a tenth of
// its size. Included by one benchmark program each, so it holds inline definitions.
#include "foundation/ODFFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tablebench {

inline int EnvNumber(const char* name, int fallback)
{
    const char* env = std::getenv(name);
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : fallback;
}

inline int Rows()
{
    static const int rows = EnvNumber("TABLE_BENCH_ROWS", 1000000);
    return rows;
}

// The smaller table of the growth lines.
inline int TenthRows() { return std::max(1, Rows() / 10); }

inline int Reps()
{
    static const int reps = EnvNumber("TABLE_BENCH_REPS", 5);
    return reps;
}

struct TRow {
    TODFDate Date;
    std::string Word;
    QByteArray Memo;
};

inline const std::vector<TRow>& Data()
{
    static const std::vector<TRow> rows = [] {
        std::mt19937 rng(2024);
        const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::vector<TRow> out(static_cast<std::size_t>(Rows()));
        for (TRow& r : out) {
            r.Date = { std::uint16_t(1990 + rng() % 40), std::uint8_t(1 + rng() % 12), std::uint8_t(1 + rng() % 28) };
            r.Word.resize(40);
            for (char& c : r.Word)
                c = letters[rng() % letters.size()];
            r.Memo.resize(100);
            for (char& c : r.Memo)
                c = char(rng());
        }
        return out;
    }();
    return rows;
}

// The files' folder: a temporary one, or TABLE_BENCH_FOLDER (which a program's helper process is
// handed, to work on its parent's files).
inline const QDir& Folder()
{
    static QTemporaryDir temporary;
    static const QDir dir(std::getenv("TABLE_BENCH_FOLDER") ? QString::fromLocal8Bit(std::getenv("TABLE_BENCH_FOLDER"))
                                                             : temporary.path());
    return dir;
}

// Each size has its own table and database.
inline QString TablePath(int rows) { return Folder().filePath(QStringLiteral("words-%1.odf").arg(rows)); }
inline QString MemoPath(int rows) { return Folder().filePath(QStringLiteral("words-%1.odm").arg(rows)); }
inline std::string DatabasePath(int rows)
{
    return Folder().filePath(QStringLiteral("words-%1.db").arg(rows)).toStdString();
}

template <typename F>
inline double Timed(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Ours and the peer's, repeated in turn so that the shared machine's load falls on both alike.
// Each work function times itself (what it sets up stays outside the clock) and gives seconds.
struct TPair {
    double Ours { 0 };
    double Peer { 0 };
    double OursMin { 0 }, OursMax { 0 }, PeerMin { 0 }, PeerMax { 0 };
};

inline TPair Interleaved(const std::function<double()>& ours, const std::function<double()>& peer)
{
    std::vector<double> a, b;
    for (int i = 0; i < Reps(); ++i) {
        a.push_back(ours());
        b.push_back(peer());
    }
    const auto [amin, amax] = std::minmax_element(a.begin(), a.end());
    const auto [bmin, bmax] = std::minmax_element(b.begin(), b.end());
    return { Median(a), Median(b), *amin, *amax, *bmin, *bmax };
}

// ---- The SQLite peer -----------------------------------------------------------------------------

// What the peer runs with in every table benchmark, printed beside its figures. A single-threaded
// user (as our tables are used) opens without the mutex, maps the file, keeps a page cache that
// holds the whole database, does not sync (as we do not) and prepares each statement once.
inline const char* PeerSettings()
{
    return "SQLite " SQLITE_VERSION ": SQLITE_OPEN_NOMUTEX, mmap_size 1 GiB, cache_size 1 GiB, synchronous OFF, "
           "journal_mode MEMORY, prepared statements, inserts in one transaction; reads in one read transaction "
           "(BEGIN before the loop) with locking_mode EXCLUSIVE, as a single reader";
}

inline void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s: %s\n", sql, error ? error : "?");
        sqlite3_free(error);
        std::abort();
    }
}

inline sqlite3* OpenDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        std::abort();
    Exec(db, "PRAGMA mmap_size=1073741824");
    Exec(db, "PRAGMA cache_size=-1048576");
    Exec(db, "PRAGMA synchronous=OFF");
    Exec(db, "PRAGMA journal_mode=MEMORY");
    return db;
}

inline sqlite3* OpenDatabase(int rows) { return OpenDatabase(DatabasePath(rows)); }

// A single reader's database: its lock is taken once and kept, and every read runs in the one
// transaction that BEGIN opens here; EndReading closes both.
inline sqlite3* OpenForReading(int rows)
{
    sqlite3* db = OpenDatabase(rows);
    Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
    Exec(db, "BEGIN");
    return db;
}

inline void EndReading(sqlite3* db)
{
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

inline sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        std::abort();
    return statement;
}

// The first rows of Data() inserted into a new database in one transaction; the seconds taken.
inline double SqliteInsert(int rows)
{
    std::remove(DatabasePath(rows).c_str());
    sqlite3* db = OpenDatabase(rows);
    const double seconds = Timed([&] {
        Exec(db, "CREATE TABLE words(date INTEGER, word TEXT, meaning BLOB)");
        Exec(db, "BEGIN");
        sqlite3_stmt* insert = Prepare(db, "INSERT INTO words VALUES(?, ?, ?)");
        for (int i = 0; i < rows; ++i) {
            const TRow& r = Data()[std::size_t(i)];
            sqlite3_bind_int(insert, 1, r.Date.ToInt());
            sqlite3_bind_text(insert, 2, r.Word.data(), int(r.Word.size()), SQLITE_STATIC);
            sqlite3_bind_blob(insert, 3, r.Memo.constData(), int(r.Memo.size()), SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE)
                std::abort();
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec(db, "COMMIT");
    });
    sqlite3_close(db);
    return seconds;
}

// The same rows appended to a new table with their memos; the seconds taken.
inline double OdfAppend(int rows)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftDate, u"Date", 0, 0);
    s->Add(ftString, u"Word", 40, 0);
    s->Add(ftMemo, u"Meaning", 0, 0);
    s->UpdatePosition();
    // The last repetition's files go before the clock starts, as SQLite's do.
    QFile::remove(TablePath(rows));
    QFile::remove(MemoPath(rows));
    return Timed([&] {
        auto t = TODFFile::CreateNew(TablePath(rows), std::move(s));
        for (int i = 0; i < rows; ++i) {
            const TRow& r = Data()[std::size_t(i)];
            if (!t->AppendBlank())
                std::abort();
            t->SetFd(u"Date", r.Date);
            t->SetFs(u"Word", QByteArrayView(r.Word.data(), qsizetype(r.Word.size())));
            if (t->SaveToMemo(u"Meaning", r.Memo, msData) != 0)
                std::abort();
        }
        if (!t->Flush())
            std::abort();
    });
}

// Made once per size and program: by the append benchmark when it runs, else on first need.
inline std::map<int, bool>& DatabaseMade()
{
    static std::map<int, bool> made;
    return made;
}

inline std::map<int, bool>& TableMade()
{
    static std::map<int, bool> made;
    return made;
}

inline void EnsureDatabase(int rows)
{
    if (!DatabaseMade()[rows])
        SqliteInsert(rows);
    DatabaseMade()[rows] = true;
}

inline void EnsureTable(int rows)
{
    if (!TableMade()[rows])
        OdfAppend(rows);
    TableMade()[rows] = true;
}

// Every word of the database, read with one statement: the bytes of text read.
inline std::int64_t SqliteReadEveryWord(sqlite3* db)
{
    std::int64_t bytes = 0;
    sqlite3_stmt* select = Prepare(db, "SELECT word FROM words");
    while (sqlite3_step(select) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
        bytes += sqlite3_column_bytes(select, 0);
    }
    sqlite3_finalize(select);
    return bytes;
}

// Every word of an open table, its field looked up once (as SQLite's statement resolves its column
// once): the bytes of text read.
inline std::int64_t OdfReadEveryWord(TODFFile& t)
{
    const TStructItem* word = t.GetStructOfName(u"Word");
    std::int64_t bytes = 0;
    const std::uint32_t count = t.Reccount();
    for (std::uint32_t n = 1; n <= count; ++n) {
        t.Go(n);
        bytes += word->fs().size();
    }
    return bytes;
}

// ---- Figures and the summary ----------------------------------------------------------------------

struct TFigure {
    std::string What;
    TPair Full;
    TPair Tenth;      // the same work on the table of a tenth of the rows, when measured
    bool HasTenth { false };
    double Goal { 1 }; // the least speed of ours relative to the peer's
    std::string Peer;  // what the peer does
};

inline std::vector<TFigure>& Figures()
{
    static std::vector<TFigure> figures;
    return figures;
}

// Notes printed after the figures, such as what a peer does that we do not.
inline std::vector<std::string>& Notes()
{
    static std::vector<std::string> notes;
    return notes;
}

// One figure, ours against the peer's, on the full table and on the one of a tenth of its rows.
inline TFigure Measure(const char* what, const char* peer, double goal, double (*ours)(int), double (*theirs)(int))
{
    TFigure f { what, {}, {}, true, goal, peer };
    f.Full = Interleaved([&] { return ours(Rows()); }, [&] { return theirs(Rows()); });
    f.Tenth = Interleaved([&] { return ours(TenthRows()); }, [&] { return theirs(TenthRows()); });
    return f;
}

inline void Report(benchmark::State& state, TFigure figure)
{
    state.SetIterationTime(figure.Full.Ours);
    state.counters["peer_s"] = figure.Full.Peer;
    state.counters["x_peer"] = figure.Full.Peer / figure.Full.Ours;
    Figures().push_back(std::move(figure));
}

inline void PrintFigures()
{
    std::printf("\n%d rows (growth: against %d rows); medians of %d repetitions, ours and the peer in turn\n", Rows(),
        TenthRows(), Reps());
    std::printf("peer: %s\n", PeerSettings());
    for (const TFigure& f : Figures()) {
        const double ratio = f.Full.Peer / f.Full.Ours;
        std::printf("%-30s ours %.3f s [%.3f-%.3f], peer %.3f s [%.3f-%.3f] (%s): %.2fx the peer's speed (goal %.2gx) %s\n",
            f.What.c_str(), f.Full.Ours, f.Full.OursMin, f.Full.OursMax, f.Full.Peer, f.Full.PeerMin, f.Full.PeerMax,
            f.Peer.c_str(), ratio, f.Goal, ratio >= f.Goal ? "met" : "NOT MET");
        if (f.HasTenth)
            std::printf("%-30s 10x the rows costs ours %.1fx, the peer %.1fx\n", "", f.Full.Ours / f.Tenth.Ours,
                f.Full.Peer / f.Tenth.Peer);
    }
    for (const std::string& note : Notes())
        std::printf("%s\n", note.c_str());
}

// The summary a program prints at exit, after the table of figures. It is made after the rows'
// statics, so they outlive it.
class TSummaryAtExit {
public:
    TSummaryAtExit()
    {
        Figures();
        Notes();
        Rows();
        Reps();
    }
    ~TSummaryAtExit() { PrintFigures(); }
    TSummaryAtExit(const TSummaryAtExit&) = delete;
    TSummaryAtExit& operator=(const TSummaryAtExit&) = delete;
};

} // namespace tablebench
