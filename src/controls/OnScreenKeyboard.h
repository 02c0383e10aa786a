#pragma once
// The program's own on-screen keyboard: one frame that slides up at the bottom of the active
// window with five pages and, for Vietnamese, a row of tone variants of the letter just typed. It
// types into the focused control through its text service, or by key and input-method events.

#include "controls/OnScreenKeyboardKey.h"
#include "platform/ui/Caret.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Timer.h"

#include <QObject>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TFloatAnimation;

// The keyboard-shown and keyboard-hidden events of a window, which the keyboard fires on the
// active window with itself as sender and its screen rectangle.
class TFormKeyboardEvents : public QObject {
public:
    using TVirtualKeyboardEvent = std::function<void(QObject* sender, bool keyboardVisible, const QRect& bounds)>;

    // The window's events, made on first call as the window's child.
    static TFormKeyboardEvents* Of(QWidget* form);
    // Null when the window has none.
    static TFormKeyboardEvents* Find(const QWidget* form);

    TVirtualKeyboardEvent OnVirtualKeyboardShown;
    TVirtualKeyboardEvent OnVirtualKeyboardHidden;

private:
    explicit TFormKeyboardEvents(QWidget* form);
};

class TOrvKeyboardControl : public QWidget {
public:
    explicit TOrvKeyboardControl(QWidget* parent = nullptr);
    ~TOrvKeyboardControl() override;

    // The letters page (kind 0), the small numbers pad (kind 1) or the phone pad (kind 2).
    void ShowNormalKeyboard() { Show(0); }
    void ShowNumbersKeyboard() { Show(1); }
    void ShowPhoneKeyboard() { Show(2); }
    // Slides the frame down out of the window, then takes it off the window.
    void HideKeyboard();
    // The letters page's quote key reads "@" for e-mail fields.
    void SetABCType(bool AEmail);
    void SetReturnKeyType(TReturnKeyType Value);
    // Background fill, 32-bit ARGB.
    void SetColor(unsigned AColor);

    // Shown and not hiding.
    bool IsVisible() const;
    int CurrentType() const { return FCurrentType; }
    int ButtonHeight() const { return FButtonHeight; }
    int VSpace() const { return FVSpace; }
    float Scale() const { return FScale; }
    // Logical units: the height the current kind needs.
    int GetKeyboardHeight() const;
    // The keyboard's place on the screen: the bottom band of the active window.
    QRect GetScreenBounds() const;
    // A key by its name ("keyQ", "keyNum_20", "keyExtend1", "keyShift", ...).
    TKeyButton* Key(const QString& name) const;

    // What the keys do, open to callers that type without a press.
    void KeyPressed(const QString& text);
    void TypeKey(int Key, QChar Ch, bool ReplacePrevious);

    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Show(int kind);
    void RefitToForm();
    void UpdateButtonMetrics(int clientHeight);
    void NotifyKeyboardState(bool shown);
    void Timer1Timer();
    void FloatAnimation1Finish();

    void BuildTopStrip();
    void BuildAlphabet();
    void BuildNumerics();
    void BuildSymbols();
    void BuildSmallNums();
    void BuildPhone();
    TKeyButton* AddKey(TControl* page, const QString& name, const QString& caption, int tag = 0);
    TKeyButton* AddTypingKey(TControl* page, const QString& name, const QString& caption, int tag = 0);
    TKeyButton* AddPageKey(TControl* page, const QString& name, const QString& caption, void (TOrvKeyboardControl::*handler)());
    TKeyButton* AddEnterKey(TControl* page, const QString& name, bool repeats);
    void Place(QWidget* w, float x, float y, float width, float height) const;

    void Realign();
    void LayoutAlphabet();
    void LayoutNumerics();
    void LayoutSymbols();
    void LayoutSmallNums();
    void LayoutPhone();
    void LayoutTopRow(float w, float gap);
    void LayoutRows(const std::vector<std::vector<TKeyButton*>>& rows, const std::vector<TKeyButton*>& bottom, bool topRow);
    std::vector<TKeyButton*> NamedRow(const QString& prefix, int row, int count) const;

