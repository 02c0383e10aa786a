/*
 * Turns key presses into editor commands and keeps the bindings as a table that can be saved and
 * loaded. A key and its modifiers are merged into one 16-bit shortcut, GetRoutine searches the
 * slots for it, and RunRoutine carries out the routine number stored in the slot found. A slot's
 * position and its routine number are separate things, which lets several shortcuts lead to one
 * command. Routine numbers are positions in kCommandNames and are also what the key file stores,
 * so reordering the names would change the meaning of saved files.
 */
#include "richtext/engine/EditorKeyboard.h"

#include "foundation/ByteStream.h"
#include "platform/SaveFile.h"
#include "platform/VirtualKeys.h"
#include "richtext/engine/EditorOperations.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

constexpr char16_t kFileTitle[] = u"orvantellopo Editor Keyboard";
// std::size counts the terminating zero, which is not written to the file, hence the 1 taken off.
constexpr std::size_t kFileTitleLength = std::size(kFileTitle) - 1;
const QString kInvalidFile = QStringLiteral("File format is invalid!");

constexpr int kCommandCount = 87;

// The commands by routine number; also the texts the key customiser shows.
constexpr std::array<const char16_t*, kCommandCount> kCommandNames = {
    u"InsertAnimate", u"InsertPicture", u"InsertSound", u"InsertVideo", u"InsertCaption", u"InsertJPEG",
    u"InsertSymbol", u"FormatFont", u"ModifyFormat", u"Find", u"Replace", u"ApplyFont0", u"ApplyFont01",
    u"ApplyFont02", u"ApplyFont03", u"ApplyFont04", u"ApplyFont05", u"ApplyFont06", u"ApplyFont07",
    u"ApplyFont08", u"ApplyFont09", u"ApplyFont10", u"ApplyFont11", u"ApplyFont12", u"ApplyFont13",
    u"ApplyFont14", u"ApplyFont15", u"ApplyFont16", u"ApplyFont17", u"ApplyFont18", u"ApplyFont19",
    u"ApplyFont20", u"ApplyParagraph0", u"ApplyParagraph01", u"ApplyParagraph02", u"ApplyParagraph03",
    u"ApplyParagraph04", u"ApplyParagraph05", u"ApplyParagraph06", u"ApplyParagraph07", u"ApplyParagraph08",
    u"ApplyParagraph09", u"ApplyParagraph10", u"ApplyParagraph11", u"ApplyParagraph12", u"ApplyParagraph13",
    u"ApplyParagraph14", u"ApplyParagraph15", u"ApplyParagraph16", u"ApplyParagraph17", u"ApplyParagraph18",
    u"ApplyParagraph19", u"ApplyParagraph20", u"Bold", u"Italic", u"Underline", u"DoubleUnderline",
    u"Strikethrough", u"Superscript", u"Subscript", u"HyperLink", u"FormatBorder", u"FormatTabs",
    u"FormatBullet", u"FormatParagraph", u"Print", u"PageSetup", u"EditCopy", u"EditPaste", u"EditCut",
    u"FileNew", u"FileOpen", u"FileSave", u"FileSaveAs", u"AlignmentLeft", u"AlignmentCenter",
    u"AlignmentRight", u"AlignmentJustified", u"ChangeCase", u"EditClear", u"SelectAll", u"BrowseHyperlinks",
    u"InsertTransPicture", u"InsertMetaFile", u"InsertTextBox", u"InsertDrawing", u"InsertComment",
};

