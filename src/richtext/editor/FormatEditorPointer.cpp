#include "richtext/editor/FormatEditor.h"

void TFormatEditor::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) { TAbstractFormatEditor::MouseDown(button, shift, x, y); }
void TFormatEditor::MouseMove(TShiftState shift, float x, float y) { TAbstractFormatEditor::MouseMove(shift, x, y); }
void TFormatEditor::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) { TAbstractFormatEditor::MouseUp(button, shift, x, y); }
int TFormatEditor::HitTest(int X, int Y, int& Index) { (void)X, (void)Y; Index = -1; return 0; }
void TFormatEditor::UpdateMouseCursor(int X, int Y) { (void)X, (void)Y; }
void TFormatEditor::SetHotspot(TLinkItem* Link) { (void)Link; }
void TFormatEditor::BeginSelecting() { }
void TFormatEditor::ExtendSelectionTo(int X, int Y) { (void)X, (void)Y; }
void TFormatEditor::LongPressed() { }
void TFormatEditor::HandleTap(int X, int Y) { (void)X, (void)Y; }
void TFormatEditor::StartTapTimer() { }
void TFormatEditor::TapTimerFired() { }
void TFormatEditor::DoubleClickAt(int X, int Y, TShiftState Shift) { (void)X, (void)Y, (void)Shift; }
void TFormatEditor::SelectWordAt(int X, int Y) { (void)X, (void)Y; }
bool TFormatEditor::SelectorStartMoving(TSelectionControl* Sender) { (void)Sender; return true; }
void TFormatEditor::StartSelectorMoved() { }
void TFormatEditor::EndSelectorMoved() { }
void TFormatEditor::SelectorReleased() { UpdateSelectors(); }
void TFormatEditor::UpdateSelectors() { }
