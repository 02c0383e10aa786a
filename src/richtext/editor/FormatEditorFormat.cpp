// Character and paragraph formatting of the editor: the selection's formats, the commands that
// find or make a format-table entry and write its index into the format bytes, and the character,
// paragraph and format-review dialogs with their result callbacks.
//
// A selection is read with its ends in order (the engine keeps them in the order they were made):
// "the selection start" is its first character and "the end" the position after its last.

#include "richtext/editor/FormatEditor.h"

#include "richtext/editor/FontDialog.h"
#include "richtext/editor/FormatReviewDlg.h"
#include "richtext/editor/ParaDialog.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/ParagraphItem.h"

#include <QPointer>

#include <algorithm>

namespace {

// Edge of the border commands, by command number.
TBorderEdge* CommandEdge(TBorder& Border, int Command)
{
    switch (Command) {
    case 1: return &Border.btLeft;
    case 2: return &Border.btRight;
    case 3: return &Border.btTop;
    case 4: return &Border.btBottom;
    // Commands 0 and 5 name no single edge; the null result lets ModifyBorder go on to its box
    // handling.
    default: return nullptr;
    }
}

void SetEdge(TBorderEdge& Edge, int Style, std::uint32_t Color)
{
    Edge.beStyle = std::uint8_t(Style);
    // Spacing is written on every call, even with style 0, so a cleared edge also ends up with 5.0
    // and loses any spacing it had.
    Edge.beSpace = 5.0;
    Edge.beColor = Color;
}

void ClearBorder(TBorder& Border)
{
    for (TBorderEdge* e : { &Border.btLeft, &Border.btTop, &Border.btRight, &Border.btBottom })
        SetEdge(*e, 0, 0);
}

// Each paragraph from the one starting at First to the one starting at Last, by its start.
template <typename Visit>
void ForEachPara(TEditorParagraphs& Paras, std::uint32_t First, std::uint32_t Last, Visit visit)
{
    // The end of one paragraph is the start of the next, and Last is included. With paragraphs at
    // 0, 12 and 30, First 0 and Last 12, it visits 0 and 12 and stops at 30. The check on next
    // prevents an endless loop when the end does not advance.
    for (std::uint32_t p = First; p <= Last;) {
        visit(p);
        const std::uint32_t next = Paras.EndOfParaIndex(p);
        if (next <= p)
            break;
        p = next;
    }
}

// Whether style code AStyle is set in F; codes beyond 6 are never set.
bool StyleIsSet(const TCharFormat& F, int AStyle)
{
    switch (AStyle) {
    case 0: return (F.ftAttr & caBold) != 0;
    case 1: return (F.ftAttr & caItalic) != 0;
    case 2: return F.ftUnderline == 1;
    case 3: return F.ftUnderline == 3;
    case 4: return F.ftStrikethrough != 0;
    case 5: return F.ftScript == 1;
    case 6: return F.ftScript == -1;
    default: return false;
    }
}

// Codes 2 and 3 share ftUnderline, and 5 and 6 share ftScript. Turning one on replaces its
// partner, and turning either off sets the field to 0 even if the partner was the one set.
void SetStyle(TCharFormat& F, int AStyle, bool OnOff)
{
    switch (AStyle) {
    case 0: F.ftAttr = std::uint8_t(OnOff ? F.ftAttr | caBold : F.ftAttr & ~caBold); break;
    case 1: F.ftAttr = std::uint8_t(OnOff ? F.ftAttr | caItalic : F.ftAttr & ~caItalic); break;
    case 2: F.ftUnderline = OnOff ? 1 : 0; break;
    case 3: F.ftUnderline = OnOff ? 3 : 0; break;
    case 4: F.ftStrikethrough = OnOff ? 1 : 0; break;
    case 5: F.ftScript = OnOff ? 1 : 0; break;
    case 6: F.ftScript = OnOff ? -1 : 0; break;
    default: break;
    }
}

} // namespace

// Reading formats ---------------------------------------------------------------------------------

bool TFormatEditor::HasSelection() const
{
    // A selection whose two ends coincide counts as none, so commands then act on the caret or the
    // typing format.
    return FInfo->eiSelecting() && FInfo->SelectionLow() != FInfo->SelectionHigh();
}

