/*
 * Draws the exercise model into an off-screen canvas in RefreshContent, and Paint then copies that
 * picture to the widget between fill and frame. The model calls back through handlers bound in the
 * constructor, to ask for a redraw, a scroll bar update or the end of a swipe. A press travels
 * through MouseDown, MouseMove and MouseUp, and the release chooses between bounce, tap and swipe.
 * Swipe and bounce share FSwipeTimer, so stopping either one halts the ticks of both. The model
 * may be null, in which case the forwarding methods do nothing or return a default.
 */
#include "controls/ExerciseControl.h"

#include "controls/ExerciseEdit.h"
#include "controls/FocusRing.h"
#include "controls/GestureRecognizer.h"
#include "controls/SmallScrollBar.h"
#include "foundation/GeneralTypes.h"
#include "foundation/SentenceList.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QApplication>
#include <QHideEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Limit of the rubber-band offset on either side. The offset is a fifth of the pull, so it is
// reached at 400 units past the end.
constexpr int kMaxBounce = 80;
constexpr int kSwipeIntervalMs = 2;
// Taken off the swipe step at each tick, so the speed falls in a straight line and does not fade
// out exponentially.
constexpr double kSwipeSlowDown = 0.2;

} // namespace

TExerciseControl::TExerciseControl(QWidget* AOwner, const TCreateModel& ACreateModel)
    : TControl(AOwner)
    , FSwipeTimer(this)
{
    SetCanFocus(true);
    // The factory gets a control that is still being built: FScrollbar is null and the constructor
    // of a derived class has not run yet. It may keep the pointer but should not use those parts.
    if (ACreateModel)
        FModel = ACreateModel(this, LocalRect());
    if (FModel) {
        // Bound after the factory returns, so events raised while the model is being made do not
        // arrive here.
        FModel->OnRefreshEvent = [this](QObject*) { RefreshContent(); };
        FModel->OnScrollbarUpdate = [this](QObject* s, int max, int pos, bool visible) {
            UpdateScrollbar(s, max, pos, visible);
        };
        FModel->OnStopSwiping = [this](QObject*) { StopSwiping(); };
        FModel->OnOriginChanged = [this](QObject* s) { OriginChanged(s); };
        FFont = FModel->Font();
    }
    FScrollbar = new QScrollBar(Qt::Vertical, this);
    FScrollbar->setFocusPolicy(Qt::NoFocus);
    FScrollbar->setStyleSheet(SmallScrollBarSheet(FScrollColor));
    FScrollbar->setRange(0, 0);
    FScrollbar->hide();
    // Changes of value made by code also arrive here; ScrollbarChange filters them out by
    // FDisableScrollbarEvent.
    QObject::connect(FScrollbar, &QScrollBar::valueChanged, this, [this](int value) { ScrollbarChange(value); });
    FSwipeTimer.SetEnabled(false);
    FSwipeTimer.SetInterval(kSwipeIntervalMs);
    FSwipeTimer.OnTimer = [this] { SwipeTimerTick(); };
    // The order matters: PlaceScrollbar reads the margins, and the model is sized last so that the
    // bar exists if the model answers with OnScrollbarUpdate. Virtual calls made here reach this
    // class's versions, not later overrides.
    UpdateScrollbarMargins();
    PlaceScrollbar();
    UpdateModelBounds();
}

TExerciseControl::~TExerciseControl()
{
    FSwipeTimer.SetEnabled(false);
    if (!FModel)
        return;
    // The kinds that bound these are gone already; the model's end must not reach them.
    FModel->OnRefreshEvent = nullptr;
    FModel->OnScrollbarUpdate = nullptr;
    FModel->OnStopSwiping = nullptr;
    FModel->OnOriginChanged = nullptr;
    FModel->OnChanged = nullptr;
    FModel->Children().OnCreateControl = nullptr;
    FModel->Children().OnDeleteControl = nullptr;
    // Destroyed here and not with the members: FModel is declared first and would otherwise go
    // last, after the timer and the other fields.
    FModel.reset();
}

// Properties --------------------------------------------------------------------------------------

