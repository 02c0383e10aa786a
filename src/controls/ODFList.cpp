/*
 * Shows the rows of a table as a vertical list that scrolls by units, not only by whole rows.
 * FOrigin is the scroll offset, and FTopIndex, the first row shown, is derived from it; row
 * numbers start at 1. Refresh takes the row count and the field from the table, then sets up the
 * row pool, the scroll range and the position, in that order. Keys, wheel, scroll bar, drags and
 * swipes all end in ScrollToOrigin, which limits the offset, reuses drawn rows and raises the
 * scroll events. Swipe and bounce share one timer, which a new press or a Refresh stops.
 */
#include "controls/ODFList.h"

#include "controls/DEXImage.h"
#include "controls/GestureRecognizer.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"
#include "platform/ui/Screen.h"

#include <QHideEvent>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The scroll offset is 64-bit; halves go to the even neighbour as everywhere else.
qint64 RoundHalfEven64(double v)
{
    // NaN has no integer value, and converting it would be undefined.
    if (std::isnan(v))
        return 0;
    const double lower = std::floor(v);
    const double diff = v - lower;
    double r = lower;
    // An exact half moves up only from an odd floor: 2.5 gives 2, 3.5 gives 4, and -2.5, whose
    // floor is -3, gives -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0))
        r = lower + 1.0;
    // Converting a double outside the 64-bit range is undefined, so values near the limits are cut
    // off before the cast.
    if (r >= 9.0e18)
        return LLONG_MAX;
    if (r <= -9.0e18)
        return LLONG_MIN;
    return qint64(r);
}

constexpr int ScrollBarWidth = 10;
// Largest offset of the rows when dragged past an end. At a fifth of the pointer's movement it is
// reached after 400 units.
constexpr int MaxBounce = 80;

} // namespace

TODFList::TODFList(QWidget* parent)
    : TControl(parent)
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
{
    SetCanFocus(true);
    // Rows are drawn at the screen's own pixel density, so painting them is a plain copy.
    FDibCanvas->SetScaleFactor(GlobalScreenScale());
    FFont = FDibCanvas->Font();
    FScroll = new QScrollBar(Qt::Vertical, this);
    FScroll->setFocusPolicy(Qt::NoFocus);
    // Set before the signal is connected, so the bar cannot call back into a list that is still
    // being built.
    FScroll->setRange(0, 0);
    QObject::connect(FScroll, &QScrollBar::valueChanged, this, [this](int value) { ScrollBarMoved(value); });
    FSwipeTimer.SetEnabled(false);
    FSwipeTimer.SetInterval(2);
    FSwipeTimer.OnTimer = [this] { SwipeTick(); };
    const QSizeF size = GetDefaultSize();
    // Comes last because Resize lays out FScroll and fills the pool, which need the members set
    // above.
    SetBounds(0, 0, float(size.width()), float(size.height()));
}

// Left to itself the connection would end only in the QObject destructor, after this class's
// members are gone.
TODFList::~TODFList() { QObject::disconnect(FODFGone); }

// The one way to the table: null unless one is set, active and in state 0. Callers ask again each
// time, because the table can close between two calls.
TODFFile* TODFList::ActiveTable() const
{
    if (!FODF || !FODF->Active())
        return nullptr;
    TODFFile* table = FODF->ODF();
    return table && table->State() == 0 ? table : nullptr;
}

int TODFList::HeightUnits() const { return RoundHalfEven(Height()); }

// Whole rows only: height 75 and row height 20 give 3. RowHeight() must be above 0 here and in the
// other divisions by it.
int TODFList::VisibleRows() const { return HeightUnits() / RowHeight(); }

const TODFListItem* TODFList::ViewItem(int i) const
{
    // The index is a slot of the pool, counted from 0, not a row number.
    return i >= 0 && i < ViewItemCount() ? FViewItems[std::size_t(i)].get() : nullptr;
}

QWidget* TODFList::CustomViewItem(int i) const
{
    return i >= 0 && i < CustomViewItemCount() ? FCustomViewItems[std::size_t(i)].data() : nullptr;
}

