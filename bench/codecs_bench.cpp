// The small codecs of every record read: the 6-byte real and the packed date with its texts,
// each beside the nearest plain or Qt way of doing the same work.
#include "foundation/ODFDate.h"
#include "foundation/Real48.h"

#include <QDate>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Each sample set holds this many entries and each benchmark reports iterations times Count as its
// items, so a set of another size would make the items per second wrong.
constexpr int Count = 1024;

std::vector<double> sampleValues()
{
    std::vector<double> v;
    v.reserve(Count);
    double x = 0.001;
    // The sign alternates and the size grows by 1.37 a step: 0.001, -0.00137, 0.0018769 and so on
    // to about -7e136, still far inside the range of a double.
    for (int i = 0; i < Count; ++i, x *= -1.37)
        v.push_back(x);
    return v;
}

std::vector<TReal48> sampleReals()
{
    std::vector<TReal48> r;
    // A value for which the encoder gives no result is replaced by a value-initialized TReal48, so
    // the set still has Count entries.
    for (double v : sampleValues())
        r.push_back(DoubleToReal48(v).value_or(TReal48 {}));
    return r;
}

std::vector<std::uint32_t> sampleDates()
{
    std::vector<std::uint32_t> d;
    // The day stops at 28, so the date exists in every month. For i = 100 this gives year 2010,
    // month 5, day 17; the sequence repeats after 840 entries.
    for (int i = 0; i < Count; ++i)
        d.push_back(TODFDate { std::uint16_t(1990 + i % 40), std::uint8_t(1 + i % 12), std::uint8_t(1 + i % 28) }.Packed());
    return d;
}

void BM_Real48Decode(benchmark::State& state)
{
    // The samples are made before the loop, so building them is not part of the time.
    const auto reals = sampleReals();
    for (auto _ : state)
        for (const TReal48& r : reals)
            benchmark::DoNotOptimize(Real48ToDouble(r));
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_Real48Decode);

void BM_Real48Encode(benchmark::State& state)
{
    const auto values = sampleValues();
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(DoubleToReal48(v));
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_Real48Encode);

// Peer: loading and storing the 8-byte double of a double field.
void BM_DoubleLoadStore(benchmark::State& state)
{
    const auto values = sampleValues();
    std::uint8_t bytes[8];
    for (auto _ : state)
        for (double v : values) {
            std::memcpy(bytes, &v, 8);
            // Makes the compiler really store the bytes; otherwise it could pass v straight to
            // back and the load below would cost nothing.
            benchmark::DoNotOptimize(bytes);
            double back;
            std::memcpy(&back, bytes, 8);
            benchmark::DoNotOptimize(back);
        }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_DoubleLoadStore);

void BM_DatePackUnpack(benchmark::State& state)
{
    const auto dates = sampleDates();
    for (auto _ : state)
        for (std::uint32_t p : dates) {
            // One item here is three conversions: unpacking, packing again and ToInt.
            const TODFDate d = TODFDate::FromPacked(p);
            benchmark::DoNotOptimize(d.Packed());
            benchmark::DoNotOptimize(d.ToInt());
        }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_DatePackUnpack);

void BM_DateToDateTime(benchmark::State& state)
{
    const auto dates = sampleDates();
    for (auto _ : state)
        for (std::uint32_t p : dates) {
            // Set to 0 so that the conversion back reads a defined value whatever the first call
            // does with dt.
            double dt = 0;
            ODFDateToDate(p, dt);
            benchmark::DoNotOptimize(DateToODFDate(dt));
        }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_DateToDateTime);

void BM_ODFDateToText(benchmark::State& state)
{
    const auto dates = sampleDates();
    for (auto _ : state)
        for (std::uint32_t p : dates)
            benchmark::DoNotOptimize(ODFDateToText(p));
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_ODFDateToText);

// Peer: Qt's formatting of the same text.
void BM_QDateToString(benchmark::State& state)
{
    std::vector<QDate> dates;
    for (std::uint32_t p : sampleDates()) {
        // The peer formats the same dates as BM_ODFDateToText; they become QDate before the loop,
        // so only the formatting is timed.
        const TODFDate d = TODFDate::FromPacked(p);
        dates.emplace_back(d.Year, d.Month, d.Day);
    }
    const QString format = QStringLiteral("MM-dd-yyyy");
    for (auto _ : state)
        for (const QDate& d : dates)
            benchmark::DoNotOptimize(d.toString(format));
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_QDateToString);

std::vector<QString> sampleDateTexts()
{
    std::vector<QString> texts;
    for (std::uint32_t p : sampleDates()) {
        const TODFDate d = TODFDate::FromPacked(p);
        // Month and day have no leading zeros: the first text is 1/1/1990, the one for i = 100 is
        // 5/17/2010.
        texts.push_back(QStringLiteral("%1/%2/%3").arg(d.Month).arg(d.Day).arg(d.Year));
    }
    return texts;
}

void BM_TextToDate(benchmark::State& state)
{
    const auto texts = sampleDateTexts();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(TextToDate(t, 2024));
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_TextToDate);

// Peer: Qt's parsing of the same text.
void BM_QDateFromString(benchmark::State& state)
{
    const auto texts = sampleDateTexts();
    // The single M and d match the unpadded texts of sampleDateTexts. With MM and dd a text such
    // as 1/1/1990 would not fit the format, and the loop would time failed parses.
    const QString format = QStringLiteral("M/d/yyyy");
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(QDate::fromString(t, format));
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_QDateFromString);

} // namespace
