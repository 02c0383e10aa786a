#pragma once
// The drawing context: a bitmap (owned or borrowed) with a canvas over it, plain fills, lines and
// frames, and the drawing of DEX images and their frames mirrored, rotated, scaled, sheared or
// displaced column by column; plus the linear opacity ramp and the text-line canvas routines.
//
// Coordinates are device pixels of the bitmap, or with a pixel ratio the bitmap's units (a ratio
// of 2 holds two device pixels a unit each way, so text and pictures come out at the screen's
// resolution while the drawing code keeps its coordinates). Opacities typed std::uint16_t are
// percent, those typed float run from 0 to 1. Colours typed std::uint32_t are stored RGB colours
// (0x00BBGGRR). Flip factors are 1 (keep the axis) or -1 (mirror it). Angles are degrees.

#include "imaging/DibObject.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QTransform>

#include <cstdint>
#include <memory>

enum class TCanvasQuality { SystemDefault, HighPerformance, HighQuality };

// A linear opacity ramp from StartValue at MinPos to EndValue at MaxPos.
class TGradientMask {
public:
    // Position clamped to MinPos ... MaxPos: StartValue at or below MinPos, EndValue at or above
    // MaxPos, linear between.
    float GetValue(float i) const;
    // Copies the four values; nothing for null.
    void Assign(const TGradientMask* Value);

    float StartValue { 1.0f };
    float EndValue { 0.0f };
    float MinPos { 0.0f };
    float MaxPos { 1.0f };
};

class TDGDibContext {
public:
    // Create: an owned bitmap of that size in units, ARatio device pixels a unit; a size that
    // cannot be made leaves no bitmap and the context Invalid.
    TDGDibContext(int awidth, int aheight, TCanvasQuality AQuality = TCanvasQuality::SystemDefault,
        qreal ARatio = 1);
    // CreateFrom: draws on ABitmap, which the context does not own (null is allowed).
    static std::unique_ptr<TDGDibContext> CreateFrom(QImage* ABitmap,
        TCanvasQuality AQuality = TCanvasQuality::SystemDefault);
    // CreateOn: draws through APainter, open on some other device (a window), AWidth x AHeight
    // units of it; the caller keeps the painter open, saved and restored around the drawing. Such
    // a context has no bitmap: Clear, DrawOn, DrawStretchOn, InkBounds and ScrollContent do nothing.
    static std::unique_ptr<TDGDibContext> CreateOn(QPainter* APainter, int AWidth, int AHeight,
        TCanvasQuality AQuality = TCanvasQuality::SystemDefault);
    ~TDGDibContext();
    TDGDibContext(const TDGDibContext&) = delete;
    TDGDibContext& operator=(const TDGDibContext&) = delete;

    QImage* Bitmap() const { return FBitmap; }
    // Frees the canvas and the old bitmap when owned; Value is taken borrowed.
    void SetBitmap(QImage* Value);
    // The canvas over the bitmap, opened on first use; nullptr without a bitmap. After the
    // outermost EndScene it is closed, so the bitmap may be replaced; the next call opens it again
    // with the same matrix, pen, brush and font.
    QPainter* Canvas();
    // QImage::Format_Invalid without a bitmap.
    QImage::Format PixelFormat() const;
    bool Invalid() const { return FInvalidData; }
    // In units; the bitmap is PixelRatio times that many pixels.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    qreal PixelRatio() const;
    TCanvasQuality Quality() const { return FQuality; }
    // The render hints of this context's quality, on another painter.
    void ApplyQualityTo(QPainter& APainter) const;

    // Scenes nest; false when there is no canvas.
    bool BeginScene();
    void EndScene();
    // The bitmap becomes fully transparent.
    void Clear();
    // The whole bitmap onto another canvas at (X, Y), pixel size; nothing for null.
    void DrawOn(QPainter* ACanvas, float X, float Y, float AOpacity) const;
    // The whole bitmap stretched into (X, Y, W x H) of another canvas; nothing for null.
    void DrawStretchOn(QPainter* ACanvas, float X, float Y, float W, float H, float AOpacity) const;
    // The smallest part of the bitmap holding every pixel that is not fully transparent (empty
    // for a blank bitmap), in pixels; the whole bitmap while its canvas is open.
    QRect InkBounds() const;
    // Moves the contents by (dx, dy) into a new owned bitmap of the same size; a borrowed bitmap
    // is left as it was.
    void ScrollContent(int dx, int dy);