std::uint32_t TFormatEditor::SelectionLastIndex() const
{
    const std::uint32_t high = FInfo->SelectionHigh();
    // The high end lies one past the last character. The test for 0 keeps the unsigned subtraction
    // from wrapping round to 4294967295.
    return high > 0 ? high - 1 : 0;
}

// With paragraphs at 0 and 12, a selection from 3 to 12 ends on character 11 and gives 0. Without
// a selection the result is the caret's own index, not a paragraph start.
std::uint32_t TFormatEditor::ParaEndIndex() const
{
    // The last selected character rather than the position after it: a selection that ends at a
    // paragraph's first character does not reach into that paragraph.
    return HasSelection() ? FInfo->Paragraphs().StartParaIndex(SelectionLastIndex()) : FInfo->eiIndex();
}

bool TFormatEditor::IsCharFormatIndex(int Index) const
{
    // A format byte may belong to a break or an object mark instead of naming a table entry.
    // CharFormatAt does no range check of its own, so doubtful indexes are tested here first.
    return Index >= 0 && Index < FInfo->Fonts().Count();
}

const TCharFormat& TFormatEditor::CharFormatAt(int Index) const
{
    return FInfo->Fonts().GetFormatItem(Index)->Format();
}

TCharFormat TFormatEditor::GetSelFormat() const
{
    if (!HasSelection())
        return FDefFont;
    return CharFormatAt(FInfo->FormatAt(FInfo->SelectionLow()));
}

std::uint8_t TFormatEditor::GetSelFormatID() const
{
    return FInfo->FormatAt(HasSelection() ? FInfo->SelectionLow() + 1 : FInfo->eiIndex());
}

TCharFormat TFormatEditor::FormatOfID(int ID) const
{
    // A negative ID stands for the typing format FDefFont, which need not have a table entry.
    return ID < 0 ? FDefFont : CharFormatAt(ID);
}

// When several paragraphs are selected this is the last one's format, and ChangeParaFormat takes
// it as its starting point.
std::uint8_t TFormatEditor::GetParaFormatID() const
{
    return std::uint8_t(FInfo->Paragraphs().GetParaAttr(ParaEndIndex()));
}

TParaFormat TFormatEditor::GetParaFormatOfSel() const
{
    return FInfo->Paragraphs().GetFormatItem(GetParaFormatID())->Format();
}

// Character commands ------------------------------------------------------------------------------

void TFormatEditor::ApplyFont(std::uint8_t ID, const TCharFormat& TheFormat)
{
    // Only selected text is changed here; callers handle the caret case themselves by setting the
    // typing format.
    if (!HasSelection())
        return;
    BeforeChange();
    // Table indexes are stored in the text as single bytes, hence the narrowing.
    const std::uint8_t a = std::uint8_t(FInfo->Fonts().GetFormat(ID, TheFormat));
    const std::uint32_t from = FInfo->SelectionLow();
    const std::uint32_t to = FInfo->SelectionHigh();
    // Breaks and object marks keep their bytes; a mark on a reformatted character goes.
    FInfo->Fonts().SetFormatChars(from, SelectionLastIndex(), a);
    // The format is written up to and including the last selected character, while the layout gets
    // the position after it. Handlers are told only once the lines are rebuilt.
    RelayoutRange(from, to);
    DoChanged();
    DoFormatChanged();
    ReportFormatState();
}

void TFormatEditor::ApplyFontFast(int ID)
{
    // The ID comes from a picker or the format review, so it is checked against the table before
    // it is looked up.
    if (!HasSelection() || !IsCharFormatIndex(ID))
        return;
    ApplyFont(FInfo->FormatAt(FInfo->SelectionLow()), CharFormatAt(ID));
}

// Takes the format of the last selected character, lets change edit a copy, and gives the whole
// result to the entire selection. Setting a size on a bold word followed by a plain one therefore
// makes both plain at the new size. When change returns false the command ends before any text or
// notification.
template <typename Change>
void TFormatEditor::ChangeFontAtEnd(Change change)
{
    const int index = FInfo->FormatAt(SelectionLastIndex());
    if (!IsCharFormatIndex(index))
        return;
    TCharFormat f = CharFormatAt(index);
    if (change(f))
        ApplyFont(std::uint8_t(index), f);
}

