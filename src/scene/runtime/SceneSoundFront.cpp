/*
 * Translates sound requests into calls on the scene and its sound manager and keeps no state of
 * its own. PlaySoundItem only queues, and the runtime starts the queue when the step ends; the
 * other play methods start the sound directly. Because of this a volume change has to reach both
 * the manager and the entries still waiting.
 */
#include "scene/runtime/SceneSoundFront.h"

#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"
#include "scene/model/ObjectManager.h"
#include "scene/model/Scene.h"
#include "scene/model/SoundEntry.h"
#include "scene/model/SoundManager.h"

#include <QFileInfo>

#include <algorithm>

bool TSceneSoundFront::PlaySoundItem(int Index, TDGObjBase* ObjOwner, std::uint32_t aid)
{
    return FScene.QueueSound(Index, ObjOwner, aid);
}

bool TSceneSoundFront::PlaySoundItem(const QString& AName, TDGObjBase* ObjOwner, std::uint32_t aid)
{
    const int index = FScene.GetSoundName(AName);
    // A name the table does not know gives a negative index and never reaches the queue.
    return index >= 0 && FScene.QueueSound(index, ObjOwner, aid);
}

void TSceneSoundFront::PlayMSSoundItem(TDGObjBase* Obj, std::int32_t ID, int Index, bool Loop)
{
    if (TSoundEntry* entry = FScene.GetSoundEntry(Index))
        entry->Play(Obj, ID, Loop);
}

void TSceneSoundFront::PlayMSSoundItem(TDGObjBase* Obj, std::int32_t ID, const QString& AName, bool Loop)
{
    PlayMSSoundItem(Obj, ID, FScene.GetSoundName(AName), Loop);
}

void TSceneSoundFront::PlaySoundData(const QByteArray& Buf, TDGObjBase* Obj, std::int32_t ID)
{
    FScene.SoundManager().Play(Buf, Obj, std::uint32_t(ID), false);
}

void TSceneSoundFront::PlaySoundData(const TDGData* data, TDGObjBase* Obj, std::int32_t ID)
{
    // No data means no sound, without an error.
    if (data)
        PlaySoundData(data->Buffer(), Obj, ID);
}

void TSceneSoundFront::PlaySoundFile(const QString& AFile, bool Loop, TDGObjBase* Obj, std::int32_t ID)
{
    // Scene files may hold Windows paths, while Qt works with forward slashes.
    const QString file = QString(AFile).replace(u'\\', u'/');
    QString found;
    if (QFileInfo(file).isFile()) {
        found = file;
    } else {
        // Only the last part of the path is kept: C:\snd\a.wav is looked for as a.wav, first in
        // the scene's folder. Folder and name are joined directly, so the folder must end with its
        // own slash.
        const QString name = QFileInfo(file).fileName();
        for (const QString& folder : { FScene.ScenePath(), FScene.DataPath() })
            if (!folder.isEmpty() && !name.isEmpty() && QFileInfo(folder + name).isFile()) {
                found = folder + name;
                break;
            }
    }
    // A file found nowhere is passed over silently.
    if (!found.isEmpty())
        FScene.SoundManager().PlayFile(found, Obj, ID, Loop);
}

void TSceneSoundFront::StopMSSound() { FScene.SoundManager().StopAllWithoutLoop(); }

void TSceneSoundFront::StopSound(TDGObjBase* AObj)
{
    if (!AObj) {
        FScene.SoundManager().StopAll();
        return;
    }
    // An object that plays sound itself stops itself; the manager is not asked.
    if (auto* player = dynamic_cast<IDGSoundPlayer*>(AObj)) {
        player->Stop();
        return;
    }
    FScene.SoundManager().Stop(AObj);
}

void TSceneSoundFront::SetSoundVolume(TDGObjBase* AObj, std::int32_t ID, int AVolume)
{
    FScene.SoundManager().SetVolume(AObj, ID, AVolume);
    // Queued sounds have not started yet, so their volume is left in the entry for Play to find.
    for (const TSoundItem& item : FScene.QueuedSounds()) {
        if (FScene.HasSoundEntry(item.Entry)) {
            // Kept within 0 to 200, so 250 is stored as 200; the manager above gets the number
            // unchanged.
            item.Entry->Volume = std::uint32_t(std::clamp(AVolume, 0, 200));
            item.Entry->VolumeSet = true;
        }
    }
}
