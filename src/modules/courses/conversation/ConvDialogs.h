#pragma once
// The second page of the advanced conversations: a button for each of the chapter's dialogues
// and, for the chosen one, its text on paper with its speakers' pictures, a what-do-you-think
// document and an explanation. The dialogue's sound plays whole or line by line, the spoken line
// lit; the role practice starts from here. The dialogue table is downloaded first.
//
// Events of SampleDialog: OnNotify stays here; OnPlay and OnStop go to the practice page while it
// practises (PreparePractice) and come back through HideDialog and the practice's OnClosed.

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TScreenContext;
class QLabel;
class TActivityIndicator;
class TConvDownload;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TDialogSounds;
class TDibObject;
class TDocumentView;
class TKyConvPracticeFrm;
class TODFObj;
class TProgressBar;
struct TDialogSoundInfo;

class TKyConvDialogFrm : public QWidget {
public:
    TKyConvDialogFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyConvDialogFrm() override;

    // The chapter table component, open, and the chapter's record.
    void LoadDialogs(TODFObj* AChapters, int ChapterIdx);
    void HideDialog();
    TKyConvPracticeFrm* CreatePracticer();
    void CheckDialogData();

    bool Available() const { return FDataAvailable; }
    QString DialogName() const { return FDialogName; }
    int CurrentChapter() const { return FCurrentChapter; }
    TDialogSounds* Dialog() const { return SampleDialog; }
    const std::vector<TDexButton*>& DialogButtons() const { return FDialogButtons; }
    TConvDownload* Download() const { return FDownload; }

    std::function<void(QObject* Sender)> OnPractice;
    std::function<void(QObject* Sender)> OnDataChanged;

    // Handlers, public so that the tests reach each step.
    void SelectDialog(TDexButton* AButton);
    void DialogNotify(const TDialogSoundInfo& AInfo);
    void DialogStop();
    void docDialogHyperLink(int AData);
    void cmdPlayClick();
    void cmdStopClick();
    void cmdPracticeClick();
    void cmdDownloadClick();
    void ArrangeNotes();
    void PaintPaper(QPainter& APainter);

    TODFObj* odfDialogs { nullptr };

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BindSounds();
    void FreeButtons();
    void PlaceButtons();
    void SetCharacterOpacity(float AOpacity);
    void ArrangeContent();
    void DownloadDone();

    bool FDataAvailable { false };
    // Borrowed: the chapter table handed over while the dialogue table was missing.
    TODFObj* FMainData { nullptr };
    int FCurrentChapter { 0 };
    std::unique_ptr<TDibObject> FPaperTop;
    std::unique_ptr<TDibObject> FPaperMiddle;
    std::unique_ptr<TDibObject> FPaperBottom;
    TDialogSounds* SampleDialog { nullptr };
    std::vector<TDexButton*> FDialogButtons;
    QString FDialogName;
    TConvDownload* FDownload { nullptr };
    TKyConvPracticeFrm* FPractice { nullptr };
    TScreenContext& FContext;

    TDocumentView* docRequest { nullptr };
    QWidget* layoutContent { nullptr };
    QWidget* layoutPaper { nullptr };
    QWidget* layoutSelector { nullptr };
    TDexPicture* CharPic1 { nullptr };
    TDexPicture* CharPic2 { nullptr };
    TDexPicture* CharPic3 { nullptr };
    TDocumentView* docDialog { nullptr };
    QWidget* panTools { nullptr };
    TDexButton* cmdPlay { nullptr };
    TDexButton* cmdStop { nullptr };
    TDexButton* cmdPractice { nullptr };
    QWidget* layoutDocs { nullptr };
    QWidget* layoutExplain { nullptr };
    TDexPicture* picNotes { nullptr };
    TDocumentView* docExplain { nullptr };
    QWidget* layoutWDYT { nullptr };
    TDexPicture* picWDYT { nullptr };
    TDocumentView* docWDYT { nullptr };
    QWidget* ltDownload { nullptr };
    QLabel* lbDownload { nullptr };
    TDexButton* cmdDownload { nullptr };
    QWidget* ltDownloading { nullptr };
    TActivityIndicator* aniDownload { nullptr };
    TProgressBar* pbDownload { nullptr };
    TDEXImage* dexChars { nullptr };
    TDEXImage* dexWDYT { nullptr };
    TDEXImage* dexNotes { nullptr };
    TDEXImage* dexButtons { nullptr };
};
