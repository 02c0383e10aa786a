#pragma once
// The main window as the program sets it up: a data module on contentgen's demo folder, the
// registry filled with fake screens and the shell's placeholders, Setup run on the test clock,
// the window shown at a size of the test's choosing.

#include "ShellTestSupport.h"
#include "EnvironmentGuard.h"
#include "UiTestSupport.h"
#include "platform/audio/SoundEngine.h"
#include "platform/ui/Clock.h"
#include "shell/ChildFrm.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/HubFrm.h"
#include "shell/Placeholders.h"
#include "shell/ScreenContext.h"
#include "shell/TaskRegistry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A screen that records what the window tells it and refuses to close when told to.
class TFakeScreen : public TKyChildFrm {
public:
    TFakeScreen(QWidget* owner, const QString& title)
        : TKyChildFrm(owner)
    {
        Title = title;
    }
    bool QueryClose() override
    {
        ++Asked;
        return Closable;
    }
    void SetOrientation(TScreenOrientation Value) override
    {
        Orientations.push_back(Value);
        TKyChildFrm::SetOrientation(Value);
    }
    void ActiveChanged(bool OnOff) override { Activity.push_back(OnOff); }
    bool KeyboardShown(const QRectF& r, float& h) override
    {
        KeyboardBounds = r;
        return TKyChildFrm::KeyboardShown(r, h);
    }
    void KeyboardHidden() override { ++KeyboardHides; }

    bool Closable { true };
    int Asked { 0 };
    std::vector<TScreenOrientation> Orientations;
    std::vector<bool> Activity;
    QRectF KeyboardBounds;
    int KeyboardHides { 0 };
};

// Installed courses the test decides on.
class TFakeCourses : public TKyListeningCourses {
public:
    int GetListeningCount() const override { return int(Names.size()); }
    QString GetListeningNames(int Index) const override { return Names.value(Index); }
    std::optional<TKyListeningInfo> GetListenings(int Index) const override
    {
        if (Index < 0 || Index >= Names.size())
            return std::nullopt;
        return TKyListeningInfo { Names[Index], QStringLiteral("/courses/") + Names[Index], QString() };
    }
    QStringList Names;
};

class HubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(FullDataFolder().isEmpty());
        FEnvironment.SetDefault("SDL_AUDIODRIVER", "dummy");
        TClock::UseManualTime();
        // The version check runs each second of the test clock; it never reaches a server here.
        FProbe = ProbeTarget();
        SetProbeTarget({ QStringLiteral("127.0.0.1"), 1 });
        FSaved = ShellModules();
        TShellModules& m = ShellModules();
        m = TShellModules();
        for (int id : { 2, 3, 4, 5, 6, 8, 9, 10, 12, 14, 15, 16, 17 }) {
            m.Screens[id] = [this, id](QWidget* owner, TScreenContext&) {
                auto* screen = new TFakeScreen(owner, QStringLiteral("Task %1").arg(id));
                Made.push_back(screen);
                return screen;
            };
        }
        m.ListeningManager = [this](TScreenContext&) { return &Courses; };
        m.ListeningScreen = [this](QWidget* owner, TScreenContext&, const TKyListeningInfo& course) {
            auto* screen = new TFakeScreen(owner, course.lisName);
            screen->setProperty("folder", course.lisFolder);
            Made.push_back(screen);
            return screen;
        };
        m.ReferencePanel = [](QWidget* owner, TScreenContext&) { return new TKyReferencePlaceholder(owner); };
        m.SettingsPanel = [](QWidget* owner, TScreenContext&) { return new TKySettingsPlaceholder(owner); };
        m.TablePopup = [](QWidget* owner, TScreenContext&, TKyTablePopup kind) { return new TKyTablePlaceholder(owner, kind); };
        m.ListeningBox = [](QWidget* owner, TScreenContext&) { return new TKyListeningBoxPlaceholder(owner); };
        m.LoadGrammarUnit = [this](TKyChildFrm* screen, int unit, int item, bool) {
            GrammarUnits.push_back({ screen, unit, item });
        };
        prepare();
    }

    // The test may change the registry before the window is made.
    virtual void prepare() { }

    // The window, set up and shown at the client size.
    void open(QSize size = QSize(1024, 768))
    {
        Data = std::make_unique<TKyDataObj>(nullptr, ProgramFolderWith(FDir));
        Hub = new TKyhubFrm();
        Hub->OnTerminate = [this] { ++Terminated; };
        Hub->resize(size);
        QLabel progress;
        Hub->Setup(&progress, [this](QObject*) { ++Done; });
        ASSERT_TRUE(ShowAndActivate(Hub));
        Hub->resize(size);
        settle();
    }

    void TearDown() override
    {
        delete Hub.data();
        Data.reset();
        ShellModules() = FSaved;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StopSoundEngine();
        SetProbeTarget(FProbe);
        TClock::UseRealTime();
    }

    // Lets queued calls, deferred deletes and pending paints run without moving time.
    static void settle()
    {
        TClock::Advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // A switch to ID that runs to its end: the task-switch timer and the clean-up.
    void switchTo(int ID)
    {
        Hub->TaskSelected(ID);
        TClock::Advance(100);
        settle();
    }

    TFakeScreen* current() const { return dynamic_cast<TFakeScreen*>(Hub->CurrentScreen()); }

    struct TGrammarCall {
        TKyChildFrm* Screen;
        int Unit;
        int Item;
    };

    TEnvironmentGuard FEnvironment;
    QTemporaryDir FDir;
    TShellModules FSaved;
    TNetAddress FProbe;
    std::unique_ptr<TKyDataObj> Data;
    QPointer<TKyhubFrm> Hub;
    TFakeCourses Courses;
    std::vector<QPointer<TFakeScreen>> Made;
    std::vector<TGrammarCall> GrammarUnits;
    int Done { 0 };
    int Terminated { 0 };
};
