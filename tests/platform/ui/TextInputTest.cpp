/*
 * Tests text input from the input method's event to the text, the caret and the on-screen
 * keyboard, using a small edit box written for the purpose. An event goes to the control, which
 * hands it to ApplyInputMethodEvent; the control is then called back and copies text and caret
 * from its text service. Queries run the other way through TextInputQuery. The fixture puts the
 * clock under manual control, so blinking is tested by moving time, and moving the focus is what
 * shows and hides the carets.
 */
#include "platform/ui/TextInput.h"

#include "platform/ui/Caret.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Control.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The smallest edit box on the layer: the whole text on line 0, a caret before character
// FCharPos, taking the text over from its service the way the program's edit boxes do.
class TMiniEdit : public TControl, public ITextInput, public ICaret, public IVirtualKeyboardControl {
public:
    explicit TMiniEdit(QWidget* parent)
        : TControl(parent)
        , FCaret(this)
    {
        SetCanFocus(true);
        // Qt turns input methods on for a widget only when it has this attribute.
        setAttribute(Qt::WA_InputMethodEnabled);
        FCaret.SetSize(QSizeF(2, 16));
    }

    QString Text;
    int CharPos { 0 };
    std::vector<QString> Calls;

    // Keeps three things in step: the index, the place where the caret is drawn and the position
    // in the service. Setting CharPos alone would leave the other two behind.
    void SetCharPos(int p)
    {
        CharPos = p;
        FCaret.SetPos(QPointF(4 + 8 * p, 4)); // 8 units a character
        FService.SetCaretPosition(QPoint(p, 0));
    }
    // Brings the control's text into the service, and leaves the service alone when it already
    // holds the same. IMEStateUpdated copies the other way.
    void SyncServiceText()
    {
        if (FService.CombinedText() != Text)
            FService.SetText(Text);
    }

    TTextService* GetTextService() override { return &FService; }
    // The same 4 plus 8 per character as for the caret, while 20 is the caret's lower edge: its
    // top at 4 plus its height of 16.
    QPointF GetTargetClausePointF() override { return LocalToAbsolute(QPointF(4 + 8 * FService.TargetClausePosition().x(), 20)); }
    void StartIMEInput() override
    {
        Calls.push_back(QStringLiteral("start"));
        SyncServiceText();
        FService.SetCaretPosition(QPoint(CharPos, 0));
    }
    void EndIMEInput() override
    {
        // The marked text is logged before SetText changes the service.
        Calls.push_back(QStringLiteral("end:") + FService.MarkedText());
        // The joined text is read before it is given back to the service, so what was composed
        // becomes part of the ordinary text.
        Text = FService.CombinedText();
        FService.SetText(Text);
        const int caret = FService.CaretPosition().x();
        // Whatever the joined text still has beyond the plain text moves the caret on by that
        // length. With no difference the caret stays where it was.
        FService.SetCaretPosition(QPoint(caret + int(FService.CombinedText().size() - FService.Text().size()), 0));
    }
    void IMEStateUpdated() override
    {
        Calls.push_back(QStringLiteral("state:") + FService.CombinedText());
        Text = FService.CombinedText();
        SetCharPos(FService.CaretPosition().x());
    }
    QString GetSelection() override { return {}; }
    QRectF GetSelectionRect() override { return LocalRect(); }
    // Start and end are the same point, which means that nothing is selected.
    TSelectionBounds GetSelectionBounds() override { return { QPoint(CharPos, 0), QPoint(CharPos, 0) }; }
    QSizeF GetSelectionPointSize() override { return { 1, 0 }; }
    bool HasText() override { return !Text.isEmpty(); }

    TCaret* GetObject() override { return &FCaret; }
    void ShowCaret() override { FCaret.Show(); }
    void HideCaret() override { FCaret.Hide(); }

