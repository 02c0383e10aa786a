/*
 * Draws DEX pictures, frames, lines and rectangles on a bitmap the context holds or on a painter
 * it was given, and puts that bitmap onto other canvases. The drawing methods get their painter
 * from Canvas(), which opens one on the bitmap at first use; the picture drawings then set a
 * transform or work out a rectangle and end in PaintPart or TDirectBlitter. Opacity and smoothing
 * are put back after a drawing by TDrawScope, but the transform and pen stay on the canvas for the
 * next one. The bitmap's own painter has to end before the bitmap is replaced or freed, which
 * FreeCanvas does.
 */
#include "imaging/DGContext.h"

#include "foundation/GeneralTypes.h"
#include "imaging/DGContextBlit_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// The format of the bitmaps allocated here. A bitmap passed in keeps its own until ScrollContent
// replaces it with one of this format.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
constexpr bool kFast = false;
constexpr bool kSmooth = true;

QColor AlphaColor(std::uint32_t rgb) { return QColor::fromRgba(RGBToAlphaColor(rgb)); }

// Turns a percentage into a fraction: 50 gives 0.5. Values above 100 give more than 1 here, and
// TDrawScope clamps them.
float Percent(std::uint16_t v) { return float(v) / 100.0f; }

// Lists the formats of four bytes a pixel that the sizing constructor accepts as valid; another
// format sets FInvalidData there.
bool IsRgbaOrBgra(QImage::Format f)
{
    switch (f) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB32:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX8888:
        return true;
    default:
        return false;
    }
}

// Folds a null object and an empty one into a single null result, so callers need one test before
// they touch the picture. The image still belongs to Dib.
const QImage* PictureOf(const TDibObject* Dib)
{
    if (!Dib || Dib->IsEmpty())
        return nullptr;
    return Dib->Image();
}

// The source edge one pixel inside the picture that the transformed drawings use; a picture one
// pixel wide or high keeps that pixel rather than vanishing.
double Inner(int size) { return size > 1 ? size - 1 : size; }

// Opacity and sampling are arguments of each drawing, not canvas state: set for one call.
class TDrawScope {
public:
    TDrawScope(QPainter& p, float opacity, bool smooth)
        : FPainter(p)
        , FOpacity(p.opacity())
        , FSmooth(p.testRenderHint(QPainter::SmoothPixmapTransform))
    {
        // Each change makes the painter work its state out again before it draws, and a scene
        // draws many pictures in a row at the same settings: an unchanged one is left alone.
        const qreal o = std::clamp(opacity, 0.0f, 1.0f);
        // The opacity replaces the painter's own for the call and is not multiplied with it. A
        // value of 1.5 is clamped to 1 first, so it counts as no change on an opaque canvas.
        if (o != FOpacity)
            p.setOpacity(o);
        if (smooth != FSmooth)
            p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        // Remembered so that the destructor touches the painter only when one of the two settings
        // really moved.
        FChanged = o != FOpacity || smooth != FSmooth;
    }
    ~TDrawScope()
    {
        if (!FChanged)
            return;
        FPainter.setOpacity(FOpacity);
        FPainter.setRenderHint(QPainter::SmoothPixmapTransform, FSmooth);
    }
    TDrawScope(const TDrawScope&) = delete;
    TDrawScope& operator=(const TDrawScope&) = delete;

private:
    // Held by reference: the painter must outlive the scope, so a scope has to close before the
    // canvas is ended or freed.
    QPainter& FPainter;
    qreal FOpacity;
    bool FSmooth;
    bool FChanged { false };
};

void PaintPart(QPainter& p, const QRectF& dst, const QImage& image, const QRectF& src, float opacity, bool smooth)
{
    QRectF s, d;
    // Written as a negated comparison so that a NaN opacity is turned away together with zero and
    // negative ones. ClipImagePart then cuts the source to the picture and the target along with
    // it, and nothing is drawn when no part is left.
    if (!(opacity > 0.0f) || !ClipImagePart(src, dst, image.rect(), s, d))
        return;
    TDrawScope scope(p, opacity, smooth);
    p.drawImage(d, image, s);
}

// The part of a frame's cell inside the picture's sheet, so frame drawings never show a
// neighbouring cell.
QRectF CellOf(const TDexFrameItem& f)
{
    return QRectF(f.Position, QSizeF(f.Size));
}

// Qt applies the leftmost factor first: the centre goes to the origin, the flip happens there,
// then the picture moves to pt. With size 10 x 10, flip (-1, 1) and pt (100, 0), local x 0 lands
// at 110 and local x 10 at 100, so the mirrored picture still covers 100 to 110.
QTransform MirrorAbout(QSizeF size, QPointF flip, QPointF pt)
{
    return QTransform::fromTranslate(-size.width() / 2, -size.height() / 2)
        * QTransform::fromScale(flip.x(), flip.y())
        * QTransform::fromTranslate(pt.x() + size.width() / 2, pt.y() + size.height() / 2);
}

QTransform Rotation(double angle)
{
    QTransform r;
    r.rotate(angle);
    return r;
}

bool IsFlipped(QPointF flip) { return flip.x() != 1.0 || flip.y() != 1.0; }

// A picture scaled by (sx, sy) about its pivot (center, in fractions of its size): the pivot in
// the unscaled picture, and the scaled picture's rectangle with the pivot at the origin.
struct TPivotPlacement {
    QPointF Pivot;
    QRectF Scaled;
};

// For a 100 x 50 picture scaled by 2 about its middle, Pivot is (50, 25) and Scaled starts at
// (-100, -50) with size 200 x 100. Moving the origin to x + Pivot keeps the pivot at the same spot
// whatever the scale.
TPivotPlacement PlaceAboutPivot(const QImage& image, float sx, float sy, QPointF center)
{
    const double w = image.width();
    const double h = image.height();
    const double W = w * sx;
    const double H = h * sy;
    return { QPointF(center.x() * w, center.y() * h), QRectF(-center.x() * W, -center.y() * H, W, H) };
}

