// The document view's hit testing, words and selection: points to characters, lines, words,
// sentences, links and objects; the selection's rectangles, its two handles and the clipboard.

#include "richtext/view/DocumentView.h"

#include "controls/SelectionControl.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorPages.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/LineLayout.h"
#include "richtext/engine/ObjectItem.h"
#include "richtext/engine/ParagraphItem.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

namespace {

// How far a handle's hot point may come to a side before the view scrolls under it.
constexpr int kHandleScrollMargin = 44;

// Gives the zero-based column that holds a horizontal position. With columns 300 wide, X 650 falls
// in column 2, and callers then take off 2 * 300 to get 50, the place within that column. A width
// of 0 gives column 0, which also avoids a division by zero.
int Column(int X, int ColumnWidth)
{
    return ColumnWidth > 0 ? X / ColumnWidth : 0;
}

} // namespace

// X runs across all columns with the horizontal scroll already added, while Y is relative to the
// view. Where no line is found the answer is the caret's own index, so a drag that compares the
// result with the caret sees no movement and leaves the selection alone.
int TDocumentView::NearestCharAt(int X, int Y)
{
    const int c = Column(X, FColumnWidth);
    const int L = LineAtPos(c + 1, Y);
    if (L < 0)
        return int(FInfo->eiIndex());
    FInfo->SetCurrentLine(L);
    return int(FInfo->Lines().At(L)) + LineCharAtX(L, X - c * FColumnWidth);
}

// Stricter than NearestCharAt: a point left of the line's xLeft or right of its xRight gives -1
// instead of the closest character. On a hit the line also becomes the engine's current line; on a
// miss that stays as it was.
int TDocumentView::CharAtPoint(int X, int Y)
{
    const int c = Column(X, FColumnWidth);
    const int L = LineAtPos(c + 1, Y);
    const TLineItem* item = L < 0 ? nullptr : FInfo->Lines().GetItems(L);
    if (!item)
        return -1;
    const int x = X - c * FColumnWidth;
    if (x < item->xLeft() || x > item->xRight())
        return -1;
    FInfo->SetCurrentLine(L);
    return int(FInfo->Lines().At(L)) + LineCharAtX(L, x);
}

// Does not change the engine's current line, so hover tests can use it freely. Line is written
// only on success, and a point beside the text still yields a character of that line, which leaves
// it to the caller to judge the distance.
int TDocumentView::CharAndLineAt(int X, int Y, int& Line)
{
    const int c = Column(X, FColumnWidth);
    const int L = LineAtPos(c + 1, Y);
    if (L < 0 || L >= FInfo->Lines().Count())
        return -1;
    Line = L;
    return int(FInfo->Lines().At(L)) + LineCharAtX(L, X - c * FColumnWidth);
}

// Objects are looked up by document position, so the vertical scroll is added here; X must already
// include the horizontal one.
TObjectItem* TDocumentView::ObjectAtPoint(int X, int Y) const
{
    return FInfo->Objects().ObjectAt(X, Y + ViewOrigin().y());
}

// Takes a point of the view. The horizontal origin is applied by its magnitude: with an origin of
// -300, a point at 50 becomes 350, which is the X that CharAtPoint expects. Y is passed on
// unscrolled.
int TDocumentView::CharIndexAt(const QPointF& Pt)
{
    const int x = int(std::nearbyint(Pt.x())) + std::abs(ViewOrigin().x());
    if (ColumnStartLine(Column(x, FColumnWidth) + 1) == -1)
        return -1;
    return CharAtPoint(x, int(std::nearbyint(Pt.y())));
}

// Index receives the character under the point even when no word is found there, and -1 when the
// point hits no character.
QString TDocumentView::WordAtPos(const QPointF& Pt, int* Index)
{
    if (Index)
        *Index = -1;
    const int idx = CharIndexAt(Pt);
    if (Index)
        *Index = idx;
    std::uint32_t s = 0, e = 0;
    if (idx < 0 || !FInfo->EditorBuffer().GetWordRangeAt(std::uint32_t(idx), s, e) || e < s)
        return {};
    // The range's end is the index of its last character, not one past it, hence the + 1 in the
    // length: 4 to 8 is five characters.
    e = std::min(e, FInfo->TextLength() - 1);
    QString out = FInfo->EditorBuffer().TextSpan(s, e - s + 1).toString();
    out.replace(QChar(chObject), QChar(u' '));
    return out;
}

