#pragma once
// The "PREFERENCES" frame on the popup stack: the editor's commands with the key bound to each,
// a field that shows which command a pressed key runs, and buttons that bind that key to the
// selected command or bring back the default bindings.

#include <QWidget>

#include <cstdint>

class TDFLabel;
class TDexButton;
class TDibEdit;
class TEditorKeyboard;
class TOrvListControl;

class TCustomizeFrm : public QWidget {
public:
    explicit TCustomizeFrm(QWidget* AOwner = nullptr);
    // Takes the frame off the popup stack.
    ~TCustomizeFrm() override;

    // The editor's bindings, lent. Writing fills the list with one row per command, its number as
    // the row's data.
    TEditorKeyboard* Keyboard() const { return FKeys; }
    void SetKeyboard(TEditorKeyboard* Value);
    // The key value last pressed in the key field (key code, 0x2000 Shift, 0x4000 Ctrl); 0 for
    // none since the command was chosen.
    std::uint16_t PressedKey() const { return FPressedKey; }

    TOrvListControl* ListCommands() const { return FListCommands; }
    TDFLabel* lbCommand() const { return FLbCommand; }
    TDFLabel* lbCurrent() const { return FLbCurrent; }
    TDibEdit* edKey() const { return FEdKey; }
    TDFLabel* lbAssign() const { return FLbAssign; }
    TDexButton* cmdAssign() const { return FCmdAssign; }
    TDexButton* cmdDefault() const { return FCmdDefault; }
    TDexButton* cmdClose() const { return FCmdClose; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int SelectedCommand() const;
    void ShowCurrentKey();
    void ListCommandsChange();
    void KeyReleased(int key, Qt::KeyboardModifiers modifiers);
    void cmdAssignClick();
    void cmdDefaultClick();

    TOrvListControl* FListCommands { nullptr };
    TDFLabel* FLbCommand { nullptr };
    TDFLabel* FLbCurrent { nullptr };
    TDibEdit* FEdKey { nullptr };
    TDFLabel* FLbAssign { nullptr };
    TDexButton* FCmdAssign { nullptr };
    TDexButton* FCmdDefault { nullptr };
    TDexButton* FCmdClose { nullptr };
    TEditorKeyboard* FKeys { nullptr };
    std::uint16_t FPressedKey { 0 };
};

// Pushes a new frame onto the popup stack over AKeys, which must outlive it.
void ShowKeyCustomizer(TEditorKeyboard* AKeys);
