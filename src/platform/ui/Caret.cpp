/*
 * Keeps a blinking text caret for a widget and reports to one program-wide handler when that caret
 * starts or stops needing the virtual keyboard. Changes of state mark the caret's rectangle for
 * repainting, and the owner's next painting calls Paint, which fills it only if IsDrawn agrees.
 * All carets share one static hook holding the handler, the keyboard state and the list of living
 * carets.
 */
#include "platform/ui/Caret.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>

#include <algorithm>
#include <vector>

namespace {

struct TKeyboardHook {
    TVirtualKeyboardHandler Handler;
    TVKState State;
    std::vector<const TCaret*> Carets; // every caret alive, to know whether a widget has one
};

TKeyboardHook& Hook()
{
    static TKeyboardHook hook;
    return hook;
}

} // namespace

void SetVirtualKeyboardHandler(TVirtualKeyboardHandler handler) { Hook().Handler = std::move(handler); }

TVKState VirtualKeyboardState() { return Hook().State; }

TCaret::TCaret(QWidget* owner)
    : FOwner(owner)
{
    Hook().Carets.push_back(this);
    FBlink.SetEnabled(false);
    FBlink.OnTimer = [this] {
        FLit = !FLit;
        Repaint(Rect());
    };
}

TCaret::~TCaret()
{
    // The handler is told while this caret is still whole and listed, since it receives the
    // pointer.
    if (FKeyboardTold)
        NotifyKeyboard(false);
    auto& carets = Hook().Carets;
    carets.erase(std::remove(carets.begin(), carets.end(), this), carets.end());
}

int TCaret::FlashTime()
{
    // Style hints need a GUI application; without one the result is 0 and the caret stays steadily
    // lit.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::styleHints()->cursorFlashTime()
        : 0;
}

void TCaret::Show()
{
    if (!FVisible) {
        FVisible = true;
        RestartBlink();
        Repaint(Rect());
    }
    // Tested even if the caret was already visible, so a repeated Show still reports it once focus
    // has arrived or read-only was lifted.
    if (!FKeyboardTold && !FReadOnly && FOwner && FOwner->hasFocus())
        NotifyKeyboard(true);
}

void TCaret::Hide()
{
    if (FKeyboardTold)
        NotifyKeyboard(false);
    if (!FVisible)
        return;
    FVisible = false;
    FBlink.SetEnabled(false);
    Repaint(Rect());
}

void TCaret::SetTemporarilyHidden(bool value)
{
    if (value == FTemporarilyHidden)
        return;
    FTemporarilyHidden = value;
    RestartBlink();
    Repaint(Rect());
}

void TCaret::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    FReadOnly = value;
    if (FReadOnly && FKeyboardTold)
        NotifyKeyboard(false);
    RestartBlink();
    Repaint(Rect());
}

void TCaret::SetColor(const QColor& color)
{
    FColor = color;
    Repaint(Rect());
}

void TCaret::SetPos(const QPointF& pos)
{
    if (pos == FPos)
        return;
    const QRectF old = Rect();
    FPos = pos;
    // A caret that moves is shown lit, so the eye can follow it.
    RestartBlink();
    Repaint(old);
}

void TCaret::SetSize(const QSizeF& size)
{
    if (size == FSize)
        return;
    const QRectF old = Rect();
    FSize = size;
    Repaint(old);
}

bool TCaret::IsDrawn() const
{
    return FVisible && !FTemporarilyHidden && !FReadOnly && FLit && FOwner && FOwner->hasFocus();
}

void TCaret::Paint(QPainter& painter) const
{
    if (IsDrawn())
        painter.fillRect(Rect(), FColor);
}

// Covers both the place left and the present one. Rounding outwards plus one pixel catches
// fractional edges: x 10.4 with width 1 becomes 10 to 12, then 9 to 13.
void TCaret::Repaint(const QRectF& old)
{
    if (!FOwner)
        return;
    FOwner->update(old.toAlignedRect().adjusted(-1, -1, 1, 1));
    FOwner->update(Rect().toAlignedRect().adjusted(-1, -1, 1, 1));
}

// Starts from the lit half, which also leaves a caret that does not blink lit. A cycle of 1000 ms
// toggles every 500.
void TCaret::RestartBlink()
{
    FLit = true;
    const int cycle = FlashTime();
    const bool blinking = FVisible && !FTemporarilyHidden && !FReadOnly && cycle > 0;
    FBlink.SetEnabled(false);
    if (blinking) {
        FBlink.SetInterval(cycle / 2);
        FBlink.SetEnabled(true);
    }
}

void TCaret::NotifyKeyboard(bool displayed)
{
    // Set before the handler runs, so a Show or Hide called from inside it does not report the
    // same change twice.
    FKeyboardTold = displayed;
    TKeyboardHook& hook = Hook();
    hook.State.setFlag(TVKStateFlag::Transient, false);
    if (!displayed) {
        // Focus passes from control to control before either hears of it, so the one that takes
        // it is known here: a caret there will ask for the keyboard again at once.
        const QWidget* next = QApplication::focusWidget();
        const bool nextHasCaret = next && next != FOwner
            && std::any_of(hook.Carets.begin(), hook.Carets.end(), [next](const TCaret* c) { return c->Owner() == next; });
        if (nextHasCaret)
            hook.State |= TVKStateFlag::Transient;
    }
    if (hook.Handler)
        hook.Handler(displayed, this, hook.State);
    // Transient holds only during the call; the handler's other changes to the state remain.
    hook.State.setFlag(TVKStateFlag::Transient, false);
}
