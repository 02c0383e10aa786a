// What the on-screen keyboard's keys type, its Vietnamese tone rows, and the free functions that
// tie the keyboard to the carets of the program's boxes and to Qt's text widgets.

#include "controls/OnScreenKeyboard.h"

#include "platform/ui/Screen.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>

namespace {

// The pointer clears itself when the keyboard is destroyed with its window, so it must be tested,
// or CreateOnScreenKeyboard called, before use.
QPointer<TOrvKeyboardControl> GKeyboard;
bool GVietnameseVowels { true };
bool GAlwaysShowKeyboard { false };
bool GDisableVirtualKeyboard { false };

// Typed is the whole text that has to match, and Variants is one string in which each character
// becomes the caption of one tone key.
struct TToneRow {
    const char16_t* Typed;
    const char16_t* Variants;
};

// The variants offered after a letter, compared with the whole typed text.
constexpr TToneRow ToneRows[] = {
    { u"a", u"ăâáàảãạ" },
    { u"e", u"êéèẻẽẹ" },
    { u"i", u"íìỉĩị" },
    { u"o", u"ôơóòỏõọ" },
    { u"u", u"ưúùủũụ" },
    { u"y", u"ýỳỷỹỵ" },
    { u"d", u"đ" },
    { u"A", u"ĂÂÁÀẢÃẠ" },
    { u"E", u"ÊÉÈẺẼẸ" },
    { u"I", u"ÍÌỈĨỊ" },
    { u"O", u"ÔƠÓÒỎÕỌ" },
    { u"U", u"ƯÚÙỦŨỤ" },
    { u"Y", u"ÝỲỶỸỴ" },
    { u"D", u"Đ" },
};

// A vowel with a mark of its own takes the five tones next.
constexpr TToneRow ToneMarks[] = {
    { u"â", u"ấầẩẫậ" },
    { u"ê", u"ếềểễệ" },
    { u"ô", u"ốồổỗộ" },
    { u"ă", u"ắằẳẵặ" },
    { u"ơ", u"ớờởỡợ" },
    { u"ư", u"ứừửữự" },
};

// Taking the table by reference with its length lets one lookup serve both ToneRows and ToneMarks.
// The comparison is case-sensitive, hence the separate upper-case rows.
template <std::size_t N>
QStringList VariantsOf(const TToneRow (&table)[N], const QString& text)
{
    for (const TToneRow& row : table) {
        if (text == QStringView(row.Typed)) {
            QStringList variants;
            // The string is split by UTF-16 unit, so a variant in the tables must be a single
            // precomposed character; a letter followed by a combining mark would give two keys.
            for (QChar c : QStringView(row.Variants))
                variants << QString(c);
            return variants;
        }
    }
    // An empty list means that the text has no variants, and callers test for that.
    return {};
}

// The keyboard's key codes (Windows virtual-key numbers) as Qt keys.
int QtKeyOf(int key, QChar ch)
{
    // For a code not listed here the character decides: 'a' becomes 0x41, which is Qt::Key_A, and
    // a null character gives Key_unknown.
    switch (key) {
    case 8:
        return Qt::Key_Backspace;
    case 13:
        return Qt::Key_Return;
    case 35:
        return Qt::Key_End;
    case 36:
        return Qt::Key_Home;
    case 37:
        return Qt::Key_Left;
    case 39:
        return Qt::Key_Right;
    default:
        // Qt names a printable key by the upper-case form of its character.
        return ch.isNull() ? int(Qt::Key_unknown) : int(ch.toUpper().unicode());
    }
}

// A control without the text-input interface: characters go in as input-method commits where it
// takes them, so a composed Vietnamese letter arrives whole; everything else is a key press.
void SendKeyToFocused(QWidget* target, int key, QChar ch)
{
    const QString text = ch.isNull() ? QString() : QString(ch);
    // Only plain characters come with key 0. Backspace, Enter and the moving keys carry a code and
    // must arrive as key presses, since a commit string can only insert text.
    if (key == 0 && ch.isPrint() && target->testAttribute(Qt::WA_InputMethodEnabled)) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(target, &commit);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, QtKeyOf(key, ch), Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
}

// Orders positions by line, then by column. TypeKey uses it to tell a real selection from an empty
// one, whose start and end are equal.
bool Before(const QPoint& a, const QPoint& b) { return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()); }

} // namespace

