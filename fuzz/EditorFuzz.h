#pragma once
// Shared by the editor's fuzz targets: the application with its font database, and one editor
// for the whole run; what every document the editor built must hold.
#include "FuzzEnvironment.h"

#include "equations/InstallEquations.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace editor_fuzz {

struct TEnvironment {
    TEnvironment()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_editor";
        static char* argv[] = { name, nullptr };
        App = std::make_unique<QApplication>(argc, argv);
        // fontconfig's one-time set-up belongs to the run, not to the first input.
        QFontDatabase::families();
        InstallEquations(Empty.path());
        Editor = std::make_unique<TFormatEditor>();
    }
    void Teardown()
    {
        Editor.reset();
        App.reset();
    }

    std::unique_ptr<QApplication> App;
    QTemporaryDir Empty;
    std::unique_ptr<TFormatEditor> Editor;
};

inline TEnvironment& Environment() { return fuzz::RunEnvironment<TEnvironment>(); }

using fuzz::Check;

// Every CR is followed by its LF and every LF follows a CR; every placeholder names an object.
inline void CheckText(TFormatEditor& ed)
{
    const TEditorProcessor& e = ed.Engine();
    const std::uint32_t n = e.TextLength();
    for (std::uint32_t i = 0; i < n; ++i) {
        const char16_t c = e.CharAt(i);
        if (c == u'\r')
            Check(i + 1 < n && e.CharAt(i + 1) == u'\n');
        if (c == u'\n')
            Check(i > 0 && e.CharAt(i - 1) == u'\r');
        if (c == 0x0001)
            Check(e.Objects().FindObjectByID(e.FormatBuffer()[i]) != nullptr);
    }
}

// The input as a file of its own, for the readers that take a file name.
inline QString InputFile(const uint8_t* data, size_t size)
{
    const QString path = Environment().Empty.filePath(QStringLiteral("input"));
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    return path;
}

} // namespace editor_fuzz

// Qt keeps the fontconfig patterns of fallback fonts it looks up and never frees them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    editor_fuzz::Environment();
    return 0;
}
