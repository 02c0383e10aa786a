#pragma once
// The one drawing surface of the program: a drawing context with logical units (scale and origin
// over device pixels), text in the platform font or in bitmap fonts from the font manager, shapes,
// bitmaps, justified lines and the inline "~" markup of format text.
//
// A point (x, y) in logical units is drawn at device pixel ((x + OriginX) * scale,
// (y + OriginY) * scale). Colours typed std::uint32_t are stored RGB colours (0x00BBGGRR) unless
// typed TAlphaColor (0xAARRGGBB, used as given). Opacities typed float run from 0 to 1, Opacity is
// percent. The surface draws with whatever matrix its canvas carries, so callers may shift it.

#include "imaging/DGContext.h"
#include "imaging/DibFont.h"
#include "imaging/DirectTarget.h"
#include "imaging/GlyphMasks.h"

#include <QFlags>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPainterPath;

using TAlphaColor = std::uint32_t;

enum class TCorner : std::uint8_t { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };
Q_DECLARE_FLAGS(TCorners, TCorner)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCorners)
inline constexpr TCorners AllCorners { TCorner::TopLeft, TCorner::TopRight, TCorner::BottomLeft,
    TCorner::BottomRight };

enum class TSide : std::uint8_t { Top = 1, Left = 2, Bottom = 4, Right = 8 };
Q_DECLARE_FLAGS(TSides, TSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSides)
inline constexpr TSides AllSides { TSide::Top, TSide::Left, TSide::Bottom, TSide::Right };

// Round: a quarter ellipse; Bevel: a straight cut; InnerRound: a concave quarter ellipse about the
// corner point; InnerLine: a concave notch of straight lines.
enum class TCornerType { Round, Bevel, InnerRound, InnerLine };

namespace dibcanvas_detail {
void ForgetPlatformFonts();
}

class TDibCanvas {
public:
    // A surface on an owned 20 x 20 context at the default scale, in the platform font.
    explicit TDibCanvas(TCanvasQuality AQuality = TCanvasQuality::HighQuality);
    // CreateFromBitmap: draws straight into ABitmap, which the surface does not own.
    static std::unique_ptr<TDibCanvas> CreateFromBitmap(QImage* ABitmap,
        TCanvasQuality AQuality = TCanvasQuality::HighQuality);
    ~TDibCanvas();
    TDibCanvas(const TDibCanvas&) = delete;
    TDibCanvas& operator=(const TDibCanvas&) = delete;

    // Target.
    TDGDibContext* Context() const { return FContext; }
    // The context's bitmap, null without a context.
    QImage* Bitmap() const;
    // Gives the context another bitmap, not owned; the canvas size is not updated.
    void SetBitmap(QImage* Value);
    // The context's canvas (opened on first use), null without a context or bitmap; while
    // DrawOnto holds a painter, that painter.
    QPainter* Canvas() const;
    // Draws on APainter, in its state with the context's render hints added, instead of on the
    // context's bitmap, until DrawOnto(nullptr); the caller saves and restores the painter.
    void DrawOnto(QPainter* APainter);
    // A new owned context of that size in device pixels (below 1 becomes 20, 4096 and above
    // becomes 4096); nothing when the request equals the current size. Contents are not kept.
    // With ARatio the context's bitmap holds that many pixels a device pixel of the surface
    // (TDGDibContext), for a screen of that scale.
    void SetCanvasSize(int AWidth, int AHeight, qreal ARatio = 1);
    qreal PixelRatio() const { return FContext ? FContext->PixelRatio() : 1; }
    // Draws into AContext without owning it; null leaves the surface without a context.
    void SetCanvasContext(TDGDibContext* AContext);
    // Draws into AContext, of the surface's size, until DrawInto(nullptr) gives the surface its
    // context back as it was.
    void DrawInto(TDGDibContext* AContext);
    void SetViewPort(int ox, int oy);
    void Clear();
    // False when drawing is not possible.
    bool BeginScene();
    void EndScene();
    // The whole bitmap at its pixel size onto another canvas at (X, Y) of that canvas.
    void Draw(QPainter* ACanvas, float X, float Y, float AOpacity) const;
    // The whole bitmap stretched into (X, Y, W x H) of another canvas.
    void DrawStretchOn(QPainter* ACanvas, float X, float Y, float W, float H, float AOpacity) const;
    // Moves the contents by (dx, dy) logical units.
    void ScrollContent(int dx, int dy);