// ARange receives the first and last character, both inclusive, and is left untouched when nothing
// is found. Embedded objects, held in the text as chObject, come back as spaces.
QString TDocumentView::SentenceAtPos(const QPointF& Pt, QPoint* ARange)
{
    const int idx = CharIndexAt(Pt);
    std::uint32_t s = 0, e = 0;
    if (idx < 0 || !FInfo->EditorBuffer().GetSentenceRangeAt(std::uint32_t(idx), s, e) || e < s)
        return {};
    e = std::min(e, FInfo->TextLength() - 1);
    if (ARange)
        *ARange = QPoint(int(s), int(e));
    QString out = FInfo->EditorBuffer().TextSpan(s, e - s + 1).toString();
    out.replace(QChar(chObject), QChar(u' '));
    return out;
}

int TDocumentView::ParaIDAtPos(const QPointF& Pt)
{
    const int idx = CharIndexAt(Pt);
    return idx < 0 ? -1 : GetParaFormatID(idx);
}

// AEnd is the word's last character. Without a word both ends collapse to Idx, even when Idx is
// negative, so a caller has to check for that itself.
void TDocumentView::WordRangeAtPos(int Idx, int& AStart, int& AEnd) const
{
    std::uint32_t s = 0, e = 0;
    if (Idx >= 0 && FInfo->EditorBuffer().GetWordRangeAt(std::uint32_t(Idx), s, e)) {
        AStart = int(s);
        AEnd = int(e);
    } else {
        AStart = AEnd = Idx;
    }
}

QString TDocumentView::GetWordAt(std::uint32_t APosition) const
{
    return FInfo->EditorBuffer().GetWordAt(APosition);
}

QString TDocumentView::GetText(int AStart, int ALen) const
{
    const int len = int(FInfo->TextLength());
    if (ALen <= 0 || AStart < 0 || AStart >= len)
        return {};
    // The last character of the document is never returned. With a length of 10, a request for 5
    // characters from 7 is cut to 2, giving 7 and 8; a request from 9 is cut to 0 and yields an
    // empty string.
    if (AStart + ALen > len - 1)
        ALen = len - AStart - 1;
    if (ALen <= 0)
        return {};
    return FInfo->EditorBuffer().TextSpan(std::uint32_t(AStart), std::uint32_t(ALen)).toString();
}

// Answers 0 for nothing, 1 for selected text, 2 for a link, 3 for an object and 4 for a sound
// object. Objects are tested before the selection and the selection before links, so a link inside
// selected text answers 1. IndexOut is filled as soon as a character is found, even if the answer
// is then 0.
int TDocumentView::HitKindAt(int X, int Y, int* IndexOut)
{
    const int c = Column(X, FColumnWidth);
    int L = -1;
    const int idx = CharAndLineAt(X, Y, L);
    if (idx == -1 || L < 0)
        return 0;
    if (IndexOut)
        *IndexOut = idx;
    // FSelectedObj is a side effect that UpdateCursorAt reads right after this call.
    FSelectedObj = ObjectAtPoint(X, Y);
    if (FSelectedObj)
        return FSelectedObj->Style() == osSound ? 4 : 3;
    if (idx < 0 || std::uint32_t(idx) > FInfo->TextLength())
        return 0;
    HotspotHighlight(nullptr);
    if (FInfo->eiSelecting() && std::uint32_t(idx) >= FInfo->SelectionLow() && std::uint32_t(idx) < FInfo->SelectionHigh())
        return 1;
    TLinkItem* link = FInfo->Links().HyperLinkAt(idx);
    if (!link)
        return 0;
    // CharAndLineAt also accepts points in the blank space after a line, so a link that ends the
    // line would seem hit there. With columns 300 wide and the link ending at 120 in column 1, its
    // edge is at 420; a point at 450 is therefore no hit.
    if (GetCaretOffset(L, link->Info.ikEnd).x() + c * FColumnWidth >= X) {
        HotspotHighlight(link);
        return 2;
    }
    HotspotHighlight(nullptr);
    return 0;
}

