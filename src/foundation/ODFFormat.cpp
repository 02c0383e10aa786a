#include "foundation/ODFFormat.h"

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"

#include <cstring>
#include <string_view>

// Current header TODFHeader (126 bytes), at the table's first byte:
//   offset size field
//   0      4    hdVersion          0x00030000
//   4      4    hdDatabaseVersion
//   8      2    hdStructSize       126
//   10     4    hdfDeleteds
//   14     2    hdfStyle           0 ordinary, 1 packed
//   16     4    hdfRecNum
//   20     2    hdfOffset          126 + 18 x fields: position of record 1
//   22     2    hdfRecSize         1 + sum of the field widths
//   24     1    hdfHasMemo         0xFF or 0
//   25     101  hdfDescription
//
// Older header TODFHeaderV2 (28 bytes), when the version word is not 0x00030000:
//   0      13   hdfCode            "Tellopor DBF\0"; or "QV Database File\0" over bytes 0..16
//   13     4    hdfDeleteds        (no count in a "QV Database File" table)
//   17     2    hdfReserved        taken as the style (0 in a "QV Database File" table)
//   19     4    hdfRecNum
//   23     2    hdfOffset          28 + 18 x fields
//   25     2    hdfRecSize
//   27     1    hdfHasMemo
//
// Field descriptor TODFField (18 bytes), one per field right after the header:
//   0      11   ofName             8-bit text, zero-terminated
//   11     1    ofType
//   12     4    ofPosition         first byte inside the record; the first field is at 1
//   16     1    ofLength
//   17     1    ofDecimal
//
// Memo reference TMemoField (10 bytes, inside a record):
//   0      1    mfStyle
//   1      1    mfReserved
//   2      4    mfPosition
//   6      4    mfSize
//
// Records of hdfRecSize bytes follow at hdfOffset; byte 0 of each is the deleted flag.
//
// A packed read-only table (hdfStyle 1) has the descriptors of its used fields only, with their
// positions in the unpacked record, then:
//   hdfOffset              43      index block TODAHeader (below)
//   hdaAddressTableOfset   4 x N   u32 position of each record, N = hdfRecNum
//   hdaDataOfset           ...     the records, each its used fields in descriptor order:
//       8-bit text         u16 length L, L bytes
//       UTF-16 text        u16 code units L, 2 x L bytes
//       memo               u32 S; when S is not 0, the content code byte and the data
//                          (S - 12 bytes from hdaVersion 2 on, S bytes before)
//       any other field    its width (types 1 to 8 and 10; a code above 11 its declared width)
//
// Index block TODAHeader (43 bytes):
//   0      1    hdaIndexed              1: the records are in the order of an index
//   1      16   hdaIndexFieldname       that index's field, 8-bit, zero-terminated
//   17     1    hdaIndexCaseSensitive
//   18     1    hdaIndexAdvanced
//   19     4    hdaAddressTableOfset    the block's position + 43
//   23     4    hdaDataOfset            hdaAddressTableOfset + 4 x N
//   27     4    hdaVersion              2
//   31     12   hdaReserved1..3         0

namespace {

constexpr std::string_view TelloporSignature { "Tellopor DBF\0", 13 };
constexpr std::string_view QVSignature { "QV Database File\0", 17 };

// Offsets inside the two headers, for error reports.
constexpr std::int64_t OffStructSize = 8;
constexpr std::int64_t OffOffset = 20;
constexpr std::int64_t OffRecSize = 22;
constexpr std::int64_t OffV2Offset = 23;
constexpr std::int64_t OffV2RecSize = 25;

enum class TSignature { None, Tellopor, QV, TooShort };

bool startsWith(std::span<const std::byte> head, std::string_view text)
{
    return head.size() >= text.size() && std::memcmp(head.data(), text.data(), text.size()) == 0;
}

bool isPrefixOf(std::span<const std::byte> head, std::string_view text)
{
    return head.size() < text.size() && std::memcmp(head.data(), text.data(), head.size()) == 0;
}

TSignature matchSignature(std::span<const std::byte> head)
{
    if (startsWith(head, TelloporSignature))
        return TSignature::Tellopor;
    if (startsWith(head, QVSignature))
        return TSignature::QV;
    if (isPrefixOf(head, TelloporSignature) || isPrefixOf(head, QVSignature))
        return TSignature::TooShort;
    return TSignature::None;
}

TODFHeader readHeader3(TByteReader& r)
{
    TODFHeader h;
    h.hdVersion = r.u32();
    h.hdDatabaseVersion = r.u32();
    h.hdStructSize = r.u16();
    h.hdfDeleteds = r.u32();
    h.hdfStyle = r.u16();
    h.hdfRecNum = r.u32();
    h.hdfOffset = r.u16();
    h.hdfRecSize = r.u16();
    h.hdfHasMemo = r.u8();
    r.bytes(h.hdfDescription.data(), h.hdfDescription.size());
    return h;
}

TODFHeaderV2 readHeader2(TByteReader& r)
{
    TODFHeaderV2 h;
    r.bytes(h.hdfCode.data(), h.hdfCode.size());
    h.hdfDeleteds = r.u32();
    h.hdfReserved = r.u16();
    h.hdfRecNum = r.u32();
    h.hdfOffset = r.u16();
    h.hdfRecSize = r.u16();
    h.hdfHasMemo = r.u8();
    return h;
}

bool nameHasZero(const TODFField& f)
{
    for (std::uint8_t b : f.ofName)
        if (b == 0)
            return true;
    return false;
}

} // namespace

