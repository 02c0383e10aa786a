#pragma once
// The sound of one spoken conversation with its table of lines: plays it whole or line by line,
// tells its owner which line is spoken, and runs the role practice, in which the learner's lines
// are recorded in place of the role's own and the conversation can then be heard with the
// learner's voice. It has no user interface; everything is reported through its events.
//
// Playing:
//   idle --Play / PlayItem / PlayItemOfText / PlayRecording--> playing
//   playing --PlayerStopped, a line follows: its sound--> playing
//   playing --PlayerStopped after the last line or a one-line play / Stop--> idle (OnStop)
// Practice:
//   PreparePracticingWith, TestRecorder --StartPracticing--> PracticeItem(0)
//   PracticeItem --another role: PlayItem; the learner's: RecordItem--> waiting for the line's end
//   PlayerStopped or RecordingDone --NextPracticeItem--> PracticeItem(next) or PracticeFinished
//   PracticeFinished --queued steps: NormalizeStep per line--> OnFinished
//   anywhere --StopPractice (also the recorder's long silence, a recording that cannot start)--> idle
// The steps after a line's end run queued on the GUI thread; Stop and StopPractice drop any that
// are still waiting.

#include "foundation/DataStringList.h"
#include "foundation/Result.h"
#include "modules/courses/speaking/DialogSoundBlock.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class TBassRecorder;
class TBassSoundPlayer;
class TFileStream;
class TPathAlias;

// One spoken line and the learner's recording of it.
class TDialogSoundItem {
public:
    TDialogSoundItem();
    // Deletes the recording.
    ~TDialogSoundItem();

    TDialogSoundInfo FInfo;
    // The folder of the recording; not owned.
    TPathAlias* FPathAlias { nullptr };

    // The speaker's name; written in the 8-bit code page, cut to 25 characters.
    QString Title() const;
    void SetTitle(const QString& Value);

    bool IsValidSound() const { return FInfo.dsiSoundStart < FInfo.dsiSoundEnd; }
    // Plays the line's part of the conversation sound; false when the line has no sound, the
    // player is missing or holds no sound.
    bool Play(TBassSoundPlayer* APlayer);

    // "COMDLGSND" start "-" end ".wav".
    QString RecordingName() const;
    QString Filename() const { return FFilename; }
    // Creates the recording file in the folder, replacing an older one; false without a folder
    // or when the file cannot be made.
    bool StartRecord();
    TFileStream* RecordingStream() const { return FRecordingStream.get(); }
    void FinishRecording();
    // Closes and deletes the recording.
    void ClearRecording();
    bool CanPlayRecording() const;
    // Rescales the recorded samples to full level; a file that does not open is left alone.
    void Normalize();

    void Read(const std::uint8_t* p) { FInfo.Read(p); }
    void Write(std::uint8_t* p) const { FInfo.Write(p); }
    static constexpr int GetDataSize() { return int(TDialogSoundInfo::Size); }

private:
    QString FFilename;
    std::unique_ptr<TFileStream> FRecordingStream;
};

class TDialogSounds : public QObject {
public:
    explicit TDialogSounds(QObject* AOwner = nullptr);
    ~TDialogSounds() override;

    // The folder of the learner's recordings, given to every line added; not owned. Without one
    // nothing is recorded.
    TPathAlias* PathAlias() const { return FPathAlias; }
    void SetPathAlias(TPathAlias* Value) { FPathAlias = Value; }

    void Clear();
    void Add(std::unique_ptr<TDialogSoundItem> AItem);
    // An error, with no lines and no sound, for a block whose sizes overrun it.
    [[nodiscard]] Result<void> LoadFromMemory(std::span<const std::byte> AData);
    // Stops and leaves no lines, no roles and no sound.
    void Unload();
    QByteArray SaveToMemory() const;
    int DataSize() const;
    bool LoadSoundFromFile(const QString& AFile);

