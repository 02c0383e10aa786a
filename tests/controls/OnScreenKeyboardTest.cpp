/*
 * Drives the on-screen keyboard the way a user would: a test moves the focus in a real window,
 * lets manual time run through the slide, then clicks keys and reads the text that arrives. The
 * fixture builds the window and puts the global keyboard switches back afterwards, because the
 * keyboard object and its settings are shared by every test in the process. Text can arrive by
 * three routes, each with its own target: Qt's own edits, a box backed by a text service, and a
 * control that only hears key presses. Nothing moves or repeats until the test advances the clock,
 * so each wait is an exact number of milliseconds.
 */
#include "controls/OnScreenKeyboard.h"

#include "controls/KeyboardMessage.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageManager.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A box of our own: its text lives in a text service, it has a caret and a keyboard type.
class TTestBox : public TControl, public ITextInput, public IVirtualKeyboardControl, public ICaret {
public:
    explicit TTestBox(QWidget* parent)
        : TControl(parent)
        , FCaret(this)
    {
        // Without this the box could not take the focus, and taking the focus is what brings the
        // keyboard up.
        SetCanFocus(true);
        setAttribute(Qt::WA_InputMethodEnabled);
    }

    // Loads the service and the box's own copy together, so both agree before a key is typed. The
    // caret is set after the text it indexes. The selection is left as it was, so a test that
    // needs one sets it after this call.
    void SetContent(const QString& text, int caret)
    {
        Service.SetText(text);
        Service.SetCaretPosition(QPoint(caret, 0));
        Text = text;
    }

    TTextService Service;
    // The box's own copy of the service's text. It is refreshed only in SetContent and
    // IMEStateUpdated, so a test that finds new typing here also proves that the box was notified.
    QString Text;
    // Selection ends as character positions in x; y stays 0 because the box has one line. Equal
    // points mean that nothing is selected.
    QPoint SelStart;
    QPoint SelEnd;
    int Updates { 0 };
    TVirtualKeyboardType Type { TVirtualKeyboardType::Default };
    TReturnKeyType Return { TReturnKeyType::Default };
    bool ReadOnly { false };

    TTextService* GetTextService() override { return &Service; }
    QPointF GetTargetClausePointF() override { return {}; }
    void StartIMEInput() override { }
    void EndIMEInput() override { }
    // The box takes the service's text over; a change of text ends its selection.
    void IMEStateUpdated() override
    {
        Text = Service.Text();
        // The old positions refer to the text before the change and could lie beyond its new end.
        SelStart = SelEnd = QPoint();
        ++Updates;
    }
    // Takes the characters from start up to but not including end: in "hello" with 1 and 4 this is
    // mid(1, 3), "ell". The start must not lie after the end.
    QString GetSelection() override { return Text.mid(SelStart.x(), SelEnd.x() - SelStart.x()); }
    QRectF GetSelectionRect() override { return {}; }
    TSelectionBounds GetSelectionBounds() override { return { SelStart, SelEnd }; }
    QSizeF GetSelectionPointSize() override { return {}; }
    bool HasText() override { return !Text.isEmpty(); }

    void SetKeyboardType(TVirtualKeyboardType value) override { Type = value; }
    TVirtualKeyboardType GetKeyboardType() const override { return Type; }
    void SetReturnKeyType(TReturnKeyType value) override { Return = value; }
    TReturnKeyType GetReturnKeyType() const override { return Return; }
    bool IsPassword() const override { return false; }

    TCaret* GetObject() override { return &FCaret; }
    void ShowCaret() override { FCaret.Show(); }
    void HideCaret() override { FCaret.Hide(); }

protected:
    void DoEnter() override
    {
        TControl::DoEnter();
        // The read-only state is handed over before the caret is shown, so whoever reacts to the
        // caret appearing already finds the right state.
        FCaret.SetReadOnly(ReadOnly);
        FCaret.Show();
    }
    void DoExit() override
    {
        // The caret goes before the base class finishes the exit, the reverse of the order in
        // DoEnter.
        FCaret.Hide();
        TControl::DoExit();
    }

private:
    TCaret FCaret;
};

