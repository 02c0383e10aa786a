#pragma once
// Task 2 as the program shows it: the main window set up on contentgen's demo data (its Data
// files linked into a program folder of the test's own, with its own User folder and settings
// file), the vocabulary hub registered as task 2, the dictionary manager made, all on the test
// clock.

#include "EnvironmentGuard.h"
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
#include "shell/HubFrm.h"
#include "shell/MessageFrm.h"
#include "shell/Placeholders.h"
#include "shell/TaskRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class VocScreen : public ::testing::Test {
public:
    static void settle()
    {
        TClock::Advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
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
        FSaved = ShellModules();
        TShellModules& m = ShellModules();
        m = TShellModules();
        m.Screens[2] = [](QWidget* owner, TScreenContext& context) { return new TKyVocabularyFrm(owner, context); };
        m.ReferencePanel = [](QWidget* owner) { return new TKyReferencePlaceholder(owner); };
        m.SettingsPanel = [](QWidget* owner) { return new TKySettingsPlaceholder(owner); };
        m.TablePopup = [](QWidget* owner, TKyTablePopup kind) { return new TKyTablePlaceholder(owner, kind); };
        m.ListeningBox = [](QWidget* owner, TScreenContext&) { return new TKyListeningBoxPlaceholder(owner); };
        m.DictManager = [](QObject* owner, std::function<void(QWidget*)>) { new TDictManager(owner, *KyDataObj()); };
        const QString data = FDir.filePath(QStringLiteral("Data"));
        QDir().mkpath(data);
        for (const QString& name : QDir(QStringLiteral(DEMO_DATA)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            QFile::link(QStringLiteral(DEMO_DATA "/") + name, data + u'/' + name);
    }

    void TearDown() override
    {
        delete Hub.data();
        // The window makes the manager for the whole program; each test has its own.
        delete DictManager();
        Data.reset();
        ShellModules() = FSaved;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StopSoundEngine();
        TClock::UseRealTime();
    }

    // The main window at the client size with no screen of task 2 yet.
    void openWindow(QSize size = QSize(1024, 768))
    {
        Data = std::make_unique<TKyDataObj>(nullptr, FDir.path() + u'/');
        Hub = new TKyhubFrm();
        TScreenContext& context = Hub->Context();
        context.Entry<TVocHubRunState>() = FPending.Entry<TVocHubRunState>();
        context.Entry<TVocRunState>() = FPending.Entry<TVocRunState>();
        context.Entry<TLexRunState>() = FPending.Entry<TLexRunState>();
        context.Entry<TKeywordsRunState>() = FPending.Entry<TKeywordsRunState>();
        // As the program's main gives it: the manager the window makes at its start-up.
        context.Entry<TWordsDictionary>().Manager = [] { return DictManager(); };
        Hub->resize(size);
        QLabel progress;
        Hub->Setup(&progress, [](QObject*) { });
        ASSERT_TRUE(ShowAndActivate(Hub));
        Hub->resize(size);
        settle();
    }

    // Task 2 switched to: the hub made; its first sub-screen not yet.
    void openHub()
    {
        Hub->TaskSelected(2);
        advance(100);
        Vocab = dynamic_cast<TKyVocabularyFrm*>(Hub->CurrentScreen());
        ASSERT_NE(Vocab, nullptr);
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
        const QPoint local = at.x() < 0 ? w->rect().center() : at;
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), local));
        settle();
    }

    QString message() const
    {
        TKyMessageFrm* box = Hub->MessageBox();
        return box && box->isVisible() ? box->MessageLabel()->text() : QString();
    }
    void answer(int result)
    {
        TKyMessageFrm* box = Hub->MessageBox();
        ASSERT_TRUE(box && box->isVisible());
        switch (result) {
        case mrYes: box->cmdYesClick(); break;
        case mrNo: box->cmdNoClick(); break;
        default: box->cmdOKClick(); break;
        }
        settle();
    }

    // The window's screen context; before the window exists, one whose run states the window's
    // context starts with.
    TScreenContext& context() { return Hub ? Hub->Context() : FPending; }
    template <class T>
    T& runState() { return context().Entry<T>(); }

    QString userFile(const QString& name) const { return FDir.filePath(QStringLiteral("User/") + name); }
    QString configFile() const { return FDir.filePath(QStringLiteral("KYVARNEL.ini")); }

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
    QTemporaryDir FDir;
    TShellModules FSaved;
    TScreenContext FPending;
    std::unique_ptr<TKyDataObj> Data;
    QPointer<TKyhubFrm> Hub;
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
