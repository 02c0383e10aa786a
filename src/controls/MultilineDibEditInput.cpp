// The multi-line box's clipboard and its text service, through which the system's input methods
// (Qt's input-method events) and the on-screen keyboard edit the text.
#include "controls/MultilineDibEdit.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

// Clipboard --------------------------------------------------------------------------------------

void TMultilineDibEdit::CopyToClipboard()
{
    if (!FSelecting)
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(SelText());
}

QPointF TMultilineDibEdit::GetTargetClausePointF() { return LocalToAbsolute(QPointF(2, 2)); }

QRectF TMultilineDibEdit::GetSelectionRect()
{
    if (!FSelecting || !FStartSelector || !FEndSelector)
        return LocalRect();
    const QPointF o = OverlayOffset();
    const QPointF a = FStartSelector->Position() - o;
    const QPointF b = FEndSelector->Position() - o;
    return QRectF(QPointF(a.x(), std::max(0.0, a.y())),
        QPointF(b.x() + FEndSelector->Width(), b.y() + FEndSelector->Height()));
}

QVariant TMultilineDibEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return TextInputQuery(this, query, FCaret.get());
}
