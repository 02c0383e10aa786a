// Keys, typing, deleting, navigation and the re-layout after each edit; ReplaceRange, the one
// road by which the text changes.
#include "richtext/editor/FormatEditor.h"

#include "foundation/VietTables.h"
#include "platform/VirtualKeys.h"
#include "richtext/editor/CustomizeFrm.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorKeyboard.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint16_t kKeyIgnored = 137;
constexpr std::uint16_t kKeyMinus = 189;
constexpr std::uint16_t kKeyPeriod = 190;
constexpr char16_t kTab = u'\t';

// FormatLookingBack walks back over these to reach a character whose stored byte is a character
// format.
bool InLookBackSet(char16_t c) { return c == chCR || c == chLF || c == chObject; }

bool InQuoteOpeningSet(char16_t c)
{
    switch (c) {
    case u' ': case chLF: case chCR: case kTab: case u':': case u'[': case u']': case u'{': case u'}':
        return true;
    default:
        return false;
    }
}

// Enter's key code is the carriage return itself, so KeyPressed can test the key it was given with
// this set.
bool InBreakSet(char16_t c) { return c == u' ' || c == kTab || c == chCR; }

// CR needs no place here: a paragraph break is CR then LF, so the first letter of a paragraph has
// LF before it.
bool InWordStartSet(char16_t c)
{
    switch (c) {
    case u' ': case chLF: case chObject: case u',': case u';': case u':': case u'.': case u'?': case u'!':
        return true;
    default:
        return false;
    }
}

// Letter keys have consecutive codes, so vkA + 2 is C, + 11 is L, + 14 is O and + 24 is Y. A key
// added here also needs a case in ConvertSpecialChar, or InsertSpecialChar types nothing for it.
bool IsSpecialKey(std::uint16_t key)
{
    return key == vkA + 2 || key == vkA + 11 || key == vkA + 14 || key == vkA + 24 || key == kKeyMinus
        || key == kKeyPeriod;
}

} // namespace

// --- The road by which the editor changes the text ---

std::uint32_t TFormatEditor::ReplaceRange(std::uint32_t AFrom, std::uint32_t ATo, QStringView AText, int FormatID,
    TEditorEditPath Path)
{
    // A read-only editor answers 0, the same as an edit that inserted nothing. Code that must
    // change the document anyway goes through AsCode, which raises the flag for the length of the
    // edit.
    if (!FCanModify)
        return 0;
    // A rewrite passes on only the lower end and the text; the upper end and FormatID play no
    // part. The caller therefore gives a text exactly as long as the range, as ChangeCase does.
    if (Path == TEditorEditPath::Rewrite)
        return ChangeBy([&] {
            FInfo->RewriteRange(std::min(AFrom, ATo), AText);
            return std::uint32_t(AText.size());
        }, Path);
    // The lower end is held within the text so that the format lookup has a valid place even when
    // both ends lie past the end. A negative FormatID asks for the format that typing at that
    // place would use.
    const std::uint32_t low = std::min({ AFrom, ATo, FInfo->TextLength() });
    const std::uint8_t format = FormatID < 0 ? TypingFormatAt(low) : std::uint8_t(FormatID);
    return ChangeBy([&] { return FInfo->ReplaceRange(AFrom, ATo, AText, format); }, Path);
}

// The inserter writes into the buffer itself and returns how many characters it added. AddData
// uses this to append text, formats and objects as one edit.
std::uint32_t TFormatEditor::ReplaceRangeWith(std::uint32_t AFrom, std::uint32_t ATo,
    const TEditorInfo::TDocumentInserter& Insert, TEditorEditPath Path)
{
    if (!FCanModify)
        return 0;
    return ChangeBy([&] { return FInfo->ReplaceRangeWith(AFrom, ATo, Insert); }, Path);
}

