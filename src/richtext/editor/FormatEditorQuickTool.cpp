// The quick-tool palette of the editor: made once inside a popup of the control, shown above or
// below the selection (or centred on the control without one), and the tasks its buttons run.

#include "richtext/editor/FormatEditor.h"

#include "controls/SelectionControl.h"
#include "platform/ui/Popup.h"
#include "richtext/editor/QuickToolFrm.h"

#include <algorithm>

void TFormatEditor::CreateQuickTool()
{
    FToolPopup = new TPopup(this);
    FToolPopup->setObjectName(QStringLiteral("ToolPopup"));
    FToolPopup->SetPlacement(TPopup::TPlacement::Absolute);
    FTool = new TFEQuickToolFrm(FToolPopup);
    FTool->SetOnTask([this](QObject*, int TaskID) { QuickToolCommand(TaskID); });
}

void TFormatEditor::ShowQuickTool()
{
    if (!FToolPopup || FToolPopup->IsOpen())
        return;
    QPoint at;
    if (HasSelection() && FStartSelector && FEndSelector) {
        FTool->ShowSelected();
        const QPointF start = FStartSelector->Position();
        const QPointF end = FEndSelector->Position();
        const int h = FTool->height();
        float y = float(start.y()) - float(h) + 20;
        // No room above the selection: below it, at the end handle.
        const bool below = float(h) > start.y();
        if (below)
            y = std::clamp(float(end.y()), 0.0f, float(height()));
        FTool->SetToolPosition(below);
        const float x = float(start.x() + end.x()) / 2 - float(FTool->width()) / 2;
        at = mapToGlobal(QPointF(x, y)).toPoint();
    } else {
        FTool->ShowNormal();
        at = mapToGlobal(QPoint((width() - FTool->width()) / 2, (height() - FTool->height()) / 2));
    }
    FTool->move(0, 0);
    FToolPopup->resize(FTool->size());
    FToolPopup->SetAbsolutePosition(at);
    FToolPopup->Popup();
}

void TFormatEditor::QuickToolCommand(int Task)
{
    switch (Task) {
    case TFEQuickToolFrm::TaskCharFormat: FormatFont(); break;
    case TFEQuickToolFrm::TaskParaFormat: FormatPara(); break;
    case TFEQuickToolFrm::TaskReviewFormats: ModifyFormat(); break;
    case TFEQuickToolFrm::TaskCopy: EditCopy(); break;
    case TFEQuickToolFrm::TaskPaste: EditPaste(); break;
    // The key bindings refuse deleting in a document that may not be changed; so does the palette.
    case TFEQuickToolFrm::TaskDeleteBlock:
        if (FCanModify)
            DeleteBlock();
        break;
    case TFEQuickToolFrm::TaskSelectAll: SelectAll(); break;
    case TFEQuickToolFrm::TaskAlignLeft: SetAlignment(0); break;
    case TFEQuickToolFrm::TaskCentre: SetAlignment(1); break;
    case TFEQuickToolFrm::TaskAlignRight: SetAlignment(2); break;
    case TFEQuickToolFrm::TaskJustify: SetAlignment(3); break;
    case TFEQuickToolFrm::TaskClearDocument:
        if (FCanModify)
            Clear();
        break;
    default: break;
    }
    if (FToolPopup)
        FToolPopup->ClosePopup();
}
