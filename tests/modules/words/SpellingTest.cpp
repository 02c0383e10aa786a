#include "DictTestSupport.h"
#include "LessonText.h"
#include "UiTestSupport.h"

#include "foundation/ODFObj.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/TextMarks.h"

#include <QImage>
#include <QRectF>
#include <QTimer>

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
        Editor.Refresh();
    }
    TTestDictionary D { Words() };
    TFormatEditor Editor;
    TEditorInfo& Doc { Editor.Engine() };
};

} // namespace

TEST_F(SpellingTest, MarksTheUnknownWordsOfTheWholeText)
{
    // Marks of an earlier check go first.
    MarkRange(Doc, 0, 2);
    TProgressBar bar;
    D.Manager->CheckSpelling(Editor, &bar);
    EXPECT_EQ(Marked(Doc), QStringList({ u"zzqx"_qs, u"qqqs"_qs }));
    EXPECT_EQ(bar.Max(), double(kText.size()));
    EXPECT_GE(bar.Value(), bar.Max());
    // The characters keep their formats under the marks, and breaks are never marked.
    EXPECT_EQ(Doc.EditorBuffer().FormatAt(kText.indexOf(u"zzqx")), 0);
    EXPECT_FALSE(IsMarkedAt(Doc, std::uint32_t(kText.indexOf(u'\r'))));
}

TEST_F(SpellingTest, OnlyTheSelection)
{
    // Selected from right to left.
    Editor.Engine().SetSelText(std::uint32_t(kText.indexOf(u"\r\n")), 3);
    D.Manager->CheckSpelling(Editor, nullptr);
    EXPECT_EQ(Marked(Doc), QStringList({ u"zzqx"_qs }));
}

TEST_F(SpellingTest, EveryWordUnknownWhenTheDictionaryIsClosed)
{
    D.Manager->odfEVDic->SetActive(false);
    D.Manager->CheckSpelling(Editor, nullptr);
    // Names and numbers need no dictionary.
    EXPECT_EQ(Marked(Doc),
        QStringList({ u"dogs"_qs, u"run"_qs, u"quickly"_qs, u"to"_qs, u"but"_qs, u"zzqx"_qs,
            u"barks"_qs, u"at"_qs, u"o\u2019clock"_qs, u"well-known"_qs, u"qqqs"_qs }));
}

TEST_F(SpellingTest, StopsWhenTheControlGoes)
{
    auto* control = new TFormatEditor;
    TDocumentText(control->Engine()).Run(QStringLiteral("zzqx qqqs xxyy"), 0);
    control->Refresh();
    bool marked = false;
    // The control is freed by the first round of the event loop, after the first word.
    QTimer::singleShot(0, [control, &marked] {
        marked = IsMarkedAt(control->Engine(), 0) && !IsMarkedAt(control->Engine(), 5);
        delete control;
    });
    D.Manager->CheckSpelling(*control, nullptr);
    EXPECT_TRUE(marked);
    // The check that stopped leaves the manager ready for the next one.
    D.Manager->CheckSpelling(Editor, nullptr);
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

TEST_F(SpellingTest, TheEditorDrawsTheMarksUnderTheUnknownWordOnly)
{
    TFormatEditor editor;
    editor.resize(300, 120);
    TDocumentText(editor.Engine()).Run(QStringLiteral("dogs zzqx\r\nbarks"), 0);
    editor.Refresh();
    ASSERT_TRUE(ShowAndActivate(&editor));
    const QImage plain = editor.BackBuffer().copy();
    D.Manager->CheckSpelling(editor, nullptr);
    const QImage marked = editor.BackBuffer().copy();
    SaveShot(marked, QStringLiteral("spelling-marks"));
    EXPECT_TRUE(editor.hasFocus());

    // The marks are the only red in the picture, and they lie under "zzqx": right of "dogs "
    // and above the second line.
    const auto isRed = [](QColor c) { return c.alpha() > 0 && c.red() > 128 && c.green() < 64 && c.blue() < 64; };
    const double scale = editor.Engine().eiScale();
    const double secondLine = double(editor.Engine().GetAbsPosition(1)) * scale;
    int red = 0;
    int left = marked.width();
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x) {
            EXPECT_FALSE(isRed(plain.pixelColor(x, y)));
            if (!isRed(marked.pixelColor(x, y)))
                continue;
            ++red;
            EXPECT_LT(y, secondLine) << x << "," << y;
            left = std::min(left, x);
        }
    EXPECT_GT(red, 20);
    // "dogs " is at least four letters wide.
    EXPECT_GT(left, int(4 * 4 * scale));
}
