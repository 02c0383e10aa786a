/*
 * Rebinds editor commands to keys. Choosing a command shows its present shortcut, a key released
 * in the read-only field becomes FPressedKey, and Assign writes that into the binding table.
 * Changes go straight into the caller's TEditorKeyboard: closing the window undoes nothing, and
 * the object must live as long as the window uses it. Without a keyboard or a selected row, the
 * key field and Assign are disabled.
 */
#include "richtext/editor/CustomizeFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DFLabel.h"
#include "controls/DexButton.h"
#include "controls/DialogLook.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/PopupManager.h"
#include "platform/VirtualKeys.h"
#include "platform/ui/ShortcutText.h"
#include "richtext/engine/EditorKeyboard.h"

#include <QKeyEvent>

namespace {

constexpr float kWidth = 560;
constexpr float kHeight = 420;
constexpr float kRight = 290;
constexpr float kRightWidth = 258;

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

// The first binding that runs the command, -1 when none does.
int BindingOf(const TEditorKeyboard& keys, int command)
{
    for (int i = 0; i < EditorKeyCount; ++i)
        if (keys.Keys[std::size_t(i)].keyRoutine == command)
            return i;
    return -1;
}

} // namespace

TCustomizeFrm::TCustomizeFrm(QWidget* AOwner)
    : QWidget(AOwner)
{
    setObjectName(QStringLiteral("CustomizeFrm"));
    resize(int(kWidth), int(kHeight));
    TAdvPanel* strip = dialoglook::MakeFrame(this, QStringLiteral("~BPREFERENCES~B"), kWidth, kHeight);

    dialoglook::MakeCaption(this, QStringLiteral("Commands:"), QRectF(12, 44, 200, 26));
    TAdvPanel* frame = dialoglook::MakePanel(this, dialoglook::FieldFill, QRectF(12, 70, 260, 280), AllSides);
    FListCommands = new TOrvListControl(frame);
    dialoglook::StyleList(*FListCommands);
    FListCommands->SetMinimumHeight(24);
    FListCommands->SetBounds(1, 1, 258, 278);
    FListCommands->SetOnChanged([this](QObject*) { ListCommandsChange(); });

    const auto caption = [this](const char* text, float y) {
        dialoglook::MakeCaption(this, QString::fromLatin1(text), QRectF(kRight, y, kRightWidth, 24));
    };
    caption("Command:", 70);
    FLbCommand = dialoglook::MakeValueLabel(this, QRectF(kRight, 94, kRightWidth, 26));
    caption("Current assigned:", 126);
    FLbCurrent = dialoglook::MakeValueLabel(this, QRectF(kRight, 150, kRightWidth, 26));
    caption("Press a new key:", 182);
    FEdKey = new TDibEdit(this);
    dialoglook::StyleField(*FEdKey);
    FEdKey->SetBounds(kRight, 206, kRightWidth, 30);
    FEdKey->SetPromptText(QStringLiteral("press a new key"));
    // The field shows the key pressed in it; typing and pasting put nothing there.
    FEdKey->SetReadOnly(true);
    FEdKey->installEventFilter(this);
    caption("Currently assigned to:", 242);
    FLbAssign = dialoglook::MakeValueLabel(this, QRectF(kRight, 266, kRightWidth, 26));

    FCmdAssign = dialoglook::MakeButton(this, QStringLiteral("Assign"), QRectF(kRight, 306, 100, 40));
    FCmdDefault = dialoglook::MakeButton(this, QStringLiteral("DEFAULT"), QRectF(kRight + 110, 306, 110, 40));
    FCmdClose = dialoglook::MakeButton(strip, QStringLiteral("CLOSE"), QRectF(kWidth - 108, 7, 96, 44));
    FCmdAssign->OnClick = [this](TControl*) { cmdAssignClick(); };
    FCmdDefault->OnClick = [this](TControl*) { cmdDefaultClick(); };
    // Released at the framework's safe point: the button is still handling its click.
    FCmdClose->OnClick = [this](TControl*) { deleteLater(); };

    FLbCommand->SetText(QString());
    FLbAssign->SetText(QString());
    // No keyboard is set yet, so this call only disables the key field, its label and Assign.
    ListCommandsChange();
}

TCustomizeFrm::~TCustomizeFrm()
{
    FEdKey->removeEventFilter(this);
    // The list is a descendant and is deleted later, by the QWidget destructor. Its handler is
    // removed first so that it cannot call into a form already torn down.
    FListCommands->SetOnChanged(nullptr);
    PopupManager()->PopupDestroyed(this);
}

