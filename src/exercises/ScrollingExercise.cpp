/*
 * Keeps a vertical offset into content taller than the view and lets bar, wheel and callers move
 * it. Bar and wheel values reach SetOrigin, which clamps, refreshes and notifies; OriginChanged
 * then puts the rounded offset back on the bar.
 */
#include "exercises/ScrollingExercise.h"

#include "controls/WheelStep.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <algorithm>

int TScrollingExerciseModel::ScrollRange() const { return GetExerciseHeight() - RoundHalfEven(Height()); }

void TScrollingExerciseModel::SetOrigin(const QPointF& Value)
{
    const int range = ScrollRange();
    if (range < 0)
        return;
    // Content 500 high in a view of 300 gives a range of 200, so a request for 250 becomes 200,
    // and repeating it ends at the next test without a refresh.
    const double y = std::clamp(Value.y(), 0.0, double(range));
    if (y == FOrigin.y())
        return;
    FOrigin = QPointF(0, y);
    DoRefresh();
    DoOriginChanged();
}

void TScrollingExerciseModel::UpdateScrollbar()
{
    if (!OnScrollbarUpdate)
        return;
    // Set directly rather than through SetOrigin, so neither a refresh nor an origin notification
    // follows.
    FOrigin = QPointF(0, 0);
    OnScrollbarUpdate(this, ScrollRange(), 0, GetExerciseHeight() > Height());
}

int TScrollingExerciseModel::GetExerciseWidth() const { return RoundHalfEven(Width()); }

void TScrollingExerciseControl::WheelScroll(int wheelDelta)
{
    auto* m = static_cast<TScrollingExerciseModel*>(Model());
    if (!m)
        return;
    // A line of the kind's own text.
    if (const int delta = WheelScrollDelta(wheelDelta, m->DibCanvas()->TextHeight()); delta != 0)
        m->ChangeOrigin(delta);
}

void TScrollingExerciseControl::VertScrollChanged(QObject* /*Sender*/, int Value)
{
    if (Model())
        Model()->SetOrigin(QPointF(0, Value));
}

void TScrollingExerciseControl::OriginChanged(QObject* /*Sender*/) { MoveScrollbarTo(RoundHalfEven(Origin().y())); }

void TScrollingExerciseControl::PaintModelPicture(QPainter& painter)
{
    if (const TDibCanvas* dc = DibCanvas())
        dc->DrawStretchOn(&painter, 0, 0, float(RoundHalfEven(Width())), float(RoundHalfEven(Height())), 1.0f);
}
