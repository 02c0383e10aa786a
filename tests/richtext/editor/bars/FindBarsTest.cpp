// The find and replace bars on screen: what they pass to the searched control, when their buttons
// are enabled, Enter in their fields, the end-of-document message, and a real search through the
// document view.
#include "richtext/editor/FindFrm.h"

#include "EditorTestSupport.h"
#include "UiTestSupport.h"
#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "richtext/view/AbstractFormatEditor.h"
#include "richtext/view/DocumentView.h"

#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// A control that records the searches asked of it and answers them from a list.
class TRecordingEditor : public TAbstractFormatEditor {
public:
    // One record layout serves all three calls. A field that a call has no argument for keeps a
    // neutral value, such as Start 0 for ReplaceWith, so check Name before reading the others.
    struct TCall {
        QString Name;
        int Start { 0 };
        QString Text;
        int Format { 0 };
        TEditorFindOptions Options { 0 };
        bool IsShow { false };
        QString Replacement;
        bool HasFormat { false };
    };

    explicit TRecordingEditor(QWidget* parent) : TAbstractFormatEditor(parent) { SetCanFocus(true); }

    // Logs the call first, then takes one answer from the front of the list. With nothing queued
    // it returns -1, which the bars treat as a miss, so a test that wants a miss simply queues
    // nothing.
    int Find(int AStart, const QString& FindStr, int FormatID, TEditorFindOptions AOptions, bool IsShow) override
    {
        Calls.push_back({ QStringLiteral("Find"), AStart, FindStr, FormatID, AOptions, IsShow, {}, false });
        if (Answers.empty())
            return -1;
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ReplaceWith(const QString& AText, const TCharFormat* Format) override
    {
        // Only the presence of a format is kept, not the pointer, so the log never refers to an
        // object that may be gone when the test reads it.
        Calls.push_back({ QStringLiteral("ReplaceWith"), 0, {}, 0, 0, false, AText, Format != nullptr });
    }
    int ReplaceAll(const QString& AText, int FFormat, const QString& ARepText, const TCharFormat* FRepFormat,
        TEditorFindOptions FOptions) override
    {
        Calls.push_back({ QStringLiteral("ReplaceAll"), 0, AText, FFormat, FOptions, false, ARepText, FRepFormat != nullptr });
        // A fixed count that does not depend on the text. It is above zero, so the last check of
        // ReplaceAndReplaceAllPassTheirTexts shows that even a successful replacement opens no
        // message.
        return 3;
    }

    // Each Find uses up one entry. Assigning a new list drops whatever an earlier step left over.
    std::deque<int> Answers;
    std::vector<TCall> Calls;
};

QMessageBox* OpenMessage() { return editor_test::OpenWindow<QMessageBox>(); }

void CloseMessages()
{
    // The loop ends only when no open box is found, so several stacked messages are all answered.
    while (QMessageBox* box = OpenMessage())
        box->done(QMessageBox::Ok);
    editor_test::FlushDeletes();
}

// The same form is built for either bar; TBar needs a constructor taking the parent widget and a
// SetDocument method.
template <typename TBar>
class BarOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is switched by a static call and so outlasts the fixture; TearDown has to
        // switch it back for the tests that follow.
        TClock::UseManualTime();
        Form.resize(620, 300);
        auto* column = new QVBoxLayout(&Form);
        column->setContentsMargins(0, 0, 0, 0);
        Bar = new TBar(&Form);
        // Pinned to the height the bar was built with, so the layout gives the rest of the form to
        // the editor below.
        Bar->setFixedHeight(Bar->height());
        Editor = new TRecordingEditor(&Form);
        column->addWidget(Bar);
        column->addWidget(Editor, 1);
        Bar->SetDocument(Editor);
        // A fatal failure here makes gtest skip the test body, so the tests may rely on an active
        // window for their focus checks.
        ASSERT_TRUE(ShowAndActivate(&Form));
    }
    void TearDown() override
    {
        CloseMessages();
        TClock::UseRealTime();
    }
    void Type(TDibEdit* field, const QString& text)
    {
        // The focus starts in the field, so a later hasFocus() on another widget shows that the
        // bar itself moved it.
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    void Enter(TDibEdit* field)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
    }
    void Click(TControl* button) { editor_test::TapCentre(button); }

    // Owns the bar and the editor as Qt children. The two raw pointers below are only for access
    // and must not be deleted.
    QWidget Form;
    TBar* Bar { nullptr };
    TRecordingEditor* Editor { nullptr };
};

using FindBar = BarOnScreen<TFindFrm>;
using ReplaceBar = BarOnScreen<TReplaceFrm>;

TEST_F(FindBar, FindNextIsEnabledExactlyWhileThereIsText)
{
    EXPECT_FALSE(Bar->cmdFindNext()->isEnabled());
    Type(Bar->edText(), QStringLiteral("ab"));
    EXPECT_TRUE(Bar->cmdFindNext()->isEnabled());
    // Cleared by code, not by keys, so the button has to follow this way of changing the text too.
    Bar->edText()->SetText(QString());
    EXPECT_FALSE(Bar->cmdFindNext()->isEnabled());
    // Enter must not get round the disabled button: with an empty field no call reaches the
    // editor.
    Enter(Bar->edText());
    EXPECT_TRUE(Editor->Calls.empty()) << "nothing to find";
}

