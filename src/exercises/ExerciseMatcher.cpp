/*
 * Runs an exercise in which left items are joined to right items by dragging and then marked.
 * Items enter through SetDataText or the add methods, and UpdateControl measures them and sets the
 * row and connector rectangles that the mouse methods, the anchors and the drawing read. These
 * rectangles and the drag points are in content coordinates: FOrigin.y is added to mouse positions
 * and subtracted when drawing. A join is just the right item's index stored in the left item,
 * which Done compares with the expected one. The control passes mouse events on to the model.
 */
#include "exercises/ExerciseMatcher.h"

#include "exercises/ExerciseKinds.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"


#include <algorithm>
#include <utility>

namespace {

constexpr int kNoImageBand = 16;
constexpr TColor kRed = 255;

// Size in layout units, not pixels: 200 by 100 pixels at a ratio of 2 give 100 by 50.
QSizeF PictureSize(const QImage& pic) { return QSizeF(pic.width(), pic.height()) / pic.devicePixelRatio(); }

} // namespace

void TExerMatchItem::SetContent(const QString& st, int AAns)
{
    Pic = QImage();
    Sentence = st;
    FCorrect = AAns;
}

void TExerMatchItem::SetPicContent(const QImage& ADib, int AAns)
{
    // The space is needed because UpdateControl skips items with an empty Sentence, which would
    // leave a picture without a row.
    Sentence = QStringLiteral(" ");
    // A deep copy, so the pixels stay valid even when ADib only wraps a buffer the caller owns.
    Pic = ADib.copy();
    Pic.setDevicePixelRatio(ADib.devicePixelRatio());
    FCorrect = AAns;
}

TExerciseMatcherModel::TExerciseMatcherModel(const QRectF& ARegion)
    : TScrollingExerciseModel(ARegion)
{
}

const TExerMatchItem* TExerciseMatcherModel::LeftItem(int Index) const
{
    return Index >= 0 && Index < LeftCount() ? FLeftList[std::size_t(Index)].get() : nullptr;
}

TExerMatchItem* TExerciseMatcherModel::LeftItem(int Index)
{
    // std::as_const picks the const overload; without it this method would call itself endlessly.
    return const_cast<TExerMatchItem*>(std::as_const(*this).LeftItem(Index));
}

const TExerMatchItem* TExerciseMatcherModel::RightItem(int Index) const
{
    return Index >= 0 && Index < RightCount() ? FRightList[std::size_t(Index)].get() : nullptr;
}

TExerMatchItem* TExerciseMatcherModel::RightItem(int Index)
{
    return const_cast<TExerMatchItem*>(std::as_const(*this).RightItem(Index));
}

int TExerciseMatcherModel::ImageWidth() const { return FMarkBm && !FMarkBm->IsEmpty() ? FMarkBm->Width() : 0; }

int TExerciseMatcherModel::ImageHeight() const { return FMarkBm && !FMarkBm->IsEmpty() ? FMarkBm->Height() : 0; }

void TExerciseMatcherModel::SetDataText(const QString& AText)
{
    if (AText.isEmpty())
        return;
    FLeftList.clear();
    FRightList.clear();
    FCurrentIndex = -1;
    FRightCurrentIndex = -1;
    const qsizetype slash = AText.indexOf(u'\\');
    if (slash < 0) {
        DoRefresh();
        return;
    }
    for (const QString& line : exercises::SplitLines(QStringView(AText).left(slash)))
        if (!line.isEmpty())
            FLeftList.emplace_back(std::make_unique<TExerMatchItem>())->SetContent(line, 0);
    // With left lines a and b, then "\2,1" and right lines x and y, a expects index 1 (y) and b
    // index 0 (x). The list has to follow the backslash on the same line, because the first piece
    // of the rest is read as the list whatever it holds.
    const QStringList rest = exercises::SplitLines(QStringView(AText).mid(slash + 1));
    if (!rest.isEmpty()) {
        const QStringList partners = rest.front().split(u',');
        // Surplus entries are ignored, and left items beyond the list keep 0, the first right
        // item. An entry that is not a number reads as 0 and so becomes -1, no partner.
        for (int n = 0; n < int(partners.size()) && n < LeftCount(); ++n)
            FLeftList[std::size_t(n)]->FCorrect = exercises::ToIntOrZero(partners[n]) - 1;
        for (int i = 1; i < int(rest.size()); ++i)
            if (!rest[i].isEmpty())
                FRightList.emplace_back(std::make_unique<TExerMatchItem>())->SetContent(rest[i], 0);
    }
    FHintCount = 0;
    // Set here too because UpdateControl returns before its own reset while the region is empty.
    FOrigin.setY(0);
    UpdateControl();
    FState = TExerciseState::esDoing;
}

