/*
 * Switches between an options page and an exam run, both children stretched over this screen. A
 * start button stores the kind of run in the timer's Tag, and the run is made only when the timer
 * fires, back in the event loop. The run itself comes from makers looked up in the context, so
 * this code knows it just through TKyQARunFrm.
 */
#include "modules/exams/QATestFrm.h"

#include "controls/DialogLook.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "controls/AdvPanel.h"
#include "modules/exams/QAOptionsFrm.h"
#include "modules/exams/QARun.h"
#include "shell/ScreenContext.h"

TKyQATestFrm::TKyQATestFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyChildFrm(AOwner)
    , FContext(AContext)
{
    Title = QStringLiteral("Exam Tests (Q&A)");
    panLoading = dialoglook::MakePanel(this, theme::exams::DarkPanel.Argb(0xC0), QRectF(0, 0, 200, 60));
    panLoading->SetXRadius(10);
    panLoading->SetYRadius(10);
    TFxLabel* label = dialoglook::MakeCaption(panLoading, QStringLiteral("Loading . . ."), QRectF(0, 0, 200, 60), 16);
    label->SetTextAlign(TTextAlign::Center);
    panLoading->hide();
    FWaiting.SetEnabled(false);
    FWaiting.SetInterval(100);
    FWaiting.OnTimer = [this] { WaitingTimer(); };

    FOptionForm = new TQAOptionsFrm(this, FContext);
    FOptionForm->setGeometry(rect());
    FOptionForm->OnStartNormal = [this](QObject*) { BeginRun(0); };
    FOptionForm->OnStartFunny = [this](QObject*) { BeginRun(1); };
}

void TKyQATestFrm::BeginRun(int AKind)
{
    panLoading->show();
    panLoading->raise();
    FWaiting.Tag = AKind;
    // The delay lets the event loop paint the panel before building the run occupies the thread. A
    // second call before the timer fires replaces the Tag, so the last kind wins.
    FWaiting.SetEnabled(true);
}

void TKyQATestFrm::WaitingTimer()
{
    // Switched off first, so that one BeginRun leads to one run and not to a new one every 100 ms.
    FWaiting.SetEnabled(false);
    if (FWaiting.Tag == 1)
        StartFunnyRun();
    else
        StartNormalRun();
}

void TKyQATestFrm::StartNormalRun()
{
    const auto& make = FContext.Entry<TQARunMakers>().Normal;
    // A maker that is not installed yields null, which StartRun turns into a return to the
    // options.
    StartRun(make ? make(this, FContext) : nullptr);
}

void TKyQATestFrm::StartFunnyRun()
{
    const auto& make = FContext.Entry<TQARunMakers>().Funny;
    StartRun(make ? make(this, FContext) : nullptr);
}

void TKyQATestFrm::StartRun(TKyQARunFrm* ARun)
{
    if (!ARun) {
        ShowOptions();
        return;
    }
    // FRun is a QPointer and turns null when the run is deleted, which is why resizeEvent tests
    // it.
    FRun = ARun;
    ARun->setGeometry(rect());
    ARun->OnNewQA = [this](QObject*) { ShowOptions(); };
    ARun->show();
    ARun->raise();
    // Comes last, when the run already has its size, its way back to the options and its place on
    // top.
    ARun->CreateFromOptions(FOptionForm->Options());
}

void TKyQATestFrm::ShowOptions()
{
    panLoading->hide();
    FOptionForm->show();
    FOptionForm->raise();
}

void TKyQATestFrm::resizeEvent(QResizeEvent* event)
{
    TKyChildFrm::resizeEvent(event);
    FOptionForm->setGeometry(rect());
    if (FRun)
        FRun->setGeometry(rect());
    panLoading->SetBounds(QRectF((width() - 200) / 2.0, (height() - 60) / 2.0, 200, 60));
}
