#pragma once
// The screen of task 4: one book table at a time, its chapters in a list, the open chapter as
// pages of a read-only document view in one or two columns, and the book library laid over it
// on request. For an audio book it plays the chapter's recording with the sentence lit, plays a
// tapped sentence or reads sentence by sentence with pauses; for every book it looks words up
// and keeps each chapter's word list in the book's word-list file.
//
// ReadingFrm.cpp: the screen, books, chapters, pages, fonts and the library;
// ReadingSound.cpp: sound, look-up and the chapter's word list.
//
// Slow play:
//   off --cmdSlowPlayClick: the sentence under the track bar plays--> playing a sentence
//   --PlayerStop: FSlowSent advanced, timeSlow started (5 s)--> pausing
//   --timeSlowTimer: the next sentence plays--> playing a sentence
//   --PlayerStop past the last sentence, or cmdStopClick: EndSlowPlay--> off

#include "foundation/ODFObj.h"
#include "foundation/SentenceList.h"
#include "shell/ChildFrm.h"
#include "platform/ui/Timer.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class TScreenContext;
class QLabel;
class TBassSoundPlayer;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TDibEdit;
class TDibObject;
class TDocumentView;
class TFloatAnimation;
class TFxLabel;
class TKyBookLibFrm;
class TOrvListControl;
class TTrackBar;
struct TCharFormatHelper;

class TKyReadingFrm : public TKyChildFrm {
public:
    // Restores the last book at its place, or opens the first book, or the library.
    TKyReadingFrm(QWidget* AOwner, TScreenContext& AContext);
    // Writes where the reader stopped.
    ~TKyReadingFrm() override;

    bool QueryClose() override;
    void SetOrientation(TScreenOrientation Value) override;

    void OpenBook(const QString& APath);
    void OpenFirstChapter();
    void OpenChapter(int AIndex);
    void ShowLibrary();
    void ShowReader();

    // State, for the library's look and for tests.
    TODFObj& Book() { return odfBook; }
    TKyBookLibFrm* BookLibrary() const;
    int Record() const { return FRecord; }
    int CurrentIndex() const { return FCurrentIndex; }
    QString ChapterTitle() const { return FTitle; }
    int FontIncreasement() const { return FFontIncreasement; }
    bool MultiPage() const { return FMultiPage; }
    bool WordModified() const { return FWordModified; }
    const TSentenceList& Sentences() const { return FSentences; }
    TBassSoundPlayer* SoundPlayer() const { return Player; }
    bool SlowPlaying() const { return FSlowPlaying; }
    int SlowSent() const { return FSlowSent; }
    // The sentence last lit while playing, -1 for none.
    int CurrentSentence() const;
    // The character range lit, start and end; 0 and 0 for none.
    QPoint Highlight() const { return FHighlight; }
    // The stored form of the word list shown.
    QString WordListText() const;

    TTimer timeSlow;
    TTimer timeCloseLib;

    // Handlers, as the form binds them.
    void cmdPagePrevClick();
    void cmdPageNextClick();
    void opMediumClick();
    void opLargeClick();
    void cmdBooksClick() { ShowLibrary(); }
    void cmdShowListClick();
    void cmdNextClick();
    void cmdHelpClick();
    void cmdPlayClick();
    void cmdStopClick();
    void cmdSlowPlayClick();
    void timeSlowTimer();
    void cmdSearchClick();
    void cmdAddClick();
    void cmdVocAddClick();
    void DeleteWord();
    void ListWordsMouseClicked();
    void edWordChange();
    void edMeaningChange();
    // A tap at a view point of the text; a press that speaks the word under it.
    void docReadTap(const QPointF& APoint);
    void docReadMouseDown(Qt::MouseButton AButton, bool ACtrl, const QPointF& APoint);
    // A word was double-clicked and selected.
    void docReadTextClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ReadingFrm.cpp
    void CreateControls();
    void LoadResources();
    void RestoreLastBook();
    void BuildChapterList();
    void FrameResize();
    void layoutReaderResize();
    void PlaceFooters();
    void PlaceHeaders();
    void UpdatePageButtons();
    void RefreshFonts();
    void docReadCreateFont(TCharFormatHelper& AFormat);
    void docReadRecolor();
    void docReadQueryNextPage(int ADelta);
    void SlideList(bool AIn);
    void layoutPageMouseUp(const QPointF& APoint);
    void LibraryClosed();
    void LibraryBookSelected(const QString& AFile);
    void LibraryBookRemoved(const QString& APath);
    void timeCloseLibTimer();
    QString OpenBookPath() const;
    int ChapterCount() const;

