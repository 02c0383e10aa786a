#pragma once
// The pronunciation screen (task 15): a grid of unit tiles from "Pronuncs.oda"; a tapped unit is
// fetched from the content server when its file is missing, then shown as a tracker picture whose
// regions play stretches of its sound, and an exercise whose sentences are read aloud in turn.
//
// Views, each change made by the function named:
//   (start) --timeWaitLoadList / ShowLastUnit--> list or unit
//   list --tile tap--> OpenUnit (ready) or StartUnitDownload --finish--> OpenUnit / error --> list
//   OpenUnit(0) --> instructions; OpenUnit(n) --> loading --UnitLoaded (queued from the worker)--> unit
//   unit, instructions --ShowUnitList (cmdShowList, cmdShowList2, "units")--> list --cmdListBack--> back

#include "shell/ChildFrm.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class TScreenContext;
class QLabel;
class QScrollArea;
class TActivityIndicator;
class TBassSoundPlayer;
class TDEXImage;
class TDexButton;
class TDownloadManager;
class TExerciseHolder;
class TPronuncItem;
class TSentenceList;
class TTimer;
class TTrackerControl;
struct TPronUnitData;

// The range "start-end" (whole milliseconds) after the first ":" of a hot-track identifier; none
// when it is not two whole numbers joined by "-", or the end is not after the start.
struct TSoundRange {
    std::uint32_t Start { 0 };
    std::uint32_t End { 0 };
};
std::optional<TSoundRange> ParseSoundRange(const QString& AID);

class TKyPronunciationFrm : public TKyChildFrm {
public:
    TKyPronunciationFrm(QWidget* AOwner, TScreenContext& AContext);
    // Stops the download, writes "Pronunciations"; a load under way is waited for and its
    // result dropped.
    ~TKyPronunciationFrm() override;

    bool QueryClose() override;

    int CurrentUnit() const { return FCurrentUnit; }
    int TileCount() const { return int(FItems.size()); }
    TPronuncItem* Tile(int Index) const { return Index >= 0 && Index < TileCount() ? FItems[std::size_t(Index)] : nullptr; }
    const TSentenceList* Sentences() const { return FSents.get(); }
    int CurSentIndex() const { return FCurSentIndex; }
    bool AutoPlaying() const { return FAutoPlaying; }
    bool Loading() const { return FLoadingUnit >= 0; }

    // Steps, open for the tests.
    void BuildTiles();
    void LayoutUnitTiles();
    void ShowLastUnit();
    void ShowUnitList();
    void OpenUnit(int n);
    void StartUnitDownload(int n);
    // Asks first; DeleteUnitFile is what YES does.
    void DeleteUnit(TPronuncItem* ATile);
    void DeleteUnitFile(TPronuncItem* ATile);
    // A tap at a point of the tile browser's viewport.
    void TapTiles(const QPoint& AViewportPoint);
    void PlayRange(TBassSoundPlayer* APlayer, const QString& AID);
    void TrackerHottrack(const QString& AID);
    void ExerciseHottrack(const QString& AID);
    void cmdPlayClick();
    void StopAutoPlay();
    void StopAllSound();
    void cmdDoneClick();

    TBassSoundPlayer* Player1 { nullptr };
    TBassSoundPlayer* Player2 { nullptr };
    TBassSoundPlayer* soundSuccess { nullptr };
    TBassSoundPlayer* soundWrong { nullptr };
    std::unique_ptr<TTimer> timeWaitLoadList;
    std::unique_ptr<TTimer> Waiting;
    std::unique_ptr<TTimer> timePause;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadResources();
    void StartLoad();
    void UnitLoaded(int n, TPronUnitData& AData);
    void PlaySentence(int AIndex);
    void Player1Stopped();
    void Player2Stopped();
    void timePauseTimer();
    void DownloadFinished();
    void DownloadError(const QString& AMessage);
    void ShowPanel(QWidget* APanel);
    void ArrangeMain();
    void ArrangeInstructions();
    void ArrangeList();

    std::vector<TPronuncItem*> FItems;
    bool FAutoPlaying { false };
    std::unique_ptr<TSentenceList> FSents;
    int FCurSentIndex { -1 };
    int FCurrentUnit { -1 };
    QImage FInstructsIcon;
    QImage FBackground;
    int FDownloadingIndex { -1 };
    int FLoadingUnit { -1 };
    QPoint FPressAt;
    bool FPressed { false };
    // Whether the screen still stands: the worker's queued result is dropped once it is gone.
    std::shared_ptr<int> FAliveToken { std::make_shared<int>(0) };
    std::jthread FLoader;
    TScreenContext& FContext;

    // The parts.
    QWidget* panMain { nullptr };
    QWidget* DarkDeco { nullptr };
    QWidget* panSplit1 { nullptr };
    QWidget* panSplit2 { nullptr };
    QWidget* panContent { nullptr };
    TTrackerControl* UnitContent { nullptr };
    QWidget* panTools { nullptr };
    TDexButton* cmdPlay { nullptr };
    TDexButton* cmdStop { nullptr };
    QWidget* ltDone { nullptr };
    TDexButton* cmdDone { nullptr };
    TExerciseHolder* Exercise { nullptr };
    TDEXImage* dexQA { nullptr };
    QWidget* AdvPanel2 { nullptr };
    TDexButton* cmdShowList { nullptr };
    QLabel* lbCurrentUnit { nullptr };
    QWidget* panInstructions { nullptr };
    QWidget* panIntroTitle { nullptr };
    TDexButton* cmdShowList2 { nullptr };
    QLabel* lbIntroTitle { nullptr };
    QLabel* lbIntroChoose { nullptr };
    QWidget* panIntroBottom { nullptr };
    QScrollArea* ContentBox { nullptr };
    QLabel* picContent { nullptr };
    QWidget* panList { nullptr };
    QScrollArea* UnitsBrowser { nullptr };
    QWidget* UnitsArea { nullptr };
    QLabel* lbListLoading { nullptr };
    QWidget* ltListTop { nullptr };
    TDexButton* cmdListBack { nullptr };
    QWidget* panLoading { nullptr };
    TActivityIndicator* aniLoading { nullptr };
    QWidget* panDownload { nullptr };
    QWidget* layoutDownload { nullptr };
    TDownloadManager* FDownloader { nullptr };
};
