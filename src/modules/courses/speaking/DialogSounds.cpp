/*
 * Plays a conversation sound by the time ranges of its lines and walks a learner through the same
 * lines to record one role. Each line is an item that owns its recording file, while the
 * conversation sound sits in one player and a second player serves the recordings. Both players
 * report a line's end to one handler, which goes on with the next line, ends the play or queues
 * the next practice step. Practice alternates between playing and recording, then normalises the
 * recordings one line per queued step. A run counter and a suppress flag keep stops made by the
 * class itself from being taken for a line's natural end.
 */
#include "modules/courses/speaking/DialogSounds.h"

#include "foundation/GeneralTypes.h"
#include "foundation/PathAlias.h"
#include "platform/FileStream.h"
#include "shell/SoundPlayer.h"
#include "shell/SoundRecorder.h"
#include "shell/WaveStream.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <utility>

namespace {

// The level test and the practice use the same format. At 22050 samples of 2 bytes in one channel
// a recording grows by 44100 bytes a second.
constexpr int kRecordRate = 22050;
constexpr int kRecordBits = 16;
constexpr int kRecordChannels = 1;
// One less than the 26 bytes of dsiTitle, so a name of full length still leaves the last byte as
// the terminating zero.
constexpr int kTitleChars = 25;
const QString kRecordingPrefix = QStringLiteral("COMDLGSND");

} // namespace

// --- TDialogSoundItem ---

TDialogSoundItem::TDialogSoundItem() = default;

TDialogSoundItem::~TDialogSoundItem()
{
    ClearRecording();
    FPathAlias = nullptr;
}

QString TDialogSoundItem::Title() const { return AnsiArrayToString(std::span<const std::uint8_t>(FInfo.dsiTitle)); }

void TDialogSoundItem::SetTitle(const QString& Value)
{
    // Cleared first, so a shorter name leaves no tail of a longer one in the bytes that are saved.
    FInfo.dsiTitle.fill(0);
    StringToAnsiArray(Value, FInfo.dsiTitle, kTitleChars);
}

bool TDialogSoundItem::Play(TBassSoundPlayer* APlayer)
{
    if (!IsValidSound() || !APlayer || !APlayer->Ready())
        return false;
    // The range is set anew for each play, because all lines share one player holding the whole
    // conversation.
    APlayer->SetStartPos(FInfo.dsiSoundStart);
    APlayer->SetEndPos(FInfo.dsiSoundEnd);
    APlayer->Play();
    return true;
}

QString TDialogSoundItem::RecordingName() const
{
    // Built from the times alone: a line from 1500 to 4200 ms gives "COMDLGSND1500-4200.wav". The
    // prefix is also what DeleteOldRecordings searches for, so the two must stay in step.
    return kRecordingPrefix + QString::number(FInfo.dsiSoundStart) + u'-' + QString::number(FInfo.dsiSoundEnd)
        + QStringLiteral(".wav");
}

bool TDialogSoundItem::StartRecord()
{
    // Must come before FFilename is set again, as the old name is the only way to find the old
    // file.
    ClearRecording();
    // Recordings live only in the user's own folder: the program's folder may be read-only, and
    // what lies there is not ours to delete.
    if (!FPathAlias)
        return false;
    const QString folder = FPathAlias->GetFullPath(QString());
    if (!QDir().mkpath(folder))
        return false;
    FFilename = FPathAlias->GetFullPath(RecordingName());
    FRecordingStream = std::make_unique<TFileStream>(FFilename, EFileOpen::Create, EFileShare::Exclusive);
    if (!FRecordingStream->isOpen()) {
        // The stream goes first, then whatever the failed attempt may have left on disk, so
        // CanPlayRecording does not take it for a recording.
        FRecordingStream.reset();
        QFile::remove(FFilename);
        return false;
    }
    return true;
}

// Closes the file but keeps FFilename, so the recording can be played and normalised from here on.
void TDialogSoundItem::FinishRecording() { FRecordingStream.reset(); }

void TDialogSoundItem::ClearRecording()
{
    // Closed before the removal, since Windows does not delete a file that is held open
    // exclusively. FFilename stays set, which is why CanPlayRecording also asks whether the file
    // exists.
    FRecordingStream.reset();
    if (!FFilename.isEmpty() && QFileInfo::exists(FFilename))
        QFile::remove(FFilename);
}

bool TDialogSoundItem::CanPlayRecording() const { return !FFilename.isEmpty() && QFileInfo::exists(FFilename); }

