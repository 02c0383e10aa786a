/*
 * Holds the tree of an equation, in which elements own rows and rows own elements, and lays it
 * out, moves it, draws it and finds the element at a point. An element's Invalidate lays out its
 * rows, then runs Calculate, which usually places them anew and invalidates them again. To keep
 * that from multiplying with depth, a row already laid out in the same pass is moved instead, and
 * the shift reaches its contents later. Thread-local counters record font changes and the running
 * Calculate, so that a layout which would come out differently a second time is not reused.
 */
#include "equations/Equation.h"

#include "equations/EquationCanvas.h"
#include "equations/EquationLayout_p.h"
#include "imaging/DibCanvas.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Layout passes. Each thread lays out its own equations; pass numbers are unique across threads
// so that a row laid out on one thread is never taken as laid out in another's pass.
std::atomic<std::uint64_t> gLastPass { 0 };
// 0 means that no pass is open on this thread.
thread_local std::uint64_t gPass = 0;
thread_local int gDepth = 0;
// Counts font sizes changed on this thread: a row whose subtree saw a change while it was being
// set or laid out cannot be moved in place of laying it out.
thread_local std::uint64_t gFontChanges = 0;
// When false, no row records its layout as reusable, so each Invalidate lays out in full.
thread_local bool gReuse = true;
// The Calculate running now (or the laying out of an element's rows before it), its element, and
// whether it resized a row after something was laid out by that row: that is then out of date.
thread_local std::uint64_t gCalcSerial = 0;
thread_local std::uint64_t gCurrentCalc = 0;
// Null while an element's rows are laid out ahead of its Calculate, so size changes in that phase
// do not mark it stale.
thread_local const TEquationItem* gCalcItem = nullptr;
thread_local bool gCalcStale = false;

// One Invalidate from outside: the outermost opens a pass and, ending, applies the shifts.
class TLayoutPass {
public:
    // The depth before the increment decides: 0 makes this the outermost pass, and nested calls
    // join it.
    TLayoutPass()
        : FOutermost(gDepth++ == 0)
    {
        // fetch_add returns the old value, so the first pass is 1 and 0 stays free for "none".
        // Relaxed order is enough because the number just has to be unique.
        if (FOutermost)
            gPass = gLastPass.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    ~TLayoutPass()
    {
        --gDepth;
        if (FOutermost)
            gPass = 0;
    }
    // A copy would lower gDepth a second time when destroyed.
    TLayoutPass(const TLayoutPass&) = delete;
    TLayoutPass& operator=(const TLayoutPass&) = delete;
    bool Outermost() const { return FOutermost; }

private:
    bool FOutermost;
};

} // namespace

void SetEquationLayoutReuse(bool AReuse)
{
    gReuse = AReuse;
}


// Elements.

TEquationItem::TEquationItem(TItemOrigin AOrigin)
{
    if (AOrigin == TItemOrigin::Loaded) {
        FFontSize = 0;
        FSpace = 0;
    }
}

TEquationItem::~TEquationItem()
{
    FParentObj = nullptr;
}

void TEquationItem::SetParentObj(TEquation* AParent)
{
    // The call goes on through the rows to their elements, so it visits the whole subtree.
    FParentObj = AParent;
    for (const auto& row : FEQList)
        row->SetParentObj(this);
}

const TEquation* TEquationItem::GetItem(int index) const
{
    return index >= 0 && index < Count() ? FEQList[std::size_t(index)].get() : nullptr;
}

TEquation* TEquationItem::GetItem(int index)
{
    return const_cast<TEquation*>(std::as_const(*this).GetItem(index));
}

TEquation* TEquationItem::AddRow()
{
    // Marks the element as one that holds rows; AddItem and InsertItem turn rows away until this
    // is set.
    FHasList = true;
    auto row = std::make_unique<TEquation>();
    row->SetParentObj(this);
    row->SetBasePoint(FBasePoint);
    FEQList.push_back(std::move(row));
    return FEQList.back().get();
}

void TEquationItem::AddItem(std::unique_ptr<TEquation> ARow)
{
    // A row that is refused is destroyed on return, since the call took ownership of it.
    if (!FHasList || !ARow)
        return;
    ARow->SetParentObj(this);
    FEQList.push_back(std::move(ARow));
}

void TEquationItem::InsertItem(int index, std::unique_ptr<TEquation> ARow)
{
    if (!FHasList || !ARow)
        return;
    ARow->SetParentObj(this);
    // With three rows, -1 inserts at the front and 9 appends.
    index = std::clamp(index, 0, Count());
    FEQList.insert(FEQList.begin() + index, std::move(ARow));
}

