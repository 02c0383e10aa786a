// Text of the drawing surface: measuring and drawing in the platform font (word by word, each
// word shaped once per font) or in the current bitmap face, text in rectangles, underlined text
// and justified lines.
#include "imaging/DibCanvas.h"

#include "imaging/DibCanvas_p.h"
#include "imaging/DirectTarget.h"
#include "imaging/GlyphMasks.h"
#include "platform/Rounding.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace dibcanvas_detail;

// Text ---------------------------------------------------------------------------------------

float TDibCanvas::TextHeight() const
{
    if (TDibFont* face = Face())
        return float(face->TextHeight()) / FScale;
    return FLayout ? FLayout->TextHeight / FScale : 0;
}

float TDibCanvas::LineHeight() const
{
    if (TDibFont* face = Face())
        return float(face->TextHeight() + face->ExternalLeading()) / FScale;
    return TextHeight();
}

namespace {

// Longer runs without spaces (whole lines of some scripts) are shaped every time.
constexpr qsizetype MaxCachedWord = 64;
constexpr std::size_t MaxCachedWords = 2048;

// Glyph runs carry no lines under or through text: those span whole runs, spaces included, and
// the surface draws them.
void DropDecorations(QList<QGlyphRun>& runs)
{
    for (QGlyphRun& run : runs) {
        run.setUnderline(false);
        run.setStrikeOut(false);
        run.setOverline(false);
    }
}

// A word the run shaping leaves to Shape: one that starts layout lines of its own.
bool BreaksLines(QStringView word)
{
    for (QChar c : word) {
        const char16_t u = c.unicode();
        if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == u'\n' || u == u'\r' || u == u'\t')
            return true;
    }
    return false;
}

