// Compaction beside SQLite's VACUUM: the rows of the table benchmarks with every tenth of them
// deleted, then our Compact (which also frees the deleted rows' memos in the memo file) against
// VACUUM after the same rows were deleted. Only the compaction and the VACUUM are timed. Each
// side works on its own copy of the shared table and database. TABLE_BENCH_ROWS sets the row
// count (1,000,000 by default).
#include "TableBenchRows.h"

#include <QFile>

namespace {

using namespace tablebench;

QString Copied(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        std::abort();
    return to;
}

void BM_SqliteVacuum(benchmark::State& state)
{
    EnsureDatabase();
    for (auto _ : state) {
        const QString file = Copied(QString::fromStdString(DatabasePath()), Folder().filePath("vacuum.db"));
        sqlite3* db = nullptr;
        if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
            std::abort();
        Exec(db, "PRAGMA synchronous=OFF");
        Exec(db, "DELETE FROM words WHERE rowid % 10 = 0");
        Record(state, "sqlite_vacuum", Timed([&] { Exec(db, "VACUUM"); }));
        sqlite3_close(db);
    }
}

void BM_OdfCompact(benchmark::State& state)
{
    EnsureTable();
    for (auto _ : state) {
        const QString file = Copied(TablePath(), Folder().filePath("compact.odf"));
        Copied(Folder().filePath("words.odm"), Folder().filePath("compact.odm"));
        auto t = TODFFile::Create(file, odfReadWrite);
        for (std::uint32_t n = 10; n <= t->FullReccount(); n += 10) {
            t->Go(n);
            t->setDeleted(true);
        }
        if (!t->Flush())
            std::abort();
        Record(state, "odf_compact", Timed([&] {
            if (t->Compact() != 0)
                std::abort();
        }), "sqlite_vacuum");
        if (t->FullReccount() != std::uint32_t(Rows() - Rows() / 10))
            std::abort();
    }
}

const TSummaryAtExit Summary([] {
    std::printf("\n%d rows, every tenth deleted\n", Rows());
    RatioLine("compaction (SQLite: VACUUM)", "odf_compact", "sqlite_vacuum", 1);
});

} // namespace

BENCHMARK(BM_SqliteVacuum)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdfCompact)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