void TEquationItem::Delete(int index)
{
    if (index >= 0 && index < Count())
        FEQList.erase(FEQList.begin() + index);
}

TEquationItem* TEquationItem::AddToRow(int index, std::unique_ptr<TEquationItem> AItem)
{
    TEquation* row = GetItem(index);
    // Without such a row the element passed in is destroyed and null is returned.
    return row ? row->Add(std::move(AItem)) : nullptr;
}

int TEquationItem::IndexOf(const TEquation* ARow) const
{
    for (int i = 0; i < Count(); ++i)
        if (FEQList[std::size_t(i)].get() == ARow)
            return i;
    return -1;
}

void TEquationItem::SetBasePoint(QPointF Value)
{
    if (Value == FBasePoint)
        return;
    FBasePoint = Value;
    for (const auto& row : FEQList)
        row->SetBasePoint(Value);
}

bool TEquationItem::StoreFontSize(float Value)
{
    if (Value == FFontSize)
        return false;
    FFontSize = Value;
    // Counts real changes alone. TEquation::SetFontSize compares the counter before and after to
    // learn whether anything below it changed.
    ++gFontChanges;
    return true;
}

void TEquationItem::SetFontSize(float Value)
{
    if (!StoreFontSize(Value))
        return;
    for (const auto& row : FEQList)
        row->SetFontSize(Value);
}

void TEquationItem::SetColor(std::uint32_t Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    for (const auto& row : FEQList)
        row->SetColor(Value);
}

void TEquationItem::SetTextColor(std::uint32_t Value)
{
    if (Value == FTextColor)
        return;
    FTextColor = Value;
    for (const auto& row : FEQList)
        row->SetTextColor(Value);
}

void TEquationItem::SetSpacing(float Value)
{
    FSpace = Value;
    for (const auto& row : FEQList)
        row->UpdateSpacing(Value);
}

void TEquationItem::SetDrawRegionEvent(const TEQDrawRegionEvent& AEvent)
{
    FOnDrawRegion = AEvent;
    for (const auto& row : FEQList)
        row->SetDrawRegionEvent(AEvent);
}

void TEquationItem::CallDrawRegion(const QRectF& Rt)
{
    if (FOnDrawRegion)
        FOnDrawRegion(this, Rt);
}

QRectF TEquationItem::EmptyRect(const TDibCanvas& ACanvas) const
{
    const double th = ACanvas.TextHeight();
    // A placeholder 16 units wide, centred on the base point: with y 100 and a text height of 20
    // it runs from 90 to 110.
    return QRectF(FBasePoint.x(), FBasePoint.y() - th / 2, 16, th);
}

float TEquationItem::Width() const
{
    return std::max(0.0f, float(FRect.width()));
}

float TEquationItem::Height() const
{
    return std::max(0.0f, float(FRect.height()));
}

float TEquationItem::AboveHeight() const
{
    return std::max(0.0f, float(FBasePoint.y() - FRect.top()));
}

float TEquationItem::BelowHeight() const
{
    return std::max(0.0f, float(FRect.bottom() - FBasePoint.y()));
}

float TEquationItem::DefaultLineWidth() const
{
    // A twentieth of the font size, but at least 1: size 40 gives 2, size 12 gives 1.
    return std::max(1.0f, FFontSize / 200 * 10);
}

void TEquationItem::Draw(TDibCanvas& ACanvas)
{
    ACanvas.SetTextColor(FTextColor);
    // Set for each element, because the one drawn before may have left another size on the canvas.
    SetCanvasFontSize(ACanvas, FFontSize);
    Paint(ACanvas);
}

