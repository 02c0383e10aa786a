/*
 * The tests cover a list that owns its sentences, each with a wave range, a text range and a Used
 * flag. They check look-ups, the stored byte layout, and saving and loading through memory,
 * streams, files and memo fields. Helper functions write blocks by hand, so that loaders can be
 * given heads that do not match their data. What a failed load leaves behind depends on the
 * source: a damaged memory block empties the list, a stream that ends early keeps the sentences
 * already read, and a missing file changes nothing.
 */
#include "foundation/SentenceList.h"

#include "foundation/ByteStream.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"

#include "FileTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The caller receives ownership and normally moves it into a list. Used keeps its default, which
// the layout test shows to be stored as 1.
std::unique_ptr<TWaveSentence> sentence(std::uint32_t waveStart, std::uint32_t waveEnd, std::uint16_t textStart = 0,
                                        std::uint16_t textLen = 0)
{
    auto s = std::make_unique<TWaveSentence>();
    s->WaveStart = waveStart;
    s->WaveEnd = waveEnd;
    s->TextStart = textStart;
    s->TextLen = textLen;
    return s;
}

// The span is a view and copies nothing, so the byte array must outlive it.
std::span<const std::byte> bytesOf(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

QByteArray stored(const TSentenceList& list)
{
    // The filler 0xEE makes a byte that SaveToMemory skips show up in comparisons, where a zero
    // might pass unnoticed.
    QByteArray b(qsizetype(list.Size()), '\xEE');
    EXPECT_TRUE(list.SaveToMemory(std::as_writable_bytes(std::span(b.data(), std::size_t(b.size())))));
    return b;
}

// Head and sentences as the stored form lays them out, count given separately so it can lie.
QByteArray block(std::uint32_t magic, std::uint32_t count, int sentences)
{
    TByteWriter w;
    w.u32(magic);
    w.u32(count);
    // A sentence takes 4 + 4 + 2 + 2 + 1 = 13 bytes. Sentence i runs from 1000 * i to 1000 * i +
    // 900, so the second one starts at 1000.
    for (int i = 0; i < sentences; ++i) {
        w.u32(1000u * std::uint32_t(i));
        w.u32(1000u * std::uint32_t(i) + 900);
        w.u16(std::uint16_t(10 * i));
        w.u16(9);
        w.u8(1);
    }
    return w.take();
}

struct Range {
    std::uint32_t start;
    std::uint32_t end;
    // The defaulted comparison lets the test compare whole vectors of ranges, order included.
    bool operator==(const Range&) const = default;
};

std::vector<Range> ranges(const TSentenceList& list)
{
    std::vector<Range> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back({ list.Items(i)->WaveStart, list.Items(i)->WaveEnd });
    return out;
}

} // namespace

TEST(SentenceList, InTimeNeedsANonEmptyRangeAndIncludesBothEnds)
{
    struct Case {
        const char* name;
        std::uint32_t start, end, time;
        bool expected;
    };
    // An end that is not above the start matches no time at all, not even the start itself.
    // Otherwise both ends belong to the range.
    const Case cases[] = {
        { "empty range at its start", 1000, 1000, 1000, false },
        { "reversed range", 2500, 1000, 1500, false },
        { "start", 1000, 2500, 1000, true },
        { "inside", 1000, 2500, 1700, true },
        { "end", 1000, 2500, 2500, true },
        { "before", 1000, 2500, 999, false },
        { "after", 1000, 2500, 2501, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sentence(c.start, c.end)->InTime(c.time), c.expected);
    }
}

