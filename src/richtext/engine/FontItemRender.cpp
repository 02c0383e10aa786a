// The font of a character format: built from the format as a platform font (and a bitmap font
// when the document draws with them), then used to measure and draw runs of its text.
#include "richtext/engine/FontItem.h"

#include "foundation/GeneralTypes.h"
#include "imaging/DGContext.h"
#include "imaging/DibFont.h"
#include "imaging/DibFontManager.h"
#include "imaging/TextLayoutDevice.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/Justification.h"
#include "richtext/engine/LineLayout.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Shaped runs kept for drawing by one format: more than a few screens of distinct runs.
constexpr qsizetype kMaxShapedRuns = 4096;

// A platform font's size in device pixels stays within these: a damaged height must not ask for
// glyphs larger than any page.
constexpr double kMinPixels = 1;
constexpr double kMaxPixels = 2048;

struct TFace {
    QString Family;
    QFont::Stretch Stretch { QFont::Unstretched };
};

// "Arial-Condensed" is the family "Arial" drawn condensed; an unknown suffix keeps the regular
// stretch.
TFace SplitFace(const QString& face)
{
    const qsizetype dash = face.indexOf(u'-');
    if (dash < 0)
        return { face, QFont::Unstretched };
    struct TStretchName {
        QStringView Name;
        QFont::Stretch Stretch;
    };
    static constexpr TStretchName kStretches[] = {
        { u"UltraCondensed", QFont::UltraCondensed }, { u"ExtraCondensed", QFont::ExtraCondensed },
        { u"Condensed", QFont::Condensed }, { u"SemiCondensed", QFont::SemiCondensed },
        { u"SemiExpanded", QFont::SemiExpanded }, { u"Expanded", QFont::Expanded },
        { u"ExtraExpanded", QFont::ExtraExpanded }, { u"UltraExpanded", QFont::UltraExpanded },
        { u"Narrow", QFont::SemiCondensed },
    };
    const QStringView suffix = QStringView(face).mid(dash + 1);
    TFace result { face.left(dash), QFont::Unstretched };
    for (const TStretchName& s : kStretches)
        if (suffix.compare(s.Name, Qt::CaseInsensitive) == 0)
            result.Stretch = s.Stretch;
    return result;
}

// The first Count characters, cut at the terminator.
QStringView Run(const char16_t* p, int Count)
{
    if (!p || Count <= 0)
        return {};
    int n = 0;
    while (n < Count && p[n] != 0)
        ++n;
    return QStringView(p, n);
}

bool IsWrapBreak(char16_t c)
{
    return c == u' ' || c == 0 || c == u'\n' || c == u'\r';
}

} // namespace

