// The edit boxes' one road for changing their text, and everything that takes it: deleting, the
// clipboard, the selection, the text service of the on-screen keyboard and the input methods.
#include "controls/DibEditShared.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMimeData>

#include <algorithm>
#include <climits>

namespace {

// True when index i falls between a CR and its LF, so cutting there would part them. In "a\r\nb"
// that holds for i = 2 only; the two ends of the text are never inside a pair.
bool IsPairAt(const QString& s, int i)
{
    return i > 0 && i < s.size() && s.at(i - 1) == QChar('\r') && s.at(i) == QChar('\n');
}

// The first n characters of s, one less where n would part a CR from its LF.
QString LeftKeepingPairs(const QString& s, int n)
{
    // A negative n, as when a text already exceeds its limit, gives an empty string. For "a\r\nb",
    // n = 2 comes back as 1 and the result is "a".
    n = std::clamp(n, 0, int(s.size()));
    if (IsPairAt(s, n))
        --n;
    return s.left(n);
}

QString ConvertControls(const QString& s, TEditControls how)
{
    if (how == TEditControls::Keep)
        return s;
    QString r;
    // Every CR may grow to CR LF, so one extra place is kept for each.
    r.reserve(s.size() + s.count(QChar('\r')));
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 32) {
            r += c;
            continue;
        }
        switch (how) {
        case TEditControls::Keep:
        case TEditControls::Drop:
            break;
        case TEditControls::Flatten:
            if (u == '\r' || u == '\t')
                r += QChar(' ');
            break;
        // Since LF is dropped and each CR brings its own, "a\r\nb" comes out unchanged and "a\rb"
        // gains its LF, while a lone LF leaves nothing behind.
        case TEditControls::Lines:
        case TEditControls::Spaces:
            if (u == '\r')
                r += how == TEditControls::Lines ? QStringLiteral("\r\n") : QStringLiteral(" ");
            else if (u != '\n')
                r += QChar(' ');
            break;
        }
    }
    return r;
}

} // namespace

// Takes the longest common start, pulls it back if the caret asks for it, then takes the longest
// common end of what remains; the middle is the edit. Equal texts give an empty range and an empty
// insertion.
TEditDiff EditDiff(const QString& before, const QString& after, int caret)
{
    const int nb = int(before.size());
    const int na = int(after.size());
    int p = 0;
    while (p < nb && p < na && before.at(p) == after.at(p))
        ++p;
    // Among equal characters the insertion is put where it ends at the caret.
    const int grown = std::max(0, na - nb);
    // From "aa" to "aaa" with the caret at 1, the common start is 2 but the text grew by 1, so p
    // drops to 0 and the new "a" is reported at 0, ending at the caret.
    p = std::min(p, std::max(0, std::min(caret, na) - grown));
    int s = 0;
    // Both bounds leave out the first p characters, so the common end never overlaps the common
    // start. From "aaa" to "aa" with the caret at 1, p is 1 and s stops at 1, which gives one
    // character removed at 1.
    while (s < nb - p && s < na - p && before.at(nb - 1 - s) == after.at(na - 1 - s))
        ++s;
    return { p, nb - p - s, after.mid(p, na - p - s) };
}

// Paths not named here get the default rules: nothing converted, filtered or shortened, and a
// change raised only if the text differs.
TEditRules CommonEditRules(TEditPath path)
{
    TEditRules r;
    if (path == TEditPath::Code)
        r.Notify = TEditNotify::Never;
    else if (path == TEditPath::Restore || path == TEditPath::Delete)
        r.UserEdit = true;
    return r;
}

