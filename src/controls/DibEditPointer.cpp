// The edit box's pointer: caret placement, drag selection, panning, the wheel, double clicks,
// the long-press magnifier and the two selection handles.
#include "controls/DibEdit.h"

#include "controls/DibEditMagnifier.h"
#include "controls/GeneralResources.h"
#include "controls/GestureRecognizer.h"
#include "controls/SelectionControl.h"
#include "platform/Rounding.h"

#include <algorithm>

void TCustomDibEdit::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    const bool wasFocused = hasFocus();
    TControl::MouseDown(button, shift, x, y);
    if (shift.testFlag(TShiftFlag::Double))
        return;
    // The first press on an unfocused auto-select box only focuses it, everything selected.
    if (wasFocused || !FAutoSelect) {
        EndSelection();
        SetCaretFromPoint(x);
        FIsLeftDown = true;
        QPointer<TCustomDibEdit> self(this);
        GlobalGestureRecognizer().MouseDown(x, y, [self](QObject*) {
            if (self)
                self->ShowMagnifier();
        });
    }
    FOldMouseX = x;
}

void TCustomDibEdit::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    GlobalGestureRecognizer().MouseMove(x, y);
    if (!FIsLeftDown)
        return;
    const bool glass = FGlass && FGlass->isVisible();
    if (FSelecting) {
        ExtendDragSelection(x);
    } else if (FAlignment != TTextAlign::Leading || FScrollRange <= 0 || glass) {
        if (glass) {
            SetCaretFromPoint(x);
            const QPointF at = OverlayOffset() + QPointF(XPos - FGlass->width() / 2.0, 8.0 - FGlass->height());
            FGlass->move(at.toPoint());
        } else {
            BeginDragSelection(x);
        }
    } else {
        // A drag pans the text while it can scroll that way, and selects once it cannot.
        const float dx = x - FOldMouseX;
        if (FPanning)
            ScrollBy(-RoundHalfEven(dx));
        else if (dx > 0)
            XOrg > 0 ? PanBy(-RoundHalfEven(dx)) : BeginDragSelection(x);
        else
            XOrg < FScrollRange ? PanBy(-RoundHalfEven(dx)) : BeginDragSelection(x);
    }
    FOldMouseX = x;
}

void TCustomDibEdit::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseUp(button, shift, x, y);
    if (FIsLeftDown)
        GlobalGestureRecognizer().MouseUp(x, y);
    FIsLeftDown = false;
    FPanning = false;
    if (FGlass)
        FGlass->hide();
    if (FSelecting)
        FTextService->EndSelection();
}

void TCustomDibEdit::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    TControl::MouseWheel(shift, wheelDelta, handled);
    if (FAlignment != TTextAlign::Leading)
        return;
    ScrollBy(wheelDelta < 0 ? 8 : -8);
    handled = true;
}

void TCustomDibEdit::DblClick()
{
    TControl::DblClick();
    SelectWordAtCaret();
}

void TCustomDibEdit::BeginDragSelection(float x)
{
    if (FReadOnly)
        return;
    const int old = FCharPos;
    SetCaretFromPoint(x);
    if (FCharPos == old)
        return;
    SetSelecting(true);
    FSelected = QPoint(old, FCharPos);
    RefreshContent();
    FTextService->BeginSelection();
}

void TCustomDibEdit::ExtendDragSelection(float x)
{
    SetCaretFromPoint(x);
    FSelected.setY(FCharPos);
    RefreshContent();
}

void TCustomDibEdit::ShowMagnifier()
{
    if (!EnsureHandles())
        return;
    const QPointF local(XPos - FGlass->width() / 2.0, 8.0 - FGlass->height());
    FGlass->move((OverlayOffset() + local).toPoint());
    FGlass->SetZoomRegionCenter(QPointF(0, 8.0 - local.y() / 2.0));
    FGlass->show();
    FGlass->raise();
}

// Handles ----------------------------------------------------------------------------------------

QWidget* TCustomDibEdit::OverlayParent() const
{
    // Children of the box would be clipped to it; the handles stand above and below it.
    QWidget* w = window();
    return w && w != this ? w : const_cast<TCustomDibEdit*>(this);
}

QPointF TCustomDibEdit::OverlayOffset() const
{
    const QWidget* overlay = OverlayParent();
    return overlay == this ? QPointF(0, 0) : QPointF(mapTo(overlay, QPoint(0, 0)));
}

bool TCustomDibEdit::EnsureHandles()
{
    QWidget* overlay = OverlayParent();
    if (!FStartSelector)
        CreateHandles();
    for (QWidget* w : { static_cast<QWidget*>(FStartSelector.data()), static_cast<QWidget*>(FEndSelector.data()),
             static_cast<QWidget*>(FGlass.data()) })
        if (w && w->parentWidget() != overlay) {
            w->setParent(overlay);
            w->hide();
        }
    return FStartSelector && FEndSelector && FGlass;
}