void TEquationItem::Invalidate(TDibCanvas& ACanvas)
{
    const TLayoutPass pass;
    // Calculate invalidates rows, whose elements come back here, so the caller's state is kept and
    // put back at the end.
    const std::uint64_t outerCalc = gCurrentCalc;
    const TEquationItem* outerItem = gCalcItem;
    const bool outerStale = gCalcStale;
    // This number marks the rows laid out ahead of Calculate; Calculate itself gets a later one.
    // SetFontSize tells the two phases apart by it.
    FPreLayout = ++gCalcSerial;
    gCurrentCalc = FPreLayout;
    gCalcItem = nullptr;
    SetCanvasFontSize(ACanvas, FFontSize);
    // A size of 0 (not given yet) or one the surface's font cannot take leaves the font before.
    FOwnFont = CanvasFontSize(ACanvas) == FFontSize;
    FLastEntryDependentRow = -1;
    // A row laid out in the font that one left which laid itself out otherwise next time.
    bool unsettled = false;
    bool staleRow = false;
    for (std::size_t i = 0; i < FEQList.size(); ++i) {
        TEquation& row = *FEQList[i];
        row.FPreOrder = int(i);
        row.Invalidate(ACanvas);
        // An empty row takes its height from the font it finds on the canvas, so it depends on the
        // row before it, as an entry-dependent row does.
        if (row.Count() == 0 || row.FEntryDependent) {
            FLastEntryDependentRow = int(i);
            staleRow = staleRow || unsettled;
        }
        // Updated after the test above, so that a row counts against later rows and not against
        // itself.
        unsettled = unsettled || !row.FSettled;
    }
    // The rows may have left another font, and Calculate measures with the element's own.
    SetCanvasFontSize(ACanvas, FFontSize);
    gCurrentCalc = ++gCalcSerial;
    gCalcItem = this;
    gCalcStale = false;
    Calculate(ACanvas);
    FStale = gCalcStale || staleRow;
    gCurrentCalc = outerCalc;
    gCalcItem = outerItem;
    gCalcStale = outerStale;
    // Runs while the pass is still open, because MoveLaidOut compares FPlacedPass with gPass.
    if (pass.Outermost())
        for (const auto& row : FEQList)
            row->ApplyShiftsBelow();
}

void TEquationItem::MoveLaidOut(QPointF D)
{
    FRect.translate(D);
    FBasePoint += D;
    MoveOwnGeometry(D);
    // Rows not given a base point in this pass were not placed with the element and stay where
    // they are.
    for (const auto& row : FEQList)
        if (row->FPlacedPass == gPass)
            row->MoveLaidOut(D);
}

bool TEquationItem::PtInRegion(QPointF Pt) const
{
    // Left and top belong to the region, right and bottom do not, so a point on a shared edge hits
    // one neighbour.
    return Pt.x() >= FRect.left() && Pt.x() < FRect.right() && Pt.y() >= FRect.top() && Pt.y() < FRect.bottom();
}

TEquationItem* TEquationItem::PtInExpression(QPointF Pt)
{
    if (!PtInRegion(Pt))
        return nullptr;
    // A text run is the one kind that answers for itself; other kinds pass the question to their
    // rows.
    if (FEQStyle == 1)
        return this;
    for (const auto& row : FEQList)
        if (TEquationItem* hit = row->PtInExpression(Pt))
            return hit;
    return nullptr;
}

// Rows.

TEquation::TEquation() = default;

TEquation::~TEquation() = default;

void TEquation::SetParentObj(TEquationItem* AParent)
{
    FParentObj = AParent;
    UpdateParents();
}

void TEquation::UpdateParents()
{
    for (const auto& item : FList)
        item->SetParentObj(this);
}

const TEquationItem* TEquation::GetItem(int index) const
{
    return index >= 0 && index < Count() ? FList[std::size_t(index)].get() : nullptr;
}

TEquationItem* TEquation::GetItem(int index)
{
    return const_cast<TEquationItem*>(std::as_const(*this).GetItem(index));
}

TEquationItem* TEquation::Add(std::unique_ptr<TEquationItem> AItem)
{
    if (!AItem)
        return nullptr;
    AItem->SetParentObj(this);
    // A provisional place, one unit in for the first element and at the end of the last one for
    // the others. LayOutElements places them all again.
    if (FList.empty()) {
        AItem->SetBasePoint(QPointF(FBasePoint.x() + 1, FBasePoint.y()));
    } else {
        const TEquationItem& last = *FList.back();
        AItem->SetBasePoint(QPointF(last.BasePoint().x() + last.Width(), last.BasePoint().y()));
    }
    FList.push_back(std::move(AItem));
    return FList.back().get();
}

TEquationItem* TEquation::Insert(int index, std::unique_ptr<TEquationItem> AItem)
{
    if (!AItem)
        return nullptr;
    // An index at or past the end appends. An element inserted earlier gets no position until the
    // row is laid out.
    if (FList.empty() || index >= Count())
        return Add(std::move(AItem));
    index = std::max(index, 0);
    AItem->SetParentObj(this);
    FList.insert(FList.begin() + index, std::move(AItem));
    return FList[std::size_t(index)].get();
}

