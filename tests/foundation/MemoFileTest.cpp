/*
 * Checks the memo file functions against exact bytes: a 58-byte file header, then blocks made of a
 * 12-byte header (size, used, next) and their data. Positions and counts are worked out by hand
 * and compared with what the functions leave behind. TImage lays out an image directly, so chains,
 * free blocks and damage can be set up without the writer. The tests go from a worked example
 * through chained and empty memos to a random run against a model, then to damaged images and
 * failing devices. Where a QBuffer is the device, its writes land in the QByteArray beneath it, so
 * the helpers can inspect that array straight after a call.
 */
#include "foundation/MemoFile.h"

#include "foundation/ByteStream.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// The length a memo read gave, or nothing when it failed.
std::optional<std::uint32_t> lengthOf(const Result<std::uint32_t>& read)
{
    // Drops the error, so that one EXPECT_EQ can compare a read with a number or with
    // std::nullopt; a test that cares about the error code looks at the Result itself.
    return read ? std::optional<std::uint32_t>(*read) : std::nullopt;
}

// The span points into data and copies nothing, so the array must outlive it and must not be
// resized while the span is in use.
std::span<const std::byte> bytesOf(const QByteArray& data)
{
    return { reinterpret_cast<const std::byte*>(data.constData()), std::size_t(data.size()) };
}

// There is no bounds check: position + 4 must lie within the image.
std::uint32_t u32At(const QByteArray& image, std::uint32_t position)
{
    return LoadU32(reinterpret_cast<const std::uint8_t*>(image.constData()) + position);
}

// The three counts that follow the 46 text bytes, at 46, 50 and 54. The defaulted comparison lets
// a test check all of them in one EXPECT_EQ.
struct TFileHeader {
    std::uint32_t BytesInUse, EndOfFile, MemoCount;
    bool operator==(const TFileHeader&) const = default;
};

TFileHeader fileHeader(const QByteArray& image) { return { u32At(image, 46), u32At(image, 50), u32At(image, 54) }; }

TMemoBlockHeader blockAt(const QByteArray& image, std::uint32_t position)
{
    return { u32At(image, position), u32At(image, position + 4), u32At(image, position + 8) };
}

// Expects one whole block header; the trace adds the position, since several blocks are often
// checked in a row.
void expectBlock(const QByteArray& image, std::uint32_t position, std::uint32_t size, std::uint32_t used,
    std::uint32_t next)
{
    SCOPED_TRACE(position);
    const TMemoBlockHeader b = blockAt(image, position);
    EXPECT_EQ(b.Size, size);
    EXPECT_EQ(b.Used, used);
    EXPECT_EQ(b.Next, next);
}