QString MemoStyleName(std::uint8_t code)
{
    switch (code) {
    case msNone: return QStringLiteral("(None)");
    case msText: return QStringLiteral("(Text)");
    case msFmtText: return QStringLiteral("(FMT Text)");
    case msBitmap: return QStringLiteral("(Bitmap)");
    case msData: return QStringLiteral("(Data)");
    case msJpeg: return QStringLiteral("(JPEG)");
    case msUserData: return QStringLiteral("(User data)");
    case msUnicode: return QStringLiteral("(Unicode)");
    case msWave: return QStringLiteral("(Wave)");
    case msDex: return QStringLiteral("(DEX)");
    case msCFText: return QStringLiteral("(CF Text)");
    case msCUText: return QStringLiteral("(CU Text)");
    case msPng: return QStringLiteral("(PNG)");
    case msMp3: return QStringLiteral("(MP3)");
    case msUtf8: return QStringLiteral("(Utf8)");
    case msCUtf8: return QStringLiteral("(CUtf8)");
    default: return QStringLiteral("(Unknown)");
    }
}

TMemoField TMemoField::Load(const std::uint8_t* p)
{
    return { p[0], p[1], LoadU32(p + 2), LoadU32(p + 6) };
}

void TMemoField::Store(std::uint8_t* p) const
{
    p[0] = mfStyle;
    p[1] = mfReserved;
    StoreU32(p + 2, mfPosition);
    StoreU32(p + 6, mfSize);
}

bool TODFHeaderV2::IsQV() const
{
    return std::memcmp(hdfCode.data(), QVSignature.data(), hdfCode.size()) == 0;
}

TODFHeaderV2 TODFHeaderV2::Tellopor()
{
    TODFHeaderV2 h;
    std::memcpy(h.hdfCode.data(), TelloporSignature.data(), h.hdfCode.size());
    return h;
}

TODFHeaderV2 TODFHeaderV2::QV()
{
    TODFHeaderV2 h;
    std::memcpy(h.hdfCode.data(), QVSignature.data(), h.hdfCode.size());
    return h;
}

TODFField ReadField(TByteReader& r)
{
    TODFField f;
    r.bytes(f.ofName.data(), f.ofName.size());
    f.ofType = r.u8();
    f.ofPosition = r.u32();
    f.ofLength = r.u8();
    f.ofDecimal = r.u8();
    return f;
}

void WriteField(TByteWriter& w, const TODFField& f)
{
    w.bytes(f.ofName.data(), f.ofName.size());
    w.u8(f.ofType);
    w.u32(f.ofPosition);
    w.u8(f.ofLength);
    w.u8(f.ofDecimal);
}

