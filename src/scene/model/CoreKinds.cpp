// The object kinds of the scene core, registered with the kind table on its first use.
#include "scene/model/DataTable.h"
#include "scene/model/Database.h"
#include "scene/model/Dialog.h"
#include "scene/model/Draw.h"
#include "scene/model/External.h"
#include "scene/model/ObjectKinds.h"

void RegisterCoreObjectKinds()
{
    RegisterObjectKind(PlainObjectKind<TDGObjDraw>(1, true));
    RegisterObjectKind(PlainObjectKind<TDGObjDialog>(35, false));
    RegisterObjectKind(PlainObjectKind<TDGObjODF>(38, false));
    RegisterObjectKind(PlainObjectKind<TDGObjDataTable>(43, false));
    RegisterObjectKind(PlainObjectKind<TDGObjExternal>(255, false));
}