void TFormatEditor::ApplyFontFace(const QString& AFontname)
{
    // With nothing selected the face goes into the typing format, and the report makes the toolbar
    // show it although no text changed.
    if (!HasSelection()) {
        TCharFormat f = FDefFont;
        f.SetFaceName(AFontname);
        SetDefFont(f);
        ReportFormatState();
        return;
    }
    ChangeFontAtEnd([&](TCharFormat& f) {
        // Face names are compared without regard to case, so "arial" over "Arial" is no change.
        if (f.FaceName().compare(AFontname, Qt::CaseInsensitive) == 0)
            return false;
        f.SetFaceName(AFontname);
        return true;
    });
}

void TFormatEditor::ApplyFontSize(int AHeight)
{
    if (!HasSelection()) {
        TCharFormat f = FDefFont;
        f.ftHeight = std::int16_t(AHeight);
        SetDefFont(f);
        ReportFormatState();
        return;
    }
    ChangeFontAtEnd([&](TCharFormat& f) {
        if (AHeight <= 0 || f.ftHeight == AHeight)
            return false;
        // ftHeight has 16 bits: 40000 is stored as 32767, where a plain cast would turn it into a
        // negative height.
        f.ftHeight = std::int16_t(std::min(AHeight, 32767));
        return true;
    });
}

void TFormatEditor::ApplyFontColor(std::uint32_t AColor)
{
    if (!HasSelection()) {
        TCharFormat f = FDefFont;
        f.ftColor = AColor;
        SetDefFont(f);
        ReportFormatState();
        return;
    }
    ChangeFontAtEnd([&](TCharFormat& f) {
        if (f.ftColor == AColor)
            return false;
        f.ftColor = AColor;
        return true;
    });
}

void TFormatEditor::FormatStyle(std::uint8_t AStyle, bool OnOff)
{
    if (AStyle > 6)
        return;
    // The base is the selection's first character, unlike face, size and colour, which start from
    // the last.
    TCharFormat f = GetSelFormat();
    SetStyle(f, AStyle, OnOff);
    if (HasSelection()) {
        ApplyFont(FInfo->FormatAt(FInfo->SelectionLow()), f);
    } else {
        SetDefFont(f);
        ReportFormatState();
    }
}

void TFormatEditor::ToggleStyle(int Style)
{
    if (Style < 0 || Style > 6)
        return;
    // The first selected character, or the typing format, decides for all. If the selection starts
    // bold and goes on plain, bold is switched off throughout.
    FormatStyle(std::uint8_t(Style), !StyleIsSet(GetSelFormat(), Style));
}

void TFormatEditor::SetSelFormat(const TCharFormat& Format)
{
    if (!HasSelection()) {
        SetDefFont(Format);
        ReportFormatState();
        return;
    }
    const int index = FInfo->FormatAt(FInfo->SelectionLow());
    // A selection that starts on a byte outside the table is left unchanged.
    if (IsCharFormatIndex(index))
        ApplyFont(std::uint8_t(index), Format);
}

void TFormatEditor::FormatFont()
{
    const int index = FInfo->FormatAt(HasSelection() ? FInfo->SelectionLow() : FInfo->eiIndex());
    QString sample = FInfo->GetSelText();
    // The dialog's sample is the selected text up to its first line break, so "ab" followed by a
    // break and "cd" shows "ab". With no break the cut equals the length and nothing is lost.
    const qsizetype cut = std::find_if(sample.cbegin(), sample.cend(), [](QChar c) {
        return IsLineBreakChar(c.unicode());
    }) - sample.cbegin();
    sample.truncate(cut);
    // Where only template formats may be used, no font dialog opens and the focus just returns to
    // the editor.
    if (FDocumentType == dtUseTemplate) {
        setFocus();
        return;
    }
    if (!IsCharFormatIndex(index))
        return;
    ShowFontDialog(CharFormatAt(index), sample, FontDialogHandler(), FInfo->eiUseDibFont());
}

void TFormatEditor::ModifyFontFormat(std::uint8_t Index)
{
    if (!IsCharFormatIndex(Index))
        return;
    // The dialog starts from the given entry, but its result goes through the same handler as
    // FormatFont and so lands on the selection or the typing format.
    ShowFontDialog(CharFormatAt(Index), QString(), FontDialogHandler(), FInfo->eiUseDibFont());
}

TNotifyEvent TFormatEditor::FontDialogHandler()
{
    // The dialog may outlive the editor that opened it.
    return [self = QPointer<TFormatEditor>(this)](QObject* Sender) {
        if (self)
            self->FontDialogDone(Sender);
    };
}

