// The notebook screen's learning page: the words of the list shown handed to one of the three
// game scenes, and the scene's requests for their sounds answered.
//
//   input page --game button, enough words: PrepareGame--> loading (timeShowTask armed)
//   loading --timeShowTaskTimer: StartGame--> learning page (the viewer plays)
//   learning page --another game button: PrepareGame--> loading
//   learning page --cmdInputClick--> input page
#include "modules/words/VocUserFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "foundation/PathAlias.h"
#include "modules/words/VocGames.h"
#include "modules/words/VocUserFrm_p.h"
#include "modules/words/VocWord.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "platform/ui/MultiView.h"
#include "platform/ui/Timer.h"
#include "scene/view/Viewer.h"
#include "shell/ScreenContext.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/MessageFrm.h"

#include <QLabel>

using namespace vocuser;

void TKyVocUserFrm::BuildLearningPage()
{
    layoutLearning = Panel(panBackground, 0);
    layoutLearning->setObjectName(QStringLiteral("layoutLearning"));
    layoutLearning->OnResize = [this](TControl*) { layoutLearningResize(); };
    layoutLearning->hide();
    Player = new TDGViewer(layoutLearning);
    Player->setObjectName(QStringLiteral("Player"));
    Player->OnUserEvent = [this](TDGScene*, TDGObjBase*, std::int32_t APara1, std::int32_t) { PlayerUserEvent(APara1); };
    Player->OnRequireBuffer = [this](TDGScene*, std::int32_t ID, std::int32_t Data, QByteArray& Buffer) {
        return PlayerRequireBuffer(ID, Data, Buffer);
    };
    panLoading = Panel(panBackground, theme::words::UserGround.Argb());
    panLoading->setObjectName(QStringLiteral("panLoading"));
    auto* loading = NewFormLabel(panLoading, QStringLiteral("Loading . . ."), u"Segoe UI", 24, theme::words::FormInk.Q());
    loading->setAlignment(Qt::AlignCenter);
    panLoading->OnResize = [loading](TControl* sender) { loading->setGeometry(sender->rect()); };
    panLoading->hide();
    timeShowTask = new TTimer(this);
    timeShowTask->SetInterval(10);
    timeShowTask->SetEnabled(false);
    timeShowTask->OnTimer = [this] { timeShowTaskTimer(); };
}

int TKyVocUserFrm::BuildGameWordList(int AGame)
{
    QString text;
    bool ready = true;
    int count = 0;
    for (std::size_t i = 0; i < FWordList.size(); ++i) {
        TKyVocWord& word = *FWordList[i];
        if (!IsWordFitForGame(word.VocWord, AGame))
            continue;
        // The scene asks for the sounds as it goes and is answered with what is at hand, so the
        // sounds no present volume holds are fetched ahead.
        if (!word.SoundReady)
            word.LoadSound();
        if (!text.isEmpty())
            text += u"\r\n";
        AppendGameWordLine(text, word.VocWord, word.VocMeaning, int(i));
        ++count;
        ready = ready && word.SoundReady;
    }
    FWordListText = text;
    FWordsSoundReady = ready;
    return count;
}

void TKyVocUserFrm::ShowTooFewWords(int AGame)
{
    FContext.MessageDialog(TooFewWordsMessage(AGame, ListVocs->Count()), mtError, mbOK);
}

void TKyVocUserFrm::SetTaskButtons(TDexButton* APressed)
{
    for (TDexButton* b : { cmdInput, cmdLearn, cmdMatch, cmdRetype })
        b->setEnabled(b != APressed);
}

void TKyVocUserFrm::GameButtonClick(TDexButton* AButton, int AGame)
{
    popupSettings->HideMaster();
    if (BuildGameWordList(AGame) < GameMinimumWords(AGame)) {
        ShowTooFewWords(AGame);
        return;
    }
    PrepareGame(AButton, AGame);
}

void TKyVocUserFrm::cmdLearnClick() { GameButtonClick(cmdLearn, GameLearning); }
void TKyVocUserFrm::cmdMatchClick() { GameButtonClick(cmdMatch, GameMatching); }
void TKyVocUserFrm::cmdRetypeClick() { GameButtonClick(cmdRetype, GameRetyping); }

void TKyVocUserFrm::PrepareGame(TDexButton* APressed, int AGame)
{
    Player->Stop();
    setUpdatesEnabled(false);
    timeIdle->SetEnabled(false);
    SetTaskButtons(APressed);
    cmdSettings->hide();
    layoutInput->hide();
    panLoading->setGeometry(panBackground->rect());
    panLoading->show();
    panLoading->raise();
    layoutLearning->hide();
    layoutLearning->setGeometry(panBackground->rect());
    panTitle->setEnabled(false);
    setUpdatesEnabled(true);
    // The timer lets "Loading . . ." paint before the scene loads.
    timeShowTask->Tag = AGame;
    timeShowTask->SetEnabled(true);
}

void TKyVocUserFrm::timeShowTaskTimer()
{
    timeShowTask->SetEnabled(false);
    StartGame(timeShowTask->Tag);
}

void TKyVocUserFrm::StartGame(int AGame)
{
    TKyDataObj* data = FContext.Data;
    const QString file = data && data->AppAlias ? data->AppAlias->GetFullPath(GameSceneFile(AGame)) : QString();
    // The games' scripts may write only in their scene's folder and the user's.
    if (data && data->UserAlias)
        Player->SetUserPath(data->UserAlias->Folder());
    // A missing or damaged scene leaves the viewer empty and says so; the task buttons still lead
    // back.
    const bool loaded = Player->LoadFromFile(file);
    if (loaded)
        Player->Play();
    FitPlayer();
    if (loaded) {
        Player->SetAppString(2, FWordListText);
        Player->SetAppData(1, 0);
        if (!FWordsSoundReady)
            Player->SetAppData(3, 0);
    }
    panLoading->hide();
    layoutLearning->show();
    Player->show();
    panTitle->setEnabled(true);
    Player->setFocus();
    if (!loaded) {
        FContext.ShowMessage(GameSceneFailedMessage);
        return;
    }
    if (!FWordsSoundReady) {
        // The connection test runs off the GUI thread; the game plays meanwhile.
        ProbeInternetAsync(this, [this](bool online) {
            if (!online)
                FContext.ShowMessage(GameSoundsOfflineMessage);
        });
    }
}

void TKyVocUserFrm::FitPlayer()
{
    Player->setGeometry(GamePlayerRect(layoutLearning->size()));
    Player->CheckResize();
}

void TKyVocUserFrm::layoutLearningResize()
{
    FitPlayer();
}

bool TKyVocUserFrm::PlayerRequireBuffer(std::int32_t ID, std::int32_t Data, QByteArray& Buffer)
{
    if (ID != 1 || Data < 0 || std::size_t(Data) >= FWordList.size())
        return false;
    Buffer = FWordList[std::size_t(Data)]->ReadSound();
    return !Buffer.isEmpty();
}

void TKyVocUserFrm::PlayerUserEvent(std::int32_t APara1)
{
    if (APara1 == 100)
        Player->setFocus();
}

void TKyVocUserFrm::cmdInputClick()
{
    cmdSettings->show();
    SetTaskButtons(cmdInput);
    Player->Stop();
    layoutLearning->hide();
    layoutInput->setGeometry(panBackground->rect());
    layoutInput->show();
    ResetIdleCounter();
    UpdateIdleTimer();
}
