/*
 * Shows a tracker model at a view scale and turns pointer, wheel and typed input into selection,
 * touch reports and answers. Pointer positions are divided by the scale to reach model units, and
 * the model's origin is added to find the item under them; the edit box goes the opposite way. A
 * press remembers an item, a drag that scrolls drops it, and a tap released on the same item
 * reports it or opens the edit box. A new scroll orientation has to be applied before the bounds
 * are computed, because the scale depends on it.
 */
#include "exercises/TrackerControl.h"

#include "controls/DibEdit.h"
#include "controls/GestureRecognizer.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int kWheelStep = 12;
// A drag this far along the scroll direction is a scroll, not a touch.
constexpr int kTouchSlop = 20;

} // namespace

TTrackerControl::TTrackerControl(QWidget* AOwner)
    : TExerciseControl(AOwner, [](TExerciseControl*, const QRectF& r) { return std::make_unique<TTrackerModel>(r); })
{
    TTrackerModel& m = *TrackerModel();
    m.OnCreateEdit = [this](QObject*) { CreateEditBox(); };
    m.OnDestroyEdit = [this](QObject*) {
        // deleteLater leaves the box alive until control returns to the event loop, so a handler
        // of the box that is still running can finish. Clearing the pointer at once lets
        // CreateEditBox build a new one meanwhile.
        if (FEditBox)
            FEditBox->deleteLater();
        FEditBox = nullptr;
    };
    SetBounds(0, 0, float(GetDefaultSize().width()), float(GetDefaultSize().height()));
}

TDibEdit* TTrackerControl::EditBox() const { return FEditBox; }

// Loading -------------------------------------------------------------------------------------------

void TTrackerControl::Loaded()
{
    // The order matters: the orientation decides which side UpdateModelBounds fits, and the scroll
    // range depends on the bounds that it sets, so the bar is updated last.
    const bool horizontal = TrackerModel()->ScrollOrient() == TTrackerOrientation::dtoHorizontal;
    SetScrollbarOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
    SetVerticalScroll(!horizontal);
    UpdateModelBounds();
    TrackerModel()->UpdateScrollbar();
}

Result<void> TTrackerControl::SetDataBuffer(std::span<const std::byte> Buf)
{
    // Loaded runs after a failure as well, so bar and bounds follow whatever the model holds then;
    // the result is kept aside and returned unchanged.
    Result<void> loaded = TrackerModel()->SetDataBuffer(Buf);
    Loaded();
    return loaded;
}

Result<void> TTrackerControl::LoadFromFile(const QString& AFile)
{
    Result<void> loaded = TrackerModel()->LoadFromFile(AFile);
    Loaded();
    return loaded;
}

Result<void> TTrackerControl::LoadFromODFMemo(TODFObj* odf, const QString& AFieldname, int ARecNo)
{
    Result<void> loaded = TrackerModel()->LoadFromODFMemo(odf, AFieldname, ARecNo);
    Loaded();
    return loaded;
}

Result<void> TTrackerControl::LoadFromODAMemo(TODFObj* odf, const QString& AFieldname, int ARecNo)
{
    Result<void> loaded = TrackerModel()->LoadFromODAMemo(odf, AFieldname, ARecNo);
    Loaded();
    return loaded;
}

Result<void> TTrackerControl::LoadFromResource(TOrvResourceFile& ARes, int ID)
{
    Result<void> loaded = TrackerModel()->LoadFromResource(ARes, ID);
    if (loaded)
        Loaded();
    update();
    return loaded;
}

void TTrackerControl::Clear()
{
    TrackerModel()->Clear();
    Loaded();
}

// Geometry and painting -----------------------------------------------------------------------------

