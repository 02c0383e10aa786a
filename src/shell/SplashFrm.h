#pragma once
// The splash: shown at start, it creates the data module, checks that the data files the
// program cannot work without are there, and hands over to the main window, whose set-up
// reports its progress here.
//
//   created --StartupTimerTimer/CreateDataModule--> checking --CheckDataFiles--> loading
//   loading --CreateMainForm, MainFormReady--> released (the splash frees itself)
//   checking --CheckDataFiles, a file missing--> the message, then OnTerminate

#include "platform/ui/Timer.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class TActivityIndicator;
class TKyhubFrm;

enum class ESplashState { Created, Checking, Loading, Released };

class TKySplashFrm : public QWidget {
public:
    // FormCreate. programFolder (with a trailing "/") stands in for the running program's folder.
    explicit TKySplashFrm(const QString& programFolder = QString());

    // The 59 files, relative to the data folder, in the order they are checked.
    static const QStringList& RequiredFiles();

    void StartupTimerTimer();
    void CreateDataModule();
    void CheckDataFiles();
    void CreateMainForm();
    void MainFormReady(QObject* Sender);

    ESplashState State() const { return FState; }
    // The main window once CreateMainForm made it.
    TKyhubFrm* MainForm() const;
    QLabel* LoadingLabel() const { return lbLoading; }

    // Ends the program after the missing-data message; quits the application's loop unless set.
    std::function<void()> OnTerminate;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString FProgramFolder;
    bool FInitialized { false };
    ESplashState FState { ESplashState::Created };
    TTimer StartupTimer;
    QWidget* scaleLayout { nullptr };
    QWidget* Image1 { nullptr };
    QWidget* ltDataFiles { nullptr };
    QWidget* ltLoading { nullptr };
    QLabel* lbLoading { nullptr };
    TActivityIndicator* AniIndicator1 { nullptr };
    QPointer<TKyhubFrm> FMainForm;
};

// The text of the message shown when a data file is missing.
extern const QString MissingDataMessage;