    // ReadingSound.cpp
    void PrepareSound();
    void CloseSound();
    void PlayRange(std::uint32_t AStart, std::uint32_t AEnd);
    bool RangeIsPlaying(const TWaveSentence& ASentence) const;
    void PlaySentenceAt(int AIndex);
    void PlaySlowSentence();
    void EndSlowPlay();
    void SetHighlight(const TWaveSentence* ASentence);
    void PlayerPlayOrStop();
    void PlayerStop();
    void PlayerPosition(qint64 APosition);
    void scMediaChange();
    void LookUp(const QString& AText);
    void ShowChapterWords();
    void StoreWordList();
    bool CanLeaveChapter();
    void ListWordsChanged();
    void AddWordsToNotebook();
    void UpdateWordButtons();
    int RowOfWord(const QString& AWord) const;

    TODFObj odfBook;
    TBassSoundPlayer* Player { nullptr };
    QPointer<TKyBookLibFrm> FBookLibrary;
    std::unique_ptr<TDibObject> FBackgroundDib;
    std::unique_ptr<TDibObject> FPageLeftDib;
    std::unique_ptr<TDibObject> FPageRightDib;
    std::unique_ptr<TDibObject> FPageSingle;
    TDEXImage* FTitleImage { nullptr };
    TFloatAnimation* aniShadow { nullptr };
    TFloatAnimation* aniList { nullptr };
    TFloatAnimation* aniChapters { nullptr };
    TFloatAnimation* aniVoc { nullptr };
    bool FShowListVisible { false };
    int FRecord { -1 };
    int FCurrentIndex { -1 };
    QString FTitle;
    int FFontIncreasement { 0 };
    bool FMultiPage { true };
    bool FWordModified { false };
    // A page turn from the previous-page button lands on the last page of the chapter opened.
    bool FGoToLastPage { false };

    TSentenceList FSentences;
    TWaveSentence* FCurrSent { nullptr };
    bool FForceStop { false };
    bool FEnableReadSent { true };
    int FSlowTime { 5 };
    bool FSlowPlaying { false };
    int FSlowSent { 0 };
    // The track bar moves because the player did, not the user.
    bool FMediaFromPlayer { false };
    bool FMediaHeld { false };
    QPoint FHighlight;
    TScreenContext& FContext;

    // The parts.
    QWidget* layoutMain { nullptr };
    QWidget* layoutReader { nullptr };
    QWidget* layoutPage { nullptr };
    QWidget* layoutHeader { nullptr };
    QLabel* lbLeftHeader { nullptr };
    QLabel* lbRightHeader { nullptr };
    QWidget* layoutFooter { nullptr };
    QLabel* lbLeftFooter { nullptr };
    QLabel* lbRightFooter { nullptr };
    TDexButton* cmdPagePrev { nullptr };
    TDexButton* cmdPageNext { nullptr };
    TDocumentView* docRead { nullptr };
    QWidget* panReadTools { nullptr };
    TDexButton* opMedium { nullptr };
    TDexButton* opLarge { nullptr };
    TDexButton* cmdHelp { nullptr };
    QWidget* layoutSound { nullptr };
    TDexButton* cmdPlay { nullptr };
    TDexButton* cmdStop { nullptr };
    TDexButton* cmdSlowPlay { nullptr };
    TTrackBar* scMedia { nullptr };
    QWidget* panNoBook { nullptr };
    QWidget* panList { nullptr };
    TDexPicture* picTitle { nullptr };
    TDexButton* cmdNext { nullptr };
    TOrvListControl* ListChapters { nullptr };
    QWidget* layoutVocs { nullptr };
    TDibEdit* edWord { nullptr };
    TDexButton* cmdSearch { nullptr };
    TDibEdit* edMeaning { nullptr };
    TDexButton* cmdAdd { nullptr };
    TDexButton* cmdVocAdd { nullptr };
    TOrvListControl* ListWords { nullptr };
    TDexButton* cmdWordDelete { nullptr };
    QWidget* Shadow { nullptr };
    QWidget* layoutTools { nullptr };
    TDexButton* cmdBooks { nullptr };
    TDexButton* cmdShowList { nullptr };
    TFxLabel* lbBookName { nullptr };
    QWidget* ltPopups { nullptr };
    QWidget* panHelp { nullptr };
};
