// The multi-line box's editing: keys, typing, deletion, caret moves by character, word and
// displayed line, and the selection.
#include "controls/MultilineDibEdit.h"

#include "controls/DibEditShared.h"
#include "controls/MultilineDibEdit_p.h"

#include <algorithm>

using namespace multiline_p;

// Keyboard ---------------------------------------------------------------------------------------

void TMultilineDibEdit::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    TControl::KeyDown(key, keyChar, shift);
    if (key == Qt::Key_Back) {
        key = 0;
        return;
    }
    const bool ctrl = shift.testFlag(TShiftFlag::Ctrl);
    // With Ctrl held a key types no character (Qt may still report one): Ctrl+C must copy.
    if (!keyChar.isNull() && !ctrl) {
        DoKeyPress(keyChar, shift);
        key = 0;
        keyChar = QChar();
        return;
    }
    if (keyChar.isNull() && (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        DoKeyPress(QChar(key == Qt::Key_Backspace ? 8 : 13), shift);
        key = 0;
        return;
    }
    const bool extend = shift.testFlag(TShiftFlag::Shift);
    switch (key) {
    case Qt::Key_End:
        CaretEnd(extend, ctrl);
        break;
    case Qt::Key_Home:
        CaretHome(extend, ctrl);
        break;
    case Qt::Key_Left:
        CaretLeft(extend, ctrl);
        break;
    case Qt::Key_Up:
        CaretUp(extend);
        break;
    case Qt::Key_Right:
        CaretRight(extend, ctrl);
        break;
    case Qt::Key_Down:
        CaretDown(extend);
        break;
    case Qt::Key_Insert:
        if (extend)
            PasteFromClipboard();
        break;
    case Qt::Key_Delete:
        DeleteKey(extend);
        break;
    case Qt::Key_C:
        if (ctrl)
            CopyToClipboard();
        break;
    case Qt::Key_V:
        if (ctrl)
            PasteFromClipboard();
        break;
    default:
        break;
    }
    ScrollToCaret();
    PlaceCaret();
}

void TMultilineDibEdit::DoKeyPress(QChar ch, TShiftState shift)
{
    if (FReadOnly || shift.testFlag(TShiftFlag::Ctrl))
        return;
    QChar c = ch;
    if (OnKeyPressed)
        OnKeyPressed(this, c);
    if (c.isNull())
        return;
    if (!FFilterChar.isEmpty() && !FFilterChar.contains(c))
        return;
    c = InCharCase(c);
    if (c.unicode() == 8) {
        if (FSelecting)
            DeleteSelection();
        else
            DeleteBackward();
    } else {
        if (FSelecting)
            DeleteSelection();
        if (c.unicode() == 13) {
            if (FEnableEnterKey) {
                InsertAtCaret(QStringLiteral("\r\n"));
                Rewrap();
                DoChange();
            }
        } else {
            TypeChar(c);
        }
    }
    RefreshContent();
    ScrollToCaret();
}

void TMultilineDibEdit::InsertAtCaret(const QString& s)
{
    const int at = std::clamp(FCharPos, 0, int(FText.size()));
    const int n = FittingLength(at, s);
    FText.insert(at, QStringView(s).left(n));
    FCharPos = at + n;
    SyncServiceText();
}

void TMultilineDibEdit::TypeChar(QChar c)
{
    if (c.unicode() < 32)
        return;
    InsertAtCaret(QString(c));
    Rewrap();
    DoChange();
}

void TMultilineDibEdit::DeleteBackward()
{
    FCharPos = std::min(FCharPos, int(FText.size()));
    if (FCharPos <= 0)
        return;
    if (FCharPos >= 2 && FText.at(FCharPos - 1) == QChar('\n') && FText.at(FCharPos - 2) == QChar('\r')) {
        FText.remove(FCharPos - 2, 2);
        FCharPos -= 2;
    } else {
        FText.remove(FCharPos - 1, 1);
        FCharPos -= 1;
    }
    SyncServiceText();
    Rewrap();
    ScrollToCaret();
    DoChange();
}

void TMultilineDibEdit::DeleteForward()
{
    if (FText.isEmpty())
        return;
    const int at = std::clamp(FCharPos, 0, int(FText.size()));
    if (at < FText.size())
        FText.remove(at, FText.at(at) == QChar('\r') && at + 1 < FText.size() && FText.at(at + 1) == QChar('\n') ? 2 : 1);
    SyncServiceText();
    Rewrap();
    ScrollToCaret();
    DoChange();
}

void TMultilineDibEdit::DeleteKey(bool cut)
{
    if (FReadOnly)
        return;
    // Each branch reports its edit once.
    if (!FSelecting)
        DeleteForward();
    else if (cut)
        CutToClipboard();
    else
        DeleteSelection();
    SetSelecting(false);
    RefreshContent();
}

void TMultilineDibEdit::DeleteSelection()
{
    if (!FSelecting)
        return;
    const int n = int(FText.size());
    const int s0 = std::min(FSelected.x(), FSelected.y());
    const int e0 = std::max(FSelected.x(), FSelected.y());
    if (s0 == e0 || s0 < 0 || e0 > n)
        return;
    FCharPos = s0;
    FText.remove(s0, e0 - s0);
    SetSelecting(false);
    Rewrap();
    SyncServiceText();
    ScrollToCaret();
    DoChange();
}

