#pragma once
// Shared by the equation readers' fuzz targets: the application that platform fonts need, and
// what every equation a reader accepted must survive: writing it again reads back the same tree,
// and it lays out and draws on a small surface without crashing or giving a non-finite size.
#include "FuzzEnvironment.h"

#include "equations/Equation.h"
#include "equations/EquationTree.h"
#include "equations/InstallEquations.h"
#include "foundation/ByteStream.h"
#include "imaging/DibCanvas.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace eq_fuzz {

struct TEnvironment {
    TEnvironment()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_equation";
        static char* argv[] = { name, nullptr };
        App = std::make_unique<QGuiApplication>(argc, argv);
        // No glyph table: every glyph is the default disc, which the stretchers still reshape.
        InstallEquations(Empty.path());
    }
    ~TEnvironment() { Teardown(); }
    void Teardown() { App.reset(); }

    std::unique_ptr<QGuiApplication> App;
    QTemporaryDir Empty;
};

inline TEnvironment& Environment() { return fuzz::RunEnvironment<TEnvironment>(); }

using fuzz::Check;

// The row laid out and drawn as the surface's markup does it.
inline void LayOutAndDraw(TEquation& row)
{
    TDibCanvas canvas;
    canvas.SetScaleFactor(1.5f);
    canvas.SetCanvasSize(64, 48);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    canvas.SetFont(font);
    row.SetFontSize(9);
    row.UpdateSpacing(canvas.SpaceWidth());
    row.SetBasePoint(QPointF(2, 20));
    row.Invalidate(canvas);
    Check(std::isfinite(row.Width()) && std::isfinite(row.Height()));
    Check(canvas.BeginScene());
    row.Draw(canvas);
    canvas.EndScene();
}

inline QByteArray StreamForm(TEquation& row)
{
    TByteWriter w;
    row.Write(w);
    return w.take();
}

inline QByteArray BufferForm(TEquation& row)
{
    TByteWriter w;
    row.SaveItems(w);
    return w.take();
}

} // namespace eq_fuzz

// Qt keeps the fontconfig patterns of fallback fonts it looks up and never frees them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eq_fuzz::Environment();
    return 0;
}
