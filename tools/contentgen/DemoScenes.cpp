#include "DemoScenes.h"

#include "GardenPictures.h"

#include "imaging/DGContext.h"
#include "imaging/DibObject.h"
#include "scene/core/Draw.h"
#include "scene/core/External.h"
#include "scene/core/Scene.h"

#include <QFile>
#include <QHash>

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

namespace {

// One "object STYLE PICTURE" block of the garden text.
struct TObjectSource {
    int Style { 1 };
    QString Picture;
    QString Properties;
};

} // namespace

std::unique_ptr<TDGScene> BuildGardenScene(const QString& source, QString& error)
{
    const QString path = source + QStringLiteral("/scenes/garden/Garden.txt");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return nullptr;
    }
    auto scene = std::make_unique<TDGScene>(TCanvasQuality::HighQuality);
    std::vector<TObjectSource> objects;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'#'))
            continue;
        if (line.isEmpty()) {
            continue;
        } else if (line.startsWith(u"scene ")) {
            const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
            const int w = parts.value(1).toInt(), h = parts.value(2).toInt();
            scene->SetDibAttr(w, h);
            scene->SetViewTo(w, h);
        } else if (line.startsWith(u"object ")) {
            const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
            objects.push_back(TObjectSource { parts.value(1).toInt(), parts.value(2), QString() });
        } else if (!objects.empty()) {
            objects.back().Properties += line + u'\r';
        }
    }
    QHash<QString, int> pictures;
    for (const TObjectSource& src : objects) {
        std::unique_ptr<TDGObjBase> obj;
        if (src.Style == 255)
            obj = std::make_unique<TDGObjExternal>();
        else
            obj = std::make_unique<TDGObjDraw>();
        TDGObjBase* raw = obj.get();
        scene->AddObject(std::move(obj));
        if (src.Picture != u"-") {
            if (!pictures.contains(src.Picture)) {
                const QImage image = GardenPicture(src.Picture);
                if (image.isNull()) {
                    error = QStringLiteral("%1: no picture \"%2\"").arg(path, src.Picture);
                    return nullptr;
                }
                auto dib = std::make_unique<TDibObject>(true);
                dib->AssignBitmap(image);
                dib->UpdateAlphaChannel();
                pictures.insert(src.Picture, scene->AddDib(std::move(dib), src.Picture));
            }
            const int id = pictures.value(src.Picture);
            raw->SetDibID(std::int16_t(id));
            scene->AssignDibToObject(raw, id);
        }
        raw->SetAttributesText(src.Properties);
    }
    return scene;
}

bool WriteDemoScenes(const QString& source, const QString& data, QStringList& made, QString& error)
{
    std::unique_ptr<TDGScene> garden = BuildGardenScene(source, error);
    if (!garden)
        return false;
    const QString path = data + QStringLiteral("/Garden.gmf");
    if (!garden->SaveToFile(path)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, garden->LastError().Text);
        return false;
    }
    made << path;
    return true;
}
