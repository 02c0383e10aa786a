#pragma once
// What the scene tests share: object kinds of their own for the reader (a plain picture object
// and a group with nested records), a script engine whose scripts record that they ran, and small
// pictures.

#include "foundation/ByteStream.h"
#include "imaging/DGContext.h"
#include "imaging/DibObject.h"
#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/model/ObjectKinds.h"
#include "scene/model/Draw.h"
#include "scene/model/Scene.h"
#include "scene/runtime/SceneSoundFront.h"

#include <QImage>
#include <gtest/gtest.h>
#include <QStringList>

#include <memory>

namespace scenetest {

// Styles the tests register: 2 a picture kind that is given its image, 36 a group.
inline constexpr std::uint8_t PictureStyle = 2;
inline constexpr std::uint8_t GroupStyle = 36;

class TPicture : public TDGObjBase {
public:
    TPicture() { SetStyle(PictureStyle); }
};

// A container whose record ends with a count and its members' records.
class TGroup : public TDGObjBase {
public:
    TGroup() { SetStyle(GroupStyle); }
    TObjectList* GetObjectList() override { return &Members; }
    void CopyFrom(const TDGObjBase& Source) override
    {
        TDGObjBase::CopyFrom(Source);
        SetStyle(GroupStyle);
    }
    Result<bool> ReadFromStream(TByteReader& f, std::int32_t Version) override
    {
        Result<bool> base = TDGObjBase::ReadFromStream(f, Version);
        if (!base)
            return base;
        const std::uint16_t count = f.u16();
        for (int i = 1; i <= count; ++i) {
            Result<std::unique_ptr<TDGObjBase>> member = Scene()->ReadAnObject(f, Version, i);
            if (!member)
                return member.error();
            if (!*member)
                break;
            (*member)->SetGroup(this);
            Members.push_back(std::move(member.value()));
        }
        SetStyle(GroupStyle);
        return true;
    }
    void Write(TByteWriter& f) const override
    {
        TDGObjBase::Write(f);
        f.u16(std::uint16_t(Members.size()));
        for (const auto& m : Members)
            m->Write(f);
    }
    void SoundRemoved(int index) override { Removed << index; }

    TObjectList Members;
    QList<int> Removed;
};

inline void RegisterTestKinds()
{
    RegisterObjectKind(PlainObjectKind<TPicture>(PictureStyle, true));
    RegisterObjectKind(PlainObjectKind<TGroup>(GroupStyle, false));
}

// Scripts that log "<line>@<kind>" when they run; a line "?name" logs "name(ev1,ev2)" with the
// scene's event values, lines "ev1=N" / "ev2=N" set them, as a script's assignment would,
// "delete" deletes the script's object, PlaySound THIS "NAME",ID queues a sound for it and
// "task N ..." raises a scene task.
class TTraceEngine : public IMacroEngine {
public:
    class TScript : public TMacroList {
    public:
        TScript(TTraceEngine& engine, const QString& source) : TMacroList(source), FEngine(engine) { }
        std::unique_ptr<TMacroList> Clone() const override { return std::make_unique<TScript>(FEngine, FSource); }
        // Scripts run on their own variables (a dialogue line's) log as kind 0.
        void ExecuteCustom(TDGObjBase* obj, TVariableList&) override { Execute(obj, 0); }
        void Execute(TDGObjBase* obj, int kind) override
        {
            if (!FScene || FScene->Designing())
                return;
            for (const QString& line : FSource.split(u'\n')) {
                const QString l = line.trimmed();
                if (l.startsWith(u"ev1="))
                    FScene->ScriptHost().SetEventValue1(l.mid(4).toDouble());
                else if (l.startsWith(u"ev2="))
                    FScene->ScriptHost().SetEventValue2(l.mid(4).toDouble());
                else if (l == u"delete")
                    FScene->DeleteThis(obj);
                else if (l.startsWith(u"PlaySound THIS \""))
                    playSound(obj, l.mid(16));
                else if (l.startsWith(u"task "))
                    raiseTask(l.mid(5));
                else if (l.startsWith(u'?'))
                    FEngine.Trace << QStringLiteral("%1(%2,%3)").arg(l.mid(1)).arg(FScene->ScriptHost().Event().Value1).arg(FScene->ScriptHost().Event().Value2);
                else if (!l.isEmpty())
                    FEngine.Trace << QStringLiteral("%1@%2").arg(l).arg(kind);
            }
        }

