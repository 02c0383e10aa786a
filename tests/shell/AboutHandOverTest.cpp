/*
 * Drives a whole hub window through two flows: showing and closing the about box, and passing a
 * downloaded archive to an updater program. The about box lets its opener run on, so its test
 * polls for it afterwards with WhenModal. The update message appears while TClock::Advance is
 * still running, so a timer started beforehand has to answer it. The updater is a real child
 * process that leaves its arguments in a file, which the tests read back or expect to be absent.
 */
#include "HubTestSupport.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "foundation/PathAlias.h"
#include "platform/ui/DimLayer.h"
#include "shell/AboutFrm.h"
#include "shell/StartFrm.h"
#include "shell/Common.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

using AboutBox = HubTest;

// Waits on the real clock until the active modal widget is of type T, then hands it to act.
template <class T, class F>
bool WhenModal(F act)
{
    for (int i = 0; i < 300; ++i) {
        if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            act(w);
            return true;
        }
        // qWait runs the event loop, so a box opened by a queued event can still appear; a plain
        // sleep would hold it back. 300 rounds of 10 ms give up after about three seconds.
        QTest::qWait(10);
    }
    return false;
}

TEST_F(AboutBox, ShowsVersionAndContactsAndOpensTheWebsite)
{
    open();
    switchTo(2);
    // The desktop's handler for web links is a text browser here, which only notes the address.
    QTextBrowser browser;
    QDesktopServices::setUrlHandler(u"http"_qs, &browser, "setSource");
    // A QPointer turns null when its object is destroyed, which is how the check after closing
    // sees that the box was freed.
    QPointer<TKyAboutFrm> first;
    Hub->TaskSelected(20);
    EXPECT_EQ(Hub->CurrentTaskID(), 2) << "the about box is no task";
    ASSERT_TRUE(WhenModal<TKyAboutFrm>([&](TKyAboutFrm* box) {
        first = box;
        EXPECT_EQ(box->windowTitle(), u"About");
        EXPECT_EQ(box->size(), QSize(466, 481));
        EXPECT_EQ(box->VersionLabel()->Text(), u"~BVERSION "_qs + GetExeVersionText());
        EXPECT_EQ(box->WebsiteLabel()->text(), u"Website: "_qs + TKyAboutFrm::WebsiteHost());
        EXPECT_TRUE(box->TelLabel()->text().startsWith(u"Tel: "));
        EXPECT_FALSE(box->TitlePicture()->IsEmpty());
        EXPECT_TRUE(box->isModal());
        QTest::mouseClick(box->WebsiteLabel(), Qt::LeftButton);
        EXPECT_EQ(browser.source(), QUrl(TKyAboutFrm::WebsiteAddress()));
        EXPECT_TRUE(box->isVisible()) << "the link leaves the box open";
        QTest::mouseClick(box->OKButton(), Qt::LeftButton, {}, QPoint(40, 18));
    }));
    // The handler is process-wide, so it is taken away before other tests open web links.
    QDesktopServices::unsetUrlHandler(u"http"_qs);
    settle();
    EXPECT_EQ(first, nullptr) << "the box is freed once closed";
    EXPECT_TRUE(current()->isEnabled());
    EXPECT_FLOAT_EQ(ContainerOpacity(Hub->ContentArea()), 1.0f);

    // The start screen's button opens a new box.
    switchTo(0);
    QTest::mouseClick(Hub->Starter()->AboutButton(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(WhenModal<TKyAboutFrm>([&](TKyAboutFrm* box) {
        EXPECT_NE(box, first.data());
        box->done(1);
    }));
}

class HandOver : public HubTest {
protected:
    // A stand-in for the updater in the data folder: it notes its arguments, one a line.
    void writeUpdater()
    {
        Updater = Data->AppAlias->GetFullPath(u"kyvupdator"_qs);
        Noted = Data->AppAlias->GetFullPath(u"updater-args.txt"_qs);
        QFile script(Updater);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/updater-args.txt\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    QStringList noted() const
    {
        // The script's redirection creates the file before printf fills it, so an empty read is
        // tried again, for up to 500 rounds of 10 ms.
        for (int i = 0; i < 500; ++i) {
            QFile file(Noted);
            if (file.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromUtf8(file.readAll());
                if (text.endsWith(u'\n'))
                    return text.split(u'\n', Qt::SkipEmptyParts);
            }
            QTest::qWait(10);
        }
        return {};
    }
    QString Updater;
    QString Noted;
};

TEST_F(HandOver, AsksTheScreenFirstThenStartsTheUpdaterWithTheArchiveAlone)
{
    open();
    writeUpdater();
    switchTo(10);
    current()->Closable = false;
    Data->AppVersionChecked = true;
    Data->HasNewVersion = true;
    Data->NewUpdateDownloadFile = u"Kyvarnia-2.0_x64.zip"_qs;
    Hub->PrepareCheckingNewVersion();
    TClock::Advance(1000);
    EXPECT_EQ(current()->Asked, 1);
    EXPECT_TRUE(Hub->isVisible());
    EXPECT_EQ(Terminated, 0);
    TClock::Advance(1000);
    EXPECT_EQ(current()->Asked, 2) << "asked again on a later tick";

    current()->Closable = true;
    QString message;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            EXPECT_FALSE(Hub->isVisible()) << "the window is hidden first";
            // Accepting ends the message's own event loop; without it Advance would not return.
            box->accept();
        }
    });
    watch.start();
    TClock::Advance(1000);
    watch.stop();
    EXPECT_EQ(message, u"Đã có phiên bản mới. Bạn vui lòng cập nhật trước khi tiếp tục sử dụng Kyvarnia Varnel.");
    EXPECT_EQ(Terminated, 1);
    EXPECT_EQ(noted(), QStringList({ u"1"_qs, u"Kyvarnia-2.0_x64.zip"_qs }));
}

TEST_F(HandOver, AnArchiveNameThatIsNoPlainNameIsNotHandedOn)
{
    open();
    writeUpdater();
    // Each name departs from the accepted form in its own way: a semicolon with blanks, a parent
    // folder, a leading dash with a blank, an ending other than .zip.
    for (const QString& name : { u"a.zip; rm -rf ~"_qs, u"../x.zip"_qs, u"-x.zip -y"_qs, u"update.exe"_qs }) {
        SCOPED_TRACE(name.toStdString());
        // Set again for each name, so that no round depends on what the one before left in Data.
        Data->AppVersionChecked = true;
        Data->HasNewVersion = true;
        Data->NewUpdateDownloadFile = name;
        Hub->PrepareCheckingNewVersion();
        TClock::Advance(1000);
        EXPECT_TRUE(Hub->isVisible());
        EXPECT_EQ(Terminated, 0);
    }
    // Real time, in which a script started by mistake could write its file before the check for
    // absence.
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(Noted));
}

TEST_F(HandOver, WithoutANewVersionTheTimerStops)
{
    open();
    writeUpdater();
    Data->AppVersionChecked = true;
    Data->HasNewVersion = false;
    Hub->PrepareCheckingNewVersion();
    TClock::Advance(5000);
    EXPECT_TRUE(Hub->isVisible());
    EXPECT_EQ(Terminated, 0);
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(Noted));
}

} // namespace