    // Plain drawing.
    void FillRect(const QRectF& Rt, std::uint32_t Color, std::uint16_t AOpacity);
    void Line(float x1, float y1, float x2, float y2, float LineWidth, std::uint32_t Color,
        std::uint16_t AOpacity);
    // LineWidth nested one-pixel outlines growing inwards from the rectangle's edge.
    void Rectangle(float x1, float y1, float x2, float y2, int LineWidth, std::uint32_t Color,
        std::uint16_t AOpacity);
    void Rectangle(QPointF pt, float AWidth, float AHeight, int LineWidth, std::uint32_t Color,
        std::uint16_t AOpacity);
    void Rectangle(const QRectF& Rt, int LineWidth, std::uint32_t Color, std::uint16_t AOpacity);
    // Kept for callers; inverting is not done on this canvas.
    void InvertRect(const QRectF& Rt);
    void InvertRect(float x1, float y1, float x2, float y2);

    // DEX images. Every call returns at once for a null or empty image; parts are clipped to the
    // image (and frame cells to their frame).

    // The part (orgPt, asize) at pt, same size, through the canvas's current matrix.
    void NormalDrawDib(const TDibObject* Dib, QPointF pt, QPointF orgPt, QSizeF asize, float AOpacity);
    // The part mirrored about its own centre; sets the canvas matrix.
    void DrawDib(const TDibObject* Dib, QPointF pt, QPointF orgPt, QSizeF asize, QPointF aflip,
        std::uint16_t AOpacity);
    void DrawDib(const TDibObject* Dib, float x, float y, std::uint16_t AOpacity);
    void NormalDrawFrame(const TDibObject* Dib, QPointF pt, int FrameIdx, float AOpacity);
    // Placed by the frame's Offset, or per mirrored axis by its flipOffset.
    void DrawFrame(const TDibObject* Dib, QPointF pt, int FrameIdx, QPointF aflip, std::uint16_t AOpacity);
    // The part (orgPt, asize), in full-frame pixels, of a frame.
    void DrawFrameEx(const TDibObject* Dib, QPointF pt, int FrameIdx, QPoint orgPt, QSize asize,
        QPoint aflip, std::uint16_t AOpacity);
    // Rotated about centerPos (fractions of the image size), mirrored there when flip is not (1, 1).
    void DrawRotate(const TDibObject* Dib, float x, float y, QPointF flip, QPointF centerPos,
        double angle, std::uint16_t AOpacity);
    void DrawRotate(const TDibObject* Dib, float x, float y, double angle, std::uint16_t AOpacity);
    // Scaled and rotated so that the centre point of the scaled image lands where the centre of
    // the unscaled image drawn at (x, y) would be.
    void DrawScaleRotate(const TDibObject* Dib, float x, float y, float sx, float sy, double angle,
        QPointF flip, QPointF center, std::uint16_t AOpacity);
    void DrawScaleRotate(const TDibObject* Dib, float x, float y, float sx, float sy, double angle,
        std::uint16_t AOpacity);
    // One frame rotated about center (fractions of the full frame size); nothing for a missing frame.
    void DrawFrameRotate(const TDibObject* Dib, int frameIdx, float x, float y, float angle,
        QPointF center, std::uint16_t AOpacity, QPointF flip);
    void DrawFrameRotate(const TDibObject* Dib, int frameIdx, float x, float y, float angle,
        QPointF center, std::uint16_t AOpacity);
    // The same with the scaling along the screen axes after the rotation.
    void DrawFrameScaleRotate(const TDibObject* Dib, int frameIdx, float x, float y, float sx, float sy,
        float angle, QPointF center, std::uint16_t AOpacity, QPointF flip);
    void DrawFrameScaleRotate(const TDibObject* Dib, int frameIdx, float x, float y, float sx, float sy,
        float angle, QPointF center, std::uint16_t AOpacity);
    // Scaled about centerPos, which stays in place; flip is not used.
    void DrawScale(const TDibObject* Dib, float x, float y, float sx, float sy, std::uint16_t AOpacity,
        QPointF centerPos, QPointF flip = QPointF(1, 1));
    // Sheared by shearAngle (horizontal, vertical degrees) about orgPt (image pixels), top-left at
    // pt, drawn slice by slice with the identity matrix.
    void DrawSkew(const TDibObject* Dib, QPointF pt, QPointF orgPt, QSizeF shearAngle, std::uint16_t AOpacity);
    // The same for a plain bitmap in the coordinates of the canvas's current matrix.
    void DrawSkewMultiply(const QImage* Dib, QPointF pt, QPointF orgPt, QSizeF shearAngle,
        std::uint16_t AOpacity);
    // Column c drawn moved down by Lines[(delta + c) mod 2048], at Rate percent times the mask's
    // value at c / width; the mirror matrix is multiplied onto the canvas's. SourceRect is not used.
    void DrawOnLineX(const TDibObject* Dib, float x, float y, const QRectF& SourceRect, QPoint aflip,
        const TLinePoint* Lines, int delta, int Rate, const TGradientMask* Mask = nullptr);
    // Row r drawn moved right by Lines[(delta + r) mod 2048]; the mirror matrix replaces the canvas's.
    void DrawOnLineY(const TDibObject* Dib, float x, float y, const QRectF& SourceRect, QPoint aflip,
        const TLinePoint* Lines, int delta, int Rate);

private:
    TDGDibContext(QImage* ABitmap, TCanvasQuality AQuality);
    void CloseCanvas();
    void FreeCanvas();
    void DrawSlices(const QImage& image, QPointF pt, QPointF orgPt, QSizeF shearAngle, float opacity);

