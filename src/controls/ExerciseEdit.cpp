/*
 * Draws, edits and marks the answer widgets of an exercise and routes mouse input to them. A press
 * enters through the list's MouseDown, which closes the open box and remembers the widget hit;
 * MouseUp makes that same widget current and has the host open a box over it. While Control is
 * set, the widgets leave their text to the box, and SetCurrent copies it back before the box goes.
 * Check, DoAnswer and Reset move a widget between statuses, and the status in turn sets colour and
 * read-only flag, so the order of those calls matters.
 */
#include "controls/ExerciseEdit.h"

#include "controls/DEXImage.h"
#include "controls/DibEdit.h"
#include "controls/GeneralResources.h"
#include "controls/MultilineDibEdit.h"
#include "foundation/AnswerNormalizer.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "imaging/WrappedText.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// Clips the surface's painter to a rectangle in model units for the lifetime of the object.
class TSurfaceClip {
public:
    TSurfaceClip(TDibCanvas& canvas, const QRectF& r)
        : FPainter(canvas.Canvas())
    {
        // Without a painter the object does nothing; the destructor tests the same pointer, so
        // save and restore stay paired.
        if (!FPainter)
            return;
        FPainter->save();
        // The origin is added before scaling because it is in model units too. With origin 10,
        // left edge 5 and scale 2 the clip starts at 30. IntersectClip can only narrow a clip that
        // is already set.
        FPainter->setClipRect(
            ScaleRectF(r.translated(canvas.OriginX(), canvas.OriginY()), canvas.ScaleFactor()), Qt::IntersectClip);
    }
    ~TSurfaceClip()
    {
        if (FPainter)
            FPainter->restore();
    }
    // A copy would call restore a second time for a single save.
    TSurfaceClip(const TSurfaceClip&) = delete;
    TSurfaceClip& operator=(const TSurfaceClip&) = delete;

private:
    QPainter* FPainter;
};

// The answer as a number, 0 when it is none.
int AnswerNumber(const QString& answer)
{
    bool ok = false;
    // The whole text must be a number within int's range: " 2 " gives 2, while "2a" and an empty
    // text give 0.
    const int v = answer.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QRectF SurfaceRect(const TDibCanvas& canvas) { return QRectF(0, 0, canvas.Width(), canvas.Height()); }

IDibCanvasControl* TextBoxOf(QWidget* control)
{
    // A null control or any other kind of widget gives null, and the callers then leave the text
    // alone.
    if (dynamic_cast<TCustomDibEdit*>(control) || dynamic_cast<TMultilineDibEdit*>(control))
        return dynamic_cast<IDibCanvasControl*>(control);
    return nullptr;
}

} // namespace

// TExerciseCommonEdit ---------------------------------------------------------------------------

TExerciseCommonEdit::TExerciseCommonEdit(const QRectF& ARegion)
    : Region(ARegion)
{
}

void TExerciseCommonEdit::ContentChanged() { }

void TExerciseCommonEdit::SetStyle(std::uint8_t Value) { FStyle = Value; }

void TExerciseCommonEdit::SetStatus(TExerciseStatus Value)
{
    // Colour follows from the status. exWrong leaves the read-only flag as it was, which is why
    // Check locks the widget itself.
    FStatus = Value;
    switch (Value) {
    case TExerciseStatus::exNormal:
        SetColor(NormalColor);
        SetReadOnly(false);
        break;
    case TExerciseStatus::exAnswered:
        SetColor(AnswerColor);
        SetReadOnly(true);
        break;
    case TExerciseStatus::exWrong:
        SetColor(WrongColor);
        break;
    }
}

void TExerciseCommonEdit::SetAnswer(const QString& Value) { FAnswer = Value; }

void TExerciseCommonEdit::DoSetText(const QString& Value)
{
    // An equal text stops here, so the open box is not written to and ContentChanged does not run.
    if (Value == FCurrentText)
        return;
    FCurrentText = Value;
    // A multi-line box gets it too: taking the text back when the box goes would otherwise undo
    // an answer shown while it was open.
    PushTextToControl();
    ContentChanged();
}