// The link is looked up at the caret, not at the point, so the caret must already have been moved
// to the click. The point only has to fall on a line, and is handed on to the comment handler. The
// result is true for a link even when no handler is set.
bool TDocumentView::ClickLinkAt(int X, int Y)
{
    const std::uint32_t caret = FInfo->eiIndex();
    if (FInfo->CharAt(caret) == chObject)
        return false;
    TLinkItem* link = FInfo->Links().HyperLinkAt(caret);
    if (!link)
        return false;
    int L = -1;
    if (CharAndLineAt(X, Y, L) < 0 || L < 0)
        return false;
    if (!link->IsComment()) {
        if (OnHyperLink)
            OnHyperLink(this, &link->Info);
    } else if (OnCommentClick) {
        OnCommentClick(this, X, Y, link->CommentInfo());
    }
    return true;
}

bool TDocumentView::ObjectPressAt(int X, int Y)
{
    TObjectItem* obj = ObjectAtPoint(X, Y);
    return obj && obj->MouseDown(X, Y + ViewOrigin().y());
}

void TDocumentView::UpdateCursorAt(int X, int Y)
{
    bool hand = false;
    switch (HitKindAt(X, Y)) {
    case 1:
        hand = (FOptions & EditorOption(eoRespond)) != 0;
        break;
    case 2:
    case 4:
        hand = true;
        break;
    case 3:
        // MouseMove stands first so that the object hears of each move, whatever the eoObjectClick
        // option says.
        hand = (FSelectedObj && FSelectedObj->MouseMove(X, Y + ViewOrigin().y()))
            || (FOptions & EditorOption(eoObjectClick)) != 0;
        break;
    default:
        break;
    }
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else if (FDoingSelecting)
        setCursor(Qt::IBeamCursor);
    else
        setCursor(Qt::ArrowCursor);
}

// A length of 0 or less clears the selection. A negative start counts as 0 and the length is kept:
// -3 with length 5 selects 0 to 5.
void TDocumentView::SetSelect(int AStart, int ALen)
{
    if (ALen <= 0) {
        FInfo->Selection().ClearSelection();
    } else {
        const auto start = std::uint32_t(std::max(AStart, 0));
        FInfo->Selection().Select(start, start + std::uint32_t(ALen));
    }
    SelectionChanged();
}

void TDocumentView::Deselect()
{
    if (!FInfo->eiSelecting())
        return;
    FInfo->Selection().ClearSelection();
    SelectionChanged();
}

void TDocumentView::SetSelText(std::uint32_t AStart, std::uint32_t AEnd)
{
    // The engine reports the change through SelectionChanged.
    FInfo->SetSelText(AStart, AEnd);
}

// Without a selection this is the caret's index, and GetSelLength is then 0.
int TDocumentView::GetSelStart() const
{
    return FInfo->eiSelecting() ? int(FInfo->SelectionLow()) : int(FInfo->eiIndex());
}

int TDocumentView::GetSelLength() const
{
    return FInfo->eiSelecting() ? int(FInfo->SelectionHigh() - FInfo->SelectionLow()) : 0;
}

QString TDocumentView::GetSelText() const
{
    return FInfo->GetSelText();
}

std::uint8_t TDocumentView::GetSelFormatID() const
{
    return FInfo->FormatAt(FInfo->eiSelecting() ? FInfo->eiSelStart() + 1 : FInfo->eiIndex());
}

// Rebuilds the selection's rectangles from the engine's range, for the current page in page mode
// and for the whole document otherwise. Anything that changes the range has to end up here, or the
// painted selection and the handles keep their old places.
void TDocumentView::SelectionChanged()
{
    FSelection.Clear();
    if (FInfo->eiSelecting()) {
        if (FPageMode)
            PageRangeToRects(int(FInfo->eiSelStart()), int(FInfo->eiSelEnd()), FSelection);
        else
            RangeToRects(int(FInfo->eiSelStart()), int(FInfo->eiSelEnd()), FSelection);
    }
    // Has to follow the rebuild, because the handles are placed from the first and last rectangle.
    PlaceSelectors(false);
    FireRepaint();
}