TStructItem* TODFList::TheField() const
{
    TODFFile* table = ActiveTable();
    // Looked up by name at each call, so no pointer into a table outlives that table.
    return table && !FResolvedField.isEmpty() ? table->GetStructOfName(FResolvedField) : nullptr;
}

// ---- Properties ----

void TODFList::SetODF(TODFObj* Value)
{
    if (Value == FODF)
        return;
    // The old table's end must no longer reach this list, or it would clear the new table.
    QObject::disconnect(FODFGone);
    FODF = Value;
    if (Value)
        FODFGone = QObject::connect(Value, &QObject::destroyed, this, [this] { TableGone(); });
    Refresh();
}

void TODFList::TableGone()
{
    // When destroyed is emitted, the table's own part of the object is already gone, so the
    // pointer is only dropped and nothing is asked of it.
    FODF = nullptr;
    FResolvedField.clear();
    Repaint();
}

void TODFList::SetFieldname(const QString& Value)
{
    if (Value == FFieldname)
        return;
    FFieldname = Value;
    Refresh();
}

void TODFList::SetItemHeight(int Value)
{
    // Zero or less is stored as 0 and leaves FItemHeight as it is; a positive value replaces both.
    Value = std::max(Value, 0);
    if (Value == FDefItemHeight)
        return;
    FDefItemHeight = Value;
    if (Value > 0)
        FItemHeight = Value;
    RebuildPool();
    SetScrollRange();
    RefreshContent();
}

void TODFList::SetTextColor(std::uint32_t Value)
{
    if (Value == FTextColor)
        return;
    FTextColor = Value;
    RefreshContent();
}

void TODFList::SetSpace(int Value)
{
    if (Value == FSpace)
        return;
    FSpace = Value;
    RefreshContent();
}

void TODFList::SetUseDibFont(bool Value)
{
    FUseDibFont = Value;
    FDibCanvas->SetUseDibFont(Value);
    RebuildPool();
    RefreshContent();
}

void TODFList::SetFont(const QFont& Value)
{
    FFont = Value;
    ApplyFont();
}

void TODFList::ApplyFont()
{
    FDibCanvas->SetFont(FFont);
    RebuildPool();
    RefreshContent();
}

void TODFList::SetIcons(TDEXImage* Value)
{
    FIcons = Value;
    RebuildPool();
    RefreshContent();
}

void TODFList::SetTrailIcons(TDEXImage* Value)
{
    FTrailIcons = Value;
    RebuildPool();
    RefreshContent();
}

void TODFList::SetCustomized(bool Value)
{
    if (Value == FCustomized)
        return;
    FCustomized = Value;
    // The list's own row views are freed at once. Switching back does not build them here.
    if (Value)
        FViewItems.clear();
}

// ---- Refresh and scrolling ----

void TODFList::Refresh()
{
    // A running animation works with the old offset and row count, so it ends before they change.
    StopSwipeAndBounce();
    // The font's change handler, without its drawing: the pool is built again below.
    FDibCanvas->SetFont(FFont);
    if (TODFFile* table = ActiveTable()) {
        // Row numbers are int while the table counts in unsigned 32 bits, so the count is cut to
        // fit.
        FMax = int(std::min<std::uint32_t>(table->Reccount(), INT_MAX));
        const QString name = FFieldname.trimmed();
        // A name the table does not know resolves to empty, and TheField then returns null.
        FResolvedField = !name.isEmpty() && table->GetStructOfName(name) ? name : QString();
        RebuildPool();
        SetScrollRange();
        // A table that shrank leaves no offset beyond its last row.
        ScrollToOrigin(FOrigin);
        // An empty table leaves the current row at 1, not 0.
        FCurrentIndex = std::clamp(FCurrentIndex, 1, std::max(FMax, 1));
        const int visible = VisibleRows();
        // Brings the current row back into view: at the top if it lies above, near the middle if
        // it lies below. With 10 visible rows and current row 50, the top becomes 45.
        if (FCurrentIndex < FTopIndex)
            SetTopIndex(FCurrentIndex);
        else if (FCurrentIndex >= FTopIndex + visible)
            SetTopIndex(FCurrentIndex - visible / 2);
    } else {
        FMax = 0;
        FResolvedField.clear();
        RebuildPool();
        SetScrollRange();
        // With FMax at 0 the highest offset is 0, so this returns the list to its start.
        ScrollToOrigin(FOrigin);
    }
    RefreshContent();
}

