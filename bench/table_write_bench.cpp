// The table's writers that must not slow down as the table grows, each beside its own baseline:
// InsertBlank in the middle of a table with an attached index (the entries shift in one pass)
// against the same inserts without an index, at 10,000 and 100,000 records; and 1,000 appends
// with 100-byte memos after one memo was rewritten 5 bytes shorter (free room in the memo file)
// against the same appends on a memo file without free room, at 20,000 and 80,000 memos. Each
// figure is the median of TABLE_BENCH_REPS repetitions (5), the two sides in turn.
#include "TableBenchRows.h"

#include <QFile>

namespace {

using namespace tablebench;

constexpr int Inserts = 100;
constexpr int Appends = 1000;

QString WritePath() { return Folder().filePath("write.odf"); }

// A new table of `records` rows with 100-byte memos, indexed on its text when asked.
std::unique_ptr<TODFFile> MakeTable(int records)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftDate, u"Date", 0, 0);
    s->Add(ftString, u"Word", 40, 0);
    s->Add(ftMemo, u"Meaning", 0, 0);
    s->UpdatePosition();
    auto t = TODFFile::CreateNew(WritePath(), std::move(s));
    std::mt19937 rng(3);
    QByteArray word(40, 'a'), memo(100, 'm');
    for (int i = 0; i < records; ++i) {
        for (char& c : word)
            c = char('a' + rng() % 26);
        if (!t->AppendBlank())
            std::abort();
        t->SetFs(u"Word", word);
        if (t->SaveToMemo(u"Meaning", memo, msData) != 0)
            std::abort();
    }
    if (!t->Flush())
        std::abort();
    return t;
}

// Seconds per insert, the inserts spread evenly over the table's positions (through the index,
// when there is one, the records moved are as many on average).
double Insert(int records, bool indexed)
{
    auto t = MakeTable(records);
    if (indexed && t->IndexOn(u"Word", Folder().filePath("write.idx"), 0) != 0)
        std::abort();
    const double seconds = Timed([&] {
        for (int i = 0; i < Inserts; ++i) {
            t->Go(std::uint32_t((2 * i + 1) * std::int64_t(t->Reccount()) / (2 * Inserts)));
            if (!t->InsertBlank())
                std::abort();
        }
    });
    return seconds / Inserts;
}

// Seconds for the appends, after one memo was shortened when asked.
double Appends1000(int memos, bool shortened)
{
    auto t = MakeTable(memos);
    if (shortened) {
        t->Go(1);
        if (t->SaveToMemo(u"Meaning", QByteArray(95, 's'), msData) != 0 || !t->Flush())
            std::abort();
    }
    const QByteArray memo(100, 'n');
    return Timed([&] {
        for (int i = 0; i < Appends; ++i) {
            if (!t->AppendBlank() || t->SaveToMemo(u"Meaning", memo, msData) != 0)
                std::abort();
        }
        if (!t->Flush())
            std::abort();
    });
}

struct TWriteFigures {
    TPair InsertSmall, InsertLarge, AppendSmall, AppendLarge;
};

TWriteFigures& WriteFigures()
{
    static TWriteFigures figures;
    return figures;
}

void BM_InsertBlank(benchmark::State& state)
{
    for (auto _ : state) {
        WriteFigures().InsertSmall = Interleaved([] { return Insert(10000, true); }, [] { return Insert(10000, false); });
        WriteFigures().InsertLarge = Interleaved([] { return Insert(100000, true); }, [] { return Insert(100000, false); });
        state.SetIterationTime(WriteFigures().InsertLarge.Ours);
    }
}

void BM_AppendAfterShortenedMemo(benchmark::State& state)
{
    for (auto _ : state) {
        WriteFigures().AppendSmall = Interleaved([] { return Appends1000(20000, true); }, [] { return Appends1000(20000, false); });
        WriteFigures().AppendLarge = Interleaved([] { return Appends1000(80000, true); }, [] { return Appends1000(80000, false); });
        state.SetIterationTime(WriteFigures().AppendLarge.Ours);
    }
}

// Made after the figures, so that they outlive it.
struct TPrint {
    TPrint() { WriteFigures(); }
    ~TPrint()
    {
        const TWriteFigures& f = WriteFigures();
        std::printf("\nmedians of %d repetitions, the two sides in turn\n", Reps());
        const auto ms = [](double s) { return s * 1000; };
        if (f.InsertLarge.Ours > 0) {
            for (const auto& [n, p] : { std::pair(10000, f.InsertSmall), std::pair(100000, f.InsertLarge) }) {
                const double ratio = p.Ours / p.Peer;
                std::printf("InsertBlank at %6d records   with index %.3f ms [%.3f-%.3f], without %.3f ms [%.3f-%.3f] a "
                            "record: %.2fx (goal at most 1.5x) %s\n",
                    n, ms(p.Ours), ms(p.OursMin), ms(p.OursMax), ms(p.Peer), ms(p.PeerMin), ms(p.PeerMax), ratio,
                    ratio <= 1.5 ? "met" : "NOT MET");
            }
            const double growth = f.InsertLarge.Ours / f.InsertSmall.Ours;
            std::printf("%-30s 10x the records costs an insert with index %.1fx (goal at most 12x) %s, without %.1fx\n",
                "", growth, growth <= 12 ? "met" : "NOT MET", f.InsertLarge.Peer / f.InsertSmall.Peer);
        }
        if (f.AppendLarge.Ours > 0) {
            for (const auto& [n, p] : { std::pair(20000, f.AppendSmall), std::pair(80000, f.AppendLarge) }) {
                const double ratio = p.Ours / p.Peer;
                std::printf("1,000 appends at %5d memos     after a shortened memo %.1f ms [%.1f-%.1f], fresh %.1f ms "
                            "[%.1f-%.1f]: %.2fx (goal at most 1.5x) %s\n",
                    n, ms(p.Ours), ms(p.OursMin), ms(p.OursMax), ms(p.Peer), ms(p.PeerMin), ms(p.PeerMax), ratio,
                    ratio <= 1.5 ? "met" : "NOT MET");
            }
        }
    }
};
const TPrint Print;

} // namespace

BENCHMARK(BM_InsertBlank)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendAfterShortenedMemo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
