// Building a 100-question exam from a library of 10,000 records (the draw over every record's
// count, the memo reads of the records drawn, the content given to the question list), and ten
// times the records, beside the floor: reading the same records' content memos in table order.
// Then one animation frame of the game with six answers in flight, drawn at scale 2 (goal 4 ms).
// The game's pictures come from the GUI pack of KY_BENCH_PROGRAM's Data folder (by default the
// bench's own folder), when there is one. Both sides open the library as the runs do, with a
// shared lock, so the table reads ahead.
#include "modules/exams/QAContent.h"
#include "modules/exams/QAFunnyFrm.h"
#include "modules/exams/QALibrary.h"
#include "modules/exams/QARunBuild.h"

#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "controls/DFCheckbox.h"
#include "exercises/QAExercise.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "shell/DataObj.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRecords = 10000;
constexpr int kWanted = 100;

QString Question(int n)
{
    return QStringLiteral("Question %1: choose the word that best completes ~Bthe sentence~b.\\%2\\\r\ngo\r\ngoes\r\nis "
                          "going\r\nwent\\")
        .arg(n)
        .arg(1 + n % 4);
}

// A user library of single questions with a group of three every tenth record.
struct TLibraryFile {
    explicit TLibraryFile(int records)
    {
        Path = Dir.filePath(QStringLiteral("lib.odf"));
        {
            const auto t = CreateQALibrary(Path);
            for (int i = 0; i < records; ++i)
                t->AppendBlank();
            t->Flush();
        }
        TODFObj table;
        table.SetOpenMode(omReadWrite);
        table.SetFilename(Path);
        table.SetActive(true);
        for (int i = 1; i <= records; ++i) {
            QString text = Question(i);
            if (i % 10 == 0)
                text += QStringLiteral("\r\n") + Question(i + 1) + QStringLiteral("\r\n") + Question(i + 2);
            WriteQAContentText(&table, i, text);
        }
    }
    QTemporaryDir Dir;
    QString Path;
};

TLibraryFile& Library(int records)
{
    static std::map<int, std::unique_ptr<TLibraryFile>> made;
    auto& slot = made[records];
    if (!slot)
        slot = std::make_unique<TLibraryFile>(records);
    return *slot;
}

void Build(benchmark::State& state, int records)
{
    TLibraryFile& lib = Library(records);
    TQAExerciseControl list;
    list.resize(700, 500);
    std::uint32_t seed = 1;
    for (auto _ : state) {
        TODFObj table;
        table.SetShareMode(osDenyWrite);
        table.SetFilename(lib.Path);
        table.SetActive(true);
        std::mt19937 rng(seed++);
        const TQABuiltExam exam = BuildLibraryExam(table, kWanted, EQADrawStyle::Normal, rng);
        list.SetDataText(exam.Content);
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["records"] = records;
}

// The same kind of draw's records, read in table order.
void Floor(benchmark::State& state, int records)
{
    TLibraryFile& lib = Library(records);
    std::uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> counts(std::size_t(records), 1);
        for (int i = 10; i <= records; i += 10)
            counts[std::size_t(i) - 1] = 3;
        std::mt19937 rng(seed++);
        std::vector<int> drawn = DrawQARecords(counts, kWanted, EQADrawStyle::Normal, rng).Records;
        std::sort(drawn.begin(), drawn.end());
        state.ResumeTiming();
        TODFObj table;
        table.SetShareMode(osDenyWrite);
        table.SetFilename(lib.Path);
        table.SetActive(true);
        qsizetype chars = 0;
        for (const int num : drawn)
            chars += ReadMemoUnicodeText(&table, num, QAFieldContent).size();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["records"] = records;
}

void BM_BuildExam(benchmark::State& state) { Build(state, kRecords); }
void BM_MemoFloor(benchmark::State& state) { Floor(state, kRecords); }
void BM_BuildExam10x(benchmark::State& state) { Build(state, 10 * kRecords); }
void BM_MemoFloor10x(benchmark::State& state) { Floor(state, 10 * kRecords); }

std::unique_ptr<TKyDataObj> gData;

// One step of six answers flying up, and what the window repaints for it at scale 2: the region
// the boxes left and the one they took, everything under it drawn again.
void BM_FlyingFrame(benchmark::State& state)
{
    TKyQAFunnyFrm frame;
    frame.resize(1024, 700);
    TQAItemList items;
    auto item = std::make_unique<TQADesignItem>();
    item->FContent = QStringLiteral("Which of these words are ~Bnouns~b in the sentence \"The children played in the "
                                    "park after school\"?\\3\\\r\nplayed\r\nafter\r\nchildren\r\nin\r\nthe\r\nschool\\");
    item->FQACount = 1;
    items.push_back(std::move(item));
    TQAFileHeader header;
    header.Title = QStringLiteral("Bench");
    const QString file = QDir::temp().filePath(QStringLiteral("ky-bench-flying.qaf"));
    SaveExamFile(items, header, file);
    TQAOptions o;
    o.style = 3;
    o.QAFilename = file;
    frame.CreateFromOptions(o);
    QFile::remove(file);
    QImage image(frame.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    int step = 0;
    for (auto _ : state) {
        QRegion dirty;
        for (int i = 0; i < QAFunnyAnswerBoxes; ++i) {
            TDFCheckbox* box = frame.AnswerLabels[std::size_t(i)];
            const QRect before(box->mapTo(&frame, QPoint(0, 0)), box->size());
            box->move(box->x(), 700 - (step * 7 + i * 30) % 600);
            dirty += before;
            dirty += QRect(box->mapTo(&frame, QPoint(0, 0)), box->size());
        }
        ++step;
        QPainter p(&image);
        frame.render(&p, dirty.boundingRect().topLeft(), dirty, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    state.counters["answers"] = frame.AnswerCount();
    state.counters["pictures"] = gData ? 1 : 0;
}

BENCHMARK(BM_BuildExam)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildExam10x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoFloor10x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlyingFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("exam_run_bench");
    const QString program = qEnvironmentVariableIsSet("KY_BENCH_PROGRAM")
        ? qEnvironmentVariable("KY_BENCH_PROGRAM")
        : QCoreApplication::applicationDirPath() + u'/';
    if (QFile::exists(program + QStringLiteral("/Data/KyGUI.rsf")))
        gData = std::make_unique<TKyDataObj>(nullptr, program + u'/');
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nfloor: the drawn records' content memos read in table order, nothing built\n");
    reporter.PrintRatio("BM_BuildExam", "BM_MemoFloor", "10,000 records, 100 questions; goal: within 1.5x");
    reporter.PrintRatio("BM_BuildExam10x", "BM_MemoFloor10x", "100,000 records");
    reporter.PrintRatio("BM_BuildExam10x", "BM_BuildExam", "growth at 10x the records");
    reporter.PrintRatio("BM_MemoFloor10x", "BM_MemoFloor", "the floor's growth");
    std::printf("flying frame: goal within 4 ms at scale 2 (%s)\n", gData ? "with the GUI pack's pictures" : "no GUI pack found");
    gData.reset();
    benchmark::Shutdown();
    return 0;
}