void TExerciseCommonEdit::SetReadOnly(bool Value) { FReadOnly = Value; }

void TExerciseCommonEdit::SetColor(TColor Value)
{
    if (Value == FCurrentColor)
        return;
    FCurrentColor = Value;
    ContentChanged();
}

void TExerciseCommonEdit::DoAnswer()
{
    // Without an answer nothing changes: text, status and mark all stay.
    if (FAnswer.isEmpty())
        return;
    // With "big\large" cut is 3 and "big" is shown; an answer without a separator gives -1 and is
    // shown whole.
    const qsizetype cut = FAnswer.indexOf(u'\\');
    SetText(cut > 0 ? FAnswer.left(cut) : FAnswer);
    FMark = 0;
    SetStatus(TExerciseStatus::exAnswered);
}

bool TExerciseCommonEdit::Check()
{
    bool right = false;
    if (FAnswer.isEmpty() || FCurrentText.isEmpty()) {
        // No answer and no text is right; one of them alone is wrong.
        right = FAnswer.isEmpty() && FCurrentText.isEmpty();
    } else {
        // One matching alternative is enough: for "big\large" either word is right.
        const QStringList alternatives = FAnswer.split(u'\\');
        right = std::any_of(alternatives.begin(), alternatives.end(),
            [this](const QString& alternative) { return SameAnswer(alternative, FCurrentText); });
    }
    SetStatus(right ? TExerciseStatus::exNormal : TExerciseStatus::exWrong);
    // exNormal has just made the widget editable, so the lock has to come last.
    SetReadOnly(true);
    return right;
}

void TExerciseCommonEdit::Reset()
{
    SetStatus(TExerciseStatus::exNormal);
    // This also empties an open text box, through DoSetText. The answer itself is kept, so the
    // widget can be checked again.
    SetText(QString());
    FMark = 1;
}

void TExerciseCommonEdit::DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin)
{
    // An open box shows the text itself. FTextWidth then keeps the value of the last real drawing.
    if (Control || FCurrentText.isEmpty())
        return;
    // Region is in content coordinates; taking off the scroll origin gives surface ones. A top of
    // 500 with origin 480 is drawn at 20.
    QRectF r = Region.translated(-AOrigin);
    if (!r.intersects(SurfaceRect(Canvas)))
        return;
    Canvas.SetTextColor(FCurrentColor);
    if (FUseFormatText) {
        r.adjust(4, 1, -4, -1);
        TSurfaceClip clip(Canvas, r);
        QRectF text = r;
        Canvas.DrawFormatText(text, FCurrentText, dtoLeft);
        // The width recorded is that of the padded rectangle, 192 for a region of 200, so
        // formatted text never counts as wider than its region.
        FTextWidth = float(r.width());
        return;
    }
    float x = float(r.left());
    // For a region from 100 to 200 and a text 40 wide, centred text starts at 130 and trailing
    // text at 160. A text 140 wide starts at 80 when centred, and the clip cuts both ends.
    if (Alignment != TTextAlign::Leading) {
        const float w = Canvas.TextWidth(FCurrentText);
        x = Alignment == TTextAlign::Center ? float(r.left() + (r.width() - w) / 2) : float(r.right()) - w;
    }
    TSurfaceClip clip(Canvas, r);
    FTextWidth = Canvas.TextOut(x, float(r.top()) + 1, FCurrentText);
}

bool TExerciseCommonEdit::HitsRegion(float X, float Y) const
{
    // Right and bottom edges are left out, so two regions that touch never both claim a point.
    return X >= Region.left() && X < Region.right() && Y >= Region.top() && Y < Region.bottom();
}

bool TExerciseCommonEdit::MouseDown(TShiftState /*Shift*/, float X, float Y)
{
    if (FReadOnly && !NeedScrolling())
        return false;
    return HitsRegion(X, Y);
}

bool TExerciseCommonEdit::MouseMove(TShiftState /*Shift*/, float /*X*/, float /*Y*/) { return false; }