bool HasRightToLeft(QStringView text)
{
    for (QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

TDibCanvas::TPlatformFont::TWord TDibCanvas::TPlatformFont::Shape(QStringView word) const
{
    TWord shaped;
    QTextLayout layout(word.toString(), Font, LayoutDevice());
    // Else drawing out the glyph runs would shape the text a second time.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    // A line separator inside the word starts a layout line; the word stays on one row.
    double x = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(QPointF(x, 0));
        x += line.horizontalAdvance();
        shaped.Ascent = std::max(shaped.Ascent, line.ascent());
    }
    shaped.Advance = float(x);
    shaped.Glyphs = layout.glyphRuns();
    DropDecorations(shaped.Glyphs);
    return shaped;
}

const TDibCanvas::TPlatformFont::TWord& TDibCanvas::TPlatformFont::Word(QStringView word) const
{
    if (word.size() > MaxCachedWord) {
        Uncached = Shape(word);
        return Uncached;
    }
    if (auto it = Words.find(word); it != Words.end())
        return it->second;
    if (Words.size() >= MaxCachedWords)
        Words.clear();
    return Words.emplace(word.toString(), Shape(word)).first->second;
}

const TDibCanvas::TPlatformFont::TWord* TDibCanvas::TPlatformFont::Find(QStringView word) const
{
    const auto it = Words.find(word);
    return it == Words.end() ? nullptr : &it->second;
}

bool TDibCanvas::TPlatformFont::Has(QStringView word) const
{
    return word.size() > MaxCachedWord || Find(word);
}

bool TDibCanvas::TPlatformFont::CanShapeTogether(QStringView word)
{
    if (word.isEmpty() || word.size() > MaxCachedWord)
        return false;
    // One pass for the space and every character that breaks lines.
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (u <= u' ' ? u == u' ' || u == u'\n' || u == u'\r' || u == u'\t'
                      : u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

void TDibCanvas::TPlatformFont::ShapeWords(const QString& text) const
{
    if (Words.size() + std::size_t(text.count(u' ')) + 1 > MaxCachedWords)
        Words.clear();
    // Layouts of a few dozen words, as cursorToX walks its line from the start.
    constexpr int ChunkWords = 32;
    qsizetype from = 0;
    int words = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u' ')
            continue;
        if (++words == ChunkWords || i == text.size()) {
            ShapeChunk(text.sliced(from, i - from));
            from = i + 1;
            words = 0;
        }
    }
}

void TDibCanvas::TPlatformFont::ShapeChunk(const QString& text) const
{
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u' ', start);
        if (end < 0)
            end = text.size();
        if (end > start)
            spans.emplace_back(start, end - start);
        start = end + 1;
    }
    if (spans.empty())
        return;
    if (HasRightToLeft(text)) {
        // Along a line that runs both ways the cursor's places do not bound each word (a
        // right-to-left word even starts at its right edge), so each word is shaped alone.
        for (const auto& [from, length] : spans) {
            const QStringView word = QStringView(text).sliced(from, length);
            Words.emplace(word.toString(), Shape(word));
        }
        return;
    }
    QTextLayout layout(text, Font, LayoutDevice());
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    line.setPosition(QPointF(0, 0));
    // Words are cut at the spaces; each keeps its glyphs' places from its own start, and the
    // line's ascent, to which the glyphs' heights refer.
    std::vector<TWord> shaped(spans.size());
    std::vector<qreal> starts(spans.size());
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const auto [from, length] = spans[k];
        starts[k] = line.cursorToX(int(from));
        shaped[k].Advance = float(line.cursorToX(int(from + length)) - starts[k]);
        shaped[k].Ascent = line.ascent();
    }
    // Along a left-to-right line each glyph lies between its word's start and the next word's;
    // the spaces' glyphs between them are left out.
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        const QList<quint32> space = run.rawFont().glyphIndexesForString(QStringLiteral(" "));
        const quint32 spaceGlyph = space.isEmpty() ? quint32(-1) : space.front();
        const qsizetype n = std::min(glyphs.size(), places.size());
        for (qsizetype g = 0; g < n;) {
            const auto word = std::upper_bound(starts.begin(), starts.end(), places[g].x());
            const std::size_t k = word == starts.begin() ? 0 : std::size_t(word - starts.begin() - 1);
            const qreal end = k + 1 < starts.size() ? starts[k + 1] : std::numeric_limits<qreal>::infinity();
            indexes.clear();
            positions.clear();
            for (; g < n && (places[g].x() < end || k + 1 == starts.size()); ++g) {
                if (glyphs[g] == spaceGlyph)
                    continue;
                indexes.append(glyphs[g]);
                positions.append(places[g] - QPointF(starts[k], 0));
            }
            if (indexes.isEmpty())
                continue;
            QGlyphRun part = run;
            part.setGlyphIndexes(indexes);
            part.setPositions(positions);
            shaped[k].Glyphs.append(part);
        }
    }
    for (std::size_t k = 0; k < spans.size(); ++k) {
        DropDecorations(shaped[k].Glyphs);
        Words.emplace(text.sliced(spans[k].first, spans[k].second), std::move(shaped[k]));
    }
}

// Words in the platform font and one space width for every space, so that a text measures what
// its words drawn one after another take.
float TDibCanvas::PlatformTextWidth(QStringView AText) const
{
    if (!FLayout)
        return 0;
    double width = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= AText.size(); ++i) {
        if (i < AText.size() && AText[i] != u' ')
            continue;
        if (i > start)
            width += FLayout->Word(AText.sliced(start, i - start)).Advance;
        if (i < AText.size())
            width += FSpaceWidth;
        start = i + 1;
    }
    return float(width);
}

float TDibCanvas::JustifiedWidth(QStringView AText)
{
    const TTextJustificationInfo saved = FJustify;
    const float width = JustifyWalk(nullptr, 0, 0, AText);
    FJustify.JustifyAdd = saved.JustifyAdd;
    FJustify.JustifyError = saved.JustifyError;
    FJustify.JustifyRunning = saved.JustifyRunning;
    FJustify.JustifyRunningGetWidth = saved.JustifyRunningGetWidth;
    return width;
}

