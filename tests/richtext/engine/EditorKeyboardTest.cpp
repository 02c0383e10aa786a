/*
 * Checks how key presses become editor commands and how the table of shortcuts is saved and read
 * back. A recording editor stands behind the keyboard: a test presses a key, takes the recorded
 * calls as text and compares them. The storage tests write the table to memory or to a temporary
 * folder, damage it or cut it short, and load it again, watching both the returned result and the
 * messages the editor receives. Taking the record also empties it, so calls a test leaves behind
 * turn up in its next comparison.
 */
#include "EngineTestSupport.h"
#include "FileTestSupport.h"
#include "KillSupport.h"

#include "platform/FileStream.h"
#include "platform/SaveFile.h"
#include "platform/VirtualKeys.h"
#include "richtext/engine/EditorKeyboard.h"
#include "richtext/engine/EditorOperations.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

// Records the operations the bindings run, as "Name" or "Name(argument)".
class TRecordingEditor : public IEditorOperations {
public:
    bool CanModify() const override { return Modifiable; }
    void InsertObjectOf(int Kind) override { Log("InsertObjectOf", Kind); }
    void FormatFont() override { Log("FormatFont"); }
    void ModifyFormat() override { Log("ModifyFormat"); }
    void ApplyFontFast(int Index) override { Log("ApplyFontFast", Index); }
    void ApplyParaFast(int Index) override { Log("ApplyParaFast", Index); }
    void ToggleStyle(int Style) override { Log("ToggleStyle", Style); }
    void SetHyperLink(int Kind) override { Log("SetHyperLink", Kind); }
    void FormatPara() override { Log("FormatPara"); }
    void EditCopy() override { Log("EditCopy"); }
    void EditPaste() override { Log("EditPaste"); }
    void EditCut() override { Log("EditCut"); }
    void NewDocument() override { Log("NewDocument"); }
    void SetAlignment(int Align) override { Log("SetAlignment", Align); }
    void ChangeCase() override { Log("ChangeCase"); }
    void Clear() override { Log("Clear"); }
    void SelectAll() override { Log("SelectAll"); }
    void BrowseHyperLinks() override { Log("BrowseHyperLinks"); }
    void ShowMessage(const QString& Text) override { Messages << Text; }

    // Joins the calls with blanks and empties the list, so a check sees just what ran since the
    // one before. Two calls read as "EditCopy ModifyFormat", and no call gives an empty string.
    QString Take()
    {
        const QString last = Calls.join(u' ');
        Calls.clear();
        return last;
    }

    bool Modifiable { true };
    QStringList Calls;
    // Take does not empty this list, so a test clears it before it expects one exact message.
    QStringList Messages;

private:
    // A negative argument stands for "none" and leaves the bare name. Zero is a real argument and
    // is kept, as in "ToggleStyle(0)".
    void Log(const char* name, int arg = -1)
    {
        Calls << (arg < 0 ? QString::fromLatin1(name) : QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(arg));
    }
};

// Works for capitals: 'C' gives vkA + 2. A small letter would land 32 codes higher, on another
// key.
constexpr std::uint16_t Letter(char c) { return std::uint16_t(vkA + (c - 'A')); }

class EditorKeyboardTest : public ::testing::Test {
protected:
    // Must stay above Keyboard, which gets its address: members are destroyed in reverse order, so
    // the editor outlives the keyboard.
    TRecordingEditor Editor;
    TEditorKeyboard Keyboard { &Editor };
    QTemporaryDir Dir;
};

