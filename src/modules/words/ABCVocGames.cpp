// The beginners' vocabulary page's games: the lesson's words handed to a game scene, the scene's
// requests for their sounds answered by the cards.
//
//   word list --game button: StartGame--> loading (Waiting armed, the cards' sounds asked for)
//   loading --WaitingTimer--> game (the viewer plays)
//   game --another game button: StartGame--> loading
//   game --cmdWordListClick--> word list;  any --cmdBackClick: the viewer closed--> the owner
#include "modules/words/ABCVocFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "foundation/PathAlias.h"
#include "modules/words/VocCard.h"
#include "modules/words/VocGames.h"
#include "platform/ui/Timer.h"
#include "scene/view/Viewer.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <QLabel>

namespace {

constexpr int kTitleHeight = 56;
// The size of the buttons' pictures in the GUI resource file, which the notebook's buttons share.
constexpr int kButtonWidth = 104;
constexpr int kButtonHeight = 32;

} // namespace

void TKyABCVocFrm::BuildGamePage()
{
    for (TDexButton** b : { &cmdWordList, &cmdLearn, &cmdMatch, &cmdRetype }) {
        *b = new TDexButton(picTitle);
        (*b)->resize(kButtonWidth, kButtonHeight);
        (*b)->SetGlyphCount(4);
    }
    cmdWordList->setObjectName(QStringLiteral("cmdWordList"));
    cmdLearn->setObjectName(QStringLiteral("cmdLearn"));
    cmdMatch->setObjectName(QStringLiteral("cmdMatch"));
    cmdRetype->setObjectName(QStringLiteral("cmdRetype"));
    cmdWordList->setToolTip(QStringLiteral("Word cards"));
    cmdLearn->setToolTip(QStringLiteral("Learning game"));
    cmdMatch->setToolTip(QStringLiteral("Matching game"));
    cmdRetype->setToolTip(QStringLiteral("Retyping game"));
    // The word list is the page shown first.
    cmdWordList->setEnabled(false);
    cmdWordList->OnClick = [this](TControl*) { cmdWordListClick(); };
    cmdLearn->OnClick = [this](TControl*) { cmdLearnClick(); };
    cmdMatch->OnClick = [this](TControl*) { cmdMatchClick(); };
    cmdRetype->OnClick = [this](TControl*) { cmdRetypeClick(); };

    auto* learning = new TAdvPanel(this);
    learning->SetFillColor(0);
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    learning->SetStroke(none);
    learning->OnResize = [this](TControl*) { layoutLearningResize(); };
    learning->hide();
    layoutLearning = learning;
    Player = new TDGViewer(layoutLearning);
    Player->setObjectName(QStringLiteral("Player"));
    Player->OnUserEvent = [this](TDGScene*, TDGObjBase*, std::int32_t APara1, std::int32_t) { PlayerUserEvent(APara1); };
    Player->OnRequireBuffer = [this](TDGScene*, std::int32_t ID, std::int32_t Data, QByteArray& Buffer) {
        return PlayerRequireBuffer(ID, Data, Buffer);
    };

    panLoading = new QWidget(this);
    auto* loading = NewFormLabel(panLoading, QStringLiteral("Loading . . ."), u"Segoe UI", 24, theme::words::FormInk.Q());
    loading->setObjectName(QStringLiteral("lbLoading"));
    loading->setAlignment(Qt::AlignCenter);
    panLoading->hide();
    Waiting = new TTimer(this);
    Waiting->SetInterval(100);
    Waiting->SetEnabled(false);
    Waiting->OnTimer = [this] { WaitingTimer(); };
}