TEST_F(FindBar, OptionsReachTheSearch)
{
    struct Case {
        const char* name;
        bool whole;
        bool matchCase;
        TEditorFindOptions expected;
    };
    const Case cases[] = {
        { "none", false, false, 0 },
        { "whole word", true, false, FindOption(efoWholeWord) },
        { "match case", false, true, FindOption(efoMatchCase) },
        { "both", true, true, TEditorFindOptions(FindOption(efoWholeWord) | FindOption(efoMatchCase)) },
    };
    Type(Bar->edText(), QStringLiteral("one"));
    // The boxes keep their state from one case to the next, so each is clicked only when it
    // differs. Going from "whole word" to "match case", for instance, clicks both: one off, the
    // other on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (Bar->ckWholeWord()->IsChecked() != c.whole)
            Click(Bar->ckWholeWord());
        if (Bar->ckMatchCase()->IsChecked() != c.matchCase)
            Click(Bar->ckMatchCase());
        // One hit per pass. Without it the search would miss and its message box would be open
        // during the next case.
        Editor->Answers = { 4 };
        Click(Bar->cmdFindNext());
        ASSERT_FALSE(Editor->Calls.empty());
        const auto& call = Editor->Calls.back();
        EXPECT_EQ(call.Name, u"Find");
        // The bar sends -1 for both the start and the format, whichever boxes are ticked.
        EXPECT_EQ(call.Start, -1);
        EXPECT_EQ(call.Text, u"one");
        EXPECT_EQ(call.Format, -1);
        EXPECT_EQ(call.Options, c.expected);
        EXPECT_TRUE(call.IsShow);
    }
}

TEST_F(FindBar, EnterFindsAndAHitFocusesTheDocument)
{
    Type(Bar->edText(), QStringLiteral("two"));
    Editor->Answers = { 7 };
    Enter(Bar->edText());
    ASSERT_EQ(Editor->Calls.size(), 1u);
    EXPECT_TRUE(Bar->Found());
    EXPECT_TRUE(Editor->hasFocus());
    EXPECT_EQ(Bar->edText()->Text(), u"two") << "Enter is consumed";
    EXPECT_EQ(OpenMessage(), nullptr);
}

TEST_F(FindBar, AMissShowsTheEndOfDocumentMessage)
{
    Type(Bar->edText(), QStringLiteral("zzz"));
    // No answer is queued, so the recording editor reports -1.
    Click(Bar->cmdFindNext());
    EXPECT_FALSE(Bar->Found());
    QMessageBox* box = OpenMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), u"Find has searched to the end of document!");
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
}

TEST_F(FindBar, CloseHidesTheBarThenTellsTheOwner)
{
    // Starts as true and is sampled inside the handler, so it turns false only if the bar was
    // already hidden when the handler ran.
    bool visibleAtClose = true;
    int closes = 0;
    Bar->SetOnClose([&](QObject*) {
        ++closes;
        visibleAtClose = Bar->isVisible();
    });
    Click(Bar->cmdClose());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(visibleAtClose);
}

TEST_F(ReplaceBar, ReplaceWaitsForAHitAndAMissTakesItAway)
{
    EXPECT_FALSE(Bar->cmdReplaceAll()->isEnabled());
    Type(Bar->edText(), QStringLiteral("one"));
    EXPECT_TRUE(Bar->cmdFindNext()->isEnabled());
    EXPECT_TRUE(Bar->cmdReplaceAll()->isEnabled());
    EXPECT_FALSE(Bar->cmdReplace()->isEnabled()) << "no search has found anything yet";

    // Position 0 is a hit at the very first character, so the bar must test for a negative result
    // and not for zero. Only one answer is queued: the first click finds, the second gets -1 and
    // disables Replace again.
    Editor->Answers = { 0 };
    Click(Bar->cmdFindNext());
    EXPECT_TRUE(Bar->cmdReplace()->isEnabled());
    Click(Bar->cmdFindNext());
    EXPECT_FALSE(Bar->cmdReplace()->isEnabled());
    EXPECT_NE(OpenMessage(), nullptr);
}

// Here Enter in the search field only moves on to the replacement field, and Enter there starts
// the search. In the find bar the search field's Enter searches at once.
TEST_F(ReplaceBar, EnterMovesOnThenFinds)
{
    Type(Bar->edText(), QStringLiteral("one"));
    Enter(Bar->edText());
    EXPECT_TRUE(Editor->Calls.empty());
    EXPECT_TRUE(Bar->edReplace()->hasFocus());
    Editor->Answers = { 2 };
    Enter(Bar->edReplace());
    ASSERT_EQ(Editor->Calls.size(), 1u);
    EXPECT_EQ(Editor->Calls[0].Name, u"Find");
}

