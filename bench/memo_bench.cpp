// Memo writes and reads of one block on a real file, opened as a table opens its memo file
// (unbuffered, every write reaching the file at once), beside a plain write or read of the same
// bytes at the same place through the same file (a seek and one write or read): the memo layer
// should add a block header's worth of work, no more. Medians of five repetitions, run in turn.
#include "foundation/MemoFile.h"

#include "BenchSupport.h"
#include "platform/FileStream.h"

#include <QFile>

#include <memory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct TMemoFixture {
    explicit TMemoFixture(std::int64_t size) : Data(qsizetype(size), 'm')
    {
        const QString name = Dir.filePath("bench.odm");
        Ok = CreateMemoFile(name);
        Stream = std::make_unique<TFileStream>(name, EFileOpen::ReadWrite, EFileShare::DenyNone);
        Ok = Ok && Stream->isOpen();
        First = Ok ? WriteMemo(*Stream, bytes(), Occupied) : 0;
        Ok = Ok && First != 0;
    }

    std::span<const std::byte> bytes() const
    {
        return { reinterpret_cast<const std::byte*>(Data.constData()), std::size_t(Data.size()) };
    }

    QTemporaryDir Dir;
    std::unique_ptr<TFileStream> Stream;
    QByteArray Data;
    std::uint32_t First { 0 };
    std::uint32_t Occupied { 0 };
    bool Ok { false };
};

void BM_MemoRead(benchmark::State& state)
{
    TMemoFixture f(state.range(0));
    if (!f.Ok)
        return state.SkipWithError("cannot write the memo file");
    QByteArray buffer;
    for (auto _ : state) {
        const auto read = ReadMemo(*f.Stream, f.First, f.Occupied, buffer);
        if (!read || *read != std::uint32_t(f.Data.size()))
            return state.SkipWithError("short memo");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_PlainRead(benchmark::State& state)
{
    TMemoFixture f(state.range(0));
    if (!f.Ok)
        return state.SkipWithError("cannot write the memo file");
    QByteArray buffer(f.Data.size(), '\0');
    const qint64 position = MemoDataPosition(f.First);
    for (auto _ : state) {
        if (!f.Stream->seek(position) || f.Stream->read(buffer.data(), buffer.size()) != buffer.size())
            return state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Each rewrite frees the block and fills it again in place, so the file keeps its size.
void BM_MemoWrite(benchmark::State& state)
{
    TMemoFixture f(state.range(0));
    if (!f.Ok)
        return state.SkipWithError("cannot write the memo file");
    for (auto _ : state) {
        f.First = RewriteMemo(*f.Stream, f.First, f.bytes(), f.Occupied);
        if (f.First == 0)
            return state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_PlainWrite(benchmark::State& state)
{
    TMemoFixture f(state.range(0));
    if (!f.Ok)
        return state.SkipWithError("cannot write the memo file");
    const qint64 position = MemoDataPosition(f.First);
    for (auto _ : state) {
        if (!f.Stream->seek(position) || f.Stream->write(f.Data) != f.Data.size() || !f.Stream->flush())
            return state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_MemoRead)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Repetitions(5);
BENCHMARK(BM_PlainRead)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Repetitions(5);
BENCHMARK(BM_MemoWrite)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Repetitions(5);
BENCHMARK(BM_PlainWrite)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Repetitions(5);

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_MemoWrite/1024", "BM_PlainWrite/1024", "a 1 KiB memo rewritten in place, goal <= 3");
    reporter.PrintRatio("BM_MemoWrite/65536", "BM_PlainWrite/65536", "64 KiB");
    reporter.PrintRatio("BM_MemoWrite/1048576", "BM_PlainWrite/1048576", "1 MiB");
    reporter.PrintRatio("BM_MemoRead/1024", "BM_PlainRead/1024", "reading a 1 KiB memo");
    reporter.PrintRatio("BM_MemoRead/1048576", "BM_PlainRead/1048576", "reading a 1 MiB memo");
    benchmark::Shutdown();
    return 0;
}