float TDibCanvas::TextWidth(QStringView AText)
{
    AText = UpToZero(AText);
    if (TDibFont* face = Face())
        return MeasuringFace(*face).TextWidth(AText.data(), int(AText.size())) / FScale;
    if (FJustify.JustifyAdd <= 0)
        return PlatformTextWidth(AText) / FScale;
    return JustifiedWidth(AText) / FScale;
}

float TDibCanvas::TextWidth(QStringView AText, int ACount)
{
    return TextWidth(Counted(AText, ACount));
}

float TDibCanvas::TextOut(float X, float Y, QStringView AText)
{
    return TextOutOn(Canvas(), X, Y, UpToZero(AText));
}

float TDibCanvas::TextOut(float X, float Y, QStringView AText, int ACount)
{
    return TextOutOn(Canvas(), X, Y, Counted(AText, ACount));
}

float TDibCanvas::TextOut(QPainter* ACanvas, float X, float Y, QStringView AText)
{
    return TextOutOn(ACanvas, X, Y, UpToZero(AText));
}

// Draws one line in the platform font word by word, its top at `top` and its baseline Baseline
// pixels below; returns its advance.
float TDibCanvas::DrawPlatformRun(QPainter& ACanvas, double x, double top, QStringView AText) const
{
    if (!FLayout || AText.isEmpty())
        return 0;
    const QColor color = StoredColor(FTextColor);
    ACanvas.setPen(color);
    const double baseline = top + FBaseline;
    // Glyphs go straight into the bitmap where the painter would blend them there as plain
    // coverage; the rest go out as one glyph run per font (more only where glyphs come from a
    // fallback font), which the raster engine draws in one pass. The lists are the surface's, so
    // that their room is kept from run to run.
    TDirectTarget target;
    if (FFormatDepth > 0 && FRunPainter == &ACanvas) {
        target = FRunTarget;
        // Each run sets its own opacity.
        target.Opacity = std::clamp(ACanvas.opacity(), 0.0, 1.0);
    } else {
        target = TDirectTarget::Of(ACanvas);
        if (FFormatDepth > 0) {
            FRunPainter = &ACanvas;
            FRunTarget = target;
        }
    }
    const bool direct = target && target.Opacity >= 1.0 && color.alpha() == 255;
    // The masks are placed in device pixels, where the painter puts its glyphs.
    const QPointF device(target.Dx, target.Dy);
    const std::uint32_t argb = color.rgba();
    if (direct)
        TGlyphMasks::Trim();
    std::vector<TGlyphMasks::TPlaced>& placed = FPlacedGlyphs;
    placed.clear();
    const auto blend = [&] {
        TGlyphMasks::Blend(target, placed, argb);
        placed.clear();
    };
    QGlyphRun batch;
    QList<quint32>& indexes = FGlyphIndexes;
    QList<QPointF>& positions = FGlyphPositions;
    indexes.clear();
    positions.clear();
    const auto flush = [&] {
        if (indexes.isEmpty())
            return;
        // Glyphs placed before these are blended first, so that overlapping ink keeps its order.
        blend();
        batch.setGlyphIndexes(indexes);
        batch.setPositions(positions);
        ACanvas.drawGlyphRun(QPointF(0, 0), batch);
        // Hands the lists back unshared, so that clearing them keeps their room.
        batch.setGlyphIndexes({});
        batch.setPositions({});
        indexes.clear();
        positions.clear();
    };
    const auto toBatch = [&](const QGlyphRun& run, quint32 glyph, QPointF at) {
        if (run.rawFont() != batch.rawFont()) {
            flush();
            batch = QGlyphRun();
            batch.setRawFont(run.rawFont());
            batch.setFlags(run.flags());
        }
        indexes.append(glyph);
        positions.append(at);
    };
    double pen = x;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= AText.size(); ++i) {
        if (i < AText.size() && AText[i] != u' ')
            continue;
        if (i > start) {
            const TPlatformFont::TWord& word = FLayout->Word(AText.sliced(start, i - start));
            const QPointF offset(pen, baseline - word.Ascent);
            for (const QGlyphRun& run : word.Glyphs) {
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> places = run.positions();
                const qsizetype n = std::min(glyphs.size(), places.size());
                TGlyphMasks* masks = direct ? TGlyphMasks::For(run.rawFont(), ACanvas.renderHints()) : nullptr;
                // Glyphs in the batch are drawn first, so that overlapping ink keeps its order.
                if (masks)
                    flush();
                for (qsizetype g = 0; g < n; ++g) {
                    const QPointF at = places[g] + offset;
                    TGlyphMasks::TPlaced where;
                    if (masks && masks->Place(target, glyphs[g], at + device, where)) {
                        if (!where.Dest.isEmpty())
                            placed.push_back(where);
                        continue;
                    }
                    masks = nullptr;
                    toBatch(run, glyphs[g], at);
                }
            }
            pen += word.Advance;
        }
        if (i < AText.size())
            pen += FSpaceWidth;
        start = i + 1;
    }
    flush();
    blend();
    const QFontMetricsF& m = FLayout->Metrics;
    if (FLayout->Font.underline())
        ACanvas.fillRect(QRectF(x, baseline + m.underlinePos(), pen - x, std::max(1.0, m.lineWidth())), color);
    if (FLayout->Font.strikeOut())
        ACanvas.fillRect(QRectF(x, baseline - m.strikeOutPos(), pen - x, std::max(1.0, m.lineWidth())), color);
    return float(pen - x);
}

