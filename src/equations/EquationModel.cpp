/*
 * Keeps an editing position inside a tree in which rows hold elements and elements hold child
 * rows, and turns insertions, clicks and keys into moves of that position. The position is the
 * current row, the current element and the caret index, which counts the gaps of the row from 0 up
 * to its element count. Row and element are plain pointers into the tree that FEquation owns, so
 * whatever replaces the content has to reset them before they are used again. Caret coordinates
 * and hit tests read laid-out rectangles, so UpdateCaret and UpdateCurrentEdit belong after a
 * layout.
 */
#include "equations/EquationModel.h"

#include "equations/EQSimpleItems.h"
#include "equations/EquationCanvas.h"
#include "equations/EquationInserts.h"
#include "imaging/DibCanvas.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kTextRun = 1;
// The edit box is never narrower than this, so that an empty run can be typed into.
constexpr double kLeastEditWidth = 20;

// Null counts as no text run, so callers can pass the current element without checking it first.
bool IsTextRun(const TEquationItem* AItem)
{
    return AItem && AItem->ItemStyle() == kTextRun;
}

std::unique_ptr<TEquationItem> Run(const QString& AText = {})
{
    auto run = std::make_unique<TEQSimpleExpression>();
    run->SetExpression(AText);
    return run;
}

// Appends a run to child row ARow of AItem and returns it.
TEquationItem* AddRun(TEquationItem& AItem, int ARow, const QString& AText = {})
{
    return AItem.AddToRow(ARow, Run(AText));
}

// Half-open: the left and top edges belong to the rectangle, the right and bottom ones do not, so
// a point on the border shared by two touching rows hits just one of them.
bool RectHas(const QRectF& r, QPointF p)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

} // namespace

// FEquation is declared before FPEquation, so the root row already exists when its address is
// taken here.
TEquationModel::TEquationModel()
    : FEquation(std::make_unique<TEquation>())
    , FPEquation(FEquation.get())
{
}

TEquationModel::~TEquationModel() = default;

// Events.

void TEquationModel::DoChanged()
{
    if (OnChanged)
        OnChanged(this);
}

// Decides whether the edit box is visible: a text run gets it over its own rectangle, anything
// else, null included, hides it.
void TEquationModel::ShowEditFor(TEquationItem* AItem)
{
    if (!IsTextRun(AItem)) {
        HideEditBox();
        return;
    }
    // The left edge stays where the run begins and only the right one moves: a run 6 wide gets a
    // box 20 wide.
    QRectF r = AItem->Rect();
    if (r.width() < kLeastEditWidth)
        r.setWidth(kLeastEditWidth);
    if (OnSetEditPos)
        OnSetEditPos(this, r, AItem);
}

void TEquationModel::SetEditText(const QString& AText)
{
    if (OnSetEditText)
        OnSetEditText(this, AText);
}

void TEquationModel::HideEditBox()
{
    if (OnHideEditBox)
        OnHideEditBox(this);
}

// Repaints only on a change. Callers that move the selection to another element therefore clear
// FSelecting directly first, so that setting it to true counts as a change and the highlight is
// redrawn.
void TEquationModel::SetSelecting(bool Value)
{
    if (Value == FSelecting)
        return;
    FSelecting = Value;
    if (OnRepaint)
        OnRepaint(this);
}

// Fires no event and leaves the caret's coordinates as they were; they are right again after the
// next UpdateCaret.
void TEquationModel::ResetCurrent()
{
    FPEquation = FEquation.get();
    FPEquationItem = nullptr;
    FCaretPos = 0;
    FSelecting = false;
}

// Content.

void TEquationModel::SetEquation(const TEquation* Value)
{
    if (!Value)
        return;
    // The text is complete before the content is replaced, so Value may be a row of this very
    // model.
    QString text;
    int index = 0;
    const_cast<TEquation*>(Value)->ExportTo(text, index);
    // The same variable is the running position for writing and for reading, so it has to go back
    // to the start of the text.
    index = 0;
    // Our own text form read back: it fails only past the nesting limit, and the copy then keeps
    // the rows above it.
    (void)FEquation->ImportFrom(text, index);
    FEquation->SetBasePoint(FBasePoint);
    ResetCurrent();
    DoChanged();
}