TDibCanvas* TExerciseControl::DibCanvas() const { return FModel ? FModel->DibCanvas() : nullptr; }

float TExerciseControl::CanvasScale() const { return FModel ? FModel->DibCanvas()->ScaleFactor() : 1.0f; }

// Without a model this gives esDoing while Doing() gives false, so neither tells whether a model
// exists; Model() does.
TExerciseState TExerciseControl::Status() const { return FModel ? FModel->Status() : TExerciseState::esDoing; }

int TExerciseControl::ExerciseHeight() const { return FModel ? FModel->ExerciseHeight() : 0; }

int TExerciseControl::ExerciseWidth() const { return FModel ? FModel->ExerciseWidth() : 0; }

QPointF TExerciseControl::Origin() const { return FModel ? FModel->Origin() : QPointF(); }

void TExerciseControl::SetOrigin(const QPointF& Value)
{
    if (FModel)
        FModel->SetOrigin(Value);
}

void TExerciseControl::SetCaptured(bool Value)
{
    if (Value)
        Capture();
    else
        ReleaseCapture();
}

bool TExerciseControl::EnableUpdate() const { return FModel && FModel->EnableUpdate(); }

void TExerciseControl::SetEnableUpdate(bool Value)
{
    if (FModel)
        FModel->SetEnableUpdate(Value);
}

bool TExerciseControl::Doing() const { return FModel && FModel->Doing(); }

bool TExerciseControl::Editable() const { return FModel && FModel->Editable(); }

const QImage* TExerciseControl::RequestBitmap() const { return FModel ? FModel->RequestBitmap() : nullptr; }

// Ownership of the image is handed on to the model. Without a model the image is freed when the
// call ends.
void TExerciseControl::SetRequestBitmap(std::unique_ptr<QImage> Value)
{
    if (FModel)
        FModel->SetRequestBitmap(std::move(Value));
}

// Unlike SetTextColor, this neither compares with the old value nor calls RefreshContent; a redraw
// has to come from the model or the caller.
void TExerciseControl::SetFont(const QFont& Value)
{
    FFont = Value;
    if (FModel)
        FModel->SetFont(Value);
}

void TExerciseControl::SetTextColor(TColor Value)
{
    if (Value == FTextColor)
        return;
    FTextColor = Value;
    if (FModel)
        FModel->SetTextColor(Value);
    // During a bulk update this does nothing, and EndUpdate makes up for it.
    RefreshContent();
}

bool TExerciseControl::UseDibFont() const { return FModel && FModel->UseDibFont(); }

void TExerciseControl::SetUseDibFont(bool Value)
{
    if (FModel)
        FModel->SetUseDibFont(Value);
}

void TExerciseControl::SetScrollbarColor(TColor Value)
{
    if (Value == FScrollColor)
        return;
    FScrollColor = Value;
    FScrollbar->setStyleSheet(SmallScrollBarSheet(Value));
}

void TExerciseControl::SetScrollbarSize(int Value)
{
    // Clamped before the comparison, so asking for 40 while the size is already 32 counts as no
    // change.
    Value = std::clamp(Value, 8, 32);
    if (Value == FScrollSize)
        return;
    FScrollSize = Value;
    PlaceScrollbar();
}

const TPanelFill& TExerciseControl::Fill() const
{
    // Static because a reference is returned: the fallback must outlive the call.
    static const TPanelFill none { TBrushKind::None, 0xFFFFFFFF, {} };
    return FModel ? FModel->Fill() : none;
}

void TExerciseControl::SetFill(const TPanelFill& Value)
{
    if (FModel)
        FModel->SetFill(Value);
    // The fill is painted by Paint and is not part of the model's picture, so a repaint is enough.
    update();
}

const TPanelStroke& TExerciseControl::Stroke() const
{
    static const TPanelStroke none { TBrushKind::None, 0xFF000000, 1.0f };
    return FModel ? FModel->Stroke() : none;
}