// A control without the text-input interface: it only hears key presses.
class TKeyCatcher : public TControl {
public:
    explicit TKeyCatcher(QWidget* parent)
        : TControl(parent)
    {
        SetCanFocus(true);
    }
    struct TKey {
        int Key;
        QChar Char;
    };
    // Key presses in order of arrival, including those the keyboard makes up itself, such as the
    // backspace before a tone letter.
    std::vector<TKey> Keys;

protected:
    void KeyDown(int& key, QChar& keyChar, TShiftState) override
    {
        // Both parameters are references, so they are copied before being cleared. Clearing them
        // marks the press as handled.
        Keys.push_back({ key, keyChar });
        key = 0;
        keyChar = QChar();
    }
};

// A 480 x 500 window with a line edit, a text edit, a button, a box of our own and a key catcher;
// the on-screen keyboard is registered and switched on, and time is manual.
class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Manual time comes first, so that no slide or repeat timer of this test starts on the
        // real clock.
        TClock::UseManualTime();
        RegisterOnScreenKeyboard();
        SetKeyboardVietnameseVowels(true);
        Form.resize(480, 500);
        // The child widgets belong to Form and go with it; the raw pointers in the fixture own
        // nothing.
        Line = new QLineEdit(&Form);
        Line->setGeometry(10, 10, 200, 24);
        Memo = new QTextEdit(&Form);
        Memo->setGeometry(10, 40, 200, 60);
        Button = new QPushButton(QStringLiteral("OK"), &Form);
        Button->setGeometry(220, 10, 60, 24);
        Box = new TTestBox(&Form);
        Box->SetBounds(10, 110, 200, 24);
        Catcher = new TKeyCatcher(&Form);
        Catcher->SetBounds(10, 140, 200, 24);
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body but still runs
        // TearDown. Clicks and focus changes need a window that is really active.
        ASSERT_TRUE(ShowAndActivate(&Form));
        // Each test starts with the focus off the text boxes and the keyboard switched on.
        FocusAndSettle(Button);
        SetAlwaysShowKeyboard(true);
    }
    void TearDown() override
    {
        // The order matters. The focus leaves the text boxes, the keyboard is hidden, and 250 ms
        // let it slide out and come off the window. Qt deletes child widgets with their parent, so
        // a keyboard still sitting on Form would be destroyed along with it.
        Button->setFocus();
        HideOnScreenKeyboard();
        TClock::Advance(250);
        SetAlwaysShowKeyboard(false);
        // This switch is global and one test turns it off, so it is restored here even if that
        // test stops early.
        SetKeyboardVietnameseVowels(true);
        SetVirtualKeyboardHandler({});
        // Real time returns last, because the Advance above needs the manual clock.
        TClock::UseRealTime();
    }

    // Focuses w and lets the keyboard slide all the way in (or out).
    void FocusAndSettle(QWidget* w)
    {
        // The slide is still under way after 100 ms and has ended after 250. Focusing a widget
        // that already has the focus sends no focus event, so the keyboard would not react to it.
        w->setFocus();
        TClock::Advance(250);
    }
    TOrvKeyboardControl* Kb() { return GlobalOnScreenKeyboard(); }
    // Records a failure and returns null when there is no keyboard or no key of that name. The
    // failure does not stop the test, so a caller that uses the result directly has to pass a name
    // that exists.
    TKeyButton* Key(const char* name)
    {
        TKeyButton* key = Kb() ? Kb()->Key(QString::fromLatin1(name)) : nullptr;
        EXPECT_TRUE(key) << name;
        return key;
    }
    // Gives the middle of the key in window coordinates. mapTo needs Form to be an ancestor of the
    // key, which holds only while the keyboard sits on the window.
    QPoint At(TKeyButton* key) { return key->mapTo(&Form, key->rect().center()); }
    // Clicks through the window instead of sending the event to the key, so Qt finds the widget
    // under the point and applies its usual focus rules. A key that is hidden or covered therefore
    // cannot be tapped. The ASSERT leaves only this helper; the calling test goes on.
    void Tap(const char* name)
    {
        TKeyButton* key = Key(name);
        ASSERT_TRUE(key && key->isVisible()) << name;
        QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, At(key));
    }
    bool Shown(const char* layout)
    {
        auto* w = Kb()->findChild<QWidget*>(QString::fromLatin1(layout));
        // isHidden looks at the page's own flag and not at its parents, so the answer does not
        // depend on whether the keyboard itself is on screen. A name that is not found counts as
        // not shown.
        return w && !w->isHidden();
    }
    // Lists the captions of the tone row from left to right, leaving out hidden keys. Seven is the
    // length of the longest row expected here, the one for "a". When the row itself is hidden the
    // list is empty, whatever captions its keys still carry.
    QStringList ToneKeys()
    {
        QStringList captions;
        for (int i = 1; i <= 7; ++i)
            if (TKeyButton* k = Kb()->Key(QStringLiteral("keyExtend%1").arg(i)); k && !k->isHidden())
                captions << k->Caption();
        return Shown("ltExtended") ? captions : QStringList();
    }
    // Turns a logical height into window pixels, rounded to the nearest whole one: 252 at a scale
    // of 1.25 gives 315.
    int Height(int logical) { return int(std::lround(float(logical) * Kb()->Scale())); }

    QWidget Form;
    QLineEdit* Line { nullptr };
    QTextEdit* Memo { nullptr };
    QPushButton* Button { nullptr };
    TTestBox* Box { nullptr };
    TKeyCatcher* Catcher { nullptr };
};

