// The main window's task switch, its back history and the about box.
#include "shell/HubFrm.h"

#include "platform/ui/DimLayer.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MultiView.h"
#include "shell/AboutFrm.h"
#include "shell/ChildFrm.h"
#include "shell/HubParts.h"
#include "shell/StartFrm.h"
#include "shell/TaskRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>

namespace {

constexpr int kAboutTask = 20;
constexpr int kGrammarTask = 3;

// The IDs of the task table that a registered screen class serves.
bool IsScreenTask(int ID)
{
    switch (ID) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 10: case 12: case 14: case 15: case 16: case 17:
        return true;
    default:
        return false;
    }
}

} // namespace

void TKyhubFrm::ViewTask(int ID)
{
    PushHistory();
    TaskSelected(ID);
}

void TKyhubFrm::PushHistory()
{
    if (FCurrentTaskID != 0)
        FHistory.append(FCurrentTaskID);
}

void TKyhubFrm::ShowStarter()
{
    if (Waiting.Enabled() || FCurrentTaskID == 0 || MultiView1->IsShowed())
        return;
    TaskSelected(0);
}

void TKyhubFrm::lbTaskTitleSwiped()
{
    // Nothing is pushed for this step, so repeated swipes walk back through the history.
    if (FHistory.isEmpty())
        return;
    TaskSelected(FHistory.takeLast());
}

void TKyhubFrm::TaskSelected(int ID)
{
    KillFocus();
    if (ID == kAboutTask) {
        ShowAbout();
        return;
    }
    SetContainerOpacity(layoutContent, 1);
    if (ID == FCurrentTaskID) {
        if (FChildWin)
            FChildWin->setEnabled(true);
        return;
    }
    if (FChildWin && !FChildWin->QueryClose()) {
        FChildWin->setEnabled(true);
        FPendingGrammarUnit = -1;
        return;
    }
    CloseCurrentTask();
    FCurrentTaskID = ID;
    lbLoading->show();
    lbLoading->raise();
    // The first interval is 100 ms, later ones 30 ms, so that "Loading . . ." paints before the
    // new screen is built.
    Waiting.SetEnabled(true);
}

void TKyhubFrm::WaitingTimer()
{
    Waiting.SetEnabled(false);
    ShowTask(FCurrentTaskID);
    lbLoading->hide();
    Waiting.SetInterval(30);
}

void TKyhubFrm::CloseCurrentTask()
{
    if (!FChildWin)
        return;
    if (FChildWin == FStarter) {
        // The start screen is kept for the next time and stays the current screen's object.
        FStarter->Reshow(false);
        FStarter->hide();
    } else {
        // A screen that asked for the switch is still inside its own handler: it goes once
        // that has returned.
        TKyChildFrm* old = FChildWin;
        FChildWin = nullptr;
        old->hide();
        old->setEnabled(false);
        old->deleteLater();
    }
    // The settings belong to the screen that opened them: the next screen finds the references.
    if (SettingsShown())
        SettingsGoBack();
    ShowReferences(true);
}

void TKyhubFrm::ShowTask(int ID)
{
    CloseCurrentTask();
    TKyChildFrm* frame = nullptr;
    if (ID == 0) {
        if (FStarter) {
            FStarter->show();
            FStarter->setEnabled(true);
        } else {
            FStarter = new TKyStartFrm(this, *FContext);
        }
        FStarter->Reshow(true);
        frame = FStarter;
    } else if (ID >= 7000 && ID <= 7999) {
        frame = CreateListeningScreen(ID - 7000);
    } else if (IsScreenTask(ID)) {
        const auto screen = ShellModules().Screens.find(ID);
        if (screen != ShellModules().Screens.end() && screen->second)
            frame = screen->second(this, *FContext);
    }
    if (!frame)
        return;
    frame->SetOrientation(TScreenOrientation(FOrientation));
    SetCurrentTask(frame);
    lbTaskTitle->SetText(QLocale().toUpper(frame->Title));
    if (ID == kGrammarTask && FPendingGrammarUnit >= 0) {
        const int unit = FPendingGrammarUnit;
        FPendingGrammarUnit = -1;
        if (ShellModules().LoadGrammarUnit)
            ShellModules().LoadGrammarUnit(frame, unit, FPendingGrammarItem, true);
    }
}

void TKyhubFrm::SetCurrentTask(TKyChildFrm* AFrame)
{
    FChildWin = AFrame;
    if (!AFrame)
        return;
    if (AFrame->parentWidget() != layoutContent)
        AFrame->setParent(layoutContent);
    AFrame->setGeometry(0, 0, layoutContent->width(), layoutContent->height());
    AFrame->show();
    lbLoading->raise();
}

TKyChildFrm* TKyhubFrm::CreateListeningScreen(int Index)
{
    const TShellModules& modules = ShellModules();
    TKyListeningCourses* courses = modules.ListeningManager ? modules.ListeningManager(*FContext) : nullptr;
    if (!courses || !modules.ListeningScreen)
        return nullptr;
    const std::optional<TKyListeningInfo> course = courses->GetListenings(Index);
    if (!course)
        return nullptr;
    TKyChildFrm* frame = modules.ListeningScreen(this, *FContext, *course);
    if (frame)
        frame->setParent(layoutContent);
    return frame;
}

void TKyhubFrm::ShowAbout()
{
    auto* about = new TKyAboutFrm(this);
    OpenModal(about, [this](int) {
        if (FChildWin)
            FChildWin->setEnabled(true);
        SetContainerOpacity(layoutContent, 1);
    });
}