// Index into a line table for any delta: the remainder is taken non-negative, so a negative delta
// wraps to the end of the table instead of reading in front of it.
int LineIndex(int delta, int i)
{
    // Summed in 64 bits so that a large delta plus i can't overflow. A delta of -5 with i 2 gives
    // -3 and so entry 2045; a delta of 2047 with i 3 gives entry 2.
    const std::int64_t v = (std::int64_t(delta) + i) % 2048;
    return int(v < 0 ? v + 2048 : v);
}

// Text antialiasing is on at every quality, shape antialiasing at all but HighPerformance, and
// smooth picture scaling at HighQuality alone. Hints other than these three keep the value the
// painter had.
void ApplyQuality(QPainter& p, TCanvasQuality q)
{
    QPainter::RenderHints wanted = p.renderHints();
    wanted.setFlag(QPainter::TextAntialiasing, true);
    wanted.setFlag(QPainter::Antialiasing, q != TCanvasQuality::HighPerformance);
    wanted.setFlag(QPainter::SmoothPixmapTransform, q == TCanvasQuality::HighQuality);
    // Each change makes the engine take up its state again, clip included: only real changes.
    const QPainter::RenderHints on = wanted & ~p.renderHints();
    const QPainter::RenderHints off = p.renderHints() & ~wanted;
    if (on)
        p.setRenderHints(on, true);
    if (off)
        p.setRenderHints(off, false);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TGradientMask

float TGradientMask::GetValue(float i) const
{
    // Testing the ends first keeps an empty or reversed range from dividing by zero.
    if (!(i > MinPos))
        return StartValue;
    if (!(i < MaxPos))
        return EndValue;
    // Linear between the two ends: from 0 to 1 over positions 0.2 to 0.6, position 0.3 gives 0.25.
    // Both range tests have passed here, so MinPos < i < MaxPos and the divisor is above zero.
    return StartValue + (EndValue - StartValue) * (i - MinPos) / (MaxPos - MinPos);
}

void TGradientMask::Assign(const TGradientMask* Value)
{
    if (!Value)
        return;
    StartValue = Value->StartValue;
    EndValue = Value->EndValue;
    MinPos = Value->MinPos;
    MaxPos = Value->MaxPos;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

TDGDibContext::TDGDibContext(int awidth, int aheight, TCanvasQuality AQuality, qreal ARatio)
    : FQuality(AQuality)
{
    // A ratio that is zero, negative, infinite or NaN falls back to 1, so the pixel size below
    // stays meaningful.
    const qreal ratio = ARatio > 0 && std::isfinite(ARatio) ? ARatio : 1;
    if (awidth > 0 && aheight > 0) {
        // The pixel size is rounded up so that a fractional ratio never cuts off the last logical
        // unit: 101 units at ratio 1.5 need 151.5 pixels and get 152. FWidth and FHeight keep the
        // logical size.
        auto bitmap = std::make_unique<QImage>(int(std::ceil(awidth * ratio)), int(std::ceil(aheight * ratio)), kFormat);
        if (!bitmap->isNull()) {
            bitmap->setDevicePixelRatio(ratio);
            // A new QImage holds undefined pixels, so it has to be filled before anything is
            // blended onto it.
            bitmap->fill(Qt::transparent);
            FBitmap = bitmap.release();
            FOwnBitmap = true;
            FWidth = awidth;
            FHeight = aheight;
        }
    }
    // A size of zero or less, or a failed allocation, leaves no bitmap; the context still exists,
    // and its drawing calls do nothing because Canvas() returns null.
    FInvalidData = !FBitmap || !IsRgbaOrBgra(FBitmap->format());
}

// The size is taken in image pixels, not divided by the bitmap's device pixel ratio as the logical
// size of the other constructor is.
TDGDibContext::TDGDibContext(QImage* ABitmap, TCanvasQuality AQuality)
    : FQuality(AQuality)
    , FBitmap(ABitmap)
    , FWidth(ABitmap ? ABitmap->width() : 0)
    , FHeight(ABitmap ? ABitmap->height() : 0)
{
}

std::unique_ptr<TDGDibContext> TDGDibContext::CreateFrom(QImage* ABitmap, TCanvasQuality AQuality)
{
    return std::unique_ptr<TDGDibContext>(new TDGDibContext(ABitmap, AQuality));
}

// Makes a context without a bitmap that draws straight on the caller's painter. The size serves to
// leave out slices that fall outside, and negative sizes become 0. The quality hints are set on
// that painter and are not put back afterwards.
std::unique_ptr<TDGDibContext> TDGDibContext::CreateOn(QPainter* APainter, int AWidth, int AHeight,
    TCanvasQuality AQuality)
{
    std::unique_ptr<TDGDibContext> ctx(new TDGDibContext(nullptr, AQuality));
    ctx->FOuter = APainter;
    ctx->FWidth = std::max(AWidth, 0);
    ctx->FHeight = std::max(AHeight, 0);
    ctx->FInvalidData = !APainter || !APainter->isActive();
    if (!ctx->FInvalidData)
        ApplyQuality(*APainter, AQuality);
    return ctx;
}

// A given painter's device decides first, as such a context holds no bitmap of its own; without
// either the ratio is 1.
qreal TDGDibContext::PixelRatio() const
{
    if (FOuter && FOuter->device())
        return FOuter->device()->devicePixelRatio();
    return FBitmap ? FBitmap->devicePixelRatio() : 1;
}

TDGDibContext::~TDGDibContext()
{
    // The painter must end while its bitmap still exists, so this comes before the delete.
    FreeCanvas();
    if (FOwnBitmap)
        delete FBitmap;
}

void TDGDibContext::SetBitmap(QImage* Value)
{
    FreeCanvas();
    // Setting the bitmap already held must not free it. Ownership ends here in either case: after
    // this call the context no longer deletes the bitmap it was given.
    if (FOwnBitmap && FBitmap != Value)
        delete FBitmap;
    FBitmap = Value;
    FOwnBitmap = false;
    FWidth = Value ? Value->width() : 0;
    FHeight = Value ? Value->height() : 0;
    FInvalidData = false;
}

void TDGDibContext::ApplyQualityTo(QPainter& APainter) const { ApplyQuality(APainter, FQuality); }

// The one way to the painter for the drawing methods. It returns null when there is nothing to
// draw on, so each caller tests the result. A painter it opens stays open after the drawing, until
// EndScene, CloseCanvas or FreeCanvas ends it.
QPainter* TDGDibContext::Canvas()
{
    // A given painter is used only while its owner has it active; it is never begun or ended here.
    if (FOuter)
        return FOuter->isActive() ? FOuter : nullptr;
    if (!FBitmap || FBitmap->isNull())
        return nullptr;
    if (!FCanvas)
        FCanvas = std::make_unique<QPainter>();
    if (!FCanvas->isActive()) {
        // Painting is about to change the pixels, so the ink bounds remembered from the last scan
        // no longer hold.
        FInkKey = -1;
        if (!FCanvas->begin(FBitmap))
            return nullptr;
        ApplyQuality(*FCanvas, FQuality);
        // QPainter::begin resets the painter to its defaults. The transform, pen, brush and font
        // from before the last CloseCanvas are put back, so closing between scenes goes unnoticed
        // by code that set them earlier.
        if (FHasSavedState) {
            FCanvas->setTransform(FSavedTransform);
            FCanvas->setPen(FSavedPen);
            FCanvas->setBrush(FSavedBrush);
            FCanvas->setFont(FSavedFont);
        }
    }
    return FCanvas.get();
}

QImage::Format TDGDibContext::PixelFormat() const
{
    return FBitmap ? FBitmap->format() : QImage::Format_Invalid;
}

// Ends painting but keeps the painter object and its settings for the next Canvas(). On a context
// made by CreateOn there is no own painter, so this does nothing and the caller's painter stays
// active.
void TDGDibContext::CloseCanvas()
{
    if (!FCanvas || !FCanvas->isActive())
        return;
    FSavedTransform = FCanvas->transform();
    FSavedPen = FCanvas->pen();
    FSavedBrush = FCanvas->brush();
    FSavedFont = FCanvas->font();
    FHasSavedState = true;
    FCanvas->end();
}

// Unlike CloseCanvas this also throws the saved settings away: the next painter starts from
// defaults. It runs before the bitmap is swapped or deleted.
void TDGDibContext::FreeCanvas()
{
    if (FCanvas && FCanvas->isActive())
        FCanvas->end();
    FCanvas.reset();
    FHasSavedState = false;
}

// Scenes may nest; the depth grows only when a canvas could be opened. Pair EndScene with a call
// that returned true, or an inner failure would take away the level of an outer scene.
bool TDGDibContext::BeginScene()
{
    if (!Canvas())
        return false;
    ++FSceneDepth;
    return true;
}

void TDGDibContext::EndScene()
{
    // The depth doesn't go below zero, so a surplus call merely closes a canvas left open by
    // drawings made outside a scene.
    if (FSceneDepth > 0)
        --FSceneDepth;
    // Closing lets the owner resize or replace the bitmap between frames.
    if (FSceneDepth == 0)
        CloseCanvas();
}

void TDGDibContext::Clear()
{
    if (!FBitmap || FBitmap->isNull())
        return;
    // A plain fill of the pixels is far cheaper than the painter's, which hands tall areas to
    // worker threads; the painter keeps working on the same pixels.
    if (FCanvas && FCanvas->isActive() && !FBitmap->isDetached()) {
        FCanvas->save();
        FCanvas->resetTransform();
        FCanvas->setClipping(false);
        // With the usual source-over mode a transparent fill would change nothing; Source
        // overwrites the pixels. The transform and clip are lifted first so that the whole bitmap
        // is reached, and restore() brings all of it back.
        FCanvas->setCompositionMode(QPainter::CompositionMode_Source);
        FCanvas->fillRect(FBitmap->rect(), Qt::transparent);
        FCanvas->restore();
    } else {
        FBitmap->fill(Qt::transparent);
    }
}

void TDGDibContext::DrawOn(QPainter* ACanvas, float X, float Y, float AOpacity) const
{
    if (!ACanvas || !FBitmap || FBitmap->isNull())
        return;
    // Passes the hint the canvas already has, so only the opacity is changed for this call.
    TDrawScope scope(*ACanvas, AOpacity, ACanvas->testRenderHint(QPainter::SmoothPixmapTransform));
    ACanvas->drawImage(QPointF(X, Y), *FBitmap);
}

void TDGDibContext::DrawStretchOn(QPainter* ACanvas, float X, float Y, float W, float H, float AOpacity) const
{
    if (!ACanvas || !FBitmap || FBitmap->isNull())
        return;
    TDrawScope scope(*ACanvas, AOpacity, kSmooth);
    const QRectF whole(FBitmap->rect());
    // In other modes, such as Source, transparent pixels do change what lies below, so the whole
    // bitmap has to be drawn.
    if (ACanvas->compositionMode() != QPainter::CompositionMode_SourceOver) {
        ACanvas->drawImage(QRectF(X, Y, W, H), *FBitmap, whole);
        return;
    }
    // Drawn over, transparent pixels change nothing, and most surfaces are mostly transparent.
    // A pixel of margin keeps what smoothing samples at the edges of the ink.
    const QRect ink = InkBounds();
    if (ink.isEmpty())
        return;
    const QRectF part(ink.adjusted(-1, -1, 1, 1).intersected(FBitmap->rect()));
    const double sx = W / whole.width();
    const double sy = H / whole.height();
    // The target shrinks in step with the source part. A 100 pixel wide bitmap drawn 200 wide with
    // ink in columns 10 to 19 gives a part at 9, 12 wide, and it is drawn at X + 18, 24 wide.
    ACanvas->drawImage(QRectF(X + part.x() * sx, Y + part.y() * sy, part.width() * sx, part.height() * sy), *FBitmap, part);
}

namespace {

using TEightPixels = std::uint32_t __attribute__((vector_size(32)));

// Whether any of the n pixels has a bit of mask: 32 at a time in four chains, as most rows of a
// surface are blank; built twice, the wider vectors chosen at run time where the processor has them.
__attribute__((target_clones("avx2", "default")))
bool AnyBitsOf(const std::uint32_t* p, int n, std::uint32_t mask)
{
    TEightPixels a {};
    TEightPixels b {};
    TEightPixels c {};
    TEightPixels d {};
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        // One copy a vector: a copy of all four goes through the stack.
        TEightPixels v0;
        TEightPixels v1;
        TEightPixels v2;
        TEightPixels v3;
        // memcpy rather than a pointer cast, because InkBounds also passes pointers into the
        // middle of a row, which need not be aligned for a 32-byte vector.
        std::memcpy(&v0, p + i, sizeof v0);
        std::memcpy(&v1, p + i + 8, sizeof v1);
        std::memcpy(&v2, p + i + 16, sizeof v2);
        std::memcpy(&v3, p + i + 24, sizeof v3);
        a |= v0;
        b |= v1;
        c |= v2;
        d |= v3;
    }
    for (; i + 8 <= n; i += 8) {
        TEightPixels v;
        std::memcpy(&v, p + i, sizeof v);
        a |= v;
    }
    a |= b | c | d;
    // Folds the eight lanes into one word, to which the leftover pixels are then added.
    std::uint32_t any = 0;
    for (int k = 0; k < 8; ++k)
        any |= a[k];
    for (; i < n; ++i)
        any |= p[i];
    return (any & mask) != 0;
}

} // namespace

// The smallest rectangle holding every pixel that could show, empty for a blank bitmap. The scan
// result is kept with the image's cache key, so repeated draws of an unchanged surface don't scan
// again.
QRect TDGDibContext::InkBounds() const
{
    if (!FBitmap || FBitmap->isNull())
        return {};
    // While the painter is open the pixels can change between two calls, and other formats can't
    // be tested with the masks below. The whole bitmap is then the answer that leaves nothing out.
    if ((FCanvas && FCanvas->isActive())
        || (FBitmap->format() != QImage::Format_ARGB32_Premultiplied && FBitmap->format() != QImage::Format_ARGB32))
        return FBitmap->rect();
    const qint64 key = FBitmap->cacheKey();
    if (key == FInkKey)
        return FInk;
    // A premultiplied pixel of no alpha but some colour would still add that colour.
    const std::uint32_t seen = FBitmap->format() == QImage::Format_ARGB32 ? 0xFF000000u : 0xFFFFFFFFu;
    const int w = FBitmap->width();
    const int h = FBitmap->height();
    const uchar* bits = FBitmap->constBits();
    const qsizetype stride = FBitmap->bytesPerLine();
    // Start values that lie beyond the opposite edges, so the first row with ink sets both sides.
    // If that row has ink from 40 to 60 and the next from 30 to 50, left moves to 30 and right
    // stays at 60.
    int left = w;
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bits + y * stride);
        if (!AnyBitsOf(row, w, seen))
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // Only ink outside the bounds so far moves them.
        if (left > 0 && AnyBitsOf(row, left, seen)) {
            int a = 0;
            // Needs no bounds test: AnyBitsOf has just shown that a matching pixel lies in this
            // stretch. The search from the right below rests on the same fact.
            while ((row[a] & seen) == 0)
                ++a;
            left = a;
        }
        if (right < w - 1 && AnyBitsOf(row + right + 1, w - right - 1, seen)) {
            int b = w - 1;
            while ((row[b] & seen) == 0)
                --b;
            right = b;
        }
    }
    // QRect's two-point form includes both corners, so right and bottom are the last inked column
    // and row. A blank bitmap is remembered too, as an empty rectangle.
    FInk = top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    FInkKey = key;
    return FInk;
}

