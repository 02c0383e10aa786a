/*
 * Draws, measures and lays out text with bitmap fonts whose glyphs are cells on a sheet image, and
 * caches the main sheet in several colours. WriteText runs a pass per sheet; a pass turns
 * characters into cells and blends them straight into the painter's bitmap, or goes through
 * QPainter where it cannot. DrawText, CalcText and GetWordInText step through wrapped text with
 * the same LineBreak. FFontImg points into an entry of FColorItems without owning it, so code that
 * drops entries must set it anew. Drawing and measuring each use up their own counter in the
 * shared justification record.
 */
#include "imaging/DibFont.h"

#include "foundation/GeneralTypes.h"
#include "imaging/DGContext.h"
#include "imaging/DibFont_p.h"
#include "imaging/DirectTarget.h"
#include "platform/Rounding.h"

#include <QDir>
#include <QFile>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <limits>
#include <cmath>

namespace {

// Fonts point here until the drawing surface lends them its own record.
TTextJustificationInfo gDefaultJustification;

// The colour cache never holds more than this many sheets.
constexpr std::size_t kMaxColorSheets = 9;

// A coordinate that a painter or an int can take, whatever the font's numbers were.
inline int PixelOf(double v)
{
    // Pens mostly stand on whole pixels.
    const double whole = std::floor(v);
    // The bound keeps the cast to int defined: 12.0 returns 12 here, while 1.0e9 falls through and
    // is clamped to 1000000.
    if (v == whole && std::fabs(v) <= 1.0e6)
        return int(whole);
    return RoundHalfEven(std::clamp(v, -1.0e6, 1.0e6));
}

} // namespace

// ---- one colour of the cache ----

TDibFontColorItem::TDibFontColorItem(std::uint32_t AColor, std::unique_ptr<QImage> ABitmap)
    : FColor(AColor)
    , FBitmap(std::move(ABitmap))
{
}

TDibFontColorItem::~TDibFontColorItem()
{
    // An entry dropped while swapped out takes its file along, so nothing is left behind in the
    // cache folder.
    if (!FCacheFile.isEmpty())
        QFile::remove(FCacheFile);
}

void TDibFontColorItem::Clear()
{
    FBitmap.reset();
}

// The entry's own colour is kept; only the pixels are made anew from the given sheet.
void TDibFontColorItem::RebuildFrom(const QImage* AFontImg)
{
    FBitmap = RecoloredCopy(AFontImg, FColor);
}

void TDibFontColorItem::SaveCache(const QString& APath)
{
    if (!FBitmap)
        return;
    // Fonts of one face and height share a spec name; a file another entry still holds is not
    // overwritten, the next free numbered name is taken instead.
    const QDir dir(APath);
    QString file = dir.filePath(SpecName + QStringLiteral(".png"));
    // With "Demo-16-0.png" taken, the next names tried are "Demo-16-0~1.png", "Demo-16-0~2.png"
    // and so on.
    for (int k = 1; QFile::exists(file); ++k)
        file = dir.filePath(SpecName + QStringLiteral("~%1.png").arg(k));
    // The sheet is given up only after a successful save. On failure the partial file goes and the
    // entry keeps its bitmap.
    if (!FBitmap->save(file, "PNG")) {
        QFile::remove(file);
        return;
    }
    FCacheFile = file;
    FBitmap.reset();
}

// The folder argument is ignored, because FCacheFile already holds the full name that SaveCache
// chose.
void TDibFontColorItem::LoadCache(const QString&)
{
    if (FBitmap || FCacheFile.isEmpty() || !QFile::exists(FCacheFile))
        return;
    QImage image(FCacheFile, "PNG");
    // Decoding a PNG may give another pixel format, and the direct blits of TPass accept
    // premultiplied ARGB only.
    if (!image.isNull())
        FBitmap = std::make_unique<QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // The file serves for one load and is forgotten even when it did not decode, so the bitmap can
    // still be null afterwards.
    QFile::remove(FCacheFile);
    FCacheFile.clear();
}