void TCustomDibEdit::CreateHandles()
{
    QWidget* overlay = OverlayParent();
    TDEXImage* picture = GeneralResources()->dexSelector;
    const auto make = [&](int frame) {
        auto* handle = new TSelectionControl(overlay);
        handle->setCursor(Qt::PointingHandCursor);
        handle->SetPicture(picture);
        handle->SetFrameIndex(frame);
        handle->SetCanResize(false);
        handle->SetUseCustomBounds(true);
        handle->hide();
        handle->OnChange = [this](TControl*) { HandleChanged(); };
        handle->OnStartMoving = [this](TControl*, float, float, bool& go) { HandleStartMoving(go); };
        return handle;
    };
    FStartSelector = make(0);
    FStartSelector->OnTrack = [this](TControl*) { StartHandleTracked(); };
    FEndSelector = make(1);
    FEndSelector->OnTrack = [this](TControl*) { EndHandleTracked(); };
    FGlass = new TMagnifierGlass(overlay, this);
    FGlass->SetLoupeScale(1.5f);
    FGlass->SetZoomRegionCenter(QPointF(0, 36));
    FGlass->SourceImage = [this]() -> const QImage* { return FDibCanvas->Bitmap(); };
    FGlass->SourceScale = [this] { return FDibCanvas->ScaleFactor(); };
    FGlass->hide();
    UpdateHandleBounds();
}

void TCustomDibEdit::UpdateHandleBounds()
{
    if (!FStartSelector || !FEndSelector)
        return;
    const double w = FStartSelector->Width();
    const double h = FStartSelector->Height();
    const QPointF o = OverlayOffset();
    const QRectF bounds(QPointF(-w / 2, 5 - h) + o, QPointF(Width() + w / 2, Height() + 2 * h / 3) + o);
    FStartSelector->SetCustomBounds(bounds);
    FEndSelector->SetCustomBounds(bounds);
}

void TCustomDibEdit::UpdateHandles()
{
    if (!FStartSelector && (!FSelecting || !hasFocus()))
        return;
    if (!EnsureHandles())
        return;
    if (!FSelecting || !hasFocus()) {
        FStartSelector->hide();
        FEndSelector->hide();
        return;
    }
    UpdateHandleBounds();
    const int s0 = std::min(FSelected.x(), FSelected.y());
    const int e0 = std::max(FSelected.x(), FSelected.y());
    const QPointF o = OverlayOffset();
    const auto place = [&](TSelectionControl* handle, int pos, double y) {
        const QPointF local(CharOffset(pos) + FMargin - handle->Width() / 2.0, y);
        handle->SetPosition(local + o);
        const bool meets = QRectF(local, QSizeF(handle->Width(), handle->Height())).intersects(LocalRect());
        handle->setVisible(meets);
        if (meets)
            handle->raise();
    };
    place(FStartSelector, s0, -2.0 / 3.0 * FStartSelector->Height());
    place(FEndSelector, e0, 8);
}

void TCustomDibEdit::HandleStartMoving(bool& /*continueMove*/)
{
    if (FSelecting && FSelected.x() > FSelected.y())
        FSelected = QPoint(FSelected.y(), FSelected.x());
}

void TCustomDibEdit::StartHandleTracked()
{
    const double hx = FStartSelector->Position().x() - OverlayOffset().x();
    const int x = RoundHalfEven(hx + FStartSelector->Width() / 2.0);
    // The selection made with the handles never becomes empty.
    const int i = std::min(CharIndexAt(float(x)), FSelected.y() - 1);
    if (i == FSelected.x())
        return;
    FSelected.setX(std::max(i, 0));
    RefreshContent();
    update();
    SetCaretFromPoint(float(x));
}

void TCustomDibEdit::EndHandleTracked()
{
    const double hx = FEndSelector->Position().x() - OverlayOffset().x();
    const int x = RoundHalfEven(hx + FEndSelector->Width() / 2.0);
    const int i = std::min(std::max(CharIndexAt(float(x)), FSelected.x() + 1), int(FBuffer.size()));
    if (i == FSelected.y())
        return;
    FSelected.setY(i);
    RefreshContent();
    update();
    SetCaretFromPoint(float(x));
}

void TCustomDibEdit::HandleChanged()
{
    UpdateHandles();
    SyncServiceSelection();
}

void TCustomDibEdit::moveEvent(QMoveEvent* event)
{
    TControl::moveEvent(event);
    if (FStartSelector)
        UpdateHandles();
}
