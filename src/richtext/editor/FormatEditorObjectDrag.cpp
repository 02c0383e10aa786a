// Floating objects under the pointer: moving and resizing them with the drag object, and drawing
// a new drawing with a rubber band.

#include "richtext/editor/FormatEditor.h"

#include "controls/MouseDragObject.h"
#include "richtext/engine/DrawingObj.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/UndoOperator.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// A resize that shifts the object by no more than this keeps it on its line.
constexpr int kMoveSlop = 10;

// Tasks 0 to 7 form pairs two apart that share a resize cursor, such as 0 with 2 or 5 with 7. A
// value outside those and the rubber band gets the hand.
Qt::CursorShape CursorOfTask(int task)
{
    switch (task) {
    case 0:
    case 2:
        return Qt::SizeFDiagCursor;
    case 1:
    case 3:
        return Qt::SizeBDiagCursor;
    case 4:
    case 6:
        return Qt::SizeHorCursor;
    case 5:
    case 7:
        return Qt::SizeVerCursor;
    case TMouseDragObject::RubberBandTask:
        return Qt::CrossCursor;
    default:
        return Qt::PointingHandCursor;
    }
}

} // namespace

// Pressing an object that is not selected yet starts a move with its present place and size.
// Pressing the selected one leaves mode and frame as EndObjectDrag set them, which is how a second
// press on a resizable object comes to resize it.
void TFormatEditor::BeginObjectDrag(int X, int Y, TObjectItem* Obj)
{
    if (!Obj)
        return;
    if (!FDragObject)
        FDragObject = std::make_unique<TMouseDragObject>();
    TMouseDragObject& drag = *FDragObject;
    if (GetSelectedObject() != Obj) {
        drag.ParentControl = this;
        drag.ParentObject = Obj;
        drag.OnPaint = nullptr;
        drag.Orientation = doAnywhere;
        drag.SetMode(TMouseDragObject::ModeMove);
        drag.UpdatePosAndSize(Obj->TheX, Obj->TheY, Obj->DataWidth(), Obj->DataHeight());
    }
    const TIntRect& b = FInfo->eiBoundRect();
    // Read after the mode is settled: a resize is given the whole bounding rectangle, a move only
    // its left and right edges.
    drag.SetRegion(drag.Mode() == TMouseDragObject::ModeResize ? b : TIntRect { b.Left, -1, b.Right, -1 });
    drag.MouseDown(X, Y);
}

int TFormatEditor::DragMouseMove(int X, int Y)
{
    // Here -1 tells the caller that there is no drag object, and the cursor stays as it is.
    if (!FDragObject)
        return -1;
    const int task = FDragObject->MouseMove(X, Y);
    setCursor(CursorOfTask(task));
    return task;
}

void TFormatEditor::EndObjectDrag(int X, int Y)
{
    if (!FDragObject)
        return;
    TMouseDragObject& drag = *FDragObject;
    // The drag object takes the release first; its mode, place and size are read afterwards.
    drag.MouseUp(X, Y);
    TObjectItem* obj = GetSelectedObject();
    switch (drag.Mode()) {
    case TMouseDragObject::ModeMove:
        if (obj) {
            if (drag.Changed())
                MoveFloatedObject(drag.PositionX(), drag.PositionY(), obj);
            // Takes the frame from the object again, so that after a refused move it returns to
            // where the object still is.
            drag.UpdatePosAndSize(obj->TheX, obj->TheY, obj->DataWidth(), obj->DataHeight());
        }
        break;
    case TMouseDragObject::ModeResize:
        if (obj && drag.Changed()) {
            obj->ResetSize(drag.Width(), drag.Height());
            // A shift of 4 across and 10 down keeps the object where it is and needs just a new
            // layout; 11 in either direction moves it. MoveFloatedObject does its own layout,
            // caret update and change notice, so only the branch that stays put does them here.
            if (std::abs(drag.PositionX() - obj->TheX) > kMoveSlop) {
                MoveFloatedObject(drag.PositionX(), drag.PositionY(), obj);
            } else if (std::abs(drag.PositionY() - obj->TheY) <= kMoveSlop) {
                const int line = FInfo->Lines().GetLineAtAbsPos(obj->Info.oiPosition);
                RelayoutFromLine(std::max(0, line - 1));
                UpdateCaret();
                DoChanged();
            } else {
                MoveFloatedObject(drag.PositionX(), drag.PositionY(), obj);
            }
        }
        break;
    case TMouseDragObject::ModeRubberBand:
        // The new drawing takes its place from the rubber band's rectangle, so it must be made
        // before the frame and the mode are overwritten. It also becomes the drag's ParentObject,
        // which is why GetSelectedObject can find it next.
        CreateDrawingFromDrag();
        if (TObjectItem* made = GetSelectedObject())
            drag.UpdatePosAndSize(made->TheX, made->TheY, made->DataWidth(), made->DataHeight());
        drag.SetMode(TMouseDragObject::ModeResize);
        drag.OnPaint = nullptr;
        setCursor(Qt::ArrowCursor);
        break;
    default:
        break;
    }
    if (FDragObject) {
        if (TObjectItem* held = GetSelectedObject(); held && held->CanResize()) {
            FDragObject->SetMode(TMouseDragObject::ModeResize);
            FDragObject->UpdatePosAndSize(held->TheX, held->TheY, held->DataWidth(), held->DataHeight());
        }
    }
    update();
}

void TFormatEditor::MoveFloatedObject(int X, int Y, TObjectItem* Obj)
{
    if (!Obj)
        return;
    TEditorLines& lines = FInfo->Lines();
    // The old line has to be found before SetFloatedAt gives the object its new position.
    const int from = lines.GetLineAtAbsPos(Obj->Info.oiPosition);
    // Objects are drawn with the view's scroll offset, so that is what turns a view y into a
    // document y.
    const int to = lines.GetLineAtAbsPos(std::int64_t(Y) + ViewOrigin().y());
    if (!FInfo->Objects().SetFloatedAt(Obj, X, std::int32_t(lines.AbsPosition(to)))) {
        FUndoObj->ClearLast();
        return;
    }
    Obj->Info.oiAnchorAt = lines.At(to);
    RelayoutFromLine(std::max(0, std::min(from, to) - 1));
    UpdateCaret();
    DoChanged();
}

void TFormatEditor::CreateDrawingFromDrag()
{
    if (!FDragObject)
        return;
    TObjectInfo info = ZeroObjectInfo();
    // A drawing drawn over the page floats where it was drawn.
    auto made = std::make_unique<TDrawingObj>(FInfo.get(), 0, FDragObject->GetRect(), FDrawingInfo, info);
    // The plain pointer is taken before ownership passes to the object list, because made is empty
    // after the move.
    TObjectItem* obj = made.get();
    if (!FInfo->Objects().AddNewObject(std::move(made)))
        return;
    ObjectInserted(obj);
    if (FDragObject)
        FDragObject->ParentObject = obj;
}

void TFormatEditor::PaintDrawingPreview(TMouseDragObject* Sender, QPainter& Canvas, const QRectF& Rt)
{
    (void)Sender;
    Canvas.save();
    Canvas.setOpacity(1.0);
    // Draws from the same FDrawingInfo that CreateDrawingFromDrag hands to the new object, so the
    // preview and the result share their attributes.
    TDrawingObj::DoDrawObject(Canvas, Rt, FDrawingInfo, 1.0f);
    Canvas.restore();
}