TEST_F(EditorKeyboardTest, DefaultBindingsRunTheirCommands)
{
    struct Case {
        std::uint16_t key;
        bool shift;
        bool ctrl;
        const char* call;
    };
    // The function keys do not count straight up. With Ctrl, vkF1 gives font 11, yet vkF1 + 9
    // gives 10 and vkF1 + 11 gives 20; with Shift, vkF1 + 8 gives paragraph format 19 and vkF1 + 9
    // gives 10.
    const Case cases[] = {
        { Letter('B'), false, true, "ToggleStyle(0)" },
        { Letter('K'), false, true, "ToggleStyle(4)" },
        { Letter('F'), false, true, "FormatFont" },
        { Letter('F'), true, true, "ModifyFormat" },
        { vk0 + 7, false, true, "ApplyFontFast(7)" },
        { vkF1 + 9, false, true, "ApplyFontFast(10)" },
        { vkF1, false, true, "ApplyFontFast(11)" },
        { vkF1 + 11, false, true, "ApplyFontFast(20)" },
        { vk0 + 3, true, true, "ApplyParaFast(3)" },
        { vkF1 + 9, true, false, "ApplyParaFast(10)" },
        { vkF1 + 8, true, false, "ApplyParaFast(19)" },
        { vkF1 + 11, true, false, "ApplyParaFast(20)" },
        { Letter('H'), true, true, "SetHyperLink(0)" },
        { Letter('M'), false, true, "SetHyperLink(1)" },
        { Letter('P'), true, true, "FormatPara" },
        { Letter('C'), false, true, "EditCopy" },
        { vkInsert, false, true, "EditCopy" },
        { Letter('X'), false, true, "EditCut" },
        { vkDelete, true, false, "EditCut" },
        { Letter('V'), false, true, "EditPaste" },
        { Letter('N'), false, true, "NewDocument" },
        { Letter('E'), false, true, "SetAlignment(1)" },
        { Letter('J'), false, true, "SetAlignment(3)" },
        { vkF1 + 2, false, false, "ChangeCase" },
        // Taken, with nothing to do.
        { Letter('G'), false, true, "" },
        { Letter('H'), false, true, "" },
        { Letter('Y'), false, true, "" },
        { Letter('P'), false, true, "" },
        { Letter('S'), true, true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The result tells whether the key is bound, not whether something ran: the rows with an
        // empty call still expect true.
        EXPECT_TRUE(Keyboard.DoKeyDown(c.key, c.shift, c.ctrl, false));
        EXPECT_EQ(Editor.Take(), QString::fromLatin1(c.call));
    }
    EXPECT_FALSE(Keyboard.DoKeyDown(Letter('Q'), false, true, false));
    EXPECT_FALSE(Keyboard.DoKeyDown(Letter('B'), false, false, false));
    EXPECT_FALSE(Keyboard.DoSysKeyDown(Letter('B'), false, true)) << "Alt makes another key";
    EXPECT_TRUE(Editor.Take().isEmpty());
}

TEST_F(EditorKeyboardTest, AReadOnlyEditorStillCopiesAndReportsEveryBinding)
{
    // All four keys count as taken although nothing may be changed. Paste and the style toggle are
    // held back before they reach the editor, while ModifyFormat goes through like the copy.
    Editor.Modifiable = false;
    EXPECT_TRUE(Keyboard.DoKeyDown(Letter('C'), false, true, false));
    EXPECT_TRUE(Keyboard.DoKeyDown(Letter('V'), false, true, false));
    EXPECT_TRUE(Keyboard.DoKeyDown(Letter('B'), false, true, false));
    EXPECT_TRUE(Keyboard.DoKeyDown(Letter('F'), true, true, false));
    EXPECT_EQ(Editor.Take(), u"EditCopy ModifyFormat");
}

TEST_F(EditorKeyboardTest, LookUpsFindTheFirstNonZeroShortcut)
{
    EXPECT_EQ(Keyboard.GetRoutine(0), 0) << "no shortcut is no binding";
    EXPECT_EQ(Keyboard.GetRoutine(Letter('B') | ShortcutCtrl), 54);
    // Two entries now hold Ctrl+B, this one and the default one with routine 54. The search goes
    // from the front, so entry 3 with routine 4 wins and the key inserts an object instead of
    // toggling a style.
    Keyboard.Keys[3].keyShortcut = Letter('B') | ShortcutCtrl; // InsertVideo
    EXPECT_EQ(Keyboard.GetRoutine(Letter('B') | ShortcutCtrl), 4);
    EXPECT_TRUE(Keyboard.DoKeyDown(Letter('B'), false, true, false));
    EXPECT_EQ(Editor.Take(), u"InsertObjectOf(5)");
    // The caller passes neither Shift nor Ctrl here; DoSysKeyDown itself stands for the Alt part
    // of the shortcut.
    Keyboard.Keys[5].keyShortcut = Letter('A') | ShortcutAlt;
    EXPECT_TRUE(Keyboard.DoSysKeyDown(Letter('A'), false, false));
    EXPECT_EQ(Editor.Take(), u"InsertObjectOf(6)");
    Keyboard.Keys[10].keyRoutine = 500; // a stored routine nobody knows
    EXPECT_TRUE(Keyboard.DoKeyDown(Letter('H'), false, true, false));
    EXPECT_TRUE(Editor.Take().isEmpty());
    Keyboard.DefaultKeys();
    EXPECT_EQ(Keyboard.GetRoutine(Letter('B') | ShortcutCtrl), 54);
    // Built without an editor, so running a command has to allow for there being none to call.
    TEditorKeyboard alone;
    EXPECT_TRUE(alone.DoKeyDown(Letter('C'), false, true, false)) << "no editor, still taken";
}

TEST_F(EditorKeyboardTest, CommandNamesForTheCustomiser)
{
    // The count is also a valid index: 86 still has a name and 87 is the first tested index
    // without one. A loop that stops before the count would miss InsertComment.
    EXPECT_EQ(TEditorKeyboard::GetEditorCommandCount(), 86);
    EXPECT_EQ(TEditorKeyboard::GetEditorCommandName(0), u"InsertAnimate");
    EXPECT_EQ(TEditorKeyboard::GetEditorCommandName(12), u"ApplyFont01");
    EXPECT_EQ(TEditorKeyboard::GetEditorCommandName(52), u"ApplyParagraph20");
    EXPECT_EQ(TEditorKeyboard::GetEditorCommandName(79), u"EditClear");
    EXPECT_EQ(TEditorKeyboard::GetEditorCommandName(86), u"InsertComment");
    EXPECT_TRUE(TEditorKeyboard::GetEditorCommandName(87).isEmpty());
    EXPECT_TRUE(TEditorKeyboard::GetEditorCommandName(-1).isEmpty());
}

TEST_F(EditorKeyboardTest, TheKeyFileIs507BytesAndLoadsBackTheSameTable)
{
    Keyboard.Keys[0].keyShortcut = vkF1 + 4;
    Keyboard.Keys[0].keyExpert = 1;
    const QString path = Dir.filePath("editor.key");
    ASSERT_TRUE(Keyboard.SaveToFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The title takes 28 two-byte characters, 56 bytes. Four bytes of magic and a two-byte count
    // bring the header to 62, and 89 bindings of 5 bytes add 445, which makes 507.
    ASSERT_EQ(bytes.size(), 507);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), 28),
              u"orvantellopo Editor Keyboard");
    const auto* u = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    EXPECT_EQ(LoadU32(u + 56), 65088u);
    // The stored number is the highest index, one less than the 89 bindings that follow.
    EXPECT_EQ(LoadU16(u + 60), 88);
    EXPECT_EQ(LoadU16(u + 62), 0);              // item 0's routine
    EXPECT_EQ(LoadU16(u + 64), vkF1 + 4);       // its shortcut
    EXPECT_EQ(u[66], 1);
    // A binding is two bytes of routine, two of shortcut and one for keyExpert. Entry 87 therefore
    // begins at 62 + 435 = 497, with its shortcut at 499.
    EXPECT_EQ(LoadU16(u + 62 + 87 * 5), 67);    // Ctrl+Insert copies
    EXPECT_EQ(LoadU16(u + 62 + 87 * 5 + 2), vkInsert | ShortcutCtrl);

    // Starts from the default table, so the changed entry 0 can match only if it came from the
    // file.
    TEditorKeyboard other(&Editor);
    const Result<std::size_t> read = other.LoadFromFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, EditorKeyCount);
    EXPECT_EQ(other.Keys, Keyboard.Keys);
    EXPECT_TRUE(Editor.Messages.isEmpty());
}

