#pragma once
// The framework's message dialog: a message box shown modally over the active window, for the
// few places whose next step depends on the answer. It waits until a button is pressed.

#include <QMessageBox>
#include <QString>

enum class TMsgDlgType { Warning, Error, Information, Confirmation };

// The button pressed; the box's escape button (No, else the only button) when it is closed
// another way.
QMessageBox::StandardButton MessageDlg(const QString& Text, TMsgDlgType Type, QMessageBox::StandardButtons Buttons);
