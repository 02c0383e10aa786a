#pragma once
// The edit box that reports a change only after the user has stopped typing for a moment (the
// dictionary and search boxes start their look-ups from it).

#include "controls/DibEdit.h"
#include "platform/ui/Timer.h"

#include <QPointer>

#include <functional>

class TTimerDibEdit : public TDibEdit {
public:
    explicit TTimerDibEdit(QWidget* parent = nullptr);

    // Kept for the screens that pair the box with a control; the box never uses it.
    TControl* ReceiveControl() const { return FRelateControl; }
    void SetReceiveControl(TControl* value) { FRelateControl = value; }

    // A change to a non-empty text, reported on the third tick of a 300 ms timer after the last
    // one; OnChange never fires for this box.
    std::function<void(TControl* sender)> OnChanged;
    // Changes start the delay; true from creation.
    bool EnableRaiseEvent { true };
    // Drops a report still waiting for the pause, for a text the user has already acted on.
    void CancelChange();

    const TTimer& Timer() const { return FTimer; }

protected:
    void DoChange() override;

private:
    void TimerTick();

    TTimer FTimer;
    int Count { 0 };
    bool HasChar { false };
    QPointer<TControl> FRelateControl;
};
