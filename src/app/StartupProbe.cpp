/*
 * Waits, when the environment asks for it, for the start screen's first paint through an
 * application-wide event filter, then prints the report and ends the event loop with code 0.
 */
#include "StartupProbe.h"

#include "platform/ProcessReport.h"
#include "shell/StartFrm.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace {

class TFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!FSeen && event->type() == QEvent::Paint && dynamic_cast<TKyStartFrm*>(watched)) {
            FSeen = true;
            // Reported once the paint itself is over.
            QTimer::singleShot(0, [] {
                std::fputs(FirstPaintReport().constData(), stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    // More paints may arrive before the queued report runs; without this flag each would queue
    // another.
    bool FSeen { false };
};

} // namespace

void InstallStartupProbe()
{
    if (!qEnvironmentVariableIsSet("KY_BENCH_FIRST_PAINT"))
        return;
    qApp->installEventFilter(new TFirstPaint());
}
