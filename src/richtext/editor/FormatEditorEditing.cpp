#include "richtext/editor/FormatEditor.h"

std::uint32_t TFormatEditor::ReplaceRange(std::uint32_t AFrom, std::uint32_t ATo, QStringView AText, int FormatID, TEditorEditPath Path) { (void)AFrom, (void)ATo, (void)AText, (void)FormatID, (void)Path; return 0; }
std::uint32_t TFormatEditor::ReplaceRangeWith(std::uint32_t AFrom, std::uint32_t ATo, const TDocumentInserter& Insert, TEditorEditPath Path) { (void)AFrom, (void)ATo, (void)Insert, (void)Path; return 0; }
void TFormatEditor::KeyDown(int& key, QChar& keyChar, TShiftState shift) { TAbstractFormatEditor::KeyDown(key, keyChar, shift); }
bool TFormatEditor::focusNextPrevChild(bool next) { return TAbstractFormatEditor::focusNextPrevChild(next); }
void TFormatEditor::VirtualKeyDown(std::uint16_t& Key, QChar& KeyChar, TShiftState Shift) { (void)Key, (void)KeyChar, (void)Shift; }
bool TFormatEditor::DialogKey(std::uint16_t& Key, TShiftState Shift) { (void)Key, (void)Shift; return false; }
void TFormatEditor::KeyPressed(QChar Ch, TShiftState Shift) { (void)Ch, (void)Shift; }
bool TFormatEditor::IsSpecialCharKey(std::uint16_t Key, bool IsShift, bool IsCtrl, bool IsAlt) const { (void)Key, (void)IsShift, (void)IsCtrl, (void)IsAlt; return false; }
char16_t TFormatEditor::ConvertSpecialChar(char16_t Ch, bool IsShift, bool IsCtrl, bool IsAlt) const { (void)IsShift, (void)IsCtrl, (void)IsAlt; return Ch; }
void TFormatEditor::InsertSpecialChar(std::uint16_t Key, bool IsShift, bool IsCtrl, bool IsAlt) { (void)Key, (void)IsShift, (void)IsCtrl, (void)IsAlt; }
void TFormatEditor::TypeChar(char16_t Ch) { (void)Ch; }
void TFormatEditor::TypeText(const QString& Str, int FormatID) { (void)Str, (void)FormatID; }
void TFormatEditor::InsertBreak(std::uint16_t Word) { (void)Word; }
void TFormatEditor::InsertParagraph() { }
void TFormatEditor::InsertParagraphFormat(std::uint8_t Alignment, std::uint8_t FormatID) { (void)Alignment, (void)FormatID; }
void TFormatEditor::InsertParagraphFormatEx(std::uint8_t Alignment, std::uint8_t FormatID) { (void)Alignment, (void)FormatID; }
void TFormatEditor::DeleteChars(std::uint32_t Index, std::uint32_t Count) { (void)Index, (void)Count; }
void TFormatEditor::DeleteRange(std::uint32_t AFrom, std::uint32_t ATo) { (void)AFrom, (void)ATo; }
void TFormatEditor::DeleteBlock() { }
void TFormatEditor::DeleteKey(bool ToClipboard) { (void)ToClipboard; }
void TFormatEditor::MoveLeft(bool IsShift, bool ByWord) { (void)IsShift, (void)ByWord; }
void TFormatEditor::MoveRight(bool IsShift, bool ByWord) { (void)IsShift, (void)ByWord; }
void TFormatEditor::MoveUp(bool IsShift) { (void)IsShift; }
void TFormatEditor::MoveDown(bool IsShift) { (void)IsShift; }
void TFormatEditor::MoveHome(bool IsShift, bool ToDocStart) { (void)IsShift, (void)ToDocStart; }
void TFormatEditor::MoveEnd(bool IsShift, bool ToDocEnd) { (void)IsShift, (void)ToDocEnd; }
void TFormatEditor::MovePageUp(bool IsShift) { (void)IsShift; }
void TFormatEditor::MovePageDown(bool IsShift) { (void)IsShift; }
void TFormatEditor::NavigationKey(std::uint16_t VirtualKey, bool IsShift, bool IsCtrl) { (void)VirtualKey, (void)IsShift, (void)IsCtrl; }
void TFormatEditor::RelayoutAfterEdit(int Line, int Delta) { (void)Line, (void)Delta; }
void TFormatEditor::RelayoutFromLine(int Line) { (void)Line; }
void TFormatEditor::RelayoutRange(std::uint32_t AFrom, std::uint32_t ATo) { (void)AFrom, (void)ATo; }
void TFormatEditor::SelectAll() { }
void TFormatEditor::ChangeCase() { }
std::uint8_t TFormatEditor::TypingFormat() { return 0; }
void TFormatEditor::FireBreakChar(char16_t Ch) { (void)Ch; }
