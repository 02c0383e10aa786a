#pragma once
// The vocabulary page of a beginners' lesson: the lesson's words as word cards that speak when
// tapped, beside them the lesson's vocabulary notes, and the three word games played as scenes
// with the lesson's words and their sounds.

#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class QByteArray;
class TAdvPanel;
class TBassSoundPlayer;
class TDibObject;
class TDocumentView;
class TDexButton;
class TDGViewer;
class TFxLabel;
class TKyVocCard;
class TODFObj;
class TScreenContext;
class TTimer;

// One "VocList" line: word, ":", the class in brackets, a space, the meaning, and optionally "\"
// with a picture number. A line without ":" or ")" leaves that part empty.
struct TVocLine {
    QString Word;
    QString Kind;
    QString Meaning;
    int Picture { 0 };
};
TVocLine ParseVocLine(const QString& ALine);
// The cards of a "VocList": every line that is not blank, with its 0-based line number, which
// finds its sound and numbers its game line. Lines end at CR LF, CR or LF.
struct TVocListLine {
    int Line { 0 };
    TVocLine Voc;
};
std::vector<TVocListLine> ParseVocList(const QString& AText);

// Where ArrangeCards puts count cards of w x h in a box of W x H, in line order; empty when
// not even one column fits.
std::vector<QRectF> CardPlaces(int count, float w, float h, float W, float H);

class TKyABCVocFrm : public QWidget {
public:
    // 840 x 592; the main window hides its references panel.
    TKyABCVocFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyABCVocFrm() override;

    // The cards of lesson ALessonIndex's "VocList" and its "Vocabulary" notes.
    void SetupWith(TODFObj* ALessons, TODFObj* ASents, int ALessonIndex);
    // Pauses a running game while the program is inactive and resumes it afterwards.
    void ActiveChanged(bool OnOff);

    void BuildCards(const QString& AText);
    void ArrangeCards();
    void cmdBackClick();
    void cmdWordListClick();
    void cmdLearnClick();
    void cmdMatchClick();
    void cmdRetypeClick();
    // Game AGame (1 learning, 2 matching, 3 retyping) after "Loading . . ." has painted.
    void StartGame(int AGame);
    void WaitingTimer();
    // Only ID 1 with the number of a card's line gets a buffer: a fresh copy of its sound.
    bool PlayerRequireBuffer(std::int32_t ID, std::int32_t Data, QByteArray& Buffer);
    void PlayerUserEvent(std::int32_t APara1);

    std::function<void(QObject* Sender)> FOnClose;

    // For the tests.
    int LessonIndex { 0 };
    const std::vector<TKyVocCard*>& Cards() const { return FCards; }
    const QString& WordText() const { return FWordText; }
    bool NotesAvailable() const { return FNotesAvailable; }
    TAdvPanel* NotesPanel() const { return panNotes; }
    TDocumentView* Notes() const { return docVoc; }
    QScrollArea* WordBox() const { return WordList; }
    TFxLabel* LessonTitle() const { return lbLesTitle; }
    TBassSoundPlayer* SoundPlayer() const { return Speaker; }
    const TDibObject* CardPicture() const { return FCardDib.get(); }
    void SetCardPicture(std::unique_ptr<TDibObject> ADib);
    TDGViewer* GamePlayer() const { return Player; }
    QWidget* LearningPage() const { return layoutLearning; }
    QWidget* ListPage() const { return layoutList; }
    QWidget* LoadingPanel() const { return panLoading; }
    TDexButton* BackButton() const { return cmdBack; }
    TDexButton* WordListButton() const { return cmdWordList; }
    TDexButton* LearnButton() const { return cmdLearn; }
    TDexButton* MatchButton() const { return cmdMatch; }
    TDexButton* RetypeButton() const { return cmdRetype; }
    TTimer* WaitingTimerObj() const { return Waiting; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadPictures();
    // The task buttons, the learning page with the viewer, "Loading . . ." (ABCVocGames.cpp).
    void BuildGamePage();
    // Places the task buttons at the right of the top bar; the x where they begin.
    int ArrangeTaskButtons();
    void LayoutPage();
    void layoutListResize();
    void layoutLearningResize();
    void MarkButton(TDexButton* APressed);
    void docVocHyperLink(int AData);
    void WordListMouseDown(const QPointF& APoint);
    void WordListMouseMove(const QPointF& APoint);
    void WordListMouseUp(const QPointF& APoint);

    TScreenContext& FContext;
    TODFObj* odfLessons { nullptr };
    TODFObj* odfSents { nullptr };
    std::unique_ptr<TDibObject> FCardDib;
    std::unique_ptr<TDibObject> FPanelDib;
    std::unique_ptr<TDibObject> FBackgroundDib;
    std::unique_ptr<TDibObject> FTitleDib;
    std::vector<TKyVocCard*> FCards;
    // The "VocList" line of each card, the number the games ask for its sound by.
    std::vector<int> FCardLines;
    QString FWordText;
    bool FNotesAvailable { false };
    float FPressScroll { 0 };
    QPointF FPressPoint;

    QWidget* picTitle { nullptr };
    TDexButton* cmdBack { nullptr };
    TFxLabel* lbLesTitle { nullptr };
    QWidget* layoutList { nullptr };
    TAdvPanel* panNotes { nullptr };
    TDocumentView* docVoc { nullptr };
    QScrollArea* WordList { nullptr };
    QWidget* FCardBox { nullptr };
    TBassSoundPlayer* Speaker { nullptr };
    TDexButton* cmdWordList { nullptr };
    TDexButton* cmdLearn { nullptr };
    TDexButton* cmdMatch { nullptr };
    TDexButton* cmdRetype { nullptr };
    QWidget* layoutLearning { nullptr };
    TDGViewer* Player { nullptr };
    QWidget* panLoading { nullptr };
    TTimer* Waiting { nullptr };
};
