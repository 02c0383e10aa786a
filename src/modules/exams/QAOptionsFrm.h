#pragma once
// The exam test screen's options page: where the questions come from (the standard library by
// level, a user library, an exam file, or an exam downloaded from the content server), how many
// and for how long; then START NORMAL or START FUNNY. For the server it fetches the list of
// exams on a worker, downloads the chosen archive and unpacks its exam as "QADownloaded.qaf" in
// the user folder.
//
// Option:        none --create--> 1 --Option1Click ... Option4Click (SelectOption)--> 1 ... 4
// Exam list:     empty --SelectOption(4), cmdRetryClick (FetchExamList)--> fetching
//                fetching --ExamListFetched--> filled, or failed (error and Retry shown)
// Download:      idle --cmdDownloadClick--> downloading (list, options, START disabled)
//                downloading --DownloadFinished (UnpackDownloadedExam)--> unpacking (on a worker)
//                unpacking --UnpackFinished--> "Downloaded successfully!" or "Downloaded error!"

#include "foundation/Result.h"
#include "modules/exams/QAOptions.h"
#include "platform/ui/Control.h"
#include "shell/transfer/KeepGoing.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFileDialog;
class QScrollArea;
class TActivityIndicator;
class TAdvPanel;
class TDEXImage;
class TDFCheckbox;
class TDexButton;
class TDexSwitch;
class TDibEdit;
class TDibObject;
class TDownloaderThread;
class TFxLabel;
class TODFObj;
class TOrvListControl;
class TScreenContext;

// The downloaded archive and its exam, in the user folder.
inline const QString DownloadedArchiveName = QStringLiteral("QADownloaded.zip");
inline const QString DownloadedExamName = QStringLiteral("QADownloaded.qaf");

// Unpacks the exam of a downloaded archive into folder as DownloadedExamName: the first entry's
// bytes (its name is never used) go to a temporary file, which replaces the exam only once it
// loads whole. Refused, with the old exam kept, for an archive that does not open, holds no
// entries, whose first entry is a folder, a link, encrypted, named outside the folder, larger
// than MaxExamFileSize, or no exam. The exam's passage flag (ProbeExamFile) on success.
[[nodiscard]] Result<int> UnpackExamArchive(const QString& archive, const QString& folder);

class TQAOptionsFrm : public TControl {
public:
    TQAOptionsFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TQAOptionsFrm() override;

    TQAOptions Options() const;
    // 1, 2, 3 for the first ticked of A, B, C; 0 when none is.
    int Level() const;
    // 0 when "Count time?" is off, else 30, 60 or 90 (90 when neither 30 nor 60 is ticked).
    int TimeToDo() const;
    // 25, 50 or 75 by the ticked box, else 100.
    int TotalSentences() const;
    int CurrentOption() const { return FCurrentOption; }
    QString QAFilename() const { return FQAFilename; }
    int QAFileStyle() const { return FQAFileStyle; }
    int DownloadedIndex() const { return FDownloadedIndex; }
    const QStringList& ServerLines() const { return FQAServerListStringList; }

    void SelectOption(int AOption);
    // Whether the file opens as a table with the fields of a Q&A library.
    bool CheckLibraryFile(const QString& AFileName);
    bool CanStart();
    void FetchExamList();
    void PlaceDownloadButton(int AIndex);
    void RefreshDownloadState();
    void ShowDownloadStatus(bool ASuccess);
    bool DownloadedExamReady() const;
    void EnableOptions(bool AEnable);

    // The open dialogs of the two "Select" buttons, opened over the page; the choice is taken
    // when the dialog is accepted.
    QFileDialog* cmdLibFileClick();
    QFileDialog* cmdQAFileClick();
    void cmdRetryClick() { FetchExamList(); }
    void cmdDownloadClick();
    void cmdStartNormalClick();
    void cmdStartFunnyClick();

    std::function<void(QObject* Sender)> OnStartNormal;
    std::function<void(QObject* Sender)> OnStartFunny;

