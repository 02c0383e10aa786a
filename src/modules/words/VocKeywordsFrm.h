#pragma once
// The hub's sub-screen 4, "3,000 KEYWORDS": the shipped keywords in an alphabetical list with a
// letter strip and a search field, ten category buttons listing a category's keywords, the
// chosen keyword's meanings and sound, a selection of words for review, and a review that every
// 21 seconds shows and speaks another selected word (or any keyword) in a second panel.

#include "modules/words/VocChildFrm.h"
#include "platform/ui/Timer.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TABCSelector;
class TAdvPanel;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TDibObject;
class TDocumentView;
class TFloatAnimation;
class TFxLabel;
class TODFFile;
class TODFList;
class TODFObj;
class TOrvListControl;
class TTimerDibEdit;

// The category masks of the ten buttons and whether a keyword of the table belongs to one.
inline constexpr std::array<std::uint32_t, 10> KeywordMasks { 1, 2, 4, 8, 16, 32, 128, 256, 512, 1024 };
inline constexpr std::uint32_t KeywordOthersMask = 512;
inline constexpr std::uint32_t KeywordLangMask = 1024;
bool KeywordInCategory(std::uint32_t AMask, std::int32_t AAttr, std::uint8_t ALang);
// The row icon of a keyword: the first of the bits 1 ... 256 gives 0 ... 7, none gives 8.
int KeywordIcon(std::int32_t AAttr);

// What the keywords screen keeps for the rest of the run.
struct TKeywordsRunState {
    std::uint32_t Category { 0 };
    int WordIndex { 0 };
    int SubWordIndex { 0 };
    QString Selected;
};

class TKyVocKeywordsFrm : public TKyVocChildFrm {
public:
    TKyVocKeywordsFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyVocKeywordsFrm() override;

    void Setup() override;

    void ShowMainWord(int N, bool ASpeak);
    void ShowSubWord(int N, bool ASpeak);
    void SpeakKeyword(int N, bool AOnlyAvailable);
    void ShowKeywordCategory(std::uint32_t AMask);
    void SetCategoryButtons(TDexButton* APressed);
    bool SelectIfListed(const QString& AWord);
    void ShowNextWordToLearn();

    void cmdCatClick(int AIndex);
    void ABCSelector1CharClick(const QString& AText);
    void edSearchChanged();
    void cmdAddClick();
    void FloatAnimation1Finish();
    void cmdRemoveClick();
    void ListSelectedChanged();
    void cmdShowSubClick();
    void cmdPlayClick();
    void cmdStopClick();
    void firstWaitTimer();
    void timerSpeakTimer();

    // The most rows the review draws before it takes what it drew last.
    static constexpr int MaxReviewDraws = 64;
    // For the tests: the random draws of the review, 0 ... bound - 1.
    std::function<int(int bound)> Random;

    // For the tests.
    std::uint32_t CurrentCategory() const { return FCurrentCategory; }
    int CurrentWordIndex() const { return FCurrentWordIndex; }
    int CurrentSubWordIndex() const { return FCurrentSubWordIndex; }
    TODFObj* Table() const { return FTable; }
    TODFList* AllWords() const { return WordList; }
    TOrvListControl* CategoryList() const { return SubWordList; }
    TOrvListControl* Selected() const { return ListSelected; }
    TFxLabel* MainWord() const { return lbMainWord; }
    TFxLabel* SubWord() const { return lbSubWord; }
    TFxLabel* CategoryTitle() const { return lbCategory; }
    TDexButton* CategoryButton(int i) const { return FCats[std::size_t(i)]; }
    TDexButton* PlayButton() const { return cmdPlay; }
    TDexButton* StopButton() const { return cmdStop; }
    TDexButton* MainSoundButton() const { return cmdMainSound; }
    TTimerDibEdit* SearchEdit() const { return edSearch; }
    TAdvPanel* FlyingWord() const { return wordAni; }
    const TTimer& FirstWait() const { return firstWait; }
    const TTimer& SpeakTimer() const { return timerSpeak; }
    TAdvPanel* SubPanel() const { return panSub; }
    TAdvPanel* SelectBlock() const { return layoutSelect; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadPictures();
    void panBackgroundResize();
    void layoutButtonsResize();
    TODFFile* GoTo(int N);
    void StartReview();
    // The record of a row of the selection: its data, or for a restored row its word's record.
    int SelectedRecord(int ARow);

    TODFObj* FTable { nullptr };
    std::uint32_t FCurrentCategory { 1 };
    int FCurrentWordIndex { 0 };
    int FCurrentSubWordIndex { 0 };
    std::unique_ptr<TDibObject> FDibBk;

    TAdvPanel* panBackground { nullptr };
    TAdvPanel* panMain { nullptr };
    TFxLabel* lbMainWord { nullptr };
    TDexButton* cmdMainSound { nullptr };
    TDexButton* cmdAdd { nullptr };
    TDocumentView* docMain { nullptr };
    QWidget* ltList { nullptr };
    TTimerDibEdit* edSearch { nullptr };
    TDexPicture* DexPicture2 { nullptr };
    TODFList* WordList { nullptr };
    TABCSelector* ABCSelector1 { nullptr };
    TDexPicture* DexPicture1 { nullptr };
    QWidget* layoutCats { nullptr };
    QWidget* layoutButtons { nullptr };
    std::array<TDexButton*, 10> FCats {};
    TFxLabel* lbCategory { nullptr };
    TOrvListControl* SubWordList { nullptr };
    TAdvPanel* panSub { nullptr };
    TFxLabel* lbSubWord { nullptr };
    TDexButton* cmdSubSound { nullptr };
    TDexButton* cmdSearch { nullptr };
    TDocumentView* docSub { nullptr };
    TAdvPanel* layoutSelect { nullptr };
    TFxLabel* lbSelected { nullptr };
    TDexButton* cmdRemove { nullptr };
    TDexButton* cmdStop { nullptr };
    TDexButton* cmdPlay { nullptr };
    TOrvListControl* ListSelected { nullptr };
    TDexButton* cmdShowSub { nullptr };
    TAdvPanel* wordAni { nullptr };
    TFxLabel* lbWordAni { nullptr };
    std::unique_ptr<TFloatAnimation> FloatAnimation1;
    std::unique_ptr<TFloatAnimation> FloatAnimationX;
    TTimer firstWait;
    TTimer timerSpeak;
    TDEXImage* dexAllWords { nullptr };
    TDEXImage* dexIcons { nullptr };
    TDEXImage* dexSearchIcon { nullptr };
    TDEXImage* dexSound { nullptr };
    QString FFlyingWord;
    int FFlyingRecord { 0 };
};