float TFontItem::Scale() const
{
    const float s = EditorInfo ? EditorInfo->eiScale() : 1.0f;
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

// Building ------------------------------------------------------------------------------------

void TFontItem::ReCreateFont()
{
    if (!EditorInfo)
        return;
    if (FOnCreateFont)
        FOnCreateFont(EditorInfo->eiDocument(), &FAttributes, this);
    // The platform font is built in every case: it measures and draws when no bitmap font of
    // the face exists.
    BuildPlatformFont();
    ReleaseDibFont();
    if (EditorInfo->eiUseDibFont())
        BuildDibFont();
    if (FAttributes.ftScript < 0)
        ftPosition = FBaseline / 4;
    else if (FAttributes.ftScript > 0)
        ftPosition = -(FBaseline / 3);
    else
        ftPosition = 0;
}

void TFontItem::BuildPlatformFont()
{
    const double s = Scale();
    const TFace face = SplitFace(FAttributes.FaceName());
    const double points = double(FAttributes.ftHeight) - (FAttributes.ftScript != 0 ? 4 : 0);
    const double pixels = std::clamp(points * 96.0 / 72.0 * s, kMinPixels, kMaxPixels);
    QFont font(MapFontFamily(face.Family));
    // The layout device has 72 dots per inch: points are device pixels.
    font.setPointSizeF(pixels);
    font.setWeight(FAttributes.Bold() ? QFont::Bold : QFont::Normal);
    font.setItalic(FAttributes.Italic());
    font.setStretch(face.Stretch);
    FLayoutFont = font;
    FMetrics.emplace(font, TextLayoutDevice());
    for (auto& page : FAdvances)
        page.reset();
    FShapedRuns.clear();
    FOldShapedRuns.clear();
    FDrawColor = FAttributes.ftColor;

    FFontHeight = float(FMetrics->height() / s);
    FAWidth = float(FMetrics->horizontalAdvance(QChar(u'a')));
    FSpaceWidth = float(FMetrics->horizontalAdvance(QStringLiteral(" a"))) - FAWidth;
    FBaseline = float(FMetrics->ascent() / s);
    FOffsetY = 0;
    if (EditorInfo->OnGetDescent()) {
        EditorInfo->OnGetDescent()(this, FOffsetY);
        FOffsetY = float(FOffsetY / s);
    }
    if (FAttributes.ftScale == 0)
        FAttributes.ftScale = 100;
}

void TFontItem::BuildDibFont()
{
    TDibFontManager* manager = GlobalDibFontManager();
    if (!manager)
        return;
    const double s = Scale();
    const int size = RoundHalfEven(double(FAttributes.ftHeight) * s);
    TDibFont* font = manager->CreateFont(FAttributes.FaceName(), size, FAttributes.Bold(), FAttributes.Italic());
    if (!font)
        return;
    FDibFontHandle = font;
    font->JustificationInfo = &DibJustification();
    font->SetScripMode(FAttributes.ftScript);
    FBaseline = float(font->Baseline() / s * font->Scale());
    FFontHeight = float((font->TextHeight() + font->Leading) / s * font->Scale());
}

void TFontItem::ReleaseDibFont()
{
    if (!FDibFontHandle)
        return;
    if (TDibFontManager* manager = GlobalDibFontManager())
        manager->DeleteFont(FDibFontHandle);
    FDibFontHandle = nullptr;
}

TDibFont* TFontItem::MeasuringDibFont()
{
    if (!FDibFontHandle || !EditorInfo || !EditorInfo->eiUseDibFont())
        return nullptr;
    // The font is shared with every format of that face and size: its settings are made anew for
    // each use.
    FDibFontHandle->SetScripMode(FAttributes.ftScript);
    FDibFontHandle->JustificationInfo = &DibJustification();
    return FDibFontHandle;
}

void TFontItem::SetColor(std::uint32_t AColor)
{
    if (AColor == FAttributes.ftColor)
        return;
    FAttributes.ftColor = AColor;
    FDrawColor = AColor;
}

void TFontItem::SetTextColor(std::uint32_t AColor)
{
    FTextColor = AColor;
    FDrawColor = AColor;
}

// Measuring ------------------------------------------------------------------------------------

float TFontItem::PlatformAdvance(char16_t ch)
{
    if (!FMetrics)
        return 0;
    std::unique_ptr<TAdvancePage>& page = FAdvances[ch >> 8];
    if (!page) {
        page = std::make_unique<TAdvancePage>();
        page->fill(std::numeric_limits<float>::quiet_NaN());
    }
    float& w = (*page)[ch & 0xFF];
    if (std::isnan(w))
        w = float(FMetrics->horizontalAdvance(QChar(ch)));
    return w;
}

// Qt counts trailing blanks in an advance, so no letter needs appending to keep them.
float TFontItem::PlatformRunWidth(QStringView run) const
{
    if (!FMetrics || run.isEmpty())
        return 0;
    return float(FMetrics->horizontalAdvance(QString::fromRawData(reinterpret_cast<const QChar*>(run.utf16()), run.size())));
}

float TFontItem::CharWidth(char16_t ch)
{
    const float s = Scale();
    if (TDibFont* dib = MeasuringDibFont())
        return dib->CharWidth(ch) / s;
    if (ch == u' ')
        return FSpaceWidth / s + ExtraPerBlank();
    return PlatformAdvance(ch) / s;
}

float TFontItem::TextWidth(const char16_t* p, int Count)
{
    const QStringView run = Run(p, Count);
    if (run.isEmpty())
        return 0;
    const float s = Scale();
    if (TDibFont* dib = MeasuringDibFont())
        return dib->TextWidth(reinterpret_cast<const QChar*>(run.utf16()), int(run.size())) / s;
    const float extra = ExtraPerBlank();
    if (extra <= 0)
        return PlatformRunWidth(run) / s;
    // Word by word, each blank widened by the justification.
    float sum = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= run.size(); ++i) {
        if (i < run.size() && run[i] != u' ')
            continue;
        sum += PlatformRunWidth(run.mid(from, i - from));
        if (i < run.size())
            sum += FSpaceWidth + extra * s;
        from = i + 1;
    }
    return sum / s;
}

