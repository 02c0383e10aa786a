/*
 * Saves listening units from database-like tables, opens them again and checks what comes back,
 * then does the same with damaged bytes. TListeningUnitItem is both writer and reader: SaveToFile
 * lays out header, parts, task table and task records, and OpenUnit or OpenUnitStream reads them.
 * Task data is reached through a current task, so SetTaskIndex has to come before the task calls,
 * which otherwise give empty answers. Damage to the unit's own structure empties the whole unit,
 * while damage inside one task record stays within that task.
 */
#include "LisTestSupport.h"

#include "foundation/ByteStream.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The rows differ on purpose. T1 has blocks of known length but no script, T2 has a script but no
// sound or picture, and T3 has a name too long for its field. Tests below rely on these exact
// lengths and gaps, so changing a text here changes expected sizes there.
std::vector<TTaskRow> ThreeTasks()
{
    return {
        { QStringLiteral("T1"), QStringLiteral("Listen"), 0, "content-1", "", "sound-1", "name-1", "explain-1",
            DexPicture(20, 10, Qt::red), true },
        { QStringLiteral("T2"), QStringLiteral("Fill in"), 2, "content-2", "script-2", "", "", "", {}, false },
        { QStringLiteral("T3"), QStringLiteral("A task name longer than 25 letters"), 1, "content-3", "", "", "", "",
            {}, false },
    };
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(ListeningUnit, WrittenFromTablesReadsBack)
{
    QTemporaryDir dir;
    // With the last argument of SaveToFile true, this list is read as one part per line, in the
    // form number, name, task numbers, separated by backslashes. The task numbers count the rows
    // from 1.
    TUnitTables t = MakeUnitTables(dir.path(), QStringLiteral("Unit 1: At the café"), QStringLiteral("cat: mèo\ndog: chó"),
        "1\\Part one\\1,2\r\n2\\Part two\\3", ThreeTasks(), DexPicture(40, 16, Qt::blue));
    const QString path = dir.filePath(QStringLiteral("u1.lis"));
    TListeningUnitItem writer;
    ASSERT_TRUE(writer.SaveToFile(path, *t.Unit, *t.Tasks, true));

    TListeningUnitItem unit;
    unit.OpenUnit(path);
    EXPECT_EQ(unit.Filename(), path);
    EXPECT_EQ(unit.Title(), QStringLiteral("Unit 1: At the café"));
    EXPECT_EQ(unit.Vocabulary(), QStringLiteral("cat: mèo\ndog: chó"));
    ASSERT_NE(unit.TitleImage(), nullptr);
    EXPECT_EQ(unit.TitleImage()->Width(), 40);
    ASSERT_EQ(unit.PartCount(), 2);
    EXPECT_EQ(unit.GetParts(0)->PartIndex(), 1u);
    EXPECT_EQ(unit.GetParts(0)->PartName(), QStringLiteral("Part one"));
    // Parts hold zero-based positions in the unit's task list, not the row numbers of the
    // definition: rows 1,2 and 3 become positions 0,1 and 2.
    EXPECT_EQ(unit.GetParts(0)->Tasks(), (std::vector<std::int32_t> { 0, 1 }));
    EXPECT_EQ(unit.GetParts(1)->Tasks(), (std::vector<std::int32_t> { 2 }));
    ASSERT_EQ(unit.TaskCount(), 3);

    unit.SetTaskIndex(0);
    EXPECT_EQ(unit.taskID(), QStringLiteral("T1"));
    EXPECT_EQ(unit.taskName(), QStringLiteral("Listen"));
    EXPECT_TRUE(unit.taskUseMedia());
    EXPECT_EQ(unit.taskGetContent(), QByteArray("content-1"));
    EXPECT_EQ(unit.taskGetSound(), QByteArray("sound-1"));
    EXPECT_EQ(unit.taskGetNameSound(), QByteArray("name-1"));
    EXPECT_EQ(unit.taskGetExplain(), QByteArray("explain-1"));
    EXPECT_FALSE(unit.taskHasSubContent());
    // A block that was not written reads as a null array, not merely an empty one.
    EXPECT_TRUE(unit.taskGetSubContent().isNull());
    const auto picture = unit.taskGetNamePicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 20);
    // Blocks lie back to back after the header in their fixed order.
    const TListeningTaskInfo& info = unit.CurrentTask()->Info();
    // Block positions count from the end of the record's header, so the first block is at 0.
    EXPECT_EQ(info.NamePic.Position, 0u);
    EXPECT_EQ(info.NameSound.Position, info.NamePic.Size);
    EXPECT_EQ(info.Content.Position, info.NameSound.Position + info.NameSound.Size);
    EXPECT_EQ(info.Explain.Position, info.Sound.Position + info.Sound.Size);
    // The record is its 100-byte header plus its blocks: the picture, then name-1 (6), content-1
    // (9), sound-1 (7) and explain-1 (9). The absent script adds nothing.
    EXPECT_EQ(unit.TaskTable()[0].ltiSize, 100 + info.NamePic.Size + 6 + 9 + 7 + 9);

    unit.SetTaskIndex(1);
    EXPECT_EQ(unit.taskButton(), 2);
    EXPECT_FALSE(unit.taskHasSound());
    EXPECT_TRUE(unit.taskGetSound().isNull());
    EXPECT_EQ(unit.taskGetSubContent(), QByteArray("script-2"));
    EXPECT_EQ(unit.taskGetNamePicture(), nullptr);
    unit.SetTaskIndex(2);
    // The name field keeps 25 characters, so the text is cut after the 2 of 25.
    EXPECT_EQ(unit.taskName(), QStringLiteral("A task name longer than 2"));
}

