/*
 * Runs the list-ordering exercise: it reads the rows with their right positions, shuffles them,
 * lets the learner move them by taps and marks the result. A row's Data holds its right position
 * from 1, while its index is where it stands now; marking, hints and the full answer all compare
 * the two. The model knows nothing of the drag picture's widget: it draws the image and passes it
 * through OnCreateDragger, and the control shows or hides it. Moves made in bulk go through
 * MoveQuietly and are followed by a single layout request.
 */
#include "exercises/ExerciseArranger.h"

#include "controls/GeneralResources.h"
#include "exercises/ExerciseKinds.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace exercises {

void ShowDragPicture(QPointer<TSelectionControl>& dragger, TControl& control, float dx, float dy, const QImage& bm,
    float indent)
{
    // The picture lives in the parent so that it can reach beyond the control; its coordinates are
    // therefore the parent's, and origin converts from the control's. A control without a parent
    // hosts it itself, with a zero origin.
    QWidget* host = control.parentWidget() ? control.parentWidget() : &control;
    const QPointF origin = host == &control ? QPointF() : control.Position();
    if (!dragger) {
        dragger = new TSelectionControl(host);
        dragger->SetCanResize(false);
        dragger->SetParentBounds(false);
        dragger->SetConstraint(TSelectionControl::TSelectionConstrain::Horizontal);
    }
    TSelectionControl* picture = dragger;
    QPointer<TControl> owner(&control);
    // Set again on every call, so the limits follow the control's current place and indent. The
    // picture can outlive the control inside the parent, which is why the handler holds a guarded
    // pointer and checks it.
    picture->OnTrack = [picture, owner, indent, origin](TControl*) {
        if (!owner)
            return;
        const double left = origin.x() + indent;
        // std::clamp needs its lower limit not to exceed the upper, so a narrow control collapses
        // the range to left. Origin 10, indent 30 and width 500 allow 40 to 410.
        const double right = std::max(left, origin.x() + owner->Width() - 100);
        const QPointF p = picture->Position();
        const double x = std::clamp(p.x(), left, right);
        if (x != p.x())
            picture->SetPosition(QPointF(x, p.y()));
    };
    picture->SetBitmap(bm);
    picture->SetPosition(origin + QPointF(dx, dy));
    picture->raise();
    picture->show();
}

} // namespace exercises

TExerciseArrangerModel::TExerciseArrangerModel(const QRectF& ARegion)
    : TOrvListModel(ARegion)
{
}

void TExerciseArrangerModel::SetTextColors(TColor Normal, TColor Answer, TColor Wrong)
{
    FNormalColor = Normal;
    FAnswerColor = Answer;
    FWrongColor = Wrong;
}

void TExerciseArrangerModel::SetDataBuffer(const QString& AText)
{
    // Trailing blanks and line breaks are dropped first; text made only of them leaves the list
    // untouched.
    qsizetype end = AText.size();
    while (end > 0 && (AText[end - 1] == u' ' || AText[end - 1] == u'\r' || AText[end - 1] == u'\n'))
        --end;
    const QStringView text = QStringView(AText).left(end);
    if (text.isEmpty())
        return;
    // While updating is off, Shuffle skips its own UpdateControl.
    SetEnableUpdated(false);
    const qsizetype slash = text.indexOf(u'\\');
    const int first = Count();
    for (const QString& line : exercises::SplitLines(slash < 0 ? text : text.left(slash)))
        if (!line.isEmpty())
            AddItem(line, false);
    const int rows = Count() - first;
    // The order list may start on the backslash's line or on the next one, so one line break after
    // it is skipped.
    QStringView order = slash < 0 ? QStringView() : text.mid(slash + 1);
    if (order.startsWith(u"\r\n"))
        order = order.mid(2);
    else if (order.startsWith(u'\n') || order.startsWith(u'\r'))
        order = order.mid(1);
    if (order.isEmpty()) {
        for (int k = 0; k < rows; ++k)
            GetListItem(first + k)->Data = k + 1;
    } else {
        int k = 0;
        for (const QString& line : exercises::SplitLines(order)) {
            // For rows a, b, c the list "3,1,2" puts a third, b first and c second. Empty entries
            // are dropped and don't use up a row.
            for (const QString& entry : line.split(u',', Qt::SkipEmptyParts)) {
                const int position = exercises::ToIntOrZero(entry);
                if (k < rows && position >= 1 && position <= rows)
                    GetListItem(first + k)->Data = position;
                // Counted for a rejected entry too, so that the entries after it still meet their
                // own rows.
                ++k;
            }
        }
    }
    if (FAutoShuffle)
        Shuffle();
    SetEnableUpdated(true);
}

