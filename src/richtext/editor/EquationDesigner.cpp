/*
 * Turns mouse, wheel and key input into calls on the equation model and shows the result. The
 * model answers through events: a change lays the equation out again and redraws it on an
 * off-screen surface, which Paint copies to the widget, and other events fill, place or hide the
 * edit box. FOrigin links the two coordinate systems: it is added to model positions for display
 * and subtracted from mouse positions before they reach the model. Keyboard focus passes between
 * the designer and the edit box, and the designer's own caret gives way while the box is open.
 */
#include "richtext/editor/EquationDesigner.h"

#include "controls/DibEdit.h"
#include "controls/GestureRecognizer.h"
#include "controls/SmallScrollBar.h"
#include "controls/Theme.h"
#include "equations/EquationInserts.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"
#include "platform/VirtualKeys.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Screen.h"

#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kScrollbarHeight = 10;
// The left end of the base line, in model coordinates, for an equation too wide to stand in the
// middle.
constexpr float kBaseX = 16;

// Typed characters that stand for a symbol of the Symbol font rather than text.
int SymbolOfTypedChar(QChar c)
{
    // Most of these keep their ASCII code. Only * and # move, to the multiplication sign (180) and
    // the not-equal sign (185) of the Symbol encoding. 0 marks ordinary text, which TypeChar puts
    // into a run, and the codes must fit the byte it casts them to.
    switch (c.unicode()) {
    case u' ': return 32;
    case u'#': return 185;
    case u'%': return 37;
    case u'*': return 180;
    case u'+': return 43;
    case u'-': return 45;
    case u'/': return 47;
    case u':': return 58;
    case u'<': return 60;
    case u'=': return 61;
    case u'>': return 62;
    case u'~': return 126;
    default: return 0;
    }
}

} // namespace

TEquationDesigner::TEquationDesigner(QWidget* AOwner)
    : TControl(AOwner)
    , FModel(std::make_unique<TEquationModel>())
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
    , FCaret(std::make_unique<TCaret>(this))
{
    SetCanFocus(true);
    SetHitTest(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The equation is drawn at the screen's own pixel density, so painting it is a plain copy.
    FDibCanvas->SetScaleFactor(GlobalScreenScale());
    FFont = QFont(QStringLiteral("Segoe UI"));
    FFont.setPointSizeF(12);
    FCaret->SetColor(theme::equations::DesignerCaret.Q());
    FCaret->Show();

    FEditBox = new TDibEdit(this);
    FEditBox->hide();
    FEditBox->SetFill({ TBrushKind::Solid, theme::equations::DesignerPaper.Argb(), {} });
    FEditBox->SetStroke({ TBrushKind::Solid, theme::equations::DesignerEdit.Argb(), 1.0f, Qt::DotLine });
    FEditBox->SetMargin(0);
    FEditBox->SetAutoSize(true);
    FEditBox->SetAutoSelect(false);
    FEditBox->OnChange = [this](TControl*) { EditBoxChanged(); };
    FEditBox->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) { EditBoxKeyDown(key, keyChar); };

    FScrollbar = new QScrollBar(Qt::Horizontal, this);
    // Using the bar must not take the keyboard away from the designer or from an open edit box.
    FScrollbar->setFocusPolicy(Qt::NoFocus);
    FScrollbar->setStyleSheet(SmallScrollBarSheet(theme::equations::DesignerScrollHandle.Stored()));
    FScrollbar->setRange(0, 0);
    FScrollbar->hide();
    // The bar is also set from code, and the flag keeps those changes from coming back in as
    // scroll requests. A user's scroll passes false so that the view is not pulled back to the
    // caret.
    QObject::connect(FScrollbar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!FDisableScrollbarEvent)
            ScrollTo(float(value), false);
    });

    // A change needs a new layout, while a repaint request only draws the present layout again.
    FModel->OnChanged = [this](TEquationModel*) { Relayout(); };
    FModel->OnRepaint = [this](TEquationModel*) { Redraw(); };
    FModel->OnSetEditText = [this](TEquationModel*, const QString& text) { SetEditBoxText(text); };
    FModel->OnSetEditPos = [this](TEquationModel*, const QRectF& r, TEquationItem* item) { PlaceEditBox(r, item); };
    FModel->OnHideEditBox = [this](TEquationModel*) { HideEditBox(); };
    // The size is set last because resizing uses the scroll bar, the edit box and the surface,
    // which must exist by then.
    SetBounds(0, 0, 200, 100);
}