// Drawing --------------------------------------------------------------------------------------

const TFontItem::TShapedRun* TFontItem::ShapedRun(QStringView run)
{
    // Looked up over the buffer's own characters; copied only when shaped anew.
    const QString key = QString::fromRawData(reinterpret_cast<const QChar*>(run.utf16()), run.size());
    if (auto shaped = FShapedRuns.constFind(key); shaped != FShapedRuns.cend())
        return &*shaped;
    // Runs used since the last turnover come back from the older half without shaping: a page of
    // new lines does not cost the common words their shaping.
    if (auto old = FOldShapedRuns.constFind(key); old != FOldShapedRuns.cend()) {
        // Copied first: keeping it may turn the halves over.
        const QString text = old.key();
        const TShapedRun shaped = *old;
        return KeepShapedRun(text, shaped);
    }
    const QString text = run.toString();
    TShapedRun composed;
    if (ComposeFromPieces(run, composed))
        return KeepShapedRun(text, composed);
    return ShapeWhole(text);
}

const TFontItem::TShapedRun* TFontItem::ShapeWhole(const QString& text)
{
    QTextLayout layout(text, FLayoutFont, TextLayoutDevice());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return nullptr;
    // The line's advance is the run's width as measured: no second shaping for it.
    return KeepShapedRun(text, { layout.glyphRuns(), float(line.horizontalAdvance()) });
}

bool TFontItem::StandsApartAfterBlank(char16_t c)
{
    // A blank and the character after it shaped together as apart: no kerning or mark joins
    // them, so a run may be cut between them and its pieces' shapes put side by side.
    // (Each width is read before the next look-up, which may turn the kept halves over.) Two
    // characters are never composed, so the pair is Qt's own shape.
    const char16_t pair[2] = { u' ', c };
    const TShapedRun* together = ShapedRun(QStringView(pair, 2));
    if (!together)
        return false;
    const float width = together->Width;
    const TShapedRun* blank = ShapedRun(QStringView(pair, 1));
    if (!blank)
        return false;
    const float blankWidth = blank->Width;
    const TShapedRun* alone = ShapedRun(QStringView(pair + 1, 1));
    return alone && width == blankWidth + alone->Width;
}