// Makes one string per QChar, so u"ốồ" becomes two entries. This works only for letters stored as
// a single precomposed code unit, as the tone letters here are.
QStringList Split(QStringView chars)
{
    QStringList list;
    for (QChar c : chars)
        list << QString(c);
    return list;
}

} // namespace

TEST_F(Keyboard, ShowsOnlyWhenSwitchedOnAndATextBoxHasTheFocus)
{
    SetAlwaysShowKeyboard(false);
    FocusAndSettle(Line);
    EXPECT_FALSE(IsOnScreenKeyboardVisible()) << "desktop Linux is no touch platform";

    SetAlwaysShowKeyboard(true);
    // Line already has the focus, so the test moves to Memo to produce a new focus event after the
    // switch.
    FocusAndSettle(Memo);
    ASSERT_TRUE(IsOnScreenKeyboardVisible());
    EXPECT_EQ(Kb()->parentWidget(), &Form);
    const int h = Height(252);
    // The keyboard spans the window's width and rests on its lower edge; at scale 1 that is a top
    // of 500 - 252 = 248.
    EXPECT_EQ(Kb()->geometry(), QRect(0, 500 - h, 480, h));
    EXPECT_TRUE(Line->hasFocus() || Memo->hasFocus()) << "the keyboard never takes the focus";

    FocusAndSettle(Button);
    EXPECT_FALSE(IsOnScreenKeyboardVisible());
    EXPECT_EQ(Kb()->parentWidget(), nullptr) << "taken off the window once it has slid out";

    FocusAndSettle(Box);
    EXPECT_TRUE(IsOnScreenKeyboardVisible()) << "the caret of a box of our own asks for it";
    FocusAndSettle(Line);
    EXPECT_TRUE(IsOnScreenKeyboardVisible());

    // Set while Line still has the focus, so that Memo is already read-only when the focus reaches
    // it.
    Memo->setReadOnly(true);
    FocusAndSettle(Memo);
    EXPECT_FALSE(IsOnScreenKeyboardVisible()) << "a read-only box gets no keyboard";
}

