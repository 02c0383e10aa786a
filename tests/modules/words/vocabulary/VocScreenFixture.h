#pragma once
// Task 2 on a small context of the test's own: the vocabulary hub in a window of its own that
// stands for the main window's content area, on a program folder over contentgen's demo data,
// with a dictionary manager of the window's, all on the test clock.

#include "EnvironmentGuard.h"
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"

#include "controls/DexButton.h"
#include "foundation/ODFFile.h"
#include "modules/words/DictManager.h"
#include "modules/words/VocNotebook.h"
#include "modules/words/VocUserFrm.h"
#include "modules/words/VocKeywordsFrm.h"
#include "modules/words/VocLexiconFrm.h"
#include "modules/words/VocabularyFrm.h"
#include "modules/words/WordsContext.h"
#include "platform/audio/SoundEngine.h"
#include "platform/ui/Clock.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/MessageFrm.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The content area of the main window: the screen on it fills it.
class TScreenHost : public QWidget {
protected:
    void resizeEvent(QResizeEvent*) override
    {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};

class VocScreen : public ::testing::Test {
public:
    static void settle() { SettleEvents(); }
    static void advance(int ms)
    {
        TClock::Advance(ms);
        settle();
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(QStringLiteral(DEMO_DATA "/KyGUI.rsf")));
        FEnvironment.SetDefault("SDL_AUDIODRIVER", "dummy");
        TClock::UseManualTime();
        Data = &Program.Module();
    }

    void TearDown() override
    {
        closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StopSoundEngine();
        TClock::UseRealTime();
    }

    // A window of the given size, its caption bar above the content area, with no screen of task
    // 2 yet: a new context, which starts with the run states set before, and its own dictionary
    // manager.
    void openWindow(QSize size = QSize(1024, 768))
    {
        // The program's fonts and settings, as the window's start-up reads them.
        if (!FDataReady)
            Data->Setup();
        FDataReady = true;
        StartSoundEngine();
        Context = std::make_unique<TTestScreenContext>(Data);
        Data->OnShowInfoMessage = [context = Context.get()](const QString& text) { context->ShowMessage(text); };
        Context->Entry<TVocHubRunState>() = FPending.Entry<TVocHubRunState>();
        Context->Entry<TVocRunState>() = FPending.Entry<TVocRunState>();
        Context->Entry<TLexRunState>() = FPending.Entry<TLexRunState>();
        Context->Entry<TKeywordsRunState>() = FPending.Entry<TKeywordsRunState>();
        Dictionary = std::make_unique<TDictManager>(nullptr, *Data);
        Context->Entry<TWordsDictionary>().Manager = [this] { return Dictionary.get(); };
        Host = std::make_unique<TScreenHost>();
        resizeWindow(size);
        ASSERT_TRUE(ShowAndActivate(Host.get()));
        resizeWindow(size);
        settle();
    }
    // The window's content area as the main window of that size gives it: below the 50-pixel
    // caption bar, and the whole width, as the references panel slides over a window narrower
    // than 1320.
    void resizeWindow(QSize size)
    {
        Host->resize(size.width(), size.height() - 50);
        settle();
    }
    // The window gone with its screen, its dictionary manager and its context.
    void closeWindow()
    {
        Host.reset();
        settle();
        Dictionary.reset();
        Data->OnShowInfoMessage = nullptr;
        Context.reset();
    }

    // Task 2 switched to: the hub made; its first sub-screen not yet.
    void openHub()
    {
        Vocab = new TKyVocabularyFrm(Host.get(), *Context);
        Vocab->setGeometry(Host->rect());
        Vocab->show();
        settle();
    }
    // Another task switched to: the hub asked and gone.
    void closeHub()
    {
        ASSERT_TRUE(Vocab);
        ASSERT_TRUE(Vocab->QueryClose());
        Vocab->hide();
        Vocab->deleteLater();
        settle();
    }

    // The window with the hub, its sub-screen made and faded in.
    void open(QSize size = QSize(1024, 768))
    {
        openWindow(size);
        openHub();
        advance(100);
        advance(1300);
    }

    // The notebook screen shown: the window, the hub and a click on its last button.
    TKyVocUserFrm* openNotebook(QSize size = QSize(1024, 768))
    {
        runState<TVocHubRunState>().LastChild = 6;
        open(size);
        return dynamic_cast<TKyVocUserFrm*>(Vocab->CurrentChild());
    }

    static void click(QWidget* w, QPoint at = QPoint(-1, -1))
    {
        ASSERT_TRUE(w->isVisible());
        ClickThroughWindow(w, at);
    }

    // The open box's message and sub-message, the first and second line the window's box shows.
    QString message() const { return Context ? Context->OpenMessage().section(u'\n', 0, 0) : QString(); }
    QString subMessage() const { return Context ? Context->OpenMessage().section(u'\n', 1, 1) : QString(); }
    void answer(int result)
    {
        ASSERT_FALSE(Context->OpenMessage().isEmpty());
        Context->Answer(result);
        settle();
    }

    // The window's screen context; before the window exists, one whose run states the window's
    // context starts with.
    TScreenContext& context() { return Context ? *Context : FPending; }
    template <class T>
    T& runState() { return context().Entry<T>(); }
    // The window's dictionary manager; null without a window.
    TDictManager* dictionary() const { return Dictionary.get(); }

    QString programFile(const QString& name) const { return Program.Folder() + name; }
    QString userFile(const QString& name) const { return Program.User() + name; }
    QString configFile() const { return Data->ConfigFilename; }

    // A notebook in the user folder with words of the given dates; deleted ones marked.
    struct TStored {
        const char* Word;
        const char* Meaning;
        TODFDate Date;
        bool Deleted { false };
    };
    void storeNotebook(const QString& name, const std::vector<TStored>& words)
    {
        ASSERT_TRUE(CreateVocabularyFile(userFile(name + QStringLiteral(".odf"))));
        auto t = TODFFile::Create(userFile(name + QStringLiteral(".odf")), odfReadWrite);
        for (const TStored& w : words) {
            ASSERT_TRUE(AppendVocabularyWord(*t, w.Date, QString::fromUtf8(w.Word), QString::fromUtf8(w.Meaning)));
            t->setDeleted(w.Deleted);
        }
        ASSERT_TRUE(CommitNotebook(*t));
    }

    TEnvironmentGuard FEnvironment;
    TTestProgram Program { QStringLiteral(DEMO_DATA) };
    TScreenContext FPending;
    TKyDataObj* Data { nullptr };
    bool FDataReady { false };
    std::unique_ptr<TTestScreenContext> Context;
    std::unique_ptr<TDictManager> Dictionary;
    std::unique_ptr<TScreenHost> Host;
    QPointer<TKyVocabularyFrm> Vocab;
};

// The screens with no content server: nothing listens at the server's or the probe's address, so
// a word without a sound volume is simply silent and the connection test fails at once.
class OfflineVocScreen : public VocScreen {
protected:
    void SetUp() override
    {
        VocScreen::SetUp();
        FServer = ServerAddress();
        FProbe = ProbeTarget();
        SetServerAddress({ QStringLiteral("127.0.0.1"), 1 });
        SetProbeTarget({ QStringLiteral("127.0.0.1"), 1 });
    }
    void TearDown() override
    {
        SetServerAddress(FServer);
        SetProbeTarget(FProbe);
        VocScreen::TearDown();
    }

    TNetAddress FServer, FProbe;
};