constexpr std::uint16_t Ctrl(std::uint16_t vk) { return std::uint16_t(vk | ShortcutCtrl); }
constexpr std::uint16_t Shift(std::uint16_t vk) { return std::uint16_t(vk | ShortcutShift); }
constexpr std::uint16_t CtrlShift(std::uint16_t vk) { return std::uint16_t(vk | ShortcutCtrl | ShortcutShift); }
// Expects a capital from A to Z, as the offset is counted from 'A': Letter('C') is vkA + 2.
constexpr std::uint16_t Letter(char c) { return std::uint16_t(vkA + (c - 'A')); }
constexpr std::uint16_t Digit(int n) { return std::uint16_t(vk0 + n); }
// Counts from 1, so F(1) is vkF1 itself and F(10) is vkF1 + 9.
constexpr std::uint16_t F(int n) { return std::uint16_t(vkF1 + n - 1); }

// Object kinds of the insert commands 0 to 5 and 82 to 85.
constexpr int kInsertKinds[] = { 3, 2, 4, 5, 7, 6 };
// Indexed by routine minus 82, so routine 83 inserts an object of kind 9. The order must stay in
// step with the last insert names in the command table.
constexpr int kLateInsertKinds[] = { 11, 9, 10, 8 };

} // namespace

// The editor may be null: RunRoutine and Refuse both check for it, and the key table works without
// one.
TEditorKeyboard::TEditorKeyboard(IEditorOperations* AEditor)
    : FEditor(AEditor)
{
    DefaultKeys();
}

// Clearing everything first removes earlier customisations, loaded ones included. The first 87
// slots each get their own index as routine, which is why the bind calls below can use a routine
// number as the slot.
void TEditorKeyboard::DefaultKeys()
{
    Keys.fill(TEditorKeyItem {});
    for (int i = 0; i < kCommandCount; ++i)
        Keys[std::size_t(i)].keyRoutine = std::uint16_t(i);
    const auto bind = [this](int item, std::uint16_t shortcut) { Keys[std::size_t(item)].keyShortcut = shortcut; };
    bind(6, Ctrl(Letter('Y')));
    bind(7, Ctrl(Letter('F')));
    bind(8, CtrlShift(Letter('F')));
    bind(9, Ctrl(Letter('G')));
    bind(10, Ctrl(Letter('H')));
    // Font formats 0 to 9 take slots 11 to 20 and paragraph formats 0 to 9 take slots 32 to 41, so
    // n = 3 binds slot 14 to Ctrl+3 and slot 35 to Ctrl+Shift+3.
    for (int n = 0; n <= 9; ++n) {
        bind(11 + n, Ctrl(Digit(n)));
        bind(32 + n, CtrlShift(Digit(n)));
    }
    // Format 10 sits on F10, while formats 11 to 19 go to F1 to F9 in the loop below: n = 1 binds
    // slot 22, format 11, to Ctrl+F1. Format 20 then takes F12, and F11 stays unbound.
    bind(21, Ctrl(F(10)));
    bind(42, Shift(F(10)));
    for (int n = 1; n <= 9; ++n) {
        bind(21 + n, Ctrl(F(n)));
        bind(42 + n, Shift(F(n)));
    }
    bind(31, Ctrl(F(12)));
    bind(52, Shift(F(12)));
    bind(53, Ctrl(Letter('B')));
    bind(54, Ctrl(Letter('I')));
    bind(55, Ctrl(Letter('U')));
    bind(56, Ctrl(Letter('D')));
    bind(57, Ctrl(Letter('K')));
    bind(60, CtrlShift(Letter('H')));
    bind(61, CtrlShift(Letter('B')));
    bind(62, CtrlShift(Letter('T')));
    bind(63, CtrlShift(Letter('U')));
    bind(64, CtrlShift(Letter('P')));
    bind(65, Ctrl(Letter('P')));
    bind(67, Ctrl(Letter('C')));
    bind(68, Ctrl(Letter('V')));
    bind(69, Ctrl(Letter('X')));
    bind(70, Ctrl(Letter('N')));
    bind(71, Ctrl(Letter('O')));
    bind(72, CtrlShift(Letter('S')));
    bind(74, Ctrl(Letter('L')));
    bind(75, Ctrl(Letter('E')));
    bind(76, Ctrl(Letter('R')));
    bind(77, Ctrl(Letter('J')));
    bind(78, F(3));
    bind(86, Ctrl(Letter('M')));
    // Second shortcuts for copy (67) and cut (69). They need slots past the 87 commands because a
    // slot holds a single shortcut.
    Keys[87] = TEditorKeyItem { 67, Ctrl(vkInsert), 0 };
    Keys[88] = TEditorKeyItem { 69, Shift(vkDelete), 0 };
}

