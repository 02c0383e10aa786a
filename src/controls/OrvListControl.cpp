/*
 * Ties a list model to its control: presses, taps, keys and the wheel become selections and moves
 * of the model's origin, and the model's scrolling comes back to the scroll bar. A move of the bar
 * reaches the model through ScrollTo, and a move of the model returns through OriginChanged, which
 * places the bar. The axis follows the layout: x when the model's column width is above zero, y
 * otherwise. The model paints the rows; the control gives it the bounce offset and has it trim its
 * row pictures when a press or a swipe ends.
 */
#include "controls/OrvListControl.h"

#include "controls/WheelStep.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <QScrollBar>

namespace {

TExerciseControl::TCreateModel ListModelFactory()
{
    return [](TExerciseControl* control, const QRectF& local) -> std::unique_ptr<TExerciseModel> {
        auto model = std::make_unique<TOrvListModel>(local);
        model->SetParent(control);
        return model;
    };
}

} // namespace

TOrvListControl::TOrvListControl(QWidget* AOwner)
    : TOrvListControl(AOwner, ListModelFactory())
{
}

// The factory must make a TOrvListModel or a descendant of it, since ListModel() casts the base's
// model without a check.
TOrvListControl::TOrvListControl(QWidget* AOwner, const TCreateModel& ACreateModel)
    : TExerciseControl(AOwner, ACreateModel)
{
    const QSizeF size = GetDefaultSize();
    SetBounds(0, 0, float(size.width()), float(size.height()));
}

QRectF TOrvListControl::GetItemRect(int Index) const
{
    const QRectF r = ListModel()->GetItemRect(Index);
    // A null rectangle goes back unmoved, so a row without a place does not take the bounce offset
    // for a position.
    return r.isNull() ? r : r.translated(BouncingPos());
}

void TOrvListControl::SetColumnWidth(int Value)
{
    ListModel()->SetColumnWidth(Value);
    // The width the model holds after the call decides the layout, not the value passed in.
    if (ListModel()->ColumnWidth() <= 0) {
        SetScrollbarOrientation(Qt::Vertical);
        SetVerticalScroll(true);
    } else {
        SetScrollbarOrientation(Qt::Horizontal);
        SetVerticalScroll(false);
    }
    // The bar shows the range of the axis it now lies along.
    ListModel()->UpdateScrollbar();
}

void TOrvListControl::SetHideScrollbars(bool Value)
{
    // The flag is stored first because UpdateScrollbar hides the bar again for as long as it is
    // set.
    FHideScrollbars = Value;
    if (Value)
        Scrollbar()->hide();
    else
        ListModel()->UpdateScrollbar();
}

void TOrvListControl::SetStringItems(const QStringList& Value)
{
    FStringList = Value;
    TOrvListModel& m = *ListModel();
    // With updating off, UpdateControl returns at once, so a thousand lines cost one layout and
    // not a thousand.
    m.SetEnableUpdate(false);
    m.Clear();
    for (const QString& line : FStringList)
        m.AddItem(line, true);
    m.SetEnableUpdate(true);
    // The text lives in the rows only.
    FStringList.clear();
}

void TOrvListControl::SetOnChanged(TNotifyEvent Value) { ListModel()->OnChanged = std::move(Value); }

void TOrvListControl::SetOnDrawItem(TOrvListDrawItem Value) { ListModel()->OnDrawItem = std::move(Value); }

void TOrvListControl::SetOnDrawNumber(TOrvListDrawNumber Value) { ListModel()->OnDrawNumber = std::move(Value); }

void TOrvListControl::SetOnMeasureItem(TOrvMeasureItem Value) { ListModel()->OnMeasureItem = std::move(Value); }

void TOrvListControl::SetOnColumnChanged(TNotifyEvent Value) { ListModel()->OnColumnChanged = std::move(Value); }

// Overrides ---------------------------------------------------------------------------------------

void TOrvListControl::UpdateScrollbar(QObject* Sender, int AMax, int APos, bool AVisible)
{
    TExerciseControl::UpdateScrollbar(Sender, AMax, APos, AVisible);
    // Hiding comes after the base call, which is given AVisible and could otherwise have the last
    // word.
    if (FHideScrollbars)
        Scrollbar()->hide();
}

void TOrvListControl::OriginChanged(QObject* /*Sender*/)
{
    const QPointF origin = Origin();
    // The bar is moved before the event, so a handler finds it already in its new place.
    MoveScrollbarTo(RoundHalfEven(ListModel()->ColumnWidth() > 0 ? origin.x() : origin.y()));
    if (OnOriginChanged)
        OnOriginChanged(this);
}