    void SetKeyboardType(TVirtualKeyboardType v) override { FKeyboardType = v; }
    TVirtualKeyboardType GetKeyboardType() const override { return FKeyboardType; }
    void SetReturnKeyType(TReturnKeyType v) override { FReturnKeyType = v; }
    TReturnKeyType GetReturnKeyType() const override { return FReturnKeyType; }
    bool IsPassword() const override { return false; }

protected:
    void Paint(QPainter& painter) override
    {
        // The white background makes the caret the one dark thing in the box, and CaretLit depends
        // on that.
        painter.fillRect(LocalRect(), Qt::white);
        FCaret.Paint(painter);
    }
    void DoEnter() override
    {
        TControl::DoEnter();
        ShowCaret();
    }
    void DoExit() override
    {
        // Hides the caret before the base class handles the loss of focus, in mirror order to
        // DoEnter.
        HideCaret();
        TControl::DoExit();
    }
    void inputMethodEvent(QInputMethodEvent* event) override { ApplyInputMethodEvent(this, *event); }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override { return TextInputQuery(this, query); }

private:
    TTextService FService;
    TCaret FCaret;
    TVirtualKeyboardType FKeyboardType { TVirtualKeyboardType::Alphabet };
    TReturnKeyType FReturnKeyType { TReturnKeyType::Default };
};

class TextInputOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        Form.resize(300, 120);
        Edit = new TMiniEdit(&Form);
        Edit->SetBounds(10, 10, 200, 24);
        Other = new TMiniEdit(&Form);
        Other->SetBounds(10, 50, 200, 24);
        Plain = new QWidget(&Form);
        Plain->setFocusPolicy(Qt::StrongFocus);
        ASSERT_TRUE(ShowAndActivate(&Form));
    }
    void TearDown() override
    {
        // The handler is shared by the whole program and the one set below refers to variables of
        // its test, so it must not stay behind for the next test.
        SetVirtualKeyboardHandler({});
        TClock::UseRealTime();
    }
    void Send(const QString& preedit, const QString& commit, int from = 0, int length = 0)
    {
        QInputMethodEvent event(preedit, {});
        // A commit with no text but a length above 0 is a deletion, so it has to be set as well.
        // The start counts from the cursor, and -1 is the character before it.
        if (!commit.isEmpty() || length > 0)
            event.setCommitString(commit, from, length);
        QCoreApplication::sendEvent(Edit, &event);
    }
    // As an input method asks.
    QVariant Query(Qt::InputMethodQuery query)
    {
        QInputMethodQueryEvent event(query);
        QCoreApplication::sendEvent(Edit, &event);
        return event.value(query);
    }

    QWidget Form;
    TMiniEdit* Edit { nullptr };
    TMiniEdit* Other { nullptr };
    QWidget* Plain { nullptr };
};

bool CaretLit(QWidget& form, const TMiniEdit& edit)
{
    const QImage shot = form.grab().toImage();
    // At character 0 the caret covers x 4 to 6 and y 4 to 20, so 5, 10 is inside it. For another
    // character this point would miss the caret.
    const QPointF p = edit.mapTo(&form, QPointF(5, 10)) * shot.devicePixelRatio();
    return shot.pixelColor(p.toPoint()) == QColor(Qt::black);
}

} // namespace

