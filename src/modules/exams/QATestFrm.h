#pragma once
// Task 10, the exam test screen: the options page, and over it the run that START NORMAL or
// START FUNNY begins once a "Loading . . ." panel has painted.
//
//   options --OnStartNormal / OnStartFunny (BeginRun)--> loading, Waiting armed (100 ms)
//   loading --WaitingTimer: StartNormalRun / StartFunnyRun--> run
//   run --its OnNewQA (ShowOptions)--> options
//   loading --no run installed--> options

#include "modules/exams/QARun.h"
#include "platform/ui/Timer.h"
#include "shell/ChildFrm.h"

#include <QPointer>

class QLabel;
class TAdvPanel;
class TQAOptionsFrm;
class TScreenContext;

class TKyQATestFrm : public TKyChildFrm {
public:
    TKyQATestFrm(QWidget* AOwner, TScreenContext& AContext);

    // 0 the normal run, 1 the game-style run.
    void BeginRun(int AKind);
    void WaitingTimer();
    void StartNormalRun();
    void StartFunnyRun();
    void ShowOptions();

    TQAOptionsFrm* OptionForm() const { return FOptionForm; }
    TAdvPanel* LoadingPanel() const { return panLoading; }
    TKyQARunFrm* RunFrame() const { return FRun; }
    const TTimer& Waiting() const { return FWaiting; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartRun(TKyQARunFrm* ARun);

    TAdvPanel* panLoading { nullptr };
    TTimer FWaiting;
    TQAOptionsFrm* FOptionForm { nullptr };
    QPointer<TKyQARunFrm> FRun;
    TScreenContext& FContext;
};