// Data in which a shifted, lost or swapped byte shows up: 7 is odd, so the values repeat only
// after 256 bytes, and the seed sets the start. Seed 1 gives 31, 38, 45 and so on.
QByteArray pattern(int n, int seed)
{
    QByteArray data(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        data[i] = char((i * 7 + seed * 31) & 0xFF);
    return data;
}

// A memo file built byte by byte: the header, then blocks whose data bytes are all `fill`.
class TImage {
public:
    // The counts are stored as given and never derived from the blocks added later, so each test
    // must pass the ones it wants, matching or not.
    TImage(std::uint32_t bytesInUse, std::uint32_t endOfFile, std::uint32_t memoCount)
        : FBytes(MemoFileHeaderSize, '\0')
    {
        put(46, bytesInUse);
        put(50, endOfFile);
        put(54, memoCount);
    }

    TImage& block(std::uint32_t position, std::uint32_t size, std::uint32_t used, std::uint32_t next, char fill)
    {
        // Room for a full block header is kept even when size is below 12. A block of size 0 at 58
        // still ends at 70, so its three fields can be written, and no data byte is filled.
        const std::uint32_t end = position + std::max<std::uint32_t>(size, 12);
        // The image grows but never shrinks here, so a block may be laid over earlier bytes; a
        // later call wins where two overlap.
        if (std::uint32_t(FBytes.size()) < end)
            FBytes.resize(end, '\0');
        put(position, size);
        put(position + 4, used);
        put(position + 8, next);
        for (std::uint32_t i = position + 12; i < end; ++i)
            FBytes[i] = fill;
        return *this;
    }

    QByteArray bytes() const { return FBytes; }

private:
    void put(std::uint32_t position, std::uint32_t value)
    {
        StoreU32(reinterpret_cast<std::uint8_t*>(FBytes.data()) + position, value);
    }

    QByteArray FBytes;
};

QByteArray freshImage() { return TImage(0, MemoFileHeaderSize, 0).bytes(); }

// Checks what every writer must leave behind: blocks tiling the file from 58 to its end, the
// header's counts matching the blocks, and every live memo reading back as written.
void expectSound(const QByteArray& image, const std::map<std::uint32_t, QByteArray>& memos,
    const std::map<std::uint32_t, std::uint32_t>& sizes)
{
    std::uint64_t used = 0;
    std::uint32_t position = MemoFileHeaderSize;
    // The size check below also keeps this loop moving: a block of size 0 would leave position
    // where it is for good. A failed ASSERT leaves this function only, not the test that called
    // it.
    while (position < std::uint32_t(image.size())) {
        const TMemoBlockHeader b = blockAt(image, position);
        ASSERT_GE(b.Size, 12u) << position;
        // Used is 0 for a free block. Otherwise it counts the block's own 12 header bytes, and it
        // may be less than Size when a shorter memo sits in a larger block.
        ASSERT_TRUE(b.Used == 0 || (b.Used >= 12 && b.Used <= b.Size)) << position;
        used += b.Used;
        position += b.Size;
    }
    ASSERT_EQ(position, std::uint32_t(image.size()));
    std::uint64_t occupied = 0;
    for (const auto& [first, size] : sizes)
        occupied += size;
    // The occupied size of a memo is the sum of Used over its chain, so the total over the model's
    // memos must equal the total over the blocks in the file.
    EXPECT_EQ(used, occupied);
    EXPECT_EQ(fileHeader(image), (TFileHeader { std::uint32_t(used), std::uint32_t(image.size()),
                                     std::uint32_t(memos.size()) }));

    // QBuffer wants a pointer it could write through, so the reads go to a copy of the const
    // image.
    QByteArray copy = image;
    QBuffer dev(&copy);
    ASSERT_TRUE(dev.open(QIODevice::ReadOnly));
    for (const auto& [first, data] : memos) {
        QByteArray read;
        EXPECT_EQ(lengthOf(ReadMemo(dev, first, sizes.at(first), read)), std::uint32_t(data.size()));
        EXPECT_EQ(read, data) << "memo at " << first;
    }
}

} // namespace

TEST(MemoFile, CreateWritesTheBareHeaderAndReplacesAnOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("words.odm");
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file is longer than the 58 bytes to come, so a file that was overwritten without
        // being cut would still be 500 bytes long.
        old.write(QByteArray(500, 'x'));
    }
    ASSERT_TRUE(CreateMemoFile(name));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    ASSERT_EQ(image.size(), 58);
    // The first 46 bytes hold a text that is not empty; from its first zero byte to the end of the
    // 46, everything must be zero.
    const QByteArray text = image.left(46);
    EXPECT_FALSE(text.startsWith('\0'));
    EXPECT_LE(text.indexOf('\0'), 45);
    EXPECT_EQ(text.mid(text.indexOf('\0')), QByteArray(46 - text.indexOf('\0'), '\0'));
    EXPECT_EQ(fileHeader(image), (TFileHeader { 0, 58, 0 }));

    EXPECT_FALSE(CreateMemoFile(dir.filePath("missing/words.odm")));
}

