#pragma once
// The in-memory model of a listening unit: its parts and tasks, read from a unit file (".lis")
// kept open while the unit is shown, whose blocks are read when asked; and the authoring side
// that writes a unit file from a unit table and a task table. The byte layout stands at the top
// of LisUnitFile.cpp.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class TBassSoundPlayer;
class TDibObject;
class TODFFile;
class TODFStructure;

inline constexpr char ListeningUnitMagic[] = "LISUNIT";
inline constexpr std::uint32_t ListeningUnitVersion = 0x10000;
inline constexpr std::size_t ListeningUnitHeaderSize = 25;
inline constexpr std::size_t ListeningTaskHeaderSize = 100;
inline constexpr std::uint16_t ListeningPictureQuality = 60;

// Where a block lies, counted from the first byte after its task's header (8 bytes).
struct TListeningTaskItemInfo {
    std::uint32_t Position { 0 };
    std::uint32_t Size { 0 };
};

// A task's 100-byte header.
struct TListeningTaskInfo {
    QString ID;
    QString TaskName;
    std::int32_t Button { 0 };
    TListeningTaskItemInfo NamePic;
    TListeningTaskItemInfo NameSound;
    TListeningTaskItemInfo Content;
    TListeningTaskItemInfo SubContent;
    TListeningTaskItemInfo Dictation;
    TListeningTaskItemInfo Sound;
    TListeningTaskItemInfo Explain;
    bool UseMedia { false };
    std::int32_t HelpIdx { 0 };
};

// One entry of a unit's task table: where the task record lies in the file and its size.
struct TListeningTaskItemInfoObject {
    std::uint32_t ltiPosition { 0 };
    std::uint32_t ltiSize { 0 };
};

class TListeningTaskItem {
public:
    TListeningTaskItem();
    ~TListeningTaskItem();
    TListeningTaskItem(const TListeningTaskItem&) = delete;
    TListeningTaskItem& operator=(const TListeningTaskItem&) = delete;

    // Frees the blocks and the picture of a task loaded from a table.
    void Clear();
    // The header at data's start; record is where the task record lies in the file, so that no
    // block is read from outside it. Refused, leaving an empty task, when the header does not fit.
    Result<void> LoadFromHeader(const QByteArray& header, const TListeningTaskItemInfoObject& record);
    // The task from the current record of a task table, its blocks held in memory.
    void LoadFromDatabase(TODFFile& table);
    // 100 plus the sizes of the seven blocks.
    std::uint32_t GetDataSize() const;
    // The header and the blocks held in memory, as a task record; what was written.
    QByteArray SaveToBytes() const;

    // A block's absolute position in the file.
    qint64 GetItemPosition(const TListeningTaskItemInfo& block) const { return qint64(FFileOffset) + block.Position; }
    // A new picture from the task-name block; null without one or when it is no DEX picture.
    std::unique_ptr<TDibObject> GetNamePicture(QIODevice& stream) const;
    // A block read from the file; null when its size is 0 or it lies outside the task's record.
    QByteArray GetNameSound(QIODevice& stream) const { return ReadBlock(stream, FInfo.NameSound); }
    QByteArray GetContent(QIODevice& stream) const { return ReadBlock(stream, FInfo.Content); }
    QByteArray GetSubContent(QIODevice& stream) const { return ReadBlock(stream, FInfo.SubContent); }
    QByteArray GetDictation(QIODevice& stream) const { return ReadBlock(stream, FInfo.Dictation); }
    QByteArray GetSound(QIODevice& stream) const { return ReadBlock(stream, FInfo.Sound); }
    QByteArray GetExplain(QIODevice& stream) const { return ReadBlock(stream, FInfo.Explain); }
    // Whether a block lies whole inside the task's record (a block of size 0 never does).
    bool BlockInRecord(const TListeningTaskItemInfo& block) const;
    // Whether the header was read from a record inside the file.
    bool HeaderRead() const { return FFileOffset != 0; }