TEST_F(TextInputOnScreen, CaretBlinksWithTheClock)
{
    const int cycle = TCaret::FlashTime();
    ASSERT_GT(cycle, 0);
    // The focus is put elsewhere first, so that giving it to the edit box is a real change that
    // shows the caret afresh.
    Plain->setFocus();
    Edit->SetCharPos(0);
    Edit->setFocus();
    ASSERT_TRUE(Edit->GetObject()->IsDrawn());
    EXPECT_TRUE(CaretLit(Form, *Edit));
    SaveShot(Form.grab().toImage(), QStringLiteral("caret-lit"));

    // The flash time is a whole cycle, lit for one half and dark for the other.
    TClock::Advance(cycle / 2);
    EXPECT_FALSE(Edit->GetObject()->IsDrawn());
    EXPECT_FALSE(CaretLit(Form, *Edit));
    TClock::Advance(cycle / 2);
    EXPECT_TRUE(CaretLit(Form, *Edit));

    // Two quarters make the half after which the caret goes dark. Had setting the same place
    // started the blink again, it would still be lit.
    TClock::Advance(cycle / 4);
    Edit->SetCharPos(0); // the same place: the blink goes on
    TClock::Advance(cycle / 4);
    EXPECT_FALSE(Edit->GetObject()->IsDrawn());
    Edit->SetCharPos(1); // moved: lit at once, for a fresh half cycle
    EXPECT_TRUE(Edit->GetObject()->IsDrawn());
    // One unit short of the half cycle is still lit, and the next one turns it dark, so the count
    // starts at the move.
    TClock::Advance(cycle / 2 - 1);
    EXPECT_TRUE(Edit->GetObject()->IsDrawn());
    TClock::Advance(1);
    EXPECT_FALSE(Edit->GetObject()->IsDrawn());

    // Moving lights the caret again, so the flag alone accounts for the dark state that follows.
    Edit->SetCharPos(2);
    Edit->GetObject()->SetTemporarilyHidden(true);
    EXPECT_FALSE(Edit->GetObject()->IsDrawn());
    Edit->GetObject()->SetTemporarilyHidden(false);
    EXPECT_TRUE(Edit->GetObject()->IsDrawn());
    Plain->setFocus();
    EXPECT_FALSE(Edit->GetObject()->IsDrawn()) << "no caret without the focus";
}

TEST_F(TextInputOnScreen, CompositionIsMarkedThenCommittedAtTheCaret)
{
    Edit->Text = QStringLiteral("abcd");
    Edit->SetCharPos(2);
    Edit->GetTextService()->SetText(Edit->Text);

    Send(QStringLiteral("Vi"), {});
    EXPECT_TRUE(Edit->GetTextService()->IsComposing());
    EXPECT_EQ(Edit->GetTextService()->MarkedText(), QStringLiteral("Vi"));
    EXPECT_EQ(Edit->GetTextService()->TargetClausePosition(), QPoint(4, 0)) << "after the pre-edit text";
    Send(QStringLiteral("Việ"), {});
    // An empty pre-edit text together with a commit ends the composition.
    Send({}, QStringLiteral("Việt"));
    EXPECT_FALSE(Edit->GetTextService()->IsComposing());
    // The second pre-edit text does not start the input again. At the end the marked text is
    // already the committed "Việt", not the "Việ" shown before.
    EXPECT_EQ(Edit->Calls,
        (std::vector<QString> { "start", "state:abVicd", "state:abViệcd", "end:Việt", "state:abViệtcd" }));
    EXPECT_EQ(Edit->Text, QStringLiteral("abViệtcd"));
    // The caret stood at 2 and passes the 4 characters of "Việt".
    EXPECT_EQ(Edit->CharPos, 6);
}