void TEquationModel::SetBasePoint(QPointF Value)
{
    FBasePoint = Value;
    FEquation->SetBasePoint(Value);
    // Centres the caret on the base line until UpdateCaret places it by the row's extent: base y
    // 100 and the initial height 16 give 92.
    FCaretLocation.setY(Value.y() - FCaretHeight / 2);
}

void TEquationModel::Invalidate(TDibCanvas& ACanvas)
{
    FEquation->UpdateSpacing(ACanvas.SpaceWidth());
    FEquation->SetFontSize(CanvasFontSize(ACanvas));
    FEquation->Invalidate(ACanvas);
}

void TEquationModel::Draw(TDibCanvas& ACanvas)
{
    FEquation->Draw(ACanvas);
    // Filled after the row is drawn, so that the tint lies over the selected element instead of
    // under it.
    if (FSelecting && FPEquationItem)
        ACanvas.FillRect(FPEquationItem->Rect(), EquationSelectionColor, 0.2f);
}

// Unlike InsertNewItem this leaves the caret and the element's colours alone and fires no event.
TEquationItem* TEquationModel::Add(std::unique_ptr<TEquationItem> AItem)
{
    return FEquation->Add(std::move(AItem));
}

// Insertion.

TEquationItem* TEquationModel::InsertNewItem(TEquation& ARow, std::unique_ptr<TEquationItem> AItem)
{
    TEquationItem* item = nullptr;
    // In a row of three, a caret at 1 makes the new element number 1 and stays in front of it; a
    // caret at 3 makes it number 3 and moves on to 4.
    if (FCaretPos < ARow.Count()) {
        item = ARow.Insert(FCaretPos, std::move(AItem));
    } else {
        item = ARow.Add(std::move(AItem));
        ++FCaretPos;
    }
    // Coloured before DoChanged, so that the host's handler already sees the finished element.
    item->SetColor(FCurrentColor);
    item->SetTextColor(FCurrentTextColor);
    DoChanged();
    return item;
}

TEquationItem* TEquationModel::InsertAndEdit(std::unique_ptr<TEquationItem> AItem, TEquationItem* ARun)
{
    TEquationItem* item = InsertNewItem(*FPEquation, std::move(AItem));
    SetEditText({});
    // Switched only after the insertion, which needed the outer row. FCaretPos still holds the
    // outer row's index: 5, say, which UpdateCaret cuts to 1 when the new row holds a single run.
    FPEquationItem = ARun;
    FPEquation = ARun->ParentObj();
    ShowEditFor(ARun);
    return item;
}

TEquationItem* TEquationModel::AddItem(std::uint8_t AKind, std::uint8_t APara1, std::uint8_t APara2,
    std::uint8_t APara3, std::uint8_t)
{
    const TInsertion* insertion = FindInsertion(AKind);
    if (!insertion)
        return nullptr;
    const TInsertParams params { insertion->CharCode, APara1, APara2, APara3 };
    if (insertion->Edit == TInsertEdit::None)
        HideEditBox();
    std::unique_ptr<TEquationItem> e = insertion->Make(params);
    // An entry stays null where the insertion shows no run for that child row. Row0 and Row2 need
    // theirs shown, because InsertAndEdit dereferences it.
    std::array<TEquationItem*, 3> runs {};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TInsertRun& run = insertion->Runs[i];
        if (RunShown(run, params)) {
            const std::u16string_view text = RunText(run, params);
            runs[i] = AddRun(*e, int(i), QString::fromUtf16(text.data(), qsizetype(text.size())));
        }
    }
    switch (insertion->Edit) {
    case TInsertEdit::None:
        return InsertNewItem(*FPEquation, std::move(e));
    // The inserted element itself becomes current while the current row stays, so typed text goes
    // straight into it.
    case TInsertEdit::Self: {
        TEquationItem* item = InsertNewItem(*FPEquation, std::move(e));
        SetEditText({});
        FPEquationItem = item;
        ShowEditFor(item);
        return item;
    }
    case TInsertEdit::Row0:
        return InsertAndEdit(std::move(e), runs[0]);
    case TInsertEdit::Row2:
        return InsertAndEdit(std::move(e), runs[2]);
    case TInsertEdit::ByTextStyle:
        break;
    }
    TEquationItem* item = InsertNewItem(*FPEquation, std::move(e));
    SetEditText({});
    // Text style 2 edits the run of child row 1, any other style that of row 0. For style 0 that
    // pointer is null, so no element is current and the current row stays the outer one.
    TEquationItem* edited = APara1 == 2 ? runs[1] : runs[0];
    FPEquationItem = edited;
    // Text style 0 shows no texts: nothing to type into.
    if (APara1 > 0) {
        FPEquation = edited->ParentObj();
        ShowEditFor(edited);
    }
    return item;
}

