#pragma once
// Task 10 on a small context of the test's own: the exam test screen in a window that stands for
// the main window's content area, on a program folder over contentgen's demo data, with the
// window's in-window message box, on the test clock; and the loopback content server serving the
// demo's exam list and archives.

#include "DownloadTestSupport.h"
#include "ExamDemoSupport.h"
#include "ExamTestSupport.h"
#include "EnvironmentGuard.h"
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"

#include "modules/exams/QAOptionsFrm.h"
#include "modules/exams/QATestFrm.h"
#include "platform/audio/SoundEngine.h"
#include "platform/ui/Clock.h"
#include "shell/DataObj.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class ExamScreen : public ::testing::Test {
public:
    static void settle() { SettleEvents(); }

protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoRoot().isEmpty());
        FEnvironment.SetDefault("SDL_AUDIODRIVER", "dummy");
        TClock::UseManualTime();
        Program = std::make_unique<TTestProgram>(DemoData());
        Server = std::make_unique<TContentServer>();
        for (const char* file : { "QAs/KyQAList.list", "QAs/Everyday.zip", "QAs/reading/Reading1.zip" })
            Server->Put(file, FileBytes(DemoServerFile(QString::fromLatin1(file))));
    }

    void TearDown() override
    {
        close();
        Program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StopSoundEngine();
        Server.reset();
        TClock::UseRealTime();
    }

    // A window of the given size switched to task 10: the content area below the window's
    // 50-pixel caption bar, its whole width (the references panel slides over a window narrower
    // than 1320), a new context, and the screen made on it. The window is never smaller than
    // 800 x 600.
    void open(QSize size = QSize(1024, 768))
    {
        close();
        // The program's fonts and settings, as the window's start-up reads them.
        if (!FDataReady)
            Data().Setup();
        FDataReady = true;
        StartSoundEngine();
        Context = std::make_unique<TTestScreenContext>(&Data());
        Context->Entry<TQARunMakers>() = FMakers;
        Data().OnShowInfoMessage = [context = Context.get()](const QString& text) { context->ShowMessage(text); };
        Host = std::make_unique<TTestScreenHost>(*Context);
        const QSize window = size.expandedTo(QSize(800, 600));
        const QSize content(window.width(), window.height() - 50);
        Host->resize(content);
        ASSERT_TRUE(ShowAndActivate(Host.get()));
        Host->resize(content);
        settle();
        Screen = new TKyQATestFrm(Host.get(), *Context);
        Screen->setGeometry(Host->rect());
        Screen->show();
        TClock::Advance(100);
        settle();
        Page = Screen->OptionForm();
        ASSERT_TRUE(Page->isVisible());
    }

    // The window gone with its screen and its context; the runs START makes are those the next
    // window is given.
    void close()
    {
        if (Context)
            FMakers = Context->Entry<TQARunMakers>();
        Screen = nullptr;
        Page = nullptr;
        Host.reset();
        settle();
        if (Program)
            Data().OnShowInfoMessage = nullptr;
        Context.reset();
    }

    // A left click where the widget lies in its window, through the window as a person's is.
    static void click(QWidget* w, QPoint at = QPoint(-1, -1))
    {
        ASSERT_TRUE(w->isVisible());
        ASSERT_TRUE(w->isEnabled());
        ClickThroughWindow(w, at);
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
    QString message() const { return Host ? Host->Message() : QString(); }
    TKyMessageFrm* messageBox() const { return Host ? Host->MessageBox() : nullptr; }

    void closeMessage()
    {
        if (!message().isEmpty())
            messageBox()->cmdOKClick();
        settle();
    }

    // The runs START makes: the window's own once it stands, else those it will be given.
    TQARunMakers& Runs() { return Context ? Context->Entry<TQARunMakers>() : FMakers; }

    TKyDataObj& Data() const { return Program->Module(); }
    QString userFile(const QString& name) const { return Program->User() + name; }

    TEnvironmentGuard FEnvironment;
    // Files a test makes for itself, outside the program folder.
    QTemporaryDir FDir;
    std::unique_ptr<TTestProgram> Program;
    bool FDataReady { false };
    TQARunMakers FMakers;
    std::unique_ptr<TContentServer> Server;
    std::unique_ptr<TTestScreenContext> Context;
    std::unique_ptr<TTestScreenHost> Host;
    TKyQATestFrm* Screen { nullptr };
    TQAOptionsFrm* Page { nullptr };
};
