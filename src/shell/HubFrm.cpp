#include "shell/HubFrm.h"

#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

TKyhubFrm::TKyhubFrm(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Kyvarnia Varnel"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xF4, 0xF6, 0xF8));
    colours.setColor(QPalette::WindowText, QColor(0x1C, 0x2B, 0x39));
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    auto* line = new QLabel(QStringLiteral("The main window is not built yet."), this);
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
    resize(1024, 700);

    timeCheckUpgrade.SetEnabled(false);
    timeCheckUpgrade.SetInterval(1000);
    timeCheckUpgrade.OnTimer = [this] { timeCheckUpgradeTimer(); };
}

void TKyhubFrm::Setup(QLabel* iLabel, const std::function<void(QObject* sender)>& FOnDone)
{
    TKyDataObj* data = KyDataObj();
    if (data) {
        data->Setup();
        data->OnPrepareCheckingNewVersion = [this] { PrepareCheckingNewVersion(); };
        AutoSpeakEnabled = ReadConfigInt(data->ConfigFilename, QStringLiteral("AutoSpeak"), 0) != 0;
    }
    if (iLabel)
        iLabel->setText(QStringLiteral("Loading . . ."));
    if (FOnDone)
        FOnDone(this);
    PrepareCheckingNewVersion();
}

void TKyhubFrm::PrepareCheckingNewVersion()
{
    timeCheckUpgrade.SetEnabled(true);
}

void TKyhubFrm::timeCheckUpgradeTimer()
{
    timeCheckUpgrade.SetEnabled(false);
    TKyDataObj* data = KyDataObj();
    // The hand-over to the updater comes with the rest of the window; until then the check
    // only learns whether a newer version exists.
    if (data && !data->AppVersionChecked)
        data->CheckNewVersion();
}
