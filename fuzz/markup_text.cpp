// Markup text reader: any text, read as the editor's markup form (the codes the exams store). The
// document it builds holds no stray paragraph marks or objects without their object, and its
// markup text builds the same document again (for a text without a literal tilde).
#include "equations/InstallEquations.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

struct TEnvironment {
    TEnvironment()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_markup_text";
        static char* argv[] = { name, nullptr };
        App = std::make_unique<QApplication>(argc, argv);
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

TEnvironment& Environment()
{
    static TEnvironment env;
    static const bool registered = [] { return std::atexit([] { Environment().Teardown(); }) == 0; }();
    (void)registered;
    return env;
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Every CR is followed by its LF and every LF follows a CR; every placeholder names an object.
void CheckText(TFormatEditor& ed)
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each flushed run is typed and laid out; longer texts only take longer.
    if (size > (1u << 12))
        return 0;
    TFormatEditor& ed = *Environment().Editor;
    ed.SetContentFromText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    CheckText(ed);
    const QString once = ed.GetTextContent();
    const QString text = ed.Engine().EditorBuffer().Text().toString();
    ed.SetContentFromText(once);
    CheckText(ed);
    // The form has no escape for a literal tilde: one that ends up beside a code letter reads
    // as that code next time, so only texts without one must come back the same.
    if (text.contains(u'~'))
        return 0;
    Check(ed.GetTextContent() == once);
    Check(ed.Engine().EditorBuffer().Text() == text);
    return 0;
}