TEST(SentenceList, TimeLookUpsTakeTheFirstMatchInListOrder)
{
    // The order of adding is deliberate, as the sentence with the latest start comes first.
    // ItemAtTime rounds the time down to a hundred and wants an equal start: 1250 becomes 1200 and
    // finds item 1, so item 0 is not found even by its own start. ItemInTime uses the exact time:
    // 2500 lies in items 0 and 2, and item 0 wins by its place.
    TSentenceList list;
    list.Add(sentence(1250, 3000));
    list.Add(sentence(1200, 2000));
    list.Add(sentence(1200, 5000));
    EXPECT_EQ(list.ItemAtTime(1299), list.Items(1)) << "1299 is looked up as 1200, not 1250";
    EXPECT_EQ(list.ItemAtTime(1250), list.Items(1));
    EXPECT_EQ(list.ItemAtTime(1300), nullptr);
    EXPECT_EQ(list.ItemInTime(1230), list.Items(1));
    EXPECT_EQ(list.ItemInTime(2500), list.Items(0));
    EXPECT_EQ(list.ItemInTime(4000), list.Items(2));
    EXPECT_EQ(list.ItemInTime(5001), nullptr);
}

TEST(SentenceList, TextLookUpsAndTheGapBetweenSentences)
{
    TSentenceList list;
    list.Add(sentence(0, 1, 0, 10));
    list.Add(sentence(0, 1, 20, 10));
    struct Case {
        int pos;
        int atText; // index, -1 for none
        int waveOfText;
    };
    // A text range includes its start and start + length, so 0 with length 10 covers position 10
    // but not 11. In a gap ItemAtText finds nothing, while WaveOfText moves on to the next
    // sentence: 11 to 19 give item 1. Past the last range, and for a negative position, both give
    // none.
    const Case cases[] = {
        { 0, 0, 0 }, { 10, 0, 0 }, { 11, -1, 1 }, { 15, -1, 1 }, { 19, -1, 1 }, { 20, 1, 1 },
        { 30, 1, 1 }, { 35, -1, -1 }, { -1, -1, -1 },
    };
    const auto at = [&](int i) { return i < 0 ? nullptr : list.Items(i); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(list.ItemAtText(c.pos), at(c.atText));
        EXPECT_EQ(list.WaveOfText(c.pos), at(c.waveOfText));
    }
}

TEST(SentenceList, OwnsItsSentencesAndIgnoresIndicesOutside)
{
    TSentenceList list;
    list.Add(sentence(1, 2));
    list.Add(sentence(3, 4));
    list.Add(nullptr);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(2), nullptr);
    EXPECT_EQ(list.Items(-1), nullptr);
    // This object lives on the stack and never belongs to the list, so RemoveItem must neither
    // drop an item nor free it.
    TWaveSentence stranger;
    EXPECT_EQ(list.IndexOf(&stranger), -1);
    list.RemoveItem(&stranger);
    list.DeleteItem(5);
    EXPECT_EQ(list.Count(), 2);
    // Removing item 0 moves the second sentence to index 0 but keeps the same object, so the
    // pointer stays valid for the check below.
    const TWaveSentence* second = list.Items(1);
    EXPECT_EQ(list.IndexOf(second), 1);
    list.RemoveItem(list.Items(0));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0), second);
    list.DeleteItem(0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(SentenceList, StoredFormLayout)
{
    TSentenceList list;
    // The head alone is 8 bytes: the 32-bit magic 0xDCA0 and the 32-bit count, both with the low
    // byte first. The expected arrays carry an explicit length because they contain zero bytes.
    EXPECT_EQ(list.Size(), 8u);
    EXPECT_EQ(stored(list), QByteArray("\xA0\xDC\0\0\0\0\0\0", 8));

    // All twelve bytes of the four numbers differ, so a swapped field or a wrong byte order
    // changes the result. Content is set to show that it adds nothing to the stored form.
    auto s = sentence(0x01020304, 0x0A0B0C0D, 0x1122, 0x3344);
    s->Used = false;
    s->Content = QStringLiteral("not stored");
    list.Add(std::move(s));
    list.Add(sentence(1, 2, 3, 4));
    // 8 + 2 * 13 = 34 bytes.
    EXPECT_EQ(list.Size(), 34u);
    EXPECT_EQ(stored(list),
              QByteArray("\xA0\xDC\0\0\x02\0\0\0"
                         "\x04\x03\x02\x01\x0D\x0C\x0B\x0A\x22\x11\x44\x33\x00"
                         "\x01\0\0\0\x02\0\0\0\x03\0\x04\0\x01",
                         34));
    EXPECT_EQ(TWaveSentence::GetSize(), 13u);

    // Skips the head and the first sentence to get the 13 bytes of the second. One byte less must
    // be reported as Truncated.
    const QByteArray one = stored(list).mid(8 + 13);
    const auto read = TWaveSentence::ReadMem(std::as_bytes(std::span(one.constData(), 13)));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value()->TextLen, 4);
    const auto cut = TWaveSentence::ReadMem(std::as_bytes(std::span(one.constData(), 12)));
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().Code, TReadError::Truncated);
}