// ---- life cycle and colours ----

TDibFont::TDibFont()
    : JustificationInfo(&gDefaultJustification)
{
}

TDibFont::~TDibFont() = default;

// FUnderlineRow goes back to -1 because it was worked out from the header and sheet being dropped.
// FFontImg is cleared along with the entries it points into.
void TDibFont::ReleaseSheets()
{
    FUnderlineRow = -1;
    FFontImg = nullptr;
    FColorItems.clear();
    FOImg.reset();
    FSImg.reset();
}

TDibFontColorItem* TDibFont::ColorItem(int index) const
{
    if (index < 0 || index >= int(FColorItems.size()))
        return nullptr;
    return FColorItems[std::size_t(index)].get();
}

// Builds the stem of cache file names: the face "My Font/2" with height 16 gives "MyFont_2-16".
QString TDibFont::SpecName() const
{
    QString name = FHeader.Name().left(128);
    name.remove(u' ');
    // The name comes from the file: it may not lead the cache file out of its folder.
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            c = u'_';
    }
    return name + u'-' + QString::number(FHeader.dfHeight);
}

QImage* TDibFont::AddColorSheet(std::uint32_t c, std::unique_ptr<QImage> b)
{
    // The oldest entry goes before the new one is added, so the count stays at nine. That entry
    // may own the sheet FFontImg points to, so callers reset FFontImg first.
    if (!TintMode() && FColorItems.size() >= kMaxColorSheets)
        FColorItems.erase(FColorItems.begin());
    auto item = std::make_unique<TDibFontColorItem>(c, std::move(b));
    // After an eviction the size is 8 each time, so the suffix "-8" can occur in several entries;
    // SaveCache sorts out the clash by numbering.
    item->SpecName = SpecName() + u'-' + QString::number(FColorItems.size());
    // Taken before the item is moved away. The pointer survives growth of the vector, since the
    // vector holds pointers to the entries and not the entries themselves.
    QImage* bitmap = item->Bitmap();
    FColorItems.push_back(std::move(item));
    return bitmap;
}

// The first colour set after a load is painted into the loaded sheet itself. Later colours select
// a cached sheet or add a recoloured copy, so switching back and forth costs no new recolouring
// while the entry is cached.
void TDibFont::SetFontColor(std::uint32_t Value)
{
    if (Value == FColor) {
        // Asking for the colour already set also counts as the first use; the next different
        // colour then gets a sheet of its own.
        FFirstTime = false;
        return;
    }
    FColor = Value;
    // In these modes the sheet's pixels stay as they are and only the colour value is remembered.
    if (TintMode() || SpecialFontWithAlpha)
        return;
    if (FFirstTime) {
        RecolorInPlace(FFontImg, Value);
        // The entry's colour must follow its pixels, or the lookup below would return this sheet
        // for the old colour.
        if (!FColorItems.empty())
            FColorItems.front()->SetColor(Value);
        FFirstTime = false;
        return;
    }
    for (const auto& item : FColorItems) {
        if (item->IsColor(Value)) {
            FFontImg = item->Bitmap();
            return;
        }
    }
    // If no copy can be made the pointer stays null and WriteText skips the main pass, rather than
    // drawing in the wrong colour.
    FFontImg = nullptr;
    if (FColorItems.empty())
        return;
    // The copy is finished before AddColorSheet may evict entry 0, its source.
    if (std::unique_ptr<QImage> sheet = RecoloredCopy(FColorItems.front()->Bitmap(), Value))
        FFontImg = AddColorSheet(Value, std::move(sheet));
}

// Repaints the current sheet in place, where SetFontColor would pick or add a cache entry.
void TDibFont::ChangeColor(std::uint32_t AColor)
{
    if (AColor == FColor)
        return;
    FColor = AColor;
    // A colour sheet keeps its own colours.
    if (!SpecialFontWithAlpha)
        RecolorInPlace(FFontImg, AColor);
}