// Walks the lines from L and hands Add one rectangle for each line that has a visible part of the
// range. The rectangles are relative to their column, whose zero-based number goes along so that
// the caller can shift them. The walk ends at AEnd, after the last line, or when it leaves the
// last column. L must be a valid line and p a position on it.
void TDocumentView::ForEachRangeRect(int L, int p, int AEnd, const std::function<void(const QRectF&, int)>& Add)
{
    TEditorLines& lines = FInfo->Lines();
    QPoint pos = LineColumnPos(L);
    int k = Column(pos.x(), FColumnWidth);
    while (p <= AEnd && k < std::max(FColumns, 1) && L < lines.Count()) {
        const TLineItem* item = lines.GetItems(L);
        const QPointF left = GetCaretOffset(L, p);
        const bool more = L + 1 < lines.Count();
        // A line that the range runs past is covered up to its last character.
        const int to = more && int(lines.At(L)) + item->TextLength() < AEnd ? int(lines.At(L + 1)) - 1 : AEnd;
        const float right = float(GetCaretOffset(L, to).x());
        const float top = float(pos.y() + item->Region().MoreHeight) + float(left.y());
        // Drops parts without width, such as a line on which the range ends at its very first
        // character.
        if (right > left.x())
            Add(QRectF(QPointF(left.x(), top), QPointF(right, top + float(item->TextHeight()))), k);
        if (!more)
            break;
        pos = LineColumnPos(L + 1);
        k = Column(pos.x(), FColumnWidth);
        ++L;
        p = int(lines.At(L));
    }
}

// The ends may come in either order. Painter is cleared first, so an empty document leaves it
// empty rather than stale.
void TDocumentView::RangeToRects(int AStart, int AEnd, TDocumentSelection& Painter)
{
    Painter.Clear();
    TEditorLines& lines = FInfo->Lines();
    if (lines.Count() == 0)
        return;
    if (AStart > AEnd)
        std::swap(AStart, AEnd);
    AStart = std::max(AStart, 0);
    // Document coordinates: the walk measures from the first line.
    const int savedTop = lines.TopLine();
    lines.SetTopLine(0);
    const int L = std::min(lines.GetLinePos(std::uint32_t(AStart)), lines.Count() - 1);
    ForEachRangeRect(L, AStart, AEnd, [&](const QRectF& r, int k) { Painter.AddRect(r.translated(k * FColumnWidth, 0)); });
    // The top line is shared with hit testing and painting, so it must be put back before anything
    // else measures lines.
    lines.SetTopLine(savedTop);
}

// Works from the top line as it stands, which has to be the first line of the current page. A
// range that misses the page leaves Painter empty, and so does a page number below 1, as Clear
// sets.
void TDocumentView::PageRangeToRects(int AStart, int AEnd, TDocumentSelection& Painter)
{
    Painter.Clear();
    TEditorLines& lines = FInfo->Lines();
    if (FCurrentPage < 1 || lines.Count() == 0)
        return;
    if (AStart > AEnd)
        std::swap(AStart, AEnd);
    const int top = lines.TopLine();
    const int pageFirst = int(lines.At(top));
    // FCurrentPage counts from 1 and the page list from 0, so this entry is already the following
    // page. On page 2, Items(2) is the third page; if that starts at 900, page 2 ends at 899.
    const int nextPage = FCurrentPage < GetPageCount() ? int(FInfo->Pages().Items(FCurrentPage)->Index) : -1;
    const int pageLast = nextPage >= 0 ? nextPage - 1 : int(FInfo->TextLength());
    if (AEnd < pageFirst || AStart > pageLast)
        return;
    // A range that began on an earlier page is taken up at this page's first line. Its end is not
    // cut, since the walk stops after the page's last column.
    const int L = std::max(lines.GetLinePos(std::uint32_t(std::max(AStart, 0))), top);
    const int offset = GetTopOffset();
    ForEachRangeRect(L, std::max(AStart, pageFirst), AEnd,
        [&](const QRectF& r, int k) { Painter.AddRect(r.translated(k * FColumnWidth, offset)); });
}

