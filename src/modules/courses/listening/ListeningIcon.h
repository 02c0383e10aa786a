#pragma once
// One tile of the listening-course library: the course's cover on its board, whether the course
// is installed, and a task panel with Download, or Open and Delete, shown when the tile is tapped.
// The tile fetches its own cover once and keeps it in the listening folder.

#include "shell/transfer/KeepGoing.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class TAdvPanel;
class TDEXImage;
class TDexButton;
class TDownloaderThread;
class TKyListeningManager;

class TListeningIconFrm : public QWidget {
public:
    static constexpr int TileWidth = 150;
    static constexpr int TileHeight = 208;

    // AManager tells installed courses apart; ABoards, the two boards, is lent.
    TListeningIconFrm(QWidget* AOwner, TKyListeningManager& AManager, TDEXImage* ABoards);
    // A cover download still running is dropped with its stream.
    ~TListeningIconFrm() override;

    // Fills the tile from a line of the server's list: the name, a backslash, the archive address.
    void SetInfoFrom(const QString& ALine);
    // Shows the tile as installed or not.
    void UpdateState();
    // Shows the cover: the one shown, the saved file, or a download when AOnline. OnThumbnailDone
    // follows in every case, at once or when the download ends.
    void LoadIconImage(bool AOnline);
    void StopDownloading();
    void ShowTask();
    void HideTask();

    int ItemIndex { 0 };
    QString ListeningName() const { return FListeningName; }
    int ListeningID() const { return FListeningID; }
    QString ZipURL() const { return FZipUrl; }
    QString IconURL() const { return FIconUrl; }
    QString IconFile() const { return FIconFile; }
    QString FolderName() const { return FFolderName; }
    bool Installed() const { return FInstalled; }
    bool HasCover() const { return !FCover.isNull(); }
    bool TaskShown() const;

    std::function<void(TListeningIconFrm* Sender)> OnThumbnailDone;
    std::function<void(TListeningIconFrm* Sender)> OnDownloadClick;
    std::function<void(TListeningIconFrm* Sender)> OnOpenClick;
    std::function<void(TListeningIconFrm* Sender)> OnDeleteClick;


protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DownloadIcon();
    void IconDownloadDone(TDownloaderThread& thread);
    void SetCover(const QImage& cover);
    QString CoverPath() const;

    TKyListeningManager& FManager;
    QPointer<TDEXImage> FBoards;
    QLabel* lbName { nullptr };
    TAdvPanel* panTask { nullptr };
    TDexButton* cmdDownload { nullptr };
    TDexButton* cmdOpen { nullptr };
    TDexButton* cmdDelete { nullptr };
    QString FListeningName;
    int FListeningID { -1 };
    QString FZipUrl;
    QString FIconUrl;
    QString FIconFile;
    QString FFolderName;
    bool FInstalled { false };
    QImage FCover;
    std::unique_ptr<QBuffer> FDownloadStream;
    QPointer<TDownloaderThread> FThread;
    bool FDownloadSuccess { false };
    TKeepGoing FContinueDownload;
};