void TDibFont::SetColor(std::uint32_t AColor, std::uint32_t AOutColor)
{
    SetFontColor(AColor);
    SetOutlineColor(AOutColor);
}

void TDibFont::SetOutlineColor(std::uint32_t Value)
{
    if (Value == FOutlineColor)
        return;
    FOutlineColor = Value;
    // Outline and shadow have one sheet each and no cache, so every change of colour rewrites that
    // sheet.
    RecolorInPlace(FOImg.get(), Value);
}

void TDibFont::SetShadowColor(std::uint32_t Value)
{
    if (Value == FShadowColor)
        return;
    FShadowColor = Value;
    RecolorInPlace(FSImg.get(), Value);
}

void TDibFont::SetScripMode(int Value)
{
    // Only the sign counts. Both -1 and 1 give the two-thirds scale, so a 24-pixel cell is drawn
    // about 16 pixels high when FFontScale is 1.
    const int mode = Value < 0 ? -1 : (Value > 0 ? 1 : 0);
    if (mode == FScripMode)
        return;
    FScripMode = mode;
    FScriptScale = mode == 0 ? 1.0f : 0.6666667f;
    FScale = FFontScale * FScriptScale;
}

void TDibFont::Clean()
{
    if (FColorItems.empty()) {
        FFontImg = nullptr;
        return;
    }
    // FFontImg may point into an erased entry, so colour and sheet are both taken from the
    // surviving entry 0.
    FColorItems.erase(FColorItems.begin() + 1, FColorItems.end());
    FColor = FColorItems.front()->Color();
    FFontImg = FColorItems.front()->Bitmap();
}

void TDibFont::ClearCaches()
{
    // Outline and shadow go too, so the font draws nothing from its sheets until it is loaded
    // again.
    ReleaseSheets();
}

// Swaps the colour sheets out to files. Until LoadCaches the main pass is skipped, unless the
// current sheet could not be saved and so stayed in memory. Outline and shadow sheets are not
// swapped.
void TDibFont::SaveCaches(const QString& APath)
{
    for (const auto& item : FColorItems)
        item->SaveCache(APath);
    // The current sheet belongs to an entry; once swapped out it must not be drawn from.
    const bool kept = std::any_of(FColorItems.begin(), FColorItems.end(),
        [this](const auto& item) { return FFontImg && item->Bitmap() == FFontImg; });
    if (!kept)
        FFontImg = nullptr;
}

void TDibFont::LoadCaches(const QString& APath)
{
    for (const auto& item : FColorItems)
        item->LoadCache(APath);
    // Reset first, because entries were emptied and refilled and the old address may no longer be
    // valid.
    FFontImg = nullptr;
    if (FColorItems.empty())
        return;
    // The sheet in the current colour, so that colour and sheet agree again; else entry 0 and
    // its colour, as Clean leaves them.
    for (const auto& item : FColorItems) {
        if (item->IsColor(FColor) && item->Bitmap()) {
            FFontImg = item->Bitmap();
            return;
        }
    }
    FFontImg = FColorItems.front()->Bitmap();
    FColor = FColorItems.front()->Color();
}

// ---- drawing ----

// One pass of WriteText: a sheet and an opacity onto a painter, with direct scanline blits when
// the painter draws onto a premultiplied bitmap through a plain translation.
struct TDibFont::TPass {
    // The pass keeps plain pointers to the painter, the sheet and its ink boxes, so all three must
    // outlive it; WriteText creates it on the stack for a single run.
    TPass(QPainter* canvas, const QImage* sheet, int opacityPercent, TDibFontInkBoxes& boxes)
        : Canvas(canvas)
        , Sheet(sheet)
        , Boxes(boxes.SheetOf(*sheet))
        , Percent(std::clamp(opacityPercent, 0, 100))
    {
        // Turns percent into 0 to 255: 40 gives 102.
        Alpha = std::uint32_t(RoundHalfEven(Percent * 2.55));
        SheetBits = Sheet->constBits();
        SheetStride = Sheet->bytesPerLine();
        SetUpDirect();
    }

