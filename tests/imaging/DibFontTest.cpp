// The bitmap-font file: the current layout written and read back, the three older layouts from
// fixtures built byte by byte, the character map, absent-glyph filling, damaged files, sheet
// building from images and from a TrueType font.
#include "imaging/DibFont.h"

#include "DibFontTestFont.h"
#include "foundation/ByteStream.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>

using namespace dibfont_test;

namespace {

// The span only borrows the array's memory. In a call such as LoadFromMemory(Bytes(OldFont(...)))
// the temporary array lives to the end of that full expression, which covers the read and nothing
// after it.
std::span<const std::byte> Bytes(const QByteArray& a)
{
    return std::as_bytes(std::span(a.constData(), std::size_t(a.size())));
}

// Writes the low byte first and overwrites in place, so the array must already reach at + 1.
// Example: 0x1234 is stored as 34 12.
void PutU16(QByteArray& a, qsizetype at, std::uint16_t v)
{
    a[at] = char(v & 0xFF);
    a[at + 1] = char(v >> 8);
}

// Little-endian like PutU16, over four existing bytes. Example: 0x00030000 becomes 00 00 03 00.
void PutU32(QByteArray& a, qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        a[at + i] = char((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(const QByteArray& a, qsizetype at)
{
    return LoadU32(reinterpret_cast<const std::uint8_t*>(a.constData() + at));
}

// The alpha plane of a sheet, for comparing sheets.
QByteArray AlphaOf(const QImage* image)
{
    QByteArray out;
    if (!image)
        return out;
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x)
            out.append(char(qAlpha(image->pixel(x, y))));
    }
    return out;
}

// Draws on opaque white so that ink can be measured from the colour channels. Two fonts can be
// compared by comparing the returned images, provided both calls use the same size and position.
QImage DrawWith(TDibFont& font, const QString& text, QSize size = QSize(120, 24), QPointF at = QPointF(2, 4))
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    font.WriteText(float(at.x()), float(at.y()), text.constData(), int(text.size()), &p);
    return canvas;
}

// Compares geometry only: cell position, width, overhangs and accent offsets. Name, size, height
// and channels are left to the caller. Overhangs are compared exactly, which suits values that
// were stored and read back without arithmetic.
bool SameGlyphs(const TDibFontFileHeader& a, const TDibFontFileHeader& b)
{
    for (int g = 0; g < DibFontGlyphCount; ++g) {
        const TDibFontGlyph& x = a.dfTable[std::size_t(g)];
        const TDibFontGlyph& y = b.dfTable[std::size_t(g)];
        if (x.X != y.X || x.Y != y.Y || x.Width != y.Width || x.LeftOverhang != y.LeftOverhang
            || x.RightOverhang != y.RightOverhang)
            return false;
    }
    for (int i = 0; i < DibFontComposedCount; ++i) {
        if (a.dfAccents[std::size_t(i)].dx != b.dfAccents[std::size_t(i)].dx
            || a.dfAccents[std::size_t(i)].dy != b.dfAccents[std::size_t(i)].dy)
            return false;
    }
    return true;
}

// An older layout built from its table: an 8-bit name, the metrics, the glyph records and the
// sheets, dfMaxWidth x dfHeight bytes with 4-byte rows, bottom row first, 255 - coverage.
struct TOldGlyph {
    // Glyph numbers start at the space: the character code minus 32 for ASCII, so '?' (63) is 31
    // and 'A' (65) is 33.
    int Glyph;
    std::int16_t X;
    std::int16_t Width;
    // Left and Right are written only for DFONTU, whose 8-byte records have room for them. The
    // 6-byte records of the other two layouts end after Width.
    std::int8_t Left;
    std::int8_t Right;
};

constexpr int kOldHeight = 4;
constexpr int kOldWidth = 10;

// Gives every sheet a different inked row so that a test can tell which sheet was read and whether
// it was flipped. Example: rowInked 0 is stored as file row 3, so bytes 36 to 45 become 0 and the
// other bytes stay 255, which means no coverage.
QByteArray OldSheet(int rowInked)
{
    // Ten pixels rounded up to a multiple of four. The two padding bytes of a row stay 255.
    const int stride = 12;
    QByteArray sheet(stride * kOldHeight, char(255));
    // Row rowInked (from the top) fully inked; the file keeps the bottom row first.
    const int fileRow = kOldHeight - 1 - rowInked;
    for (int x = 0; x < kOldWidth; ++x)
        sheet[fileRow * stride + x] = char(0);
    return sheet;
}

// The sheets follow the header directly, and sheet s has row s inked. The caller has to keep
// channels and sheets in step, for example 2 | 4 with two sheets. DibFont has no channel byte, so
// the channels argument has no effect there.
QByteArray OldFont(const char* id, std::uint8_t channels, const std::vector<TOldGlyph>& glyphs, int sheets,
    const std::vector<std::pair<int, TDibFontAccent>>& accents = {})
{
    const bool dibfont = std::strcmp(id, "DibFont") == 0;
    const bool wide = std::strcmp(id, "DFONTU") == 0;
    // The sizes follow from 224 glyph records. DibFont: 152 + 224 * 6 = 1496. DFONTEX: 156 + 224 *
    // 6 = 1500, plus the channel byte. DFONTU: its records end at 156 + 224 * 8 = 1948, the
    // accents run from 2204 to 2460, and the channel byte is last.
    const int size = dibfont ? 1496 : (wide ? 2461 : 1501);
    // The four-byte version at offset 9 exists only in the two later layouts and pushes every
    // metric after it back by four.
    const int shift = dibfont ? 0 : 4;
    QByteArray h(size, '\0');
    std::memcpy(h.data(), id, std::strlen(id));
    if (!dibfont)
        PutU32(h, 9, 0x00030000);
    const char name[] = "Old Face";
    // The terminator is not copied; the zero-filled header supplies it.
    std::memcpy(h.data() + 9 + shift, name, sizeof name - 1);
    PutU32(h, 138 + shift, 12);
    PutU16(h, 142 + shift, kOldHeight);
    PutU16(h, 144 + shift, 3);
    PutU16(h, 146 + shift, 1);
    PutU32(h, 148 + shift, kOldWidth);
    const int table = 152 + shift;
    const int record = wide ? 8 : 6;
    for (const TOldGlyph& g : glyphs) {
        // Bytes 2 and 3 of a record are skipped and stay zero.
        const int at = table + g.Glyph * record;
        PutU16(h, at, std::uint16_t(g.X));
        PutU16(h, at + 4, std::uint16_t(g.Width));
        if (wide) {
            h[at + 6] = char(g.Left);
            h[at + 7] = char(g.Right);
        }
    }
    // Offset 2204 lies inside the 2461-byte DFONTU header only, so accents may be passed with that
    // identifier alone. Each entry is a pair of signed bytes, dx then dy; index 7 lands at 2218
    // and 2219.
    for (const auto& [index, a] : accents) {
        h[2204 + 2 * index] = char(a.dx);
        h[2204 + 2 * index + 1] = char(a.dy);
    }
    if (!dibfont)
        h[size - 1] = char(channels);
    for (int s = 0; s < sheets; ++s)
        h += OldSheet(s);
    return h;
}

class DibFontFileTest : public ::testing::Test {
protected:
    // Qt needs an application object before fonts can be used. An instance created elsewhere in
    // the test program is reused, and the one made here is left alive until the process ends
    // because other suites may come to depend on it.
    static void SetUpTestSuite()
    {
        if (!QGuiApplication::instance()) {
            // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these
            // must outlast this function; hence static.
            static int argc = 1;
            static char name[] = "imaging_tests";
            static char* argv[] = { name, nullptr };
            new QGuiApplication(argc, argv);
        }
    }
};

} // namespace

