// The floor of the start-up benchmark: a bare QApplication that shows an empty window, prints
// the moment of its first paint on the monotonic clock and its resident memory, and quits.
#include "platform/ResidentMemory.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class TEmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (FPainted)
            return;
        FPainted = true;
        QTimer::singleShot(0, [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-paint-ns=%lld rss-kb=%ld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                ResidentKilobytes());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    bool FPainted { false };
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TEmptyWindow window;
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