// Moves the picture by drawing it into a new bitmap; the uncovered area is transparent and what
// leaves the edges is lost. The context owns the new bitmap, while one it didn't own is left
// unchanged with its owner.
void TDGDibContext::ScrollContent(int dx, int dy)
{
    if (!FBitmap || FBitmap->isNull())
        return;
    auto fresh = std::make_unique<QImage>(FBitmap->size(), kFormat);
    if (fresh->isNull())
        return; // the old contents stay rather than being lost
    // Only after the allocation has succeeded, so a failure keeps the open painter as well as the
    // picture. The saved pen, brush, font and transform are dropped along with the painter.
    FreeCanvas();
    // Set before the painter opens, which makes dx and dy logical units: at ratio 2 a dx of 10
    // moves the picture 20 pixels.
    fresh->setDevicePixelRatio(FBitmap->devicePixelRatio());
    fresh->fill(Qt::transparent);
    {
        QPainter p(fresh.get());
        p.drawImage(QPoint(dx, dy), *FBitmap);
    }
    if (FOwnBitmap)
        delete FBitmap;
    FBitmap = fresh.release();
    FOwnBitmap = true;
}

// ---------------------------------------------------------------------------------------------
// Plain drawing

void TDGDibContext::FillRect(const QRectF& Rt, std::uint32_t Color, std::uint16_t AOpacity)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    // Rt is in plain canvas coordinates, so the transform an earlier picture drawing left behind
    // has to go first.
    c->setTransform(QTransform());
    TDrawScope scope(*c, Percent(AOpacity), c->testRenderHint(QPainter::SmoothPixmapTransform));
    c->fillRect(Rt, AlphaColor(Color));
}

