#pragma once
// The scene's sound table: one TSoundEntry per sound, kept in memory or read from the scene file
// each time it plays; and the queue of plays requested during a frame step (TSoundItem).
//
// Sound entry record (little-endian; T = N + 1 when N > 0, else 0):
//   offset  size  field
//   0       2     uint16 N: characters of the text (style character included); 0 for none
//   2       T     N bytes of 8-bit text (style character 1 ... 4, then the name), then 0
//   2 + T   4     uint32 position (not used on reading)
//   6 + T   4     uint32 size of the data
//   10 + T  1     uint8 load when used
//   11 + T  size  the sound file's bytes

#include "foundation/Result.h"
#include "scene/model/SceneTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TByteWriter;
class TDGScene;
class TSceneFileReader;

class TSoundEntry {
public:
    explicit TSoundEntry(TDGScene* Parent) : FParent(Parent) { }

    // Reads one record; the bytes are read now unless they load when used. A resident entry (one
    // imported from a file that closes after the import) reads and keeps its bytes.
    [[nodiscard]] Result<bool> LoadFromStream(TSceneFileReader& f, bool Resident = false);
    void SaveToStream(TByteWriter& f);
    // Reads the bytes from the scene's open file when they are not in memory.
    void Reload();
    void Remove() { Buffer = QByteArray(); }
    // Plays through the scene's sound manager; bytes loaded for the play are freed after it.
    void Play(TDGObjBase* AObj, std::int32_t ID, bool Loop);
    void Stop();

    std::uint8_t SoundStyle { 1 };
    QString SoundName { QStringLiteral("Sound_") };
    std::uint32_t Position { 0 };
    std::uint32_t Size { 0 };
    bool LoadWhenUsed { true };
    QByteArray Buffer;
    std::uint32_t Volume { 0 };
    // Set by the scene's volume request while the play is queued; the play takes it once.
    bool VolumeSet { false };

private:
    TDGScene* FParent;
};

// One queued play.
struct TSoundItem {
    TObjRef Obj;
    std::uint32_t ID { 0 };
    TSoundEntry* Entry { nullptr };
};
