#pragma once
// The writing assistant (task 5): a top bar of four page buttons and one page below them at a
// time: instructions, writing lessons, common errors and sample essays. A page is made 100 ms
// after its button (the "Loading . . ." panel shows meanwhile) and fades in after a second.
//
//   page shown --OpenWritingPage (frees it, Waiting on)--> loading
//   loading --Waiting tick (ShowWritingPage, aniAppear)--> page shown

#include "modules/courses/writing/WritingData.h"
#include "shell/ChildFrm.h"

#include <array>
#include <memory>

class TScreenContext;
class TAdvPanel;
class TDexButton;
class TFloatAnimation;
class TTimer;

class TKyWritingFrm : public TKyChildFrm {
public:
    TKyWritingFrm(QWidget* AOwner, TScreenContext& AContext);
    // Keeps the page shown as the last page of the run.
    ~TKyWritingFrm() override;

    void OpenWritingPage(int APage);
    void WaitingTimer();

    int CurrentTask() const { return FCurrentTask; }
    TTimer* Waiting() const { return FWaiting.get(); }
    TFloatAnimation* AppearAnimation() const { return aniAppear.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void EnablePageButtons(int APage);
    void FreeWritingPage();
    void ShowWritingPage(QWidget* APage, int ANumber);

    QWidget* FCurrentChild { nullptr };
    int FCurrentTask { 0 };
    TAdvPanel* panTop { nullptr };
    std::array<TDexButton*, 4> FButtons {};
    QWidget* mainContent { nullptr };
    TAdvPanel* panLoading { nullptr };
    std::unique_ptr<TFloatAnimation> aniAppear;
    std::unique_ptr<TTimer> FWaiting;
    TScreenContext& FContext;
};
