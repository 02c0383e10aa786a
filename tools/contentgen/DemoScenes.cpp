#include "DemoScenes.h"

#include "imaging/DGContext.h"
#include "scene/core/Scene.h"

bool WriteEmptyScenes(const QString& data, QStringList& made, QString& error)
{
    for (const char* name : { "Crossword.gmf", "Learning.gmf", "Matching.gmf", "Retyping.gmf" }) {
        TDGScene scene(TCanvasQuality::HighQuality);
        scene.SetDibAttr(1280, 800);
        scene.SetViewTo(1280, 800);
        scene.FEnableSizeX = true;
        scene.FEnableSizeY = true;
        const QString path = data + u'/' + QLatin1StringView(name);
        if (!scene.SaveToFile(path)) {
            error = QStringLiteral("cannot write %1: %2").arg(path, scene.LastError().Text);
            return false;
        }
        made << path;
    }
    return true;
}
