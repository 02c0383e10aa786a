// How the label turns its text into pixels: the font it draws with, the layout of plain, wrapped
// and fraction texts, the automatic size, the rendering into its image, the drawing each frame
// and the hit tests.
#include "scene/objects/Label.h"

#include "foundation/GeneralTypes.h"
#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"
#include "scene/model/AttrText.h"
#include "scene/model/Scene.h"
#include "scene/model/SceneGeometry.h"
#include "scene/objects/DibFontObj.h"
#include "scene/objects/FramePainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The label image's sides are bounded as the drawing surface's are: a size read from a scene
// file must not make a picture of gigabytes.
constexpr int kMaxImageSide = 4096;

// A side of 4096 still passes and 4097 does not; zero and negative sides fail too.
// PrepareTextImage and RenderText both ask this, so a size that gets no image is not rendered
// either.
bool drawableSize(int w, int h) { return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide; }

// Every space and line break splits; a CR LF counts once.
QStringList splitWords(const QString& text)
{
    // The pair goes first: replaced one by one, CR and LF would leave an empty word between them.
    // Double spaces do give an empty word, and callers that add a space after each word keep the
    // gap that way.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t.split(u' ');
}

// The surface is never left holding a bitmap font between uses: the font's object may release it
// at any time, and the surface touches its font when it lets go of it.
class TSurfaceFontScope {
public:
    // Create the scope before ApplyFont is called, so that the early returns after it let go of
    // the font as well.
    explicit TSurfaceFontScope(TDibCanvas& s) : FSurface(s) { }
    ~TSurfaceFontScope()
    {
        if (FSurface.UsingExternalDibFont)
            FSurface.SetDibFont(nullptr);
    }
    // A copy would take the font off the surface when it ended, while the first scope's user was
    // still drawing with it.
    TSurfaceFontScope(const TSurfaceFontScope&) = delete;
    TSurfaceFontScope& operator=(const TSurfaceFontScope&) = delete;

private:
    TDibCanvas& FSurface;
};

// Left and top inclusive, right and bottom exclusive.
bool inRect(const QRectF& r, QPointF p) { return p.x() >= r.left() && p.y() >= r.top() && p.x() < r.right() && p.y() < r.bottom(); }

} // namespace

// ---- Text and font ------------------------------------------------------------------------------

QString TDGObjLabel::GetDisplayText() const { return FUseValue ? FormatDecimalText(FValue, FDecimalSepChar) : Info(); }

// Alignment 0 is left, 2 is right and any other value is centred. A vertical value other than 1 or
// 2 adds no flag, which means top.
TDibFontDrawTextOptions TDGObjLabel::TextFlags() const
{
    TDibFontDrawTextOptions flags;
    if (FWrapText)
        flags |= dtoWordBreak;
    flags |= FAlign == 0 ? dtoLeft : FAlign == 2 ? dtoRight : dtoCenter;
    if (FVAlign == 1)
        flags |= dtoVCenter;
    else if (FVAlign == 2)
        flags |= dtoBottom;
    return flags;
}

// One slash anywhere sends the whole text through the fraction layout, plain words included.
bool TDGObjLabel::IsFractionText(const QString& Text) const { return FUseFraction && Text.contains(u'/'); }

// Compares the owner and its serial before anyone touches FFont, since the pointer may outlive the
// font. A font taken from the scene has no owner (id 0) and is returned without this check.
TDibFont* TDGObjLabel::ValidFont()
{
    if (FFont && FFontOwner.id() != 0) {
        const auto* owner = dynamic_cast<const TDGObjDibFont*>(FFontOwner.get());
        if (!owner || owner->FontSerial() != FFontSerial) {
            FFont = nullptr;
            FFontOwner = {};
        }
    }
    return FFont;
}

// The same test as ValidFont for const callers: a stale font is reported as null, but the fields
// stay as they are until ValidFont clears them.
TDibFont* TDGObjLabel::DibFont() const
{
    if (FFont && FFontOwner.id() != 0) {
        const auto* owner = dynamic_cast<const TDGObjDibFont*>(FFontOwner.get());
        if (!owner || owner->FontSerial() != FFontSerial)
            return nullptr;
    }
    return FFont;
}

