/*
 * Plays one engine stream at a time. The loaders fetch a sound in their own way, drop the previous
 * one with Close and hand the new stream to opened, which measures it and clears the part to play.
 * Play starts the channel and a timer; the ticks report the position and notice the end of the
 * part or of the sound. Stop and the ticks both finish through stopped, which tells the owner.
 */
#include "shell/SoundPlayer.h"

#include "foundation/ODFObj.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FileStream.h"
#include "platform/audio/SoundEngine.h"
#include "platform/ui/Timer.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The timer's period: it sets how often OnPosition is called and how far a part can run past its
// end position.
constexpr int kPositionInterval = 100;

bool engineLoaded() { return TSoundEngine::Started(); }

} // namespace

TBassSoundPlayer::TBassSoundPlayer(QObject* owner)
    : QObject(owner)
    , FTimer(std::make_unique<TTimer>())
{
    FTimer->SetInterval(kPositionInterval);
    FTimer->SetEnabled(false);
    FTimer->OnTimer = [this] { TimerTick(); };
}

TBassSoundPlayer::~TBassSoundPlayer() { Close(); }

// Sends no OnStop, even in the middle of a sound. FOrgPos is left alone, so an opener has to set
// it itself.
void TBassSoundPlayer::Close()
{
    FTimer->SetEnabled(false);
    if (sndStream != 0) {
        // The stream goes before FSoundBuffer is emptied below, so it cannot outlive the bytes it
        // was created from.
        TSoundEngine::ChannelStop(sndStream);
        TSoundEngine::StreamFree(sndStream);
        sndStream = 0;
    }
    FReady = false;
    FLength = 0;
    FBytesLength = 0;
    FMediaPlaying = false;
    FSoundBuffer = QByteArray();
    FBufferSize = 0;
    FUseMemory = false;
}

// The common end of the loaders; a zero handle means the engine gave no stream, and the player
// stays not ready. The rounding decides FLength: 2.75 seconds become 2750 with Milliseconds but
// 2000 with WholeSeconds, and start and end positions are later clamped to that value.
bool TBassSoundPlayer::opened(TSoundHandle stream, ELength rounding)
{
    if (stream == 0)
        return false;
    sndStream = stream;
    FReady = true;
    FBytesLength = TSoundEngine::ChannelGetLength(stream);
    const double seconds = TSoundEngine::ChannelBytes2Seconds(stream, FBytesLength);
    FLength = rounding == ELength::Milliseconds ? std::uint32_t(std::trunc(seconds * 1000))
                                                : std::uint32_t(std::trunc(seconds)) * 1000;
    FStartPos = 0;
    FEndPos = 0;
    TSoundEngine::ChannelSetPosition(stream, 0);
    return true;
}

bool TBassSoundPlayer::Open()
{
    Close();
    FOrgPos = 0;
    if (!engineLoaded() || FFilename.isEmpty() || !QFileInfo::exists(FFilename))
        return false;
    return opened(TSoundEngine::StreamCreateFile(FFilename), ELength::Milliseconds);
}

bool TBassSoundPlayer::OpenMemory(const QByteArray& buffer)
{
    Close();
    FOrgPos = 0;
    // Only a null block is refused here; an empty one is still offered to the engine.
    if (!engineLoaded() || buffer.isNull())
        return false;
    FSoundBuffer = buffer;
    FBufferSize = std::uint32_t(buffer.size());
    FUseMemory = true;
    return opened(TSoundEngine::StreamCreateMemory(buffer), ELength::Milliseconds);
}

bool TBassSoundPlayer::LoadFromFile(const QString& file)
{
    if (!engineLoaded())
        return false;
    Close();
    if (!QFileInfo(file).isFile())
        return false;
    TFileStream f(file, EFileOpen::Read, EFileShare::DenyNone);
    if (!f.isOpen())
        return false;
    const QByteArray data = f.readAll();
    // A short read is refused rather than played as a cut-off sound.
    if (data.size() != f.size())
        return false;
    return OpenMemory(data);
}

bool TBassSoundPlayer::LoadFromResource(TOrvResourceFile* resFile, int id)
{
    if (!engineLoaded())
        return false;
    Close();
    if (!resFile)
        return false;
    QString name;
    const QByteArray data = resFile->GetResourceData(id, name);
    return !data.isNull() && OpenMemory(data);
}

bool TBassSoundPlayer::LoadFromODFMemo(TODFObj* odf, const QString& field)
{
    // These checks come before Close, so a call refused here leaves the sound already open as it
    // was.
    if (!engineLoaded() || !odf || !odf->Active())
        return false;
    Close();
    std::uint32_t size = 0;
    const QByteArray data = odf->ODF()->ReadFromMemo(field, size);
    return size > 0 && !data.isEmpty() && OpenMemory(data);
}