// Runs one edit and then brings caret, selection, lines and scroll bars back in step with the
// text. Whether anything changed is judged by FLastChange, which DocumentChanged fills while Edit
// runs, and not by the returned count: a deletion inserts 0 characters and is still a change.
std::uint32_t TFormatEditor::ChangeBy(const std::function<std::uint32_t()>& Edit, TEditorEditPath Path)
{
    BeforeChange();
    // The document lays itself out again from the changed line and tells the editor what changed
    // (DocumentChanged); what follows is the editor's part of an edit.
    FLastChange.reset();
    const std::uint32_t inserted = Edit();
    // No change was reported, so the caret and the selection stay as they were and DoChanged is
    // not called.
    if (!FLastChange)
        return 0;
    const TDocumentChange change = *FLastChange;
    TEditorProcessor& e = *FInfo;
    // A rewrite keeps the caret and the selection, so ChangeCase can be applied again to the same
    // words. After other edits the caret stands behind the new text: replacing 5 to 8 with two
    // characters gives From 5, Inserted 2 and caret 7. The selecting state is read first because
    // Deselect ends it.
    if (Path != TEditorEditPath::Rewrite) {
        const bool wasSelecting = e.eiSelecting();
        e.Caret().SetPosition(change.From + change.Inserted);
        e.Deselect();
        if (wasSelecting)
            RefreshContent();
    }
    if (e.TextLength() == 0 && FDocumentType != dtUseTemplate) {
        // An emptied document starts again from the default formats; its lines still point at
        // the old paragraph formats, so it is laid out whole (it is empty).
        e.ResetFormatTables();
        // The number refers to the font table that was just reset, so it goes back to the first
        // entry, and FDefFont is copied from that same entry to match.
        FDefFontID = 0;
        if (TFontItem* f = e.Fonts().GetFormatItem(0))
            FDefFont = f->Format();
        e.CalculateLines();
        UpdateScrollbars();
        RefreshContent();
        DoFormatChanged();
    }
    // The line is looked up only now, from the new caret index and the new layout; a line number
    // from before the edit may no longer fit. UpdateCaret follows for the same reason.
    if (Path != TEditorEditPath::Rewrite)
        e.SetCurrentLine(e.Lines().GetLinePos(e.eiIndex()));
    UpdateCaret();
    DoChanged();
    CheckContentHeight();
    SyncTextService();
    return inserted;
}

void TFormatEditor::DocumentChanged(const TDocumentChange& Change)
{
    // ChangeBy clears this before the edit and finds it set afterwards; without it, ChangeBy would
    // return 0 and skip the caret and line update.
    FLastChange = Change;
    UpdateScrollbars();
    CheckContentHeight();
}

// --- Re-layout ---

void TFormatEditor::RelayoutAfterEdit(int Line, int Delta)
{
    FInfo->RelayoutAfterEdit(Line, Delta);
    UpdateScrollbars();
}

void TFormatEditor::RelayoutFromLine(int Line)
{
    FInfo->RelayoutFromLine(Line);
    UpdateScrollbars();
}

void TFormatEditor::RelayoutRange(std::uint32_t AFrom, std::uint32_t ATo)
{
    FInfo->FormatsChanged(AFrom, ATo);
}

// --- Keys ---

void TFormatEditor::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    // Translates the Qt key into a virtual key code and offers it to the editor's own handlers
    // first. A handler marks a key as used by setting the code to 0; only a key still unused
    // reaches the base class.
    Qt::KeyboardModifiers mods;
    if (shift.testFlag(TShiftFlag::Shift))
        mods |= Qt::ShiftModifier;
    if (shift.testFlag(TShiftFlag::Ctrl))
        mods |= Qt::ControlModifier;
    if (shift.testFlag(TShiftFlag::Alt))
        mods |= Qt::AltModifier;
    std::uint16_t vk = VirtualKeyFromQtKey(key, mods);
    if (vk == vkTab) {
        if (DialogKey(vk, shift)) {
            key = 0;
            keyChar = QChar();
            return;
        }
    }
    if (vk != 0 || !keyChar.isNull()) {
        VirtualKeyDown(vk, keyChar, shift);
        // A key with text but no virtual code has vk 0 from the start, so it also ends here and
        // the base class does not see it a second time.
        if (vk == 0) {
            key = 0;
            keyChar = QChar();
            return;
        }
    }
    TAbstractFormatEditor::KeyDown(key, keyChar, shift);
}

bool TFormatEditor::focusNextPrevChild(bool next)
{
    // Tab types a tab here instead of moving the focus.
    if (hasFocus() && FCanModify)
        return false;
    return TAbstractFormatEditor::focusNextPrevChild(next);
}

