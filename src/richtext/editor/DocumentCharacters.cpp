/*
 * Turns property-style calls into requests to the control and its engine. The style getters each
 * pick a field out of Format(), and the matching setters hand a style code or value to the
 * control, which decides between selection and typing format. Text changes go through the
 * control's TypeText, ReplaceRange and delete calls, while marks, highlights and font table work
 * go straight to the engine. Nothing is cached, so each read shows the state at that moment.
 */
#include "richtext/editor/DocumentCharacters.h"

#include "platform/VirtualKeys.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/FontItem.h"

#include <algorithm>
#include <utility>

std::uint32_t TDocumentCharacters::Count() const
{
    return FEditor->Engine().TextLength();
}

// The table's count is narrowed to 16 bits, so it stays exact only up to 65535.
std::uint16_t TDocumentCharacters::FormatCount() const
{
    return std::uint16_t(FEditor->Engine().Fonts().Count());
}

// Style codes of the editor's FormatStyle.
namespace {
// These codes are separate from the stored field values the getters test: single underline is set
// with code 2 but reads back as ftUnderline 1, and superscript is set with code 5 but reads back
// as ftScript 1.
constexpr std::uint8_t kBold = 0;
constexpr std::uint8_t kItalic = 1;
constexpr std::uint8_t kUnderline = 2;
constexpr std::uint8_t kDoubleUnderline = 3;
constexpr std::uint8_t kSuperscript = 5;
constexpr std::uint8_t kSubscript = 6;
} // namespace

// Format() returns a whole format by value, and the getters for style, colour, name and size each
// fetch it anew. Code that needs several of them at once does better to call Format() once and
// read its fields.
bool TDocumentCharacters::Bold() const
{
    return (Format().ftAttr & caBold) != 0;
}

void TDocumentCharacters::SetBold(bool Value)
{
    FEditor->FormatStyle(kBold, Value);
}

bool TDocumentCharacters::Italic() const
{
    return (Format().ftAttr & caItalic) != 0;
}

void TDocumentCharacters::SetItalic(bool Value)
{
    FEditor->FormatStyle(kItalic, Value);
}

// Both underline kinds share one field, so Underline() and DoubleUnderline() are never true
// together: a double underline is stored as 3 and makes this one false.
bool TDocumentCharacters::Underline() const
{
    return Format().ftUnderline == 1;
}

void TDocumentCharacters::SetUnderline(bool Value)
{
    FEditor->FormatStyle(kUnderline, Value);
}

bool TDocumentCharacters::DoubleUnderline() const
{
    return Format().ftUnderline == 3;
}

void TDocumentCharacters::SetDoubleUnderline(bool Value)
{
    FEditor->FormatStyle(kDoubleUnderline, Value);
}

// The sign of ftScript separates raised from lowered text, so Superscript() and Subscript()
// exclude each other; any value but 1 and -1 makes both false.
bool TDocumentCharacters::Superscript() const
{
    return Format().ftScript == 1;
}

void TDocumentCharacters::SetSuperscript(bool Value)
{
    FEditor->FormatStyle(kSuperscript, Value);
}

bool TDocumentCharacters::Subscript() const
{
    return Format().ftScript == -1;
}

void TDocumentCharacters::SetSubscript(bool Value)
{
    FEditor->FormatStyle(kSubscript, Value);
}

std::uint32_t TDocumentCharacters::Color() const
{
    return Format().ftColor;
}

void TDocumentCharacters::SetColor(std::uint32_t Value)
{
    FEditor->ApplyFontColor(Value);
}

QString TDocumentCharacters::FontName() const
{
    return Format().FaceName();
}

void TDocumentCharacters::SetFontName(const QString& Value)
{
    FEditor->ApplyFontFace(Value);
}

int TDocumentCharacters::FontSize() const
{
    return Format().ftHeight;
}

void TDocumentCharacters::SetFontSize(int Value)
{
    FEditor->ApplyFontSize(Value);
}

std::uint8_t TDocumentCharacters::SelFormatID() const
{
    return FEditor->GetSelFormatID();
}

TCharFormat TDocumentCharacters::Format() const
{
    return FEditor->GetSelFormat();
}

void TDocumentCharacters::SetFormat(const TCharFormat& Value)
{
    FEditor->SetSelFormat(Value);
}

QString TDocumentCharacters::SelText() const
{
    return FEditor->Engine().GetSelText();
}

std::uint32_t TDocumentCharacters::SelStart() const
{
    // The lower end, so that SelStart + SelLength stays inside a selection made from right to
    // left as well.
    const TEditorProcessor& e = FEditor->Engine();
    return e.eiSelecting() ? e.SelectionLow() : e.eiIndex();
}

// A Value equal to Count() is accepted and puts the caret after the last character. A larger one
// is ignored rather than cut, leaving caret and selection as they were.
void TDocumentCharacters::SetSelStart(std::uint32_t Value)
{
    // The caret does not go beyond the text.
    if (Value > Count())
        return;
    // A selection left standing would still give its own start, not the one set.
    TEditorProcessor& e = FEditor->Engine();
    if (e.eiSelecting())
        e.SelectKey(e.eiIndex(), Value, false);
    FEditor->SetCaretIndex(int(Value));
}

