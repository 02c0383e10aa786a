#pragma once
// The search box of the word-list screens: the timer box that also tells at once that its text
// changed (for the look-up button), and the characters that typing in a list or an entry sends
// on into it.

#include "controls/TimerDibEdit.h"

#include <QChar>

#include <functional>

class TSearchEdit final : public TTimerDibEdit {
public:
    using TTimerDibEdit::TTimerDibEdit;
    std::function<void()> OnTextEdited;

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