// The order of the tests decides who gets a key: typed text first, then Backspace, Enter and Tab,
// special characters, navigation, Delete, and last the key bindings. Each branch that uses the key
// sets Key to 0, which KeyDown relies on. A key that no binding takes keeps its code.
void TFormatEditor::VirtualKeyDown(std::uint16_t& Key, QChar& KeyChar, TShiftState Shift)
{
    const bool isShift = Shift.testFlag(TShiftFlag::Shift);
    const bool isCtrl = Shift.testFlag(TShiftFlag::Ctrl);
    const bool isAlt = Shift.testFlag(TShiftFlag::Alt);
    if (Key == kKeyIgnored) {
        Key = 0;
        return;
    }
    if (!KeyChar.isNull() && !isCtrl) {
        KeyPressed(KeyChar, Shift);
        Key = 0;
        KeyChar = QChar();
        return;
    }
    // These keys come here without text or with Ctrl held. Their codes equal the control
    // characters, so KeyPressed can switch on them directly. With Ctrl held KeyPressed ignores
    // them, yet the key still counts as used.
    if (Key == vkBack || Key == vkReturn || Key == vkTab) {
        KeyPressed(QChar(Key), Shift);
        Key = 0;
        KeyChar = QChar();
        return;
    }
    // With Ctrl or Alt held the key's text is not typed, so it does not count as a character.
    if ((KeyChar.isNull() || isCtrl || isAlt) && IsSpecialCharKey(Key, isShift, isCtrl, isAlt)) {
        InsertSpecialChar(Key, isShift, isCtrl, isAlt);
        Key = 0;
        return;
    }
    // Page Up, Page Down, End, Home and the four arrows have consecutive codes, so one range test
    // covers them all.
    if (Key >= vkPrior && Key <= vkDown) {
        NavigationKey(Key, isShift, isCtrl);
        Key = 0;
        return;
    }
    if (Key == vkDelete) {
        // Shift+Delete is the cut shortcut: it goes to the key bindings like any other.
        if (isShift && !isCtrl) {
            if (FKeyboard->DoKeyDown(Key, isShift, isCtrl, isAlt))
                Key = 0;
            return;
        }
        DeleteKey(false);
        Key = 0;
        return;
    }
    // With Ctrl any key but Ctrl itself may be bound; without it only F1 to F12, which are vkF1 to
    // vkF1 + 11.
    if ((isCtrl && Key != vkControl) || (!isCtrl && Key >= vkF1 && Key <= vkF1 + 11)) {
        if (FKeyboard->DoKeyDown(Key, isShift, isCtrl, isAlt))
            Key = 0;
    }
}

// Tab counts as handled whenever the editor has the focus, even if KeyPressed types nothing
// because the editor is read-only or Ctrl is held.
bool TFormatEditor::DialogKey(std::uint16_t& Key, TShiftState Shift)
{
    if (!hasFocus() || Key != vkTab)
        return false;
    KeyPressed(QChar(kTab), Shift);
    Key = 0;
    return true;
}

void TFormatEditor::KeyPressed(QChar Ch, TShiftState Shift)
{
    if (!FCanModify)
        return;
    const bool isShift = Shift.testFlag(TShiftFlag::Shift);
    const bool ctrl = Shift.testFlag(TShiftFlag::Ctrl);
    char16_t c = Ch.unicode();
    if (ctrl && c != u'-' && c != u'C' && c != u'L' && c != u'O' && c != u'Y')
        return;
    TEditorProcessor& e = *FInfo;
    switch (c) {
    case vkBack:
        if (e.eiSelecting()) {
            DeleteBlock();
        } else if (e.eiIndex() > 0) {
            // A paragraph break is two characters and must go as a pair. With CR at 5, LF at 6 and
            // the caret at 7, DeleteChars(5, 2) removes both; deleting one would leave a lone CR.
            if (e.CharAt(e.eiIndex() - 1) == chLF && e.eiIndex() >= 2)
                DeleteChars(e.eiIndex() - 2, 2);
            else
                DeleteChars(e.eiIndex() - 1, 1);
        }
        e.SetCurrentLine(e.Lines().GetLinePos(e.eiIndex()));
        UpdateCaret();
        PreChar = 0;
        return;
    case kTab:
        TypeChar(kTab);
        PreChar = 0;
        break;
    case vkReturn:
        if (!isShift)
            InsertParagraph();
        PreChar = 0;
        break;
    default:
        // The quote is converted before it is typed, so both PreChar and the document hold the
        // curly form.
        if (c == u'"' || c == u'\'')
            c = ConvertSpecialChar(c, isShift, ctrl, Shift.testFlag(TShiftFlag::Alt));
        PreChar = c;
        TypeChar(c);
        break;
    }
    // This comes after the typing because FireBreakChar counts back from a caret that already
    // stands behind the break.
    if (InBreakSet(c))
        FireBreakChar(c);
}