TEST_F(Keyboard, SlidesInFromBelowTheWindow)
{
    // The focus is set without settling, so the slide can be looked at from its first frame.
    Line->setFocus();
    ASSERT_TRUE(Kb());
    const int h = Height(252);
    // At the start the keyboard's top touches the window's bottom edge, so none of it can be seen
    // yet.
    EXPECT_EQ(Kb()->y(), 500);
    TClock::Advance(100);
    EXPECT_GT(Kb()->y(), 500 - h);
    EXPECT_LT(Kb()->y(), 500);
    TClock::Advance(150);
    EXPECT_EQ(Kb()->y(), 500 - h);

    const QImage shot = Form.grab().toImage();
    SaveShot(shot, QStringLiteral("keyboard-letters"));
    const double dpr = shot.devicePixelRatio();
    // x = 1 lies in the margin left of the first key, which starts at logical 4. The shot is in
    // device pixels, hence the factor dpr.
    EXPECT_EQ(shot.pixelColor(QPointF(1, 500 - h / 2).toPoint() * dpr).rgb(), QColor::fromRgb(0x00, 0x0A, 0x14).rgb())
        << "the background between the keys";
    TKeyButton* q = Key("keyQ");
    // Near the top edge of the key and halfway across, to miss the caption in its middle.
    const QPoint fill = q->mapTo(&Form, QPoint(q->width() / 2, 4));
    EXPECT_EQ(shot.pixelColor(fill * dpr).rgb(), QColor::fromRgb(0x2A, 0x35, 0x42).rgb()) << "a key's face";
}

TEST_F(Keyboard, TypesIntoAQtLineEdit)
{
    FocusAndSettle(Line);
    int returns = 0;
    QObject::connect(Line, &QLineEdit::returnPressed, [&] { ++returns; });

    Tap("keyH");
    Tap("keyI");
    EXPECT_EQ(Line->text(), QStringLiteral("hi"));
    Tap("keyShift");
    EXPECT_EQ(Key("keyQ")->Caption(), QStringLiteral("Q"));
    Tap("keyQ");
    Tap("keyQ");
    EXPECT_EQ(Line->text(), QStringLiteral("hiQq")) << "shift lasts one key";
    Tap("keyBack");
    EXPECT_EQ(Line->text(), QStringLiteral("hiQ"));
    Tap("keySpace");
    Tap("keyA");
    EXPECT_EQ(ToneKeys(), Split(u"ăâáàảãạ"));
    SaveShot(Form.grab().toImage(), QStringLiteral("keyboard-tone-row"));
    EXPECT_TRUE(Key("keyHideExtend")->isVisible());
    EXPECT_FALSE(Shown("ltControls")) << "the tone row takes the caret keys' place";
    // The row reads ă, â, á, so the third key gives á. It replaces the "a" just typed, leaving
    // five characters with the cursor behind the last.
    Tap("keyExtend3");
    EXPECT_EQ(Line->text(), QStringLiteral("hiQ á"));
    EXPECT_EQ(Line->cursorPosition(), 5);

    // The caret keys share their place with the tone row, so the row has to close before Home can
    // be tapped.
    Tap("keyHideExtend");
    EXPECT_TRUE(ToneKeys().isEmpty());
    Tap("keyHome");
    EXPECT_EQ(Line->cursorPosition(), 0);
    Tap("keyRight");
    EXPECT_EQ(Line->cursorPosition(), 1);
    Tap("keyEnter");
    EXPECT_EQ(returns, 1);
    // Enter is reported through returnPressed and adds no character to a single-line edit.
    EXPECT_EQ(Line->text(), QStringLiteral("hiQ á"));
}

TEST_F(Keyboard, TypesIntoAQtTextEdit)
{
    FocusAndSettle(Memo);
    Tap("keyD");
    EXPECT_EQ(ToneKeys(), QStringList { QStringLiteral("đ") });
    Tap("keyExtend1");
    Tap("keyO");
    // A tone key can open a row of its own: "o" becomes "ô", and the row then offers "ô" with each
    // of the five tones. The fifth makes it "ộ", so three taps leave one letter.
    Tap("keyExtend1");
    EXPECT_EQ(ToneKeys(), Split(u"ốồổỗộ"));
    Tap("keyExtend5");
    EXPECT_EQ(Memo->toPlainText(), QStringLiteral("độ"));
}

