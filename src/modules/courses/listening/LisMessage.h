#pragma once
// Where the listening screens' messages and confirmations go: a screen's own hook when one is
// set (tests set it), else the main window's message box.

#include "shell/MessageFrm.h"

#include <QString>

#include <functional>

using TListeningMessageEvent = std::function<void(const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc)>;

void ShowListeningMessage(const TListeningMessageEvent& AHook, const QString& AMessage, int AType, TMsgDlgButtons AButtons,
    TCloseDialogProc AProc = {});
