#pragma once
// The arranger exercise: an owner-drawn list whose lines start shuffled. The learner selects a
// line, picks it up with a second tap and drops it on the line whose place it should take; marking
// counts the lines at their right place. A row's Data is its right position, 1-based.
//
// Its content text: the lines one a non-empty line, then optionally "\" and the order list (the
// right position of each line, by "," or line breaks). Without an order list the given order is
// the right one.

#include "controls/OrvListControl.h"
#include "controls/OrvListModel.h"
#include "controls/SelectionControl.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

// Show Bitmap as the drag picture at (dx, dy) from the control's top-left corner.
using TExerArrangerCreateDragger = std::function<void(QObject* Sender, float dx, float dy, const QImage& Bitmap)>;

namespace exercises {

// The drag picture of an arranger hosted by control: made on first use as a child of the
// control's parent, placed at (dx, dy) from the control's top-left corner and kept, while it is
// dragged sideways, between the control's left + indent and its right end - 100.
void ShowDragPicture(QPointer<TSelectionControl>& dragger, TControl& control, float dx, float dy, const QImage& bm,
    float indent);

} // namespace exercises

class TExerciseArrangerModel : public TOrvListModel {
public:
    explicit TExerciseArrangerModel(const QRectF& ARegion);

    // Appends the lines of an arranger text, shuffled with AutoShuffle; lays the list out once.
    void SetDataBuffer(const QString& AText);
    void SetTextColors(TColor Normal, TColor Answer, TColor Wrong);
    // A random order; the rows keep their Data.
    void Shuffle();
    // One row drawn selected, for dragging; null for an index outside the rows.
    QImage CreateItemBitmap(int itemIndex);

    int StartNumber() const { return FStartAt; }
    void SetStartNumber(int Value) { FStartAt = Value; }
    bool AutoShuffle() const { return FAutoShuffle; }
    void SetAutoShuffle(bool Value) { FAutoShuffle = Value; }
    // The row picked up, -1 for none.
    int CurrentDrag() const { return FCurrentDrag; }
    bool Arranging() const { return FArranging; }

    TExerArrangerCreateDragger OnCreateDragger;
    TNotifyEvent OnHideDragger;

    void Hint() override;
    void ReDo() override;
    float Done() override;
    // The rows in their right order; rows whose positions repeat or miss end in a finite number of
    // steps.
    void Answer() override;
    void Renumbering() override;
    void DrawNumber(TDibCanvas& ACanvas, TOrvListItem& item) override;
    void DoTapped(TShiftState Shift, float X, float Y) override;

private:
    void PickUp(int r);
    void EndDrag();
    // Moves rows without a layout per move.
    void MoveQuietly(int from, int to);

    TColor FNormalColor { 0x02945000 };
    TColor FAnswerColor { 0x028000A6 };
    TColor FWrongColor { 0x020000D0 };
    int FStartAt { 1 };
    bool FAutoShuffle { true };
    int FCurrentDrag { -1 };
    bool FArranging { false };
};

class TExerciseArranger : public TOrvListControl {
public:
    explicit TExerciseArranger(QWidget* AOwner = nullptr);

    TExerciseArrangerModel* ArrangerModel() const { return static_cast<TExerciseArrangerModel*>(Model()); }
    void SetDataText(const QString& AText) { ArrangerModel()->SetDataBuffer(AText); }
    void SetTextColors(TColor Normal, TColor Answer, TColor Wrong) { ArrangerModel()->SetTextColors(Normal, Answer, Wrong); }
    void Shuffle() { ArrangerModel()->Shuffle(); }
    bool AutoShuffle() const { return ArrangerModel()->AutoShuffle(); }
    void SetAutoShuffle(bool Value) { ArrangerModel()->SetAutoShuffle(Value); }
    int StartNumber() const { return ArrangerModel()->StartNumber(); }
    void SetStartNumber(int Value) { ArrangerModel()->SetStartNumber(Value); }
    // The drag picture, made on first use; null before.
    TSelectionControl* Dragger() const { return FDragger; }

private:
    QPointer<TSelectionControl> FDragger;
};