    private:
        // "NAME",ID: queues the scene's sound NAME for the object, as the script command does.
        void playSound(TDGObjBase* obj, const QString& operands)
        {
            const qsizetype quote = operands.indexOf(u'"');
            const int id = operands.mid(operands.indexOf(u',', quote) + 1).toInt();
            FEngine.Trace << QStringLiteral("sound %1").arg(operands.left(quote));
            TSceneSoundFront(*FScene).PlaySoundItem(operands.left(quote), obj, std::uint32_t(id));
        }

        // "N [number [number]] [text]": the scene task N, as the scene-change commands raise it.
        void raiseTask(const QString& operands)
        {
            QStringList parts = operands.split(u' ', Qt::SkipEmptyParts);
            const int id = parts.takeFirst().toInt();
            double p[2] = { 0, 0 };
            for (int i = 0; i < 2 && !parts.isEmpty(); ++i) {
                bool number = false;
                const double v = parts.first().toDouble(&number);
                if (!number)
                    break;
                p[i] = v;
                parts.removeFirst();
            }
            FEngine.Trace << QStringLiteral("task %1").arg(id);
            if (FScene->Events().OnSceneTask)
                FScene->Events().OnSceneTask(FScene, id, p[0], p[1], parts.join(u' '));
        }

        TTraceEngine& FEngine;
    };

    TTraceEngine() { SetMacroEngine(this); }
    ~TTraceEngine() override { SetMacroEngine(nullptr); }
    std::unique_ptr<TMacroList> Parse(const QString& source, int) override
    {
        if (source.trimmed().isEmpty())
            return nullptr;
        return std::make_unique<TScript>(*this, source);
    }

    QStringList Trace;
};

// A w x h picture filled with colour (alpha 255 unless given).
inline std::unique_ptr<TDibObject> Picture(int w, int h, QRgb colour = qRgb(200, 40, 40))
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return dib;
}

inline std::unique_ptr<TDGScene> NewScene()
{
    RegisterTestKinds();
    return std::make_unique<TDGScene>(TCanvasQuality::HighQuality);
}

} // namespace scenetest

namespace scenetest {

// A drawing object showing a picture of w x h (opaque) at (x, y), in the scene.
inline TDGObjDraw* AddDraw(TDGScene& scene, const QString& name, float x, float y, int w, int h)
{
    const int id = scene.AddDib(Picture(w, h), name);
    auto obj = std::make_unique<TDGObjDraw>();
    obj->SetObjName(name);
    obj->SetDibID(std::int16_t(id));
    TDGObjDraw* raw = obj.get();
    scene.AddObject(std::move(obj));
    scene.AssignDibToObject(raw, id);
    raw->SetPosition(x, y);
    raw->UpdateLocalRect();
    return raw;
}

} // namespace scenetest

namespace scenetest {

// The scene saved and loaded again: a loaded scene is ready to play.
inline std::unique_ptr<TDGScene> Loaded(TDGScene& scene, const QString& file)
{
    EXPECT_TRUE(scene.SaveToFile(file));
    auto back = NewScene();
    EXPECT_TRUE(back->LoadFromFile(file));
    return back;
}

// The alpha of a pixel, 0 ... 255.
inline int AlphaOf(const TDGDibContext& ctx, int x, int y) { return qAlpha(ctx.Bitmap()->pixel(x, y)); }

} // namespace scenetest