TEquationDesigner::~TEquationDesigner()
{
    // The model's events reach into the edit box, which Qt frees with the designer's children.
    FModel->OnChanged = nullptr;
    FModel->OnRepaint = nullptr;
    FModel->OnSetEditText = nullptr;
    FModel->OnSetEditPos = nullptr;
    FModel->OnHideEditBox = nullptr;
    FEditBox->OnChange = nullptr;
    FEditBox->OnKeyDown = nullptr;
}

void TEquationDesigner::SetFont(const QFont& Value)
{
    FFont = Value;
    FontChanged();
}

void TEquationDesigner::SetCaptured(bool Value)
{
    if (Value)
        Capture();
    else
        ReleaseCapture();
}

// The flag reaches the surface in ResizeCanvas, so a full Refresh is needed rather than a layout
// alone. An unchanged value skips that work.
void TEquationDesigner::SetUseDibFont(bool Value)
{
    if (Value == FUseDibFont)
        return;
    FUseDibFont = Value;
    Refresh();
}

void TEquationDesigner::Refresh()
{
    ResizeCanvas();
    Relayout();
}

// Null is ignored before anything is touched, so both the content and an open edit box stay.
void TEquationDesigner::SetEquation(const TEquation* Value)
{
    if (!Value)
        return;
    HideEditBox();
    FModel->SetEquation(Value);
}

bool TEquationDesigner::ImportFrom(const QString& St, int& Index)
{
    HideEditBox();
    const bool ok = FModel->ImportFrom(St, Index).ok();
    // The layout runs even when reading failed, so the screen shows whatever the model now holds.
    Relayout();
    return ok;
}

bool TEquationDesigner::LoadFromBuffer(std::span<const std::byte> ABuffer)
{
    HideEditBox();
    // The loader is given FFont to change, so FontChanged follows to pass the font to the surface
    // before the new layout. This too happens on failure.
    const bool ok = FModel->LoadFromBuffer(ABuffer, &FFont).ok();
    FontChanged();
    return ok;
}

bool TEquationDesigner::LoadFromFile(const QString& AFileName)
{
    HideEditBox();
    const bool ok = FModel->LoadFromFile(AFileName, &FFont).ok();
    FontChanged();
    return ok;
}

// Rendering ------------------------------------------------------------------------------------

void TEquationDesigner::ResizeCanvas()
{
    // The surface is measured in device pixels: a control of 200 x 100 at scale 1.5 gets 300 x
    // 150.
    const float s = FDibCanvas->ScaleFactor();
    FDibCanvas->SetCanvasSize(RoundHalfEven(Width() * s), RoundHalfEven(Height() * s));
    FDibCanvas->SetUseDibFont(FUseDibFont);
}

void TEquationDesigner::DrawBaseLine()
{
    QPainter* c = FDibCanvas->Canvas();
    if (!c)
        return;
    const float s = FDibCanvas->ScaleFactor();
    // Surface drawing is in pixels, hence the factor s. The added half puts the stroke on the
    // middle of a pixel row: at height 100 and scale 1, y is 50.5 and the line fills one row
    // instead of blurring over two.
    const float y = (Height() / 2 + s / 2) * s;
    c->save();
    c->setOpacity(0.2);
    c->setPen(QPen(theme::equations::DesignerLine.Q(), s, Qt::DotLine));
    c->drawLine(QPointF(0, y), QPointF(Width() * s, y));
    c->restore();
}

void TEquationDesigner::Redraw()
{
    TDibCanvas& dc = *FDibCanvas;
    dc.SetFont(FFont);
    if (dc.BeginScene()) {
        dc.Clear();
        // Drawn before the scroll offset is applied, so the line spans the whole control and stays
        // put while the equation scrolls.
        DrawBaseLine();
        if (QPainter* c = dc.Canvas()) {
            // Scroll positions are whole units, so glyph pictures stay on whole pixels.
            c->save();
            c->resetTransform();
            // At a fractional scale a whole scroll position can still fall between pixels: an
            // origin of -10 at 1.25 gives -12.5, rounded to -13.
            c->translate(std::round(FOrigin.x() * dc.ScaleFactor()), std::round(FOrigin.y() * dc.ScaleFactor()));
            FModel->Draw(dc);
            c->restore();
        }
        dc.EndScene();
    }
    update();
}