    // Scale and fonts.
    float ScaleFactor() const { return FScale; }
    // Rebuilds the fonts when the value differs.
    void SetScaleFactor(float Value);
    // Back to DefaultCanvasScale; the fonts follow at the next font change or UpdateFont.
    void ResetToDefaultScale();
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value);
    // Family, size in points and style (bold, italic, underline, strike-out; an oblique slant
    // counts as italic). A font set by pixel size counts 0.75 points a pixel.
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    // Rebuilds the platform font and the bitmap faces after a font setting changed.
    void UpdateFont();
    // The bitmap face in use (an outside one or the surface's own), null for the platform font.
    TDibFont* DibFont() const { return FCurrentDibFont; }
    // Draws with an outside bitmap font, which the surface never frees; null returns to the
    // surface's own face.
    void SetDibFont(TDibFont* Value);
    void RejectExternalDibFont();
    // 0 normal, 1 superscript, -1 subscript.
    int ScriptMode() const { return FScriptMode; }
    void SetScriptMode(int Value);
    std::uint32_t TextColor() const { return FTextColor; }
    void SetTextColor(std::uint32_t Value);
    std::uint32_t BackColor() const { return FBkColor; }
    void SetBackColor(std::uint32_t Value) { FBkColor = Value; }
    std::uint32_t BkMode() const { return FBkMode; }
    void SetBkMode(std::uint32_t Value) { FBkMode = Value; }
    TDibFontDrawTextOptions TextAlignment() const { return FTextAlign; }
    void SetTextAlignment(TDibFontDrawTextOptions Value) { FTextAlign = Value; }
    // Text opacity in percent.
    std::uint16_t Opacity() const { return FOpacity; }
    void SetOpacity(std::uint16_t Value) { FOpacity = Value; }

    // Geometry. Device pixels unless said otherwise.
    int OriginX() const { return FOriginX; }
    int OriginY() const { return FOriginY; }
    int CanvasWidth() const { return FCanvasWidth; }
    int CanvasHeight() const { return FCanvasHeight; }
    QRectF CanvasRect() const { return FCanvasRect; }
    // Logical units.
    float Width() const { return float(FCanvasWidth) / FScale; }
    float Height() const { return float(FCanvasHeight) / FScale; }

    // Text metrics. Baseline and GetSpaceWidth in device pixels, the others in logical units.
    int Baseline() const { return FBaseline; }
    float BaselineLocal() const { return float(FBaseline) / FScale; }
    float GetSpaceWidth() const { return FSpaceWidth; }
    float SpaceWidth() const { return FSpaceWidth / FScale; }
    float TextHeight() const;
    // TextHeight, or with a bitmap face its height plus its external leading.
    float LineHeight() const;

    // Text, in logical units. Counted forms take the first ACount characters, stopping at a zero.
    float TextWidth(QStringView AText);
    float TextWidth(QStringView AText, int ACount);
    // One line at (X, Y) (the top-left, or per TextAlignment the right end or the baseline);
    // returns its width.
    float TextOut(float X, float Y, QStringView AText);
    float TextOut(float X, float Y, QStringView AText, int ACount);
    // The same onto another canvas.
    float TextOut(QPainter* ACanvas, float X, float Y, QStringView AText);
    // Text in a rectangle; returns the height used.
    float DrawText(const QRectF& Rt, QStringView AText, TDibFontDrawTextOptions Flag);
    // The platform path always wraps, draws and aligns to the top.
    float DrawText(const QRectF& Rt, QStringView AText, int ACount, TDibFontDrawTextOptions Flag);
    // The height that Len characters need in the rectangle's width with word wrap.
    float CalcText(const QRectF& Rt, QStringView st, int Len);
    // Text with an underline style (0 none, 1 ... 14) and a strike-out style (0 none, 1, 2).
    float AdvTextOut(float X, float Y, QStringView st, int Count, std::uint16_t AUStyle, std::uint32_t AUColor,
        std::uint16_t AStrike, std::uint32_t AStrikeColor);

    // Justified lines: jaWidth logical units of extra width spread over BreakCount gaps of the
    // next line; 0 or less for either clears the justification.
    void SetTextJustification(int jaWidth, int BreakCount);
    void SetJustifyForLine(QStringView AText, int Count, int AWidth);
    void SetJustifyForLine(QStringView AText, int AWidth);
    // A justified line is passed with the space that closes it: text after the last space is not
    // drawn by the platform path.
    void DrawJustifyText(QStringView AText, int Count, QPoint pt, int AWidth);
    void DrawJustifyText(QStringView AText, QPoint pt, int AWidth);
    // The spaces among the first Len characters, trailing spaces left out.
    static std::uint16_t ComputeBreakWord(QStringView p, std::uint16_t Len);
    // Draws word by word at device pixel (x, y) with the justification; returns the advance in
    // device pixels.
    float DoDrawJustifyText(float x, float y, QStringView AText, int Count);
    static bool IsChineseChar(QChar ch);
    const TTextJustificationInfo& Justify() const { return FJustify; }

    // Format text with "~" codes laid out into ARt and drawn (or, with dtoCalculate, only
    // measured); returns the height used. EndLineWidth, when given, receives where the last line
    // ends. With dtoCalculate, ARt's right and bottom become the text's extent.
    float DrawFormatText(QRectF& ARt, QStringView p, TDibFontDrawTextOptions Flag, int* EndLineWidth = nullptr);
    // The colours of "~N" (violet) and "~M" (red).
    void SetSpecialDibTextColor(std::uint32_t NColor, std::uint32_t MColor);
    std::uint32_t VioletTextColor() const { return FVioletTextColor; }
    std::uint32_t RedTextColor() const { return FRedTextColor; }
    // The text colour at the start of the last DrawFormatText.
    std::uint32_t DefaultColor() const { return FDefaultColor; }
    // What the last "~P" recorded: alignment 0 left, 1 centre, 2 right, 3 justified; indent 0
    // none, 1 "F", 2 "H". Drawing reads neither.
    std::uint8_t GlobalAlign() const { return FGlobalAlign; }
    std::uint8_t GlobalIndent() const { return FGlobalIndent; }

    // Shapes and bitmaps; nothing without a canvas.
    void FillRect(const QRectF& Rt, std::uint32_t AColor, float AOpacity);
    void FillRect(const QRectF& Rt, float XRadius, float YRadius, TCorners Corners, TAlphaColor AColor,
        float AOpacity);
    // Outlines lie inside the rectangle.
    void Rectangle(float x1, float y1, float x2, float y2, std::uint32_t AColor, float LineWidth, float AOpacity);
    void Rectangle(const QRectF& Rt, std::uint32_t AColor, float LineWidth, float AOpacity);
    void Rectangle(const QRectF& ARect, float XRadius, float YRadius, TCorners ACorners, TAlphaColor AColor,
        int LineWidth, float AOpacity, TCornerType ACornerType = TCornerType::Round);
    // With the stroke's settings, its width times the scale; ARect is not moved by the origin.
    void Rectangle(const QRectF& ARect, float XRadius, float YRadius, TCorners ACorners, const QPen& AStroke,
        float AOpacity, TCornerType ACornerType = TCornerType::Round);
    // Only the sides in ASides, with the rounded corners next to them.
    void DrawRectSides(const QRectF& ARect, float XRadius, float YRadius, TCorners ACorners, TAlphaColor AColor,
        TSides ASides, int LineWidth, float AOpacity, TCornerType ACornerType = TCornerType::Round);
    void Line(float x1, float y1, float x2, float y2, std::uint32_t AColor, float AOpacity, float ALineWidth);
    // With the stroke as given (its width not scaled).
    void Line(float x1, float y1, float x2, float y2, float AOpacity, const QPen& AStroke);
    // At device pixel (X, Y), the bitmap's own size; neither scale nor origin.
    void DrawBitmap(const QImage& Bm, float X, float Y);
    // SourceRect in bitmap pixels into DesRect times the scale, without the origin.
    void DrawBitmap(const QImage& ABitmap, const QRectF& SourceRect, const QRectF& DesRect, float AOpacity);
    void DrawBitmap(const QImage& ABitmap, const QRectF& DesRect, float AOpacity);
    // Kept for callers; this canvas does not invert.
    void InvertRect(const QRectF& Rt);

    // Shadow and outline of bitmap-font text (the scene's text objects set them).
    bool Shadow { false };
    std::uint32_t ShadowColor { 0 };
    bool Outline { false };
    std::uint32_t OutlineColor { 0xFFFFFF };
    // An outside bitmap font is in use.
    bool UsingExternalDibFont { false };