void TExerciseControl::SetStroke(const TPanelStroke& Value)
{
    if (FModel)
        FModel->SetStroke(Value);
    // Must follow the model's SetStroke, because the margins are worked out from Stroke(), which
    // reads the model. PlaceScrollbar then uses those margins.
    UpdateScrollbarMargins();
    PlaceScrollbar();
    update();
}

// Forwarded operations ----------------------------------------------------------------------------

void TExerciseControl::Refresh()
{
    if (FModel)
        FModel->Refresh();
}

void TExerciseControl::UpdateControl()
{
    if (FModel)
        FModel->UpdateControl();
}

void TExerciseControl::Hint()
{
    if (FModel)
        FModel->Hint();
}

void TExerciseControl::ReDo()
{
    if (FModel)
        FModel->ReDo();
}

float TExerciseControl::Done() { return FModel ? FModel->Done() : 0; }

void TExerciseControl::Answer()
{
    if (FModel)
        FModel->Answer();
}

bool TExerciseControl::CanHint() const { return FModel && FModel->CanHint(); }

bool TExerciseControl::CanDone() const { return FModel && FModel->CanDone(); }

// The caller owns the list; it is null without a model.
std::unique_ptr<TSentenceList> TExerciseControl::GetSentences() { return FModel ? FModel->GetSentences() : nullptr; }

// Size and visibility -----------------------------------------------------------------------------

void TExerciseControl::UpdateModelBounds()
{
    if (!FModel)
        return;
    // isVisible() is also false while a parent is hidden, so the model follows what is really
    // shown.
    FModel->SetVisible(isVisible());
    FModel->Resize(LocalRect());
}

void TExerciseControl::Resize()
{
    TControl::Resize();
    // Motion ends before the model gets its new size, so no later tick carries on with a distance
    // or offset measured against the old one.
    StopSwiping();
    StopBouncing();
    UpdateModelBounds();
    PlaceScrollbar();
}

void TExerciseControl::HiddenBoundsChanged()
{
    TControl::HiddenBoundsChanged();
    // Rows brought into view before the first show need the real size.
    UpdateModelBounds();
    PlaceScrollbar();
}

void TExerciseControl::showEvent(QShowEvent* event)
{
    TControl::showEvent(event);
    // Only visibility is passed on here; the size arrives through Resize and HiddenBoundsChanged.
    if (FModel)
        FModel->SetVisible(isVisible());
}

void TExerciseControl::hideEvent(QHideEvent* event)
{
    TControl::hideEvent(event);
    // A minimised window stays shown to its widgets.
    if (FModel && !event->spontaneous())
        FModel->SetVisible(false);
}

void TExerciseControl::EndUpdate()
{
    TControl::EndUpdate();
    // What changed in between is painted once.
    if (!IsUpdating())
        RefreshContent();
}

// Painting ----------------------------------------------------------------------------------------

void TExerciseControl::RefreshContent()
{
    // Requests made during an update are dropped without being noted, which is why EndUpdate
    // refreshes whether or not one was made.
    if (!FModel || IsUpdating())
        return;
    TDibCanvas& dc = *FModel->DibCanvas();
    // A surface that cannot begin keeps what it had.
    if (!dc.BeginScene())
        return;
    QPainter* canvas = dc.Canvas();
    assert(canvas); // a begun scene has its painter
    // Keeps the clip and composition mode set below from leaking into the next scene.
    canvas->save();
    dc.SetViewPort(0, 0);
    if (FModel->Validating) {
        // ValidateRect is in model units and the canvas in pixels: at scale 1.5 a left of 10 and a
        // width of 20 become 15 and 30.
        const float scale = dc.ScaleFactor();
        const QRectF r = FModel->ValidateRect();
        canvas->setClipRect(QRect(RoundHalfEven(r.left() * scale), RoundHalfEven(r.top() * scale),
            RoundHalfEven(r.width() * scale), RoundHalfEven(r.height() * scale)));
        // Only that part is drawn again; the rest keeps its pixels.
        canvas->setCompositionMode(QPainter::CompositionMode_Source);
        // In Source mode the transparent colour replaces the old pixels; blended normally it would
        // leave them as they were. SourceOver has to be back before the model draws.
        canvas->fillRect(canvas->clipBoundingRect(), Qt::transparent);
        canvas->setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        dc.Clear();
    }
    FModel->DrawControl(dc);
    // Comes before EndScene, while the scene's painter is still available.
    canvas->restore();
    dc.EndScene();
    // Cleared only after a completed scene. If BeginScene fails the flag stays set, and the next
    // refresh is still a partial one.
    FModel->Validating = false;
    update();
}

