#pragma once
// One entry of a document's character-format table: the stored format, what it was when the
// entry was made, its text form and descriptions, and the font built from it with which its
// text is measured and drawn (a platform font, or a bitmap font when the document uses them).
//
// Measuring and drawing take and give layout units; the canvas is in device pixels, the layout
// units times the document's eiScale().

#include "platform/Result.h"
#include "richtext/engine/CharFormat.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QFontMetricsF>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QObject;
class QPainter;
class QRectF;
class TByteWriter;
class TDibFont;
class TEditorInfo;
class TFontItem;

// Called before each font build with the document control, the format (which the handler may
// change) and the entry.
using TFEFontCreateFontEvent = std::function<void(QObject* Sender, TCharFormat* AFormat, TFontItem* AFontItem)>;

class TFontItem {
public:
    // The shadow colour a format gets when it has no shadow.
    static constexpr std::uint32_t NoShadowColor = 0xC0C0C0;

    static std::unique_ptr<TFontItem> InitFrom(const TCharFormat& AF);
    // The next 84 bytes of the stream; null when it ends first.
    static Result<std::unique_ptr<TFontItem>> Read(QIODevice& f);
    static std::unique_ptr<TFontItem> Create(const TFontTypeEx& Lf);
    // From the text form "Font(Fontname:...;Height:...)"; unknown keys are skipped.
    static std::unique_ptr<TFontItem> InitFromText(QStringView AText);

    explicit TFontItem(const TCharFormat& AF);
    // Gives its bitmap font back to the font manager.
    ~TFontItem();
    TFontItem(const TFontItem&) = delete;
    TFontItem& operator=(const TFontItem&) = delete;

    QString ToText() const;
    void Write(TByteWriter& w) const;
    bool Write(QIODevice& f) const;
    void GetAttr(TCharFormat& AF) const { AF = FAttributes; }
    void GetAttrToStdType(TFontTypeEx& f) const;
    bool CompareWith(const TFontItem& Font) const { return SameCharFormat(FAttributes, Font.FAttributes); }
    bool CompareWithAttr(const TCharFormat& Font) const { return SameCharFormat(FAttributes, Font); }

    // Replaces the format (a format without shadow gets the grey shadow colour) and rebuilds.
    void ResetFont(const TCharFormat& NewFormat);
    // Runs the font-creation handler, which may change the format, then builds the platform
    // font and, when the document uses bitmap fonts, takes its bitmap font from the font
    // manager; measures the metrics below. Nothing while the item has no document state.
    void ReCreateFont();
    void ChangeFontSize(int OldSize, int NewSize);
    void EnlargeReduceSize(int AInc);
    void ChangeFontName(const TChangeFont& Rec);
    // Each colour becomes white when its luminance is 128 or more, else black; no rebuild.
    void Monochrome();

    std::uint32_t Color() const { return FAttributes.ftColor; }
    // Also the colour of the next drawing.
    void SetColor(std::uint32_t AColor);
    // The colour of the next drawing, leaving the format's own.
    void SetTextColor(std::uint32_t AColor);
    float FontHeight() const { return FFontHeight + FAttributes.ftShadow; }
    const TCharFormat& Format() const { return FAttributes; }
    // The format itself, for the table that renumbers or repositions it.
    TCharFormat& MutableFormat() { return FAttributes; }
    float Baseline() const { return FBaseline; }
    float Position() const { return ftPosition; }
    std::int32_t EmSize() const { return FEmSize; }
    const QString& EmFontname() const { return FEmFontname; }
    std::uint32_t EmColor() const { return FEmColor; }

    QString EnglishDescription() const;
    QString Description() const;