// Counts back over the break and one character more. For a four-letter word at 0 to 3 and a space
// at 4, the caret is 5 and 5 - 2 gives 3, the last letter. After Enter the break fills 4 and 5,
// the caret is 6 and 6 - 3 again gives 3. The loop passes over further breaks, and signed
// arithmetic lets the result be held at 0.
void TFormatEditor::FireBreakChar(char16_t Ch)
{
    // The index of the last character of the word the break ended.
    const std::int64_t back = Ch == chCR ? 3 : 2;
    std::int64_t start = std::max<std::int64_t>(std::int64_t(FInfo->eiIndex()) - back, 0);
    while (start > 0 && IsWordBreakChar(FInfo->CharAt(std::uint32_t(start))))
        --start;
    if (OnBreakChar)
        OnBreakChar(this, Ch, std::uint32_t(start));
}

// Ctrl+minus works without Shift; the other combinations need Shift with Ctrl or Alt. One accepted
// here is used up even if ConvertSpecialChar then finds no character for it.
bool TFormatEditor::IsSpecialCharKey(std::uint16_t Key, bool IsShift, bool IsCtrl, bool IsAlt) const
{
    return (Key == kKeyMinus && IsCtrl && !IsShift) || (IsShift && (IsCtrl || IsAlt) && IsSpecialKey(Key));
}

// Ch is either a typed quote or a virtual key code. Returning it unchanged means that no
// conversion applies, and InsertSpecialChar depends on that. KeyPressed sends only quotes here, so
// an ordinary typed C is not mistaken for the C key.
char16_t TFormatEditor::ConvertSpecialChar(char16_t Ch, bool IsShift, bool IsCtrl, bool IsAlt) const
{
    (void)IsAlt;
    if (!(FOptions & EditorOption(eoAutoStrokeQuote)))
        return Ch;
    const std::uint32_t caret = FInfo->eiIndex();
    // The character before the caret decides the direction: at the start of the document or after
    // a space a double quote becomes 0x201C, after a letter 0x201D. The test for 0 comes first so
    // that caret - 1 cannot wrap round.
    const bool opens = caret == 0 || InQuoteOpeningSet(FInfo->CharAt(caret - 1));
    switch (Ch) {
    case u'"':
        return opens ? 0x201C : 0x201D;
    case u'\'':
        return opens ? 0x2018 : 0x2019;
    // Ctrl+minus gives an en dash, and with Shift an em dash. The cases below give the ellipsis
    // for the period and the cent, pound, degree and yen signs for C, L, O and Y.
    case kKeyMinus:
        return IsCtrl ? (IsShift ? 0x2014 : 0x2013) : Ch;
    case kKeyPeriod:
        return IsCtrl && IsShift ? 0x2026 : Ch;
    case vkA + 2:
        return IsCtrl && IsShift ? 0x00A2 : Ch;
    case vkA + 11:
        return IsCtrl && IsShift ? 0x00A3 : Ch;
    case vkA + 14:
        return IsCtrl && IsShift ? 0x00B0 : Ch;
    case vkA + 24:
        return IsCtrl && IsShift ? 0x00A5 : Ch;
    default:
        return Ch;
    }
}

void TFormatEditor::InsertSpecialChar(std::uint16_t Key, bool IsShift, bool IsCtrl, bool IsAlt)
{
    const char16_t c = ConvertSpecialChar(Key, IsShift, IsCtrl, IsAlt);
    // A combination that names no character (the option off, Alt for Ctrl) types nothing rather
    // than the key's code as a letter.
    if (c == Key)
        return;
    PreChar = c;
    TypeChar(c);
}

