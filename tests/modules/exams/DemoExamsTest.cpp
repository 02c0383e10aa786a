// The demo exams as a user gets them: contentgen's three libraries, the designed exam and the
// server's list, read as the screens read them.
#include "modules/exams/ExamFile.h"
#include "modules/exams/QAContent.h"
#include "modules/exams/QALibrary.h"

#include "ExamDemoSupport.h"
#include "ExamTestSupport.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "richtext/view/DocumentView.h"

#include <gtest/gtest.h>

namespace {

// Each library is opened like any other table and its records are walked in order. The text of a
// record is parsed into questions, and the request it shows may stand in another record. The sums
// over the whole table are compared with the case at the end.
TEST(DemoExams, TheLibrariesHoldQuestionsThatRead)
{
    // The root is empty when contentgen failed or ran out of time, so the test stops here and not
    // at some file it cannot open.
    ASSERT_FALSE(DemoRoot().isEmpty());
    struct Case {
        int level;
        int questions;
    };
    for (const Case c : { Case { 1, 52 }, Case { 2, 25 }, Case { 3, 20 } }) {
        SCOPED_TRACE(StandardQALibrary(c.level).toStdString());
        TODFObj table;
        table.SetFilename(DemoData(StandardQALibrary(c.level)));
        table.SetActive(true);
        ASSERT_TRUE(table.Active());
        ASSERT_TRUE(IsQALibrary(table.ODF()));
        EXPECT_TRUE(table.ODF()->ReadOnly());
        int questions = 0;
        int shared = 0;
        int passages = 0;
        const int records = int(table.ODF()->Reccount());
        // Records count from 1, so the last one is Reccount itself.
        for (int n = 1; n <= records; ++n) {
            const std::vector<TQAEntry> entries = ReadQAContent(ReadQAContentText(&table, n));
            ASSERT_FALSE(entries.empty()) << "record " << n;
            // The count stored in the record must agree with what its text parses to.
            EXPECT_EQ(table.ODF()->GetFw(QAFieldQACount), entries.size());
            for (const TQAEntry& e : entries) {
                EXPECT_GE(e.Answers.size(), 2);
                EXPECT_GE(e.Correct, 1);
            }
            questions += int(entries.size());
            const int request = QARequestRecord(&table, n);
            ASSERT_GT(request, 0) << "record " << n << " shows no request";
            // Adds one when the request stands in another record: record 2 showing record 1's
            // request counts, record 1 showing its own does not.
            shared += request != n;
            EXPECT_TRUE(QAMemoPresent(&table, request, QAFieldRequest));
            passages += QAMemoPresent(&table, n, QAFieldPassage);
        }
        EXPECT_EQ(questions, c.questions);
        EXPECT_GT(shared, 3);
        EXPECT_GE(passages, 1);
    }
}

TEST(DemoExams, ARequestAndAPassageShowTheirText)
{
    TODFObj table;
    table.SetFilename(DemoData(QStringLiteral("QA_A.oda")));
    table.SetActive(true);
    ASSERT_TRUE(table.Active());
    TDocumentView doc;
    // The second record shares the first one's request.
    ASSERT_TRUE(LoadQARequest(&table, 2, &doc));
    EXPECT_TRUE(doc.FormatText().contains(QStringLiteral("best completes the sentence")));

    TQAItemList items;
    TQAFileHeader header;
    ASSERT_TRUE(LoadExamFile(items, header, DemoData(QStringLiteral("Demo.qaf"))));
    // 1 tells that the exam has a passage, 0 that it has none.
    EXPECT_EQ(ProbeExamFile(DemoData(QStringLiteral("Demo.qaf"))), 1);
    EXPECT_EQ(header.Minutes, 30);
    ASSERT_GE(items.size(), 3u);
    const auto passage = std::find_if(items.begin(), items.end(), [](const auto& i) { return i->PassageSize() > 0; });
    // An item with a passage must have been found, since the iterator is dereferenced next.
    ASSERT_NE(passage, items.end());
    ASSERT_TRUE((*passage)->SetPassageToDocument(&doc));
    EXPECT_GT(doc.TextLength(), 100);
    for (const auto& item : items)
        EXPECT_EQ(CountQAContent(item->FContent), item->FQACount);
}

} // namespace