TEST(ListeningUnit, TaskNumbersThatNameNoRecordLeaveEmptyEntries)
{
    QTemporaryDir dir;
    // Without parts the commas split the list; 0 and 9 (past the three records) write no task.
    TUnitTables t = MakeUnitTables(dir.path(), QStringLiteral("U"), QString(), "1, 2,0,9,3", ThreeTasks());
    const QString path = dir.filePath(QStringLiteral("u.lis"));
    ASSERT_TRUE(TListeningUnitItem().SaveToFile(path, *t.Unit, *t.Tasks, false));
    TListeningUnitItem unit;
    unit.OpenUnit(path);
    EXPECT_EQ(unit.PartCount(), 0);
    EXPECT_EQ(unit.GetParts(0), nullptr);
    // The five numbers give five table entries, including the two that name no row. Dropping those
    // would move row 3 from index 4 to index 2 and break anything that refers to tasks by index.
    ASSERT_EQ(unit.TaskCount(), 5);
    EXPECT_EQ(unit.TaskTable()[2].ltiPosition, 0u);
    EXPECT_EQ(unit.TaskTable()[2].ltiSize, 0u);
    EXPECT_EQ(unit.TaskTable()[3].ltiSize, 0u);
    // The empty entries are empty tasks, so the last task keeps its index and its blocks.
    unit.SetTaskIndex(2);
    ASSERT_NE(unit.CurrentTask(), nullptr);
    EXPECT_TRUE(unit.taskID().isEmpty());
    EXPECT_TRUE(unit.taskGetContent().isNull());
    unit.SetTaskIndex(4);
    EXPECT_EQ(unit.taskID(), QStringLiteral("T3"));
    EXPECT_EQ(unit.taskGetContent(), QByteArray("content-3"));
}

TEST(ListeningUnit, WithoutCurrentTaskEveryTaskCallAnswersNothing)
{
    QTemporaryDir dir;
    TUnitTables t = MakeUnitTables(dir.path(), QString(), QString(), "1", ThreeTasks());
    const QString path = dir.filePath(QStringLiteral("u.lis"));
    ASSERT_TRUE(TListeningUnitItem().SaveToFile(path, *t.Unit, *t.Tasks, false));
    // Title, vocabulary and picture empty: the first part record would start at byte 25.
    const QByteArray bytes = ReadAll(path);
    // The title's length is stored at byte 13; an empty title is stored as length 0 and takes no
    // bytes after the header.
    EXPECT_EQ(TByteReader(bytes.mid(13)).u16(), 0);
    // With nothing between them, the table follows the 25-byte header directly. Its single entry
    // takes 8 bytes, so the first record starts at 33, and that is the position stored in the
    // entry.
    EXPECT_EQ(TByteReader(bytes.mid(25)).u32(), 25u + 8u);

    TListeningUnitItem unit;
    unit.OpenUnit(path);
    EXPECT_TRUE(unit.Title().isEmpty());
    EXPECT_EQ(unit.TaskIndex(), -1);
    unit.SetTaskIndex(0);
    const TListeningTaskItem* first = unit.CurrentTask();
    unit.SetTaskIndex(0);
    // Selecting the index that is already current keeps the loaded task, so a pointer taken
    // earlier still matches.
    EXPECT_EQ(unit.CurrentTask(), first);
    unit.SetTaskIndex(7);
    // An index past the end is remembered as given, while the current task becomes null. Code must
    // therefore test CurrentTask() and not rely on TaskIndex() to know whether a task is there.
    EXPECT_EQ(unit.TaskIndex(), 7);
    EXPECT_EQ(unit.CurrentTask(), nullptr);
    EXPECT_TRUE(unit.taskID().isEmpty());
    EXPECT_TRUE(unit.taskName().isEmpty());
    EXPECT_EQ(unit.taskButton(), 0);
    EXPECT_FALSE(unit.taskUseMedia());
    EXPECT_FALSE(unit.taskHasSound());
    EXPECT_TRUE(unit.taskGetContent().isNull());
    EXPECT_EQ(unit.taskGetNamePicture(), nullptr);
    EXPECT_EQ(unit.GetTasks(-1), nullptr);
    EXPECT_EQ(unit.GetTasks(1), nullptr);
}

