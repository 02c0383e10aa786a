#pragma once
// The application that the exercise targets run in (models measure with platform fonts and keep
// timers), made once on the offscreen platform; and a surface to draw what was read.
#include "imaging/DibCanvas.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>

// Qt keeps fontconfig's fallback patterns for characters no font has until the process ends; that
// memory is not the exercises'. One translation unit of each target includes this header.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The application, made once on the offscreen platform and let go before the process ends.
template <class TApp> void RequireApp(const char* name)
{
    static std::unique_ptr<TApp> app;
    if (app)
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char* argv[] = { const_cast<char*>(name), nullptr };
    app = std::make_unique<TApp>(argc, argv);
    // libFuzzer checks for leaks before static objects go.
    std::atexit([] { app.reset(); });
}

inline void RequireExerciseApp(const char* name) { RequireApp<QGuiApplication>(name); }
// For the targets that make controls.
inline void RequireExerciseWidgets(const char* name) { RequireApp<QApplication>(name); }

// Draws the model onto its own surface, as a host's repaint does.
template <class Model> void DrawModel(Model& m)
{
    TDibCanvas& dc = *m.DibCanvas();
    if (!dc.BeginScene())
        return;
    dc.Clear();
    m.DrawControl(dc);
    dc.EndScene();
}