int TMultilineDibEdit::LineEndColumn(int line) const
{
    const QString s = FLines.Items(line);
    if (line == FLines.Count() - 1)
        return int(s.size());
    // Before the line's CR LF, or before the space at which it was wrapped.
    int e = std::max(0, int(s.size()) - 1);
    if (e > 0 && s.at(e - 1) == QChar('\r'))
        --e;
    return e;
}

void TMultilineDibEdit::MoveCaretTo(int pos, bool extend)
{
    pos = std::clamp(pos, 0, int(FText.size()));
    if (extend)
        SelectRange(FCharPos, pos);
    else
        EndSelection();
    FCharPos = pos;
}

void TMultilineDibEdit::CaretLeft(bool extend, bool byWord)
{
    if (FCharPos <= 0)
        return;
    int p = FCharPos - 1;
    if (p >= 1 && FText.at(p) == QChar('\n') && FText.at(p - 1) == QChar('\r'))
        --p;
    MoveCaretTo(byWord ? PrevWordStart() : p, extend);
}

void TMultilineDibEdit::CaretRight(bool extend, bool byWord)
{
    const int n = int(FText.size());
    if (FCharPos >= n)
        return;
    int p = FCharPos + 1;
    if (FText.at(FCharPos) == QChar('\r') && p < n && FText.at(p) == QChar('\n'))
        ++p;
    MoveCaretTo(byWord ? NextWordStart() : p, extend);
}

void TMultilineDibEdit::CaretHome(bool extend, bool whole)
{
    MoveCaretTo(whole ? 0 : LineStart(LineOfChar(FCharPos)), extend);
}

void TMultilineDibEdit::CaretEnd(bool extend, bool whole)
{
    if (whole) {
        MoveCaretTo(int(FText.size()), extend);
        return;
    }
    const int i = LineOfChar(FCharPos);
    MoveCaretTo(LineStart(i) + LineEndColumn(i), extend);
}

void TMultilineDibEdit::CaretUp(bool extend)
{
    const int i = LineOfChar(FCharPos);
    if (FCharPos <= 0 || i == 0)
        return;
    const int col = FCharPos - LineStart(i);
    MoveCaretTo(LineStart(i - 1) + std::min(col, LineEndColumn(i - 1)), extend);
}

void TMultilineDibEdit::CaretDown(bool extend)
{
    const int i = LineOfChar(FCharPos);
    if (i >= FLines.Count() - 1)
        return;
    const int col = FCharPos - LineStart(i);
    MoveCaretTo(LineStart(i + 1) + std::min(col, LineEndColumn(i + 1)), extend);
}

int TMultilineDibEdit::PrevWordStart() const
{
    if (FText.isEmpty())
        return 0;
    int i = std::min(FCharPos, int(FText.size())) - 1;
    while (i >= 1 && FText.at(i) == QChar(' '))
        --i;
    while (i >= 0 && FText.at(i) != QChar(' '))
        --i;
    return i + 1;
}

int TMultilineDibEdit::NextWordStart() const
{
    const int n = int(FText.size());
    if (n == 0)
        return 0;
    int i = FCharPos + 1;
    while (i < n && FText.at(i) == QChar(' '))
        ++i;
    while (i < n && FText.at(i) != QChar(' '))
        ++i;
    return i < n ? i + 1 : n;
}

// Selection --------------------------------------------------------------------------------------

void TMultilineDibEdit::SetSelecting(bool value)
{
    FSelecting = value;
    PlaceCaret();
}

void TMultilineDibEdit::SelectRange(int a, int b)
{
    const int n = int(FText.size());
    if (!FSelecting) {
        FSelecting = true;
        FSelected.setX(std::clamp(a, 0, n));
        PlaceCaret();
    }
    FSelected.setY(std::clamp(b, 0, n));
    RefreshContent();
}

void TMultilineDibEdit::SelectWordAtCaret()
{
    const int n = int(FText.size());
    if (n == 0)
        return;
    int i = std::clamp(FCharPos, 0, n - 1);
    while (i > 0 && !IsEditSeparator(FText.at(i)))
        --i;
    const int start = IsEditSeparator(FText.at(i)) ? i + 1 : i;
    int j = start + 1;
    while (j < n && !IsEditSeparator(FText.at(j)))
        ++j;
    SelectRange(start, std::min(j, n));
}

void TMultilineDibEdit::GoToTextEnd() { CaretEnd(false, true); }

void TMultilineDibEdit::GoToTextBegin() { CaretHome(false, true); }

void TMultilineDibEdit::Replace(int AStartPos, int ALength, const QString& AStr)
{
    const int n = int(FText.size());
    const int start = std::clamp(AStartPos, 0, n);
    const int length = std::clamp(ALength, 0, n - start);
    FText.remove(start, length);
    FText.insert(start, AStr);
    // One past the inserted text, as callers have always had it; ScrollToCaret clamps it.
    FCharPos = start + int(AStr.size()) + 1;
    FSelected.setX(0);
    SetSelecting(false);
    Rewrap();
    RefreshContent();
    SyncServiceText();
    ScrollToCaret();
}