// Returns the slot index plus one, not the routine number, so that 0 can mean no match.
// Ctrl+Insert sits in slot 87 and returns 88; DoKeyDown then subtracts one and reads routine 67
// there. If two slots share a shortcut, the lower one wins.
std::uint16_t TEditorKeyboard::GetRoutine(std::uint16_t Key) const
{
    for (int i = 0; i < EditorKeyCount; ++i) {
        const std::uint16_t shortcut = Keys[std::size_t(i)].keyShortcut;
        // Unbound slots hold 0, so without the first test a Key of 0 would match one of them.
        if (shortcut != 0 && shortcut == Key)
            return std::uint16_t(i + 1);
    }
    return 0;
}

// The result says whether the key is bound, not whether anything happened: a bound command that is
// held back because the document may not change still returns true.
bool TEditorKeyboard::DoKeyDown(std::uint16_t Key, bool IsShift, bool IsCtrl, bool IsAlt)
{
    if (IsCtrl)
        Key |= ShortcutCtrl;
    if (IsShift)
        Key |= ShortcutShift;
    if (IsAlt)
        Key |= ShortcutAlt;
    const std::uint16_t found = GetRoutine(Key);
    if (found == 0)
        return false;
    RunRoutine(Keys[found - 1u].keyRoutine);
    return true;
}

bool TEditorKeyboard::DoSysKeyDown(std::uint16_t Key, bool IsShift, bool IsCtrl)
{
    return DoKeyDown(Key, IsShift, IsCtrl, true);
}

void TEditorKeyboard::RunRoutine(std::uint16_t routine)
{
    IEditorOperations* e = FEditor;
    if (!e)
        return;
    // Commands that only read the document run always; the others only while it may change.
    switch (routine) {
    case 8:
        e->ModifyFormat();
        return;
    case 67:
        e->EditCopy();
        return;
    case 80:
        e->SelectAll();
        return;
    case 81:
        e->BrowseHyperLinks();
        return;
    default:
        break;
    }
    // From here on every command needs a document that may change. A routine number above 86,
    // which a loaded file can contain, matches none of the branches below and does nothing.
    if (!e->CanModify())
        return;
    if (routine <= 5) {
        e->InsertObjectOf(kInsertKinds[routine]);
    } else if (routine >= 82 && routine <= 85) {
        e->InsertObjectOf(kLateInsertKinds[routine - 82]);
    } else if (routine == 7) {
        e->FormatFont();
    } else if (routine >= 11 && routine <= 31) {
        // Passes the format number counted from the start of its group: routine 22 applies font
        // format 11, and routine 43 in the next branch applies paragraph format 11.
        e->ApplyFontFast(routine - 11);
    } else if (routine >= 32 && routine <= 52) {
        e->ApplyParaFast(routine - 32);
    } else if (routine >= 53 && routine <= 59) {
        e->ToggleStyle(routine - 53);
    } else if (routine == 60 || routine == 86) {
        e->SetHyperLink(routine == 60 ? 0 : 1);
    } else if (routine == 64) {
        e->FormatPara();
    } else if (routine == 68) {
        e->EditPaste();
    } else if (routine == 69) {
        e->EditCut();
    } else if (routine == 70) {
        e->NewDocument();
    } else if (routine >= 74 && routine <= 77) {
        // Passes 0 to 3 in the order left, center, right, justified, as in the command names.
        e->SetAlignment(routine - 74);
    } else if (routine == 78) {
        e->ChangeCase();
    } else if (routine == 79) {
        e->Clear();
    }
    // Find, Replace, the border, tab and bullet formats, printing and the file commands take
    // their key and do nothing here.
}