void TFormatEditor::FontDialogDone(QObject* Sender)
{
    const auto* dialog = dynamic_cast<TFontDialog*>(Sender);
    if (!dialog)
        return;
    // The selection is read again when the dialog reports, so the format goes to what is selected
    // then, not to what was selected on opening.
    if (HasSelection())
        ApplyFont(FInfo->FormatAt(FInfo->SelectionLow()), dialog->Format());
    else
        SetDefFont(dialog->Format());
}

// Paragraph commands ------------------------------------------------------------------------------

void TFormatEditor::SetAlignment(int Align)
{
    // Alignments run from 0, left, to 3, justified; anything else is ignored.
    if (Align < 0 || Align > 3)
        return;
    TEditorParagraphs& paras = FInfo->Paragraphs();
    const std::uint8_t align = std::uint8_t(Align);
    const bool selected = HasSelection();
    std::uint32_t first = FInfo->eiIndex();
    std::uint32_t last = FInfo->eiIndex();
    if (selected) {
        first = paras.StartParaIndex(FInfo->SelectionLow());
        last = paras.StartParaIndex(SelectionLastIndex());
        ForEachPara(paras, first, last, [&](std::uint32_t p) { paras.SetParaAlign(p, align); });
    } else {
        paras.SetParaAlign(FInfo->eiIndex(), align);
    }
    // Without a selection first and last are the caret's index, so both are widened here to the
    // bounds of its paragraph. Only the alignment of the lines is updated; the text is not laid
    // out again.
    FInfo->Lines().UpdateAlignmentInfo(paras.StartParaIndex(first), paras.EndOfParaIndex(last), align);
    RefreshContent();
    // The caret's line may have shifted sideways, so the caret has to follow it.
    if (!selected)
        UpdateCaret();
    DoChanged();
}

// Gives one table entry to each paragraph the selection touches, or to the caret's paragraph, then
// lays out and reports. ID is the index the new format is derived from.
void TFormatEditor::ApplyPara(std::uint8_t ID, const TParaFormat& Format, bool ApplyAlign)
{
    BeforeChange();
    TEditorParagraphs& paras = FInfo->Paragraphs();
    TEditorLines& lines = FInfo->Lines();
    const std::uint8_t p = std::uint8_t(paras.GetFormat(ID, Format));
    const auto apply = [&](std::uint32_t at) {
        paras.SetParaAttr(at, p);
        // Alignment is kept per paragraph, apart from the format entry. With ApplyAlign false each
        // paragraph keeps its own, whatever ptAlign says.
        if (ApplyAlign)
            paras.SetParaAlign(at, Format.ptAlign);
    };
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    if (HasSelection()) {
        const std::uint32_t first = paras.StartParaIndex(FInfo->SelectionLow());
        const std::uint32_t last = paras.StartParaIndex(SelectionLastIndex());
        ForEachPara(paras, first, last, apply);
        // Layout starts at the first line of the paragraph that holds the selection's start, since
        // an indent or border affects lines before the selected text too.
        from = lines.At(lines.StartOfParaFrom(lines.GetLinePos(FInfo->SelectionLow())));
        to = lines.GetNextPara(lines.GetLinePos(last));
    } else {
        apply(FInfo->eiIndex());
        // Keeps the line within the list; with no lines at all the upper bound becomes 0 rather
        // than -1.
        const int line = std::clamp(FInfo->CurrentLine(), 0, std::max(lines.Count() - 1, 0));
        from = lines.At(lines.StartOfParaFrom(line));
        to = lines.GetNextPara(line);
    }
    // The end is never allowed to fall before the start.
    RelayoutRange(from, std::max(from, to));
    // An indent or a bullet moves the text under the caret.
    if (!HasSelection())
        UpdateCaret();
    DoChanged();
    DoFormatChanged();
    ReportFormatState();
}

// Edits a copy of the last selected paragraph's format and applies the whole of it. Paragraphs
// that differed before come out alike in indent, tabs, border, shading and bullet, while each
// keeps its alignment.
template <typename Change>
void TFormatEditor::ChangeParaFormat(Change change)
{
    const std::uint8_t p0 = GetParaFormatID();
    TParaFormat f = FInfo->Paragraphs().GetFormatItem(p0)->Format();
    change(f);
    ApplyPara(p0, f, false);
}