private:
    struct TFormatLine;
    struct TFormatState;
    struct TPlatformFont;

    explicit TDibCanvas(std::unique_ptr<TDGDibContext> AContext);

    // Fonts (DibCanvas.cpp).
    void FontChanged();
    void RebuildPlatformFont();
    std::optional<QFont> LayoutFontFor(const QFont& AFont, int AScriptMode) const;
    void SelectDibFace();
    void ReleaseFaces();
    void LetGoOfFace(TDibFont* face);
    double FontSize() const;
    void SetFontSize(double Value);
    int FontStyleBits() const;
    void PrepareFace(TDibFont& face);
    // The bitmap face that draws and measures, null for the platform font.
    TDibFont* Face() const { return FUseDibFont ? FCurrentDibFont : nullptr; }
    TDibFont& MeasuringFace(TDibFont& face);
    void ApplyFaceSettings(TDibFont& face);
    static std::shared_ptr<const TPlatformFont> PlatformFontFor(const QFont& AFont);
    static QHash<QFont, std::shared_ptr<const TPlatformFont>>& PlatformFonts();
    friend void dibcanvas_detail::ForgetPlatformFonts();

    // Text (DibCanvasText.cpp).
    float PlatformTextWidth(QStringView AText) const;
    float TextOutOn(QPainter* ACanvas, float X, float Y, QStringView AText);
    float DrawPlatformRun(QPainter& ACanvas, double x, double top, QStringView AText) const;
    float JustifyWalk(QPainter* ACanvas, double x, double y, QStringView AText);
    float JustifiedWidth(QStringView AText);
    float DrawTextIn(const QRectF& Rt, QStringView AText, TDibFontDrawTextOptions Flag, bool AFixedPlatformFlags);

    // Shapes (DibCanvasShapes.cpp).
    void StrokePath(QPainter& ACanvas, const QPainterPath& APath, const QPen& APen, float AOpacity);

    // Format text (DibFormatText.cpp).
    TFormatLine MeasureFormatLine(const QRectF& ARt, QStringView p, bool AWrap);
    void DrawFormatLine(float x, float y, QStringView p, qsizetype ACount, int AAscent, bool AMeasureOnly);
    qsizetype ApplyFormatCode(QStringView p, qsizetype i, std::uint32_t ADefaultColor, std::uint8_t& AHighlight);
    TFormatState SaveFormatState() const;
    void RestoreFormatState(const TFormatState& AState);
    void ShapeAhead(QStringView p, std::uint8_t AHighlight);
    // Whether measuring the word in the font in force needs no batch of new words shaped first:
    // the word is known, is shaped on its own, or is measured by no platform font.
    bool Shaped(QStringView AWord) const;

    bool FUseDibFont { false };
    // The context drawn into; FOwnedContext holds it when the surface owns it.
    TDGDibContext* FContext { nullptr };
    QPainter* FOuterPainter { nullptr };
    std::unique_ptr<TDGDibContext> FOwnedContext;
    // The context that DrawInto stands in for.
    TDGDibContext* FHeldContext { nullptr };
    // Device pixels.
    float FSpaceWidth { 0 };
    float FScale { 2.0f };
    int FBaseline { 0 };
    TDibFont* FDFRegular { nullptr };
    TDibFont* FDFBold { nullptr };
    TDibFont* FDFItalic { nullptr };
    TDibFont* FDFBoldItalic { nullptr };
    TDibFont* FCurrentDibFont { nullptr };
    QFont FFont;
    // The text layout's font and metrics, shared by every surface that uses the same font.
    std::shared_ptr<const TPlatformFont> FLayout;
    // The layouts of the last surface fonts, newest first.
    // What a layout font is made of (LayoutFontFor): comparing these is much cheaper than
    // comparing whole fonts, and format text compares at every code.
    struct TLayoutKey {
        QString Family;
        double Points { 0 };
        int Pixels { 0 };
        int Weight { 0 };
        int Stretch { 0 };
        bool Italic { false };
        bool Underline { false };
        bool StrikeOut { false };
        int ScriptMode { 0 };
        float Scale { 0 };
        // The numbers first; a family copied from the same font shares its characters.
        bool operator==(const TLayoutKey& o) const
        {
            return Points == o.Points && Pixels == o.Pixels && Weight == o.Weight && Stretch == o.Stretch
                && Italic == o.Italic && Underline == o.Underline && StrikeOut == o.StrikeOut
                && ScriptMode == o.ScriptMode && Scale == o.Scale
                && (Family.constData() == o.Family.constData() || Family == o.Family);
        }
    };
    TLayoutKey LayoutKey() const;
    struct TRecentLayout {
        TLayoutKey Key;
        std::shared_ptr<const TPlatformFont> Layout;
    };
    std::array<TRecentLayout, 6> FRecentLayouts;
    // Glyphs of the platform-font run being drawn, kept for their room.
    mutable QList<quint32> FGlyphIndexes;
    mutable QList<QPointF> FGlyphPositions;
    mutable std::vector<TGlyphMasks::TPlaced> FPlacedGlyphs;
    // While format text is drawn, the painter's pixels are looked up once for all its runs:
    // nothing between two runs moves or clips the painter. Forgotten where something may.
    struct TRunTargetScope;
    void ForgetRunTarget() const { FRunPainter = nullptr; }
    int FFormatDepth { 0 };
    mutable const QPainter* FRunPainter { nullptr };
    mutable TDirectTarget FRunTarget;
    // The stretch of the format text being laid out whose new words ShapeAhead has shaped.
    const QChar* FShapedFrom { nullptr };
    const QChar* FShapedTo { nullptr };
    std::uint32_t FTextColor { 0 };
    TDibFontDrawTextOptions FTextAlign { dtoLeft };
    std::uint32_t FBkColor { 0xFFFFFF };
    std::uint32_t FBkMode { 0 };
    std::uint16_t FOpacity { 100 };
    int FOriginX { 0 };
    int FOriginY { 0 };
    int FCanvasWidth { 0 };
    int FCanvasHeight { 0 };
    QRectF FCanvasRect;
    int FCurrentFontSize { 0 };
    QString FCurrentFontName;
    int FCurrentFontStyle { 0 };
    int FScriptMode { 0 };
    TTextJustificationInfo FJustify;
    std::uint32_t FVioletTextColor { 9699518 };
    std::uint32_t FRedTextColor { 14018 };
    std::uint32_t FDefaultColor { 0 };
    std::uint8_t FGlobalAlign { 0 };
    std::uint8_t FGlobalIndent { 0 };
    // The family that the running DrawFormatText started with ("~Y" toggles back to it).
    QString FFormatFamily;
};
