// Q&A libraries: the field test every screen applies, requests shared between records, and the
// content text with its count of questions stored together.
#include "modules/exams/QALibrary.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/exams/QAContent.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TField {
    std::uint8_t Type;
    const char16_t* Name;
    int Width;
};

// Builds an empty table with just the given fields, in the given order, so that a case can differ
// from a real library in one point. The structure is moved into CreateNew, so s is empty after the
// call.
std::unique_ptr<TODFFile> TableOf(const QString& path, std::initializer_list<TField> fields)
{
    auto s = std::make_unique<TODFStructure>();
    for (const TField& f : fields)
        s->Add(f.Type, QString::fromUtf16(f.Name), f.Width, 0);
    s->UpdatePosition();
    return TODFFile::CreateNew(path, std::move(s));
}

TEST(QALibrary, TheFieldTest)
{
    QTemporaryDir dir;
    const auto made = CreateQALibrary(dir.filePath(QStringLiteral("new.odf")));
    ASSERT_EQ(made->State(), 0);
    EXPECT_TRUE(IsQALibrary(made.get()));
    EXPECT_EQ(made->FieldCount(), 6);
    EXPECT_EQ(made->GetStructOfName(u"Name")->FieldLength(), 11);

    struct Case {
        const char* name;
        // An initializer_list refers to its array without owning it. The arrays live as long as
        // cases does, so a Case must not be copied out of this test.
        std::initializer_list<TField> fields;
        bool library;
    };
    // Order, additional fields and the width of Name are free: the first case moves the fields
    // about, adds Extra and makes Name 20 wide instead of 11. Types are not free. Each of the next
    // four cases breaks one thing, a missing field or one type, so a failure names the check that
    // went wrong.
    const Case cases[] = {
        { "another order and a field more",
            { { ftWord, u"QACount", 0 }, { ftMemo, u"Passage", 0 }, { ftString, u"Name", 20 }, { ftMemo, u"Content", 0 },
                { ftLongInt, u"Extra", 0 }, { ftMemo, u"Request", 0 }, { ftLongInt, u"ReqIdx", 0 } },
            true },
        { "no passage",
            { { ftString, u"Name", 11 }, { ftLongInt, u"ReqIdx", 0 }, { ftMemo, u"Request", 0 }, { ftMemo, u"Content", 0 },
                { ftWord, u"QACount", 0 } },
            false },
        { "a 16-bit ReqIdx",
            { { ftString, u"Name", 11 }, { ftInteger, u"ReqIdx", 0 }, { ftMemo, u"Request", 0 }, { ftMemo, u"Content", 0 },
                { ftMemo, u"Passage", 0 }, { ftWord, u"QACount", 0 } },
            false },
        { "a UTF-16 name",
            { { ftUnicode, u"Name", 11 }, { ftLongInt, u"ReqIdx", 0 }, { ftMemo, u"Request", 0 }, { ftMemo, u"Content", 0 },
                { ftMemo, u"Passage", 0 }, { ftWord, u"QACount", 0 } },
            false },
        { "a 32-bit count",
            { { ftString, u"Name", 11 }, { ftLongInt, u"ReqIdx", 0 }, { ftMemo, u"Request", 0 }, { ftMemo, u"Content", 0 },
                { ftMemo, u"Passage", 0 }, { ftLongInt, u"QACount", 0 } },
            false },
        { "a word list", { { ftDate, u"Date", 0 }, { ftString, u"Word", 40 }, { ftMemo, u"Meaning", 0 } }, false },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, t1.odf onwards, so no table is created over an earlier one.
        const auto table = TableOf(dir.filePath(QStringLiteral("t%1.odf").arg(++n)), c.fields);
        ASSERT_EQ(table->State(), 0);
        EXPECT_EQ(IsQALibrary(table.get()), c.library);
    }
    EXPECT_FALSE(IsQALibrary(nullptr));
    // The temporary pointer lives until the whole expression ends, so get() stays valid through
    // the call. Whatever opening a missing file yields, it must not pass as a library.
    EXPECT_FALSE(IsQALibrary(TODFFile::Create(dir.filePath(QStringLiteral("missing.odf")), odfReadOnly).get()));
}

class QALibraryRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFile = FDir.filePath(QStringLiteral("lib.odf"));
        {
            // The creating handle is confined to this block, so it is gone before FTable opens the
            // same file below.
            const auto t = CreateQALibrary(FFile);
            ASSERT_EQ(t->State(), 0);
            // The values become the ReqIdx of records 1 to 5. Between them they cover no sharing,
            // sharing with another record, a record naming itself, a number past the end, and a
            // chain from 5 to 2 to 1.
            for (const int reqIdx : { 0, 1, 3, 9, 2 }) {
                ASSERT_TRUE(t->AppendBlank());
                t->SetFl(u"ReqIdx", reqIdx);
            }
            ASSERT_TRUE(t->Flush());
        }
        // The mode and the file name have to be set before SetActive, which opens the table with
        // them.
        FTable.SetOpenMode(omReadWrite);
        FTable.SetFilename(FFile);
        FTable.SetActive(true);
        ASSERT_TRUE(FTable.Active());
        // Records 1 and 3 alone get a request. Record 2 must stay without one, as the tests use it
        // both for sharing and for an empty target.
        writeRequest(1, QStringLiteral("Read the text."));
        writeRequest(3, QStringLiteral("Choose the best answer."));
    }

    // A failed ASSERT returns from this helper and not from SetUp, but it counts as a fatal
    // failure, so the test body is still skipped.
    void writeRequest(int num, const QString& text)
    {
        TDocumentView doc;
        doc.InsertText(text);
        ASSERT_TRUE(SaveEditorToMemo(&FTable, num, &doc, QAFieldRequest));
    }

    // Members are destroyed in reverse order, so FTable goes before FDir deletes the folder
    // holding its file.
    QTemporaryDir FDir;
    QString FFile;
    TODFObj FTable;
};

TEST_F(QALibraryRecords, RequestsAreSharedOneStep)
{
    struct Case {
        int num;
        int requestRecord;
        const char* shown;
    };
    const Case cases[] = {
        { 1, 1, "Read the text." },           // ReqIdx 0: its own
        { 2, 1, "Read the text." },           // record 1's
        { 3, 3, "Choose the best answer." },  // its own number reads as 0
        { 4, 0, "" },                         // no record 9
        { 5, 2, "" },                         // record 2 holds none, and its own ReqIdx is not followed
        { 6, 0, "" },                         // no record 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(QARequestRecord(&FTable, c.num), c.requestRecord);
        TDocumentView doc;
        // Without old text in it, a view that was never touched would look the same as one that
        // was emptied.
        doc.InsertText(QStringLiteral("left over from before"));
        // No request record is refused, and the view is emptied all the same.
        EXPECT_EQ(bool(LoadQARequest(&FTable, c.num, &doc)), c.requestRecord != 0);
        const QString shown = QString::fromLatin1(c.shown);
        EXPECT_EQ(doc.TextLength(), shown.size());
        // Every text contains the empty string, so for records 4, 5 and 6 this line proves nothing
        // and the length of 0 above does the work.
        EXPECT_TRUE(doc.FormatText().contains(shown));
    }
    // This looks at the record's own memo and does not follow ReqIdx: record 2 shows record 1's
    // request, yet holds none itself.
    EXPECT_TRUE(QAMemoPresent(&FTable, 1, QAFieldRequest));
    EXPECT_FALSE(QAMemoPresent(&FTable, 2, QAFieldRequest));
    EXPECT_FALSE(QAMemoPresent(&FTable, 1, QAFieldPassage));
}

TEST_F(QALibraryRecords, ContentIsStoredWithItsCount)
{
    // Two questions, so the count stored beside the text must be 2. The caller passes no count:
    // WriteQAContentText works it out from the text.
    const QString text = WriteQAContent({ { QStringLiteral("Q1"), { QStringLiteral("a"), QStringLiteral("b") }, 1 },
        { QStringLiteral("Q2"), { QStringLiteral("c") }, 1 } });
    ASSERT_TRUE(WriteQAContentText(&FTable, 2, text));
    // An empty text stores nothing: the memo and the count keep what they held.
    EXPECT_FALSE(WriteQAContentText(&FTable, 2, QString()));
    EXPECT_FALSE(WriteQAContentText(&FTable, 7, text));
    // Closing and opening again makes the checks below read what reached the file.
    FTable.SetActive(false);
    FTable.SetActive(true);
    EXPECT_EQ(ReadQAContentText(&FTable, 2), text);
    // GetFw takes no record number, so this relies on the table standing at record 2 after the
    // read just above. The read of record 1 has to stay below it.
    EXPECT_EQ(FTable.ODF()->GetFw(u"QACount"), 2);
    EXPECT_EQ(ReadQAContentText(&FTable, 1), QString());
    EXPECT_EQ(StandardQALibrary(2), QStringLiteral("QA_B.oda"));
    EXPECT_EQ(StandardQALibrary(0), QString());
}

} // namespace
