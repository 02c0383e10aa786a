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
    // The base handler runs first and gets both values by reference, so everything below tests
    // what it left in them.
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
    // These keys can arrive without a character. Turned into the control characters 8 and 13, they
    // take the same path through DoKeyPress as typed text.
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
    default:
        ClipboardKey(key, shift);
        break;
    }
    // MoveCaretTo sets only the index and the selection, so the view catches up here. Scrolling
    // comes first because the caret's place in the box depends on which line is on top.
    ScrollToCaret();
    PlaceCaret();
}

// TypedChar filters and cases the character, and a null result drops the key. Backspace and Return
// arrive here as characters 8 and 13.
void TMultilineDibEdit::DoKeyPress(QChar ch, TShiftState shift)
{
    const QChar c = TypedChar(ch, shift, TKeyFilter::AppliesToAll);
    if (c.isNull())
        return;
    // The range that typing replaces. Without a selection it is empty at the caret: caret 5 gives
    // start 5 and length 0, a plain insertion, while a selection from 2 to 6 gives start 2 and
    // length 4.
    const QPoint r = FSelecting ? SelectionRange() : QPoint(FCharPos, FCharPos);
    if (c.unicode() == 8) {
        if (FSelecting)
            DeleteSelection();
        else
            DeleteBackward();
    } else if (c.unicode() == 13) {
        // Without EnableEnterKey the screens take Return to move on: it leaves a selection alone.
        if (FEnableEnterKey)
            ReplaceRange(r.x(), r.y() - r.x(), QStringLiteral("\r\n"), 2, TEditPath::Typing);
    } else if (c.unicode() >= 32) {
        ReplaceRange(r.x(), r.y() - r.x(), QString(c), 1, TEditPath::Typing);
    }
    // Other control characters that get this far insert nothing but still reach this redraw.
    RefreshContent();
    ScrollToCaret();
}

// Each way of changing the text gets its own treatment of control characters, case, filter and
// length.
TEditRules TMultilineDibEdit::EditRules(TEditPath path) const
{
    // Line breaks in pasted and service text follow the same switch as the Return key. Typing does
    // not need this, since DoKeyPress decides about Return itself.
    const TEditControls lines = FEnableEnterKey ? TEditControls::Lines : TEditControls::Spaces;
    switch (path) {
    case TEditPath::Typing:
        // The key handler has filtered and cased the character; typing has no length limit here.
        return { TEditControls::Keep, TEditCase::Keep, false, false, true, TEditNotify::IfChanged, true };
    case TEditPath::Paste:
        // A paste is not filtered.
        return { lines, TEditCase::Keep, false, true, true, TEditNotify::IfChanged, true };
    case TEditPath::Service:
    case TEditPath::Preedit:
        return { lines, TEditCase::Locale, true, true, true, TEditNotify::IfChanged, true };
    case TEditPath::SetText: {
        // Set from code as it is, and always reported.
        TEditRules r;
        r.Notify = TEditNotify::Always;
        return r;
    }
    case TEditPath::Code:
    case TEditPath::Restore:
    case TEditPath::Delete:
        break;
    }
    return CommonEditRules(path);
}

// FLines holds start offsets into FText, so a change of the text must rebuild it before a caret
// move or drawing reads those offsets.
void TMultilineDibEdit::TextChanged() { Rewrap(); }

// The last column at which the caret still belongs to this line; one past a line's stored text is
// already the start of the next. "ab\r\n" and "ab " both give 2, a bare "\r\n" gives 0, and the
// last line gives its full length.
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

// The caret keys all end here. Position FText.size() is valid and means after the last character.
void TMultilineDibEdit::MoveCaretTo(int pos, bool extend)
{
    pos = std::clamp(pos, 0, int(FText.size()));
    // Needs the old FCharPos as the other end of the selection, so it must run before the
    // assignment below.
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
    // CR LF counts as one step, so that the caret does not stop between the two. In "ab\r\ncd" a
    // move left from 4 goes to 2.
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
    // The mirror of CaretLeft: in "ab\r\ncd" a move right from 2 goes to 4.
    if (FText.at(FCharPos) == QChar('\r') && p < n && FText.at(p) == QChar('\n'))
        ++p;
    MoveCaretTo(byWord ? NextWordStart() : p, extend);
}

void TMultilineDibEdit::CaretHome(bool extend, bool whole)
{
    // The start of the displayed line, which for wrapped text need not follow a line break.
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
    // The column is counted in characters, not in units of width, and is cut to the shorter line:
    // column 10 above a line ending at 4 lands on 4. It is not remembered, so the next move starts
    // from 4.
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

// Only the space separates words here. In "one two" the result from 7 is 4, and from 4 it is 0,
// because the spaces before the caret are skipped first.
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

// Returns the position after the space that ends the current word: in "one two" 0 leads to 4, and
// 4 leads to 7, the end of the text.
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

void TMultilineDibEdit::SelectWordAtCaret()
{
    const int n = int(FText.size());
    if (n == 0)
        return;
    // The caret may stand after the last character, where there is nothing to read, so the search
    // starts at n - 1 at most.
    int i = std::clamp(FCharPos, 0, n - 1);
    while (i > 0 && !IsEditSeparator(FText.at(i)))
        --i;
    // The search back stops either on a separator, which is left out, or at index 0, whose
    // character may belong to the word.
    const int start = IsEditSeparator(FText.at(i)) ? i + 1 : i;
    int j = start + 1;
    while (j < n && !IsEditSeparator(FText.at(j)))
        ++j;
    // When the text ends in a separator, start can equal n and j is then n + 1; the cut keeps the
    // range within the text.
    SelectRange(start, std::min(j, n));
}

void TMultilineDibEdit::GoToTextEnd() { CaretEnd(false, true); }

void TMultilineDibEdit::GoToTextBegin() { CaretHome(false, true); }
