#pragma once
// The vocabulary page of a beginners' lesson: the lesson's words as word cards that speak when
// tapped, and beside them the lesson's vocabulary notes. The word games come with the scene
// viewer; until then the page shows no game buttons.

#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class TAdvPanel;
class TBassSoundPlayer;
class TDibObject;
class TDocumentView;
class TDexButton;
class TFxLabel;
class TKyVocCard;
class TODFObj;

// One "VocList" line: word, ":", the class in brackets, a space, the meaning, and optionally "\"
// with a picture number. A line without ":" or ")" leaves that part empty.
struct TVocLine {
    QString Word;
    QString Kind;
    QString Meaning;
    int Picture { 0 };
};
TVocLine ParseVocLine(const QString& ALine);

// Where ArrangeCards puts count cards of w x h in a box of W x H, in line order; empty when
// not even one column fits.
std::vector<QRectF> CardPlaces(int count, float w, float h, float W, float H);

class TKyABCVocFrm : public QWidget {
public:
    // 840 x 592; the main window hides its references panel.
    explicit TKyABCVocFrm(QWidget* AOwner = nullptr);
    ~TKyABCVocFrm() override;

    // The cards of lesson ALessonIndex's "VocList" and its "Vocabulary" notes.
    void SetupWith(TODFObj* ALessons, TODFObj* ASents, int ALessonIndex);
    // The games' scene player comes with the scene viewer; nothing runs yet.
    void ActiveChanged(bool OnOff) { (void)OnOff; }

    void BuildCards(const QString& AText);
    void ArrangeCards();
    void cmdBackClick();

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadPictures();
    void LayoutPage();
    void layoutListResize();
    void docVocHyperLink(int AData);
    void WordListMouseDown(const QPointF& APoint);
    void WordListMouseMove(const QPointF& APoint);
    void WordListMouseUp(const QPointF& APoint);

    TODFObj* odfLessons { nullptr };
    TODFObj* odfSents { nullptr };
    std::unique_ptr<TDibObject> FCardDib;
    std::unique_ptr<TDibObject> FPanelDib;
    std::unique_ptr<TDibObject> FBackgroundDib;
    std::unique_ptr<TDibObject> FTitleDib;
    std::vector<TKyVocCard*> FCards;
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
};
