// Rows, selection, sorting, searching, the text form and the property writers of the list. The
// layout, scrolling and drawing are in OrvListLayout.cpp.
#include "controls/OrvListModel.h"

#include "foundation/GeneralTypes.h"
#include "imaging/FormatCodes.h"
#include "platform/Rounding.h"
#include "platform/ui/Screen.h"

#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

// TOrvListItem -------------------------------------------------------------------------------------

void TOrvListItem::SetSelected(bool Value)
{
    // Only a real change reaches OnSelectedChanged, so DeselectAll can walk the whole list and
    // notify just for the rows that were selected.
    if (Value == FSelected)
        return;
    FSelected = Value;
    if (OnSelectedChanged)
        OnSelectedChanged(this);
}

void TOrvListItem::Assign(const TOrvListItem& p)
{
    AssignFrom(p.GetStructure());
}

// Index and Enabled stay at the record's defaults, and AssignFrom reads neither. That is how a
// swap during sorting leaves the enabled flag with the position while the text moves.
TOrvListItemRec TOrvListItem::GetStructure() const
{
    TOrvListItemRec r;
    r.Content = Content;
    r.Data = Data;
    r.ObjectData = ObjectData;
    r.y = y;
    r.Height = Height;
    r.TextHeight = TextHeight;
    r.Number = Number;
    r.Indent = Indent;
    r.Color = Color;
    r.TextColor = TextColor;
    r.TrailIconIndex = TrailIconIndex;
    return r;
}

void TOrvListItem::AssignFrom(const TOrvListItemRec& p)
{
    Content = p.Content;
    Data = p.Data;
    ObjectData = p.ObjectData;
    y = p.y;
    Height = p.Height;
    TextHeight = p.TextHeight;
    Number = p.Number;
    Indent = p.Indent;
    Color = p.Color;
    TextColor = p.TextColor;
    TrailIconIndex = p.TrailIconIndex;
    // Quietly: the caller lays the list out after moving rows about.
    FSelected = false;
}

// TOrvListModel: rows -----------------------------------------------------------------------------

TOrvListModel::TOrvListModel(const QRectF& ARegion)
    : TExerciseModel(ARegion)
{
    // In a constructor this virtual call runs TOrvListModel's own PrepareContext, even when a
    // derived model overrides it.
    PrepareContext();
}

TOrvListModel::~TOrvListModel() = default;

// The row's callback captures this model, so a row must not outlive the model or be handed to
// another one. Enabled has to be set here because a bare TOrvListItem starts out disabled.
std::unique_ptr<TOrvListItem> TOrvListModel::NewItem(const QString& st)
{
    auto p = std::make_unique<TOrvListItem>();
    p->Content = st;
    p->Indent = FIndent;
    p->Color = OrvNoColor;
    p->TextColor = OrvNoColor;
    p->Enabled = true;
    p->OnSelectedChanged = [this](TOrvListItem* row) { RowSelectedChanged(row); };
    return p;
}

// The list owns the row. The pointer survives later additions, since the vector moves only its
// unique_ptrs, but it ends with DeleteItem or Clear. After Sort it stands for the same position,
// which may then hold another row's text.
TOrvListItem* TOrvListModel::AddItem(const QString& st, bool AUpdate)
{
    auto p = NewItem(st);
    // Taken before the row is pushed, so the first row of an empty list gets number 1.
    p->Number = Count() + 1;
    FList.push_back(std::move(p));
    TOrvListItem* row = FList.back().get();
    if (AUpdate && FEnableUpdated)
        UpdateControl();
    return row;
}

TOrvListItem* TOrvListModel::InsertItem(const QString& st, int AtIndex, bool AUpdate)
{
    // AtIndex equal to Count() is accepted and appends the row; anything beyond that returns null
    // and changes nothing.
    if (AtIndex < 0 || AtIndex > Count())
        return nullptr;
    auto p = NewItem(st);
    p->TextColor = FTextColor;
    FList.insert(FList.begin() + AtIndex, std::move(p));
    TOrvListItem* row = FList[std::size_t(AtIndex)].get();
    // Rows with pictures moved down by one: until the next layout every row may hold one.
    if (FCachedFrom <= FCachedTo)
        FCachedTo = Count() - 1;
    if (AUpdate && FEnableUpdated)
        UpdateControl();
    return row;
}