float TDibCanvas::TextOutOn(QPainter* ACanvas, float X, float Y, QStringView AText)
{
    double px = (X + FOriginX) * double(FScale);
    double py = (Y + FOriginY) * double(FScale);
    const int shift = FScriptMode < 0 ? FBaseline / 4 : (FScriptMode > 0 ? -(FBaseline / 3) : 0);
    const int count = int(AText.size());

    if (TDibFont* face = Face(); face && ACanvas) {
        ApplyFaceSettings(*face);
        if (FTextAlign & dtoBaseline)
            py -= face->Baseline() * double(face->Scale());
        if (FTextAlign & dtoRight)
            px -= face->TextWidth(AText.data(), count);
        const float width = face->WriteText(float(px), float(py + shift), AText.data(), count, ACanvas);
        face->Opacity = 100;
        return width / FScale;
    }

    if (FTextAlign & dtoBaseline)
        py -= FBaseline;
    if (FJustify.JustifyAdd > 0)
        return JustifyWalk(ACanvas, px, py + shift, AText) / FScale;
    const qsizetype trailing = TrailingSpaces(AText);
    const QStringView body = AText.first(AText.size() - trailing);
    // The right end needs the width first; otherwise drawing measures as it goes.
    float width = (FTextAlign & dtoRight) || !ACanvas ? PlatformTextWidth(AText) : -1;
    if (FTextAlign & dtoRight)
        px -= width;
    if (ACanvas) {
        TOpacityScope opacity(*ACanvas, FOpacity / 100.0f);
        const float drawn = DrawPlatformRun(*ACanvas, RoundHalfEven(px), RoundHalfEven(py) + shift, body);
        if (width < 0)
            width = drawn + float(trailing) * FSpaceWidth;
    }
    return width / FScale;
}

float TDibCanvas::DrawText(const QRectF& Rt, QStringView AText, TDibFontDrawTextOptions Flag)
{
    return DrawTextIn(Rt, UpToZero(AText), Flag, false);
}

float TDibCanvas::DrawText(const QRectF& Rt, QStringView AText, int ACount, TDibFontDrawTextOptions Flag)
{
    return DrawTextIn(Rt, Counted(AText, ACount), Flag, true);
}

