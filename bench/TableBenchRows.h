#pragma once
// The rows of the table benchmarks and what every table benchmark shares: the same 1,000,000 rows
// (a date, a 40-character text and a 100-byte memo) as our table and as a SQLite database in one
// temporary folder, a timer, and the figures by name for side-by-side ratios. TABLE_BENCH_ROWS
// sets the row count. Included by one benchmark program each, so it holds inline definitions.
#include "foundation/ODFFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tablebench {

inline int Rows()
{
    static const int rows = [] {
        const char* env = std::getenv("TABLE_BENCH_ROWS");
        const int n = env ? std::atoi(env) : 0;
        return n > 0 ? n : 1000000;
    }();
    return rows;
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

inline QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString TablePath() { return Folder().filePath("words.odf"); }
inline std::string DatabasePath() { return Folder().filePath("words.db").toStdString(); }

// Seconds of each figure, by name, for the ratios.
inline std::map<std::string, double>& Seconds()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

template <typename F>
inline double Timed(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void Record(benchmark::State& state, const std::string& name, double seconds, const std::string& peer = {})
{
    Seconds()[name] = seconds;
    state.SetIterationTime(seconds);
    state.counters["rows"] = Rows();
    if (!peer.empty() && Seconds().count(peer))
        state.counters["x_sqlite"] = Seconds()[peer] / seconds;
}

inline void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error ? error : "?");
        sqlite3_free(error);
        std::abort();
    }
}

inline sqlite3* OpenDatabase()
{
    sqlite3* db = nullptr;
    if (sqlite3_open(DatabasePath().c_str(), &db) != SQLITE_OK)
        std::abort();
    Exec(db, "PRAGMA synchronous=OFF");
    return db;
}

// Made once per program: by the insert and append benchmarks when they run, else on first need.
inline bool& DatabaseMade()
{
    static bool made = false;
    return made;
}

inline bool& TableMade()
{
    static bool made = false;
    return made;
}

inline void SqliteInsert()
{
    std::remove(DatabasePath().c_str());
    sqlite3* db = OpenDatabase();
    Exec(db, "CREATE TABLE words(date INTEGER, word TEXT, meaning BLOB)");
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO words VALUES(?, ?, ?)", -1, &insert, nullptr);
    for (const TRow& r : Data()) {
        sqlite3_bind_int(insert, 1, r.Date.ToInt());
        sqlite3_bind_text(insert, 2, r.Word.data(), int(r.Word.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert, 3, r.Memo.constData(), int(r.Memo.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    DatabaseMade() = true;
}

inline void OdfAppend()
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftDate, u"Date", 0, 0);
    s->Add(ftString, u"Word", 40, 0);
    s->Add(ftMemo, u"Meaning", 0, 0);
    s->UpdatePosition();
    auto t = TODFFile::CreateNew(TablePath(), std::move(s));
    for (const TRow& r : Data()) {
        if (!t->AppendBlank())
            std::abort();
        t->SetFd(u"Date", r.Date);
        t->SetFs(u"Word", QByteArrayView(r.Word.data(), qsizetype(r.Word.size())));
        if (t->SaveToMemo(u"Meaning", r.Memo, msData) != 0)
            std::abort();
    }
    if (!t->Flush())
        std::abort();
    TableMade() = true;
}

inline void EnsureDatabase()
{
    if (!DatabaseMade())
        SqliteInsert();
}

inline void EnsureTable()
{
    if (!TableMade())
        OdfAppend();
}

// Every word of the database, read with one statement: the bytes of text read.
inline std::int64_t SqliteReadEveryWord(sqlite3* db)
{
    std::int64_t bytes = 0;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT word FROM words", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
        bytes += sqlite3_column_bytes(select, 0);
    }
    sqlite3_finalize(select);
    return bytes;
}

// The summary a program prints at exit, after the table of figures. It is made after the figures
// and the row count, so they outlive it.
class TSummaryAtExit {
public:
    explicit TSummaryAtExit(void (*print)())
        : FPrint(print)
    {
        Seconds();
        Rows();
    }
    ~TSummaryAtExit() { FPrint(); }
    TSummaryAtExit(const TSummaryAtExit&) = delete;
    TSummaryAtExit& operator=(const TSummaryAtExit&) = delete;

private:
    void (*FPrint)();
};

// One line of the summary: ours beside the peer as "N.NNx the peer's speed" against a goal.
inline void RatioLine(const char* what, const char* ours, const char* peer, double goal, const char* peerName = "SQLite")
{
    auto& s = Seconds();
    if (!s.count(ours) || !s.count(peer))
        return;
    const double ratio = s[peer] / s[ours];
    std::printf("%-34s ours %.3f s, %s %.3f s: %.2fx %s's speed (goal %.2gx) %s\n", what, s[ours], peerName,
        s[peer], ratio, peerName, goal, ratio >= goal ? "met" : "NOT MET");
}

} // namespace tablebench