void TDialogSoundItem::Normalize()
{
    if (!CanPlayRecording())
        return;
    // Exclusive access needs the recording stream closed first; RecordingDone sees to that through
    // FinishRecording.
    TFileStream f(FFilename, EFileOpen::ReadWrite, EFileShare::Exclusive);
    if (!f.isOpen())
        return;
    TWaveStream wave(&f);
    // A recording that cannot be made louder plays as it was recorded.
    if (wave.Open(EWaveOpen::Read))
        (void)wave.Normalize();
}

// --- TDialogSounds ---

TDialogSounds::TDialogSounds(QObject* AOwner)
    : QObject(AOwner)
    , FPlayer(std::make_unique<TBassSoundPlayer>())
    , FStreamPlayer(std::make_unique<TBassSoundPlayer>())
    , FRecorder(std::make_unique<TBassRecorder>())
{
    FPlayer->OnStop = [this](TBassSoundPlayer*) { PlayerStopped(); };
    FStreamPlayer->OnStop = [this](TBassSoundPlayer*) { PlayerStopped(); };
}

TDialogSounds::~TDialogSounds()
{
    // Queued steps are made stale and player stops are muted before anything is torn down.
    // StopRecorder still uses FCurrentRecord, so it has to run before the list is emptied.
    ++FRun;
    FSuppressStop = true;
    StopRecorder();
    FRecorder->StopTesting();
    FList.clear();
}

void TDialogSounds::Clear()
{
    // Both are plain pointers into FList and would dangle once it is cleared. Clearing also
    // deletes the recording files, through the destructor of each item.
    FCurrentItem = nullptr;
    FCurrentRecord = nullptr;
    FList.clear();
}

void TDialogSounds::Add(std::unique_ptr<TDialogSoundItem> AItem)
{
    // The folder is handed over at this moment only: SetPathAlias has to come before the lines are
    // added, as a later change does not reach them.
    AItem->FPathAlias = FPathAlias;
    FList.push_back(std::move(AItem));
}

void TDialogSounds::Unload()
{
    Stop();
    Clear();
    FRoles.Clear();
    FPlayer->Close();
}

Result<void> TDialogSounds::LoadFromMemory(std::span<const std::byte> AData)
{
    // Done before the block is read, so a refused block leaves the object empty rather than with
    // the former conversation.
    Unload();
    const TDialogSoundBlock block = KY_TRY(ReadDialogSoundBlock(AData));
    for (const TDialogSoundInfo& info : block.Items) {
        auto item = std::make_unique<TDialogSoundItem>();
        item->FInfo = info;
        Add(std::move(item));
    }
    BuildRoles();
    // A sound the player refuses leaves the lines without sound.
    if (!block.Sound.isEmpty() && !FPlayer->OpenMemory(block.Sound))
        FPlayer->Close();
    return {};
}

QByteArray TDialogSounds::SaveToMemory() const
{
    std::vector<TDialogSoundInfo> infos;
    infos.reserve(FList.size());
    for (const auto& item : FList)
        infos.push_back(item->FInfo);
    return WriteDialogSoundBlock(SoundBuffer(), infos);
}

int TDialogSounds::DataSize() const
{
    // The length of what SaveToMemory writes: 1000 bytes of sound and 3 lines give 26 + 1000 + 3 x
    // 44 = 1158.
    return int(DialogSoundHeaderSize) + SoundSize() + TDialogSoundItem::GetDataSize() * Count();
}

bool TDialogSounds::LoadSoundFromFile(const QString& AFile) { return FPlayer->LoadFromFile(AFile); }

const TDialogSoundItem* TDialogSounds::Items(int Index) const
{
    // Null outside the list is relied on: PracticeItem returns on it and NormalizeStep takes it as
    // the end of its run.
    return Index >= 0 && Index < Count() ? FList[std::size_t(Index)].get() : nullptr;
}

TDialogSoundItem* TDialogSounds::Items(int Index)
{
    return const_cast<TDialogSoundItem*>(std::as_const(*this).Items(Index));
}

QByteArray TDialogSounds::SoundBuffer() const { return FPlayer->Ready() ? FPlayer->SoundBuffer() : QByteArray(); }

int TDialogSounds::SoundSize() const { return FPlayer->Ready() ? int(FPlayer->SoundBufferSize()) : 0; }

bool TDialogSounds::RecordingAvailable() const { return TBassRecorder::RecordingAvailable(); }

double TDialogSounds::PeakLevel() const { return FRecorder->PeakLevel(); }

