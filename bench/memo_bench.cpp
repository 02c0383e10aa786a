// Memo writes and reads of one block on a real file, beside a plain write or read of the same
// bytes at the same place: the memo layer should add a block header's worth of work, no more.
#include "foundation/MemoFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct TMemoFixture {
    explicit TMemoFixture(std::int64_t size) : Data(qsizetype(size), 'm')
    {
        const QString name = Dir.filePath("bench.odm");
        Ok = CreateMemoFile(name);
        File.setFileName(name);
        Ok = Ok && File.open(QIODevice::ReadWrite);
        First = Ok ? WriteMemo(File, bytes(), Occupied) : 0;
        Ok = Ok && First != 0;
    }

    std::span<const std::byte> bytes() const
    {
        return { reinterpret_cast<const std::byte*>(Data.constData()), std::size_t(Data.size()) };
    }

    QTemporaryDir Dir;
    QFile File;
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
        if (ReadMemo(f.File, f.First, f.Occupied, buffer) != std::uint32_t(f.Data.size()))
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
        if (!f.File.seek(position) || f.File.read(buffer.data(), buffer.size()) != buffer.size())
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
        f.First = RewriteMemo(f.File, f.First, f.bytes(), f.Occupied);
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
        if (!f.File.seek(position) || f.File.write(f.Data) != f.Data.size() || !f.File.flush())
            return state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_MemoRead)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_PlainRead)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_MemoWrite)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_PlainWrite)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