void TODFList::SetScrollRange()
{
    // Changing the range can change the bar's value and emit valueChanged; the flag keeps that
    // from scrolling the list.
    FDisableScrollbarEvent = true;
    // The upper end is the last useful top row: 100 rows with 10 visible give 91, which shows 91
    // to 100. When the result is negative Qt keeps 0 as the only value. SetTopIndex turns the
    // bar's 0 into row 1.
    FScroll->setRange(0, FMax - VisibleRows() + 1);
    FScroll->setPageStep(std::max(VisibleRows(), 1));
    FScroll->setValue(FTopIndex);
    FDisableScrollbarEvent = false;
}

void TODFList::ShowTopOnScrollBar()
{
    FDisableScrollbarEvent = true;
    FScroll->setValue(FTopIndex);
    FDisableScrollbarEvent = false;
}

void TODFList::ScrollBarMoved(int value)
{
    if (FDisableScrollbarEvent || FMax <= 0)
        return;
    SetTopIndex(value);
}

// Moves the list to an offset in units. Quiet leaves OnTopChanged to the caller, while
// OnOriginChanged is raised for each real move.
void TODFList::ScrollToOrigin(qint64 AOrigin, TTopNotice ANotice)
{
    const qint64 rh = RowHeight();
    // The offset at which the last row touches the bottom: 100 rows of 20 in a height of 205 give
    // 1795. Computed in 64 bits, since many rows times their height can exceed an int.
    qint64 highest = qint64(FMax) * rh - HeightUnits();
    if (highest < 1)
        highest = 0;
    AOrigin = std::clamp<qint64>(AOrigin, 0, highest);
    if (AOrigin == FOrigin)
        return;
    const int oldTop = FTopIndex;
    FOrigin = AOrigin;
    // Offset 1795 with rows of 20 gives top row 90, of which the first 15 units are hidden.
    FTopIndex = int(FOrigin / rh) + 1;
    // The pool must be shifted before RefreshContent, so that rows still in view are found in
    // their new slots.
    RotatePool(FTopIndex - oldTop);
    RefreshContent();
    ShowTopOnScrollBar();
    if (ANotice == TTopNotice::Raise && FTopIndex != oldTop && OnTopChanged)
        OnTopChanged(this);
    if (OnOriginChanged)
        OnOriginChanged(this);
}

// Rows already drawn move with the top, so a scroll by k rows draws only k new ones.
void TODFList::RotatePool(int delta)
{
    const auto rotate = [delta](auto& list) {
        const int n = int(list.size());
        // A move by the whole pool or more leaves no drawn row to reuse.
        if (delta == 0 || std::abs(delta) >= n)
            return;
        // With rows 1 to 5 in the pool, a delta of 2 gives 3, 4, 5, 1, 2: the first three are kept
        // and the last two slots are drawn anew.
        if (delta > 0)
            std::rotate(list.begin(), list.begin() + delta, list.end());
        else
            std::rotate(list.begin(), list.end() + delta, list.end());
    };
    // The three lists turn together, because the same slot in each belongs to the same row.
    rotate(FViewItems);
    rotate(FCustomViewItems);
    rotate(FCustomShown);
}

void TODFList::SetTopIndex(int Value)
{
    const qint64 rh = RowHeight();
    // The writer raises OnTopChanged itself, once, so the scroll below stays quiet about it.
    if (qint64(FMax) * rh > HeightUnits()) {
        // The last row stays at the bottom rather than scrolling up to the top, so callers may
        // pass rows beyond either end.
        Value = std::clamp(Value, 1, std::max(FMax - VisibleRows() + 1, 1));
        // A row that is already on top keeps its partly scrolled offset.
        if (Value == FTopIndex)
            return;
        ScrollToOrigin(qint64(Value - 1) * rh, TTopNotice::Quiet);
    } else {
        ScrollToOrigin(0, TTopNotice::Quiet);
    }
    if (OnTopChanged)
        OnTopChanged(this);
}

// ---- Selection ----

