// The floor of the start-up benchmark: a bare QApplication that shows an empty window, prints
// the moment of its first paint on the monotonic clock and its resident memory, and quits.
#include "platform/ProcessReport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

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
            std::fputs(FirstPaintReport().constData(), stdout);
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