void TExerciseMatcherModel::Added()
{
    // While FUpdated is false, items are only stored and have no rectangles until UpdateControl
    // runs.
    if (FUpdated)
        UpdateControl();
}

void TExerciseMatcherModel::AddLeftItem(const QString& st, std::uint16_t AAns)
{
    FLeftList.emplace_back(std::make_unique<TExerMatchItem>())->SetContent(st, AAns);
    Added();
}

void TExerciseMatcherModel::AddRightItem(const QString& st)
{
    FRightList.emplace_back(std::make_unique<TExerMatchItem>())->SetContent(st, 0);
    Added();
}

void TExerciseMatcherModel::AddLeftPicItem(const QImage& ADib, std::uint16_t AAns)
{
    FLeftList.emplace_back(std::make_unique<TExerMatchItem>())->SetPicContent(ADib, AAns);
    Added();
}

void TExerciseMatcherModel::AddRighPictItem(const QImage& ADib)
{
    FRightList.emplace_back(std::make_unique<TExerMatchItem>())->SetPicContent(ADib, 0);
    Added();
}

void TExerciseMatcherModel::Shuffle()
{
    const int n = RightCount();
    if (n >= 2) {
        for (int i = 0; i < n; ++i) {
            const int j = exercises::RandomOther(i, n);
            std::swap(FRightList[std::size_t(i)], FRightList[std::size_t(j)]);
            // Each swap has to be mirrored in the expected indexes. With i = 0 and j = 2, an item
            // expecting 0 now expects 2 and the reverse; the else keeps an index just changed to j
            // from being changed straight back. The -1 of an item without a partner matches
            // neither.
            for (auto& left : FLeftList) {
                if (left->FCorrect == i)
                    left->FCorrect = j;
                else if (left->FCorrect == j)
                    left->FCorrect = i;
            }
        }
    }
    UpdateControl();
}

void TExerciseMatcherModel::SetFixedLeftWidth(int Value)
{
    Value = Value < 0 ? 0 : (Value > 0 && Value < 80 ? 80 : Value);
    if (Value == FFixedLeftWidth)
        return;
    FFixedLeftWidth = Value;
    if (FUpdated)
        UpdateControl();
}

void TExerciseMatcherModel::SetFixedRightWidth(int Value)
{
    Value = Value < 0 ? 0 : (Value > 0 && Value < 80 ? 80 : Value);
    if (Value == FFixedRightWidth)
        return;
    FFixedRightWidth = Value;
    if (FUpdated)
        UpdateControl();
}

void TExerciseMatcherModel::SetOption(std::uint32_t Value)
{
    FFixedLeftWidth = int(Value & 0xFFFF);
    FFixedRightWidth = int(Value >> 16);
    if (FUpdated)
        UpdateControl();
}

void TExerciseMatcherModel::SetBetweenSpace(int Value)
{
    if (Value == FSpace)
        return;
    FSpace = Value;
    UpdateControl();
}

void TExerciseMatcherModel::SetLineColor(TColor Value)
{
    if (Value == FLineColor)
        return;
    FLineColor = Value;
    DoRefresh();
}

void TExerciseMatcherModel::SetButtonBitmap(TDEXImage* Value)
{
    if (Value == FMarkBm.data())
        return;
    FMarkBm.Set(this, Value, [this] { DoRefresh(); });
    DoRefresh();
}

// Layout ------------------------------------------------------------------------------------------

void TExerciseMatcherModel::FontChanged()
{
    TScrollingExerciseModel::FontChanged();
    UpdateControl();
}

void TExerciseMatcherModel::ComputeWidths()
{
    const float width = Width();
    // Without a fixed left width the fixed right one is ignored as well: a width of 600 and a
    // space of 80 give two columns of 260.
    if (FFixedLeftWidth <= 0) {
        FLeftWidth = FRightWidth = (width - FSpace) / 2;
        return;
    }
    float l = float(FFixedLeftWidth);
    // An automatic right width fills the view exactly, so the loop below still runs once for its 8
    // spare units: at width 600, space 80 and a fixed left of 200, the columns go from 200 and 320
    // to 192 and 312.
    float r = FFixedRightWidth > 0 ? float(FFixedRightWidth) : width - FSpace - l;
    // Shrinks until the pair fits with the band and 8 units to spare.
    while (l + r + FSpace + 8 > width && l > 0) {
        // Both sides give way equally: 300 and 300 with a space of 80 in 600 take six steps to 252
        // each. The test of l ends the loop in a view too narrow for any fit.
        l -= 8;
        r -= 8;
    }
    FLeftWidth = l;
    FRightWidth = r;
}