void TExerciseArrangerModel::MoveQuietly(int from, int to)
{
    // The old value is put back instead of true, because callers such as ReDo may already have
    // updating off.
    const bool updated = FUpdated;
    FUpdated = false;
    MoveItem(from, to);
    FUpdated = updated;
}

void TExerciseArrangerModel::Shuffle()
{
    const int n = Count();
    // A single row has no other index to move to.
    if (n >= 2) {
        for (int i = 0; i < n; ++i) {
            const int j = exercises::RandomOther(i, n);
            MoveQuietly(i, j);
        }
    }
    if (EnableUpdated())
        UpdateControl();
}

QImage TExerciseArrangerModel::CreateItemBitmap(int itemIndex)
{
    TOrvListItem* row = GetListItem(itemIndex);
    if (!row)
        return {};
    const float scale = FDibCanvas->ScaleFactor();
    TDibCanvas dc(TCanvasQuality::HighQuality);
    dc.SetScaleFactor(scale);
    // The canvas is in device pixels: a row 400 by 30 at scale 2 needs 800 by 60.
    dc.SetCanvasSize(RoundHalfEven(Width() * scale), RoundHalfEven(row->Height * scale));
    dc.SetUseDibFont(FUseDibFont);
    dc.SetFont(FFont);
    if (!dc.BeginScene())
        return {};
    dc.Clear();
    QPainter* canvas = dc.Canvas();
    // Makes DrawNumber return at once, so the row's number isn't painted over the arrow. It must
    // be switched off again before any later normal drawing.
    SetSpecialDrawing(true);
    // The arrow in the number strip says the row is on the move.
    QPainterPath arrow;
    arrow.moveTo(0, row->Height / 2.0 * scale);
    arrow.lineTo(25 * scale, 0);
    arrow.lineTo(25 * scale, row->Height * scale);
    arrow.closeSubpath();
    canvas->fillPath(arrow, QColor::fromRgba(RGBToAlphaColor(NumberColor())));
    canvas->save();
    // DrawItem paints at the row's place in the list; shifting by its y brings it to the top of
    // this canvas.
    canvas->translate(0, -row->y * double(scale));
    DrawItem(dc, itemIndex, *row, true);
    canvas->restore();
    SetSpecialDrawing(false);
    dc.EndScene();
    const QImage* bitmap = dc.Bitmap();
    if (!bitmap)
        return {};
    // The canvas is local, so the picture is copied out before it goes. The pixel ratio then lets
    // it show at the row's logical size.
    QImage picture = bitmap->copy();
    picture.setDevicePixelRatio(scale);
    return picture;
}

void TExerciseArrangerModel::Renumbering()
{
    // Numbers follow the current place, not the right one: with FStartAt 1 the top row is 1
    // whatever its Data.
    for (int i = 0; i < Count(); ++i)
        GetListItem(i)->Number = i + FStartAt;
}

void TExerciseArrangerModel::DrawNumber(TDibCanvas& ACanvas, TOrvListItem& item)
{
    // Three cases: nothing while the drag picture is drawn, the usual number when no row is held,
    // and otherwise a red arrow on each row except the selected one.
    if (SpecialDrawing())
        return;
    if (!FArranging) {
        TOrvListModel::DrawNumber(ACanvas, item);
        return;
    }
    if (item.Index == ItemIndex())
        return;
    const TDEXImage* arrow = GeneralResources()->dexRedArrow;
    if (!arrow || arrow->IsEmpty())
        return;
    float w = float(arrow->Width());
    float h = float(arrow->Height());
    // Shrunk in proportion to fit the row: an arrow 30 by 40 in a row 20 high becomes 15 by 20.
    if (h > item.Height) {
        w *= item.Height / h;
        h = float(item.Height);
    }
    QPainter* painter = ACanvas.Canvas();
    if (!painter)
        return;
    const QRectF r(item.x, item.y + (item.Height - h) / 2, w, h);
    arrow->DrawInRect(*painter, ScaleRectF(r, ACanvas.ScaleFactor()), 100, 0, 1, 1);
}

void TExerciseArrangerModel::PickUp(int r)
{
    if (!OnCreateDragger)
        return;
    // Drawn before any state changes, so a missing handler or an empty picture leaves no row half
    // picked up.
    const QImage picture = CreateItemBitmap(r);
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return;
    FCurrentDrag = r;
    OnCreateDragger(this, Width() - Width() / 4, Height() / 2, picture);
    FArranging = true;
    UpdateControl();
}