bool TODFList::IsSelected(int p) const
{
    // A range counts only when it spans at least two rows; a single row is covered by the current
    // index.
    const bool rangeMode = FMultiSelect && 0 < FSelStart && FSelStart < FSelEnd;
    return p == FCurrentIndex || (rangeMode && p >= FSelStart && p <= FSelEnd);
}

// Rows 3 to 7 give 5. Without a range the result is 0, even though there is a current row.
int TODFList::SelCount() const { return FMultiSelect && FSelStart > 0 ? FSelEnd - FSelStart + 1 : 0; }

void TODFList::SelectRow(int APos, bool ARangeKey)
{
    if (FMax <= 0)
        return;
    // Lets callers pass rows beyond the ends, as the page keys and RowAt can.
    APos = std::clamp(APos, 1, FMax);
    if (!FMultiSelect) {
        if (APos == FCurrentIndex)
            return;
        FCurrentIndex = APos;
        RefreshContent();
        if (OnPosChange)
            OnPosChange(this, FCurrentIndex);
        return;
    }
    if (ARangeKey) {
        if (FSelStart > 0) {
            if (APos < FCurrentIndex)
                FSelStart = APos;
            else
                FSelEnd = APos;
            // IsSelected and SelCount rely on the start not being after the end.
            if (FSelStart > FSelEnd)
                std::swap(FSelStart, FSelEnd);
        } else {
            // The first range runs between the current row and the new one, in either direction:
            // from 5 to 8, or from 8 to 5, it is 5 to 8.
            FSelStart = std::min(FCurrentIndex, APos);
            FSelEnd = std::max(FCurrentIndex, APos);
        }
        FCurrentIndex = APos;
        if (OnPosChange)
            OnPosChange(this, FCurrentIndex);
        RefreshContent();
        return;
    }
    // A plain pick drops the range. That needs a redraw even on the current row, so only a pick
    // without a range may return early.
    if (FSelStart > 0 || FSelEnd > 0) {
        FSelStart = 0;
        FSelEnd = 0;
    } else if (APos == FCurrentIndex) {
        return;
    }
    FCurrentIndex = APos;
    RefreshContent();
    if (OnPosChange)
        OnPosChange(this, FCurrentIndex);
}

void TODFList::SelectRange(int AFrom, int ATo)
{
    if (!FMultiSelect || FMax <= 0)
        return;
    AFrom = std::clamp(AFrom, 1, FMax);
    ATo = std::clamp(ATo, 1, FMax);
    FSelStart = AFrom;
    // A reversed pair is not swapped but shrinks to its first row: 7 and 3 select only row 7.
    FSelEnd = ATo < AFrom ? AFrom : ATo;
    FCurrentIndex = FSelEnd;
    RefreshContent();
    if (OnPosChange)
        OnPosChange(this, FCurrentIndex);
}

void TODFList::SetSelIndex(int Value)
{
    if (FMax <= 0)
        return;
    SelectRow(Value, false);
    BringCurrentIntoView();
}

void TODFList::BringCurrentIntoView()
{
    const int visible = VisibleRows();
    if (hasFocus()) {
        // With the focus the list moves only if the row is out of view; the row cut by the bottom
        // edge still counts as visible.
        if (FCurrentIndex >= FTopIndex && FCurrentIndex <= FTopIndex + visible)
            return;
        SetTopIndex(FCurrentIndex - visible / 2);
    } else {
        // Without the focus the row is placed third from the top where possible: row 10 puts 8 on
        // top.
        SetTopIndex(FCurrentIndex >= 3 ? FCurrentIndex - 2 : 1);
    }
}

QRectF TODFList::ItemRect(int idx) const
{
    const qint64 rh = RowHeight();
    // Measured from the top of the box: row 5 at height 20 and offset 70 starts at 10. Rows above
    // the view get a negative y.
    return QRectF(0, double(qint64(idx - 1) * rh - FOrigin), Width(), double(rh));
}

int TODFList::RowAt(float y) const
{
    // Adds the hidden part of the top row. At offset 70 with rows of 20 the top row is 4 with 10
    // units hidden, so y 15 gives 25 / 20 = 1 and row 5. Below the last row the result exceeds
    // FMax, and SelectRow cuts it.
    return FTopIndex + RoundHalfEven(double(y) + double(FOrigin % RowHeight())) / RowHeight();
}