void TExerciseMatcherModel::UpdateControl()
{
    if (FRegion.isEmpty())
        return;
    DoStopSwiping();
    const int imgW = ImageWidth();
    const int imgH = ImageHeight();
    FMinH = std::max(imgH > 0 ? imgH + 8 : 0, exercises::LeastRowHeight());
    ComputeWidths();
    const TFontStyles style = FontStylesOf(FFont);
    const auto measure = [&](std::vector<std::unique_ptr<TExerMatchItem>>& list, float columnWidth) {
        for (auto& p : list) {
            // An item with an empty text is not measured and keeps its height, 0 for a new item,
            // so it takes no room.
            if (p->Sentence.isEmpty())
                continue;
            if (!p->Pic.isNull()) {
                p->FTextHeight = float(PictureSize(p->Pic).height());
            } else {
                // The 4 units left free match the inset DrawItem gives the text, so both work with
                // the same line width.
                const QRectF rt(QPointF(4, 0), QPointF(columnWidth, 0));
                float h = 0;
                if (OnMeasureItem)
                    OnMeasureItem(this, rt, p->Sentence, h);
                else
                    h = MeasureText(*FDibCanvas, rt, p->Sentence, style, true);
                p->FTextHeight = h;
            }
            p->FHeight = std::max(p->FTextHeight + 4, float(FMinH));
        }
    };
    measure(FLeftList, FLeftWidth);
    measure(FRightList, FRightWidth);
    const float top = float(RequestHeight());
    float y = top;
    for (auto& p : FLeftList) {
        p->FRegion = QRectF(0, y, FLeftWidth, p->FHeight);
        // The connector sits 4 units outside the column, centred on the row; right items mirror
        // this.
        p->FButtonRgn = imgW > 0 ? QRectF(p->FRegion.right() + 4, y + (p->FHeight - imgH) / 2, imgW, imgH) : QRectF();
        y += p->FHeight;
    }
    const float leftHeight = y - top;
    y = top;
    const float width = Width();
    for (auto& p : FRightList) {
        p->FRegion = QRectF(width - FRightWidth, y, FRightWidth, p->FHeight);
        p->FButtonRgn
            = imgW > 0 ? QRectF(p->FRegion.left() - imgW - 4, y + (p->FHeight - imgH) / 2, imgW, imgH) : QRectF();
        y += p->FHeight;
    }
    FOrigin.setY(0);
    // The request's height is left out because GetExerciseHeight adds it.
    FMaxHeight = RoundHalfEven(std::max(leftHeight, y - top));
    UpdateScrollbar();
    DoRefresh();
}

QPointF TExerciseMatcherModel::LeftAnchor(const TExerMatchItem& p) const
{
    const int imgW = ImageWidth();
    const double x = imgW > 0 ? p.FRegion.right() + 4 + imgW / 2.0 : p.FRegion.right();
    return QPointF(x, p.FRegion.top() + p.FHeight / 2);
}

QPointF TExerciseMatcherModel::RightAnchor(const TExerMatchItem& p) const
{
    const int imgW = ImageWidth();
    const double x = imgW > 0 ? p.FRegion.left() - imgW / 2.0 - 4 : p.FRegion.left();
    return QPointF(x, p.FRegion.top() + p.FHeight / 2);
}

// Dragging ----------------------------------------------------------------------------------------

void TExerciseMatcherModel::SelectLeft(int Index)
{
    // -1 passes this test and clears both selections; only an index past the end or the current
    // one is turned away.
    if (Index >= LeftCount() || Index == FCurrentIndex)
        return;
    FCurrentIndex = Index;
    const TExerMatchItem* p = LeftItem(Index);
    FRightCurrentIndex = p ? p->FCurrentConnect : -1;
    DoRefresh();
}

