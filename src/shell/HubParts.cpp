/*
 * Draws the title and feeds its mouse input to the gesture recognizer obtained from
 * GlobalGestureRecognizer(). Press, moves and release must reach it in that order, and the swipe
 * result is read straight after the release.
 */
#include "shell/HubParts.h"

#include "controls/GestureRecognizer.h"
#include "controls/Theme.h"
#include "platform/FontMapping.h"

#include <QPainter>

TTaskTitle::TTaskTitle(QWidget* parent)
    : TControl(parent)
{
}

void TTaskTitle::SetText(const QString& value)
{
    if (value == FText)
        return;
    FText = value;
    update();
}

void TTaskTitle::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    GlobalGestureRecognizer().MouseDown(x, y);
    FPressed = true;
}

void TTaskTitle::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    // Hover moves, with neither left button nor touch, stay out of the gesture.
    if (shift.testFlag(TShiftFlag::Left) || shift.testFlag(TShiftFlag::Touch))
        GlobalGestureRecognizer().MouseMove(x, y);
}

void TTaskTitle::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseUp(button, shift, x, y);
    // A release without a press here must not end a gesture or fire the callback.
    if (!FPressed)
        return;
    FPressed = false;
    TGestureRecognizer& gestures = GlobalGestureRecognizer();
    gestures.MouseUp(x, y);
    // X grows to the right, so a leftward swipe has negative velocity: -900 passes, 900 does not.
    if (gestures.SwipedX() && gestures.VelocityX() < 0 && OnSwipedBack)
        OnSwipedBack();
}

void TTaskTitle::Paint(QPainter& painter)
{
    QFont font(MapFontFamily(u"MyriadProCond"));
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(theme::shell::TaskTitleInk.Q());
    const QRectF r = LocalRect();
    // A title wider than the control loses its end to an ellipsis; FText keeps the full string.
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(FText, Qt::ElideRight, int(r.width())));
}
