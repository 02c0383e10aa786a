#include "imaging/DibFontPackage.h"

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"

#include <QIODevice>

// Font package, little-endian:
//
//   offset  size  field
//   0       2     u16 header size, 266
//   2       4     u32 magic 0x4446504B ("KPFD")
//   6       258   face names, 8-bit, separated by ";", zero-terminated (at most 256 read)
//   264     2     u16 number of fonts N
//   266     16×N  font entries:
//                   0   2  u16 font size
//                   2   1  bold, 0 or 1
//                   3   1  italic, 0 or 1
//                   4   4  reserved
//                   8   4  u32 position of the bitmap-font data, from the start of the package
//                   12  4  u32 length of that data
//   then the bitmap-font files at their positions.
//
// Package container, little-endian:
//
//   offset  size  field
//   0       4     u32 magic 0x44465043 ("CPFD")
//   4       2     u16 number of packages M
//   6       12×M  entries: i64 position of the package from the start of the container, u32 size
//   then the packages one after another.

namespace {

constexpr std::size_t kNamesField = 258;
constexpr std::size_t kNamesRead = 256;

// Reads exactly n bytes at pos; empty when f has fewer.
QByteArray ReadAt(QIODevice& f, std::int64_t pos, std::int64_t n)
{
    if (pos < 0 || n < 0 || !f.seek(pos))
        return {};
    QByteArray bytes = f.read(n);
    if (bytes.size() != n)
        return {};
    return bytes;
}

} // namespace

Result<TDibFontPackageHeader> ReadDibFontPackageHeader(QIODevice& f, std::int64_t APos, std::int64_t ALength)
{
    using R = Result<TDibFontPackageHeader>;
    const std::int64_t fileSize = f.size();
    if (APos < 0 || APos > fileSize)
        return R::Fail(TReadError::Truncated, APos, QStringLiteral("package starts outside the file"));
    const std::int64_t length = ALength < 0 ? fileSize - APos : ALength;
    if (length > fileSize - APos)
        return R::Fail(TReadError::Truncated, APos, QStringLiteral("package ends outside the file"));
    if (length < kDibFontPackageHeaderSize)
        return R::Fail(TReadError::Truncated, APos, QStringLiteral("package shorter than its header"));

    const QByteArray head = ReadAt(f, APos, kDibFontPackageHeaderSize);
    if (head.isEmpty())
        return R::Fail(TReadError::Io, APos, QStringLiteral("cannot read the package header"));
    TByteReader r(head);
    if (r.u16() != kDibFontPackageHeaderSize)
        return R::Fail(TReadError::BadMagic, APos, QStringLiteral("wrong package header size"));
    if (r.u32() != kDibFontPackageMagic)
        return R::Fail(TReadError::BadMagic, APos + 2, QStringLiteral("not a font package"));
    const auto names = r.span(kNamesField);
    const std::uint16_t count = r.u16();

    TDibFontPackageHeader header;
    header.Fontnames = WidenBytes(reinterpret_cast<const std::uint8_t*>(names.data()), kNamesRead).trimmed()
        + QLatin1Char(';');

    const std::int64_t tableEnd = kDibFontPackageHeaderSize + std::int64_t(count) * kDibFontPackageEntrySize;
    if (tableEnd > length)
        return R::Fail(TReadError::Truncated, APos + kDibFontPackageHeaderSize,
                       QStringLiteral("%1 font entries do not fit in the package").arg(count));
    const QByteArray table = ReadAt(f, APos + kDibFontPackageHeaderSize, tableEnd - kDibFontPackageHeaderSize);
    if (table.size() != tableEnd - kDibFontPackageHeaderSize)
        return R::Fail(TReadError::Io, APos + kDibFontPackageHeaderSize, QStringLiteral("cannot read the font entries"));

    TByteReader t(table);
    header.Entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::int64_t at = APos + kDibFontPackageHeaderSize + std::int64_t(i) * kDibFontPackageEntrySize;
        TDibFontPackageEntry e;
        e.FontSize = t.u16();
        e.Bold = t.u8() != 0;
        e.Italic = t.u8() != 0;
        t.skip(4);
        e.Position = t.u32();
        e.Length = t.u32();
        // A font over the header or the table would be read from bytes that are not a font.
        if (e.Position < tableEnd || std::int64_t(e.Position) + e.Length > length)
            return R::Fail(TReadError::Inconsistent, at + 8,
                           QStringLiteral("font %1 lies outside the package").arg(i));
        header.Entries.push_back(e);
    }
    return header;
}

Result<std::vector<TDibFontPackageFileInfo>> ReadDibFontContainer(QIODevice& f)
{
    using R = Result<std::vector<TDibFontPackageFileInfo>>;
    const QByteArray head = ReadAt(f, 0, kDibFontContainerHeaderSize);
    if (head.isEmpty())
        return R::Fail(TReadError::Truncated, 0, QStringLiteral("container shorter than its header"));
    TByteReader r(head);
    if (r.u32() != kDibFontContainerMagic)
        return R::Fail(TReadError::BadMagic, 0, QStringLiteral("not a font package container"));
    const std::uint16_t count = r.u16();
    const std::int64_t tableSize = std::int64_t(count) * kDibFontContainerEntrySize;
    if (tableSize > f.size() - std::int64_t(kDibFontContainerHeaderSize))
        return R::Fail(TReadError::Truncated, kDibFontContainerHeaderSize,
                       QStringLiteral("%1 package entries do not fit in the container").arg(count));
    const QByteArray table = ReadAt(f, kDibFontContainerHeaderSize, tableSize);
    if (table.size() != tableSize)
        return R::Fail(TReadError::Io, kDibFontContainerHeaderSize, QStringLiteral("cannot read the package entries"));

    TByteReader t(table);
    std::vector<TDibFontPackageFileInfo> entries;
    entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        TDibFontPackageFileInfo e;
        e.Position = t.i64();
        e.Size = t.u32();
        entries.push_back(e);
    }
    return entries;
}

QByteArray BuildDibFontPackage(const QString& AFontnames, const std::vector<TDibFontPackageFont>& AFonts)
{
    const QByteArray names = EncodeCp1252(AFontnames);
    if (names.size() > qsizetype(kNamesRead) || names.contains('\0') || AFonts.size() > 0xFFFF)
        return {};
    const std::uint64_t tableEnd = kDibFontPackageHeaderSize + AFonts.size() * kDibFontPackageEntrySize;
    std::uint64_t total = tableEnd;
    for (const TDibFontPackageFont& font : AFonts)
        total += std::uint64_t(font.Data.size());
    if (total > 0xFFFFFFFFu)
        return {};

    TByteWriter w;
    w.u16(kDibFontPackageHeaderSize);
    w.u32(kDibFontPackageMagic);
    w.bytes(names);
    w.zeros(kNamesField - std::size_t(names.size()));
    w.u16(std::uint16_t(AFonts.size()));
    std::uint32_t position = std::uint32_t(tableEnd);
    for (const TDibFontPackageFont& font : AFonts) {
        w.u16(font.FontSize);
        w.u8(font.Bold ? 1 : 0);
        w.u8(font.Italic ? 1 : 0);
        w.zeros(4);
        w.u32(position);
        w.u32(std::uint32_t(font.Data.size()));
        position += std::uint32_t(font.Data.size());
    }
    for (const TDibFontPackageFont& font : AFonts)
        w.bytes(font.Data);
    return w.ok() ? w.take() : QByteArray();
}
