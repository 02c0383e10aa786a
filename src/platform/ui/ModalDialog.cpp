#include "platform/ui/ModalDialog.h"

#include <QApplication>
#include <QDialog>

void OpenModal(QDialog* dialog, std::function<void(int result)> onResult)
{
    if (!dialog)
        return;
    if (!dialog->parentWidget())
        if (QWidget* active = QApplication::activeWindow())
            dialog->setParent(active, dialog->windowFlags() | Qt::Dialog);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, onResult = std::move(onResult)](int result) {
        if (onResult)
            onResult(result);
        // Deleted from the event loop, as the dialog is still inside its own finished signal.
        dialog->deleteLater();
    });
    dialog->open();
}
