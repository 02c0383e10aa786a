#include "richtext/editor/FormatEditor.h"

#include <QInputMethodEvent>

QPointF TFormatEditor::GetTargetClausePointF() { return {}; }
void TFormatEditor::StartIMEInput() { }
void TFormatEditor::EndIMEInput() { }
void TFormatEditor::IMEStateUpdated() { }
QString TFormatEditor::GetSelection() { return {}; }
QRectF TFormatEditor::GetSelectionRect() { return {}; }
TSelectionBounds TFormatEditor::GetSelectionBounds() { return {}; }
QSizeF TFormatEditor::GetSelectionPointSize() { return {}; }
bool TFormatEditor::HasText() { return false; }
QVariant TFormatEditor::inputMethodQuery(Qt::InputMethodQuery query) const { return TAbstractFormatEditor::inputMethodQuery(query); }
void TFormatEditor::inputMethodEvent(QInputMethodEvent* event) { TAbstractFormatEditor::inputMethodEvent(event); }
void TFormatEditor::SyncTextService() { }
void TFormatEditor::PaintPreedit(QPainter& painter) { (void)painter; }
