#pragma once
// The vertical scrolling that the list-like kinds share: the origin moves on y only, within the
// content, the scroll range goes to the host at every layout (which scrolls back to the top), and
// the control's bar and wheel drive the origin.

#include "controls/ExerciseControl.h"
#include "controls/ExerciseModel.h"

class TScrollingExerciseModel : public TExerciseModel {
public:
    using TExerciseModel::TExerciseModel;

    void ChangeOrigin(int Delta) { SetOrigin(QPointF(0, FOrigin.y() + Delta)); }
    int ScrollRange() const;

    // Nothing while the content fits; otherwise y within 0 ... range.
    void SetOrigin(const QPointF& Value) override;
    // Back to the top; the range and whether the bar is needed go to the host.
    void UpdateScrollbar() override;
    int GetExerciseWidth() const override;
};

class TScrollingExerciseControl : public TExerciseControl {
public:
    using TExerciseControl::TExerciseControl;

    static QSizeF GetDefaultSize() { return QSizeF(400, 300); }

protected:
    // By the desktop's wheel lines of the model's text: down for a negative delta, up for a
    // positive one.
    void WheelScroll(int wheelDelta);
    void VertScrollChanged(QObject* Sender, int Value) override;
    void OriginChanged(QObject* Sender) override;
    // The surface over the whole control, without the rubber band.
    void PaintModelPicture(QPainter& painter) override;
};
