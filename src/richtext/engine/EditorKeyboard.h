#pragma once
// The editor's key bindings: 89 items, each tying a shortcut to an editor command, with their
// default table, the look-up that runs a command, and the key file they are saved in.

#include "foundation/Result.h"

#include <QString>

#include <array>
#include <cstdint>

class QIODevice;
class IEditorOperations;

// One binding, 5 bytes as stored: keyRoutine u16, keyShortcut u16 (0 none), keyExpert u8.
struct TEditorKeyItem {
    static constexpr std::size_t Size = 5;
    friend bool operator==(const TEditorKeyItem&, const TEditorKeyItem&) = default;

    std::uint16_t keyRoutine { 0 };
    std::uint16_t keyShortcut { 0 };
    std::uint8_t keyExpert { 0 }; // kept and stored, not consulted
};

inline constexpr int EditorKeyCount = 89;
using TEditorKeys = std::array<TEditorKeyItem, EditorKeyCount>;

// The key file, little-endian, 507 bytes:
//   offset size field
//        0   56 the 28 UTF-16 characters "orvantellopo Editor Keyboard", no terminator
//       56    4 65088
//       60    2 88
//       62  445 the 89 bindings
class TEditorKeyboard {
public:
    static constexpr std::uint32_t FileMagic = 0xFE40;
    static constexpr std::uint16_t FileLastItem = 88;
    static constexpr std::size_t HeaderSize = 62;
    static constexpr std::size_t FileSize = HeaderSize + EditorKeyCount * TEditorKeyItem::Size;

    // The commands act on AEditor, which may be null (no command runs then).
    explicit TEditorKeyboard(IEditorOperations* AEditor = nullptr);

    void DefaultKeys();
    // 1 + the index of the first binding of this shortcut; 0 when none (a shortcut of 0 never
    // binds).
    std::uint16_t GetRoutine(std::uint16_t Key) const;
    // Adds the modifier bits to a virtual-key code and runs the bound command; true when a
    // binding was found, whether or not the command could act.
    bool DoKeyDown(std::uint16_t Key, bool IsShift, bool IsCtrl, bool IsAlt);
    // The same for a key pressed with Alt.
    bool DoSysKeyDown(std::uint16_t Key, bool IsShift, bool IsCtrl);

    // Replaces the file only once it is written whole.
    Result<void> SaveToFile(const QString& AFile);
    // A file with a wrong header, or of 62 bytes or less, is refused with the message "File
    // format is invalid!" and the bindings stay; after a valid header only the whole bindings
    // that follow replace the present ones. Gives how many were read: fewer than EditorKeyCount
    // when the file ends early.
    Result<std::size_t> LoadFromFile(const QString& AFile);
    Result<std::size_t> LoadFromStream(QIODevice& AStream);
    // The stored form of the present table.
    QByteArray SaveToData() const;

    // 86, the highest command number.
    static int GetEditorCommandCount();
    // The command's name; empty outside 0 ... 86.
    static QString GetEditorCommandName(int index);

    IEditorOperations* FEditor { nullptr };
    TEditorKeys Keys {};

private:
    void RunRoutine(std::uint16_t routine);
    Result<std::size_t> Refuse(TReadError code, std::int64_t offset, const QString& why);
};
