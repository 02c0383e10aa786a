/*
 * Plays sounds as a list of items, each holding its bytes, its engine stream and the object and
 * event ID it belongs to. Starting a sound for an object first ends that object's earlier ones
 * with the same ID, then lists and starts the new item. A sound that runs out stays listed until
 * Check or a stop removes it. Handlers run in the middle of this work and may change the list, so
 * an item is taken out before its end is reported.
 */
#include "scene/model/SoundManager.h"

#include "platform/audio/SoundEngine.h"

#include <QFile>

#include <algorithm>

// ---- TBassSoundItem -----------------------------------------------------------------------------

TBassSoundItem::~TBassSoundItem() { FreeStream(); }

void TBassSoundItem::FreeStream()
{
    if (FStream) {
        TSoundEngine::StreamFree(FStream);
        // A handle of 0 means no stream, so a second call, such as the destructor's after Stop,
        // does nothing.
        FStream = 0;
    }
}

void TBassSoundItem::LoadFromMemory(QByteArray data)
{
    // The stream was created from FSound, so it goes before those bytes are replaced.
    FreeStream();
    FSound = std::move(data);
}

void TBassSoundItem::LoadFromFile(const QString& AFilename)
{
    FreeStream();
    FSound.clear();
    // Backslashes become slashes so that Windows paths also open elsewhere. If the file does not
    // open, FSound stays empty and Play returns false.
    QFile f(QString(AFilename).replace(u'\\', u'/'));
    if (f.open(QIODevice::ReadOnly))
        FSound = f.readAll();
}

bool TBassSoundItem::Play(bool ALoop)
{
    FreeStream();
    if (FSound.isEmpty())
        return false;
    FStream = TSoundEngine::StreamCreateMemory(FSound);
    if (!FStream)
        return false;
    TSoundEngine::ChannelSetLoop(FStream, ALoop);
    // A volume set before the play is kept in FVolume and reaches the new stream here: 50 is
    // passed as 0.5.
    if (FVolume != 100)
        TSoundEngine::ChannelSetVolume(FStream, float(FVolume) / 100.0f);
    return TSoundEngine::ChannelPlay(FStream, true);
}

void TBassSoundItem::Stop()
{
    if (FStream)
        TSoundEngine::ChannelStop(FStream);
    FreeStream();
    // The bytes go too, so the item cannot play again until it is loaded anew; Pause keeps both
    // stream and bytes.
    FSound.clear();
}

void TBassSoundItem::Pause()
{
    if (FStream)
        TSoundEngine::ChannelPause(FStream);
}

void TBassSoundItem::Resume()
{
    // Only a paused stream is continued; one that has run out must not start again when the
    // manager resumes its whole list.
    if (FStream && TSoundEngine::ChannelIsActive(FStream) == ESoundActive::Paused)
        TSoundEngine::ChannelPlay(FStream, false);
}

bool TBassSoundItem::GetPlaying() const
{
    return FStream && TSoundEngine::ChannelIsActive(FStream) == ESoundActive::Playing;
}

bool TBassSoundItem::Ended() const
{
    // An item without a stream counts as ended, while a paused one is neither playing nor ended.
    return !FStream || TSoundEngine::ChannelIsActive(FStream) == ESoundActive::Stopped;
}

void TBassSoundItem::SetVolume(int Value)
{
    // A request for 250 is kept as 200 and sent as 2.0.
    Value = std::clamp(Value, 0, 200);
    if (Value == FVolume)
        return;
    FVolume = Value;
    if (FStream)
        TSoundEngine::ChannelSetVolume(FStream, float(Value) / 100.0f);
}

// ---- TBassSoundManager --------------------------------------------------------------------------

TBassSoundManager::~TBassSoundManager() { FSoundList.clear(); }

const TBassSoundItem* TBassSoundManager::Item(int index) const
{
    return index >= 0 && index < Count() ? FSoundList[std::size_t(index)].get() : nullptr;
}

void TBassSoundManager::Raise(const TBassSoundNotifyEvent& event, TDGObjBase* Obj, std::int32_t ID)
{
    if (event)
        event(this, Obj, ID);
}

void TBassSoundManager::StopEarlier(TDGObjBase* Obj, std::uint32_t ID)
{
    for (int i = Count() - 1; i >= 0; --i) {
        // A handler may have shortened the list. If it leaves two items when i was 4, then 3 and 2
        // are passed over and the walk goes on at 1.
        if (i >= Count())
            continue;
        TBassSoundItem* item = FSoundList[std::size_t(i)].get();
        // ID 0 matches all sounds of the object; any other ID only its own.
        if (item->ObjectID.get() != Obj || (ID != 0 && item->EventID != ID))
            continue;
        // Copied first, because erasing the item destroys it and the handler still needs the ID.
        const std::uint32_t eventID = item->EventID;
        item->Stop();
        FSoundList.erase(FSoundList.begin() + i);
        Raise(OnNotify, Obj, std::int32_t(eventID));
    }
}

TBassSoundItem* TBassSoundManager::Start(std::unique_ptr<TBassSoundItem> item, TDGObjBase* Obj, std::uint32_t ID,
    bool Loop)
{
    item->ObjectID = Obj;
    item->EventID = ID;
    TBassSoundItem* raw = item.get();
    // The item is listed before it plays, so an OnPlay handler already finds it there.
    FSoundList.push_back(std::move(item));
    if (raw->Play(Loop)) {
        // Check looks only at items marked here, so one whose play failed is not reported as
        // ended.
        raw->SoundReady = true;
        Raise(OnPlay, Obj, std::int32_t(ID));
    }
    return raw;
}

