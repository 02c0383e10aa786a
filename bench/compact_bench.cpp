// Compaction beside SQLite's VACUUM: the rows of the table benchmarks with every tenth of them
// deleted, then our Compact against VACUUM after the same rows were deleted. Only the compaction
// and the VACUUM are timed; each side works on a fresh copy of the shared table and database.
// The two do different work with the memos: VACUUM rewrites every row with its memo into a new
// file, while Compact rewrites only the records and frees the deleted records' memo chains in place.
// The peak memory of each (getrusage's ru_maxrss) is measured in a process of its own, started
// while this program is still small, beside the record area it must stay within.
#include "TableBenchRows.h"

#include <QFile>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace tablebench;

QString Copied(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        std::abort();
    return to;
}

// A copy of the table with every tenth record deleted, opened for writing.
std::unique_ptr<TODFFile> TableToCompact(int rows)
{
    const QString file = Copied(TablePath(rows), Folder().filePath("compact.odf"));
    Copied(MemoPath(rows), Folder().filePath("compact.odm"));
    auto t = TODFFile::Create(file, odfReadWrite | odfShareExclusive);
    for (std::uint32_t n = 10; n <= t->FullReccount(); n += 10) {
        t->Go(n);
        t->setDeleted(true);
    }
    if (!t->Flush())
        std::abort();
    return t;
}

sqlite3* DatabaseToVacuum(int rows)
{
    const QString file = Copied(QString::fromStdString(DatabasePath(rows)), Folder().filePath("vacuum.db"));
    sqlite3* db = OpenDatabase(file.toStdString());
    Exec(db, "DELETE FROM words WHERE rowid % 10 = 0");
    return db;
}

double OdfCompact(int rows)
{
    EnsureTable(rows);
    auto t = TableToCompact(rows);
    const double seconds = Timed([&] {
        if (t->Compact() != 0)
            std::abort();
    });
    if (t->FullReccount() != std::uint32_t(rows - rows / 10))
        std::abort();
    return seconds;
}

double SqliteVacuum(int rows)
{
    EnsureDatabase(rows);
    sqlite3* db = DatabaseToVacuum(rows);
    const double seconds = Timed([&] { Exec(db, "VACUUM"); });
    sqlite3_close(db);
    return seconds;
}

// ---- Peak memory, in helper processes

// A helper started with COMPACT_BENCH_HELPER does one job on its parent's files and ends.
const bool HelperRan = [] {
    const char* job = std::getenv("COMPACT_BENCH_HELPER");
    if (!job)
        return false;
    const std::string what = job;
    if (what == "make") {
        Data();
        OdfAppend(Rows());
        SqliteInsert(Rows());
    } else if (what == "compact") {
        auto t = TableToCompact(Rows());
        if (t->Compact() != 0)
            std::abort();
    } else if (what == "vacuum") {
        sqlite3* db = DatabaseToVacuum(Rows());
        Exec(db, "VACUUM");
        sqlite3_close(db);
    } else if (what == "open") {
        auto t = TableToCompact(Rows());
    }
    std::fflush(stdout);
    _exit(0);
}();

// Runs this program as a helper for job; its peak resident memory in MB.
double HelperPeak(const char* job)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string("COMPACT_BENCH_HELPER=") + job);
    env.push_back("TABLE_BENCH_FOLDER=" + Folder().path().toStdString());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = { self, nullptr };
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0)
        std::abort();
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return double(usage.ru_maxrss) / 1024.0;
}

// Runs first, while this program holds no rows: a helper inherits its parent's peak at start.
void BM_PeakMemory(benchmark::State& state)
{
    for (auto _ : state) {
        HelperPeak("make");
        TableMade()[Rows()] = DatabaseMade()[Rows()] = true;
        const double opened = HelperPeak("open");
        const double compact = HelperPeak("compact");
        const double vacuum = HelperPeak("vacuum");
        auto t = TODFFile::Create(TablePath(Rows()), odfReadOnly);
        const double records = double(t->FullReccount()) * t->Header().hdfRecSize / (1024.0 * 1024.0);
        const double goal = records + 64;
        char line[400];
        std::snprintf(line, sizeof line,
            "peak memory (ru_maxrss)        Compact %.0f MB, goal at most the record area %.0f MB + 64 MB = %.0f MB: %s; "
            "VACUUM %.0f MB; the same process opening the table and deleting, without compacting: %.0f MB",
            compact, records, goal, compact <= goal ? "met" : "NOT MET", vacuum, opened);
        Notes().push_back(line);
        state.SetIterationTime(1);
        state.counters["compact_MB"] = compact;
        state.counters["vacuum_MB"] = vacuum;
    }
}

void BM_Compact(benchmark::State& state)
{
    Data();
    for (auto _ : state) {
        TFigure f { "compaction", {}, {}, true, 1, "VACUUM after DELETE" };
        f.Full = Interleaved([] { return OdfCompact(Rows()); }, [] { return SqliteVacuum(Rows()); });
        f.Tenth = Interleaved([] { return OdfCompact(TenthRows()); }, [] { return SqliteVacuum(TenthRows()); });
        Report(state, f);
    }
    Notes().push_back("VACUUM rewrites every row with its memo into a new file; Compact rewrites the records "
                      "and frees the deleted records' memo chains in place in the memo file.");
}

const TSummaryAtExit Summary;

} // namespace

BENCHMARK(BM_PeakMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compact)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
