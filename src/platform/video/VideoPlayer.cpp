#include "platform/video/VideoPlayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

namespace {

// Opening a local file takes well under a second; a file that never settles is rejected.
constexpr int kOpenTimeoutMs = 15000;
constexpr int kFirstFrameTimeoutMs = 5000;

// The picture is painted into the widget tree like any control. Qt's own video widget puts a
// native child window there, which covers the program's popups and its sliding menu.
class TVideoView final : public QWidget {
public:
    explicit TVideoView(QWidget* AParent) : QWidget(AParent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The sink may be fed from the backend's thread: the connection then queues the frame.
        QObject::connect(&FSink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& AFrame) { ShowFrame(AFrame); });
    }

    QVideoSink* Sink() { return &FSink; }
    const QVideoFrame& Frame() const { return FFrame; }
    void ShowFrame(const QVideoFrame& AFrame)
    {
        FFrame = AFrame;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (!FFrame.isValid())
            return;
        QVideoFrame::PaintOptions options;
        options.aspectRatioMode = Qt::KeepAspectRatio;
        FFrame.paint(&p, QRectF(rect()), options);
    }

private:
    QVideoSink FSink;
    QVideoFrame FFrame;
};

class TQtVideoPlayer final : public TVideoPlayer {
public:
    TQtVideoPlayer()
    {
        FPlayer.setAudioOutput(&FAudio);
    }

    bool Open(const QString& AFile) override
    {
        Close();
        QEventLoop wait;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &wait, &QEventLoop::quit);
        // An error of the sound output alone (no sound device) leaves the film playable, so the
        // wait ends on the media's status, not on the first error.
        const QMetaObject::Connection c = QObject::connect(&FPlayer, &QMediaPlayer::mediaStatusChanged, &wait,
            [&](QMediaPlayer::MediaStatus s) {
                if (s != QMediaPlayer::LoadingMedia && s != QMediaPlayer::NoMedia)
                    wait.quit();
            });
        FPlayer.setSource(QUrl::fromLocalFile(AFile));
        // The status may still be NoMedia here: the backend starts loading on its own thread.
        if (FPlayer.mediaStatus() == QMediaPlayer::LoadingMedia || FPlayer.mediaStatus() == QMediaPlayer::NoMedia) {
            timeout.start(kOpenTimeoutMs);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
        QObject::disconnect(c);
        const QMediaPlayer::MediaStatus status = FPlayer.mediaStatus();
        FOpen = status != QMediaPlayer::InvalidMedia && status != QMediaPlayer::NoMedia
            && status != QMediaPlayer::LoadingMedia;
        if (!FOpen)
            FPlayer.setSource(QUrl());
        else if (!VideoSize().isValid())
            WaitForFirstFrame();
        return FOpen;
    }

    void Close() override
    {
        FFrameSize = QSize();
        FPlayer.stop();
        FPlayer.setSource(QUrl());
        FOpen = false;
    }

    bool HasMedia() const override { return FOpen; }
    std::int64_t Duration() const override { return FOpen ? FPlayer.duration() : 0; }
    std::int64_t Position() const override { return FOpen ? FPlayer.position() : 0; }
    void SetPosition(std::int64_t AMs) override
    {
        if (FOpen)
            FPlayer.setPosition(AMs);
    }
    void Play() override
    {
        if (FOpen)
            FPlayer.play();
    }
    void Stop() override
    {
        if (FOpen)
            FPlayer.pause();
    }
    bool Playing() const override { return FOpen && FPlayer.playbackState() == QMediaPlayer::PlayingState; }
    QSize VideoSize() const override
    {
        if (!FOpen)
            return {};
        // GStreamer tells the size with the video track; other backends with the media.
        const QSize size = FPlayer.metaData().value(QMediaMetaData::Resolution).toSize();
        if (size.isValid())
            return size;
        const QList<QMediaMetaData> tracks = FPlayer.videoTracks();
        const int track = std::max(0, FPlayer.activeVideoTrack());
        const QSize tracked = track < tracks.size() ? tracks[track].value(QMediaMetaData::Resolution).toSize() : QSize();
        return tracked.isValid() ? tracked : FFrameSize;
    }
    QWidget* CreateView(QWidget* AParent) override { return CreateVideoView(AParent); }
    void SetVideoOutput(QWidget* AView) override
    {
        auto* view = dynamic_cast<TVideoView*>(AView);
        // A paused film sends no frame: the new view starts with the picture the old one shows.
        if (view && FView && FView != view)
            view->ShowFrame(FView->Frame());
        FView = view;
        FPlayer.setVideoSink(view ? view->Sink() : nullptr);
    }

private:
    // GStreamer gives the picture's size only with the first frame: the film plays muted until
    // it comes, then goes back to its start.
    void WaitForFirstFrame()
    {
        QVideoSink* sink = FPlayer.videoSink();
        if (!sink)
            return;
        QEventLoop wait;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &wait, &QEventLoop::quit);
        const QMetaObject::Connection c = QObject::connect(sink, &QVideoSink::videoFrameChanged, &wait,
            [&](const QVideoFrame& frame) {
                if (frame.isValid() && frame.size().isValid()) {
                    FFrameSize = frame.size();
                    wait.quit();
                }
            });
        const bool muted = FAudio.isMuted();
        FAudio.setMuted(true);
        FPlayer.play();
        timeout.start(kFirstFrameTimeoutMs);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        QObject::disconnect(c);
        FPlayer.pause();
        FPlayer.setPosition(0);
        FAudio.setMuted(muted);
    }

    QMediaPlayer FPlayer;
    QAudioOutput FAudio;
    QPointer<TVideoView> FView;
    bool FOpen { false };
    QSize FFrameSize;
};

} // namespace

std::unique_ptr<TVideoPlayer> CreateVideoPlayer()
{
    // The ffmpeg backend of Qt 6.4 ends the program when no sound device answers; GStreamer
    // plays without one.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    return std::make_unique<TQtVideoPlayer>();
}

QWidget* CreateVideoView(QWidget* AParent)
{
    return new TVideoView(AParent);
}
