#pragma once
// The settings frame of the references side panel. Three parts chosen by tabs: the dictionary
// options (automatic speaking, stored at once; the preferred dictionary and the keyboard
// options, kept for this run only), the six pronunciation sound volumes and the illustrations
// database, each downloaded or deleted from its row. One download runs at a time, in the one
// download frame placed over its row; every row button is disabled until it ends.
//
//   idle --SoundDownload / cmdPicDownloadClick, file present--> the confirmation box
//     --YES, DeleteSoundPart / DeletePictures--> idle
//   idle --file missing, room enough, ProbeInternetAsync--> probing (ProbeAnswered)
//   probing --offline--> the error box, idle; --online, StartSoundDownload--> downloading
//   downloading --the frame's finish (success, failure or cancel), SoundDownloadFinished /
//     PicDownloadFinished--> idle

#include "shell/TaskRegistry.h"

#include <array>

class TDexButton;
class TDexSwitch;
class TDFCheckbox;
class TDEXImage;
class TDownloadManager;
class TFxLabel;
class TStyleToolButton;

class TSettingsFrm : public TKySettingsPanel {
public:
    // The frame, the switch from AutoSpeakEnabled, the keyboard band, the hidden download frame.
    // AFiles is lent and outlives the frame; none shows every file missing. The dictionary chosen
    // goes to the context's TDictPreference.
    TSettingsFrm(QWidget* AOwner, TScreenContext& AContext, TKyDictFiles* AFiles);

    void CheckData() override;
    // 0 the dictionary part, 1 the sound part, 2 the illustrations part; others change nothing.
    void ShowPart(int ID) override;
    // The action of row ID's button (1 ... 6).
    void SoundDownload(int ID);
    void cmdPicDownloadClick();

    // The size shown and checked for free space for volume ID: the size the release gives its
    // file, or the usual size while the release is not known; empty and 0 outside 1 ... 6.
    QString SoundSizeLabel(int ID) const;
    float SoundSizeMB(int ID) const;
    float PicturesSizeMB() const;
    // "59MB", "2.4MB", "850KB".
    static QString SizeText(float AMB);

    static const QString OfflineMessage;
    static const QString DeleteSoundQuestion;
    static const QString DeletePicturesQuestion;

    // The frame's parts, for the tests.
    TStyleToolButton* cmdBack { nullptr };
    TDexButton* cmdDict { nullptr };
    TDexButton* cmdSound { nullptr };
    TDexButton* cmdPictures { nullptr };
    QWidget* ltTabs { nullptr };
    QWidget* ltDict { nullptr };
    QWidget* ltSounds { nullptr };
    QWidget* ltPictures { nullptr };
    TDexSwitch* swAutoSpeak { nullptr };
    TDFCheckbox* opEVDic { nullptr };
    TDFCheckbox* opEEDic { nullptr };
    QWidget* ltKeyboard { nullptr };
    TDexSwitch* swShowKeyboard { nullptr };
    TDexSwitch* swDisableKeyboard { nullptr };
    std::array<QWidget*, 6> Layouts {};
    std::array<TStyleToolButton*, 6> cmdDownloads {};
    std::array<TFxLabel*, 6> lbParts {};
    std::array<TFxLabel*, 6> lbSizes {};
    TFxLabel* lbSoundsIntro { nullptr };
    TFxLabel* lbPicturesIntro { nullptr };
    QWidget* ltPicInfo { nullptr };
    TFxLabel* lbPicDownloaded { nullptr };
    TStyleToolButton* cmdPicDownload { nullptr };
    TDownloadManager* Downloader() const { return FDownloader; }
    int DownloadID() const { return FDownloadID; }
    // The connection test before a download has not answered yet.
    bool Probing() const { return FProbing; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void MakeDictPart();
    void MakeSoundPart();
    void MakePicturesPart();
    void Arrange();
    void ltTabsResized();
    void MarkSoundPart(int ID, TStyleToolButton* AButton, TFxLabel* ATitle);
    void ShowSizes();
    void EnableDownloadButtons(bool AEnabled);
    QWidget* PartLayout(int ID) const;
    void PlaceDownloader(int ID);
    void StartSoundDownload(int ID);
    void StartPicturesDownload();
    void SoundDownloadFinished();
    void PicDownloadFinished();
    void DeleteSoundPart(int ID);
    void DeletePictures();
    // The connection test off the GUI thread; AOnline runs only when it answered yes.
    void WhenOnline(std::function<void()> AOnline);
    QString DataFile(const QString& AName) const;

    TScreenContext& FContext;
    TKyDictFiles* FFiles { nullptr };
    TDownloadManager* FDownloader { nullptr };
    int FDownloadID { 0 };
    bool FProbing { false };
    TDEXImage* dexRadio { nullptr };
};
