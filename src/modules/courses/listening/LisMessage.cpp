/*
 * Shows a listening message through AHook when one is set, else through the main window, and drops
 * it when neither exists.
 */
#include "modules/courses/listening/LisMessage.h"

#include "shell/HubFrm.h"

void ShowListeningMessage(const TListeningMessageEvent& AHook, const QString& AMessage, int AType, TMsgDlgButtons AButtons,
    TCloseDialogProc AProc)
{
    if (AHook)
        AHook(AMessage, AType, AButtons, std::move(AProc));
    else if (TKyhubFrm* hub = KyhubFrm())
        hub->MessageDialog(AMessage, AType, AButtons, std::move(AProc));
}
