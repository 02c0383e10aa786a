#pragma once
// The in-window message and confirmation box: a white box over a dimmed window with a title bar
// coloured by its type, the message and a sub-message, and up to four buttons. It never blocks:
// a caller that needs the answer gives a close procedure. One box exists; a new message replaces
// the one shown, and the replaced caller's procedure is never called.

#include <QWidget>

#include <functional>

class QLabel;
class TAdvPanel;
class TDexButton;

// The framework's message types; any value other than these four shows as information.
enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

// The buttons as bits; other bits are ignored.
using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYes = 0x1;
inline constexpr TMsgDlgButtons mbNo = 0x2;
inline constexpr TMsgDlgButtons mbOK = 0x4;
inline constexpr TMsgDlgButtons mbCancel = 0x8;

// What the close procedure receives.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

using TCloseDialogProc = std::function<void(int AModalResult)>;

class TKyMessageFrm : public QWidget {
public:
    explicit TKyMessageFrm(QWidget* AOwner);

    // Text, buttons and type; the close procedure is cleared.
    void MessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons);
    void MessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons,
        TCloseDialogProc ACloseDialogProc);
    // Information with OK alone; the close procedure is cleared.
    void ShowMessage(const QString& AMsg);

    void cmdOKClick() { Close(mrOk); }
    void cmdCancelClick() { Close(mrCancel); }
    void cmdYesClick() { Close(mrYes); }
    void cmdNoClick() { Close(mrNo); }

    // For the window and the tests.
    TAdvPanel* MessagePanel() const { return panMessage; }
    TAdvPanel* TitleBar() const { return panTop; }
    QLabel* TypeLabel() const { return lbType; }
    QLabel* MessageLabel() const { return lbMessage; }
    QLabel* SubMessageLabel() const { return lbSubMessage; }
    TDexButton* Button(int AModalResult) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Fill(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons);
    void Close(int AResult);
    void Centre();

    TAdvPanel* panMessage { nullptr };
    TAdvPanel* panTop { nullptr };
    QLabel* lbType { nullptr };
    QLabel* lbMessage { nullptr };
    QLabel* lbSubMessage { nullptr };
    QWidget* ltButtons { nullptr };
    TDexButton* cmdOK { nullptr };
    TDexButton* cmdCancel { nullptr };
    TDexButton* cmdYes { nullptr };
    TDexButton* cmdNo { nullptr };
    TCloseDialogProc FProc;
};

// The shortcuts every screen calls; they act on the main window and return at once.
void ShowMessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons);
void ShowMessageDialogProc(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons,
    TCloseDialogProc ACloseDialogProc);
void ShowInfoMessage(const QString& AMsg);