    // Bits stays null unless both sheet and painter qualify, and Draw takes a null Bits as the
    // sign to use QPainter.
    void SetUpDirect()
    {
        if (Sheet->format() != QImage::Format_ARGB32_Premultiplied)
            return;
        const TDirectTarget target = TDirectTarget::Of(*Canvas);
        if (!target)
            return;
        Dx = target.Dx;
        Dy = target.Dy;
        Clip = target.Clip;
        // Direct writes bypass the painter, so its own opacity has to be folded in here: 40
        // percent at painter opacity 0.5 gives 51.
        Alpha = std::uint32_t(RoundHalfEven(Percent * 2.55 * target.Opacity));
        Bits = target.Bits;
        Stride = target.Stride;
    }

    // The ink of glyph g's cell src with the cell's top-left at device (x, y), unscaled.
    void Blit(int g, const QRect& src, int x, int y) const
    {
        if (Alpha == 0)
            return;
        // Only the inked part of the cell is blended; a cell without ink, such as a space, ends
        // here.
        const QRect s = TDibFontInkBoxes::InkOf(Boxes, *Sheet, g, src);
        if (s.isEmpty())
            return;
        // The ink's place on the target, cut to the clip; the source moves with the cut.
        const int left = x + s.x() - src.x() + Dx;
        const int top = y + s.y() - src.y() + Dy;
        // Edges are half-open, hence the + 1 on QRect's inclusive right and bottom. Ink 10 wide at
        // left -3 with a clip starting at 0 gives x0 = 0 and x1 = 7, and the source below starts 3
        // pixels in.
        const int x0 = std::max(left, Clip.left());
        const int y0 = std::max(top, Clip.top());
        const int x1 = std::min(left + s.width(), Clip.right() + 1);
        const int y1 = std::min(top + s.height(), Clip.bottom() + 1);
        if (x0 >= x1 || y0 >= y1)
            return;
        // SheetStride counts bytes, so the column is multiplied by 4; Stride counts 32-bit pixels,
        // as it is added to a pixel pointer.
        const auto* in = SheetBits + (s.y() + y0 - top) * SheetStride + (s.x() + x0 - left) * 4;
        std::uint32_t* out = Bits + y0 * Stride + x0;
        for (int row = y0; row < y1; ++row, in += SheetStride, out += Stride)
            Blend(out, reinterpret_cast<const std::uint32_t*>(in), x1 - x0, Alpha);
    }

    void Draw(int g, const QRect& src, const QRectF& dst, bool unscaled) const
    {
        if (Bits && unscaled) {
            Blit(g, src, PixelOf(dst.x()), PixelOf(dst.y()));
            return;
        }
        // Unscaled glyphs are snapped to whole pixels as in Blit, so both routes put them in the
        // same place.
        const QRectF target = unscaled ? QRectF(PixelOf(dst.x()), PixelOf(dst.y()), dst.width(), dst.height()) : dst;
        const qreal old = Canvas->opacity();
        const bool smooth = Canvas->testRenderHint(QPainter::SmoothPixmapTransform);
        // The opacity is multiplied into the painter's own, and both changed settings are put back
        // after the draw.
        Canvas->setOpacity(old * Percent / 100.0);
        Canvas->setRenderHint(QPainter::SmoothPixmapTransform, true);
        Canvas->drawImage(target, *Sheet, QRectF(src));
        Canvas->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        Canvas->setOpacity(old);
    }