// --- keys ---

void TOrvKeyboardControl::keyQClick(TKeyButton* key)
{
    QString text;
    // The tag chooses between the three special keys and the rest, which type whatever caption
    // they show at the moment, so a shifted letter key types its upper-case form.
    switch (key->Tag()) {
    case 32:
        text = QStringLiteral(" ");
        break;
    case 13:
        text = QString(QChar(13));
        break;
    case 8:
        text = QString(QChar(8));
        break;
    default:
        text = key->Caption();
        break;
    }
    // This has to come before ApplyShift, which puts the captions back to lower case.
    KeyPressed(text);
    // Shift lasts one key.
    if (!ltAlphabet->isHidden()) {
        keyShift->SetDown(false);
        ApplyShift();
    }
}

void TOrvKeyboardControl::KeyPressed(const QString& text)
{
    if (!GVietnameseVowels) {
        HideToneKeys();
    } else {
        // The tone row follows the last key: typing "a" offers its seven variants, while typing
        // "b" closes the row again.
        const QStringList variants = VariantsOf(ToneRows, text);
        if (variants.isEmpty())
            HideToneKeys();
        else
            ShowToneKeys(variants);
    }
    // A key without a caption still closes the tone row above, but types nothing.
    if (text.isEmpty())
        return;
    const QChar ch = text.at(0);
    // Only the first character of the text is typed. Backspace and Enter get their key codes, and
    // everything else goes on as code 0 with its character.
    const int code = ch == QChar(8) ? 8 : ch == QChar(13) ? 13 : 0;
    TypeKey(code, ch, false);
}

// Types into whichever widget has the focus, in one of two ways. A box with ITextInput has its
// text and caret edited directly through its text service; other widgets get events.
// ReplacePrevious swaps the letter before the caret for Ch, which is how a tone key turns a typed
// "a" into "á".
void TOrvKeyboardControl::TypeKey(int Key, QChar Ch, bool ReplacePrevious)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    // Enter is sent as a key press even to a box with a text service, so the editing below never
    // puts character 13 into the text.
    if (Key == 13) {
        SendKeyToFocused(focused, 13, Ch);
        return;
    }
    auto* input = dynamic_cast<ITextInput*>(focused);
    if (!input) {
        // Such a widget offers no text to edit here, so a replacement is a Backspace press
        // followed by the new character.
        if (ReplacePrevious)
            SendKeyToFocused(focused, 8, QChar());
        SendKeyToFocused(focused, Key, Ch);
        return;
    }
    TTextService* service = input->GetTextService();
    if (!service)
        return;
    QString text = service->Text();
    // The reported caret may lie outside the text, so it is clamped before being used as an index.
    int caret = std::clamp(service->CaretPosition().x(), 0, int(text.size()));

    const TSelectionBounds selection = input->GetSelectionBounds();
    // A selection is taken out first, so that typing replaces it.
    if (Before(selection.Start, selection.End)) {
        // The program's boxes keep their text on line 0, so columns are positions in the text.
        const int from = std::clamp(selection.Start.x(), 0, int(text.size()));
        const int to = std::clamp(selection.End.x(), from, int(text.size()));
        text.remove(from, to - from);
        service->SetText(text);
        // The caret goes to the selection's start before the box hears of the change, so it never
        // reads a caret beyond the shortened text.
        service->SetCaretPosition(QPoint(from, service->CaretPosition().y()));
        input->IMEStateUpdated();
        caret = from;
    }

    // A character the box does not allow is dropped; the box's own text (its line breaks, say) is
    // no reason to drop one it does.
    const QString filter = service->FilterChar();
    // An empty filter allows every character, and Backspace is never filtered.
    if (Ch != QChar(8) && !filter.isEmpty() && !filter.contains(Ch))
        return;

    if (Ch == QChar(8)) {
        if (caret > 0) {
            text.remove(caret - 1, 1);
            --caret;
        }
    } else {
        // With "ca" and the caret at 2, choosing "á" removes the "a", moves the caret to 1,
        // inserts there and ends with "cá" and the caret at 2.
        if (ReplacePrevious) {
            if (caret > 0)
                text.remove(caret - 1, 1);
            --caret;
        }
        text.insert(std::max(caret, 0), Ch);
        ++caret;
    }

    // The text goes in before the caret because the new position may lie past the end of the old
    // text. The box is told last, when both agree.
    service->SetText(text);
    caret = std::clamp(caret, 0, int(text.size()));
    service->SetCaretPosition(QPoint(caret, service->CaretPosition().y()));
    input->IMEStateUpdated();
}