void TExerciseControl::Paint(QPainter& painter)
{
    if (!FModel)
        return;
    painter.save();
    if (FModel->Fill().Kind != TBrushKind::None || FModel->Stroke().Kind != TBrushKind::None)
        painter.setClipRect(LocalRect());
    FModel->DoFillBackground(painter, 1.0f);
    PaintModelPicture(painter);
    // Drawn after the picture, so the frame stays on top when a bounce shifts the content.
    FModel->DoDrawFrame(painter, 1.0f);
    painter.restore();
}

void TExerciseControl::DoPaint(QPainter& painter)
{
    TControl::DoPaint(painter);
    // Comes after the base painting, so the ring is not covered by it.
    if (focusring::Shows(*this))
        focusring::Draw(painter, FocusRingRect(), 2);
}

void TExerciseControl::PaintModelPicture(QPainter& painter)
{
    // FModel must exist; Paint has tested it before calling.
    const TDibCanvas& dc = *FModel->DibCanvas();
    // A bounce shifts the finished picture and leaves the model's origin alone.
    dc.DrawStretchOn(&painter, float(FBouncingPos.x()), float(FBouncingPos.y()), dc.Width(), dc.Height(), 1.0f);
}

// Presses, panning and taps -----------------------------------------------------------------------

bool TExerciseControl::CanPan() const { return FEnablePanning && FScrollRange > 0; }

void TExerciseControl::LongPressed(float /*X*/, float /*Y*/) { }

void TExerciseControl::DoLongPress()
{
    if (!OnLongPressed)
        return;
    // Ends the press early: further moves no longer pan, and MouseUp returns without a tap or
    // swipe. With no handler set, the press carries on as usual.
    FLeftDown = false;
    LongPressed(Fx, Fy);
    OnLongPressed(this);
}

void TExerciseControl::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    const bool isDouble = shift.testFlag(TShiftFlag::Double);
    if (isDouble && button == Qt::RightButton)
        return;
    TControl::MouseDown(button, shift, x, y);
    // A press catches content that is still gliding. It also turns the timer off, which MouseMove
    // needs before it will pan.
    StopSwiping();
    if (isDouble) {
        // FLeftDown is not set for the second press, so its release just clears this flag and
        // makes no second click.
        FDoubleClicking = true;
        return;
    }
    Fx = x;
    Fy = y;
    // Starts at the model's origin and then adds up the finger's moves; how far it departs from
    // the real origin is the pull past the end.
    FBouncingOrg = Origin();
    // The recogniser outlives any control; the press may outlast this one.
    QPointer<TExerciseControl> self(this);
    GlobalGestureRecognizer().MouseDown(x, y, [self](QObject*) {
        if (self)
            self->DoLongPress();
    });
    FLeftDown = true;
}

void TExerciseControl::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    // While a swipe or bounce is running, moves are ignored and the last position is not updated.
    if (FSwipeTimer.Enabled())
        return;
    GlobalGestureRecognizer().MouseMove(x, y);
    if (FLeftDown && CanPan() && FModel) {
        // Last position minus the new one: a finger moving up by 10 raises the origin by 10. Fx
        // and Fy are renewed after each move, so this is one step and not the whole drag.
        const QPointF delta(Fx - x, Fy - y);
        FModel->SetOrigin(FModel->Origin() + delta);
        // Comes after SetOrigin, because UpdateBouncing compares its point with the origin the
        // model actually took.
        UpdateBouncing(FBouncingOrg + delta);
    }
    Fx = x;
    Fy = y;
}