TEST(ListeningUnit, PartDefinitions)
{
    // Tasks() holds the places that the numbers took in the list passed in, not the numbers. In
    // the last case the text names task 4 but the result is 0, the first place in an empty list.
    // The unreadable number x turns into 0 without losing the name or the tasks.
    struct Case {
        const char* name;
        QString text;
        std::uint32_t number;
        QString partName;
        std::vector<std::int32_t> tasks;
    } cases[] = {
        { "all three", QStringLiteral(" 3\\Warm up\\1,2 "), 3, QStringLiteral("Warm up"), { 0, 1 } },
        { "no tasks", QStringLiteral("3\\Warm up\\"), 3, QStringLiteral("Warm up"), {} },
        { "number alone", QStringLiteral("3"), 3, QString(), {} },
        { "not a number", QStringLiteral("x\\Name\\4"), 0, QStringLiteral("Name"), { 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TListeningPartItem part(&c.text);
        QStringList all;
        part.CreateTaskList(all);
        EXPECT_EQ(part.PartIndex(), c.number);
        EXPECT_EQ(part.PartName(), c.partName);
        EXPECT_EQ(part.Tasks(), c.tasks);
        EXPECT_EQ(part.GetTasks(-1), -1);
        EXPECT_EQ(part.GetTasks(part.TaskCount()), -1);
    }
    // A second part's positions continue in the unit-wide list.
    const QString a = QStringLiteral("1\\A\\5,6"), b = QStringLiteral("2\\B\\7");
    TListeningPartItem first(&a), second(&b);
    QStringList all;
    first.CreateTaskList(all);
    // The list is filled in call order and positions start at its current length: A takes places 0
    // and 1, so B's single task gets 2. Calling the parts in another order would change their
    // positions.
    second.CreateTaskList(all);
    EXPECT_EQ(all, (QStringList { "5", "6", "7" }));
    EXPECT_EQ(second.Tasks(), (std::vector<std::int32_t> { 2 }));
}

// A valid unit of one part and two tasks, to patch.
QByteArray ValidUnit(const QString& folder)
{
    // The third row stays in the tables but the part names only rows 1 and 2, so the written unit
    // has two tasks.
    std::vector<TTaskRow> rows = ThreeTasks();
    TUnitTables t = MakeUnitTables(folder, QStringLiteral("Title"), QStringLiteral("a: b"), "1\\P\\1,2", rows);
    const QString path = QDir(folder).filePath(QStringLiteral("valid.lis"));
    TListeningUnitItem().SaveToFile(path, *t.Unit, *t.Tasks, true);
    return ReadAll(path);
}

void PatchU32(QByteArray& b, qsizetype at, std::uint32_t v)
{
    // Stores the value lowest byte first, as the file does, and overwrites in place. The size
    // stays the same, so the offsets of everything else remain valid.
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

void PatchU16(QByteArray& b, qsizetype at, std::uint16_t v)
{
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}

TEST(ListeningUnit, DamagedFiles)
{
    QTemporaryDir dir;
    const QByteArray valid = ValidUnit(dir.path());
    // Title "Title" (12 bytes), vocabulary "a: b" (10), no picture, one part of 6 + 4 + 2 + 8, the
    // table of two entries at 67.
    const qsizetype table = 25 + 12 + 10 + 20;
    const std::uint32_t first = TByteReader(valid.mid(table)).u32();
    // Two entries of 8 bytes follow offset 67, so the first record must start at 83. The test
    // stops here if the layout has moved, since the patches below would then hit the wrong fields.
    ASSERT_EQ(first, std::uint32_t(table + 16));
    // This is 83 + 55 = 138, where the content block's position is stored, with its size at 142.
    // In the wrapping case, position 0xFFFFFFF8 plus size 9 gives 1 in 32 bits, which would pass a
    // simple end check.
    const qsizetype contentInfo = first + 55;
    // Empty means that nothing of the unit is kept. EmptyFirstTask means that the first record is
    // unusable, its ID included. NoContent means that the record's header was read, so the ID
    // survives and only the content block is refused.
    enum class EExpect { Empty, EmptyFirstTask, NoContent };
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
        EExpect expect;
    } cases[] = {
        { "short header", [](QByteArray& b) { b.truncate(20); }, EExpect::Empty },
        { "magic in other case", [](QByteArray& b) { b[0] = 'l'; }, EExpect::Empty },
        { "title past the end", [](QByteArray& b) { PatchU16(b, 13, 0xFFFF); }, EExpect::Empty },
        { "picture past the end", [](QByteArray& b) { PatchU32(b, 15, 0x7FFFFFFF); }, EExpect::Empty },
        { "part count past the end", [](QByteArray& b) { PatchU16(b, 21, 900); }, EExpect::Empty },
        { "task count past the end", [](QByteArray& b) { PatchU16(b, 23, 60000); }, EExpect::Empty },
        { "part tasks past the end", [](QByteArray& b) { PatchU16(b, 25 + 22 + 6 + 4, 0xFFFF); }, EExpect::Empty },
        { "record inside the header", [=](QByteArray& b) { PatchU32(b, table, 4); }, EExpect::EmptyFirstTask },
        { "record past the end", [=](QByteArray& b) { PatchU32(b, table + 4, 0x7FFFFFF0); }, EExpect::EmptyFirstTask },
        { "record shorter than a header", [=](QByteArray& b) { PatchU32(b, table + 4, 99); }, EExpect::EmptyFirstTask },
        { "block past its record", [=](QByteArray& b) { PatchU32(b, contentInfo + 4, 100000); }, EExpect::NoContent },
        { "block position wrapping", [=](QByteArray& b) { PatchU32(b, contentInfo, 0xFFFFFFF8u); }, EExpect::NoContent },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy shares its data with valid until the patch writes to it, which detaches it, so
        // the next case starts from undamaged bytes again.
        QByteArray bytes = valid;
        c.patch(bytes);
        // The buffer is opened before it is handed over, because ownership moves to the unit and
        // the test has no access to it afterwards.
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        TListeningUnitItem unit;
        unit.OpenUnitStream(std::move(buffer), QStringLiteral("damaged.lis"));
        if (c.expect == EExpect::Empty) {
            EXPECT_EQ(unit.TaskCount(), 0);
            EXPECT_EQ(unit.PartCount(), 0);
            EXPECT_TRUE(unit.Title().isEmpty());
            EXPECT_NE(unit.LastError().Code, TReadError::None) << "the unit keeps why it is empty";
            continue;
        }
        EXPECT_EQ(unit.LastError().Code, TReadError::None) << "a damaged task leaves the unit read";
        ASSERT_EQ(unit.TaskCount(), 2);
        unit.SetTaskIndex(0);
        EXPECT_TRUE(unit.taskGetContent().isNull());
        EXPECT_EQ(unit.taskID().isEmpty(), c.expect == EExpect::EmptyFirstTask);
        // The second task must still read in full, which shows that the damage did not shift or
        // block its neighbour.
        unit.SetTaskIndex(1);
        EXPECT_EQ(unit.taskGetContent(), QByteArray("content-2"));
    }
}

TEST(ListeningUnit, AMissingFileLeavesTheUnitEmptyAndItsName)
{
    QTemporaryDir dir;
    TListeningUnitItem unit;
    unit.OpenUnit(dir.filePath(QStringLiteral("missing.lis")));
    // The name stays empty although a path was passed, so the path that failed cannot be read back
    // from the unit.
    EXPECT_TRUE(unit.Filename().isEmpty());
    EXPECT_EQ(unit.TaskCount(), 0);
    EXPECT_EQ(unit.LastError().Code, TReadError::Io);
}

} // namespace
