#include "DictTestSupport.h"
#include "LessonText.h"

#include "foundation/ODFObj.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/engine/TextMarks.h"

#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString kText = QStringLiteral("The dogs run quickly to Paris, but zzqx barks at 9 o\u2019clock;\r\nwell-known qqqs B52.");

std::vector<TDictRecord> Words()
{
    return { Entry("the"), Entry("dog"), Entry("run"), Entry("quick"), Entry("to"), Entry("but"), Entry("bark"),
        Entry("at"), Entry("o'clock"), Entry("well"), Entry("known") };
}

// The marked words of a document, each once, in order.
QStringList Marked(const TEditorInfo& doc)
{
    QStringList words;
    QString word;
    for (std::uint32_t i = 0; i <= doc.TextLength(); ++i) {
        if (i < doc.TextLength() && IsMarkedAt(doc, i)) {
            word += QChar(doc.TextBuffer()[i]);
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    return words;
}

class SpellingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(D.Written) << qPrintable(D.Error);
        TDocumentText(Doc).Run(kText, 0);
    }
    TTestDictionary D { Words() };
    TEditorInfo Doc { nullptr, QRectF(0, 0, 400, 600) };
};

} // namespace

TEST_F(SpellingTest, MarksTheUnknownWordsOfTheWholeText)
{
    // Marks of an earlier check go first.
    MarkRange(Doc, 0, 2);
    TProgressBar bar;
    D.Manager->CheckSpelling(Doc, &bar);
    EXPECT_EQ(Marked(Doc), QStringList({ u"zzqx"_qs, u"qqqs"_qs }));
    EXPECT_EQ(bar.Max(), double(kText.size()));
    EXPECT_GE(bar.Value(), bar.Max());
    // The characters keep their formats under the marks, and breaks are never marked.
    EXPECT_EQ(Doc.eiBuffers->FormatAt(kText.indexOf(u"zzqx")), 0);
    EXPECT_FALSE(IsMarkedAt(Doc, std::uint32_t(kText.indexOf(u'\r'))));
}

TEST_F(SpellingTest, OnlyTheSelection)
{
    Doc.eiSelStart = std::uint32_t(kText.indexOf(u"\r\n"));
    Doc.eiSelEnd = 3;
    D.Manager->CheckSpelling(Doc, nullptr);
    EXPECT_EQ(Marked(Doc), QStringList({ u"zzqx"_qs }));
}

TEST_F(SpellingTest, EveryWordUnknownWhenTheDictionaryIsClosed)
{
    D.Manager->odfEVDic->SetActive(false);
    D.Manager->CheckSpelling(Doc, nullptr);
    // Names and numbers need no dictionary.
    EXPECT_EQ(Marked(Doc),
        QStringList({ u"dogs"_qs, u"run"_qs, u"quickly"_qs, u"to"_qs, u"but"_qs, u"zzqx"_qs,
            u"barks"_qs, u"at"_qs, u"o\u2019clock"_qs, u"well-known"_qs, u"qqqs"_qs }));
}

TEST_F(SpellingTest, StopsWhenTheControlGoes)
{
    auto* control = new QWidget;
    TEditorInfo owned(control, QRectF(0, 0, 400, 600));
    TDocumentText(owned).Run(QStringLiteral("zzqx qqqs xxyy"), 0);
    // The control is freed by the first round of the event loop, after the first word.
    QTimer::singleShot(0, [control] { delete control; });
    D.Manager->CheckSpelling(owned, nullptr);
    EXPECT_EQ(Marked(owned), QStringList({ u"zzqx"_qs }));
    // The check that stopped leaves the manager ready for the next one.
    D.Manager->CheckSpelling(Doc, nullptr);
    EXPECT_EQ(Marked(Doc), QStringList({ u"zzqx"_qs, u"qqqs"_qs }));
}

TEST(NextWordStart, SkipsTheWordThenTheBreaks)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 400, 600));
    TDocumentText(doc).Run(QStringLiteral("ab, 12 cd-ef"), 0);
    EXPECT_EQ(NextWordStart(doc, 0), 7u);   // past "ab", ", 12 "
    EXPECT_EQ(NextWordStart(doc, 7), 10u);  // "-" is a break
    EXPECT_EQ(NextWordStart(doc, 10), 12u);
    EXPECT_EQ(NextWordStart(doc, 12), 12u);
    EXPECT_TRUE(IsSpellBreakChar(0x0001));
    EXPECT_TRUE(IsSpellBreakChar(u'"'));
    EXPECT_FALSE(IsSpellBreakChar(u'\''));
}