// The qualified call tests only the position. A virtual call would run TExerciseCheck::MouseDown
// on release and move the tick a second time.
bool TExerciseCommonEdit::MouseUp(TShiftState Shift, float X, float Y) { return TExerciseCommonEdit::MouseDown(Shift, X, Y); }

void TExerciseCommonEdit::ControlDestroying(IDibCanvasControl* AControl)
{
    // Written straight to the field: SetText would push the text back towards the box that is
    // going.
    if (AControl)
        FCurrentText = AControl->GetText();
}

bool TExerciseCommonEdit::NeedScrolling() const { return false; }

void TExerciseCommonEdit::DestroyControl()
{
    if (IDibCanvasControl* box = TextBoxOf(Control))
        FCurrentText = box->GetText();
}

void TExerciseCommonEdit::Repaint()
{
    if (OnRepaint)
        OnRepaint(this);
}

void TExerciseCommonEdit::PushTextToControl()
{
    if (IDibCanvasControl* box = TextBoxOf(Control))
        box->SetText(FCurrentText);
}

// TExerciseEdit -----------------------------------------------------------------------------------

TExerciseEdit::TExerciseEdit(const QRectF& ARegion)
    : TExerciseCommonEdit(ARegion)
{
    FStyle = ExerciseStyleEdit;
}

// Compares with the width from the last drawing, so a text set since then counts only once it has
// been drawn.
bool TExerciseEdit::NeedScrolling() const { return FTextWidth > Region.width(); }

void TExerciseEdit::DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin)
{
    // The list draws its items without looking at Visible, so this test is what makes a tick's
    // RepairBox disappear.
    if (!Visible)
        return;
    const QRectF r = Region.translated(-AOrigin);
    if (DrawDots) {
        const float scale = Canvas.ScaleFactor();
        // The line starts on a whole device pixel: a left edge of 10.3 at scale 1.5 is 15.45,
        // rounds to 15 and becomes 10. The dots are drawn even while a box is open.
        const float x = float(RoundHalfEven(r.left() * scale)) / scale;
        const float y = float(r.top()) + Canvas.BaselineLocal() + 3;
        QPen pen(QColor::fromRgba(RGBToAlphaColor(DotColor)), scale, Qt::DotLine, Qt::FlatCap);
        Canvas.Line(x, y, float(r.right()), y, 0.5f, pen);
    }
    if (!OneChar) {
        TExerciseCommonEdit::DrawContent(Canvas, AOrigin);
        return;
    }
    // The base drawing is not used for one character, so its tests are repeated here.
    if (Control || FCurrentText.isEmpty() || !r.intersects(SurfaceRect(Canvas)))
        return;
    Canvas.SetTextColor(FCurrentColor);
    TSurfaceClip clip(Canvas, r);
    // Only the first character is shown, though Check still compares the whole text.
    Canvas.DrawText(r, FCurrentText.left(1), dtoCenter | dtoVCenter);
    // Zero keeps NeedScrolling false, so a read-only one-character gap takes no press.
    FTextWidth = 0;
}

// TExerciseMultilineEdit --------------------------------------------------------------------------

TExerciseMultilineEdit::TExerciseMultilineEdit(const QRectF& ARegion)
    : TExerciseCommonEdit(ARegion)
{
    FStyle = ExerciseStyleMemo;
}

void TExerciseMultilineEdit::DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin)
{
    if (Control)
        return;
    const QRectF r = Region.translated(-AOrigin);
    TSurfaceClip clip(Canvas, r);
    Canvas.SetTextColor(FCurrentColor);
    // Position and size are rounded separately: top 10.4 and height 20.4 become 10 and 20.
    const QRect whole(RoundHalfEven(r.left()), RoundHalfEven(r.top()), RoundHalfEven(r.width()),
        RoundHalfEven(r.height()));
    DrawWrappedText(Canvas, whole, 0, LineHeightPts, FCurrentText, Alignment);
}

// TExerciseCheck ----------------------------------------------------------------------------------

TExerciseCheck::TExerciseCheck(const QRectF& ARegion)
    : TExerciseCommonEdit(ARegion)
{
    FStyle = ExerciseStyleCheck;
    // With this default an untouched tick is right in cmThreeState, while cmNormal accepts no
    // answer of 0.
    FAnswer = QStringLiteral("0");
    // The list's MouseUp therefore never makes a tick current, and no box is opened for it.
    FRequireControl = false;
}

