// The import page driven as a person would: text pasted into its editor, Import and Format
// clicked, the faulty line selected with its message, the Format question answered.
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"

#include "modules/exams/QAImportFrm.h"
#include "platform/ui/Clock.h"
#include "richtext/editor/DocumentCharacters.h"
#include "richtext/editor/FormatEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the import page by its buttons, the keyboard and the clipboard, and checks what it
// reports back. Paste fills the editor, Click presses a part found by its object name, and the
// result shows in the page's callbacks, the messages the context keeps and the editor's selection.
// The clock is manual during a test, so delayed work in the editor runs when the clock is
// advanced. A message stays open until the test answers it through the context.
class QAImportFrmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The editor handles a tap after a short delay: on the program's clock, the tests say when.
        TClock::UseManualTime();
        Frame = new TQAImportFrm(nullptr, Context);
        Frame->resize(760, 520);
        ASSERT_TRUE(ShowAndActivate(Frame));
        SettleEvents();
    }
    void TearDown() override
    {
        // The frame has no parent and is deleted here, while the context it was given still
        // exists. The clipboard and the clock are shared by the whole process, so both are put
        // back for the tests that follow.
        delete Frame;
        QGuiApplication::clipboard()->clear();
        TClock::UseRealTime();
    }
    template <class T>
    T* Part(const char* name)
    {
        return dynamic_cast<T*>(Frame->findChild<QWidget*>(QString::fromLatin1(name)));
    }
    void Click(const char* name)
    {
        QWidget* w = Part<QWidget>(name);
        // A failed assertion leaves just this helper, not the test that called it; it does keep a
        // null widget from being used.
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(Frame->windowHandle(), Qt::LeftButton, {}, w->mapTo(Frame, w->rect().center()));
        SettleEvents();
    }
    void Paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        TFormatEditor* doc = Frame->Editor();
        // The click gives the editor focus and sets the caret, so the paste goes where a person
        // would have put it.
        QTest::mouseClick(Frame->windowHandle(), Qt::LeftButton, {}, doc->mapTo(Frame, QPoint(20, 20)));
        // The click's tap is handled before the paste, as a person's pause leaves it.
        TClock::Advance(100);
        QTest::keyClick(doc, Qt::Key_V, Qt::ControlModifier);
        SettleEvents();
    }
    QString Selected() { return Frame->Editor()->Characters().SelText(); }

    TTestScreenContext Context;
    TQAImportFrm* Frame { nullptr };
};