TOrvListItem* TOrvListModel::AddItemData(const QString& st, int AData)
{
    // Added without an update so that Data is already in place when UpdateControl lays the rows
    // out. The three methods below keep the same order.
    TOrvListItem* p = AddItem(st, false);
    p->Data = AData;
    if (FEnableUpdated)
        UpdateControl();
    return p;
}

TOrvListItem* TOrvListModel::AddItemObject(const QString& st, void* AObj)
{
    TOrvListItem* p = AddItem(st, false);
    p->ObjectData = AObj;
    if (FEnableUpdated)
        UpdateControl();
    return p;
}

TOrvListItem* TOrvListModel::InsertItemData(const QString& st, int AData, int AtIndex)
{
    // A refused index comes back as null and is passed on before any layout is run.
    TOrvListItem* p = InsertItem(st, AtIndex, false);
    if (!p)
        return nullptr;
    p->Data = AData;
    if (FEnableUpdated)
        UpdateControl();
    return p;
}

TOrvListItem* TOrvListModel::InsertItemObject(const QString& st, void* AObject, int AtIndex)
{
    TOrvListItem* p = InsertItem(st, AtIndex, false);
    if (!p)
        return nullptr;
    p->ObjectData = AObject;
    if (FEnableUpdated)
        UpdateControl();
    return p;
}

void TOrvListModel::DeleteItem(int Idx)
{
    if (Idx < 0 || Idx >= Count())
        return;
    FList.erase(FList.begin() + Idx);
    // Indexes after the deleted row have shifted, so the current row is dropped whichever row was
    // deleted. OnChanged is not raised.
    FItemIndex = -1;
    UpdateControl();
}

void TOrvListModel::MoveItem(int CurIndex, int NewIndex)
{
    if (CurIndex < 0 || CurIndex >= Count() || NewIndex < 0 || NewIndex >= Count())
        return;
    // NewIndex is the row's final position, counted after its removal. With A B C D, moving 0 to 2
    // first leaves B C D, then gives B C A D. For the last index the insertion point is the end of
    // the shortened list.
    auto p = std::move(FList[std::size_t(CurIndex)]);
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, std::move(p));
    UpdateControl();
}

void TOrvListModel::Clear()
{
    FList.clear();
    ClearColumns();
    // From 0 to -1 is the empty span: the pictures went with their rows, so trimming has nothing
    // to walk.
    FCachedFrom = 0;
    FCachedTo = -1;
    FMaxHeight = 0;
    FMaxWidth = 0;
    FOrigin = QPointF(0, 0);
    FItemIndex = -1;
    UpdateControl();
}

const TOrvListItem* TOrvListModel::GetListItem(int Index) const
{
    return Index >= 0 && Index < Count() ? FList[std::size_t(Index)].get() : nullptr;
}

TOrvListItem* TOrvListModel::GetListItem(int Index)
{
    // as_const selects the const overload; without it this method would call itself for ever.
    // Casting the const away is sound because this object is not const here.
    return const_cast<TOrvListItem*>(std::as_const(*this).GetListItem(Index));
}

QString TOrvListModel::GetItem(int Index) const
{
    const TOrvListItem* p = GetListItem(Index);
    return p ? p->Content : QString();
}

void TOrvListModel::SetItem(int Index, const QString& Value)
{
    TOrvListItem* p = GetListItem(Index);
    if (!p)
        return;
    // New text can change the row's height, hence the layout. SetItemData and SetItemObject only
    // store their value.
    p->Content = Value;
    UpdateControl();
}

int TOrvListModel::GetItemData(int Index) const
{
    const TOrvListItem* p = GetListItem(Index);
    return p ? p->Data : 0;
}

void TOrvListModel::SetItemData(int Index, int Value)
{
    if (TOrvListItem* p = GetListItem(Index))
        p->Data = Value;
}

