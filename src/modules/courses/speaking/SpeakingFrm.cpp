/*
 * Runs a hub page with a bar of buttons at the left and one child page beside it. A click leads to
 * OpenPage, which deletes the current page, shows the loading panel and starts a timer with the
 * page number in its Tag; WaitingTimer then makes that page, places it and hides the panel.
 * Between the two FCurrentChild is null, so code that uses it has to allow for that. resizeEvent
 * places the bar and leaves the rest of the width to PlaceChild.
 */
#include "modules/courses/speaking/SpeakingFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/Theme.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/speaking/SpeakInsFrm.h"
#include "modules/courses/speaking/SpeakMoreDlgFrm.h"
#include "modules/courses/speaking/SpeakPhraseFrm.h"
#include "platform/ui/Timer.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"

#include <QLabel>

namespace {

constexpr int kBarWidth = 56;
constexpr int kWaitingMs = 100;

} // namespace

TKySpeakingFrm::TKySpeakingFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyChildFrm(AOwner)
    , FWaiting(std::make_unique<TTimer>())
    , FContext(AContext)
{
    Title = QStringLiteral("Basic Conversations");
    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    AdvPanel1 = NewShellPanel(this, theme::speaking::HubBar.Argb());
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    cmdInstructions = NewGlyphButton(AdvPanel1, QStringLiteral("cmdInstructions"), pack.get(), 128,
        theme::ToolButtonSize);
    cmdPhrases = NewGlyphButton(AdvPanel1, QStringLiteral("cmdPhrases"), pack.get(), 129, theme::ToolButtonSize);
    cmdServerDialogs = NewGlyphButton(AdvPanel1, QStringLiteral("cmdServerDialogs"), pack.get(), 130,
        theme::ToolButtonSize);
    cmdShowList = NewGlyphButton(AdvPanel1, QStringLiteral("cmdShowList"), pack.get(), 135, theme::ToolButtonSize);
    cmdShowList->hide();
    cmdInstructions->OnClick = [this](TControl*) { OpenPage(spInstructions); };
    cmdPhrases->OnClick = [this](TControl*) { OpenPage(spPhrases); };
    cmdServerDialogs->OnClick = [this](TControl*) { OpenPage(spDialogs); };

    panLoading = NewShellPanel(this, theme::speaking::HubLoading.Argb());
    panLoading->setObjectName(QStringLiteral("panLoading"));
    QLabel* loading = NewShellLabel(panLoading, QStringLiteral("Loading . . ."), u"Segoe UI", 16, theme::TextOnDark.Q());
    loading->setAlignment(Qt::AlignCenter);
    loading->setGeometry(0, 0, 160, 44);
    panLoading->resize(160, 44);
    panLoading->hide();

    FWaiting->SetEnabled(false);
    FWaiting->SetInterval(kWaitingMs);
    FWaiting->OnTimer = [this] { WaitingTimer(); };
    // Only starts the wait: the page is made on the first tick, and until then CurrentChild is
    // null and CurrentPage is -1.
    OpenPage(spInstructions);
}

TKySpeakingFrm::~TKySpeakingFrm()
{
    // The timer's handler uses this object, so no tick may come while it is being taken down.
    FWaiting->SetEnabled(false);
    // The page goes first: the phrases page lets go of the lent list button.
    delete FCurrentChild;
    FCurrentChild = nullptr;
}

void TKySpeakingFrm::ActiveChanged(bool OnOff)
{
    // dynamic_cast gives null for a null pointer too, so this does nothing during loading or on
    // the other pages.
    if (auto* dialogs = dynamic_cast<TKySpeakMoreDlgFrm*>(FCurrentChild))
        dialogs->ActiveChanged(OnOff);
}

void TKySpeakingFrm::OpenPage(int APage)
{
    delete FCurrentChild;
    FCurrentChild = nullptr;
    // The chosen page's button is off, but the others work during the wait. Phrases and then
    // dialogues within 100 ms only changes Tag from 1 to 3, so one page is made.
    cmdInstructions->setEnabled(APage != spInstructions);
    cmdPhrases->setEnabled(APage != spPhrases);
    cmdServerDialogs->setEnabled(APage != spDialogs);
    cmdShowList->hide();
    panLoading->show();
    panLoading->raise();
    FWaiting->Tag = APage;
    FWaiting->SetEnabled(true);
}

void TKySpeakingFrm::WaitingTimer()
{
    // Stopping first makes the timer fire once per OpenPage; a second tick would make another page
    // and overwrite the pointer to the first.
    FWaiting->SetEnabled(false);
    QWidget* page = nullptr;
    switch (FWaiting->Tag) {
    case spPhrases: {
        auto* phrases = new TKySpeakPhraseFrm(this, FContext);
        phrases->SetShowListButton(cmdShowList);
        page = phrases;
        break;
    }
    case spDialogs:
        page = new TKySpeakMoreDlgFrm(this, FContext);
        break;
    default:
        page = new TKySpeakInsFrm(this, FContext);
        break;
    }
    FCurrentChild = page;
    FCurrentPage = FWaiting->Tag;
    // The new page has missed the last resize, so it gets its bounds here before it is shown.
    PlaceChild();
    page->show();
    panLoading->hide();
    setEnabled(true);
}

void TKySpeakingFrm::PlaceChild()
{
    if (FCurrentChild)
        FCurrentChild->setGeometry(kBarWidth, 0, std::max(0, width() - kBarWidth), height());
}

void TKySpeakingFrm::resizeEvent(QResizeEvent* event)
{
    TKyChildFrm::resizeEvent(event);
    AdvPanel1->setGeometry(0, 0, kBarWidth, height());
    const int x = (kBarWidth - theme::ToolButtonSize.width()) / 2;
    cmdInstructions->move(x, 8);
    cmdPhrases->move(x, 8 + 52);
    cmdServerDialogs->move(x, 8 + 104);
    cmdShowList->move(x, std::max(8 + 156, height() - theme::ToolButtonSize.height() - 8));
    PlaceChild();
    panLoading->move((width() - panLoading->width()) / 2, (height() - panLoading->height()) / 2);
    panLoading->raise();
}