// --- Typing ---

std::uint8_t TFormatEditor::FormatLookingBack(std::uint32_t Idx) const
{
    // Finds the format in force at Idx by walking back to the nearest ordinary character. In "ab",
    // CR, LF with Idx 3 the walk ends at 1 and gives the format of b. If only breaks lie before
    // it, FDefFontID is used, held within the font table.
    std::uint32_t i = Idx;
    while (i > 0 && InLookBackSet(FInfo->CharAt(i)))
        --i;
    const char16_t c = FInfo->CharAt(i);
    // A paragraph break's byte is a paragraph format, an object's its id: neither is a
    // character format.
    if (IsLineBreakChar(c))
        return std::uint8_t(std::clamp(FDefFontID, 0, std::max(FInfo->Fonts().Count() - 1, 0)));
    return FInfo->FormatAt(i);
}

std::uint8_t TFormatEditor::TypingFormat() { return TypingFormatAt(FInfo->eiIndex()); }

std::uint8_t TFormatEditor::TypingFormatAt(std::uint32_t At)
{
    // A negative FDefFontID means that the typing format is described by FDefFont and must be
    // looked up in the table, with entry 0 when the search finds none. Otherwise typing continues
    // the format of the character before At.
    if (FDefFontID < 0) {
        const int found = FInfo->Fonts().SearchFont(FDefFont);
        return std::uint8_t(std::max(found, 0));
    }
    return FormatLookingBack(At > 0 ? At - 1 : 0);
}

void TFormatEditor::TypeChar(char16_t Ch)
{
    if (!FCanModify)
        return;
    TEditorProcessor& e = *FInfo;
    std::uint8_t format;
    std::uint32_t from = e.eiIndex(), to = e.eiIndex();
    if (HasSelection()) {
        from = e.SelectionLow();
        to = e.SelectionHigh();
        // Replacing a selection takes the format of its first character, not of the one before it.
        format = FormatLookingBack(from);
    } else {
        format = TypingFormat();
    }
    // Once stored, the number is no longer negative, so a format waiting in FDefFont is used for
    // one character; the next ones inherit it from the text before the caret.
    FDefFontID = format;
    const char16_t text[1] = { Ch };
    ReplaceRange(from, to, QStringView(text, 1), format, TEditorEditPath::Typing);
}

void TFormatEditor::TypeText(const QString& Str, int FormatID) { TypeTextBy(Str, FormatID, TEditorEditPath::Typing); }

void TFormatEditor::TypeTextBy(QStringView Str, int FormatID, TEditorEditPath Path)
{
    if (!FCanModify || Str.isEmpty())
        return;
    TEditorProcessor& e = *FInfo;
    std::uint32_t from = e.eiIndex(), to = e.eiIndex();
    if (HasSelection()) {
        from = e.SelectionLow();
        to = e.SelectionHigh();
    }
    // A negative FormatID asks for the typing format and records it; a given one is used as it is
    // and leaves FDefFontID alone.
    int format = FormatID;
    if (format < 0) {
        format = TypingFormatAt(from);
        FDefFontID = format;
    }
    ReplaceRange(from, to, Str, format, Path);
}

// Word is the paragraph format the break carries: alignment in the high byte, format number in the
// low byte. A selection is replaced by the break. This calls ChangeBy directly, which does not
// test FCanModify, so the test is made here.
void TFormatEditor::InsertBreak(std::uint16_t Word)
{
    if (!FCanModify)
        return;
    TEditorProcessor& e = *FInfo;
    std::uint32_t from = e.eiIndex(), to = e.eiIndex();
    if (HasSelection()) {
        from = e.SelectionLow();
        to = e.SelectionHigh();
    }
    ChangeBy([&] { return e.InsertBreak(from, to, Word); }, TEditorEditPath::Break);
}

void TFormatEditor::CustomizeKeys()
{
    ShowKeyCustomizer(FKeyboard.get());
}

void TFormatEditor::InsertParagraph()
{
    // The break takes the format of the paragraph at the caret, so both halves of a split
    // paragraph look alike.
    InsertBreak(FInfo->Paragraphs().GetParaWord(FInfo->eiIndex()));
    CheckContentHeight();
}

