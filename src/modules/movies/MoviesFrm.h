#pragma once
// Task 17, "English Movies": a film from disk with its subtitles under the picture, the whole
// script beside it (a tapped sentence plays, a word is looked up or spoken), the subtitle tools
// with the timing editor, SRT saving, and the film's own word list.

#include "modules/movies/SubtitleManager.h"
#include "platform/video/VideoPlayer.h"
#include "shell/ChildFrm.h"

#include <QImage>
#include <QMessageBox>

#include <functional>
#include <memory>

class QLabel;
class TControl;
class TDibEdit;
class TDexButton;
class TDocumentView;
class TFullMovieFrm;
class TFxLabel;
class TMultilineDibEdit;
class TODFObj;
class TOrvListControl;
class TScreenContext;
class TSubtitleEditFrm;
class TTimer;
class TTrackBar;

// The screen's modal boxes. The kinds are the message box's: 0 warning, 1 error, 2 information,
// 3 confirmation.
enum TMovieBox { mbxWarning = 0, mbxError = 1, mbxInformation = 2, mbxConfirmation = 3 };
using TMovieMessageDialog
    = std::function<QMessageBox::StandardButton(const QString& AText, TMovieBox AType, QMessageBox::StandardButtons AButtons)>;
// The framework's modal message dialog, the screen's boxes unless a test answers them.
QMessageBox::StandardButton ModalMovieMessage(const QString& AText, TMovieBox AType, QMessageBox::StandardButtons AButtons);

class TKyMoviesFrm : public TKyChildFrm {
public:
    // The player is the real one unless a test gives its own.
    TKyMoviesFrm(QWidget* AOwner, TScreenContext& AContext, std::unique_ptr<TVideoPlayer> APlayer = {});
    ~TKyMoviesFrm() override;

    bool QueryClose() override;

    // The steps the handlers take, public for the tests and the dialogs' callers.
    void OpenMovie(const QString& AFile);
    void LoadSubtitle(const QString& AName);
    void SaveSubtitle(const QString& AName);
    bool QuerySaveSubtitles();
    bool SaveWordListIfChanged();
    void PlayRange(std::int64_t AStart, std::int64_t AEnd);
    void StopPlaying();
    void TogglePlay();
    void Timer1Timer();
    void ShowSubtitleAt(std::int64_t ATime);
    void PlaySentenceAt(int APos);
    void DocTap(const QPointF& APoint);
    void SelectSubtitle(TSubtitleItem* AItem);
    void ShowTimingEditor(bool AShow);

    void cmdOpenClick();
    void cmdPlayClick() { PlayRange(0, 0); }
    void cmdBackwardClick();
    void cmdForwardClick();
    void cmdFullScreenClick();
    void FullScreenClosed();
    void cmdPlaySelectedClick();
    void cmdSubtToolClick();
    void cmdReturnClick();
    void cmdLoadClick();
    void cmdSaveClick();
    void cmdSaveAsClick();
    void cmdAddVocClick();
    void cmdModifyVocClick();
    void ListVocsDblClick();
    void ListVocsDelete();
    void cmdSaveVocClick();
    void cmdAddToVocStudyClick();
    void cmdHelpClick();
    void cmdHideHelpClick();
    void CommitSubtitleText();

    TMovieSubtitleManager& Manager() { return FSRTMan; }
    TVideoPlayer& Player() { return *FPlayer; }
    const QString& CurrentSubtitleFile() const { return FCurrentSubtitleFile; }
    const TSubtitleItem* CurrentItem() const { return FCurrentItem; }
    bool EnableReadSent() const { return FEnableReadSent; }
    bool VocModified() const { return FVocModified; }