// Empty slots are written too, so a binding's place in the file gives its slot. Each takes 5
// bytes, two 16-bit values and one 8-bit value, and LoadFromStream must read the fields in this
// same order.
QByteArray TEditorKeyboard::SaveToData() const
{
    TByteWriter w;
    for (std::size_t i = 0; i < kFileTitleLength; ++i)
        w.u16(kFileTitle[i]);
    w.u32(FileMagic);
    w.u16(FileLastItem);
    for (const TEditorKeyItem& k : Keys) {
        w.u16(k.keyRoutine);
        w.u16(k.keyShortcut);
        w.u8(k.keyExpert);
    }
    return w.take();
}

Result<void> TEditorKeyboard::SaveToFile(const QString& AFile)
{
    return SaveWholeFile(AFile, SaveToData());
}

// The user sees one general message, while the exact reason and offset go back to the caller. A
// file that can't be opened does not pass through here, so it shows no message.
Result<std::size_t> TEditorKeyboard::Refuse(TReadError code, std::int64_t offset, const QString& why)
{
    if (FEditor)
        FEditor->ShowMessage(kInvalidFile);
    return Result<std::size_t>::Fail(code, offset, why);
}

Result<std::size_t> TEditorKeyboard::LoadFromFile(const QString& AFile)
{
    // Read only, without a lock: others may go on reading and writing it.
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        return Result<std::size_t>::Fail(TReadError::Io, 0, file.errorString());
    return LoadFromStream(file);
}

Result<std::size_t> TEditorKeyboard::LoadFromStream(QIODevice& AStream)
{
    // Reads at most FileSize bytes; anything after that stays unread in the stream.
    const QByteArray bytes = AStream.read(qint64(FileSize));
    // Data that stops exactly at the end of the header is refused as well, since it holds no part
    // of a binding.
    if (bytes.size() <= qsizetype(HeaderSize))
        return Refuse(TReadError::Truncated, bytes.size(), QStringLiteral("The key file ends inside its header"));
    TByteReader r(bytes);
    for (std::size_t i = 0; i < kFileTitleLength; ++i)
        if (r.u16() != kFileTitle[i])
            return Refuse(TReadError::BadMagic, 0, QStringLiteral("The key file's title is wrong"));
    // The offset 56 is where the title ends: 28 characters of 2 bytes. No slot has been written
    // yet at this point, so a refused file leaves the bindings as they were.
    if (r.u32() != FileMagic || r.u16() != FileLastItem)
        return Refuse(TReadError::BadHeader, 56, QStringLiteral("The key file's header is wrong"));
    // Only whole bindings replace the present ones.
    const std::size_t whole = std::min<std::size_t>(r.remaining() / TEditorKeyItem::Size, EditorKeyCount);
    // A short file replaces only the first slots and the rest keep their current bindings. With 12
    // bytes after the header, 12 / 5 gives 2 whole bindings and the last 2 bytes are ignored; with
    // fewer than 5 the load succeeds and returns 0.
    for (std::size_t i = 0; i < whole; ++i) {
        TEditorKeyItem& k = Keys[i];
        k.keyRoutine = r.u16();
        k.keyShortcut = r.u16();
        k.keyExpert = r.u8();
    }
    return whole;
}

// Gives 86, the highest index GetEditorCommandName accepts, so a loop over the names has to
// include this value.
int TEditorKeyboard::GetEditorCommandCount()
{
    return kCommandCount - 1;
}

// An index outside the table gives a null string and not an error.
QString TEditorKeyboard::GetEditorCommandName(int index)
{
    if (index < 0 || index >= kCommandCount)
        return {};
    return QString::fromUtf16(kCommandNames[std::size_t(index)]);
}
