// The image button's faces: the four state bitmaps at ContentScale (shape, glyph by layout and
// caption), and the glyph drawn straight onto the control when there is nothing else to draw.
#include "controls/DexButton.h"

#include "controls/DEXImage.h"
#include "controls/FocusRing.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DEXBitmap.h"
#include "imaging/DibFont.h"
#include "imaging/DibFontManager.h"
#include "imaging/DibObject.h"
#include "imaging/ShapePath.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"
#include "platform/ui/Screen.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace {

// Stored colours are 0x00BBGGRR while QColor reads 0xAARRGGBB, so they must be converted: 0xC00000
// is a blue here and would come out red if passed on as it is.
QColor ColorOf(std::uint32_t storedRgb) { return QColor::fromRgba(RGBToAlphaColor(storedRgb)); }

// Compared with a plain less-than, so a ratio of exactly 3.0 still gets the full highlight.
constexpr double kHotCaptionContrast = 3.0;
constexpr double kHotTint = 0.15;

// Disabled shares the plain colours with Normal. A highlighted state is also filled when Fill is
// off.
bool IsHighlighted(TDexButtonState state)
{
    return state == TDexButtonState::Pressed || state == TDexButtonState::Hot;
}

} // namespace

// Without a caption, blTwoPic draws its glyph live; everything else shows one of the four cached
// faces, which are rendered by the first painting after a Refresh.
void TDexButton::Paint(QPainter& painter)
{
    // A screen that paints the button itself gets the whole face.
    if (OnPainting)
        return;
    const TDexButtonState state = CurrentState();
    if (FText.isEmpty() && FLayout == TPicButtonLayout::blTwoPic) {
        PaintGlyphDirect(painter, state);
        return;
    }
    // bmNormal stands for the whole set, since PrepareStateImages makes the four together and
    // FreeStateImages drops them together. If preparation gives up, it stays null, nothing is
    // drawn and the next painting tries again.
    if (!bmNormal)
        PrepareStateImages();
    const QImage* image = nullptr;
    float factor = 1.0f;
    switch (state) {
    case TDexButtonState::Normal:
        image = bmNormal.get();
        break;
    case TDexButtonState::Pressed:
        image = bmPressed ? bmPressed.get() : bmNormal.get();
        // The fade applies just where the normal face stands in for the pressed one; a face
        // rendered for its state already has the right look.
        factor = bmPressed ? 1.0f : 0.6f;
        break;
    case TDexButtonState::Disabled:
        image = bmDisabled ? bmDisabled.get() : bmNormal.get();
        factor = bmDisabled ? 1.0f : DisabledOpacity();
        break;
    case TDexButtonState::Hot:
        image = (IsTouchPlatform() || !bmHot) ? bmNormal.get() : bmHot.get();
        break;
    }
    if (!image || image->isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // QPainter's setOpacity replaces the painter's value instead of multiplying it, hence the
    // product with the control's absolute opacity here.
    painter.setOpacity(AbsoluteOpacity() * factor);
    // The face is in device pixels and is scaled into the logical rectangle: at a ContentScale of
    // 2, a 64 x 25 button draws a 128 x 50 image.
    painter.drawImage(LocalRect(), *image);
    painter.restore();
}

void TDexButton::DoPaint(QPainter& painter)
{
    TControl::DoPaint(painter);
    // A circle's ring uses half the smaller side, 12.5 for 64 x 25. Otherwise the smaller of the
    // two corner radii counts, but at least 3, so square corners still get a slightly rounded
    // ring.
    const float radius = FCircle ? std::min(Width(), Height()) / 2 : std::max(3.0f, std::min(FXRadius, FYRadius));
    focusring::DrawIfShown(painter, *this, radius);
}

void TDexButton::PaintGlyphDirect(QPainter& painter, TDexButtonState state)
{
    TDEXBitmap* glyph = nullptr;
    if (!FBitmap->Empty())
        glyph = FBitmap.get();
    else if (FImage && !FImage->IsEmpty())
        glyph = FImage->DEXBitmap();
    if (!glyph)
        return;
    // A single glyph has no separate picture for these states, so it is faded. With two glyphs,
    // Disabled picks glyph 1 at full strength instead.
    const bool dimmed
        = FNumGlyph == 1 && (state == TDexButtonState::Pressed || state == TDexButtonState::Disabled);
    const float opacity = AbsoluteOpacity() * (dimmed ? 0.6f : 1.0f);
    const int index = GlyphIndexForState(state);
    // A strip of several glyphs without frames shows the state's cell, not the whole strip.
    if (glyph->FrameCount() == 0 && FNumGlyph > 1)
        DrawGlyphImage(painter, *glyph, 0, 0, index, opacity, 1.0f);
    else
        glyph->DrawFrame(painter, 0, 0, index, opacity, 1.0f);
}

// Makes the bitmap font first, because DrawText looks for FDibFont while the faces are rendered;
// if there is none, DrawText falls back to the platform font.
void TDexButton::PrepareStateImages()
{
    if (!FText.isEmpty() && FUseDibFont) {
        // A font still held has to go back to the manager before the pointer is overwritten.
        ReleaseDibFont();
        if (TDibFontManager* manager = GlobalDibFontManager())
            FDibFont = manager->CreateFontForScale(FTextSettings.Family, FTextSettings.Size, FContentScale,
                FTextSettings.Bold, FTextSettings.Italic);
    }
    // Rounded to whole pixels, halves to the even number: a side of 25 at scale 1.5 is 37.5 and
    // becomes 38, a side of 15 is 22.5 and becomes 22.
    const int w = RoundHalfEven(Width() * FContentScale);
    const int h = RoundHalfEven(Height() * FContentScale);
    // An image without pixels cannot be painted on, so an empty button keeps no faces and no font.
    if (OnPainting || w <= 0 || h <= 0) {
        FreeStateImages();
        ReleaseDibFont();
        return;
    }
    const auto render = [&](TDexButtonState state) {
        auto image = std::make_unique<QImage>(w, h, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents; without the clearing, garbage would show wherever
        // the face does not paint, such as outside rounded corners.
        image->fill(Qt::transparent);
        // The painter refers to the QImage on the heap, which stays put when the unique_ptr is
        // returned, and it ends as the lambda is left, before the face is used.
        QPainter canvas(image.get());
        canvas.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        RenderState(canvas, state);
        return image;
    };
    bmNormal = render(TDexButtonState::Normal);
    bmPressed = render(TDexButtonState::Pressed);
    bmHot = render(TDexButtonState::Hot);
    bmDisabled = render(TDexButtonState::Disabled);
    // The faces are made; the font is not needed until the next Refresh.
    ReleaseDibFont();
}

// Owner drawing replaces everything, but only when a handler is set; otherwise the standard face
// is drawn. The caption comes last so that it lies over shape and glyph.
void TDexButton::RenderState(QPainter& canvas, TDexButtonState state)
{
    if (FOwnerDraw && OnDrawItem) {
        OnDrawItem(this, canvas, std::uint8_t(state));
        return;
    }
    TDEXBitmap* glyph = GlyphSource();
    // Without a glyph the shape is drawn in every layout, so a button with just a caption has a
    // face in blTwoPic too.
    if (!glyph) {
        DrawShape(canvas, state);
    } else if (FLayout != TPicButtonLayout::blTwoPic) {
        DrawShape(canvas, state);
        DrawGlyphByLayout(canvas, state);
    } else {
        DrawGlyphImage(canvas, *glyph, 0, 0, GlyphIndexForState(state), 1.0f, FContentScale);
    }
    if (!FText.isEmpty())
        DrawCaption(canvas, state);
}

// The canvas has no scaling of its own, so sides, radii and line width are multiplied by
// ContentScale here.
void TDexButton::DrawShape(QPainter& canvas, TDexButtonState state)
{
    const bool high = IsHighlighted(state);
    std::uint32_t fillColor = high ? FColors->HighlightColor() : FColors->BackColor();
    // Under the pointer the caption takes its hot colour; where that would not read on the
    // highlight (the default blue on blue), the face lights up with a pale tint of it instead.
    if (state == TDexButtonState::Hot && !FText.isEmpty()
        && ContrastRatio(FColors->TextHot(), FColors->HighlightColor()) < kHotCaptionContrast)
        fillColor = MixColors(FColors->BackColor(), FColors->HighlightColor(), kHotTint);
    const QColor fill = ColorOf(fillColor);
    // The outline keeps the highlight colour even when the hot fill was swapped for the pale tint.
    const QColor outline = ColorOf(high ? FColors->HighOutlineColor() : FColors->OutlineColor());
    const bool drawFill = FFill || high;
    const double cs = FContentScale;
    const QRectF local(0, 0, Width() * cs, Height() * cs);
    const double t = FLineWidth * cs;
    const QPen pen(outline, t, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    canvas.save();
    if (FCircle) {
        const double side = std::min(local.width(), local.height());
        // The circle sits at the top left when the bounds are not square; DrawCaption uses the
        // same square, so the two must change together.
        const QRectF square(0, 0, side, side);
        if (drawFill) {
            canvas.setPen(Qt::NoPen);
            canvas.setBrush(fill);
            canvas.drawEllipse(square);
        }
        if (FHasOutline) {
            canvas.setPen(pen);
            canvas.setBrush(Qt::NoBrush);
            canvas.drawEllipse(square.adjusted(t / 2, t / 2, -t / 2, -t / 2));
        }
    } else {
        // A stroke is centred on its path, so the path moves in by half the line width to keep the
        // outline inside the bitmap: width 1 at scale 2 gives t = 2 and an inset of 1. Without an
        // outline the fill reaches the edges.
        const QRectF r = FHasOutline ? local.adjusted(t / 2, t / 2, -t / 2, -t / 2) : local;
        const QPainterPath path = RectanglePath(r, FXRadius * cs, FYRadius * cs, FCorners, FCornerType);
        if (drawFill)
            canvas.fillPath(path, fill);
        if (FHasOutline)
            canvas.strokePath(path, pen);
    }
    canvas.restore();
}

// x and y are logical and scale turns them into canvas pixels: ContentScale for a state bitmap, 1
// when drawing straight onto the control.
void TDexButton::DrawGlyphImage(
    QPainter& canvas, TDEXBitmap& glyph, float x, float y, int index, float opacity, float scale)
{
    if (glyph.Empty())
        return;
    if (glyph.FrameCount() > 0) {
        // The glyph is drawn at the button's glyph scale; a borrowed list keeps its own.
        const float oldScale = glyph.Scale();
        glyph.SetScale(FDexScale);
        glyph.DrawFrame(canvas, x, y, index, opacity, scale);
        if (&glyph != FBitmap.get())
            glyph.SetScale(oldScale);
        return;
    }
    // A strip of GlyphCount equal cells; each cell's last column and row are left out.
    const QImage& image = *glyph.DEX()->Image();
    const int c = image.width() / std::max(FNumGlyph, 1);
    const int ph = image.height();
    // A cell this small would have no width or height left after its last column and row are
    // dropped.
    if (c < 2 || ph < 2)
        return;
    // Four glyphs in a strip 128 pixels wide give c = 32, so index 2 reads 31 pixels starting at
    // 64.
    const QRectF source(index * c, 0, c - 1, ph - 1);
    // Dividing by the glyph scale turns image pixels into logical units, and scale turns those
    // into canvas pixels: 31 pixels at glyph scale 2 cover 15.5 units, or 31 pixels on a canvas of
    // scale 2.
    const QRectF target(x * scale, y * scale, (c - 1) * scale / FDexScale, (ph - 1) * scale / FDexScale);
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.setOpacity(std::clamp(opacity, 0.0f, 1.0f));
    canvas.drawImage(target, image, source);
    canvas.restore();
}

void TDexButton::DrawGlyphByLayout(QPainter& canvas, TDexButtonState state)
{
    TDEXBitmap* glyph = GlyphSource();
    if (!glyph)
        return;
    const QSizeF g = GlyphSize();
    const double gw = g.width();
    const double gh = g.height();
    const double W = Width();
    const double H = Height();
    const double p = state == TDexButtonState::Pressed ? 1 : 0;
    const float opacity = state == TDexButtonState::Disabled ? DisabledOpacity() : 1.0f;
    if (FText.isEmpty()) {
        // With no caption the glyph is centred whatever the layout. Several glyphs show the state
        // by their cell; a single one shows it by moving one unit when pressed and by the disabled
        // opacity.
        if (FNumGlyph > 1)
            DrawGlyphImage(canvas, *glyph, float((W - gw) / 2), float((H - gh) / 2), GlyphIndexForState(state), 1.0f,
                FContentScale);
        else
            DrawGlyphImage(canvas, *glyph, float((W - gw) / 2 + p), float((H - gh) / 2 + p), 0, opacity, FContentScale);
        return;
    }
    double x = 0;
    double y = 0;
    switch (FLayout) {
    case TPicButtonLayout::blLeft:
    case TPicButtonLayout::blWrapLeft:
        // With the default margin of 4 the glyph starts at 6. DrawCaption reserves the same margin
        // and 2 units, so a change here needs one there.
        x = p + FMargin + 2;
        y = (H - gh) / 2 + p;
        break;
    case TPicButtonLayout::blRight:
    case TPicButtonLayout::blWrapRight:
        // Mirrors the left layout: a glyph 16 wide on a button 64 wide starts at 42 and ends 6
        // units before the right edge.
        x = W - gw - 2 + p - FMargin;
        y = (H - gh) / 2 + p;
        break;
    case TPicButtonLayout::blTop:
        x = (W - gw) / 2 + p;
        y = p + FMargin + 2;
        break;
    case TPicButtonLayout::blBottom:
        x = (W - gw) / 2 + p;
        y = H - gh - 2 + p - FMargin;
        break;
    case TPicButtonLayout::blTwoPic:
        break;
    }
    // With several glyphs the pressed one is glyph 1; a single glyph moves instead.
    if (FNumGlyph > 1)
        DrawGlyphImage(
            canvas, *glyph, float(RoundHalfEven(x)), float(RoundHalfEven(y)), int(p), opacity, FContentScale);
    else
        DrawGlyphImage(canvas, *glyph, float(x + p), float(y + p), 0, opacity, FContentScale);
}

void TDexButton::DrawCaption(QPainter& canvas, TDexButtonState state)
{
    std::uint32_t color = FColors->TextNormal();
    if (state == TDexButtonState::Pressed)
        color = FColors->TextPressed();
    else if (state == TDexButtonState::Disabled)
        color = FColors->TextDisabled();
    else if (state == TDexButtonState::Hot)
        color = FColors->TextHot();
    const bool pressed = state == TDexButtonState::Pressed;

    // A circle ignores layout and alignment: its caption is centred in the square and moves by 2
    // when pressed, not by 1.
    if (FCircle) {
        const double side = std::min(Width(), Height());
        QRectF r(0, 0, side, side);
        if (pressed)
            r.translate(2, 2);
        DrawText(canvas, FText, color, r, dtoCenter | dtoVCenter);
        return;
    }

    const QSizeF g = GlyphSize();
    QRectF r = LocalRect();
    switch (FLayout) {
    case TPicButtonLayout::blLeft:
    case TPicButtonLayout::blWrapLeft:
        // For a glyph 16 wide and a margin of 4 this gives 20, and the inset of 2 below makes it
        // 22, just where the glyph drawn at 6 ends. Without a glyph the margin is still taken off.
        r.setLeft(r.left() + g.width() + FMargin);
        break;
    case TPicButtonLayout::blRight:
    case TPicButtonLayout::blWrapRight:
        r.setRight(r.right() - g.width() - FMargin);
        break;
    case TPicButtonLayout::blTop:
        r.setTop(r.top() + g.height() + FMargin);
        break;
    case TPicButtonLayout::blBottom:
        r.setBottom(r.bottom() - g.height() - FMargin);
        break;
    case TPicButtonLayout::blTwoPic:
        break;
    }
    r.adjust(2, 2, -2, -2);
    if (pressed)
        r.translate(1, 1);

    TDibFontDrawTextOptions flags;
    // The wrapping layouts carry no vertical flag; their text starts at the top of r, which is
    // moved below where centring is wanted.
    switch (FLayout) {
    case TPicButtonLayout::blLeft:
    case TPicButtonLayout::blRight:
        flags = dtoLeft | dtoVCenter;
        break;
    case TPicButtonLayout::blTop:
    case TPicButtonLayout::blBottom:
        flags = dtoCenter | dtoWordBreak;
        break;
    case TPicButtonLayout::blWrapLeft:
    case TPicButtonLayout::blWrapRight:
        flags = dtoLeft | dtoWordBreak;
        break;
    case TPicButtonLayout::blTwoPic:
        switch (FAlign) {
        case TButtonTextAlign::baLeft:
            flags = dtoLeft | dtoVCenter;
            break;
        case TButtonTextAlign::baRight:
            flags = dtoRight | dtoVCenter;
            break;
        case TButtonTextAlign::baBottom:
            flags = dtoCenter | dtoBottom;
            break;
        case TButtonTextAlign::baCenter:
        case TButtonTextAlign::baTop:
            flags = dtoCenter | dtoVCenter;
            break;
        }
        break;
    }

    // Wrapped captions are centred vertically by measuring them first.
    const bool wrap = FLayout == TPicButtonLayout::blWrapLeft || FLayout == TPicButtonLayout::blWrapRight;
    // A stacked caption is centred only when no glyph takes up height; beside a glyph it starts at
    // the top of the room left.
    const bool stacked = FLayout == TPicButtonLayout::blTop || FLayout == TPicButtonLayout::blBottom;
    if (wrap || (stacked && g.height() == 0)) {
        const float used = DrawText(canvas, FText, color, r, flags | dtoCalculate);
        // In a room 21 high, text 12 high moves the top down by 4.5. Text taller than the room
        // moves it up, so it overhangs evenly at both ends.
        r.setTop(r.top() + (r.height() - used) / 2);
    }
    DrawText(canvas, FText, color, r, flags);
}

// Takes a logical rectangle, works in device pixels and returns the text height in logical units.
// With dtoCalculate the platform font path only measures.
float TDexButton::DrawText(
    QPainter& canvas, const QString& text, std::uint32_t color, const QRectF& rect, TDibFontDrawTextOptions flags)
{
    const double cs = FContentScale;
    if (FUseDibFont && FDibFont) {
        FDibFont->SetFontColor(color);
        // The bitmap font takes its opacity in whole percent, so 0.5 becomes 50.
        FDibFont->Opacity = std::uint16_t(std::clamp(RoundHalfEven(FFontOpacity * 100.0), 0, 100));
        return float(FDibFont->DrawText(&canvas, ScaleRectF(rect, cs), text.constData(), int(text.size()), flags) / cs);
    }

    const QRectF scaled = ScaleRectF(rect, cs);
    // Snaps the corner to the pixel grid plus half a pixel: 11.5 rounds to 12 and gives 12.5.
    const QPointF topLeft(RoundHalfEven(scaled.left()) + 0.5, RoundHalfEven(scaled.top()) + 0.5);
    QFont font(MapFontFamily(FTextSettings.Family));
    // With UseDibFont the size is in points, for the bitmap fonts' sake.
    const double size = FTextSettings.Size * cs * (FUseDibFont ? 96.0 / 72.0 : 1.0);
    // At scale 2 a Size of 12 gives 24 pixels, or 32 when it counts as points. Qt rejects a pixel
    // size of 0, hence the minimum of 1.
    font.setPixelSize(std::max(1, RoundHalfEven(size)));
    font.setBold(FTextSettings.Bold);
    font.setItalic(FTextSettings.Italic);

    QString laid = text;
    // QTextLayout lays out a single paragraph and breaks at the line separator, not at a newline.
    // The swap is one character for one, so a caption with newlines keeps its lines.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(flags.testFlag(dtoWordBreak) ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    // Glyph and margin can take more room than a small button has, which leaves a negative width.
    const double maxWidth = std::max(0.0, scaled.width());
    const double maxHeight = std::max(0.0, scaled.height());
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the natural
        // width and height are read.
        line.setLineWidth(maxWidth);
        // Lines are aligned by hand, each by its own width. One that is too wide gets a negative
        // x: 120 in a width of 100 starts at -10 when centred and at -20 when right-aligned.
        double x = 0;
        if (flags.testFlag(dtoRight))
            x = maxWidth - line.naturalTextWidth();
        else if (flags.testFlag(dtoCenter))
            x = (maxWidth - line.naturalTextWidth()) / 2;
        line.setPosition(QPointF(x, height));
        height += line.height();
    }
    layout.endLayout();

    if (!flags.testFlag(dtoCalculate)) {
        // Moves the whole block of lines: 30 pixels of text in 42 go down by 6 when centred and by
        // 12 at the bottom.
        double dy = 0;
        if (flags.testFlag(dtoVCenter))
            dy = (maxHeight - height) / 2;
        else if (flags.testFlag(dtoBottom))
            dy = maxHeight - height;
        canvas.save();
        canvas.setPen(ColorOf(color));
        canvas.setOpacity(std::clamp(double(FFontOpacity), 0.0, 1.0));
        layout.draw(&canvas, topLeft + QPointF(0, dy));
        canvas.restore();
    }
    // Rounded to whole device pixels before the division, so the result can be fractional: 31
    // pixels at scale 2 return 15.5.
    return float(RoundHalfEven(height) / cs);
}
