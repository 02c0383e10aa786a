// Reads an arbitrary file as an index (opened, loaded and as a sub-index) and sorts it as a key
// file of the kind its first byte names. Reads must stay inside the file, the three openings must
// agree, edits of the loaded copy must read back, and a build must give every record number of the
// key file once, in the order of the kind's comparison.
#include "foundation/ByteStream.h"
#include "foundation/ODFIndex.h"
#include "foundation/Real48.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

int compareEntries(std::uint8_t kind, bool caseSensitive, const std::uint8_t* a, const std::uint8_t* b)
{
    a += 4;
    b += 4;
    switch (kind) {
    case 0:
        return caseSensitive ? TODFIndex::StrCompEx(a, b) : TODFIndex::StrICompEx(a, b);
    case 1: {
        const double x = Real48ToDouble(a), y = Real48ToDouble(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        const auto x = std::tuple(LoadU16(a), a[2], a[3]), y = std::tuple(LoadU16(b), b[2], b[3]);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case 3:
        return TODFIndex::ExStrComp(a, b);
    default: {
        std::vector<char16_t> x(256), y(256);
        for (std::size_t i = 0; i < 256; ++i) {
            x[i] = LoadU16(a + 2 * i);
            y[i] = LoadU16(b + 2 * i);
        }
        if (kind == 4)
            return WStrNearComp(x.data(), y.data(), 256);
        return caseSensitive ? TODFIndex::idxVietStrComp(x.data(), y.data())
                             : TODFIndex::idxVietStrIComp(x.data(), y.data());
    }
    }
}

void readAsIndex(const QString& file, const std::uint8_t* data, std::size_t size)
{
    auto openedRead = TODFIndex::Open(file);
    auto loadedRead = TODFIndex::Load(file);
    auto subRead = TODFIndex::OpenSub(file, 0);
    // The file is there, so every opening of it succeeds, whatever its bytes.
    check(openedRead.ok() && loadedRead.ok() && subRead.ok());
    const auto opened = std::move(openedRead).value();
    const auto loaded = std::move(loadedRead).value();
    const auto sub = std::move(subRead).value();
    const std::uint32_t count = opened->Count();
    check(loaded->Count() == count && sub->Count() == count);
    const bool current = size >= 4 && LoadU32(data) == 0x00030000;
    const std::size_t first = current ? 23 : 15;
    const std::uint64_t present = size > first ? (size - first) / 4 : 0;
    check(opened->RecordAt(0) == 0 && (count == 0xFFFFFFFF || opened->RecordAt(count + 1) == 0));
    // The count is cut to the entries the file holds, so every entry can be read.
    check(std::uint64_t(count) <= present);
    for (std::uint32_t pos = 1; pos <= count; ++pos) {
        const std::uint32_t r = opened->RecordAt(pos);
        check(r == loaded->RecordAt(pos) && r == sub->RecordAt(pos));
        check(pos <= present ? r == LoadU32(data + first + (pos - 1) * 4) : r == 0);
    }
    check(opened->RecordAt(count) == loaded->RecordAt(count));
    for (const std::int64_t step : { std::int64_t(3), std::int64_t(-1), std::int64_t(1) << 40, -(std::int64_t(1) << 40) })
        check(opened->Skip(step) == loaded->Skip(step));

    // An edit of the loaded copy reads back wherever the entries are all there.
    if (count >= 1 && count < 0xFFFFFFFF && std::uint64_t(count) <= present) {
        const std::uint32_t at = 1 + count / 2;
        loaded->InsertAt(at, 0xA5A5A5A5);
        check(loaded->Count() == count + 1 && loaded->RecordAt(at) == 0xA5A5A5A5);
        loaded->RemoveAt(at);
        check(loaded->Count() == count && loaded->RecordAt(at) == opened->RecordAt(at));
    }
    // Read-only openings never change.
    opened->InsertAt(1, 1);
    opened->RemoveAt(1);
    check(opened->Count() == count);

    auto farRead = TODFIndex::OpenSub(file, qint64(size / 3));
    check(farRead.ok());
    const auto far = std::move(farRead).value();
    for (std::uint32_t pos = 0; pos <= std::min<std::uint32_t>(far->Count(), 8); ++pos)
        far->RecordAt(pos);
}

void sortAsKeys(const QTemporaryDir& dir, const QString& file, const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    const std::uint8_t kind = data[0] % 6;
    const bool caseSensitive = data[0] & 0x80;
    const std::size_t entrySize = std::size_t(IdxEntrySize(kind));
    const std::uint32_t n = std::uint32_t(size / entrySize);
    // Small runs and a two-way merge, so even short inputs take the merging path.
    const auto index = TODFIndex::Create("Fuzz", dir.filePath("built.idx"), file, n, kind, caseSensitive,
        TIndexSortLimits { 700, 2 });
    check(index != nullptr && index->Count() == n);

    std::vector<std::uint32_t> want, got;
    for (std::uint32_t i = 0; i < n; ++i)
        want.push_back(LoadU32(data + i * entrySize));
    for (std::uint32_t pos = 1; pos <= n; ++pos)
        got.push_back(index->RecordAt(pos));
    // Record numbers may repeat in a made-up key file, so the order is checked class by class:
    // each run of equal keys in a stable sort of the entries must carry the same record numbers
    // as the same stretch of the index.
    std::vector<std::uint32_t> order(n);
    for (std::uint32_t i = 0; i < n; ++i)
        order[i] = i;
    const auto entry = [&](std::uint32_t i) { return data + std::size_t(order[i]) * entrySize; };
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
        return compareEntries(kind, caseSensitive, data + std::size_t(x) * entrySize, data + std::size_t(y) * entrySize) < 0;
    });
    for (std::uint32_t lo = 0; lo < n;) {
        std::uint32_t hi = lo + 1;
        while (hi < n && compareEntries(kind, caseSensitive, entry(lo), entry(hi)) == 0)
            ++hi;
        std::vector<std::uint32_t> a(got.begin() + lo, got.begin() + hi), b;
        for (std::uint32_t k = lo; k < hi; ++k)
            b.push_back(want[order[k]]);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        check(a == b);
        lo = hi;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static QTemporaryDir dir;
    const QString file = dir.filePath("input.idx");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    readAsIndex(file, data, size);
    sortAsKeys(dir, file, data, size);
    return 0;
}
