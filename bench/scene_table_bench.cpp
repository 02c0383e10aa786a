// A scene data table of 1,000 rows by 6 columns read from its text and written back, beside
// splitting the same text into lines and cells with QString::split and joining it again (the
// floor); and both at 10,000 rows, for the growth.
#include "scene/model/DataTable.h"
#include "BenchSupport.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// The returned reference stays good when another size is added later, since a std::map does not
// move its elements.
const QString& tableText(int rows)
{
    static std::map<int, QString> made;
    QString& text = made[rows];
    // An empty string marks a size not built yet; a built text holds at least the heading line, so
    // the two cannot be confused.
    if (!text.isEmpty())
        return text;
    text = QStringLiteral("\\1=0:Score\\2=1:Word\\3=0:Tries\\4=1:Meaning\\5=0:Level\\6=1:Note\r\n");
    // Each arg() fills the lowest-numbered marker left, in all its places, so the row number goes
    // into both the word and its meaning. Row 100 gets 100 % 97 = 3, giving 3.50, then word100,
    // 100 % 5 = 0 and 100 % 3 = 1.
    for (int r = 0; r < rows; ++r)
        text += QStringLiteral("\\1=%1.50\\2=word%2\\3=%3\\4=nghĩa của từ %2\\5=%4\\6=a note\x01^back "
                               "slash\r\n")
                    .arg(r % 97)
                    .arg(r)
                    .arg(r % 5)
                    .arg(r % 3);
    return text;
}

void dataTable(benchmark::State& state, int rows)
{
    // The text is made before the loop, and the one table is refilled on each turn.
    const QString& text = tableText(rows);
    TDGObjDataTable table;
    for (auto _ : state) {
        table.SetTable(text);
        const QString back = table.Text();
        benchmark::DoNotOptimize(back.constData());
    }
    state.counters["rows"] = table.RowCount();
}

void BM_DataTable(benchmark::State& state) { dataTable(state, 1000); }
BENCHMARK(BM_DataTable)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_DataTable10x(benchmark::State& state) { dataTable(state, 10000); }
BENCHMARK(BM_DataTable10x)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void splitJoin(benchmark::State& state, int rows)
{
    const QString& text = tableText(rows);
    for (auto _ : state) {
        // The text ends with a line break, so the split gives an empty last string: 1,000 rows
        // make 1,002 pieces with the heading. Each line starts with a backslash, so its six cells
        // split into seven pieces, the first one empty, and the join gives the line back
        // unchanged.
        QStringList lines = text.split(QStringLiteral("\r\n"));
        for (QString& line : lines)
            line = line.split(u'\\').join(u'\\');
        // The lines are joined with one character where the text had two, so the result is shorter
        // than the input by one character for each break.
        const QString back = lines.join(QChar(27));
        benchmark::DoNotOptimize(back.constData());
    }
}
void BM_SplitJoin(benchmark::State& state) { splitJoin(state, 1000); }
BENCHMARK(BM_SplitJoin)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_SplitJoin10x(benchmark::State& state) { splitJoin(state, 10000); }
BENCHMARK(BM_SplitJoin10x)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: QString::split into lines and cells and join back, 1,000 rows\n");
    reporter.PrintRatio("BM_DataTable", "BM_SplitJoin", "goal <= 2");
    reporter.PrintRatio("BM_DataTable10x", "BM_DataTable", "growth at 10x rows, 10 is linear");
    reporter.PrintRatio("BM_SplitJoin10x", "BM_SplitJoin", "the floor's growth at 10x rows");
    reporter.PrintRatio("BM_DataTable10x", "BM_SplitJoin10x", "at 10x rows");
    benchmark::Shutdown();
    return 0;
}
