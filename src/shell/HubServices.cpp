// The main window's services to the screens: message boxes, the references panel and its
// settings frame, the tables popups, the popup dictionary, grammar units, and the hand-over to
// the updater when a new version exists.
#include "shell/HubFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/OrvListControl.h"
#include "foundation/PathAlias.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/FloatAnimation.h"
#include "shell/ChildFrm.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/TaskRegistry.h"

#include <QApplication>
#include <QLayout>
#include <QMessageBox>
#include <QProcess>

const QString NewVersionMessage
    = QStringLiteral("Đã có phiên bản mới. Bạn vui lòng cập nhật trước khi tiếp tục sử dụng Kyvarnia Varnel.");

void TKyhubFrm::BuildScreenContext()
{
    FContext = std::make_unique<TScreenContext>();
    TScreenContext& c = *FContext;
    c.Data = KyDataObj();
    c.OnMessageDialog = [this](const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AClose) {
        MessageDialog(AMessage, AType, AButtons, std::move(AClose));
    };
    c.OnSearchEDic = [this](const QString& AWord, int ID, bool Inform, bool AAutoSpeak, bool AForceShow) {
        return SearchEDic(AWord, ID, Inform, AAutoSpeak, AForceShow);
    };
    c.OnShowReferences = [this](bool AShow) { ShowReferences(AShow); };
    c.OnShowSettings = [this](int APart) { ShowSettings(APart); };
    c.OnShowIllustration = [this](TObjectItem* AObj, const QString& AWord, std::int32_t ASound) {
        ShowIllustration(0, AObj, AWord, ASound);
    };
    c.OnKillFocus = [this] { KillFocus(); };
    c.OnListeningsChanged = [this] { ListeningsChanged(); };
    c.OnLoadGrammarUnit = [this](int AUnit, const QString& APart) { LoadGrammarUnit(AUnit, APart); };
    c.OnClickSpeakWord = [](TDocumentView& ADoc, const QPointF& APoint) {
        if (ShellModules().ClickSpeakWord)
            ShellModules().ClickSpeakWord(ADoc, APoint);
    };
    if (ShellModules().FillContext)
        ShellModules().FillContext(c);
}

void TKyhubFrm::MessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons)
{
    if (!FMessageBox)
        FMessageBox = new TKyMessageFrm(this);
    FMessageBox->MessageDialog(AMessage, ADialogType, AButtons);
    PresentMessageBox();
}

void TKyhubFrm::MessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons,
    TCloseDialogProc ACloseDialogProc)
{
    if (!FMessageBox)
        FMessageBox = new TKyMessageFrm(this);
    FMessageBox->MessageDialog(AMessage, ADialogType, AButtons, std::move(ACloseDialogProc));
    PresentMessageBox();
}

void TKyhubFrm::ShowMessage(const QString& AMsg)
{
    if (!FMessageBox)
        FMessageBox = new TKyMessageFrm(this);
    FMessageBox->ShowMessage(AMsg);
    PresentMessageBox();
}

void TKyhubFrm::PresentMessageBox()
{
    FMessageBox->setGeometry(rect());
    FMessageBox->show();
    FMessageBox->raise();
    FMessageBox->setFocus(Qt::OtherFocusReason);
}

void TKyhubFrm::KillFocus()
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == this || isAncestorOf(focused)))
        focused->clearFocus();
}

QString TKyhubFrm::SearchEDic(const QString& AWord, int ID, bool Inform, bool AAutoSpeak, bool AForceShow)
{
    return FReferences ? FReferences->SearchEDic(AWord, ID, Inform, AAutoSpeak, AForceShow) : QString();
}

void TKyhubFrm::CreateReferencesPanel()
{
    if (!ShellModules().ReferencePanel)
        return;
    FReferences = ShellModules().ReferencePanel(this, *FContext);
    if (!FReferences)
        return;
    FReferences->setParent(panRef);
    FReferences->setGeometry(panRef->rect().adjusted(1, 0, 0, 0));
    FReferences->show();
    ltSettings->raise();
    FReferences->OnShowDict = [this](QObject*, bool AOpen) { ReferencesDictShown(AOpen); };
    FReferences->CreateDefaultDict();
}

bool TKyhubFrm::SettingsShown() const
{
    return !ltSettings->isHidden();
}