// The worked example: append, free, reuse, split, on a real file.
TEST(MemoFile, AppendsReusesAndSplitsBlocks)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("t.odm");
    ASSERT_TRUE(CreateMemoFile(name));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Reads the file through a second handle. The flush comes first because QFile holds written
    // bytes back, and the second handle would not see them.
    auto image = [&] {
        file.flush();
        QFile again(name);
        again.open(QIODevice::ReadOnly);
        return again.readAll();
    };

    const QByteArray hundred = pattern(100, 1);
    std::uint32_t occupied = 0;
    // 100 data bytes and the 12-byte header make 112, appended at 58, so the file now ends at 170.
    ASSERT_EQ(WriteMemo(file, bytesOf(hundred), occupied), 58u);
    EXPECT_EQ(occupied, 112u);
    expectBlock(image(), 58, 112, 112, 0);
    EXPECT_EQ(fileHeader(image()), (TFileHeader { 112, 170, 1 }));
    EXPECT_TRUE(MemoIsContiguous(file, 58, 112));
    EXPECT_EQ(ContiguousMemoLength(file, 58, 112), 100u);
    EXPECT_EQ(MemoDataPosition(58), 70u);

    // Freeing sets Used to 0 and lowers the counts, but the block keeps its size and the file its
    // length: the room is found again by walking the blocks.
    ASSERT_TRUE(FreeMemo(file, 58));
    expectBlock(image(), 58, 112, 0, 0);
    EXPECT_EQ(fileHeader(image()), (TFileHeader { 0, 170, 0 }));
    const auto room = FindFreeBlock(file);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->Position, 58u);
    EXPECT_EQ(room->Header.Size, 112u);

    const QByteArray fifty = pattern(50, 2);
    // 50 + 12 = 62 bytes go into the free block of 112. Its size stays 112, which leaves 50 unused
    // bytes behind the memo.
    ASSERT_EQ(WriteMemo(file, bytesOf(fifty), occupied), 58u);
    EXPECT_EQ(occupied, 62u);
    expectBlock(image(), 58, 112, 62, 0);
    EXPECT_EQ(fileHeader(image()), (TFileHeader { 62, 170, 1 }));

    const QByteArray thirty = pattern(30, 3);
    // 30 + 12 = 42 bytes fit into those 50, so the block is split: the first shrinks to its 62
    // used bytes, and the new one starts at 58 + 62 = 120 with size 50. The file does not grow.
    ASSERT_EQ(WriteMemo(file, bytesOf(thirty), occupied), 120u);
    EXPECT_EQ(occupied, 42u);
    expectBlock(image(), 58, 62, 62, 0);
    expectBlock(image(), 120, 50, 42, 0);
    EXPECT_EQ(fileHeader(image()), (TFileHeader { 104, 170, 2 }));
    EXPECT_EQ(image().size(), 170);

    QByteArray read;
    EXPECT_EQ(lengthOf(ReadMemo(file, 58, 62, read)), 50u);
    EXPECT_EQ(read, fifty);
    EXPECT_EQ(lengthOf(ReadMemo(file, 120, 42, read)), 30u);
    EXPECT_EQ(read, thirty);
    EXPECT_EQ(lengthOf(ReadMemo(file, 58, 40, read)), 40u) << "never more than mfSize";
    EXPECT_EQ(read, fifty.left(40));
}

TEST(MemoFile, SpreadsOverFreeRoomAndAppendsTheRest)
{
    // Three appended 20-byte memos at 58, 90 and 122; the first and the last freed.
    QByteArray image = TImage(32, 154, 1).block(58, 32, 0, 0, 'a').block(90, 32, 32, 0, 'b')
                           .block(122, 32, 0, 0, 'c').bytes();
    QBuffer dev(&image);
    ASSERT_TRUE(dev.open(QIODevice::ReadWrite));
    const QByteArray data = pattern(100, 4);
    std::uint32_t occupied = 0;
    // The 100 bytes are spread as 20 into the free block at 58, 20 into the one at 122, and the
    // last 60 into a new block at 154, which needs 60 + 12 = 72. The live block at 90 is stepped
    // over.
    ASSERT_EQ(WriteMemo(dev, bytesOf(data), occupied), 58u);
    EXPECT_EQ(occupied, 32u + 32u + 72u);
    expectBlock(image, 58, 32, 32, 122);
    expectBlock(image, 90, 32, 32, 0);
    expectBlock(image, 122, 32, 32, 154);
    expectBlock(image, 154, 72, 72, 0);
    // 32 bytes of the untouched memo and 136 of the new one make 168, and the end is 154 + 72 =
    // 226. A memo in three blocks still counts as one.
    EXPECT_EQ(fileHeader(image), (TFileHeader { 168, 226, 2 }));
    EXPECT_FALSE(MemoIsContiguous(dev, 58, occupied));
    // A chained memo has no single run of data, and 0 is the answer for that.
    EXPECT_EQ(ContiguousMemoLength(dev, 58, occupied), 0u);

    QByteArray read;
    EXPECT_EQ(lengthOf(ReadMemo(dev, 58, occupied, read)), 100u);
    EXPECT_EQ(read, data);
    QBuffer copy;
    copy.open(QIODevice::WriteOnly);
    EXPECT_EQ(lengthOf(CopyMemoToStream(dev, 58, occupied, copy)), 100u);
    EXPECT_EQ(copy.data(), data);
    EXPECT_EQ(lengthOf(ReadMemo(dev, 90, 32, read)), 20u);
    EXPECT_EQ(read, QByteArray(20, 'b'));
}

