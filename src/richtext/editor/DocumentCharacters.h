#pragma once
// The character-level view of one editor control that program code reads, selects, marks and
// types through: each member forwards to the control, its engine or its tables, and the object
// keeps no state of its own besides the control.

#include "richtext/engine/CharFormat.h"

#include <QString>

#include <cstdint>

class TFontItem;
class TFormatEditor;

class TDocumentCharacters {
public:
    explicit TDocumentCharacters(TFormatEditor* AParent) : FEditor(AParent) { }

    // The text length.
    std::uint32_t Count() const;
    std::uint16_t FormatCount() const;

    // The format of the selection (of its first character) or, without one, the typing format;
    // each setter formats the selection or changes the typing format.
    bool Bold() const;
    void SetBold(bool Value);
    bool Italic() const;
    void SetItalic(bool Value);
    bool Underline() const;
    void SetUnderline(bool Value);
    bool DoubleUnderline() const;
    void SetDoubleUnderline(bool Value);
    bool Superscript() const;
    void SetSuperscript(bool Value);
    bool Subscript() const;
    void SetSubscript(bool Value);
    std::uint32_t Color() const;
    void SetColor(std::uint32_t Value);
    QString FontName() const;
    void SetFontName(const QString& Value);
    int FontSize() const;
    void SetFontSize(int Value);
    std::uint8_t SelFormatID() const;
    TCharFormat Format() const;
    void SetFormat(const TCharFormat& Value);

    // The selected characters (objects as blanks), empty without a selection.
    QString SelText() const;
    // The selection's lower end, or the caret without a selection; setting it moves the caret.
    std::uint32_t SelStart() const;
    void SetSelStart(std::uint32_t Value);
    // 0 without a selection, whichever way it was made; setting it selects from SelStart.
    std::uint32_t SelLength() const;
    void SetSelLength(std::uint32_t Value);
    QString HighlightText() const;

    // U+0000 at or beyond the text length.
    QChar GetChar(std::uint32_t Index) const;
    QChar Characters(std::uint32_t Index) const { return GetChar(Index); }
    // Replaces one character in place, keeping its format byte and firing no OnChanged; nothing
    // beyond the text, and nothing when either character is a paragraph break, object or end.
    void SetChar(std::uint32_t Index, QChar Value);
    QString GetWordAt(std::uint32_t Position) const;
    QString Words(std::uint32_t Position) const { return GetWordAt(Position); }
    // Format 0 for an index out of range.
    TCharFormat GetFormatOf(int ID) const;
    TCharFormat Formats(int ID) const { return GetFormatOf(ID); }
    const TFontItem* GetFontItem(int ID) const;
    TFontItem* GetFontItem(int ID);
    const TFontItem* FontItem(int ID) const { return GetFontItem(ID); }
    TFontItem* FontItem(int ID) { return GetFontItem(ID); }
    std::uint32_t GetFontColor(int Index) const;
    void SetFontColor(int Index, std::uint32_t Value);
    std::uint32_t FontColors(int Index) const { return GetFontColor(Index); }

    // Highlight and marks; both ends included.
    void SetHighlight(std::uint32_t AStart, std::uint32_t AEnd);
    void HighlightWordAt(std::uint32_t AIndex);
    void Mark(std::uint32_t AStart, std::uint32_t AEnd);
    void UnMark(std::uint32_t AStart, std::uint32_t AEnd);
    void MarkWordAt(std::uint32_t Position);
    void UnMarkWordAt(std::uint32_t Position);
    void ClearMarks();

    // An equal or compatible format, added when missing; -1 for none given.
    int AddFormat(const TCharFormat* AFormat);

    // Typed at the caret with the typing format, or with format FormatID; an empty string does
    // nothing.
    void InsertText(const QString& st);
    void InsertFormatText(const QString& st, std::uint8_t FormatID);
    // Building: appended at the end of the text, the caret index grown by the appended length,
    // nothing laid out; the caller lays the document out once (Refresh) when it is built.
    void AppendFormatText(const QString& st, std::uint8_t FormatID);
    void AppendParagraphFormat(std::uint8_t Alignment, std::uint8_t FormatID);
    // Kept for callers that hand a picture block; it appends nothing.
    void AppendImageFromBuffer(const void* p) { (void)p; }
    void InsertParagraph();
    void InsertParagraphFormat(std::uint8_t Alignment, std::uint8_t FormatID);
    void InsertParagraphFormatEx(std::uint8_t Alignment, std::uint8_t FormatID);

    // Each repeats its key Num times (0 moves nothing); Selected extends the selection.
    void MoveLeft(std::uint16_t Num, bool Selected, bool ByWord);
    void MoveRight(std::uint16_t Num, bool Selected, bool ByWord);
    void MoveUp(std::uint16_t Num, bool Selected);
    void MoveDown(std::uint16_t Num, bool Selected);
    void PageUp(std::uint16_t Num, bool Selected);
    void PageDown(std::uint16_t Num, bool Selected);
    void HomeKey(bool Selected);
    void EndKey(bool Selected);
    void StartOfDoc(bool Selected);
    void EndOfDoc(bool Selected);

    void DeleteKey(bool ToClipboard);
    void Delete(std::uint32_t AFrom, std::uint32_t ATo);
    // ALen characters from AStart, cut at the end of the text; empty for ALen of 0 or less.
    QString GetText(int AStart, int ALen) const;

    // "Times New Roman" 11, black, scale 100, the shadow colour $C0C0C0, every other field 0.
    static TCharFormat DefaultFormat();
    void ApplyFontFormat(std::uint8_t ID);
    // Opens the character dialog on format ID; its result formats the selection or the typing
    // format.
    void ModifyFormat(std::uint8_t ID);

private:
    // Num times the navigation key VirtualKey.
    void Repeat(std::uint16_t Num, std::uint16_t VirtualKey, bool Selected, bool Ctrl);

    TFormatEditor* FEditor { nullptr };
};