bool TBassSoundPlayer::LoadFromODAMemo(TODFObj* odf, int idx, const QString& field)
{
    if (!engineLoaded())
        return false;
    Close();
    if (!odf || !odf->Active())
        return false;
    TODFFile* table = odf->ODF();
    // Records count from 1, so 0 is refused as well as anything past the last record.
    if (idx < 1 || std::uint32_t(idx) > table->Reccount())
        return false;
    // This moves the table's current record, and nothing here moves it back.
    table->Go(std::uint32_t(idx));
    if (!table->GetStructOfName(field) || !table->GetFm(field).HasData())
        return false;
    QString file;
    qint64 position = 0;
    std::uint32_t length = 0;
    if (table->MemoInPlace(field, file, position, length)) {
        FOrgPos = position;
        return opened(TSoundEngine::StreamCreateRange(file, position, length), ELength::WholeSeconds);
    }
    // A memo chained over several blocks has no one stretch to play; it is read whole instead.
    std::uint32_t size = 0;
    const QByteArray data = table->ReadFromMemo(field, size);
    if (size == 0)
        return false;
    FOrgPos = 0;
    FSoundBuffer = data;
    FBufferSize = size;
    return opened(TSoundEngine::StreamCreateMemory(data), ELength::WholeSeconds);
}

bool TBassSoundPlayer::LoadInFile(const QString& filename, std::uint32_t position, std::uint32_t size)
{
    if (!engineLoaded())
        return false;
    Close();
    FOrgPos = position;
    return opened(TSoundEngine::StreamCreateRange(filename, position, size), ELength::WholeSeconds);
}

void TBassSoundPlayer::SetStartPos(qint64 ms)
{
    // The two ends are clamped separately and not compared: with a length of 2000, an end of 2600
    // is stored as 2000. A start at or above the end simply means that no part is set.
    if (FReady)
        FStartPos = std::clamp<qint64>(ms, 0, FLength);
}

void TBassSoundPlayer::SetEndPos(qint64 ms)
{
    if (FReady)
        FEndPos = std::clamp<qint64>(ms, 0, FLength);
}

qint64 TBassSoundPlayer::Position() const
{
    if (!FReady)
        return 0;
    const double seconds = TSoundEngine::ChannelBytes2Seconds(sndStream, TSoundEngine::ChannelGetPosition(sndStream));
    return qint64(float(seconds) * 1000.0f);
}

void TBassSoundPlayer::SetPosition(qint64 ms)
{
    if (FReady)
        TSoundEngine::ChannelSetPosition(sndStream, TSoundEngine::ChannelSeconds2Bytes(sndStream, double(ms) / 1000.0));
}

bool TBassSoundPlayer::Playing() const
{
    return FReady && TSoundEngine::ChannelIsActive(sndStream) != ESoundActive::Stopped;
}

void TBassSoundPlayer::Play()
{
    if (!FReady)
        return;
    // Without a part the position is not touched here, so an earlier SetPosition still counts.
    if (FStartPos < FEndPos)
        SetPosition(FStartPos);
    TSoundEngine::ChannelPlay(sndStream, false);
    TSoundEngine::ChannelSetLoop(sndStream, false);
    FTimer->SetEnabled(true);
    FMediaPlaying = true;
    if (OnPlay)
        OnPlay(this);
}

void TBassSoundPlayer::Stop()
{
    // Any state but Stopped counts as playing. A channel that has already stopped sends no OnStop
    // from here.
    if (!FReady || !Playing())
        return;
    TSoundEngine::ChannelStop(sndStream);
    stopped();
}

// The timer and the flag are cleared before the callback, so a handler may call Play again without
// its new state being overwritten.
void TBassSoundPlayer::stopped()
{
    FTimer->SetEnabled(false);
    FMediaPlaying = false;
    if (OnStop)
        OnStop(this);
}

void TBassSoundPlayer::TimerTick()
{
    if (!FReady)
        return;
    // Reaching the last byte counts as the end of the sound; that tick calls stopped and reports
    // no position.
    if (TSoundEngine::ChannelGetPosition(sndStream) < FBytesLength - 1) {
        const qint64 p = Position();
        // With a part from 500 to 1200, a tick at 1150 reports the position and one at 1250 stops
        // the channel, so the end is met only as closely as the ticks fall.
        if (FStartPos < FEndPos && p >= FEndPos) {
            TSoundEngine::ChannelStop(sndStream);
            stopped();
        } else if (OnPosition) {
            OnPosition(this, p);
        }
        return;
    }
    stopped();
}
