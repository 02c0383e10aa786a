#pragma once
// The start screen, task 0: the program's modules as coloured panels with image buttons and
// short descriptions, the instructions, the listening-course library, the about button and a
// quick-tips card that opens by itself once a run. The main window hides it instead of freeing
// it; Reshow tells it when it is shown again or left.

#include "platform/ui/Timer.h"
#include "shell/ChildFrm.h"

#include <QImage>

#include <cstdint>
#include <memory>

class QLabel;
class QScrollArea;
class TAdvPanel;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TDocumentView;
class TFloatAnimation;
class TFxLabel;
class TKyListeningBox;
class TScreenContext;
class TTipToolButton;

class TKyStartFrm : public TKyChildFrm {
public:
    // The listening box is made on AContext, which outlives the start screen.
    TKyStartFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyStartFrm() override;

    // True when the screen becomes current, false when it is left.
    void Reshow(bool AShow);
    void ShowQuickTips();
    void HideQuickTips();
    // The arrangement by the screen's proportions.
    void ContainerResize();
    void WaitingTimer();
    void timeQuickTipsTimer();
    void cmdTipNextClick();

    std::uint8_t ArrangeOrient() const { return FArrangeOrient; }
    bool HasShowedQuickTips() const { return FHasShowedQuickTips; }
    const TTimer& QuickTipsTimer() const { return timeQuickTips; }
    // The scroll box and whether it scrolls along each axis.
    QScrollArea* Container() const { return FContainer; }
    bool ScrollsHorizontally() const;
    bool ScrollsVertically() const;
    // The panels by name ("panInstructions", "panGrammar", ...), their bounds in the scroll box.
    TAdvPanel* Panel(const char* name) const;
    QRectF PanelBounds(const char* name) const;
    QWidget* Tools1() const { return ltTools1; }
    QWidget* Tools2() const { return ltTools2; }
    QWidget* Space() const { return ltSpace; }
    TDexButton* ModuleButton(int ATaskID) const;
    TDexButton* AboutButton() const { return cmdAbout; }
    // Where a panel's faint picture lies in it ("panVocabulary", "panReading", "panTestYourself",
    // "panWriting"); empty where it shows none.
    QRectF DecorationBounds(const char* name) const;
    TKyListeningBox* Listenings() const { return FListenings; }
    QWidget* QuickTipsLayer() const { return QuickTips; }
    TAdvPanel* TipCard() const { return panTip; }
    QLabel* TipLabel() const { return lbTips; }
    QWidget* TipNextButton() const;
    QWidget* TipCloseButton() const;
    QWidget* QuickTipsButton() const;
    bool TipAnimating() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadResources();
    // The help document of record 6 of the instructions table.
    void LoadInstructions();
    void BuildPanels();
    void ArrangeLandscape();
    void ArrangePortrait();
    void FinishArrangement(bool horizontal, bool vertical);
    float FitHeight(TAdvPanel* panel, float tag, float w);
    float ColumnHeight();
    bool ColumnsFit();
    void UpdateTip();
    void LayoutPanel(TAdvPanel* panel);
    void PaintDecoration(TAdvPanel* panel, QPainter& painter, const QImage& picture);
    QRectF DecorationRect(TAdvPanel* panel, const QImage& picture) const;
    TDexButton* AddModuleButton(TAdvPanel* panel, int picture, int task);
    void BuildTipCard();

    std::uint8_t FArrangeOrient { 0 };
    QImage FDecoVoc;
    QImage FDecoRead;
    QImage FDecoQA;
    TKyListeningBox* FListenings { nullptr };
    bool FHasShowedQuickTips { false };

    TAdvPanel* panBackground { nullptr };
    QScrollArea* FContainer { nullptr };
    QWidget* FContent { nullptr };
    TDexButton* cmdAbout { nullptr };
    TTimer Waiting;
    QWidget* QuickTips { nullptr };
    TAdvPanel* panTip { nullptr };
    TAdvPanel* ltTipsTop { nullptr };
    QWidget* ltTipContent { nullptr };
    QLabel* lbTips { nullptr };
    TAdvPanel* ltTipsBottom { nullptr };
    TTipToolButton* cmdTipNext { nullptr };
    TTipToolButton* cmdQuickTips { nullptr };
    TControl* cmdTipClose { nullptr };
    std::unique_ptr<TFloatAnimation> aniShowTip;
    TTimer timeQuickTips;
    TDEXImage* dexWrite { nullptr };
    TDexPicture* picWrite { nullptr };

    TAdvPanel* panInstructions { nullptr };
    TDocumentView* docInstructions { nullptr };
    TAdvPanel* panQuickTipsBar { nullptr };
    TAdvPanel* panGrammar { nullptr };
    TAdvPanel* panVocabulary { nullptr };
    TAdvPanel* panListenings { nullptr };
    TAdvPanel* panSpeaking { nullptr };
    TAdvPanel* panReading { nullptr };
    TAdvPanel* panWriting { nullptr };
    TAdvPanel* panTestYourself { nullptr };
    TAdvPanel* panTools { nullptr };
    QWidget* ltTools1 { nullptr };
    QWidget* ltTools2 { nullptr };
    QWidget* ltSpace { nullptr };
    std::unique_ptr<TFloatAnimation> FWheelScroll;
};