TEST_F(Keyboard, HeldKeysRepeat)
{
    FocusAndSettle(Line);
    Line->setText(QStringLiteral("abcdef"));
    TKeyButton* back = Key("keyBack");
    QTest::mousePress(Form.windowHandle(), Qt::LeftButton, {}, At(back));
    // The first repeat comes 500 ms after the press: nothing has happened at 499, and one letter
    // is gone a millisecond later. The next 200 ms remove two more, which is one every 100 ms.
    TClock::Advance(499);
    EXPECT_EQ(Line->text(), QStringLiteral("abcdef"));
    TClock::Advance(1);
    EXPECT_EQ(Line->text(), QStringLiteral("abcde"));
    TClock::Advance(200);
    EXPECT_EQ(Line->text(), QStringLiteral("abc"));
    QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, {}, At(back));
    EXPECT_EQ(Line->text(), QStringLiteral("ab")) << "the release is a click of its own";

    // A quick second tap of the same key types again instead of making a double click.
    QTest::mouseDClick(Form.windowHandle(), Qt::LeftButton, {}, At(Key("keyL")));
    // Both clicks of the pair type, so "ab" gains two letters.
    EXPECT_EQ(Line->text(), QStringLiteral("abll"));
}

TEST_F(Keyboard, ToneRowsReplaceTheLetterInABoxOfOurOwn)
{
    FocusAndSettle(Box);
    Box->SetContent(QString(), 0);
    Tap("keyA");
    Tap("keyExtend2");
    EXPECT_EQ(Box->Text, QStringLiteral("â"));
    EXPECT_EQ(ToneKeys(), Split(u"ấầẩẫậ"));
    Tap("keyExtend5");
    EXPECT_EQ(Box->Text, QStringLiteral("ậ"));
    // Each replacement swaps one character for one, so the caret still stands behind the first
    // letter after two of them.
    EXPECT_EQ(Box->Service.CaretPosition(), QPoint(1, 0));

    Tap("keyShift");
    Tap("keyA");
    EXPECT_EQ(ToneKeys(), Split(u"ĂÂÁÀẢÃẠ"));
    Tap("keyExtend2");
    EXPECT_EQ(Box->Text, QStringLiteral("ậÂ"));
    EXPECT_EQ(ToneKeys(), Split(u"ĂÂÁÀẢÃẠ")) << "an upper-case variant opens no second row";

    // Takes effect at the next letter without a new focus change: "e" is typed plainly and no row
    // opens.
    SetKeyboardVietnameseVowels(false);
    Tap("keyE");
    EXPECT_TRUE(ToneKeys().isEmpty());
    EXPECT_EQ(Box->Text, QStringLiteral("ậÂe"));
}