float TDibCanvas::DrawTextIn(const QRectF& Rt, QStringView AText, TDibFontDrawTextOptions Flag,
    bool AFixedPlatformFlags)
{
    QRectF r = ScaleRectF(Rt.translated(FOriginX, FOriginY), FScale);
    QPainter* canvas = Canvas();
    if (TDibFont* face = Face()) {
        ApplyFaceSettings(*face);
        if (Flag & dtoBaseline)
            r.translate(0, -face->Baseline() * double(face->Scale()));
        const float height = face->DrawText(canvas, r, AText.data(), int(AText.size()), Flag);
        face->Opacity = 100;
        return height / FScale;
    }
    if (!FLayout)
        return 0;
    const bool wrap = AFixedPlatformFlags || (Flag & dtoWordBreak);
    const bool render = AFixedPlatformFlags || !(Flag & dtoCalculate);
    if (Flag & dtoBaseline)
        r.translate(0, -FBaseline);

    // Line breaks of the text become the layout's own line separators.
    QString text = AText.toString();
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QChar(u'\r'), QChar::LineSeparator);
    text.replace(QChar(u'\n'), QChar::LineSeparator);
    QTextLayout layout(text, FLayout->Font, LayoutDevice());
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setAlignment((Flag & dtoCenter) ? Qt::AlignHCenter : ((Flag & dtoRight) ? Qt::AlignRight : Qt::AlignLeft));
    layout.setTextOption(option);
    double height = 0;
    double firstAscent = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(0.0, r.width()));
        line.setPosition(QPointF(0, height));
        if (line.lineNumber() == 0)
            firstAscent = line.ascent();
        height += line.height();
    }
    layout.endLayout();

    double top = r.top();
    if (!AFixedPlatformFlags) {
        if (Flag & dtoVCenter)
            top += (r.height() - height) / 2;
        else if (Flag & dtoBottom)
            top += r.height() - height;
    }
    if (render && canvas && !text.isEmpty()) {
        TOpacityScope opacity(*canvas, FOpacity / 100.0f);
        canvas->setPen(StoredColor(FTextColor));
        layout.draw(canvas, QPointF(RoundHalfEven(r.left()), double(RoundHalfEven(top)) + FBaseline - firstAscent));
    }
    return float(height) / FScale;
}

float TDibCanvas::CalcText(const QRectF& Rt, QStringView st, int Len)
{
    const QStringView text = Counted(st, Len);
    const QRectF r = ScaleRectF(Rt, FScale);
    if (TDibFont* face = Face())
        return float(MeasuringFace(*face).CalcText(r, text.data(), int(text.size()))) / FScale;
    if (!FLayout || text.isEmpty())
        return 0;
    QString s = text.toString();
    s.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    s.replace(QChar(u'\r'), QChar::LineSeparator);
    s.replace(QChar(u'\n'), QChar::LineSeparator);
    QTextLayout layout(s, FLayout->Font, LayoutDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(0.0, r.width()));
        height += line.height();
    }
    layout.endLayout();
    return float(height) / FScale;
}

float TDibCanvas::AdvTextOut(float X, float Y, QStringView st, int Count, std::uint16_t AUStyle,
    std::uint32_t AUColor, std::uint16_t AStrike, std::uint32_t AStrikeColor)
{
    const QStringView text = Counted(st, Count);
    QPainter* canvas = Canvas();
    if (TDibFont* face = Face()) {
        // The bitmap path takes device pixels: its callers lay out in the font's own units.
        ApplyFaceSettings(*face);
        face->Underline = AUStyle != 0;
        face->UnderlineStyle = AUStyle;
        face->UnderlineColor = AUColor;
        face->StrokeStyle = AStrike;
        face->StrokeColor = AStrikeColor;
        float x = X;
        float y = Y;
        if (FTextAlign & dtoBaseline)
            y -= float(face->Baseline());
        if (FTextAlign & dtoRight)
            x -= face->TextWidth(text.data(), int(text.size()));
        const float width = face->WriteText(x + FOriginX, y + FOriginY, text.data(), int(text.size()), canvas);
        face->Opacity = 100;
        face->Underline = false;
        face->UnderlineStyle = 1;
        face->StrokeStyle = 0;
        return width;
    }
    const float width = TextOut(X, Y, st, Count);
    if (!canvas || (AUStyle == 0 && AStrike == 0))
        return width;
    // The lines go under the text where TextOut put it, in device pixels.
    double px = (X + FOriginX) * double(FScale);
    double py = (Y + FOriginY) * double(FScale);
    if (FTextAlign & dtoBaseline)
        py -= FBaseline;
    if (FTextAlign & dtoRight)
        px -= width * double(FScale);
    const float x = float(RoundHalfEven(px));
    const float y = float(RoundHalfEven(py));
    const float w = float(RoundHalfEven(width * double(FScale)));
    if (AUStyle != 0)
        TDGCanvasHelper::DrawTextUnderline(*canvas, x, y, w, float(FBaseline), AUStyle, 2, 1, AUColor, FOpacity);
    if (AStrike != 0)
        TDGCanvasHelper::DrawTextStrikeout(*canvas, x, y, w, float(FBaseline), AStrike, float(FBaseline / 4), 1,
            AStrikeColor, FOpacity);
    return width;
}