void TExerciseCheck::UpdateRepairBox()
{
    if (!RepairBox)
        return;
    // The correction box shows at value 2 only. Value 1 also clears its text, whereas value 0
    // hides it and keeps the text.
    RepairBox->Visible = FCheck == 2;
    if (FCheck == 1)
        RepairBox->SetText(QString());
}

void TExerciseCheck::SelectOption()
{
    // Add ties OnClick to the list's ItemClicked, which empties the other ticks of the group; that
    // keeps a group at one mark.
    if (OnClick)
        OnClick(this);
    FCheck = 1;
    Repaint();
}

bool TExerciseCheck::MouseDown(TShiftState Shift, float X, float Y)
{
    const bool hit = TExerciseCommonEdit::MouseDown(Shift, X, Y);
    if (!hit || FReadOnly)
        return hit;
    if (Mode == TExerciseCheckMode::cmOption) {
        SelectOption();
        UpdateRepairBox();
        return hit;
    }
    // Presses run 0, 1, 2, 1, 2 in cmNormal, which never returns to empty, and 0, 1, 2, 0 in
    // cmThreeState.
    if (FCheck == 0)
        FCheck = 1;
    else if (FCheck == 1)
        FCheck = 2;
    else
        FCheck = Mode == TExerciseCheckMode::cmNormal ? 1 : 0;
    // Before the repaint, so that the correction box is already shown or hidden when the surface
    // is drawn.
    UpdateRepairBox();
    Repaint();
    return hit;
}

bool TExerciseCheck::Check()
{
    const int answer = AnswerNumber(FAnswer);
    bool right = false;
    switch (Mode) {
    case TExerciseCheckMode::cmNormal:
        // An answer of 0, or one that is no number, is never right here, not even for an empty
        // tick.
        right = answer > 0 && answer == FCheck;
        break;
    case TExerciseCheckMode::cmOption:
        // Answer 1 wants this option marked and answer 2 wants it unmarked; any other answer is
        // wrong either way.
        right = (answer == 1 && FCheck == 1) || (answer == 2 && FCheck != 1);
        break;
    case TExerciseCheckMode::cmThreeState:
        right = answer == FCheck;
        break;
    }
    // The status first: exNormal would make the marked tick editable again.
    SetStatus(right ? TExerciseStatus::exNormal : TExerciseStatus::exWrong);
    SetReadOnly(true);
    return right;
}

void TExerciseCheck::DoAnswer()
{
    // The clamp keeps the value among the three tick states: "7" gives 2 and "-1" gives 0. An
    // empty answer is not skipped as in the base; it shows an empty tick.
    FCheck = std::uint8_t(std::clamp(AnswerNumber(FAnswer), 0, 2));
    SetReadOnly(true);
    SetStatus(TExerciseStatus::exAnswered);
    FMark = 0;
    UpdateRepairBox();
}

void TExerciseCheck::Reset()
{
    SetStatus(TExerciseStatus::exNormal);
    FCheck = 0;
    FMark = 1;
    SetReadOnly(false);
    if (RepairBox)
        RepairBox->Visible = false;
}

void TExerciseCheck::DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin)
{
    QPainter* painter = Canvas.Canvas();
    if (!CheckBitmap || !painter)
        return;
    const float scale = Canvas.ScaleFactor();
    const QRectF r = ScaleRectF(Region.translated(-AOrigin), scale);
    const bool option = Mode == TExerciseCheckMode::cmOption;
    // In option mode image 2 is the wrong mark, so a value of 2 falls back to the empty image.
    const int index = FCheck == 0 ? 0 : (FCheck == 1 ? 1 : (option ? 0 : 2));
    double w = CheckBitmap->Width();
    double h = CheckBitmap->Height();
    // The picture is shrunk to the region's height and never enlarged: 40 by 40 in a region 20
    // high gives k 0.5 and 20 by 20. This happens in model units, and the scale follows.
    if (h > Region.height() && h > 0) {
        const double k = Region.height() / h;
        w *= k;
        h *= k;
    }
    w *= scale;
    h *= scale;
    const QRectF place(r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2, w, h);
    CheckBitmap->DrawInRect(*painter, place, 100, index, 1, 1);
    // The wrong mark goes over the tick in the same place, so the learner's choice stays
    // underneath.
    if (FStatus == TExerciseStatus::exWrong)
        CheckBitmap->DrawInRect(*painter, place, 100, option ? 2 : 3, 1, 1);
}

