#pragma once
// The hub's notebook screen, "YOUR VOCABULARY": the words of the working notebook stored on one
// day or in one month, chosen on a calendar sheet or in the list of dates; a word board where
// words are typed, checked, proposed, stored, edited and removed; a sticker board that reads its
// stickers aloud when the user stays idle; and a settings side panel that lists, creates, chooses
// and deletes the user's notebooks. Its class operations let other screens append words to the
// working notebook without the screen.

#include "modules/words/VocChildFrm.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QMargins>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCalendarWidget;
class QVariantAnimation;
class TAdvPanel;
class TBassSoundPlayer;
class TControl;
class TDGViewer;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TDexSwitch;
class TDibEdit;
class TFxLabel;
class TKyDataObj;
class TKyVocWord;
class TMultiView;
class TMultilineDibEdit;
class TODFObj;
class TOrvListControl;
class TPopup;
class TSticker;
class TTimer;
class TTransformEffect;

// What the notebook screen keeps for the rest of the run (never in the settings file), an entry
// of the screen context.
struct TVocRunState {
    double LastVocDate { 0 };
    bool LastVocMonthMode { false };
    QString LastStickers;
};

class TKyVocUserFrm : public TKyVocChildFrm {
public:
    TKyVocUserFrm(QWidget* AOwner, TScreenContext& AContext);
    // Keeps the run state.
    ~TKyVocUserFrm() override;

    // "VocabularyFilename" of the settings file; "user" without one.
    static QString GetVocabularyFilename(const TKyDataObj* AData);
    // The full path of notebook AName ("user" when empty) in the user folder, created there when
    // no file of that name exists.
    static QString PrepareVocFile(const TKyDataObj* AData, const QString& AName);
    // The working notebook opened for appending, owned by the caller, who appends its words
    // dated today, flushes, closes and frees it; freeing syncs the notebook to the disk. Null,
    // after the error box, when it cannot be opened or is no notebook (nothing is written then).
    // The next notebook screen starts on today's date with an empty sticker board.
    static TODFObj* PrepareAddVocabulary(TScreenContext& AContext);

    void Setup() override;
    void ActiveChanged(bool OnOff) override;

    void ListVocabularyFiles();
    void OpenVocabularyFile();
    void LoadDayWords();
    void LoadMonthWords();
    void FillWordList();

    // The review calendar and the list of dates (VocUserBoard.cpp).
    void UpdateDateTitle();
    // The date of the selected row of the dates list; 0 with none.
    double GetSelectedReviewDate() const;
    void ListReviewDates();
    void CalendarClick();
    void TheDateDayClick(double ADate);
    void cmdMonthClick();
    void ListReviewChanged();
    void cmdSelDateClick();

    // The sticker board.
    void StickWord(int ARow, bool AAnimate);
    void StickAllWords();
    bool ShowStickerOfWord(int ARow);
    void RemoveStickerOfWord(int ARow);
    void RedrawStickerOfWord(int ARow);
    void RemoveAllStickers();
    void ArrangeStickers();
    QPointF ClampArrangedPosition(const TSticker* ASticker, QPointF APoint) const;
    void KeepStickerInside(TSticker* ASticker);
    void KeepStickersInside();
    void UpdateStickerButtons();
    void UpdateIdleTimer();
    void ReadRandomSticker();
    void RestoreStickers();
    // The board's text form, one line a sticker.
    QString StickersText() const;
    void StickerTap(TSticker* ASticker);
    void StickerSpeak(TSticker* ASticker);
    void StickerRemove(TSticker* ASticker);
    void cmdStickClick();
    void timeIdleTimer();
    void layoutStickersResize();
    // The show animation's value: the new sticker's scale, and where it is on its way.
    float StickPhase() const;
    void SetStickPhase(float AValue);

    // The word board (VocUserWords.cpp).
    void StartNewWord();
    // The first row whose word is AWord without regard to case; -1 without one.
    int FindWordRow(const QString& AWord) const;
    // Each space-separated part must be a dictionary word; the first that is not is named.
    bool CheckWordsInDictionary(const QString& AWord);
    // Stores the typed word, dated as shown, and starts the paper flight.
    void AddWord();
    void DeleteCurrentWord();
    void SpeakWordAt(int ARow);
    void FillFilterList();
    void cmdAddClick();
    void cmdModifyClick();
    void cmdSearchClick();
    void cmdAutoClick();
    void cmdFilterClick();
    void ListFilterChanged();
    void edWordChange();
    void edMeaningsChange();
    void ListVocsChanged();
    void ListVocsDblClick();
    void SpeakerStop();
    // How many dictionary records the proposal draws at most before it gives up.
    static constexpr int MaxProposalDraws = 2000;

