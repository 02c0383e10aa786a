/*
 * Holds a second view of the same player in a window of its own; the owner decides when the
 * player's output goes there. Mouse moves on the view reach eventFilter and restart the timer that
 * hides the bar, while clicks pass through a forwarder to OnViewerClick. The button and Escape
 * both end in closeEvent, which hides the window and tells the owner, so one window serves for
 * repeated use.
 */
#include "modules/movies/FullMovieFrm.h"

#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "modules/movies/MoviesParts.h"
#include "platform/ui/Timer.h"
#include "platform/video/VideoPlayer.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int kCloseIcon = 364;
constexpr int kBarHeight = 44;
constexpr int kBarHideMs = 3000;

// Turns left clicks on a widget into a call.
class TClickForwarder final : public QObject {
public:
    // The forwarder becomes a child of the widget and is deleted with it, so ForwardClicks need
    // not keep the pointer.
    TClickForwarder(QWidget* AWidget, std::function<void()> AClick) : QObject(AWidget), FClick(std::move(AClick))
    {
        AWidget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // A filter sees events before the widget does, even those of a disabled widget, hence the
        // test of isEnabled(). The callback must not delete the widget, since this filter is its
        // child and is still running.
        if (AEvent->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton
            && FClick && static_cast<QWidget*>(AWatched)->isEnabled())
            FClick();
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FClick;
};

} // namespace

void ForwardClicks(QWidget* AWidget, std::function<void()> AClick) { new TClickForwarder(AWidget, std::move(AClick)); }

TFullMovieFrm::TFullMovieFrm(QWidget* AOwner, const TScreenContext& AContext, TVideoPlayer& APlayer)
    : QWidget(AOwner, Qt::Window)
{
    setWindowTitle(QStringLiteral("Movie"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    Viewer = APlayer.CreateView(this);
    // Without tracking, Qt reports moves only while a button is held, and the bar would not appear
    // on a plain move.
    Viewer->setMouseTracking(true);
    Viewer->installEventFilter(this);
    ForwardClicks(Viewer, [this] {
        // The callback is looked up at the click, so the owner may set or change it after
        // construction.
        if (OnViewerClick)
            OnViewerClick(this);
    });
    panBottom = movies::Panel(this, theme::movies::FullScreenBar.Argb(0x80));
    cmdClose = movies::IconButton(AContext, panBottom, kCloseIcon, QStringLiteral("Close"), 44);
    cmdClose->OnClick = [this](TControl*) { close(); };
    Timer1 = new TTimer(this);
    Timer1->SetInterval(kBarHideMs);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this] {
        panBottom->hide();
        // Stops the timer after one shot; the next mouse move arms it again.
        Timer1->SetEnabled(false);
    };
    resize(800, 600);
    // Tests find the parts by their member names.
    NameParts({
        { Viewer, "Viewer" },
        { panBottom, "panBottom" },
        { cmdClose, "cmdClose" },
        { Timer1, "Timer1" },
    });
}

void TFullMovieFrm::ViewerMouseMove()
{
    panBottom->show();
    panBottom->raise();
    // Each move starts the countdown again.
    Timer1->SetEnabled(false);
    Timer1->SetEnabled(true);
}

bool TFullMovieFrm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == Viewer && AEvent->type() == QEvent::MouseMove)
        ViewerMouseMove();
    return QWidget::eventFilter(AWatched, AEvent);
}

void TFullMovieFrm::closeEvent(QCloseEvent* AEvent)
{
    // Ignoring the event keeps Qt from closing the window itself; it is hidden by hand, and
    // OnClose runs when it is already out of sight.
    AEvent->ignore();
    hide();
    if (OnClose)
        OnClose(this);
}

void TFullMovieFrm::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        // Goes through close(), so that Escape raises OnClose just as the button does.
        close();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TFullMovieFrm::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    Viewer->setGeometry(rect());
    panBottom->SetBounds(0, height() - kBarHeight, width(), kBarHeight);
    // Centres the 44 wide button: in a window 1920 wide it starts at 938.
    cmdClose->SetPosition(QPointF((width() - 44) / 2.0, 0));
}
