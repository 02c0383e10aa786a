/*
 * Builds a table of seven records, six holding memos that differ in style or content and one left
 * blank, then runs the memo readers and writers against it. Every test starts from a fresh file,
 * open for reading and writing. Calls name a record by number and move the shared table there, so
 * checks of the current record depend on which call came last. Expected values lean on the record
 * numbers, so the order of the memos must stay.
 */
#include "imaging/MemoTexts.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/BitmapCodecs.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The length counts the closing zero: the 13 units of kViet make (13 + 1) * 2 = 28 bytes.
// QByteArray copies them, so the result does not depend on s afterwards.
QByteArray Utf16(const QString& s)
{
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), (s.size() + 1) * 2);
}

const QString kViet = QString::fromUtf16(u"Xin ch\u00E0o, \u0111\u1EB9p");

// One memo field "Text" over the records below.
class MemoTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftMemo, u"Text", 0, 0);
        s->UpdatePosition();
        FFile = FDir.filePath(QStringLiteral("texts.odf"));
        {
            // This block ends the writing object's life before Open hands the same file to FTable.
            auto t = TODFFile::CreateNew(FFile, std::move(s));
            ASSERT_EQ(t->State(), 0);
            // Position in the array gives the record number. Memos 3 and 5 carry explicit lengths,
            // 10 and 12, since a QByteArray made from the literal alone would end at the inner
            // zero and lose the bytes the readers must ignore.
            const struct {
                QByteArray Data;
                std::uint8_t Style;
            } memos[] = {
                { Utf16(kViet), msUnicode },                                   // 1
                { ZCompressBuffer(Utf16(kViet)), msData },                     // 2
                { QByteArray("caf\xC3\xA9\0tail", 10), msUtf8 },               // 3
                { ZCompressBuffer(QByteArray("l\xC3\xA1 c\xC3\xA2y")), msCUtf8 },  // 4
                { QByteArray("M1,2 L\xE9\0junk", 12), msText },                // 5
                { QByteArray("not zlib"), msData },                            // 6
                { {}, msNone },                                                // 7, empty
            };
            for (const auto& m : memos) {
                ASSERT_TRUE(t->AppendBlank());
                if (!m.Data.isEmpty())
                    ASSERT_EQ(t->SaveToMemo(u"Text", m.Data, m.Style), 0);
            }
        }
        Open(omReadWrite);
    }

    void Open(TODFOpenMode mode)
    {
        // Mode and file name are set while the table is closed, so a test can call Open again to
        // switch modes.
        FTable.SetActive(false);
        FTable.SetOpenMode(mode);
        FTable.SetFilename(FFile);
        FTable.SetActive(true);
        ASSERT_TRUE(FTable.Active());
    }

    QTemporaryDir FDir;
    QString FFile;
    TODFObj FTable;
};

} // namespace

TEST_F(MemoTexts, ReadersTakeEachStyle)
{
    using TReader = std::function<QString(TODFObj*, int, const QString&)>;
    struct Case {
        const char* Name;
        TReader Read;
        int Num;
        QString Expected;
    };
    // Order matters: record 7 must be the last number in range, because after the refused 0 and 8
    // the test still expects the table there.
    const Case cases[] = {
        { "unicode", ReadMemoUnicodeText, 1, kViet },
        { "packed reads style 7 as it is", ReadPackedMemoText, 1, kViet },
        { "packed inflates", ReadPackedMemoText, 2, kViet },
        { "packed that does not inflate", ReadPackedMemoText, 6, {} },
        { "utf8 stops at a zero", ReadMemoUtf8Text, 3, QString::fromUtf16(u"caf\u00E9") },
        { "packed utf8 of style 16", ReadPackedMemoUtf8Text, 3, QString::fromUtf16(u"caf\u00E9") },
        { "packed utf8 inflates", ReadPackedMemoUtf8Text, 4, QString::fromUtf16(u"l\u00E1 c\u00E2y") },
        { "8-bit widens each byte", ReadMemoAnsiText, 5, QString::fromUtf16(u"M1,2 L\u00E9") },
        { "empty memo", ReadMemoUnicodeText, 7, {} },
        { "record 0", ReadMemoUnicodeText, 0, {} },
        { "record count + 1", ReadMemoAnsiText, 8, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Read(&FTable, c.Num, QStringLiteral("Text")), c.Expected);
    }
    EXPECT_EQ(ReadMemoUnicodeText(nullptr, 1, QStringLiteral("Text")), QString());
    // Refused numbers leave the table where the last read put it.
    EXPECT_EQ(FTable.ODF()->RecNo(), 7u);
}