void TOrvListControl::DoMouseClicked(TShiftState Shift, float X, float Y)
{
    ListModel()->DoTapped(Shift, X, Y);
    // Only a click that lands on a row is reported, and not while a double click is under way.
    if (ListModel()->GetItemAt(float(RoundHalfEven(X)), float(RoundHalfEven(Y))) >= 0 && !DoubleClicking()
        && OnMouseClicked)
        OnMouseClicked(this, X, Y, Shift);
}

void TOrvListControl::LongPressed(float X, float Y) { SetItemIndex(ListModel()->GetItemAt(X, Y)); }

void TOrvListControl::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TExerciseControl::MouseDown(button, shift, x, y);
    // A right press leaves the current row as it was.
    if (MouseDownSelected && button != Qt::RightButton)
        SetItemIndex(ListModel()->GetItemAt(float(RoundHalfEven(x)), float(RoundHalfEven(y))));
}

void TOrvListControl::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    // The pictures gathered while the button was held are trimmed at its release; LeftDown() is
    // read before the base handles that release.
    if (LeftDown() && ListModel()->NeedCheckCache())
        ListModel()->TrimCaches();
    TExerciseControl::MouseUp(button, shift, x, y);
}

void TOrvListControl::MouseWheel(TShiftState /*shift*/, int wheelDelta, bool& handled)
{
    // A line of the list's text; along the columns when the rows are laid in columns.
    const int delta = WheelScrollDelta(wheelDelta, ListModel()->DibCanvas()->TextHeight());
    // At either end of the list the origin stays put, so the wheel event is left unhandled.
    handled = delta != 0 && ListModel()->ChangeOrigin(delta);
}

void TOrvListControl::ScrollTo(int Value)
{
    // Both bar handlers end here, so the layout picks the axis, whichever bar reported the move.
    if (ListModel()->ColumnWidth() > 0)
        ListModel()->SetOrgX(float(Value));
    else
        ListModel()->SetOrgY(float(Value));
}

void TOrvListControl::HorzScrollChanged(QObject* /*Sender*/, int Value) { ScrollTo(Value); }

void TOrvListControl::VertScrollChanged(QObject* /*Sender*/, int Value) { ScrollTo(Value); }

void TOrvListControl::StopSwiping()
{
    TExerciseControl::StopSwiping();
    if (ListModel()->NeedCheckCache())
        ListModel()->TrimCaches();
}

void TOrvListControl::PaintModelPicture(QPainter& painter)
{
    const QPoint bounce = BouncingPos();
    ListModel()->PaintContent(painter, QPointF(bounce.x(), bounce.y()), 1.0f, 1.0f);
}

QRectF TOrvListControl::FocusRingRect() const
{
    const QRectF row = ItemIndex() >= 0 ? GetItemRect(ItemIndex()).intersected(LocalRect()) : QRectF();
    // With less than 8 of the row's height in view the ring goes round the whole list: a row of 30
    // with 5 showing, or one scrolled away, gets no ring of its own.
    return row.height() >= 8 ? row : LocalRect();
}

// The rows are painted from their own pictures; the model's surface shows nothing, so there is
// nothing to clear or draw on it.
void TOrvListControl::RefreshContent()
{
    if (!Model() || IsUpdating())
        return;
    ListModel()->Validating = false;
    update();
}

void TOrvListControl::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    // With Shift or Ctrl held the list does nothing itself and the key goes to the base unchanged;
    // Alt is not looked at.
    const bool plain = !shift.testFlag(TShiftFlag::Shift) && !shift.testFlag(TShiftFlag::Ctrl);
    if (plain) {
        TOrvListModel& m = *ListModel();
        const int page = RoundHalfEven(Height());
        bool consumed = true;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Click();
            break;
        case Qt::Key_PageUp:
            m.ChangeOrigin(-page);
            break;
        case Qt::Key_PageDown:
            m.ChangeOrigin(page);
            break;
        case Qt::Key_End:
            m.MoveEndItem();
            break;
        case Qt::Key_Home:
            m.MoveHomeItem();
            break;
        case Qt::Key_Up:
            m.MoveUpItem();
            break;
        case Qt::Key_Down:
            m.MoveDownItem();
            break;
        default:
            // The search leaves the key unconsumed, so the base still receives the letter.
            consumed = false;
            // A typed letter scrolls to the first row that begins with it; nothing is selected.
            if (keyChar.unicode() > u' ')
                m.ScrollSeekNear(QString(keyChar));
            break;
        }
        if (consumed) {
            // Both are references: the base, and the caller after it, see an emptied key and do
            // not act on it a second time.
            key = 0;
            keyChar = QChar();
        }
    }
    TExerciseControl::KeyDown(key, keyChar, shift);
}