TEST_F(EditorKeyboardTest, AWrongOrShortKeyFileIsRefusedWithTheMessage)
{
    const QByteArray good = Keyboard.SaveToData();
    struct Case {
        const char* name;
        QByteArray bytes;
        TReadError code;
    };
    QByteArray title = good;
    title[2] = 'O'; // "o" must match exactly
    QByteArray magic = good;
    magic[56] = 0x41;
    QByteArray last = good;
    // The low byte of the count turns 88 into 87. A smaller count is refused too, not read as a
    // shorter table.
    last[60] = 87;
    const Case cases[] = {
        { "header only", good.left(62), TReadError::Truncated },
        { "empty", QByteArray(), TReadError::Truncated },
        { "title case", title, TReadError::BadMagic },
        { "magic", magic, TReadError::BadHeader },
        { "item count", last, TReadError::BadHeader },
    };
    TEditorKeyboard keys(&Editor);
    // Makes the table differ from the defaults, so a failed load that reset it would be noticed as
    // well as one that overwrote it.
    keys.Keys[1].keyShortcut = 77;
    const TEditorKeys before = keys.Keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QBuffer works on the array it is given and needs it writable, so each round uses its own
        // copy, declared first to outlive the buffer.
        QByteArray data = c.bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        Editor.Messages.clear();
        const Result<std::size_t> read = keys.LoadFromStream(buffer);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().Code, c.code);
        EXPECT_EQ(Editor.Messages, QStringList { QStringLiteral("File format is invalid!") });
        EXPECT_EQ(keys.Keys, before);
    }
    Editor.Messages.clear();
    const Result<std::size_t> missing = keys.LoadFromFile(Dir.filePath("missing.key"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().Code, TReadError::Io);
}

