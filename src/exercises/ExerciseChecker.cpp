/*
 * Runs an exercise in which the learner sets a mark in a box beside each sentence or picture. Each
 * item holds the expected mark in Answer and the learner's in Status, and marking, hints and the
 * full answer compare or copy the two. UpdateControl computes each item's text and box areas in
 * content coordinates; drawing subtracts the scroll origin from them and hit-testing adds it to
 * the mouse position. Changes that affect sizes must therefore go through UpdateControl, while
 * changes of marks or colours only need DoRefresh. The control at the end passes mouse events on
 * to the model.
 */
#include "exercises/ExerciseChecker.h"

#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// The next mark of a box; StatusNumber picks the cycle.
std::uint8_t NextStatus(std::uint8_t status, int statusNumber)
{
    // With 1 a box goes 0, 2, 0; with 2 it goes 0, 1, 2, 1 and never becomes empty again by
    // clicking; with 3 it goes 0, 1, 2, 0.
    switch (status) {
    case 0: return statusNumber == 1 ? 2 : 1;
    case 1: return 2;
    default: return statusNumber == 1 || statusNumber == 3 ? 0 : 1;
    }
}

} // namespace

void TExerCheckerItem::SetContent(const QString& st)
{
    // Only the first backslash splits: "1\The sky" gives Answer 1 and the sentence "The sky", and
    // later backslashes stay in the sentence. Without one the whole line is the sentence and an
    // empty box is right.
    const qsizetype slash = st.indexOf(u'\\');
    if (slash < 0) {
        Answer = 0;
        Sentence = st;
        return;
    }
    Answer = std::uint8_t(exercises::ToIntOrZero(QStringView(st).left(slash)));
    Sentence = st.mid(slash + 1);
}

TExerciseCheckerModel::TExerciseCheckerModel(const QRectF& ARegion)
    : TScrollingExerciseModel(ARegion)
{
    // FontChanged measures with FDibCanvas, so the context is prepared first.
    PrepareContext();
    FontChanged();
}

const TExerCheckerItem* TExerciseCheckerModel::GetItem(int Index) const
{
    return Index >= 0 && Index < Count() ? FData[std::size_t(Index)].get() : nullptr;
}

TExerCheckerItem* TExerciseCheckerModel::GetItem(int Index)
{
    // as_const selects the const overload; without it this method would call itself. Casting the
    // const away is valid because the model here isn't const.
    return const_cast<TExerCheckerItem*>(std::as_const(*this).GetItem(Index));
}

void TExerciseCheckerModel::SetDataText(const QString& AText)
{
    // Destroys the old items, so pointers from GetItem must not be kept across this call.
    FData.clear();
    for (const QString& line : exercises::SplitLines(AText)) {
        if (line.isEmpty())
            continue;
        auto item = std::make_unique<TExerCheckerItem>();
        item->SetContent(line);
        FData.push_back(std::move(item));
    }
    UpdateControl();
    FState = TExerciseState::esDoing;
}

void TExerciseCheckerModel::Added()
{
    // With FUpdated off, a caller can add many items and lay them out once afterwards.
    if (FUpdated)
        UpdateControl();
}

void TExerciseCheckerModel::AddItem(const QString& st, std::uint8_t Answer)
{
    auto item = std::make_unique<TExerCheckerItem>();
    item->SetContent(st);
    // Set after SetContent, so the parameter wins over a mark written in the text.
    item->Answer = Answer;
    FData.push_back(std::move(item));
    Added();
}

void TExerciseCheckerModel::AddPicItem(QImage ADib, std::uint8_t Answer)
{
    auto item = std::make_unique<TExerCheckerItem>();
    item->SetPic(std::move(ADib));
    item->Answer = Answer;
    FData.push_back(std::move(item));
    Added();
}

void TExerciseCheckerModel::MouseDown(TShiftState /*Shift*/, float X, float Y)
{
    if (FState != TExerciseState::esDoing)
        return;
    // The stored areas don't move with scrolling: at origin 200, a click at 50 is looked up at
    // 250.
    const QPointF p(X, Y + FOrigin.y());
    for (int i = 0; i < Count(); ++i) {
        TExerCheckerItem& item = *FData[std::size_t(i)];
        // A click on a box changes its mark but not the current item, which Hint works on; a click
        // on the sentence or picture does the reverse.
        if (item.ButtonRng.contains(p)) {
            item.Status = NextStatus(item.Status, FStatusNumber);
            DoRefresh();
            Changed();
            return;
        }
        if (item.Region.contains(p)) {
            if (FCurItem != i) {
                FCurItem = i;
                DoRefresh();
            }
            Changed();
            return;
        }
    }
}

bool TExerciseCheckerModel::MouseMove(TShiftState /*Shift*/, float X, float Y) const
{
    const QPointF p(X, Y + FOrigin.y());
    return std::any_of(FData.begin(), FData.end(), [&](const auto& item) { return item->ButtonRng.contains(p); });
}

void TExerciseCheckerModel::SetItemDistance(int Value)
{
    if (Value == FItemDis)
        return;
    FItemDis = Value;
    UpdateControl();
}