// Goes straight to TypeKey, not through KeyPressed, which would look the variant up in ToneRows,
// find nothing and close the row.
void TOrvKeyboardControl::ExtentKeyClicked(TKeyButton* key)
{
    const QString variant = key->Caption();
    if (variant.isEmpty())
        return;
    TypeKey(0, variant.at(0), true);
    // After "â" the row changes to its five toned forms, and choosing "ấ" replaces the "â". A
    // variant without further marks leaves the row as it is, so another tone can still be picked
    // in its place.
    const QStringList marks = VariantsOf(ToneMarks, variant);
    if (!marks.isEmpty())
        ShowToneKeys(marks);
}

void TOrvKeyboardControl::MovingKeyClicked(TKeyButton* key)
{
    // Indexed by the key's tag: 0 is Home, 1 End, 2 Left and 3 Right. Tags outside that range are
    // ignored below.
    static constexpr int Codes[] = { 36, 35, 37, 39 };
    QWidget* focused = QApplication::focusWidget();
    if (!focused || key->Tag() < 0 || key->Tag() > 3)
        return;
    SendKeyToFocused(focused, Codes[key->Tag()], QChar());
}

void TOrvKeyboardControl::keyShiftMouseUp() { ApplyShift(); }

// Shift works by rewriting the captions of the letter keys, which are also the text those keys
// type. It has to run after every change of keyShift's Down state, or the letters and the Shift
// key disagree.
void TOrvKeyboardControl::ApplyShift()
{
    // The case rules are those of the default locale, so in Turkish "i" becomes a dotted capital.
    const QLocale locale;
    const bool upper = keyShift->Down();
    for (const auto* row : { &FABCRow1, &FABCRow2, &FABCRow3 })
        for (TKeyButton* key : *row)
            key->SetCaption(upper ? locale.toUpper(key->Caption()) : locale.toLower(key->Caption()));
}

void TOrvKeyboardControl::ShowPage(TControl* page)
{
    for (TControl* p : { ltAlphabet, ltNumerics, ltSymbols })
        p->setVisible(p == page);
    // Variants belong to a letter typed on the page being left, so the tone row closes with it.
    HideToneKeys();
}

void TOrvKeyboardControl::keyShowABCClick() { ShowPage(ltAlphabet); }

void TOrvKeyboardControl::keyShowNumbersClick() { ShowPage(ltNumerics); }

void TOrvKeyboardControl::keyShowSymbolsClick() { ShowPage(ltSymbols); }

void TOrvKeyboardControl::ShowToneKeys(const QStringList& variants)
{
    // Every button is visited, so those left over from a longer row are hidden: "d" shows one key
    // after "a" has shown seven. Variants beyond the number of buttons are not shown.
    for (std::size_t i = 0; i < FExtButtons.size(); ++i) {
        const bool used = int(i) < variants.size();
        if (used)
            FExtButtons[i]->SetCaption(variants[int(i)]);
        FExtButtons[i]->setVisible(used);
    }
    // The tone row and ltControls take turns: one is shown exactly when the other is hidden, here
    // and in HideToneKeys.
    ltExtended->show();
    keyHideExtend->show();
    ltControls->hide();
}

void TOrvKeyboardControl::HideToneKeys()
{
    ltExtended->hide();
    keyHideExtend->hide();
    ltControls->show();
}

void TOrvKeyboardControl::SetABCType(bool AEmail) { keyQuote->SetCaption(AEmail ? QStringLiteral("@") : QStringLiteral("'")); }