    // The file dialogs; tests choose the names.
    std::function<QString()> ChooseMovie;
    std::function<QString()> ChooseSubtitle;
    std::function<QString()> ChooseSaveName;
    // The modal boxes; tests answer them.
    TMovieMessageDialog MessageDialog { ModalMovieMessage };

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildTop();
    void BuildRight();
    void BuildFilm();
    void LoadHelp();
    void Arrange();
    void ArrangeRight();
    void ArrangeFilm();
    void FindSubtitleFile();
    void FillSubtitleList();
    void RebuildScript();
    void EditorItemSelected(TSubtitleItem* AItem);
    void EditorListChanged();
    void SubtListChanged();
    void SubtListDblClick();
    void DocMouseDown(Qt::MouseButton AButton, int AShift, float X, float Y);
    void DocTextClick();
    void DocDocSelect();
    void edWordChange();
    void ListVocsChanged();
    void UpdateVocButtons();
    void LoadMovieVocabulary(const QString& AName);
    QStringList ReadMovieVocabulary(const QString& AName);
    void SaveMovieVocabulary(const QString& AName);
    // The list into its file without a box; false when it could not be written.
    bool WriteMovieVocabulary(const QString& AName);
    void AddWordsToVocabularyStudy();
    void ShowCurrentTime(std::int64_t ATime);
    // The subtitle bar alone, for the cues at a time.
    void ShowCueText(std::int64_t ATime);
    void PaintInstructions(QPainter& APainter, const QRectF& ARect);
    QMessageBox::StandardButton Message(const QString& AText, TMovieBox AType, QMessageBox::StandardButtons AButtons);

    std::unique_ptr<TVideoPlayer> FPlayer;
    QString FCurrentMedia;
    TMovieSubtitleManager FSRTMan;
    QString FCurrentSubtitleFile;
    TSubtitleItem* FCurrentItem { nullptr };
    TSubtitleItem* FModifyingItem { nullptr };
    bool FTransModified { false };
    bool FVocModified { false };
    std::int64_t FMediaStart { 0 };
    std::int64_t FMediaEnd { 0 };
    bool FEnableReadSent { false };
    // The row of ListVocs whose entry is in the word boxes, -1 for none (cmdModifyVoc's tag).
    int FEditedRow { -1 };
    // Set while the screen moves the track bar's thumb itself, so the move does not seek.
    bool FMovingThumb { false };
    bool FFilling { false };
    QImage FCurtain;
    QImage FFilmTop;
    QImage FFilmBottom;
    TScreenContext& FContext;

    TControl* panTop { nullptr };
    TDexButton* cmdOpen { nullptr };
    TFxLabel* lbFilename { nullptr };
    TFxLabel* lbInfo { nullptr };
    TDexButton* cmdHelp { nullptr };
    TDexButton* cmdHideHelp { nullptr };
    TControl* panRight { nullptr };
    TFxLabel* lbScriptTitle { nullptr };
    QWidget* ltScript { nullptr };
    TDocumentView* Doc { nullptr };
    TControl* ltVocabulary { nullptr };
    TDexButton* cmdSaveVoc { nullptr };
    TDexButton* cmdAddToVocStudy { nullptr };
    TDibEdit* edWord { nullptr };
    TDibEdit* edMeaning { nullptr };
    TOrvListControl* ListVocs { nullptr };
    TDexButton* cmdAddVoc { nullptr };
    TDexButton* cmdModifyVoc { nullptr };
    TDexButton* cmdPlaySelected { nullptr };
    QWidget* ltSubtTools { nullptr };
    TOrvListControl* SubtList { nullptr };
    TFxLabel* lbID { nullptr };
    TMultilineDibEdit* edTrans { nullptr };
    TControl* ltTools { nullptr };
    TDexButton* cmdLoad { nullptr };
    TDexButton* cmdSave { nullptr };
    TDexButton* cmdSaveAs { nullptr };
    TDexButton* cmdSubtTool { nullptr };
    TDexButton* cmdReturn { nullptr };
    TControl* ViewerBackground { nullptr };
    QWidget* Viewer { nullptr };
    TControl* ltInstructions { nullptr };
    TDocumentView* docInstructions { nullptr };
    TFxLabel* lbOpening { nullptr };
    TControl* ltSubtitle { nullptr };
    QWidget* panSubtitle { nullptr };
    QLabel* lbSubTitle { nullptr };
    TControl* panControls { nullptr };
    TDexButton* cmdPlay { nullptr };
    TDexButton* cmdStop { nullptr };
    TDexButton* cmdBackward { nullptr };
    TDexButton* cmdForward { nullptr };
    TTrackBar* scMedia { nullptr };
    TFxLabel* lbCurrentTime { nullptr };
    TDexButton* cmdFullScreen { nullptr };
    TSubtitleEditFrm* SubtitleCtrl { nullptr };
    TFullMovieFrm* FullPlayer { nullptr };
    TTimer* Timer1 { nullptr };
};