    bool HasNamePic() const { return FInfo.NamePic.Size != 0; }
    bool HasNameSound() const { return FInfo.NameSound.Size != 0; }
    bool HasSubContent() const { return FInfo.SubContent.Size != 0; }
    bool HasDictation() const { return FInfo.Dictation.Size != 0; }
    bool HasSound() const { return FInfo.Sound.Size != 0; }
    bool HasExplain() const { return FInfo.Explain.Size != 0; }

    const TListeningTaskInfo& Info() const { return FInfo; }
    QString ID() const { return FInfo.ID; }
    QString TaskName() const { return FInfo.TaskName; }
    std::int32_t Button() const { return FInfo.Button; }
    std::int32_t HelpIndex() const { return FInfo.HelpIdx; }
    bool UseMedia() const { return FInfo.UseMedia; }

private:
    QByteArray ReadBlock(QIODevice& stream, const TListeningTaskItemInfo& block) const;
    void ComputeBlockPositions();

    std::uint32_t FFileOffset { 0 };
    // The end of the task's record in the file; blocks past it are not read.
    qint64 FRecordEnd { 0 };
    TListeningTaskInfo FInfo;
    QByteArray FContent;
    QByteArray FSubContent;
    QByteArray FDictation;
    QByteArray FSound;
    QByteArray FNameSound;
    QByteArray FExplain;
    std::unique_ptr<TDibObject> FNamePic;
};

class TListeningPartItem {
public:
    // With a definition "number\name\task,task,...": its three fields; a missing one gives 0 or
    // an empty text.
    explicit TListeningPartItem(const QString* ADefinition = nullptr);

    // Appends the part's task numbers to the unit-wide list, recording their positions in it.
    void CreateTaskList(QStringList& AList);
    // The task index at Index, -1 outside the range.
    int GetTasks(int Index) const;

    std::uint32_t PartIndex() const { return FPartIndex; }
    QString PartName() const { return FName; }
    QString TaskList() const { return FTaskStr; }
    int TaskCount() const { return int(FTasks.size()); }
    const std::vector<std::int32_t>& Tasks() const { return FTasks; }

private:
    friend class TListeningUnitItem;

    std::uint32_t FPartIndex { 0 };
    QString FName;
    QString FTaskStr;
    std::vector<std::int32_t> FTasks;
};

class TListeningUnitItem {
public:
    TListeningUnitItem();
    ~TListeningUnitItem();
    TListeningUnitItem(const TListeningUnitItem&) = delete;
    TListeningUnitItem& operator=(const TListeningUnitItem&) = delete;

    // Frees the parts, the task table and tasks and the title picture.
    void Clear();
    // Closes any open file, opens AFilename for reading and reads the unit. A file that cannot be
    // opened leaves the unit empty and Filename as it was; a file that is no unit, or whose
    // lengths, counts or positions reach past its end, leaves it empty too.
    void OpenUnit(const QString& AFilename);
    // The same over a stream the unit takes (a file, or a buffer in tests and fuzzing); name is
    // what Filename then gives and what the sound player opens blocks in place from.
    void OpenUnitStream(std::unique_ptr<QIODevice> AStream, const QString& AName);
    // Why the last open left the unit empty; no error after one that read.
    const TError& LastError() const { return FLastError; }
    // Writes a unit file from the unit record odfMain is on and the task table odfTasks; with
    // IsDoublePart the task text holds part definitions, one a line. False when the file cannot
    // be written.
    bool SaveToFile(const QString& AFilename, TODFFile& odfMain, TODFFile& odfTasks, bool IsDoublePart);

    const TListeningPartItem* GetParts(int Index) const;
    const TListeningTaskItem* GetTasks(int Index) const;
    TListeningTaskItem* GetTasks(int Index) { return const_cast<TListeningTaskItem*>(std::as_const(*this).GetTasks(Index)); }
    int PartCount() const { return int(FParts.size()); }
    int TaskCount() const { return int(FTaskInfos.size()); }
    const std::vector<TListeningTaskItemInfoObject>& TaskTable() const { return FTaskInfos; }

    int TaskIndex() const { return FCurrentTaskIndex; }
    void SetTaskIndex(int Value);
    const TListeningTaskItem* CurrentTask() const { return FCurrentTask; }

