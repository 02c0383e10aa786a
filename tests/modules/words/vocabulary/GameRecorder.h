#pragma once
// A game scene that records what its host hands over, through a script engine of the test's own:
// each run of the scene's application script logs "ID|value|text"; the run for ID 1 then asks the
// host for the sound of each number its script text lists and logs "sound N: SIZE" (0 for none).

#include "scene/model/Macro.h"
#include "scene/model/ObjectManager.h"
#include "scene/model/Scene.h"

#include <QFile>
#include <QStringList>

#include <memory>

class TGameRecorder : public IMacroEngine {
public:
    class TScript : public TMacroList {
    public:
        TScript(TGameRecorder& engine, const QString& source) : TMacroList(source), FEngine(engine) { }
        std::unique_ptr<TMacroList> Clone() const override { return std::make_unique<TScript>(FEngine, FSource); }
        void Execute(TDGObjBase*, int) override
        {
            if (!FScene)
                return;
            const int id = int(FScene->ScriptHost().Event().Value1);
            FEngine.Trace << QStringLiteral("%1|%2|%3").arg(id).arg(FScene->ScriptHost().Event().Value2).arg(FScene->ScriptHost().Event().Text);
            if (id != 1)
                return;
            for (const QString& n : FSource.split(u' ', Qt::SkipEmptyParts)) {
                bool number = false;
                const int asked = n.toInt(&number);
                if (!number)
                    continue;
                const std::int32_t handle = FScene->RequireBuffer(1, asked);
                const TDGData* data = handle ? FScene->ObjManagement().GetData(handle) : nullptr;
                FEngine.Trace << QStringLiteral("sound %1: %2").arg(n).arg(data ? data->Size() : 0);
            }
        }

    private:
        TGameRecorder& FEngine;
    };

    TGameRecorder() { SetMacroEngine(this); }
    ~TGameRecorder() override { SetMacroEngine(nullptr); }
    std::unique_ptr<TMacroList> Parse(const QString& source, int) override
    {
        if (source.trimmed().isEmpty())
            return nullptr;
        return std::make_unique<TScript>(*this, source);
    }

    // A small scene at path whose application script asks for the sounds of the numbers in ask
    // ("0 3 9"; "-" for none); a link standing there (the demo data's) is replaced, not written through.
    static bool WriteScene(const QString& path, const QString& ask)
    {
        QFile::remove(path);
        TDGScene scene(TCanvasQuality::HighQuality);
        scene.SetDibAttr(320, 150);
        scene.SetViewTo(320, 150);
        *scene.ScriptHost().ScriptSlot(sevApp) = ParseMacroText(ask);
        return scene.SaveToFile(path);
    }

    QStringList Trace;
};