void TExerciseArrangerModel::EndDrag()
{
    if (OnHideDragger)
        OnHideDragger(this);
    FArranging = false;
    UpdateControl();
}

void TExerciseArrangerModel::DoTapped(TShiftState Shift, float X, float Y)
{
    if (FState != TExerciseState::esDoing) {
        TOrvListModel::DoTapped(Shift, X, Y);
        return;
    }
    const int idx = GetItemAt(float(RoundHalfEven(X)), float(RoundHalfEven(Y)));
    // A row is held, so this tap ends the drag wherever it lands. On another row it moves the held
    // row there; on the same row or outside the rows nothing moves.
    if (FCurrentDrag >= 0) {
        TOrvListModel::DoTapped(Shift, X, Y);
        if (idx >= 0 && idx != FCurrentDrag)
            MoveItem(FCurrentDrag, idx);
        // Cleared before EndDrag, which resets only FArranging and the picture.
        FCurrentDrag = -1;
        EndDrag();
        SetItemIndex(idx);
        return;
    }
    // The first tap selects through the base class; a tap on the row already selected picks it up.
    if (idx >= 0 && idx == ItemIndex()) {
        PickUp(idx);
        return;
    }
    TOrvListModel::DoTapped(Shift, X, Y);
}

// Marking -----------------------------------------------------------------------------------------

float TExerciseArrangerModel::Done()
{
    // After Answer the order is no longer the learner's, so it earns 0 and the state stays.
    if (Count() == 0 || FState == TExerciseState::esAnswered)
        return 0;
    int right = 0;
    for (int i = 0; i < Count(); ++i)
        if (GetListItem(i)->Data - 1 == i)
            ++right;
    FState = TExerciseState::esDone;
    DoRefresh();
    // Each hint costs one right row: 4 of 5 right with 1 hint gives 0.6.
    return float(right - FHintCount) / float(Count());
}

void TExerciseArrangerModel::Answer()
{
    const int n = Count();
    if (n == 0)
        return;
    // Each pass moves every misplaced row to its position. Positions that repeat or are missing can
    // make passes undo each other, so the passes are bounded.
    for (int pass = 0; pass <= n; ++pass) {
        bool moved = false;
        for (int i = 0; i < n; ++i) {
            const int target = GetListItem(i)->Data - 1;
            // Rows whose position lies outside the list are never moved by themselves.
            if (target >= 0 && target < n && target != i) {
                MoveQuietly(i, target);
                moved = true;
            }
        }
        // A pass without a move means each row with a valid position stands on it.
        if (!moved)
            break;
    }
    FState = TExerciseState::esAnswered;
    UpdateControl();
}

void TExerciseArrangerModel::Hint()
{
    if (FHintCount >= FMaxHint)
        return;
    const int i = ItemIndex();
    if (TOrvListItem* row = GetListItem(i)) {
        const int target = row->Data - 1;
        if (target >= 0 && target < Count() && target != i) {
            MoveQuietly(i, target);
            // The selection follows the row to its new place.
            SetItemIndex(target);
        }
        // A selected row that already stands right still uses up a hint; with no row selected none
        // is spent.
        ++FHintCount;
    }
    UpdateControl();
}

void TExerciseArrangerModel::ReDo()
{
    FState = TExerciseState::esDoing;
    const bool updated = EnableUpdated();
    SetEnableUpdated(false);
    Shuffle();
    SetEnableUpdated(updated);
    UpdateControl();
}

// Control -----------------------------------------------------------------------------------------

TExerciseArranger::TExerciseArranger(QWidget* AOwner)
    : TOrvListControl(AOwner, [](TExerciseControl* control, const QRectF& local) -> std::unique_ptr<TExerciseModel> {
        // ArrangerModel casts the model statically, so this factory must go on building exactly
        // this type or one derived from it.
        auto model = std::make_unique<TExerciseArrangerModel>(local);
        model->SetParent(control);
        return model;
    })
{
    ArrangerModel()->OnCreateDragger = [this](QObject*, float dx, float dy, const QImage& Bitmap) {
        exercises::ShowDragPicture(FDragger, *this, dx, dy, Bitmap, float(Indent()));
    };
    ArrangerModel()->OnHideDragger = [this](QObject*) {
        if (FDragger)
            FDragger->hide();
    };
}
