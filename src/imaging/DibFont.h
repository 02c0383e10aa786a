#pragma once
// A bitmap font: up to 256 glyphs cut from one glyph sheet, with optional outline and shadow
// sheets of the same layout. Reads and writes bitmap-font files (".dfu"), builds its sheets from
// images or a TrueType font, recolours its sheets per colour and draws and measures text.

#include "foundation/Result.h"

#include <QFlags>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class QPainter;
class TDibFontInkBoxes;

inline constexpr std::size_t DibFontHeaderSize = 4126;
inline constexpr std::uint32_t DibFontVersion = 0x00040000;
inline constexpr int DibFontGlyphCount = 256;
inline constexpr int DibFontComposedCount = 128;
inline constexpr int DibFontCharMapSize = 8501;
// The glyph drawn for characters the font cannot show.
inline constexpr int DibFontMissingGlyph = 237;
inline constexpr int DibFontQuestionGlyph = 31;
// Base glyphs of the Vietnamese letters that Latin-1 lacks, then the five tone marks.
inline constexpr int DibFontGlyphAbreveUpper = 224; // Ă
inline constexpr int DibFontGlyphOhornUpper = 225;  // Ơ
inline constexpr int DibFontGlyphUhornUpper = 226;  // Ư
inline constexpr int DibFontGlyphAbreve = 227;      // ă
inline constexpr int DibFontGlyphOhorn = 228;       // ơ
inline constexpr int DibFontGlyphUhorn = 229;       // ư
inline constexpr int DibFontGlyphDotlessI = 230;    // base of ỉ and ĩ
inline constexpr int DibFontGlyphDstroke = 231;     // đ
inline constexpr int DibFontGlyphAcute = 232;
inline constexpr int DibFontGlyphGrave = 233;
inline constexpr int DibFontGlyphHook = 234;
inline constexpr int DibFontGlyphTilde = 235;
inline constexpr int DibFontGlyphDotBelow = 236;
// Glyphs 238 ... 255 hold the phonetic letters and marks that English pronunciations are written
// with (the IPA Extensions and spacing modifiers a dictionary uses, with θ and ŋ); a font without
// them shows glyph 237 in their place.
inline constexpr int DibFontGlyphPhonetic = 238;
inline constexpr char16_t DibFontPhoneticChars[18] = { 0x0259, 0x026A, 0x028A, 0x028C, 0x0251, 0x0252, 0x0254,
    0x025C, 0x025B, 0x03B8, 0x0283, 0x0292, 0x014B, 0x0261, 0x02C8, 0x02CC, 0x02D0, 0x025A };

// Bits of dfChannels.
inline constexpr std::uint8_t DibFontColorSheet = 1;  // main sheet is a colour DEX image
inline constexpr std::uint8_t DibFontWritten = 2;     // set in every file this program writes
inline constexpr std::uint8_t DibFontHasOutline = 4;
inline constexpr std::uint8_t DibFontHasShadow = 8;

// One glyph cell of the sheet; its height is the font's dfHeight. Width 0: the glyph is absent.
struct TDibFontGlyph {
    std::uint16_t X { 0 };
    std::uint16_t Y { 0 };
    std::uint16_t Width { 0 };
    float LeftOverhang { 0 };
    float RightOverhang { 0 };
};

// Where a tone mark sits relative to the pen position and line top of its base glyph.
struct TDibFontAccent {
    std::int8_t dx { 0 };
    std::int8_t dy { 0 };
};

// The file header of the current layout, kept whole in memory.
struct TDibFontFileHeader {
    std::array<std::uint8_t, 9> dfIdentifier {};
    std::uint32_t dfVersion { DibFontVersion };
    // UTF-16, zero-terminated and zero-padded; at most 128 characters.
    std::array<char16_t, 129> dfName {};
    std::uint32_t dfSize { 0 };
    std::int16_t dfHeight { 0 };
    std::int16_t dfBaseline { 0 };
    std::int16_t dfExternalLeading { 0 };
    std::uint32_t dfMaxWidth { 0 };
    std::array<TDibFontGlyph, DibFontGlyphCount> dfTable {};
    std::array<TDibFontAccent, DibFontComposedCount> dfAccents {};
    std::uint8_t dfChannels { 0 };

    QString Name() const;
    // Stores at most 128 characters and zero-pads the rest.
    void SetName(const QString& name);
};

