#pragma once
// What scripts and object kinds ask of a scene's sounds: a sound of the table queued for the end
// of the frame step or played at once, sound data and files, stopping and the volume. The table
// and the queue are the model's, the playing the sound manager's.

#include <QByteArray>
#include <QString>

#include <cstdint>

class TDGData;
class TDGObjBase;
class TDGScene;

class TSceneSoundFront {
public:
    explicit TSceneSoundFront(TDGScene& Scene) : FScene(Scene) { }

    // Queued: the step's queued sounds start at its end, the last queued first. False for a sound
    // the table does not hold.
    bool PlaySoundItem(int Index, TDGObjBase* ObjOwner, std::uint32_t aid);
    bool PlaySoundItem(const QString& AName, TDGObjBase* ObjOwner, std::uint32_t aid);
    // At once.
    void PlayMSSoundItem(TDGObjBase* Obj, std::int32_t ID, int Index, bool Loop);
    void PlayMSSoundItem(TDGObjBase* Obj, std::int32_t ID, const QString& AName, bool Loop);
    void PlaySoundData(const QByteArray& Buf, TDGObjBase* Obj, std::int32_t ID);
    void PlaySoundData(const TDGData* data, TDGObjBase* Obj, std::int32_t ID);
    // A file by its path, or by its name in the scene's folder and then the data folder.
    void PlaySoundFile(const QString& AFile, bool Loop, TDGObjBase* Obj, std::int32_t ID);
    void StopSoundFile() { }
    // Every sound that does not loop.
    void StopMSSound();
    // Every sound of AObj; every sound of the scene without one.
    void StopSound(TDGObjBase* AObj);
    void SetSoundVolume(TDGObjBase* AObj, std::int32_t ID, int AVolume);

private:
    TDGScene& FScene;
};
