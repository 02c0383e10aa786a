// The caret on the current line, points to characters and back, and the vertical scroll offset.
#include "richtext/editor/FormatEditor.h"

#include "controls/MouseDragObject.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/LineLayout.h"
#include "richtext/engine/ParagraphItem.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWheelStep = 16;
constexpr int kPixelsPerInch = 96;

// The space a paragraph's first line keeps above its text: the spacing before it and, with a top
// border the line draws, the border's distance.
double SpaceAboveFirstLine(const TParaFormat& f, bool topBorderDrawn)
{
    // Points become pixels at 96 to the inch: a spacing of 12 pt gives 12 * 96 / 72 = 16 pixels.
    double y = f.ptBefore * kPixelsPerInch / 72;
    const TBorderEdge& top = f.ptBorder.btTop;
    if (top.beStyle != 0 && !topBorderDrawn)
        y += RoundHalfEven(top.beSpace * kPixelsPerInch) / 72;
    return y;
}

} // namespace

// Brings the caret's line into view first and places the caret afterwards, because its y is taken
// from the view origin that the scrolling may change. The line comes from CurrentLine and the x
// from eiIndex, so a caller must set both to match before the call.
void TFormatEditor::UpdateCaret()
{
    TEditorLines& lines = FInfo->Lines();
    if (lines.Count() == 0)
        return;
    const TIntRect& bound = FInfo->eiBoundRect();
    // Rows behind the on-screen keyboard count as out of view, so a caret line hidden by it is
    // scrolled up.
    const int visibleBottom = bound.Bottom - FVKOverlapHeight;
    const int visibleHeight = visibleBottom - bound.Top;
    FInfo->SetCurrentLine(std::clamp(FInfo->CurrentLine(), 0, lines.Count() - 1));
    const int cur = FInfo->CurrentLine();
    TLineItem* item = lines.GetItems(cur);
    if (cur < lines.TopLine()) {
        ScrollToLine(cur);
    } else {
        // d is the line's top in view coordinates. With 400 visible rows from 0 and a line whose
        // bottom is at 430, the view scrolls by 430 - 200 = 230 and the bottom lands at 200,
        // unless ScrollTo limits the offset.
        const std::int64_t d = lines.AbsPosition(cur) - ViewOrigin().y();
        // The line is cut off at the top edge. When it is already the top line, ScrollToLine would
        // return at once for it, so the line before it is asked for.
        if (d < 0)
            ScrollToLine(lines.TopLine() - 1);
        else if (d + item->Height() > visibleBottom)
            // The line's bottom comes to the middle of what the keyboard leaves in view.
            ScrollTo(int(ViewOrigin().y() + d + item->Height() - visibleHeight / 2));
    }
    const double x = GetCaretOffset(cur, int(FInfo->eiIndex())).x();
    SetCaretHeight(item->TextHeight());
    PlaceCaret(cur, RoundHalfEven(x), int(lines.AbsPosition(cur) + item->Region().MoreHeight - ViewOrigin().y()));
    UpdateScrollbars();
}

void TFormatEditor::PlaceCaret(int Line, int X, int Y)
{
    TEditorLines& lines = FInfo->Lines();
    TParagraphItem* para = lines.GetItems(Line) ? lines.GetLineInfoEx(Line, 0) : nullptr;
    double y = Y;
    if (para && lines.IsFirstLine(Line))
        y += SpaceAboveFirstLine(para->Format(), FInfo->eiCurrentLine().tmTopBorder);
    double x = X;
    // The format report goes out when the caret moves, not on a repeated update at the same place,
    // so a typing format set through SetDefFont survives such an update. An x beyond the right
    // edge is drawn back to Width() - 3: at width 300, 320 becomes 297.
    if (QPointF(x, y) != FCaret->Pos()) {
        x = RoundHalfEven(std::min<double>(x, Width() - 3));
        UpdateState(para);
    }
    // Without the focus the position is just stored, since SetCaretPos could make the caret
    // visible.
    if (hasFocus())
        SetCaretPos(QPointF(x, y));
    else
        FCaret->SetPos(QPointF(x, y));
}

void TFormatEditor::SetCaretPos(const QPointF& P)
{
    FCaret->SetPos(P);
    // A caret wholly above or below the control is hidden but keeps its position, so ScrollTo can
    // shift it back into view later. With height 20 and y -15, five rows still show and it stays
    // visible.
    if (P.y() + FCaret->Size().height() < 0 || P.y() > Height())
        FCaret->SetTemporarilyHidden(true);
    else
        ShowCaret();
}