TEST_F(DibFontFileTest, WrittenFontReadsBackWithItsHeaderSheetsAndPixels)
{
    struct Case {
        const char* name;
        bool outline;
        bool shadow;
        // The bits add up by sheet: 2 for the main one, 4 for the outline, 8 for the shadow. With
        // all three that is 2 + 4 + 8 = 14.
        std::uint8_t channels;
    };
    const Case cases[] = {
        { "main only", false, false, 2 },
        { "outline", true, false, 6 },
        { "shadow", false, true, 10 },
        { "all three", true, true, 14 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDibFont source;
        source.SetHeader(FixedHeader());
        source.SetFontImage(FixedSheet(0));
        if (c.outline)
            source.SetOutlineBitmap(FixedSheet(1));
        if (c.shadow)
            source.SetShadowBitmap(FixedSheet(0));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(source.SaveToStream(out));
        const QByteArray bytes = out.data();
        // The channel byte is the last of the 4126 header bytes; the first sheet block starts
        // right behind it.
        EXPECT_EQ(std::uint8_t(bytes[4125]), c.channels);

        TDibFont read;
        ASSERT_TRUE(read.LoadFromMemory(Bytes(bytes)));
        EXPECT_FALSE(read.OldVersion());
        EXPECT_EQ(read.Header().Name(), QStringLiteral("Fixed Test"));
        EXPECT_EQ(read.Header().dfChannels, c.channels);
        EXPECT_EQ(read.TextHeight(), kCellH);
        EXPECT_EQ(read.Baseline(), kBaseline);
        EXPECT_EQ(AlphaOf(read.FontBitmap()), AlphaOf(source.FontBitmap()));
        // For the cases without an outline both sides are null and compare as empty arrays, which
        // also shows that reading did not invent a sheet. The shadow line works the same way.
        EXPECT_EQ(AlphaOf(read.OutlineBitmap()), AlphaOf(source.OutlineBitmap()));
        EXPECT_EQ(AlphaOf(read.ShadowBitmap()), AlphaOf(source.ShadowBitmap()));
        EXPECT_EQ(read.ColorItemCount(), 1);
        EXPECT_EQ(read.tmAscent, kAccentDy);

        // Absent slots were filled from glyph 237 on reading; the rest is as written.
        TDibFontFileHeader expected = FixedHeader();
        for (int g = kPresent; g < DibFontGlyphCount; ++g)
            expected.dfTable[std::size_t(g)] = expected.dfTable[DibFontMissingGlyph];
        EXPECT_TRUE(SameGlyphs(read.Header(), expected));

        const QString text = QStringLiteral("Ab?");
        EXPECT_EQ(DrawWith(read, text), DrawWith(source, text));
    }
}

TEST_F(DibFontFileTest, MainOnlyFontHasOneMaskBlockAfterTheHeader)
{
    const QByteArray bytes = FixedFontBytes();
    ASSERT_GT(bytes.size(), 4126 + 12);
    // A mask block starts with three 32-bit values: data length at 4126, width at 4130, height at
    // 4134. The compressed data begins at 4138.
    const std::uint32_t len = GetU32(bytes, 4126);
    EXPECT_EQ(GetU32(bytes, 4130), std::uint32_t(kColumns * kCellW));
    EXPECT_EQ(GetU32(bytes, 4134), std::uint32_t(16 * kCellH));
    // The length counts the data alone, without the 12 bytes before it. Equality shows that
    // nothing follows the only block.
    EXPECT_EQ(qsizetype(4126 + 12 + len), bytes.size());
    // The explicit length of 9 brings the terminating zero into the comparison. The version comes
    // right after it at offset 9.
    EXPECT_EQ(bytes.left(9), QByteArray("DFONTFMX\0", 9));
    EXPECT_EQ(GetU32(bytes, 9), 0x00040000u);
}

TEST_F(DibFontFileTest, SaveToFileNamesAndRefusals)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto font = MakeFixedFont();
    // A name without a suffix gets ".dfu"; one that already has a suffix keeps it, as kept.fnt
    // shows.
    ASSERT_TRUE(font->SaveToFile(dir.filePath(QStringLiteral("plain"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("plain.dfu"))));
    ASSERT_TRUE(font->SaveToFile(dir.filePath(QStringLiteral("kept.fnt"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("kept.fnt"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("kept.fnt.dfu"))));

    TDibFont back;
    ASSERT_TRUE(back.LoadFromFile(dir.filePath(QStringLiteral("plain.dfu"))));
    EXPECT_EQ(AlphaOf(back.FontBitmap()), AlphaOf(font->FontBitmap()));

    // Without a main sheet nothing is written.
    TDibFont empty;
    EXPECT_FALSE(empty.SaveToFile(dir.filePath(QStringLiteral("empty"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("empty.dfu"))));
    // ClearCaches drops the sheets, so a font that was saved successfully a moment ago is now
    // refused like one that never had any.
    font->ClearCaches();
    EXPECT_FALSE(font->SaveToFile(dir.filePath(QStringLiteral("cleared"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("cleared.dfu"))));

    // A file that cannot be opened is not read: the font keeps what it held.
    EXPECT_FALSE(back.LoadFromFile(dir.filePath(QStringLiteral("missing.dfu"))));
    EXPECT_EQ(back.LastError().Code, TReadError::Io);
    // This differs from a file that opens but turns out damaged: there the old sheets are dropped,
    // as DamagedFilesFailCleanly checks.
    EXPECT_NE(back.FontBitmap(), nullptr);
}

// A colour font used to be saved as a header claiming a colour sheet and nothing after it.
TEST_F(DibFontFileTest, ColourFontSavesItsDexSheetAndKeepsItsColours)
{
    TDibFont font;
    font.SetHeader(FixedHeader());
    auto sheet = FixedSheet(0);
    for (int y = 0; y < sheet->height(); ++y) {
        for (int x = 0; x < sheet->width(); ++x) {
            // Only fully opaque pixels are recoloured. Partly covered and empty ones keep their
            // value, so the sheet still has transparency to carry through the file.
            if (qAlpha(sheet->pixel(x, y)) == 255)
                sheet->setPixel(x, y, 0xFF2060C0u);
        }
    }
    font.SetFontImage(std::move(sheet));
    font.SpecialFontWithAlpha = true;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(font.SaveToStream(out));
    const QByteArray bytes = out.data();
    // Bit 1 marks a colour sheet and is added to the main sheet's 2.
    EXPECT_EQ(std::uint8_t(bytes[4125]), 3);
    // Unlike a mask block, a colour block has no width and height of its own: the four-byte length
    // is followed at once by the DEX data, which carries the dimensions.
    EXPECT_EQ(qsizetype(4126 + 4 + GetU32(bytes, 4126)), bytes.size());

    TDibFont read;
    ASSERT_TRUE(read.LoadFromMemory(Bytes(bytes)));
    EXPECT_TRUE(read.SpecialFontWithAlpha);
    ASSERT_NE(read.FontBitmap(), nullptr);
    // Pixel (1, 2) inside the second cell of the top row, with cells 6 wide.
    EXPECT_EQ(read.FontBitmap()->pixel(6 * 1 + 1, 2), 0xFF2060C0u);
    EXPECT_EQ(qAlpha(read.FontBitmap()->pixel(0, 0)), 0);
    // Its colours are its own.
    read.SetFontColor(0x0000FF);
    read.SetFontColor(0x00FF00);
    // Two colour changes leave a single entry, and the glyph drawn below still shows the colour
    // stored in the sheet.
    EXPECT_EQ(read.ColorItemCount(), 1);
    const QImage drawn = DrawWith(read, QStringLiteral("A"));
    // The text is drawn at (2, 4), so pixel (1, 2) of the glyph's cell lands at (3, 6).
    EXPECT_EQ(drawn.pixel(2 + 1, 4 + 2), 0xFF2060C0u);
}

TEST_F(DibFontFileTest, OlderLayoutsAreConvertedWhileReading)
{
    // The four cells tile the 10-pixel sheet: 'A' 0 to 2, 'B' 3 to 5, space 6 and 7, '?' 8 and 9.
    // The overhangs on 'A' and 'B' reach the file only in the DFONTU block.
    const std::vector<TOldGlyph> glyphs = {
        { 0, 6, 2, 0, 0 }, { 31, 8, 2, 0, 0 }, { 33, 0, 3, 1, 0 }, { 34, 3, 3, 0, 1 },
    };
    {
        SCOPED_TRACE("DFONTEX");
        TDibFont font;
        ASSERT_TRUE(font.LoadFromMemory(Bytes(OldFont("DFONTEX", 2, glyphs, 1))));
        EXPECT_TRUE(font.OldVersion());
        const TDibFontFileHeader& h = font.Header();
        // The header in memory is rewritten in the current form, identifier and version included.
        // OldVersion() is what still tells that an older file was read.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.dfIdentifier.data()), 9), QByteArray("DFONTFMX\0", 9));
        EXPECT_EQ(h.dfVersion, 0x00040000u);
        EXPECT_EQ(h.Name(), QStringLiteral("Old Face"));
        EXPECT_EQ(h.dfSize, 12u);
        EXPECT_EQ(h.dfHeight, kOldHeight);
        EXPECT_EQ(h.dfBaseline, 3);
        EXPECT_EQ(h.dfExternalLeading, 1);
        EXPECT_EQ(h.dfMaxWidth, std::uint32_t(kOldWidth));
        EXPECT_EQ(h.dfTable[33].X, 0);
        EXPECT_EQ(h.dfTable[33].Width, 3);
        // DFONTEX stores neither overhangs nor accents, so both must come out as zero even though
        // the glyph list above names overhangs of 1.
        EXPECT_EQ(h.dfTable[33].LeftOverhang, 0.0f);
        EXPECT_EQ(h.dfTable[34].RightOverhang, 0.0f);
        EXPECT_EQ(h.dfAccents[5].dy, 0);
        EXPECT_EQ(font.tmAscent, 0);
        // Glyphs 224 ... 255 are not in the old table: filled from "?" (237 is absent).
        EXPECT_EQ(h.dfTable[240].X, 8);
        ASSERT_NE(font.FontBitmap(), nullptr);
        // The first stored row is the bottom one; coverage is 255 minus the byte.
        EXPECT_EQ(qAlpha(font.FontBitmap()->pixel(0, 0)), 255);
        EXPECT_EQ(qAlpha(font.FontBitmap()->pixel(0, 1)), 0);
        EXPECT_EQ(font.OutlineBitmap(), nullptr);
    }
    {
        SCOPED_TRACE("DFONTU with an outline sheet");
        TDibFont font;
        const std::vector<std::pair<int, TDibFontAccent>> accents = { { 1, { 2, -5 } }, { 7, { -1, 3 } } };
        ASSERT_TRUE(font.LoadFromMemory(Bytes(OldFont("DFONTU", 2 | 4, glyphs, 2, accents))));
        EXPECT_TRUE(font.OldVersion());
        const TDibFontFileHeader& h = font.Header();
        EXPECT_EQ(h.dfTable[33].LeftOverhang, 1.0f);
        EXPECT_EQ(h.dfTable[34].RightOverhang, 1.0f);
        EXPECT_EQ(h.dfAccents[1].dx, 2);
        EXPECT_EQ(h.dfAccents[1].dy, -5);
        // Of the accent offsets 0, -5 and 3 the smallest becomes tmAscent, the farthest any mark
        // rises.
        EXPECT_EQ(font.tmAscent, -5);
        ASSERT_NE(font.OutlineBitmap(), nullptr);
        // The second sheet was built with row 1 inked, so ink here and none in row 0 proves that
        // the outline came from the second block and was flipped upright.
        EXPECT_EQ(qAlpha(font.OutlineBitmap()->pixel(0, 1)), 255);
        EXPECT_EQ(qAlpha(font.OutlineBitmap()->pixel(0, 0)), 0);
        // 'A' advances 3 - 1 = 2, 'B' 3 - 1 = 2.
        EXPECT_EQ(font.TextWidth(QStringLiteral("AB")), 4.0f);
    }
    {
        SCOPED_TRACE("DibFont");
        TDibFont font;
        EXPECT_FALSE(font.LoadFromMemory(Bytes(OldFont("DibFont", 0, glyphs, 1))));
        EXPECT_EQ(font.LastError().Text, QStringLiteral("Old version of DibFont not supported"));
        EXPECT_EQ(font.FontBitmap(), nullptr);
        // The header in memory already holds the converted values.
        EXPECT_EQ(font.Header().Name(), QStringLiteral("Old Face"));
    }
    {
        SCOPED_TRACE("DFONTEX with channel byte 1");
        TDibFont font;
        // The file is well formed apart from the channel byte. A value of 1 alone leads to the
        // same refusal as the oldest identifier.
        EXPECT_FALSE(font.LoadFromMemory(Bytes(OldFont("DFONTEX", 1, glyphs, 1))));
        EXPECT_EQ(font.LastError().Text, QStringLiteral("Old version of DibFont not supported"));
    }
}

TEST_F(DibFontFileTest, GetFontnameReadsTheHeaderOfEveryKind)
{
    struct Case {
        const char* name;
        QByteArray data;
        QString expected;
        // Stream position expected after the call. A known kind is left just behind its whole
        // header, ready for the sheets; an unknown identifier leaves the stream back at the start.
        qint64 after;
    };
    const std::vector<TOldGlyph> none;
    const Case cases[] = {
        { "current", FixedFontBytes(), QStringLiteral("Fixed Test"), 4126 },
        { "DFONTU", OldFont("DFONTU", 2, none, 1), QStringLiteral("Old Face"), 2461 },
        { "DFONTEX", OldFont("DFONTEX", 2, none, 1), QStringLiteral("Old Face"), 1501 },
        { "DibFont", OldFont("DibFont", 0, none, 0), QStringLiteral("Old Face"), 1496 },
        { "other", QByteArray("DFONTXYZ and more bytes"), QString(), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QBuffer wants a pointer to a modifiable array and the case is const. The copy must
        // outlive the buffer.
        QByteArray data = c.data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(TDibFont::GetFontname(buffer), c.expected);
        EXPECT_EQ(buffer.pos(), c.after);
    }
}

TEST_F(DibFontFileTest, CharacterMapPicksBaseAndToneGlyphs)
{
    struct Case {
        char16_t ch;
        // Base is the glyph to draw, or -1 for nothing. Tone is a second glyph laid over it, with
        // 0 for none, and Accent is the index of its offset, with -1 for none. Example: ấ is glyph
        // 194 (â, 226 - 32) with tone glyph 232 placed by accent 53.
        int base;
        int tone;
        int accent;
    };
    const Case cases[] = {
        { u' ', 0, 0, -1 },
        { u'A', 33, 0, -1 },
        { u'?', 31, 0, -1 },
        { 0x1F, -1, 0, -1 },       // control codes draw nothing
        { 0x95, 117, 0, -1 },      // the bullet byte
        { 0x25CF, 117, 0, -1 },    // the black circle is the bullet
        { 0x00FF, 223, 0, -1 },
        { 0x1EA0, 33, 236, 1 },    // Ạ
        { 0x1EA5, 194, 232, 53 },  // ấ
        { 0x0103, 227, 0, -1 },    // ă
        { 0x1EC9, 230, 234, 72 },  // ỉ on the dotless base
        { 0x0111, 231, 0, -1 },    // đ
        { 0x20AC, 96, 0, -1 },     // € is the glyph of byte 0x80
        { 0x2014, 119, 0, -1 },    // —
        { 0x0100, 237, 0, -1 },    // not in the table
        { 0x2100, 237, 0, -1 },
        { 0x4E00, 31, 0, -1 },     // above 8500: "?"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ch));
        const TDibFontGlyphPick pick = DibFontPickGlyph(c.ch);
        EXPECT_EQ(pick.Base, c.base);
        EXPECT_EQ(pick.Tone, c.tone);
        EXPECT_EQ(pick.Accent, c.accent);
    }
    const auto& map = DibFontCharMap();
    // A map entry is not simply a glyph number. Ạ holds 1, its accent index, while its base glyph
    // is 33; € holds 102, yet DibFontPickGlyph returns glyph 96.
    EXPECT_EQ(map[0x1EA0], 1);
    EXPECT_EQ(map[0x20AC], 102);
    EXPECT_EQ(map[0x0100], DibFontMissingGlyph);
    // The map gives code 31 the missing glyph, but DibFontPickGlyph answers -1 for it, so the
    // picker has to treat control codes apart from the map.
    EXPECT_EQ(map[31], DibFontMissingGlyph);
}

// A width of 0 means absent. The template is glyph 237 if present, otherwise 31, otherwise 0.
// Designing switches the filling off, so gaps stay visible as gaps.
TEST_F(DibFontFileTest, AbsentGlyphsAreFilledFromTheTemplate)
{
    struct Case {
        const char* name;
        bool has237;
        bool has31;
        bool designing;
        int templ; // -1: nothing filled
    };
    const Case cases[] = {
        { "missing glyph", true, true, false, 237 },
        { "question mark", false, true, false, 31 },
        { "space", false, false, false, 0 },
        { "designing", true, true, true, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDibFontFileHeader h = FixedHeader();
        h.dfTable[50].Width = 0;
        if (!c.has237)
            h.dfTable[237].Width = 0;
        if (!c.has31)
            h.dfTable[31].Width = 0;
        // Different X values identify the template afterwards: a filled slot showing 84, for
        // example, was copied from glyph 31.
        h.dfTable[237].X = 90;
        h.dfTable[31].X = 84;
        h.dfTable[0].X = 78;
        TDibFont writer;
        writer.SetHeader(h);
        writer.SetFontImage(FixedSheet(0));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(writer.SaveToStream(out));
        TDibFont font;
        // Must be set before loading, since the filling happens during the read.
        font.Designing = c.designing;
        ASSERT_TRUE(font.LoadFromMemory(Bytes(out.data())));
        const auto& t = font.Header().dfTable;
        if (c.templ < 0) {
            EXPECT_EQ(t[50].Width, 0);
            EXPECT_EQ(t[250].Width, 0);
            continue;
        }
        // Slot 50 was blanked above, slot 250 is absent from the fixed header itself, and 237 is a
        // gap only in the cases that removed it.
        for (int g : { 50, 250, 237 }) {
            if (g == 237 && c.has237)
                continue;
            EXPECT_EQ(t[std::size_t(g)].X, t[std::size_t(c.templ)].X) << g;
            EXPECT_EQ(t[std::size_t(g)].Width, kCellW) << g;
        }
    }
}

TEST_F(DibFontFileTest, EmptyMaskBlockMeansNoSheetAndTheNextBlockFollows)
{
    // A main block of length 0, then the outline block.
    const QByteArray full = FixedFontBytes(true, false);
    const std::uint32_t mainLen = GetU32(full, 4126);
    // Keeps the header, whose channel byte still announces a main sheet, then replaces that block
    // by a bare zero length. An empty block has no width or height, so the outline block must
    // begin four bytes later.
    QByteArray bytes = full.left(4126);
    bytes += QByteArray(4, '\0');
    bytes += full.mid(4126 + 12 + mainLen);
    TDibFont font;
    ASSERT_TRUE(font.LoadFromMemory(Bytes(bytes)));
    EXPECT_EQ(font.FontBitmap(), nullptr);
    EXPECT_NE(font.OutlineBitmap(), nullptr);
    // Widths come from the header's table, so measuring works without a main sheet.
    EXPECT_EQ(font.TextWidth(QStringLiteral("AB")), 2.0f * kCellW);
}

TEST_F(DibFontFileTest, DamagedFilesFailCleanly)
{
    const QByteArray good = FixedFontBytes(true, true);
    const std::uint32_t mainLen = GetU32(good, 4126);
    // Start of the outline block, found by stepping over the main block's 12 leading bytes and its
    // data. Its width field is therefore at outlineAt + 4.
    const qsizetype outlineAt = 4126 + 12 + mainLen;
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
        TReadError code;
    };
    // Offsets used: 275 is the height, 285 + g * 14 the record of glyph g with X, Y, Width and the
    // two float overhangs at +0, +2, +4, +6 and +10, and 4126, 4130 and 4134 are the main block's
    // length, width and height. 0x7FC00000 is a float NaN, and 0xFFF0 as a signed X is -16. The
    // zlib patch starts two bytes into the data to leave the zlib header intact and damage the
    // stream behind it.
    const Case cases[] = {
        { "wrong identifier", [](QByteArray& a) { a[0] = 'X'; }, TReadError::BadMagic },
        { "too short for an identifier", [](QByteArray& a) { a.truncate(5); }, TReadError::BadMagic },
        { "header cut", [](QByteArray& a) { a.truncate(3000); }, TReadError::Truncated },
        { "channels below 2", [](QByteArray& a) { a[4125] = 1; }, TReadError::BadHeader },
        { "height 0", [](QByteArray& a) { PutU16(a, 275, 0); }, TReadError::BadHeader },
        { "overhang not a number", [](QByteArray& a) { PutU32(a, 285 + 5 * 14 + 6, 0x7FC00000u); }, TReadError::BadHeader },
        { "block length past the end", [](QByteArray& a) { PutU32(a, 4126, 0xFFFFFFF0u); }, TReadError::Truncated },
        { "negative sheet width", [](QByteArray& a) { PutU32(a, 4130, std::uint32_t(-5)); }, TReadError::BadHeader },
        { "huge sheet", [](QByteArray& a) { PutU32(a, 4130, 30000); PutU32(a, 4134, 30000); }, TReadError::BadHeader },
        { "zlib data damaged", [](QByteArray& a) { for (int i = 0; i < 8; ++i) a[4138 + 2 + i] = char(0x5A); }, TReadError::Inconsistent },
        { "sheet larger than its data", [](QByteArray& a) { PutU32(a, 4134, 16 * kCellH + 1); }, TReadError::Inconsistent },
        { "sheet smaller than its data", [](QByteArray& a) { PutU32(a, 4134, 16 * kCellH - 1); }, TReadError::Inconsistent },
        { "glyph X outside the sheet", [](QByteArray& a) { PutU16(a, 285 + 33 * 14, 0xFFF0); }, TReadError::Inconsistent },
        { "glyph Y outside the sheet", [](QByteArray& a) { PutU16(a, 285 + 33 * 14 + 2, 155); }, TReadError::Inconsistent },
        { "cells taller than the sheet", [](QByteArray& a) { PutU16(a, 275, 200); }, TReadError::Inconsistent },
        { "outline sheet narrower", [&](QByteArray& a) { PutU32(a, outlineAt + 4, 40); }, TReadError::Inconsistent },
        { "shadow block missing", [](QByteArray& a) { a.truncate(a.size() - 20); }, TReadError::Truncated },
        { "shadow flag without a block", [](QByteArray& a) { a = FixedFontBytes(); a[4125] = char(2 | 8); }, TReadError::Truncated },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, because the patch edits it in place.
        QByteArray bad = good;
        c.patch(bad);
        // The font held a good font before: a failed read leaves it empty.
        auto font = MakeFixedFont(true, true);
        EXPECT_FALSE(font->LoadFromMemory(Bytes(bad)));
        EXPECT_EQ(font->LastError().Code, c.code);
        EXPECT_EQ(font->FontBitmap(), nullptr);
        EXPECT_EQ(font->OutlineBitmap(), nullptr);
        EXPECT_EQ(font->ShadowBitmap(), nullptr);
        EXPECT_EQ(font->ColorItemCount(), 0);
        // With the sheets gone the call draws nothing and advances by 0, even with a null painter.
        EXPECT_EQ(font->WriteText(0, 0, QStringLiteral("AB").constData(), 2, nullptr), 0.0f);
        QBuffer stream(&bad);
        stream.open(QIODevice::ReadOnly);
        // The same bytes must fail through the stream as well, now on a font already emptied by
        // the first failure.
        EXPECT_FALSE(font->LoadFromStream(stream));
    }
}

TEST_F(DibFontFileTest, DamagedColourSheetFailsCleanly)
{
    TDibFont font;
    font.SetHeader(FixedHeader());
    font.SetFontImage(FixedSheet(0));
    font.SpecialFontWithAlpha = true;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(font.SaveToStream(out));
    const QByteArray good = out.data();
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
    };
    // The colour block is the last thing in the file, so a length one byte too large already runs
    // past the end. Offset 4130 is the first byte of the DEX data.
    const Case cases[] = {
        { "length past the end", [](QByteArray& a) { PutU32(a, 4126, GetU32(a, 4126) + 1); } },
        { "not DEX data", [](QByteArray& a) { a[4130] = 0x11; } },
        // The DEX header's image size claims more than the block holds.
        { "DEX image size past the block", [](QByteArray& a) { PutU32(a, 4130 + 14, 0x00FFFFFFu); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = good;
        c.patch(bad);
        TDibFont read;
        EXPECT_FALSE(read.LoadFromMemory(Bytes(bad)));
        EXPECT_EQ(read.FontBitmap(), nullptr);
    }
}

TEST_F(DibFontFileTest, ReloadReadsTheSheetsAgainInBlack)
{
    const QByteArray bytes = FixedFontBytes(true, true);
    auto font = MakeFixedFont(true, true);
    font->SetFontColor(0x0000FF);
    font->SetOutlineColor(0x00FF00);
    font->SetShadowColor(0xFF0000);
    // The sheets go first, so whatever is found afterwards must come from the stream.
    font->ClearCaches();
    EXPECT_EQ(font->FontBitmap(), nullptr);
    QByteArray copy = bytes;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    ASSERT_TRUE(font->ReloadFromStream(stream));
    EXPECT_EQ(font->FontColor(), 0u);
    EXPECT_EQ(font->OutlineColor(), 0u);
    EXPECT_EQ(font->ShadowColor(), 0u);
    ASSERT_NE(font->OutlineBitmap(), nullptr);
    // The outline had been set to a colour before. Opaque black here shows that the pixels were
    // rebuilt to match the reset colours and not tinted with the old ones.
    EXPECT_EQ(font->OutlineBitmap()->pixel(6 + 1, 2), 0xFF000000u);
    EXPECT_EQ(font->ColorItemCount(), 1);
}

TEST_F(DibFontFileTest, SheetsBuiltFromImageFiles)
{
    QTemporaryDir dir;
    QImage picture(12, 10, QImage::Format_RGB32);
    // Coverage is 255 minus the red channel alone. White gives 0, red 0 gives 255 in spite of the
    // 200s in green and blue, and red 155 gives 100.
    picture.fill(Qt::white);
    picture.setPixel(3, 4, qRgb(0, 200, 200));
    picture.setPixel(5, 5, qRgb(155, 0, 0));
    const QString file = dir.filePath(QStringLiteral("glyphs.png"));
    ASSERT_TRUE(picture.save(file));

    TDibFont font;
    // An image that cannot be read leaves the sheet unset.
    font.LoadOutlineImage(dir.filePath(QStringLiteral("missing.png")));
    EXPECT_EQ(font.OutlineBitmap(), nullptr);
    font.LoadFontImage(file);
    ASSERT_NE(font.FontBitmap(), nullptr);
    EXPECT_EQ(font.FontBitmap()->size(), QSize(12, 10));
    EXPECT_EQ(qAlpha(font.FontBitmap()->pixel(3, 4)), 255);
    EXPECT_EQ(qAlpha(font.FontBitmap()->pixel(5, 5)), 100);
    EXPECT_EQ(qAlpha(font.FontBitmap()->pixel(0, 0)), 0);
    EXPECT_EQ(font.Header().dfChannels, 2);
    font.LoadOutlineImage(file);
    // Every loaded sheet adds its bit to the header: 2, then 2 + 4 = 6, then 6 + 8 = 14.
    EXPECT_EQ(font.Header().dfChannels, 6);
    font.LoadShadowImage(file);
    EXPECT_EQ(font.Header().dfChannels, 14);
    EXPECT_FALSE(font.SpecialFontWithAlpha);
}

TEST_F(DibFontFileTest, BuiltFromTrueTypeDrawsVietnameseWithToneMarks)
{
    const QString file = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    TDibFontBuildSpec spec;
    spec.FontFile = file;
    spec.PixelSize = 20;
    spec.OutlineWidth = 1;
    spec.Shadow = true;
    TDibFont font;
    ASSERT_TRUE(font.BuildFromPlatformFont(spec));
    const TDibFontFileHeader& h = font.Header();
    EXPECT_EQ(h.Name(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(h.dfChannels, 14);
    EXPECT_GT(h.dfHeight, 20);
    EXPECT_GT(h.dfTable[33].Width, 0);
    // The letters and tone marks kept in glyph slots of their own must really be present, as
    // composed characters are drawn from them.
    for (int g = DibFontGlyphAbreveUpper; g <= DibFontGlyphDotBelow; ++g)
        EXPECT_GT(h.dfTable[std::size_t(g)].Width, 0) << g;
    // Marks over capitals rise above the lower-case ones; the dot below goes down.
    EXPECT_LT(h.dfAccents[0].dy, h.dfAccents[51].dy); // Ả above ả
    EXPECT_GT(h.dfAccents[100].dy, 0);                // ỵ under the descender
    EXPECT_LT(font.tmAscent, 0);

    // Drawn with and without the tone mark, a letter's own pixels stay and the mark adds ink
    // above its base (or below it for the dot below).
    const QString plain = QStringLiteral("a");
    const QString acute = QString(QChar(0x1EA5)); // ấ
    const QString dot = QString(QChar(0x1EA1));   // ạ
    font.SetFontColor(0x000000);
    // Returns the first and last row with dark pixels. The threshold of 128 ignores faint
    // antialiased edges. An image without ink gives its height and -1, so top is then greater than
    // bottom.
    auto inkRows = [](const QImage& image) {
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qRed(image.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return std::pair(top, bottom);
    };
    // The same canvas and position for all three drawings make the rows directly comparable, and
    // starting at y = 20 leaves room for the marks above.
    const auto [plainTop, plainBottom] = inkRows(DrawWith(font, plain, QSize(40, 60), QPointF(5, 20)));
    const auto [acuteTop, acuteBottom] = inkRows(DrawWith(font, acute, QSize(40, 60), QPointF(5, 20)));
    const auto [dotTop, dotBottom] = inkRows(DrawWith(font, dot, QSize(40, 60), QPointF(5, 20)));
    EXPECT_LT(acuteTop, plainTop - 4);
    // An unchanged bottom row shows that the base letter did not move when the marks were added;
    // for the dot below, the unchanged top row shows the same.
    EXPECT_EQ(acuteBottom, plainBottom);
    EXPECT_GT(dotBottom, plainBottom + 1);
    EXPECT_EQ(dotTop, plainTop);
    // The tone mark adds no advance: ấ is as wide as its base â.
    EXPECT_EQ(font.TextWidth(acute), font.TextWidth(QStringLiteral("\u00E2")));

    const QString line = QStringLiteral("Tiếng Việt: Ấn Độ, ngữ pháp, đọc hiểu");
    QImage shot(460, 50, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::white);
    {
        QPainter p(&shot);
        font.SetShadow(true);
        font.FShadX = 2;
        font.FShadY = 2;
        font.SetShadowColor(0xA0A0A0);
        font.WriteText(4, 14, line.constData(), int(line.size()), &p);
    }
    SaveShot(shot, QStringLiteral("dibfont-dejavu-vietnamese"));

    // What was built writes and reads back as it is.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(font.SaveToStream(out));
    TDibFont back;
    ASSERT_TRUE(back.LoadFromMemory(Bytes(out.data())));
    // Reading fills absent slots, so equality also shows that the built table has no slot the
    // filling would change.
    EXPECT_TRUE(SameGlyphs(back.Header(), font.Header()));

    TDibFontBuildSpec missing;
    missing.FontFile = QStringLiteral("/nonexistent/font.ttf");
    EXPECT_FALSE(font.BuildFromPlatformFont(missing));
    // A failed build empties the font and does not keep the sheets built earlier.
    EXPECT_EQ(font.FontBitmap(), nullptr);
}

TEST_F(DibFontFileTest, BuiltFromAFamilyNameWithStyle)
{
    TDibFontBuildSpec spec;
    spec.Family = QStringLiteral("Arial");
    spec.PixelSize = 14;
    spec.Bold = true;
    TDibFont bold;
    ASSERT_TRUE(bold.BuildFromPlatformFont(spec));
    spec.Bold = false;
    TDibFont regular;
    ASSERT_TRUE(regular.BuildFromPlatformFont(spec));
    EXPECT_EQ(bold.Header().dfSize, 14u);
    // Bold ink is heavier than regular ink.
    auto ink = [](TDibFont& f) {
        const QImage image = DrawWith(f, QStringLiteral("Hamburg"), QSize(120, 30), QPointF(2, 4));
        int sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qRed(image.pixel(x, y));
        return sum;
    };
    // Asks for more than ten percent extra ink, so rounding alone cannot pass. With 50000 for
    // regular, bold must exceed 55000. The product stays well within int, since the canvas holds
    // at most 120 * 30 * 255 = 918000.
    EXPECT_GT(ink(bold), ink(regular) * 11 / 10);
}