// Binary search. With n = 5 and room for 3 it tries 3, which fits, then 4, which does not, and
// returns 3. fits(0) is never asked: 0 is the answer when nothing else fits.
int LargestFitting(int n, const std::function<bool(int)>& fits)
{
    int lo = 0;
    int hi = n;
    while (lo < hi) {
        // Rounded up so that lo = mid always advances; rounded down, lo = 3 and hi = 4 would try 3
        // for ever.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Batches ----------------------------------------------------------------------------------------

TDibEditBase::TEditBatch::TEditBatch(TDibEditBase& box)
    : FBox(box)
{
    ++FBox.FEditDepth;
}

TDibEditBase::TEditBatch::~TEditBatch()
{
    if (--FBox.FEditDepth == 0 && FBox.FChangePending) {
        // Cleared before the handler runs; otherwise a batch opened and closed inside OnChange
        // would find the flag still set and raise the same change again.
        FBox.FChangePending = false;
        FBox.DoChange();
    }
}

void TDibEditBase::RaiseChange()
{
    // However many edits a batch holds, they leave one flag, which the outermost batch turns into
    // one call.
    if (FEditDepth > 0)
        FChangePending = true;
    else
        DoChange();
}

void TDibEditBase::DoChange()
{
    if (OnChange)
        OnChange(this);
}

// The entry point ----------------------------------------------------------------------------

QString TDibEditBase::PrepareInsertion(const QString& text, const TEditRules& rules) const
{
    QString s = ConvertControls(text, rules.Controls);
    // One character in, one out, so the length stays; the locale conversion below works on the
    // whole string and may lengthen it, as "ß" becomes "SS" in capitals.
    if (rules.Case == TEditCase::PerChar) {
        for (QChar& c : s)
            c = InCharCase(c);
    } else if (rules.Case == TEditCase::Locale && FCharCase != TEditCharCase::Normal) {
        const QLocale locale;
        s = FCharCase == TEditCharCase::Lower ? locale.toLower(s) : locale.toUpper(s);
    }
    // The filter sees the text after the case change: with "ABC" allowed and upper case set, "abx"
    // becomes "ABX" and then "AB". Line breaks and spaces go too unless the filter lists them.
    if (rules.Filter && !FFilterChar.isEmpty())
        s.removeIf([this](QChar c) { return !FFilterChar.contains(c); });
    return s;
}

bool TDibEditBase::ReplaceRange(int start, int length, const QString& text, int caretAfter, TEditPath path)
{
    const TEditRules rules = EditRules(path);
    if (rules.UserEdit && FReadOnly) {
        // The text service may already hold the refused edit in its own copy; writing the box's
        // text back keeps the two equal.
        SyncService();
        return false;
    }
    const int n = int(FText.size());
    start = std::clamp(start, 0, n);
    // A negative length counts as 0, and a range running past the end stops there.
    int end = std::clamp(start + std::max(length, 0), start, n);
    // The range widens to take in both halves of a pair: in "a\r\nb", removing one character at 2
    // becomes 1 to 3, and removing one at 1 does as well.
    if (IsPairAt(FText, start))
        --start;
    if (IsPairAt(FText, end))
        ++end;

    QString ins = PrepareInsertion(text, rules);
    if (rules.Limit && FMaxLength > 0 && ins.size() > 0) {
        // Characters about to be replaced count as free. With a limit of 5 and two of "abcd"
        // replaced, 2 remain and 3 may come in. If the rest alone exceeds the limit, room is
        // negative and the insertion becomes empty, but the removal still takes place.
        const int room = FMaxLength - (n - (end - start));
        if (ins.size() > room)
            ins = LeftKeepingPairs(ins, room);
    }
    // Asked while FText is still the old text, with the range already widened and the insertion
    // already cut to the length limit.
    if (rules.Fit && !ins.isEmpty())
        ins = LeftKeepingPairs(ins, FitInsertion(start, end - start, ins));

    // Must be compared before the replacement below; replacing a range with equal characters is no
    // change.
    const bool changed = QStringView(FText).mid(start, end - start) != ins;
    FText.replace(start, end - start, ins);

    // Where the caret lands: inside the insertion as it came out, or on from its end.
    const int given = int(text.size());
    // Five characters given with caretAfter 5, but only 2 kept: the caret lands after those 2.
    // With caretAfter 6 it counts one on from their end, to 3, and the clamp below holds it inside
    // the text.
    const int k = caretAfter <= given ? std::min(std::max(caretAfter, 0), int(ins.size()))
                                      : int(ins.size()) + (caretAfter - given);
    FCharPos = std::clamp(start + k, 0, int(FText.size()));
    // Each composition update records its new extent here for the next one to replace; an edit by
    // any other path ends the composition.
    if (path == TEditPath::Preedit) {
        FPreeditStart = start;
        FPreeditLength = int(ins.size());
    } else {
        FPreeditStart = -1;
        FPreeditLength = 0;
    }
    SetSelecting(false);
    FSelected = QPoint(FCharPos, FCharPos);

    // The order matters: the new layout sets the scroll range that ScrollToCaret works in, and the
    // picture is drawn after scrolling. The change is raised last, so that a handler finds text,
    // caret and service in agreement.
    TextChanged();
    SyncService();
    ScrollToCaret();
    RefreshContent();
    if (rules.Notify == TEditNotify::Always || (rules.Notify == TEditNotify::IfChanged && changed))
        RaiseChange();
    return changed;
}

// Deleting ---------------------------------------------------------------------------------------

QPoint TDibEditBase::SelectionRange() const
{
    // The result holds start and end, not start and length, so callers subtract to get the length.
    const int n = int(FText.size());
    const int s0 = std::clamp(std::min(FSelected.x(), FSelected.y()), 0, n);
    const int e0 = std::clamp(std::max(FSelected.x(), FSelected.y()), 0, n);
    return QPoint(s0, e0);
}

void TDibEditBase::DeleteSelection()
{
    if (!FSelecting)
        return;
    const QPoint r = SelectionRange();
    ReplaceRange(r.x(), r.y() - r.x(), QString(), 0, TEditPath::Delete);
}

void TDibEditBase::DeleteBackward()
{
    if (FCharPos <= 0)
        return;
    // When the character before the caret is the LF of a pair, ReplaceRange widens the range and
    // one Backspace takes the whole line break.
    ReplaceRange(std::min(FCharPos, int(FText.size())) - 1, 1, QString(), 0, TEditPath::Delete);
}

void TDibEditBase::DeleteForward()
{
    if (FText.isEmpty() || FCharPos >= FText.size())
        return;
    ReplaceRange(std::max(FCharPos, 0), 1, QString(), 0, TEditPath::Delete);
}

// Read-only is tested before cutting, so Shift+Delete copies nothing in a read-only box, although
// CutToClipboard called directly does. Without a selection, Shift makes no difference.
void TDibEditBase::DeleteKey(bool cut)
{
    if (FReadOnly)
        return;
    if (!FSelecting)
        DeleteForward();
    else if (cut)
        CutToClipboard();
    else
        DeleteSelection();
}

QChar TDibEditBase::TypedChar(QChar ch, TShiftState shift, TKeyFilter filter)
{
    // Refused before OnKeyPressed, so the handler hears nothing of these keys. A null character
    // tells the caller that there is nothing to insert.
    if (FReadOnly || shift.testFlag(TShiftFlag::Ctrl))
        return {};
    QChar c = ch;
    if (OnKeyPressed)
        OnKeyPressed(this, c);
    if (c.isNull())
        return {};
    // The single-line box judges Backspace and Return by the key as it came in.
    const bool spared = filter == TKeyFilter::SparesControls && (ch.unicode() == 8 || ch.unicode() == 13);
    // The filter judges the character as OnKeyPressed left it, before the case change.
    if (!spared && !FFilterChar.isEmpty() && !FFilterChar.contains(c))
        return {};
    return InCharCase(c);
}

bool TDibEditBase::ClipboardKey(int key, TShiftState shift)
{
    const bool extend = shift.testFlag(TShiftFlag::Shift);
    const bool ctrl = shift.testFlag(TShiftFlag::Ctrl);
    switch (key) {
    // Insert without Shift does nothing but still counts as handled.
    case Qt::Key_Insert:
        if (extend)
            PasteFromClipboard();
        return true;
    case Qt::Key_Delete:
        DeleteKey(extend);
        return true;
    case Qt::Key_C:
        if (!ctrl)
            return false;
        CopyToClipboard();
        return true;
    case Qt::Key_V:
        if (ctrl)
            PasteFromClipboard();
        return true;
    default:
        return false;
    }
}

// Positions outside the text are clamped, not refused: a start past the end appends.
void TDibEditBase::Replace(int AStartPos, int ALength, const QString& AStr)
{
    // One past the inserted text, as callers have always had it.
    ReplaceRange(AStartPos, ALength, AStr, int(AStr.size()) + 1, TEditPath::Code);
}

// Clipboard --------------------------------------------------------------------------------------

void TDibEditBase::CutToClipboard()
{
    if (!FSelecting)
        return;
    // Copied first, because deleting ends the selection that is to be copied.
    CopyToClipboard();
    // A read-only box copies but keeps its text.
    if (!FReadOnly)
        DeleteSelection();
}

void TDibEditBase::PasteFromClipboard()
{
    if (FReadOnly)
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText())
        return;
    const QString s = data->text();
    if (s.isEmpty())
        return;
    const int at = SelStart();
    // SelStart gives the anchor, which is the higher end when the selection was drawn backwards:
    // from 7 to 3 it is 7, while the range to replace starts at 3.
    ReplaceRange(FSelecting ? SelectionRange().x() : at, SelLength(), s, int(s.size()), TEditPath::Paste);
}

// Selection --------------------------------------------------------------------------------------

void TDibEditBase::SetSelStart(int value)
{
    // Moves only the caret. An existing selection keeps its ends until SetSelLength takes the
    // caret as the new anchor, so the start must be set before the length.
    FCharPos = std::clamp(value, 0, int(FText.size()));
    ScrollToCaret();
    PlaceCaret();
}

void TDibEditBase::SetSelLength(int value)
{
    if (value != 0) {
        // SelectRange keeps the anchor of a selection that is already there, so it is moved to the
        // caret first. A negative value selects backwards: caret 5 and -2 give anchor 5 and end 3.
        FSelected.setX(FCharPos);
        SelectRange(FCharPos, std::min(int(FText.size()), FCharPos + value));
        return;
    }
    SetSelecting(false);
    RefreshContent();
}

// a counts only when no selection exists; otherwise just the moving end follows b. After
// SelectRange(2, 5), SelectRange(9, 7) leaves 2 to 7.
void TDibEditBase::SelectRange(int a, int b)
{
    const int n = int(FText.size());
    if (!FSelecting) {
        SetSelecting(true);
        FSelected.setX(std::clamp(a, 0, n));
    }
    FSelected.setY(std::clamp(b, 0, n));
    RefreshContent();
    SyncServiceSelection();
}

// FSelected keeps its old ends, so FSelecting has to be tested before they are used.
void TDibEditBase::EndSelection()
{
    if (!FSelecting)
        return;
    SetSelecting(false);
    RefreshContent();
}

void TDibEditBase::SelectAll()
{
    if (FText.isEmpty())
        return;
    SetSelStart(0);
    FTextService->SetCaretPosition(QPoint(FCharPos, 0));
    FTextService->BeginSelection();
    SetSelLength(int(FText.size()));
    FTextService->SetCaretPosition(QPoint(int(FText.size()), 0));
    FTextService->EndSelection();
}

void TDibEditBase::SelectWord()
{
    const QPoint word = EditWordAround(FText, FCharPos);
    if (word.y() == 0)
        return;
    SetSelStart(word.x());
    SetSelLength(word.y());
}

QString TDibEditBase::GetSelection()
{
    if (!FSelecting)
        return {};
    const QPoint r = SelectionRange();
    return FText.mid(r.x(), r.y() - r.x());
}

// The ends are given as anchor and moving end, unordered, as indexes into the whole text with y at
// 0.
TSelectionBounds TDibEditBase::GetSelectionBounds()
{
    if (FSelecting)
        return { QPoint(FSelected.x(), 0), QPoint(FSelected.y(), 0) };
    return { QPoint(FCharPos, 0), QPoint(FCharPos, 0) };
}

// Text service -----------------------------------------------------------------------------------

void TDibEditBase::SyncService()
{
    // With "XY" being composed at 2 in "abXYc", the service gets "abc" and caret 2.
    QString text = FText;
    int caret = FCharPos;
    if (FPreeditStart >= 0) {
        text.remove(FPreeditStart, FPreeditLength);
        caret = FPreeditStart;
    }
    FTextService->SetText(text);
    FTextService->SetCaretPosition(QPoint(caret, 0));
}

void TDibEditBase::SyncServiceCaret()
{
    FTextService->SetCaretPosition(QPoint(FPreeditStart >= 0 ? FPreeditStart : FCharPos, 0));
}

void TDibEditBase::SyncServiceSelection()
{
    if (!FSelecting)
        return;
    // Anchor first, then the moving end, so that the service's selection runs the same way as the
    // box's.
    FTextService->SetCaretPosition(QPoint(FSelected.x(), 0));
    FTextService->BeginSelection();
    FTextService->SetCaretPosition(QPoint(FSelected.y(), 0));
    FTextService->EndSelection();
}

void TDibEditBase::StartIMEInput()
{
    // Opens an empty composition at the caret; the first update then replaces 0 characters, which
    // inserts it.
    FPreeditStart = std::clamp(FCharPos, 0, int(FText.size()));
    FPreeditLength = 0;
    SyncService();
}

void TDibEditBase::IMEStateUpdated()
{
    if (FReadOnly)
        return;
    TTextService& s = *FTextService;
    if (s.IsComposing()) {
        if (FPreeditStart < 0)
            StartIMEInput();
        // The caret's place within the composition, counted from its start; ReplaceRange clamps it
        // to the marked text.
        const int cursor = s.TargetClausePosition().x() - s.CaretPosition().x();
        ReplaceRange(FPreeditStart, FPreeditLength, s.MarkedText(), cursor, TEditPath::Preedit);
        return;
    }
    // Typed into the service's copy (the on-screen keyboard, a commit outside a composition):
    // the difference from the box's text is the edit.
    const int caret = s.CaretPosition().x();
    const TEditDiff d = EditDiff(FText, s.Text(), caret);
    // Equal texts mean that only the caret moved, so ReplaceRange is bypassed and no change is
    // raised.
    if (d.Removed == 0 && d.Inserted.isEmpty()) {
        FCharPos = std::clamp(caret, 0, int(FText.size()));
        ScrollToCaret();
        return;
    }
    // For "abc" in the box and "abXc" in the service with caret 3, the edit is "X" at 2 with
    // caretAfter 1, so the caret ends at 3. If the box's rules shorten the insertion, ReplaceRange
    // writes the result back to the service.
    ReplaceRange(d.Start, d.Removed, d.Inserted, caret - d.Start, TEditPath::Service);
}

void TDibEditBase::EndIMEInput()
{
    TTextService& s = *FTextService;
    const QString commit = s.MarkedText();
    if (FPreeditStart < 0)
        StartIMEInput();
    // Kept in a local because ReplaceRange resets FPreeditStart to -1, and the restored selection
    // still needs it.
    const int at = FPreeditStart;
    QString outside = FText;
    outside.remove(at, FPreeditLength);
    if (s.Text() != outside) {
        // The event removed text around the composition as well: the whole difference is the edit.
        const int c = std::clamp(s.CaretPosition().x(), 0, int(s.Text().size()));
        // Take "abXYc" with "XY" composed, a service now holding "bc" with caret 1, and "Z"
        // committed: wanted is "bZc", and the difference replaces the first 4 characters with
        // "bZ".
        const QString wanted = s.Text().left(c) + commit + s.Text().mid(c);
        const int caret = c + int(commit.size());
        const TEditDiff d = EditDiff(FText, wanted, caret);
        ReplaceRange(d.Start, d.Removed, d.Inserted, caret - d.Start, TEditPath::Service);
    } else if (commit.isEmpty()) {
        // Cancelled: what the composition replaced comes back, selected as it was.
        const QString back = FPreeditReplaced;
        ReplaceRange(at, FPreeditLength, back, int(back.size()), TEditPath::Restore);
        if (!back.isEmpty()) {
            // ReplaceRange left the caret behind the restored text and the selection off; the
            // caret returns to its start before the text is selected again.
            FCharPos = at;
            SelectRange(at, at + int(back.size()));
        }
    } else {
        ReplaceRange(at, FPreeditLength, commit, int(commit.size()), TEditPath::Service);
    }
    FPreeditReplaced.clear();
}

void TDibEditBase::inputMethodEvent(QInputMethodEvent* event)
{
    // Accepted even when read-only, so the event counts as handled here.
    event->accept();
    if (FReadOnly)
        return;
    // Removing the selection and inserting the new text are two edits; the batch raises one change
    // for both.
    TEditBatch batch(*this);
    // Done only before a composition starts. Later events must leave FPreeditReplaced alone, since
    // a cancel gives it back.
    if (!FTextService->IsComposing()) {
        FPreeditReplaced.clear();
        if (FSelecting && (!event->commitString().isEmpty() || !event->preeditString().isEmpty())) {
            FPreeditReplaced = GetSelection();
            DeleteSelection();
        }
        SyncService();
    }
    ApplyInputMethodEvent(this, *event);
}

// Handles ----------------------------------------------------------------------------------------

void TDibEditBase::UpdateHandles()
{
    // Handles not yet made are not created just to be hidden.
    if (!FStartSelector && (!FSelecting || !hasFocus()))
        return;
    if (!EnsureHandles())
        return;
    if (!FSelecting || !hasFocus()) {
        FStartSelector->hide();
        FEndSelector->hide();
        return;
    }
    UpdateHandleBounds();
    // Ordered so that the start handle stands at the lower end even when the selection was drawn
    // backwards.
    const QPoint r(std::min(FSelected.x(), FSelected.y()), std::max(FSelected.x(), FSelected.y()));
    PlaceEditHandle(this, FStartSelector, HandlePoint(r.x(), true));
    PlaceEditHandle(this, FEndSelector, HandlePoint(r.y(), false));
}

void TDibEditBase::HandleStartMoving(bool& /*continueMove*/)
{
    // Puts the anchor at the lower end, where the start handle stands: (7, 3) becomes (3, 7), the
    // same range.
    if (FSelecting && FSelected.x() > FSelected.y())
        FSelected = QPoint(FSelected.y(), FSelected.x());
}

void TDibEditBase::HandleChanged()
{
    UpdateHandles();
    SyncServiceSelection();
}

void TDibEditBase::moveEvent(QMoveEvent* event)
{
    TControl::moveEvent(event);
    // As children of the window the handles do not travel with the box, so they are placed anew.
    if (FStartSelector)
        UpdateHandles();
}

void TDibEditBase::hideEvent(QHideEvent* event)
{
    TControl::hideEvent(event);
    // Each pointer is null before its control is made and again once the control has been
    // destroyed.
    for (QWidget* w : { static_cast<QWidget*>(FStartSelector.data()), static_cast<QWidget*>(FEndSelector.data()),
             static_cast<QWidget*>(FGlass.data()) })
        if (w)
            w->hide();
}

// Maps one character to one, so a letter whose capital form needs two, such as "ß", stays as it
// is.
QChar TDibEditBase::InCharCase(QChar c) const
{
    if (FCharCase == TEditCharCase::Lower)
        return c.toLower();
    if (FCharCase == TEditCharCase::Upper)
        return c.toUpper();
    return c;
}