void TKyhubFrm::ReferencesDictShown(bool AOpen)
{
    ltSettings->hide();
    if (FReferences)
        FReferences->show();
    panReferences->show();
    const bool outside = panRef->Position().x() >= layoutMain->width() || panRef->isHidden();
    if (AOpen && !cmdShowRef->isHidden() && outside)
        cmdShowRefClick();
}

void TKyhubFrm::cmdShowRefClick()
{
    float target;
    if (panRef->Position().x() >= layoutMain->width()) {
        target = float(layoutMain->width()) - panRef->Width();
        if (!SettingsShown())
            panReferences->show();
    } else {
        target = float(layoutMain->width());
    }
    panRef->raise();
    aniRef->StopValue = target;
    aniRef->Start();
}

void TKyhubFrm::ShowReferences(bool AShow)
{
    if (FTerminating || QCoreApplication::closingDown())
        return;
    if (AShow == !FRefHiding)
        return;
    FRefHiding = !AShow;
    // A narrow window keeps the panel reachable through cmdShowRef only.
    if (AShow && !FCanShowReference)
        return;
    const int Wc = width();
    const int W = ReferencesWidth(Wc);
    int X;
    if (!AShow) {
        cmdShowRef->show();
        X = Wc;
    } else {
        cmdShowRef->hide();
        X = Wc - W;
    }
    PlaceReferencesPanel(X, W);
    panReferences->setVisible(AShow && !SettingsShown());
    panCaptionResize();
}

void TKyhubFrm::cmdSettingsClick()
{
    if (!FSettings) {
        if (!ShellModules().SettingsPanel)
            return;
        FSettings = ShellModules().SettingsPanel(this, *FContext);
        if (!FSettings)
            return;
        FSettings->setParent(ltSettings);
        ltSettings->layout()->addWidget(FSettings);
        FSettings->OnGoBack = [this](QObject*) { SettingsGoBack(); };
    }
    FSettings->CheckData();
    FSettings->show();
    ltSettings->show();
    ltSettings->raise();
    panReferences->hide();
}

void TKyhubFrm::ShowSettings(int APart)
{
    if (panRef->Position().x() >= layoutMain->width())
        cmdShowRefClick();
    cmdSettingsClick();
    if (FSettings)
        FSettings->ShowPart(APart);
}

void TKyhubFrm::SettingsGoBack()
{
    ltSettings->hide();
    panReferences->show();
}

QWidget* TKyhubFrm::TablePopup(int AKind) const
{
    return AKind >= 0 && AKind < 3 ? FTablePopups[AKind] : nullptr;
}

void TKyhubFrm::cmdTablesClick()
{
    if (menuTables->Count() == 0) {
        // BuildTablesMenu.
        menuTables->ListModel()->SetEnableUpdated(false);
        int icon = 1;
        for (const char16_t* row : { u"Irregular Verbs", u"Measurements", u"Chemical Elements" })
            menuTables->AddItemData(QString::fromUtf16(row), 0)->Number = icon++;
        menuTables->ListModel()->SetEnableUpdated(true);
    }
    for (QWidget* popup : FTablePopups) {
        if (popup)
            popup->hide();
    }
    ltPopups->setGeometry(scaleLayout->rect());
    const QPoint corner = cmdTables->mapTo(scaleLayout, QPoint(cmdTables->width(), cmdTables->height()));
    menuTables->SetPosition(QPointF(corner.x() - menuTables->Width(), corner.y()));
    menuTables->SetItemIndex(-1);
    menuTables->show();
    ltPopups->show();
    ltPopups->raise();
}

void TKyhubFrm::menuTablesMouseClicked(int ARow)
{
    if (ARow >= 0 && ARow < 3)
        ShowTablePopup(ARow);
}

void TKyhubFrm::ShowTablePopup(int AKind)
{
    menuTables->hide();
    for (int k = 0; k < 3; ++k) {
        if (k != AKind && FTablePopups[k])
            FTablePopups[k]->hide();
    }
    if (!FTablePopups[AKind]) {
        if (!ShellModules().TablePopup)
            return;
        FTablePopups[AKind] = ShellModules().TablePopup(this, *FContext, TKyTablePopup(AKind));
        if (!FTablePopups[AKind])
            return;
        FTablePopups[AKind]->setParent(ltPopups);
    }
    ltPopups->setGeometry(scaleLayout->rect());
    PlaceTablePopup(FTablePopups[AKind], AKind);
    FTablePopups[AKind]->show();
    ltPopups->show();
    ltPopups->raise();
}