// Lays out in two passes because the equation's width is known only after the first. In a control
// 200 wide, an equation of 80 gives a middle of 60 and is laid out again from there; one of 180
// gives 10, less than kBaseX, and stays at 16. Both passes start from FFont.
void TEquationDesigner::Relayout()
{
    TDibCanvas& dc = *FDibCanvas;
    dc.SetFont(FFont);
    FModel->SetBasePoint(QPointF(kBaseX, Height() / 2));
    // The handler belongs to the equation object, not to the model, so it is set on the current
    // one at each layout.
    FModel->Equation()->SetDrawRegionEvent([this](TEquationItem*, const QRectF& r) { DrawPlaceholder(r); });
    FModel->Invalidate(dc);
    // An equation narrower than the control stands in its middle, not at the left end of a wide
    // empty page; it moves to the left as it grows.
    const float middle = (Width() - FModel->Width()) / 2;
    if (middle > kBaseX) {
        dc.SetFont(FFont);
        FModel->SetBasePoint(QPointF(middle, Height() / 2));
        FModel->Invalidate(dc);
    }
    Redraw();
    FModel->UpdateCaret();
    // The bar first, so that the caret scrolls within the equation's new width.
    UpdateScrollbar();
    // While the edit box is open it shows the caret of its own text, so the designer's caret is
    // left alone.
    if (FEditBox->isHidden())
        PlaceCaret(true);
}

void TEquationDesigner::DrawPlaceholder(const QRectF& Rt)
{
    QPainter* c = FDibCanvas->Canvas();
    if (!c)
        return;
    const float s = FDibCanvas->ScaleFactor();
    // The rectangle arrives in model units and is scaled to pixels. The half-pixel shifts put the
    // outline on pixel centres: at scale 1 a box from 10 to 30 is drawn from 10.5 to 29.5 across
    // and from 9.5 to 30.5 down.
    const QRectF r = ScaleRectF(Rt, s).adjusted(s / 2, -s / 2, -s / 2, s / 2);
    c->save();
    // A tinted box in close dots: sparse dots at a fraction of the blue were hard to find on
    // white.
    c->fillRect(r, theme::equations::DesignerLine.Q(20));
    QPen pen(theme::equations::DesignerLine.Q(), s);
    pen.setDashPattern({ 1, 1 });
    pen.setJoinStyle(Qt::MiterJoin);
    c->setPen(pen);
    c->setBrush(Qt::NoBrush);
    c->drawRect(r);
    c->restore();
}

void TEquationDesigner::FontChanged()
{
    FDibCanvas->SetFont(FFont);
    Relayout();
}

// The caret and its faint line are drawn over the copied surface, not into it, so moving or hiding
// them needs no new drawing of the equation.
void TEquationDesigner::Paint(QPainter& painter)
{
    FDibCanvas->DrawStretchOn(&painter, 0, 0, Width(), Height(), float(painter.opacity()));
    if (FCaretLineVisible) {
        painter.save();
        painter.setOpacity(painter.opacity() * 0.3);
        painter.fillRect(FCaretLineRect, theme::equations::DesignerEdit.Q());
        painter.restore();
    }
    FCaret->Paint(painter);
}

void TEquationDesigner::Resize()
{
    TControl::Resize();
    FScrollbar->setGeometry(0, RoundHalfEven(Height() - kScrollbarHeight), RoundHalfEven(Width()),
        RoundHalfEven(kScrollbarHeight));
    // The surface takes its new size first, because Relayout ends by drawing on it.
    ResizeCanvas();
    Relayout();
}

// Qt holds back the resize event of a hidden widget until it is shown. Doing the work here keeps
// the surface, the layout and the scroll range right before then.
void TEquationDesigner::HiddenBoundsChanged()
{
    Resize();
}

// Scrolling and the caret ----------------------------------------------------------------------

void TEquationDesigner::UpdateScrollbar()
{
    const float w = Width();
    // A third of the control's width is kept free to the right of the equation. With a control 300
    // wide the bar appears once the equation is wider than 200, and at 260 the range is 0 to 60.
    const float c = FModel->Width() + w / 3;
    if (c > w) {
        FDisableScrollbarEvent = true;
        // The range comes before the value, since a scroll bar clamps its value to the range it
        // has. The flag covers both calls because either can report a changed value.
        FScrollbar->setRange(0, RoundHalfEven(c - w));
        FScrollbar->setPageStep(std::max(1, RoundHalfEven(w)));
        FScrollbar->setValue(RoundHalfEven(-FOrigin.x()));
        FDisableScrollbarEvent = false;
        FScrollbar->show();
    } else {
        // Scrolls back before hiding, because ScrollTo only resets the origin, with no redraw,
        // once the bar is hidden.
        ScrollTo(0, true);
        FScrollbar->hide();
    }
}

