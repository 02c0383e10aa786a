#pragma once
// The application that a bench of widgets runs in, on Qt's offscreen platform unless
// QT_QPA_PLATFORM names another. Made in main, after the benchmark library took its flags, so it
// ends before the statics that its clean-up routines touch.

#include <QApplication>
#include <QByteArray>

#include <memory>

class TBenchApplication {
public:
    explicit TBenchApplication(const char* name)
        : FName(name)
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        FArgv[0] = FName.data();
        FApp = std::make_unique<QApplication>(FArgc, FArgv);
    }
    QApplication* App() const { return FApp.get(); }

private:
    QByteArray FName;
    int FArgc { 1 };
    char* FArgv[2] { nullptr, nullptr };
    std::unique_ptr<QApplication> FApp;
};