TEST_F(TextInputOnScreen, CommitOutsideACompositionIsTypedThroughTheService)
{
    struct Case {
        const char* name;
        QString serviceText; // the caret stands at 2
        QString filter;
        QString commit;
        int from;
        int length;
        QString text;
        int caret;
    };
    const QString mo = QStringLiteral("mo");
    // Positions count from the caret at 2. A start of -1 with length 1 swaps the "o" for "ò"; a
    // start of -5 with length 9 is cut to the whole of "mo", leaving "x" with the caret at 1.
    const Case cases[] = {
        { "whole words", mo, {}, QStringLiteral("Tiếng Việt"), 0, 0, QStringLiteral("moTiếng Việt"), 12 },
        { "a tone replaces the letter before", mo, {}, QStringLiteral("ò"), -1, 1, QStringLiteral("mò"), 2 },
        { "a replacement beyond the text is cut", mo, {}, QStringLiteral("x"), -5, 9, QStringLiteral("x"), 1 },
        { "a caret beyond the text types at its end", QStringLiteral("m"), {}, QStringLiteral("!"), 0, 0,
            QStringLiteral("m!"), 2 },
        // Filtering is the control's own entry point's job, character by character.
        { "a filter leaves the commit to the control", mo, QStringLiteral("0123456789"), QStringLiteral("3a"), 0, 0,
            QStringLiteral("mo3a"), 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit->Text = mo;
        Edit->GetTextService()->SetText(mo);
        Edit->SetCharPos(2);
        // Comes after the caret was set, so a shorter text leaves the caret at 2 with just one
        // character in the service.
        Edit->GetTextService()->SetText(c.serviceText);
        Edit->GetTextService()->SetFilterChar(c.filter);
        Edit->Calls.clear();
        Send({}, c.commit, c.from, c.length);
        EXPECT_EQ(Edit->Text, c.text);
        EXPECT_EQ(Edit->CharPos, c.caret);
        // One call in all, so no start and end pair is made around a plain commit.
        EXPECT_EQ(Edit->Calls.size(), 1u);
    }
}

TEST_F(TextInputOnScreen, InputMethodQueriesAnswerFromServiceCaretAndKeyboard)
{
    Edit->Text = QStringLiteral("xyz");
    Edit->GetTextService()->SetText(Edit->Text);
    Edit->SetCharPos(2);
    Edit->SetKeyboardType(TVirtualKeyboardType::NumberPad);
    Edit->SetReturnKeyType(TReturnKeyType::Search);
    EXPECT_EQ(Query(Qt::ImSurroundingText).toString(), QStringLiteral("xyz"));
    EXPECT_EQ(Query(Qt::ImCursorPosition).toInt(), 2);
    // Character 2 puts the caret at 4 plus 2 times 8, which is 20, and the rest is its top and its
    // size of 2 by 16.
    EXPECT_EQ(Query(Qt::ImCursorRectangle).toRectF(), QRectF(20, 4, 2, 16));
    EXPECT_EQ(Query(Qt::ImHints).toInt(), int(Qt::ImhDigitsOnly));
    EXPECT_EQ(Query(Qt::ImEnterKeyType).toInt(), int(Qt::EnterKeySearch));
    EXPECT_FALSE(TextInputQuery(Plain, Qt::ImSurroundingText).isValid()) << "not an edit box";
}

TEST_F(TextInputOnScreen, KeyboardHandlerHearsOfCaretsComingAndGoing)
{
    struct TCall {
        bool displayed;
        const QWidget* owner;
        bool transient;
    };
    std::vector<TCall> calls;
    // Done before the handler is set, so the focus left from showing the form adds no call.
    Plain->setFocus();
    SetVirtualKeyboardHandler([&](bool displayed, TCaret* caret, TVKState& state) {
        calls.push_back({ displayed, caret->Owner(), state.testFlag(TVKStateFlag::Transient) });
        // The state is passed by reference and the handler marks the keyboard as visible or not,
        // which the last check on VirtualKeyboardState() reads back.
        state.setFlag(TVKStateFlag::Visible, displayed);
    });

    Edit->setFocus();
    Edit->ShowCaret(); // shown again: no second call
    Other->setFocus();
    Plain->setFocus();
    // Moving from one edit box to the other makes two calls, hiding the first caret and then
    // showing the second. With the first showing and the last hiding that gives 4.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_TRUE(calls[0].displayed);
    EXPECT_EQ(calls[0].owner, Edit);
    EXPECT_FALSE(calls[1].displayed);
    EXPECT_TRUE(calls[1].transient) << "the focus goes to another caret";
    EXPECT_TRUE(calls[2].displayed);
    EXPECT_EQ(calls[2].owner, Other);
    EXPECT_FALSE(calls[3].displayed);
    EXPECT_FALSE(calls[3].transient);
    EXPECT_FALSE(VirtualKeyboardState().testFlag(TVKStateFlag::Visible));

    Edit->GetObject()->SetReadOnly(true);
    Edit->setFocus();
    EXPECT_EQ(calls.size(), 4u) << "a read-only caret asks for no keyboard";
}
