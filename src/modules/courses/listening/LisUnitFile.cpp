// Reading unit files: the header, the front matter, the task table and each task's header;
// blocks are read from the open file when asked.
#include "modules/courses/listening/LisData.h"

#include "foundation/ByteStream.h"
#include "foundation/StreamOps.h"
#include "imaging/DibObject.h"
#include "modules/courses/listening/LisCourseFile.h"
#include "shell/SoundPlayer.h"

#include <QFile>

// Unit file (".lis"), little-endian:
//   offset size field
//   0      9    "LISUNIT" and two zero bytes (8-bit text of at most 8 characters)
//   9      4    u32 version, written 0x10000 and not tested
//   13     2    u16 title length L (characters)
//   15     4    u32 title picture size S (0: none)
//   19     2    u16 vocabulary length V (characters)
//   21     2    u16 part count p
//   23     2    u16 task count t
// Then, each only when its length or count is not 0: the title (2L + 2 bytes, UTF-16 and a
// zero character), the vocabulary (2V + 2 bytes, the same), the title picture (S bytes of DEX
// data), p part records, the task table of t entries, and the task records.
//
// Part record: u32 part index, u16 name length n, the name (2n + 2 bytes when n is not 0),
// u16 task count k, k x u32 task numbers (0-based indexes into the task table).
// Task table entry (8 bytes): u32 absolute position of the task record, u32 its size.
// Task record: the 100-byte header, then its blocks back to back in the order NamePic,
// NameSound, Content, SubContent, Dictation, Sound, Explain:
//   0   9   ID, 8-bit text of at most 8 characters
//   9   26  TaskName, at most 25 characters
//   35  4   i32 Button: glyph offset of the task's button
//   39  8   NamePic: u32 position, u32 size (DEX data)
//   47  8   NameSound          55  8  Content (exercise package)
//   63  8   SubContent         71  8  Dictation (not read by the screens)
//   79  8   Sound (played in place)   87  8  Explain (zlib-compressed document)
//   95  1   UseMedia
//   96  4   i32 HelpIdx (not read by the screens)
// Block positions count from the first byte after the header.
//
// Damage: a header, length or count that reaches past the file leaves the unit empty. A task
// entry of position 0 and size 0 (a writer's non-positive task number), or one whose record
// reaches into the front matter or past the file, gives an empty task, so the other tasks keep
// their indexes. A block that reaches past its record reads as nothing.

namespace {

// The UTF-16 text of 2n + 2 bytes, up to its first zero character.
QString WideText(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const char16_t*>(bytes.constData());
    qsizetype n = 0;
    const qsizetype max = bytes.size() / 2;
    while (n < max && p[n] != 0)
        ++n;
    // The bytes are little-endian; QString holds host order, which is little-endian here.
    return QString(reinterpret_cast<const QChar*>(p), n);
}

TListeningTaskItemInfo ReadBlockInfo(TByteReader& r)
{
    TListeningTaskItemInfo b;
    b.Position = r.u32();
    b.Size = r.u32();
    return b;
}

// Reads n bytes when they lie before the end; false otherwise.
bool ReadSized(QIODevice& stream, qint64 n, QByteArray& out)
{
    if (n < 0 || n > stream.size() - stream.pos())
        return false;
    out.resize(qsizetype(n));
    return ReadExact(stream, out.data(), n);
}

} // namespace

Result<TListeningUnitHeader> ReadListeningUnitHeader(QIODevice& stream)
{
    const qint64 at = stream.pos();
    QByteArray bytes;
    if (!ReadSized(stream, qint64(ListeningUnitHeaderSize), bytes))
        return Result<TListeningUnitHeader>::Fail(TReadError::Truncated, at, QStringLiteral("shorter than a unit header"));
    TByteReader r(bytes);
    if (LisAnsiText(r.span(9), 8) != QLatin1String(ListeningUnitMagic))
        return Result<TListeningUnitHeader>::Fail(TReadError::BadMagic, at, QStringLiteral("no unit magic"));
    TListeningUnitHeader h;
    h.Version = r.u32();
    h.TitleLength = r.u16();
    h.PictureSize = r.u32();
    h.VocabularyLength = r.u16();
    h.PartCount = r.u16();
    h.TaskCount = r.u16();
    return h;
}

