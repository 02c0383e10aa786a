/*
 * Makes kinds 30 and 40 known to the scene's kind table, one call each.
 */
#include "scene/objects/SceneObjects.h"

#include "scene/model/ObjectKinds.h"
#include "scene/objects/DibFontObj.h"
#include "scene/objects/Label.h"

void RegisterSceneObjectKinds()
{
    RegisterObjectKind(PlainObjectKind<TDGObjLabel>(30, false));
    RegisterObjectKind(PlainObjectKind<TDGObjDibFont>(40, false));
}
