// A scene file: header, notes, import list, image and sound tables, script blocks and object
// records. Whatever loads must give its pictures and sounds on request without reading past the
// data, and its objects must write records that read back. Every object kind of the program is
// registered, so the records of each are read.
#include "foundation/ByteStream.h"
#include "imaging/DGContext.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/model/SoundEntry.h"
#include "scene/objects/SceneObjects.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/runtime/SceneInputRouter.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<QGuiApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_scene_file";
        static char* argv[] = { name, nullptr };
        auto made = std::make_unique<QGuiApplication>(argc, argv);
        RegisterSceneObjectKinds();
        return made;
    }();
    if (size > 1 << 20)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TDGScene scene(TCanvasQuality::HighQuality);
    if (!scene.LoadFromStream(buffer))
        return 0;
    for (int i = 0; i < scene.GetDibCount(); ++i)
        scene.GetDib(i);
    for (int i = 0; i < scene.GetSoundCount(); ++i)
        scene.GetSoundEntry(i)->Reload();
    // Drawn and pressed as a player would, on a small view.
    TSceneRuntime(scene).BeforePlay();
    TDGDibContext ctx(64, 48);
    for (int i = 0; i < 2; ++i) {
        TSceneRuntime(scene).DoDraw(&ctx);
        TSceneInputRouter(scene).MouseDown(10, 10);
        TSceneInputRouter(scene).MouseMove(20, 15);
        TSceneInputRouter(scene).MouseUp(20, 15, TMouseGestureInfo());
    }
    TByteWriter w;
    scene.SaveObjectsTo(w);
    TByteReader r(w.data());
    TDGScene again(TCanvasQuality::HighQuality);
    if (scene.GetObjectCount() > 0 && (!again.LoadObjectsFrom(r) || again.GetObjectCount() != scene.GetObjectCount()))
        std::abort();
    return 0;
}