// Justification ------------------------------------------------------------------------------

void TDibCanvas::SetTextJustification(int jaWidth, int BreakCount)
{
    FJustify = TTextJustificationInfo {};
    if (jaWidth <= 0 || BreakCount <= 0)
        return;
    const int w = RoundHalfEven(jaWidth * double(FScale));
    const int add = w / BreakCount;
    const int rest = w % BreakCount;
    FJustify.dfJustifyAdd = add;
    FJustify.dfJustifyError = FJustify.dfJustifyRunning = FJustify.dfJustifyRunningGetWidth = rest;
    FJustify.JustifyAdd = add;
    FJustify.JustifyError = FJustify.JustifyRunning = FJustify.JustifyRunningGetWidth = rest;
}

std::uint16_t TDibCanvas::ComputeBreakWord(QStringView p, std::uint16_t Len)
{
    QStringView s = p.first(std::min<qsizetype>(Len, p.size()));
    s = s.first(s.size() - TrailingSpaces(s));
    return std::uint16_t(s.count(u' '));
}

void TDibCanvas::SetJustifyForLine(QStringView AText, int Count, int AWidth)
{
    SetTextJustification(AWidth, ComputeBreakWord(AText, std::uint16_t(std::clamp(Count, 0, 65535))));
}

void TDibCanvas::SetJustifyForLine(QStringView AText, int AWidth)
{
    SetJustifyForLine(AText, int(std::min<qsizetype>(AText.size(), 65535)), AWidth);
}

void TDibCanvas::DrawJustifyText(QStringView AText, int Count, QPoint pt, int AWidth)
{
    SetJustifyForLine(AText, Count, AWidth);
    TextOut(float(pt.x()), float(pt.y()), AText, Count);
}

void TDibCanvas::DrawJustifyText(QStringView AText, QPoint pt, int AWidth)
{
    SetJustifyForLine(AText, AWidth);
    TextOut(float(pt.x()), float(pt.y()), AText);
}

float TDibCanvas::DoDrawJustifyText(float x, float y, QStringView AText, int Count)
{
    return JustifyWalk(Canvas(), x, y, Counted(AText, Count));
}

// Word by word: each word closed by a space is drawn (when a canvas is given) and the pen moves
// by its width, a space and the justification's extra pixels.
float TDibCanvas::JustifyWalk(QPainter* ACanvas, double x, double y, QStringView AText)
{
    std::optional<TOpacityScope> opacity;
    if (ACanvas)
        opacity.emplace(*ACanvas, FOpacity / 100.0f);
    double pen = x;
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText[i] != u' ')
            continue;
        const QStringView word = AText.sliced(wordStart, i - wordStart);
        if (ACanvas)
            DrawPlatformRun(*ACanvas, RoundHalfEven(pen), RoundHalfEven(y), word);
        pen += PlatformTextWidth(word) + FSpaceWidth + FJustify.JustifyAdd;
        if (FJustify.JustifyRunning > 0) {
            pen += 1;
            --FJustify.JustifyRunning;
        }
        wordStart = i + 1;
    }
    return float(pen - x);
}

bool TDibCanvas::IsChineseChar(QChar ch)
{
    return ch.unicode() >= 0x3000 && ch.unicode() <= 0xFA2D;
}