void TExerciseMatcherModel::MouseDown(TShiftState /*Shift*/, float X, float Y)
{
    const QPointF p(X, Y + FOrigin.y());
    // Selecting a row works in any state, also after marking; only the drag below needs esDoing.
    if (X >= 0 && X < FLeftWidth) {
        int hit = -1;
        for (int i = 0; i < LeftCount() && hit < 0; ++i)
            if (FLeftList[std::size_t(i)]->FRegion.contains(p))
                hit = i;
        SelectLeft(hit);
        return;
    }
    if (FState != TExerciseState::esDoing)
        return;
    const int band = ImageWidth() > 0 ? ImageWidth() : kNoImageBand;
    if (X < FLeftWidth || X >= FLeftWidth + band + 4)
        return;
    int hit = -1;
    for (int i = 0; i < LeftCount() && hit < 0; ++i)
        if (FLeftList[std::size_t(i)]->FButtonRgn.contains(p))
            hit = i;
    SelectLeft(hit);
    if (hit < 0)
        return;
    TExerMatchItem& item = *FLeftList[std::size_t(hit)];
    // Picking up a connector drops its old join at once, so letting go outside a right connector
    // leaves the item unjoined. SelectLeft may just have highlighted the old partner, hence the
    // reset of the right index.
    item.FCurrentConnect = -1;
    FRightCurrentIndex = -1;
    // Both ends are content points, so the line's start stays on its row when the drag scrolls the
    // view.
    StartPoint = LeftAnchor(item);
    EndPoint = p;
    IsLeftDown = true;
    DoRefresh();
}

bool TExerciseMatcherModel::MouseMove(TShiftState /*Shift*/, float X, float Y)
{
    const QPointF p(X, Y + FOrigin.y());
    if (!IsLeftDown)
        return std::any_of(FLeftList.begin(), FLeftList.end(), [&](const auto& q) { return q->FButtonRgn.contains(p); });
    EndPoint = p;
    // Dragging beyond the view scrolls it a row at a time.
    if (Y > Height())
        ChangeOrigin(FMinH);
    else if (Y < 0)
        ChangeOrigin(-FMinH);
    DoRefresh();
    return false;
}

void TExerciseMatcherModel::MouseUp(TShiftState /*Shift*/, float X, float Y)
{
    if (!IsLeftDown)
        return;
    const QPointF p(X, Y + FOrigin.y());
    const int band = ImageWidth() > 0 ? ImageWidth() : kNoImageBand;
    TExerMatchItem* left = LeftItem(FCurrentIndex);
    // Only a release on a connector joins; the row itself does not count. Other left items joined
    // to the same right one are not looked at, so several may share it.
    if (left && X >= Width() - FRightWidth - band - 4 && X <= Width()) {
        for (int i = 0; i < RightCount(); ++i) {
            if (!FRightList[std::size_t(i)]->FButtonRgn.contains(p))
                continue;
            left->FCurrentConnect = i;
            FRightCurrentIndex = i;
            Changed();
            break;
        }
    }
    // Cleared on every release that ends a drag, joined or not, since CanPan refuses panning while
    // it is set.
    IsLeftDown = false;
    DoRefresh();
}

// Drawing -----------------------------------------------------------------------------------------

void TExerciseMatcherModel::DrawJoin(TDibCanvas& ACanvas, QPointF a, QPointF b, TColor color) const
{
    const float dy = -float(FOrigin.y());
    const auto stroke = [&](float offset, TColor c, float opacity) {
        ACanvas.Line(float(a.x()), float(a.y()) + dy + offset, float(b.x()), float(b.y()) + dy + offset, c, opacity, 2);
    };
    // The white stroke lies 1 unit above the line and the black one 1 unit below; the coloured one
    // is drawn last so that both only show as edges.
    stroke(-0.5f, 0xFFFFFF, 0.5f);
    stroke(1.5f, 0, 0.5f);
    stroke(0.5f, color, 1);
}

void TExerciseMatcherModel::DrawItem(TDibCanvas& ACanvas, const TExerMatchItem& p, bool selected, bool left)
{
    const QRectF r = p.FRegion.translated(0, -FOrigin.y());
    if (selected)
        ACanvas.FillRect(r, FHighlightColor, 1);
    if (!p.Pic.isNull()) {
        const QSizeF size = PictureSize(p.Pic);
        ACanvas.DrawBitmap(p.Pic, QRectF(QPointF(r.center().x() - size.width() / 2, r.top()), size), 1.0f);
    } else {
        QRectF t = r;
        t.setLeft(t.left() + 4);
        // Centres the text with the height stored by the layout: in a row of 24, a text of 16
        // starts 4 units down.
        t.setTop(t.top() + (p.FHeight - p.FTextHeight) / 2);
        float used = 0;
        if (OnDrawItem)
            OnDrawItem(this, ACanvas, t, p.Sentence, used);
        else
            DrawText(ACanvas, t, p.Sentence, FontStylesOf(FFont), RGBToAlphaColor(FTextColor), TTextAlign::Leading, true,
                true);
    }
    if (FMarkBm && !FMarkBm->IsEmpty()) {
        const int index = !left || p.FCurrentConnect >= 0 ? 1 : 0;
        DrawDexBitmap(ACanvas, float(p.FButtonRgn.left()), float(p.FButtonRgn.top() - FOrigin.y()), *FMarkBm, index, 100);
    }
    const float y = float(r.bottom()) - 0.5f;
    ACanvas.Line(float(r.left()), y, float(r.right()), y, FLineColor, 1, 1);
}

