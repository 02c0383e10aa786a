/*
 * Owns a scene's objects and hands out plain pointers to them, which stay valid only while the
 * scene keeps the object; a bad index gives null, and a new object learns its scene before joining
 * the list.
 */
#include "scene/core/Scene.h"

#include "scene/core/ObjBase.h"

TDGScene::TDGScene() = default;

TDGScene::~TDGScene() = default;

TDGObjBase* TDGScene::GetObject(int Index) const
{
    return Index >= 0 && Index < GetObjectCount() ? FObjList[std::size_t(Index)].get() : nullptr;
}

void TDGScene::AddObject(std::unique_ptr<TDGObjBase> Obj)
{
    if (!Obj)
        return;
    Obj->SetParent(this);
    FObjList.push_back(std::move(Obj));
}

TDGObjBase* TDGScene::GetObjectName(const QString& AName) const
{
    for (const auto& obj : FObjList)
        if (TDGObjBase* found = obj->ObjOfName(AName))
            return found;
    return nullptr;
}

void TDGScene::ResetCursor()
{
    if (!Designing && OnCRSReset)
        OnCRSReset(this);
}
