// Our raw inflater (the one that also reads Deflate64) against zlib's inflate on the same plain
// deflate streams: text and binary, 1, 10 and 100 MB. Both write into a buffer made beforehand;
// zlib inflates in one call with its default window of 32 KiB.
#include "BenchSupport.h"
#include "platform/Inflate.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Measures how fast a raw deflate stream is unpacked by InflateStream and by zlib, on generated
// text and binary data. Samples are generated and packed on first use, then kept, so both sides
// read identical bytes and the preparation is not timed. main registers each pair under names from
// Name, runs them, and looks the times up again by the same names to print the ratios and the
// growth with size.
QByteArray Text(qsizetype n)
{
    QByteArray a;
    a.reserve(n + 200);
    QRandomGenerator g(1);
    static const char* words[] = { "the ", "lesson ", "learner ", "reads ", "a ", "word ", "and ", "hears ",
        "its ", "sound; ", "Xin chào ", "từ ", "vựng ", "\n" };
    // The last word may overshoot n by less than its own length, at most 9 bytes in UTF-8, so the
    // 200 spare bytes prevent a reallocation. The cut below may split a character, which does not
    // matter to a compressor. The bound 14 must match the number of words in the array.
    while (a.size() < n)
        a += words[g.bounded(14)];
    a.truncate(n);
    return a;
}

// Records of little-endian numbers that change slowly, with noise: what tables and sound volumes
// look like to a compressor.
QByteArray Binary(qsizetype n)
{
    QByteArray a(n, Qt::Uninitialized);
    QRandomGenerator g(2);
    quint32 v = 0;
    // Only whole 8-byte records are written, so n should be a multiple of 8, or the last bytes
    // stay uninitialized. 1 MB gives 1048576 / 8 = 131072 records. At 100 MB the counter reaches
    // at most 13107200 * 39, about 511 million, well within 32 bits.
    for (qsizetype i = 0; i + 8 <= n; i += 8) {
        v += g.bounded(40);
        const quint32 noise = g.bounded(4) == 0 ? g.generate() : 0;
        std::memcpy(a.data() + i, &v, 4);
        std::memcpy(a.data() + i + 4, &noise, 4);
    }
    return a;
}

QByteArray Deflate(const QByteArray& data)
{
    z_stream zs {};
    // Negative window bits mean raw deflate, without zlib header or checksum; 15 stands for a
    // window of 32 KiB. The inflating side must pass the same -15.
    deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialized stream, as the bound depends on its settings. With that
    // much room a single Z_FINISH call completes the stream.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size()))) + 64, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

struct TSample {
    QByteArray Plain;
    QByteArray Packed;
};

const TSample& Sample(bool text, int mb)
{
    // References into a std::map survive later insertions, so a returned sample stays valid while
    // others are added. The cache also spares regenerating 100 MB when the library calls a
    // benchmark again to settle its iteration count.
    static std::map<std::pair<bool, int>, TSample> samples;
    auto it = samples.find({ text, mb });
    if (it == samples.end()) {
        TSample s;
        s.Plain = text ? Text(qsizetype(mb) << 20) : Binary(qsizetype(mb) << 20);
        s.Packed = Deflate(s.Plain);
        it = samples.emplace(std::make_pair(text, mb), std::move(s)).first;
    }
    return it->second;
}

void Ours(benchmark::State& state, bool text, int mb)
{
    const TSample& s = Sample(text, mb);
    QByteArray out(s.Plain.size(), Qt::Uninitialized);
    for (auto _ : state) {
        qsizetype at = 0;
        bool given = false;
        const TInflateResult r = InflateStream(
            EInflateFormat::Deflate,
            [&]() -> std::span<const std::byte> {
                // The whole packed stream goes out on the first call; the empty span on later
                // calls says that there is no more input. The flag is declared inside the loop, so
                // every iteration starts from the beginning.
                if (given)
                    return {};
                given = true;
                return std::as_bytes(std::span(s.Packed.constData(), std::size_t(s.Packed.size())));
            },
            [&](std::span<const std::byte> piece) {
                // This copy counts in our time: output arrives in pieces, whereas zlib writes
                // straight into its buffer.
                std::memcpy(out.data() + at, piece.data(), piece.size());
                at += qsizetype(piece.size());
                return true;
            },
            s.Plain.size());
        if (!r.Ok() || at != s.Plain.size())
            state.SkipWithError("inflate failed");
    }
    state.SetBytesProcessed(state.iterations() * s.Plain.size());
}

void Zlib(benchmark::State& state, bool text, int mb)
{
    const TSample& s = Sample(text, mb);
    QByteArray out(s.Plain.size(), Qt::Uninitialized);
    for (auto _ : state) {
        z_stream zs {};
        // Setup and teardown are timed too, as each iteration unpacks with a fresh stream.
        inflateInit2(&zs, -15);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.Packed.constData()));
        zs.avail_in = uInt(s.Packed.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        // Z_STREAM_END is returned only once the stream is complete, so a result that does not fit
        // the buffer counts as a failure.
        if (inflate(&zs, Z_FINISH) != Z_STREAM_END)
            state.SkipWithError("zlib failed");
        inflateEnd(&zs);
    }
    state.SetBytesProcessed(state.iterations() * s.Plain.size());
}

std::string Name(const char* who, bool text, int mb)
{
    // For example, "Ours", true and 10 give Inflate_Ours_text_10MB.
    return std::string("Inflate_") + who + (text ? "_text_" : "_binary_") + std::to_string(mb) + "MB";
}

} // namespace

int main(int argc, char** argv)
{
    for (bool text : { true, false }) {
        for (int mb : { 1, 10, 100 }) {
            benchmark::RegisterBenchmark(Name("Ours", text, mb).c_str(), Ours, text, mb)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(Name("Zlib", text, mb).c_str(), Zlib, text, mb)->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: zlib %s inflate, raw deflate written at level 6, one call into a ready buffer\n", zlibVersion());
    for (bool text : { true, false }) {
        for (int mb : { 1, 10, 100 })
            reporter.PrintRatio(Name("Ours", text, mb).c_str(), Name("Zlib", text, mb).c_str(), "goal <= 1.5");
        // Compares 1 with 10 MB and 10 with 100 MB; a value near 10 means time grows in line with
        // size. A benchmark left out by a filter has no entry, hence the checks before dividing.
        for (int mb : { 1, 10 }) {
            const auto a = reporter.Times.find(Name("Ours", text, mb));
            const auto b = reporter.Times.find(Name("Ours", text, mb * 10));
            if (a != reporter.Times.end() && b != reporter.Times.end())
                std::printf("%s growth at 10x the size: %.2f\n", Name("Ours", text, mb).c_str(), b->second / a->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
