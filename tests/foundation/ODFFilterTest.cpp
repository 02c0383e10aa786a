/*
 * Exercises TODFFilter, a list of 32-bit numbers stored behind a six-byte header that holds an id
 * and a quantity. Filters are made with Create, CreateMemory or Open, driven through Write, Finish
 * and RecordAt, and the resulting bytes are compared with ones built independently by filterBytes.
 * Entries are numbered from 1, and position 0 or one past the quantity reads as 0. The quantity
 * reaches the header only on Finish or destruction, so the order of those calls matters in the
 * writing tests.
 */
#include "foundation/ODFFilter.h"

#include "foundation/ByteStream.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ODFFilterTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        // A file that can't be opened gives the same empty array as an empty file, so compare
        // against non-empty bytes to prove that a file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString writeFile(const char* name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The QFile closes as the function returns, which flushes the bytes, so the caller can
        // open the returned path at once.
        return f.fileName();
    }

    // A filter file built byte by byte: id, quantity, then the entries.
    static QByteArray filterBytes(std::uint16_t id, std::uint32_t quantity,
        std::initializer_list<std::uint32_t> entries)
    {
        TByteWriter w;
        w.u16(id);
        // The quantity is written as given and not checked against the entries, so a header can
        // disagree with its body: quantity 3 with { 1, 2 } gives 6 + 8 = 14 bytes where 18 are
        // announced.
        w.u32(quantity);
        for (const std::uint32_t e : entries)
            w.u32(e);
        return w.take();
    }

    // Each test gets its own fixture and so its own folder, removed with the fixture. Filters
    // local to a test body are destroyed before that.
    QTemporaryDir FDir;
};

} // namespace

TEST_F(ODFFilterTest, NewFilterFileHoldsOnlyAnEmptyHeader)
{
    const QString file = path("new.flt");
    // These 26 bytes are longer than a header, so any left behind by Create would show in the
    // final comparison.
    writeFile("new.flt", "an older file of that name");
    auto filter = TODFFilter::Create(file);
    EXPECT_EQ(filter->FState(), 0);
    EXPECT_EQ(filter->FMode(), 1);
    EXPECT_EQ(filter->Count(), 0u);
    // The id 0xDCBF is stored low byte first, as bf dc, followed by four zero bytes of quantity.
    EXPECT_EQ(contents(file), QByteArray::fromHex("bfdc00000000"));
}

TEST_F(ODFFilterTest, FinishWritesTheQuantity)
{
    const QString file = path("three.flt");
    auto filter = TODFFilter::Create(file);
    for (const std::uint32_t n : { 7u, 2u, 0xA0B0C0D0u })
        filter->Write(n);
    EXPECT_EQ(filter->Count(), 3u);
    filter->Finish();
    EXPECT_EQ(filter->Header().ftiQuantity, 3u);
    EXPECT_EQ(contents(file), filterBytes(0xDCBF, 3, { 7, 2, 0xA0B0C0D0 }));
    // A finished filter reads its own entries.
    EXPECT_EQ(filter->RecordAt(3), 0xA0B0C0D0u);
}

TEST_F(ODFFilterTest, WithoutFinishTheHeaderSaysNothingUntilDestroyed)
{
    const QString file = path("unfinished.flt");
    auto filter = TODFFilter::Create(file);
    for (const std::uint32_t n : { 4u, 5u, 6u })
        filter->Write(n);
    // The file is read through a second handle while the filter is still open, so this also
    // requires written entries to be visible on disk before Finish.
    EXPECT_EQ(contents(file), filterBytes(0xDCBF, 0, { 4, 5, 6 }));
    EXPECT_EQ(filter->Header().ftiQuantity, 0u);
    // Entry 1 is already in the file, but reading goes by the header's quantity, still 0 here, so
    // the position counts as outside.
    EXPECT_EQ(filter->RecordAt(1), 0u);
    // Destroying the filter fills in the quantity, as Finish would.
    filter.reset();
    EXPECT_EQ(contents(file), filterBytes(0xDCBF, 3, { 4, 5, 6 }));

    auto reopened = TODFFilter::Open(file).value();
    EXPECT_EQ(reopened->FState(), 0);
    EXPECT_EQ(reopened->RecordAt(2), 5u);
}

TEST_F(ODFFilterTest, OpenReadsEntriesByPositionAndGivesZeroOutside)
{
    auto opened = TODFFilter::Open(writeFile("ok.flt", filterBytes(0xDCBF, 3, { 10, 20, 30 })));
    ASSERT_TRUE(opened.ok());
    const auto& filter = opened.value();
    ASSERT_EQ(filter->FState(), 0);
    EXPECT_EQ(filter->FMode(), 0);
    EXPECT_EQ(filter->Header().ftiID, 0xDCBF);
    EXPECT_EQ(filter->Header().ftiQuantity, 3u);
    const std::uint32_t expected[] = { 0, 10, 20, 30, 0 };
    // Runs from one below the first position to one above the last.
    for (std::uint32_t i = 0; i <= 4; ++i)
        EXPECT_EQ(filter->RecordAt(i), expected[i]) << "entry " << i;
    EXPECT_EQ(filter->RecordAt(UINT32_MAX), 0u);
}