void TOrvKeyboardControl::SetReturnKeyType(TReturnKeyType Value)
{
    // Stays the plain Enter picture for Default; Go and Next share one picture.
    TKeyIcon icon = TKeyIcon::Enter;
    switch (Value) {
    case TReturnKeyType::Done:
        icon = TKeyIcon::Done;
        break;
    case TReturnKeyType::Go:
    case TReturnKeyType::Next:
        icon = TKeyIcon::Next;
        break;
    case TReturnKeyType::Search:
        icon = TKeyIcon::Search;
        break;
    case TReturnKeyType::Send:
        icon = TKeyIcon::Send;
        break;
    case TReturnKeyType::Default:
        break;
    }
    for (TKeyButton* key : FEnterKeys)
        key->SetIcon(icon);
}

// --- the free functions ---

TOrvKeyboardControl* GlobalOnScreenKeyboard() { return GKeyboard; }

bool KeyboardVietnameseVowels() { return GVietnameseVowels; }
void SetKeyboardVietnameseVowels(bool Value) { GVietnameseVowels = Value; }
bool AlwaysShowKeyboard() { return GAlwaysShowKeyboard; }
void SetAlwaysShowKeyboard(bool Value) { GAlwaysShowKeyboard = Value; }
bool DisableVirtualKeyboard() { return GDisableVirtualKeyboard; }
void SetDisableVirtualKeyboard(bool Value) { GDisableVirtualKeyboard = Value; }

// The always-show setting wins: with both settings on, the keyboard is wanted even without a touch
// platform.
bool OnScreenKeyboardWanted() { return (IsTouchPlatform() && !GDisableVirtualKeyboard) || GAlwaysShowKeyboard; }

void CreateOnScreenKeyboard()
{
    // The frame lives in whichever window it is shown in; a window that goes takes it along, and
    // the next use makes a new one.
    if (!GKeyboard)
        GKeyboard = new TOrvKeyboardControl();
}

void ShowOnScreenKeyboard(int Kind)
{
    // Runs for every Kind, even 0, so GKeyboard can be used below without a test.
    CreateOnScreenKeyboard();
    switch (Kind) {
    case 0:
        GKeyboard->HideKeyboard();
        break;
    case 2:
        GKeyboard->ShowNumbersKeyboard();
        break;
    case 3:
        GKeyboard->ShowPhoneKeyboard();
        break;
    default:
        GKeyboard->ShowNormalKeyboard();
        break;
    }
}

void HideOnScreenKeyboard()
{
    if (GKeyboard)
        GKeyboard->HideKeyboard();
}

bool IsOnScreenKeyboardVisible() { return GKeyboard && GKeyboard->IsVisible(); }

void NotifyOnScreenKeyboardState()
{
    if (!GKeyboard)
        return;
    QWidget* form = QApplication::activeWindow();
    TFormKeyboardEvents* events = TFormKeyboardEvents::Find(form);
    if (!events)
        return;
    const bool visible = GKeyboard->IsVisible();
    // The form has a separate handler for each state, either of which may be unset.
    const auto& event = visible ? events->OnVirtualKeyboardShown : events->OnVirtualKeyboardHidden;
    if (event)
        event(GKeyboard.data(), visible, GKeyboard->GetScreenBounds());
}

QRect GetOnScreenKeyboardBounds() { return GKeyboard ? GKeyboard->GetScreenBounds() : QRect(); }

