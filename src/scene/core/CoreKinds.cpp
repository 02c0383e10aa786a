// The object kinds of the scene core, registered with the kind table on its first use.
#include "scene/core/ObjectKinds.h"

void RegisterCoreObjectKinds() { }
