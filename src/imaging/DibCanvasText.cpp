// Text of the drawing surface: measuring and drawing in the platform font (word by word, each
// word shaped once per font) or in the current bitmap face, text in rectangles, underlined text
// and justified lines.
#include "imaging/DibCanvas.h"

#include "imaging/DibCanvas_p.h"
#include "platform/Rounding.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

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
constexpr qsizetype MaxCachedWords = 2048;

} // namespace

TDibCanvas::TPlatformFont::TWord TDibCanvas::TPlatformFont::Shape(QStringView word) const
{
    TWord shaped;
    QTextLayout layout(word.toString(), Font, LayoutDevice());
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
    // Lines under and through text span whole runs, spaces included; the surface draws them.
    for (QGlyphRun& run : shaped.Glyphs) {
        run.setUnderline(false);
        run.setStrikeOut(false);
        run.setOverline(false);
    }
    return shaped;
}

TDibCanvas::TPlatformFont::TWord TDibCanvas::TPlatformFont::Word(QStringView word) const
{
    if (word.size() > MaxCachedWord)
        return Shape(word);
    const QString key = word.toString();
    if (auto it = Words.constFind(key); it != Words.constEnd())
        return it.value();
    const TWord shaped = Shape(word);
    if (Words.size() >= MaxCachedWords)
        Words.clear();
    Words.insert(key, shaped);
    return shaped;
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
    // The words' glyphs go out as one glyph run per font (more only where glyphs come from a
    // fallback font), which the raster engine draws in one pass.
    QGlyphRun batch;
    QList<quint32> indexes;
    QList<QPointF> positions;
    const auto flush = [&] {
        if (indexes.isEmpty())
            return;
        batch.setGlyphIndexes(indexes);
        batch.setPositions(positions);
        ACanvas.drawGlyphRun(QPointF(0, 0), batch);
        indexes.clear();
        positions.clear();
    };
    double pen = x;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= AText.size(); ++i) {
        if (i < AText.size() && AText[i] != u' ')
            continue;
        if (i > start) {
            const TPlatformFont::TWord word = FLayout->Word(AText.sliced(start, i - start));
            const QPointF offset(pen, baseline - word.Ascent);
            for (const QGlyphRun& run : word.Glyphs) {
                if (run.rawFont() != batch.rawFont()) {
                    flush();
                    batch = QGlyphRun();
                    batch.setRawFont(run.rawFont());
                    batch.setFlags(run.flags());
                }
                indexes.append(run.glyphIndexes());
                for (const QPointF& p : run.positions())
                    positions.append(p + offset);
            }
            pen += word.Advance;
        }
        if (i < AText.size())
            pen += FSpaceWidth;
        start = i + 1;
    }
    flush();
    const QFontMetricsF& m = FLayout->Metrics;
    const double thickness = std::max(1.0, m.lineWidth());
    if (FLayout->Font.underline())
        ACanvas.fillRect(QRectF(x, baseline + m.underlinePos(), pen - x, thickness), color);
    if (FLayout->Font.strikeOut())
        ACanvas.fillRect(QRectF(x, baseline - m.strikeOutPos(), pen - x, thickness), color);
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
