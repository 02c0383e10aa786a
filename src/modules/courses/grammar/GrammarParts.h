#pragma once
// Small parts of the advanced grammar screen: an entry of its back history, the score badge of
// one exercise, and the contents panel that docks at the left or slides in over a shadow.
//
//   docked --Arrange (narrow)--> hidden --SlideIn--> in, shadow 0.6
//   in --SlideOut (item chosen, shadow pressed)--> hidden
//   hidden or in --Arrange (wide)--> docked

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TDEXImage;
class TDimLayer;
class TDocumentView;
class TFloatAnimation;
class TFxLabel;

// Where the learner was in a unit.
class TLastUnitInfo {
public:
    TLastUnitInfo(int AUnitNum, const TDocumentView& ADoc) : FUnitNum(AUnitNum) { InfoFromDoc(ADoc); }
    void InfoFromDoc(const TDocumentView& ADoc);
    void RestoreInDoc(TDocumentView& ADoc) const;

    int FUnitNum { 0 };
    int FTopIndex { 0 };
    int FIndex { 0 };
};

// The badge of an exercise: its number over the empty picture (frame 0), and after Done the
// score over the scored picture (frame 1).
class TExerResultItem : public QWidget {
public:
    explicit TExerResultItem(QWidget* AParent);

    // Lent; the list outlives the badge.
    void SetBackgroundPicture(const TDEXImage* APicture);
    const TDEXImage* BackgroundPicture() const { return FBitmap; }
    int ResultIndex() const { return FResIndex; }
    void SetResultIndex(int Value);
    // Shows the score, two decimals in bold.
    void SetResult(float Value);
    void Reset();

    bool HadResult() const { return FHadResult; }
    TFxLabel* IndexLabel() const { return FIndex; }
    TFxLabel* ResultLabel() const { return FResult; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const TDEXImage* FBitmap { nullptr };
    int FResIndex { 0 };
    TFxLabel* FIndex { nullptr };
    TFxLabel* FResult { nullptr };
    bool FHadResult { false };
};

// The list panel of a grammar screen at the left of its frame.
class TGrammarSlidingList {
public:
    // APanel and AShadow are children of AFrame.
    TGrammarSlidingList(QWidget* AFrame, QWidget* APanel, TDimLayer* AShadow);
    ~TGrammarSlidingList();

    // Docked beside AMain when the frame is more than 1024 wider than the panel; else AMain
    // fills the frame and the panel waits off screen. Whether it docked.
    bool Arrange(QWidget* AMain);
    void SlideIn();
    // Only when the panel is an overlay on screen.
    void SlideOut();
    bool Docked() const { return FDocked; }
    bool Showing() const;

    TFloatAnimation* PanelAnimation() const { return FPanelAni.get(); }
    TFloatAnimation* ShadowAnimation() const { return FShadowAni.get(); }

private:
    QWidget* FFrame;
    QWidget* FPanel;
    TDimLayer* FShadow;
    bool FDocked { false };
    std::unique_ptr<TFloatAnimation> FPanelAni;
    std::unique_ptr<TFloatAnimation> FShadowAni;
};

// Whether a frame this wide docks a list panel this wide.
inline bool GrammarListDocks(int AFrameWidth, int APanelWidth)
{
    return AFrameWidth - APanelWidth > 1024;
}
