// The multi-line box's clipboard and its text service, through which the system's input methods
// (Qt's input-method events) and the on-screen keyboard edit the text.
#include "controls/MultilineDibEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>

#include <algorithm>

// Clipboard --------------------------------------------------------------------------------------

void TMultilineDibEdit::CopyToClipboard()
{
    if (!FSelecting)
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(SelText());
}

void TMultilineDibEdit::CutToClipboard()
{
    if (!FSelecting)
        return;
    const int s0 = std::min(FSelected.x(), FSelected.y());
    CopyToClipboard();
    // A read-only box copies but keeps its text.
    if (FReadOnly)
        return;
    DeleteSelection();
    RefreshContent();
    FCharPos = s0;
    ScrollToCaret();
    DoChange();
}

QString TMultilineDibEdit::SanitizePaste(const QString& s) const
{
    QString r;
    r.reserve(s.size() + s.count(QChar('\r')));
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '\n')
            continue;
        if (u == '\r')
            r += FEnableEnterKey ? QStringLiteral("\r\n") : QStringLiteral(" ");
        else if (u < 32)
            r += QChar(' ');
        else
            r += c;
    }
    return r;
}

void TMultilineDibEdit::PasteFromClipboard()
{
    if (FReadOnly)
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText())
        return;
    const QString pasted = data->text();
    if (pasted.isEmpty())
        return;
    if (FSelecting)
        DeleteSelection();
    const QString s = SanitizePaste(pasted);
    int n = int(s.size());
    if (FMaxLength > 0 && FText.size() + n > FMaxLength)
        n = FMaxLength - int(FText.size());
    // Never half a line break.
    if (n > 0 && n < s.size() && s.at(n - 1) == QChar('\r'))
        --n;
    if (n > 0)
        InsertAtCaret(s.left(n));
    Rewrap();
    RefreshContent();
    ScrollToCaret();
    PlaceCaret();
    DoChange();
}

// Text service -----------------------------------------------------------------------------------

QString TMultilineDibEdit::ServiceFilter(const QString& s) const
{
    // Only the filter and the length limit: the service's copy holds the box's line breaks, and
    // every keystroke of the on-screen keyboard hands the whole text back.
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (FFilterChar.isEmpty() || FFilterChar.contains(c))
            r += c;
    if (FMaxLength > 0 && r.size() > FMaxLength) {
        int n = FMaxLength;
        if (r.at(n - 1) == QChar('\r') && r.at(n) == QChar('\n'))
            --n;
        r.truncate(n);
    }
    return r;
}

void TMultilineDibEdit::SyncServiceText()
{
    if (FTextService->CombinedText() != FText)
        FTextService->SetText(FText);
}

void TMultilineDibEdit::SyncServiceSelection()
{
    if (!FSelecting)
        return;
    FTextService->SetCaretPosition(QPoint(FSelected.x(), 0));
    FTextService->BeginSelection();
    FTextService->SetCaretPosition(QPoint(FSelected.y(), 0));
    FTextService->EndSelection();
}

void TMultilineDibEdit::StartIMEInput()
{
    SyncServiceText();
    FTextService->SetCaretPosition(QPoint(FCharPos, 0));
}

void TMultilineDibEdit::EndIMEInput()
{
    const QString combined = FTextService->CombinedText();
    // The caret goes past what the composition added.
    const int caret = FTextService->CaretPosition().x() + int(combined.size()) - int(FTextService->Text().size());
    FText = ServiceFilter(combined);
    FCharPos = std::clamp(caret, 0, int(FText.size()));
    FSelected.setX(0);
    SetSelecting(false);
    Rewrap();
    RefreshContent();
    ScrollToCaret();
    FTextService->SetText(FText);
    FTextService->SetCaretPosition(QPoint(FCharPos, 0));
}

void TMultilineDibEdit::IMEStateUpdated()
{
    if (FReadOnly)
        return;
    SetSelecting(false);
    ShowCaret();
    FText = ServiceFilter(ServiceTextInCharCase());
    SyncServiceText();
    FSelected.setX(0);
    Rewrap();
    RefreshContent();
    FTextService->SetCaretPosition(FTextService->CaretPosition());
    FCharPos = std::clamp(FTextService->CaretPosition().x(), 0, int(FText.size()));
    ScrollToCaret();
    DoChange();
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