void TExerciseCheckerModel::SetBoxSize(int Value)
{
    if (Value == FBoxSize)
        return;
    FBoxSize = Value;
    UpdateControl();
}

// Only 1 to 3 are cycles NextStatus tells apart: 0 or less becomes 2, and 5 becomes 3.
void TExerciseCheckerModel::SetStatusNumber(int Value) { FStatusNumber = Value <= 0 ? 2 : std::min(Value, 3); }

void TExerciseCheckerModel::SetDisplayLine(bool Value)
{
    if (Value == FDisplayLine)
        return;
    FDisplayLine = Value;
    DoRefresh();
}

void TExerciseCheckerModel::SetCheckBitmap(TDEXImage* Value)
{
    if (Value == FCheckBitmap.data())
        return;
    FCheckBitmap.Set(this, Value, [this] { DoRefresh(); });
    if (!Value)
        return;
    // The box grows to hold the image with 4 to spare and never shrinks here: an image of 24 by 20
    // needs 28. The field is set directly because UpdateControl follows anyway.
    const int side = std::max(Value->Width(), Value->Height()) + 4;
    if (FBoxSize < side)
        FBoxSize = side;
    UpdateControl();
}

void TExerciseCheckerModel::SetNumberColor(TColor Value)
{
    if (Value == FNumColor)
        return;
    FNumColor = Value;
    DoRefresh();
}

void TExerciseCheckerModel::SetLineColor(TColor Value)
{
    if (Value == FLineColor)
        return;
    FLineColor = Value;
    DoRefresh();
}

// Layout and drawing ------------------------------------------------------------------------------

void TExerciseCheckerModel::FontChanged()
{
    TExerciseModel::FontChanged();
    // The number column fits three digits and a dot in the current font, plus a gap of 8.
    FIndent = RoundHalfEven(FDibCanvas->TextWidth(u"999.")) + 8;
    if (!FData.empty())
        UpdateControl();
}

void TExerciseCheckerModel::UpdateControl()
{
    DoStopSwiping();
    const bool images = FCheckBitmap && !FCheckBitmap->IsEmpty();
    const int imgW = images ? FCheckBitmap->Width() : 20;
    const int imgH = images ? FCheckBitmap->Height() : 20;
    const int minH = std::max(FBoxSize, exercises::LeastRowHeight());
    // Leaves room for the box column: width 400 and box 28 put the text's right edge at 348.
    const float right = Width() - FBoxSize - 24;
    const TFontStyles style = FontStylesOf(FFont);
    float top = float(RequestHeight());
    for (auto& p : FData) {
        TExerCheckerItem& item = *p;
        float h = 0;
        if (!item.Pic.isNull()) {
            // Divided by the pixel ratio to get logical units: 200 pixels at ratio 2 take 100.
            h = float(item.Pic.height() / item.Pic.devicePixelRatio());
        } else {
            // Only the width matters for measuring; the height of 1 is a placeholder and the
            // result comes back in h.
            const QRectF rt(QPointF(FIndent, top), QPointF(right, top + 1));
            if (OnMeasureItem)
                OnMeasureItem(this, rt, item.Sentence, h);
            else
                h = MeasureText(*FDibCanvas, rt, item.Sentence, style, true);
        }
        item.TextHeight = h;
        // The margin of 8 is added before the minimum applies: text 40 high gives a row of 48, or
        // more if the box or the least row height is larger.
        const float rowH = std::max(h + 8, float(minH));
        item.Region = QRectF(QPointF(FIndent, top), QPointF(right, top + rowH));
        // The top left corner is where the image is drawn, centred in the box column and in the
        // row, but the clickable area keeps the full box size.
        item.ButtonRng = QRectF(right + 8 + (FBoxSize - imgW) / 2, top + (rowH - imgH) / 2, FBoxSize, FBoxSize);
        top = float(item.Region.bottom()) + FItemDis;
    }
    DoRefresh();
    UpdateScrollbar();
}

int TExerciseCheckerModel::GetExerciseHeight() const
{
    // Includes the request text above, since the first item starts below it. It holds only after
    // UpdateControl has set the areas.
    return FData.empty() ? 0 : RoundHalfEven(FData.back()->Region.bottom());
}

