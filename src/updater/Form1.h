#pragma once
// The updater's one window: a line of text over the download frame, which does the work. It
// takes the archive's name from the command line, starts the download a second after it opens,
// and starts the learning program again once the update is installed.

#include "platform/ui/Timer.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class TPathAlias;

namespace Updater {
class TDownloadManager;
}

// The error panel's text when the installed program does not start.
extern const QString StartProgramErrorMessage;
// The note at the window's foot when the build trusts the demo key.
extern const QString DemoKeyNotice;

class TForm1 : public QWidget {
public:
    // arguments as the application's: the program's path, then the archive's name.
    explicit TForm1(const QStringList& arguments, QWidget* parent = nullptr);
    ~TForm1() override;

    // Whether the window has asked the application to end (a bad command line, the program
    // started again).
    bool Terminated() const { return FTerminated; }
    // The folder of the learning program, which the update goes into: the one above the
    // updater's own.
    QString ProgramFolder() const;

    // Ends the application; QCoreApplication::quit when unset.
    std::function<void()> OnTerminate;

    Updater::TDownloadManager* FDownload { nullptr };
    QString FDownloadFilename;
    QLabel* MainFrm { nullptr };
    // Only when the build trusts the demo key.
    QLabel* lbDemoKey { nullptr };
    QWidget* ltDownload { nullptr };
    QWidget* Line1 { nullptr };
    TTimer Timer1;
    TPathAlias* AppAlias { nullptr };

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate(const QStringList& arguments);
    void Timer1Timer();
    void DownloadFinished();
    void Terminate();

    bool FTerminated { false };
};