    QPainter* Canvas;
    const QImage* Sheet;
    TDibFontInkBoxes::TSheet& Boxes;
    TBlendRow Blend { RowBlends().Row };
    int Percent;
    std::uint32_t Alpha { 255 };
    const uchar* SheetBits { nullptr };
    qsizetype SheetStride { 0 };
    // Null means that direct blitting is not possible.
    std::uint32_t* Bits { nullptr };
    qsizetype Stride { 0 };
    // In pixels of the target bitmap, so Dx and Dy are added to a position before it is compared
    // with this.
    QRect Clip;
    int Dx { 0 };
    int Dy { 0 };
};

// Draws one cell and returns how far the pen moves, already scaled. An absent glyph draws nothing
// and moves nothing.
float TDibFont::DrawGlyph(TPass& pass, float x, float y, int g, bool accent)
{
    const TDibFontGlyph& glyph = FHeader.dfTable[std::size_t(g)];
    const int w = glyph.Width;
    if (w == 0)
        return 0;
    TTextJustificationInfo& j = JustificationInfo ? *JustificationInfo : gDefaultJustification;
    float advance = 0;
    // Glyph 0 is the space, the one glyph that justification widens. With width 5, dfJustifyAdd 2
    // and dfJustifyRunning 3, the first three spaces advance 8 and later ones 7.
    if (g == 0) {
        advance = float(w + j.dfJustifyAdd);
        if (j.dfJustifyRunning > 0) {
            advance += 1;
            --j.dfJustifyRunning;
        }
    } else {
        // Overhangs are parts of the cell that reach past the glyph's advance: width 12, overhangs
        // 1 and 1 and kerning 1 advance 9.
        advance = w - glyph.LeftOverhang - glyph.RightOverhang - float(Kerning);
    }
    const float left = x - glyph.LeftOverhang;
    const float top = y + FHeader.dfExternalLeading;
    const QRect src(glyph.X, glyph.Y, w, FHeader.dfHeight);
    pass.Draw(g, src, QRectF(left, top, w * FScale, FHeader.dfHeight * FScale), FScale == 1.0f);
    // The base glyph has already drawn the line for this character, so a tone mark must not draw
    // it again.
    if (!accent && StrokeStyle != 0) {
        TDGCanvasHelper::DrawTextStrikeout(*pass.Canvas, left, top,
            float(PixelOf(advance)), float(Baseline()), StrokeStyle, 0, 1, StrokeColor, float(pass.Percent));
    }
    return advance * FScale;
}

float TDibFont::DrawChar(TPass& pass, float x, float y, char16_t ch)
{
    const TDibFontGlyphPick pick = DibFontPickGlyph(ch);
    if (pick.Base < 0)
        return 0;
    const float advance = DrawGlyph(pass, x, y, pick.Base, false);
    if (pick.Tone != 0) {
        // The offset belongs to the composed character, not to the tone, so one tone glyph can sit
        // differently on each letter. The mark's own advance is dropped; only the base moves the
        // pen.
        const TDibFontAccent& a = FHeader.dfAccents[std::size_t(pick.Accent)];
        DrawGlyph(pass, x + a.dx, y + a.dy, pick.Tone, true);
    }
    return advance;
}

float TDibFont::RunPass(TPass& pass, float X, float Y, const QChar* wst, int Count)
{
    // The pen stays a float and rounding happens per glyph when drawing, so rounding errors do not
    // add up along the line.
    float pen = X;
    for (int i = 0; i < Count; ++i)
        pen += DrawChar(pass, pen, Y, wst[i].unicode());
    return pen - X;
}