void TEquationDesigner::ScrollTo(float APos, bool APlaceCaret)
{
    // isHidden tells whether the bar was hidden on purpose, so this also works while the
    // designer's own window is not yet on screen. Without a bar the whole equation fits and the
    // origin is 0.
    if (FScrollbar->isHidden()) {
        FOrigin.setX(0);
        return;
    }
    const float pos = std::clamp(std::round(APos), 0.0f, float(FScrollbar->maximum()));
    const float old = float(FOrigin.x());
    // Besides saving a redraw, this ends the mutual calls with PlaceCaret: when clamping leaves
    // the position where it was, nothing more is scrolled or placed.
    if (pos == -old)
        return;
    FOrigin.setX(-pos);
    FDisableScrollbarEvent = true;
    FScrollbar->setValue(RoundHalfEven(pos));
    FDisableScrollbarEvent = false;
    Redraw();
    if (!FEditBox->isHidden()) {
        // The open box moves by the same distance as the equation beneath it: an origin going from
        // -20 to -50 shifts it 30 to the left.
        FEditBox->SetPosition(FEditBox->Position() + QPointF(FOrigin.x() - old, 0));
    } else {
        PlaceCaret(APlaceCaret);
    }
}

void TEquationDesigner::PlaceCaret(bool AScroll)
{
    // Worked out afresh on each call, because scrolling changes FOrigin between two uses.
    const auto caretAt = [this] {
        const QPointF c = FModel->CaretLocation();
        return QPointF(c.x() + FOrigin.x(), c.y());
    };
    QPointF p = caretAt();
    if (AScroll) {
        const float w = Width();
        if (p.x() < 0) {
            // A caret 15 left of the edge scrolls back by 15 and lands on the edge itself.
            ScrollTo(ScrollPosition() + float(p.x()), true);
            p = caretAt();
        } else if (p.x() > w) {
            // Scrolls a third of the width further than needed, so that typing at the right edge
            // does not scroll at each character. In a control 300 wide, a caret at 320 scrolls by
            // 20 + 100 and lands at 200, if the bar's range allows it.
            ScrollTo(ScrollPosition() + (float(p.x()) - w) + w / 3, true);
            p = caretAt();
        }
    }
    const QSizeF size(1, FModel->CaretHeight());
    FCaret->SetPos(p);
    FCaret->SetSize(size);
    const QRectF old = FCaretLineRect;
    // Kept up to date even while the line is not shown, so UpdateCaretLine can show it at the
    // right place. When it is shown, the old and the new place are both repainted, or the old line
    // would stay behind.
    FCaretLineRect = QRectF(p, QSizeF(2, size.height()));
    if (FCaretLineVisible && old != FCaretLineRect) {
        update(old.toAlignedRect());
        update(FCaretLineRect.toAlignedRect());
    }
}

// The faint line stands in when neither the caret nor the edit box is shown, for example after
// focus has left. It depends on both, so this must run after either of them is shown or hidden.
void TEquationDesigner::UpdateCaretLine()
{
    const bool visible = !FCaret->Visible() && FEditBox->isHidden();
    if (visible == FCaretLineVisible)
        return;
    FCaretLineVisible = visible;
    update(FCaretLineRect.toAlignedRect());
}

void TEquationDesigner::ShowCaret()
{
    // The caret appears only with the keyboard focus and while nothing is being selected. The line
    // is brought up to date even when the caret stays hidden.
    if (!FCaret->Visible() && hasFocus() && !FModel->Selecting())
        FCaret->Show();
    UpdateCaretLine();
}

void TEquationDesigner::HideCaret()
{
    if (FCaret->Visible())
        FCaret->Hide();
    UpdateCaretLine();
}

void TEquationDesigner::DoEnter()
{
    TControl::DoEnter();
    ShowCaret();
    PlaceCaret(true);
}

void TEquationDesigner::DoExit()
{
    TControl::DoExit();
    HideCaret();
}

// Mouse ------------------------------------------------------------------------------------------