// Looks up the bitmap-font object by name and takes its font, or the scene's font when that object
// has none. If no object of style 40 has the name, FFont is left alone, so EnsureFont adds the
// scene's font afterwards when it is still null.
void TDGObjLabel::FindDibFont()
{
    if (FUseDibFont && !FFontName.isEmpty() && Scene()) {
        auto* owner = dynamic_cast<TDGObjDibFont*>(Scene()->GetObjectName(FFontName));
        if (owner && owner->Style() == 40) {
            owner->SetActive(true);
            owner->Update();
            if (TDibFont* font = owner->DibFont()) {
                FFont = font;
                FFontOwner = owner;
                // Pointer, owner and serial must be stored together, after Update: ValidFont
                // trusts the pointer only while the owner still reports this serial.
                FFontSerial = owner->FontSerial();
            } else {
                FFont = Scene()->DibFont();
                FFontOwner = {};
            }
        }
    }
    FAscent = FFont && FUseDibFont && !FFontName.isEmpty() ? std::abs(FFont->tmAscent) : 0;
}

// Searches only when no valid font is held, so repeated calls are cheap. FFont can still be null
// afterwards, for instance without a scene, and callers must check it.
void TDGObjLabel::EnsureFont()
{
    if (ValidFont())
        return;
    FindDibFont();
    if (!FFont && Scene()) {
        FFont = Scene()->DibFont();
        FFontOwner = {};
    }
}

// Loads the label's font settings into the surface before each measuring or rendering. The two
// modes differ in scale, 1 for a bitmap font and 2 for a platform font, and in who makes outline
// and shadow: the surface for a bitmap font, RenderText's extra passes for a platform font.
void TDGObjLabel::ApplyFont()
{
    TDibCanvas& s = *FDibCanvas;
    if (FUseDibFont) {
        s.SetScaleFactor(1);
        EnsureFont();
        s.SetUseDibFont(true);
        s.SetDibFont(FFont);
        s.SetTextColor(FCurrentColor);
        s.Outline = FOutline;
        s.OutlineColor = FOutColor;
        s.Shadow = FShadow;
        s.ShadowColor = FShadColor;
        return;
    }
    if (s.UsingExternalDibFont)
        s.SetDibFont(nullptr);
    s.SetUseDibFont(false);
    s.SetScaleFactor(2);
    // The surface is used for both kinds of font, so settings left from the bitmap-font branch are
    // switched off; otherwise they could add to the passes drawn by DrawShadowText and
    // DrawOutlineText.
    s.Outline = false;
    s.Shadow = false;
    QFont font(FFontName);
    // Qt refuses a point size of zero or less, so such a setting becomes 1.
    font.setPointSizeF(FFontSize > 0 ? FFontSize : 1);
    font.setBold(FFontBold);
    font.setItalic(FFontItalic);
    font.setStretch(QFont::Unstretched);
    font.setUnderline(FFontUnderline);
    s.SetFont(font);
}

int TDGObjLabel::LabelTextWidth()
{
    TSurfaceFontScope scope(*FDibCanvas);
    ApplyFont();
    if (FUseDibFont && !FFont)
        return 0;
    return RoundHalfEven(FDibCanvas->TextWidth(GetDisplayText()));
}

// The height of one line in the current font, however many lines the text has.
int TDGObjLabel::LabelTextHeight()
{
    TSurfaceFontScope scope(*FDibCanvas);
    ApplyFont();
    if (FUseDibFont && !FFont)
        return 0;
    return RoundHalfEven(FDibCanvas->LineHeight());
}

// ---- Image --------------------------------------------------------------------------------------

bool TDGObjLabel::CanDrawDirect() const
{
    // The length tested is that of the shown text, so a number counts with its separator: nine
    // characters may be drawn directly, ten need an image. The answer can therefore change with
    // the value alone.
    const QString text = GetDisplayText();
    return FUseDibFont && text.size() < 10 && !FWrapText && FScaleX == 1 && FScaleY == 1 && !FSkew && FAngle == 0
        && !FRocking && !(FUseFraction && text.contains(u'/'));
}