    void keyQClick(TKeyButton* key);
    void ExtentKeyClicked(TKeyButton* key);
    void MovingKeyClicked(TKeyButton* key);
    void keyShiftMouseUp();
    void ApplyShift();
    void keyHideExtendClick() { HideToneKeys(); }
    void keyShowABCClick();
    void keyShowNumbersClick();
    void keyShowSymbolsClick();
    void keyNumShowSymbolsClick() { keyShowSymbolsClick(); }
    void ShowPage(TControl* page);
    void ShowToneKeys(const QStringList& variants);
    void HideToneKeys();

    float FScale { 1.0f };
    int FButtonHeight { 44 };
    int FVSpace { 4 };
    int FCurrentType { -1 };
    bool HidingAnimation { false };
    bool FDestroying { false };
    unsigned FColor { 0xFF000A14 };

    TControl* layoutScale { nullptr };
    TControl* layoutTop { nullptr };
    TControl* ltControls { nullptr };
    TControl* ltExtended { nullptr };
    TControl* ltAlphabet { nullptr };
    TControl* ltNumerics { nullptr };
    TControl* ltSymbols { nullptr };
    TControl* ltSmallNums { nullptr };
    TControl* ltPhone { nullptr };
    TKeyButton* keyHideExtend { nullptr };
    TKeyButton* keyShift { nullptr };
    TKeyButton* keyQuote { nullptr };

    std::vector<TKeyButton*> FABCRow1;
    std::vector<TKeyButton*> FABCRow2;
    std::vector<TKeyButton*> FABCRow3;
    std::vector<TKeyButton*> FABCRow4;
    std::vector<TKeyButton*> FExtButtons;
    std::vector<TKeyButton*> FEnterKeys;
    // The bottom rows of the numbers, symbols and small numbers pages, in the letters row's order:
    // the two page keys (or "(" and ")"), Space, the three keys left of Enter, Enter.
    std::vector<TKeyButton*> FNumRow4;
    std::vector<TKeyButton*> FSymRow4;
    std::vector<TKeyButton*> FSNRow3;

    TTimer Timer1;
    std::unique_ptr<TFloatAnimation> FloatAnimation1;
};

// The one keyboard; null until first use.
TOrvKeyboardControl* GlobalOnScreenKeyboard();

// The tone variants are offered after a vowel or "d"; on at start.
bool KeyboardVietnameseVowels();
void SetKeyboardVietnameseVowels(bool Value);
// Settings of the settings screen, both off at start and not stored: use the on-screen keyboard
// on a pointer platform too; do not use it on a touch platform.
bool AlwaysShowKeyboard();
void SetAlwaysShowKeyboard(bool Value);
bool DisableVirtualKeyboard();
void SetDisableVirtualKeyboard(bool Value);

// Desktop Linux decides as Windows does: on a touch platform unless switched off, or when the
// user always wants it.
bool OnScreenKeyboardWanted();
void CreateOnScreenKeyboard();
// 0 hides the keyboard, 2 shows the numbers kind, 3 the phone kind, anything else the letters.
void ShowOnScreenKeyboard(int Kind);
void HideOnScreenKeyboard();
bool IsOnScreenKeyboardVisible();
// Fires the active window's keyboard-shown or keyboard-hidden event by the keyboard's state.
void NotifyOnScreenKeyboardState();
// Empty when there is no keyboard or no active window.
QRect GetOnScreenKeyboardBounds();
// The caret hook's handler: shows the page the focused box asks for, or hides the keyboard.
void OnScreenKeyboardHandler(bool Displayed, TCaret* Caret, TVKState& State);
// Installs the handler for the program's own boxes and does the same for Qt's text widgets as
// they take and lose the focus.
void RegisterOnScreenKeyboard();