void TExerciseControl::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseUp(button, shift, x, y);
    const bool doubleClick = FDoubleClicking;
    FDoubleClicking = false;
    // Reached without a press after a double click, or after a long press that had a handler.
    if (!FLeftDown)
        return;
    FLeftDown = false;
    TGestureRecognizer& gestures = GlobalGestureRecognizer();
    gestures.MouseUp(x, y);
    if (doubleClick)
        return;
    // Starts for a tap too. If a swipe follows below, StartSwipe cancels the bounce again.
    if (!FBouncingPos.isNull())
        StartBounceBack();
    // A right-button tap makes no click and goes on to the swipe test.
    if (gestures.JustTapped() && button != Qt::RightButton) {
        DoMouseClicked(shift, x, y);
        return;
    }
    const bool swipedX = gestures.SwipedX();
    const bool swipedY = gestures.SwipedY();
    if ((swipedX || swipedY) && OnSwiping)
        OnSwiping(this, x, y, swipedX, float(gestures.VelocityX()), swipedY, float(gestures.VelocityY()));
    // When both axes count as swiped, the vertical one wins.
    if (swipedY)
        StartSwipeVertical();
    else if (swipedX)
        StartSwipeHorizontal();
}

void TExerciseControl::DoMouseClicked(TShiftState Shift, float X, float Y)
{
    if (!FDoubleClicking && OnMouseClicked)
        OnMouseClicked(this, X, Y, Shift);
}

// Rubber band, swipes and bounce ------------------------------------------------------------------

void TExerciseControl::UpdateBouncing(const QPointF& P)
{
    if (!FModel)
        return;
    FBouncingOrg = P;
    const QPointF origin = FModel->Origin();
    // Only one axis bounces; the other follows the content.
    if (FVerticalScroll)
        FBouncingOrg.setX(RoundHalfEven(origin.x()));
    else
        FBouncingOrg.setY(RoundHalfEven(origin.y()));
    // The content follows the finger at a fifth of how far it was pulled past the end.
    const auto offset = [](double o, double b) { return std::clamp(RoundHalfEven((o - b) / 5), -kMaxBounce, kMaxBounce); };
    // With the content stopped at 300 and the finger's point at 400, the offset is (300 - 400) / 5
    // = -20, so the picture moves up by 20. At the top, 0 against -100 gives +20.
    if (FBouncingOrg.y() != origin.y()) {
        FBouncingPos.setY(offset(origin.y(), FBouncingOrg.y()));
        update();
        // The origin itself has not changed, but the content has moved on screen, so listeners are
        // told.
        FModel->DoOriginChanged();
    }
    // With vertical scrolling this point was set to the rounded origin, so any gap is a mere
    // fraction: 10.4 against 10 gives 0.08, which rounds to an offset of 0.
    if (FBouncingOrg.x() != origin.x()) {
        FBouncingPos.setX(offset(origin.x(), FBouncingOrg.x()));
        update();
        FModel->DoOriginChanged();
    }
}

void TExerciseControl::StartSwipeHorizontal() { StartSwipe(1, GlobalGestureRecognizer().VelocityX()); }

void TExerciseControl::StartSwipeVertical() { StartSwipe(2, GlobalGestureRecognizer().VelocityY()); }

void TExerciseControl::StartSwipe(int orientation, double velocity)
{
    // The content follows the finger.
    FSwipeDirection = velocity < 0 ? 1 : -1;
    // The first step in units per tick. A velocity of 1000 gives 10, which runs out after about 50
    // ticks, some 100 ms at the set interval, and covers about 255 units.
    FSwipeDistance = std::abs(velocity) / 100;
    FSwipeOrientation = orientation;
    // Must come before the timer is enabled, because StopBouncing turns it off.
    StopBouncing();
    update();
    FSwipeTimer.SetEnabled(true);
    FSwiping = true;
}

// Leaves FBouncing and FBouncingPos alone even though a bounce loses its ticks too; MouseUp starts
// the way back again if an offset remains.
void TExerciseControl::StopSwiping()
{
    FSwipeTimer.SetEnabled(false);
    FSwiping = false;
}