void TDGObjLabel::PrepareTextImage()
{
    // A null FDibText is the sign by which Draw chooses DrawDirect, so the image has to go as soon
    // as direct drawing is possible.
    if (CanDrawDirect()) {
        FDibText.reset();
        StoreDib(nullptr);
        FSensRegion = QRectF(0, 0, Width(), Height());
        return;
    }
    if (!FDibText)
        FDibText = std::make_unique<TDibObject>(true);
    // A side above the limit empties the image, and Draw then shows nothing. A zero or negative
    // side leaves the image at its former size.
    if (drawableSize(Width(), Height()))
        FDibText->SetSize(Width(), Height());
    else if (Width() > 0 && Height() > 0)
        FDibText->SetSize(0, 0);
    StoreDib(FDibText.get());
}

// RenderText alone makes a missing image but neither resizes an existing one nor drops it for
// direct drawing. Use this after a change that can affect either.
void TDGObjLabel::Rebuild()
{
    PrepareTextImage();
    RenderText();
}

// For changes such as angle or scale, which Draw applies to the finished image: an existing image
// needs no new rendering, but a label drawn directly may now need its first one.
void TDGObjLabel::RebuildIfDirect()
{
    if (!FDibText)
        Rebuild();
}

void TDGObjLabel::DrawTextAt(float X, float Y, const QString& Text, TDibFontDrawTextOptions Flags)
{
    // The size does not depend on X and Y, so shifted shadow and outline copies wrap at the same
    // words as the text. Starting at 1, 1 in a label of 100 by 30, the box is 98 by 28 and leaves
    // one unit free on every side.
    FDibCanvas->DrawText(QRectF(X, Y, Width() - 2, Height() - 2), Text, Flags);
}

// Opacity is put back to 100 for the passes that follow, but the text colour stays the shadow's,
// so the next pass must set its own.
void TDGObjLabel::DrawShadowText(float X, float Y, const QString& Text, TDibFontDrawTextOptions Flags)
{
    FDibCanvas->SetTextColor(FShadColor);
    // The clamp comes before the cast: -1 would turn into 65535 in an unsigned 16-bit value.
    FDibCanvas->SetOpacity(std::uint16_t(std::clamp(FShadOpacity, 0, 100)));
    DrawTextAt(X + FShadOffs, Y + FShadOffs, Text, Flags);
    FDibCanvas->SetOpacity(100);
}

// Eight copies, each one unit away, form the rim. The caller must paint the text itself
// afterwards, over their middle.
void TDGObjLabel::DrawOutlineText(float X, float Y, const QString& Text, TDibFontDrawTextOptions Flags)
{
    FDibCanvas->SetTextColor(FOutColor);
    static constexpr int kAround[8][2] = { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -1, 0 }, { 1, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } };
    for (const auto& d : kAround)
        DrawTextAt(X + d[0], Y + d[1], Text, Flags);
}

// Stacks the part before the first slash over the rest, so "1/2/3" becomes 1 over 2/3, and returns
// how far to advance, including one space. Word must contain a slash. With MeasureOnly nothing is
// painted but the result is the same.
float TDGObjLabel::DrawFraction(float X, float Y, const QString& Word, bool MeasureOnly)
{
    TDibCanvas& s = *FDibCanvas;
    const qsizetype slash = Word.indexOf(u'/');
    const QString numerator = Word.left(slash);
    const QString denominator = Word.mid(slash + 1);
    const float w1 = s.TextWidth(numerator);
    const float w2 = s.TextWidth(denominator);
    // The bar is 6 wider than the wider part and both parts are centred on it. With widths 10 and
    // 20 the bar is 26, the numerator starts at X + 8 and the denominator at X + 3.
    const float f = std::max(w1, w2) + 6;
    if (!MeasureOnly) {
        const float h = s.LineHeight();
        s.FillRect(QRectF(X, Y + h, f, FLineWidth), FFontColor, 1.0f);
        s.TextOut(X + (f - w1) / 2, Y, numerator);
        s.TextOut(X + (f - w2) / 2, Y + h + FLineWidth, denominator);
    }
    return f + s.SpaceWidth();
}

