#include "controls/TimerDibEdit.h"

TTimerDibEdit::TTimerDibEdit(QWidget* parent)
    : TDibEdit(parent)
    , FTimer(this)
{
    FTimer.SetEnabled(false);
    FTimer.SetInterval(300);
    FTimer.OnTimer = [this] { TimerTick(); };
}

void TTimerDibEdit::DoChange()
{
    if (Text().isEmpty() || !EnableRaiseEvent)
        return;
    Count = 2;
    HasChar = true;
    // A running timer keeps its rhythm: the report comes on its third tick from now.
    if (!FTimer.Enabled())
        FTimer.SetEnabled(true);
}

void TTimerDibEdit::CancelChange()
{
    FTimer.SetEnabled(false);
    Count = 0;
    HasChar = false;
}

void TTimerDibEdit::TimerTick()
{
    if (Count > 0) {
        --Count;
        return;
    }
    FTimer.SetEnabled(false);
    if (HasChar) {
        HasChar = false;
        if (OnChanged)
            OnChanged(this);
    }
}
