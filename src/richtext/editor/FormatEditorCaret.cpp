#include "richtext/editor/FormatEditor.h"

void TFormatEditor::UpdateCaret() { }
void TFormatEditor::SetCaretIndex(int Index) { (void)Index; }
void TFormatEditor::ShowCaret() { }
void TFormatEditor::HideCaret() { }
QPointF TFormatEditor::GetCaretOffset(int Line, int Index) { (void)Line, (void)Index; return {}; }
int TFormatEditor::LineAtPos(int X, int Y) { (void)X, (void)Y; return -1; }
void TFormatEditor::UpdateScrollbars() { }
void TFormatEditor::ScrollToLine(int Line) { (void)Line; }
void TFormatEditor::ScrollInView(int AStart, int AEnd) { (void)AStart, (void)AEnd; }
void TFormatEditor::SetTopIndex(int Value) { (void)Value; }
void TFormatEditor::UpdateState(TEditorState& State) { (void)State; }
void TFormatEditor::UpdateState(TParagraphItem* Para) { (void)Para; }
void TFormatEditor::SetCaretHeight(int H) { (void)H; }
void TFormatEditor::SetCaretPos(const QPointF& P) { (void)P; }
void TFormatEditor::PlaceCaret(int Line, int X, int Y) { (void)Line, (void)X, (void)Y; }
int TFormatEditor::IndexAtX(int Line, int X) { (void)Line, (void)X; return 0; }
int TFormatEditor::IndexAtPoint(int X, int Y) { (void)X, (void)Y; return 0; }
int TFormatEditor::IndexAtPointEx(int X, int Y, int& Line) { (void)X, (void)Y; Line = -1; return -1; }
QPointF TFormatEditor::PointOfIndex(int Index) { (void)Index; return {}; }
QPointF TFormatEditor::PointOfIndexBottom(int Index) { (void)Index; return {}; }
int TFormatEditor::GetMaxScroll() { return 0; }
void TFormatEditor::ScrollTo(int Y) { (void)Y; }
void TFormatEditor::ScrollBarChanged(int Value) { ScrollTo(Value); }
void TFormatEditor::KeyboardMessageReceived(const TOrvKeyboardMessage& Message) { (void)Message; }
void TFormatEditor::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) { TAbstractFormatEditor::MouseWheel(shift, wheelDelta, handled); }
void TFormatEditor::DoEnter() { TAbstractFormatEditor::DoEnter(); }
void TFormatEditor::DoExit() { TAbstractFormatEditor::DoExit(); }