TEST(MemoFile, ReadsAFreeChainBlockAsFull)
{
    QByteArray image = TImage(0, 98, 0).block(58, 40, 0, 0, 'q').bytes();
    QBuffer dev(&image);
    ASSERT_TRUE(dev.open(QIODevice::ReadOnly));
    QByteArray read;
    // Used is 0 here, so the length comes from the block's size: 40 - 12 = 28.
    EXPECT_EQ(lengthOf(ReadMemo(dev, 58, 40, read)), 28u);
    EXPECT_EQ(read, QByteArray(28, 'q'));
}

TEST(MemoFile, EmptyMemosTakeAHeaderOnly)
{
    QByteArray image = freshImage();
    QBuffer dev(&image);
    ASSERT_TRUE(dev.open(QIODevice::ReadWrite));
    std::uint32_t occupied = 0;
    ASSERT_EQ(WriteMemo(dev, {}, occupied), 58u); // appended
    EXPECT_EQ(occupied, 12u);
    expectBlock(image, 58, 12, 12, 0);

    const QByteArray data = pattern(40, 5);
    // The empty memo fills its 12-byte block completely, which leaves nothing to split, so this
    // one is appended at 58 + 12 = 70 and ends at 122.
    ASSERT_EQ(WriteMemo(dev, bytesOf(data), occupied), 70u);
    ASSERT_TRUE(FreeMemo(dev, 70));
    // The freed block of 52 is taken although 12 would do; it keeps its size, and the counts rise
    // by the used 12 only, to 24.
    ASSERT_EQ(WriteMemo(dev, {}, occupied), 70u); // reused
    EXPECT_EQ(occupied, 12u);
    expectBlock(image, 70, 52, 12, 0);
    EXPECT_EQ(fileHeader(image), (TFileHeader { 24, 122, 2 }));

    // Starts with old content, so that the read must clear it and not merely report 0.
    QByteArray read = "stale";
    EXPECT_EQ(lengthOf(ReadMemo(dev, 70, 12, read)), 0u);
    EXPECT_TRUE(read.isEmpty());
    // Position 0 means that there is no memo: reading gives length 0 and freeing succeeds, neither
    // being an error.
    EXPECT_EQ(lengthOf(ReadMemo(dev, 0, 100, read)), 0u); // no memo
    EXPECT_TRUE(FreeMemo(dev, 0));
}

TEST(MemoFile, RandomWritesAndFreesMatchAModel)
{
    QByteArray image = freshImage();
    QBuffer dev(&image);
    ASSERT_TRUE(dev.open(QIODevice::ReadWrite));
    std::map<std::uint32_t, QByteArray> memos;
    std::map<std::uint32_t, std::uint32_t> sizes;
    // The fixed seed makes a failing step come up again on the next run.
    std::mt19937 random(1234);
    // Picks the position of a live memo. The map must not be empty, or size() - 1 would wrap
    // round; both callers check that first.
    auto pick = [&] {
        auto it = memos.begin();
        std::advance(it, std::uniform_int_distribution<std::size_t>(0, memos.size() - 1)(random));
        return it->first;
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        // 0 to 2 free a memo, 3 and 4 rewrite one, and the rest write a new one, 9 a long one.
        // With no live memo, the first five fall through to a plain write.
        const int action = std::uniform_int_distribution<int>(0, 9)(random);
        if (action < 3 && !memos.empty()) {
            const std::uint32_t first = pick();
            ASSERT_TRUE(FreeMemo(dev, first));
            memos.erase(first);
            sizes.erase(first);
            continue;
        }
        const int length = action == 9 ? std::uniform_int_distribution<int>(2000, 20000)(random)
                                       : std::uniform_int_distribution<int>(0, 300)(random);
        const QByteArray data = pattern(length, step);
        std::uint32_t occupied = 0;
        std::uint32_t first = 0;
        if (action < 5 && !memos.empty()) {
            const std::uint32_t old = pick();
            // The memo may come back at its old position or elsewhere, so the old entry leaves the
            // model before the new position is checked against it.
            first = RewriteMemo(dev, old, bytesOf(data), occupied);
            memos.erase(old);
            sizes.erase(old);
        } else {
            first = WriteMemo(dev, bytesOf(data), occupied);
        }
        ASSERT_NE(first, 0u);
        // A position that is still in the model would mean that the write landed on a live memo.
        ASSERT_EQ(memos.count(first), 0u);
        // One header is the least a memo costs; each further block of a chain adds 12 more.
        EXPECT_GE(occupied, std::uint32_t(length) + 12);
        memos[first] = data;
        sizes[first] = occupied;
        // The full check walks the whole image and reads every memo, so it runs on some steps
        // only; steps that freed a memo have already left through continue.
        if (step % 20 == 0)
            expectSound(image, memos, sizes);
    }
    expectSound(image, memos, sizes);
}

