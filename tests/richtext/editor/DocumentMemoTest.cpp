/*
 * Checks how a document view is saved to and loaded from a memo field of a table file, and from
 * packed buffers and streams. The fixture writes a table whose records hold good, foreign and
 * damaged memos, closes it, and opens it again through the table object that the tests share. Each
 * test then fills a view, calls a load or save function, and compares text, stream bytes or the
 * raw memo. Helpers convert between views, strings and streams.
 */
#include "richtext/editor/DocumentMemo.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorProcessor.h"
#include "EngineTestSupport.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <limits>

#include <gtest/gtest.h>

namespace {

// Letters such as U+1EC7 do not fit in one byte, so a round trip that narrowed the text would show
// up.
const QString kLesson = QString::fromUtf16(u"Th\u00EC hi\u1EC7n t\u1EA1i \u0111\u01A1n: she plays.");

void Fill(TDocumentView& view, const QString& text)
{
    // The text goes straight into the engine's buffer, so the view must be refreshed afterwards.
    BufferOf(view.Engine()).Clear();
    BufferOf(view.Engine()).InsertChar(text, 0, 0);
    view.Refresh();
}

QString TextOf(TDocumentView& view)
{
    // TextLength counts UTF-16 units, which is what this QString constructor expects. The string
    // is a copy and stays valid when the view changes.
    return QString(reinterpret_cast<const QChar*>(view.TextBuffer()), view.TextLength());
}

QByteArray StreamOf(TDocumentView& view)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    view.SaveDataToStream(buffer);
    return bytes;
}

// Records of one memo field "Content": 1 and 2 empty, 3 an uncompressed stream (style 2), 4 a
// style 10 memo that does not inflate, 5 a UTF-16 text (style 7), 6 a style 10 memo that inflates
// to a stream cut short.
class DocumentMemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDocumentView source;
        Fill(source, kLesson);
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftMemo, u"Content", 0, 0);
        s->UpdatePosition();
        FFile = FDir.filePath(QStringLiteral("lessons.odf"));
        {
            // The inner block ends the life of t before FTable opens the same file.
            auto t = TODFFile::CreateNew(FFile, std::move(s));
            ASSERT_EQ(t->State(), 0);
            for (int i = 0; i < 6; ++i)
                ASSERT_TRUE(t->AppendBlank());
            t->Go(3);
            ASSERT_EQ(t->SaveToMemo(u"Content", StreamOf(source), msFmtText), 0);
            t->Go(4);
            ASSERT_EQ(t->SaveToMemo(u"Content", QByteArray("not a zlib block"), msCFText), 0);
            t->Go(5);
            // The length is given because the data contains zero bytes: "text" in UTF-16 takes 8
            // bytes and its terminator 2. Without it the array would stop after the first letter.
            ASSERT_EQ(t->SaveToMemo(u"Content", QByteArray("t\0e\0x\0t\0\0\0", 10), msUnicode), 0);
            t->Go(6);
            const QByteArray stream = StreamOf(source);
            // The last four bytes are cut off before compressing, so inflating succeeds and only
            // reading the document can fail.
            ASSERT_EQ(t->SaveToMemo(u"Content", ZCompressBuffer(stream.left(stream.size() - 4)), msCFText), 0);
        }
        FTable.SetOpenMode(omReadWrite);
        FTable.SetFilename(FFile);
        FTable.SetActive(true);
        ASSERT_TRUE(FTable.Active());
    }

    TMemoField Memo(int Num)
    {
        // This moves the shared table's current record, so the table must be open when it is
        // called.
        FTable.ODF()->Go(std::uint32_t(Num));
        return FTable.ODF()->GetFm(u"Content");
    }

    QTemporaryDir FDir;
    QString FFile;
    TODFObj FTable;
};

} // namespace

TEST_F(DocumentMemo, SavedDocumentLoadsBackTheSame)
{
    TDocumentView editor;
    Fill(editor, kLesson);
    ASSERT_TRUE(SaveEditorToMemo(&FTable, 1, &editor, QStringLiteral("Content")));
    // Saving writes the compressed style, whereas record 3 was stored uncompressed.
    EXPECT_EQ(Memo(1).mfStyle, msCFText);

    // Read back after reopening: what the call reported as stored is in the file.
    FTable.SetActive(false);
    FTable.SetActive(true);
    TDocumentView view;
    EXPECT_TRUE(LoadEditorFromMemo(&FTable, 1, &view, QStringLiteral("Content")));
    EXPECT_EQ(TextOf(view), kLesson);
    // Comparing the streams covers everything that is saved with the document, not just its text.
    EXPECT_EQ(StreamOf(view), StreamOf(editor));
}