void TFormatEditor::InsertParagraphFormat(std::uint8_t Alignment, std::uint8_t FormatID)
{
    // Alignment 2 with format 5 gives the word 0x0205.
    InsertBreak(std::uint16_t(Alignment << 8 | FormatID));
    CheckContentHeight();
}

// The break repeats the current paragraph's format, and the new format then goes to the paragraph
// where the caret stands, behind the break. SetParaWord is followed by a new layout from that
// line, since the lines were laid out with the old format.
void TFormatEditor::InsertParagraphFormatEx(std::uint8_t Alignment, std::uint8_t FormatID)
{
    InsertBreak(FInfo->Paragraphs().GetParaWord(FInfo->eiIndex()));
    FInfo->Paragraphs().SetParaWord(FInfo->eiIndex(), std::uint16_t(Alignment << 8 | FormatID));
    RelayoutFromLine(FInfo->CurrentLine());
    UpdateCaret();
    CheckContentHeight();
}

// --- Deleting ---

void TFormatEditor::DeleteChars(std::uint32_t Index, std::uint32_t Count)
{
    // A selection takes the place of Index and Count: Backspace and Delete remove the whole of it.
    if (HasSelection()) {
        DeleteBlock();
        return;
    }
    if (FInfo->CharAt(Index) == 0 || Index >= FInfo->EditorBuffer().TextLength())
        return;
    ReplaceRange(Index, Index + Count, {}, 0, TEditorEditPath::Delete);
}

// The ends may come in either order, as from a selection made backwards, and are sorted before the
// line lookup. If the range starts above the view, the top line moves up to it before the text
// goes. An empty range only drops the selection.
void TFormatEditor::DeleteRange(std::uint32_t AFrom, std::uint32_t ATo)
{
    if (AFrom > ATo)
        std::swap(AFrom, ATo);
    TEditorLines& lines = FInfo->Lines();
    const int L = lines.GetLinePos(AFrom);
    if (L < lines.TopLine())
        lines.SetTopLine(L);
    if (AFrom == ATo) {
        FInfo->Selection().ClearSelection();
        RefreshContent();
        return;
    }
    ReplaceRange(AFrom, ATo, {}, 0, TEditorEditPath::Delete);
}

void TFormatEditor::DeleteBlock()
{
    if (FInfo->eiSelecting())
        DeleteRange(FInfo->eiSelStart(), FInfo->eiSelEnd());
    else
        DeleteKey(false);
}

void TFormatEditor::DeleteKey(bool ToClipboard)
{
    if (!FCanModify)
        return;
    // With the caret on CR the count is 2, so the LF goes with it and the two paragraphs join.
    if (!ToClipboard)
        DeleteChars(FInfo->eiIndex(), FInfo->CharAt(FInfo->eiIndex()) == chCR ? 2 : 1);
    UpdateCaret();
    CheckContentHeight();
}

// --- Navigation ---

void TFormatEditor::MoveLeft(bool IsShift, bool ByWord)
{
    TEditorProcessor& e = *FInfo;
    TEditorLines& lines = e.Lines();
    // The old index must be read before the caret moves: SelectKey needs both ends of the move to
    // extend the selection when Shift is held. The other moves follow the same pattern.
    const std::uint32_t old = e.eiIndex();
    if (ByWord) {
        e.Caret().SetPosition(e.EditorBuffer().LeftWord(e.eiIndex()));
        // A word move, like a one-character one, never stops between CR and LF.
        if (e.eiIndex() > 0 && e.CharAt(e.eiIndex() - 1) == chCR)
            e.Caret().SetPosition(e.eiIndex() - 1);
        e.SetCurrentLine(lines.GetLinePos(e.eiIndex()));
    } else {
        e.Caret().SetPosition(e.eiIndex() > 0 ? e.eiIndex() - 1 : 0);
        // Stepping before the line's start goes to the end of the previous line, which passes a CR
        // LF pair in one step. With lines starting at 0 and 12 and a first line of length 10, Left
        // from 12 lands on 10.
        if (e.eiIndex() < lines.At(e.CurrentLine())) {
            if (e.CurrentLine() == 0) {
                e.Caret().SetPosition(0);
            } else {
                e.SetCurrentLine(e.CurrentLine() - 1);
                e.Caret().SetPosition(lines.At(e.CurrentLine()) + std::uint32_t(lines.GetLineLength(e.CurrentLine())));
            }
        }
    }
    e.SelectKey(old, e.eiIndex(), IsShift);
    EndMove();
}