void TExerciseCheckerModel::DrawControl(TDibCanvas& ACanvas)
{
    DrawRequest(ACanvas);
    const float originY = float(FOrigin.y());
    const float width = Width();
    const TFontStyles style = FontStylesOf(FFont);
    const TDEXImage* images = FCheckBitmap && !FCheckBitmap->IsEmpty() ? FCheckBitmap.data() : nullptr;
    const int half = FItemDis / 2;
    for (int i = 0; i < Count(); ++i) {
        TExerCheckerItem& item = *FData[std::size_t(i)];
        QRectF r = item.Region.translated(0, -originY);
        // Painted before the row's content, which would otherwise be covered.
        if (i == FCurItem && FState == TExerciseState::esDoing)
            ACanvas.FillRect(QRectF(0, r.top(), width, r.height()), FHighlightColor, 1);
        // Content is centred in the row less half the item distance at its top; the number loop
        // below applies the same shift.
        r.setTop(r.top() + half);
        if (!item.Pic.isNull()) {
            const double ratio = item.Pic.devicePixelRatio();
            const QSizeF size(item.Pic.width() / ratio, item.Pic.height() / ratio);
            const QRectF dest(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
            ACanvas.DrawBitmap(item.Pic, dest, 1.0f);
        } else {
            QRectF t = r;
            t.setTop(t.top() + (r.height() - item.TextHeight) / 2);
            if (OnDrawItem) {
                float used = 0;
                // A custom drawer gets the whole row area, not the centred one, and the height it
                // reports is not used.
                OnDrawItem(this, ACanvas, r, item.Sentence, used);
            } else {
                DrawText(ACanvas, t, item.Sentence, style, RGBToAlphaColor(FTextColor), TTextAlign::Leading, true, true);
            }
        }
        if (images) {
            // The image order differs from the mark values: mark 1 uses image 2 and mark 2 uses
            // image 1. Image 3 flags a wrong item at the left edge, only after Done.
            const int index = item.Status == 0 ? 0 : (item.Status == 1 ? 2 : 1);
            DrawDexBitmap(ACanvas, float(item.ButtonRng.left()), float(item.ButtonRng.top()) - originY, *images, index, 100);
            if (FState == TExerciseState::esDone && item.Status != item.Answer)
                DrawDexBitmap(ACanvas, 0, float(r.top()), *images, 3, 100);
        }
        if (FDisplayLine) {
            // Falls in the middle of the gap: a row ending at 48 with distance 10 gets its line at
            // 52.5, and the next row starts at 58.
            const float y = float(r.bottom()) + half - 0.5f;
            ACanvas.Line(1, y, width, y, FLineColor, 0.6f, 1);
        }
    }
    for (int i = 0; i < Count(); ++i) {
        const TExerCheckerItem& item = *FData[std::size_t(i)];
        QRectF r(QPointF(0, item.Region.top() + half), QPointF(item.Region.left() - 8, item.Region.bottom()));
        // The same offset as for the sentence, so the number lines up with its first line of text.
        r.translate(0, (r.height() - item.TextHeight) / 2 - originY);
        DrawText(ACanvas, r, QString::number(i + 1) + u'.', TFontStyle::Bold, RGBToAlphaColor(FNumColor),
            TTextAlign::Trailing, false, false);
    }
}

// Marking -----------------------------------------------------------------------------------------

void TExerciseCheckerModel::Hint()
{
    // Without a current item no hint is spent.
    if (FHintCount >= FMaxHint || FCurItem < 0 || FCurItem >= Count())
        return;
    TExerCheckerItem& item = *FData[std::size_t(FCurItem)];
    item.Status = item.Answer;
    ++FHintCount;
    DoRefresh();
}

void TExerciseCheckerModel::ReDo()
{
    for (auto& item : FData)
        item->Status = 0;
    FState = TExerciseState::esDoing;
    DoRefresh();
}

float TExerciseCheckerModel::Done()
{
    if (FData.empty())
        return 0;
    // A box left empty counts as right when its Answer is 0.
    const auto right = std::count_if(FData.begin(), FData.end(), [](const auto& p) { return p->Status == p->Answer; });
    FState = TExerciseState::esDone;
    DoRefresh();
    // Each hint costs one right item: 3 of 4 right with 1 hint gives 0.5.
    return float(int(right) - FHintCount) / float(Count());
}

void TExerciseCheckerModel::Answer()
{
    // Overwrites the learner's marks, which can't be brought back.
    for (auto& item : FData)
        item->Status = item->Answer;
    FState = TExerciseState::esAnswered;
    DoRefresh();
}

bool TExerciseCheckerModel::CanDone() const
{
    if (FState != TExerciseState::esDoing)
        return false;
    // With three marks an empty box is an answer too.
    if (FStatusNumber >= 3)
        return true;
    // In the other cycles at least one box must be marked, so an untouched exercise can't be
    // handed in.
    return std::any_of(FData.begin(), FData.end(), [](const auto& p) { return p->Status != 0; });
}

// Control -----------------------------------------------------------------------------------------

TExerciseChecker::TExerciseChecker(QWidget* AOwner)
    : TScrollingExerciseControl(
          AOwner, [](TExerciseControl*, const QRectF& r) { return std::make_unique<TExerciseCheckerModel>(r); })
{
}

void TExerciseChecker::DoMouseClicked(TShiftState Shift, float X, float Y) { CheckerModel()->MouseDown(Shift, X, Y); }

void TExerciseChecker::MouseMove(TShiftState shift, float x, float y)
{
    TScrollingExerciseControl::MouseMove(shift, x, y);
    // Set after the base class has handled the move, so that this choice of cursor stands.
    setCursor(CheckerModel()->MouseMove(shift, x, y) ? DoingCursor : DefaultCursor);
}

void TExerciseChecker::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    TScrollingExerciseControl::MouseWheel(shift, wheelDelta, handled);
    WheelScroll(wheelDelta);
}
