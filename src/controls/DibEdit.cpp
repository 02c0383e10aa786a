#include "controls/DibEdit.h"

#include "controls/DibEditMagnifier.h"
#include "controls/DibEditShared.h"
#include "controls/SelectionControl.h"
#include "platform/Rounding.h"

#include <algorithm>

TCustomDibEdit::TCustomDibEdit(QWidget* parent)
    : TDibEditBase(parent)
{
    SetBounds(0, 0, 100, 25);
    ResizeCanvas();
    FontChanged();
}

TCustomDibEdit::~TCustomDibEdit()
{
    DeleteEditHandles({ FStartSelector, FEndSelector, FGlass });
}

// Properties ---------------------------------------------------------------------------------

void TCustomDibEdit::FrameChanged()
{
    // A new fill or stroke during an update waits for the next redraw that the update asks for.
    if (!IsUpdating())
        RefreshContent();
}

void TCustomDibEdit::SetFont(const QFont& value)
{
    if (value == FFont)
        return;
    FFont = value;
    FontChanged();
}

void TCustomDibEdit::SetUseDibFont(bool value)
{
    if (value == FUseDibFont)
        return;
    FUseDibFont = value;
    FDibCanvas->SetUseDibFont(value);
    // The other face measures differently: the "W" width and the scroll range follow it.
    FontChanged();
}

void TCustomDibEdit::SetAlignment(TTextAlign value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    RefreshContent();
    if (!FSelecting)
        ScrollToCaret();
}

void TCustomDibEdit::SetVertAlignment(TTextAlign value)
{
    if (value == FVertAlign)
        return;
    FVertAlign = value;
    RefreshContent();
    if (!FSelecting)
        ScrollToCaret();
}

void TCustomDibEdit::SetOneChar(bool value)
{
    if (value == FOneChar)
        return;
    FOneChar = value;
    if (value)
        FAlignment = TTextAlign::Center;
}

void TCustomDibEdit::SetText(const QString& value)
{
    if (value == FText)
        return;
    ReplaceRange(0, int(FText.size()), value, FReadOnly ? 0 : int(value.size()), TEditPath::SetText);
    FSelected = QPoint(0, 0);
}

void TCustomDibEdit::AddText(const QString& st)
{
    if (st.isEmpty())
        return;
    // The caret stays where it was.
    ReplaceRange(FCharPos, 0, st, 0, TEditPath::Code);
}

void TCustomDibEdit::EndUpdate()
{
    TControl::EndUpdate();
    if (FNeedUpdate && !IsUpdating()) {
        RenderContent();
        update();
        UpdateHandles();
        FNeedUpdate = false;
    }
}

QImage* TCustomDibEdit::GetBitmap() { return FDibCanvas->Bitmap(); }

void TCustomDibEdit::ShowCaret()
{
    if (!FReadOnly)
        FCaret->Show();
}

void TCustomDibEdit::HideCaret() { FCaret->Hide(); }

// Geometry and scrolling ------------------------------------------------------------------------

float TCustomDibEdit::DrawingOffset(float textWidth) const
{
    switch (FAlignment) {
    case TTextAlign::Center:
        return (Width() - 2.0f * float(FMargin) - textWidth) / 2.0f;
    case TTextAlign::Trailing:
        return Width() - float(FMargin) - textWidth;
    case TTextAlign::Leading:
        break;
    }
    return 0;
}

float TCustomDibEdit::CaretOffset(float textWidth) const
{
    // Right-aligned, the caret stands 2 units left of the boundary the text uses.
    if (FAlignment == TTextAlign::Trailing)
        return Width() - float(FMargin) - textWidth - 2.0f;
    return DrawingOffset(textWidth);
}

float TCustomDibEdit::PrefixWidth(int count)
{
    if (count <= 0 || FText.isEmpty())
        return 0;
    return FDibCanvas->TextWidth(QStringView(FText).left(std::min(count, int(FText.size()))));
}

void TCustomDibEdit::ScrollToCaret()
{
    const float p = PrefixWidth(FCharPos);
    XPos = RoundHalfEven(CaretOffset(FDibCanvas->TextWidth(FText)) + p - float(XOrg));
    if (FAlignment == TTextAlign::Leading) {
        const float inner = Width() - 4.0f * FStroke.Thickness;
        if (float(XPos) > inner - 2.0f * float(FMargin)) {
            // Back to one "W" before the right edge.
            XPos = RoundHalfEven(Width() - float(FMargin) - float(FMaxCharWidth));
            XOrg = RoundHalfEven(p - float(XPos));
            RefreshContent();
        } else if (XPos < 0) {
            XOrg = std::max(0, RoundHalfEven(p));
            XPos = 0;
            RefreshContent();
        }
    }
    PlaceCaret();
    if (!FSelecting)
        FSelected.setX(FCharPos);
    SyncServiceCaret();
}

float TCustomDibEdit::TextTop() const
{
    const float h = FDibCanvas->TextHeight();
    if (FOneChar)
        return (Height() - h) / 2.0f;
    switch (FVertAlign) {
    case TTextAlign::Leading:
        return 1;
    case TTextAlign::Trailing:
        return Height() - h;
    case TTextAlign::Center:
        break;
    }
    return (Height() - h) / 2.0f;
}