TEST_F(QAImportFrmTest, ImportSelectsTheFaultyQuestionAndShowsItsMessage)
{
    // Counted rather than flagged, so that importing twice would show.
    int imported = 0;
    Frame->OnImport = [&](QObject*) { ++imported; };
    // The first question has three answers and one mark and must pass; the second is one answer
    // short, so the message and the selection have to point at it.
    Paste(u"[Q]Good one?\n[ ]a\n[X]b\n[ ]c\n[Q]Two answers only\n[X]a\n[ ]b\n"_qs);
    Click("cmdImport");
    EXPECT_EQ(imported, 0);
    ASSERT_FALSE(Context.Messages.empty());
    EXPECT_EQ(Context.Messages.back().Text,
        u"Two answers only\r\nCó quá ít đáp án. Mỗi câu hỏi cần tối thiểu 3 đáp án."_qs);
    EXPECT_EQ(Context.Messages.back().Type, mtError);
    EXPECT_EQ(Selected(), u"[Q]Two answers only"_qs) << Frame->Editor()->Characters().SelStart();
    SaveShot(Frame->grab().toImage(), QStringLiteral("qa-import-fault"));
    Context.Answer(mrOk);

    // Mended, the text imports once and the editor is cleared for the next paste.
    QTest::keyClick(Frame->Editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(Frame->Editor(), u"[ ]c"_qs);
    SettleEvents();
    Click("cmdImport");
    EXPECT_EQ(imported, 1);
    EXPECT_TRUE(Frame->ContentText().trimmed().isEmpty());
}

TEST_F(QAImportFrmTest, ImportOfAnEmptyEditorSaysSo)
{
    bool imported = false;
    Frame->OnImport = [&](QObject*) { imported = true; };
    // Nothing has been pasted since SetUp, so the editor is empty.
    Click("cmdImport");
    ASSERT_EQ(Context.Messages.size(), 1u);
    EXPECT_EQ(Context.Messages[0].Text, u"(Nội dung rỗng."_qs);
    EXPECT_FALSE(imported);
}

TEST_F(QAImportFrmTest, FormatAsksThenMarksTheText)
{
    // Eight lines make two questions of one heading and three answers each, so the count has to go
    // from 4 to 3; with 4 the second heading would be taken for an answer.
    Paste(u"Which is a fruit?\nStone\nApple\nChair\nWhich is blue?\nSky\nGrass\nSun\n"_qs);
    auto* answers = Part<QSpinBox>("edAnswers");
    ASSERT_NE(answers, nullptr);
    EXPECT_EQ(answers->value(), 4);
    EXPECT_EQ(answers->minimum(), 3);
    EXPECT_EQ(answers->maximum(), 6);
    answers->setFocus();
    QTest::keyClick(answers, Qt::Key_Down);
    EXPECT_EQ(answers->value(), 3);

    Click("cmdFormat");
    ASSERT_EQ(Context.Messages.size(), 1u);
    EXPECT_EQ(Context.Messages[0].Buttons, mbYes | mbNo);
    // Read while the question is still open, so a difference later comes from answering Yes.
    const QString before = Frame->ContentText();
    Context.Answer(mrYes);
    SettleEvents();
    const QString after = Frame->ContentText();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.startsWith(u"[Q]Which is a fruit?"_qs)) << after.toStdString();
    // Formatting writes an empty mark before an answer and [Q] before a heading; it does not
    // choose a correct answer, which the Import below runs into.
    EXPECT_TRUE(after.contains(u"[]Apple"_qs));
    EXPECT_TRUE(after.contains(u"[Q]Which is blue?"_qs));
    SaveShot(Frame->grab().toImage(), QStringLiteral("qa-import-formatted"));

    // Without an answer marked, Import now names the first question's fault.
    Click("cmdImport");
    EXPECT_EQ(Context.OpenMessage(), u"Không có đáp án đúng được chọn. Dùng ký hiệu [X] để quy định."_qs);
    EXPECT_EQ(Selected(), u"[Q]Which is a fruit?"_qs);
}

// The check runs with the spelling panel in place of the buttons it hides, and they come back.
TEST_F(QAImportFrmTest, CheckSpellingShowsItsPanelWhileTheDictionaryMarks)
{
    Paste(u"[Q]Speling\n"_qs);
    // The panel is up just while the check runs, so its state is noted inside the hook; after the
    // click it is hidden again.
    bool panelShown = false, formatHidden = false;
    TFormatEditor* checked = nullptr;
    Context.Entry<TQASpellingHooks>().CheckSpelling = [&](TFormatEditor& doc, TProgressBar* progress) {
        checked = &doc;
        // The progress bar must be passed as well as the panel shown, or the flag stays false.
        panelShown = Part<QWidget>("panSpelling")->isVisible() && progress;
        formatHidden = !Part<QWidget>("grpFormat")->isVisible() && !Part<QWidget>("cmdSpelling")->isVisible();
    };
    Click("cmdSpelling");
    EXPECT_EQ(checked, Frame->Editor());
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(formatHidden);
    EXPECT_FALSE(Part<QWidget>("panSpelling")->isVisible());
    EXPECT_TRUE(Part<QWidget>("grpFormat")->isVisible());
    EXPECT_TRUE(Part<QWidget>("cmdSpelling")->isVisible());
}

TEST_F(QAImportFrmTest, CancelAndTheLayoutOnANarrowFrame)
{
    bool cancelled = false;
    Frame->OnCancel = [&](QObject*) { cancelled = true; };
    Click("cmdCancel");
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(Part<QWidget>("panSpelling")->isVisible());

    // Down from 760 wide, where the buttons have to find room beside or around the format group
    // without leaving the frame.
    Frame->resize(480, 520);
    SettleEvents();
    const QRect format = Part<QWidget>("grpFormat")->geometry();
    for (const char* name : { "cmdImport", "cmdCancel", "cmdSpelling" }) {
        const QRect b = Part<QWidget>(name)->geometry();
        SCOPED_TRACE(name);
        // Touching rectangles do not intersect, so parts may stand edge to edge but not share a
        // pixel.
        EXPECT_FALSE(b.intersects(format));
        EXPECT_TRUE(Frame->rect().contains(b));
    }
    EXPECT_FALSE(Frame->Editor()->geometry().intersects(format));
    SaveShot(Frame->grab().toImage(), QStringLiteral("qa-import-narrow"));
}

} // namespace
