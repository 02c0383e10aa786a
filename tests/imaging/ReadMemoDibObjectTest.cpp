/*
 * Reads memo pictures out of a three-record table and checks when the answer is a picture, an
 * empty object or nothing. Build writes the file and opens it in FTable, with the third record's
 * memo chosen by the test. Without a table, record or memo nothing comes back, whereas a memo that
 * exists but cannot be read gives an empty object. A number in range moves the table even if no
 * picture results, so the current record is checked as well.
 */
#include "imaging/ReadMemoDibObject.h"

#include "foundation/ByteStream.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray DexOf(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    TDibObject dib;
    dib.AssignBitmap(image);
    return dib.SaveDexToBytes(100);
}

void PatchU32(QByteArray& b, int at, std::uint32_t v)
{
    StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + at, v);
}

// A table of Word (text) and Picture (memo); record 1 holds a good 30 x 20 picture, record 2 no
// memo, record 3 the memo given.
class MemoPictures : public ::testing::Test {
protected:
    // Called by the tests instead of SetUp, since each supplies its own third memo.
    void Build(const QByteArray& third)
    {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftString, u"Word", 20, 0);
        s->Add(ftMemo, u"Picture", 0, 0);
        s->UpdatePosition();
        FFile = FDir.filePath(QStringLiteral("pics.odf"));
        {
            auto t = TODFFile::CreateNew(FFile, std::move(s));
            ASSERT_EQ(t->State(), 0);
            ASSERT_TRUE(t->AppendBlank());
            t->SetStringValue(u"Word", QStringLiteral("apple"));
            ASSERT_EQ(t->SaveToMemo(u"Picture", DexOf(30, 20, Qt::red), msDex), 0);
            ASSERT_TRUE(t->AppendBlank());
            t->SetStringValue(u"Word", QStringLiteral("blank"));
            ASSERT_TRUE(t->AppendBlank());
            t->SetStringValue(u"Word", QStringLiteral("broken"));
            // The style says msDex even for damaged bytes, so the reader is judged on the content
            // alone.
            ASSERT_EQ(t->SaveToMemo(u"Picture", third, msDex), 0);
        }
        FTable.SetFilename(FFile);
        FTable.SetActive(true);
        ASSERT_TRUE(FTable.Active());
    }

    QTemporaryDir FDir;
    QString FFile;
    TODFObj FTable;
};

} // namespace

TEST_F(MemoPictures, GoodPictureAndTableStaysOnItsRecord)
{
    Build(DexOf(8, 8, Qt::blue));
    const auto dib = ReadMemoDibObject(&FTable, 1, QStringLiteral("Picture"));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->Width(), 30);
    EXPECT_EQ(dib->Height(), 20);
    EXPECT_FALSE(dib->HasAlphaChannel());
    EXPECT_EQ(dib->Image()->pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(FTable.ODF()->RecNo(), 1u);

    const auto third = ReadMemoDibObject(&FTable, 3, QStringLiteral("Picture"));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Width(), 8);
    EXPECT_EQ(FTable.ODF()->RecNo(), 3u);
}

TEST_F(MemoPictures, NothingWithoutTableRecordOrMemo)
{
    Build(DexOf(8, 8, Qt::blue));
    EXPECT_EQ(ReadMemoDibObject(nullptr, 1, QStringLiteral("Picture")), nullptr);

    // The table starts from record 3, so that a move by a refused number would show; 4 is one past
    // the last record.
    FTable.ODF()->Go(3);
    for (int num : { 0, -1, 4 }) {
        SCOPED_TRACE(num);
        EXPECT_EQ(ReadMemoDibObject(&FTable, num, QStringLiteral("Picture")), nullptr);
        EXPECT_EQ(FTable.ODF()->RecNo(), 3u) << "an out-of-range number does not move the table";
    }
    // Record 2 has no memo: nothing, but the table moved there.
    EXPECT_EQ(ReadMemoDibObject(&FTable, 2, QStringLiteral("Picture")), nullptr);
    EXPECT_EQ(FTable.ODF()->RecNo(), 2u);
    // A field that is no memo field reads as no memo.
    EXPECT_EQ(ReadMemoDibObject(&FTable, 1, QStringLiteral("Word")), nullptr);

    FTable.SetActive(false);
    EXPECT_EQ(ReadMemoDibObject(&FTable, 1, QStringLiteral("Picture")), nullptr);
}

// A memo that is no readable DEX picture still gives an object, an empty one.
TEST_F(MemoPictures, DamagedMemoGivesAnEmptyObject)
{
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    // The DEX header takes 24 bytes, with the image size at 14. Cutting at 40 leaves 16 bytes of
    // the image block, cutting at 24 none. The last case keeps the length, so the image size still
    // fits and just the PNG data is wrong.
    const Case cases[] = {
        { "bad magic", [](QByteArray& b) { PatchU32(b, 0, 0x12345678); } },
        { "image size past the end", [](QByteArray& b) { PatchU32(b, 14, 0x00FFFFFF); } },
        { "cut inside the image block", [](QByteArray& b) { b.truncate(40); } },
        { "header only", [](QByteArray& b) { b.truncate(24); } },
        { "image block not PNG", [](QByteArray& b) { b.replace(24, b.size() - 24, QByteArray(b.size() - 24, 'x')); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray memo = DexOf(16, 16, Qt::green);
        c.damage(memo);
        // Build creates the same file anew in each round, so the table must be closed first.
        FTable.SetActive(false);
        Build(memo);
        const auto dib = ReadMemoDibObject(&FTable, 3, QStringLiteral("Picture"));
        ASSERT_NE(dib, nullptr);
        EXPECT_TRUE(dib->IsEmpty());
        EXPECT_EQ(FTable.ODF()->RecNo(), 3u);
    }
}

// An empty block stands for no memo and gives nothing, unlike damaged bytes, which give an empty
// object. ReadMemoDibBlock answers a null table with such an empty block, which the decoding step
// then turns into nothing.
TEST(MemoPictureHalves, DecodingAnEmptyBlockGivesNothing)
{
    EXPECT_EQ(DibObjectFromMemoBlock(QByteArray()), nullptr);
    const auto dib = DibObjectFromMemoBlock(DexOf(4, 3, Qt::black));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->Width(), 4);
    EXPECT_EQ(ReadMemoDibBlock(nullptr, 1, QStringLiteral("Picture")), QByteArray());
}
