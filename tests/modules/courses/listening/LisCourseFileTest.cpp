/*
 * Builds listening courses in memory, writes them to bytes and reads those bytes back, with no
 * file on disk involved. The round trip alone would still pass if writer and reader changed
 * together, so exact sizes and byte offsets are pinned beside it to hold the layout still. The
 * last test cuts or alters a valid course and expects the reader to refuse it.
 */
#include "LisTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::span<const std::byte> Bytes(const QByteArray& b)
{
    // The span only points into the array, so the array must outlive the read. A temporary
    // argument lives until the end of the full expression, which covers the call inside an EXPECT.
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

TEST(ListeningCourseFile, SizesFollowTheLevelCount)
{
    TListeningCourseData course;
    course.Name = QStringLiteral("Tiếng Anh");
    EXPECT_EQ(WriteListeningCourse(course).size(), 1461);
    // Three levels add 1620 - 1461 = 159 bytes, which is 53 for each level record.
    course.Levels.resize(3);
    EXPECT_EQ(WriteListeningCourse(course).size(), 1620);
}

TEST(ListeningCourseFile, RecordsReadBackFieldByField)
{
    TListeningCourseData course;
    course.Name = QStringLiteral("Café English");
    course.Levels.resize(2);
    course.Levels[1].lvName = QStringLiteral("Level two");
    course.Levels[1].lvPicture = 7;
    course.Levels[1].lvButton = 8;
    course.Levels[1].lvButtonPos = QPoint(-3, 410);
    course.GUIInfo.liScriptButtonHint = QStringLiteral("Audio script");
    course.GUIInfo.liPictures[40] = { 61, 5, -6 };
    course.GUIInfo.liTaskButtonRegion = { 1, 2, 300, 40 };
    course.GUIInfo.liTileMode = 5;
    course.GUIInfo.liBookPos = QPoint(700, 12);
    course.GUIInfo.liEnableHighlight = true;
    course.GUIInfo.liIntervalColor = 0x00AABBCC;
    course.GUIInfo.liMore[3] = -9;
    course.GUIContent.lcFolder = QStringLiteral("cafe");
    course.GUIContent.lcTitleFontname = QStringLiteral("Myriad Condense");
    course.GUIContent.lcTitleFontSize = 20;
    course.GUIContent.lcTextColor = 0x123456;
    const QByteArray bytes = WriteListeningCourse(course);
    // Fixed offsets of the layout: the level count, the tile mode, the content record's folder.
    EXPECT_EQ(bytes[110], 2);
    // Two levels take 2 * 53 = 106 bytes after the 112-byte header, so the GUI record starts at
    // 218, its tile mode lies at 1010 and the content record starts at 1139.
    EXPECT_EQ(bytes[112 + 106 + 792], 5);
    EXPECT_EQ(bytes.mid(112 + 106 + 921, 4), QByteArray("cafe"));

    const Result<TListeningCourseData> back = ReadListeningCourse(Bytes(bytes));
    ASSERT_TRUE(back.ok()) << back.error().Text.toStdString();
    EXPECT_EQ(back->Name, course.Name);
    ASSERT_EQ(back->Levels.size(), 2u);
    EXPECT_EQ(back->Levels[1].lvName, QStringLiteral("Level two"));
    EXPECT_EQ(back->Levels[1].lvButtonPos, QPoint(-3, 410));
    EXPECT_EQ(back->GUIInfo.liScriptButtonHint, QStringLiteral("Audio script"));
    EXPECT_EQ(back->GUIInfo.liPictures[40], (TListeningPicSlot { 61, 5, -6 }));
    EXPECT_EQ(back->GUIInfo.liTaskButtonRegion, (TLisRect { 1, 2, 300, 40 }));
    EXPECT_EQ(back->GUIInfo.liBookPos, QPoint(700, 12));
    EXPECT_TRUE(back->GUIInfo.liEnableHighlight);
    EXPECT_EQ(back->GUIInfo.liIntervalColor, 0x00AABBCCu);
    EXPECT_EQ(back->GUIInfo.liMore[3], -9);
    EXPECT_EQ(back->GUIContent.lcTitleFontname, QStringLiteral("Myriad Condense"));
    EXPECT_EQ(back->GUIContent.lcTextColor, 0x123456u);
}

TEST(ListeningCourseFile, DamagedFilesAreRefused)
{
    TListeningCourseData course;
    course.Levels.resize(2);
    const QByteArray valid = WriteListeningCourse(course);
    // Cutting 53 bytes from this 1567-byte file leaves 1514, the exact size of a one-level course,
    // so the length has to be judged against the stored count of two.
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "shorter than the header", valid.left(100) },
        { "magic in other case", QByteArray("orvLSIFF") + valid.mid(8) },
        { "a level fewer than counted", valid.left(valid.size() - 53) },
        { "one byte short", valid.left(valid.size() - 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadListeningCourse(Bytes(c.bytes)).ok());
    }
    // Bytes after the last record are accepted: the needed length is a minimum, not an exact
    // match.
    EXPECT_TRUE(ReadListeningCourse(Bytes(valid + "trailing")).ok());
}

} // namespace