// Paints one line of mixed text, gathering neighbouring plain words into one run and keeping each
// fraction a piece of its own. Returns the full width, which Changed uses for the automatic size.
float TDGObjLabel::DrawFractionLine(float X, float Y, const QString& Text, bool MeasureOnly)
{
    TDibCanvas& s = *FDibCanvas;
    const int e = RoundHalfEven(s.LineHeight());
    struct TPiece {
        QString Text;
        bool Fraction { false };
    };
    std::vector<TPiece> pieces;
    QString run;
    for (const QString& word : splitWords(Text)) {
        if (!word.contains(u'/')) {
            run += word + u' ';
            continue;
        }
        if (!run.isEmpty())
            pieces.push_back({ run, false });
        run.clear();
        pieces.push_back({ word, true });
    }
    if (!run.isEmpty())
        pieces.push_back({ run, false });
    // The whole width must be known before the first piece is painted. In a label 200 wide, a sum
    // of 120 starts at 40 when centred and at 76 when right-aligned; the X passed in counts only
    // for other alignments.
    float sum = 0;
    for (const TPiece& p : pieces)
        sum += p.Fraction ? DrawFraction(0, 0, p.Text, true) : s.TextWidth(p.Text);
    if (!MeasureOnly) {
        if (FAlign == 1)
            X = (Width() - sum) / 2;
        else if (FAlign == 2)
            X = Width() - sum - 4;
        for (const TPiece& p : pieces) {
            if (p.Fraction) {
                X += DrawFraction(X, Y, p.Text, false);
            } else {
                // Between the numerators' and the denominators' lines.
                s.TextOut(X, Y + e / 2.0f, p.Text);
                X += s.TextWidth(p.Text);
            }
        }
    }
    return sum;
}

// Fills lines word by word and returns their total height. Measuring and painting share the same
// breaks, so the automatic size from Changed matches what RenderText later paints.
float TDGObjLabel::LayoutFractionText(const QString& Text, bool MeasureOnly)
{
    TDibCanvas& s = *FDibCanvas;
    const int a = RoundHalfEven(s.LineHeight());
    const float space = s.SpaceWidth();
    QStringList lines;
    QString line;
    float b = 0;
    for (const QString& word : splitWords(Text)) {
        const float w = word.contains(u'/') ? DrawFraction(0, 0, word, true) : s.TextWidth(word);
        // b already includes the space after the last word. With width 100, space 5 and words of
        // 40, 50 and 20, the first two fit (45 + 50 = 95) and leave b at 100, so the third starts
        // a new line with b at 25.
        if (Width() >= b + w) {
            line += word + u' ';
            b += w + space;
        } else {
            // A word wider than the box starts its own line, never after an empty one.
            if (!line.isEmpty())
                lines << line;
            line = word + u' ';
            b = w + space;
        }
    }
    if (!line.isEmpty())
        lines << line;
    float height = 0;
    for (const QString& l : lines)
        height += l.contains(u'/') ? 2 * a : a;
    if (!MeasureOnly) {
        // With a height of 100 and a text of 60, the start is 20 when centred and 40 at the
        // bottom. A text taller than the label starts above its top edge in both cases.
        float y = FVAlign == 1 ? (Height() - height) / 2 : FVAlign == 2 ? Height() - height : 0;
        for (const QString& l : lines) {
            if (l.contains(u'/')) {
                DrawFractionLine(0, y, l, false);
                y += 2 * a;
            } else {
                s.TextOut(0, y, l);
                y += a;
            }
        }
    }
    return height;
}

