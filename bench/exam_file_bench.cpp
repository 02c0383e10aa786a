// Saving and loading a 2,000-item exam file (items of four questions, one in four with a
// passage), and 20,000 items, beside Qt moving the same bytes as safely: QSaveFile writing them (a
// temporary file flushed to the disk and renamed) with the folder flushed after the rename, as our
// save does, and QFile reading them back. QFile writing in place without either flush is printed
// too, as the floor of the bytes alone.
#include "modules/exams/ExamFile.h"
#include "modules/exams/QAContent.h"

#include "BenchSupport.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Everything here follows from the index, with no random source, so Ours and Peer get equal items
// for equal counts. 2,000 items hold 8,000 questions and 500 passages, 750,000 bytes of passage
// text in all.
TQAItemList Items(int count)
{
    TQAItemList items;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<TQADesignItem>();
        item->FName = QStringLiteral("Rec%1").arg(i);
        std::vector<TQAEntry> entries;
        for (int q = 0; q < 4; ++q)
            entries.push_back({ QStringLiteral("Question %1 of record %2: which word fits the gap?").arg(q).arg(i),
                { QStringLiteral("go"), QStringLiteral("goes"), QStringLiteral("going"), QStringLiteral("gone") }, 2 });
        // The count is kept beside the written content and is set by hand, so it has to change
        // together with the loop bound above.
        item->FContent = WriteQAContent(entries);
        item->FQACount = 4;
        // Items 0, 4, 8 and so on get a passage of one letter repeated 1,500 times; item 28 gets
        // 'c', since 28 % 26 is 2.
        if (i % 4 == 0)
            item->SetPassage(QByteArray(1500, char('a' + i % 26)));
        items.push_back(std::move(item));
    }
    return items;
}

// The items and header are built once, outside the timing. Each round saves over the same path and
// loads into a fresh list, whose release at the end of the round is timed as well.
void Ours(benchmark::State& state, int count)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.qaf"));
    const TQAItemList items = Items(count);
    TQAFileHeader header;
    header.Title = QStringLiteral("Bench");
    header.Request = QByteArray(400, 'r');
    for (auto _ : state) {
        if (!SaveExamFile(items, header, path))
            state.SkipWithError("save failed");
        TQAItemList back;
        TQAFileHeader read;
        if (!LoadExamFile(back, read, path))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(back.size());
    }
    // The size is taken from the file the last round left. It counts once per round although the
    // bytes are both written and read, and Peer counts the same way, so the two rates compare.
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

enum class EWrite { SaveFile, PlainFile };

void Peer(benchmark::State& state, int count, EWrite how)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("peer.qaf"));
    TQAFileHeader header;
    header.Title = QStringLiteral("Bench");
    header.Request = QByteArray(400, 'r');
    // Encoding happens once, before the loop, so the peer's rounds time only the moving of
    // finished bytes, while Ours also pays for encoding and parsing.
    const QByteArray bytes = WriteExamFile(Items(count), header).value();
    for (auto _ : state) {
        if (how == EWrite::SaveFile) {
            QSaveFile out(path);
            // The tests run left to right: after a failed open or a short write, commit is not
            // reached and QSaveFile leaves the file at the path as it was.
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
                state.SkipWithError("save failed");
            // The rename reaches the disk with its folder.
            const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
            ::fsync(folder);
            ::close(folder);
        } else {
            // This block's end destroys the QFile, which closes it and hands its buffered bytes to
            // the system before the read below opens the same path.
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
                state.SkipWithError("write failed");
        }
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("read failed");
        const QByteArray back = in.readAll();
        benchmark::DoNotOptimize(back.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The function names become the benchmark names that main passes to PrintRatio as strings, so a
// rename has to be made in both places.
void BM_ExamSaveLoad(benchmark::State& state) { Ours(state, 2000); }
void BM_QSaveFileMove(benchmark::State& state) { Peer(state, 2000, EWrite::SaveFile); }
void BM_QFileMove(benchmark::State& state) { Peer(state, 2000, EWrite::PlainFile); }
void BM_ExamSaveLoad10x(benchmark::State& state) { Ours(state, 20000); }
void BM_QSaveFileMove10x(benchmark::State& state) { Peer(state, 20000, EWrite::SaveFile); }

BENCHMARK(BM_ExamSaveLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSaveFileMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QFileMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExamSaveLoad10x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSaveFileMove10x)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\npeer: QSaveFile writing the file's bytes (flushed, renamed, the folder flushed), QFile reading them\n");
    reporter.PrintRatio("BM_ExamSaveLoad", "BM_QSaveFileMove", "2,000 items; goal: within 1.3x");
    reporter.PrintRatio("BM_ExamSaveLoad", "BM_QFileMove", "beside QFile writing in place without a flush");
    reporter.PrintRatio("BM_ExamSaveLoad10x", "BM_QSaveFileMove10x", "20,000 items");
    // Both sides are our own code here: a ratio near 10 means the time grows in step with the
    // items, and a clearly larger one means it grows faster.
    reporter.PrintRatio("BM_ExamSaveLoad10x", "BM_ExamSaveLoad", "growth at 10x the items");
    benchmark::Shutdown();
    return 0;
}