    // Measuring and drawing (FontItemRender.cpp). Widths include the justification state's
    // extra width of blanks.
    float CharWidth(char16_t ch);
    // The first Count characters; 0 for a Count of 0 or less. Trailing blanks count.
    float TextWidth(const char16_t* p, int Count);
    // Draws Count characters with the base line at y (moved for scripts); the drawn width.
    float TextOut(QPainter& Canvas, float x, float y, const char16_t* p, int Count);
    // Text wrapped into Rt at blanks and paragraph ends, aligned 0 left, 1 centre, 2 right or
    // 3 justified (a paragraph's last line is not stretched); the height of the lines drawn.
    float DrawText(QPainter* ACanvas, const QRectF& Rt, const char16_t* st, int Len, int Alignment);
    // A tab leader from x1 to x2 on the base line y: style 1 dots, 2 dashes, 3 underline.
    void DrawLeader(QPainter& Canvas, float x1, float x2, float y, int Style);
    // st in the format's colour with the top of its line at y.
    void PreviewFont(QPainter& ACanvas, float x, float y, QStringView st);
    // The bitmap font in use, null when the item has none.
    TDibFont* DibFontHandle() const { return FDibFontHandle; }
    // The platform font the text is laid out in (device pixels as its point size).
    const QFont& LayoutFont() const { return FLayoutFont; }

    std::uint16_t FOpacity { 100 };
    bool FBackgroundOpaque { false };
    std::uint32_t FBackgroundColor { 0xFFFFFF };
    std::uint32_t FTextColor { 0 };
    TFEFontCreateFontEvent FOnCreateFont;
    TEditorInfo* EditorInfo { nullptr };
    std::uint8_t CurrentUnderline { 0 };
    std::uint32_t CurrentUnderlineColor { 0 };

    // Measured by the layout when it builds the font.
    float ftPosition { 0 };
    float FFontHeight { 0 };
    float FBaseline { 0 };
    float FOffsetY { 0 };
    float FSpaceWidth { 0 };
    float FAWidth { 0 };

private:
    struct TDescriptionTexts;
    QString Describe(const TDescriptionTexts& t) const;

    // FontItemRender.cpp.
    void BuildPlatformFont();
    void BuildDibFont();
    void ReleaseDibFont();
    // The bitmap font when the document draws with bitmap fonts, set up for the next measuring.
    TDibFont* MeasuringDibFont();
    float Scale() const;
    // The platform font's advance of one character in device pixels, kept once measured.
    float PlatformAdvance(char16_t ch);
    float PlatformRunWidth(QStringView run) const;
    struct TShapedRun;
    // The run shaped in the platform font, kept; null where Qt lays out no line.
    const TShapedRun* ShapedRun(QStringView run);
    const TShapedRun* KeepShapedRun(const QString& text, const TShapedRun& shaped);
    // The run shaped by Qt in one layout, kept.
    const TShapedRun* ShapeWhole(const QString& text);
    // The run's shape from the kept shapes of its words where it may be cut between them, so
    // that a new line of known words is not shaped again; false where it may not.
    bool ComposeFromPieces(QStringView run, TShapedRun& out);
    bool StandsApartAfterBlank(char16_t c);
    float DrawPlatformRun(QPainter& Canvas, float x, float top, QStringView run);
    // A justified run: its words shaped one by one, spaced by the line's extra per blank.
    float DrawPlatformWords(QPainter& Canvas, float x, float top, QStringView run, float extra);
    // DrawLeader's marks in one glyph run; false, nothing drawn, where the mark is not one glyph.
    bool DrawPlatformLeader(QPainter& Canvas, float x1, float x2, float y, float w, char16_t ch);

    TCharFormat FAttributes;
    std::int32_t FEmSize { 0 };
    QString FEmFontname;
    std::uint32_t FEmColor { 0 };

    TDibFont* FDibFontHandle { nullptr };
    QFont FLayoutFont;
    std::optional<QFontMetricsF> FMetrics;
    // The colour the next drawing uses: the format's, or what SetColor or SetTextColor gave.
    std::uint32_t FDrawColor { 0 };
    // Advances of the platform font in device pixels by character, 256 to a page, NaN until
    // measured: layout measures character by character.
    using TAdvancePage = std::array<float, 256>;
    std::array<std::unique_ptr<TAdvancePage>, 256> FAdvances;
    // Runs as shaped for drawing, by their text: a view paints the same lines again and again.
    // Dropped with the platform font; bounded, as a document has many runs: when full, the runs
    // become the older half, and those used again move back.
    struct TShapedRun {
        QList<QGlyphRun> Glyphs;
        float Width { 0 };
    };
    QHash<QString, TShapedRun> FShapedRuns;
    QHash<QString, TShapedRun> FOldShapedRuns;
};
