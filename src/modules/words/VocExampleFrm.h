#pragma once
// Sub-screen 5 of the vocabulary hub, learning by examples: an endless quiz whose questions are
// example sentences of random English-Vietnamese entries with the headword blanked out; the
// learner picks the word among six.
//
// States, each change made by the function named:
//   (setup) --StartWaitTimer (300 ms)--> searching (StartQuestion)
//   searching --SearchTick, a batch of draws a tick--> question shown, or still searching; after
//     the draws' bound the search stops and the quiz waits
//   question --wrong box (cmdWordClick)--> question, the box's word red until WrongSign ends;
//     --right box (RightAnswer)--> flying, the word filled into the gap in green
//   flying --FloatAnimation1Finish--> speaking (PlayQuestionSound, once the sound has come from
//     its volume or the server) or searching
//   speaking --SpeakerStop--> searching

#include "modules/words/VocChildFrm.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class TAnimateButton;
class TBassSoundPlayer;
class TDEXImage;
class TDFCheckbox;
class TDibObject;
class TDocumentView;
class TEditorBuffer;
class TFloatAnimation;
class TFxLabel;
class TODFObj;
class TOrvListControl;
class TTimer;

// The sentence with the word (or an inflected form of it) replaced by five underscores up to
// the next delimiter; empty when neither the word nor one of its variants is in it.
QString MaskWord(const QString& AWord, const QString& ASentence);
// The first character upper-cased, for texts of three characters or more.
QString Capitalize(const QString& AText);
// An entry with examples (bit 31), not passed over (bit 29), of at least three characters.
bool IsExampleCandidate(std::uint32_t AAttributes, const QString& AWord);

// An example paragraph of an entry: its start and length in the document's text.
struct TExampleParagraph {
    std::uint32_t Start { 0 };
    std::uint32_t Length { 0 };
};
// The paragraphs of paragraph format 1 whose English part (character format 3, without ":")
// holds at least seven words.
std::vector<TExampleParagraph> QualifyingExamples(const TEditorBuffer& ABuffer);
// The English sentence (format 3) and its translation (format 0) of a paragraph, trimmed.
void SplitExample(const TEditorBuffer& ABuffer, const TExampleParagraph& APara, QString& AExample, QString& AMeaning);

// The word list, the mark and the total of the last screen of this run, an entry of the screen
// context.
struct TExampleRunState {
    QString Words;
    std::int32_t Mark { 0 };
    std::int32_t Total { 0 };
};

class TKyVocExampleFrm : public TKyVocChildFrm {
public:
    TKyVocExampleFrm(QWidget* AOwner, TScreenContext& AContext);
    // Keeps the word list and the counters for the next screen of the run.
    ~TKyVocExampleFrm() override;

    void Setup() override;

    void StartQuestion();
    // The click of answer box ATag (1 ... 6).
    void cmdWordClick(int ATag);
    void RightAnswer(TDFCheckbox* ABox);
    void FloatAnimation1Finish();
    void PlayQuestionSound(std::int32_t ARecord);
    bool SoundWaiting() const { return FSoundWaiting; }
    void SpeakerStop();
    void ListWordsMouseClicked(float X, float Y);
    // Record r's question, when it has a fitting example.
    bool PrepareQuestion(std::int32_t r);

    // How many records one timer tick draws, and how many one question may draw at most.
    static constexpr int DrawsPerTick = 40;
    static constexpr int MaxDraws = 4000;

    void SetRandomSeed(quint32 ASeed) { FRandom.seed(ASeed); }
    bool Searching() const;
    // The search ran out of draws without a question.
    bool GaveUp() const { return FGaveUp; }
    int Draws() const { return FDraws; }
    QString CurrentWord() const { return FCurrentWord; }
    QString CurrentExample() const { return FCurrentExample; }
    QString CurrentMeaning() const { return FCurrentMeaning; }
    std::int32_t CurrentSound() const { return FCurrentSound; }
    std::int32_t MarkResult() const { return FMarkResult; }
    std::int32_t TotalExamples() const { return FTotalExamples; }
    bool CountResult() const { return FCountResult; }
    TDFCheckbox* Box(int ATag) const { return ATag >= 1 && ATag <= 6 ? FBoxes[std::size_t(ATag - 1)] : nullptr; }
    // The box's word, without its codes.
    QString BoxWord(int ATag) const;
    // How long a wrong box keeps its red word.
    static constexpr int WrongSignTime = 900;
    // The word list joined as it is kept for the run.
    QString WordListText() const;

    std::unique_ptr<TFloatAnimation> aniResult;
    std::unique_ptr<TFloatAnimation> FloatAnimation1;
    std::unique_ptr<TFloatAnimation> FloatAnimation1Y;
    std::unique_ptr<TTimer> StartWait;
    // Runs the draws of a search in bounded batches; it belongs to the screen and dies with it.
    std::unique_ptr<TTimer> SearchTimer;
    // Ends the wrong box's sign.
    std::unique_ptr<TTimer> WrongSign;
    TBassSoundPlayer* SoundPlayer() const { return Speaker; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadPictures();
    void ShowResult();
    void SearchTick();
    // One draw of the search's current stage; true when the question is complete.
    bool DrawOnce(TODFObj& ATable, std::uint32_t N);
    void DealBoxes();
    // The box's caption: its word, red when it is signed wrong.
    void ShowBoxWord(int AIndex, bool AWrong);
    void EndWrongSign();
    void FrameResize();
    void ArrangeBoard();
    void RestoreWordList(const QString& AText);
    std::uint32_t AttributesOf(TODFObj& ATable, std::uint32_t r, QString& AWord) const;

    std::unique_ptr<TDibObject> FBkDib;
    std::unique_ptr<TDibObject> FBoardDib;
    std::array<TDFCheckbox*, 6> FBoxes {};
    std::array<QString, 6> FBoxWords {};
    // The box signed wrong (0 ... 5), -1 for none.
    int FWrongBox { -1 };
    // Where the blank stands in the example, and how much of it it covers.
    qsizetype FBlankAt { 0 };
    qsizetype FBlankLength { 0 };
    QString FCurrentWord;
    QString FCurrentExample;
    QString FCurrentMeaning;
    std::int32_t FCurrentSound { 0 };
    bool FCountResult { false };
    std::int32_t FMarkResult { 0 };
    std::int32_t FTotalExamples { 0 };
    QString FFlyingEntry;
    // The search: the records chosen so far and their words, and the draws made.
    std::vector<std::int32_t> FChosen;
    QStringList FWords;
    int FDraws { 0 };
    bool FGaveUp { false };
    // The question's sound is on its way from the server.
    bool FSoundWaiting { false };
    QRandomGenerator FRandom { QRandomGenerator::securelySeeded() };

    QWidget* panBackground { nullptr };
    QWidget* layoutMain { nullptr };
    QLabel* lbNotes { nullptr };
    QWidget* panBoard { nullptr };
    QWidget* layoutResult { nullptr };
    TFxLabel* lbExample { nullptr };
    TFxLabel* lbMeaning { nullptr };
    TAnimateButton* Waiting { nullptr };
    TDocumentView* Doc { nullptr };
    TFxLabel* lbResult { nullptr };
    QWidget* panLeft { nullptr };
    TOrvListControl* ListWords { nullptr };
    TFxLabel* lbWordAni { nullptr };
    TBassSoundPlayer* Speaker { nullptr };
    TBassSoundPlayer* BuzzSound { nullptr };
    TDEXImage* dexButton { nullptr };
    TDEXImage* dexWaiting { nullptr };
};