// Taken from the ordered ends, so the unsigned difference cannot wrap: a selection made from 9
// back to 4 gives 5, with SelStart() at 4.
std::uint32_t TDocumentCharacters::SelLength() const
{
    const TEditorProcessor& e = FEditor->Engine();
    return e.eiSelecting() ? e.SelectionHigh() - e.SelectionLow() : 0;
}

// An existing selection is resized from its lower end, since SelStart() is read before the new one
// is set. The sum is made in 64 bits: from start 10, a Value of 0xFFFFFFFF would wrap to 9 in 32
// bits, but here it is cut to Count() and selects up to the end of the text.
void TDocumentCharacters::SetSelLength(std::uint32_t Value)
{
    const std::uint32_t start = SelStart();
    const std::uint32_t end = std::uint32_t(std::min<std::uint64_t>(std::uint64_t(start) + Value, Count()));
    FEditor->Engine().SetSelText(start, end);
}

QString TDocumentCharacters::HighlightText() const
{
    return FEditor->Engine().GetHighlightText();
}

QChar TDocumentCharacters::GetChar(std::uint32_t Index) const
{
    return Index < Count() ? QChar(FEditor->Engine().CharAt(Index)) : QChar(0);
}

// The index test has to stay first, as CharAt is only asked for a position inside the text. Breaks
// are refused on both sides because a paragraph break is a CR LF pair, and writing over or adding
// half of one would upset code that steps over two characters at a time.
void TDocumentCharacters::SetChar(std::uint32_t Index, QChar Value)
{
    if (Index >= Count() || IsLineBreakChar(Value.unicode()) || IsLineBreakChar(FEditor->Engine().CharAt(Index)))
        return;
    const QChar text[1] = { Value };
    // Written over in place: the format byte, the caret and the selection stay.
    FEditor->ReplaceRange(Index, Index + 1, QStringView(text, 1), -1, TEditorEditPath::Rewrite);
}

QString TDocumentCharacters::GetWordAt(std::uint32_t Position) const
{
    return FEditor->Engine().EditorBuffer().GetWordAt(Position);
}

// The item is used without a null check, which relies on the table handing out an item for every
// ID, format 0 when the ID is out of range.
TCharFormat TDocumentCharacters::GetFormatOf(int ID) const
{
    return GetFontItem(ID)->Format();
}

const TFontItem* TDocumentCharacters::GetFontItem(int ID) const
{
    return FEditor->Engine().Fonts().GetFormatItem(ID);
}

// Shares the lookup with the const overload. Without std::as_const the call would pick this same
// overload and recurse without end.
TFontItem* TDocumentCharacters::GetFontItem(int ID)
{
    return const_cast<TFontItem*>(std::as_const(*this).GetFontItem(ID));
}

std::uint32_t TDocumentCharacters::GetFontColor(int Index) const
{
    return FEditor->Engine().Fonts().GetFontColor(Index);
}

void TDocumentCharacters::SetFontColor(int Index, std::uint32_t Value)
{
    FEditor->Engine().Fonts().SetFontColor(Index, Value);
}

void TDocumentCharacters::SetHighlight(std::uint32_t AStart, std::uint32_t AEnd)
{
    FEditor->Engine().SetHighlight(std::int32_t(AStart), std::int32_t(AEnd), true);
}

void TDocumentCharacters::HighlightWordAt(std::uint32_t AIndex)
{
    FEditor->Engine().HighlightWordAt(AIndex);
}

void TDocumentCharacters::Mark(std::uint32_t AStart, std::uint32_t AEnd)
{
    FEditor->Engine().MarkRange(AStart, AEnd);
}

void TDocumentCharacters::UnMark(std::uint32_t AStart, std::uint32_t AEnd)
{
    FEditor->Engine().UnMarkRange(AStart, AEnd);
}

void TDocumentCharacters::MarkWordAt(std::uint32_t Position)
{
    FEditor->Engine().MarkWordAt(Position);
}

void TDocumentCharacters::UnMarkWordAt(std::uint32_t Position)
{
    FEditor->Engine().UnMarkWordAt(Position);
}

void TDocumentCharacters::ClearMarks()
{
    FEditor->Engine().ClearMarks();
}

// Test for -1 before passing the result on as a FormatID: narrowed to a byte, -1 becomes 255 and
// looks like an ordinary ID.
int TDocumentCharacters::AddFormat(const TCharFormat* AFormat)
{
    return AFormat ? FEditor->Engine().Fonts().AddFontFormat(*AFormat) : -1;
}

// The -1 stands for the typing format. It cannot clash with an ID given to InsertFormatText, since
// a byte widens to 0 ... 255.
void TDocumentCharacters::InsertText(const QString& st)
{
    if (!st.isEmpty())
        FEditor->TypeText(st, -1);
}

void TDocumentCharacters::InsertFormatText(const QString& st, std::uint8_t FormatID)
{
    if (!st.isEmpty())
        FEditor->TypeText(st, FormatID);
}