void TCustomDibEdit::PlaceCaret()
{
    if (FReadOnly)
        return;
    FCaret->SetPos(QPointF(float(FMargin + XPos) + kEditCaretGap, TextTop()));
}

void TCustomDibEdit::UpdateScrollRange()
{
    float w = Width();
    if (FStroke.Kind != TBrushKind::None)
        w -= 2.0f * FStroke.Thickness;
    FScrollRange = RoundHalfEven(FDibCanvas->TextWidth(FText) + float(FMaxCharWidth) - w);
    if (FScrollRange < 1)
        FScrollRange = 0;
    XOrg = std::clamp(XOrg, 0, FScrollRange);
}

void TCustomDibEdit::ScrollBy(int d)
{
    const int n = std::clamp(XOrg + d, 0, FScrollRange);
    if (n == XOrg)
        return;
    XOrg = n;
    RefreshContent();
    PlaceCaret();
}

void TCustomDibEdit::PanBy(int d)
{
    ScrollBy(d);
    FPanning = true;
}

int TCustomDibEdit::CharIndexAt(float x)
{
    if (FText.isEmpty())
        return 0;
    const float t = x + float(XOrg) - DrawingOffset(FDibCanvas->TextWidth(FText));
    float sum = 0;
    for (int i = 0; i < int(FText.size()); ++i) {
        sum += FDibCanvas->TextWidth(QStringView(FText).mid(i, 1));
        if (sum >= t)
            return i;
    }
    return int(FText.size());
}

void TCustomDibEdit::SetCaretFromPoint(float x)
{
    FCharPos = CharIndexAt(x);
    ScrollToCaret();
    if (!FSelecting)
        PlaceCaret();
}

int TCustomDibEdit::CharOffset(int i)
{
    return RoundHalfEven(CaretOffset(FDibCanvas->TextWidth(FText)) + PrefixWidth(i) - float(XOrg));
}

void TCustomDibEdit::ApplyAutoSize()
{
    if (!FAutoSize)
        return;
    float w = FDibCanvas->TextWidth(FText);
    if (w <= 0)
        w = 20;
    SetWidth(w + 2.0f * float(FMargin) + 4.0f);
}

void TCustomDibEdit::FontChanged()
{
    FDibCanvas->SetFont(FFont);
    FMaxCharWidth = RoundHalfEven(FDibCanvas->TextWidth(u"W"));
    UpdateScrollRange();
    RefreshContent();
}

TEditRules TCustomDibEdit::EditRules(TEditPath path) const
{
    switch (path) {
    case TEditPath::Typing:
        // The key handler has filtered and cased the character.
        return { TEditControls::Drop, TEditCase::Keep, false, true, true, TEditNotify::IfChanged, true };
    case TEditPath::Paste:
        return { TEditControls::Flatten, TEditCase::Keep, true, true, true, TEditNotify::IfChanged, true };
    case TEditPath::Service:
    case TEditPath::Preedit:
        return { TEditControls::Drop, TEditCase::Locale, true, true, true, TEditNotify::IfChanged, true };
    case TEditPath::SetText:
        return { TEditControls::Drop, TEditCase::Keep, true, true, true, TEditNotify::IfChanged, false };
    case TEditPath::Code:
    case TEditPath::Restore:
    case TEditPath::Delete:
        break;
    }
    return CommonEditRules(path);
}

int TCustomDibEdit::FitInsertion(int start, int length, const QString& ins)
{
    // A left-aligned box scrolls; a centred or right-aligned one never grows wider than itself.
    if (FAlignment == TTextAlign::Leading)
        return int(ins.size());
    return LargestFitting(int(ins.size()), [&](int k) {
        QString t = FText;
        t.replace(start, length, ins.left(k));
        return FDibCanvas->TextWidth(t) + FDibCanvas->SpaceWidth() < Width();
    });
}

void TCustomDibEdit::TextChanged()
{
    ApplyAutoSize();
    UpdateScrollRange();
}

// Keyboard ---------------------------------------------------------------------------------------

void TCustomDibEdit::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    if (key == Qt::Key_Back) {
        TControl::KeyDown(key, keyChar, shift);
        key = 0;
        return;
    }
    // With Ctrl held a key types no character (Qt may still report one): Ctrl+C must copy.
    if (!keyChar.isNull() && !shift.testFlag(TShiftFlag::Ctrl)) {
        TControl::KeyDown(key, keyChar, shift);
        if (!keyChar.isNull())
            DoKeyPress(keyChar, shift);
        key = 0;
        keyChar = QChar();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter) {
        DoKeyPress(QChar(key == Qt::Key_Backspace ? 8 : 13), shift);
        TControl::KeyDown(key, keyChar, shift);
        key = 0;
        keyChar = QChar();
        return;
    }
    const bool extend = shift.testFlag(TShiftFlag::Shift);
    const bool ctrl = shift.testFlag(TShiftFlag::Ctrl);
    switch (key) {
    case Qt::Key_End:
        CaretEnd(extend);
        break;
    case Qt::Key_Home:
        CaretHome(extend);
        break;
    case Qt::Key_Left:
        CaretLeft(extend, ctrl);
        break;
    case Qt::Key_Right:
        CaretRight(extend, ctrl);
        break;
    default:
        // C without Ctrl and the keys of no meaning here are the framework's.
        if (!ClipboardKey(key, shift)) {
            TControl::KeyDown(key, keyChar, shift);
            return;
        }
        break;
    }
    ScrollToCaret();
    PlaceCaret();
}

