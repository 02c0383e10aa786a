// The object kinds of the scene core, registered with the kind table on its first use.
#include "scene/core/Draw.h"
#include "scene/core/External.h"
#include "scene/core/ObjectKinds.h"

void RegisterCoreObjectKinds()
{
    RegisterObjectKind(PlainObjectKind<TDGObjDraw>(1, true));
    RegisterObjectKind(PlainObjectKind<TDGObjExternal>(255, false));
}