// Editing a text run.

void TEquationModel::EditTextChanged(const QString& AText)
{
    if (FPEquation->Count() == 0 || !FPEquationItem)
        return;
    // No event follows: a host that wants the new text measured has to lay out again and then call
    // UpdateCurrentEdit.
    FPEquationItem->SetExpression(AText.isEmpty() ? QStringLiteral("  ") : AText);
}

void TEquationModel::UpdateCurrentEdit()
{
    ShowEditFor(FPEquationItem);
}

// Caret.

float TEquationModel::ItemRight(const TEquation& ARow, int AIndex) const
{
    if (ARow.Count() == 0)
        return 0;
    // An index outside the row, on either side, means its last element; the empty row has returned
    // above, so Count() - 1 is valid.
    const TEquationItem* item = AIndex >= 0 && AIndex < ARow.Count() ? ARow.Items(AIndex) : ARow.Items(ARow.Count() - 1);
    return float(item->Rect().right());
}

// Gap n lies at the right edge of element n - 1, gap 0 at the left edge of the first element.
// Elements spanning 10 to 30 and 30 to 45 put positions 0, 1 and 2 at x 10, 30 and 45.
void TEquationModel::SetCaretX(const TEquation& ARow, int APos)
{
    if (APos - 1 >= 0)
        FCaretLocation.setX(ItemRight(ARow, APos - 1));
    else if (ARow.Count() > 0)
        FCaretLocation.setX(ARow.Items(0)->Rect().left());
    else
        FCaretLocation.setX(ARow.BoundsRect().left());
}

void TEquationModel::UpdateCaret()
{
    if (!FPEquation)
        return;
    TEquation& row = *FPEquation;
    // The top sits AboveHeight over the base line, so the 4 extra units lengthen the caret at its
    // lower end.
    FCaretHeight = float(row.BoundsRect().height()) + 4;
    FCaretLocation.setY(row.BasePoint().y() - row.AboveHeight());
    // After an insertion that moved into a new row the index may lie past its end.
    FCaretPos = std::clamp(FCaretPos, 0, row.Count());
    SetCaretX(row, FCaretPos);
}

// The number of elements whose middle lies left of X is the caret index. With elements spanning 0
// to 10 and 10 to 30, X = 18 passes only the middle at 5 and gives 1, while X = 22 passes the one
// at 20 too and gives 2.
void TEquationModel::PlaceCaretAtX(TEquation& ARow, float X)
{
    FCaretHeight = float(ARow.BoundsRect().height()) + 4;
    FCaretLocation.setY(ARow.BasePoint().y() - ARow.AboveHeight());
    FCaretPos = 0;
    for (int i = 0; i < ARow.Count(); ++i) {
        const QRectF r = ARow.Items(i)->Rect();
        if (r.left() + r.width() / 2 < X)
            ++FCaretPos;
    }
    SetCaretX(ARow, FCaretPos);
}

// Pointer.

void TEquationModel::FindItemAt(TEquation& ARow, QPointF Pt, TEquationItem*& AItem, TEquation*& AFoundRow) const
{
    for (int i = 0; i < ARow.Count(); ++i) {
        TEquationItem* e = ARow.Items(i);
        if (!e->PtInRegion(Pt))
            continue;
        // Stands as the result when the point is on the element but in none of its child rows,
        // such as on a sign or a bar.
        AItem = e;
        for (int j = 0; j < e->Count(); ++j) {
            TEquation* child = e->Items(j);
            if (!RectHas(child->BoundsRect(), Pt))
                continue;
            AFoundRow = child;
            // Cleared so that the recursion's own answer counts: the element hit in the child row,
            // or else that row's last one.
            AItem = nullptr;
            FindItemAt(*child, Pt, AItem, AFoundRow);
        }
    }
    // A point that hits no element still yields the row's last one, so a click beside the content
    // selects something.
    if (!AItem && ARow.Count() > 0)
        AItem = ARow.Items(ARow.Count() - 1);
}

