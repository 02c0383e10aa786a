#pragma once
// The font package (".dfp": several bitmap fonts of one or more faces, one per size and style)
// and the package container (several packages in one file): their headers, read and written.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;

inline constexpr std::uint16_t kDibFontPackageHeaderSize = 266;
inline constexpr std::uint32_t kDibFontPackageMagic = 0x4446504B;   // "KPFD"
inline constexpr std::size_t kDibFontPackageEntrySize = 16;
inline constexpr std::uint32_t kDibFontContainerMagic = 0x44465043; // "CPFD"
inline constexpr std::size_t kDibFontContainerHeaderSize = 6;
inline constexpr std::size_t kDibFontContainerEntrySize = 12;

// One font of a package. Position counts from the start of the package.
struct TDibFontPackageEntry {
    std::uint16_t FontSize { 0 };
    bool Bold { false };
    bool Italic { false };
    std::uint32_t Position { 0 };
    std::uint32_t Length { 0 };
};

struct TDibFontPackageHeader {
    // The face names, trimmed, with ";" appended.
    QString Fontnames;
    std::vector<TDibFontPackageEntry> Entries;
};

// One package of a container. Position counts from the start of the container.
struct TDibFontPackageFileInfo {
    std::int64_t Position { 0 };
    std::uint32_t Size { 0 };
};

// The header and entry table of the package that starts at APos of f and takes ALength bytes
// (to the end of f when negative). Refused for a package outside f, a wrong header size or magic,
// an entry table longer than the package, or font data outside the package or over its table.
// Leaves f anywhere.
Result<TDibFontPackageHeader> ReadDibFontPackageHeader(QIODevice& f, std::int64_t APos = 0,
                                                       std::int64_t ALength = -1);

// The package table of a container: refused for a wrong magic or a table longer than the file.
// Its packages are checked as they are read (ReadDibFontPackageHeader with their place).
Result<std::vector<TDibFontPackageFileInfo>> ReadDibFontContainer(QIODevice& f);

// A font to put into a package: its size and style and the bytes of its bitmap-font file.
struct TDibFontPackageFont {
    std::uint16_t FontSize { 0 };
    bool Bold { false };
    bool Italic { false };
    QByteArray Data;
};

// The bytes of a package of the fonts, in the given order. AFontnames are the face names
// separated by ";" (as 8-bit text, at most 256 characters). Empty when the package would pass
// 4 GiB or the names do not fit.
QByteArray BuildDibFontPackage(const QString& AFontnames, const std::vector<TDibFontPackageFont>& AFonts);