void TEquation::Delete(int index)
{
    if (index >= 0 && index < Count())
        FList.erase(FList.begin() + index);
}

std::unique_ptr<TEquationItem> TEquation::Take(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    std::unique_ptr<TEquationItem> item = std::move(FList[std::size_t(index)]);
    FList.erase(FList.begin() + index);
    // The element now belongs to the caller and must not point back to this row.
    item->SetParentObj(nullptr);
    return item;
}

int TEquation::IndexOf(const TEquationItem* AItem) const
{
    for (int i = 0; i < Count(); ++i)
        if (FList[std::size_t(i)].get() == AItem)
            return i;
    return -1;
}

void TEquation::Clear()
{
    FList.clear();
}

void TEquation::SetBasePoint(QPointF Value)
{
    FBasePoint = Value;
    // Recorded even when the point is unchanged: it tells MoveLaidOut that the owner placed this
    // row in the current pass.
    FPlacedPass = gPass;
}

void TEquation::SetFontSize(float Value)
{
    const std::uint64_t changes = gFontChanges;
    if (Value != FFontSize) {
        FFontSize = Value;
        ++gFontChanges;
    }
    // Passed on even when the row's own size is the same, since its elements may hold other sizes.
    for (const auto& item : FList)
        item->SetFontSize(Value);
    // Nothing changed in the subtree, so an earlier layout remains usable; otherwise the next line
    // discards it.
    if (gFontChanges == changes)
        return;
    FLaidPass = 0;
    // Resized after the element placed something by it: what came after it in this Calculate, or
    // a row laid out after it in the font it left.
    if (gCalcItem && (FLaidInCalc == gCurrentCalc
            || (FParentObj == gCalcItem && FLaidInCalc == gCalcItem->FPreLayout
                && FPreOrder < gCalcItem->FLastEntryDependentRow)))
        gCalcStale = true;
}

void TEquation::SetColor(std::uint32_t Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    for (const auto& item : FList)
        item->SetColor(Value);
}

void TEquation::SetTextColor(std::uint32_t Value)
{
    if (Value == FTextColor)
        return;
    FTextColor = Value;
    for (const auto& item : FList)
        item->SetTextColor(Value);
}

void TEquation::UpdateSpacing(float Value)
{
    for (const auto& item : FList)
        item->SetSpacing(Value);
}

void TEquation::SetDrawRegionEvent(const TEQDrawRegionEvent& AEvent)
{
    for (const auto& item : FList)
        item->SetDrawRegionEvent(AEvent);
}

void TEquation::Invalidate(TDibCanvas& ACanvas)
{
    const TLayoutPass pass;
    FLaidInCalc = gCurrentCalc;
    if (!MoveInsteadOfLayout(ACanvas))
        LayOutElements(ACanvas);
    if (pass.Outermost())
        ApplyShiftsBelow();
}

void TEquation::LayOutElements(TDibCanvas& ACanvas)
{
    FBaseline = ACanvas.BaselineLocal();
    // Taken before the elements set their own fonts on the canvas.
    const float entryFont = CanvasFontSize(ACanvas);
    // The elements are placed from their own positions, which must be up to date first.
    ApplyShift();
    if (!FList.empty()) {
        double x = FBasePoint.x() + FList.front()->SpacingFirst();
        FList.front()->SetBasePoint(QPointF(x, FBasePoint.y()));
        FList.front()->Invalidate(ACanvas);
        for (std::size_t i = 1; i < FList.size(); ++i) {
            // Each element must be laid out before the next one reads its width. With base x 10, a
            // first spacing of 2, a width of 20 and a second spacing of 0, the elements start at
            // 12 and 32.
            x += FList[i - 1]->Width() + FList[i]->SpacingFirst();
            FList[i]->SetBasePoint(QPointF(x, FBasePoint.y()));
            FList[i]->Invalidate(ACanvas);
        }
    }
    // Stands for an empty row: 16 units wide and one text line high. A row with elements replaces
    // it below.
    FRegion = QRectF(FBasePoint.x(), FBasePoint.y() - ACanvas.BaselineLocal(), 16, ACanvas.TextHeight());
    // Not reusable until the checks at the end have passed.
    FLaidPass = 0;
    FSettled = true;
    if (FList.empty())
        return;
    const std::uint64_t changes = gFontChanges;
    FRegion = FList.front()->Rect();
    for (std::size_t i = 1; i < FList.size(); ++i) {
        TEquationItem& item = *FList[i];
        // A size that changes here comes after the element was laid out; gFontChanges then differs
        // from the saved count and the row is unsettled.
        item.SetFontSize(FFontSize);
        const QRectF r = item.Rect();
        if (r.top() < FRegion.top())
            FRegion.setTop(r.top());
        if (r.bottom() > FRegion.bottom())
            FRegion.setBottom(r.bottom());
    }
    FRegion.setRight(FList.back()->Rect().right());
    // An element that could not set its own font was measured in whatever font was there, so the
    // layout holds just for the same entry font.
    FEntryDependent = std::any_of(FList.begin(), FList.end(), [](const auto& item) { return !item->FOwnFont; });
    // Sizes given to elements after they were laid out would lay them out otherwise next time,
    // here or in a row below.
    FSettled = gFontChanges == changes && std::all_of(FList.begin(), FList.end(), [](const auto& item) {
        return !item->FStale
            && std::all_of(item->FEQList.begin(), item->FEQList.end(), [](const auto& row) { return row->FSettled; });
    });
    // An unsettled row keeps FLaidPass at 0, and its next Invalidate lays it out in full with the
    // new sizes.
    if (!FSettled || !gReuse)
        return;
    FLaidPass = gPass;
    FLaidBase = FBasePoint;
    FEntryFont = entryFont;
    // A later move puts this font back on the canvas, so what follows measures as it would after a
    // full layout.
    FExitFont = CanvasFontSize(ACanvas);
}

