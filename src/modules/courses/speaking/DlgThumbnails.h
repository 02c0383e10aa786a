#pragma once
// One tile of the downloadable dialogues: its number, title and style picture on a board that
// tells whether the dialogue file is in the dialogues folder, and a thumbnail that it reads from
// that folder or fetches from the server when asked.

#include "shell/transfer/KeepGoing.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TDEXImage;
class TDownloaderThread;
class TScreenContext;

// The full name of a file in the dialogues folder; empty without a data module or for a name
// that is not plain.
QString DialogFolderFile(const TScreenContext& AContext, const QString& AName);
// The dialogues folder, made when missing; empty without a data module.
QString DialogFolder(const TScreenContext& AContext);
// The list cache "Dialogs.list" of the dialogues folder, replaced whole; false when not stored.
bool SaveDialogListCache(const TScreenContext& AContext, const QString& AText);
// The cached text, empty when there is none (or it is too large to be a list).
QString LoadDialogListCache(const TScreenContext& AContext);

class TDialogThumbItem : public QWidget {
public:
    static constexpr int TileSize = 150;

    // The two picture lists are the page's, lent.
    TDialogThumbItem(QWidget* AOwner, const TScreenContext& AContext, TDEXImage* ABoard, TDEXImage* AStyle);
    // A thumbnail download still running is dropped with its stream.
    ~TDialogThumbItem() override;

    // Nothing for an empty line; the number shows in any case.
    void SetInfoFromText(const QString& ALine, int ANumber);
    // Board frame 1 when the file is in the dialogues folder, else 0.
    void CheckExisted();
    bool IsReady() const { return FBoardFrame == 1; }
    int GetItemIndex() const { return FNumber; }
    QString GetThumbnailFilename() const;
    // The picture shown, the saved thumbnail or, when AOnline, a download; FOnThumbnailDone
    // follows at once or when the download ends (not after StopDownloading).
    void LoadThumbnail(bool AOnline);
    void StopDownloading() { FContinueDownload = false; }

    QString Filename() const { return FFilename; }
    // Also runs CheckExisted.
    void SetFilename(const QString& AName);
    QString Title() const { return FTitle; }
    int Style() const { return FStyle; }
    int BoardFrame() const { return FBoardFrame; }
    const QImage& Thumbnail() const { return FImage; }
    bool Downloading() const { return FDownloading; }

    std::function<void(TDialogThumbItem* Sender)> FOnThumbnailDone;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ThumbnailReceived(TDownloaderThread& AThread);
    void Done();

    QPointer<TDEXImage> FBoard;
    QPointer<TDEXImage> FStyleImages;
    int FNumber { 0 };
    int FStyle { -1 };
    int FBoardFrame { 0 };
    QString FTitle;
    QString FFilename;
    QImage FImage;
    std::unique_ptr<QBuffer> FThumbnail;
    QPointer<TDownloaderThread> FThread;
    bool FDownloading { false };
    bool FDownloadSuccess { false };
    TKeepGoing FContinueDownload;
    const TScreenContext& FContext;
};