void TDialogSounds::BuildRoles()
{
    // Roles are listed in the order they first speak, named by that first line without its colon.
    // Lines with IDs 2, 1, 0, 2 give the roles 2 and 1.
    FRoles.Clear();
    for (const auto& item : FList) {
        const int id = item->FInfo.dsiID;
        if (id == 0)
            continue;
        bool listed = false;
        for (int i = 0; i < FRoles.Count() && !listed; ++i)
            listed = FRoles.Data(i) == id;
        if (!listed)
            FRoles.AddData(item->Title().remove(u':'), id);
    }
}

// --- Playback ---

void TDialogSounds::SetPlaying(bool Value)
{
    // OnPlay is raised only on the change from idle to playing, so a whole conversation raises it
    // once and not for each line.
    if (FPlaying == Value)
        return;
    FPlaying = Value;
    if (Value && OnPlay)
        OnPlay(this);
}

void TDialogSounds::NotifyItem(TDialogSoundItem* AItem)
{
    if (!AItem)
        return;
    // A replay reports the role and the text range; ordinary play reports the whole record. The
    // second case needs FPlaying and FCurrentItem set already, so callers notify after starting
    // the sound.
    if (FRecordingPlaying) {
        if (OnCharacterEvent)
            OnCharacterEvent(this, AItem->FInfo.dsiID);
        if (OnUpdateText)
            OnUpdateText(this, AItem->FInfo.dsiTextStart, AItem->FInfo.dsiTextLen);
    } else if (FPlaying && FCurrentItem && OnNotify) {
        OnNotify(this, FCurrentItem->FInfo);
    }
}

bool TDialogSounds::PlayItemSound(TDialogSoundItem* AItem)
{
    // In a replay only lines that have a recording come from the stream player; the other roles
    // still sound from the conversation.
    if (FRecordingPlaying && AItem->CanPlayRecording()) {
        if (!FStreamPlayer->LoadFromFile(AItem->Filename()))
            return false;
        FStreamPlayer->Play();
        return true;
    }
    return AItem->Play(FPlayer.get());
}

bool TDialogSounds::PlayItem(TDialogSoundItem* AItem)
{
    if (FList.empty() || !AItem)
        return false;
    FCurrentItem = AItem;
    SetPlaying(AItem->Play(FPlayer.get()));
    NotifyItem(AItem);
    // Tells PlayerStopped to end after this line instead of going on. FCurrentIndex is left alone,
    // since only PlayFrom walks the list.
    FPlayOneItem = true;
    return FPlaying;
}

bool TDialogSounds::PlayItemOfIndex(int AIndex)
{
    TDialogSoundItem* item = Items(AIndex);
    return item && PlayItem(item);
}

bool TDialogSounds::PlayItemOfText(int APosition)
{
    // Comes before the search, so a position outside every line still stops the current play.
    Stop();
    for (const auto& item : FList) {
        const TDialogSoundInfo& i = item->FInfo;
        // Ranges include the start and exclude the end: start 10 with length 20 covers 10 to 29.
        if ((APosition >= i.dsiTitleStart && APosition < i.dsiTitleStart + i.dsiTitleLen)
            || (APosition >= i.dsiTextStart && APosition < i.dsiTextStart + i.dsiTextLen))
            return PlayItem(item.get());
    }
    return false;
}

bool TDialogSounds::PlayFrom(int AIndex)
{
    // A line whose sound ends where it starts (or before) has nothing to play: it ends at once,
    // and the conversation goes on with the next.
    for (int i = AIndex; i < Count(); ++i) {
        TDialogSoundItem* item = Items(i);
        // Index and item are set before the sound starts, because PlayerStopped continues from
        // FCurrentIndex + 1.
        FCurrentIndex = i;
        FCurrentItem = item;
        if (PlayItemSound(item)) {
            // A replay starts without OnPlay.
            if (FRecordingPlaying)
                FPlaying = true;
            else
                SetPlaying(true);
            NotifyItem(item);
            return true;
        }
        // A line with a valid range fails here only when the player holds no sound, and then the
        // lines after it would fail too. A replay goes on, as a single recording may fail to load.
        if (item->IsValidSound() && !FRecordingPlaying)
            break;
    }
    return false;
}

bool TDialogSounds::Play()
{
    if (FList.empty())
        return false;
    // Both flags are set before PlayFrom: the first chooses the source of each line, the second
    // decides what follows its end.
    FRecordingPlaying = false;
    FPlayOneItem = false;
    if (!PlayFrom(0)) {
        EndOfPlay();
        return false;
    }
    return true;
}

bool TDialogSounds::PlayRecording()
{
    if (FList.empty())
        return false;
    FRecordingPlaying = true;
    FPlayOneItem = false;
    if (!PlayFrom(0)) {
        EndOfPlay();
        return false;
    }
    return FPlaying;
}

