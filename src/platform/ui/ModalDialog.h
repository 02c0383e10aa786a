#pragma once
// Modal dialogs of the program: a QDialog opened with open(), window-modal over the active window.

#include <functional>

class QDialog;

// Opens the dialog; when it finishes, onResult (when set) gets its result (QDialog::Accepted,
// QDialog::Rejected or a value given to done) and the dialog is then deleted. A dialog without
// a parent is placed over the active window.
void OpenModal(QDialog* dialog, std::function<void(int result)> onResult);