TEST(SentenceList, RoundTripsThroughMemoryStreamAndFile)
{
    TSentenceList list;
    list.Add(sentence(100, 2000, 0, 12));
    auto unused = sentence(2100, 4200, 13, 20);
    unused->Used = false;
    list.Add(std::move(unused));
    // The highest value in each number field shows that none is narrowed or treated as signed on
    // the way.
    list.Add(sentence(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, 0xFFFF));
    const QByteArray bytes = stored(list);

    // Storing the loaded list again and comparing bytes covers the stored fields at once. An
    // ASSERT in here leaves only the lambda, so the test goes on with the next medium.
    const auto check = [&](const TSentenceList& back) {
        ASSERT_EQ(back.Count(), 3);
        EXPECT_EQ(stored(back), bytes);
        EXPECT_FALSE(back.Items(1)->Used);
        EXPECT_TRUE(back.Items(0)->Content.isEmpty());
    };

    TSentenceList fromMemory;
    ASSERT_TRUE(fromMemory.LoadFromMemory(bytesOf(bytes)));
    check(fromMemory);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(list.SaveToStream(buffer));
    EXPECT_EQ(buffer.data(), bytes);
    // Saving leaves the buffer at its end, and loading reads from the current position.
    buffer.seek(0);
    TSentenceList fromStream;
    ASSERT_TRUE(fromStream.LoadFromStream(buffer));
    check(fromStream);

    QTemporaryDir dir;
    const QString file = dir.filePath("s.lst");
    ASSERT_TRUE(list.SaveToFile(file));
    TSentenceList fromFile;
    ASSERT_TRUE(fromFile.LoadFromFile(file));
    check(fromFile);

    // Saving again replaces the file whole.
    TSentenceList shorter;
    shorter.Add(sentence(5, 6));
    ASSERT_TRUE(shorter.SaveToFile(file));
    ASSERT_TRUE(fromFile.LoadFromFile(file));
    EXPECT_EQ(fromFile.Count(), 1);
}

TEST(SentenceList, MemoryBlocksThatAreDamagedLoadNothingAndSayWhy)
{
    struct Case {
        const char* name;
        QByteArray data;
        int expected;
        TReadError error;
    };
    // 13 * 330382100 + 8 is 12 modulo 2^32: a count that a 32-bit size check would let through.
    const Case cases[] = {
        { "21 bytes claiming one sentence", block(0xDCA0, 1, 1), 1, TReadError::None },
        { "21 bytes claiming two", block(0xDCA0, 2, 1), 0, TReadError::Inconsistent },
        { "count that wraps 32 bits", block(0xDCA0, 330382100, 1), 0, TReadError::Inconsistent },
        { "largest count", block(0xDCA0, 0xFFFFFFFF, 1), 0, TReadError::Inconsistent },
        { "wrong magic", block(0xDCA1, 1, 1), 0, TReadError::BadMagic },
        { "head only", block(0xDCA0, 0, 0), 0, TReadError::None },
        { "shorter than the head", block(0xDCA0, 0, 0).first(7), 0, TReadError::Truncated },
        { "nothing", QByteArray(), 0, TReadError::Truncated },
        { "bytes after the sentences are ignored", block(0xDCA0, 1, 2), 1, TReadError::None },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSentenceList list;
        // The list starts with one sentence, so a count of 0 proves that a failed load also
        // discards the old content.
        list.Add(sentence(7, 8));
        const Result<void> loaded = list.LoadFromMemory(bytesOf(c.data));
        EXPECT_EQ(list.Count(), c.expected);
        EXPECT_EQ(loaded ? TReadError::None : loaded.error().Code, c.error);
    }
}

