// The packed read-only table beside SQLite on the rows of the table benchmark (a date, a
// 40-character text and a 100-byte memo): opening the packed table and reading the text field of
// every record, against opening the database and a SELECT of that column. Packing the table is
// timed too, on its own. TABLE_BENCH_ROWS sets the row count (1,000,000 by default).
#include "TableBenchRows.h"

namespace {

using namespace tablebench;

QString PackedPath() { return Folder().filePath("words.oda"); }

bool& PackedMade()
{
    static bool made = false;
    return made;
}

void Pack()
{
    auto t = TODFFile::Create(TablePath(), odfReadOnly);
    if (t->State() != 0 || !t->CreateArchive(PackedPath()))
        std::abort();
    PackedMade() = true;
}

void BM_OdfCreateArchive(benchmark::State& state)
{
    EnsureTable();
    for (auto _ : state)
        Record(state, "odf_pack", Timed(Pack));
}

void BM_SqliteSelectWord(benchmark::State& state)
{
    EnsureDatabase();
    for (auto _ : state) {
        std::int64_t bytes = 0;
        Record(state, "sqlite_select", Timed([&] {
            sqlite3* db = OpenDatabase();
            bytes = SqliteReadEveryWord(db);
            sqlite3_close(db);
        }));
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_OdfPackedScan(benchmark::State& state)
{
    EnsureTable();
    if (!PackedMade())
        Pack();
    for (auto _ : state) {
        std::int64_t bytes = 0;
        Record(state, "odf_packed_scan", Timed([&] {
            auto t = TODFFile::Create(PackedPath(), odfReadOnly);
            // The field is looked up once, as SQLite's statement resolves its column once.
            const TStructItem* word = t->GetStructOfName(u"Word");
            const std::uint32_t count = t->Reccount();
            for (std::uint32_t n = 1; n <= count; ++n) {
                t->Go(n);
                bytes += word->fs().size();
            }
        }), "sqlite_select");
        if (bytes != std::int64_t(Rows()) * 40)
            std::abort();
    }
}

const TSummaryAtExit Summary([] {
    std::printf("\n%d rows\n", Rows());
    if (Seconds().count("odf_pack"))
        std::printf("%-34s ours %.3f s\n", "pack the table", Seconds()["odf_pack"]);
    RatioLine("open packed, read every text", "odf_packed_scan", "sqlite_select", 2);
});

} // namespace

BENCHMARK(BM_OdfCreateArchive)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteSelectWord)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdfPackedScan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
