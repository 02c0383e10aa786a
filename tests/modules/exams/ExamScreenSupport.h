#pragma once
// Task 10 as the program shows it: the main window set up on contentgen's demo data, with the
// exam test screen registered as task 10 and the shell's placeholders for the rest, on the test
// clock; and the loopback content server serving the demo's exam list and archives.

#include "DownloadTestSupport.h"
#include "ExamDemoSupport.h"
#include "ExamTestSupport.h"
#include "EnvironmentGuard.h"
#include "UiTestSupport.h"

#include "modules/exams/QAOptionsFrm.h"
#include "modules/exams/QATestFrm.h"
#include "platform/audio/SoundEngine.h"
#include "platform/ui/Clock.h"
#include "shell/DataObj.h"
#include "shell/HubFrm.h"
#include "shell/Placeholders.h"
#include "shell/ScreenContext.h"
#include "shell/TaskRegistry.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class ExamScreen : public ::testing::Test {
public:
    static void settle()
    {
        TClock::Advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoRoot().isEmpty());
        FEnvironment.SetDefault("SDL_AUDIODRIVER", "dummy");
        TClock::UseManualTime();
        FSaved = ShellModules();
        TShellModules& m = ShellModules();
        m = TShellModules();
        m.Screens[10] = [](QWidget* owner, TScreenContext& c) { return new TKyQATestFrm(owner, c); };
        m.FillContext = [this](TScreenContext& c) { c.Entry<TQARunMakers>() = FMakers; };
        m.ReferencePanel = [](QWidget* owner, TScreenContext&) { return new TKyReferencePlaceholder(owner); };
        m.SettingsPanel = [](QWidget* owner) { return new TKySettingsPlaceholder(owner); };
        m.TablePopup = [](QWidget* owner, TScreenContext&, TKyTablePopup kind) { return new TKyTablePlaceholder(owner, kind); };
        m.ListeningBox = [](QWidget* owner, TScreenContext&) { return new TKyListeningBoxPlaceholder(owner); };
        Server = std::make_unique<TContentServer>();
        for (const char* file : { "QAs/KyQAList.list", "QAs/Everyday.zip", "QAs/reading/Reading1.zip" })
            Server->Put(file, FileBytes(DemoServerFile(QString::fromLatin1(file))));
    }

    void TearDown() override
    {
        delete Hub.data();
        Data.reset();
        ShellModules() = FSaved;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StopSoundEngine();
        Server.reset();
        TClock::UseRealTime();
    }

    // The window at the client size, switched to task 10.
    void open(QSize size = QSize(1024, 768))
    {
        Data = std::make_unique<TKyDataObj>(nullptr, DemoProgramFolder(FDir));
        Hub = new TKyhubFrm();
        Hub->resize(size);
        QLabel progress;
        Hub->Setup(&progress, [](QObject*) { });
        ASSERT_TRUE(ShowAndActivate(Hub));
        Hub->resize(size);
        settle();
        Hub->TaskSelected(10);
        TClock::Advance(100);
        settle();
        Screen = dynamic_cast<TKyQATestFrm*>(Hub->CurrentScreen());
        ASSERT_NE(Screen, nullptr);
        Page = Screen->OptionForm();
        ASSERT_TRUE(Page->isVisible());
    }

    // A left click where the widget lies in its window, through the window as a person's is.
    static void click(QWidget* w, QPoint at = QPoint(-1, -1))
    {
        ASSERT_TRUE(w->isVisible());
        ASSERT_TRUE(w->isEnabled());
        const QPoint local = at.x() < 0 ? w->rect().center() : at;
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), local));
        settle();
    }

    // The open dialog a "Select" button opened, accepted with the file typed into its name box
    // (selectFile leaves a focused box alone).
    void choose(const QString& file)
    {
        auto* dialog = Page->findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
        ASSERT_EQ(dialog->selectedFiles(), QStringList { file });
        // QFileDialog's own accept, which takes the selection, through QDialog's public one.
        static_cast<QDialog*>(dialog)->accept();
        settle();
    }

    // The text of the message box the window shows; empty when none shows.
    QString message() const
    {
        TKyMessageFrm* box = Hub->MessageBox();
        return box && box->isVisible() ? box->MessageLabel()->text() : QString();
    }

    void closeMessage()
    {
        if (Hub->MessageBox() && Hub->MessageBox()->isVisible())
            Hub->MessageBox()->cmdOKClick();
        settle();
    }

    // The runs START makes: the window's own once it stands, else those it will be given.
    TQARunMakers& Runs() { return Hub ? Hub->Context().Entry<TQARunMakers>() : FMakers; }

    QString userFile(const QString& name) const { return FDir.filePath(QStringLiteral("User/") + name); }

    TEnvironmentGuard FEnvironment;
    QTemporaryDir FDir;
    TShellModules FSaved;
    TQARunMakers FMakers;
    std::unique_ptr<TContentServer> Server;
    std::unique_ptr<TKyDataObj> Data;
    QPointer<TKyhubFrm> Hub;
    TKyQATestFrm* Screen { nullptr };
    TQAOptionsFrm* Page { nullptr };
};
