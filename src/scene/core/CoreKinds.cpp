// The object kinds of the scene core, registered with the kind table on its first use.
#include "scene/core/DataTable.h"
#include "scene/core/Database.h"
#include "scene/core/Dialog.h"
#include "scene/core/Draw.h"
#include "scene/core/External.h"
#include "scene/core/ObjectKinds.h"

void RegisterCoreObjectKinds()
{
    RegisterObjectKind(PlainObjectKind<TDGObjDraw>(1, true));
    RegisterObjectKind(PlainObjectKind<TDGObjDialog>(35, false));
    RegisterObjectKind(PlainObjectKind<TDGObjODF>(38, false));
    RegisterObjectKind(PlainObjectKind<TDGObjDataTable>(43, false));
    RegisterObjectKind(PlainObjectKind<TDGObjExternal>(255, false));
}