void TTrackerControl::UpdateModelBounds()
{
    TTrackerModel* m = TrackerModel();
    if (!m)
        return;
    // The scale fits the side across the scroll direction. A picture 600 wide that scrolls
    // vertically in a control of 300 by 400 gets scale 0.5, so the model is laid out at 600 by 800
    // and painting shrinks it back to 300 by 400. Without EnableStretch the scale stops at 1, and
    // a model with no extent gets 1.
    if (AutoScale) {
        const bool horizontal = m->ScrollOrient() == TTrackerOrientation::dtoHorizontal;
        const int extent = horizontal ? m->ExerciseHeight() : m->ExerciseWidth();
        float scale = extent > 0 ? (horizontal ? Height() : Width()) / float(extent) : 1.0f;
        if (!EnableStretch)
            scale = std::min(scale, 1.0f);
        // A control without size yields 0; the previous scale is kept then, because the bounds
        // below are divided by it.
        if (scale > 0)
            FViewScale = scale;
    } else {
        FViewScale = 1.0f;
    }
    m->SetVisible(isVisible());
    m->Resize(QRectF(0, 0, Width() / FViewScale, Height() / FViewScale));
}

void TTrackerControl::PaintModelPicture(QPainter& painter)
{
    const TDibCanvas& dc = *TrackerModel()->DibCanvas();
    // Drawing over the control's full size undoes the division by the scale in UpdateModelBounds.
    dc.DrawStretchOn(&painter, float(BouncingPos().x()), float(BouncingPos().y()), Width(), Height(), 1.0f);
}

void TTrackerControl::HorzScrollChanged(QObject* /*Sender*/, int Value) { TrackerModel()->SetOrigin(QPointF(Value, 0)); }

void TTrackerControl::VertScrollChanged(QObject* /*Sender*/, int Value) { TrackerModel()->SetOrigin(QPointF(0, Value)); }

void TTrackerControl::OriginChanged(QObject* /*Sender*/)
{
    const QPointF o = Origin();
    MoveScrollbarTo(RoundHalfEven(TrackerModel()->ScrollOrient() == TTrackerOrientation::dtoHorizontal ? o.x() : o.y()));
}

// Pointer -------------------------------------------------------------------------------------------

QPointF TTrackerControl::ModelPoint(float x, float y) const { return QPointF(x, y) + TrackerModel()->LocalOrigin(); }

void TTrackerControl::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    // From here on the position is in model units, for the base class too: at scale 0.5 a press at
    // x = 100 becomes 200.
    x /= FViewScale;
    y /= FViewScale;
    TExerciseControl::MouseDown(button, shift, x, y);
    TTrackerModel& m = *TrackerModel();
    // MouseMove measures the scrolled distance from this origin.
    FOrgBeforePanning = m.LocalOrigin();
    if (m.EditMode() && FEditBox)
        FEditBox->hide();
    if (!m.Dib())
        return;
    TTrackerItem* item = nullptr;
    if (m.EnableTracking && m.ItemCount() > 0) {
        const QPointF p = ModelPoint(x, y);
        item = m.FindItemAt(float(p.x()), float(p.y()));
        // A press beside the items stores null here, which keeps MouseMove and MouseUp from
        // treating it as a touch.
        m.SetMouseDownItem(item);
        m.SetSelItem(item);
    }
    // MouseUp tests the same flag, so a touch reported here is not reported again at the release.
    if (MouseDownHottrack && item && OnHottrack)
        OnHottrack(this, item->Region, item->Text());
}

