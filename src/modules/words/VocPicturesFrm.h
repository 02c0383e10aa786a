#pragma once
// Sub-screen 1 of the vocabulary hub, learning by pictures: a catalogue of picture subjects
// ("SubjVocs.oda") as tiles; a subject's table is downloaded from the content server on demand,
// opened as a tracker picture whose regions speak their words, with its word list, and removed
// again by the user.
//
// States, each change made by the function named:
//   (setup) --RestoreSubject--> subject open, or catalogue
//   catalogue --open button (OpenSubjectClick)--> loading --WaitingTimer (OpenSubject)--> subject open
//   catalogue --download button (DownloadSubject)--> downloading --DownloadFinished--> subject open
//     (OpenSubject) or catalogue after the error message
//   subject open --cmdShowList (ShowSubjectList)--> catalogue --cmdListBack (HideSubjectList)--> back

#include "modules/words/VocChildFrm.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TAdvPanel;
class TFxLabel;
class QScrollArea;
class TBassSoundPlayer;
class TDEXImage;
class TDexButton;
class TDownloadManager;
class TODFObj;
class TOrvListControl;
class TTimer;
class TTrackerControl;

// "~M" word "~m: " and the meanings, a leading "(class)" coloured and every bracket in italics.
QString FormatWordEntry(const QString& AWord, const QString& AMeanings);

// Where tile i of ACount goes in a box AWidth wide: columns of 128 from a centred margin, rows 177
// apart from y 8.
std::vector<QPoint> SubjectTilePositions(double AWidth, int ACount);

// One tile of the catalogue: the subject's picture, a two-frame thumbnail that shows the
// selection, and the download, open and remove buttons.
class TSubjPicIcon : public QWidget {
public:
    TSubjPicIcon(QWidget* AOwner, TScreenContext& AContext);

    void SetThumbnail(TDEXImage* AList);
    // The record's "Icon", "Filename" + ".oda" and "Title"; then UpdateState.
    void LoadFrom(TODFObj* AODF, int AIndex);
    // Open and remove for a file in the data folder, download otherwise.
    void UpdateState();

    int SubjectIndex() const { return FIndex; }
    QString SubjectFilename() const { return FFilename; }
    QString SubjectTitle() const { return FTitle; }
    const QImage& Icon() const { return FIcon; }
    bool Selected() const { return FFrame == 1; }
    void SetSelected(bool Value);

    std::function<void(TSubjPicIcon* Sender)> OnDownloadClick;
    std::function<void(TSubjPicIcon* Sender)> OnOpenClick;
    std::function<void(TSubjPicIcon* Sender)> OnDeleteClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<TDEXImage> FThumbnail;
    QImage FIcon;
    int FFrame { 0 };
    TScreenContext& FContext;
    int FIndex { 0 };
    QString FFilename;
    QString FTitle;

    TDexButton* cmdDownload { nullptr };
    TDexButton* cmdOpen { nullptr };
    TDexButton* cmdRemove { nullptr };
};

// The tracker's scroll origin when the screen was last freed, for the reopened subject; an entry
// of the screen context.
struct TPicturesRunState {
    QPoint Origin;
};

class TKyVocPicturesFrm : public TKyVocChildFrm {
public:
    TKyVocPicturesFrm(QWidget* AOwner, TScreenContext& AContext);
    // Stops the download; keeps the origin; writes "VocabularyPictures".
    ~TKyVocPicturesFrm() override;

    void Setup() override;

    void BuildSubjects();
    void RestoreSubject();
    void OpenSubjectClick(TSubjPicIcon* ATile);
    void WaitingTimer();
    bool OpenSubject(int AIndex);
    bool LoadSubjectFile(const QString& AFilename);
    void BuildWordList();
    void ClearWordList();
    void ContentHottrack(const QString& AID);
    void PlayWordSound(const QString& AWord);
    void listWordsMouseClicked(float X, float Y);
    void listWordsDblClick();
    void cmdShowListClick();
    void ShowSubjectList();
    void HideSubjectList();
    void ArrangeIcons();
    void MarkSelectedIcon();
    void DownloadSubject(TSubjPicIcon* ATile);
    void DownloadFinished();
    // Asks first; RemoveSubjectFile is what Yes does, with the path taken before the question.
    void RemoveSubject(TSubjPicIcon* ATile);
    void RemoveSubjectFile(TSubjPicIcon* ATile, const QString& APath);
    void Stop();

    int CurrentIndex() const { return FCurrentIndex; }
    int TileCount() const { return int(FIcons.size()); }
    TSubjPicIcon* Tile(int AIndex) const;
    const QStringList& WordList() const { return FWordList; }
    bool CatalogueShown() const;
    TBassSoundPlayer* SoundPlayer() const { return Player; }
    TDownloadManager* Downloader() const { return FDownloader; }

    std::unique_ptr<TTimer> Waiting;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadPictures();
    void ArrangeMain();
    void layoutMainResize();

    std::vector<TSubjPicIcon*> FIcons;
    int FCurrentIndex { 0 };
    QString FFilenameToDownload;
    int FDownloadSubjIndex { 0 };
    QStringList FWordList;

    TDexButton* cmdShowList { nullptr };
    QWidget* layoutMain { nullptr };
    TTrackerControl* Content { nullptr };
    QWidget* panPreview { nullptr };
    TFxLabel* lbPreview { nullptr };
    TOrvListControl* listWords { nullptr };
    QWidget* panList { nullptr };
    QWidget* ltTop { nullptr };
    TDexButton* cmdListBack { nullptr };
    QLabel* picTitle { nullptr };
    QScrollArea* Subjects { nullptr };
    QWidget* SubjectsArea { nullptr };
    QWidget* panLoading { nullptr };
    QWidget* panDownload { nullptr };
    TAdvPanel* ltDownload { nullptr };
    TDownloadManager* FDownloader { nullptr };
    TBassSoundPlayer* Player { nullptr };
    TODFObj* odfPictures { nullptr };
    TODFObj* odfContent { nullptr };
    TDEXImage* dexBullet { nullptr };
    TDEXImage* dexTitle { nullptr };
    TDEXImage* dexThumbnail { nullptr };
};