bool TFontItem::ComposeFromPieces(QStringView run, TShapedRun& out)
{
    // Only left-to-right scripts without joining (Latin, Greek, Cyrillic, Vietnamese letters):
    // their pieces keep their order and their shapes side by side.
    if (run.size() < 3)
        return false;
    for (const QChar c : run) {
        const char16_t u = c.unicode();
        if (!(u < 0x0590 || (u >= 0x1E00 && u <= 0x1EFF)))
            return false;
    }
    // Cut after a blank wherever the next character stands apart from it: each piece is a word
    // with its blanks, as the same words come again on every page.
    std::vector<qsizetype> cuts;
    for (qsizetype i = 1; i < run.size(); ++i) {
        const QChar c = run[i];
        if (run[i - 1] == u' ' && c != u' ' && !c.isMark() && StandsApartAfterBlank(c.unicode()))
            cuts.push_back(i);
    }
    if (cuts.empty())
        return false;
    cuts.push_back(run.size());
    // About a glyph a character in these scripts.
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(run.size());
    positions.reserve(run.size());
    QRawFont font;
    QGlyphRun::GlyphRunFlags flags;
    double x = 0;
    qsizetype from = 0;
    for (const qsizetype to : cuts) {
        const TShapedRun* piece = ShapedRun(run.mid(from, to - from));
        // One font throughout, or the whole run is shaped as Qt groups its fonts.
        if (!piece || piece->Glyphs.size() != 1)
            return false;
        const QGlyphRun& glyphs = piece->Glyphs.front();
        if (from == 0) {
            font = glyphs.rawFont();
            flags = glyphs.flags();
        } else if (glyphs.rawFont() != font || glyphs.flags() != flags) {
            return false;
        }
        indexes.append(glyphs.glyphIndexes());
        for (const QPointF& p : glyphs.positions())
            positions.append(QPointF(p.x() + x, p.y()));
        x += double(piece->Width);
        from = to;
    }
    QGlyphRun glyphs;
    glyphs.setRawFont(font);
    glyphs.setFlags(flags);
    glyphs.setGlyphIndexes(indexes);
    glyphs.setPositions(positions);
    out.Glyphs = { glyphs };
    out.Width = float(x);
    return true;
}

const TFontItem::TShapedRun* TFontItem::KeepShapedRun(const QString& text, const TShapedRun& shaped)
{
    if (FShapedRuns.size() >= kMaxShapedRuns) {
        FOldShapedRuns = std::move(FShapedRuns);
        FShapedRuns = {};
    }
    return &*FShapedRuns.insert(text, shaped);
}

float TFontItem::DrawPlatformRun(QPainter& Canvas, float x, float top, QStringView run)
{
    if (run.isEmpty())
        return 0;
    const float s = Scale();
    const TShapedRun* shaped = ShapedRun(run);
    if (!shaped)
        return 0;
    // Whole device pixels keep the glyphs as crisp as the font's hinting makes them.
    const QPointF at(RoundHalfEven(double(x) * s), RoundHalfEven(double(top - FOffsetY) * s));
    Canvas.setPen(QColor::fromRgba(RGBToAlphaColor(FDrawColor)));
    for (const QGlyphRun& glyphs : shaped->Glyphs)
        Canvas.drawGlyphRun(at, glyphs);
    return shaped->Width / s;
}

float TFontItem::DrawPlatformWords(QPainter& Canvas, float x, float top, QStringView run, float extra)
{
    const float s = Scale();
    const double y = RoundHalfEven(double(top - FOffsetY) * s);
    double first = 0;
    bool started = false;
    // Consecutive glyphs of one font go out in one call, each word at the whole device pixel it
    // would be drawn at alone, and in the same order.
    QGlyphRun pending;
    QList<quint32> indexes;
    QList<QPointF> positions;
    const auto flush = [&] {
        if (indexes.isEmpty())
            return;
        pending.setGlyphIndexes(indexes);
        pending.setPositions(positions);
        Canvas.drawGlyphRun(QPointF(first, y), pending);
        indexes.clear();
        positions.clear();
    };
    Canvas.setPen(QColor::fromRgba(RGBToAlphaColor(FDrawColor)));
    float width = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= run.size(); ++i) {
        if (i < run.size() && run[i] != u' ')
            continue;
        const QStringView word = run.mid(from, i - from);
        if (const TShapedRun* shaped = word.isEmpty() ? nullptr : ShapedRun(word)) {
            const double at = RoundHalfEven(double(x + width) * s);
            if (!started) {
                first = at;
                started = true;
            }
            const QPointF shift(at - first, 0);
            for (const QGlyphRun& glyphs : shaped->Glyphs) {
                if (!indexes.isEmpty()
                    && (glyphs.rawFont() != pending.rawFont() || glyphs.flags() != pending.flags()))
                    flush();
                if (indexes.isEmpty()) {
                    pending.setRawFont(glyphs.rawFont());
                    pending.setFlags(glyphs.flags());
                }
                indexes.append(glyphs.glyphIndexes());
                for (const QPointF& p : glyphs.positions())
                    positions.append(p + shift);
            }
            width += shaped->Width / s;
        }
        if (i < run.size())
            width += (FSpaceWidth + extra * s) / s;
        from = i + 1;
    }
    flush();
    return width;
}