// TExerciseList -----------------------------------------------------------------------------------

TExerciseList::TExerciseList(const QRectF& ARegion)
    : TExerciseCommonEdit(ARegion)
{
    FStyle = ExerciseStyleList;
    FAnswer = QStringLiteral("0");
    FRequireControl = true;
    // Sends the base drawing through its padded, formatted branch.
    FUseFormatText = true;
}

void TExerciseList::SetItemText(const QString& Value)
{
    bool marked = false;
    // "red\`blue\green" adds red, blue and green and makes blue the answer. Empty pieces are
    // dropped, and without a marked piece FAnswer stays as it was. Items are appended, so a second
    // call adds to the first.
    for (QString piece : Value.split(u'\\', Qt::SkipEmptyParts)) {
        if (!marked && piece.startsWith(u'`')) {
            piece.remove(0, 1);
            FAnswer = piece;
            marked = true;
        }
        FItems.append(piece);
    }
}

bool TExerciseList::Check()
{
    // The answer is compared whole, not split into alternatives. A list with nothing picked has an
    // empty text and is wrong unless the answer is empty too.
    const bool right = FCurrentText == FAnswer;
    SetStatus(right ? TExerciseStatus::exNormal : TExerciseStatus::exWrong);
    SetReadOnly(true);
    return right;
}

void TExerciseList::DoAnswer()
{
    if (FAnswer.isEmpty())
        return;
    SetText(FAnswer);
    FMark = 0;
    SetStatus(TExerciseStatus::exAnswered);
}

void TExerciseList::DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin)
{
    TExerciseCommonEdit::DrawContent(Canvas, AOrigin);
    QPainter* painter = Canvas.Canvas();
    if (Control || !painter)
        return;
    const TDEXImage* arrow = GeneralResources()->dexCombo;
    const QRectF r = Region.translated(-AOrigin);
    const float scale = Canvas.ScaleFactor();
    const double w = arrow->Width();
    const double h = arrow->Height();
    // The arrow sits at the right edge, centred in height, on whole device pixels. With right edge
    // 200, width 16 and scale 1.5 it starts at 276 and is 24 wide.
    const QRectF place(RoundHalfEven((r.right() - w) * scale), RoundHalfEven((r.top() + (r.height() - h) / 2) * scale),
        RoundHalfEven(w * scale), RoundHalfEven(h * scale));
    arrow->DrawInRect(*painter, place, 100, 0, 1, 1);
}

// TExerciseEditList -------------------------------------------------------------------------------

TExerciseEditList::~TExerciseEditList()
{
    // The widgets' boxes belong to the host, which the model asked to remove them before.
    FCurrentItem = nullptr;
    FMouseDownItem = nullptr;
}

const TExerciseCommonEdit* TExerciseEditList::GetItems(int Index) const
{
    return Index >= 0 && Index < Count() ? FList[std::size_t(Index)].get() : nullptr;
}

TExerciseCommonEdit* TExerciseEditList::GetItems(int Index)
{
    // as_const picks the const overload; without it this method would call itself without end.
    return const_cast<TExerciseCommonEdit*>(std::as_const(*this).GetItems(Index));
}

TExerciseCommonEdit* TExerciseEditList::Add(std::unique_ptr<TExerciseCommonEdit> item)
{
    if (!item)
        return nullptr;
    // Handlers set on the widget before Add are replaced. They hold this list's address, which
    // stays valid because the list owns the widgets and cannot be copied.
    item->OnClick = [this](TExerciseCommonEdit* sender) { ItemClicked(sender); };
    item->OnRepaint = [this](TExerciseCommonEdit*) {
        if (OnRepaint)
            OnRepaint(this);
    };
    // The vector may move its pointers as it grows, but not the widgets, so the returned pointer
    // holds until Clear or the list's end.
    FList.push_back(std::move(item));
    return FList.back().get();
}

