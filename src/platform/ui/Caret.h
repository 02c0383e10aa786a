#pragma once
// The text caret of an own edit box: its place, size, colour and blink. The box owns it, draws it
// with Paint at the end of its painting, and shows it on focus and hides it when the focus goes;
// each time a shown caret appears in the focused control or goes away, the virtual-keyboard
// handler hears of it.

#include <QColor>
#include <QFlags>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include "platform/ui/Timer.h"

#include <functional>

class QPainter;

class TCaret {
public:
    explicit TCaret(QWidget* owner);
    ~TCaret();
    TCaret(const TCaret&) = delete;
    TCaret& operator=(const TCaret&) = delete;

    QWidget* Owner() const { return FOwner; }

    void Show();
    void Hide();
    bool Visible() const { return FVisible; }
    // Hidden for a while (the box hides it while text is selected) without counting as hidden.
    bool TemporarilyHidden() const { return FTemporarilyHidden; }
    void SetTemporarilyHidden(bool value);
    // A read-only caret is never drawn and asks for no keyboard.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    // Top-left corner and size in the owner's local coordinates.
    QPointF Pos() const { return FPos; }
    void SetPos(const QPointF& pos);
    QSizeF Size() const { return FSize; }
    void SetSize(const QSizeF& size);
    QRectF Rect() const { return QRectF(FPos, FSize); }

    // The caret is on the screen at this moment: shown, not hidden for a while, not read-only,
    // its owner focused and its blink in the lit half.
    bool IsDrawn() const;
    void Paint(QPainter& painter) const;

    // The system's blink cycle in milliseconds; 0 means no blinking.
    static int FlashTime();

private:
    void Repaint(const QRectF& old);
    void RestartBlink();
    void NotifyKeyboard(bool displayed);

    QPointer<QWidget> FOwner;
    TTimer FBlink;
    QColor FColor { 0, 0, 0 };
    QPointF FPos;
    QSizeF FSize { 1, 16 };
    bool FVisible { false };
    bool FTemporarilyHidden { false };
    bool FReadOnly { false };
    bool FLit { true };
    bool FKeyboardTold { false };
};

enum class TVKStateFlag : unsigned {
    AutoShow = 0x1,
    Visible = 0x2,  // the virtual keyboard is up
    Error = 0x4,
    Transient = 0x8, // the caret goes away only because the focus moves to another caret
};
Q_DECLARE_FLAGS(TVKState, TVKStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TVKState)

// Called with displayed true when a caret appears in the focused control and false when it goes
// away; the handler keeps TVKStateFlag::Visible up to date in state.
using TVirtualKeyboardHandler = std::function<void(bool displayed, TCaret* caret, TVKState& state)>;
void SetVirtualKeyboardHandler(TVirtualKeyboardHandler handler);
TVKState VirtualKeyboardState();