// Two rows below the baseline, or, where the dot below reaches lower, two rows below the dot, so
// that an underlined "ạ" still reads apart from "a".
int TDibFont::UnderlineRow()
{
    // Worked out once and kept until ReleaseSheets resets it.
    if (FUnderlineRow >= 0)
        return FUnderlineRow;
    int row = Baseline() + 2 + FHeader.dfExternalLeading;
    const TDibFontGlyph& dot = FHeader.dfTable[DibFontGlyphDotBelow];
    const QImage* sheet = FFontImg;
    // The cell must lie within the sheet, since the scan below reads its pixels without further
    // checks.
    if (sheet && dot.Width > 0 && dot.X + dot.Width <= sheet->width() && dot.Y + FHeader.dfHeight <= sheet->height()) {
        int bottom = -1;
        for (int y = 0; y < FHeader.dfHeight; ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(sheet->constScanLine(dot.Y + y)) + dot.X;
            // Finds the lowest row with a pixel of alpha above 64; fainter edge pixels do not push
            // the underline down.
            for (int x = 0; x < dot.Width; ++x)
                if (qAlpha(line[x]) > 64)
                    bottom = y;
        }
        int lowest = std::numeric_limits<int>::min();
        const auto composed = DibFontComposedChars();
        for (std::size_t i = 0; i < composed.size(); ++i)
            if (composed[i].Tone == DibFontGlyphDotBelow)
                lowest = std::max(lowest, int(FHeader.dfAccents[i].dy));
        // With baseline 20, no leading, the dot's last row 23 and its largest offset 2, row rises
        // from 22 to 27.
        if (bottom >= 0 && lowest != std::numeric_limits<int>::min())
            row = std::max(row, lowest + bottom + 2 + FHeader.dfExternalLeading);
    }
    FUnderlineRow = row;
    return row;
}

float TDibFont::WriteText(float X, float Y, const QChar* wst, int Count, QPainter* ACanvas)
{
    if (!ACanvas || !wst || Count <= 0)
        return 0;
    TTextJustificationInfo& j = JustificationInfo ? *JustificationInfo : gDefaultJustification;
    // Every pass spreads the same extra pixels over its spaces, so that shadow and outline stay
    // under the text and the advance is the measured one.
    const std::int32_t running = j.dfJustifyRunning;
    if (!FInkBoxes)
        FInkBoxes = std::make_unique<TDibFontInkBoxes>();
    TDibFontInkBoxes& boxes = *FInkBoxes;
    // Two percentages multiplied: a shadow of 50 under a text opacity of 80 is drawn at 40.
    const int shadowOpacity = RoundHalfEven(double(ShadowOpacity) * Opacity / 100.0);
    // Shadow, outline and text are painted in this order so that each later sheet covers the
    // earlier ones.
    if (FSImg && FShadow) {
        TPass pass(ACanvas, FSImg.get(), shadowOpacity, boxes);
        RunPass(pass, X + float(FShadX), Y + float(FShadY), wst, Count);
        j.dfJustifyRunning = running;
    }
    if (FOImg && FOutline) {
        TPass pass(ACanvas, FOImg.get(), Opacity, boxes);
        RunPass(pass, X, Y, wst, Count);
        j.dfJustifyRunning = running;
    }
    float advance = 0;
    if (FFontImg) {
        TPass pass(ACanvas, FFontImg, Opacity, boxes);
        // The counter is not restored after this pass: the next run of the same line carries on
        // with the extra pixels that are left.
        advance = RunPass(pass, X, Y, wst, Count);
    }
    if (Underline) {
        TDGCanvasHelper::DrawTextUnderline(*ACanvas, X, Y + float(UnderlineRow()),
            float(PixelOf(advance)), 0, UnderlineStyle, 0, 1, UnderlineColor, float(Opacity));
    }
    return advance;
}

// ---- measuring ----

float TDibFont::CharWidth(char16_t ch)
{
    // Mirrors the advance of DrawGlyph but uses up dfJustifyRunningGetWidth, so measuring takes no
    // pixels from drawing. Each measured space can change that counter; TextWidth puts it back.
    TTextJustificationInfo& j = JustificationInfo ? *JustificationInfo : gDefaultJustification;
    if (ch == u' ') {
        float w = float(j.dfJustifyAdd + FHeader.dfTable[0].Width);
        if (j.dfJustifyRunningGetWidth > 0) {
            w += 1;
            --j.dfJustifyRunningGetWidth;
        }
        return w * FScale;
    }
    const TDibFontGlyphPick pick = DibFontPickGlyph(ch);
    if (pick.Base < 0)
        return 0;
    const TDibFontGlyph& g = FHeader.dfTable[std::size_t(pick.Base)];
    // An absent glyph draws nothing, so it measures nothing either.
    if (g.Width == 0)
        return 0;
    return (g.Width - g.LeftOverhang - g.RightOverhang - float(Kerning)) * FScale;
}

