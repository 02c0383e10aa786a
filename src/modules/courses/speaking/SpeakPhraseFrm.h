#pragma once
// The phrases page of the basic conversations: a list of phrase pages (with heading rows) and
// the chosen page drawn on a paper, each phrase line with its label and a sound button that
// plays the phrase from "Phrases.oda". The list docks beside the paper when the page is wide
// enough, otherwise it slides in over it.
//
//   docked --resize (narrow)--> hidden --ListToggle (ShowList)--> in
//   in --ListToggle, a row chosen, a press on the paper (HideList)--> hidden
//   hidden or in --resize (wide)--> docked

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class TScreenContext;
class QLabel;
class QScrollArea;
class TBassSoundPlayer;
class TDEXImage;
class TDexButton;
class TDibCanvas;
class TDibObject;
class TFloatAnimation;
class TODFObj;
class TOrvListControl;

inline constexpr int PhraseListWidth = 350;
inline constexpr int PhrasePaperWidth = 624;

class TKySpeakPhraseFrm : public QWidget {
public:
    TKySpeakPhraseFrm(QWidget* AOwner, TScreenContext& AContext);
    // The lent button lets go of the page.
    ~TKySpeakPhraseFrm() override;

    // The hub's list button: its click toggles the list; shown while the list is not docked.
    void SetShowListButton(TDexButton* AButton);

    void ListToggle();
    void ShowList();
    void HideList();
    // Row i shows record i + 1.
    void ShowPhrase(int AIndex);
    void RenderPhrase(const QString& AText);
    void CenterPaper();
    // Plays the sound of record ATag of "Phrases.oda".
    void PlaySound(int ATag);

    struct TSoundButton {
        TDexButton* Button;
        int Tag;
    };
    const std::vector<TSoundButton>& Buttons() const { return FButtons; }
    bool ListDocked() const { return FShowListVisible; }
    QPointF Origin() const { return FOrigin; }
    // The page's drawing, in strips from the top (PhraseStripHeight each).
    const std::vector<std::unique_ptr<TDibCanvas>>& Strips() const { return FStrips; }
    TBassSoundPlayer* Player { nullptr };

    TODFObj* odfContent { nullptr };

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    void FreeButtons();
    void AddSoundButton(float X, float Y, int ANumber);
    void EnableButtons(bool AEnable);
    void PaintPaper(QPainter& APainter);
    void SetDocked(bool ADocked);

    std::vector<TSoundButton> FButtons;
    std::vector<std::unique_ptr<TDibCanvas>> FStrips;
    std::unique_ptr<TDibObject> FPaperDib;
    TDEXImage* dexSpeaker { nullptr };
    TDEXImage* dexBullets { nullptr };
    QWidget* FPaperHolder { nullptr };
    QPointF FOrigin { 20, 20 };
    QPointer<TDexButton> FShowListButton;
    bool FShowListVisible { false };
    std::unique_ptr<TFloatAnimation> aniList;
    TScreenContext& FContext;

    QWidget* panList { nullptr };
    TOrvListControl* listContent { nullptr };
    QScrollArea* Content { nullptr };
    QWidget* panPaper { nullptr };
    QLabel* lbLoading { nullptr };
    QWidget* ltTitle { nullptr };
    QLabel* lbTitle { nullptr };
    QWidget* ltShowList { nullptr };
    TDexButton* cmdShowList { nullptr };
};
