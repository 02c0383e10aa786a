/*
 * Fills a scene from plain descriptions: scripts for the scene itself, and objects with their
 * picture, properties, table data and scripts. Script texts go through ParseMacroText in both
 * cases. The scene owns the objects and pictures it is given, while the caller keeps the map from
 * picture names to ids across calls.
 */
#include "SceneText.h"

#include "imaging/DibObject.h"
#include "scene/model/DataTable.h"
#include "scene/model/Database.h"
#include "scene/model/Dialog.h"
#include "scene/model/Draw.h"
#include "scene/model/External.h"
#include "scene/model/Macro.h"
#include "scene/model/Scene.h"
#include "scene/objects/DibFontObj.h"
#include "scene/objects/Label.h"

namespace {

// A style without a case of its own becomes a TDGObjDraw, so an unknown number raises no error.
std::unique_ptr<TDGObjBase> newObject(int style)
{
    switch (style) {
    case 30: return std::make_unique<TDGObjLabel>();
    case 35: return std::make_unique<TDGObjDialog>();
    case 38: return std::make_unique<TDGObjODF>();
    case 40: return std::make_unique<TDGObjDibFont>();
    case 43: return std::make_unique<TDGObjDataTable>();
    case 255: return std::make_unique<TDGObjExternal>();
    default: return std::make_unique<TDGObjDraw>();
    }
}

} // namespace

bool SetSceneScripts(TDGScene& scene, const std::vector<std::pair<int, QString>>& scripts, const QString& where,
    QString& error)
{
    for (const auto& [kind, text] : scripts) {
        // The slot is the host's own pointer, so assigning to it replaces the former list. When a
        // kind is given twice, the last text stands.
        std::unique_ptr<TMacroList>* slot = scene.ScriptHost().ScriptSlot(kind);
        if (!slot) {
            error = QStringLiteral("%1: no scene script of kind %2").arg(where).arg(kind);
            return false;
        }
        *slot = ParseMacroText(text);
    }
    return true;
}

bool AddSceneObject(TDGScene& scene, const TSceneObjectSource& src, const std::function<QImage(const QString&)>& picture,
    QHash<QString, int>& pictures, const QString& where, QString& error)
{
    std::unique_ptr<TDGObjBase> obj = newObject(src.Style);
    // The scene takes ownership on the next line, so this pointer is kept for the later steps.
    // After a failure below, the object remains in the scene.
    TDGObjBase* raw = obj.get();
    scene.AddObject(std::move(obj));
    if (src.Picture != u"-") {
        // Each name is loaded and added once and then shared by its id. The ids come from this
        // scene, so the map must not be reused for another.
        if (!pictures.contains(src.Picture)) {
            const QImage image = picture(src.Picture);
            if (image.isNull()) {
                error = QStringLiteral("%1: no picture \"%2\"").arg(where, src.Picture);
                return false;
            }
            auto dib = std::make_unique<TDibObject>(true);
            dib->AssignBitmap(image);
            dib->UpdateAlphaChannel();
            pictures.insert(src.Picture, scene.AddDib(std::move(dib), src.Picture));
        }
        const int id = pictures.value(src.Picture);
        raw->SetDibID(std::int16_t(id));
        scene.AssignDibToObject(raw, id);
    }
    QString properties = src.Properties;
    if (!src.TableHeader.isEmpty()) {
        // Character 27 ends the header and each row, and a carriage return ends the property:
        // header H with rows a and b gives "Data:H", "a" and "b", each followed by that character.
        // Rows without a header are left out.
        const QChar end(27);
        properties += u"Data:"_qs + src.TableHeader + end;
        for (const QString& row : src.TableRows)
            properties += row + end;
        properties += u'\r';
    }
    raw->SetAttributesText(properties);
    for (const auto& [kind, text] : src.Scripts)
        raw->SetMacro(kind, ParseMacroText(text));
    return true;
}