void TDialogSounds::EndOfPlay()
{
    // A replay counts even if no line could start, so PlayRecording still gives its owner an
    // OnStop; a Play that fails from idle gives none.
    const bool wasPlaying = FPlaying || FRecordingPlaying;
    FCurrentIndex = -1;
    FCurrentItem = nullptr;
    FPlaying = false;
    if (wasPlaying && OnStop)
        OnStop(this);
    FRecordingPlaying = false;
}

void TDialogSounds::Stop()
{
    // Drops the steps still queued, while the flag below keeps the players' own stop events from
    // starting the next line. OnStop is raised even when nothing was playing.
    ++FRun;
    FSuppressStop = true;
    FPlayer->Stop();
    FStreamPlayer->Stop();
    FCurrentIndex = -1;
    FCurrentItem = nullptr;
    FPlaying = false;
    FPausing = false;
    if (OnStop)
        OnStop(this);
    FRecordingPlaying = false;
    FSuppressStop = false;
}

void TDialogSounds::Pause()
{
    if (!FPlayer->Playing())
        return;
    // The current item and index are kept and no OnStop is raised, so Resume can pick up the same
    // line and the conversation then goes on from it.
    FPausing = true;
    FSuppressStop = true;
    FPlayer->Stop();
    FSuppressStop = false;
    FPlaying = false;
}

void TDialogSounds::Resume()
{
    if (!FPausing || !FCurrentItem)
        return;
    // Sets the line's range again, so the line is spoken from its start and not from where it was
    // paused.
    PlayItemSound(FCurrentItem);
    FPausing = false;
    FPlaying = true;
}

void TDialogSounds::PlayerStopped()
{
    if (FSuppressStop)
        return;
    // Asked before FPlayOneItem, because practice plays its lines through PlayItem, which sets
    // that flag too. FPlaying is cleared so that the next line counts as a new start and raises
    // OnPlay.
    if (FPracticing) {
        FPlaying = false;
        Queue([this] { NextPracticeItem(); });
        return;
    }
    if (FPlayOneItem) {
        FPlaying = false;
        if (OnStop)
            OnStop(this);
        return;
    }
    if (FCurrentIndex < 0)
        return;
    if (PlayFrom(FCurrentIndex + 1))
        return;
    // After the last line; during a replay OnStop still sees RecordingPlaying.
    FPlaying = true;
    EndOfPlay();
}

// --- Practice ---

void TDialogSounds::PreparePracticingWith(int AID)
{
    FSelectedID = AID;
    if (OnCharacterEvent)
        OnCharacterEvent(this, -1);
}

void TDialogSounds::TestRecorder()
{
    FRecorder->OnPeakChanged = [this](TBassRecorder*) {
        if (OnPeakChanged)
            OnPeakChanged(this);
    };
    FRecorder->TestRecorder(kRecordRate, kRecordBits, kRecordChannels);
}

void TDialogSounds::StopTesting() { FRecorder->StopTesting(); }

void TDialogSounds::DeleteOldRecordings()
{
    if (!FPathAlias)
        return;
    QDir folder(FPathAlias->GetFullPath(QString()));
    // The pattern limits the removal to files named by RecordingName, so other files in the folder
    // stay.
    const QStringList names = folder.entryList({ kRecordingPrefix + QStringLiteral("*.wav") }, QDir::Files);
    for (const QString& name : names)
        folder.remove(name);
}

void TDialogSounds::StartPracticing()
{
    // Roles count from 1: 0 marks a line without a role and -1 means none was chosen, so neither
    // can be practised.
    if (FSelectedID <= 0 || FList.empty())
        return;
    if (FRecorder->Testing())
        FRecorder->StopTesting();
    DeleteOldRecordings();
    FRecorder->OnPeakChanged = [this](TBassRecorder*) {
        if (OnPeakChanged)
            OnPeakChanged(this);
    };
    FRecorder->OnSilentWarning = [this](TBassRecorder*, bool show) {
        if (OnSilentWarning)
            OnSilentWarning(this, show);
    };
    FRecorder->OnLongSilent = [this](TBassRecorder*) { StopPractice(); };
    FRecorder->OnStop = [this](TBassRecorder*) { RecordingDone(); };
    FFinished = false;
    if (OnSilentWarning)
        OnSilentWarning(this, false);
    // Set before the first line starts, since RecordingDone and NextPracticeItem do nothing
    // without it.
    FPracticing = true;
    if (OnShowRecording)
        OnShowRecording(this, false);
    PracticeItem(0);
}

