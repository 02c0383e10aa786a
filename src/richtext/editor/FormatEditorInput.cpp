// Text input from the system's input methods and the on-screen keyboard. Both reach the document
// through ReplaceRange: a commit as typed text, a change of the text service's copy as the range
// that differs.
#include "richtext/editor/FormatEditor.h"

#include "controls/DibEditShared.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorProcessor.h"

#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The service sees at most this much of a long paragraph on each side of the caret.
constexpr std::uint32_t kServiceReach = 1000;

} // namespace

void TFormatEditor::SyncTextService()
{
    if (!FTextService || !FInfo)
        return;
    const TEditorProcessor& e = *FInfo;
    const std::uint32_t caret = std::min(e.eiIndex(), e.TextLength());
    // The paragraph around the caret, as the service's one line.
    std::uint32_t from = caret;
    const std::uint32_t low = caret > kServiceReach ? caret - kServiceReach : 0;
    while (from > low && e.CharAt(from - 1) != chLF)
        --from;
    std::uint32_t to = caret;
    const std::uint32_t high = std::min(e.TextLength(), caret + kServiceReach);
    while (to < high && e.CharAt(to) != chCR)
        ++to;
    FServiceStart = from;
    // A span read: the whole text made contiguous would move the gap across the document.
    FServiceText = e.EditorBuffer().TextSpan(from, to - from).toString();
    FTextService->SetText(FServiceText);
    FTextService->SetCaretPosition(QPoint(int(caret - from), 0));
}

void TFormatEditor::IMEStateUpdated()
{
    // The on-screen keyboard changed the service's copy: the range that differs is the edit.
    const QString after = FTextService->Text();
    const int caretCol = FTextService->CaretPosition().x();
    if (after == FServiceText) {
        const std::uint32_t at = FServiceStart + std::uint32_t(std::clamp(caretCol, 0, int(after.size())));
        if (at != FInfo->eiIndex() && !FInfo->eiSelecting())
            SetCaretIndex(int(at));
        return;
    }
    const TEditDiff d = EditDiff(FServiceText, after, caretCol);
    const std::uint32_t from = FServiceStart + std::uint32_t(d.Start);
    ReplaceRange(from, from + std::uint32_t(d.Removed), d.Inserted, -1, TEditorEditPath::Service);
    if (!d.Inserted.isEmpty())
        PreChar = d.Inserted.back().unicode();
    // A refused edit leaves the document as it was: the copy follows it back.
    SyncTextService();
}

void TFormatEditor::StartIMEInput() { }

void TFormatEditor::EndIMEInput()
{
    FPreedit.clear();
    update();
}

QPointF TFormatEditor::GetTargetClausePointF() { return mapTo(window(), FCaret->Pos().toPoint()); }

QString TFormatEditor::GetSelection()
{
    if (!FInfo->eiSelecting())
        return {};
    return FInfo->EditorBuffer().Text().mid(FInfo->SelectionLow(), FInfo->SelectionHigh() - FInfo->SelectionLow()).toString();
}

QRectF TFormatEditor::GetSelectionRect()
{
    if (!FInfo->eiSelecting())
        return FCaret->Rect();
    const QPointF a = PointOfIndex(int(FInfo->SelectionLow()));
    const QPointF b = PointOfIndexBottom(int(FInfo->SelectionHigh()));
    return QRectF(a, b).normalized();
}

TSelectionBounds TFormatEditor::GetSelectionBounds()
{
    // Columns of the service's line; a selection reaching beyond the paragraph is cut to it.
    const int n = int(FServiceText.size());
    auto col = [&](std::uint32_t i) {
        return QPoint(std::clamp(int(std::int64_t(i) - std::int64_t(FServiceStart)), 0, n), 0);
    };
    if (!FInfo->eiSelecting())
        return { col(FInfo->eiIndex()), col(FInfo->eiIndex()) };
    return { col(FInfo->SelectionLow()), col(FInfo->SelectionHigh()) };
}

QSizeF TFormatEditor::GetSelectionPointSize() { return FCaret->Size(); }

bool TFormatEditor::HasText() { return FInfo->TextLength() > 0; }

QVariant TFormatEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImHints)
        return int(Qt::ImhMultiLine);
    const QVariant v = TextInputQuery(this, query, FCaret.get());
    return v.isValid() ? v : TAbstractFormatEditor::inputMethodQuery(query);
}

void TFormatEditor::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        TEditorProcessor& e = *FInfo;
        std::uint32_t from = e.eiIndex(), to = e.eiIndex();
        if (HasSelection()) {
            from = e.SelectionLow();
            to = e.SelectionHigh();
        } else if (event->replacementLength() > 0) {
            const std::int64_t start = std::int64_t(e.eiIndex()) + event->replacementStart();
            from = std::uint32_t(std::clamp<std::int64_t>(start, 0, e.TextLength()));
            to = std::uint32_t(std::clamp<std::int64_t>(start + event->replacementLength(), from, e.TextLength()));
        }
        if (!commit.isEmpty())
            FDefFontID = TypingFormatAt(from);
        ReplaceRange(from, to, commit, commit.isEmpty() ? 0 : FDefFontID, TEditorEditPath::InputMethod);
        if (!commit.isEmpty()) {
            PreChar = commit.back().unicode();
            if (commit.back() == u' ' || commit.back() == u'\t')
                FireBreakChar(commit.back().unicode());
        }
    }
    FPreedit = event->preeditString();
    update();
    event->accept();
}

void TFormatEditor::PaintPreedit(QPainter& painter)
{
    if (FPreedit.isEmpty())
        return;
    const int id = std::clamp(FDefFontID, 0, std::max(FInfo->Fonts().Count() - 1, 0));
    TFontItem* item = FInfo->Fonts().GetFormatItem(id);
    QFont font = item ? item->LayoutFont() : this->font();
    // The layout font's size is in device pixels.
    if (item)
        font.setPixelSize(std::max(RoundHalfEven(font.pointSizeF() / FInfo->eiScale()), 1));
    font.setUnderline(true);
    const QFontMetricsF m(font);
    const QPointF at = FCaret->Pos();
    const double h = std::max(FCaret->Size().height(), m.height());
    const QRectF box(at, QSizeF(m.horizontalAdvance(FPreedit) + 2, h));
    // A pale box with a frame tells the composition from the text it covers for the moment.
    painter.save();
    painter.fillRect(box, QColor(255, 248, 200));
    painter.setPen(QColor(150, 130, 60));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(QPointF(at.x() + 1, at.y() + h - m.descent()), FPreedit);
    painter.restore();
}
