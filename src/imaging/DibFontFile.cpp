/*
 * Reads and writes bitmap-font files, maps characters to glyph numbers and builds sheets from
 * images. The load methods lead to ReadFont, which identifies the layout, parses the header into
 * the current form, reads the sheets and checks them before the font takes them over; FinishSheets
 * then colours them and fills in absent glyphs. Helpers return errors as Result values, and the
 * stream loaders drop the sheets on failure and keep the error in FLastError. SaveToStream writes
 * the current layout only, taking the main sheet from the first colour entry.
 */
#include "imaging/DibFont.h"

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"
#include "foundation/StreamOps.h"
#include "imaging/DexFormat.h"
#include "imaging/DibFont_p.h"
#include "imaging/DibObject.h"
#include "platform/FileStream.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

// Bitmap-font file, little-endian. Current layout ("DFONTFMX"), a 4126-byte header:
//
//   offset size field
//   0      9    dfIdentifier      "DFONTFMX" and a zero byte
//   9      4    dfVersion         0x00040000
//   13     258  dfName            UTF-16, at most 128 characters, zero-terminated, zero-padded
//   271    4    dfSize            nominal size, carried
//   275    2    dfHeight          i16 height of every cell and of a line
//   277    2    dfBaseline        i16 baseline below the cell top
//   279    2    dfExternalLeading i16 extra space above every line
//   281    4    dfMaxWidth        sheet width of the older layouts
//   285    3584 dfTable           256 glyph records of 14 bytes:
//                                   0 u16 X, 2 u16 Y, 4 u16 width (0 = absent),
//                                   6 f32 left overhang, 10 f32 right overhang
//   3869   256  dfAccents         128 tone-mark offsets: i8 dx, i8 dy
//   4125   1    dfChannels        1 colour main sheet, 2 always set, 4 outline, 8 shadow
//
// Then the sheets: main, outline (4), shadow (8). A mask sheet block:
//
//   0      4    L, length of the zlib data; 0 = no sheet, the block ends here
//   4      4    i32 width
//   8      4    i32 height
//   12     L    zlib stream of width x height coverage bytes, rows from the top
//
// A colour main sheet (1) is a DEX sheet block: u32 L, then L bytes of DEX data; L = 0 = none.
//
// Older layouts, read and converted, never written:
//
//   field              "DibFont" (1496)   "DFONTEX" (1501)   "DFONTU" (2461)
//   identifier         0, 9               0, 9               0, 9
//   version            none               9, u32             9, u32
//   name, 8-bit, 128   9                  13                 13
//   size u32           138                142                142
//   height i16         142                146                146
//   baseline i16       144                148                148
//   ext. leading i16   146                150                150
//   max width u32      148                152                152
//   glyph table        152: 224 x 6       156: 224 x 6       156: 256 x 8
//   tone marks         none               none               2204: 128 x 2
//   channels u8        none (0)           1500               2460
//
// A 6-byte record is i16 X, 2 ignored bytes, i16 width (glyphs 0 ... 223); an 8-byte one adds i8
// left and i8 right overhang (glyphs 0 ... 255). Their sheets are dfMaxWidth x dfHeight bytes,
// rows padded to 4 bytes and stored bottom row first, each byte 255 - coverage.