// A character that Latin-1 lacks, drawn as a base glyph and an optional tone glyph (0 = none).
struct TDibFontComposedChar {
    char16_t Code;
    std::uint8_t Base;
    std::uint8_t Tone;
};

// The 128 composed characters; entries 102 ... 127 are the Windows-1252 marks of 0x80 ... 0x9F.
std::span<const TDibFontComposedChar, DibFontComposedCount> DibFontComposedChars();
// 8501 entries for the codes 0 ... 8500: below 224 a glyph index, for the composed characters
// their index in the composed table (below 128 only above code 255), else 237.
const std::array<std::uint8_t, DibFontCharMapSize>& DibFontCharMap();

// What one UTF-16 code unit draws.
struct TDibFontGlyphPick {
    int Base { -1 };   // -1: nothing is drawn and the width is 0
    int Tone { 0 };    // 0: no tone mark
    int Accent { -1 }; // index into dfAccents of the tone mark, -1 when none
};
TDibFontGlyphPick DibFontPickGlyph(char16_t ch);

// Extra pixels of a justified line. The font reads dfJustifyAdd and counts down the two running
// counts; the other fields belong to the drawing surface.
struct TTextJustificationInfo {
    std::int32_t dfJustifyAdd { 0 };
    std::int32_t dfJustifyError { 0 };
    std::int32_t dfJustifyRunning { 0 };
    std::int32_t dfJustifyRunningGetWidth { 0 };
    std::int32_t JustifyAdd { 0 };
    std::int32_t JustifyError { 0 };
    std::int32_t JustifyRunning { 0 };
    std::int32_t JustifyRunningGetWidth { 0 };
};

enum TDibFontDrawTextOption : std::uint32_t {
    dtoLeft = 1u << 0,
    dtoCenter = 1u << 1,
    dtoRight = 1u << 2,
    dtoTop = 1u << 3,
    dtoVCenter = 1u << 4,
    dtoBottom = 1u << 5,
    dtoWordBreak = 1u << 6,
    dtoCalculate = 1u << 7,
    dtoBaseline = 1u << 8,
};
Q_DECLARE_FLAGS(TDibFontDrawTextOptions, TDibFontDrawTextOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDibFontDrawTextOptions)

// What to render when a font's sheets are built from a TrueType font.
struct TDibFontBuildSpec {
    // A TrueType or OpenType file; when empty, Family is looked up among the installed fonts
    // (Windows family names go through the family mapping).
    QString FontFile;
    QString Family;
    // Pixel height of the em, the font's nominal size.
    int PixelSize { 16 };
    bool Bold { false };
    bool Italic { false };
    // Above 0: an outline sheet whose glyphs are grown by this many pixels.
    int OutlineWidth { 0 };
    // A shadow sheet: the glyphs softened by a one-pixel blur.
    bool Shadow { false };
    // Face name stored in the font; the font's family name when empty.
    QString FaceName;
};

// One colour of the colour cache: the main sheet in that colour.
class TDibFontColorItem {
public:
    TDibFontColorItem(std::uint32_t AColor, std::unique_ptr<QImage> ABitmap);
    // Deletes the cache file when the entry still has one.
    ~TDibFontColorItem();
    TDibFontColorItem(const TDibFontColorItem&) = delete;
    TDibFontColorItem& operator=(const TDibFontColorItem&) = delete;

    bool IsColor(std::uint32_t AColor) const { return FColor == AColor; }
    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t AColor) { FColor = AColor; }
    QImage* Bitmap() const { return FBitmap.get(); }
    const QString& CacheFile() const { return FCacheFile; }
    void Clear();
    // A new bitmap of AFontImg's size in this entry's colour, its alpha from AFontImg; none when
    // AFontImg is missing or the bitmap cannot be made.
    void RebuildFrom(const QImage* AFontImg);
    // Saves the bitmap as APath/SpecName.png and frees it; errors leave the entry as it was.
    void SaveCache(const QString& APath);
    // Without a bitmap, loads it back from the cache file and deletes that file.
    void LoadCache(const QString& APath);

    // Base name of the cache file.
    QString SpecName;

private:
    std::uint32_t FColor { 0 };
    std::unique_ptr<QImage> FBitmap;
    QString FCacheFile;
};

class TDibFont {
public:
    struct TDibFontInfo {
        QString dfiName; // at most 255 characters
        std::int32_t dfiSize { 0 };
        std::uint8_t dfiBold { 0 };
        std::uint8_t dfiItalic { 0 };
        std::uint8_t dfiUnderline { 0 };
        std::uint8_t dfiInfoIsValid { 0 };
    };