float TFontItem::TextOut(QPainter& Canvas, float x, float y, const char16_t* p, int Count)
{
    const QStringView run = Run(p, Count);
    if (run.isEmpty())
        return 0;
    const float s = Scale();
    const float baseline = y + ftPosition;
    if (TDibFont* dib = MeasuringDibFont()) {
        dib->Opacity = FOpacity;
        dib->Underline = CurrentUnderline != 0;
        dib->UnderlineStyle = CurrentUnderline != 0 ? CurrentUnderline : 1;
        dib->UnderlineColor = CurrentUnderlineColor;
        dib->StrokeStyle = FAttributes.ftStrikethrough;
        dib->StrokeColor = FAttributes.ftStrikeColor;
        dib->SetShadow(FAttributes.ftShadow != 0);
        dib->SetShadowColor(FAttributes.ftShadColor);
        dib->SetFontColor(FDrawColor);
        const float advance = dib->WriteText(x * s, (baseline - FBaseline) * s,
            reinterpret_cast<const QChar*>(run.utf16()), int(run.size()), &Canvas);
        dib->Opacity = 100;
        dib->Underline = false;
        dib->UnderlineStyle = 1;
        dib->StrokeStyle = 0;
        dib->SetShadow(false);
        return advance / s;
    }

    const float top = baseline - FBaseline;
    const qreal opacity = Canvas.opacity();
    Canvas.setOpacity(opacity * FOpacity / 100.0);
    float width = 0;
    const float extra = ExtraPerBlank();
    if (extra <= 0) {
        width = DrawPlatformRun(Canvas, x, top, run);
    } else {
        width = DrawPlatformWords(Canvas, x, top, run, extra);
    }
    Canvas.setOpacity(opacity);
    if (CurrentUnderline != 0)
        TDGCanvasHelper::DrawTextUnderline(Canvas, x * s, baseline * s, width * s, 0, CurrentUnderline,
            float(RoundHalfEven(2.0 * s)), RoundHalfEven(s), CurrentUnderlineColor, float(FOpacity));
    if (FAttributes.ftStrikethrough != 0)
        TDGCanvasHelper::DrawTextStrikeout(Canvas, x * s, top * s, width * s, FBaseline * s,
            FAttributes.ftStrikethrough, float(RoundHalfEven(double(FBaseline) * s / 4)), RoundHalfEven(s),
            FAttributes.ftStrikeColor, float(FOpacity));
    return width;
}