TBassSoundItem* TBassSoundManager::Play(const QByteArray& Buf, TDGObjBase* Obj, std::uint32_t ID, bool Loop)
{
    if (Buf.isNull())
        return nullptr;
    // Sounds without an object do not replace one another and may overlap.
    if (Obj)
        StopEarlier(Obj, ID);
    auto item = std::make_unique<TBassSoundItem>();
    item->LoadFromMemory(Buf);
    return Start(std::move(item), Obj, ID, Loop);
}

TBassSoundItem* TBassSoundManager::PlayFile(const QString& AFilename, TDGObjBase* Obj, std::int32_t ID, bool Loop)
{
    // Checked before StopEarlier, so a missing file leaves the object's current sound playing.
    if (!QFile::exists(QString(AFilename).replace(u'\\', u'/')))
        return nullptr;
    if (Obj)
        StopEarlier(Obj, std::uint32_t(ID));
    auto item = std::make_unique<TBassSoundItem>();
    item->LoadFromFile(AFilename);
    return Start(std::move(item), Obj, std::uint32_t(ID), Loop);
}

void TBassSoundManager::Stop(TDGObjBase* Obj, std::int32_t ID)
{
    for (int i = 0; i < Count(); ++i) {
        TBassSoundItem* item = FSoundList[std::size_t(i)].get();
        // Here ID 0 matches only sounds started with ID 0, unlike in StopEarlier, and only the
        // first match is stopped.
        if (item->ObjectID.get() == Obj && item->EventID == std::uint32_t(ID)) {
            item->Stop();
            FSoundList.erase(FSoundList.begin() + i);
            break;
        }
    }
    // Raised even when nothing matched, and with 0 in place of the ID.
    Raise(OnForceStop, Obj, 0);
}

void TBassSoundManager::Stop(TDGObjBase* Obj)
{
    for (;;) {
        // The search starts afresh each time, since both the erase and the handler can make an
        // iterator invalid.
        const auto it = std::find_if(FSoundList.begin(), FSoundList.end(),
            [Obj](const auto& item) { return item->ObjectID.get() == Obj; });
        if (it == FSoundList.end())
            return;
        (*it)->Stop();
        FSoundList.erase(it);
        Raise(OnForceStop, Obj, 0);
    }
}

void TBassSoundManager::StopAll()
{
    // The handlers may start sounds of their own; only those of the list as it stood are stopped.
    std::vector<std::unique_ptr<TBassSoundItem>> items = std::move(FSoundList);
    FSoundList.clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        (*it)->Stop();
        // An object freed in the meantime reads as null and gets no call.
        if (TDGObjBase* obj = (*it)->ObjectID.get())
            Raise(OnForceStop, obj, 0);
    }
}

void TBassSoundManager::StopAllNonNotify()
{
    // No handler runs here, so the list cannot change during the walk.
    for (auto it = FSoundList.rbegin(); it != FSoundList.rend(); ++it)
        (*it)->Stop();
    FSoundList.clear();
}

void TBassSoundManager::StopAllWithNotify()
{
    // Runs until the list is empty, so sounds that a handler starts are stopped as well, unlike in
    // StopAll. OnNotify is raised even when the object is gone.
    while (!FSoundList.empty()) {
        std::unique_ptr<TBassSoundItem> item = std::move(FSoundList.back());
        FSoundList.pop_back();
        item->Stop();
        Raise(OnNotify, item->ObjectID.get(), std::int32_t(item->EventID));
    }
}

void TBassSoundManager::StopAllWithoutLoop()
{
    // Takes looping sounds as well, since no item is asked whether it loops.
    while (!FSoundList.empty()) {
        std::unique_ptr<TBassSoundItem> item = std::move(FSoundList.back());
        FSoundList.pop_back();
        item->Stop();
        if (TDGObjBase* obj = item->ObjectID.get())
            Raise(OnForceStop, obj, 0);
    }
}

void TBassSoundManager::Check()
{
    for (int i = Count() - 1; i >= 0; --i) {
        if (i >= Count())
            continue;
        TBassSoundItem* item = FSoundList[std::size_t(i)].get();
        // A paused sound has not ended: the scene pauses its sounds while it stands still.
        if (!item->SoundReady || !item->Ended())
            continue;
        // Holding the item here keeps its object and ID readable after it has left the list.
        std::unique_ptr<TBassSoundItem> ended = std::move(FSoundList[std::size_t(i)]);
        FSoundList.erase(FSoundList.begin() + i);
        Raise(OnNotify, ended->ObjectID.get(), std::int32_t(ended->EventID));
    }
}

void TBassSoundManager::Pause()
{
    for (const auto& item : FSoundList)
        item->Pause();
}

void TBassSoundManager::Resume()
{
    for (const auto& item : FSoundList)
        item->Resume();
}

void TBassSoundManager::ObjectInvalid(TDGObjBase* AObj)
{
    for (const auto& item : FSoundList)
        if (item->ObjectID.get() == AObj)
            item->ObjectID = {};
}

void TBassSoundManager::SetVolume(TDGObjBase* Obj, std::int32_t ID, int AVolume)
{
    for (const auto& item : FSoundList) {
        // Only the first match changes; without one the request is dropped.
        if (item->ObjectID.get() == Obj && item->EventID == std::uint32_t(ID)) {
            item->SetVolume(AVolume);
            return;
        }
    }
}