TListeningTaskItem::TListeningTaskItem() = default;
TListeningTaskItem::~TListeningTaskItem() = default;

Result<void> TListeningTaskItem::LoadFromHeader(const QByteArray& header, const TListeningTaskItemInfoObject& record)
{
    Clear();
    FInfo = {};
    FFileOffset = 0;
    FRecordEnd = 0;
    if (header.size() < qsizetype(ListeningTaskHeaderSize))
        return TError { TReadError::Truncated, record.ltiPosition, QStringLiteral("the task header is cut short") };
    TByteReader r(header);
    FInfo.ID = LisAnsiText(r.span(9), 8);
    FInfo.TaskName = LisAnsiText(r.span(26), 25);
    FInfo.Button = r.i32();
    FInfo.NamePic = ReadBlockInfo(r);
    FInfo.NameSound = ReadBlockInfo(r);
    FInfo.Content = ReadBlockInfo(r);
    FInfo.SubContent = ReadBlockInfo(r);
    FInfo.Dictation = ReadBlockInfo(r);
    FInfo.Sound = ReadBlockInfo(r);
    FInfo.Explain = ReadBlockInfo(r);
    FInfo.UseMedia = r.u8() != 0;
    FInfo.HelpIdx = r.i32();
    FFileOffset = record.ltiPosition + std::uint32_t(ListeningTaskHeaderSize);
    FRecordEnd = qint64(record.ltiPosition) + record.ltiSize;
    return {};
}

bool TListeningTaskItem::BlockInRecord(const TListeningTaskItemInfo& block) const
{
    return block.Size != 0 && FFileOffset != 0 && GetItemPosition(block) + block.Size <= FRecordEnd;
}

QByteArray TListeningTaskItem::ReadBlock(QIODevice& stream, const TListeningTaskItemInfo& block) const
{
    if (!BlockInRecord(block) || !stream.seek(GetItemPosition(block)))
        return {};
    QByteArray data;
    if (!ReadSized(stream, block.Size, data))
        return {};
    return data;
}

std::unique_ptr<TDibObject> TListeningTaskItem::GetNamePicture(QIODevice& stream) const
{
    const QByteArray data = ReadBlock(stream, FInfo.NamePic);
    if (data.isEmpty())
        return nullptr;
    auto picture = std::make_unique<TDibObject>(false);
    std::span<const std::byte> buf = std::as_bytes(std::span(data.constData(), std::size_t(data.size())));
    if (!picture->LoadFromBuffer(buf))
        return nullptr;
    return picture;
}

TListeningUnitItem::TListeningUnitItem() = default;
TListeningUnitItem::~TListeningUnitItem() = default;

void TListeningUnitItem::Clear()
{
    FParts.clear();
    FTaskInfos.clear();
    FTasks.clear();
    FTitlePic.reset();
    FTitle.clear();
    FVocabulary.clear();
    FCurrentTask = nullptr;
    FCurrentTaskIndex = -1;
}

void TListeningUnitItem::OpenUnit(const QString& AFilename)
{
    auto file = std::make_unique<QFile>(AFilename);
    // Read-only, so other programs may keep reading and writing the file meanwhile.
    if (!file->open(QIODevice::ReadOnly)) {
        FFileStream.reset();
        Clear();
        FLastError = { TReadError::Io, 0, QStringLiteral("%1 cannot be opened").arg(AFilename) };
        return;
    }
    OpenUnitStream(std::move(file), AFilename);
}