TEST_F(ODFFilterTest, DamagedOrMissingFilesFailToOpenAndSayWhy)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        TReadError code;
    };
    const Case cases[] = {
        { "one byte too many", filterBytes(0xDCBF, 3, { 1, 2, 3 }) + '\0' + '\0', TReadError::Inconsistent },
        { "an entry short", filterBytes(0xDCBF, 3, { 1, 2 }), TReadError::Inconsistent },
        { "another id", filterBytes(0xDCBE, 1, { 1 }), TReadError::BadMagic },
        // 0x40000000 entries would be 2^32 bytes: a 32-bit length would wrap to 6.
        { "quantity whose length wraps", filterBytes(0xDCBF, 0x40000000, {}), TReadError::Inconsistent },
        { "short header", QByteArray::fromHex("bfdc0000"), TReadError::Truncated },
        { "empty", QByteArray(), TReadError::Truncated },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto filter = TODFFilter::Open(writeFile("bad.flt", c.bytes));
        // The ASSERT leaves the test on failure, so error() is only asked of a result that holds
        // one; the trace above names the case that failed.
        ASSERT_FALSE(filter.ok());
        EXPECT_EQ(filter.error().Code, c.code);
        EXPECT_TRUE(filter.error().Text.startsWith(path("bad.flt"))) << filter.error().Text.toStdString();
    }

    // A file that isn't there is reported as Io, unlike an empty one, which opens but is
    // Truncated.
    auto missing = TODFFilter::Open(path("missing.flt"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().Code, TReadError::Io);
}

TEST_F(ODFFilterTest, WriteDoesNothingUnlessWritingAndUsable)
{
    const QByteArray bytes = filterBytes(0xDCBF, 1, { 9 });
    const QString file = writeFile("read.flt", bytes);
    {
        // The inner scope destroys the reader before the file is compared, so a write from its
        // destructor would be caught too.
        auto reader = TODFFilter::Open(file).value();
        reader->Write(5);
        reader->Finish();
        EXPECT_EQ(reader->Count(), 0u);
        EXPECT_EQ(reader->Header().ftiQuantity, 1u);
    }
    EXPECT_EQ(contents(file), bytes); // neither Finish nor the destructor wrote

    // Creating a file doesn't create its folder, so this fails. Create still returns an object,
    // and callers must check FState before relying on it.
    auto unmade = TODFFilter::Create(path("no-such-folder/x.flt"));
    EXPECT_EQ(unmade->FState(), -1);
    EXPECT_EQ(unmade->Handle(), nullptr);
    unmade->Write(5);
    EXPECT_EQ(unmade->Count(), 0u);
}

TEST_F(ODFFilterTest, MemoryFilterIsBuiltAndReadInPlace)
{
    auto filter = TODFFilter::CreateMemory();
    ASSERT_EQ(filter->FState(), 0);
    EXPECT_EQ(filter->FMode(), 1);
    // Writes 1, 4, 7 and 10, hence the quantity of 4 and the value 4 at position 2.
    for (std::uint32_t n = 1; n <= 10; n += 3)
        filter->Write(n);
    filter->Finish();
    EXPECT_EQ(filter->Header().ftiQuantity, 4u);
    EXPECT_EQ(filter->RecordAt(2), 4u);
    EXPECT_EQ(filter->RecordAt(4), 10u);
    auto* buffer = qobject_cast<QBuffer*>(filter->Handle());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->data(), filterBytes(0xDCBF, 4, { 1, 4, 7, 10 }));
}

TEST_F(ODFFilterTest, OpenOverAStreamRefusesOneThatCannotBeRead)
{
    // A QBuffer that was never opened isn't readable.
    auto closed = TODFFilter::Open(std::make_unique<QBuffer>());
    EXPECT_FALSE(closed.ok());

    auto buffer = std::make_unique<QBuffer>();
    // The data has to be set before open, because QBuffer ignores setData on an open device.
    buffer->setData(filterBytes(0xDCBF, 2, { 3, 1 }));
    buffer->open(QIODevice::ReadOnly);
    // Ownership of the stream passes to Open, so buffer must not be used after this.
    auto opened = TODFFilter::Open(std::move(buffer));
    ASSERT_TRUE(opened.ok());
    const auto& filter = opened.value();
    EXPECT_EQ(filter->FState(), 0);
    EXPECT_EQ(filter->RecordAt(1), 3u);
    EXPECT_EQ(filter->RecordAt(2), 1u);
}