void TCustomizeFrm::SetKeyboard(TEditorKeyboard* Value)
{
    FKeys = Value;
    FListCommands->SetEnableUpdate(false);
    FListCommands->Clear();
    // Each row carries its command number as data, and SelectedCommand reads that instead of
    // relying on the row's position.
    for (int i = 0; i <= TEditorKeyboard::GetEditorCommandCount(); ++i)
        FListCommands->AddItemData(TEditorKeyboard::GetEditorCommandName(i), i);
    FListCommands->SetEnableUpdate(true);
    ListCommandsChange();
}

int TCustomizeFrm::SelectedCommand() const
{
    const int row = FListCommands->ItemIndex();
    return row < 0 ? -1 : FListCommands->GetItemData(row);
}

// Shows the first binding that runs the command; further bindings of the same command are not
// shown. The label goes blank when there is no keyboard, selection or binding.
void TCustomizeFrm::ShowCurrentKey()
{
    const int command = SelectedCommand();
    const int binding = FKeys && command >= 0 ? BindingOf(*FKeys, command) : -1;
    FLbCurrent->SetText(binding < 0 ? QString() : ShortcutToText(FKeys->Keys[std::size_t(binding)].keyShortcut));
}

void TCustomizeFrm::ListCommandsChange()
{
    const int command = SelectedCommand();
    const bool selected = command >= 0 && FKeys;
    FEdKey->setEnabled(selected);
    FLbAssign->setEnabled(selected);
    FCmdAssign->setEnabled(selected);
    if (!selected)
        return;
    ShowCurrentKey();
    FLbCommand->SetText(TEditorKeyboard::GetEditorCommandName(command) + u' ');
    FEdKey->SetText(QString());
    FLbAssign->SetText(QString());
    // Forgets the key pressed for the previous command, so Assign does nothing until a key is
    // pressed for this one.
    FPressedKey = 0;
}

bool TCustomizeFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEdKey && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key held down can send repeated releases; only the real one at the end counts.
        if (!key->isAutoRepeat())
            KeyReleased(key->key(), key->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

// Builds the shortcut from the key and the modifiers reported with its release. For Ctrl+F, Ctrl
// must still be down when F comes up; the value is then F's virtual key with ShortcutCtrl added.
void TCustomizeFrm::KeyReleased(int key, Qt::KeyboardModifiers modifiers)
{
    // Letting go of Ctrl after Ctrl+F would otherwise replace the shortcut by "Ctrl".
    if (IsModifierKey(key))
        return;
    std::uint16_t value = VirtualKeyFromQtKey(key, modifiers);
    if (value == 0 || !FKeys)
        return;
    // Alt is not part of the keys the customiser shows.
    if (modifiers & Qt::ShiftModifier)
        value |= ShortcutShift;
    if (modifiers & Qt::ControlModifier)
        value |= ShortcutCtrl;
    FPressedKey = value;
    FEdKey->SetText(ShortcutToText(value));
    // GetRoutine names the binding; the binding names the command it runs.
    const std::uint16_t binding = FKeys->GetRoutine(value);
    // The binding number counts from 1, with 0 for none: a result of 3 means Keys[2].
    FLbAssign->SetText(
        binding == 0 ? QString() : TEditorKeyboard::GetEditorCommandName(FKeys->Keys[binding - 1u].keyRoutine));
}

void TCustomizeFrm::cmdAssignClick()
{
    const int command = SelectedCommand();
    const int binding = FKeys && command >= 0 ? BindingOf(*FKeys, command) : -1;
    // Assign changes an existing binding and never adds one, so a command without a binding is
    // left alone, as is a press of Assign before any key.
    if (binding < 0 || FPressedKey == 0)
        return;
    // A key runs one command: it leaves the bindings that had it.
    for (TEditorKeyItem& item : FKeys->Keys)
        if (item.keyShortcut == FPressedKey)
            item.keyShortcut = 0;
    // Written after the loop, which would otherwise wipe the new shortcut too. If Ctrl+F belonged
    // to another command, that binding now holds 0 and this one holds Ctrl+F.
    FKeys->Keys[std::size_t(binding)].keyShortcut = FPressedKey;
    ShowCurrentKey();
    FLbAssign->SetText(TEditorKeyboard::GetEditorCommandName(command));
}

void TCustomizeFrm::cmdDefaultClick()
{
    if (!FKeys)
        return;
    // Resets the whole table, not just the selected command. The pressed key and its label are
    // cleared as well, since what they showed may no longer match the bindings.
    FKeys->DefaultKeys();
    ShowCurrentKey();
    FLbAssign->SetText(QString());
    FEdKey->SetText(QString());
    FPressedKey = 0;
}

void ShowKeyCustomizer(TEditorKeyboard* AKeys)
{
    auto* frame = new TCustomizeFrm(nullptr);
    // A null AKeys still lists the commands but leaves assigning disabled.
    frame->SetKeyboard(AKeys);
    PopupManager()->CreateNewPopup(frame);
}