void TExerciseMatcherModel::DrawControl(TDibCanvas& ACanvas)
{
    DrawRequest(ACanvas);
    ACanvas.SetScriptMode(0);
    // Joins are drawn before the items, so connector images and highlighted rows are painted over
    // the line ends.
    for (const auto& left : FLeftList) {
        // Gives null for the -1 of an unjoined item and for an index past the right column, and
        // then no line is drawn.
        const TExerMatchItem* right = RightItem(left->FCurrentConnect);
        if (!right)
            continue;
        const bool wrong = FState == TExerciseState::esDone && left->FCurrentConnect != left->FCorrect;
        DrawJoin(ACanvas, LeftAnchor(*left), RightAnchor(*right), wrong ? kRed : FLineColor);
    }
    if (IsLeftDown)
        DrawJoin(ACanvas, StartPoint, EndPoint, kRed);
    for (int i = 0; i < LeftCount(); ++i)
        DrawItem(ACanvas, *FLeftList[std::size_t(i)], i == FCurrentIndex, true);
    for (int i = 0; i < RightCount(); ++i)
        DrawItem(ACanvas, *FRightList[std::size_t(i)], i == FRightCurrentIndex, false);
}

// Marking -----------------------------------------------------------------------------------------

void TExerciseMatcherModel::Hint()
{
    TExerMatchItem* p = LeftItem(FCurrentIndex);
    if (FHintCount >= FMaxHint || !p)
        return;
    p->FCurrentConnect = p->FCorrect;
    DoRefresh();
    // The count is taken off the mark in Done, so a hinted item gains nothing.
    ++FHintCount;
}

void TExerciseMatcherModel::ReDo()
{
    for (auto& p : FLeftList)
        p->FCurrentConnect = -1;
    FHintCount = 0;
    FState = TExerciseState::esDoing;
    DoRefresh();
}

float TExerciseMatcherModel::Done()
{
    if (FLeftList.empty())
        return 0;
    // An item expecting -1 counts as right while it stays unjoined.
    const auto right
        = std::count_if(FLeftList.begin(), FLeftList.end(), [](const auto& p) { return p->FCurrentConnect == p->FCorrect; });
    FState = TExerciseState::esDone;
    DoRefresh();
    // With 5 left items, 4 of them right and 1 hint, the mark is (4 - 1) / 5 = 0.6.
    return float(int(right) - FHintCount) / float(LeftCount());
}

void TExerciseMatcherModel::Answer()
{
    for (auto& p : FLeftList)
        p->FCurrentConnect = p->FCorrect;
    FState = TExerciseState::esAnswered;
    DoRefresh();
}

bool TExerciseMatcherModel::CanDone() const
{
    return FState == TExerciseState::esDoing
        && std::any_of(FLeftList.begin(), FLeftList.end(), [](const auto& p) { return p->FCurrentConnect >= 0; });
}

// Control -----------------------------------------------------------------------------------------

TExerciseMatcher::TExerciseMatcher(QWidget* AOwner)
    : TScrollingExerciseControl(
          AOwner, [](TExerciseControl*, const QRectF& r) { return std::make_unique<TExerciseMatcherModel>(r); })
{
}

bool TExerciseMatcher::CanPan() const { return TScrollingExerciseControl::CanPan() && !MatcherModel()->Dragging(); }

void TExerciseMatcher::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TScrollingExerciseControl::MouseDown(button, shift, x, y);
    MatcherModel()->MouseDown(shift, x, y);
}

void TExerciseMatcher::MouseMove(TShiftState shift, float x, float y)
{
    TScrollingExerciseControl::MouseMove(shift, x, y);
    // The model returns false during a drag, so the default cursor shows until release.
    setCursor(MatcherModel()->MouseMove(shift, x, y) ? DoingCursor : DefaultCursor);
}

void TExerciseMatcher::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TScrollingExerciseControl::MouseUp(button, shift, x, y);
    MatcherModel()->MouseUp(shift, x, y);
}

void TExerciseMatcher::MouseWheel(TShiftState /*shift*/, int wheelDelta, bool& handled)
{
    WheelScroll(wheelDelta);
    handled = true;
}