TEST_F(EditorKeyboardTest, AKeyFileCutShortReplacesOnlyItsWholeBindings)
{
    Keyboard.Keys[0].keyShortcut = 1;
    Keyboard.Keys[1].keyShortcut = 2;
    Keyboard.Keys[2].keyShortcut = 3;
    QByteArray data = Keyboard.SaveToData().left(62 + 2 * 5 + 3); // two bindings and part of a third
    TEditorKeyboard keys(&Editor);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const Result<std::size_t> read = keys.LoadFromStream(buffer);
    // A file that ends right after its header is an error, but one that ends after some whole
    // bindings is a success, and the value tells how many were taken.
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, 2u) << "the file ends early";
    EXPECT_EQ(keys.Keys[0].keyShortcut, 1);
    EXPECT_EQ(keys.Keys[1].keyShortcut, 2);
    EXPECT_EQ(keys.Keys[2], TEditorKeyboard().Keys[2]) << "a part of a binding is not read";
    EXPECT_TRUE(Editor.Messages.isEmpty());
}

// A file that cannot be opened reads as empty, so a comparison with a saved table fails for a lost
// file too.
QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(EditorKeyboardTest, AFullDiskKeepsTheOldKeyFile)
{
    const QString path = Dir.filePath("editor.key");
    ASSERT_TRUE(Keyboard.SaveToFile(path));
    const QByteArray old = Contents(path);
    Keyboard.Keys[0].keyShortcut = 9;
    {
        // The limit of 100 lies below the 507 bytes, so the write cannot finish. The block ends
        // the limit before the file is read back.
        FileSizeLimit limit(100);
        const Result<void> saved = Keyboard.SaveToFile(path);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().Code, TReadError::Io);
        EXPECT_FALSE(saved.error().Text.isEmpty());
    }
    EXPECT_EQ(Contents(path), old);
    EXPECT_FALSE(Keyboard.SaveToFile(Dir.filePath("no/such/folder/editor.key")));
}

TEST_F(EditorKeyboardTest, ASaveKilledAtAnyStepLeavesTheOldFileOrTheNewOne)
{
    const QString path = Dir.filePath("editor.key");
    ASSERT_TRUE(Keyboard.SaveToFile(path));
    const QByteArray old = Contents(path);
    // The new table has to differ from the stored one, or the old file could not be told from the
    // new one.
    Keyboard.Keys[0].keyShortcut = 9;
    const QByteArray fresh = Keyboard.SaveToData();
    const int kills = WalkKills([] {},
        [&](const TConfirm& confirm) {
            if (Keyboard.SaveToFile(path))
                confirm(1);
        },
        [&](const TKillRun&) { EXPECT_EQ(Contents(path), old); });
    EXPECT_GE(kills, 2) << "a write and the rename were seen";
    // Whatever the killed runs left in the folder must not stop a later save.
    ASSERT_TRUE(Keyboard.SaveToFile(path));
    EXPECT_EQ(Contents(path), fresh);
}

} // namespace