void TEquationModel::SelectAt(QPointF Pt, bool AActivate)
{
    TEquationItem* prev = FSelecting ? FPEquationItem : nullptr;
    TEquationItem* item = nullptr;
    TEquation* foundRow = FEquation.get();
    FindItemAt(*FEquation, Pt, item, foundRow);
    // Happens only when the root row is empty; the current row and element then stay as they are.
    if (!item) {
        HideEditBox();
        return;
    }
    FPEquationItem = item;
    FPEquation = foundRow;
    HideEditBox();
    if (IsTextRun(item)) {
        SetEditText(item->GetExpression());
        // FindItemAt may have fallen back on an element away from the point, so the box opens only
        // when the run itself was hit.
        if (AActivate && item->PtInRegion(Pt))
            ShowEditFor(item);
        SetSelecting(false);
        return;
    }
    if (AActivate) {
        if (item != prev)
            FSelecting = false;
        SetSelecting(true);
    } else {
        SetSelecting(false);
    }
}

void TEquationModel::MouseClick(Qt::MouseButton, TShiftState Shift, float X, float Y)
{
    if (Shift.testFlag(TShiftFlag::Double))
        return;
    // Taken before SelectAt, which replaces the current element and ends the selection.
    TEquationItem* prev = FSelecting ? FPEquationItem : nullptr;
    SelectAt(QPointF(X, Y), false);
    if (Shift.testFlag(TShiftFlag::Shift)) {
        if (FPEquationItem != prev)
            FSelecting = false;
        SetSelecting(true);
    } else {
        SetSelecting(false);
    }
    // SelectAt changes the current row but not the caret index, which would otherwise still belong
    // to the row left behind.
    PlaceCaretAtX(*FPEquation, X);
}

// With FUseSingleClick set this does nothing; MouseClick does not look at that flag.
void TEquationModel::DoubleClick(float X, float Y)
{
    if (!FUseSingleClick)
        SelectAt(QPointF(X, Y), true);
}

// Keys.

void TEquationModel::CaretLeft()
{
    if (FCaretPos > 0) {
        --FCaretPos;
    } else if (TEquationItem* owner = FPEquation->ParentObj()) {
        // At the start of a child row the caret climbs out to the gap in front of the owning
        // element: leaving element 2 gives position 2 in the outer row. The root row has no owner,
        // so there the caret stays.
        if (TEquation* outer = owner->ParentObj()) {
            const int i = outer->IndexOf(owner);
            if (i < 0) {
                FPEquationItem = nullptr;
            } else {
                FPEquationItem = owner;
                FCaretPos = i;
            }
            FPEquation = outer;
        }
    }
    UpdateCaret();
}

void TEquationModel::CaretRight()
{
    // Steps over an element as a whole, without entering its child rows. From the end of a child
    // row the caret goes to the gap behind the owner, so leaving element 2 gives position 3.
    if (FCaretPos < FPEquation->Count()) {
        ++FCaretPos;
    } else if (TEquationItem* owner = FPEquation->ParentObj()) {
        if (TEquation* outer = owner->ParentObj()) {
            const int i = outer->IndexOf(owner);
            FPEquationItem = outer->Items(i + 1);
            FCaretPos = i + 1;
            FPEquation = outer;
        }
    }
    UpdateCaret();
}

// Follows the first element's first child row down to a text run, an element without child rows or
// an empty row. If it ends in an empty row, the current element is that row's owner, or null when
// the starting row was already empty.
void TEquationModel::DescendToFirstTextRun(TEquation* ARow)
{
    FCaretPos = 0;
    TEquationItem* item = nullptr;
    while (ARow->Count() > 0) {
        item = ARow->Items(0);
        if (IsTextRun(item) || item->Count() == 0)
            break;
        ARow = item->Items(0);
    }
    FPEquation = ARow;
    FPEquationItem = item;
}

void TEquationModel::NextRow(int AStep)
{
    TEquationItem* owner = FPEquation->ParentObj();
    if (owner && owner->Count() > 1) {
        const int n = owner->Count();
        const int i = std::max(owner->IndexOf(FPEquation), 0);
        FPEquationItem = nullptr;
        // Wraps around in both directions: of three rows, up from row 0 gives (0 - 1 + 3) % 3 = 2
        // and down from row 2 gives 0. Adding n keeps the remainder from going negative.
        DescendToFirstTextRun(owner->Items((i + AStep + n) % n));
    }
    UpdateCaret();
}