void TFormatEditor::SetCaretHeight(int H)
{
    if (!EnableCaret)
        return;
    FCaret->SetSize(QSizeF(1, H));
    if (FInfo->eiSelecting())
        FCaret->SetTemporarilyHidden(true);
}

void TFormatEditor::ShowCaret()
{
    if (!FCaret->Visible())
        FCaret->Show();
    // Callers need not test for a selection or a pan themselves: during either one the caret stays
    // hidden here.
    FCaret->SetTemporarilyHidden(FInfo->eiSelecting() || FPanning);
}

void TFormatEditor::HideCaret() { FCaret->SetTemporarilyHidden(true); }

void TFormatEditor::SetCaretIndex(int Index)
{
    // The index equal to the text length is valid, the place after the last character. Anything
    // outside the range is ignored, not clamped.
    if (Index < 0 || std::uint32_t(Index) > FInfo->EditorBuffer().TextLength())
        return;
    // The line and the index are both set before UpdateCaret, which reads the two together.
    FInfo->SetCurrentLine(FInfo->Lines().GetLinePos(std::uint32_t(Index)));
    FInfo->Caret().SetPosition(std::uint32_t(Index));
    if (EnableCaret)
        UpdateCaret();
    // The text service follows the index even while EnableCaret keeps the caret from being placed.
    SyncTextService();
}

void TFormatEditor::DoEnter()
{
    TAbstractFormatEditor::DoEnter();
    if (TLineItem* item = FInfo->Lines().GetItems(FInfo->CurrentLine()))
        SetCaretHeight(item->TextHeight());
    UpdateCaret();
    UpdateSelectors();
}

void TFormatEditor::DoExit()
{
    TAbstractFormatEditor::DoExit();
    if (FCaret->Visible())
        FCaret->SetTemporarilyHidden(true);
    // The next caret update uses the full height again, until another keyboard message sets an
    // overlap.
    FVKOverlapHeight = 0;
    UpdateSelectors();
}

// Hit testing.

int TFormatEditor::LineAtPos(int X, int Y)
{
    (void)X;
    TEditorLines& lines = FInfo->Lines();
    if (lines.Count() == 0 || lines.TopLine() >= lines.Count())
        return -1;
    const std::int64_t y = std::int64_t(Y) + ViewOrigin().y();
    for (int i = std::max(lines.TopLine(), 0); i < lines.Count(); ++i) {
        const std::int64_t top = lines.AbsPosition(i);
        if (top > y)
            break;
        if (y < top + lines.GetItems(i)->Height())
            return i;
    }
    return -1;
}

// The result is an offset within the line, not a document index.
int TFormatEditor::NearestIndexAtX(int Line, double X)
{
    // The caret boundary nearest X, so that a caret moved up and down keeps its column.
    const int k = IndexAtX(Line, RoundHalfEven(X));
    const TEditorLines& lines = FInfo->Lines();
    const std::uint32_t at = lines.At(Line);
    // At the end of the line there is no following boundary to compare with.
    if (k >= FInfo->Lines().GetLineLength(Line))
        return k;
    // For a character from 40 to 50, X 47 is 3 from the right edge and 7 from the left, so the
    // caret goes after it. A tie at 45 stays before it.
    const double a = GetCaretOffset(Line, int(at) + k).x();
    const double b = GetCaretOffset(Line, int(at) + k + 1).x();
    return std::abs(b - X) < std::abs(X - a) ? k + 1 : k;
}

// Besides answering, this makes the line under the point the current one. A point on no line gives
// the caret's index and leaves the current line alone.
int TFormatEditor::IndexAtPoint(int X, int Y)
{
    const int L = LineAtPos(X, Y);
    if (L < 0)
        return int(FInfo->eiIndex());
    FInfo->SetCurrentLine(L);
    return int(FInfo->Lines().At(L)) + IndexAtX(L, X);
}

// Unlike IndexAtPoint it leaves the current line as it is and answers -1 for a point on no line.
int TFormatEditor::IndexAtPointEx(int X, int Y, int& Line)
{
    Line = LineAtPos(X, Y);
    if (Line < 0 || Line >= FInfo->Lines().Count())
        return -1;
    return int(FInfo->Lines().At(Line)) + IndexAtX(Line, X);
}

