#pragma once
// The film full screen: the video on black, and a bottom bar with a close button that shows on
// a mouse move and hides 3 s after the last one. Closing only hides the window.

#include <QWidget>

#include <functional>

class TScreenContext;
class TControl;
class TDexButton;
class TTimer;
class TVideoPlayer;

class TFullMovieFrm : public QWidget {
public:
    // The video view is made by the player that will show its picture there.
    TFullMovieFrm(QWidget* AOwner, const TScreenContext& AContext, TVideoPlayer& APlayer);

    // Raised when the video is clicked, and when the window closes.
    std::function<void(QObject* Sender)> OnViewerClick;
    std::function<void(QObject* Sender)> OnClose;

    void ViewerMouseMove();
    // The view the film plays into while full screen.
    QWidget* VideoView() const { return Viewer; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    QWidget* Viewer { nullptr };
    TControl* panBottom { nullptr };
    TDexButton* cmdClose { nullptr };
    TTimer* Timer1 { nullptr };
};

// Makes a widget raise AClick when it is clicked with the left button (the video views).
void ForwardClicks(QWidget* AWidget, std::function<void()> AClick);
