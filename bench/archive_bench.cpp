// The packed read-only table beside SQLite on the rows of the table benchmark (a date, a
// 40-character text and a 100-byte memo): opening the packed table and reading the text field of
// every record, against opening the database and a SELECT of that column. Packing the table is
// timed too, on its own.
#include "TableBenchRows.h"

namespace {

using namespace tablebench;

QString PackedPath(int rows) { return Folder().filePath(QStringLiteral("words-%1.oda").arg(rows)); }

double Pack(int rows)
{
    EnsureTable(rows);
    auto t = TODFFile::Create(TablePath(rows), odfReadOnly | odfShareDenyWrite);
    return Timed([&] {
        if (t->State() != 0 || !t->CreateArchive(PackedPath(rows)))
            std::abort();
    });
}

double OdfPackedScan(int rows)
{
    std::int64_t bytes = 0;
    const double seconds = Timed([&] {
        auto t = TODFFile::Create(PackedPath(rows), odfReadOnly);
        bytes = OdfReadEveryWord(*t);
    });
    if (bytes != std::int64_t(rows) * 40)
        std::abort();
    return seconds;
}

double SqliteOpenAndScan(int rows)
{
    EnsureDatabase(rows);
    std::int64_t bytes = 0;
    const double seconds = Timed([&] {
        sqlite3* db = OpenForReading(rows);
        bytes = SqliteReadEveryWord(db);
        EndReading(db);
    });
    if (bytes != std::int64_t(rows) * 40)
        std::abort();
    return seconds;
}

void BM_PackedScan(benchmark::State& state)
{
    Data();
    for (auto _ : state) {
        std::vector<double> packing;
        for (int i = 0; i < Reps(); ++i)
            packing.push_back(Pack(Rows()));
        Pack(TenthRows());
        TFigure f { "open packed, read every text", {}, {}, true, 2, "open, SELECT word" };
        f.Full = Interleaved([] { return OdfPackedScan(Rows()); }, [] { return SqliteOpenAndScan(Rows()); });
        f.Tenth = Interleaved([] { return OdfPackedScan(TenthRows()); }, [] { return SqliteOpenAndScan(TenthRows()); });
        Report(state, f);
        char line[160];
        std::snprintf(line, sizeof line, "%-30s ours %.3f s (no peer)", "pack the table", Median(packing));
        Notes().push_back(line);
    }
}

const TSummaryAtExit Summary;

} // namespace

BENCHMARK(BM_PackedScan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