Result<TODFTableLayout> ReadTableLayout(std::span<const std::byte> head, std::uint64_t tableSize,
                                        TODFLayoutRead mode)
{
    using R = Result<TODFTableLayout>;
    TODFTableLayout layout;
    TByteReader r(head);

    if (head.size() < 4)
        return R::Fail(TReadError::Truncated, std::int64_t(head.size()), QStringLiteral("table head ends before its version word"));
    const std::uint32_t version = LoadU32(reinterpret_cast<const std::uint8_t*>(head.data()));

    std::size_t structSize = 0;
    std::int64_t offOffset = OffOffset;
    std::int64_t offRecSize = OffRecSize;
    if (version == ODFVersion3) {
        if (head.size() < ODFHeaderSize)
            return R::Fail(TReadError::Truncated, std::int64_t(head.size()), QStringLiteral("table header is cut short"));
        layout.Header = readHeader3(r);
        if (layout.Header.hdStructSize != ODFHeaderSize)
            return R::Fail(TReadError::BadHeader, OffStructSize, QStringLiteral("header size is not 126"));
        structSize = ODFHeaderSize;
    } else {
        const TSignature sig = matchSignature(head);
        if (sig == TSignature::None)
            return R::Fail(TReadError::BadMagic, 0, QStringLiteral("neither a table version nor a table signature"));
        if (sig == TSignature::TooShort || head.size() < ODFHeaderV2Size)
            return R::Fail(TReadError::Truncated, std::int64_t(head.size()), QStringLiteral("older table header is cut short"));
        TODFHeaderV2 old = readHeader2(r);
        if (sig == TSignature::QV) {
            // These bytes are the end of the signature text, not counts.
            old.hdfDeleteds = 0;
            old.hdfReserved = 0;
        }
        layout.Version = 2;
        layout.OldHeader = old;
        TODFHeader& h = layout.Header;
        h.hdStructSize = std::uint16_t(ODFHeaderV2Size);
        h.hdfDeleteds = old.hdfDeleteds;
        h.hdfStyle = old.hdfReserved;
        h.hdfRecNum = old.hdfRecNum;
        h.hdfOffset = old.hdfOffset;
        h.hdfRecSize = old.hdfRecSize;
        structSize = ODFHeaderV2Size;
        offOffset = OffV2Offset;
        offRecSize = OffV2RecSize;
    }

    TODFHeader& h = layout.Header;
    if (h.hdfOffset < structSize || (h.hdfOffset - structSize) % ODFFieldSize != 0)
        return R::Fail(TReadError::BadHeader, offOffset, QStringLiteral("record offset does not end a whole number of field descriptors"));
    if (h.hdfRecSize == 0)
        return R::Fail(TReadError::BadHeader, offRecSize, QStringLiteral("record size is 0"));
    if (head.size() < h.hdfOffset)
        return R::Fail(TReadError::Truncated, std::int64_t(head.size()), QStringLiteral("field descriptors are cut short"));

    const bool packed = mode == TODFLayoutRead::ByStyle && layout.Packed();
    const std::size_t count = (h.hdfOffset - structSize) / ODFFieldSize;
    layout.Fields.reserve(count);
    r.seek(structSize);
    // Ordinary records hold their fields without gaps; a packed table keeps the positions of
    // the fields it left out, so there only order and the record buffer bound them.
    std::uint64_t next = 1;
    bool hasMemo = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t at = std::int64_t(structSize + i * ODFFieldSize);
        const TODFField f = ReadField(r);
        if (!nameHasZero(f))
            return R::Fail(TReadError::BadHeader, at, QStringLiteral("field name has no terminating zero"));
        if (packed ? f.ofPosition < next : f.ofPosition != next)
            return R::Fail(TReadError::Inconsistent, at + 12, QStringLiteral("field position does not follow the previous field"));
        next = std::uint64_t(f.ofPosition) + f.ofLength;
        if (packed && next > h.hdfRecSize)
            return R::Fail(TReadError::Inconsistent, at + 12, QStringLiteral("field lies beyond the record size"));
        hasMemo = hasMemo || f.ofType == ftMemo;
        layout.Fields.push_back(f);
    }
    if (!packed && next != h.hdfRecSize)
        return R::Fail(TReadError::Inconsistent, offRecSize, QStringLiteral("record size is not 1 + the sum of the field widths"));
    h.hdfHasMemo = hasMemo ? ODFHasMemoFlag : 0;

    // A packed table's records have their own position table, which its reader checks.
    const std::uint64_t end = packed ? h.hdfOffset : h.hdfOffset + std::uint64_t(h.hdfRecSize) * h.hdfRecNum;
    if (end > tableSize)
        return R::Fail(TReadError::Truncated, std::int64_t(tableSize), QStringLiteral("records run past the end of the file"));
    return layout;
}