void TDGObjLabel::RenderText()
{
    // Set before the early returns, so that a label without a rendering still answers hit tests
    // over its whole box.
    FSensRegion = QRectF(0, 0, Width(), Height());
    if (!FDibCanvas)
        return;
    if (!FDibText) {
        if (CanDrawDirect())
            return;
        PrepareTextImage();
        if (!FDibText)
            return;
    }
    if (!drawableSize(Width(), Height()))
        return;
    // Dropped before every rendering, so that Draw cannot show the former text when no new sharp
    // copy is made.
    FSharpText = QImage();
    TDibCanvas& s = *FDibCanvas;
    const int scale = FUseDibFont ? 1 : 2;
    s.SetScaleFactor(float(scale));
    s.SetCanvasSize(Width() * scale, Height() * scale);
    const QString text = GetDisplayText();
    const TDibFontDrawTextOptions flags = TextFlags();
    TSurfaceFontScope scope(s);
    ApplyFont();
    if (s.BeginScene()) {
        s.Clear();
        QPainter& canvas = *s.Canvas();
        const float opacity = float(std::clamp<int>(Transparent(), 0, 100)) / 100.0f;
        const QRectF box = ScaleRectF(QRectF(QPointF(0, 0), QPointF(Width() - 1, Height() - 1)), scale);
        if (FFill) {
            // Under a border the fill is drawn one label unit smaller on each side, so it does not
            // reach the border's outer edge.
            QRectF r = box;
            if (FBorderSize > 0)
                r.adjust(scale, scale, -scale, -scale);
            DrawFilledFrame(canvas, r, FBrush, FStroke, true, 0, FRoundSize, AllCorners, opacity);
        }
        // A bitmap-font label without any font still shows its box.
        const bool canWrite = !FUseDibFont || FFont;
        if (canWrite && IsFractionText(text)) {
            s.SetTextColor(FCurrentColor);
            if (FWrapText)
                LayoutFractionText(text, false);
            else
                DrawFractionLine(0, 0, text, false);
        } else if (canWrite && FUseDibFont) {
            QRectF r(0, 0, Width(), Height());
            if (FWrapText && FVAlign != 0) {
                // The bitmap font places wrapped text from the top.
                const float h = s.DrawText(r, text, dtoWordBreak | dtoCalculate);
                if (FVAlign == 1)
                    r.setTop(r.top() + (r.height() - h) / 2);
                else if (FVAlign == 2)
                    r.setTop(r.top() + r.height() - h);
            }
            s.DrawText(r, text, flags);
        } else if (canWrite) {
            // Shadow, outline and text must keep this order, as each covers the one before. The
            // first two change the surface's text colour, so it is set again for the text.
            if (FShadow)
                DrawShadowText(1, 1, text, flags);
            if (FOutline)
                DrawOutlineText(1, 1, text, flags);
            s.SetTextColor(FCurrentColor);
            DrawTextAt(1, 1, text, flags);
        }
        // Painted after the text, so the border stays whole where the text runs into it.
        if (FBorderSize > 0)
            DrawFilledFrame(canvas, box, FBrush, FStroke, false, FBorderSize, FRoundSize, AllCorners, opacity);
        s.EndScene();

        QImage* image = FDibText->Image();
        if (image && !image->isNull() && s.Bitmap()) {
            // The surface is blended onto the image, so without clearing it the former text would
            // show through.
            image->fill(Qt::transparent);
            QPainter p(image);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setRenderHint(QPainter::Antialiasing);
            // A platform-font surface is halved here, which smooths its text.
            p.drawImage(QRectF(0, 0, image->width(), image->height()), *s.Bitmap(),
                QRectF(0, 0, s.CanvasWidth(), s.CanvasHeight()));
            // A label that would otherwise be invisible in the designer shows its bounds.
            if ((Scene() && Scene()->Designing() && !FFill && FBorderSize <= 0) || !Scene()) {
                QPen dash(QColor::fromRgba(0xFFFF2000));
                dash.setStyle(Qt::DashLine);
                dash.setWidthF(1);
                p.setPen(dash);
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(QPointF(0.5, 0.5), QPointF(Width() - 1.5, Height() - 1.5)));
            }
            p.end();
            if (scale == 2 && Scene() && !Scene()->Designing() && Scene()->PixelRatio() > 1) {
                // A deep copy, needed because the surface is resized below and reused for the next
                // rendering.
                FSharpText = s.Bitmap()->copy(0, 0, s.CanvasWidth(), s.CanvasHeight());
                FSharpText.setDevicePixelRatio(scale);
            }
            FDibText->CreateAlphaBuffer();
            // Reads the painted pixels, so it has to come after everything drawn into the image.
            UpdateSensRegion();
        }
    }
    // Between renders the label keeps one full-size bitmap, its image.
    s.SetCanvasSize(20, 20);
}

// With automatic size on, measures the text and resizes the label to fit. Without wrapping both
// sides follow the text; with wrapping the width is kept and only the height follows.
void TDGObjLabel::Changed()
{
    const int w = Width();
    const int h = Height();
    if (FAutoSize) {
        if (!FDibCanvas)
            return;
        const QString text = GetDisplayText();
        TSurfaceFontScope scope(*FDibCanvas);
        ApplyFont();
        TDibCanvas& s = *FDibCanvas;
        // An empty text, or a bitmap-font label without a font, keeps its present size.
        if (!text.isEmpty() && (!FUseDibFont || FFont)) {
            if (!IsFractionText(text)) {
                if (FWrapText) {
                    // The width is the one DrawTextAt uses, so platform text breaks here as it
                    // will when painted. A wrapped height of 40 gives a label 44 high.
                    const float wrapped = s.DrawText(QRectF(0, 0, Width() - 2, 2048), text, dtoWordBreak | dtoCalculate);
                    SetSize(Width(), RoundHalfEven(wrapped) + 4);
                } else {
                    SetSize(RoundHalfEven(s.TextWidth(text)) + 4, RoundHalfEven(s.LineHeight()) + 4);
                }
            } else if (FWrapText) {
                SetSize(Width(), RoundHalfEven(LayoutFractionText(text, true)));
            } else {
                SetSize(RoundHalfEven(DrawFractionLine(0, 0, text, true)) + 4, 2 * RoundHalfEven(s.LineHeight()));
            }
        }
    }
    // RenderText is called from here only when the size stayed the same; w and h were saved before
    // measuring for this test.
    if (Width() == w && Height() == h)
        RenderText();
}

