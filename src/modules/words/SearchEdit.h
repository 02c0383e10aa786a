#pragma once
// The search box of the word-list screens: the timer box that also tells at once that its text
// changed (for the look-up button) and selects its whole text on Ctrl+A, and the characters that
// typing in a list or an entry sends on into it.

#include "controls/TimerDibEdit.h"

#include <QChar>

#include <functional>

class TSearchEdit final : public TTimerDibEdit {
public:
    using TTimerDibEdit::TTimerDibEdit;
    std::function<void()> OnTextEdited;

    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override
    {
        // The edit box gives Ctrl+A no meaning; here it selects the word looked up last, so that
        // the next word typed replaces it instead of joining it.
        if (key == Qt::Key_A && shift.testFlag(TShiftFlag::Ctrl) && !shift.testFlag(TShiftFlag::Alt)) {
            SelectAll();
            key = 0;
            keyChar = QChar();
            return;
        }
        TTimerDibEdit::KeyDown(key, keyChar, shift);
    }

protected:
    void DoChange() override
    {
        TTimerDibEdit::DoChange();
        if (OnTextEdited)
            OnTextEdited();
    }
};

// A letter A-Z or a-z, or the digit 0 or 1: the other digits compose Vietnamese letters.
inline bool IsTypedIntoEdit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'0' || u == u'1';
}
