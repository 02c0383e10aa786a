#pragma once
// The framework's media player for films: open a file, its length and position in milliseconds,
// play, pause and seek; the picture goes to one video view at a time, so a full-screen window
// takes the film by switching the output. Screens hold the interface, tests a fake.

#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

class TVideoPlayer {
public:
    virtual ~TVideoPlayer() = default;

    // Loads the file and waits until it is known to play; false when the player rejects it.
    virtual bool Open(const QString& AFile) = 0;
    virtual void Close() = 0;
    virtual bool HasMedia() const = 0;
    virtual std::int64_t Duration() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t AMs) = 0;
    virtual void Play() = 0;
    // Stops where it is: the next Play goes on from there.
    virtual void Stop() = 0;
    virtual bool Playing() const = 0;
    virtual QSize VideoSize() const = 0;
    // A view for this player's picture (CreateVideoView for the real one).
    virtual QWidget* CreateView(QWidget* AParent) = 0;
    // The view, made by CreateView, that shows the picture from now on.
    virtual void SetVideoOutput(QWidget* AView) = 0;
};

// The player on Qt Multimedia, its sound on the default audio output.
std::unique_ptr<TVideoPlayer> CreateVideoPlayer();
// A widget that shows a player's picture, black until a film plays.
QWidget* CreateVideoView(QWidget* AParent);