void TDialogSounds::PracticeItem(int Index)
{
    FCurrentRecordIndex = Index;
    FCurrentRecord = Items(Index);
    if (!FCurrentRecord)
        return;
    if (OnShowText)
        OnShowText(this, FCurrentRecord);
    if (OnCharacterEvent)
        OnCharacterEvent(this, FCurrentRecord->FInfo.dsiID);
    if (FCurrentRecord->FInfo.dsiID == FSelectedID) {
        RecordItem(FCurrentRecord);
    } else if (!PlayItem(FCurrentRecord)) {
        // A line with nothing to play ends at once.
        Queue([this] { NextPracticeItem(); });
    }
}

void TDialogSounds::RecordItem(TDialogSoundItem* AItem)
{
    if (!RecordingAvailable())
        return;
    // A recording that cannot start ends the practice rather than leaving it waiting at a line
    // that never ends.
    if (!AItem->StartRecord()) {
        StopPractice();
        return;
    }
    if (!FRecorder->StartRecording(AItem->RecordingStream(), kRecordRate, kRecordBits, kRecordChannels)) {
        AItem->ClearRecording();
        StopRecorder();
        StopPractice();
        return;
    }
    if (OnShowRecording)
        OnShowRecording(this, true);
}

void TDialogSounds::RecordingDone()
{
    if (!FPracticing)
        return;
    // Closes the file now, as normalising opens it exclusively later.
    if (FCurrentRecord)
        FCurrentRecord->FinishRecording();
    if (OnShowRecording)
        OnShowRecording(this, false);
    // Queued: the recorder is still inside its own stop when it tells us.
    Queue([this] { NextPracticeItem(); });
}

void TDialogSounds::NextPracticeItem()
{
    // The run number alone is not enough: a step queued while StopPractice is stopping the
    // recorder already carries the new number, and this check drops it.
    if (!FPracticing)
        return;
    const int next = FCurrentRecordIndex + 1;
    if (next >= 0 && next < Count())
        PracticeItem(next);
    else
        PracticeFinished();
}

void TDialogSounds::PracticeFinished()
{
    FPracticing = false;
    FFinished = true;
    if (OnShowText)
        OnShowText(this, nullptr);
    if (OnCharacterEvent)
        OnCharacterEvent(this, -1);
    Queue([this] { Normalize(); });
}

void TDialogSounds::Normalize()
{
    if (OnNormalize)
        OnNormalize(this, 0, Count() - 1, false);
    Queue([this] { NormalizeStep(0); });
}

void TDialogSounds::NormalizeStep(int AIndex)
{
    if (TDialogSoundItem* item = Items(AIndex)) {
        item->Normalize();
        if (OnNormalize)
            OnNormalize(this, AIndex, Count() - 1, false);
        // One line per step lets the event loop run between files. With 3 lines the steps 0, 1 and
        // 2 report progress, and step 3 finds no item, reports 2 of 2 as finished and raises
        // OnFinished.
        Queue([this, AIndex] { NormalizeStep(AIndex + 1); });
        return;
    }
    if (OnNormalize)
        OnNormalize(this, Count() - 1, Count() - 1, true);
    if (OnFinished)
        OnFinished(this);
}

void TDialogSounds::StopRecorder()
{
    // The recorder stops before the stream is closed, because it writes into that stream.
    if (FRecorder->Recording())
        FRecorder->StopRecording(false);
    if (FCurrentRecord)
        FCurrentRecord->FinishRecording();
}

void TDialogSounds::ClearRecordings()
{
    for (const auto& item : FList)
        item->ClearRecording();
}

void TDialogSounds::StopPractice()
{
    if (FPlaying)
        Stop();
    // Needed besides Stop, which is skipped when no line is playing, for example while the learner
    // is being recorded.
    ++FRun;
    if (RecordingAvailable())
        StopRecorder();
    // Only after the player and recorder have let go of the files. Stopping a practice therefore
    // discards everything recorded in it.
    ClearRecordings();
    FCurrentRecordIndex = -1;
    FCurrentRecord = nullptr;
    if (OnShowText)
        OnShowText(this, nullptr);
    if (OnShowRecording)
        OnShowRecording(this, false);
    if (OnCharacterEvent)
        OnCharacterEvent(this, -1);
    FPracticing = false;
}

void TDialogSounds::RePractice()
{
    // First, because a replay may still be playing one of the files about to be deleted.
    Stop();
    ClearRecordings();
}

void TDialogSounds::Queue(std::function<void()> AStep)
{
    // The run number is copied when the step is queued: one queued in run 4 does nothing once Stop
    // has made it 5. Passing this as the context also drops the step if the object is destroyed
    // first.
    QTimer::singleShot(0, this, [this, run = FRun, step = std::move(AStep)] {
        if (run == FRun)
            step();
    });
}
