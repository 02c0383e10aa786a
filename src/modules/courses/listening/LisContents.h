#pragma once
// The first page of a listening course: the level buttons, the units of the level from
// "Listen.oda", the chosen unit's title and description, and Open, Download, Remove and Help,
// all on the course's contents skin. Units missing from the course folder are fetched from the
// content server.

#include "modules/courses/listening/LisCourseFile.h"
#include "shell/MessageFrm.h"
#include "shell/transfer/KeepGoing.h"

#include <QImage>
#include <QMap>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>


class TActivityIndicator;
class TBassSoundPlayer;
class TDEXImage;
class TDexButton;
class TDibObject;
class TDocumentView;
class TDownloaderThread;
class TFileStream;
class TFxLabel;
class TODFObj;
class TOrvListControl;
class TOrvResourceFile;
class TPathAlias;
class TScreenContext;
class TProgressBar;
class QLabel;

// "Swiss Condense", "Swis721 Cn BT" and "Myriad Condense" (any case) are "MyriadProCond".
QString MapCondensedFontName(const QString& AName);

// Where a control of the page stays when the page grows: AStyle non-zero keeps it at the top
// left; otherwise a background with top and bottom margins of at least 1 pixel keeps it at the
// top when its Y is above half the top margin (in pixels), else at the bottom. Empty edges: the
// anchors stay as they are.
Qt::Edges ListeningContentAnchors(std::uint8_t AStyle, const QMargins& ABackgroundMargins, double AY);

// The text of a unit's row and whether it can be chosen: a ">>" unit is a heading.
QString ListeningUnitRowText(const QString& AUnit, const QString& ATitle, bool* AEnabled = nullptr);

class TKyLisContentFrm : public QWidget {
public:
    TKyLisContentFrm(QWidget* AOwner, TScreenContext& AContext);
    // Drops a download still running; its partial file goes.
    ~TKyLisContentFrm() override;

    // Reads the skin and the levels of the course folder and lays the page out.
    void SetSettings(const QString& APath);
    void SetCurrent(int ALevel, int AUnit);
    void SetLevel(int ALevel);
    void SetUnitIndex(int AUnit);

    // The page's unit list, set by the screen.
    TODFObj* odfBook { nullptr };
    // Open: the page, the level, the row and the unit file's full path.
    std::function<void(QObject* Sender, int ALevel, int AUnit, const QString& AFile)> OnChoosen;
    void cmdOpenClick();
    void cmdDownloadClick();
    void cmdRemoveClick();
    void cmdHelpClick();
    void LevelButtonClick(int ATag);

    // The state, for the screen and tests.
    int CurrentLevel() const { return FCurrentLevel; }
    int CurrentUnit() const { return FCurrentUnit; }
    QString UnitFilename() const { return FUnitFilename; }
    // The server address of the current unit; empty when its names are not plain.
    QString UnitURL() const;
    QSizeF StandardSize() const { return FStandard; }
    const TListeningContentGUI& GUIContent() const { return FGUIContent; }
    const std::vector<TDexButton*>& LevelButtons() const { return FLevelButtons; }
    bool Downloading() const { return FThread != nullptr; }
    TBassSoundPlayer* SoundPlayer() const { return Player.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TScreenContext& FContext;
    void CreateLevelButtons(TOrvResourceFile& APack);
    void UpdateLevelButtons();
    void UnitListChanged();
    void UpdateUnitButtons();
    void UpdateUnitMark();
    void PlayUnitSound(int ARecord);
    void StartDownload();
    void UnitDownloadDone(TDownloaderThread& AThread);
    QString DownloadPath() const;
    void Place(QWidget* AControl, const QRectF& ABounds, bool AAnchored);
    void PlaceAnchored();
    bool UnitNamesPlain() const;
    void Message(const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc = {});

    QString FPathname;
    QString FFoldername;
    TListeningContentGUI FGUIContent;
    TListeningItemInfo FGUIInfo;
    std::vector<TListeningLevelItem> FLevels;
    std::unique_ptr<TDibObject> FDibBk;
    std::unique_ptr<TDibObject> FDescDib;
    std::vector<TDexButton*> FLevelButtons;
    int FCurrentLevel { 0 };
    int FCurrentUnit { -1 };
    bool FHasDescription { false };
    bool FHasHelp { false };
    QString FUnitFilename;
    QString FUnitFile;
    int FHelpPicIndex { 0 };
    QImage FHelpContent;
    bool FDownloadSuccess { false };
    TKeepGoing FKeepDownload;
    std::unique_ptr<TFileStream> FDownloadFile;
    TDownloaderThread* FThread { nullptr };
    QSizeF FStandard;
    struct TAnchor {
        QRectF Bounds;
        Qt::Edges Edges;
    };
    QMap<QWidget*, TAnchor> FAnchors;

    TOrvListControl* UnitList { nullptr };
    QScrollArea* Descriptions { nullptr };
    QWidget* panDesc { nullptr };
    TDocumentView* docDesc { nullptr };
    QLabel* lbNoDescs { nullptr };
    TFxLabel* lbUnitTitle { nullptr };
    TDexButton* cmdOpen { nullptr };
    TDexButton* cmdDownload { nullptr };
    TDexButton* cmdRemove { nullptr };
    TDexButton* cmdHelp { nullptr };
    TActivityIndicator* aniDownloading { nullptr };
    TProgressBar* pbDownloading { nullptr };
    QWidget* ltPopups { nullptr };
    QWidget* panHelp { nullptr };
    TPathAlias* PathAlias1 { nullptr };
    std::unique_ptr<TBassSoundPlayer> Player;
    TDEXImage* dexStates { nullptr };
};