TEST_F(MemoTexts, WritersStoreOnlyWhatTheyMay)
{
    EXPECT_TRUE(WriteMemoUnicodeText(&FTable, 7, QStringLiteral("Text"), kViet));
    // GetFm looks at the current record, here still 7 from the write above.
    EXPECT_EQ(FTable.ODF()->GetFm(u"Text").mfStyle, msUnicode);
    EXPECT_EQ(ReadMemoUnicodeText(&FTable, 7, QStringLiteral("Text")), kViet);
    EXPECT_FALSE(WriteMemoUnicodeText(&FTable, 6, QStringLiteral("Text"), {}));
    EXPECT_FALSE(WriteMemoUnicodeText(&FTable, 0, QStringLiteral("Text"), kViet));
    EXPECT_FALSE(WriteMemoUnicodeText(&FTable, 8, QStringLiteral("Text"), kViet));

    QImage picture(24, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 40, 40));
    ASSERT_TRUE(WriteMemoBitmap(&FTable, 6, QStringLiteral("Text"), picture, 90));
    EXPECT_EQ(FTable.ODF()->GetFm(u"Text").mfStyle, msJpeg);
    const Result<QImage> back = ReadMemoBitmap(&FTable, 6, QStringLiteral("Text"));
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back->size(), picture.size());
    // JPEG is lossy, so the middle pixel's red may lie anywhere from 192 to 208.
    EXPECT_NEAR(qRed(back->pixel(12, 8)), 200, 8);
    // A record that is not there holds no picture; text in a memo is a damaged one.
    const Result<QImage> none = ReadMemoBitmap(&FTable, 8, QStringLiteral("Text"));
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->isNull());
    EXPECT_FALSE(ReadMemoBitmap(&FTable, 5, QStringLiteral("Text")).ok());
    // Record 7 is no longer empty: the first write of this test put text there, so it counts as
    // damaged, not as missing.
    EXPECT_FALSE(ReadMemoBitmap(&FTable, 7, QStringLiteral("Text")).ok());
    EXPECT_FALSE(WriteMemoBitmap(&FTable, 6, QStringLiteral("Text"), QImage(), 90));

    // A table open for reading only takes no picture.
    Open(omRead);
    EXPECT_FALSE(WriteMemoBitmap(&FTable, 1, QStringLiteral("Text"), picture, 90));
    EXPECT_EQ(ReadMemoUnicodeText(&FTable, 1, QStringLiteral("Text")), kViet);
}

TEST_F(MemoTexts, APictureClaimingFarMoreThanItHoldsIsRefused)
{
    QImage picture(24, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 40, 40));
    QByteArray jpeg = BitmapToJpegStream(picture, 90);
    // FF C0 starts a baseline frame header: marker 2 bytes, length 2, precision 1, then height and
    // width of 2 each. Hence the sizes sit at sof + 5, while the pixel data behind them still
    // covers only 24 x 16.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    jpeg.replace(sof + 5, 4, QByteArray("\x0F\xA0\x0F\xA0", 4)); // 4000 x 4000
    TODFFile* table = MemoTableAt(&FTable, 6);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SaveToMemo(u"Text", jpeg, msJpeg), 0);
    EXPECT_FALSE(ReadMemoBitmap(&FTable, 6, QStringLiteral("Text")).ok());
}
