#include "platform/ui/TextInput.h"

#include "platform/ui/Caret.h"

#include <QInputMethodEvent>
#include <QWidget>

void TTextService::SetCaretPosition(const QPoint& caret)
{
    FCaret = QPoint(std::clamp(caret.x(), 0, int(FText.size())), caret.y());
}

QString TTextService::CombinedText() const
{
    if (FMarkedText.isEmpty())
        return FText;
    const int at = std::clamp(FCaret.x(), 0, int(FText.size()));
    return FText.left(at) + FMarkedText + FText.mid(at);
}

void TTextService::BeginSelection()
{
    FSelecting = true;
    FSelectionStart = FSelectionEnd = FCaret.x();
}

void TTextService::EndSelection()
{
    if (!FSelecting)
        FSelectionStart = FCaret.x();
    FSelectionEnd = FCaret.x();
    FSelecting = false;
}

namespace {

// The replacement range of an input-method event is relative to the caret; it is cut to the text,
// and so is the caret.
void RemoveRange(QString& text, int& caret, int relativeStart, int length)
{
    caret = std::clamp(caret, 0, int(text.size()));
    if (length <= 0)
        return;
    const int start = std::clamp(caret + relativeStart, 0, int(text.size()));
    const int n = std::min(length, int(text.size()) - start);
    text.remove(start, n);
    caret = start;
}

int PreeditCursor(const QInputMethodEvent& event)
{
    for (const QInputMethodEvent::Attribute& a : event.attributes())
        if (a.type == QInputMethodEvent::Cursor)
            return std::clamp(a.start, 0, int(event.preeditString().size()));
    return int(event.preeditString().size());
}

} // namespace

bool ApplyInputMethodEvent(QWidget* control, const QInputMethodEvent& event)
{
    auto* input = dynamic_cast<ITextInput*>(control);
    TTextService* s = input ? input->GetTextService() : nullptr;
    if (!s)
        return false;
    const QString commit = event.commitString();
    const QString preedit = event.preeditString();
    const bool replaces = event.replacementLength() > 0;

    if (s->FComposing && !preedit.isEmpty() && commit.isEmpty() && !replaces) {
        s->FMarkedText = preedit;
        s->FTargetClause = QPoint(s->FCaret.x() + PreeditCursor(event), s->FCaret.y());
        input->IMEStateUpdated();
        return true;
    }

    if (s->FComposing) {
        // The composition ends (committed, or cancelled with nothing); its final text is the marked
        // text that EndIMEInput folds into the control's text.
        int caret = s->FCaret.x();
        RemoveRange(s->FText, caret, event.replacementStart(), event.replacementLength());
        s->FCaret.setX(caret);
        s->FMarkedText = commit;
        s->FComposing = false;
        input->EndIMEInput();
        s->FMarkedText.clear();
        s->FTargetClause = s->FCaret;
        input->IMEStateUpdated();
    } else if (!commit.isEmpty() || replaces) {
        QString text = s->FText;
        int caret = s->FCaret.x();
        RemoveRange(text, caret, event.replacementStart(), event.replacementLength());
        text.insert(caret, commit);
        s->FText = text;
        s->FCaret.setX(caret + int(commit.size()));
        s->FTargetClause = s->FCaret;
        input->IMEStateUpdated();
    }

    if (!preedit.isEmpty()) {
        s->FComposing = true;
        input->StartIMEInput();
        s->FMarkedText = preedit;
        s->FTargetClause = QPoint(s->FCaret.x() + PreeditCursor(event), s->FCaret.y());
        input->IMEStateUpdated();
    }
    return true;
}

namespace {

Qt::InputMethodHints HintsOf(const IVirtualKeyboardControl* vk)
{
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (!vk)
        return hints;
    switch (vk->GetKeyboardType()) {
    case TVirtualKeyboardType::NumbersAndPunctuation:
        hints = Qt::ImhPreferNumbers;
        break;
    case TVirtualKeyboardType::NumberPad:
        hints = Qt::ImhDigitsOnly;
        break;
    case TVirtualKeyboardType::PhonePad:
        hints = Qt::ImhDialableCharactersOnly;
        break;
    case TVirtualKeyboardType::URL:
        hints = Qt::ImhUrlCharactersOnly;
        break;
    case TVirtualKeyboardType::EmailAddress:
        hints = Qt::ImhEmailCharactersOnly;
        break;
    case TVirtualKeyboardType::DecimalNumberPad:
        hints = Qt::ImhFormattedNumbersOnly;
        break;
    case TVirtualKeyboardType::Default:
    case TVirtualKeyboardType::Alphabet:
    case TVirtualKeyboardType::NamePhonePad:
        break;
    }
    if (vk->IsPassword())
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    return hints;
}

Qt::EnterKeyType EnterKeyOf(const IVirtualKeyboardControl* vk)
{
    switch (vk ? vk->GetReturnKeyType() : TReturnKeyType::Default) {
    case TReturnKeyType::Done:
        return Qt::EnterKeyDone;
    case TReturnKeyType::Go:
        return Qt::EnterKeyGo;
    case TReturnKeyType::Next:
        return Qt::EnterKeyNext;
    case TReturnKeyType::Search:
        return Qt::EnterKeySearch;
    case TReturnKeyType::Send:
        return Qt::EnterKeySend;
    case TReturnKeyType::Default:
        break;
    }
    return Qt::EnterKeyDefault;
}

} // namespace

QVariant TextInputQuery(const QWidget* control, Qt::InputMethodQuery query, const TCaret* caret)
{
    // The interfaces' operations are not const; asking them changes nothing.
    auto* w = const_cast<QWidget*>(control);
    auto* input = dynamic_cast<ITextInput*>(w);
    TTextService* s = input ? input->GetTextService() : nullptr;
    if (!s)
        return {};
    if (!caret)
        if (auto* owner = dynamic_cast<ICaret*>(w))
            caret = owner->GetObject();
    const auto* vk = dynamic_cast<const IVirtualKeyboardControl*>(control);

    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        if (caret)
            return caret->Rect();
        return QRectF(control->mapFrom(control->window(), input->GetTargetClausePointF()), QSizeF(1, 1));
    case Qt::ImFont:
        return control->font();
    case Qt::ImSurroundingText:
        return s->Text();
    case Qt::ImCursorPosition:
        return input->GetSelectionBounds().End.x();
    case Qt::ImAnchorPosition:
        return input->GetSelectionBounds().Start.x();
    case Qt::ImCurrentSelection:
        return input->GetSelection();
    case Qt::ImHints:
        return int(HintsOf(vk));
    case Qt::ImEnterKeyType:
        return int(EnterKeyOf(vk));
    case Qt::ImReadOnly:
        return caret ? caret->ReadOnly() : false;
    default:
        return {};
    }
}
