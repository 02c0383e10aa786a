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
class TDexButton;
class TDimLayer;
class TODFObj;
class TOrvResourceFile;
class TPathAlias;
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

// A content table opened for reading in the alias's folder, owned by AOwner; it stays closed
// (Active false) when the file is missing or no table.
TODFObj* OpenGrammarTable(QObject* AOwner, TPathAlias* AAlias, const QString& AName);
// A lesson document beside its list: fixed columns of at most 500 when half the page is that wide
// in landscape, else one column with margins of 16.
void ArrangeGrammarColumns(TDocumentView& ADoc, int APageWidth, bool ALandscape);

// Whether a frame this wide docks a list panel this wide.
inline bool GrammarListDocks(int AFrameWidth, int APanelWidth)
{
    return AFrameWidth - APanelWidth > 1024;
}