    TDibFont();
    ~TDibFont();
    TDibFont(const TDibFont&) = delete;
    TDibFont& operator=(const TDibFont&) = delete;

    // Tint mode needs a canvas that multiplies all it draws by a colour, which Qt's raster canvas
    // lacks: fonts always recolour their sheets. Deciding again changes nothing.
    static bool TintMode() { return false; }
    static void DecideTintMode() { }

    // Reading (DibFontFile.cpp). A failure says why, and LastError() keeps it, with the text
    // "Old version of DibFont not supported" for a channel byte below 2 (every font of the oldest
    // layout). A failed read leaves the font without sheets.
    Result<void> LoadFromStream(QIODevice& f);
    Result<void> LoadFromFile(const QString& AFile);
    Result<void> LoadFromMemory(std::span<const std::byte> data);
    // Reads the sheets again (the font manager's reload), colours back to black.
    Result<void> ReloadFromStream(QIODevice& f);
    const TError& LastError() const { return FLastError; }
    // The face name of the font at the stream's position, empty when it is none; the stream is
    // left after the header.
    static QString GetFontname(QIODevice& f);

    // Writing: the current layout. False without a usable main sheet or when writing fails.
    bool SaveToStream(QIODevice& f);
    // Appends ".dfu" to a name without extension; an existing file is replaced only on success.
    bool SaveToFile(const QString& AName);

    // Sheet building. From image files: coverage = 255 - red (dark ink on a light ground); an
    // image that cannot be loaded leaves the sheet absent.
    void LoadFontImage(const QString& AName);
    void LoadOutlineImage(const QString& AName);
    void LoadShadowImage(const QString& AName);
    // Makes bm the main sheet (the first cache entry, colour 0).
    void SetFontImage(std::unique_ptr<QImage> bm);
    // From a TrueType font (DibFontBuild.cpp): header, glyph table, tone marks and sheets. False
    // when the font cannot be loaded; the font is then empty.
    bool BuildFromPlatformFont(const TDibFontBuildSpec& spec);

    const TDibFontFileHeader& Header() const { return FHeader; }
    // The font drawn AScale times as large (DibFontScale.cpp): metrics, glyph cells, tone-mark
    // places and sheets scaled, in its present colours. Null without a main sheet.
    std::unique_ptr<TDibFont> CreateScaledCopy(float AScale) const;
    // For font editing and tests: glyph records and metrics as they are; sheets stay.
    void SetHeader(const TDibFontFileHeader& header)
    {
        FHeader = header;
        FUnderlineRow = -1;
    }
    bool OldVersion() const { return FOldVersion; }

    // Sheets. The current sheet belongs to a colour-cache entry.
    QImage* FontBitmap() const { return FFontImg; }
    QImage* OutlineBitmap() const { return FOImg.get(); }
    QImage* ShadowBitmap() const { return FSImg.get(); }
    void SetOutlineBitmap(std::unique_ptr<QImage> bm);
    void SetShadowBitmap(std::unique_ptr<QImage> bm);
    int ColorItemCount() const { return int(FColorItems.size()); }
    TDibFontColorItem* ColorItem(int index) const;

    // Metrics, unscaled.
    int TextHeight() const { return FHeader.dfHeight + FHeader.dfExternalLeading; }
    int Baseline() const { return FHeader.dfBaseline + FHeader.dfExternalLeading; }
    int ExternalLeading() const { return FHeader.dfExternalLeading; }
    float Scale() const { return FScale; }
    int ScripMode() const { return FScripMode; }
    // Negative: subscript, positive: superscript, 0: normal; glyphs shrink to 2/3 in both scripts.
    void SetScripMode(int Value);

    // Colours (stored RGB, 0x00BBGGRR) (DibFontDraw.cpp).
    std::uint32_t FontColor() const { return FColor; }
    void SetFontColor(std::uint32_t Value);
    std::uint32_t OutlineColor() const { return FOutlineColor; }
    void SetOutlineColor(std::uint32_t Value);
    std::uint32_t ShadowColor() const { return FShadowColor; }
    void SetShadowColor(std::uint32_t Value);
    void SetColor(std::uint32_t AColor, std::uint32_t AOutColor);
    // Recolours the current sheet in place; no cache entry changes.
    void ChangeColor(std::uint32_t AColor);
    bool Outline() const { return FOutline; }
    void SetOutline(bool value) { FOutline = value; }
    bool Shadow() const { return FShadow; }
    void SetShadow(bool value) { FShadow = value; }