void TExerciseControl::StartBounceBack()
{
    const int a = FVerticalScroll ? FBouncingPos.y() : FBouncingPos.x();
    // A fifth of the starting offset, fixed for the whole way back: 40 gives -8 and the steps 32,
    // 24, 16, 8, 0.
    FBouncingDirection = -float(a) / 5;
    FBouncing = true;
    FSwipeTimer.SetEnabled(true);
}

void TExerciseControl::StopBouncing()
{
    FBouncingPos = QPoint(0, 0);
    FBouncing = false;
    FSwipeTimer.SetEnabled(false);
    // Told after the offset is cleared, so listeners that read BouncingPos() see the content at
    // rest.
    if (FModel)
        FModel->DoOriginChanged();
}

void TExerciseControl::SwipeTimerTick()
{
    if (FSwiping && FModel) {
        const double step = FSwipeDistance * FSwipeDirection;
        const QPointF origin = FModel->Origin();
        // Moves one axis and keeps the other: orientation 1 is x, anything else is y.
        FModel->SetOrigin(FSwipeOrientation == 1 ? QPointF(origin.x() + step, origin.y())
                                                 : QPointF(origin.x(), origin.y() + step));
        FSwipeDistance -= kSwipeSlowDown;
        if (FSwipeDistance <= 0)
            StopSwiping();
    }
    if (FBouncing) {
        int offset = FVerticalScroll ? FBouncingPos.y() : FBouncingPos.x();
        offset = RoundHalfEven(offset + FBouncingDirection);
        if (FVerticalScroll)
            FBouncingPos.setY(offset);
        else
            FBouncingPos.setX(offset);
        // Passing zero counts as arriving. From 11 the step is -2.2 and the rounded offsets are 9,
        // 7, 5, 3, 1, -1; StopBouncing then sets the last one to 0.
        if ((FBouncingDirection > 0 && offset >= 0) || (FBouncingDirection <= 0 && offset <= 0))
            StopBouncing();
        // Comes after StopBouncing, so the final position is painted as well.
        update();
    }
    if (FBouncingPos.isNull())
        FBouncing = false;
}

// Scroll bar --------------------------------------------------------------------------------------

void TExerciseControl::UpdateScrollbar(QObject* /*Sender*/, int AMax, int APos, bool AVisible)
{
    // Kept even when the bar is hidden, because CanPan depends on it: content can be dragged
    // without a visible bar.
    FScrollRange = AMax;
    // The setters below emit valueChanged at once; without this flag the model's own update would
    // come back as if the user had scrolled.
    FDisableScrollbarEvent = true;
    if (AVisible) {
        FScrollbar->setRange(0, std::max(0, AMax));
        FScrollbar->setPageStep(std::max(1, RoundHalfEven(
            FScrollbar->orientation() == Qt::Vertical ? Height() : Width())));
        // The range has to be set first, since QScrollBar clamps its value: with the old range 0
        // to 0, a position of 120 would become 0.
        FScrollbar->setValue(APos);
        FScrollbar->show();
    } else {
        FScrollbar->setRange(0, 0);
        FScrollbar->hide();
    }
    FDisableScrollbarEvent = false;
}

void TExerciseControl::MoveScrollbarTo(int Value)
{
    // A plain flag and not a counter: calling this inside another guarded stretch would lift the
    // guard too early.
    FDisableScrollbarEvent = true;
    FScrollbar->setValue(Value);
    FDisableScrollbarEvent = false;
}

void TExerciseControl::ScrollbarChange(int Value)
{
    if (FDisableScrollbarEvent)
        return;
    // The hooks get a null sender, so overrides must not rely on it.
    if (FScrollbar->orientation() == Qt::Vertical)
        VertScrollChanged(nullptr, Value);
    else
        HorzScrollChanged(nullptr, Value);
}

void TExerciseControl::HorzScrollChanged(QObject* /*Sender*/, int /*Value*/) { }

// Empty here, as is the horizontal one: moving the bar scrolls the content only in a class that
// overrides the hook.
void TExerciseControl::VertScrollChanged(QObject* /*Sender*/, int /*Value*/) { }