// A negative index counts as 0. The y is the line's top relative to the view, so it is negative
// for a line that starts above it.
QPointF TFormatEditor::PointOfIndex(int Index)
{
    TEditorLines& lines = FInfo->Lines();
    const int line = lines.GetLinePos(std::uint32_t(std::max(Index, 0)));
    return QPointF(GetCaretOffset(line, Index).x(), double(lines.AbsPosition(line) - ViewOrigin().y()));
}

QPointF TFormatEditor::PointOfIndexBottom(int Index)
{
    QPointF p = PointOfIndex(Index);
    const TEditorLines& lines = FInfo->Lines();
    if (const TLineItem* item = lines.GetItems(lines.GetLinePos(std::uint32_t(std::max(Index, 0)))))
        p.ry() += item->TextHeight();
    return p;
}

// Scrolling.

int TFormatEditor::GetMaxScroll()
{
    // The document scrolls until only a of its bottom is left in view.
    int a = std::max(RoundHalfEven(Height()) / 2, 180);
    // At least 16 rows of the control stay beyond a. Height 600 gives a = 300, height 300 gives
    // the minimum 180, and height 180 gives 164. A document shorter than a makes the result
    // negative, which callers must expect.
    if (a + 16 > Height())
        a = RoundHalfEven(Height()) - 16;
    return GetDocumentHeight() - a;
}

void TFormatEditor::UpdateScrollbars()
{
    if (FDisableScrolling) {
        FVScrollbar->setVisible(false);
        return;
    }
    FMaxVScroll = GetMaxScroll();
    MoveScrollBar([&] {
        // The range comes before the value because a QScrollBar clamps its value to the range in
        // force.
        FVScrollbar->setRange(0, std::max(FMaxVScroll, 0));
        FVScrollbar->setPageStep(std::max(FInfo->eiBoundRect().Bottom - FInfo->eiBoundRect().Top, 1));
        FVScrollbar->setValue(ViewOrigin().y());
    });
    FVScrollbar->setVisible(FMaxVScroll > 0);
}

void TFormatEditor::ScrollTo(int Y)
{
    if (FDisableScrolling) {
        SetViewOrigin(QPoint(ViewOrigin().x(), 0));
        return;
    }
    Y = std::max(Y, 0);
    // The limit is the one UpdateScrollbars stored last, so after a change of the document's
    // height that method has to run before a scroll can reach the new end.
    Y = std::min(Y, FMaxVScroll);
    // A call that returns through ScrollBarChanged with the offset already in force ends here.
    if (Y == ViewOrigin().y())
        return;
    // The shift of the content on screen: scrolling from 100 to 150 gives -50, and a dragged
    // object and the caret both move up by 50.
    const int dy = ViewOrigin().y() - Y;
    if (FDragObject)
        FDragObject->Offset(0, dy);
    SetViewOrigin(QPoint(ViewOrigin().x(), Y));
    TEditorLines& lines = FInfo->Lines();
    // The line that holds y: one starting exactly there is the top line, not the one above it.
    lines.SetTopLine(std::clamp(lines.GetLineAtAbsPos(std::int64_t(Y) + 1), 0, std::max(lines.Count() - 1, 0)));
    MoveScrollBar([&] { FVScrollbar->setValue(std::max(Y, 0)); });
    RefreshContent();
    SetCaretPos(FCaret->Pos() + QPointF(0, dy));
}

void TFormatEditor::ScrollBarChanged(int Value) { ScrollTo(Value); }

void TFormatEditor::ScrollToLine(int Line)
{
    TEditorLines& lines = FInfo->Lines();
    if (FMaxVScroll == 0)
        Line = 0;
    Line = std::clamp(Line, 0, std::max(lines.Count() - 1, 0));
    if (Line == lines.TopLine())
        return;
    // ScrollTo derives the top line again from the limited offset, so close to the document's end
    // it can be a line before the one asked for.
    lines.SetTopLine(Line);
    ScrollTo(int(lines.AbsPosition(Line)));
}

void TFormatEditor::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    TAbstractFormatEditor::MouseWheel(shift, wheelDelta, handled);
    // With nothing to scroll, handled keeps the value it had after the inherited handler.
    if (FMaxVScroll < 1)
        return;
    // The step is 16 pixels whatever the size of the delta, which gives just the direction.
    ScrollTo(ViewOrigin().y() + (wheelDelta <= 0 ? kWheelStep : -kWheelStep));
    handled = true;
}

