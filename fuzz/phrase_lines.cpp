// Measures and draws arbitrary bytes as the content of a phrase page: each byte one character,
// its lines read as phrase markup ("#label#", "@sound@", "\n", "|") and format text, on a surface
// at scale 2 in the platform font. Nothing may crash or hang; every line is at least as high as
// its marks say, the whole is finite, and the surface is as large as the content asked, within
// its own bound.
#include "FuzzEnvironment.h"

#include "imaging/DibCanvas.h"
#include "modules/courses/speaking/PhraseLines.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

struct TEnvironment {
    TEnvironment()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_phrase_lines";
        static char* argv[] = { name, nullptr };
        App = std::make_unique<QGuiApplication>(argc, argv);
    }
    void Teardown() { App.reset(); }
    std::unique_ptr<QGuiApplication> App;
};

} // namespace

// Qt 6.4 keeps the fontconfig patterns of fallback fonts and never frees them (see format_text).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::RunEnvironment<TEnvironment>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RunEnvironment<TEnvironment>();
    if (size > 4096)
        return 0;
    const QString content = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    TDibCanvas canvas;
    canvas.SetScaleFactor(2);
    SetPhraseFont(canvas);
    float sum = 0;
    for (const QString& text : PhraseContentLines(content)) {
        const TPhraseLine line = ParsePhraseLine(text);
        const float h = MeasurePhraseLine(canvas, line);
        fuzz::Check(std::isfinite(h) && h >= (line.Empty ? 16 : 6) && (!line.HasSound || h >= PhraseSoundHeight + 6));
        sum += h;
    }
    int buttons = 0;
    std::vector<std::unique_ptr<TDibCanvas>> strips;
    const float total = RenderPhraseContent(strips, 2, content, [&](float x, float y, int) {
        fuzz::Check(x == 42 && std::isfinite(y) && y >= 0 && y <= sum + 8);
        ++buttons;
    });
    fuzz::Check(std::isfinite(total) && std::abs(total - sum) < 1e-2f * std::max(1.0f, sum));
    // The strips hold the whole page, each within what one surface holds.
    long high = 0;
    for (const std::unique_ptr<TDibCanvas>& strip : strips) {
        fuzz::Check(strip->CanvasWidth() == 1090 && strip->CanvasHeight() <= 4096);
        high += strip->CanvasHeight();
    }
    fuzz::Check(!strips.empty() && high >= std::lround(2 * (total + 8)) - long(strips.size()));
    (void)buttons;
    return 0;
}