QByteArray WriteHeader(const TODFHeader& h)
{
    TByteWriter w;
    w.u32(h.hdVersion);
    w.u32(h.hdDatabaseVersion);
    w.u16(h.hdStructSize);
    w.u32(h.hdfDeleteds);
    w.u16(h.hdfStyle);
    w.u32(h.hdfRecNum);
    w.u16(h.hdfOffset);
    w.u16(h.hdfRecSize);
    w.u8(h.hdfHasMemo);
    w.bytes(h.hdfDescription.data(), h.hdfDescription.size());
    return w.take();
}

QByteArray WriteHeader(const TODFHeaderV2& h)
{
    TByteWriter w;
    if (h.IsQV()) {
        // The signature fills bytes 0 to 16; overwriting them with counts would make the
        // file unreadable, so the deleted count is not stored.
        w.bytes(QVSignature.data(), QVSignature.size());
    } else {
        w.bytes(h.hdfCode.data(), h.hdfCode.size());
        w.u32(h.hdfDeleteds);
    }
    w.u16(h.hdfReserved);
    w.u32(h.hdfRecNum);
    w.u16(h.hdfOffset);
    w.u16(h.hdfRecSize);
    w.u8(h.hdfHasMemo);
    return w.take();
}

QByteArray WriteHeader(const TODFTableLayout& layout)
{
    if (layout.Version == 3)
        return WriteHeader(layout.Header);
    TODFHeaderV2 old = layout.OldHeader;
    old.hdfDeleteds = layout.Header.hdfDeleteds;
    old.hdfRecNum = layout.Header.hdfRecNum;
    return WriteHeader(old);
}

QByteArray WriteTableHead(const TODFHeader& header, std::span<const TODFField> fields)
{
    TByteWriter w;
    w.bytes(WriteHeader(header));
    for (const TODFField& f : fields)
        WriteField(w, f);
    return w.take();
}

Result<TODAHeader> ReadODAHeader(std::span<const std::byte> block, std::uint64_t blockPosition,
                                 std::uint32_t recNum, std::uint64_t fileSize)
{
    using R = Result<TODAHeader>;
    const auto at = [blockPosition](std::int64_t offset) { return std::int64_t(blockPosition) + offset; };
    if (block.size() < ODAHeaderSize)
        return R::Fail(TReadError::Truncated, at(std::int64_t(block.size())), QStringLiteral("index block of the packed table is cut short"));
    TByteReader r(block);
    TODAHeader h;
    h.hdaIndexed = r.u8();
    r.bytes(h.hdaIndexFieldname.data(), h.hdaIndexFieldname.size());
    h.hdaIndexCaseSensitive = r.u8();
    h.hdaIndexAdvanced = r.u8();
    h.hdaAddressTableOfset = r.u32();
    h.hdaDataOfset = r.u32();
    h.hdaVersion = r.u32();
    h.hdaReserved1 = r.u32();
    h.hdaReserved2 = r.u32();
    h.hdaReserved3 = r.u32();

    const std::uint64_t tableEnd = std::uint64_t(h.hdaAddressTableOfset) + 4 * std::uint64_t(recNum);
    if (h.hdaAddressTableOfset < blockPosition + ODAHeaderSize)
        return R::Fail(TReadError::Inconsistent, at(19), QStringLiteral("record position table overlaps the head of the packed table"));
    if (tableEnd > fileSize)
        return R::Fail(TReadError::Truncated, at(19), QStringLiteral("record position table runs past the end of the file"));
    if (h.hdaDataOfset < tableEnd || h.hdaDataOfset > fileSize)
        return R::Fail(TReadError::Inconsistent, at(23), QStringLiteral("first record lies outside the file or inside the position table"));
    return h;
}

QByteArray WriteODAHeader(const TODAHeader& h)
{
    TByteWriter w;
    w.u8(h.hdaIndexed);
    w.bytes(h.hdaIndexFieldname.data(), h.hdaIndexFieldname.size());
    w.u8(h.hdaIndexCaseSensitive);
    w.u8(h.hdaIndexAdvanced);
    w.u32(h.hdaAddressTableOfset);
    w.u32(h.hdaDataOfset);
    w.u32(h.hdaVersion);
    w.u32(h.hdaReserved1);
    w.u32(h.hdaReserved2);
    w.u32(h.hdaReserved3);
    return w.take();
}

QString ODAIndexFieldName(const TODAHeader& h)
{
    return WidenBytes(h.hdaIndexFieldname.data(), h.hdaIndexFieldname.size() - 1);
}