TEST(SentenceList, StreamsThatEndEarlyKeepWhatWasReadAndSayWhy)
{
    struct Case {
        const char* name;
        QByteArray data;
        int expected;
        TReadError error;
    };
    // A stream is read sentence by sentence, so a count of 0xFFFFFFFF over two sentences gives
    // those two and then Truncated. A sentence cut by one byte is dropped whole. The wrong magic
    // equals the right one in its low 16 bits, so the row fails if only those are compared.
    const Case cases[] = {
        { "whole", block(0xDCA0, 3, 3), 3, TReadError::None },
        { "last sentence cut", block(0xDCA0, 3, 3).chopped(1), 2, TReadError::Truncated },
        { "count far above the data", block(0xDCA0, 0xFFFFFFFF, 2), 2, TReadError::Truncated },
        { "count cut", block(0xDCA0, 3, 3).first(6), 0, TReadError::Truncated },
        { "wrong magic", block(0x0000DCA0 ^ 0x10000, 3, 3), 0, TReadError::BadMagic },
        { "empty stream", QByteArray(), 0, TReadError::Truncated },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QBuffer needs a pointer to a byte array it may change, and the row is const, so it works
        // on a copy.
        QByteArray data = c.data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TSentenceList list;
        list.Add(sentence(7, 8));
        const Result<void> loaded = list.LoadFromStream(buffer);
        EXPECT_EQ(list.Count(), c.expected);
        EXPECT_EQ(loaded ? TReadError::None : loaded.error().Code, c.error);
    }
}

TEST(SentenceList, FileFailuresAreReportedAndChangeNothing)
{
    QTemporaryDir dir;
    TSentenceList list;
    list.Add(sentence(1, 2));
    // Saving does not create the missing folder.
    EXPECT_FALSE(list.SaveToFile(dir.filePath("missing-folder/s.lst")));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing-folder/s.lst")));
    // A file that cannot be opened leaves the list alone, unlike damaged data, which empties it.
    EXPECT_FALSE(list.LoadFromFile(dir.filePath("missing.lst")));
    EXPECT_EQ(list.Count(), 1);

    // One sentence needs 21 bytes. With 20 the size must be refused before the first byte is
    // written, which the unchanged filler proves.
    QByteArray small(20, '\x55');
    EXPECT_FALSE(list.SaveToMemory(std::as_writable_bytes(std::span(small.data(), std::size_t(small.size())))));
    EXPECT_EQ(small, QByteArray(20, '\x55'));
}

TEST(SentenceList, AFullDiskFailsTheSaveAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("s.lst");
    TSentenceList one;
    one.Add(sentence(1, 2));
    ASSERT_TRUE(one.SaveToFile(file));
    const qint64 before = QFileInfo(file).size();
    TSentenceList many;
    for (int i = 0; i < 100; ++i)
        many.Add(sentence(i * 10, i * 10 + 5));
    {
        // The old file has 21 bytes, so the limit is 37, while a hundred sentences need 8 + 1300
        // bytes. The limit object has its own block, so it is gone before the folder is examined.
        const FileSizeLimit full { rlim_t(before + 16) };
        EXPECT_FALSE(many.SaveToFile(file));
    }
    EXPECT_EQ(QFileInfo(file).size(), before);
    // Hidden files are listed too, so a temporary file left by the failed save would be found
    // under a dot name as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "s.lst" });
}

