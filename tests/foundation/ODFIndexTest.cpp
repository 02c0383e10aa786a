/*
 * Writes index files by hand or through Create and checks how TODFIndex reads, changes and sorts
 * them. An index is a header followed by 32-bit record numbers in key order; the current header
 * takes 23 bytes, the old one 15. Open, Load and OpenSub read such files, while Create sorts a
 * file of key entries by the comparison of their kind. Positions count from 1, and a position
 * without an entry gives 0. Insertions and removals reach the file of a created index, stay in
 * memory for a loaded one and do nothing to an opened one.
 */
#include "foundation/ODFIndex.h"

#include "foundation/ByteStream.h"
#include "foundation/Real48.h"
#include "foundation/VietTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <tuple>
#include <vector>

namespace {

// Low byte first, as in the files: 0x00030000 becomes 00 00 03 00.
QByteArray u32Bytes(std::uint32_t v)
{
    QByteArray b(4, '\0');
    StoreU32(reinterpret_cast<std::uint8_t*>(b.data()), v);
    return b;
}

// Fills the name up with zeros to its fixed 11 bytes, so a name of 10 characters still ends in a
// zero.
QByteArray nameBytes(const char* name)
{
    QByteArray b(name);
    b.resize(11, '\0');
    return b;
}

// Version 4, name 11, count 4, two flags and two zero bytes make 23, which is where the entries
// begin.
QByteArray currentHeader(const char* name, std::uint32_t count, std::uint8_t caseSensitive, std::uint8_t advanced)
{
    return u32Bytes(0x00030000) + nameBytes(name) + u32Bytes(count) + char(caseSensitive) + char(advanced)
        + QByteArray(2, '\0');
}

// The old form starts with the name itself and has neither version nor flags: 11 + 4 = 15 bytes.
QByteArray oldHeader(const char* name, std::uint32_t count) { return nameBytes(name) + u32Bytes(count); }

// An entry is a bare record number, and its place in the list is its position in the index.
QByteArray entries(std::initializer_list<std::uint32_t> records)
{
    QByteArray b;
    for (const std::uint32_t r : records)
        b += u32Bytes(r);
    return b;
}

// Reports a failed open but hands back an empty index and not a null pointer, so the tests can use
// the result without checking it. Taken by value, because the pointer is moved out of it.
std::unique_ptr<TODFIndex> opened(Result<std::unique_ptr<TODFIndex>> index)
{
    EXPECT_TRUE(index.ok()) << index.error().Text.toStdString();
    return index ? std::move(index).value() : TODFIndex::Empty();
}

// Goes through RecordAt for every position from 1 to Count, so comparing its result also tests the
// lookups.
std::vector<std::uint32_t> recordsOf(const TODFIndex& index)
{
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 1; i <= index.Count(); ++i)
        out.push_back(index.RecordAt(i));
    return out;
}

class ODFIndexTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return Dir.filePath(name); }

    // Replaces any file of that name. f is closed on leaving, so the bytes are on disk before the
    // caller opens the path.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }

    // A file that cannot be opened looks like an empty one. Where the difference matters,
    // QFile::exists is asked.
    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir Dir;
};

// ---- Reading ------------------------------------------------------------------------------------

TEST_F(ODFIndexTest, TheFirstFourBytesChooseTheHeaderForm)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::uint32_t version;
        bool caseSensitive, advanced;
    };
    // In the third row the four bytes of 0x00030001 and seven more make up the 11-byte name. The
    // length 7 is given so that the zeros inside the literal are kept. Old files store no flags
    // and read as case-sensitive and not advanced.
    const Case cases[] = {
        { "current", currentHeader("Word", 2, 0, 1) + entries({ 7, 3 }), 0x00030000, false, true },
        { "old", oldHeader("Word", 2) + entries({ 7, 3 }), 0x00020000, true, false },
        // A near miss of the version word is an old header whose name starts with those bytes.
        { "version 3.1 is old", u32Bytes(0x00030001) + QByteArray("Word\0\0\0", 7) + u32Bytes(2) + entries({ 7, 3 }),
            0x00020000, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write("forms.idx", c.bytes);
        // The list keeps both pointers alive until the loop ends. They are taken by reference,
        // since a unique_ptr cannot be copied out of an initializer list.
        for (const auto& index : { opened(TODFIndex::Open(file)), opened(TODFIndex::Load(file)) }) {
            EXPECT_EQ(index->Info().idxVersion, c.version);
            EXPECT_EQ(index->Count(), 2u);
            EXPECT_EQ(index->CaseSensitive(), c.caseSensitive);
            EXPECT_EQ(index->Advanced(), c.advanced);
            EXPECT_EQ(recordsOf(*index), (std::vector<std::uint32_t> { 7, 3 }));
        }
    }
    write("named.idx", oldHeader("Word", 0));
    EXPECT_EQ(opened(TODFIndex::Open(path("named.idx")))->FieldName(), QStringLiteral("Word"));
}

TEST_F(ODFIndexTest, ASubIndexCountsFromItsStart)
{
    // Every u32 of the padding reads as its own byte position, so a wrong offset shows as a number.
    QByteArray padding;
    // Runs 0, 4, up to 996: 250 numbers, exactly 1000 bytes.
    for (std::uint32_t at = 0; at < 1000; at += 4)
        padding += u32Bytes(at);
    // Stands right behind the last entry, so a read beyond the count would bring it up.
    const QByteArray tail = entries({ 0xDEADBEEF });
    const QString current = write("sub3.dat", padding + currentHeader("Key", 2, 1, 0) + entries({ 11, 12 }) + tail);
    const QString old = write("sub2.dat", padding + oldHeader("Key", 2) + entries({ 21, 22 }) + tail);

    // Checks the test data first: the entries have to start at 1000 + 23 and 1000 + 15.
    EXPECT_EQ(read("sub3.dat").mid(1023, 4), u32Bytes(11));
    EXPECT_EQ(read("sub2.dat").mid(1015, 4), u32Bytes(21));
    // The offset given is that of the header. The header's form then decides how far behind it the
    // entries lie.
    const auto a = opened(TODFIndex::OpenSub(current, 1000));
    EXPECT_EQ(a->FieldName(), QStringLiteral("Key"));
    EXPECT_EQ(recordsOf(*a), (std::vector<std::uint32_t> { 11, 12 }));
    EXPECT_TRUE(a->CaseSensitive());
    const auto b = opened(TODFIndex::OpenSub(old, 1000));
    EXPECT_EQ(b->Info().idxVersion, 0x00020000u);
    EXPECT_EQ(recordsOf(*b), (std::vector<std::uint32_t> { 21, 22 }));
}