void TCustomDibEdit::DoKeyPress(QChar ch, TShiftState shift)
{
    const QChar c = TypedChar(ch, shift, TKeyFilter::SparesControls);
    if (c.isNull())
        return;
    if (c.unicode() == 8) {
        if (FSelecting)
            DeleteSelection();
        else
            DeleteBackward();
    } else if (FOneChar) {
        // A control character typed here empties the box.
        SetText(QString(c));
        FCharPos = std::min(1, int(FText.size()));
        ScrollToCaret();
    } else if (c.unicode() >= 32) {
        // Return and other control characters insert nothing, so they leave a selection alone
        // (everything is selected after the focus arrives, and Return must not wipe it).
        const QPoint r = FSelecting ? SelectionRange() : QPoint(FCharPos, FCharPos);
        ReplaceRange(r.x(), r.y() - r.x(), QString(c), 1, TEditPath::Typing);
    }
    ScrollToCaret();
}

void TCustomDibEdit::MoveCaretTo(int pos, bool extend)
{
    if (extend) {
        if (pos == FCharPos)
            return;
        SelectRange(FCharPos, pos);
    } else {
        EndSelection();
    }
    FCharPos = pos;
}

void TCustomDibEdit::CaretLeft(bool extend, bool byWord)
{
    if (FCharPos <= 0)
        return;
    MoveCaretTo(byWord ? PrevWordStart() : FCharPos - 1, extend);
}

void TCustomDibEdit::CaretRight(bool extend, bool byWord)
{
    if (FCharPos >= FText.size())
        return;
    MoveCaretTo(byWord ? NextWordStart() : FCharPos + 1, extend);
}

void TCustomDibEdit::CaretHome(bool extend) { MoveCaretTo(0, extend); }

void TCustomDibEdit::CaretEnd(bool extend) { MoveCaretTo(int(FText.size()), extend); }

int TCustomDibEdit::PrevWordStart() const
{
    if (FText.isEmpty())
        return 0;
    int i = std::min(FCharPos, int(FText.size())) - 1;
    // Separators are never skipped over character 0.
    while (i >= 1 && IsEditSeparator(FText.at(i)))
        --i;
    while (i >= 0 && !IsEditSeparator(FText.at(i)))
        --i;
    return i + 1;
}

int TCustomDibEdit::NextWordStart() const
{
    const int n = int(FText.size());
    if (n == 0)
        return 0;
    int i = std::max(FCharPos, 0);
    while (i < n && IsEditSeparator(FText.at(i)))
        ++i;
    while (i < n && !IsEditSeparator(FText.at(i)))
        ++i;
    return std::min(i + 1, n);
}

// Selection --------------------------------------------------------------------------------------

void TCustomDibEdit::SetSelecting(bool value)
{
    FSelecting = value;
    FCaret->SetTemporarilyHidden(value);
}

void TCustomDibEdit::SelectWordAtCaret()
{
    const int n = int(FText.size());
    int i = std::clamp(FCharPos, 0, n);
    while (i > 0 && (i >= n || FText.at(i) != QChar(' ')))
        --i;
    const int start = i == 0 ? 0 : i + 1;
    int j = start;
    while (j < n && FText.at(j) != QChar(' '))
        ++j;
    SelectRange(start, j);
}

void TCustomDibEdit::GoToTextEnd()
{
    EndSelection();
    FCharPos = int(FText.size());
}

void TCustomDibEdit::GoToTextBegin()
{
    EndSelection();
    FCharPos = 0;
}

// Focus ------------------------------------------------------------------------------------------

void TCustomDibEdit::DoEnter()
{
    TControl::DoEnter();
    ShowCaret();
    FCaret->SetSize(QSizeF(1, FDibCanvas->TextHeight()));
    if (!FText.isEmpty() && FAutoSelect) {
        SetSelecting(true);
        FSelected = QPoint(0, int(FText.size()));
        RefreshContent();
    } else {
        SetSelecting(false);
        FSelected = QPoint(0, 0);
        FCharPos = FReadOnly ? 0 : int(FText.size());
        ScrollToCaret();
        PlaceCaret();
        UpdateHandles();
    }
    SyncService();
    SyncServiceSelection();
}

void TCustomDibEdit::DoExit()
{
    HideCaret();
    if (FSelecting) {
        SetSelecting(false);
        RefreshContent();
    }
    UpdateHandles();
    TControl::DoExit();
}
