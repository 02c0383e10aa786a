/*
 * Paints a scene's text caret as a vertical line and flips its visible phase after every FSpeed
 * calls of Draw.
 */
#include "scene/model/DibCaret.h"

#include "imaging/DGContext.h"

void TDibCaret::ShowCaret(TDGObjBase* AObj, int AHeight)
{
    FShowCaret = true;
    FShow = true;
    FOwner = AObj;
    FHeight = AHeight;
}

void TDibCaret::Draw(TDGDibContext* ADib)
{
    // Counts even when nothing can be drawn, so the blink runs on while the caret is hidden.
    if (--FCount <= 0) {
        FShow = !FShow;
        FCount = FSpeed;
    }
    if (ADib && FOwner.get() && FShow && FShowCaret)
        ADib->Line(Fx + 0.5f, float(Fy), Fx + 0.5f, float(Fy + FHeight), 2.0f, FColor, 60);
}
