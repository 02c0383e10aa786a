#pragma once
// What the movie tests share: a player that plays nothing but keeps its state, mouse events
// with the buttons held, and the demo program folder contentgen wrote for the run.

#include "UiTestSupport.h"

#include "platform/video/VideoPlayer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

class TFakeVideoPlayer final : public TVideoPlayer {
public:
    bool Open(const QString& AFile) override
    {
        File = AFile;
        FOpen = Accept;
        Pos = 0;
        return FOpen;
    }
    void Close() override { FOpen = false; }
    bool HasMedia() const override { return FOpen; }
    std::int64_t Duration() const override { return FOpen ? Length : 0; }
    std::int64_t Position() const override { return Pos; }
    void SetPosition(std::int64_t AMs) override
    {
        Pos = AMs;
        Seeks.push_back(AMs);
    }
    void Play() override
    {
        if (FOpen) {
            Plays++;
            PlayingNow = true;
        }
    }
    void Stop() override { PlayingNow = false; }
    bool Playing() const override { return PlayingNow; }
    QSize VideoSize() const override { return QSize(320, 180); }
    QWidget* CreateView(QWidget* AParent) override
    {
        auto* view = new QWidget(AParent);
        view->setAutoFillBackground(true);
        view->setPalette(QPalette(Qt::black));
        return view;
    }
    void SetVideoOutput(QWidget* AView) override { Output = AView; }

    bool Accept { true };
    std::int64_t Length { 60000 };
    std::int64_t Pos { 0 };
    bool PlayingNow { false };
    int Plays { 0 };
    std::vector<std::int64_t> Seeks;
    QWidget* Output { nullptr };
    QString File;

private:
    bool FOpen { false };
};

inline void SendMouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// A press at from, moves to each point with the left button held, and the release at the last.
inline void Drag(QWidget* w, QPointF from, std::initializer_list<QPointF> to, Qt::KeyboardModifiers mods = {})
{
    SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
    QPointF last = from;
    for (QPointF p : to) {
        SendMouse(w, QEvent::MouseMove, p, Qt::LeftButton, mods);
        last = p;
    }
    SendMouse(w, QEvent::MouseButtonRelease, last, Qt::NoButton, mods);
}

inline void Click(QWidget* w, QPointF at, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(w, QEvent::MouseButtonPress, at, button, mods, button);
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton, mods, button);
}

inline void Wheel(QWidget* w, QPointF at, int delta)
{
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// contentgen's program folder for the run, with Data/Movies/Demo.avi and its subtitles.
inline QString DemoProgram() { return QStringLiteral(PROGRAM_DIR); }