    const TDialogSoundItem* Items(int Index) const;
    TDialogSoundItem* Items(int Index);
    int Count() const { return int(FList.size()); }
    QString Roles(int Index) const { return FRoles.Items(Index); }
    // -1 outside the list.
    int RoleData(int Index) const { return Index >= 0 && Index < FRoles.Count() ? FRoles.Data(Index) : -1; }
    int RoleCount() const { return FRoles.Count(); }
    QByteArray SoundBuffer() const;
    int SoundSize() const;
    bool Playing() const { return FPlaying; }
    bool Pausing() const { return FPausing; }
    bool RecordingPlaying() const { return FRecordingPlaying; }
    bool RecordingAvailable() const;
    double PeakLevel() const;
    int SelectedCharacter() const { return FSelectedID; }
    bool Practicing() const { return FPracticing; }
    bool Finished() const { return FFinished; }
    int CurrentIndex() const { return FCurrentIndex; }
    const TDialogSoundItem* CurrentItem() const { return FCurrentItem; }
    int CurrentRecordIndex() const { return FCurrentRecordIndex; }
    const TDialogSoundItem* CurrentRecord() const { return FCurrentRecord; }

    // Playback; each play answers whether something plays.
    bool Play();
    bool PlayItem(TDialogSoundItem* AItem);
    bool PlayItemOfIndex(int AIndex);
    bool PlayItemOfText(int APosition);
    bool PlayRecording();
    void Stop();
    void Pause();
    void Resume();

    // Practice.
    void PreparePracticingWith(int AID);
    void TestRecorder();
    void StopTesting();
    void StartPracticing();
    void StopPractice();
    void RePractice();
    // Normalises every recording in queued steps, then OnFinished.
    void Normalize();
    // Deletes the leftovers of earlier runs, only in the recordings folder.
    void DeleteOldRecordings();

    // The parts, for the page's meter and for tests.
    TBassSoundPlayer* Player() const { return FPlayer.get(); }
    TBassSoundPlayer* StreamPlayer() const { return FStreamPlayer.get(); }
    TBassRecorder* Recorder() const { return FRecorder.get(); }

    std::function<void(QObject* Sender, const TDialogSoundInfo& Info)> OnNotify;
    std::function<void(QObject* Sender)> OnPlay;
    std::function<void(QObject* Sender)> OnStop;
    std::function<void(QObject* Sender, TDialogSoundItem* item)> OnShowText;
    std::function<void(QObject* Sender, int AStart, int ALen)> OnUpdateText;
    std::function<void(QObject* Sender, bool AShow)> OnSilentWarning;
    std::function<void(QObject* Sender, bool AShow)> OnShowRecording;
    std::function<void(QObject* Sender, int AID)> OnCharacterEvent;
    std::function<void(QObject* Sender)> OnPeakChanged;
    std::function<void(QObject* Sender)> OnFinished;
    std::function<void(QObject* Sender, int APos, int AMax, bool AFinished)> OnNormalize;

private:
    void BuildRoles();
    void SetPlaying(bool Value);
    void NotifyItem(TDialogSoundItem* AItem);
    bool PlayItemSound(TDialogSoundItem* AItem);
    // From line AIndex on, the first that plays; lines without sound end at once.
    bool PlayFrom(int AIndex);
    void EndOfPlay();
    void PlayerStopped();
    void PracticeItem(int Index);
    void RecordItem(TDialogSoundItem* AItem);
    void RecordingDone();
    void NextPracticeItem();
    void PracticeFinished();
    void NormalizeStep(int AIndex);
    void StopRecorder();
    void ClearRecordings();
    // Runs AStep on the GUI thread after the events waiting now, unless Stop or StopPractice
    // comes first.
    void Queue(std::function<void()> AStep);

    std::vector<std::unique_ptr<TDialogSoundItem>> FList;
    bool FPlaying { false };
    bool FPausing { false };
    int FCurrentIndex { -1 };
    TDialogSoundItem* FCurrentItem { nullptr };
    bool FPlayOneItem { false };
    std::unique_ptr<TBassSoundPlayer> FPlayer;
    std::unique_ptr<TBassSoundPlayer> FStreamPlayer;
    TDataStringList FRoles;
    std::unique_ptr<TBassRecorder> FRecorder;
    bool FRecordingPlaying { false };
    int FSelectedID { -1 };
    int FCurrentRecordIndex { -1 };
    TDialogSoundItem* FCurrentRecord { nullptr };
    bool FPracticing { false };
    bool FFinished { true };
    TPathAlias* FPathAlias { nullptr };
    bool FSuppressStop { false };
    // Bumped by Stop and StopPractice, so that a queued step of an earlier run does nothing.
    int FRun { 0 };
};