TEST_F(ODFIndexTest, RecordAtIsZeroOutsideTheEntries)
{
    const QString full = write("three.idx", currentHeader("F", 3, 0, 0) + entries({ 5, 6, 7 }));
    const QString empty = write("empty.idx", currentHeader("F", 0, 0, 0));
    // A sub-index that starts at 0 covers the whole file and has to agree with Open and Load.
    for (const auto& index : { opened(TODFIndex::Open(full)), opened(TODFIndex::Load(full)), opened(TODFIndex::OpenSub(full, 0)) }) {
        EXPECT_EQ(index->RecordAt(0), 0u);
        EXPECT_EQ(index->RecordAt(1), 5u);
        EXPECT_EQ(index->RecordAt(3), 7u);
        EXPECT_EQ(index->RecordAt(4), 0u);
    }
    for (const auto& index : { opened(TODFIndex::Open(empty)), opened(TODFIndex::Load(empty)) }) {
        // The largest position is included because its byte offset, four times as large, no longer
        // fits into 32 bits.
        for (const std::uint32_t pos : { 0u, 1u, 2u, 0xFFFFFFFFu })
            EXPECT_EQ(index->RecordAt(pos), 0u);
        EXPECT_EQ(index->Skip(5), 0u);
    }
}

TEST_F(ODFIndexTest, DamagedFilesNeverReadPastTheirEnd)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::uint32_t count;                // the entries the file holds
        bool damaged;                       // its header counted more
        std::vector<std::uint32_t> records; // RecordAt(1..count + 1)
    };
    // The count is cut to the whole entries present: a header that says 5 before 8 bytes of
    // entries gives 2, and half an entry does not count. The old header cut to 13 bytes keeps the
    // two low bytes of its count, 04 03, so it announces 0x0304 = 772 entries and has none.
    const Case cases[] = {
        { "count beyond the end", currentHeader("F", 5, 0, 0) + entries({ 9, 8 }), 2, true, { 9, 8, 0 } },
        { "entry cut in half", currentHeader("F", 2, 0, 0) + entries({ 9 }) + QByteArray("\x01\x02", 2), 1, true, { 9, 0 } },
        { "huge count", oldHeader("F", 0xFFFFFFFF) + entries({ 4 }), 1, true, { 4, 0, 0 } },
        // A cut header keeps the bytes it has; the rest reads as zero.
        { "header without flags", currentHeader("F", 3, 1, 1).left(19), 0, true, { 0, 0 } },
        { "old header cut in the count", oldHeader("F", 0x01020304).left(13), 0, true, { 0, 0 } },
        { "three bytes", QByteArray("\x00\x00\x03", 3), 0, false, {} },
        { "whole", currentHeader("F", 2, 0, 0) + entries({ 9, 8 }), 2, false, { 9, 8, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write("damaged.idx", c.bytes);
        for (const auto& index : { opened(TODFIndex::Open(file)), opened(TODFIndex::Load(file)), opened(TODFIndex::OpenSub(file, 0)) }) {
            EXPECT_EQ(index->Count(), c.count);
            EXPECT_EQ(index->Damaged(), c.damaged);
            for (std::size_t i = 0; i < c.records.size(); ++i)
                EXPECT_EQ(index->RecordAt(std::uint32_t(i + 1)), c.records[i]) << "entry " << i + 1;
            // Adding the largest 64-bit step to a cursor that is already above 0 would overflow,
            // so the move must be limited before it is added. The opposite jump then has to land
            // on the first entry.
            index->Skip(std::numeric_limits<std::int64_t>::max());
            EXPECT_EQ(index->Skip(std::numeric_limits<std::int64_t>::min()), c.records.empty() ? 0u : c.records[0]);
        }
    }
    // Three bytes are no version word, even though zeros would complete one.
    EXPECT_EQ(opened(TODFIndex::Open(write("three.idx", QByteArray("\0\0\x03", 3))))->Info().idxVersion, 0x00020000u);
    // 19 bytes end just before the flags. Both were 1 and now read as 0, so a cut current header
    // is not case-sensitive, unlike an old one.
    const QString cut = write("cut.idx", currentHeader("F", 1, 1, 1).left(19));
    const auto index = opened(TODFIndex::Open(cut));
    EXPECT_FALSE(index->CaseSensitive());
    EXPECT_FALSE(index->Advanced());
}

// Entries are read a few thousand at a time; wherever the entries start and wherever the file
// ends, each position gives its own entry, or 0 beyond the end.
TEST_F(ODFIndexTest, LongFilesReadEveryEntryAcrossPagesAndTheirEnd)
{
    struct Case {
        const char* name;
        QByteArray lead;   // bytes before the header
        bool oldForm;
        std::uint32_t written;
        // What the header claims. Where it exceeds written, two stray bytes, half an entry, follow
        // the last whole one.
        std::uint32_t count;
    };
    const Case cases[] = {
        { "current header", {}, false, 3000, 3000 },
        { "old header", {}, true, 2049, 2049 },
        { "sub-index at an odd offset", QByteArray(7, 'x'), false, 2500, 2500 },
        { "count beyond the end inside a page", {}, false, 1500, 3000 },
        { "count beyond the end at a page's end", {}, true, 2048, 2100 },
        { "last entry cut in half", {}, false, 1024, 1025 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.lead + (c.oldForm ? oldHeader("F", c.count) : currentHeader("F", c.count, 0, 0));
        // The value differs for each position and from the position itself, so an entry read from
        // the wrong place cannot pass. Position 1024, for example, holds 7169.
        for (std::uint32_t i = 1; i <= c.written; ++i)
            bytes += u32Bytes(i * 7 + 1);
        if (c.count > c.written)
            bytes += QByteArray("\x05\x06", 2);
        const QString file = write("long.idx", bytes);
        // A lead of 7 bytes puts the first entry at 7 + 23 = 30, which is no multiple of 4, so
        // entries can lie across the edge of a block that is.
        const auto index = c.lead.isEmpty() ? opened(TODFIndex::Open(file)) : opened(TODFIndex::OpenSub(file, c.lead.size()));
        // The backward loop after this check steps by 1023 but by no more than pos, so it ends at
        // 0 where the unsigned number would otherwise wrap round: 3000, 1977, 954, 0.
        ASSERT_EQ(index->Count(), std::min(c.count, c.written));
        // Backwards and in steps that leap between pages, then in turn.
        for (std::uint32_t pos = c.count; pos >= 1; pos -= std::min<std::uint32_t>(pos, 1023))
            ASSERT_EQ(index->RecordAt(pos), pos <= c.written ? pos * 7 + 1 : 0) << pos;
        // Goes one past the header's count, where the answer has to be 0 in every case.
        for (std::uint32_t pos = 1; pos <= c.count + 1; ++pos)
            ASSERT_EQ(index->RecordAt(pos), pos <= c.written ? pos * 7 + 1 : 0) << pos;
    }
}

TEST_F(ODFIndexTest, AnIndexThatCannotBeOpenedSaysWhy)
{
    const QString missing = path("missing.idx");
    const QString cut = write("cut.idx", currentHeader("F", 1, 1, 1).left(19));
    // The opening calls run while the array is filled; a row keeps its result, error included, for
    // the loop.
    struct Case {
        const char* name;
        Result<std::unique_ptr<TODFIndex>> index;
        TReadError code;
        const char* says;
    };
    // The code tells the reasons apart: Io for a missing file, Truncated for a start beyond the 19
    // bytes of cut.idx, Refused for a negative start.
    Case cases[] = {
        { "open missing", TODFIndex::Open(missing), TReadError::Io, "cannot be opened" },
        { "load missing", TODFIndex::Load(missing), TReadError::Io, "cannot be opened" },
        { "sub-index missing", TODFIndex::OpenSub(missing, 10), TReadError::Io, "cannot be opened" },
        { "sub-index past the end", TODFIndex::OpenSub(cut, 5000), TReadError::Truncated, "past the file's end" },
        { "sub-index before the start", TODFIndex::OpenSub(cut, -1), TReadError::Refused, "cannot start at -1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.index.ok());
        EXPECT_EQ(c.index.error().Code, c.code);
        EXPECT_TRUE(c.index.error().Text.contains(QLatin1String(c.says))) << c.index.error().Text.toStdString();
    }
    // What a table holds instead shows nothing and takes no entries.
    const auto index = TODFIndex::Empty();
    EXPECT_EQ(index->Info().idxVersion, 0u);
    EXPECT_EQ(index->Count(), 0u);
    EXPECT_EQ(index->FieldName(), QString());
    EXPECT_EQ(index->RecordAt(1), 0u);
    EXPECT_EQ(index->Skip(1), 0u);
    // Position 1 is Count + 1 and would be valid in an index that can grow, yet this one stays
    // empty.
    index->InsertAt(1, 5);
    EXPECT_EQ(index->Count(), 0u);
}

TEST_F(ODFIndexTest, SkipMovesTheCursorAndStaysInsideTheEntries)
{
    const QString file = write("skip.idx", currentHeader("F", 4, 0, 0) + entries({ 40, 30, 20, 10 }));
    const auto index = opened(TODFIndex::Open(file));
    // A fresh cursor stands on the first entry, and each call returns the entry it lands on. From
    // position 2, a step of 100 stops at position 4, and -3 leads from there back to 1.
    EXPECT_EQ(index->Skip(0), 40u);
    EXPECT_EQ(index->Skip(2), 20u);
    EXPECT_EQ(index->Skip(-1), 30u);
    EXPECT_EQ(index->Skip(100), 10u);
    EXPECT_EQ(index->Skip(-3), 40u);
    EXPECT_EQ(index->Skip(-1), 40u);
    EXPECT_EQ(index->Skip(std::numeric_limits<std::int64_t>::max()), 10u);
}

// ---- Insertions and removals --------------------------------------------------------------------

TEST_F(ODFIndexTest, InsertAndRemoveChangeABuiltIndexOnDisk)
{
    // Record 1 has the key 2 and record 2 the key 1, so sorting by number gives 2, 1. The keys are
    // 6-byte reals, the entry form of kind 1.
    const QString keys = write("keys.tmp", EncodeIdxRecNum({ 1, *DoubleToReal48(2) }) + EncodeIdxRecNum({ 2, *DoubleToReal48(1) }));
    auto index = TODFIndex::Create("Num", path("built.idx"), keys, 2, 1, false);
    ASSERT_TRUE(index);
    EXPECT_EQ(recordsOf(*index), (std::vector<std::uint32_t> { 2, 1 }));
    // Positions refer to the list as the call finds it: 2 1 becomes 9 2 1, then 9 2 1 8, then 9 2
    // 7 1 8. Valid positions run from 1 to Count + 1, which is 6 at the end.
    index->InsertAt(1, 9);  // before the first
    index->InsertAt(4, 8);  // after the last
    index->InsertAt(3, 7);  // in the middle
    index->InsertAt(7, 6);  // beyond Count + 1: nothing
    index->InsertAt(0, 6);  // nothing
    EXPECT_EQ(recordsOf(*index), (std::vector<std::uint32_t> { 9, 2, 7, 1, 8 }));
    // Takes out the 2. Positions 0 and 5 then lie outside the four entries left and change
    // nothing.
    index->RemoveAt(2);
    index->RemoveAt(0);
    index->RemoveAt(5);
    EXPECT_EQ(recordsOf(*index), (std::vector<std::uint32_t> { 9, 7, 1, 8 }));
    // Read while the index is still open, so the entries and the header's count must have reached
    // the file by now without any closing step.
    EXPECT_EQ(read("built.idx"), currentHeader("Num", 4, 0, 0) + entries({ 9, 7, 1, 8 }));
}

TEST_F(ODFIndexTest, InsertAndRemoveChangeOnlyTheMemoryOfALoadedIndex)
{
    const QByteArray current = currentHeader("F", 2, 1, 0) + entries({ 1, 2 });
    const QString file = write("loaded.idx", current);
    auto index = opened(TODFIndex::Load(file));
    index->InsertAt(2, 5);
    EXPECT_EQ(recordsOf(*index), (std::vector<std::uint32_t> { 1, 5, 2 }));
    index->RemoveAt(1);
    EXPECT_EQ(recordsOf(*index), (std::vector<std::uint32_t> { 5, 2 }));
    EXPECT_EQ(read("loaded.idx"), current);

    // An old header stays old in memory, so the entries behind it are not overwritten.
    write("old.idx", oldHeader("F", 2) + entries({ 1, 2 }));
    auto old = opened(TODFIndex::Load(path("old.idx")));
    // The entries of an old file begin at byte 15. A header put back in the 23-byte form would
    // cover the first two of them.
    old->InsertAt(1, 3);
    EXPECT_EQ(recordsOf(*old), (std::vector<std::uint32_t> { 3, 1, 2 }));
    old->RemoveAt(3);
    EXPECT_EQ(recordsOf(*old), (std::vector<std::uint32_t> { 3, 1 }));

    // A damaged count is cut to the entry the file holds, so a gap beyond it changes nothing.
    write("short.idx", currentHeader("F", 4, 0, 0) + entries({ 1 }));
    auto damaged = opened(TODFIndex::Load(path("short.idx")));
    // With a Count of 1, position 2 is the last one open to an insertion and 1 the last one open
    // to a removal.
    damaged->InsertAt(5, 9);
    damaged->RemoveAt(3);
    EXPECT_EQ(damaged->Count(), 1u);
}

TEST_F(ODFIndexTest, InsertAndRemoveChangeNothingOnAReadOnlyIndex)
{
    const QByteArray bytes = QByteArray(8, 'x') + currentHeader("F", 2, 0, 0) + entries({ 1, 2 });
    const QString file = write("ro.idx", bytes);
    // Opened from byte 0, the eight x bytes make the file look like one with an old header. Its
    // count is therefore not 2, and the test asks the index for it instead of fixing a number.
    for (const auto& index : { opened(TODFIndex::Open(file)), opened(TODFIndex::OpenSub(file, 8)) }) {
        const std::uint32_t count = index->Count();
        index->InsertAt(1, 9);
        index->RemoveAt(1);
        EXPECT_EQ(index->Count(), count);
    }
    EXPECT_EQ(read("ro.idx"), bytes);
}

// Lookups between insertions and removals read what the file holds now, never entries from
// before a change, on either side of it and across pages.
TEST_F(ODFIndexTest, LookupsBetweenChangesSeeEveryChange)
{
    // Enough entries to lie on both sides of positions 1024 and 2048, which the lookups below
    // probe.
    constexpr std::uint32_t built = 2500;
    QByteArray keyBytes;
    // A later record gets an earlier year, from 9999 down to 7500, so the sorted index runs from
    // record 2500 down to record 1.
    for (std::uint32_t i = 1; i <= built; ++i)
        keyBytes += EncodeIdxDateRec({ i, { std::uint16_t(10000 - i), 1, 1 } });
    const QString keys = write("dates.tmp", keyBytes);
    auto index = TODFIndex::Create("Date", path("changing.idx"), keys, built, 2, false);
    ASSERT_TRUE(index);
    // Holds what the index is expected to hold, as every change below is made to both. Position
    // pos is model[pos - 1].
    std::vector<std::uint32_t> model;
    for (std::uint32_t i = built; i >= 1; --i)
        model.push_back(i);
    ASSERT_EQ(recordsOf(*index), model);

    // The fixed seed repeats the same 400 steps on every run, so a failure can be reproduced.
    std::mt19937 rng(5);
    // Positions outside the list are asked for as well, pos - 1 being 0 at times, and must give 0.
    // A failed ASSERT in here leaves the lambda but not the test.
    const auto expectSame = [&](std::uint32_t pos) {
        const std::uint32_t want = pos >= 1 && pos <= model.size() ? model[pos - 1] : 0;
        ASSERT_EQ(index->RecordAt(pos), want) << pos;
    };
    for (int step = 0; step < 400; ++step) {
        const auto count = std::uint32_t(model.size());
        // Pages on both sides of the change are in use before it is made.
        const std::uint32_t pos = 1 + rng() % (count + 1);
        for (const std::uint32_t p : { pos - 1, pos, pos + 1, count, 1024u, 1025u, 2048u, 2049u })
            expectSame(p);
        // An index without entries offers nothing to remove, so the second condition forces an
        // insertion.
        if (rng() % 2 == 0 || count == 0) {
            // Numbers from 5000 up never meet the 2500 built ones, so each record number stays
            // unique.
            const std::uint32_t recno = 5000 + std::uint32_t(step);
            index->InsertAt(pos, recno);
            model.insert(model.begin() + (pos - 1), recno);
        } else {
            // pos may be count + 1, which is a place for an insertion but holds no entry to
            // remove.
            const std::uint32_t at = std::min(pos, count);
            index->RemoveAt(at);
            model.erase(model.begin() + (at - 1));
        }
        ASSERT_EQ(index->Count(), model.size());
        const auto after = std::uint32_t(model.size());
        // Entries behind the change have moved by one position, so a page kept from before it
        // would answer with the neighbour's record number.
        for (const std::uint32_t p : { pos - 1, pos, pos + 1, pos + 1024, after, 1024u, 1025u, 2049u })
            expectSame(p);
        // Reads the whole index and is therefore done on every fiftieth step only.
        if (step % 50 == 0) {
            ASSERT_EQ(recordsOf(*index), model) << "step " << step;
        }
    }
    // Skip reads through the same pages.
    index->Skip(std::numeric_limits<std::int64_t>::min());
    // The cursor stands on position 1, so 1030 steps lead to position 1031, which is model[1030].
    EXPECT_EQ(index->Skip(1030), model[1030]);
    // Puts a new entry under the cursor. The cursor keeps its position, not its record, so Skip(0)
    // gives 77, and the former entry again after the removal.
    index->InsertAt(1031, 77);
    EXPECT_EQ(index->Skip(0), 77u);
    index->RemoveAt(1031);
    EXPECT_EQ(index->Skip(0), model[1030]);

    EXPECT_EQ(recordsOf(*index), model);
    // A second index opened from disk shows that the changes are in the file and not just in the
    // pages of the first.
    EXPECT_EQ(recordsOf(*opened(TODFIndex::Open(path("changing.idx")))), model);
}

// ---- Building -----------------------------------------------------------------------------------

TEST_F(ODFIndexTest, BuildingFromNoEntriesWritesTheBareHeader)
{
    // An empty key file is valid input as long as the count is 0. A missing one is not, as
    // BuildFailuresGiveNoIndex shows.
    const QString keys = write("none.tmp", QByteArray());
    const auto index = TODFIndex::Create("Headword", path("none.idx"), keys, 0, 0, true);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->Count(), 0u);
    EXPECT_EQ(read("none.idx"), currentHeader("Headword", 0, 1, 0));
    EXPECT_EQ(read("none.idx").size(), 23);
}

TEST_F(ODFIndexTest, TheHeaderRecordsNameFlagsAndCount)
{
    // Holds two entries of the widest kind, so one file is long enough for all six kinds. The keys
    // are all zero, as their order does not matter here.
    const QString keys = write("k.tmp", QByteArray(2 * kIdxWideRecSize, '\0'));
    struct Case {
        std::uint8_t kind;
        bool caseSensitive;
        std::uint8_t advanced;
    };
    // Kinds 3 and 5 set the advanced flag and the other four leave it at 0. The case flag is
    // stored as given, whether or not the kind's comparison uses it.
    const Case cases[] = { { 0, true, 0 }, { 1, false, 0 }, { 2, true, 0 }, { 3, true, 1 }, { 4, false, 0 }, { 5, false, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const auto index = TODFIndex::Create("TwelveLetter", path("h.idx"), keys, 2, c.kind, c.caseSensitive);
        ASSERT_TRUE(index);
        // Cut to 10 characters, which leaves the last of the 11 name bytes for the zero.
        EXPECT_EQ(index->FieldName(), QStringLiteral("TwelveLett"));
        EXPECT_EQ(index->Advanced(), c.advanced == 1);
        EXPECT_EQ(read("h.idx").left(23), currentHeader("TwelveLett", 2, c.caseSensitive ? 1 : 0, c.advanced));
        EXPECT_EQ(read("h.idx").size(), 23 + 8);
    }
}

TEST_F(ODFIndexTest, BuildFailuresGiveNoIndex)
{
    const QString keys = write("two.tmp", EncodeIdxRec({ 1, {} }) + EncodeIdxRec({ 2, {} }));
    // The key file must exist even when no entries are asked for.
    EXPECT_FALSE(TODFIndex::Create("F", path("a.idx"), path("absent.tmp"), 0, 0, false));
    // Kinds run from 0 to 5; for 6 there is no entry size.
    EXPECT_FALSE(TODFIndex::Create("F", path("b.idx"), keys, 2, 6, false));
    EXPECT_FALSE(TODFIndex::Create("F", path("no/such/folder/c.idx"), keys, 2, 0, false));
    // The key file holds two entries, not three; no half-built index is left behind.
    EXPECT_FALSE(TODFIndex::Create("F", path("d.idx"), keys, 3, 0, false));
    EXPECT_FALSE(QFile::exists(path("d.idx")));
    // The same key file with its true count works, so the refusals above come from the arguments
    // and not from the keys.
    EXPECT_TRUE(TODFIndex::Create("F", path("e.idx"), keys, 2, 0, false));
}

TEST(ODFIndexEntries, EntriesHaveTheirFixedLayout)
{
    // A 4-byte record number leads every entry: 4 + 256 for 8-bit text, 4 + 6 for numbers, 4 + 4
    // for dates and 4 + 2 * 256 for wide text. An unknown kind gives 0.
    EXPECT_EQ(IdxEntrySize(0), 260);
    EXPECT_EQ(IdxEntrySize(1), 10);
    EXPECT_EQ(IdxEntrySize(2), 8);
    EXPECT_EQ(IdxEntrySize(3), 260);
    EXPECT_EQ(IdxEntrySize(4), 516);
    EXPECT_EQ(IdxEntrySize(5), 516);
    EXPECT_EQ(IdxEntrySize(6), 0);

    TIdxRec rec { 0x04030201, {} };
    rec.Contents[0] = 'A';
    rec.Contents[255] = 0xFF;
    const QByteArray r = EncodeIdxRec(rec);
    EXPECT_EQ(r.size(), kIdxRecSize);
    // The literal is split in two because an A right after the escape would be read as another
    // hexadecimal digit.
    EXPECT_EQ(r.left(5), QByteArray("\x01\x02\x03\x04" "A"));
    EXPECT_EQ(DecodeIdxRec(r).Contents, rec.Contents);

    const TIdxRecNum num { 7, { 1, 2, 3, 4, 5, 6 } };
    EXPECT_EQ(EncodeIdxRecNum(num), QByteArray("\x07\0\0\0\x01\x02\x03\x04\x05\x06", 10));
    EXPECT_EQ(DecodeIdxRecNum(EncodeIdxRecNum(num)).Value, num.Value);

    const TIdxDateRec date { 8, { 2024, 3, 5 } };
    // The year comes first, low byte first: 2024 is 0x07E8, stored as E8 07. Month and day take a
    // byte each.
    EXPECT_EQ(EncodeIdxDateRec(date), QByteArray("\x08\0\0\0\xE8\x07\x03\x05", 8));
    EXPECT_EQ(DecodeIdxDateRec(EncodeIdxDateRec(date)).Date.Packed(), date.Date.Packed());

    TIdxWideRec wide { 9, {} };
    wide.Contents[0] = u'\u1EA0';
    const QByteArray w = EncodeIdxWideRec(wide);
    EXPECT_EQ(w.size(), kIdxWideRecSize);
    EXPECT_EQ(w.mid(4, 2), QByteArray("\xA0\x1E"));
    EXPECT_EQ(DecodeIdxWideRec(w).Contents, wide.Contents);
    EXPECT_EQ(DecodeIdxWideRec(w.left(5)).Position, 9u); // short input: the rest is zero
    // The fifth byte is the low half of a character. It is dropped, not used as a character of its
    // own.
    EXPECT_EQ(DecodeIdxWideRec(w.left(5)).Contents[0], 0);
}

// ---- Order of each key kind ---------------------------------------------------------------------

// Keys of every kind drawn from one generator, with the awkward cases mixed in: duplicates, case
// twins, prefixes, an empty key and a key that fills its whole array.
class TKeySet {
public:
    // Makes n encoded entries whose record numbers run from 1 to n. The seed fixes the random
    // choices, so two sets with the same arguments are alike.
    TKeySet(std::uint8_t kind, int n, unsigned seed) : FKind(kind)
    {
        std::mt19937 rng(seed);
        // Few letters make equal and nearly equal keys frequent. The two accented ones lie above
        // 0x7F, where signed and unsigned bytes would sort differently.
        const std::u16string letters = u"abcdeABCDE-' z\u00E9\u00C9";
        // Kind 5 draws from the characters of the collation table too, so that its ordering is
        // tried on more than plain letters.
        std::u16string viet = u"aAdDeE";
        for (const TVietCodeItem& item : VietCollationTable())
            viet += item.Code;
        const std::u16string& alphabet = kind == 5 ? viet : letters;
        for (int i = 0; i < n; ++i) {
            QByteArray entry;
            const std::uint32_t record = std::uint32_t(i + 1);
            if (kind == 1) {
                std::uniform_real_distribution<double> value(-1000, 1000);
                // Every seventh number is 0 and some others are 0, 1 or 2, which mixes equal keys
                // among the random ones.
                double v = i % 7 == 0 ? 0.0 : (i % 5 == 0 ? double(i % 3) : value(rng));
                entry = EncodeIdxRecNum({ record, *DoubleToReal48(v) });
                // Byte 9 is the last of the six key bytes that follow the 4-byte record number.
                if (v == 0 && i % 2 == 0)
                    entry[9] = char(0x80); // a zero exponent with the sign bit set is still zero
            } else if (kind == 2) {
                // Days stop at 28, which every month has.
                const TODFDate d { std::uint16_t(1990 + rng() % 40), std::uint8_t(1 + rng() % 12),
                    std::uint8_t(1 + rng() % 28) };
                entry = EncodeIdxDateRec({ record, i % 9 == 0 ? TODFDate { 2000, 1, 1 } : d });
            } else {
                std::u16string text;
                // The first key is empty and the second fills its array without a closing zero.
                // The others have 0 to 5 characters, so many are prefixes of each other.
                const std::size_t length = i == 0 ? 0 : (i == 1 ? 256 : rng() % 6);
                for (std::size_t k = 0; k < length; ++k)
                    text += alphabet[rng() % alphabet.size()];
                if (i % 13 == 0 && i > 1)
                    text = u"abc"; // shared by several entries
                if (kind == 4 || kind == 5) {
                    TIdxWideRec rec { record, {} };
                    std::copy(text.begin(), text.end(), rec.Contents.begin());
                    entry = EncodeIdxWideRec(rec);
                } else {
                    TIdxRec rec { record, {} };
                    // Kinds 0 and 3 use letters below 0x100 only, so the cast loses nothing.
                    for (std::size_t k = 0; k < text.size(); ++k)
                        rec.Contents[k] = std::uint8_t(text[k]);
                    entry = EncodeIdxRec(rec);
                }
            }
            FEntries.push_back(entry);
        }
    }

    QByteArray File() const
    {
        QByteArray all;
        for (const QByteArray& e : FEntries)
            all += e;
        return all;
    }
    std::uint32_t Size() const { return std::uint32_t(FEntries.size()); }

    // The Part's comparisons: negative, 0, positive.
    int Compare(std::uint32_t recA, std::uint32_t recB, bool caseSensitive) const
    {
        // Records count from 1, the vector from 0.
        const QByteArray& a = FEntries[recA - 1];
        const QByteArray& b = FEntries[recB - 1];
        // Skips the record number, so equal keys compare as 0 whatever records they belong to.
        const auto* pa = reinterpret_cast<const std::uint8_t*>(a.constData()) + 4;
        const auto* pb = reinterpret_cast<const std::uint8_t*>(b.constData()) + 4;
        // caseSensitive makes a difference for kinds 0 and 5 alone, which have one comparison for
        // either setting.
        switch (FKind) {
        case 0:
            return caseSensitive ? TODFIndex::StrCompEx(pa, pb) : TODFIndex::StrICompEx(pa, pb);
        case 1: {
            const double x = Real48ToDouble(pa), y = Real48ToDouble(pb);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case 2: {
            const TIdxDateRec x = DecodeIdxDateRec(a), y = DecodeIdxDateRec(b);
            // A tuple compares the year first, then the month, then the day.
            const auto key = [](const TODFDate& d) { return std::tuple(d.Year, d.Month, d.Day); };
            return key(x.Date) < key(y.Date) ? -1 : (key(y.Date) < key(x.Date) ? 1 : 0);
        }
        case 3:
            return TODFIndex::ExStrComp(pa, pb);
        case 4:
            return WStrNearComp(DecodeIdxWideRec(a).Contents.data(), DecodeIdxWideRec(b).Contents.data(), 256);
        default: {
            const auto x = DecodeIdxWideRec(a).Contents, y = DecodeIdxWideRec(b).Contents;
            return caseSensitive ? TODFIndex::idxVietStrComp(x.data(), y.data())
                                 : TODFIndex::idxVietStrIComp(x.data(), y.data());
        }
        }
    }

    // Every record once, and no entry greater than the one after it.
    void ExpectOrdered(const std::vector<std::uint32_t>& records, bool caseSensitive) const
    {
        // Sorted by number, the records have to read 1 to n. Without this step an index that
        // repeats one record and loses another could still pass the order check.
        ASSERT_EQ(records.size(), FEntries.size());
        std::vector<std::uint32_t> sorted = records;
        std::sort(sorted.begin(), sorted.end());
        for (std::uint32_t i = 0; i < sorted.size(); ++i)
            ASSERT_EQ(sorted[i], i + 1);
        // Neighbours may be equal, in which case either order is accepted.
        for (std::size_t i = 1; i < records.size(); ++i)
            ASSERT_LE(Compare(records[i - 1], records[i], caseSensitive), 0) << "entries " << i << " and " << i + 1;
    }

private:
    std::uint8_t FKind;
    // The entry of record r is FEntries[r - 1].
    std::vector<QByteArray> FEntries;
};

TEST_F(ODFIndexTest, EachKindOrdersByItsComparison)
{
    // The case flag is passed to every kind, also to those that take no notice of it, because
    // Create has to accept it there too.
    for (const std::uint8_t kind : { 0, 1, 2, 3, 4, 5 }) {
        for (const bool caseSensitive : { true, false }) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " case " << caseSensitive);
            const TKeySet keys(kind, 300, 17 + kind);
            const QString keyFile = write("keys.tmp", keys.File());
            const auto index = TODFIndex::Create("F", path("order.idx"), keyFile, keys.Size(), kind, caseSensitive);
            ASSERT_TRUE(index);
            keys.ExpectOrdered(recordsOf(*index), caseSensitive);
            // The key file is left for the caller to delete.
            EXPECT_EQ(read("keys.tmp"), keys.File());
        }
    }
}

TEST_F(ODFIndexTest, CaseSensitivityMattersOnlyWhereTheKindUsesIt)
{
    // Mixed-case twins whose order differs between the two comparisons.
    const char* words[] = { "b", "B", "a", "A", "ab", "aB", "Ab" };
    QByteArray bytes, wide;
    // The record number i + 1 leads back to words[i], and both key files hold the same words in
    // the same order.
    for (std::uint32_t i = 0; i < std::size(words); ++i) {
        TIdxRec rec { i + 1, {} };
        TIdxWideRec wrec { i + 1, {} };
        for (std::size_t k = 0; words[i][k]; ++k) {
            rec.Contents[k] = std::uint8_t(words[i][k]);
            wrec.Contents[k] = char16_t(words[i][k]);
        }
        bytes += EncodeIdxRec(rec);
        wide += EncodeIdxWideRec(wrec);
    }
    const QString narrowKeys = write("n.tmp", bytes);
    const QString wideKeys = write("w.tmp", wide);
    const auto build = [&](std::uint8_t kind, bool caseSensitive) {
        // Of the kinds used here only 4 has wide entries. The entry sizes differ, so a kind must
        // be given the file made for it.
        const auto index = TODFIndex::Create("F", path("c.idx"), kind < 4 ? narrowKeys : wideKeys,
            std::uint32_t(std::size(words)), kind, caseSensitive);
        std::vector<QString> out;
        for (const std::uint32_t r : recordsOf(*index))
            out.push_back(QString::fromLatin1(words[r - 1]).toUpper());
        return out;
    };
    // Equal keys may come in either order, so the case-insensitive results are compared folded.
    for (const std::uint8_t kind : { 3, 4 })
        EXPECT_EQ(build(kind, true), build(kind, false)) << int(kind);
    // With case folded, kind 0 has to give the order of kind 3, which ignores the flag.
    EXPECT_EQ(build(0, false), build(3, false));
    const auto index = TODFIndex::Create("F", path("cs.idx"), narrowKeys, std::uint32_t(std::size(words)), 0, true);
    EXPECT_EQ(recordsOf(*index), (std::vector<std::uint32_t> { 4, 7, 2, 3, 6, 5, 1 })); // A Ab B a aB ab b
}

TEST_F(ODFIndexTest, KeysBeyondOneRunAreMergedIntoTheSameOrder)
{
    struct Case {
        const char* name;
        std::uint8_t kind;
        bool caseSensitive;
        // The first value limits a sorted run, the second how many runs one merge takes.
        TIndexSortLimits limits;
    };
    // The second row is the longest way round: 400 runs of one entry, merged in pairs, need nine
    // passes, since 2^8 = 256 is too few and 2^9 = 512 is enough.
    const Case cases[] = {
        { "several runs, one merge", 0, false, { 2000, 64 } },
        { "runs of one entry, two-way passes", 0, true, { 1, 2 } },
        { "three-way passes over wide keys", 5, false, { 3000, 3 } },
        { "numbers", 1, false, { 200, 4 } },
        { "dates", 2, false, { 100, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TKeySet keys(c.kind, 400, 5);
        const QString keyFile = write("runs.tmp", keys.File());
        const auto merged = TODFIndex::Create("F", path("m.idx"), keyFile, keys.Size(), c.kind, c.caseSensitive, c.limits);
        ASSERT_TRUE(merged);
        keys.ExpectOrdered(recordsOf(*merged), c.caseSensitive);
        // Only the order of equal keys may differ from a build in one run.
        const auto single = TODFIndex::Create("F", path("s.idx"), keyFile, keys.Size(), c.kind, c.caseSensitive);
        const auto a = recordsOf(*merged), b = recordsOf(*single);
        for (std::size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ(keys.Compare(a[i], b[i], c.caseSensitive), 0) << i;
    }
    // The run files are gone once the build is done.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).filter(QStringLiteral(".run.")), QStringList());
}

// ---- Comparisons --------------------------------------------------------------------------------

// Zero-terminated 8-bit text in an array of exactly 256 bytes on the heap, so a read past it is seen.
std::vector<std::uint8_t> narrow(const char* s)
{
    // Text of 256 characters fills the array and leaves no zero at its end, so a comparison has to
    // stop by length as well.
    std::vector<std::uint8_t> v(256, 0);
    for (std::size_t i = 0; s[i] && i < 256; ++i)
        v[i] = std::uint8_t(s[i]);
    return v;
}

std::vector<char16_t> wide(std::u16string_view s)
{
    // Longer text is cut to 256 characters, which keeps the copy inside the array.
    std::vector<char16_t> v(256, 0);
    std::copy_n(s.begin(), std::min<std::size_t>(s.size(), 256), v.begin());
    return v;
}

// The size of a comparison's result carries no meaning, so results are reduced to -1, 0 or 1
// before they are checked.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(ODFIndexCompare, EightBitComparisons)
{
    struct Case {
        const char* a;
        const char* b;
        int exact, folded;
    };
    // Folding goes to capitals: a becomes A (0x41), which lies below the bracket at 0x5B, whereas
    // the unfolded a (0x61) lies above it. 0x80 comes after z (0x7A), so bytes are compared as
    // unsigned numbers.
    const Case cases[] = {
        { "abc", "abc", 0, 0 },
        { "ab", "abc", -1, -1 },
        { "", "a", -1, -1 },
        { "a", "B", 1, -1 },
        { "abc", "ABC", 1, 0 },
        { "a\xE9", "A\xC9", 1, 1 }, // only a to z fold
        { "z", "\x80", -1, -1 },    // bytes compare by their code
        { "[", "a", -1, 1 },        // '[' lies between 'Z' and 'a'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        const auto a = narrow(c.a), b = narrow(c.b);
        EXPECT_EQ(sign(TODFIndex::StrCompEx(a.data(), b.data())), c.exact);
        EXPECT_EQ(sign(TODFIndex::StrICompEx(a.data(), b.data())), c.folded);
        EXPECT_EQ(sign(TODFIndex::ExStrComp(a.data(), b.data())), c.folded);
        // Swapped arguments must give the opposite sign, or sorting by this comparison would have
        // no defined result.
        EXPECT_EQ(sign(TODFIndex::StrCompEx(b.data(), a.data())), -c.exact);
    }
    // Arrays full to the end without a zero end there.
    std::vector<std::uint8_t> full(256, 'x'), other(256, 'x');
    EXPECT_EQ(TODFIndex::StrCompEx(full.data(), other.data()), 0);
    EXPECT_EQ(TODFIndex::StrICompEx(full.data(), other.data()), 0);
    // The length asked for exceeds the arrays and must be held to their 256 characters.
    EXPECT_EQ(StrNearCompEx(full.data(), other.data(), 1000), 0);
}

TEST(ODFIndexCompare, VietnameseComparisons)
{
    const auto a = wide(u"an"), b = wide(u"\u00E1n"), upper = wide(u"AN");
    // The accent alone puts án after an. Further down the same holds for AN once case is folded,
    // so there the accent counts although the capitals do not.
    EXPECT_LT(TODFIndex::idxVietStrComp(a.data(), b.data()), 0);
    EXPECT_EQ(sign(TODFIndex::idxVietStrComp(a.data(), upper.data())), sign(VietStrComp(u"an", u"AN")));
    EXPECT_NE(TODFIndex::idxVietStrComp(a.data(), upper.data()), 0);
    EXPECT_EQ(sign(TODFIndex::idxVietStrIComp(a.data(), upper.data())), sign(VietStrIComp(u"an", u"AN")));
    EXPECT_LT(TODFIndex::idxVietStrIComp(upper.data(), b.data()), 0);
    // An array without a zero, this time with wide characters: the comparison must end after 256
    // of them.
    std::vector<char16_t> full(256, u'\u1EA1');
    EXPECT_EQ(TODFIndex::idxVietStrIComp(full.data(), full.data()), 0);
}

TEST(ODFIndexCompare, NearComparisons)
{
    struct Case {
        const char* key;
        const char* stored;
        int len;
        int expected;
    };
    // Dots, hyphens, brackets, quotes and blanks are passed over in the stored text but not in the
    // key. So abc matches a.b-c d, while in a b against ab the key's blank meets the b and sorts
    // before it. Len counts the characters compared and not those passed over: 3 covers a, b and
    // c.
    const Case cases[] = {
        { "abc", "a.b-c d", 3, 0 },
        { "abc", "ab-d", 3, -1 },
        { "ABC", "a(b/c", 3, 0 },            // case-insensitive
        { "its", "it\x92s", 3, 0 },          // the typographic apostrophe of Windows-1252
        { "quote", "\x93quote", 5, 0 },      // and its opening quote
        { "abcd", "abc", 4, 1 },             // the stored text is the shorter
        { "abx", "abc", 2, 0 },              // only Len characters count
        { "x", "a", 0, 0 },
        { "ab", "a\\b;c:d,", 10, -1 },
        { "a b", "ab", 3, -1 },              // the key keeps its spaces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " / " << c.stored << " / " << c.len);
        const auto key = narrow(c.key), stored = narrow(c.stored);
        EXPECT_EQ(sign(StrNearCompEx(key.data(), stored.data(), c.len)), c.expected);
    }

    // The wide comparison ignores case as well. Over 5 characters the first two texts agree; with
    // 6 the first goes on where the second has ended, and is the greater.
    const auto a = wide(u"Hello, world"), b = wide(u"HELLO"), c = wide(u"help");
    EXPECT_EQ(WStrNearComp(a.data(), b.data(), 5), 0);
    EXPECT_GT(WStrNearComp(a.data(), b.data(), 6), 0);
    EXPECT_LT(WStrNearComp(a.data(), c.data(), 4), 0);
    EXPECT_EQ(WStrNearComp(a.data(), c.data(), 3), 0);
    // A negative length compares nothing and therefore counts as equal, although the words differ.
    EXPECT_EQ(WStrNearComp(a.data(), c.data(), -2), 0);
}

} // namespace