void* TOrvListModel::GetItemObject(int Index) const
{
    const TOrvListItem* p = GetListItem(Index);
    return p ? p->ObjectData : nullptr;
}

void TOrvListModel::SetItemObject(int Index, void* Value)
{
    if (TOrvListItem* p = GetListItem(Index))
        p->ObjectData = Value;
}

QRectF TOrvListModel::GetItemRect(int Index) const
{
    const TOrvListItem* p = GetListItem(Index);
    if (!p)
        return {};
    // Content coordinates minus the origin: a row at y 300 with the origin at 250 has its top at
    // 50. A row out of view gets a negative or too large position, which ScrollIntoView and
    // ScrollSeekNear rely on.
    return QRectF(p->x - FOrigin.x(), p->y - FOrigin.y(), ItemWidth(), p->Height);
}

int TOrvListModel::GetItemAt(float x, float y) const
{
    // The left and top edges belong to the row, the right and bottom ones do not, so a shared edge
    // hits one row only. With rows of height 44 at 0 and 44, y = 44 is the second row.
    const auto holds = [&](const TOrvListItem& p) {
        const double left = p.x - FOrigin.x();
        const double top = p.y - FOrigin.y();
        return x >= left && x < left + ItemWidth() && y >= top && y < top + p.Height;
    };
    // Columns stand side by side, so the rows' bottoms do not rise steadily through the list as
    // the binary search below requires. Each row is tested instead.
    if (FColumnWidth > 0) {
        for (int i = 0; i < Count(); ++i)
            if (holds(*FList[std::size_t(i)]))
                return i;
        return -1;
    }
    // Rows of the vertical list lie one below the other.
    const auto it = std::partition_point(FList.begin(), FList.end(),
        [&](const auto& p) { return p->y + p->Height - FOrigin.y() <= y; });
    // The search yields the first row whose bottom is below y, which need not contain the point.
    // With rows at 0 to 44 and 50 to 94, y = 47 finds the second row, and holds then rejects it.
    return it != FList.end() && holds(**it) ? int(it - FList.begin()) : -1;
}

// Selection ---------------------------------------------------------------------------------------

bool TOrvListModel::GetSelected(int Index) const
{
    const TOrvListItem* p = GetListItem(Index);
    return p && p->Selected();
}

void TOrvListModel::SetSelected(int Index, bool Value)
{
    TOrvListItem* p = GetListItem(Index);
    if (!p)
        return;
    // Without multiple selection everything is deselected first, even when Value is false. The
    // current row is not changed and OnChanged is not raised.
    if (!FMultipleSelect)
        DeselectAll();
    p->SetSelected(Value);
    if (FUpdated)
        DoRefresh();
}

void TOrvListModel::DeselectAll()
{
    // There is no refresh here, so callers can make further changes to the selection and refresh
    // once.
    for (const auto& p : FList)
        p->SetSelected(false);
}

void TOrvListModel::ClearSelection()
{
    DeselectAll();
    DoRefresh();
}

int TOrvListModel::SelCount() const
{
    return int(std::count_if(FList.begin(), FList.end(), [](const auto& p) { return p->Selected(); }));
}

// FItemIndex is the fixed end of a Shift range and is not moved. With row 3 current, Shift on 6
// selects 3 to 6, and Shift on 1 afterwards selects 1 to 3. Ctrl together with Shift keeps what
// was selected before.
void TOrvListModel::ExtendSelection(int Value, bool IsShift, bool IsCtrl)
{
    if (IsShift) {
        if (!IsCtrl)
            DeselectAll();
        // With no current row FItemIndex is -1, and the range then starts at row 0.
        const int from = std::max(0, std::min(FItemIndex, Value));
        const int to = std::max(FItemIndex, Value);
        for (int i = from; i <= to && i < Count(); ++i)
            if (FList[std::size_t(i)]->Enabled)
                FList[std::size_t(i)]->SetSelected(true);
        return;
    }
    if (TOrvListItem* p = GetListItem(Value); p && p->Enabled)
        p->SetSelected(!p->Selected());
}