    TCanvasQuality FQuality { TCanvasQuality::SystemDefault };
    QImage* FBitmap { nullptr };
    bool FOwnBitmap { false };
    std::unique_ptr<QPainter> FCanvas;
    // CreateOn's painter, which the context never opens or closes.
    QPainter* FOuter { nullptr };
    int FWidth { 0 };
    int FHeight { 0 };
    bool FInvalidData { false };
    int FSceneDepth { 0 };
    // What the canvas carries from one opening to the next.
    bool FHasSavedState { false };
    QTransform FSavedTransform;
    QPen FSavedPen;
    QBrush FSavedBrush;
    QFont FSavedFont;
    // InkBounds of the bitmap's contents as they were under FInkKey (its cache key); any opening
    // of the canvas forgets it.
    mutable qint64 FInkKey { -1 };
    mutable QRect FInk;
};

// Routines on a canvas for text lines and frame outlines; s is the canvas's scale factor.
// Opacities here named percent are 0 ... 100, the others 0 ... 1.
namespace TDGCanvasHelper {
// n lines one device pixel apart downwards from y, in the canvas's pen.
void DrawStackedLines(QPainter& ACanvas, float x1, float y, float x2, int n, float opacityPercent, float s);
// A zigzag of amplitude a (1 when not above 0) with 6-unit teeth, in the canvas's pen.
void DrawZigzagLine(QPainter& ACanvas, float x1, float y, float x2, float a, float opacityPercent, float s);
// The underline of a style 1 ... 14 below the baseline.
void DrawTextUnderline(QPainter& ACanvas, float x, float y, float width, float baseline, int style,
    float offset, int thickness, std::uint32_t color, float opacityPercent);
// The strike line (style 1 single, 2 double) at half the baseline below y.
void DrawTextStrikeout(QPainter& ACanvas, float x, float y, float width, float baseline, int style,
    float offset, int thickness, std::uint32_t color, float opacityPercent);
// The sample of an underline style centred in rect.
void DrawUnderlineSample(QPainter& ACanvas, const QRect& rect, int style, std::uint32_t color, float s);
// The four sides inset by half a pixel, in the canvas's pen.
void DrawFrameRect(QPainter& ACanvas, const QRectF& rect, float opacity);
// count nested one-pixel outlines, each one pixel inside the one before.
void DrawFrameLines(QPainter& ACanvas, const QRectF& rect, int count, float opacity);
} // namespace TDGCanvasHelper
