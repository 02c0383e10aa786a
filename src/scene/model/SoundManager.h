#pragma once
// Sounds of one scene, each played for a scene object and an event ID of that object from its own
// copy of the bytes on the program's one output. A new sound of an object for an event ends the
// object's previous one; ended sounds are found by polling (Check, once per frame).

#include "platform/audio/SoundMixer.h"
#include "scene/model/SceneTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBassSoundManager;

// Sender, the sound's object (none when there is none or it was freed), its event ID.
using TBassSoundNotifyEvent = std::function<void(TBassSoundManager* Sender, TDGObjBase* Obj, std::int32_t ID)>;

class TBassSoundItem {
public:
    ~TBassSoundItem();

    void LoadFromMemory(QByteArray data);
    // "\" is taken as "/"; a missing file leaves no bytes.
    void LoadFromFile(const QString& AFilename);
    // A fresh stream from the bytes, looping when asked; false when nothing starts.
    bool Play(bool ALoop);
    // Stops and frees the stream and the bytes.
    void Stop();
    void Pause();
    // Only a paused sound goes on.
    void Resume();
    bool GetPlaying() const;
    // Neither playing nor paused: a started sound that ran out or was stopped from outside.
    bool Ended() const;
    // 0 ... 200 percent; the output is told only of a change.
    void SetVolume(int Value);
    int Volume() const { return FVolume; }

    TObjRef ObjectID;
    std::uint32_t EventID { 0 };
    bool SoundReady { false };

private:
    void FreeStream();

    TSoundHandle FStream { 0 };
    QByteArray FSound;
    int FVolume { 100 };
};

class TBassSoundManager {
public:
    ~TBassSoundManager();

    // Nothing for a null buffer. The item is kept whether or not it started.
    TBassSoundItem* Play(const QByteArray& Buf, TDGObjBase* Obj, std::uint32_t ID, bool Loop);
    // Null when the file does not exist.
    TBassSoundItem* PlayFile(const QString& AFilename, TDGObjBase* Obj, std::int32_t ID, bool Loop);
    // The first sound of Obj with that ID; OnForceStop (Obj, 0) follows in any case.
    void Stop(TDGObjBase* Obj, std::int32_t ID);
    // Every sound of Obj, each followed by OnForceStop (Obj, 0).
    void Stop(TDGObjBase* Obj);
    void StopAll();
    void StopAllNonNotify();
    void StopAllWithNotify();
    void StopAllWithoutLoop();
    // Reports and frees the sounds that have ended.
    void Check();
    void Pause();
    void Resume();
    // Sounds of a freed object play on and end without one.
    void ObjectInvalid(TDGObjBase* AObj);
    void SetVolume(TDGObjBase* Obj, std::int32_t ID, int AVolume);

    int Count() const { return int(FSoundList.size()); }
    const TBassSoundItem* Item(int index) const;

    TBassSoundNotifyEvent OnNotify;
    TBassSoundNotifyEvent OnPlay;
    TBassSoundNotifyEvent OnForceStop;

private:
    void StopEarlier(TDGObjBase* Obj, std::uint32_t ID);
    TBassSoundItem* Start(std::unique_ptr<TBassSoundItem> item, TDGObjBase* Obj, std::uint32_t ID, bool Loop);
    void Raise(const TBassSoundNotifyEvent& event, TDGObjBase* Obj, std::int32_t ID);

    std::vector<std::unique_ptr<TBassSoundItem>> FSoundList;
};
