// The edit box's clipboard and its text service, through which the system's input methods (Qt's
// input-method events) and the on-screen keyboard edit the text.
#include "controls/DibEdit.h"

#include "platform/Rounding.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

// Clipboard --------------------------------------------------------------------------------------

void TCustomDibEdit::CopyToClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->setText(FSelecting ? GetSelection() : FText);
}

// Text service -----------------------------------------------------------------------------------

QPointF TCustomDibEdit::GetTargetClausePointF()
{
    const QString combined = FTextService->CombinedText();
    const int n = std::clamp(FTextService->TargetClausePosition().x(), 0, int(combined.size()));
    const float x = FDibCanvas->TextWidth(QStringView(combined).left(n));
    const double y = Height() / 2.0 + FDibCanvas->Font().pointSizeF() / 2.0 + 2.0;
    return LocalToAbsolute(QPointF(x, y));
}

QRectF TCustomDibEdit::GetSelectionRect()
{
    if (!FSelecting)
        return LocalRect();
    const int s0 = std::min(FSelected.x(), FSelected.y());
    const int e0 = std::max(FSelected.x(), FSelected.y());
    // Where the handles stand (or would stand, before they are made).
    const double left = CharOffset(s0) + FMargin;
    const double right = CharOffset(e0) + FMargin;
    return QRectF(QPointF(left, 0), QPointF(right, Height()));
}

QVariant TCustomDibEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return TextInputQuery(this, query);
}