void TExerciseEditList::ItemClicked(TExerciseCommonEdit* Sender)
{
    auto* tick = dynamic_cast<TExerciseCheck*>(Sender);
    if (!tick)
        return;
    // GroupID alone decides, whatever the other tick's Mode. The sender is skipped and sets its
    // own value in SelectOption.
    for (const auto& item : FList) {
        auto* other = dynamic_cast<TExerciseCheck*>(item.get());
        if (other && other != tick && other->GroupID == tick->GroupID)
            other->SetCheckValue(0);
    }
}

void TExerciseEditList::DeleteControlOf(TExerciseCommonEdit* item)
{
    // The host is called while Control still points to the box, so it can find it there.
    if (OnDeleteControl)
        OnDeleteControl(this, item);
    // The box is gone or hidden: the widget draws its own text again.
    item->Control = nullptr;
}

void TExerciseEditList::Clear()
{
    // The host is asked for every widget, not just the current one, and while all of them still
    // exist. Texts are not taken back, as the widgets are about to be freed.
    for (const auto& item : FList)
        DeleteControlOf(item.get());
    FCurrentItem = nullptr;
    FMouseDownItem = nullptr;
    FMouseDowned = false;
    FList.clear();
}

void TExerciseEditList::SetCurrent(TExerciseCommonEdit* Value)
{
    if (Value == FCurrentItem)
        return;
    if (TExerciseCommonEdit* old = FCurrentItem) {
        // The text has to be read before the host removes the box, or what the learner typed would
        // be lost.
        old->DestroyControl();
        DeleteControlOf(old);
    }
    FCurrentItem = Value;
    // A read-only widget gets a box only in the edit style, to scroll a long text; in other styles
    // it becomes current without one.
    if (Value && (!Value->ReadOnly() || Value->Style() == ExerciseStyleEdit) && OnCreateControl) {
        OnCreateControl(this, Value);
        // Comes after the host's call because that is what sets Control; with no text box there it
        // does nothing.
        Value->PushTextToControl();
    }
}

void TExerciseEditList::DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin)
{
    for (const auto& item : FList)
        item->DrawContent(Canvas, AOrigin);
}

bool TExerciseEditList::MouseDown(TShiftState Shift, float X, float Y)
{
    // A press anywhere ends the current edit first, so the typed text is back in its widget before
    // a new one is chosen.
    SetCurrent(nullptr);
    FMouseDownItem = nullptr;
    FMouseDowned = false;
    for (const auto& item : FList) {
        if (item->Visible && item->MouseDown(Shift, X, Y)) {
            FMouseDownItem = item.get();
            FMouseDowned = true;
            return true;
        }
    }
    return false;
}

bool TExerciseEditList::MouseMove(TShiftState Shift, float X, float Y)
{
    return std::any_of(FList.begin(), FList.end(),
        [&](const auto& item) { return item->Visible && item->MouseMove(Shift, X, Y); });
}

bool TExerciseEditList::MouseUp(TShiftState Shift, float X, float Y)
{
    if (!FMouseDowned)
        return false;
    FMouseDowned = false;
    for (const auto& item : FList) {
        if (!item->Visible || !item->MouseUp(Shift, X, Y))
            continue;
        // A box opens only when press and release hit the same widget. Released over another one,
        // the input is taken but nothing opens.
        if (item.get() == FMouseDownItem && item->RequireControl())
            SetCurrent(item.get());
        return true;
    }
    SetCurrent(nullptr);
    return false;
}

bool TExerciseEditList::DoHint()
{
    TExerciseCommonEdit* item = FCurrentItem;
    if (!item)
        return false;
    // Answered while the box is open, so the box already holds the answer when SetCurrent reads
    // its text back. A widget without an answer just has its box closed.
    item->DoAnswer();
    SetCurrent(nullptr);
    return true;
}
