#include "StartupProbe.h"

#include "platform/ResidentMemory.h"
#include "shell/StartFrm.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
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
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("first-paint-ns=%lld rss-kb=%ld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                    ResidentKilobytes());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool FSeen { false };
};

} // namespace

void InstallStartupProbe()
{
    if (!qEnvironmentVariableIsSet("KY_BENCH_FIRST_PAINT"))
        return;
    qApp->installEventFilter(new TFirstPaint());
}
