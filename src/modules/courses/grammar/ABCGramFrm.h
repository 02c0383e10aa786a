#pragma once
// The beginners' grammar screen (task 14): a lesson of "ABCGrams.oda" chosen from a picture menu,
// whose example sentences play their recordings from "ABCSents.oda" and whose bold words are
// looked up; the recordings come as one archive from the content server and can be removed
// again; a lesson with words opens the beginners' vocabulary page over the screen. The lesson
// shown is kept under the settings key "ABCGrammar".
//
// Sounds: absent --cmdDownload--> downloading --SentenceDownloadDone, archive unpacked--> present
//         downloading --failed, or the archive holds no "ABCSents.oda"--> absent
//         present --cmdRemoveSounds, YES--> absent

#include "shell/ChildFrm.h"
#include "shell/MessageFrm.h"
#include "shell/transfer/KeepGoing.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class TScreenContext;
class QIODevice;
class QLabel;
class TAdvPanel;
class TBassSoundPlayer;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TDibObject;
class TDimLayer;
class TDocumentView;
class TDownloaderThread;
class TFxLabel;
class TGrammarSlidingList;
class TODFObj;
class TProgressBar;
class TTimer;
class TTrackerControl;

// Unpacks a downloaded sentence archive into AFolder: only a first entry named "ABCSents.oda"
// is written (replacing the old table); an archive whose first entry has another name writes
// nothing and is no error. False when the archive does not open, is empty or its table does not
// come out whole. The archive is deleted either way. Runs on any thread.
bool UnzipSentenceSounds(const QString& AArchive, const QString& AFolder);

// The largest sentence archive taken: the free-space check asks for 8 MB, this leaves a margin.
inline constexpr qint64 SentenceArchiveCap = qint64(10) << 20;

class TKyABCGramFrm : public TKyChildFrm {
public:
    TKyABCGramFrm(QWidget* AOwner, TScreenContext& AContext);
    // Drops a running download and writes the lesson record under "ABCGrammar".
    ~TKyABCGramFrm() override;

    bool QueryClose() override;
    void ActiveChanged(bool OnOff) override;

    void LoadLesson(int r);
    void PlaySentence(int s);
    void UpdateSoundButtons();
    void cmdDownloadClick();
    void SentenceDownloadDone();
    void cmdRemoveSoundsClick();
    void cmdVocClick();
    void WaitingTimer();
    void VocabularyClosed();
    void LessonMenuHottrack(const QString& AID);
    void ShowLessonList();
    void HideLessonList();

    // Messages go here when set (the tests), else to the main window.
    std::function<void(const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc)> OnMessage;

    // State, for the tests; they find a part by its object name.
    int CurrentUnit { 0 };
    int CurrentRecord { 0 };
    const QString& UnitTitleText() const { return UnitTitle; }
    bool HasRemindSound() const { return FHasRemindSound; }
    bool SoundsOpen() const;
    bool Downloading() const { return FDownloader != nullptr || FUnpacking; }
    TBassSoundPlayer* SoundPlayer() const { return Player; }
    TTimer* WaitingTimerObject() const { return Waiting.get(); }
    bool VocabularyShown() const { return FVocForm != nullptr; }
    TGrammarSlidingList& SlidingList() const { return *FList; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateParts();
    void RestoreLastLesson();
    void Ask(const QString& AText, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc = {});
    void CloseSounds();
    void StopDownloadLayout();
    void LayoutDoc();
    QString DataFolder() const;
    TODFObj* OpenLessons(QObject* AOwner);

    std::unique_ptr<TDibObject> FBkObj;
    QString UnitTitle;
    QPointer<QWidget> FVocForm;
    bool FHasRemindSound { false };
    bool FShowList { false };
    std::unique_ptr<QIODevice> FDownloadingFile;
    TDownloaderThread* FDownloader { nullptr };
    bool FDownloadSuccess { false };
    TKeepGoing FKeepDownload;
    bool FUnpacking { false };
    std::unique_ptr<TGrammarSlidingList> FList;
    std::unique_ptr<TTimer> Waiting;
    // The sentence table while it is open; the vocabulary page borrows the two tables.
    TODFObj* odfSents { nullptr };
    TODFObj* odfLessons { nullptr };

    TAdvPanel* panMain { nullptr };
    TDexButton* cmdShowList { nullptr };
    TFxLabel* lbLesTitle { nullptr };
    TDocumentView* Doc { nullptr };
    QWidget* panBar { nullptr };
    TDexButton* cmdVoc { nullptr };
    TDexButton* cmdDownload { nullptr };
    TDexButton* cmdRemoveSounds { nullptr };
    QWidget* ltDownload { nullptr };
    QLabel* lbDownloading { nullptr };
    TProgressBar* pbDownload { nullptr };
    TAdvPanel* panList { nullptr };
    TTrackerControl* Units { nullptr };
    TDexPicture* picDeco { nullptr };
    TDEXImage* dexDeco { nullptr };
    TAdvPanel* panLoading { nullptr };
    TDimLayer* Shadow { nullptr };
    TBassSoundPlayer* Player { nullptr };
    TScreenContext& FContext;
};