    QString Filename() const { return FFilename; }
    QString Title() const { return FTitle; }
    // Lent; it lives as long as the unit.
    const TDibObject* TitleImage() const { return FTitlePic.get(); }
    QString Vocabulary() const { return FVocabulary; }

    // The current task's blocks read from the open file: null without a file or a current task.
    std::unique_ptr<TDibObject> taskGetNamePicture();
    QByteArray taskGetNameSound();
    QByteArray taskGetContent();
    QByteArray taskGetSubContent();
    QByteArray taskGetDictation();
    QByteArray taskGetSound();
    QByteArray taskGetExplain();
    bool taskHasNamePic() const { return FCurrentTask && FCurrentTask->HasNamePic(); }
    bool taskHasNameSound() const { return FCurrentTask && FCurrentTask->HasNameSound(); }
    bool taskHasSubContent() const { return FCurrentTask && FCurrentTask->HasSubContent(); }
    bool taskHasDictation() const { return FCurrentTask && FCurrentTask->HasDictation(); }
    bool taskHasSound() const { return FCurrentTask && FCurrentTask->HasSound(); }
    bool taskHasExplain() const { return FCurrentTask && FCurrentTask->HasExplain(); }
    QString taskID() const { return FCurrentTask ? FCurrentTask->ID() : QString(); }
    QString taskName() const { return FCurrentTask ? FCurrentTask->TaskName() : QString(); }
    std::int32_t taskButton() const { return FCurrentTask ? FCurrentTask->Button() : 0; }
    std::int32_t taskHelpIndex() const { return FCurrentTask ? FCurrentTask->HelpIndex() : 0; }
    bool taskUseMedia() const { return FCurrentTask && FCurrentTask->UseMedia(); }
    // The player opens the Sound (or NameSound) block in place in the unit file; false without a
    // current task, or when the block lies outside its record or the player refuses it.
    bool taskLoadSoundTo(TBassSoundPlayer& Player);
    bool taskLoadNameSoundTo(TBassSoundPlayer& Player);

private:
    Result<void> ReadUnit();
    bool LoadBlockTo(TBassSoundPlayer& Player, const TListeningTaskItemInfo& block);

    QString FFilename;
    std::unique_ptr<QIODevice> FFileStream;
    TError FLastError;
    QString FTitle;
    std::unique_ptr<TDibObject> FTitlePic;
    QString FVocabulary;
    std::vector<std::unique_ptr<TListeningPartItem>> FParts;
    std::vector<TListeningTaskItemInfoObject> FTaskInfos;
    std::vector<std::unique_ptr<TListeningTaskItem>> FTasks;
    int FCurrentTaskIndex { -1 };
    TListeningTaskItem* FCurrentTask { nullptr };
};

// The 25-byte header of a unit file.
struct TListeningUnitHeader {
    std::uint32_t Version { 0 };
    std::uint16_t TitleLength { 0 };
    std::uint32_t PictureSize { 0 };
    std::uint16_t VocabularyLength { 0 };
    std::uint16_t PartCount { 0 };
    std::uint16_t TaskCount { 0 };
};

// The header at the stream's position; refused when it is short or its magic is not "LISUNIT".
[[nodiscard]] Result<TListeningUnitHeader> ReadListeningUnitHeader(QIODevice& stream);

// Whether the file at path is a whole unit: it reads, names a task at least, and each task's
// record and blocks lie inside the file. A download must pass this before it replaces a unit.
[[nodiscard]] Result<void> CheckListeningUnitFile(const QString& path);

// The course author's tables that SaveToFile reads: the unit table ("Title", the memos "Vocs",
// "UnitPic" and "Tasks") and the task table ("ID", "Name", "Button", "UseMedia", "HelpIdx" and
// the memos "NamePic", "NameSound", "Content", "SubContent", "Dictation", "Sound", "Exp").
std::unique_ptr<TODFStructure> ListeningUnitTableFields();
std::unique_ptr<TODFStructure> ListeningTaskTableFields();
