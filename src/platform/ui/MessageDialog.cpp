/*
 * Builds a message box from a text, a type and a set of buttons, and blocks in the box's own event
 * loop until there is an answer.
 */
#include "platform/ui/MessageDialog.h"

#include <QApplication>

QMessageBox::StandardButton MessageDlg(const QString& Text, TMsgDlgType Type, QMessageBox::StandardButtons Buttons)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (Type) {
    case TMsgDlgType::Warning:
        icon = QMessageBox::Warning;
        break;
    case TMsgDlgType::Error:
        icon = QMessageBox::Critical;
        break;
    case TMsgDlgType::Information:
        icon = QMessageBox::Information;
        break;
    case TMsgDlgType::Confirmation:
        icon = QMessageBox::Question;
        break;
    }
    // Messages keep the CR LF line ends they were written with; the box breaks lines at LF.
    QString shown = Text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, QApplication::applicationDisplayName(), shown, Buttons, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // With Yes, No and Cancel, pressing Escape or closing the box thus answers No, not Cancel.
    if (Buttons.testFlag(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    const int result = box.exec();
    // The escape button counts as clicked too; the raw result serves only when no button was
    // recorded.
    if (QAbstractButton* pressed = box.clickedButton())
        return box.standardButton(pressed);
    return QMessageBox::StandardButton(result);
}