// Each damaged file must give a bounded result, and a later write must not build on the damage.
TEST(MemoFile, DamagedFilesEndTheWalkCleanly)
{
    struct Case {
        const char* name;
        QByteArray image;
        std::uint32_t mfSize;
        QByteArray read;       // ReadMemo(58, mfSize)
        std::uint32_t freedUse; // bytes in use after FreeMemo(58) of the damaged file
        bool loops { false };   // the read fails instead
    };
    // With mfSize 50 the two looping blocks, 64 bytes used, already cover the memo and are read
    // once; with 5000 the walk would have to enter a block again, and the read fails. Other bad
    // links end the memo with the data before them. A next of 111 is refused in a file of 122
    // bytes because a header would need 111 + 12 = 123. A first block that is itself damaged gives
    // no data, and freeing it leaves the count as it was.
    const Case cases[] = {
        { "looping chain", TImage(64, 122, 1).block(58, 32, 32, 90, 'a').block(90, 32, 32, 58, 'b').bytes(), 50,
            QByteArray(20, 'a') + QByteArray(20, 'b'), 0 },
        // A block visited twice is damage, not data repeated up to the file's size.
        { "chain looping onto itself", TImage(32, 90, 1).block(58, 32, 32, 58, 'a').bytes(), 5000, {}, 0, true },
        { "chain looping back after two blocks",
            TImage(64, 122, 1).block(58, 32, 32, 90, 'a').block(90, 32, 32, 58, 'b').bytes(), 5000, {}, 0, true },
        { "next past the end", TImage(32, 90, 1).block(58, 32, 32, 5000, 'a').bytes(), 64, QByteArray(20, 'a'), 0 },
        { "next into the header", TImage(32, 90, 1).block(58, 32, 32, 10, 'a').bytes(), 64, QByteArray(20, 'a'), 0 },
        { "next into the last 11 bytes", TImage(64, 122, 1).block(58, 32, 32, 111, 'a').block(90, 32, 32, 0, 'b').bytes(),
            64, QByteArray(20, 'a'), 32 },
        { "size 0 block", TImage(0, 90, 0).block(58, 0, 0, 0, 'a').block(70, 20, 0, 0, 'b').bytes(), 100, {}, 0 },
        { "size below a header", TImage(0, 90, 0).block(58, 11, 0, 0, 'a').block(69, 21, 0, 0, 'b').bytes(), 100, {},
            0 },
        { "used above size", TImage(40, 90, 1).block(58, 32, 40, 0, 'a').bytes(), 40, {}, 40 },
        { "used inside the header", TImage(5, 90, 1).block(58, 32, 5, 0, 'a').bytes(), 40, {}, 5 },
        { "block past the end", TImage(32, 90, 1).block(58, 320, 32, 0, 'a').bytes().left(90), 32, {}, 32 },
        { "truncated in the second block",
            TImage(64, 122, 1).block(58, 32, 32, 90, 'a').block(90, 32, 32, 0, 'b').bytes().left(110), 64,
            QByteArray(20, 'a'), 32 },
        { "truncated in a header", TImage(64, 122, 1).block(58, 32, 32, 90, 'a').block(90, 32, 32, 0, 'b').bytes().left(95),
            64, QByteArray(20, 'a'), 32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray image = c.image;
        const auto oldSize = std::uint32_t(image.size());
        QBuffer dev(&image);
        ASSERT_TRUE(dev.open(QIODevice::ReadWrite));

        const std::optional<std::uint32_t> length
            = c.loops ? std::nullopt : std::optional<std::uint32_t>(std::uint32_t(c.read.size()));
        QByteArray read;
        const auto readResult = ReadMemo(dev, 58, c.mfSize, read);
        EXPECT_EQ(lengthOf(readResult), length);
        if (c.loops)
            EXPECT_EQ(readResult.error().Code, TReadError::Inconsistent);
        EXPECT_EQ(read, c.read);
        QBuffer copy;
        copy.open(QIODevice::WriteOnly);
        // The copy must agree with the read, and for a loop the stream must stay empty: no data
        // may go out before the loop is noticed.
        EXPECT_EQ(lengthOf(CopyMemoToStream(dev, 58, c.mfSize, copy)), length);
        EXPECT_EQ(copy.data(), c.read);

        // None of these files has a sound free block before its damage.
        EXPECT_FALSE(FindFreeBlock(dev));

        // Freeing works on its own copy of the damaged image, because the write below needs the
        // damage still in place.
        QByteArray freed = c.image;
        QBuffer freeing(&freed);
        ASSERT_TRUE(freeing.open(QIODevice::ReadWrite));
        EXPECT_TRUE(FreeMemo(freeing, 58));
        EXPECT_EQ(fileHeader(freed).BytesInUse, c.freedUse);
        EXPECT_EQ(freed.size(), c.image.size());

        const QByteArray data = pattern(30, 9);
        std::uint32_t occupied = 0;
        // The memo goes to the real end of the file, not to the end its header claims: the image
        // cut to 110 bytes still says 122, yet the write must land at 110.
        EXPECT_EQ(WriteMemo(dev, bytesOf(data), occupied), oldSize) << "appended at the end";
        EXPECT_EQ(occupied, 42u);
        EXPECT_EQ(lengthOf(ReadMemo(dev, oldSize, occupied, read)), 30u);
        EXPECT_EQ(read, data);
    }
}

TEST(MemoFile, MemoIsContiguousOnlyForOneSoundBlock)
{
    const QByteArray image = TImage(96, 154, 2).block(58, 32, 32, 0, 'a').block(90, 32, 32, 122, 'b')
                                 .block(122, 32, 32, 0, 'c').bytes();
    QByteArray copy = image;
    QBuffer dev(&copy);
    ASSERT_TRUE(dev.open(QIODevice::ReadOnly));
    EXPECT_TRUE(MemoIsContiguous(dev, 58, 32));
    // One byte more than the block's 32 used bytes is enough for the memo not to be whole in this
    // block.
    EXPECT_FALSE(MemoIsContiguous(dev, 58, 33));
    EXPECT_FALSE(MemoIsContiguous(dev, 90, 64));
    // A header at 150 would end at 162, past the 154 bytes of the file.
    EXPECT_FALSE(MemoIsContiguous(dev, 150, 4)); // not a block inside the file
    EXPECT_EQ(ContiguousMemoLength(dev, 58, 32), 20u);
    // A damaged size smaller than the block header holds no data, not a wrapped-round length.
    EXPECT_EQ(ContiguousMemoLength(dev, 58, 5), 0u);
    // 0xFFFFFFF8 + 12 does not fit in 32 bits and would wrap to 4, a position inside the file
    // header; 0 is given instead.
    EXPECT_EQ(MemoDataPosition(0xFFFFFFF8u), 0u);
}

namespace {

// A memory file whose reads or writes fail once a budget of bytes is spent.
class TFailingBuffer : public QBuffer {
public:
    TFailingBuffer(QByteArray* data, qint64 readBudget, qint64 writeBudget)
        : QBuffer(data), FReadBudget(readBudget), FWriteBudget(writeBudget) { }

    // A negative value reports the real size; another value is reported as it is, with no need for
    // that much data.
    qint64 FReportedSize { -1 };

    qint64 size() const override { return FReportedSize >= 0 ? FReportedSize : QBuffer::size(); }

protected:
    qint64 readData(char* data, qint64 n) override
    {
        // A request above the remaining budget fails whole and spends nothing, so a smaller one
        // after it can still succeed. The tests open the device unbuffered, so that requests
        // arrive here at their own length and the budgets count exactly.
        if (n > FReadBudget)
            return -1;
        FReadBudget -= n;
        return QBuffer::readData(data, n);
    }
    qint64 writeData(const char* data, qint64 n) override
    {
        if (n > FWriteBudget)
            return -1;
        FWriteBudget -= n;
        return QBuffer::writeData(data, n);
    }

private:
    qint64 FReadBudget;
    qint64 FWriteBudget;
};

} // namespace

TEST(MemoFile, StreamErrorsAreFailures)
{
    const QByteArray sound = TImage(64, 122, 1).block(58, 32, 32, 90, 'a').block(90, 32, 32, 0, 'b').bytes();
    const QByteArray data = pattern(100, 7);
    // Not zero, so that the writes below must set it to 0 themselves when they fail.
    std::uint32_t occupied = 7;
    QByteArray read;

    // The budgets run out at the first block's header, its data, the second header and the second
    // data. Unlike a file that ends early, a failed read discards the part already read.
    for (qint64 budget : { 0, 12, 12 + 20, 12 + 20 + 12 }) {
        SCOPED_TRACE(budget);
        QByteArray image = sound;
        TFailingBuffer dev(&image, budget, 1 << 20);
        dev.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        EXPECT_EQ(lengthOf(ReadMemo(dev, 58, 64, read)), std::nullopt);
        EXPECT_TRUE(read.isEmpty());
    }
    // The steps are the 12-byte block header, the 100 data bytes and the 12 bytes of file counts;
    // the last two budgets stop one byte short of finishing the data and the counts.
    for (qint64 budget : { 0, 12, 12 + 99, 12 + 100 + 11 }) {
        SCOPED_TRACE(budget);
        QByteArray image = freshImage();
        TFailingBuffer dev(&image, 1 << 20, budget);
        dev.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
        EXPECT_EQ(WriteMemo(dev, bytesOf(data), occupied), 0u);
        EXPECT_EQ(occupied, 0u);
    }
    {
        QByteArray image = sound;
        // Four bytes are enough for one 32-bit value, the first block's used, and for nothing
        // after it.
        TFailingBuffer dev(&image, 1 << 20, 4);
        dev.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
        EXPECT_FALSE(FreeMemo(dev, 58)); // the second block's used cannot be written
        EXPECT_EQ(RewriteMemo(dev, 58, bytesOf(data), occupied), 0u);
    }
    {
        QByteArray image = sound;
        QBuffer dev(&image);
        dev.open(QIODevice::ReadOnly);
        EXPECT_EQ(WriteMemo(dev, bytesOf(data), occupied), 0u);
        EXPECT_FALSE(FreeMemo(dev, 58));
        QByteArray target;
        // The memo's 40 bytes exceed the 30 the target accepts, so a failing target must fail the
        // copy even though the source reads well.
        TFailingBuffer dest(&target, 0, 30);
        dest.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        EXPECT_EQ(lengthOf(CopyMemoToStream(dev, 58, 64, dest)), std::nullopt);
        QBuffer closed;
        EXPECT_EQ(lengthOf(ReadMemo(closed, 58, 64, read)), std::nullopt);
        EXPECT_FALSE(FindFreeBlock(closed));
    }
    {
        // Cut at 50, the image lacks two of the three counts.
        QByteArray image = freshImage().left(50);
        QBuffer dev(&image);
        dev.open(QIODevice::ReadWrite);
        EXPECT_EQ(WriteMemo(dev, bytesOf(data), occupied), 0u) << "no room for the header";
    }
    {
        // Positions are 32-bit: a file that cannot take the memo below 4 GiB refuses it.
        QByteArray image = freshImage();
        TFailingBuffer dev(&image, 1 << 20, 1 << 20);
        // 0xFFFFFFA0 + 112 is 16 bytes past 4 GiB. Both budgets are ample, so the refusal can come
        // from the position alone.
        dev.FReportedSize = 0xFFFFFFA0;
        dev.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
        EXPECT_EQ(WriteMemo(dev, bytesOf(data), occupied), 0u);
    }
}
