/*
 * Links demo files into a temporary program folder, opens a data module on it, and lets a context
 * log each message, look-up and spoken word a screen sends through its callbacks. Without a host,
 * a test reads the open box from the context and answers it there. While a host lives, its own box
 * takes the message callback instead, so new messages bypass the log. Timers, deletes and posted
 * events run when a test calls for settling, as each click through the window does at its end.
 */
#include "ScreenTestSupport.h"

#include "platform/ui/Clock.h"
#include "shell/DataObj.h"
#include "shell/MessageFrm.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <QWindow>

TTestProgram::TTestProgram(const QString& ADemoData)
{
    const QDir demo(ADemoData);
    QDirIterator it(ADemoData, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path below the demo folder is kept: "Sub/a.odf" there becomes "Data/Sub/a.odf" here.
        // Its folder is made first, since linking creates none.
        const QString link = Data() + demo.relativeFilePath(file);
        QDir().mkpath(QFileInfo(link).absolutePath());
        QFile::link(file, link);
    }
    QDir().mkpath(Data());
    QDir().mkpath(User());
    FModule = std::make_unique<TKyDataObj>(nullptr, Folder());
    FModule->LoadIcons();
    FModule->DiskFree = [](const QString&) { return qint64(1) << 40; };
}

// Defaulted here, where TKyDataObj is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TTestProgram::~TTestProgram() = default;

TTestScreenContext::TTestScreenContext(TKyDataObj* AData)
{
    Data = AData;
    OnMessageDialog = [this](const QString& AText, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AClose) {
        // A new box replaces the open one, whose caller never hears back, as the window's does.
        Messages.push_back({ AText, AType, AButtons, std::move(AClose) });
        MessageOpen = true;
    };
    OnSearchEDic = [this](const QString& AWord, int, bool, bool, bool) {
        LookedUp << AWord;
        return QString();
    };
    OnSpeakWord = [this](const QString& AWord) { Spoken << AWord; };
    OnShowReferences = [this](bool AShow) { ReferencesShown.push_back(AShow); };
    OnKillFocus = [this] { FocusKills++; };
}

QString TTestScreenContext::OpenMessage() const
{
    return MessageOpen ? Messages.back().Text : QString();
}

void TTestScreenContext::Answer(int AModalResult)
{
    if (!MessageOpen)
        return;
    // Cleared before the procedure runs: a box opened from inside it sets the flag again, and
    // clearing afterwards would hide that box.
    MessageOpen = false;
    // The procedure may open the next box.
    TCloseDialogProc close = std::move(Messages.back().Close);
    if (close)
        close(AModalResult);
}

TTestScreenHost::TTestScreenHost(TScreenContext& AContext)
    : FContext(AContext)
    , FContextMessages(std::move(AContext.OnMessageDialog))
{
    // The focus a closed box gives up goes to the window, as the main window's caption takes it,
    // not to the screen's first button.
    setFocusPolicy(Qt::TabFocus);
    FContext.OnMessageDialog = [this](const QString& AText, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AClose) {
        if (!FMessageBox)
            FMessageBox = new TKyMessageFrm(this);
        FMessageBox->MessageDialog(AText, AType, AButtons, std::move(AClose));
        // Over everything, with the keys, as the main window shows its box.
        FMessageBox->setGeometry(rect());
        FMessageBox->show();
        FMessageBox->raise();
        FMessageBox->setFocus(Qt::OtherFocusReason);
    };
}

TTestScreenHost::~TTestScreenHost()
{
    // The handler installed by the constructor captures this host, so it must not stay in the
    // context.
    FContext.OnMessageDialog = std::move(FContextMessages);
}

QString TTestScreenHost::Message() const
{
    return FMessageBox && FMessageBox->isVisible() ? FMessageBox->MessageLabel()->text() : QString();
}

void TTestScreenHost::resizeEvent(QResizeEvent*)
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setGeometry(rect());
}

void SettleEvents()
{
    TClock::Advance(0);
    // Deferred deletes are sent by name because processEvents alone can leave them waiting for an
    // outer event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void ClickThroughWindow(QWidget* AWidget, QPoint AAt)
{
    const QPoint local = AAt.x() < 0 ? AWidget->rect().center() : AAt;
    // Sent to the native window, which must exist by now. Qt picks the widget under the point, so
    // a box lying over AWidget gets the click.
    QTest::mouseClick(AWidget->window()->windowHandle(), Qt::LeftButton, {}, AWidget->mapTo(AWidget->window(), local));
    SettleEvents();
}