// Narrows the hit region to the box around all pixels that are not fully transparent, but only for
// an alpha-sensitive label that reacts to the mouse and has a text. Otherwise the whole label
// counts. An image with no painted pixel gives an empty region, which no point hits.
void TDGObjLabel::UpdateSensRegion()
{
    const QString text = GetDisplayText();
    const QImage* image = FDibText ? FDibText->Image() : nullptr;
    if (!image || image->isNull() || text.isEmpty() || text == u" " || !(Sensitive() || FloatWhenClick())
        || !FAlphaSensitive) {
        FSensRegion = QRectF(0, 0, Width(), Height());
        return;
    }
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int y = 0; y < image->height(); ++y) {
        // Reading a row as QRgb requires a 32-bit image format.
        const QRgb* row = reinterpret_cast<const QRgb*>(image->constScanLine(y));
        for (int x = 0; x < image->width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            if (top < 0)
                top = y;
            bottom = y;
            if (left < 0 || x < left)
                left = x;
            right = std::max(right, x);
        }
    }
    // The last painted column and row are the region's right and bottom edges themselves.
    FSensRegion = QRectF(QPointF(std::max(left, 0), std::max(top, 0)), QPointF(std::max(right, 0), std::max(bottom, 0)));
}

// ---- Frame drawing ------------------------------------------------------------------------------

void TDGObjLabel::Draw(TDGDibContext* Context)
{
    if (!Visible() || !Context)
        return;
    const QImage* image = FDibText ? FDibText->Image() : nullptr;
    // An image object holding an empty image, as for an oversized label, matches neither branch,
    // so nothing is drawn.
    if (FDibText && image && !image->isNull()) {
        QPainter* c = Context->Canvas();
        if (!c)
            return;
        const double cx = FCenter.x() * Width();
        const double cy = FCenter.y() * Height();
        // Qt applies the leftmost factor first: the centre moves to the origin, then come scale,
        // turn and the move to the scene position. Turning before scaling would distort a label
        // whose two scales differ.
        QTransform m = QTransform::fromTranslate(-cx, -cy) * QTransform::fromScale(FScaleX, FScaleY)
            * QTransform().rotate(FAngle) * QTransform::fromTranslate(XPos() + cx, YPos() + cy);
        c->setTransform(m);
        const std::uint16_t opacity = std::uint16_t(std::clamp<int>(Transparent(), 0, 100));
        if (FSkew) {
            const bool horizontal = FSkewOrient == 0;
            const QSizeF shear = horizontal ? QSizeF(FSkewDistance, 0) : QSizeF(0, FSkewDistance);
            const QPointF pivot = horizontal ? QPointF(0, Height() / 2) : QPointF(Width() / 2, 0);
            Context->DrawSkewMultiply(image, QPointF(0, 0), pivot, shear, opacity);
        } else {
            const QRectF r(QPointF(0, 0), QPointF(Width() - 1, Height() - 1));
            c->save();
            c->setOpacity(opacity / 100.0);
            c->setRenderHint(QPainter::SmoothPixmapTransform);
            // The sharp copy is used only while it is exactly twice the label's current size; one
            // left from another size is passed over for the plain image.
            if (Context->PixelRatio() > 1 && FSharpText.size() == QSize(Width(), Height()) * 2)
                c->drawImage(r, FSharpText, ScaleRectF(r, 2));
            else
                c->drawImage(r, *image, r);
            c->restore();
        }
        c->resetTransform();
    } else if (!FDibText) {
        DrawDirect(Context);
    }
    StoreDib(FDibText.get());
}