float TDibFont::TextWidth(const QChar* wst, int Count)
{
    if (!wst || Count <= 0)
        return 0;
    TTextJustificationInfo& j = JustificationInfo ? *JustificationInfo : gDefaultJustification;
    // Restoring the record makes the same text measure the same however often it is asked.
    const std::array<std::int32_t, 4> saved { j.dfJustifyAdd, j.dfJustifyError, j.dfJustifyRunning,
        j.dfJustifyRunningGetWidth };
    float sum = 0;
    for (int i = 0; i < Count; ++i)
        sum += CharWidth(wst[i].unicode());
    j.dfJustifyAdd = saved[0];
    j.dfJustifyError = saved[1];
    j.dfJustifyRunning = saved[2];
    j.dfJustifyRunningGetWidth = saved[3];
    return sum;
}

float TDibFont::TextWidth(const QString& st)
{
    return TextWidth(st.constData(), int(std::min<qsizetype>(st.size(), std::numeric_limits<int>::max())));
}

// ---- layout ----

int TDibFont::LineBreak(const QRectF& Rt, const QChar* st, int n)
{
    // Returns how many characters go on the line; callers then skip count + 1, the extra one being
    // the break character. b is the right end of the accepted text, w the width of the word in
    // progress and result the last break that fitted. For words 40 wide, spaces 10 and a line of
    // 100, "aa bb cc" breaks at 5: "bb" ends at 90, "cc" would end at 140.
    if (n <= 0)
        return 0;
    const double right = Rt.right();
    double b = Rt.left();
    double w = 0;
    // Until a break has fitted the answer is all of the text, so a first word wider than the line
    // is not split.
    int result = n;
    // Runs one step past the end with a zero character, so the last word is tested like those
    // before it.
    for (int i = 0; i <= n; ++i) {
        const char16_t ch = i == n ? u'\0' : st[i].unicode();
        const bool fits = right >= b + w;
        switch (ch) {
        case u'\0':
        case u'\n':
            // If the last word does not fit, the line ends at the earlier break and the newline is
            // met again on the next call.
            if (fits)
                result = i;
            return result;
        case u'\r':
            break;
        case u' ':
            if (!fits)
                return result;
            result = i;
            b += w + CharWidth(u' ');
            w = 0;
            break;
        case u'-':
        case 0x2013:
        case 0x2014:
            w += CharWidth(ch);
            // A dash directly after a space opens the next word and is no place to break.
            if (i > 0 && st[i - 1] != u' ') {
                if (right < b + w)
                    return result;
                result = i;
                b += w;
                w = 0;
            }
            break;
        default:
            w += CharWidth(ch);
            break;
        }
    }
    return result;
}

float TDibFont::LineX(const QRectF& Rt, const QChar* st, int count, TDibFontDrawTextOptions Flag, bool margin)
{
    // Right alignment wins if both flags are set. The margin leaves room for shadow and outline:
    // right edge 300, text 80 and both effects on give 300 - 80 - 7 = 213.
    if (Flag & dtoRight) {
        const float m = margin ? float((FShadow ? 5 : 0) + (FOutline ? 2 : 0)) : 0.0f;
        return float(Rt.right()) - TextWidth(st, count) - m;
    }
    if (Flag & dtoCenter)
        return float(Rt.left() + (Rt.width() - TextWidth(st, count)) / 2);
    return float(Rt.left());
}

