// The edit box's clipboard and its text service, through which the system's input methods (Qt's
// input-method events) and the on-screen keyboard edit the text.
#include "controls/DibEdit.h"

#include "platform/Rounding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>

#include <algorithm>

// Clipboard --------------------------------------------------------------------------------------

void TCustomDibEdit::CopyToClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->setText(FSelecting ? GetSelection() : FText);
}

void TCustomDibEdit::CutToClipboard()
{
    if (!FSelecting)
        return;
    CopyToClipboard();
    // A read-only box copies but keeps its text.
    if (FReadOnly)
        return;
    const int n = int(FText.size());
    const int s0 = std::clamp(std::min(FSelected.x(), FSelected.y()), 0, n);
    const int e0 = std::clamp(std::max(FSelected.x(), FSelected.y()), 0, n);
    FText.remove(s0, e0 - s0);
    SetSelecting(false);
    // The service's copy and the scroll range follow, or the keyboard would type the cut text
    // back in and the text would pan over a width it no longer has.
    SyncServiceText();
    UpdateScrollRange();
    RefreshContent();
    FCharPos = s0;
    ScrollToCaret();
    DoChange();
}

void TCustomDibEdit::PasteFromClipboard()
{
    if (FReadOnly)
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText())
        return;
    QString s = data->text();
    s.replace(QChar('\r'), QChar(' '));
    s.remove(QChar('\n'));
    s.replace(QChar('\t'), QChar(' '));
    if (s.isEmpty())
        return;
    if (FSelecting)
        DeleteKey(false);
    s = SanitizeText(s);
    if (FMaxLength > 0)
        s.truncate(std::max(0, FMaxLength - int(FText.size())));
    if (s.isEmpty())
        return;
    const int at = std::clamp(FCharPos, 0, int(FText.size()));
    FText.insert(at, s);
    FCharPos = at + int(s.size());
    ApplyAutoSize();
    UpdateScrollRange();
    RefreshContent();
    SyncServiceText();
    ScrollToCaret();
    PlaceCaret();
    DoChange();
}

// Text service -----------------------------------------------------------------------------------

void TCustomDibEdit::SyncServiceText()
{
    if (FTextService->CombinedText() != FText)
        FTextService->SetText(FText);
}

void TCustomDibEdit::SyncServiceSelection()
{
    if (!FSelecting)
        return;
    FTextService->SetText(FText);
    FTextService->SetCaretPosition(QPoint(FSelected.x(), 0));
    FTextService->BeginSelection();
    FTextService->SetCaretPosition(QPoint(FSelected.y() - 1, 0));
    FTextService->EndSelection();
}

void TCustomDibEdit::StartIMEInput()
{
    SyncServiceText();
    FTextService->SetCaretPosition(QPoint(FCharPos, 0));
}

void TCustomDibEdit::EndIMEInput()
{
    const QString combined = FTextService->CombinedText();
    QString s;
    for (QChar c : combined)
        if (FFilterChar.isEmpty() || FFilterChar.contains(c))
            s += c;
    if (FMaxLength > 0)
        s.truncate(FMaxLength);
    // The caret goes past what the composition added.
    const int caret = FTextService->CaretPosition().x() + int(combined.size()) - int(FTextService->Text().size());
    FText = s;
    RefreshContent();
    FCharPos = 0;
    SetSelecting(false);
    FSelected = QPoint(0, 0);
    UpdateScrollRange();
    ScrollToCaret();
    FTextService->SetText(FText);
    FTextService->SetCaretPosition(QPoint(caret, 0));
}

void TCustomDibEdit::IMEStateUpdated()
{
    if (FReadOnly)
        return;
    SetSelecting(false);
    ShowCaret();
    FText = SanitizeText(ServiceTextInCharCase());
    SyncServiceText();
    RefreshContent();
    FSelected = QPoint(0, 0);
    UpdateScrollRange();
    FTextService->SetCaretPosition(FTextService->CaretPosition());
    FCharPos = std::clamp(FTextService->CaretPosition().x(), 0, int(FText.size()));
    ScrollToCaret();
    DoChange();
}

QPointF TCustomDibEdit::GetTargetClausePointF()
{
    const QString combined = FTextService->CombinedText();
    const int n = std::clamp(FTextService->TargetClausePosition().x(), 0, int(combined.size()));
    const float x = FDibCanvas->TextWidth(QStringView(combined).left(n));
    const double y = Height() / 2.0 + FDibCanvas->Font().pointSizeF() / 2.0 + 2.0;
    return LocalToAbsolute(QPointF(x, y));
}

QString TCustomDibEdit::GetSelection()
{
    if (!FSelecting)
        return {};
    const int n = int(FText.size());
    const int s0 = std::clamp(std::min(FSelected.x(), FSelected.y()), 0, n);
    const int e0 = std::clamp(std::max(FSelected.x(), FSelected.y()), 0, n);
    return FText.mid(s0, e0 - s0);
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