void TDocumentView::SelectWordAtPoint(int X, int Y)
{
    const int idx = CharAtPoint(X, Y);
    if (idx < 0 || !FEnableSelecting)
        return;
    FInfo->Caret().SetPosition(std::uint32_t(idx));
    std::uint32_t s = 0, e = 0;
    if (FInfo->EditorBuffer().GetWordRangeAt(std::uint32_t(idx), s, e) && s < e + 1) {
        // The word's end is inclusive and the selection's is not: a word from 4 to 8 is selected
        // as 4 to 9.
        SetSelText(s, e + 1);
        if (OnTextClick)
            OnTextClick(this);
    }
}

// Moves the caret to the point and selects from where it was. The caret's index is read back
// afterwards, so a move that leaves it in place does not touch the selection.
void TDocumentView::ExtendSelectionTo(int X, int Y)
{
    if (!FEnableSelecting)
        return;
    const std::uint32_t before = FInfo->eiIndex();
    const int now = NearestCharAt(X + std::abs(ViewOrigin().x()), Y);
    if (now < 0)
        return;
    FInfo->Caret().SetPosition(std::uint32_t(now));
    if (FInfo->eiIndex() != before) {
        FInfo->SelectKey(before, FInfo->eiIndex(), true);
    }
}

void TDocumentView::NotifyDocSelect(int X, int Y)
{
    if (FInfo->eiSelecting() && OnDocSelect)
        OnDocSelect(this, X, Y);
}

// Uses the low and high ends, so the direction in which the text was selected does not matter.
// Without a selection the clipboard keeps what it has.
void TDocumentView::CopySelection()
{
    if (!FInfo->eiSelecting())
        return;
    FInfo->EditorBuffer().CopyToClipboard(FInfo->SelectionLow(), FInfo->SelectionHigh());
}

// The bounds reach half a handle's width past each side, because HandleTracked takes the handle's
// middle as its point and that has to reach the edges. For a handle of 20 by 30 they run from -10,
// -25 to 10 past the right side and 20 past the bottom.
void TDocumentView::SetSelectorBounds()
{
    const float w = FStartSelector->Width();
    const float h = FStartSelector->Height();
    const QRectF bounds(QPointF(-w / 2, 5 - h), QPointF(Width() + w / 2, Height() + h * 2 / 3));
    FStartSelector->SetCustomBounds(bounds);
    FEndSelector->SetCustomBounds(bounds);
}

// Without Force, a handle whose moving is disabled stays where the drag has it while the other
// follows its end of the selection. The early exit for an empty rectangle list also protects the
// Rect calls below, which need at least one entry.
void TDocumentView::PlaceSelectors(bool Force)
{
    if (!FAutoShowSelectors || !FInfo->eiSelecting() || FSelection.Count() == 0) {
        FStartSelector->setVisible(false);
        FEndSelector->setVisible(false);
        return;
    }
    SetSelectorBounds();
    const QRectF local = LocalRect();
    // The selection's rectangles are in document coordinates; the handles sit on the view.
    const QPointF shift(ViewOrigin().x(), -ViewOrigin().y());
    const QPointF a = FSelection.GetSelStartPoint() + shift;
    const QPointF b = FSelection.GetSelEndPoint() + shift;
    const double firstHeight = FSelection.Rect(0).height();
    const double lastHeight = FSelection.Rect(FSelection.Count() - 1).height();
    if (Force || !FStartSelector->DisableMoving())
        PlaceHandle(FStartSelector, true, a.x(), a.y(), firstHeight);
    // The last rectangle's height is taken off the end point first: an end at 260 with a height of
    // 20 passes 240 and 20.
    if (Force || !FEndSelector->DisableMoving())
        PlaceHandle(FEndSelector, false, b.x(), b.y() - lastHeight, lastHeight);
    FStartSelector->setVisible(FStartSelector->BoundsRect().intersects(local));
    FEndSelector->setVisible(FEndSelector->BoundsRect().intersects(local));
    FStartSelector->raise();
    FEndSelector->raise();
}