// The replaced range is empty, from Count() to Count(), so nothing is overwritten and the text is
// purely inserted.
void TDocumentCharacters::AppendFormatText(const QString& st, std::uint8_t FormatID)
{
    if (st.isEmpty())
        return;
    const std::uint32_t end = Count();
    FEditor->ReplaceRange(end, end, st, FormatID, TEditorEditPath::Code);
}

void TDocumentCharacters::AppendParagraphFormat(std::uint8_t Alignment, std::uint8_t FormatID)
{
    TEditorProcessor& e = FEditor->Engine();
    const std::uint32_t end = Count();
    // The break closes the last paragraph with the word given; the empty paragraph after it keeps
    // the word the text ended with.
    FEditor->ReplaceRangeWith(end, end, [&e, Alignment, FormatID](TEditorBuffer& Buffer, std::uint32_t Index) -> std::uint32_t {
        // The callback answers how many characters it put in: 0 when the insertion fails, before
        // any paragraph word is touched, otherwise 2 for CR and LF.
        if (!Buffer.InsertChar(u"\r\n", 0, Index))
            return 0;
        // Alignment fills the high byte and the format ID the low one: alignment 2 with format 5
        // gives 0x0205. The word is written at the CR's position, so the break has to be in the
        // buffer first.
        e.Paragraphs().SetParaWord(Index, std::uint16_t(Alignment << 8 | FormatID));
        return 2;
    }, TEditorEditPath::Code);
}

void TDocumentCharacters::InsertParagraph()
{
    FEditor->InsertParagraph();
}

void TDocumentCharacters::InsertParagraphFormat(std::uint8_t Alignment, std::uint8_t FormatID)
{
    FEditor->InsertParagraphFormat(Alignment, FormatID);
}

void TDocumentCharacters::InsertParagraphFormatEx(std::uint8_t Alignment, std::uint8_t FormatID)
{
    FEditor->InsertParagraphFormatEx(Alignment, FormatID);
}

// Goes through the control's key handling once per step, so the cost grows with Num.
void TDocumentCharacters::Repeat(std::uint16_t Num, std::uint16_t VirtualKey, bool Selected, bool Ctrl)
{
    for (std::uint16_t i = 0; i < Num; ++i)
        FEditor->NavigationKey(VirtualKey, Selected, Ctrl);
}

// ByWord travels as the Ctrl flag of the arrow key; the line and page moves below pass false for
// it.
void TDocumentCharacters::MoveLeft(std::uint16_t Num, bool Selected, bool ByWord)
{
    Repeat(Num, vkLeft, Selected, ByWord);
}

void TDocumentCharacters::MoveRight(std::uint16_t Num, bool Selected, bool ByWord)
{
    Repeat(Num, vkRight, Selected, ByWord);
}

void TDocumentCharacters::MoveUp(std::uint16_t Num, bool Selected)
{
    Repeat(Num, vkUp, Selected, false);
}

void TDocumentCharacters::MoveDown(std::uint16_t Num, bool Selected)
{
    Repeat(Num, vkDown, Selected, false);
}

void TDocumentCharacters::PageUp(std::uint16_t Num, bool Selected)
{
    Repeat(Num, vkPrior, Selected, false);
}

void TDocumentCharacters::PageDown(std::uint16_t Num, bool Selected)
{
    Repeat(Num, vkNext, Selected, false);
}

void TDocumentCharacters::HomeKey(bool Selected)
{
    Repeat(1, vkHome, Selected, false);
}

void TDocumentCharacters::EndKey(bool Selected)
{
    Repeat(1, vkEnd, Selected, false);
}

// Calls the control's MoveHome directly with its second argument true, whereas HomeKey sends a
// single Home key without Ctrl.
void TDocumentCharacters::StartOfDoc(bool Selected)
{
    FEditor->MoveHome(Selected, true);
}

void TDocumentCharacters::EndOfDoc(bool Selected)
{
    FEditor->MoveEnd(Selected, true);
}

void TDocumentCharacters::DeleteKey(bool ToClipboard)
{
    FEditor->DeleteKey(ToClipboard);
}

// ATo is exclusive, unlike the ends of Mark and SetHighlight: 4 and 6 remove the characters at 4
// and 5.
void TDocumentCharacters::Delete(std::uint32_t AFrom, std::uint32_t ATo)
{
    FEditor->DeleteRange(AFrom, ATo);
}

QString TDocumentCharacters::GetText(int AStart, int ALen) const
{
    return FEditor->GetText(AStart, ALen);
}

// Builds a standalone value and adds nothing to the font table; pass it to AddFormat to get an ID
// for it.
TCharFormat TDocumentCharacters::DefaultFormat()
{
    TCharFormat f;
    f.SetFaceName(u"Times New Roman");
    f.ftHeight = 11;
    f.ftShadColor = TFontItem::NoShadowColor;
    f.ftScale = 100;
    return f;
}

void TDocumentCharacters::ApplyFontFormat(std::uint8_t ID)
{
    FEditor->ApplyFontFast(ID);
}

void TDocumentCharacters::ModifyFormat(std::uint8_t ID)
{
    FEditor->ModifyFontFormat(ID);
}