namespace {

// 152 bytes of fields and 224 records of 6 bytes make 1496; "DFONTEX" adds a 4-byte version and a
// channel byte.
constexpr std::size_t kOldDibFontSize = 1496;
constexpr std::size_t kOldDFontExSize = 1501;
// Both limits apply: 32767 x 512 pixels pass, 32767 x 513 do not.
constexpr std::size_t kOldDFontUSize = 2461;
// Sheets are cut by 16-bit glyph coordinates; this many pixels is far beyond any real sheet.
constexpr std::int64_t kMaxSheetPixels = std::int64_t(1) << 24;
// The largest signed 16-bit value, checked for each side before the product is formed.
constexpr std::int32_t kMaxSheetSide = 32767;
// A sequential stream cannot tell how much is left; a block may not claim more than this.
constexpr std::int64_t kMaxSequentialBlock = std::int64_t(1) << 28;
constexpr char kOldVersionText[] = "Old version of DibFont not supported";

enum class TFontKind { None = 0, DibFont = 1, DFontEx = 2, DFontU = 3, Current = 4 };

TError Fail(TReadError code, std::int64_t offset, const QString& text)
{
    return TError { code, offset, text };
}

// The identifier of the font at the stream's position, which does not move.
TFontKind Identify(QIODevice& f)
{
    // Peeking leaves the identifier in the stream, because the header parsers expect to read it
    // again from the start.
    const QByteArray id = f.peek(9);
    if (id.size() < 9)
        return TFontKind::None;
    QByteArray name = id.left(8);
    // Shorter identifiers end at a zero byte, and what follows it within the eight bytes is
    // ignored.
    if (const qsizetype zero = name.indexOf('\0'); zero >= 0)
        name.truncate(zero);
    if (name == "DFONTFMX")
        return TFontKind::Current;
    if (name == "DFONTU")
        return TFontKind::DFontU;
    if (name == "DFONTEX")
        return TFontKind::DFontEx;
    if (name == "DibFont")
        return TFontKind::DibFont;
    return TFontKind::None;
}

std::size_t HeaderSizeOf(TFontKind kind)
{
    switch (kind) {
    case TFontKind::Current: return DibFontHeaderSize;
    case TFontKind::DFontU: return kOldDFontUSize;
    case TFontKind::DFontEx: return kOldDFontExSize;
    case TFontKind::DibFont: return kOldDibFontSize;
    case TFontKind::None: break;
    }
    // Reached only for None, which the callers have already turned away.
    return 0;
}

// Stamps a header as current, both when an older one is converted and before a save.
void SetCurrentIdentifier(TDibFontFileHeader& h)
{
    StringToAnsiArray(u"DFONTFMX", h.dfIdentifier, 8);
    h.dfVersion = DibFontVersion;
}

// Reads field by field, so padding and byte order in memory do not matter. The order must stay
// that of WriteHeader; HeaderInRange looks at the values afterwards.
TDibFontFileHeader ParseCurrentHeader(TByteReader& r)
{
    TDibFontFileHeader h;
    r.bytes(h.dfIdentifier.data(), h.dfIdentifier.size());
    h.dfVersion = r.u32();
    for (char16_t& c : h.dfName)
        c = char16_t(r.u16());
    h.dfSize = r.u32();
    h.dfHeight = r.i16();
    h.dfBaseline = r.i16();
    h.dfExternalLeading = r.i16();
    h.dfMaxWidth = r.u32();
    for (TDibFontGlyph& g : h.dfTable) {
        g.X = r.u16();
        g.Y = r.u16();
        g.Width = r.u16();
        // The four bytes are taken as the bit pattern of a float, so infinities and NaN can arrive
        // here and are refused later.
        g.LeftOverhang = std::bit_cast<float>(r.u32());
        g.RightOverhang = std::bit_cast<float>(r.u32());
    }
    for (TDibFontAccent& a : h.dfAccents) {
        a.dx = r.i8();
        a.dy = r.i8();
    }
    h.dfChannels = r.u8();
    return h;
}

// Converts an older header held in data into the current form.
TDibFontFileHeader ParseOldHeader(TByteReader& r, TFontKind kind)
{
    TDibFontFileHeader h;
    SetCurrentIdentifier(h);
    // The newer two of the old layouts have a 4-byte version before the name, which moves the
    // fields after it by 4.
    const std::size_t nameAt = kind == TFontKind::DibFont ? 9 : 13;
    r.seek(nameAt);
    const std::span<const std::byte> name = r.span(128);
    if (!name.empty())
        h.SetName(WidenBytes(reinterpret_cast<const std::uint8_t*>(name.data()), 128));
    // The name field is 128 bytes and a closing one: 9 + 129 = 138 and 13 + 129 = 142, where the
    // size begins.
    r.seek(nameAt + 129);
    h.dfSize = r.u32();
    h.dfHeight = r.i16();
    h.dfBaseline = r.i16();
    h.dfExternalLeading = r.i16();
    h.dfMaxWidth = r.u32();
    const bool wide = kind == TFontKind::DFontU;
    // The narrow layouts store only glyphs 0 to 223; later records keep the values the header was
    // created with.
    const int count = wide ? DibFontGlyphCount : 224;
    for (int i = 0; i < count; ++i) {
        TDibFontGlyph& g = h.dfTable[std::size_t(i)];
        // A negative X turns into a large unsigned one, -1 into 65535, which GlyphsInside then
        // refuses for a present glyph.
        g.X = std::uint16_t(r.i16());
        r.skip(2);
        g.Width = std::uint16_t(r.i16());
        if (wide) {
            g.LeftOverhang = float(r.i8());
            g.RightOverhang = float(r.i8());
        }
    }
    if (wide) {
        for (TDibFontAccent& a : h.dfAccents) {
            a.dx = r.i8();
            a.dy = r.i8();
        }
    }
    // The oldest layout has no channel byte. The 0 set here is below DibFontWritten, so ReadFont
    // refuses such a font as an old version, while GetFontname can still return its name.
    h.dfChannels = kind == TFontKind::DibFont ? 0 : r.u8();
    return h;
}

std::int64_t Remaining(QIODevice& f)
{
    if (f.isSequential())
        return kMaxSequentialBlock;
    // A position past the end gives 0 and not a negative number.
    return std::max<std::int64_t>(0, f.size() - f.pos());
}

Result<QByteArray> ReadBlock(QIODevice& f, std::int64_t n)
{
    // Checked before allocating, so a wrong length in the data cannot ask for a huge buffer.
    if (n > Remaining(f))
        return Fail(TReadError::Truncated, f.pos(), QStringLiteral("sheet block past the end of the data"));
    QByteArray data(qsizetype(n), Qt::Uninitialized);
    if (!ReadExact(f, data.data(), n))
        return Fail(TReadError::Truncated, f.pos(), QStringLiteral("the data ends inside a sheet block"));
    return data;
}

Result<std::uint32_t> ReadU32(QIODevice& f)
{
    std::uint8_t b[4];
    if (!ReadExact(f, reinterpret_cast<char*>(b), 4))
        return Fail(TReadError::Truncated, f.pos(), QStringLiteral("the data ends before a sheet block"));
    return LoadU32(b);
}

Result<void> SheetSizeInRange(std::int64_t width, std::int64_t height, std::int64_t at)
{
    // The sides are tested first and the arithmetic is 64-bit, so the product cannot overflow.
    if (width < 1 || height < 1 || width > kMaxSheetSide || height > kMaxSheetSide
        || width * height > kMaxSheetPixels)
        return Fail(TReadError::BadHeader, at, QStringLiteral("sheet size %1 x %2 out of range").arg(width).arg(height));
    return {};
}

using TSheet = std::unique_ptr<QImage>;

// A mask sheet block; a null sheet when its length is 0.
Result<TSheet> ReadMaskBlock(QIODevice& f)
{
    // Errors about this sheet are reported at the start of its block, not where reading stopped.
    const std::int64_t at = f.pos();
    const std::uint32_t len = KY_TRY(ReadU32(f));
    // An absent sheet is just these four bytes; no width or height follows, so nothing more may be
    // read.
    if (len == 0)
        return TSheet();
    // Read as unsigned and reinterpreted: 0xFFFFFFFF becomes -1 and fails the range check.
    const std::int32_t width = std::int32_t(KY_TRY(ReadU32(f)));
    const std::int32_t height = std::int32_t(KY_TRY(ReadU32(f)));
    KY_TRY(SheetSizeInRange(width, height, at));
    const QByteArray packed = KY_TRY(ReadBlock(f, len));
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    const QByteArray plain = ZDecompressBuffer(packed, pixels);
    // The size must match exactly, because the lambda below indexes the plain bytes without a
    // check of its own.
    if (std::size_t(plain.size()) != pixels)
        return Fail(TReadError::Inconsistent, at, QStringLiteral("sheet data does not hold %1 x %2 bytes").arg(width).arg(height));
    TSheet sheet = CoverageSheet(width, height, [&](int x, int y) {
        return std::uint8_t(plain[qsizetype(y) * width + x]);
    });
    if (!sheet)
        return Fail(TReadError::NoMemory, at, QStringLiteral("no memory for the sheet"));
    return sheet;
}

// A colour sheet block; a null sheet when its length is 0.
Result<TSheet> ReadDexBlock(QIODevice& f)
{
    // Unlike a mask block, the sheet's size is not stored beside the length; it comes from the
    // decoded image.
    const std::int64_t at = f.pos();
    const std::uint32_t len = KY_TRY(ReadU32(f));
    if (len == 0)
        return TSheet();
    const QByteArray data = KY_TRY(ReadBlock(f, len));
    std::size_t consumed = 0;
    Result<TDexDecoded> dex = ReadDex(std::as_bytes(std::span(data.constData(), std::size_t(data.size()))), false, consumed);
    if (!dex || dex->Image.isNull())
        return Fail(TReadError::Inconsistent, at, dex ? QStringLiteral("colour sheet cannot be decoded") : dex.error().Text);
    // Brought to the format that the direct blits need.
    return std::make_unique<QImage>(dex->Image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// An older sheet: maxWidth x height bytes, 4-byte rows, bottom row first, 255 - coverage.
Result<TSheet> ReadOldSheet(QIODevice& f, const TDibFontFileHeader& h)
{
    const std::int64_t at = f.pos();
    // Widened from unsigned 32 bits to 64, so a huge width stays positive and fails the upper
    // limit.
    const std::int64_t width = h.dfMaxWidth;
    const std::int64_t height = h.dfHeight;
    KY_TRY(SheetSizeInRange(width, height, at));
    // Rounds up to a multiple of 4: a width of 13 takes 16 bytes per row, a width of 16 stays 16.
    const std::int64_t stride = (width + 3) & ~std::int64_t(3);
    const QByteArray data = KY_TRY(ReadBlock(f, stride * height));
    TSheet sheet = CoverageSheet(int(width), int(height), [&](int x, int y) {
        // Flips and inverts in one step. With height 16, y = 0 reads stored row 15; a stored 0
        // becomes full coverage 255 and a stored 255 becomes 0.
        return std::uint8_t(255 - std::uint8_t(data[qsizetype((height - 1 - y) * stride + x)]));
    });
    if (!sheet)
        return Fail(TReadError::NoMemory, at, QStringLiteral("no memory for the sheet"));
    return sheet;
}

// Every present glyph's cell must lie inside every sheet the font has.
bool GlyphsInside(const TDibFontFileHeader& h, const QImage* sheet)
{
    // A sheet the font does not have cannot be overrun, so it passes.
    if (!sheet)
        return true;
    for (const TDibFontGlyph& g : h.dfTable) {
        if (g.Width == 0)
            continue;
        // Summed as int, so 65535 + 10 does not wrap around. TPass::Blit clips to the target only
        // and depends on cells that lie within the sheet.
        if (int(g.X) + g.Width > sheet->width() || int(g.Y) + h.dfHeight > sheet->height())
            return false;
    }
    return true;
}

bool HeaderInRange(const TDibFontFileHeader& h)
{
    if (h.dfHeight < 1)
        return false;
    // An infinite or NaN overhang would spread through the pen position to the rest of the line,
    // and a huge one would push it far off.
    for (const TDibFontGlyph& g : h.dfTable) {
        if (!std::isfinite(g.LeftOverhang) || !std::isfinite(g.RightOverhang)
            || std::fabs(g.LeftOverhang) > 32767.0f || std::fabs(g.RightOverhang) > 32767.0f)
            return false;
    }
    return true;
}

// The counterpart of ParseCurrentHeader: a field changed in one must change in the other at the
// same place, or everything after it is read shifted.
void WriteHeader(TByteWriter& w, const TDibFontFileHeader& h)
{
    w.bytes(h.dfIdentifier.data(), h.dfIdentifier.size());
    w.u32(h.dfVersion);
    for (char16_t c : h.dfName)
        w.u16(c);
    w.u32(h.dfSize);
    w.i16(h.dfHeight);
    w.i16(h.dfBaseline);
    w.i16(h.dfExternalLeading);
    w.u32(h.dfMaxWidth);
    for (const TDibFontGlyph& g : h.dfTable) {
        w.u16(g.X);
        w.u16(g.Y);
        w.u16(g.Width);
        w.u32(std::bit_cast<std::uint32_t>(g.LeftOverhang));
        w.u32(std::bit_cast<std::uint32_t>(g.RightOverhang));
    }
    for (const TDibFontAccent& a : h.dfAccents) {
        // The cast keeps the bits, so -3 is stored as 253 and read back through i8 as -3.
        w.u8(std::uint8_t(a.dx));
        w.u8(std::uint8_t(a.dy));
    }
    w.u8(h.dfChannels);
}

bool WriteMaskBlock(QIODevice& f, const QImage& sheet)
{
    // Only the alpha is written, so a sheet saves the same coverage whatever colour it is painted
    // in.
    const QByteArray plane = CoveragePlane(sheet);
    const QByteArray packed = ZCompressBuffer(plane);
    // An empty result counts as failure. It could not be written anyway, since a length of 0 means
    // that there is no sheet.
    if (packed.isEmpty())
        return false;
    TByteWriter w;
    w.u32(std::uint32_t(packed.size()));
    w.i32(sheet.width());
    w.i32(sheet.height());
    w.bytes(packed);
    return WriteExact(f, w.data().constData(), w.data().size());
}

// The length goes in front because ReadDexBlock has to know how many bytes to take before it
// decodes.
bool WriteDexBlock(QIODevice& f, const QImage& sheet)
{
    TDibObject dib;
    dib.AssignBitmap(sheet);
    // Quality 100 stores PNG, which keeps the colours and the alpha as they are.
    const QByteArray dex = dib.SaveDexToBytes(100);
    if (dex.isEmpty())
        return false;
    TByteWriter w;
    w.u32(std::uint32_t(dex.size()));
    w.bytes(dex);
    return WriteExact(f, w.data().constData(), w.data().size());
}

QString NativeSeparators(const QString& name)
{
    QString s = name;
    // Qt accepts forward slashes on every platform, whereas a backslash is an ordinary character
    // in Unix file names.
    s.replace(u'\\', u'/');
    return s;
}

std::unique_ptr<QImage> SheetFromImageFile(const QString& AName)
{
    QImage image(NativeSeparators(AName));
    if (image.isNull())
        return nullptr;
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    return CoverageSheet(rgb.width(), rgb.height(), [&](int x, int y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Expects dark glyphs on a light ground and reads the red channel alone: black gives 255,
        // white 0 and a grey of 200 gives 55.
        return std::uint8_t(255 - qRed(row[x]));
    });
}

} // namespace

// ---- shared helpers (DibFont_p.h) ----

QByteArray CoveragePlane(const QImage& sheet)
{
    const QImage s = sheet.format() == QImage::Format_ARGB32_Premultiplied
        ? sheet
        : sheet.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // One byte per pixel with no padding between rows, the layout that ReadMaskBlock unpacks.
    QByteArray plane(qsizetype(s.width()) * s.height(), Qt::Uninitialized);
    char* out = plane.data();
    for (int y = 0; y < s.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(s.constScanLine(y));
        // The top byte of a premultiplied ARGB pixel is its alpha, which serves as the coverage.
        for (int x = 0; x < s.width(); ++x)
            *out++ = char(row[x] >> 24);
    }
    return plane;
}

// ---- the header ----

QString TDibFontFileHeader::Name() const
{
    return PWideToString(dfName.data(), 129);
}

void TDibFontFileHeader::SetName(const QString& name)
{
    // Clearing first zero-pads the field and removes the rest of a longer old name. At most 128 of
    // the 129 units are filled, so a closing zero remains.
    dfName.fill(0);
    const qsizetype n = std::min<qsizetype>(name.size(), 128);
    for (qsizetype i = 0; i < n; ++i)
        dfName[std::size_t(i)] = name[i].unicode();
}

// ---- the character map ----

std::span<const TDibFontComposedChar, DibFontComposedCount> DibFontComposedChars()
{
    // Each row is code, base glyph and tone glyph: { 7841, 65, 236 } draws U+1EA1 as glyph 65, the
    // "a" at 97 - 32, plus tone glyph 236. A tone of 0 means that the base glyph is the whole
    // character. A row's position also selects its record in dfAccents, which font files store, so
    // rows must not be reordered.
    static constexpr TDibFontComposedChar table[DibFontComposedCount] = {
        { 7842, 33, 234 }, { 7840, 33, 236 }, { 7844, 162, 232 }, { 7846, 162, 233 },
        { 7848, 162, 234 }, { 7850, 162, 235 }, { 7852, 162, 236 }, { 258, 224, 0 },
        { 7854, 224, 232 }, { 7856, 224, 233 }, { 7858, 224, 234 }, { 7860, 224, 235 },
        { 7862, 224, 236 }, { 7866, 37, 234 }, { 7868, 37, 235 }, { 7864, 37, 236 },
        { 7870, 170, 232 }, { 7872, 170, 233 }, { 7874, 170, 234 }, { 7876, 170, 235 },
        { 7878, 170, 236 }, { 7880, 41, 234 }, { 296, 41, 235 }, { 7882, 41, 236 },
        { 7886, 47, 234 }, { 7884, 47, 236 }, { 7888, 180, 232 }, { 7890, 180, 233 },
        { 7892, 180, 234 }, { 7894, 180, 235 }, { 7896, 180, 236 }, { 416, 225, 0 },
        { 7898, 225, 232 }, { 7900, 225, 233 }, { 7902, 225, 234 }, { 7904, 225, 235 },
        { 7906, 225, 236 }, { 7910, 53, 234 }, { 360, 53, 235 }, { 7908, 53, 236 },
        { 431, 226, 0 }, { 7912, 226, 232 }, { 7914, 226, 233 }, { 7916, 226, 234 },
        { 7918, 226, 235 }, { 7920, 226, 236 }, { 7922, 57, 233 }, { 7926, 57, 234 },
        { 7928, 57, 235 }, { 7924, 57, 236 }, { 272, 176, 0 }, { 7843, 65, 234 },
        { 7841, 65, 236 }, { 7845, 194, 232 }, { 7847, 194, 233 }, { 7849, 194, 234 },
        { 7851, 194, 235 }, { 7853, 194, 236 }, { 259, 227, 0 }, { 7855, 227, 232 },
        { 7857, 227, 233 }, { 7859, 227, 234 }, { 7861, 227, 235 }, { 7863, 227, 236 },
        { 7867, 69, 234 }, { 7869, 69, 235 }, { 7865, 69, 236 }, { 7871, 202, 232 },
        { 7873, 202, 233 }, { 7875, 202, 234 }, { 7877, 202, 235 }, { 7879, 202, 236 },
        { 7881, 230, 234 }, { 297, 230, 235 }, { 7883, 73, 236 }, { 7887, 79, 234 },
        { 7885, 79, 236 }, { 7889, 212, 232 }, { 7891, 212, 233 }, { 7893, 212, 234 },
        { 7895, 212, 235 }, { 7897, 212, 236 }, { 417, 228, 0 }, { 7899, 228, 232 },
        { 7901, 228, 233 }, { 7903, 228, 234 }, { 7905, 228, 235 }, { 7907, 228, 236 },
        { 7911, 85, 234 }, { 361, 85, 235 }, { 7909, 85, 236 }, { 432, 229, 0 },
        { 7913, 229, 232 }, { 7915, 229, 233 }, { 7917, 229, 234 }, { 7919, 229, 235 },
        { 7921, 229, 236 }, { 7923, 89, 233 }, { 7927, 89, 234 }, { 7929, 89, 235 },
        { 7925, 89, 236 }, { 273, 231, 0 }, { 8364, 96, 0 }, { 8218, 98, 0 },
        { 8222, 100, 0 }, { 8230, 101, 0 }, { 8224, 102, 0 }, { 8225, 103, 0 },
        { 710, 104, 0 }, { 8240, 105, 0 }, { 352, 106, 0 }, { 8249, 107, 0 },
        { 338, 108, 0 }, { 381, 110, 0 }, { 8216, 113, 0 }, { 8217, 114, 0 },
        { 8220, 115, 0 }, { 8221, 116, 0 }, { 8226, 117, 0 }, { 8211, 118, 0 },
        { 8212, 119, 0 }, { 732, 120, 0 }, { 8482, 121, 0 }, { 353, 122, 0 },
        { 8250, 123, 0 }, { 339, 124, 0 }, { 382, 126, 0 }, { 376, 127, 0 },
    };
    // The table is static, so the returned span stays valid for the life of the program.
    return std::span<const TDibFontComposedChar, DibFontComposedCount>(table);
}

const std::array<std::uint8_t, DibFontCharMapSize>& DibFontCharMap()
{
    // Built once, on the first call. Entries for codes up to 255 are glyph numbers, while those of
    // composed characters are rows of the table above; the two ranges of values overlap, so
    // DibFontPickGlyph must look at the code to tell them apart.
    static const std::array<std::uint8_t, DibFontCharMapSize> map = [] {
        std::array<std::uint8_t, DibFontCharMapSize> m;
        m.fill(std::uint8_t(DibFontMissingGlyph));
        for (int c = 32; c <= 255; ++c)
            m[std::size_t(c)] = std::uint8_t(c - 32);
        const auto composed = DibFontComposedChars();
        for (std::size_t i = 0; i < composed.size(); ++i)
            m[composed[i].Code] = std::uint8_t(i);
        // Phonetic characters have consecutive glyphs of their own, in the order of their list.
        for (int i = 0; i < int(std::size(DibFontPhoneticChars)); ++i)
            m[DibFontPhoneticChars[i]] = std::uint8_t(DibFontGlyphPhonetic + i);
        return m;
    }();
    return map;
}

TDibFontGlyphPick DibFontPickGlyph(char16_t ch)
{
    // Control characters, line feeds and tabs among them, give the default pick.
    if (ch < 32)
        return {};
    // The black circle shares the bullet's glyph: 0x95 - 32 = 117, the same one that the table
    // gives for U+2022.
    if (ch == 0x25CF)
        ch = 0x95;
    // Codes beyond 8500 become a question mark, which also keeps the index inside the map.
    // Surrogates fall under this, so a character outside the basic plane shows as two question
    // marks.
    if (ch > 8500)
        ch = u'?';
    const std::uint8_t entry = DibFontCharMap()[ch];
    // Here the entry is the glyph number itself: "A", code 65, gives 33.
    if (ch <= 255)
        return { entry, 0, -1 };
    if (entry < DibFontComposedCount) {
        const TDibFontComposedChar& c = DibFontComposedChars()[entry];
        // The row number goes along as the accent index, so that DrawChar can find the offset of
        // the tone mark.
        if (c.Tone != 0)
            return { c.Base, c.Tone, int(entry) };
        return { c.Base, 0, -1 };
    }
    if (entry >= DibFontGlyphPhonetic)
        return { entry, 0, -1 };
    return { DibFontMissingGlyph, 0, -1 };
}

// ---- reading ----

Result<void> TDibFont::LoadFromStream(QIODevice& f)
{
    // Comes before reading because AddColorSheet asks for the tint mode when the main sheet is
    // stored.
    DecideTintMode();
    ReleaseSheets();
    FLastError = {};
    if (Result<void> read = ReadFont(f, false); !read) {
        // A failed read may already have replaced the header, so the sheets are dropped and the
        // font is left without any.
        ReleaseSheets();
        FLastError = read.error();
        return read;
    }
    // Lets the next SetFontColor repaint the loaded sheet in place and not copy it.
    FFirstTime = true;
    return {};
}

Result<void> TDibFont::ReloadFromStream(QIODevice& f)
{
    // Differs from LoadFromStream in leaving FFirstTime alone and in resetting the three colours
    // to 0.
    DecideTintMode();
    // The manager reloads fonts whose sheets it released; any left are dropped, not leaked.
    ReleaseSheets();
    FLastError = {};
    if (Result<void> read = ReadFont(f, true); !read) {
        ReleaseSheets();
        FLastError = read.error();
        return read;
    }
    return {};
}

Result<void> TDibFont::LoadFromFile(const QString& AFile)
{
    TFileStream f(NativeSeparators(AFile), EFileOpen::Read, EFileShare::DenyNone);
    // Nothing is read, so the font keeps what it held.
    if (!f.isOpen()) {
        FLastError = Fail(TReadError::Io, 0, f.errorString());
        return FLastError;
    }
    return LoadFromStream(f);
}

Result<void> TDibFont::LoadFromMemory(std::span<const std::byte> data)
{
    // The bytes are wrapped without a copy, so data has to stay valid until this call returns, but
    // no longer.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadFromStream(buffer);
}

Result<void> TDibFont::ReadFont(QIODevice& f, bool reload)
{
    // The font may start anywhere in a stream; errors about the font as a whole are reported at
    // this position.
    const std::int64_t start = f.pos();
    const TFontKind kind = Identify(f);
    if (kind == TFontKind::None)
        return Fail(TReadError::BadMagic, start, QStringLiteral("not a bitmap font"));
    FOldVersion = kind != TFontKind::Current;

    const std::size_t headerSize = HeaderSizeOf(kind);
    QByteArray raw(qsizetype(headerSize), Qt::Uninitialized);
    if (!ReadExact(f, raw.data(), qint64(headerSize)))
        return Fail(TReadError::Truncated, start, QStringLiteral("the data ends inside the font header"));
    TByteReader r(raw);
    FHeader = kind == TFontKind::Current ? ParseCurrentHeader(r) : ParseOldHeader(r, kind);
    if (FHeader.dfChannels < DibFontWritten)
        return Fail(TReadError::BadHeader, start, QString::fromLatin1(kOldVersionText));
    if (!HeaderInRange(FHeader))
        return Fail(TReadError::BadHeader, start, QStringLiteral("font header out of range"));
    SpecialFontWithAlpha = (FHeader.dfChannels & DibFontColorSheet) != 0;

    // The sheets stay in locals until all checks have passed, so an error in the third one leaves
    // none of them in the font.
    TSheet main;
    TSheet outline;
    TSheet shadow;
    const bool hasOutline = FHeader.dfChannels & DibFontHasOutline;
    const bool hasShadow = FHeader.dfChannels & DibFontHasShadow;
    // Blocks follow one another without an index, so they must be read in file order: main,
    // outline, shadow.
    if (kind == TFontKind::Current) {
        main = KY_TRY(SpecialFontWithAlpha ? ReadDexBlock(f) : ReadMaskBlock(f));
        if (hasOutline)
            outline = KY_TRY(ReadMaskBlock(f));
        if (hasShadow)
            shadow = KY_TRY(ReadMaskBlock(f));
    } else {
        main = KY_TRY(ReadOldSheet(f, FHeader));
        if (hasOutline)
            outline = KY_TRY(ReadOldSheet(f, FHeader));
        if (hasShadow)
            shadow = KY_TRY(ReadOldSheet(f, FHeader));
    }
    // Tested on the records as read, before FinishSheets copies one of them over the absent ones.
    if (!GlyphsInside(FHeader, main.get()) || !GlyphsInside(FHeader, outline.get())
        || !GlyphsInside(FHeader, shadow.get()))
        return Fail(TReadError::Inconsistent, start, QStringLiteral("a glyph lies outside its sheet"));

    // A font may come without a main sheet. FFontImg is then null, and only outline and shadow are
    // drawn.
    if (main)
        AddColorSheet(0, std::move(main));
    FFontImg = FColorItems.empty() ? nullptr : FColorItems.front()->Bitmap();
    FOImg = std::move(outline);
    FSImg = std::move(shadow);
    FinishSheets(reload);
    return {};
}

void TDibFont::FinishSheets(bool reload)
{
    // After a reload the colours start from 0, so a setter called with another colour sees a
    // change and repaints the sheet.
    if (reload) {
        FColor = 0;
        FOutlineColor = 0;
        FShadowColor = 0;
    }
    // The new sheets must be painted here, since the setters return early when the colour is the
    // one already stored.
    RecolorInPlace(FOImg.get(), FOutlineColor);
    RecolorInPlace(FSImg.get(), FShadowColor);

    if (!Designing) {
        const auto& t = FHeader.dfTable;
        int templ = 0;
        if (t[DibFontMissingGlyph].Width != 0)
            templ = DibFontMissingGlyph;
        else if (t[DibFontQuestionGlyph].Width != 0)
            templ = DibFontQuestionGlyph;
        const TDibFontGlyph copy = t[std::size_t(templ)];
        for (TDibFontGlyph& g : FHeader.dfTable) {
            if (g.Width == 0)
                g = copy;
        }
    }
    // Becomes the most negative vertical tone offset, or 0: offsets of -5, 0 and 3 give -5.
    tmAscent = 0;
    for (const TDibFontAccent& a : FHeader.dfAccents)
        tmAscent = std::min<std::int32_t>(tmAscent, a.dy);
}

// Reads the header only and leaves the font's own state alone, but the stream has moved past the
// header afterwards. Any failure gives an empty name.
QString TDibFont::GetFontname(QIODevice& f)
{
    const TFontKind kind = Identify(f);
    if (kind == TFontKind::None)
        return {};
    const std::size_t headerSize = HeaderSizeOf(kind);
    QByteArray raw(qsizetype(headerSize), Qt::Uninitialized);
    if (!ReadExact(f, raw.data(), qint64(headerSize)))
        return {};
    TByteReader r(raw);
    const TDibFontFileHeader h = kind == TFontKind::Current ? ParseCurrentHeader(r) : ParseOldHeader(r, kind);
    return h.Name();
}

// ---- writing ----

bool TDibFont::SaveToStream(QIODevice& f)
{
    // Entry 0 must be in memory; while its sheet is swapped out to a cache file, saving fails
    // here.
    const QImage* main = FColorItems.empty() ? nullptr : FColorItems.front()->Bitmap();
    if (!main || main->isNull())
        return false;
    SetCurrentIdentifier(FHeader);
    // The bits are derived from the sheets actually held, because a reader decides by them which
    // blocks to expect.
    FHeader.dfChannels = DibFontWritten | (SpecialFontWithAlpha ? DibFontColorSheet : 0)
        | (FOImg ? DibFontHasOutline : 0) | (FSImg ? DibFontHasShadow : 0);
    TByteWriter w;
    WriteHeader(w, FHeader);
    // A failure from here on leaves a partly written stream, which the caller has to discard.
    if (!WriteExact(f, w.data().constData(), w.data().size()))
        return false;
    // A colour sheet goes out as the DEX block that readers expect after a header with bit 0.
    if (!(SpecialFontWithAlpha ? WriteDexBlock(f, *main) : WriteMaskBlock(f, *main)))
        return false;
    if (FOImg && !WriteMaskBlock(f, *FOImg))
        return false;
    if (FSImg && !WriteMaskBlock(f, *FSImg))
        return false;
    return true;
}

bool TDibFont::SaveToFile(const QString& AName)
{
    // Tested before the file is opened, so a font without a sheet does not touch an existing file.
    const QImage* main = FColorItems.empty() ? nullptr : FColorItems.front()->Bitmap();
    if (!main || main->isNull())
        return false;
    QString name = NativeSeparators(AName);
    // "title" becomes "title.dfu", while "title.bak" keeps its own suffix.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".dfu");
    TSaveFile f(name);
    // Commit is reached only when opening and every write have succeeded.
    return f.Open() && SaveToStream(f) && f.Commit();
}

// ---- sheet building from images ----

void TDibFont::RecomputeChannels()
{
    // The colour-sheet bit is left out, as sheets built from image files are coverage masks.
    FHeader.dfChannels = DibFontWritten | (FOImg ? DibFontHasOutline : 0) | (FSImg ? DibFontHasShadow : 0);
}

void TDibFont::LoadFontImage(const QString& AName)
{
    // The old entries go first, so an image that cannot be read leaves the font without a main
    // sheet. The glyph table is kept, and its cells now refer to the new image.
    FColorItems.clear();
    FFontImg = nullptr;
    if (std::unique_ptr<QImage> sheet = SheetFromImageFile(AName))
        FFontImg = AddColorSheet(0, std::move(sheet));
    RecomputeChannels();
    SpecialFontWithAlpha = false;
}

void TDibFont::LoadOutlineImage(const QString& AName)
{
    // A failed load gives null, which removes the outline and clears its bit in the next step.
    FOImg = SheetFromImageFile(AName);
    RecomputeChannels();
}

void TDibFont::LoadShadowImage(const QString& AName)
{
    FSImg = SheetFromImageFile(AName);
    RecomputeChannels();
}

void TDibFont::SetFontImage(std::unique_ptr<QImage> bm)
{
    FColorItems.clear();
    FFontImg = nullptr;
    // A null pointer or a null image just empties the font's main sheet. The channel bits are not
    // updated here; SaveToStream works them out itself.
    if (bm && !bm->isNull()) {
        if (bm->format() != QImage::Format_ARGB32_Premultiplied)
            *bm = bm->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        FFontImg = AddColorSheet(0, std::move(bm));
    }
}

void TDibFont::SetOutlineBitmap(std::unique_ptr<QImage> bm)
{
    // Takes ownership and converts in place when needed; null removes the outline, and WriteText
    // then skips its pass.
    if (bm && bm->format() != QImage::Format_ARGB32_Premultiplied)
        *bm = bm->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    FOImg = std::move(bm);
}

void TDibFont::SetShadowBitmap(std::unique_ptr<QImage> bm)
{
    // The same rules hold for the shadow. The font's shadow colour is not applied here, so the
    // bitmap keeps the colours it came with.
    if (bm && bm->format() != QImage::Format_ARGB32_Premultiplied)
        *bm = bm->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    FSImg = std::move(bm);
}