void TOrvListModel::SetItemIndex(int Value, bool IsShift, bool IsCtrl)
{
    if (Value > Count() - 1)
        return;
    // Every negative value means "no current row" and is brought to -1, so that the comparison
    // below recognises it.
    if (Value < 0)
        Value = -1;
    if (Value == FItemIndex)
        return;
    if (FMultipleSelect && (IsShift || IsCtrl)) {
        // The current row stays; only the selection grows or changes.
        ExtendSelection(Value, IsShift, IsCtrl);
        DoRefresh();
        if (OnChanged)
            OnChanged(FParent);
        return;
    }
    DeselectAll();
    if (Value >= 0) {
        TOrvListItem* p = FList[std::size_t(Value)].get();
        if (!p->Enabled)
            return;
        p->SetSelected(true);
    }
    FItemIndex = Value;
    if (Value >= 0)
        ScrollIntoView(Value);
    DoRefresh();
    // Raised last, so a handler already sees the new ItemIndex, selection and scroll position.
    if (OnChanged)
        OnChanged(FParent);
}

void TOrvListModel::ScrollIntoView(int Index)
{
    const QRectF r = GetItemRect(Index);
    if (FColumnWidth > 0) {
        const double w = FRegion.width();
        // A row cut off at the left is brought to the left edge: origin 200 and left -30 give 170.
        // One cut off at the right is moved in just far enough: width 300, origin 0 and right 340
        // give 40.
        if (r.left() < 0 || r.right() < 0)
            SetOrgX(float(FOrigin.x() - std::abs(r.left())));
        else if (r.left() > w || r.right() > w)
            SetOrgX(float(FOrigin.x() + r.right() - w));
        return;
    }
    const auto* host = qobject_cast<const QWidget*>(FParent);
    // Here the row is placed 44 units below the top even if it was already in view. The old origin
    // cancels out: a row at y 500 always asks for origin 456.
    if (IsTouchPlatform() && !(host && host->hasFocus())) {
        SetOrgY(float(FOrigin.y() + r.top() - 44));
        return;
    }
    const double h = FRegion.height();
    if (r.top() < 0 || r.bottom() < 0)
        SetOrgY(float(FOrigin.y() - std::abs(r.top())));
    else if (r.top() > h || r.bottom() > h)
        SetOrgY(float(FOrigin.y() + r.bottom() - h));
}

void TOrvListModel::MoveUpItem()
{
    if (FItemIndex <= 0)
        return;
    for (int i = FItemIndex - 1; i >= 0; --i)
        if (FList[std::size_t(i)]->Enabled)
            return SetItemIndex(i);
}

void TOrvListModel::MoveDownItem()
{
    // With no current row the search starts at row 0, so this selects the first enabled row. If no
    // enabled row follows, the current one stays.
    for (int i = FItemIndex + 1; i < Count(); ++i)
        if (FList[std::size_t(i)]->Enabled)
            return SetItemIndex(i);
}

void TOrvListModel::MoveHomeItem()
{
    for (int i = 0; i < Count(); ++i)
        if (FList[std::size_t(i)]->Enabled)
            return SetItemIndex(i);
}

void TOrvListModel::MoveEndItem()
{
    for (int i = Count() - 1; i >= 0; --i)
        if (FList[std::size_t(i)]->Enabled)
            return SetItemIndex(i);
}

void TOrvListModel::DoTapped(TShiftState Shift, float X, float Y)
{
    // Rows lie on whole units, so the tap is rounded first, halves going to the even number: 43.5
    // becomes 44. A tap outside every row gives -1, hence a null row, and leaves the selection
    // alone.
    const int i = GetItemAt(float(RoundHalfEven(X)), float(RoundHalfEven(Y)));
    const TOrvListItem* p = GetListItem(i);
    if (p && p->Enabled)
        SetItemIndex(i, Shift.testFlag(TShiftFlag::Shift), Shift.testFlag(TShiftFlag::Ctrl));
}

// Sorting -----------------------------------------------------------------------------------------

