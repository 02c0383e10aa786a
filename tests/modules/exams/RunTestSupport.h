/*
 * Builds the test material for exam runs and starts the runs themselves. NumberedQuestions writes
 * the question text that both the library maker and the exam item maker store, so a test can tell
 * from a question's number which answer is right. RunScreen's helpers save that material under the
 * test's folder and return its path, the option makers wrap the path in a TQAOptions, and makeRun
 * starts a run from those options. The usual order is therefore save, make options, run.
 */
#pragma once
// The exam runs on task 10's screen: libraries and exam files of numbered questions made for a
// test, and the runs made over the screen as START makes them.

#include "ExamScreenSupport.h"

#include "exercises/QAExercise.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/exams/QAFunnyFrm.h"
#include "modules/exams/QALibrary.h"
#include "modules/exams/QANormalFrm.h"
#include "modules/exams/QARunParts.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"

#include <QBuffer>

#include <vector>

// Questions first ... first + n - 1: "Question k?" with answers "A k" ... and the right one
// numbered 1 + k % answers.
inline QString NumberedQuestions(int first, int n, int answers = 4)
{
    // With 4 answers, question 5 is written with right answer 2 (1 + 5 % 4) and question 8 with 1.
    // A line holding a single backslash closes each question, and line breaks go between questions
    // only.
    QString text;
    for (int k = first; k < first + n; ++k) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += QStringLiteral("Question %1?\\%2\\\r\n").arg(k).arg(1 + k % answers);
        for (int a = 0; a < answers; ++a)
            text += QStringLiteral("Answer %1.%2\r\n").arg(k).arg(a + 1);
        text += u'\\';
    }
    return text;
}

struct TLibRecord {
    // Questions in the content.
    int Questions { 1 };
    // The stored QACount; -1 for the questions.
    int Count { -1 };
    int ReqIdx { 0 };
    QString Passage;
    QString Request;
};

// It is void because the ASSERT macros return from the function. A failure leaves the library half
// made, and the caller carries on with its next line.
inline void MakeLibrary(const QString& path, const std::vector<TLibRecord>& records)
{
    {
        const auto t = CreateQALibrary(path);
        ASSERT_EQ(t->State(), 0);
        for (const TLibRecord& r : records) {
            ASSERT_TRUE(t->AppendBlank());
            t->SetFl(u"ReqIdx", r.ReqIdx);
        }
        // The blank records must be on disk here, because the same path is opened again below
        // through a TODFObj.
        ASSERT_TRUE(t->Flush());
    }
    TODFObj table;
    table.SetOpenMode(omReadWrite);
    table.SetFilename(path);
    table.SetActive(true);
    ASSERT_TRUE(table.Active());
    // Numbering runs on across records: records of 2 and 3 questions hold 1 to 2 and 3 to 5.
    int first = 1;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TLibRecord& r = records[i];
        const int num = int(i) + 1;
        ASSERT_TRUE(WriteQAContentText(&table, num, NumberedQuestions(first, r.Questions)));
        first += r.Questions;
        // The count is replaced after the content is written, so a record can claim 5 questions
        // while its text holds 1. A Count of 0 is stored too; only a negative one leaves the field
        // alone.
        if (r.Count >= 0) {
            table.ODF()->Go(std::uint32_t(num));
            table.ODF()->SetFw(u"QACount", std::uint16_t(r.Count));
            ASSERT_TRUE(table.ODF()->Flush());
        }
        for (const auto& [field, text] : { std::pair { QAFieldPassage, r.Passage }, std::pair { QAFieldRequest, r.Request } }) {
            if (text.isEmpty())
                continue;
            TDocumentView doc;
            doc.InsertText(text);
            ASSERT_TRUE(SaveEditorToMemo(&table, num, &doc, field));
        }
    }
}

// An exam of items holding these numbers of questions; an item of several has a passage.
inline TQAItemList ItemsOf(std::initializer_list<int> questions, int answers = 4)
{
    // {1, 3} gives an item with question 1 and an item with questions 2 to 4, the latter with a
    // passage.
    TQAItemList items;
    int first = 1;
    for (const int n : questions) {
        auto item = std::make_unique<TQADesignItem>();
        item->FName = QStringLiteral("Item %1").arg(items.size() + 1);
        item->FContent = NumberedQuestions(first, n, answers);
        item->FQACount = std::uint16_t(n);
        if (n > 1) {
            TDocumentView doc;
            doc.InsertText(QStringLiteral("A passage for questions %1 to %2, to be read before answering them.").arg(first).arg(first + n - 1));
            QByteArray stream;
            {
                QBuffer raw(&stream);
                raw.open(QIODevice::WriteOnly);
                doc.SaveDataToStream(raw);
            }
            // The buffer's scope has ended by now, so the stream is complete when it is
            // compressed.
            item->SetPassage(ZCompressBuffer(stream));
        }
        first += n;
        items.push_back(std::move(item));
    }
    return items;
}

class RunScreen : public ExamScreen {
protected:
    // The seed is fixed before CreateFromOptions, so that it is in place when the run is made.
    // Without a valid size the run fills Screen.
    template <class TRun>
    TRun* makeRun(const TQAOptions& options, QSize size = QSize())
    {
        auto* run = new TRun(Screen, *Context);
        run->Seed = 7;
        run->setGeometry(size.isValid() ? QRect(QPoint(0, 0), size) : Screen->rect());
        run->show();
        run->raise();
        run->CreateFromOptions(options);
        settle();
        return run;
    }

    static TQAOptions UserLibrary(const QString& path, int wanted, int minutes = 0)
    {
        TQAOptions o;
        o.style = 2;
        o.LibFilename = path;
        o.TotalSentences = wanted;
        o.TimeToDo = minutes;
        return o;
    }

    static TQAOptions ExamFile(const QString& path)
    {
        TQAOptions o;
        o.style = 3;
        o.QAFilename = path;
        return o;
    }

    // The items hold unique pointers, so a caller passes a temporary or moves its list in. EXPECT
    // is used because a function that returns a value cannot use ASSERT.
    QString saveExam(TQAItemList items, int minutes = 0, const QString& name = QStringLiteral("exam.qaf"))
    {
        TQAFileHeader header;
        header.Title = QStringLiteral("Test exam");
        header.Minutes = std::uint16_t(minutes);
        const QString path = FDir.filePath(name);
        EXPECT_TRUE(SaveExamFile(items, header, path));
        return path;
    }

    QString library(const std::vector<TLibRecord>& records, const QString& name = QStringLiteral("lib.odf"))
    {
        const QString path = FDir.filePath(name);
        MakeLibrary(path, records);
        return path;
    }
};
