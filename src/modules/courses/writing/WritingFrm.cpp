/*
 * Hosts the pages of the writing module below a bar of four buttons and keeps at most one page
 * alive. A page change runs in two stages: OpenWritingPage frees the old page, shows the loading
 * panel and starts a timer, then WaitingTimer builds the new page and ShowWritingPage fades it in.
 * Between the stages there is no page, so FCurrentChild may be null. The number of the last page
 * shown is kept in the run state and opened again with the next hub.
 */
#include "modules/courses/writing/WritingFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/writing/WritingContent.h"
#include "modules/courses/writing/WritingErrors.h"
#include "modules/courses/writing/WritingEssays.h"
#include "modules/courses/writing/WritingInst.h"
#include "modules/courses/writing/WritingListPage.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/Timer.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

constexpr int kTopHeight = 44;
constexpr int kButtonSize = 44;
// The pause returns control to the event loop, so the loading panel can be painted before a page
// constructor occupies the thread.
constexpr int kWaitingMs = 100;
constexpr int kButtonItems[4] = { 205, 206, 207, 208 };
constexpr float kDimmed = 0.2f;

} // namespace

TKyWritingFrm::TKyWritingFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyChildFrm(AOwner)
    , FWaiting(std::make_unique<TTimer>())
    , FContext(AContext)
{
    Title = QStringLiteral("Writing Assistant");
    panTop = NewShellPanel(this, theme::writing::TopBar.Argb());
    panTop->setObjectName(QStringLiteral("panTop"));
    const char* names[4] = { "cmdInstructions", "cmdWriting", "cmdErrors", "cmdEssays" };
    std::unique_ptr<TOrvResourceFile> pack;
    if (TKyDataObj* data = FContext.Data)
        pack = data->OpenResourceFile();
    // The index is the button's place, its entry in both arrays and the page number passed on, so
    // the arrays must keep the order of the page numbers.
    for (int i = 0; i < 4; ++i) {
        auto* b = new TDexButton(panTop);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setCursor(Qt::PointingHandCursor);
        b->SetGlyphScale(2);
        if (pack)
            LoadButtonGlyph(*b, *pack, kButtonItems[i]);
        b->resize(kButtonSize, kButtonSize);
        b->OnClick = [this, i](TControl*) { OpenWritingPage(i); };
        FButtons[std::size_t(i)] = b;
    }
    mainContent = new QWidget(this);
    mainContent->setObjectName(QStringLiteral("mainContent"));
    aniAppear = std::make_unique<TFloatAnimation>(this, [this](float o) { SetContainerOpacity(mainContent, o); });
    aniAppear->StartValue = 0;
    aniAppear->StopValue = 1;
    aniAppear->Delay = 1.0f;
    aniAppear->Duration = 0.2f;
    FWaiting->SetInterval(kWaitingMs);
    FWaiting->SetEnabled(false);
    FWaiting->OnTimer = [this] { WaitingTimer(); };

    panLoading = NewShellPanel(this, theme::writing::Loading.Argb());
    panLoading->setObjectName(QStringLiteral("panLoading"));
    TPanelStroke border;
    border.Color = theme::writing::LoadingBorder.Argb();
    panLoading->SetStroke(border);
    QLabel* loading = NewShellLabel(panLoading, QStringLiteral("Loading . . ."), u"Segoe UI", 16, theme::TextOnDark.Q());
    loading->setAlignment(Qt::AlignCenter);
    loading->setGeometry(0, 0, 160, 44);
    panLoading->resize(160, 44);
    panLoading->hide();

    // A remembered number outside the range from wpLessons to wpEssays opens the instructions.
    const int last = FContext.Entry<TWritingRunState>().LastPage;
    OpenWritingPage(last >= wpLessons && last <= wpEssays ? last : wpInstructions);
}

// Timer and animation stop first, so neither can act on a page or container being torn down.
// FCurrentTask names the last page shown, so a page still waiting for the timer is not remembered.
TKyWritingFrm::~TKyWritingFrm()
{
    FWaiting->SetEnabled(false);
    aniAppear->Stop();
    FContext.Entry<TWritingRunState>().LastPage = FCurrentTask;
    // The page writes its settings key while the hub is still whole.
    FreeWritingPage();
}

// The button of the open page is disabled, so a click can't free and rebuild the page already
// there.
void TKyWritingFrm::EnablePageButtons(int APage)
{
    for (int i = 0; i < 4; ++i)
        FButtons[std::size_t(i)]->setEnabled(i != APage);
}

// Deletes at once instead of later: a page such as the essays stores its state in its destructor,
// and that must be done before the next page reads it. The pointer is cleared because resizeEvent
// tests it; calling this with no page does nothing.
void TKyWritingFrm::FreeWritingPage()
{
    delete FCurrentChild;
    FCurrentChild = nullptr;
}

void TKyWritingFrm::OpenWritingPage(int APage)
{
    // A fade still running would overwrite the dimmed opacity set next, so it is stopped first.
    aniAppear->StopAtCurrent();
    SetContainerOpacity(mainContent, kDimmed);
    EnablePageButtons(APage);
    FreeWritingPage();
    panLoading->show();
    panLoading->raise();
    // The tag carries the page number to the timer. Another click before the tick replaces it, so
    // only the page chosen last is built.
    FWaiting->Tag = APage;
    FWaiting->SetEnabled(true);
}

void TKyWritingFrm::WaitingTimer()
{
    // Switched off before anything else to make the timer fire once; ShowWritingPage processes
    // events, and a second tick there would build another page.
    FWaiting->SetEnabled(false);
    QWidget* page = nullptr;
    switch (FWaiting->Tag) {
    case wpLessons:
        page = new TWritingContentFrm(mainContent, FContext);
        break;
    case wpErrors:
        page = new TWritingErrorFrm(mainContent, FContext);
        break;
    case wpEssays:
        page = new TWritingEssaysFrm(mainContent, FContext);
        break;
    default:
        page = new TWritingInstFrm(mainContent, FContext);
        break;
    }
    ShowWritingPage(page, FWaiting->Tag);
}

// The container is made fully transparent before the page is shown, so its first layout and
// painting stay unseen until the fade starts.
void TKyWritingFrm::ShowWritingPage(QWidget* APage, int ANumber)
{
    SetContainerOpacity(mainContent, 0);
    // Set before events are processed, so that a resize handled among them reaches the new page.
    FCurrentChild = APage;
    APage->setGeometry(mainContent->rect());
    APage->show();
    // Lets the page settle before the fade. User input is held back, as a click on a page button
    // here would free the page in the middle of this method.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    aniAppear->Start();
    panLoading->hide();
    FCurrentTask = ANumber;
}

// Buttons are placed from the right edge in steps of 48: at a width of 1000 they start at 808,
// 856, 904 and 952. The page has no layout manager here, so its geometry is passed on by hand when
// there is one.
void TKyWritingFrm::resizeEvent(QResizeEvent* event)
{
    TKyChildFrm::resizeEvent(event);
    panTop->setGeometry(0, 0, width(), kTopHeight);
    for (int i = 0; i < 4; ++i)
        FButtons[std::size_t(i)]->move(width() - (4 - i) * (kButtonSize + 4), 0);
    mainContent->setGeometry(0, kTopHeight, width(), std::max(0, height() - kTopHeight));
    if (FCurrentChild)
        FCurrentChild->setGeometry(mainContent->rect());
    panLoading->move((width() - panLoading->width()) / 2, (height() - panLoading->height()) / 2);
}