TEST(SentenceList, OptimizeDropsSentencesThatHoldAnother)
{
    struct Case {
        const char* name;
        std::vector<Range> in;
        std::vector<Range> out;
    };
    // A range goes if another one lies within it, shared ends included: 0 to 50 holds 0 to 40 and
    // is dropped. Equal ranges hold each other, so the earlier place decides and one survives.
    // Ranges that only overlap, or touch as at 90, stay, and the order of the rest is kept.
    const Case cases[] = {
        { "outer range goes", { { 0, 5000 }, { 1000, 2000 }, { 3000, 4000 } }, { { 1000, 2000 }, { 3000, 4000 } } },
        { "of equal ranges the earlier stays", { { 10, 20 }, { 10, 20 }, { 10, 20 } }, { { 10, 20 } } },
        { "nested chain keeps the innermost", { { 0, 100 }, { 10, 90 }, { 20, 80 } }, { { 20, 80 } } },
        { "shared start: the longer goes", { { 0, 50 }, { 0, 40 } }, { { 0, 40 } } },
        { "overlaps and neighbours stay", { { 0, 50 }, { 40, 90 }, { 90, 100 } }, { { 0, 50 }, { 40, 90 }, { 90, 100 } } },
        { "empty list", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSentenceList list;
        for (const Range& r : c.in)
            list.Add(sentence(r.start, r.end));
        list.Optimize();
        EXPECT_EQ(ranges(list), c.out);
    }
}

TEST(SentenceList, LoadsFromTheMemoOfTheCurrentRecord)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("lessons.odf");
    {
        // The inner block closes over the table object, so it is destroyed before the same file is
        // opened again through TODFObj. The three records hold a valid memo, no memo, and one with
        // a wrong magic.
        auto structure = std::make_unique<TODFStructure>();
        structure->Add(ftMemo, u"Sentences", 0, 0);
        structure->UpdatePosition();
        auto t = TODFFile::CreateNew(file, std::move(structure));
        ASSERT_EQ(t->State(), 0);
        ASSERT_TRUE(t->AppendBlank());
        ASSERT_EQ(t->SaveToMemo(u"Sentences", block(0xDCA0, 2, 2), msData), 0);
        ASSERT_TRUE(t->AppendBlank()); // no memo
        ASSERT_TRUE(t->AppendBlank());
        ASSERT_EQ(t->SaveToMemo(u"Sentences", block(0xDCA1, 2, 2), msData), 0);
    }
    TSentenceList list;
    list.Add(sentence(7, 8));

    // An inactive or null source counts as nothing to load: the call succeeds and the list keeps
    // its sentence.
    TODFObj inactive;
    EXPECT_TRUE(list.LoadFromODFMemo(&inactive, QStringLiteral("Sentences")));
    EXPECT_TRUE(list.LoadFromODFMemo(nullptr, QStringLiteral("Sentences")));
    EXPECT_EQ(list.Count(), 1);

    TODFObj odf;
    odf.SetFilename(file);
    odf.SetActive(true);
    // This must be an ASSERT, because the lines below use the pointer from ODF().
    ASSERT_TRUE(odf.Active());
    // Record numbers start at 1.
    odf.ODF()->Go(1);
    EXPECT_TRUE(list.LoadFromODFMemo(&odf, QStringLiteral("Sentences")));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1)->WaveStart, 1000u);

    odf.ODF()->Go(2);
    EXPECT_TRUE(list.LoadFromODFMemo(&odf, QStringLiteral("Sentences")));
    EXPECT_EQ(list.Count(), 2) << "an empty memo keeps the list";
    // An unknown field is treated like an empty memo, so a misspelt field name gives no error.
    EXPECT_TRUE(list.LoadFromODFMemo(&odf, QStringLiteral("NoSuchField")));
    EXPECT_EQ(list.Count(), 2);

    // Here a memo exists but starts with 0xDCA1, so loading fails and, as with a memory block, the
    // old sentences are gone.
    odf.ODF()->Go(3);
    EXPECT_FALSE(list.LoadFromODFMemo(&odf, QStringLiteral("Sentences")));
    EXPECT_EQ(list.Count(), 0) << "a memo that is no sentence list loads as an empty list";
}
