#pragma once
// The basic conversations (task 16): a side bar of three page buttons and one page beside it at
// a time: instructions, everyday phrases, and the server's dialogues. A page is made 100 ms
// after its button, while "Loading . . ." shows.
//
//   page shown --OpenPage (frees it, Waiting on)--> loading --WaitingTimer--> page shown

#include "shell/ChildFrm.h"

#include <array>
#include <memory>

class TScreenContext;
class TAdvPanel;
class TDexButton;
class TTimer;

class TKySpeakingFrm : public TKyChildFrm {
public:
    enum TPage { spInstructions = 0, spPhrases = 1, spDialogs = 3 };

    TKySpeakingFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKySpeakingFrm() override;

    void ActiveChanged(bool OnOff) override;

    void OpenPage(int APage);
    void WaitingTimer();

    QWidget* CurrentChild() const { return FCurrentChild; }
    int CurrentPage() const { return FCurrentPage; }
    TTimer* Waiting() const { return FWaiting.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceChild();

    QWidget* FCurrentChild { nullptr };
    int FCurrentPage { -1 };
    std::unique_ptr<TTimer> FWaiting;
    TScreenContext& FContext;

    TAdvPanel* AdvPanel1 { nullptr };
    TDexButton* cmdInstructions { nullptr };
    TDexButton* cmdPhrases { nullptr };
    TDexButton* cmdServerDialogs { nullptr };
    TDexButton* cmdShowList { nullptr };
    TAdvPanel* panLoading { nullptr };
};