void TFormatEditor::ApplyParaFast(int ID)
{
    if (ID < 0 || ID >= FInfo->Paragraphs().Count())
        return;
    ApplyPara(std::uint8_t(ID), FInfo->Paragraphs().GetFormatItem(ID)->Format(), false);
}

void TFormatEditor::ApplyBorder(const TBorder& Border)
{
    ChangeParaFormat([&](TParaFormat& f) { f.ptBorder = Border; });
}

void TFormatEditor::ApplyBorderFast(int Command, std::uint8_t State, std::uint32_t Color)
{
    // Command 0 clears all four edges and 1 to 4 write one edge with the given state. Other
    // numbers leave the border as it was, though the format is still applied.
    ChangeParaFormat([&](TParaFormat& f) {
        if (Command == 0)
            ClearBorder(f.ptBorder);
        else if (TBorderEdge* e = CommandEdge(f.ptBorder, Command))
            SetEdge(*e, State, Color);
    });
}

void TFormatEditor::ModifyBorder(int Command, int LineStyle, std::uint32_t Color)
{
    // Commands are 0 for none, 1 to 4 for left, right, top and bottom, and 5 for a box, as sent by
    // the form's BorderClicked.
    if (Command < 0 || Command > 5)
        return;
    ChangeParaFormat([&](TParaFormat& f) {
        TBorder& b = f.ptBorder;
        if (Command == 0) {
            ClearBorder(b);
        } else if (TBorderEdge* e = CommandEdge(b, Command)) {
            // A single edge takes the style as given, without the box offset, and 0 removes it.
            SetEdge(*e, LineStyle, Color);
        } else if (LineStyle >= 1 && LineStyle <= 8) {
            // Box edges carry the line style plus 16, so style 3 is stored as 19 on all four
            // sides.
            for (TBorderEdge* edge : { &b.btLeft, &b.btTop, &b.btRight, &b.btBottom })
                SetEdge(*edge, LineStyle + 16, Color);
        } else if (LineStyle == 9 || LineStyle == 10) {
            // The two shadowed boxes: light and dark sides swapped.
            const int upper = LineStyle == 9 ? 25 : 26;
            // Style 9 puts 25 on the left and top and 26 on the right and bottom; style 10 does
            // the reverse.
            const int lower = LineStyle == 9 ? 26 : 25;
            SetEdge(b.btLeft, upper, Color);
            SetEdge(b.btTop, upper, Color);
            SetEdge(b.btRight, lower, Color);
            SetEdge(b.btBottom, lower, Color);
        } else {
            // A box asked for with a style outside 1 to 10, such as 0, removes the border.
            ClearBorder(b);
        }
    });
}

void TFormatEditor::ApplyTab(const TTabArray& Tabs)
{
    ChangeParaFormat([&](TParaFormat& f) { f.ptTabs = Tabs; });
}

void TFormatEditor::ApplyIndent(const TIndent& Indent)
{
    ChangeParaFormat([&](TParaFormat& f) { f.ptIndent = Indent; });
}

void TFormatEditor::ApplyShading(std::uint32_t c)
{
    ChangeParaFormat([&](TParaFormat& f) { f.ptShading = c; });
}

void TFormatEditor::ApplyBulletFast(bool Present)
{
    // A new bullet copies the look and indent of the engine's last bullet; the presence flag is
    // then set on the copy alone.
    const TBullet& last = FInfo->LastBullet();
    ChangeParaFormat([&](TParaFormat& f) {
        f.ptBullet = last;
        f.ptBullet.blPresent = Present ? 1 : 0;
        // Taking a bullet away leaves the paragraph's indents as they are.
        if (!Present)
            return;
        if (last.blHanging) {
            // With blIndent 20 and a left indent of 0, the left becomes 20 and the first line -20,
            // so the bullet sits at 0 and the text at 20. A left indent of 36 is kept, and the
            // first line starts at 16.
            f.ptIndent.inLeft = std::max(f.ptIndent.inLeft, last.blIndent);
            f.ptIndent.inFirst = -last.blIndent;
        } else {
            // A bullet that does not hang only indents the first line; the left indent stays.
            f.ptIndent.inFirst = last.blIndent;
        }
    });
}

