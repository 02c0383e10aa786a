#include "platform/video/VideoPlayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

namespace {

// Opening a local file takes well under a second; a file that never settles is rejected.
constexpr int kOpenTimeoutMs = 15000;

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
        const auto settled = [](QMediaPlayer::MediaStatus s) {
            return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia || s == QMediaPlayer::NoMedia
                || s == QMediaPlayer::BufferedMedia || s == QMediaPlayer::EndOfMedia;
        };
        const QMetaObject::Connection c = QObject::connect(&FPlayer, &QMediaPlayer::mediaStatusChanged, &wait,
            [&](QMediaPlayer::MediaStatus s) {
                if (s != QMediaPlayer::NoMedia && settled(s))
                    wait.quit();
            });
        const QMetaObject::Connection e
            = QObject::connect(&FPlayer, &QMediaPlayer::errorOccurred, &wait, [&] { wait.quit(); });
        FPlayer.setSource(QUrl::fromLocalFile(AFile));
        const QMediaPlayer::MediaStatus now = FPlayer.mediaStatus();
        if (!(now == QMediaPlayer::LoadedMedia || now == QMediaPlayer::InvalidMedia) && FPlayer.error() == QMediaPlayer::NoError) {
            timeout.start(kOpenTimeoutMs);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
        QObject::disconnect(c);
        QObject::disconnect(e);
        FOpen = FPlayer.error() == QMediaPlayer::NoError && FPlayer.mediaStatus() != QMediaPlayer::InvalidMedia
            && FPlayer.mediaStatus() != QMediaPlayer::NoMedia && FPlayer.mediaStatus() != QMediaPlayer::LoadingMedia;
        if (!FOpen)
            FPlayer.setSource(QUrl());
        return FOpen;
    }

    void Close() override
    {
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
        return FOpen ? FPlayer.metaData().value(QMediaMetaData::Resolution).toSize() : QSize();
    }
    void SetVideoOutput(QWidget* AView) override { FPlayer.setVideoOutput(qobject_cast<QVideoWidget*>(AView)); }

private:
    QMediaPlayer FPlayer;
    QAudioOutput FAudio;
    bool FOpen { false };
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
    auto* view = new QVideoWidget(AParent);
    QPalette pal = view->palette();
    pal.setColor(QPalette::Window, Qt::black);
    view->setPalette(pal);
    view->setAutoFillBackground(true);
    return view;
}
