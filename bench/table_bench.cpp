// The table file beside SQLite on the same rows (a date, a 40-character text and a 100-byte memo):
// appending them with their memos (SQLite: inserts in one transaction), a full scan reading the
// text field (SQLite: SELECT of that column) and building an index on it (SQLite: CREATE INDEX).
// Each figure of ours is also given as its speed relative to SQLite's (above 1: faster). Neither
// side syncs to disk (SQLite runs with synchronous OFF). TABLE_BENCH_ROWS sets the row count
// (1,000,000 by default).
#include "foundation/ODFFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

int Rows()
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

const std::vector<TRow>& Data()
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

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString TablePath() { return Folder().filePath("words.odf"); }
std::string DatabasePath() { return Folder().filePath("words.db").toStdString(); }

// Seconds of each figure, by name, for the ratios.
std::map<std::string, double>& Seconds()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

template <typename F>
double Timed(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Record(benchmark::State& state, const std::string& name, double seconds, const std::string& peer = {})
{
    Seconds()[name] = seconds;
    state.SetIterationTime(seconds);
    state.counters["rows"] = Rows();
    if (!peer.empty() && Seconds().count(peer))
        state.counters["x_sqlite"] = Seconds()[peer] / seconds;
}

void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error ? error : "?");
        sqlite3_free(error);
        std::abort();
    }
}

sqlite3* OpenDatabase()
{
    sqlite3* db = nullptr;
    if (sqlite3_open(DatabasePath().c_str(), &db) != SQLITE_OK)
        std::abort();
    Exec(db, "PRAGMA synchronous=OFF");
    return db;
}

void SqliteInsert()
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
}

void OdfAppend()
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
}

void EnsureDatabase()
{
    if (!Seconds().count("sqlite_insert"))
        SqliteInsert();
}

void EnsureTable()
{
    if (!Seconds().count("odf_append"))
        OdfAppend();
}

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
        Record(state, "sqlite_scan", Timed([&] {
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db, "SELECT word FROM words", -1, &select, nullptr);
            while (sqlite3_step(select) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
                bytes += sqlite3_column_bytes(select, 0);
            }
            sqlite3_finalize(select);
        }));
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
struct TSummary {
    // Made first, so that they outlive this.
    TSummary()
    {
        Seconds();
        Rows();
    }
    ~TSummary()
    {
        const auto line = [](const char* what, const char* ours, const char* peer, double goal) {
            auto& s = Seconds();
            if (!s.count(ours) || !s.count(peer))
                return;
            const double ratio = s[peer] / s[ours];
            std::printf("%-28s ours %.3f s, SQLite %.3f s: %.2fx SQLite's speed (goal %.0fx) %s\n", what, s[ours],
                s[peer], ratio, goal, ratio >= goal ? "met" : "NOT MET");
        };
        std::printf("\n%d rows\n", Rows());
        line("append rows with memos", "odf_append", "sqlite_insert", 1);
        line("scan reading the text", "odf_scan", "sqlite_scan", 2);
        line("index on the text", "odf_index", "sqlite_index", 1);
    }
} Summary;

} // namespace

BENCHMARK(BM_SqliteInsert)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdfAppend)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteScan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdfScan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteCreateIndex)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdfIndexOn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