void TTrackerControl::MouseMove(TShiftState shift, float x, float y)
{
    x /= FViewScale;
    y /= FViewScale;
    TExerciseControl::MouseMove(shift, x, y);
    TTrackerModel& m = *TrackerModel();
    if (LeftDown()) {
        // With the button down there is no hover tracking; once the pressed item is gone, the rest
        // of the drag has nothing left to cancel.
        if (!m.MouseDownItem())
            return;
        const QPoint o = m.LocalOrigin();
        const bool vertical = m.ScrollOrient() == TTrackerOrientation::dtoVertical;
        // The distance is that of the content, not of the pointer, so a finger that trembles
        // without scrolling keeps its touch. An origin moved from 100 to 120 is still a touch, one
        // moved to 121 is a scroll.
        const int moved = std::abs(vertical ? o.y() - FOrgBeforePanning.y() : o.x() - FOrgBeforePanning.x());
        if (moved > kTouchSlop) {
            m.SetMouseDownItem(nullptr);
            if (m.EnableTracking)
                m.SetSelItem(nullptr);
        }
        return;
    }
    if (!m.EnableTracking) {
        setCursor(DefaultCursor);
        return;
    }
    if (!m.Dib() || m.ItemCount() == 0)
        return;
    const QPointF p = ModelPoint(x, y);
    TTrackerItem* item = m.FindItemAt(float(p.x()), float(p.y()));
    m.SetSelItem(item);
    if (item) {
        setCursor(HotCursor);
        if (OnTracking)
            OnTracking(this, item->Region, item->Text());
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

void TTrackerControl::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    x /= FViewScale;
    y /= FViewScale;
    TTrackerModel& m = *TrackerModel();
    const TTrackerItem* down = m.MouseDownItem();
    TExerciseControl::MouseUp(button, shift, x, y);
    if (m.Dib() && m.EnableTracking && m.ItemCount() > 0 && down && !MouseDownHottrack
        && GlobalGestureRecognizer().JustTapped()) {
        const QPointF p = ModelPoint(x, y);
        TTrackerItem* item = m.FindItemAt(float(p.x()), float(p.y()));
        // Sliding onto another item before the release cancels the touch.
        if (item == down) {
            // Outside edit mode, or when the item already shows its text, the tap is reported. In
            // edit mode an item with hidden text opens the edit box if it is editable; otherwise
            // the tap does nothing.
            if (!m.EditMode() || item->ShowText()) {
                if (OnHottrack)
                    OnHottrack(this, item->Region, item->Text());
            } else if (item->Editable()) {
                OpenEditBox(item);
            }
        }
        m.SetSelItem(nullptr);
        return;
    }
    if (m.EnableTracking)
        m.SetSelItem(nullptr);
}

void TTrackerControl::MouseWheel(TShiftState /*shift*/, int wheelDelta, bool& handled)
{
    // Only the sign of the delta counts: a positive one moves 12 units towards the start, any
    // other 12 towards the end.
    TrackerModel()->ChangeOrigin(wheelDelta > 0 ? -kWheelStep : kWheelStep);
    handled = true;
}

// Edit mode -----------------------------------------------------------------------------------------

void TTrackerControl::CreateEditBox()
{
    if (FEditBox)
        return;
    FEditBox = new TDibEdit(this);
    FEditBox->SetFill(TPanelFill { TBrushKind::Solid, 0xFFFFFFFF, {} });
    FEditBox->SetStroke(TPanelStroke { TBrushKind::None, 0xFF000000, 1.0f });
    FEditBox->SetFont(Font());
    FEditBox->SetText(QString());
    FEditBox->hide();
    FEditBox->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) { EditKeyDown(key, keyChar); };
}

void TTrackerControl::OpenEditBox(TTrackerItem* item)
{
    if (!FEditBox)
        CreateEditBox();
    TTrackerModel& m = *TrackerModel();
    const QPoint o = m.LocalOrigin();
    // The bounds come out in model units relative to the current origin. Multiplying by the view
    // scale gives control coordinates, the reverse of what the pointer methods do: a box at model
    // x = 200 lands at 100 for scale 0.5.
    const QRectF r = item->GetEditingBounds(*m.DibCanvas(), o.x(), o.y());
    FEditBox->SetBounds(QRectF(r.topLeft() * FViewScale, r.size() * FViewScale));
    FEditBox->SetText(QString());
    FEditBox->show();
    FEditBox->raise();
    FEditBox->setFocus();
    // EditKeyDown checks the typed text against this item.
    m.SetCurrentEditItem(item);
}

void TTrackerControl::EditKeyDown(int& key, QChar& keyChar)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    TTrackerModel& m = *TrackerModel();
    TTrackerItem* item = m.CurrentEditItem();
    // A wrong answer leaves the box open with its text and lets the key pass on unchanged, so the
    // learner can try again.
    if (!item || !FEditBox || !item->Check(FEditBox->Text().trimmed()))
        return;
    // Both are references, so clearing them shows the caller that no key is left to handle.
    key = 0;
    keyChar = QChar();
    FEditBox->hide();
    RefreshContent();
    if (OnEditDone)
        OnEditDone(this, item->Text());
    // Cleared after OnEditDone, so the item is still the model's current one while the handler
    // runs.
    m.SetCurrentEditItem(nullptr);
}
