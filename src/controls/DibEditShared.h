#pragma once
// What the single-line and the multi-line edit boxes have in common: word separators, the ASCII
// case change of their text, their framed background, and the selection handles and magnifier
// that stand in the window above the box.

#include "controls/AdvPanel.h"
#include "controls/DibEdit.h"
#include "controls/DibEditMagnifier.h"
#include "controls/SelectionControl.h"
#include "imaging/DibCanvas.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

// Word moves and selection stop at spaces, no-break spaces and Unicode space, line and paragraph
// separators; CR and LF are none.
bool IsEditSeparator(QChar c);

// The word that holds pos, or the one just before it: its first index and its length; a length
// of 0 when there is none.
QPoint EditWordAround(const QString& text, int pos);

// Only ASCII letters change; typed characters get full Unicode casing elsewhere.
void ChangeAsciiCase(QString& text, TEditCharCase value);

// The box's fill and outline. A stroke thicker than the box collapses the box to a line of the
// stroke; the stored thickness is never touched. wholeUnitStroke draws a full outline with its
// width rounded to whole units.
struct TEditFrameLook {
    const TPanelFill& Fill;
    const TPanelStroke& Stroke;
    float XRadius;
    float YRadius;
    TCorners Corners;
    TCornerType CornerType;
    TSides Sides;
};
void DrawEditBackground(TDibCanvas& dc, const QRectF& box, const TEditFrameLook& look, bool wholeUnitStroke);

// The two selection handles and the magnifier of one box. They are children of the window, not
// of the box, so that they can stand outside it.
struct TEditHandles {
    QPointer<TSelectionControl>& Start;
    QPointer<TSelectionControl>& End;
    QPointer<TMagnifierGlass>& Glass;
};

// What the handles tell their box.
struct TEditHandleEvents {
    std::function<void()> Changed;
    std::function<void(bool& continueMove)> StartMoving;
    std::function<void()> StartTracked;
    std::function<void()> EndTracked;
};

QWidget* EditOverlayParent(const QWidget* box);
QPointF EditOverlayOffset(const QWidget* box);
void DeleteEditHandles(const TEditHandles& h);
// Makes them on first need and moves them into the present window; true when all three exist.
bool EnsureEditHandles(TControl* box, TDibCanvas* canvas, const TEditHandles& h, const TEditHandleEvents& events);
// The handles may move from half a handle left of the box to half a handle right of it, and from
// above its top to below its bottom.
void UpdateEditHandleBounds(TControl* box, const TEditHandles& h);
// A handle at local, shown only where it meets the box.
void PlaceEditHandle(TControl* box, TSelectionControl* handle, const QPointF& local);