void TListeningUnitItem::OpenUnitStream(std::unique_ptr<QIODevice> AStream, const QString& AName)
{
    FFileStream = std::move(AStream);
    FFilename = AName;
    Clear();
    Result<void> read = ReadUnit();
    FLastError = read ? TError {} : read.error();
    if (!read)
        Clear();
}

Result<void> TListeningUnitItem::ReadUnit()
{
    QIODevice& f = *FFileStream;
    if (!f.seek(0))
        return TError { TReadError::Io, 0, QStringLiteral("the unit cannot be read") };
    const TListeningUnitHeader h = KY_TRY(ReadListeningUnitHeader(f));
    // Every length, count and position reaches past the end in the same way.
    const auto cut = [&f](const char* what) {
        return TError { TReadError::Truncated, f.pos(), QStringLiteral("the %1 reaches past the end").arg(QLatin1String(what)) };
    };
    QByteArray bytes;
    if (h.TitleLength != 0) {
        if (!ReadSized(f, qint64(h.TitleLength) * 2 + 2, bytes))
            return cut("title");
        FTitle = WideText(bytes);
    }
    if (h.VocabularyLength != 0) {
        if (!ReadSized(f, qint64(h.VocabularyLength) * 2 + 2, bytes))
            return cut("vocabulary");
        FVocabulary = WideText(bytes);
    }
    if (h.PictureSize != 0) {
        if (!ReadSized(f, h.PictureSize, bytes))
            return cut("title picture");
        auto picture = std::make_unique<TDibObject>(false);
        std::span<const std::byte> buf = std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size())));
        if (picture->LoadFromBuffer(buf))
            FTitlePic = std::move(picture);
    }
    for (int i = 0; i < h.PartCount; ++i) {
        auto part = std::make_unique<TListeningPartItem>();
        if (!ReadSized(f, 6, bytes))
            return cut("part list");
        TByteReader r(bytes);
        part->FPartIndex = r.u32();
        const std::uint16_t nameLength = r.u16();
        if (nameLength != 0) {
            if (!ReadSized(f, qint64(nameLength) * 2 + 2, bytes))
                return cut("part name");
            part->FName = WideText(bytes);
        }
        if (!ReadSized(f, 2, bytes))
            return cut("part list");
        const std::uint16_t k = TByteReader(bytes).u16();
        if (!ReadSized(f, qint64(k) * 4, bytes))
            return cut("part's task list");
        TByteReader tasks(bytes);
        part->FTasks.reserve(k);
        for (int j = 0; j < k; ++j)
            part->FTasks.push_back(tasks.i32());
        FParts.push_back(std::move(part));
    }
    if (!ReadSized(f, qint64(h.TaskCount) * 8, bytes))
        return cut("task table");
    TByteReader table(bytes);
    for (int i = 0; i < h.TaskCount; ++i) {
        TListeningTaskItemInfoObject entry;
        entry.ltiPosition = table.u32();
        entry.ltiSize = table.u32();
        FTaskInfos.push_back(entry);
    }
    // Task records lie after the task table; one that starts inside what was read so far, or
    // reaches past the file, stays an empty task.
    const qint64 frontEnd = f.pos();
    const qint64 size = f.size();
    for (const TListeningTaskItemInfoObject& entry : FTaskInfos) {
        auto task = std::make_unique<TListeningTaskItem>();
        const qint64 end = qint64(entry.ltiPosition) + entry.ltiSize;
        if (entry.ltiPosition >= frontEnd && entry.ltiSize >= ListeningTaskHeaderSize && end <= size
            && f.seek(entry.ltiPosition) && ReadSized(f, qint64(ListeningTaskHeaderSize), bytes))
            // A whole header was read, and a whole header always reads.
            (void)task->LoadFromHeader(bytes, entry);
        FTasks.push_back(std::move(task));
    }
    return {};
}