float TDibFont::DrawText(QPainter* ACanvas, const QRectF& Rt, const QChar* st, int Len, TDibFontDrawTextOptions Flag)
{
    if (Len < 1 || !ACanvas || !st)
        return 0;
    // With dtoCalculate the same steps run without painting, so the returned height is that of the
    // drawn text.
    const bool draw = !(Flag & dtoCalculate);
    if (Flag & dtoWordBreak) {
        float y = float(Rt.top());
        float total = 0;
        for (;;) {
            const int count = LineBreak(Rt, st, Len);
            // A count of 0 is an empty line: nothing is written, but it still takes a line's
            // height.
            if (count != 0 && draw)
                WriteText(LineX(Rt, st, count, Flag, true), y, st, count, ACanvas);
            Len -= count + 1;
            total += float(TextHeight());
            if (Len <= 0)
                return total;
            y += float(TextHeight());
            st += count + 1;
        }
    }
    float y = float(Rt.top());
    if (Flag & dtoVCenter)
        y += float(Rt.height() - TextHeight()) / 2;
    // Sets y outright, so bottom alignment overrides vertical centring.
    if (Flag & dtoBottom)
        y = float(Rt.bottom()) - float(TextHeight());
    if (draw)
        WriteText(LineX(Rt, st, Len, Flag, true), y, st, Len, ACanvas);
    return float(TextHeight());
}

int TDibFont::CalcText(const QRectF& Rt, const QChar* st, int Len)
{
    if (Len < 1 || !st)
        return 0;
    int total = 0;
    do {
        const int count = LineBreak(Rt, st, Len);
        // Empty lines are not counted here, unlike in DrawText: "a", two newlines and "b" give two
        // line heights here and three there.
        if (count > 0)
            total += TextHeight();
        st += count + 1;
        Len -= count + 1;
    } while (Len > 0);
    return total;
}

QString TDibFont::WordAt(int X, const QChar* st, int count, float x0)
{
    if (count < 1)
        return {};
    const float s = CharWidth(u' ');
    QString word;
    for (int i = 0; i < count; ++i) {
        const QChar c = st[i];
        const bool last = i == count - 1;
        // Words end at spaces only; the last character is added first, since no space follows to
        // close the word.
        if (c == u' ' || last) {
            if (last)
                word += c;
            const float w = TextWidth(word);
            // The start is excluded and the end included: a word at 10 with width 30 is hit from
            // 11 to 40. The gap between words hits nothing.
            if (x0 < float(X) && float(X) <= x0 + w)
                return word;
            word.clear();
            x0 += w + s;
        } else {
            word += c;
        }
    }
    return {};
}

QString TDibFont::GetWordInText(const QRectF& Rt, const QChar* st, int Len, TDibFontDrawTextOptions Flag, QPoint AtPos)
{
    if (Len < 1 || !st)
        return {};
    // Repeats the line steps of DrawText to find the line under the point, and stops as soon as
    // the next line starts below it.
    if (Flag & dtoWordBreak) {
        float y = float(Rt.top());
        for (;;) {
            const int count = LineBreak(Rt, st, Len);
            if (count > 0 && y < float(AtPos.y()) && float(AtPos.y()) < y + float(TextHeight()))
                return WordAt(AtPos.x(), st, Len, LineX(Rt, st, count, Flag, false));
            Len -= count + 1;
            if (Len <= 0)
                return {};
            st += count + 1;
            y += float(TextHeight());
            if (float(AtPos.y()) < y)
                return {};
        }
    }
    // Same vertical placement as the single-line branch of DrawText, so the tested row is the
    // drawn one.
    float y = float(Rt.top());
    if (Flag & dtoVCenter)
        y += float(Rt.height() - TextHeight()) / 2;
    if (Flag & dtoBottom)
        y = float(Rt.bottom()) - float(TextHeight());
    if (y <= float(AtPos.y()) && float(AtPos.y()) < y + float(TextHeight()))
        return WordAt(AtPos.x(), st, Len, LineX(Rt, st, Len, Flag, false));
    return {};
}