// ---- Keys, pointer and wheel ----

void TODFList::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    if (FMax <= 0) {
        TControl::KeyDown(key, keyChar, shift);
        return;
    }
    const bool range = shift.testFlag(TShiftFlag::Shift);
    const int visible = VisibleRows();
    switch (key) {
    case Qt::Key_Home:
        SetTopIndex(1);
        SelectRow(1, range);
        break;
    case Qt::Key_End:
        SetTopIndex(FMax);
        SelectRow(FMax, range);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // If the view was scrolled away from the current row it returns there first, so the key
        // moves from a row that can be seen.
        if (FCurrentIndex < FTopIndex || FCurrentIndex > FTopIndex + visible)
            SetTopIndex(FCurrentIndex);
        if (key == Qt::Key_Up) {
            if (FCurrentIndex >= 2) {
                SelectRow(FCurrentIndex - 1, range);
                if (FCurrentIndex < FTopIndex)
                    SetTopIndex(FTopIndex - 1);
            }
        } else if (key == Qt::Key_Down) {
            if (FCurrentIndex < FMax) {
                SelectRow(FCurrentIndex + 1, range);
                // Scrolls one row as soon as the new row is not wholly inside the box.
                if (ItemRect(FCurrentIndex).bottom() > HeightUnits())
                    SetTopIndex(FTopIndex + 1);
            }
        } else if (key == Qt::Key_PageUp) {
            SelectRow(FCurrentIndex - visible, range);
            SetTopIndex(FTopIndex - visible);
        } else {
            SelectRow(FCurrentIndex + visible, range);
            if (FMax >= visible)
                SetTopIndex(FTopIndex + visible);
        }
        break;
    default:
        TControl::KeyDown(key, keyChar, shift);
        return;
    }
    // Marks the key as used.
    key = 0;
    keyChar = QChar();
}

void TODFList::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    StopSwipeAndBounce();
    // Kept until the release, so that MouseClick and MouseUp ignore the second press of a double
    // click.
    FDoublePress = shift.testFlag(TShiftFlag::Double);
    if (FDoublePress || FMax <= 0 || !ActiveTable())
        return;
    FOldMousePos = QPointF(x, y);
    GlobalGestureRecognizer().MouseDown(x, y);
    FLeftDowned = true;
    // Follows the pointer without limits while FOrigin stops at the ends; their difference is how
    // far the rows are pulled past an end.
    FBouncingOrg.setY(double(FOrigin));
}

void TODFList::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    if (FSwiping || FBouncing)
        return;
    GlobalGestureRecognizer().MouseMove(x, y);
    if (FLeftDowned) {
        const double dy = FOldMousePos.y() - double(y);
        ScrollToOrigin(RoundHalfEven64(double(FOrigin) + dy));
        FBouncingOrg.ry() += dy;
        // Past either end the rows follow the pointer at a fifth of its movement.
        const int bounce
            = std::clamp(RoundHalfEven((double(FOrigin) - FBouncingOrg.y()) / 5), -MaxBounce, MaxBounce);
        if (bounce != FBouncingPos.y()) {
            FBouncingPos.setY(bounce);
            Repaint();
        }
    }
    FOldMousePos = QPointF(x, y);
}

void TODFList::MouseClick(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    // The click is decided here, not by the framework's handler: a tap selects the row first.
    if (button != Qt::LeftButton || !IsPressed() || FDoublePress || !PointInObject(QPointF(x, y)))
        return;
    TGestureRecognizer& gestures = GlobalGestureRecognizer();
    // The recognizer decides about a tap on release, so it must hear of the release before
    // JustTapped is read.
    gestures.MouseUp(x, y);
    if (gestures.JustTapped()) {
        SelectRow(RowAt(y), shift.testFlag(TShiftFlag::Shift));
        Click();
    }
    // The press ends here, and with it the animations that follow it.
    EndPress();
    StartTriggerAnimation(QStringLiteral("Pressed"));
}

