#pragma once
// The advanced conversations (task 6): the chapter menu in a side panel, the chapter's title and
// three page buttons at the top, and one of the pages below: the introduction, the dialogues
// (with their role practice) and the completion exercises. The chapter on view is kept in the
// settings file; the page last chosen only for the run.
//
// Menu panel (a sliding overlay unless the screen is wide enough to pin it):
//   hidden --cmdShowListClick (ShowList)--> in, shadow 0.6
//   in --cmdShowListClick, Shadow press, a chapter chosen (HideList)--> hidden
//   either --FrameResize (wider than 1000)--> pinned; pinned --FrameResize (1000 or less)--> hidden

#include "shell/ChildFrm.h"

#include <memory>

class TScreenContext;
class TAdvPanel;
class TDexButton;
class TDibObject;
class TDimLayer;
class TFloatAnimation;
class TFxLabel;
class TKyConvCompleteFrm;
class TKyConvDialogFrm;
class TKyConvIntroFrm;
class TKyConvPracticeFrm;
class TODFObj;
class TTrackerControl;

// The page last chosen in this run: 0 introduction, 1 dialogues, 2 completion; never stored.
struct TConversationRunState {
    int Page { 0 };
};

class TKyConversationFrm : public TKyChildFrm {
public:
    TKyConversationFrm(QWidget* AOwner, TScreenContext& AContext);
    // Keeps the chapter on view in the settings file.
    ~TKyConversationFrm() override;

    void ShowChapter(int N);
    void MenuHottrack(const QString& AID);
    void cmdIntroClick();
    void cmdDialogsClick();
    void cmdCompleteClick();
    void cmdShowListClick();
    void ShowList();
    void HideList();
    void StartPractice();
    void FrameResize();
    void layoutContentResize();

    int Chapter() const { return FChapter; }
    bool ListPinned() const { return FShowListVisible; }
    TKyConvIntroFrm* Introduction() const { return FIntroduction; }
    TKyConvDialogFrm* Dialogs() const { return FDialogs; }
    TKyConvCompleteFrm* Completion() const { return FCompletion; }
    TKyConvPracticeFrm* Practice() const { return FPractice; }
    TFloatAnimation* ListAnimation() const { return aniList.get(); }
    TFloatAnimation* ShadowAnimation() const { return aniShadow.get(); }

    TODFObj* odfConvers { nullptr };

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClosePractice();

    std::unique_ptr<TDibObject> FBackgroundDib;
    int FChapter { 0 };
    bool FShowListVisible { false };
    int FShadowTag { 0 };
    TKyConvIntroFrm* FIntroduction { nullptr };
    TKyConvDialogFrm* FDialogs { nullptr };
    TKyConvCompleteFrm* FCompletion { nullptr };
    TKyConvPracticeFrm* FPractice { nullptr };
    std::unique_ptr<TFloatAnimation> aniList;
    std::unique_ptr<TFloatAnimation> aniShadow;
    TScreenContext& FContext;

    QWidget* layoutMain { nullptr };
    TAdvPanel* panTop { nullptr };
    TFxLabel* lbTitle { nullptr };
    TDexButton* cmdShowList { nullptr };
    QWidget* panTasks { nullptr };
    TDexButton* cmdIntro { nullptr };
    TDexButton* cmdDialogs { nullptr };
    TDexButton* cmdComplete { nullptr };
    QWidget* layoutContent { nullptr };
    TAdvPanel* panList { nullptr };
    TTrackerControl* Menu { nullptr };
    TDimLayer* Shadow { nullptr };
};