TEST_F(DocumentMemo, UncompressedStreamLoads)
{
    TDocumentView view;
    EXPECT_TRUE(LoadEditorFromMemo(&FTable, 3, &view, QStringLiteral("Content")));
    EXPECT_EQ(TextOf(view), kLesson);
}

// A memo with nothing to show empties the view, a refused record too: never the previous
// record's document. A memo that does not read is refused and the view keeps what it shows.
TEST_F(DocumentMemo, EmptyOrRefusedMemosClearTheViewAndDamagedOnesKeepIt)
{
    struct Case {
        const char* Name;
        int Num;
        bool Closed;
        bool Loads; // the result
        bool Kept;  // the previous document stays
    } cases[] = {
        { "empty memo", 2, false, true, false },
        { "another style", 5, false, true, false },
        { "record 0", 0, false, false, false },
        { "past the last record", 7, false, false, false },
        { "closed table", 3, true, false, false },
        { "does not inflate", 4, false, false, true },
        { "inflates to a stream cut short", 6, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set for every case, so the table is open again after the closed one.
        FTable.SetActive(!c.Closed);
        TDocumentView view;
        // The view starts with known text, so clearing it and keeping it give different results.
        Fill(view, QStringLiteral("the previous lesson"));
        EXPECT_EQ(bool(LoadEditorFromMemo(&FTable, c.Num, &view, QStringLiteral("Content"))), c.Loads);
        EXPECT_EQ(TextOf(view), c.Kept ? QStringLiteral("the previous lesson") : QString());
    }
}

TEST_F(DocumentMemo, NothingIsStoredWhenRefusedOrEmpty)
{
    TDocumentView editor;
    Fill(editor, kLesson);
    EXPECT_FALSE(SaveEditorToMemo(&FTable, 0, &editor, QStringLiteral("Content")));
    EXPECT_FALSE(SaveEditorToMemo(&FTable, 7, &editor, QStringLiteral("Content")));
    const TMemoField before = Memo(3);
    TDocumentView empty;
    // An empty document is refused rather than stored, so it cannot wipe the memo that record 3
    // already holds.
    EXPECT_FALSE(SaveEditorToMemo(&FTable, 3, &empty, QStringLiteral("Content")));
    EXPECT_EQ(Memo(3), before);
    FTable.SetActive(false);
    EXPECT_FALSE(SaveEditorToMemo(&FTable, 1, &editor, QStringLiteral("Content")));
}

TEST_F(DocumentMemo, PackedBuffersAndStreams)
{
    TDocumentView editor;
    Fill(editor, kLesson);
    const QByteArray packed = ZCompressBuffer(StreamOf(editor));

    TDocumentView view;
    EXPECT_TRUE(LoadEditorFromPackedBuffer(packed.constData(), std::uint32_t(packed.size()), &view));
    EXPECT_EQ(TextOf(view), kLesson);
    EXPECT_FALSE(LoadEditorFromPackedBuffer(packed.constData(), std::uint32_t(packed.size() - 2), &view))
        << "a block cut short does not inflate";
    // The failed load leaves the text from the successful one before it.
    EXPECT_EQ(TextOf(view), kLesson);
    // A null buffer counts as an empty document even with a size of 10: the call succeeds and
    // clears the view.
    EXPECT_TRUE(LoadEditorFromPackedBuffer(nullptr, 10, &view));
    EXPECT_EQ(view.TextLength(), 0);

    QByteArray holder = QByteArray("head") + packed;
    QBuffer stream(&holder);
    stream.open(QIODevice::ReadOnly);
    // Loading starts at the stream's current position, so the four bytes of "head" are skipped
    // first.
    stream.seek(4);
    EXPECT_TRUE(LoadEditorFromPackedStream(&stream, std::uint32_t(packed.size()), &view));
    EXPECT_EQ(TextOf(view), kLesson);
    // A stated size beyond the stream's end takes what the stream holds.
    stream.seek(4);
    // The view is emptied first, so the text found below can only come from this load.
    view.Clear();
    EXPECT_TRUE(LoadEditorFromPackedStream(&stream, std::numeric_limits<std::uint32_t>::max(), &view));
    EXPECT_EQ(TextOf(view), kLesson);
    EXPECT_TRUE(LoadEditorFromPackedStream(nullptr, 10, &view));
    EXPECT_EQ(view.TextLength(), 0);
}