void TKyhubFrm::PlaceTablePopup(QWidget* APopup, int AKind)
{
    if (AKind == int(TKyTablePopup::IrregularVerbs)) {
        const int top = cmdTables->mapTo(scaleLayout, QPoint(0, cmdTables->height())).y();
        APopup->move(scaleLayout->width() - APopup->width(), top);
        return;
    }
    const QPoint panel = panRef->mapTo(scaleLayout, QPoint(0, 0));
    APopup->move(std::min(panel.x(), scaleLayout->width()) - APopup->width(), panel.y());
}

void TKyhubFrm::SubDictShown(QWidget* ASubDict)
{
    if (!ASubDict)
        return;
    FSubDict = ASubDict;
    if (ASubDict->parentWidget() != layoutMain)
        ASubDict->setParent(layoutMain);
    if (ASubDict->isHidden()) {
        const int panelTop = int(panRef->Position().y());
        ASubDict->move(int(panRef->Position().x()) - ASubDict->width(),
            panelTop + (int(panRef->Height()) - ASubDict->height()) / 2);
    }
    ASubDict->show();
    ASubDict->raise();
}

void TKyhubFrm::ShowIllustration(int, TObjectItem* obj, const QString& AWord, std::int32_t ASound)
{
    if (!FShowPic) {
        if (!ShellModules().IllustrationWindow)
            return;
        FShowPic = ShellModules().IllustrationWindow(this, *FContext);
    }
    auto* window = static_cast<TKyIllustrationWindow*>(FShowPic.data());
    if (!window)
        return;
    window->SetPicture(obj);
    window->SetWord(AWord, ASound);
    window->show();
    window->raise();
}

QWidget* TKyhubFrm::IllustrationWindow() const
{
    return FShowPic;
}

void TKyhubFrm::LoadGrammarUnit(int UnitNum, const QString& Part)
{
    const int item = Part.isEmpty() ? 0 : std::max(0, Part.left(1).toUpper()[0].unicode() - u'A');
    if (FCurrentTaskID == 3 && FChildWin && !Waiting.Enabled()) {
        if (ShellModules().LoadGrammarUnit)
            ShellModules().LoadGrammarUnit(FChildWin, UnitNum, item, true);
        return;
    }
    // The unit opens as soon as the switch has made the grammar screen.
    FPendingGrammarUnit = UnitNum;
    FPendingGrammarItem = item;
    TaskSelected(3);
}

void TKyhubFrm::PrepareCheckingNewVersion()
{
    timeCheckUpgrade.SetInterval(1000);
    timeCheckUpgrade.SetEnabled(true);
}

void TKyhubFrm::timeCheckUpgradeTimer()
{
    timeCheckUpgrade.SetEnabled(false);
    TKyDataObj* data = KyDataObj();
    if (!data)
        return;
    if (!data->AppVersionChecked) {
        data->CheckNewVersion();
        return;
    }
    if (data->HasNewVersion)
        HandOverToUpdater();
}

void TKyhubFrm::HandOverToUpdater()
{
    // A running exam or an unsaved edit is not thrown away for the update: the screen is asked,
    // and asked again on a later tick while it refuses.
    if (FChildWin && !FChildWin->QueryClose()) {
        PrepareCheckingNewVersion();
        return;
    }
    TKyDataObj* data = KyDataObj();
    const QString archive = data->NewUpdateDownloadFile;
    // The name becomes the updater's argument; only a plain archive name is handed on.
    if (!IsSafeUpdateArchiveName(archive))
        return;
    FTerminating = true;
    hide();
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), NewVersionMessage, QMessageBox::Ok);
    box.exec();
    // One argument, no shell; a failure to start is not reported and the program ends anyway.
    QProcess::startDetached(data->AppAlias->GetFullPath(QStringLiteral("kyvupdator")), { archive });
    Terminate();
}

void TKyhubFrm::Terminate()
{
    FTerminating = true;
    if (OnTerminate)
        OnTerminate();
    else
        QCoreApplication::quit();
}