// Runs TypeKey against the text service case by case. A selection is removed first, even if the
// filter then refuses the character. With replace set, the letter before the caret gives way to
// the new one.
TEST_F(Keyboard, TypingThroughTheTextServiceFollowsCaretSelectionAndFilter)
{
    FocusAndSettle(Box);
    TOrvKeyboardControl* kb = Kb();
    struct Case {
        const char* name;
        QString text;
        int caret;
        QPoint selStart, selEnd;
        QString filter;
        QChar ch;
        // True for a tone key, which exchanges the letter before the caret instead of adding one.
        bool replace;
        QString expected;
        int expectedCaret;
    };
    const QChar backspace(8);
    // In "hello" with 1 to 4 selected, "ell" goes and "i" lands at 1, giving "hio" with the caret
    // at 2. Replacing keeps the caret's index: "xa" at 2 becomes "xá" at 2. At 0 there is no
    // letter to take back, so "á" is inserted and the caret stays at 0.
    const Case cases[] = {
        { "insert at the caret", "ac", 1, {}, {}, {}, 'b', false, "abc", 2 },
        { "backspace", "abc", 2, {}, {}, {}, backspace, false, "ac", 1 },
        { "backspace at the start", "abc", 0, {}, {}, {}, backspace, false, "abc", 0 },
        { "replace the letter before the caret", "xa", 2, {}, {}, {}, QChar(0x00E1), true, "xá", 2 },
        { "replace at the start", "bc", 0, {}, {}, {}, QChar(0x00E1), true, "ábc", 0 },
        { "typing over a selection", "hello", 5, { 1, 0 }, { 4, 0 }, {}, 'i', false, "hio", 2 },
        { "filtered out", "12", 2, {}, {}, "0123456789", 'x', false, "12", 2 },
        { "filtered out, the selection still goes", "1234", 4, { 0, 0 }, { 2, 0 }, "0123456789", 'x', false, "34", 0 },
        { "allowed by the filter", "12", 2, {}, {}, "0123456789", '3', false, "123", 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box->SetContent(c.text, c.caret);
        Box->SelStart = c.selStart;
        Box->SelEnd = c.selEnd;
        // The filter stays in the service between cases, so an empty one is written as well; it
        // lets every character through.
        Box->Service.SetFilterChar(c.filter);
        // Backspace is passed as key code and character alike; ordinary characters go with key
        // code 0.
        kb->TypeKey(c.ch == backspace ? 8 : 0, c.ch, c.replace);
        EXPECT_EQ(Box->Service.Text(), c.expected);
        EXPECT_EQ(Box->Text, c.expected);
        EXPECT_EQ(Box->Service.CaretPosition().x(), c.expectedCaret);
    }
}

TEST_F(Keyboard, AControlWithoutTextInputHearsKeyPresses)
{
    Catcher->setFocus();
    // The catcher has no text-input interface, so the test asks for the keyboard itself instead of
    // relying on the focus.
    ShowOnScreenKeyboard(4);
    TClock::Advance(250);
    Kb()->TypeKey(0, QChar(0x00E2), true); // â
    Kb()->KeyPressed(QString(QChar(13)));
    Tap("keyLeft");
    // Fatal, because the lines below index the list. The tone key accounts for two of the four
    // presses, a backspace and the letter.
    ASSERT_EQ(Catcher->Keys.size(), 4u);
    EXPECT_EQ(Catcher->Keys[0].Key, int(Qt::Key_Backspace)) << "the tone key takes back the letter first";
    // The key code is that of the capital, 0x00C2, while the character keeps its lower case,
    // 0x00E2.
    EXPECT_EQ(Catcher->Keys[1].Key, int(QChar(0x00C2).unicode()));
    EXPECT_EQ(Catcher->Keys[1].Char, QChar(0x00E2));
    EXPECT_EQ(Catcher->Keys[2].Key, int(Qt::Key_Return));
    EXPECT_EQ(Catcher->Keys[3].Key, int(Qt::Key_Left));
}

TEST_F(Keyboard, PageKeysSwitchPagesAndCloseTheToneRow)
{
    FocusAndSettle(Line);
    // Opens the tone row, so that the change of page has something to close.
    Tap("keyA");
    Tap("keyShowNumbers");
    EXPECT_TRUE(Shown("ltNumerics"));
    EXPECT_FALSE(Shown("ltAlphabet"));
    EXPECT_TRUE(ToneKeys().isEmpty());
    Tap("keyNum_23");
    Tap("keyNum_28");
    Tap("keyNumShowSymbols");
    EXPECT_TRUE(Shown("ltSymbols"));
    Tap("keySym_24");
    Tap("keySym_34");
    Tap("keySymShowABC");
    EXPECT_TRUE(Shown("ltAlphabet"));
    EXPECT_FALSE(Shown("ltSymbols"));
    // One character for each tap, in order: "a", then & and \" from the numbers page, then ^ and …
    // from the symbols page. Changing pages types nothing.
    EXPECT_EQ(Line->text(), QStringLiteral("a&\"^…"));
}

// Checks page, kind, height and quote key for each keyboard type. Types without a page of their
// own fall back to the letters, and e-mail differs from them only in the quote key, which becomes
// "@".
TEST_F(Keyboard, TheFieldsKeyboardTypePicksThePage)
{
    struct Case {
        const char* name;
        TVirtualKeyboardType type;
        const char* page;
        int kind;
        int height;
        const char* quote;
    };
    const Case cases[] = {
        { "number pad", TVirtualKeyboardType::NumberPad, "ltSmallNums", 1, 3 * 48 + 8, "'" },
        { "numbers and punctuation", TVirtualKeyboardType::NumbersAndPunctuation, "ltSmallNums", 1, 152, "'" },
        { "phone pad", TVirtualKeyboardType::PhonePad, "ltPhone", 2, 196, "'" },
        { "e-mail", TVirtualKeyboardType::EmailAddress, "ltAlphabet", 0, 252, "@" },
        { "decimal number pad", TVirtualKeyboardType::DecimalNumberPad, "ltAlphabet", 0, 252, "'" },
        { "URL", TVirtualKeyboardType::URL, "ltAlphabet", 0, 252, "'" },
        { "name phone pad", TVirtualKeyboardType::NamePhonePad, "ltAlphabet", 0, 252, "'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The type is set before the box gets the focus, since that is when the page is chosen.
        Box->Type = c.type;
        FocusAndSettle(Box);
        ASSERT_TRUE(IsOnScreenKeyboardVisible());
        EXPECT_EQ(Kb()->CurrentType(), c.kind);
        // Compares the names by content, because QByteArray's operator does not compare pointers.
        // Exactly one page may be showing.
        for (const char* page : { "ltAlphabet", "ltSmallNums", "ltPhone", "ltNumerics", "ltSymbols" })
            EXPECT_EQ(Shown(page), QByteArray(page) == c.page) << page;
        EXPECT_EQ(Shown("layoutTop"), c.kind == 0);
        EXPECT_EQ(Kb()->height(), Height(c.height));
        EXPECT_EQ(Key("keyQuote")->Caption(), QString::fromLatin1(c.quote));
        // Takes the focus away, so that the next round brings the keyboard up anew with its own
        // type.
        FocusAndSettle(Button);
    }
}

TEST_F(Keyboard, KeysAreSmallerOnALowWindow)
{
    struct Case {
        int clientHeight;
        int buttonHeight;
        int space;
        int keyboardHeight;
    };
    // The two cases sit on either side of the limit: 399 still gets the small keys, 400 the full
    // ones. The distance from one row to the next is 40 + 2 = 42 in the first and 44 + 4 = 48 in
    // the second.
    for (const Case& c : { Case { 399, 40, 2, 220 }, Case { 400, 44, 4, 252 } }) {
        SCOPED_TRACE(c.clientHeight);
        // Resized while the keyboard is away, so the sizes are worked out for the new height when
        // it next appears.
        Form.resize(480, c.clientHeight);
        FocusAndSettle(Line);
        EXPECT_EQ(Kb()->ButtonHeight(), c.buttonHeight);
        EXPECT_EQ(Kb()->VSpace(), c.space);
        EXPECT_EQ(Kb()->height(), Height(c.keyboardHeight));
        EXPECT_EQ(Key("keyQ")->LogicalBounds().height(), c.buttonHeight);
        EXPECT_EQ(Key("keyA")->LogicalBounds().y() - Key("keyQ")->LogicalBounds().y(), c.buttonHeight + c.space);
        FocusAndSettle(Button);
    }
}

TEST_F(Keyboard, LettersAreLaidOutInColumnsOfTheFramesWidth)
{
    FocusAndSettle(Line);
    // 480 wide at scale s: W = 480 / s, column (W - 8) / 10, gap 4 from a column of 48 on.
    const float W = 480.0f / Kb()->Scale();
    const float column = (W - 8) / 10;
    const float gap = column < 48 ? 2 : 4;
    const float w = column - gap;
    EXPECT_FLOAT_EQ(float(Key("keyQ")->LogicalBounds().x()), 4);
    EXPECT_FLOAT_EQ(float(Key("keyW")->LogicalBounds().x()), 4 + w + gap);
    EXPECT_FLOAT_EQ(float(Key("keyA")->LogicalBounds().x()), w / 2 + 4);
    EXPECT_FLOAT_EQ(float(Key("keyEnter")->LogicalBounds().x()), W - 4 - (w + gap + w / 2));
    EXPECT_FLOAT_EQ(float(Key("keyEnter")->LogicalBounds().width()), 1.5f * w);
    EXPECT_FLOAT_EQ(float(Key("keySpace")->LogicalBounds().x()), 4 + 2 * (w + gap));
    EXPECT_FLOAT_EQ(float(Key("keySpace")->LogicalBounds().right()), float(Key("keyQuote")->LogicalBounds().x()) - gap);
    EXPECT_FLOAT_EQ(float(Key("keyBack")->LogicalBounds().x()), 4 * (w + gap));
}

TEST_F(Keyboard, TheWindowHearsEveryShowAndHide)
{
    TFormKeyboardEvents* events = TFormKeyboardEvents::Of(&Form);
    int shown = 0;
    int hidden = 0;
    QRect lastBounds;
    events->OnVirtualKeyboardShown = [&](QObject* sender, bool visible, const QRect& bounds) {
        EXPECT_EQ(sender, Kb());
        EXPECT_TRUE(visible);
        lastBounds = bounds;
        ++shown;
        // The main window turns the event into the keyboard message.
        TMessageManager::DefaultManager().SendMessage(&Form, TOrvKeyboardMessage(true, bounds));
    };
    events->OnVirtualKeyboardHidden = [&](QObject*, bool visible, const QRect& bounds) {
        EXPECT_FALSE(visible);
        ++hidden;
        TMessageManager::DefaultManager().SendMessage(&Form, TOrvKeyboardMessage(false, bounds));
    };
    std::vector<TOrvKeyboardMessage> messages;
    TMessageSubscription listen = TMessageManager::DefaultManager().SubscribeToMessage<TOrvKeyboardMessage>(
        [&](const void*, const TOrvKeyboardMessage& m) { messages.push_back(m); });

    FocusAndSettle(Line);
    const int h = Height(252);
    // The bounds are in screen coordinates and describe the place where the slide ends.
    const QRect expected(Form.mapToGlobal(QPoint(0, 500 - h)), QSize(480, h));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(lastBounds, expected);
    EXPECT_EQ(GetOnScreenKeyboardBounds(), expected);

    // Kind 2 is the numbers pad.
    ShowOnScreenKeyboard(2);
    ShowOnScreenKeyboard(2);
    TClock::Advance(250);
    EXPECT_EQ(shown, 3) << "showing the same kind again only repeats the notification";
    EXPECT_EQ(Kb()->y(), 500 - Height(152));

    NotifyOnScreenKeyboardState();
    EXPECT_EQ(shown, 4);
    // Kind 0 hides the keyboard. Time is not advanced afterwards, so the checks below see the very
    // start of the slide.
    ShowOnScreenKeyboard(0);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(IsOnScreenKeyboardVisible()) << "hiding counts from the start of the slide";

    // Both handlers hold references to locals of this test, while TearDown still hides the
    // keyboard after those are gone.
    events->OnVirtualKeyboardShown = {};
    events->OnVirtualKeyboardHidden = {};
    // Four shows, namely the focus, two explicit calls and the repeated notification, followed by
    // one hide.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_TRUE(messages[0].Showing());
    EXPECT_EQ(messages[0].VKBounds(), expected);
    EXPECT_FALSE(messages[4].Showing());
}

TEST_F(Keyboard, AWidthChangeIsRefittedOnTheNextTimerTick)
{
    FocusAndSettle(Line);
    Form.resize(640, 500);
    // Resizing the window alone leaves the keyboard at its old width; a timer brings it into line
    // later.
    EXPECT_EQ(Kb()->width(), 480);
    TClock::Advance(1000);
    EXPECT_EQ(Kb()->width(), 640);
    EXPECT_EQ(Kb()->y(), 500 - Height(252));
}

// Uses no fixture, so there is no window for the keyboard to go on. The keyboard object exists all
// the same, but has no parent and reports empty bounds.
TEST(KeyboardWithoutWindow, ShowingWithNoActiveWindowDoesNothing)
{
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ShowOnScreenKeyboard(2);
    ASSERT_TRUE(GlobalOnScreenKeyboard());
    EXPECT_FALSE(IsOnScreenKeyboardVisible());
    EXPECT_EQ(GlobalOnScreenKeyboard()->parentWidget(), nullptr);
    EXPECT_EQ(GetOnScreenKeyboardBounds(), QRect());
}
