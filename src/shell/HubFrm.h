#pragma once
// The main window. Until its screens are built it is an empty window that says so; its set-up
// already runs the data module's and reads the shell's own settings, and the version check runs
// on its timer.

#include "platform/ui/Timer.h"

#include <QWidget>

#include <functional>

class QLabel;

class TKyhubFrm : public QWidget {
public:
    explicit TKyhubFrm(QWidget* parent = nullptr);

    // The start-up sequence, called once by the splash: iLabel receives the progress texts,
    // FOnDone is called with the window when it is ready.
    void Setup(QLabel* iLabel, const std::function<void(QObject* sender)>& FOnDone);

    // Arms the new-version timer (1000 ms, one shot).
    void PrepareCheckingNewVersion();

private:
    void timeCheckUpgradeTimer();

    TTimer timeCheckUpgrade;
};