    void cmdUpClick();
    void cmdDownClick();
    void cmdNewFileClick();
    void edFileChange();
    void cmdNewOKClick();
    void cmdNewCancelClick();
    void ListFilesChanged();
    void cmdSelFileClick();
    void cmdDelFileClick();
    void cmdSettingsClick();

    // The learning games (VocUserGames.cpp).
    // Fills the word text and the sound flag for game AGame; the number of words that take part.
    int BuildGameWordList(int AGame);
    void ShowTooFewWords(int AGame);
    void SetTaskButtons(TDexButton* APressed);
    void PrepareGame(TDexButton* APressed, int AGame);
    void StartGame(int AGame);
    void FitPlayer();
    void cmdLearnClick();
    void cmdMatchClick();
    void cmdRetypeClick();
    void cmdInputClick();
    void timeShowTaskTimer();
    void layoutLearningResize();
    // Only ID 1 with a word's number gets a buffer: a fresh copy of that word's sound.
    bool PlayerRequireBuffer(std::int32_t ID, std::int32_t Data, QByteArray& Buffer);
    void PlayerUserEvent(std::int32_t APara1);

    // For the tests.
    const QString& GameWordText() const { return FWordListText; }
    bool GameSoundsReady() const { return FWordsSoundReady; }
    TDGViewer* GamePlayer() const { return Player; }
    TAdvPanel* LearningPage() const { return layoutLearning; }
    QWidget* InputPage() const { return layoutInput; }
    TAdvPanel* LoadingPanel() const { return panLoading; }
    TDexButton* InputButton() const { return cmdInput; }
    TDexButton* LearnButton() const { return cmdLearn; }
    TDexButton* MatchButton() const { return cmdMatch; }
    TDexButton* RetypeButton() const { return cmdRetype; }
    TTimer* ShowTaskTimer() const { return timeShowTask; }
    QString Filename() const { return FFilename; }
    double CurrentDate() const { return FCurrentDate; }
    bool MonthMode() const { return FMonth; }
    const std::vector<std::unique_ptr<TKyVocWord>>& Words() const { return FWordList; }
    TODFObj* Notebook() const { return odfVoc; }
    TOrvListControl* WordList() const { return ListVocs; }
    TOrvListControl* FileList() const { return ListFiles; }
    TFxLabel* FilenameLabel() const { return lbFilename; }
    TFxLabel* CountLabel() const { return lbCount; }
    TFxLabel* DateTitle() const { return lbDateTitle; }
    TDexButton* SelFileButton() const { return cmdSelFile; }
    TDexButton* DelFileButton() const { return cmdDelFile; }
    TDexButton* NewFileButton() const { return cmdNewFile; }
    TDexButton* NewOKButton() const { return cmdNewOK; }
    TDexButton* NewCancelButton() const { return cmdNewCancel; }
    TDexButton* SettingsButton() const { return cmdSettings; }
    TDexButton* MonthButton() const { return cmdMonth; }
    TDibEdit* FileEdit() const { return edFile; }
    TAdvPanel* FilesBlock() const { return layoutFiles; }
    TAdvPanel* CreateFileBlock() const { return layoutCreateFile; }
    TMultiView* SettingsPanel() const { return popupSettings; }
    void SetCurrentDate(double ADate) { FCurrentDate = ADate; }
    TOrvListControl* ReviewList() const { return ListReview; }
    TDexButton* SelDateButton() const { return cmdSelDate; }
    TAdvPanel* CalendarPanel() const { return Calendar; }
    QCalendarWidget* CalendarPopup() const { return TheDate; }
    TPopup* CalendarDropDown() const { return popDate; }
    QWidget* PopupLayer() const { return ltPopups; }
    TFxLabel* MonthLabel() const { return lbMonth; }
    TFxLabel* DayLabel() const { return lbDay; }
    TFxLabel* DayOfWeekLabel() const { return lbDOW; }
    const std::vector<TSticker*>& Stickers() const { return FStickers; }
    QWidget* StickersLayout() const { return layoutStickers; }
    TAdvPanel* Board() const { return StickerBoard; }
    TDexButton* StickButton() const { return cmdStick; }
    TDexButton* StickAllButton() const { return cmdStickAll; }
    TDexButton* DelWordButton() const { return cmdDelWord; }
    TDexButton* TidyButton() const { return cmdTidy; }
    TDexButton* ArrangeButton() const { return cmdArrange; }
    TDexSwitch* AutoReadSwitch() const { return swAuto; }
    TTimer* IdleTimer() const { return timeIdle; }
    int LastWordReadIndex() const { return FLastWordReadIndex; }
    TBassSoundPlayer* SoundPlayer() const { return Speaker; }
    bool ShowingSticker() const;
    TDibEdit* WordEdit() const { return edWord; }
    TMultilineDibEdit* MeaningEdit() const { return edMeanings; }
    TFxLabel* BoardTitle() const { return lbBoardTitle; }
    TDexButton* AddButton() const { return cmdAdd; }
    TDexButton* ModifyButton() const { return cmdModify; }
    TDexButton* NewButton() const { return cmdNew; }
    TDexButton* SearchButton() const { return cmdSearch; }
    TDexButton* AutoButton() const { return cmdAuto; }
    TDexButton* FilterButton() const { return cmdFilter; }
    TOrvListControl* FilterList() const { return ListFilter; }
    std::uint32_t CurrentFilter() const { return FCurrentFilter; }
    int ModifyTag() const { return FModifyTag; }
    TControl* Paper() const { return panPaper; }
    bool PaperFlying() const;
    // The dictionary record the last proposal showed; 0 when it found none.
    std::uint32_t ProposedRecord() const { return FProposedRecord; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The working notebook opened for appending; AError gets the message when it cannot be.
    static TODFObj* OpenAddingNotebook(const TKyDataObj* AData, const std::function<void(const QString&)>& AError);
    void BuildInputPage();
    void BuildSettings();
    void LoadPictures();
    void BuildCalendar();
    void BuildStickerBoard();
    void BuildWordBoard();
    void BuildPopups();
    void BuildLearningPage();
    void GameButtonClick(TDexButton* AButton, int AGame);
    void LoadWords(bool AMonth);
    void ArrangeInput();
    void ArrangeBoard();
    void ArrangeWordBoard();
    void ShowPopup(QWidget* APopup, QPoint ATopLeft);
    void HidePopups();
    QPointF RandomBoardPoint(const TSticker* ASticker) const;
    TSticker* NewSticker();
    void StartPaperFlight();
    void MakePaperImage();
    void PaperFlightFinished();
    // Ends a flight at once: with AddRow its row is added, else it is dropped (the list is being
    // rebuilt from the notebook).
    void StopPaperFlight(bool AddRow);
    void ResetIdleCounter();
    void EditRow(int ARow);
    // Appends the word to the working notebook and commits it; the record number, or 0 after the
    // error box.
    std::uint32_t StoreWord(const QString& AWord, const QString& AMeaning);
    void ArrangeSettings();
    QString UserPath(const QString& AFile) const;
    QString SelectedFileName() const;

    QString FFilename;
    TODFObj* odfVoc { nullptr };
    std::vector<std::unique_ptr<TKyVocWord>> FWordList;
    double FCurrentDate { 0 };
    bool FMonth { false };
    bool FFilesExpanded { false };

    TDEXImage* dexIcons { nullptr };
    TDexButton* cmdSettings { nullptr };
    QWidget* layoutTasks { nullptr };
    TDexButton* cmdInput { nullptr };
    TDexButton* cmdLearn { nullptr };
    TDexButton* cmdMatch { nullptr };
    TDexButton* cmdRetype { nullptr };
    TAdvPanel* panBackground { nullptr };
    QWidget* layoutInput { nullptr };
    TAdvPanel* layoutLearning { nullptr };
    TDGViewer* Player { nullptr };
    TAdvPanel* panLoading { nullptr };
    TTimer* timeShowTask { nullptr };
    QString FWordListText;
    bool FWordsSoundReady { true };
    TAdvPanel* panWords { nullptr };
    TFxLabel* lbDateTitle { nullptr };
    TFxLabel* lbTotal { nullptr };
    TFxLabel* lbCount { nullptr };
    TDexButton* cmdStickAll { nullptr };
    TDexButton* cmdMonth { nullptr };
    TOrvListControl* ListVocs { nullptr };
    TDexButton* cmdDelWord { nullptr };
    TDexButton* cmdStick { nullptr };
    TAdvPanel* Calendar { nullptr };
    TFxLabel* lbMonth { nullptr };
    TFxLabel* lbDay { nullptr };
    TFxLabel* lbDOW { nullptr };
    QImage FCalendarDib;

    TAdvPanel* StickerBoard { nullptr };
    QImage FDarkBoard;
    QMargins FDarkBoardInsets;
    QWidget* layoutBottom { nullptr };
    TFxLabel* HelpRemove { nullptr };
    TDexButton* cmdTidy { nullptr };
    TDexButton* cmdArrange { nullptr };
    TDexPicture* DexPicture1 { nullptr };
    QWidget* layoutStickers { nullptr };
    TDEXImage* dexStickyboard { nullptr };
    TDEXImage* dexPapers { nullptr };
    std::vector<TSticker*> FStickers;
    TSticker* FNewSticker { nullptr };
    QPointF FStickStart;
    QPointF FStickTarget;
    int FLastWordReadIndex { -1 };
    TTimer* timeIdle { nullptr };
    QVariantAnimation* showStickerAni { nullptr };
    TBassSoundPlayer* Speaker { nullptr };

    TAdvPanel* WordBoard { nullptr };
    QImage FWordBoardDib;
    TFxLabel* lbBoardTitle { nullptr };
    TDibEdit* edWord { nullptr };
    TMultilineDibEdit* edMeanings { nullptr };
    TDexButton* cmdFilter { nullptr };
    TDexButton* cmdAuto { nullptr };
    TDexButton* cmdSearch { nullptr };
    TDexButton* cmdNew { nullptr };
    TDexButton* cmdAdd { nullptr };
    TDexButton* cmdModify { nullptr };
    // The row being edited; -1 when none.
    int FModifyTag { -1 };
    std::uint32_t FCurrentFilter { 0 };
    TControl* panPaper { nullptr };
    TTransformEffect* FPaperEffect { nullptr };
    QVariantAnimation* tornAni { nullptr };
    QVariantAnimation* moveAni { nullptr };
    QImage FTornPaper;
    QImage FPaperContent;
    QPointF FTornOrigin;
    QPointF FPaperTarget;
    // The row the flight brings to the list.
    QString FPendingText;
    int FPendingRecord { 0 };
    float FPendingIcon { 0 };
    std::uint32_t FProposedRecord { 0 };

    QWidget* ltPopups { nullptr };
    // The calendar drops down from the sheet as the platform's popups do: Escape or a press
    // outside closes it.
    TPopup* popDate { nullptr };
    QCalendarWidget* TheDate { nullptr };
    TAdvPanel* panFilters { nullptr };
    TFxLabel* lbFilters { nullptr };
    TOrvListControl* ListFilter { nullptr };

    TMultiView* popupSettings { nullptr };
    QWidget* panSettings { nullptr };
    TFxLabel* lbSettings { nullptr };
    TAdvPanel* layoutFiles { nullptr };
    TFxLabel* lbWorking { nullptr };
    TFxLabel* lbFilename { nullptr };
    TDexButton* cmdUp { nullptr };
    TDexButton* cmdDown { nullptr };
    TFxLabel* lbExplain { nullptr };
    TDexButton* cmdNewFile { nullptr };
    TFxLabel* lbStored { nullptr };
    TOrvListControl* ListFiles { nullptr };
    TDexButton* cmdSelFile { nullptr };
    TDexButton* cmdDelFile { nullptr };
    TAdvPanel* layoutCreateFile { nullptr };
    TFxLabel* lbCreate { nullptr };
    TFxLabel* lbFileLabel { nullptr };
    TDibEdit* edFile { nullptr };
    TDexButton* cmdNewOK { nullptr };
    TDexButton* cmdNewCancel { nullptr };
    TAdvPanel* layoutDates { nullptr };
    TFxLabel* lbDates { nullptr };
    TFxLabel* lbDatesText { nullptr };
    TOrvListControl* ListReview { nullptr };
    TDexButton* cmdSelDate { nullptr };
    TAdvPanel* layoutAutoRead { nullptr };
    TFxLabel* lbAutoRead { nullptr };
    TFxLabel* lbAutoReadLabel { nullptr };
    TFxLabel* lbAutoReadText { nullptr };
    TDexSwitch* swAuto { nullptr };
};
