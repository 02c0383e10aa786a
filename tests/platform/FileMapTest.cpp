#include "platform/FileMap.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr qint64 Page = 4096;

QByteArray Filled(char c, qint64 n)
{
    return QByteArray(qsizetype(n), c);
}

// A file cut shorter under the map fails the reads past its new end and keeps what it still
// holds; once it grows again and is mapped again, the bytes written into the lost pages read as
// written, not as the zeros that stood in for them while the read failed.
TEST(FileMapTest, AFileCutShorterFailsItsLostPagesAndReadsThemAgainOnceRewritten)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("map.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(Filled('a', 3 * Page)), 3 * Page);
    ASSERT_TRUE(file.flush());

    TFileMap map;
    ASSERT_TRUE(map.Map(file.handle(), 4 * Page));
    char byte = 0;
    ASSERT_TRUE(map.Read(2 * Page + 7, &byte, 1));
    EXPECT_EQ(byte, 'a');

    ASSERT_TRUE(file.resize(Page));
    std::vector<char> across(std::size_t(Page) * 2, 'x');
    EXPECT_FALSE(map.Read(Page / 2, across.data(), qint64(across.size())));

    // The map is made again over the file as it stands.
    ASSERT_TRUE(map.Map(file.handle(), 4 * Page));
    ASSERT_TRUE(map.Read(10, &byte, 1));
    EXPECT_EQ(byte, 'a');
    EXPECT_FALSE(map.Read(2 * Page, &byte, 1));

    ASSERT_TRUE(file.seek(Page));
    ASSERT_EQ(file.write(Filled('b', 2 * Page)), 2 * Page);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(map.Map(file.handle(), 4 * Page));
    ASSERT_TRUE(map.Read(2 * Page + 7, &byte, 1));
    EXPECT_EQ(byte, 'b');
}

// A function run under the guard that touches a lost page is told so, and the next guarded run
// on a map made again succeeds.
TEST(FileMapTest, AGuardedRunOverALostPageFails)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("map.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(Filled('c', 2 * Page)), 2 * Page);
    ASSERT_TRUE(file.flush());
    TFileMap map;
    ASSERT_TRUE(map.Map(file.handle(), 2 * Page));
    ASSERT_TRUE(file.resize(Page));

    struct TSum {
        std::int64_t Sum { 0 };
        void operator()(const std::uint8_t* base)
        {
            for (qint64 i = 0; i < 2 * Page; i += 512)
                Sum += base[i];
        }
    } sum;
    EXPECT_FALSE(map.Guarded(sum));
    EXPECT_EQ(sum.Sum, 8 * 'c'); // the lost page read as zeros

    ASSERT_TRUE(map.Map(file.handle(), Page));
    struct TFirstPage {
        std::int64_t Sum { 0 };
        void operator()(const std::uint8_t* base)
        {
            for (qint64 i = 0; i < Page; i += 512)
                Sum += base[i];
        }
    } first;
    EXPECT_TRUE(map.Guarded(first));
    EXPECT_EQ(first.Sum, 8 * 'c');
}

} // namespace