namespace {

// The handler's work for a box, with or without a caret of our own.
void KeyboardForBox(bool displayed, QWidget* owner, bool readOnly, TVKState& state)
{
    // Covers losing the focus, having no owner and being read-only. Unless Transient is set, the
    // keyboard is hidden; with it, the keyboard stays up and Visible only records whether it is
    // showing.
    if (!displayed || !owner || readOnly) {
        if (GKeyboard) {
            state.setFlag(TVKStateFlag::Visible, GKeyboard->IsVisible());
            if (!state.testFlag(TVKStateFlag::Transient)) {
                GKeyboard->HideKeyboard();
                state.setFlag(TVKStateFlag::Visible, false);
            }
        } else {
            state.setFlag(TVKStateFlag::Visible, false);
        }
        return;
    }
    // The state is left untouched here, so Visible is set only when the keyboard has really been
    // asked to show.
    if (!OnScreenKeyboardWanted())
        return;
    CreateOnScreenKeyboard();
    if (const auto* vk = dynamic_cast<const IVirtualKeyboardControl*>(owner)) {
        switch (vk->GetKeyboardType()) {
        case TVirtualKeyboardType::NumbersAndPunctuation:
        case TVirtualKeyboardType::NumberPad:
            GKeyboard->ShowNumbersKeyboard();
            break;
        case TVirtualKeyboardType::PhonePad:
            GKeyboard->ShowPhoneKeyboard();
            break;
        default:
            GKeyboard->ShowNormalKeyboard();
            // One keyboard serves all boxes, so the quote key and the Enter picture are set anew
            // for each box; otherwise an "@" from an e-mail box would stay for the next one.
            GKeyboard->SetABCType(vk->GetKeyboardType() == TVirtualKeyboardType::EmailAddress);
            break;
        }
        GKeyboard->SetReturnKeyType(vk->GetReturnKeyType());
    } else {
        GKeyboard->ShowNormalKeyboard();
        GKeyboard->SetABCType(false);
        GKeyboard->SetReturnKeyType(TReturnKeyType::Default);
    }
    state |= TVKStateFlag::Visible;
}

bool HasOwnCaret(const QWidget* w) { return dynamic_cast<const ICaret*>(w) || dynamic_cast<const ITextInput*>(w); }

// Qt's own text widgets have no caret of ours; the keyboard follows their focus instead.
bool IsQtTextBox(const QWidget* w, bool& readOnly)
{
    readOnly = false;
    // Boxes with a caret of their own are excluded first because they reach the keyboard through
    // OnScreenKeyboardHandler; counting them here too would handle them twice.
    if (!w || HasOwnCaret(w))
        return false;
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        readOnly = e->isReadOnly();
        return true;
    }
    if (const auto* e = qobject_cast<const QTextEdit*>(w)) {
        readOnly = e->isReadOnly();
        return true;
    }
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(w)) {
        readOnly = e->isReadOnly();
        return true;
    }
    if (const auto* e = qobject_cast<const QAbstractSpinBox*>(w)) {
        readOnly = e->isReadOnly();
        return true;
    }
    // Catches other widgets that accept input methods. One that gives no answer to the read-only
    // query yields an invalid variant, which reads as false, so it counts as writable.
    if (w->testAttribute(Qt::WA_InputMethodEnabled)) {
        readOnly = w->inputMethodQuery(Qt::ImReadOnly).toBool();
        return true;
    }
    return false;
}

// Plays the part that a caret's own state plays in OnScreenKeyboardHandler; all Qt text boxes
// share this one.
TVKState GQtBoxState;

void QtFocusChanged(QWidget* old, QWidget* now)
{
    bool readOnly = false;
    if (IsQtTextBox(now, readOnly)) {
        // Moving from one Qt box to another ends here without hiding the keyboard in between,
        // unless the new box is read-only.
        KeyboardForBox(true, now, readOnly, GQtBoxState);
        return;
    }
    if (!IsQtTextBox(old, readOnly))
        return;
    // A box of our own taking the focus asks for the keyboard itself, at once.
    GQtBoxState.setFlag(TVKStateFlag::Transient, now && HasOwnCaret(now));
    // Transient holds for this one call: moving to a box of our own keeps the keyboard up instead
    // of hiding and reopening it, while moving to a button hides it.
    KeyboardForBox(false, old, readOnly, GQtBoxState);
    GQtBoxState.setFlag(TVKStateFlag::Transient, false);
}

} // namespace

void OnScreenKeyboardHandler(bool Displayed, TCaret* Caret, TVKState& State)
{
    // A missing caret is passed on as no owner and read-only, which leads to the hiding branch.
    KeyboardForBox(Displayed, Caret ? Caret->Owner() : nullptr, !Caret || Caret->ReadOnly(), State);
}

void RegisterOnScreenKeyboard()
{
    SetVirtualKeyboardHandler(OnScreenKeyboardHandler);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Makes repeated calls connect only once. The bridge belongs to the application and dies with
    // it, clearing the pointer, so a later application object would be connected afresh.
    static QPointer<QObject> bridge;
    if (app && !bridge) {
        bridge = new QObject(app);
        QObject::connect(app, &QApplication::focusChanged, bridge, &QtFocusChanged);
    }
}