void TFormatEditor::ScrollInView(int AStart, int AEnd)
{
    (void)AEnd;
    const double y = PointOfIndex(AStart).y();
    // y is relative to the view, so adding the origin makes it a document offset and the line goes
    // to the top: origin 500 and y 900 ask for 1400.
    if (y < 0 || y > Height())
        ScrollTo(ViewOrigin().y() + RoundHalfEven(y));
}

void TFormatEditor::SetTopIndex(int Value)
{
    // Here the text length itself is refused, unlike in SetCaretIndex, as the index has to name a
    // character.
    if (Value < 0 || std::uint32_t(Value) >= FInfo->EditorBuffer().TextLength())
        return;
    FInfo->SetCurrentLine(FInfo->Lines().GetLinePos(std::uint32_t(Value)));
    ScrollToLine(FInfo->CurrentLine());
    FInfo->Caret().SetPosition(std::uint32_t(Value));
    UpdateCaret();
}

void TFormatEditor::UpdateState(TEditorState& State)
{
    // The engine's slot: the report for the caret's paragraph, without firing it.
    TEditorLines& lines = FInfo->Lines();
    TParagraphItem* para = lines.GetItems(FInfo->CurrentLine()) ? lines.GetLineInfoEx(FInfo->CurrentLine(), 0) : nullptr;
    int format = 0;
    CaretState(para, State, format);
}

bool TFormatEditor::CaretState(TParagraphItem* Para, TEditorState& State, int& Format)
{
    // The format of the nearest ordinary character before the caret (or the selection's end):
    // the one the next typed character takes.
    std::uint32_t i = FInfo->eiSelecting() ? FInfo->eiSelEnd() : FInfo->eiIndex();
    // With two break characters after "ab" and the caret at 4, i steps back to 2 and the format of
    // "b" is taken. If nothing but breaks lie before the caret, the character at 0 decides, and
    // format 0 is used if that is a break too.
    while (i > 0 && IsLineBreakChar(FInfo->CharAt(i - 1)))
        --i;
    const std::uint32_t j = i > 0 ? i - 1 : 0;
    Format = IsLineBreakChar(FInfo->CharAt(j)) ? 0 : FInfo->FormatAt(j);
    // On this return State has not been touched, so a caller must not use it.
    if (Format >= FInfo->Fonts().Count())
        return false;
    State.stateCharFormat = FInfo->Fonts().GetFormatItem(Format)->Format();
    if (Para)
        State.stateParaFormat = Para->Format();
    State.stateAlignment = FInfo->eiCurrentLine().tmAlignment;
    State.stateSelecting = FInfo->eiSelecting();
    State.statePastable = CanPaste();
    State.stateOrigin = 0;
    State.statePageWidth = FInfo->eiBoundRect().Right - FInfo->eiBoundRect().Left - 10;
    State.stateByUnit = 0;
    return true;
}

void TFormatEditor::UpdateState(TParagraphItem* Para)
{
    TEditorState state;
    int format = 0;
    if (!CaretState(Para, state, format))
        return;
    // The ID and the format are replaced together, because the ID has to name the same format in
    // the table.
    FDefFontID = format;
    FDefFont = state.stateCharFormat;
    if (OnUpdateState)
        OnUpdateState(this, &state);
}

void TFormatEditor::KeyboardMessageReceived(const TOrvKeyboardMessage& Message)
{
    if (!Message.Showing()) {
        FVKOverlapHeight = 0;
        return;
    }
    if (!hasFocus())
        return;
    const QPointF tl = LocalToScreen(QPointF(0, 0));
    const QPointF br = LocalToScreen(QPointF(Width(), Height()));
    // QRect built from two points includes the second one, hence the 1 taken off right and bottom.
    const QRect screen(QPoint(RoundHalfEven(tl.x()), RoundHalfEven(tl.y())),
        QPoint(RoundHalfEven(br.x()) - 1, RoundHalfEven(br.y()) - 1));
    if (!screen.intersects(Message.VKBounds()))
        return;
    const int overlap = RoundHalfEven(br.y()) - Message.VKBounds().top() + 4;
    // The overlap is in screen pixels; mapping a point that far below the control's top turns it
    // into a local height. With the control from 100 to 900 and the keyboard at 600, overlap is
    // 304 and, at equal scale, so is the result.
    FVKOverlapHeight = RoundHalfEven(ScreenToLocal(QPointF(0, screen.top() + overlap)).y());
    UpdateCaret();
}