void TFormatEditor::FormatPara()
{
    // The dialog shows the selection's first paragraph, whereas the direct commands start from the
    // last one.
    const std::uint32_t at = HasSelection() ? FInfo->SelectionLow() : FInfo->eiIndex();
    const int p = FInfo->Paragraphs().GetParaAttr(at);
    const int align = FInfo->Paragraphs().GetParaAlign(at);
    HideCaret();
    ShowParaDialog(FInfo->Paragraphs().GetFormatItem(p)->Format(), align, ParaDialogHandler());
}

void TFormatEditor::ModifyParaFormat(std::uint8_t Index)
{
    if (Index >= FInfo->Paragraphs().Count())
        return;
    // The caret paragraph's alignment, so that an unchanged OK keeps the paragraphs' alignment.
    const std::uint32_t at = HasSelection() ? FInfo->SelectionLow() : FInfo->eiIndex();
    ShowParaDialog(FInfo->Paragraphs().GetFormatItem(Index)->Format(), FInfo->Paragraphs().GetParaAlign(at),
        ParaDialogHandler());
}

TNotifyEvent TFormatEditor::ParaDialogHandler()
{
    // As in FontDialogHandler, the QPointer turns null once the editor is destroyed, and a late
    // result is dropped.
    return [self = QPointer<TFormatEditor>(this)](QObject* Sender) {
        if (self)
            self->ParaDialogDone(Sender);
    };
}

void TFormatEditor::ParaDialogDone(QObject* Sender)
{
    const auto* dialog = dynamic_cast<TParaDialog*>(Sender);
    if (!dialog)
        return;
    const std::uint32_t at = HasSelection() ? FInfo->SelectionLow() : FInfo->eiIndex();
    const int p = FInfo->Paragraphs().GetParaAttr(at);
    TParaFormat f = dialog->ParaFormat();
    // ApplyPara reads the alignment from ptAlign when its last argument is true, so the dialog's
    // separate value has to be put there first.
    f.ptAlign = std::uint8_t(dialog->Alignment());
    ApplyPara(std::uint8_t(p), f, true);
    // SetAlignment also passes the new value on to the lines' alignment information.
    if (dialog->Alignment() != dialog->Prealignment())
        SetAlignment(dialog->Alignment());
    setFocus();
}

// The format review ------------------------------------------------------------------------------

void TFormatEditor::ModifyFormat()
{
    if (!FCanModify)
        return;
    ShowFormatReview(*FInfo, FOptions, [self = QPointer<TFormatEditor>(this)](QObject* Sender, int Task) {
        if (self)
            self->FormatReviewDone(Sender, Task);
    });
    // Sent after the review has been shown, whatever its outcome; FormatReviewDone sends its own
    // notifications.
    DoFormatChanged();
}

void TFormatEditor::FormatReviewDone(QObject* Sender, int Task)
{
    if (Task == TFEFormatDlg::TaskApply) {
        const auto* dialog = dynamic_cast<TFEFormatDlg*>(Sender);
        if (!dialog)
            return;
        // One number covers both tables: values from ParagraphBase up are paragraph formats with
        // the index in the low byte, and lower ones are character formats.
        const int sel = dialog->SelFormat();
        if (sel >= TFEFormatDlg::ParagraphBase)
            ApplyParaFast(sel & 0xFF);
        else
            ApplyFontFast(sel);
    } else if (Task == TFEFormatDlg::TaskChanged) {
        // Nothing is applied to the selection for this task; the host is notified and the view and
        // caret are redrawn.
        DoChanged();
        DoFormatChanged();
        Refresh();
        UpdateCaret();
    }
}

void TFormatEditor::ReportFormatState()
{
    // A toolbar shows the format a command just set, not the one before it; a typing format
    // that the next keystroke will take counts over the text's.
    TEditorState state;
    int format = 0;
    TEditorLines& lines = FInfo->Lines();
    // The line item is checked first, because the caret's line may have none; para is then null.
    TParagraphItem* para = lines.GetItems(FInfo->CurrentLine()) ? lines.GetLineInfoEx(FInfo->CurrentLine(), 0) : nullptr;
    if (!CaretState(para, state, format))
        return;
    // A negative FDefFontID marks a typing format held in FDefFont without a table index, so it is
    // shown in place of the format at the caret. A selection shows its own text's format.
    if (FDefFontID < 0 && !HasSelection())
        state.stateCharFormat = FDefFont;
    if (OnUpdateState)
        OnUpdateState(this, &state);
}
