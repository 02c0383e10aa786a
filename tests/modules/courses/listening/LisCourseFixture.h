#pragma once
// The installed demo courses of the listening screens' tests: the shared test program on the demo
// data with its data module, the sound engine on SDL's dummy driver, a screen context on that
// module, and a demo course unpacked into its "Listenings" folder with every unit of the server.

#include "LisTestSupport.h"

#include "EnvironmentGuard.h"
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"
#include "modules/courses/listening/LisCommon.h"
#include "platform/audio/SoundEngine.h"
#include "platform/ui/Clock.h"
#include "shell/DataObj.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

class ListeningCourseFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        FEnvironment.SetDefault("SDL_AUDIODRIVER", "dummy");
        Context = std::make_unique<TTestScreenContext>(Data);
        StartSoundEngine();
        Listenings = Path(QStringLiteral("Listenings"));
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StopSoundEngine();
        Context.reset();
        TClock::UseRealTime();
    }

    // A file or folder of the program folder.
    QString Path(const QString& name) const { return Program.Folder() + name; }

    // The course folder of a demo course, with all its units when allUnits.
    QString Install(const char* course, bool allUnits = true)
    {
        const QString name = QString::fromLatin1(course);
        const QString copy = Path(name + QStringLiteral(".zip"));
        QFile::copy(QStringLiteral(DEMO_SERVER "/Listenings/") + name + QStringLiteral(".zip"), copy);
        EXPECT_TRUE(InstallListeningArchive(copy, Listenings, name));
        const QString folder = QDir(Listenings).filePath(name);
        if (allUnits) {
            const QDir served(QStringLiteral(DEMO_SERVER "/Listenings/") + name);
            for (const QString& unit : served.entryList({ QStringLiteral("*.lis") }, QDir::Files))
                QFile::copy(served.filePath(unit), QDir(folder).filePath(unit));
        }
        return folder;
    }

    static TListeningCourseData CourseOf(const QString& folder)
    {
        return ReadListeningCourseFile(QDir(folder).filePath(QStringLiteral("Listen.dat"))).value();
    }

    TEnvironmentGuard FEnvironment;
    TTestProgram Program { QStringLiteral(DEMO_DATA) };
    TKyDataObj* Data { &Program.Module() };
    std::unique_ptr<TTestScreenContext> Context;
    QString Listenings;
};
