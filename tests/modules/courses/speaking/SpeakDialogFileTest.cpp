/*
 * Checks that a speaking dialogue file survives writing and reading, and that damaged copies are
 * refused with the right error code. Both tests build a TSpeakDialogFile and turn it into bytes
 * with WriteSpeakDialog; the second spoils copies of those bytes and passes them to read. The
 * layout they rely on is a fixed header followed by the blocks with nothing between them.
 */
#include "modules/courses/speaking/SpeakDialogFile.h"

#include "SpeakTestSupport.h"

#include <QBuffer>

#include <cstring>

#include <gtest/gtest.h>

namespace {

Result<TSpeakDialogFile> read(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadSpeakDialog(buffer);
}

// b is a copy and data() detaches it, so the caller's array is unchanged and one good file can
// serve several cases.
QByteArray withU32(QByteArray b, int at, std::uint32_t v)
{
    StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + at, v);
    return b;
}

} // namespace

TEST(SpeakDialogFile, WhatIsWrittenReadsBack)
{
    TSpeakDialogFile f;
    f.Title = QStringLiteral("At the café");
    f.Document = QByteArray("doc");
    f.Sound = WriteDialogSoundBlock(ToneWave(100), std::vector { Line(1, "Ann:", 0, 4, 0, 4, 0, 90) });
    f.Picture = QByteArray("picture");
    f.HasCharacters = true;
    f.Characters = CharacterStrip(2);
    const QByteArray bytes = WriteSpeakDialog(f);
    // The 3 and 7 are the lengths of "doc" and "picture".
    EXPECT_EQ(bytes.size(), SpeakDialogHeaderSize + 3 + f.Sound.size() + 7 + f.Characters.size());
    // The file may sit inside a larger stream: it is read from the current position.
    QBuffer buffer;
    buffer.setData(QByteArray("xx") + bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(2);
    const auto back = ReadSpeakDialog(buffer);
    ASSERT_TRUE(back) << back.error().Text.toStdString();
    EXPECT_EQ(back->Title, f.Title);
    EXPECT_EQ(back->Document, f.Document);
    EXPECT_EQ(back->Sound, f.Sound);
    EXPECT_EQ(back->Picture, f.Picture);
    EXPECT_TRUE(back->HasCharacters);
    EXPECT_EQ(back->Characters, f.Characters);

    // A title of exactly 256 units has no zero unit after it and is taken whole.
    f.Title = QString(256, u'T');
    EXPECT_EQ(read(WriteSpeakDialog(f))->Title, f.Title);
}

TEST(SpeakDialogFile, DamagedFilesAreRefused)
{
    TSpeakDialogFile f;
    f.Title = QStringLiteral("Hello");
    f.Document = QByteArray(10, 'd');
    f.Sound = WriteDialogSoundBlock(ToneWave(100), std::vector { Line(1, "Ann:", 0, 4, 0, 4, 0, 90) });
    f.Picture = QByteArray(20, 'p');
    const QByteArray good = WriteSpeakDialog(f);
    QByteArray lowerCase = good;
    lowerCase[2] = 's';
    QByteArray endedEarly = good;
    endedEarly[6] = '\0';
    QByteArray shortSound = good;
    // The sound block's N one byte past its S.
    StoreU32(reinterpret_cast<std::uint8_t*>(shortSound.data()) + SpeakDialogHeaderSize + 10 + 4,
        std::uint32_t(f.Sound.size() - 26 - 44 + 1));
    // Only a short header gives Truncated; a whole header whose sizes ask for too much gives
    // Inconsistent. In the wrapping case 0xFFFFFFFF + 2 is 1 in 32 bits, and with the picture's 20
    // the sum is 21, which would seem to fit.
    struct Case {
        const char* name;
        QByteArray bytes;
        TReadError error;
    } cases[] = {
        { "header one byte short", good.left(SpeakDialogHeaderSize - 1), TReadError::Truncated },
        { "signature in other case", lowerCase, TReadError::BadMagic },
        { "signature ended early by a zero", endedEarly, TReadError::BadMagic },
        { "document past the end", withU32(good, 520, 10 + 1 + f.Sound.size() + 20), TReadError::Inconsistent },
        { "sound block past the end", withU32(good, 524, 0x7FFFFFFF), TReadError::Inconsistent },
        { "picture past the end", withU32(good, 528, 21), TReadError::Inconsistent },
        { "sizes that wrap a 32-bit sum", withU32(withU32(good, 520, 0xFFFFFFFF), 524, 2), TReadError::Inconsistent },
        { "blocks cut short", good.left(good.size() - 1), TReadError::Inconsistent },
        { "a sound block whose sound overruns it", shortSound, TReadError::Inconsistent },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = read(c.bytes);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().Code, c.error);
    }
    // A bare header with every size 0; its eighth byte is not read.
    QByteArray bare(SpeakDialogHeaderSize, '\0');
    std::memcpy(bare.data(), "KySpeak", 7);
    bare[7] = 'Z';
    const auto minimal = read(bare);
    ASSERT_TRUE(minimal);
    EXPECT_TRUE(minimal->Title.isEmpty());
    EXPECT_FALSE(minimal->HasCharacters);
}