TEST_F(ReplaceBar, ReplaceAndReplaceAllPassTheirTexts)
{
    Type(Bar->edText(), QStringLiteral("one"));
    Bar->edReplace()->SetText(QStringLiteral("một"));
    Click(Bar->ckMatchCase());
    // Replace stays disabled until a search succeeds, so a hit has to come before the click on it.
    Editor->Answers = { 0 };
    Click(Bar->cmdFindNext());
    Click(Bar->cmdReplace());
    Click(Bar->cmdReplaceAll());
    // Exactly Find, ReplaceWith and ReplaceAll, in that order: Replace does not start another
    // search of its own.
    ASSERT_EQ(Editor->Calls.size(), 3u);
    EXPECT_EQ(Editor->Calls[1].Name, u"ReplaceWith");
    EXPECT_EQ(Editor->Calls[1].Replacement, u"một");
    EXPECT_FALSE(Editor->Calls[1].HasFormat);
    const auto& all = Editor->Calls[2];
    EXPECT_EQ(all.Name, u"ReplaceAll");
    EXPECT_EQ(all.Text, u"one");
    EXPECT_EQ(all.Format, -1);
    EXPECT_EQ(all.Replacement, u"một");
    EXPECT_FALSE(all.HasFormat);
    EXPECT_EQ(all.Options, FindOption(efoMatchCase));
    EXPECT_EQ(OpenMessage(), nullptr) << "the count is not shown";
}

// Uses a real view in place of the recording editor, and so sets up and restores the clock itself.
TEST(FindBarOnTheView, FindNextSelectsEachHitInTurnThenSaysTheEnd)
{
    TClock::UseManualTime();
    QWidget form;
    form.resize(620, 320);
    auto* bar = new TFindFrm(&form);
    bar->setGeometry(0, 0, 620, bar->height());
    auto* view = new TDocumentView(&form);
    view->setGeometry(0, bar->height(), 620, 240);
    // With both options off the search ignores case and word limits: "One" starts at 0, "one" at
    // 8, and the "one" inside "twone" at 14.
    view->AppendFormatText(QStringLiteral("One two one twone."), 0);
    view->Refresh();
    bar->SetDocument(view);
    ASSERT_TRUE(ShowAndActivate(&form));
    bar->edText()->SetText(QStringLiteral("one"));

    struct Hit {
        int start;
        int length;
    };
    for (const Hit h : { Hit { 0, 3 }, Hit { 8, 3 }, Hit { 14, 3 } }) {
        editor_test::TapCentre(bar->cmdFindNext());
        EXPECT_TRUE(bar->Found());
        EXPECT_EQ(view->SelStart(), h.start);
        EXPECT_EQ(view->SelLength(), h.length);
    }
    // A fourth search does not wrap round to the hit at 0; it misses and opens the message.
    editor_test::TapCentre(bar->cmdFindNext());
    EXPECT_FALSE(bar->Found());
    EXPECT_NE(OpenMessage(), nullptr);
    SaveShot(form.grab().toImage(), QStringLiteral("find-bar-on-view"));
    CloseMessages();
    TClock::UseRealTime();
}

TEST(ReplaceBarLook, ShowsItsRowsReadablyNarrowAndWide)
{
    for (const int w : { 352, 620 }) {
        SCOPED_TRACE(w);
        QWidget form;
        form.resize(w, 200);
        auto* bar = new TReplaceFrm(&form);
        // The height is asked for the given width, so each width is laid out at the height the bar
        // itself wants for it.
        bar->setGeometry(0, 0, w, bar->HeightFor(w));
        bar->edText()->SetText(QStringLiteral("Tiếng Việt"));
        ASSERT_TRUE(ShowAndActivate(&form));
        // One grab serves both the saved picture and the pixel check at the end, where a grey
        // value below 90 of 255 counts as dark.
        const QImage shot = form.grab().toImage();
        SaveShot(shot, QStringLiteral("replace-bar-%1").arg(w));
        // Every field, box and button lies whole inside the bar, and none covers another.
        const QWidget* parts[] = { bar->edText(), bar->edReplace(), bar->ckWholeWord(), bar->ckMatchCase(),
            bar->cmdFindNext(), bar->cmdClose(), bar->cmdReplace(), bar->cmdReplaceAll() };
        for (const QWidget* p : parts) {
            EXPECT_TRUE(bar->rect().contains(p->geometry())) << p->geometry().x() << "," << p->geometry().y();
            EXPECT_GE(p->width(), 80);
            // geometry() is relative to the parent, so these comparisons hold only while all the
            // parts are direct children of the bar.
            for (const QWidget* q : parts)
                if (p != q)
                    EXPECT_FALSE(p->geometry().intersects(q->geometry()));
        }
        // The captions are light on the dark bar.
        EXPECT_LT(qGray(LogicalPixel(shot, 2, bar->edReplace()->geometry().center().y()).rgb()), 90);
    }
}

} // namespace