// Turns the dragged handle's place into a character, moves that end of the selection there and
// scrolls when the handle is near an edge. Nothing happens while the character stays the caret's.
void TDocumentView::HandleTracked(TSelectionControl* Handle, bool Start)
{
    const QRectF r = Handle->BoundsRect();
    const float viewX = float(r.x() + r.width() / 2);
    // The point that counts lies near the bottom of the start handle and near the top of the end
    // handle, the sides that touch the text.
    const float y = Start ? float(r.y() + r.height() - 2) : float(r.y() + 5);
    const int docX = int(std::nearbyint(viewX)) + std::abs(ViewOrigin().x());
    const std::uint32_t before = FInfo->eiIndex();
    const int now = NearestCharAt(docX, int(std::nearbyint(y)));
    if (now < 0 || std::uint32_t(now) == before)
        return;
    FInfo->Caret().SetPosition(std::uint32_t(now));
    // The comparisons below need the start to be the lower end. With 10 to 20 selected, a start
    // handle dragged to 25 gives 19 to 20, and an end handle dragged to 8 gives 10 to 11.
    FInfo->Selection().Order();
    // The handles never pass each other: at least one character stays selected.
    if (Start)
        FInfo->Selection().Select(FInfo->eiIndex() < FInfo->eiSelEnd() ? FInfo->eiIndex() : FInfo->eiSelEnd() - 1,
            FInfo->eiSelEnd());
    else
        FInfo->Selection().SetPosition(FInfo->eiIndex() > FInfo->eiSelStart() ? FInfo->eiIndex() : FInfo->eiSelStart() + 1,
            TDocumentCursor::KeepAnchor);
    SelectionChanged();
    if (FUseFixColumnWidth) {
        if (viewX + kHandleScrollMargin > Width())
            FixColumnWidthScrollTo(std::abs(ViewOrigin().x()) + kHandleScrollMargin);
        else if (viewX < kHandleScrollMargin)
            FixColumnWidthScrollTo(std::abs(ViewOrigin().x()) - kHandleScrollMargin);
    } else if (!FPageMode) {
        // In a view 600 high, a point at 570 is within the margin, as 614 exceeds 600, and the
        // origin moves down by 44. Disabling the handle's moving keeps PlaceSelectors from pulling
        // it away from the pointer as the text scrolls.
        if (y + kHandleScrollMargin > Height()) {
            SetOriginY(ViewOrigin().y() + kHandleScrollMargin);
            Handle->SetDisableMoving(true);
        } else if (y < kHandleScrollMargin) {
            SetOriginY(ViewOrigin().y() - kHandleScrollMargin);
            Handle->SetDisableMoving(true);
        }
    }
    NotifyDocSelect(docX, int(std::nearbyint(y)));
}

void TDocumentView::StartHandleTracked()
{
    HandleTracked(FStartSelector, true);
}

void TDocumentView::EndHandleTracked()
{
    HandleTracked(FEndSelector, false);
}

// Forced placement snaps both handles to the selection, even one still held by the drag; only then
// is normal placement allowed again.
void TDocumentView::HandleReleased()
{
    PlaceSelectors(true);
    FStartSelector->SetDisableMoving(false);
    FEndSelector->SetDisableMoving(false);
}

// A sound object that was current is reset when a different object is clicked. This has to come
// before FCurrentObject changes, since ResetCurrentObject finds its object through that field,
// where 0 means none.
void TDocumentView::ObjectClicked(TObjectItem* Obj, int X, int Y)
{
    if (!Obj)
        return;
    if (Obj->ID() != FCurrentObject) {
        TObjectItem* current = FCurrentObject ? FInfo->Objects().FindObjectByID(FCurrentObject) : nullptr;
        if (current && current->Style() == osSound)
            ResetCurrentObject();
    }
    FCurrentObject = Obj->ID();
    if (OnObjClick)
        OnObjClick(this, Obj, &Obj->Info);
    RefreshObjectArea(X, Y);
}

QByteArray TDocumentView::QueryObjectData(const TObjectInfo& Info)
{
    return AskHostForData(OnQueryObjData, this, Info);
}

// FCurrentObject keeps its value. An ID that no longer finds an object is ignored.
void TDocumentView::ResetCurrentObject()
{
    TObjectItem* obj = FCurrentObject ? FInfo->Objects().FindObjectByID(FCurrentObject) : nullptr;
    if (!obj)
        return;
    obj->Reset();
    const TIntRect r = obj->ObjectRect();
    RefreshObjectArea(r.Left + obj->OriginX(), r.Top + obj->OriginY());
}