int TKyABCVocFrm::ArrangeTaskButtons()
{
    const int w = kButtonWidth;
    const int h = kButtonHeight;
    int x = width() - 8 - 4 * w - 3 * 4;
    const int left = x;
    for (TDexButton* b : { cmdWordList, cmdLearn, cmdMatch, cmdRetype }) {
        b->setGeometry(x, (kTitleHeight - h) / 2, w, h);
        x += w + 4;
    }
    if (QWidget* label = panLoading->findChild<QWidget*>(QStringLiteral("lbLoading")))
        label->setGeometry(panLoading->rect());
    return left;
}

void TKyABCVocFrm::MarkButton(TDexButton* APressed)
{
    for (TDexButton* b : { cmdWordList, cmdLearn, cmdMatch, cmdRetype })
        b->setEnabled(b != APressed);
}

void TKyABCVocFrm::cmdWordListClick()
{
    MarkButton(cmdWordList);
    Waiting->SetEnabled(false);
    Player->Stop();
    panLoading->hide();
    layoutLearning->hide();
    layoutList->show();
}

void TKyABCVocFrm::cmdLearnClick()
{
    MarkButton(cmdLearn);
    StartGame(GameLearning);
}

void TKyABCVocFrm::cmdMatchClick()
{
    MarkButton(cmdMatch);
    StartGame(GameMatching);
}

void TKyABCVocFrm::cmdRetypeClick()
{
    MarkButton(cmdRetype);
    StartGame(GameRetyping);
}

void TKyABCVocFrm::StartGame(int AGame)
{
    // The scene asks for the cards' sounds as it goes and is answered with what is at hand, so
    // the sounds that come from the server are fetched ahead.
    for (TKyVocCard* card : FCards)
        card->PrepareSound();
    setUpdatesEnabled(false);
    layoutList->hide();
    layoutLearning->hide();
    panLoading->show();
    panLoading->raise();
    setUpdatesEnabled(true);
    // The timer lets "Loading . . ." paint before the scene loads.
    Waiting->Tag = AGame;
    Waiting->SetEnabled(true);
}

void TKyABCVocFrm::WaitingTimer()
{
    Waiting->SetEnabled(false);
    Player->Stop();
    TKyDataObj* data = FContext.Data;
    const QString file = data && data->AppAlias ? data->AppAlias->GetFullPath(GameSceneFile(Waiting->Tag)) : QString();
    // The games' scripts may write only in their scene's folder and the user's.
    if (data && data->UserAlias)
        Player->SetUserPath(data->UserAlias->Folder());
    // A missing or damaged scene leaves the viewer empty and says so; the buttons still lead back.
    const bool loaded = Player->LoadFromFile(file);
    if (loaded)
        Player->Play();
    layoutLearningResize();
    if (loaded) {
        Player->SetAppString(2, FWordText);
        Player->SetAppData(1, 0);
    }
    panLoading->hide();
    layoutLearning->show();
    Player->show();
    Player->setFocus();
    if (!loaded)
        FContext.ShowMessage(GameSceneFailedMessage);
}

void TKyABCVocFrm::layoutLearningResize()
{
    Player->setGeometry(GamePlayerRect(layoutLearning->size()));
    Player->CheckResize();
}

bool TKyABCVocFrm::PlayerRequireBuffer(std::int32_t ID, std::int32_t Data, QByteArray& Buffer)
{
    if (ID != 1)
        return false;
    // The number is the card's line, which differs from its place where the list has empty lines.
    for (std::size_t i = 0; i < FCards.size(); ++i) {
        if (FCardLines[i] != Data)
            continue;
        FCards[i]->PrepareSound();
        Buffer = FCards[i]->ReadSound();
        return !Buffer.isEmpty();
    }
    return false;
}

void TKyABCVocFrm::PlayerUserEvent(std::int32_t APara1)
{
    if (APara1 == 100)
        Player->setFocus();
}

void TKyABCVocFrm::ActiveChanged(bool OnOff)
{
    if (!Player->Player() || !Player->Playing() || !layoutLearning->isVisibleTo(this))
        return;
    if (OnOff)
        Player->Resume();
    else
        Player->Pause();
}
