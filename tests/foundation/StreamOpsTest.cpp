/*
 * Two functions that change a QIODevice in place are checked: one opens a gap of zero bytes, the
 * other cuts bytes out. The tables run them on a buffer with a known pattern and compare it with a
 * result put together from slices of the original. Sizes of several thousand bytes force the moves
 * to go through more than one chunk. Refused calls must return false and leave the data as it was.
 */
#include "foundation/StreamOps.h"

#include <QBuffer>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

// Bytes 0, 1, 2, ... wrapping at 251 so a shift by a chunk size is visible.
QByteArray Pattern(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    // 251 is prime, so no power of two is a multiple of it. With a period of 256, bytes moved 256
    // or 1024 places too far would look correct.
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char(i % 251);
    return b;
}

} // namespace

TEST(StreamOps, InsertMovesBytesUpAndZeroesTheGap)
{
    struct Case {
        const char* name;
        qsizetype size;
        qint64 position, count;
    };
    const Case cases[] = {
        { "middle", 10, 4, 3 },
        { "at the end appends zeros", 10, 10, 5 },
        { "at the start", 10, 0, 2 },
        { "across chunk boundary", 3000, 100, 7 },
        { "gap longer than the tail", 3000, 2500, 2000 },
        { "gap longer than a chunk", 5000, 10, 1500 },
        { "nothing", 10, 3, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = Pattern(c.size);
        QByteArray data = before;
        QBuffer buf(&data);
        ASSERT_TRUE(buf.open(QIODevice::ReadWrite));
        ASSERT_TRUE(StreamInsertBytes(buf, c.position, c.count));
        // The position is left at the start of the gap, so a caller can write the new bytes
        // straight away.
        EXPECT_EQ(buf.pos(), c.position);
        buf.close();
        // For size 10, position 4 and count 3 this is bytes 0 to 3, three zeros and bytes 4 to 9,
        // 13 in all.
        const QByteArray want = before.left(c.position) + QByteArray(c.count, '\0') + before.mid(c.position);
        EXPECT_EQ(data, want);
    }
}

TEST(StreamOps, DeleteMovesBytesDownAndShrinks)
{
    struct Case {
        const char* name;
        qsizetype size;
        qint64 position, count;
    };
    const Case cases[] = {
        { "middle", 10, 4, 3 },
        { "the last bytes only shorten", 10, 7, 3 },
        { "everything", 10, 0, 10 },
        { "across chunk boundary", 3000, 100, 7 },
        { "more than a chunk", 5000, 10, 2500 },
        { "nothing", 10, 3, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = Pattern(c.size);
        QByteArray data = before;
        QBuffer buf(&data);
        ASSERT_TRUE(buf.open(QIODevice::ReadWrite));
        ASSERT_TRUE(StreamDeleteBytes(buf, c.position, c.count));
        EXPECT_EQ(buf.size(), c.size - c.count);
        buf.close();
        // For size 10, position 4 and count 3 this keeps bytes 0 to 3 and 7 to 9.
        EXPECT_EQ(data, before.left(c.position) + before.mid(c.position + c.count));
    }
}

TEST(StreamOps, WorksOnAFile)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    const QByteArray before = Pattern(4000);
    ASSERT_EQ(file.write(before), before.size());
    // The insertion and the deletion cancel out, so an error in either shows in the final content.
    // The last deletion ends at the end of the file and only has to shorten it.
    ASSERT_TRUE(StreamInsertBytes(file, 1000, 1100));
    ASSERT_TRUE(StreamDeleteBytes(file, 1000, 1100));
    ASSERT_TRUE(StreamDeleteBytes(file, 3990, 10));
    ASSERT_TRUE(file.seek(0));
    EXPECT_EQ(file.readAll(), before.left(3990));
}

TEST(StreamOps, RefusesWhatItCannotDo)
{
    QByteArray data = Pattern(10);
    QBuffer buf(&data);
    ASSERT_TRUE(buf.open(QIODevice::ReadWrite));
    // Position 10 equals the size and is still valid for appending; 11 is not.
    EXPECT_FALSE(StreamInsertBytes(buf, 11, 1)); // past the end
    EXPECT_FALSE(StreamInsertBytes(buf, -1, 1));
    EXPECT_FALSE(StreamInsertBytes(buf, 0, -1));
    // 5 + 6 = 11 is more than the 10 bytes there are; the count is refused, not cut down.
    EXPECT_FALSE(StreamDeleteBytes(buf, 5, 6)); // more than remains
    EXPECT_FALSE(StreamDeleteBytes(buf, 0, -1));
    buf.close();
    EXPECT_EQ(data, Pattern(10));

    // A device that cannot be written must be refused with its content intact.
    ASSERT_TRUE(buf.open(QIODevice::ReadOnly));
    EXPECT_FALSE(StreamInsertBytes(buf, 2, 2));
    EXPECT_FALSE(StreamDeleteBytes(buf, 8, 2));
    buf.close();
    EXPECT_EQ(data, Pattern(10));

    QBuffer closed(&data);
    EXPECT_FALSE(StreamInsertBytes(closed, 0, 1));
}