void TDGObjLabel::DrawDirect(TDGDibContext* Context)
{
    // Checked every frame, as the font's owner may have released it since the last one.
    if (!ValidFont())
        FindDibFont();
    QPainter* c = Context->Canvas();
    if (!c)
        return;
    const QRectF r(XPos(), YPos(), Width() - 1, Height() - 1);
    // The box is in scene coordinates, so a transform left on the painter would misplace it.
    c->resetTransform();
    if (!r.intersects(QRectF(0, 0, Context->Width(), Context->Height())) || !FFont)
        return;
    const float opacity = float(std::clamp<int>(Transparent(), 0, 100)) / 100.0f;
    if (FFill) {
        QRectF box = r;
        if (FBorderSize > 0)
            box.adjust(1, 1, -1, -1);
        DrawFilledFrame(*c, box, FBrush, FStroke, true, 0, FRoundSize, AllCorners, opacity);
    }
    TDibFont& font = *FFont;
    // Other objects may have changed the shared font since the last frame, so every setting is
    // given anew. Only the opacity is put back below; colours, outline and shadow stay as set
    // here.
    font.SetFontColor(FCurrentColor);
    font.SetOutline(FOutline);
    font.SetOutlineColor(FOutColor);
    font.SetShadow(FShadow);
    font.SetShadowColor(FShadColor);
    font.Opacity = std::uint16_t(std::clamp<int>(Transparent(), 0, 100));
    const QString text = GetDisplayText();
    if (!text.isEmpty())
        font.DrawText(c, r, text.constData(), int(text.size()), TextFlags());
    // The font is shared with the scene's other text objects.
    font.Opacity = 100;
    if (FBorderSize > 0)
        DrawFilledFrame(*c, r, FBrush, FStroke, false, FBorderSize, FRoundSize, AllCorners, opacity);
}

// ---- Hit tests and script answers ---------------------------------------------------------------

QPointF TDGObjLabel::AbsolutePoint(float X, float Y) const
{
    return SceneToLocalTransformed(X, Y, *this, FAngle, QPointF(FScaleX, FScaleY), FSkew, FSkewOrient != 0,
        FSkewDistance, QPointF(0.5, 0.5));
}

// The point is brought back into the untransformed label, so the region never has to follow angle,
// scale or shear.
bool TDGObjLabel::PtInObject(float X, float Y) { return inRect(FSensRegion, AbsolutePoint(X, Y)); }

// Unlike PtInObject this takes a point relative to the label's position, which is added first
// because AbsolutePoint expects scene coordinates.
bool TDGObjLabel::IsSolidAt(float X, float Y) { return inRect(FSensRegion, AbsolutePoint(XPos() + X, YPos() + Y)); }

QString TDGObjLabel::WordAt(QPoint Pt)
{
    if (!FUseDibFont)
        return {};
    const QString text = GetDisplayText();
    EnsureFont();
    if (!FFont)
        return {};
    TDibFontDrawTextOptions flags = dtoWordBreak;
    flags |= FAlign == 0 ? dtoLeft : FAlign == 2 ? dtoRight : dtoCenter;
    QRectF r = ObjRect();
    r.setTop(r.top() + FAscent);
    // Pt is relative to the label while the text box is in scene coordinates, so the position is
    // added before the font is asked.
    const QPoint at(RoundHalfEven(Pt.x() + XPos()), RoundHalfEven(Pt.y() + YPos()));
    return FFont->GetWordInText(r, text.constData(), int(text.size()), flags, at);
}

bool TDGObjLabel::CanAddText(const QString& AText)
{
    if (!FDibCanvas)
        return false;
    // Adding nothing is always accepted, even when the present text already overflows the label.
    if (AText.isEmpty())
        return true;
    const QString text = GetDisplayText() + AText;
    TSurfaceFontScope scope(*FDibCanvas);
    ApplyFont();
    if (FWrapText) {
        const float h = FDibCanvas->DrawText(QRectF(0, 0, Width() - 2, 2048), text, dtoWordBreak | dtoCalculate);
        // Wrapped text is judged by height and may fill it exactly. Unwrapped text is judged by
        // width and must stay below it: in a label 100 wide, 99 fits and 100 does not.
        return Height() >= h;
    }
    return Width() > RoundHalfEven(FDibCanvas->TextWidth(text));
}