void TExerciseControl::OriginChanged(QObject* /*Sender*/) { }

void TExerciseControl::SetScrollbarOrientation(Qt::Orientation orientation)
{
    // FVerticalScroll is not touched, so panning and bouncing keep their axis until
    // SetVerticalScroll is called.
    FScrollbar->setOrientation(orientation);
    PlaceScrollbar();
}

void TExerciseControl::UpdateScrollbarMargins()
{
    // Inside the frame.
    const TPanelStroke& stroke = Stroke();
    // Rounds halves to the even number: thicknesses of 1.5 and 2.5 both give 2. The left margin
    // stays 0.
    const int t = stroke.Kind != TBrushKind::None ? RoundHalfEven(stroke.Thickness) : 0;
    FScrollMargins = QMargins(0, t, t, t);
}

void TExerciseControl::PlaceScrollbar()
{
    const int w = width();
    const int h = height();
    const QMargins& m = FScrollMargins;
    // In a control of 200 by 100 with a frame of 2 and a bar of 10, the vertical bar sits at x
    // 188, y 2 and is 96 high; the horizontal one sits at x 0, y 88 and is 198 wide. Lengths stop
    // at 0 when the control is smaller than its margins.
    if (FScrollbar->orientation() == Qt::Vertical)
        FScrollbar->setGeometry(w - m.right() - FScrollSize, m.top(), FScrollSize, std::max(0, h - m.top() - m.bottom()));
    else
        FScrollbar->setGeometry(m.left(), h - m.bottom() - FScrollSize, std::max(0, w - m.left() - m.right()), FScrollSize);
}

// On-screen keyboard ------------------------------------------------------------------------------

void TExerciseControl::KeyboardShown(const QRect& VKBounds)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    // Focus is elsewhere, or the box is gone (the QPointer is then null): a box moved earlier goes
    // back to its place.
    if (!FFocusedControl || focused != FFocusedControl) {
        ScrollForKeyboard(0);
        return;
    }
    QWidget* box = FFocusedControl;
    const QPointF p1 = box->mapToGlobal(QPointF(0, 0));
    const QPointF p2 = box->mapToGlobal(QPointF(box->width(), box->height()));
    // The second corner of a QRect is inclusive, hence the -1; otherwise a box just touching the
    // keyboard would count as covered.
    const QRect r(QPoint(RoundHalfEven(p1.x()), RoundHalfEven(p1.y())),
        QPoint(RoundHalfEven(p2.x()) - 1, RoundHalfEven(p2.y()) - 1));
    if (!r.intersects(VKBounds))
        return;
    // The part of the box below the keyboard's top edge: a bottom at 540 and a keyboard starting
    // at 520 give 20.
    const int d = RoundHalfEven(p2.y()) - VKBounds.top();
    // Turns that screen distance into the box's own units, which move() works in.
    const QPointF local = box->mapFromGlobal(QPointF(0, p1.y() + d));
    ScrollForKeyboard(float(RoundHalfEven(local.y())));
}

void TExerciseControl::KeyboardHidden() { ScrollForKeyboard(0); }

void TExerciseControl::ScrollForKeyboard(float h)
{
    QWidget* box = FFocusedControl;
    if (h != 0 && box) {
        // Remembered so that the same distance can be undone. Zero means the box is not raised, so
        // a second hide does not push it down.
        FVKScrollHeight = h;
        box->move(box->x(), box->y() - RoundHalfEven(h));
    } else if (h == 0 && FVKScrollHeight > 0 && box) {
        box->move(box->x(), box->y() + RoundHalfEven(FVKScrollHeight));
        FVKScrollHeight = 0;
    } else {
        return;
    }
    update();
}

QRectF TExerciseControl::GetFocusedControlAbsoluteRect() const
{
    const QWidget* box = FFocusedControl;
    if (!box)
        return {};
    // The far corner is used as it is, without the -1 of KeyboardShown, because QRectF treats it
    // as an edge.
    return QRectF(box->mapToGlobal(QPointF(0, 0)), box->mapToGlobal(QPointF(box->width(), box->height())));
}