    // Memory. Clean keeps entry 0 alone; ClearCaches drops every sheet until the font is read
    // again; SaveCaches swaps the colour sheets out to PNG files in APath, LoadCaches back in.
    void Clean();
    void ClearCaches();
    void SaveCaches(const QString& APath);
    void LoadCaches(const QString& APath);

    // Drawing and measuring in device pixels onto ACanvas (a painter on any device; a painter
    // on an ARGB32 premultiplied QImage with a translation-only matrix gets direct blits).
    // WriteText returns the advance; DrawText the height used.
    float WriteText(float X, float Y, const QChar* wst, int Count, QPainter* ACanvas);
    float DrawText(QPainter* ACanvas, const QRectF& Rt, const QChar* st, int Len, TDibFontDrawTextOptions Flag);
    float CharWidth(char16_t ch);
    float TextWidth(const QChar* wst, int Count);
    float TextWidth(const QString& st);
    // The word under AtPos of the text laid out as DrawText lays it out; empty when none.
    QString GetWordInText(const QRectF& Rt, const QChar* st, int Len, TDibFontDrawTextOptions Flag, QPoint AtPos);
    // The height of the text wrapped into Rt's width; lines without characters add nothing.
    int CalcText(const QRectF& Rt, const QChar* st, int Len);

    // Public fields, set by the drawing surface and other callers before drawing.
    TDibFontInfo FontInfo;
    // Points at a record owned elsewhere; a new font points at one zeroed record shared by all.
    TTextJustificationInfo* JustificationInfo { nullptr };
    bool Designing { false };
    // How far tone marks rise above the line top (negative pixels, or 0).
    std::int32_t tmAscent { 0 };
    std::int32_t tmDescent { 0 };
    std::int32_t Kerning { 0 };
    std::int32_t Leading { 0 };
    std::int32_t Extra { 0 };
    std::uint16_t ShadowOpacity { 100 };
    bool Underline { false };
    std::uint16_t UnderlineStyle { 1 };
    std::uint32_t UnderlineColor { 0 };
    std::int32_t StrokeStyle { 0 };
    std::uint32_t StrokeColor { 0 };
    std::int32_t FShadX { 0 };
    std::int32_t FShadY { 0 };
    std::uint32_t BackColor { 0xFFFFFF };
    std::uint32_t BkMode { 0 };
    std::uint16_t Opacity { 100 };
    // The main sheet is a colour image, drawn in its own colours and never recoloured.
    bool SpecialFontWithAlpha { false };

private:
    struct TPass;

    void ReleaseSheets();
    Result<void> ReadFont(QIODevice& f, bool reload);
    void RecomputeChannels();
    void FinishSheets(bool reload);
    QString SpecName() const;
    QImage* AddColorSheet(std::uint32_t c, std::unique_ptr<QImage> b);
    float DrawGlyph(TPass& pass, float x, float y, int g, bool accent);
    float DrawChar(TPass& pass, float x, float y, char16_t ch);
    float RunPass(TPass& pass, float X, float Y, const QChar* wst, int Count);
    int LineBreak(const QRectF& Rt, const QChar* st, int n);
    float LineX(const QRectF& Rt, const QChar* st, int count, TDibFontDrawTextOptions Flag, bool margin);
    QString WordAt(int X, const QChar* st, int count, float x0);
    int UnderlineRow();

    TDibFontFileHeader FHeader;
    std::vector<std::unique_ptr<TDibFontColorItem>> FColorItems;
    QImage* FFontImg { nullptr };
    std::unique_ptr<QImage> FOImg;
    std::unique_ptr<QImage> FSImg;
    std::uint32_t FColor { 0 };
    std::uint32_t FOutlineColor { 0 };
    std::uint32_t FShadowColor { 0 };
    bool FOutline { false };
    bool FShadow { false };
    bool FOldVersion { false };
    bool FFirstTime { true };
    float FFontScale { 1.0f };
    float FScale { 1.0f };
    std::int32_t FScripMode { 0 };
    float FScriptScale { 1.0f };
    TError FLastError;
    // Where each glyph's ink lies in each sheet, so that blits skip the empty part of a cell.
    std::unique_ptr<TDibFontInkBoxes> FInkBoxes;
    // Rows below the line top where the underline goes; -1 until worked out.
    int FUnderlineRow { -1 };
};
