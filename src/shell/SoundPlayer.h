#pragma once
// One sound at a time for the learning screens: from a file, a memory block, an item of a resource
// pack, a memo field, or a stretch of a larger file read in place. It plays the part between a
// start and an end position (milliseconds) and reports position and stop events.

#include "platform/audio/SoundMixer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TODFObj;
class TOrvResourceFile;
class TTimer;

class TBassSoundPlayer : public QObject {
public:
    explicit TBassSoundPlayer(QObject* owner = nullptr);
    ~TBassSoundPlayer() override;

    bool Ready() const { return FReady; }
    QString Filename() const { return FFilename; }
    void SetFilename(const QString& value) { FFilename = value; }
    // The memory block of a sound opened from memory; the player holds it until Close.
    QByteArray SoundBuffer() const { return FSoundBuffer; }
    std::uint32_t SoundBufferSize() const { return FBufferSize; }
    std::uint32_t Length() const { return FLength; }
    bool MediaPlaying() const { return FMediaPlaying; }
    // Where the sound lies in its file when played in place; 0 otherwise.
    qint64 OrgPos() const { return FOrgPos; }

    // Milliseconds, stored clamped to 0 ... Length; ignored while nothing is open. With StartPos
    // below EndPos only that part plays, otherwise playing runs on to the end.
    qint64 StartPos() const { return FStartPos; }
    void SetStartPos(qint64 ms);
    qint64 EndPos() const { return FEndPos; }
    void SetEndPos(qint64 ms);
    qint64 Position() const;
    void SetPosition(qint64 ms);
    bool Playing() const;

    // Every open and load answers false, and opens nothing, while the sound engine is off.
    bool Open();
    // The player takes the block and keeps it until Close, also when it is refused.
    bool OpenMemory(const QByteArray& buffer);
    bool LoadFromFile(const QString& file);
    bool LoadFromResource(TOrvResourceFile* resFile, int id);
    // The memo of the table's current record, read into memory.
    bool LoadFromODFMemo(TODFObj* odf, const QString& field);
    // The memo of record idx, played in place inside its file.
    bool LoadFromODAMemo(TODFObj* odf, int idx, const QString& field);
    // size bytes at position of the file, played in place; size 0 runs to the end of the file.
    bool LoadInFile(const QString& filename, std::uint32_t position, std::uint32_t size);
    void Close();

    void Play();
    void Stop();

    // A free text with which a caller tags what it played.
    QString TextID;

    std::function<void(TBassSoundPlayer* sender)> OnPlay;
    std::function<void(TBassSoundPlayer* sender)> OnStop;
    std::function<void(TBassSoundPlayer* sender, qint64 position)> OnPosition;

private:
    enum class ELength { Milliseconds, WholeSeconds };
    bool opened(TSoundHandle stream, ELength rounding);
    void stopped();
    void TimerTick();

    bool FReady { false };
    TSoundHandle sndStream { 0 };
    QString FFilename;
    bool FUseMemory { false };
    QByteArray FSoundBuffer;
    std::uint32_t FBufferSize { 0 };
    std::unique_ptr<TTimer> FTimer;
    qint64 FStartPos { 0 };
    qint64 FEndPos { 0 };
    std::uint32_t FLength { 0 };
    qint64 FBytesLength { 0 };
    qint64 FOrgPos { 0 };
    bool FMediaPlaying { false };
};
