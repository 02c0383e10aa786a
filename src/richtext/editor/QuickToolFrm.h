#pragma once
// The editor's floating quick-tool palette: ten glyph buttons in a callout that points at the
// caret (ToolNormal, callout on the left) or at the selection (ToolSelected, callout above or
// below). A tap reports the button's task to the editor, which runs it.

#include <QWidget>

#include <array>
#include <functional>

class QObject;
class TAdvPanel;
class TCalloutPanel;

using TEditorQuickToolTaskEvent = std::function<void(QObject* Sender, int TaskID)>;

class TFEQuickToolFrm : public QWidget {
public:
    // Tasks as the editor runs them.
    static constexpr int TaskCharFormat = 2;
    static constexpr int TaskParaFormat = 3;
    static constexpr int TaskReviewFormats = 5;
    static constexpr int TaskCopy = 12;
    static constexpr int TaskPaste = 13;
    static constexpr int TaskDeleteBlock = 14;
    static constexpr int TaskSelectAll = 15;
    static constexpr int TaskAlignLeft = 24;
    static constexpr int TaskCentre = 25;
    static constexpr int TaskAlignRight = 26;
    static constexpr int TaskJustify = 27;
    static constexpr int TaskClearDocument = 144;
    static constexpr std::array<int, 10> NormalTasks { 13, 15, 2, 3, 5, 14, 24, 25, 26, 27 };
    static constexpr std::array<int, 10> SelectedTasks { 12, 13, 2, 3, 5, 14, 24, 25, 26, 27 };

    // Shows ToolNormal.
    explicit TFEQuickToolFrm(QWidget* AOwner = nullptr);

    void ShowNormal();
    void ShowSelected();
    // ToolSelected's callout at the top when the palette lies below the selection.
    void SetToolPosition(bool ABelow);
    bool IsSelectingMode() const;

    const TEditorQuickToolTaskEvent& OnTask() const { return FOnTask; }
    void SetOnTask(TEditorQuickToolTaskEvent Value) { FOnTask = std::move(Value); }

    TCalloutPanel* ToolNormal() const { return FToolNormal; }
    TCalloutPanel* ToolSelected() const { return FToolSelected; }
    // Rectangle1 ... Rectangle10 and AdvPanel1 ... AdvPanel10, in table order.
    TAdvPanel* NormalButton(int i) const { return FNormalButtons[std::size_t(i)]; }
    TAdvPanel* SelectedButton(int i) const { return FSelectedButtons[std::size_t(i)]; }
    QWidget* Layout1() const { return FLayout1; }

private:
    TCalloutPanel* MakePalette(const std::array<int, 10>& tasks, std::array<TAdvPanel*, 10>& buttons, QWidget** layout);
    void PlaceLayout();
    void ButtonClick(int Tag);

    TCalloutPanel* FToolNormal { nullptr };
    TCalloutPanel* FToolSelected { nullptr };
    QWidget* FLayout1 { nullptr };
    std::array<TAdvPanel*, 10> FNormalButtons {};
    std::array<TAdvPanel*, 10> FSelectedButtons {};
    TEditorQuickToolTaskEvent FOnTask;
};