    // The page's parts, open for the screen's tests.
    TAdvPanel* Option[4] {};
    QWidget* Line[3] {};
    QScrollArea* Container() const { return FContainer; }

protected:
    // FramePainting: the background as a nine-patch over the whole page.
    void Paint(QPainter& painter) override;
    void Resize() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildSources();
    void BuildOptions();
    void BuildDownload();
    void BuildStartBar();
    void LoadBackground();
    void Arrange();
    float ArrangeOptions(float width);
    void EnableStart(bool AEnable);
    void EnableStart(bool ANormal, bool AFunny);
    void swCountTimeSwitch();
    void ExamListFetched();
    void ServerListChanged();
    void ServerListOriginChanged();
    void DownloadFinished(TDownloaderThread& thread);
    // Unpacks the downloaded archive on a worker; UnpackFinished gets the outcome.
    void UnpackDownloadedExam();
    void UnpackFinished(const Result<int>& result);
    QString UserFolder() const;

    int FCurrentOption { 0 };
    QString FQAFilename;
    std::unique_ptr<TDibObject> FBkBitmap;
    QString FQAServerListContent;
    QStringList FQAServerListStringList;
    int FDownloadedIndex { -1 };
    std::unique_ptr<QIODevice> FDownloadingFile;
    QPointer<TDownloaderThread> FDownloader;
    bool FDownloadSuccess { false };
    TKeepGoing FDownloadContinue;
    bool FFetching { false };
    int FQAFileStyle { -1 };
    std::unique_ptr<TODFObj> FLibraryCheck;
    TDEXImage* dexCheck { nullptr };

    QScrollArea* FContainer { nullptr };
    QWidget* FContent { nullptr };
    TFxLabel* lbHeading { nullptr };
    TFxLabel* lbSource { nullptr };
    TFxLabel* lbSourceVN { nullptr };
    TFxLabel* lbOptions { nullptr };
    QWidget* ltSources { nullptr };
    QWidget* ltOptions { nullptr };
    QWidget* ltStart { nullptr };
    TFxLabel* lbHintNormal { nullptr };
    TFxLabel* lbHintFunny { nullptr };
    TScreenContext& FContext;

    QWidget* ltStandard { nullptr };
    QWidget* ltTotal { nullptr };
    QWidget* ltTime { nullptr };
    QWidget* ltMinutes { nullptr };
    QWidget* ltUserLib { nullptr };
    QWidget* ltLoadFile { nullptr };
    QWidget* ltDownload { nullptr };
    QWidget* ltDownloadList { nullptr };
    QWidget* ltDownloadFile { nullptr };
    TDFCheckbox* opLevelA { nullptr };
    TDFCheckbox* opLevelB { nullptr };
    TDFCheckbox* opLevelC { nullptr };
    TDFCheckbox* opSent25 { nullptr };
    TDFCheckbox* opSent50 { nullptr };
    TDFCheckbox* opSent75 { nullptr };
    TDFCheckbox* opSent100 { nullptr };
    TDFCheckbox* opTime30 { nullptr };
    TDFCheckbox* opTime60 { nullptr };
    TDFCheckbox* opTime90 { nullptr };
    TDexSwitch* swCountTime { nullptr };
    TDexButton* cmdLibFile { nullptr };
    TDibEdit* edLibFile { nullptr };
    TDexButton* cmdQAFile { nullptr };
    TDibEdit* edFile { nullptr };
    TFxLabel* lbListTitle { nullptr };
    TFxLabel* lbLoading1 { nullptr };
    TActivityIndicator* aniLoading1 { nullptr };
    TDexButton* cmdRetry { nullptr };
    TFxLabel* lbListError { nullptr };
    TOrvListControl* ServerList { nullptr };
    TDexButton* cmdDownload { nullptr };
    TActivityIndicator* aniLoading2 { nullptr };
    TFxLabel* lbLoading2 { nullptr };
    TFxLabel* lbDownloadedStatus { nullptr };
    TDexButton* cmdStartNormal { nullptr };
    TDexButton* cmdStartFunny { nullptr };
};