bool TEquation::MoveInsteadOfLayout(TDibCanvas& ACanvas)
{
    // A layout from another pass is not trusted, and an empty row has nothing to move and depends
    // on the current font.
    if (FLaidPass == 0 || FLaidPass != gPass || FList.empty())
        return false;
    if (FEntryDependent && CanvasFontSize(ACanvas) != FEntryFont)
        return false;
    FBaseline = ACanvas.BaselineLocal();
    // An owner sets the base point without moving the region; the bounds it assigns itself.
    const QPointF d = FBasePoint - FLaidBase;
    FRegion.translate(d);
    // Laid out at (10, 50) and now placed at (30, 45), the row moves by (20, -5). Its region moves
    // at once, while the elements wait for ApplyShift, so repeated moves cost one walk.
    FPendingShift += d;
    FLaidBase = FBasePoint;
    SetCanvasFontSize(ACanvas, FExitFont);
    return true;
}

void TEquation::MoveLaidOut(QPointF D)
{
    FBasePoint += D;
    // Moved along with the base point, so a later Invalidate does not take this shift for a new
    // one.
    FLaidBase += D;
    FRegion.translate(D);
    FBoundsRect.translate(D);
    FPendingShift += D;
}

void TEquation::ApplyShift()
{
    if (FPendingShift.isNull())
        return;
    // Each element moves itself and leaves the shift pending in its placed rows, one level at a
    // time.
    for (const auto& item : FList)
        item->MoveLaidOut(FPendingShift);
    FPendingShift = QPointF();
}

void TEquation::ApplyShiftsBelow()
{
    // From the top down: a row's own shift must reach the rows below before theirs are applied.
    ApplyShift();
    for (const auto& item : FList)
        for (const auto& row : item->FEQList)
            row->ApplyShiftsBelow();
}

void TEquation::Draw(TDibCanvas& ACanvas)
{
    for (const auto& item : FList)
        item->Draw(ACanvas);
}

TEquationItem* TEquation::PtInExpression(QPointF Pt)
{
    for (const auto& item : FList)
        if (TEquationItem* hit = item->PtInExpression(Pt))
            return hit;
    return nullptr;
}

QRectF TEquation::BoundsRect() const
{
    // Bounds that an owner has assigned win; with a zero width or height the laid-out region
    // serves instead.
    if (FBoundsRect.width() != 0 && FBoundsRect.height() != 0)
        return FBoundsRect;
    return FRegion;
}

float TEquation::Width() const
{
    return std::max(0.0f, float(FRegion.width()));
}

float TEquation::Height() const
{
    return std::max(0.0f, float(FRegion.height()));
}

float TEquation::AboveHeight() const
{
    // A region that starts below the base line gives 0 and not a negative height.
    return std::max(0.0f, float(FBasePoint.y() - FRegion.top()));
}

float TEquation::BelowHeight() const
{
    return std::max(0.0f, float(FRegion.bottom() - FBasePoint.y()));
}