// Positions are 1-based, as the sort is written.
void TOrvListModel::SwapItems(int a, int b)
{
    // Contents are exchanged, not the row objects, so pointers, callbacks and pictures stay with
    // their positions. Both rows end up unselected, even when a equals b.
    TOrvListItem& p = *FList[std::size_t(a - 1)];
    TOrvListItem& q = *FList[std::size_t(b - 1)];
    const TOrvListItemRec rp = p.GetStructure();
    const TOrvListItemRec rq = q.GetStructure();
    p.AssignFrom(rq);
    q.AssignFrom(rp);
}

void TOrvListModel::QuickSort(const TOrvListSortProc& Proc, int L, int R)
{
    const auto text = [this](int i) -> const QString& { return FList[std::size_t(i - 1)]->Content; };
    // The larger part is sorted in the loop, the smaller one by recursion, so the depth stays
    // logarithmic whatever the order of the rows.
    while (L < R) {
        // The pivot must be a copy, because the swaps below may replace the text at its position.
        // For C A B the pivot is A: swapping positions 1 and 2 gives A C B, and the next pass over
        // positions 2 and 3 gives A B C.
        const QString pivot = text((L + R) / 2);
        int i = L;
        int j = R;
        do {
            // The bounds on i and j keep the scans inside the list even if Proc does not give a
            // consistent order.
            while (Proc(text(i), pivot) < 0 && i < R)
                ++i;
            while (Proc(pivot, text(j)) < 0 && j > 1)
                --j;
            if (i <= j) {
                SwapItems(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - L < R - i) {
            if (L < j)
                QuickSort(Proc, L, j);
            L = i;
        } else {
            if (i < R)
                QuickSort(Proc, i, R);
            R = j;
        }
    }
}

void TOrvListModel::Sort(const TOrvListSortProc& Proc)
{
    if (Count() < 1 || !Proc)
        return;
    QuickSort(Proc, 1, Count());
    FSorted = true;
    // The swaps carried y and the heights along with the texts, so the geometry is out of order
    // until this layout. GetItemAt depends on it being in order.
    UpdateControl();
}

void TOrvListModel::AutoSort()
{
    Sort([](const QString& a, const QString& b) { return CompareTextPrefix(a, b, b.size()); });
}

// Searching ---------------------------------------------------------------------------------------

int TOrvListModel::IndexOf(const QString& st) const
{
    // Leading format codes count as part of the text here, unlike in SeekNear with UseSpecText.
    for (int i = 0; i < Count(); ++i)
        if (SameTextAscii(FList[std::size_t(i)]->Content, st))
            return i;
    return -1;
}

int TOrvListModel::SeekNear(const QString& wst) const
{
    for (int i = 0; i < Count(); ++i) {
        QStringView text = FList[std::size_t(i)]->Content;
        if (FUseSpecText)
            text = WithoutLeadingFormatCodes(text);
        // For a row shorter than wst, left gives the whole text, so such a row does not match.
        if (SameTextAscii(text.left(wst.size()), wst))
            return i;
    }
    return -1;
}

int TOrvListModel::ScrollSeekNear(const QString& wst)
{
    const int i = SeekNear(wst);
    if (i < 0)
        return i;
    const QRectF r = GetItemRect(i);
    // Only a row wholly out of view is scrolled. In a view 400 high, a row whose top is at 390
    // stays where it is.
    if (r.bottom() < 0 || r.top() > FRegion.height())
        SetOrgY(float(FList[std::size_t(i)]->y));
    return i;
}

// Text --------------------------------------------------------------------------------------------

QString TOrvListModel::Text() const
{
    QStringList lines;
    lines.reserve(Count());
    for (const auto& p : FList)
        lines.append(p->Content);
    return lines.join(QStringLiteral("\r\n"));
}

void TOrvListModel::SetText(const QString& Value)
{
    // Tabs are not in this set, so a value holding just a tab replaces the rows.
    static const QRegularExpression blank(QStringLiteral("^[ \\r\\n]*$"));
    if (blank.match(Value).hasMatch())
        return;
    // CR LF has to be tried first, or it would count as two breaks. "a\r\n\r\nb\r\n" splits into
    // a, an empty line, b and a closing empty piece, which is removed, leaving three rows.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    QStringList lines = Value.split(lineBreak);
    // A closing line break ends the last line; it starts no empty one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    // Clear belongs inside this bracket as well, since it ends with an UpdateControl of its own.
    // It also resets the scroll position and the current row.
    SetEnableUpdate(false);
    Clear();
    for (const QString& line : lines)
        AddItem(line, false);
    SetEnableUpdate(true);
}

// Property writers --------------------------------------------------------------------------------

void TOrvListModel::SetColumnWidth(int Value)
{
    // A region 300 wide allows at most 200. The inner max keeps the upper limit from falling below
    // 0, which std::clamp requires.
    Value = std::clamp(Value, 0, std::max(0, RoundHalfEven(FRegion.width() / 3 * 2)));
    if (Value == FColumnWidth)
        return;
    ClearColumns();
    FColumnWidth = Value;
    UpdateControl();
    DoRefresh();
}

void TOrvListModel::SetColumnSpacing(int Value)
{
    Value = std::clamp(Value, 0, 50);
    if (Value == FColumSpacing)
        return;
    FColumSpacing = Value;
    // Spacing matters only between columns; for the vertical list the value is just stored until
    // columns are switched on.
    if (FColumnWidth > 0) {
        UpdateControl();
        DoRefresh();
    }
}

void TOrvListModel::SetColumnLines(bool Value)
{
    if (Value == FColumnLines)
        return;
    FColumnLines = Value;
    if (FColumnWidth > 0)
        DoRefresh();
}

const TOrvListColumnInfo* TOrvListModel::Column(int i) const
{
    return i >= 0 && i < int(FColumns.size()) ? FColumns[std::size_t(i)].get() : nullptr;
}

void TOrvListModel::SetIndent(int Value)
{
    if (Value == FIndent)
        return;
    // Rows created later take their indent from this field in NewItem.
    FIndent = Value;
    if (FAutoLineHeight)
        UpdateControl();
    else
        DoRefresh();
}

void TOrvListModel::SetShowNumber(bool Value)
{
    if (Value == FShowNumber)
        return;
    FShowNumber = Value;
    DoRefresh();
}

void TOrvListModel::SetNumberColor(TColor Value)
{
    if (Value == FNumColor)
        return;
    FNumColor = Value;
    DoRefresh();
}

void TOrvListModel::SetLineColor(TColor Value)
{
    if (Value == FLineColor)
        return;
    FLineColor = Value;
    DoRefresh();
}

void TOrvListModel::SetHighTextColor(TColor Value)
{
    if (Value == FHighTextColor)
        return;
    FHighTextColor = Value;
    DoRefresh();
}

void TOrvListModel::SetShowLines(bool Value)
{
    if (Value == FShowLines)
        return;
    FShowLines = Value;
    DoRefresh();
}

void TOrvListModel::SetTextAlignment(TTextAlign Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    DoRefresh();
}

void TOrvListModel::SetMinimumHeight(int Value)
{
    if (Value == FMinimumHeight)
        return;
    FMinimumHeight = Value;
    // While EnableUpdated is off the value is only stored, and switching it on again runs the
    // layout.
    if (FEnableUpdated)
        UpdateControl();
}

void TOrvListModel::SetTopSpacing(int Value)
{
    if (Value == FTopSpacing)
        return;
    FTopSpacing = Value;
    UpdateControl();
    DoRefresh();
}

void TOrvListModel::SetBottomSpacing(int Value)
{
    if (Value == FBottomSpacing)
        return;
    FBottomSpacing = Value;
    UpdateControl();
    DoRefresh();
}

void TOrvListModel::SetEnableUpdated(bool Value)
{
    if (Value == FEnableUpdated)
        return;
    FEnableUpdated = Value;
    // One layout covers everything added while the flag was off. Switching it on when it is
    // already on returns above without a layout.
    if (Value)
        UpdateControl();
}

float TOrvListModel::ItemWidth() const { return FColumnWidth != 0 ? float(FColumnWidth) : float(FRegion.width()); }
