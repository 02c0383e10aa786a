#pragma once
// The first page of the advanced conversations: the chapter picture, the list of its
// explanation items and the chosen item's document, whose example sentences play from a sound
// table that the learner downloads once and may remove again.

#include <QWidget>

class TScreenContext;
class QLabel;
class TActivityIndicator;
class TAdvPanel;
class TBassSoundPlayer;
class TConvDownload;
class TDexButton;
class TDocumentView;
class TFxLabel;
class TODFObj;
class TObjectInfo;
class TOrvImageViewControl;
class TOrvListControl;
class TProgressBar;

class TKyConvIntroFrm : public QWidget {
public:
    TKyConvIntroFrm(QWidget* AOwner, TScreenContext& AContext);
    // A running download stops and its end reaches nobody.
    ~TKyConvIntroFrm() override;

    // The chapter table open on record AChapter.
    void LoadChapter(TODFObj* AChapters, int AChapter);

    // Handlers, public so that the tests reach each step.
    void ListItemsChanged();
    void DocObjClick(const TObjectInfo& AInfo);
    void PlaySentence(int N);
    void DocResize();
    void UpdateSoundButtons();
    void cmdDownloadClick();
    void cmdRemoveSoundsClick();

    int ItemIndex() const { return FItemIndex; }
    // The fixed column width given to Doc; 0 for one flowing column.
    int ColumnWidth() const { return FColumnWidth; }
    TConvDownload* Download() const { return FDownload; }

    TBassSoundPlayer* Player { nullptr };
    TODFObj* odfItems { nullptr };
    TODFObj* odfSents { nullptr };

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void DownloadDone();

    int FItemIndex { -1 };
    int FColumnWidth { -1 };
    TConvDownload* FDownload { nullptr };
    TScreenContext& FContext;

    TOrvImageViewControl* Picture { nullptr };
    TOrvListControl* ListItems { nullptr };
    TAdvPanel* panIndex { nullptr };
    TFxLabel* lbIndex { nullptr };
    TFxLabel* lbTitle { nullptr };
    TDocumentView* Doc { nullptr };
    QWidget* panBottom { nullptr };
    TDexButton* cmdDownload { nullptr };
    TDexButton* cmdRemoveSounds { nullptr };
    QWidget* ltDownload { nullptr };
    TActivityIndicator* aniDownload { nullptr };
    TProgressBar* pbDownload { nullptr };
};
