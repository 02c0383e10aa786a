// The movies screen's boxes are the framework's modal message dialog.
#include "modules/movies/MoviesFrm.h"

#include "platform/ui/MessageDialog.h"

QMessageBox::StandardButton ModalMovieMessage(const QString& AText, TMovieBox AType, QMessageBox::StandardButtons AButtons)
{
    static constexpr TMsgDlgType kTypes[] = { TMsgDlgType::Warning, TMsgDlgType::Error, TMsgDlgType::Information,
        TMsgDlgType::Confirmation };
    return MessageDlg(AText, kTypes[AType], AButtons);
}