// Drawn under the transform the canvas has at the moment, whereas FillRect and Rectangle reset it.
// The pen stays set afterwards and also survives CloseCanvas.
void TDGDibContext::Line(float x1, float y1, float x2, float y2, float LineWidth, std::uint32_t Color,
    std::uint16_t AOpacity)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    QPen pen(AlphaColor(Color), LineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    c->setPen(pen);
    TDrawScope scope(*c, Percent(AOpacity), c->testRenderHint(QPainter::SmoothPixmapTransform));
    c->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void TDGDibContext::Rectangle(const QRectF& Rt, int LineWidth, std::uint32_t Color, std::uint16_t AOpacity)
{
    QPainter* c = Canvas();
    if (!c)
        return;
    c->setTransform(QTransform());
    c->setPen(QPen(AlphaColor(Color), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // LineWidth and the opacity go to the helper; the pen itself stays one unit wide.
    TDGCanvasHelper::DrawFrameLines(*c, Rt, LineWidth, Percent(AOpacity));
}

void TDGDibContext::Rectangle(float x1, float y1, float x2, float y2, int LineWidth, std::uint32_t Color,
    std::uint16_t AOpacity)
{
    Rectangle(QRectF(QPointF(x1, y1), QPointF(x2, y2)), LineWidth, Color, AOpacity);
}

void TDGDibContext::Rectangle(QPointF pt, float AWidth, float AHeight, int LineWidth, std::uint32_t Color,
    std::uint16_t AOpacity)
{
    Rectangle(QRectF(pt, QSizeF(AWidth, AHeight)), LineWidth, Color, AOpacity);
}

void TDGDibContext::InvertRect(const QRectF&) { }

void TDGDibContext::InvertRect(float, float, float, float) { }

// ---------------------------------------------------------------------------------------------
// DEX images without rotation

void TDGDibContext::NormalDrawDib(const TDibObject* Dib, QPointF pt, QPointF orgPt, QSizeF asize, float AOpacity)
{
    const QImage* image = PictureOf(Dib);
    QPainter* c = image ? Canvas() : nullptr;
    if (!c)
        return;
    PaintPart(*c, QRectF(pt, asize), *image, QRectF(orgPt, asize), AOpacity, kFast);
}

void TDGDibContext::DrawDib(const TDibObject* Dib, QPointF pt, QPointF orgPt, QSizeF asize, QPointF aflip,
    std::uint16_t AOpacity)
{
    const QImage* image = PictureOf(Dib);
    QPainter* c = image ? Canvas() : nullptr;
    if (!c)
        return;
    if (!IsFlipped(aflip)) {
        // Most pictures of a scene are unflipped: a translation places them, and the mirror's
        // products are not worked out per object.
        const QTransform move = QTransform::fromTranslate(pt.x(), pt.y());
        if (c->transform() != move)
            c->setTransform(move);
    } else
        c->setTransform(MirrorAbout(asize, aflip, pt));
    // The transform already contains pt, so the target starts at the origin; using pt here as well
    // would shift the picture twice.
    PaintPart(*c, QRectF(QPointF(0, 0), asize), *image, QRectF(orgPt, asize), Percent(AOpacity), kFast);
}

void TDGDibContext::DrawDib(const TDibObject* Dib, float x, float y, std::uint16_t AOpacity)
{
    if (!PictureOf(Dib))
        return;
    DrawDib(Dib, QPointF(x, y), QPointF(0, 0), QSizeF(Dib->Width(), Dib->Height()), QPointF(1, 1), AOpacity);
}

void TDGDibContext::NormalDrawFrame(const TDibObject* Dib, QPointF pt, int FrameIdx, float AOpacity)
{
    if (!PictureOf(Dib))
        return;
    if (Dib->FrameCount() == 0) {
        NormalDrawDib(Dib, pt, QPointF(0, 0), QSizeF(Dib->Width(), Dib->Height()), AOpacity);
        return;
    }
    const TDexFrameItem* f = Dib->Frames(FrameIdx);
    if (!f)
        return;
    // Offset says where the cropped picture sits in its full frame, Position where it lies in the
    // sheet: the one moves the target, the other the source.
    NormalDrawDib(Dib, pt + QPointF(f->Offset), QPointF(f->Position), QSizeF(f->Size), AOpacity);
}

void TDGDibContext::DrawFrame(const TDibObject* Dib, QPointF pt, int FrameIdx, QPointF aflip, std::uint16_t AOpacity)
{
    if (!PictureOf(Dib))
        return;
    if (Dib->FrameCount() == 0) {
        DrawDib(Dib, pt, QPointF(0, 0), QSizeF(Dib->Width(), Dib->Height()), aflip, AOpacity);
        return;
    }
    const TDexFrameItem* f = Dib->Frames(FrameIdx);
    if (!f)
        return;
    // A cropped picture sits at a different distance from the frame's edge once mirrored, so each
    // axis picks its own offset by its own flip.
    const QPointF offset(aflip.x() > 0 ? f->Offset.x() : f->flipOffset.x(),
        aflip.y() > 0 ? f->Offset.y() : f->flipOffset.y());
    DrawDib(Dib, pt + offset, QPointF(f->Position), QSizeF(f->Size), aflip, AOpacity);
}

namespace {

// One axis of DrawFrameEx: the offset o that places the frame's picture, the origin inside the
// picture and the width to draw; false when nothing of the part lies on the picture.
bool FramePartAxis(int flip, int offset, int flipOffset, int org, int size, int cell, int& o, int& origin, int& width)
{
    o = flip > 0 ? offset : flipOffset;
    // Worked out in 64 bits, as differences of arbitrary int offsets and sizes could overflow an
    // int.
    std::int64_t w = std::int64_t(size) - o;
    std::int64_t start = std::int64_t(org) - o;
    if (start < 0) {
        w = std::int64_t(size) - o - (std::int64_t(o) - org);
        start = 0;
    }
    if (w < 0)
        return false;
    w = std::min<std::int64_t>(w, cell);
    // Keep inside the cell: past its edge lies the next frame of the sheet.
    w = std::min<std::int64_t>(w, std::int64_t(cell) - start);
    if (w <= 0)
        return false;
    origin = int(start);
    width = int(w);
    return true;
}

} // namespace

void TDGDibContext::DrawFrameEx(const TDibObject* Dib, QPointF pt, int FrameIdx, QPoint orgPt, QSize asize,
    QPoint aflip, std::uint16_t AOpacity)
{
    if (!PictureOf(Dib))
        return;
    if (Dib->FrameCount() == 0) {
        DrawDib(Dib, pt, QPointF(orgPt), QSizeF(asize), QPointF(aflip), AOpacity);
        return;
    }
    const TDexFrameItem* f = Dib->Frames(FrameIdx);
    if (!f)
        return;
    int ox = 0, oy = 0, sx = 0, sy = 0, w = 0, h = 0;
    // Both axes have to leave something to draw; if either is empty the whole part is skipped and
    // the canvas transform stays as it was.
    if (!FramePartAxis(aflip.x(), f->Offset.x(), f->flipOffset.x(), orgPt.x(), asize.width(), f->Size.width(), ox, sx, w)
        || !FramePartAxis(aflip.y(), f->Offset.y(), f->flipOffset.y(), orgPt.y(), asize.height(), f->Size.height(), oy, sy, h))
        return;
    DrawDib(Dib, pt + QPointF(ox, oy), QPointF(f->Position) + QPointF(sx, sy), QSizeF(w, h), QPointF(aflip), AOpacity);
}

// ---------------------------------------------------------------------------------------------
// Rotated and scaled DEX images

void TDGDibContext::DrawRotate(const TDibObject* Dib, float x, float y, QPointF flip, QPointF centerPos,
    double angle, std::uint16_t AOpacity)
{
    const QImage* image = PictureOf(Dib);
    QPainter* c = image ? Canvas() : nullptr;
    if (!c)
        return;
    const double w = image->width();
    const double h = image->height();
    const QPointF center(centerPos.x() * w, centerPos.y() * h);
    // Steps in order: pivot to the origin, flip, turn, then back to the pivot's place. Flipping
    // before the turn mirrors along the picture's own axes. A 100 x 50 picture at (10, 20) with
    // centerPos (0.5, 0.5) keeps its pivot at (60, 45) for any angle.
    QTransform m = QTransform::fromTranslate(-center.x(), -center.y());
    if (IsFlipped(flip))
        m *= QTransform::fromScale(flip.x(), flip.y());
    m *= Rotation(angle < 0 ? angle + 360.0 : angle);
    m *= QTransform::fromTranslate(x + center.x(), y + center.y());
    c->setTransform(m);
    // The source is one pixel short in each direction and stretched over the full size, so the
    // smoothing works inside the picture's edge.
    PaintPart(*c, QRectF(0, 0, w, h), *image, QRectF(0, 0, Inner(image->width()), Inner(image->height())),
        Percent(AOpacity), kSmooth);
}

void TDGDibContext::DrawRotate(const TDibObject* Dib, float x, float y, double angle, std::uint16_t AOpacity)
{
    DrawRotate(Dib, x, y, QPointF(1, 1), QPointF(0.5, 0.5), angle, AOpacity);
}

void TDGDibContext::DrawScaleRotate(const TDibObject* Dib, float x, float y, float sx, float sy, double angle,
    QPointF flip, QPointF center, std::uint16_t AOpacity)
{
    const QImage* image = PictureOf(Dib);
    QPainter* c = image ? Canvas() : nullptr;
    if (!c)
        return;
    const TPivotPlacement p = PlaceAboutPivot(*image, sx, sy, center);
    QTransform m;
    if (IsFlipped(flip))
        m = QTransform::fromScale(flip.x(), flip.y());
    m *= Rotation(angle);
    m *= QTransform::fromTranslate(x + p.Pivot.x(), y + p.Pivot.y());
    c->setTransform(m);
    // The scale sits in the target rectangle and so acts before flip and turn, along the picture's
    // own axes; in FrameMatrix it follows the screen axes. A 100 x 50 picture at (10, 20) scaled
    // by 2 about its middle and not turned covers x -40 to 160 and y -5 to 95.
    PaintPart(*c, p.Scaled, *image, QRectF(image->rect()), Percent(AOpacity), kSmooth);
}

void TDGDibContext::DrawScaleRotate(const TDibObject* Dib, float x, float y, float sx, float sy, double angle,
    std::uint16_t AOpacity)
{
    DrawScaleRotate(Dib, x, y, sx, sy, angle, QPointF(1, 1), QPointF(0.5, 0.5), AOpacity);
}

namespace {

// The frame's cropped picture placed in its full frame and turned about the pivot; the scaling
// comes after the rotation so that it follows the screen axes.
QTransform FrameMatrix(const TDexFrameItem& f, float x, float y, float sx, float sy, float angle, QPointF center,
    QPointF flip)
{
    // The pivot is a fraction of the full frame, not of the cropped picture, so frames cropped
    // differently turn about the same point. With a 100 x 100 frame, centre 0.5 and Offset (30,
    // 10), an unturned, unscaled picture starts at -20 + 50 = 30 right of x and -40 + 50 = 10
    // below y.
    const QPointF p(f.OriginSize.width() * center.x(), f.OriginSize.height() * center.y());
    QTransform m = QTransform::fromTranslate(f.Offset.x() - p.x(), f.Offset.y() - p.y());
    if (IsFlipped(flip))
        m *= QTransform::fromScale(flip.x(), flip.y());
    m *= Rotation(angle);
    if (sx != 1.0f || sy != 1.0f)
        m *= QTransform::fromScale(sx, sy);
    m *= QTransform::fromTranslate(x + p.x(), y + p.y());
    return m;
}

} // namespace

void TDGDibContext::DrawFrameRotate(const TDibObject* Dib, int frameIdx, float x, float y, float angle,
    QPointF center, std::uint16_t AOpacity, QPointF flip)
{
    DrawFrameScaleRotate(Dib, frameIdx, x, y, 1.0f, 1.0f, angle, center, AOpacity, flip);
}

void TDGDibContext::DrawFrameRotate(const TDibObject* Dib, int frameIdx, float x, float y, float angle,
    QPointF center, std::uint16_t AOpacity)
{
    DrawFrameScaleRotate(Dib, frameIdx, x, y, 1.0f, 1.0f, angle, center, AOpacity, QPointF(1, 1));
}

void TDGDibContext::DrawFrameScaleRotate(const TDibObject* Dib, int frameIdx, float x, float y, float sx, float sy,
    float angle, QPointF center, std::uint16_t AOpacity, QPointF flip)
{
    const QImage* image = PictureOf(Dib);
    // Unlike DrawFrame, a picture without a frame list isn't drawn whole here; nothing is drawn.
    if (!image || Dib->FrameCount() == 0)
        return;
    const TDexFrameItem* f = Dib->Frames(frameIdx);
    QPainter* c = f ? Canvas() : nullptr;
    if (!c)
        return;
    c->setTransform(FrameMatrix(*f, x, y, sx, sy, angle, center, flip));
    const QRectF src(QPointF(f->Position), QSizeF(Inner(f->Size.width()), Inner(f->Size.height())));
    QRectF s, d;
    // Clips to the frame's own cell in the sheet; PaintPart then clips once more to the sheet
    // itself, which covers frames that reach past its edge.
    if (!ClipImagePart(src, QRectF(QPointF(0, 0), QSizeF(f->Size)), CellOf(*f).toAlignedRect(), s, d))
        return;
    PaintPart(*c, d, *image, s, Percent(AOpacity), kSmooth);
}

void TDGDibContext::DrawFrameScaleRotate(const TDibObject* Dib, int frameIdx, float x, float y, float sx, float sy,
    float angle, QPointF center, std::uint16_t AOpacity)
{
    DrawFrameScaleRotate(Dib, frameIdx, x, y, sx, sy, angle, center, AOpacity, QPointF(1, 1));
}

void TDGDibContext::DrawScale(const TDibObject* Dib, float x, float y, float sx, float sy, std::uint16_t AOpacity,
    QPointF centerPos, QPointF)
{
    const QImage* image = PictureOf(Dib);
    QPainter* c = image ? Canvas() : nullptr;
    if (!c)
        return;
    const TPivotPlacement p = PlaceAboutPivot(*image, sx, sy, centerPos);
    // Without a turn no matrix is needed: the scaled rectangle is moved to its place directly,
    // with the pivot kept at x + Pivot.
    c->setTransform(QTransform());
    PaintPart(*c, p.Scaled.translated(x + p.Pivot.x(), y + p.Pivot.y()), *image,
        QRectF(0, 0, Inner(image->width()), Inner(image->height())), Percent(AOpacity), kSmooth);
}

// ---------------------------------------------------------------------------------------------
// Slice by slice: shearing and displacement

// Rows when there is a horizontal shear, else columns; each slice goes where the shear maps its
// first pixel, so the picture bends without a shear matrix.
void TDGDibContext::DrawSlices(const QImage& image, QPointF pt, QPointF orgPt, QSizeF shearAngle, float opacity)
{
    QPainter* c = Canvas();
    if (!c || !(opacity > 0.0f))
        return;
    const double tx = std::tan(shearAngle.width() * std::numbers::pi / 180.0);
    const double ty = std::tan(shearAngle.height() * std::numbers::pi / 180.0);
    const int w = image.width();
    const int h = image.height();
    // With both angles set the slices are rows: each is moved sideways by its own amount, while
    // the vertical angle adds the same shift to all of them.
    const bool rows = shearAngle.width() != 0;
    const int count = rows ? h : w;
    auto slice = [&](int i, QRectF& src, QRectF& dst) {
        if (rows) {
            // With a 45 degree horizontal shear, pt (100, 50) and orgPt.y 10, row 0 starts at x
            // 90, row 10 at 100 and row 30 at 120. The row at orgPt.y is the one that stays in
            // place.
            src = QRectF(0, i, Inner(w), 1);
            dst = QRectF(pt.x() + tx * (i - orgPt.y()), pt.y() + i + ty * (0 - orgPt.x()), w, 1);
        } else {
            src = QRectF(i, 0, 1, Inner(h));
            dst = QRectF(pt.x() + i + tx * (0 - orgPt.y()), pt.y() + ty * (i - orgPt.x()), 1, h);
        }
    };
    QRectF src, dst;
    TDirectBlitter blitter;
    // Writing pixels directly needs a bitmap, so a context on a given painter always takes the
    // painter's way below, as does one whose canvas or picture the blitter turns down.
    if (FBitmap && blitter.Begin(*c, *FBitmap, image)) {
        for (int i = 0; i < count; ++i) {
            slice(i, src, dst);
            blitter.Blit(image, src, dst, opacity, kSmooth);
        }
        return;
    }
    // One scope around the whole loop: going through PaintPart would build and undo it for each
    // slice.
    TDrawScope scope(*c, opacity, kSmooth);
    const QTransform m = c->combinedTransform();
    // Both sides of the test are in device pixels: combinedTransform maps the slice there, and the
    // logical size is multiplied by the ratio when there is no bitmap.
    const QRectF device = FBitmap ? QRectF(FBitmap->rect()) : QRectF(0, 0, FWidth * PixelRatio(), FHeight * PixelRatio());
    for (int i = 0; i < count; ++i) {
        slice(i, src, dst);
        QRectF s, d;
        // A steep shear sends slices far off; those are left out before they reach the painter.
        if (ClipImagePart(src, dst, image.rect(), s, d) && m.mapRect(d).intersects(device))
            c->drawImage(d, image, s);
    }
}

void TDGDibContext::DrawSkew(const TDibObject* Dib, QPointF pt, QPointF orgPt, QSizeF shearAngle, std::uint16_t AOpacity)
{
    const QImage* image = PictureOf(Dib);
    if (!image)
        return;
    // Nothing to shear, so the picture is drawn in one piece at pt, without smoothing; orgPt has
    // no effect then.
    if (shearAngle.width() == 0 && shearAngle.height() == 0) {
        DrawDib(Dib, pt, QPointF(0, 0), QSizeF(image->width(), image->height()), QPointF(1, 1), AOpacity);
        return;
    }
    QPainter* c = Canvas();
    if (!c)
        return;
    c->setTransform(QTransform());
    DrawSlices(*image, pt, orgPt, shearAngle, Percent(AOpacity));
}

// Takes a plain QImage and works under the transform already on the canvas, where DrawSkew resets
// it.
void TDGDibContext::DrawSkewMultiply(const QImage* Dib, QPointF pt, QPointF orgPt, QSizeF shearAngle,
    std::uint16_t AOpacity)
{
    if (!Dib || Dib->isNull())
        return;
    QPainter* c = Canvas();
    if (!c)
        return;
    if (shearAngle.width() == 0 && shearAngle.height() == 0) {
        // At pt, where the shear with both angles 0 would put it.
        PaintPart(*c, QRectF(pt, QSizeF(Dib->size())), *Dib, QRectF(Dib->rect()), Percent(AOpacity), kSmooth);
        return;
    }
    DrawSlices(*Dib, pt, orgPt, shearAngle, Percent(AOpacity));
}

// Displaces each column up or down by its entry in the line table, which gives a wave that moves
// when delta changes. A Mask also fades the columns from left to right; a null Mask means one
// opacity throughout.
void TDGDibContext::DrawOnLineX(const TDibObject* Dib, float x, float y, const QRectF&, QPoint aflip,
    const TLinePoint* Lines, int delta, int Rate, const TGradientMask* Mask)
{
    const QImage* image = PictureOf(Dib);
    QPainter* c = image && Lines ? Canvas() : nullptr;
    if (!c)
        return;
    const int w = image->width();
    const int h = image->height();
    c->setTransform(MirrorAbout(QSizeF(w, h), QPointF(aflip), QPointF(x, y)), true);
    const float rate = float(Rate) / 100.0f;
    std::vector<int> offsets(static_cast<std::size_t>(w));
    std::vector<float> opacities(static_cast<std::size_t>(w));
    for (int col = 0; col < w; ++col) {
        // delta slides the picture along the table: with 2046, columns 0 to 3 read entries 2046,
        // 2047, 0 and 1.
        offsets[std::size_t(col)] = (*Lines)[std::size_t(LineIndex(delta, col))];
        // The mask is read at the column's fraction of the width, from 0 to just under 1: with w =
        // 4 at 0, 0.25, 0.5 and 0.75. A Rate of 80 and a mask value of 0.5 give an opacity of 0.4.
        opacities[std::size_t(col)] = Mask ? rate * Mask->GetValue(float(col) / float(w)) : rate;
    }
    TDirectBlitter blitter;
    const bool direct = FBitmap && blitter.Begin(*c, *FBitmap, *image);
    // Offsets and opacities are gathered beforehand so that the blitter can take all columns in
    // one call. When it returns false, the loop below draws them one at a time.
    if (direct && blitter.BlitColumns(*image, int(Inner(h)), offsets, opacities))
        return;
    for (int col = 0; col < w; ++col) {
        const float opacity = opacities[std::size_t(col)];
        // The mask can fade single columns to nothing, so the test is made per column here.
        if (!(opacity > 0.0f))
            continue;
        const QRectF src(col, 0, 1, Inner(h));
        const QRectF dst(col, offsets[std::size_t(col)], 1, h);
        if (direct)
            blitter.Blit(*image, src, dst, opacity, kFast);
        else
            PaintPart(*c, dst, *image, src, opacity, kFast);
    }
}

void TDGDibContext::DrawOnLineY(const TDibObject* Dib, float x, float y, const QRectF&, QPoint aflip,
    const TLinePoint* Lines, int delta, int Rate)
{
    const QImage* image = PictureOf(Dib);
    QPainter* c = image && Lines ? Canvas() : nullptr;
    if (!c)
        return;
    const int w = image->width();
    const int h = image->height();
    c->setTransform(MirrorAbout(QSizeF(w, h), QPointF(aflip), QPointF(x, y)));
    const float opacity = float(Rate) / 100.0f;
    // One opacity holds for all rows, so a single test before the loop is enough.
    if (!(opacity > 0.0f))
        return;
    TDirectBlitter blitter;
    const bool direct = FBitmap && blitter.Begin(*c, *FBitmap, *image);
    for (int row = 0; row < h; ++row) {
        const int d = (*Lines)[std::size_t(LineIndex(delta, row))];
        const QRectF src(0, row, Inner(w), 1);
        // The entry moves the row sideways, while its height on the canvas stays that of the
        // source row. The source is one pixel narrower than the target, which stretches it
        // slightly to full width.
        const QRectF dst(d, row, w, 1);
        if (direct)
            blitter.Blit(*image, src, dst, opacity, kFast);
        else
            PaintPart(*c, dst, *image, src, opacity, kFast);
    }
}