Result<void> CheckListeningUnitFile(const QString& path)
{
    const auto refused = [](const QString& why) { return Result<void>::Fail(TReadError::Refused, 0, why); };
    TListeningUnitItem unit;
    unit.OpenUnit(path);
    if (unit.LastError().Code != TReadError::None)
        return unit.LastError();
    if (unit.TaskCount() == 0)
        return refused(QStringLiteral("no unit, or a unit without tasks"));
    for (int i = 0; i < unit.TaskCount(); ++i) {
        // The writer's mark of a task it had no record for, which the screens show as empty.
        const TListeningTaskItemInfoObject& entry = unit.TaskTable()[std::size_t(i)];
        if (entry.ltiPosition == 0 && entry.ltiSize == 0)
            continue;
        const TListeningTaskItem* task = unit.GetTasks(i);
        if (!task || !task->HeaderRead())
            return refused(QStringLiteral("task %1 lies outside the file").arg(i + 1));
        const TListeningTaskInfo& info = task->Info();
        for (const TListeningTaskItemInfo* block :
            { &info.NamePic, &info.NameSound, &info.Content, &info.SubContent, &info.Dictation, &info.Sound, &info.Explain }) {
            if (block->Size != 0 && !task->BlockInRecord(*block))
                return refused(QStringLiteral("a block of task %1 lies outside its record").arg(i + 1));
        }
    }
    return {};
}

const TListeningPartItem* TListeningUnitItem::GetParts(int Index) const
{
    return Index >= 0 && Index < PartCount() ? FParts[std::size_t(Index)].get() : nullptr;
}

const TListeningTaskItem* TListeningUnitItem::GetTasks(int Index) const
{
    return Index >= 0 && std::size_t(Index) < FTasks.size() ? FTasks[std::size_t(Index)].get() : nullptr;
}

void TListeningUnitItem::SetTaskIndex(int Value)
{
    if (Value == FCurrentTaskIndex)
        return;
    FCurrentTaskIndex = Value;
    FCurrentTask = GetTasks(Value);
}

std::unique_ptr<TDibObject> TListeningUnitItem::taskGetNamePicture()
{
    if (!FFileStream || !FCurrentTask)
        return nullptr;
    return FCurrentTask->GetNamePicture(*FFileStream);
}

QByteArray TListeningUnitItem::taskGetNameSound()
{
    return FFileStream && FCurrentTask ? FCurrentTask->GetNameSound(*FFileStream) : QByteArray();
}

QByteArray TListeningUnitItem::taskGetContent()
{
    return FFileStream && FCurrentTask ? FCurrentTask->GetContent(*FFileStream) : QByteArray();
}

QByteArray TListeningUnitItem::taskGetSubContent()
{
    return FFileStream && FCurrentTask ? FCurrentTask->GetSubContent(*FFileStream) : QByteArray();
}

QByteArray TListeningUnitItem::taskGetDictation()
{
    return FFileStream && FCurrentTask ? FCurrentTask->GetDictation(*FFileStream) : QByteArray();
}

QByteArray TListeningUnitItem::taskGetSound()
{
    return FFileStream && FCurrentTask ? FCurrentTask->GetSound(*FFileStream) : QByteArray();
}

QByteArray TListeningUnitItem::taskGetExplain()
{
    return FFileStream && FCurrentTask ? FCurrentTask->GetExplain(*FFileStream) : QByteArray();
}

bool TListeningUnitItem::LoadBlockTo(TBassSoundPlayer& Player, const TListeningTaskItemInfo& block)
{
    if (!FCurrentTask || !FFileStream || !FCurrentTask->BlockInRecord(block))
        return false;
    return Player.LoadInFile(FFilename, std::uint32_t(FCurrentTask->GetItemPosition(block)), block.Size);
}

bool TListeningUnitItem::taskLoadSoundTo(TBassSoundPlayer& Player)
{
    return FCurrentTask && LoadBlockTo(Player, FCurrentTask->Info().Sound);
}

bool TListeningUnitItem::taskLoadNameSoundTo(TBassSoundPlayer& Player)
{
    return FCurrentTask && LoadBlockTo(Player, FCurrentTask->Info().NameSound);
}