void TODFList::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseUp(button, shift, x, y);
    TGestureRecognizer& gestures = GlobalGestureRecognizer();
    // After MouseClick this second release leaves the tap undecided but keeps the swipe it saw.
    gestures.MouseUp(x, y);
    if (FDoublePress) {
        FDoublePress = false;
        return;
    }
    const bool dragging = FLeftDowned;
    FLeftDowned = false;
    if (!dragging)
        return;
    if (FBouncingPos.y() != 0)
        StartBounce();
    if (gestures.JustTapped())
        SelectRow(RowAt(y), shift.testFlag(TShiftFlag::Shift));
    else if (gestures.SwipedY())
        StartSwipe(gestures.VelocityY());
}

void TODFList::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    TControl::MouseWheel(shift, wheelDelta, handled);
    // One row for each event, whatever its size. It counts as handled even at the ends of the
    // list.
    SetTopIndex(wheelDelta <= 0 ? FTopIndex + 1 : FTopIndex - 1);
    handled = true;
}

// ---- Kinetic swipe and bounce ----

void TODFList::StartSwipe(double velocityY)
{
    // A pointer moving up has a negative velocity and must increase the offset.
    FSwipeDirection = velocityY < 0 ? 1 : -1;
    // The movement of the first tick; SwipeTick takes 0.2 off each time. A velocity of 1000 starts
    // at 10 units and runs for about 50 ticks, some 255 units in all.
    FSwipeDistance = std::abs(velocityY) / 100;
    FSwiping = true;
    FSwipeTimer.SetEnabled(true);
}

void TODFList::StartBounce()
{
    const int y = FBouncingPos.y();
    // A fixed step toward 0, a fifth of the offset: 40 moves by -8 and is back after five ticks,
    // -40 moves by 8.
    FBouncingDirection = y < 1 ? float(std::abs(y)) / 5 : float(-y) / 5;
    FBouncing = true;
    FSwipeTimer.SetEnabled(true);
}

void TODFList::StopSwipeAndBounce()
{
    FSwiping = false;
    FSwipeTimer.SetEnabled(false);
    // The offset can be set without a running bounce, while a drag still holds the rows past an
    // end.
    if (FBouncing || FBouncingPos.y() != 0) {
        FBouncing = false;
        FBouncingPos.setY(0);
        Repaint();
    }
}

void TODFList::SwipeTick()
{
    if (FSwiping) {
        // At an end ScrollToOrigin changes nothing more, and the swipe simply runs out.
        ScrollToOrigin(FOrigin + RoundHalfEven64(FSwipeDistance * FSwipeDirection));
        FSwipeDistance -= 0.2;
        if (FSwipeDistance <= 0)
            FSwiping = false;
    }
    if (FBouncing) {
        const int from = FBouncingPos.y();
        int next = RoundHalfEven(double(from) + double(FBouncingDirection));
        // A step below half a unit rounds back to where it was: move one unit at least, or an
        // offset of 1 or 2 would never come back.
        if (next == from)
            next = from > 0 ? from - 1 : from + 1;
        // A step that reaches or crosses 0 lands exactly on it, so the rows do not swing to the
        // other side.
        if (from == 0 || (from > 0 && next <= 0) || (from < 0 && next >= 0)) {
            FBouncingPos.setY(0);
            FBouncing = false;
        } else {
            FBouncingPos.setY(next);
        }
        Repaint();
    }
    // Swipe and bounce can overlap, so the shared timer stops only when both are over.
    if (!FSwiping && !FBouncing)
        FSwipeTimer.SetEnabled(false);
}

// ---- Size and visibility ----

void TODFList::Resize()
{
    TControl::Resize();
    FScroll->setGeometry(width() - ScrollBarWidth, 0, ScrollBarWidth, height());
    // The pool and the range both depend on the height, so they are renewed before the rows are
    // drawn.
    RebuildPool();
    SetScrollRange();
    RefreshContent();
}

void TODFList::showEvent(QShowEvent* event)
{
    TControl::showEvent(event);
    // Spontaneous events come from the window system, as when a window is restored. hideEvent
    // keeps the bitmaps in that case, so there is nothing to draw again.
    if (!event->spontaneous())
        RefreshContent();
}

void TODFList::hideEvent(QHideEvent* event)
{
    TControl::hideEvent(event);
    if (event->spontaneous() || FCustomized)
        return;
    // Hidden lists hold no row bitmaps.
    for (auto& item : FViewItems)
        item->Clear();
}