void TEquationDesigner::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    // Stored before the double-click test, because DoubleClickAt takes its position from here and
    // MouseMove measures a drag from it.
    FLastMouseDown = QPointF(x, y);
    if (shift.testFlag(TShiftFlag::Double)) {
        // Without the capture, moving the mouse before the release does not scroll.
        ReleaseCapture();
        FPressDone = true;
        return;
    }
    FPressDone = false;
    if (button != Qt::LeftButton)
        return;
    // A long press acts as the double click; the handler is guarded, for the designer may go
    // while the press is held.
    QPointer<TEquationDesigner> self(this);
    GlobalGestureRecognizer().MouseDown(x, y, [self](QObject*) {
        if (self) {
            self->FPressDone = true;
            self->DoubleClickAt();
        }
    });
}

void TEquationDesigner::MouseMove(TShiftState shift, float x, float y)
{
    if (IsUpdating())
        return;
    TControl::MouseMove(shift, x, y);
    GlobalGestureRecognizer().MouseMove(x, y);
    // Dragging scrolls.
    if (shift.testFlag(TShiftFlag::Left) && IsCaptured()) {
        // The equation follows the pointer: moving from x = 100 to 80 raises the scroll position
        // by 20. The start point then moves along, so the next event adds only its own distance.
        ScrollTo(ScrollPosition() + float(FLastMouseDown.x() - x), false);
        FLastMouseDown = QPointF(x, y);
    }
}

void TEquationDesigner::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseUp(button, shift, x, y);
    TGestureRecognizer& gestures = GlobalGestureRecognizer();
    // The recognizer must see the release before JustTapped is asked. A press that was already
    // used, or that turned into a drag, ends here without a click.
    gestures.MouseUp(x, y);
    if (FPressDone || !gestures.JustTapped()) {
        FPressDone = false;
        return;
    }
    // Control coordinates less the origin are model coordinates: a click at 50 with the origin at
    // -30 means 80 in the equation.
    FModel->MouseClick(button, shift, x - float(FOrigin.x()), y - float(FOrigin.y()));
    if (FModel->Selecting()) {
        HideCaret();
    } else {
        ShowCaret();
        if (FEditBox->isHidden())
            PlaceCaret(true);
    }
}

void TEquationDesigner::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    TControl::MouseWheel(shift, wheelDelta, handled);
    // A positive delta moves toward the start of the equation. The event counts as handled even
    // when nothing can scroll, so it is not offered to a surrounding control.
    ScrollTo(ScrollPosition() - float(wheelDelta), false);
    handled = true;
}

void TEquationDesigner::DblClick()
{
    TControl::DblClick();
    DoubleClickAt();
}

// Serves both the double click and the long press, neither of which brings a position of its own,
// so the last press is used.
void TEquationDesigner::DoubleClickAt()
{
    const QPointF p = FLastMouseDown - FOrigin;
    FModel->DoubleClick(float(p.x()), float(p.y()));
}

// Keys -------------------------------------------------------------------------------------------

void TEquationDesigner::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    TControl::KeyDown(key, keyChar, shift);
    // The inherited handler may have used the key up, leaving both values empty.
    if (key == 0 && keyChar.isNull())
        return;
    // A command key types nothing (Qt may still report its character).
    if (shift.testFlag(TShiftFlag::Ctrl)) {
        keyChar = QChar();
    } else if (!keyChar.isNull()) {
        // Control characters below 32 type nothing but are used up like any other character.
        if (keyChar.unicode() >= 32)
            TypeChar(keyChar);
        key = 0;
        keyChar = QChar();
        return;
    }
    // Only keys that came without a character, or with Ctrl held, get this far. Clearing key below
    // marks it as used; the default case leaves it set.
    const std::uint16_t vk = VirtualKeyFromQtKey(key);
    if (vk == 0)
        return;
    switch (vk) {
    case vkBack:
        FModel->DeleteEquationItem(true);
        key = 0;
        break;
    case vkDelete:
        FModel->DeleteEquationItem(false);
        key = 0;
        break;
    case vkEnd:
    case vkHome:
    case vkLeft:
    case vkUp:
    case vkRight:
    case vkDown:
        FModel->KeyDownProcess(vk, shift);
        key = 0;
        break;
    default:
        // Other keys (Escape, Tab, Return) go on to the form.
        FModel->KeyDownProcess(vk, shift);
        break;
    }
    // A key that only moves the caret need not cause a layout, so the caret is placed and scrolled
    // into view here.
    PlaceCaret(true);
}