void TFormatEditor::MoveRight(bool IsShift, bool ByWord)
{
    TEditorProcessor& e = *FInfo;
    TEditorLines& lines = e.Lines();
    const std::uint32_t old = e.eiIndex();
    if (ByWord) {
        e.Caret().SetPosition(std::min(e.EditorBuffer().RightWord(e.eiIndex()), e.TextLength()));
        // Between CR and LF the caret goes on past the LF here, where MoveLeft goes back before
        // the CR, so a word move keeps its direction.
        if (e.eiIndex() > 0 && e.CharAt(e.eiIndex() - 1) == chCR)
            e.Caret().SetPosition(std::min(e.eiIndex() + 1, e.TextLength()));
        e.SetCurrentLine(lines.GetLinePos(e.eiIndex()));
    } else {
        // From a CR the step is 2. On a line at 0 of length 10, Right from 10 gives 12, which is
        // past the end, so the caret takes the start of the next line. On the last line it stays
        // at the end.
        e.Caret().SetPosition(e.eiIndex() + (e.CharAt(e.eiIndex()) == chCR ? 2 : 1));
        const int cur = e.CurrentLine();
        const std::uint32_t end = lines.At(cur) + std::uint32_t(lines.GetLineLength(cur));
        if (e.eiIndex() > end) {
            if (cur + 1 < lines.Count()) {
                e.SetCurrentLine(cur + 1);
                e.Caret().SetPosition(lines.At(cur + 1));
            } else {
                e.Caret().SetPosition(end);
            }
        }
        e.Caret().SetPosition(std::min(e.eiIndex(), e.TextLength()));
    }
    e.SelectKey(old, e.eiIndex(), IsShift);
    EndMove();
}

void TFormatEditor::MoveUp(bool IsShift) { MoveByLine(-1, IsShift); }

void TFormatEditor::MoveDown(bool IsShift) { MoveByLine(1, IsShift); }

void TFormatEditor::MoveByLine(int Step, bool IsShift)
{
    TEditorProcessor& e = *FInfo;
    TEditorLines& lines = e.Lines();
    // A read-only editor scrolls by a line instead of moving the caret.
    if (!FCanModify) {
        if (FMaxVScroll >= 2)
            ScrollToLine(lines.TopLine() + Step);
        return;
    }
    const int line = e.CurrentLine() + Step;
    if (line < 0 || line > lines.Count() - 1)
        return;
    const std::uint32_t old = e.eiIndex();
    // The horizontal place is measured before the line changes, and the nearest index on the new
    // line is taken. It is measured afresh at each step, so the column is not remembered across a
    // shorter line.
    const double x = GetCaretOffset(e.CurrentLine(), int(e.eiIndex())).x();
    e.SetCurrentLine(line);
    e.Caret().SetPosition(lines.At(e.CurrentLine()) + std::uint32_t(NearestIndexAtX(e.CurrentLine(), x)));
    e.SelectKey(old, e.eiIndex(), IsShift);
    EndMove();
}

void TFormatEditor::EndMove()
{
    UpdateCaret();
    // The character typed last need not stand before the caret any more.
    PreChar = 0;
    SyncTextService();
}

void TFormatEditor::MoveHome(bool IsShift, bool ToDocStart)
{
    TEditorProcessor& e = *FInfo;
    const std::uint32_t old = e.eiIndex();
    if (ToDocStart) {
        ScrollTo(0);
        e.SetCurrentLine(0);
        e.Caret().SetPosition(0);
        RefreshContent();
    } else {
        e.Caret().SetPosition(e.Lines().At(e.CurrentLine()));
    }
    e.SelectKey(old, e.eiIndex(), IsShift);
    EndMove();
}

