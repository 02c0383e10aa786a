// A character file: whatever it holds, loading it, playing each of its gestures a few ticks,
// chained and queued, and drawing them never reads past the data.
#include "imaging/DGContext.h"
#include "scene/model/DibCharacter.h"

#include <QBuffer>
#include <QGuiApplication>

#include <memory>

// Feeds the input to a character through an in-memory device, then steps, draws and probes up to
// eight gestures for six ticks each. No result is compared, so only a crash or a sanitizer stop
// reports a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<QGuiApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv, so both must live as long as the
        // application.
        static int argc = 1;
        static char name[] = "fuzz_scene_character";
        static char* argv[] = { name, nullptr };
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    if (size > 1 << 18)
        return 0;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer->open(QIODevice::ReadOnly);
    TDibCharacter character;
    if (!character.LoadFromDevice(std::move(buffer)))
        return 0;
    TDGDibContext ctx(64, 64);
    // Runs before any count check, so names 0 and 1 are asked for even when fewer gestures exist.
    character.CreatePermanetGestures(character.GetGestureName(0) + u',' + character.GetGestureName(1));
    for (int g = 0; g < character.GestureCount() && g < 8; ++g) {
        character.GetGestureStyle(g);
        character.Play(character.GetGestureName(g), g % 2 == 1);
        for (int tick = 0; tick < 6; ++tick) {
            character.DoAction();
            ctx.Clear();
            character.Draw(4, 4, &ctx);
            character.AlphaAt(2, 2);
        }
        // Passes an empty list after the third gesture, so later ones play after that change.
        if (g == 2)
            character.CreatePermanetGestures(QString());
    }
    character.Return();
    character.DoAction();
    return 0;
}
