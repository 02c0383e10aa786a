// The authoring side of unit files: tasks and parts from the course author's tables, and the unit
// file written from them.
#include "modules/courses/listening/LisData.h"

#include "foundation/ByteStream.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "imaging/DibObject.h"
#include "imaging/ReadMemoDibObject.h"
#include "modules/courses/listening/LisCourseFile.h"
#include "platform/SaveFile.h"

namespace {

// The size the call reports is dropped, as the returned array knows its own.
QByteArray Memo(TODFFile& table, const char16_t* field)
{
    std::uint32_t size = 0;
    return table.ReadFromMemo(QStringView(field), size);
}

// A memo of UTF-16 text, up to its terminating zero.
QString MemoWideText(TODFFile& table, const char16_t* field)
{
    const QByteArray bytes = Memo(table, field);
    // The constructor copies the characters, so the text outlives the bytes. An odd last byte is
    // left out, and a memo without a zero is taken whole.
    QString text(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

// Writes 2n + 2 bytes, 6 for "ab", which is what ReadUnit asks for. The length itself is written
// earlier by the caller, without the closing zero.
void WriteWide(TByteWriter& w, const QString& text)
{
    w.bytes(text.constData(), std::size_t(text.size()) * 2);
    w.u16(0);
}

void WriteBlockInfo(TByteWriter& w, const TListeningTaskItemInfo& b)
{
    w.u32(b.Position);
    w.u32(b.Size);
}

} // namespace

// Drops only the block data. Both loaders reset FInfo, FFileOffset and FRecordEnd themselves.
void TListeningTaskItem::Clear()
{
    FContent.clear();
    FSubContent.clear();
    FDictation.clear();
    FSound.clear();
    FNameSound.clear();
    FExplain.clear();
    FNamePic.reset();
}

// Takes the task from the table's current record, so the caller must Go there first. The blocks
// are held in memory, and FFileOffset stays 0, which makes BlockInRecord refuse to read them from
// a file.
void TListeningTaskItem::LoadFromDatabase(TODFFile& table)
{
    Clear();
    FInfo = {};
    FFileOffset = 0;
    FRecordEnd = 0;
    // Cut to the lengths that SaveToBytes puts in its fields of 9 and 26 bytes.
    FInfo.ID = table.GetStringValue(u"ID").left(8);
    FInfo.TaskName = table.GetStringValue(u"Name").left(25);
    FContent = Memo(table, u"Content");
    FSubContent = Memo(table, u"SubContent");
    FDictation = Memo(table, u"Dictation");
    FSound = Memo(table, u"Sound");
    FNameSound = Memo(table, u"NameSound");
    FExplain = Memo(table, u"Exp");
    FInfo.Content.Size = std::uint32_t(FContent.size());
    FInfo.SubContent.Size = std::uint32_t(FSubContent.size());
    FInfo.Dictation.Size = std::uint32_t(FDictation.size());
    FInfo.Sound.Size = std::uint32_t(FSound.size());
    FInfo.NameSound.Size = std::uint32_t(FNameSound.size());
    FInfo.Explain.Size = std::uint32_t(FExplain.size());
    FNamePic = DibObjectFromMemoBlock(Memo(table, u"NamePic"));
    // An empty picture is dropped so that a null FNamePic alone means no picture, both for the
    // size here and in SaveToBytes.
    if (FNamePic && FNamePic->IsEmpty())
        FNamePic.reset();
    // Must equal the number of bytes SaveDexToBytes gives at the same quality, because every later
    // block position is counted from it.
    FInfo.NamePic.Size = FNamePic ? FNamePic->GetDEXSize(ListeningPictureQuality) : 0;
    FInfo.UseMedia = table.GetFlog(u"UseMedia");
    FInfo.HelpIdx = table.GetFl(u"HelpIdx");
    FInfo.Button = table.GetFw(u"Button");
    // Comes last because it adds up the sizes set above.
    ComputeBlockPositions();
}

void TListeningTaskItem::ComputeBlockPositions()
{
    FInfo.NamePic.Position = 0;
    TListeningTaskItemInfo* order[] = { &FInfo.NamePic, &FInfo.NameSound, &FInfo.Content, &FInfo.SubContent,
        &FInfo.Dictation, &FInfo.Sound, &FInfo.Explain };
    // Each block starts where the one before ends: sizes 100, 50 and 200 give positions 0, 100 and
    // 150, and the fourth block starts at 350. An empty block shares its position with the next
    // one.
    for (std::size_t i = 1; i < std::size(order); ++i)
        order[i]->Position = order[i - 1]->Position + order[i - 1]->Size;
}

// Counted from the sizes in FInfo alone; it must match the length of SaveToBytes, since SaveToFile
// stores it in the task table.
std::uint32_t TListeningTaskItem::GetDataSize() const
{
    return std::uint32_t(ListeningTaskHeaderSize) + FInfo.NamePic.Size + FInfo.NameSound.Size + FInfo.Content.Size
        + FInfo.SubContent.Size + FInfo.Dictation.Size + FInfo.Sound.Size + FInfo.Explain.Size;
}

// The header fields follow the order in which LoadFromHeader reads them and come to 9 + 26 + 4 + 7
// x 8 + 1 + 4 = 100 bytes. The blocks must follow in the order used by ComputeBlockPositions, or
// the stored positions would point at the wrong data.
QByteArray TListeningTaskItem::SaveToBytes() const
{
    TByteWriter w;
    w.bytes(LisAnsiField(FInfo.ID, 8, 9));
    w.bytes(LisAnsiField(FInfo.TaskName, 25, 26));
    w.i32(FInfo.Button);
    WriteBlockInfo(w, FInfo.NamePic);
    WriteBlockInfo(w, FInfo.NameSound);
    WriteBlockInfo(w, FInfo.Content);
    WriteBlockInfo(w, FInfo.SubContent);
    WriteBlockInfo(w, FInfo.Dictation);
    WriteBlockInfo(w, FInfo.Sound);
    WriteBlockInfo(w, FInfo.Explain);
    w.u8(FInfo.UseMedia ? 1 : 0);
    w.i32(FInfo.HelpIdx);
    if (FNamePic)
        w.bytes(FNamePic->SaveDexToBytes(ListeningPictureQuality));
    for (const QByteArray* block : { &FNameSound, &FContent, &FSubContent, &FDictation, &FSound, &FExplain })
        w.bytes(*block);
    return w.take();
}

// Splits a definition of the form number\name\tasks: "2\Part B\3,5" gives index 2, name "Part B"
// and task text "3,5". Pieces left out read as empty, and a number that is not positive or not a
// number becomes 0. A null definition leaves the part blank for ReadUnit to fill.
TListeningPartItem::TListeningPartItem(const QString* ADefinition)
{
    if (!ADefinition)
        return;
    const QStringList lines = ADefinition->trimmed().split(u'\\');
    bool ok = false;
    const int number = lines.value(0).trimmed().toInt(&ok);
    FPartIndex = ok && number > 0 ? std::uint32_t(number) : 0;
    FName = lines.value(1);
    FTaskStr = lines.value(2).trimmed();
}

// AList is shared by the parts, and FTasks receives indexes into it, not record numbers. With
// "3,5" in the first part and "7" in the second, the list is 3, 5, 7 and the parts hold 0, 1 and
// 2. A record named twice gets two entries.
void TListeningPartItem::CreateTaskList(QStringList& AList)
{
    if (FTaskStr.isEmpty())
        return;
    for (const QString& piece : FTaskStr.split(u',')) {
        FTasks.push_back(std::int32_t(AList.size()));
        AList.append(piece);
    }
}

// An index outside the part gives -1, which TListeningUnitItem::GetTasks in turn answers with
// null.
int TListeningPartItem::GetTasks(int Index) const
{
    return Index >= 0 && Index < TaskCount() ? FTasks[std::size_t(Index)] : -1;
}

// Builds the whole unit in memory from the current record of odfMain, then saves it in one go. It
// replaces what this object held and moves odfTasks from record to record.
bool TListeningUnitItem::SaveToFile(const QString& AFilename, TODFFile& odfMain, TODFFile& odfTasks, bool IsDoublePart)
{
    Clear();
    FTitle = odfMain.GetStringValue(u"Title");
    FVocabulary = MemoWideText(odfMain, u"Vocs");
    FTitlePic = DibObjectFromMemoBlock(Memo(odfMain, u"UnitPic"));
    if (FTitlePic && FTitlePic->IsEmpty())
        FTitlePic.reset();
    const QString taskText = QString::fromLatin1(Memo(odfMain, u"Tasks")).trimmed();

    QStringList tasks;
    if (IsDoublePart) {
        for (const QString& line : taskText.split(u'\n')) {
            const QString definition = line.trimmed();
            if (!definition.isEmpty())
                FParts.push_back(std::make_unique<TListeningPartItem>(&definition));
        }
        // Runs in part order over one list, so the indexes go on from part to part.
        for (const auto& part : FParts)
            part->CreateTaskList(tasks);
    } else if (!taskText.isEmpty()) {
        // Without parts, commas and line breaks separate alike: "3,5" and "7" on two lines give
        // three tasks.
        for (const QString& line : QString(taskText).replace(u',', u'\n').trimmed().split(u'\n'))
            tasks.append(line.trimmed());
    }
    // Each entry starts as position 0 and size 0. A task skipped below keeps that mark, which
    // CheckListeningUnitFile accepts as an empty task.
    FTaskInfos.assign(std::size_t(tasks.size()), {});

    const QByteArray picture = FTitlePic ? FTitlePic->SaveDexToBytes(ListeningPictureQuality) : QByteArray();
    TByteWriter w;
    w.bytes(ListeningUnitMagic, 7);
    w.zeros(2);
    w.u32(ListeningUnitVersion);
    w.u16(std::uint16_t(FTitle.size()));
    w.u32(std::uint32_t(picture.size()));
    w.u16(std::uint16_t(FVocabulary.size()));
    w.u16(std::uint16_t(FParts.size()));
    w.u16(std::uint16_t(tasks.size()));
    // A length of 0 means that not even the closing zero is written; ReadUnit tests the same count
    // before reading.
    if (!FTitle.isEmpty())
        WriteWide(w, FTitle);
    if (!FVocabulary.isEmpty())
        WriteWide(w, FVocabulary);
    w.bytes(picture);
    for (const auto& part : FParts) {
        w.u32(part->FPartIndex);
        w.u16(std::uint16_t(part->FName.size()));
        if (!part->FName.isEmpty())
            WriteWide(w, part->FName);
        w.u16(std::uint16_t(part->FTasks.size()));
        for (std::int32_t t : part->FTasks)
            w.i32(t);
    }
    // The table comes before the records, but their positions are known only once they are
    // written. Its space is filled with zeros here and overwritten after the seek back.
    const std::size_t tablePos = w.position();
    w.zeros(std::size_t(tasks.size()) * 8);
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        bool ok = false;
        const int record = tasks[i].trimmed().toInt(&ok);
        // A number the task table does not hold would leave the table where it is and copy the
        // task it last read, so it is skipped like a non-positive one.
        if (!ok || record <= 0 || std::uint32_t(record) > odfTasks.Reccount())
            continue;
        odfTasks.Go(std::uint32_t(record));
        TListeningTaskItem task;
        task.LoadFromDatabase(odfTasks);
        // The position is taken before the record is written, and the entry goes to slot i even
        // after skipped tasks, so the indexes held by the parts stay right.
        FTaskInfos[std::size_t(i)] = { std::uint32_t(w.position()), task.GetDataSize() };
        w.bytes(task.SaveToBytes());
    }
    w.seek(tablePos);
    for (const TListeningTaskItemInfoObject& entry : FTaskInfos) {
        w.u32(entry.ltiPosition);
        w.u32(entry.ltiSize);
    }
    // Checked once after the last write, so a failed writer never gets as far as the file.
    if (w.failed())
        return false;
    return SaveWholeFile(AFilename, w.data()).ok();
}

// The field names must be those SaveToFile reads from odfMain.
std::unique_ptr<TODFStructure> ListeningUnitTableFields()
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftUnicode, u"Title", 100, 0);
    s->Add(ftMemo, u"Vocs", 0, 0);
    s->Add(ftMemo, u"UnitPic", 0, 0);
    s->Add(ftMemo, u"Tasks", 0, 0);
    s->UpdatePosition();
    return s;
}

// The names match those in LoadFromDatabase, where the Explain block comes from "Exp". The text
// widths of 8 and 25 equal the cuts made there.
std::unique_ptr<TODFStructure> ListeningTaskTableFields()
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftString, u"ID", 8, 0);
    s->Add(ftString, u"Name", 25, 0);
    s->Add(ftWord, u"Button", 0, 0);
    s->Add(ftLogical, u"UseMedia", 0, 0);
    s->Add(ftLongInt, u"HelpIdx", 0, 0);
    for (const char16_t* memo : { u"NamePic", u"NameSound", u"Content", u"SubContent", u"Dictation", u"Sound", u"Exp" })
        s->Add(ftMemo, QStringView(memo), 0, 0);
    s->UpdatePosition();
    return s;
}