void TEquationModel::KeyDownProcess(int Key, TShiftState)
{
    if (!FPEquation || FEquation->Count() == 0)
        return;
    switch (Key) {
    case vkEnd:
        FCaretPos = FPEquation->Count();
        UpdateCaret();
        break;
    case vkHome:
        FCaretPos = 0;
        UpdateCaret();
        break;
    case vkLeft:
        CaretLeft();
        break;
    case vkUp:
        NextRow(-1);
        break;
    case vkRight:
        CaretRight();
        break;
    case vkDown:
        NextRow(1);
        break;
    default:
        break;
    }
}

void TEquationModel::DeleteEquationItem(bool APrev)
{
    TEquation& row = *FPEquation;
    if (row.Count() > 0) {
        // Hidden before the deletion, because the box may be editing the very element that goes.
        HideEditBox();
        // With the caret at 2, Backspace steps back to 1 and removes element 1, while Delete stays
        // and removes element 2.
        if (APrev && FCaretPos > 0)
            --FCaretPos;
        row.Delete(FCaretPos);
        FPEquationItem = row.Items(FCaretPos);
        UpdateCaret();
    }
    DoChanged();
}

void TEquationModel::GoToRoot()
{
    FPEquation = FEquation.get();
    FPEquationItem = nullptr;
    HideEditBox();
    UpdateCaret();
}

void TEquationModel::NextItem()
{
    // In the root row owner is null and i is -1, so the call ends in GoToRoot.
    TEquationItem* owner = FPEquation != FEquation.get() ? FPEquation->ParentObj() : nullptr;
    const int i = owner ? owner->IndexOf(FPEquation) : -1;
    if (owner && i >= 0 && i + 1 < owner->Count()) {
        TEquation& next = *owner->Items(i + 1);
        const QRectF r = next.Region();
        // Probes 2 units inside the corner of the next row, where its first run is expected; the
        // rectangle is that of the last layout.
        TEquationItem* run = next.PtInExpression(QPointF(r.left() + 2, r.top() + 2));
        // A probe that finds no run, or the one already being edited, leads out to the root row
        // instead of staying put.
        if (IsTextRun(run) && run != FPEquationItem && run->ParentObj()) {
            FPEquation = run->ParentObj();
            FPEquationItem = run;
            HideEditBox();
            SetEditText(run->GetExpression());
            ShowEditFor(run);
            return;
        }
    }
    GoToRoot();
}

// Colours.

void TEquationModel::SetSymbolColor(std::uint32_t Value)
{
    FCurrentColor = Value;
    if (FSelecting && FPEquationItem) {
        FPEquationItem->SetColor(Value);
    } else {
        for (int i = 0; i < FPEquation->Count(); ++i)
            FPEquation->Items(i)->SetColor(Value);
    }
    if (OnRepaint)
        OnRepaint(this);
}

void TEquationModel::SetTextColor(std::uint32_t Value)
{
    FCurrentTextColor = Value;
    if (FSelecting && FPEquationItem) {
        FPEquationItem->SetTextColor(Value);
    } else {
        for (int i = 0; i < FPEquation->Count(); ++i)
            FPEquation->Items(i)->SetTextColor(Value);
    }
    if (OnRepaint)
        OnRepaint(this);
}

// Stored forms.

void TEquationModel::ExportTo(QString& St, int& Index)
{
    FEquation->ExportTo(St, Index);
}

Result<void> TEquationModel::ImportFrom(const QString& St, int& Index)
{
    Result<void> read = FEquation->ImportFrom(St, Index);
    // Reset even when reading failed, since the import may already have destroyed the elements the
    // old pointers named.
    ResetCurrent();
    return read;
}

QByteArray TEquationModel::SaveToBuffer(const QFont& AFont)
{
    return FEquation->SaveToBuffer(AFont);
}

Result<void> TEquationModel::LoadFromBuffer(std::span<const std::byte> ABuffer, QFont* AFont)
{
    Result<void> read = FEquation->LoadFromBuffer(ABuffer, AFont);
    ResetCurrent();
    return read;
}

bool TEquationModel::SaveToFile(const QString& AFileName, const QFont& AFont)
{
    return FEquation->SaveToFile(AFileName, AFont);
}

Result<void> TEquationModel::LoadFromFile(const QString& AFileName, QFont* AFont)
{
    Result<void> read = FEquation->LoadFromFile(AFileName, AFont);
    ResetCurrent();
    return read;
}
