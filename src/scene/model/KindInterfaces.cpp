/*
 * Clears an object by casting it to one service interface after another and stopping at the first
 * that fits. A null object fits none, because a dynamic_cast of null gives null, so it is left
 * alone like a kind without these interfaces.
 */
#include "scene/model/KindInterfaces.h"

#include "scene/model/ObjBase.h"

void ClearKind(TDGObjBase* Obj)
{
    // A list box is also an item list, so it is asked first.
    if (auto* box = dynamic_cast<IDGListBox*>(Obj)) {
        box->Clear();
        box->UpdateControl();
    } else if (auto* mover = dynamic_cast<IDGPathMover*>(Obj)) {
        mover->Clear();
    } else if (auto* holder = dynamic_cast<IDGExerciseHolder*>(Obj)) {
        holder->Clear();
    } else if (auto* pen = dynamic_cast<IDGPenTarget*>(Obj)) {
        pen->Clear();
    } else if (auto* emitter = dynamic_cast<IDGParticleEmitter*>(Obj)) {
        emitter->ClearAll();
    } else if (auto* list = dynamic_cast<IDGItemList*>(Obj)) {
        list->Clear();
    } else if (auto* player = dynamic_cast<IDGSoundPlayer*>(Obj)) {
        player->Close();
    }
}