void TEquationDesigner::TypeChar(QChar AChar)
{
    if (const int symbol = SymbolOfTypedChar(AChar)) {
        FModel->AddItem(ikSymbol, std::uint8_t(symbol));
        return;
    }
    // Adding a run makes the model place and show the edit box through its events, hence the test
    // right after the call. The text is set without FSettingEditText, so EditBoxChanged passes the
    // first character to the model like typed text. The caret then goes behind it, so that "a"
    // followed by "b" reads "ab".
    FModel->AddItem(ikRun);
    if (!FEditBox->isHidden()) {
        FEditBox->SetText(QString(AChar));
        FEditBox->SetSelLength(0);
        FEditBox->SetSelStart(1);
    }
}

// The edit box -----------------------------------------------------------------------------------

void TEquationDesigner::PlaceEditBox(const QRectF& ARect, TEquationItem* AItem)
{
    QFont font = FDibCanvas->Font();
    // An item without a size of its own keeps the surface's font size.
    if (AItem->FontSize() > 0)
        font.setPointSizeF(AItem->FontSize());
    FEditBox->SetFont(font);
    FEditBox->SetTextColor(AItem->TextColor());
    const QRectF r = ARect.translated(FOrigin);
    // The extra width of a "W" leaves room for the next character before the box is measured
    // again. One unit is added above and one below.
    FEditBox->SetBounds(float(r.left()), float(r.top() - 1), float(r.width()) + FDibCanvas->TextWidth(u"W"),
        float(r.height() + 2));
    if (FEditBox->isHidden()) {
        FEditBox->show();
        // Called after show(), because UpdateCaretLine looks at whether the box is hidden and must
        // remove the faint line as well.
        HideCaret();
    }
    FEditBox->setFocus(Qt::OtherFocusReason);
}

void TEquationDesigner::SetEditBoxText(const QString& AText)
{
    FSettingEditText = true;
    FEditBox->SetText(AText);
    FSettingEditText = false;
}

void TEquationDesigner::HideEditBox()
{
    if (FEditBox->isHidden())
        return;
    // The keys go on to the equation, not to whatever control follows in the form.
    if (FEditBox->hasFocus())
        setFocus(Qt::OtherFocusReason);
    // Taking the focus above ran DoEnter while the box still counted as open, so the faint line is
    // worked out again once it is hidden.
    FEditBox->hide();
    UpdateCaretLine();
}

// The order matters: the model takes the text, the layout measures it, the current edit is updated
// from that layout, and only then is the caret's position in the box checked against the edges.
// Text set by the model itself is ignored, or it would be sent straight back.
void TEquationDesigner::EditBoxChanged()
{
    if (FEditBox->isHidden() || FSettingEditText)
        return;
    FModel->EditTextChanged(FEditBox->Text());
    Relayout();
    FModel->UpdateCurrentEdit();
    KeepEditCaretInView();
}

void TEquationDesigner::KeepEditCaretInView()
{
    // What is typed past either edge would be out of sight: the equation scrolls as the caret's
    // placing does, the box moving with it.
    const float x = FEditBox->Position().x() + FEditBox->CaretX();
    // Same rule as in PlaceCaret: with a width of 300, a caret at 310 scrolls by 10 + 100. The
    // false has no effect here, since ScrollTo moves an open box instead of placing the caret.
    const float w = Width();
    if (x > w)
        ScrollTo(ScrollPosition() + (x - w) + w / 3, false);
    else if (x < 0)
        ScrollTo(ScrollPosition() + x, false);
}

// Return finishes the run and goes on to the next item; other keys stay with the box. Both values
// are cleared so that Return does nothing further, such as pressing a form's default button.
void TEquationDesigner::EditBoxKeyDown(int& key, QChar& keyChar)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    key = 0;
    keyChar = QChar();
    HideEditBox();
    FModel->NextItem();
    // NextItem may have opened the box again on another run. Its whole text is then selected, so
    // typing replaces it.
    if (!FEditBox->isHidden()) {
        FEditBox->SetSelStart(0);
        FEditBox->SetSelLength(int(FEditBox->Text().size()));
        return;
    }
    // No further run was opened, so the keyboard and the caret return to the equation, and the
    // caret is scrolled into view at its new place.
    FModel->UpdateCaret();
    setFocus(Qt::OtherFocusReason);
    PlaceCaret(true);
    UpdateCaretLine();
}
