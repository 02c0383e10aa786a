#pragma once
// Task 2, the vocabulary hub: a tool panel of seven picture buttons on the left, each opening one
// sub-screen in the content area; one sub-screen exists at a time.
//
// Switch:
//   idle --button click (SelectChild: old one freed, "Loading . . ." shown)--> waiting
//   waiting --another click (SelectChild)--> waiting, for the newer index
//   waiting --WaitingTimer: created, ShowChild (parented, disabled, Setup)--> appearing
//   appearing --aniAppearFinish (enabled)--> idle;  appearing --click--> waiting

#include "modules/words/VocChildFrm.h"
#include "platform/ui/Timer.h"
#include "shell/ChildFrm.h"

#include <QPointer>

#include <array>
#include <memory>

class TAdvPanel;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TFloatAnimation;
class TScreenContext;

class TKyVocabularyFrm : public TKyChildFrm {
public:
    // "Vocabulary Study"; the tool pictures, then the sub-screen the last hub of the run showed
    // as by a click.
    TKyVocabularyFrm(QWidget* AOwner, TScreenContext& AContext);
    // Keeps FCurrentTask in the context's run state.
    ~TKyVocabularyFrm() override;

    void ActiveChanged(bool OnOff) override;

    void LoadToolBitmaps();
    void OpenLastChild();
    // The click handler of each button by its index (0 ... 6).
    void ToolClick(int AIndex);
    void SelectChild(TDexButton* Sender, int AIndex);
    void WaitingTimer();
    void aniAppearFinish();

    static constexpr int ToolCount = 7;

    // For the tests.
    TKyVocChildFrm* CurrentChild() const { return FCurrentChild; }
    int CurrentTask() const { return FCurrentTask; }
    bool SmallMode() const { return FSmallMode; }
    TDexButton* ToolButton(int AIndex) const { return FButtons[std::size_t(AIndex)]; }
    QWidget* ContentArea() const { return mainContent; }
    TAdvPanel* ToolPanel() const { return panTools; }
    TAdvPanel* LoadingPanel() const { return panLoading; }
    bool Waiting() const { return FWaiting.Enabled(); }
    bool Appearing() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateToolButtons(TDexButton* Sender);
    void FreeCurrentChild();
    void SetWideTools();
    void SetSmallTools();
    void ShowChild(TKyVocChildFrm* AFrame);
    TKyVocChildFrm* CreateChild(int AIndex);

    TScreenContext& FContext;
    QWidget* mainContent { nullptr };
    std::unique_ptr<TFloatAnimation> aniAppear;
    TAdvPanel* panTools { nullptr };
    TDexPicture* DexPicture1 { nullptr };
    std::array<TDexButton*, ToolCount> FButtons {};
    TAdvPanel* panLoading { nullptr };
    TTimer FWaiting;
    TDEXImage* dexDeco { nullptr };

    QPointer<TKyVocChildFrm> FCurrentChild;
    bool FSmallMode { false };
    int FCurrentTask { 0 };
};