void TFormatEditor::MoveEnd(bool IsShift, bool ToDocEnd)
{
    TEditorProcessor& e = *FInfo;
    TEditorLines& lines = e.Lines();
    const std::uint32_t old = e.eiIndex();
    if (ToDocEnd) {
        ScrollTo(FMaxVScroll);
        // The line number is held at 0 in case there are no lines.
        e.SetCurrentLine(std::max(lines.Count() - 1, 0));
        e.Caret().SetPosition(lines.At(e.CurrentLine()) + std::uint32_t(lines.GetLineLength(e.CurrentLine())));
        RefreshContent();
    } else {
        e.Caret().SetPosition(lines.At(e.CurrentLine()) + std::uint32_t(lines.GetLineLength(e.CurrentLine())));
    }
    e.Caret().SetPosition(std::min(e.eiIndex(), e.TextLength()));
    e.SelectKey(old, e.eiIndex(), IsShift);
    EndMove();
}

void TFormatEditor::MovePageUp(bool IsShift) { MovePage(-1, IsShift); }

void TFormatEditor::MovePageDown(bool IsShift) { MovePage(1, IsShift); }

// Scrolls by the height of the bound rectangle: from 300 with a height of 200, up asks for 100 and
// down for 500. The top line is read only after the scroll, and the caret goes to its first
// character, so the column is not kept.
void TFormatEditor::MovePage(int Direction, bool IsShift)
{
    TEditorProcessor& e = *FInfo;
    const std::uint32_t old = e.eiIndex();
    ScrollTo(ViewOrigin().y() + Direction * (e.eiBoundRect().Bottom - e.eiBoundRect().Top));
    e.SetCurrentLine(std::max(e.Lines().TopLine(), 0));
    e.Caret().SetPosition(e.Lines().At(e.CurrentLine()));
    e.SelectKey(old, e.eiIndex(), IsShift);
    RefreshContent();
    EndMove();
}

// Ctrl makes Left and Right move by word and Home and End go to the ends of the document; the
// other keys ignore it.
void TFormatEditor::NavigationKey(std::uint16_t VirtualKey, bool IsShift, bool IsCtrl)
{
    switch (VirtualKey) {
    case vkPrior: MovePageUp(IsShift); break;
    case vkNext: MovePageDown(IsShift); break;
    case vkEnd: MoveEnd(IsShift, IsCtrl); break;
    case vkHome: MoveHome(IsShift, IsCtrl); break;
    case vkLeft: MoveLeft(IsShift, IsCtrl); break;
    case vkRight: MoveRight(IsShift, IsCtrl); break;
    case vkUp: MoveUp(IsShift); break;
    case vkDown: MoveDown(IsShift); break;
    default: break;
    }
}

// --- Whole-selection commands ---

void TFormatEditor::SelectAll()
{
    TEditorProcessor& e = *FInfo;
    e.Selection().Select(0, e.TextLength());
    if (e.TextLength() > 0) {
        RefreshContent();
    }
}

// Cycles the selection through three forms, judged by its first two characters alone: "hello
// world" becomes "Hello World", then "HELLO WORLD", then "hello world" again. Any other beginning
// turns to lower case. Fewer than two characters are left alone.
void TFormatEditor::ChangeCase()
{
    TEditorProcessor& e = *FInfo;
    if (!e.eiSelecting())
        return;
    const std::uint32_t lo = e.SelectionLow(), hi = e.SelectionHigh();
    if (hi - lo < 2)
        return;
    const char16_t c0 = e.CharAt(lo), c1 = e.CharAt(lo + 1);
    enum { Title, Upper, Lower } mode = Lower;
    if (VietIsLower(c0) && VietIsLower(c1))
        mode = Title;
    else if (VietIsUpper(c0) && VietIsLower(c1))
        mode = Upper;
    // One character comes out for each one read, so the text has exactly the length of the range,
    // as a rewrite needs.
    QString text(qsizetype(hi - lo), Qt::Uninitialized);
    for (std::uint32_t i = lo; i < hi; ++i) {
        const char16_t c = e.CharAt(i);
        char16_t out = c;
        if (mode == Upper)
            out = VietUpperCase(c);
        else if (mode == Lower)
            out = VietLowerCase(c);
        else
            out = (i == lo || InWordStartSet(e.CharAt(i - 1))) ? VietUpperCase(c) : VietLowerCase(c);
        text[qsizetype(i - lo)] = QChar(out);
    }
    ReplaceRange(lo, hi, text, 0, TEditorEditPath::Rewrite);
}