float TFontItem::DrawText(QPainter* ACanvas, const QRectF& Rt, const char16_t* st, int Len, int Alignment)
{
    if (!ACanvas || !st || Len < 1)
        return 0;
    const float s = Scale();
    ACanvas->save();
    ACanvas->setClipRect(QRectF(Rt.left() * s, Rt.top() * s, Rt.width() * s, Rt.height() * s), Qt::IntersectClip);
    const auto at = [&](int i) { return i < Len ? st[i] : char16_t(0); };
    float total = 0;
    float baseline = float(Rt.top()) + FBaseline;
    int pos = 0;
    while (pos < Len && at(pos) != 0) {
        SetJustifySpacing(0, 0, 1);
        float w = 0;
        int lastBlank = -1;
        int end = pos;
        int next = pos;
        bool paraEnd = false;
        for (int i = pos;; ++i) {
            const char16_t c = at(i);
            if (!IsWrapBreak(c)) {
                w += CharWidth(c);
                continue;
            }
            if (float(Rt.left()) + w > float(Rt.right())) {
                if (lastBlank >= 0) {
                    end = lastBlank;
                    next = lastBlank + 1;
                    break;
                }
                // A word wider than the box takes the line alone and is cut by the clip.
                end = i;
            } else if (c == u' ') {
                lastBlank = i;
                w += CharWidth(c);
                continue;
            } else {
                end = i;
            }
            paraEnd = c != u' ';
            next = c == u' ' ? i + 1 : c == u'\r' && at(i + 1) == u'\n' ? i + 2 : c == 0 ? Len : i + 1;
            break;
        }
        next = std::max(next, pos + 1);
        const int count = end - pos;
        const float lineWidth = TextWidth(st + pos, count);
        float x = float(Rt.left());
        if (Alignment == 1)
            x += (float(Rt.width()) - lineWidth) / 2;
        else if (Alignment == 2)
            x = float(Rt.right()) - lineWidth;
        else if (Alignment == 3 && !paraEnd) {
            const int gaps = CountJustifyGaps(st + pos, count);
            if (gaps > 1)
                SetJustifySpacing(int(float(Rt.width()) - lineWidth), gaps, s);
        }
        TextOut(*ACanvas, x, baseline, st + pos, count);
        total += FFontHeight;
        baseline += FFontHeight;
        pos = next;
    }
    SetJustifySpacing(0, 0, 1);
    ACanvas->restore();
    return total;
}

void TFontItem::DrawLeader(QPainter& Canvas, float x1, float x2, float y, int Style)
{
    char16_t ch;
    switch (Style) {
    case 1: ch = u'.'; break;
    case 2: ch = u'-'; break;
    case 3: ch = u'_'; break;
    default: return;
    }
    const float w = CharWidth(ch);
    if (!(w > 0))
        return;
    // A mark with no line under or through it is the same glyph at each step: one draw call
    // for the whole leader instead of one per mark.
    if (!MeasuringDibFont() && CurrentUnderline == 0 && FAttributes.ftStrikethrough == 0
        && DrawPlatformLeader(Canvas, x1, x2, y, w, ch))
        return;
    for (float x = x1 + w; x + w < x2; x += w)
        TextOut(Canvas, x, y, &ch, 1);
}

bool TFontItem::DrawPlatformLeader(QPainter& Canvas, float x1, float x2, float y, float w, char16_t ch)
{
    const TShapedRun* shaped = ShapedRun(QStringView(&ch, 1));
    if (!shaped || shaped->Glyphs.size() != 1 || shaped->Glyphs.front().glyphIndexes().size() != 1)
        return false;
    const QGlyphRun& mark = shaped->Glyphs.front();
    const quint32 glyph = mark.glyphIndexes().front();
    const QPointF offset = mark.positions().front();
    // Each mark at the device pixel TextOut puts it on, relative to the first.
    const float s = Scale();
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double first = 0;
    for (float x = x1 + w; x + w < x2; x += w) {
        const double dx = RoundHalfEven(double(x) * s);
        if (positions.isEmpty())
            first = dx;
        glyphs.append(glyph);
        positions.append(QPointF(offset.x() + (dx - first), offset.y()));
    }
    if (positions.isEmpty())
        return true;
    QGlyphRun run = mark;
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setBoundingRect(QRectF());
    const float top = y + ftPosition - FBaseline;
    const qreal opacity = Canvas.opacity();
    Canvas.setOpacity(opacity * FOpacity / 100.0);
    Canvas.setPen(QColor::fromRgba(RGBToAlphaColor(FDrawColor)));
    Canvas.drawGlyphRun(QPointF(first, RoundHalfEven(double(top - FOffsetY) * s)), run);
    Canvas.setOpacity(opacity);
    return true;
}

void TFontItem::PreviewFont(QPainter& ACanvas, float x, float y, QStringView st)
{
    const std::uint32_t color = FDrawColor;
    FDrawColor = FAttributes.ftColor;
    TextOut(ACanvas, x, y + FBaseline, reinterpret_cast<const char16_t*>(st.utf16()), int(st.size()));
    FDrawColor = color;
}
