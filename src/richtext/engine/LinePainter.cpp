/*
 * Paints one laid-out line at a time, and the borders around paragraphs and boxes. PaintEditorLine
 * works from the current-line record, which layout must already have filled, and passes the text
 * to TLineTextPainter. That walk gathers neighbouring characters of equal format and highlight
 * into runs and carries one x position across runs, objects and tabs. Painting also writes to the
 * record: the paragraph region's top and bottom, and tmRight. Borders go from DrawBoxBorder
 * through DrawBorderEdges and DrawEdge to StrokeLine, which turns layout pixels into scaled ones.
 * Justify spacing is set outside the painter object, so Paint resets it at both ends of a line.
 */
#include "richtext/engine/LinePainter.h"

#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/Justification.h"
#include "richtext/engine/LineLayout.h"
#include "richtext/engine/ObjectItem.h"
#include "richtext/engine/ParagraphItem.h"

#include <QPainter>
#include <QPen>

#include <cstdlib>

namespace {

constexpr char16_t chTab = u'\t';
// Start value of FLast, so that the first character's format byte normally differs from it and
// loads a font before anything is drawn.
constexpr std::uint8_t kNoFormat = 255;

// Multiplies the colour's own alpha by opacity rather than replacing it: a half-transparent colour
// at opacity 0.5 ends up about a quarter opaque.
QColor AlphaColor(std::uint32_t argb, float opacity = 1.0f)
{
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

// Both ends count as highlighted: a range of 3 to 5 covers indexes 3, 4 and 5. Equal ends mean no
// highlight at all, and printing suppresses it.
bool InHighlight(const TEditorInfo& Info, int i)
{
    return Info.eiHighStart() != Info.eiHighEnd() && Info.eiHighStart() <= i && i <= Info.eiHighEnd() && !Info.eiPrinting();
}

// The walk of DrawLineText over one line.
class TLineTextPainter {
public:
    // Without a paragraph the tab stops come from format item 0. FTabs is a reference into that
    // format, so the paragraph item must stay alive and its tabs unchanged while the painter is in
    // use.
    TLineTextPainter(QPainter& Canvas, int Y, TParagraphItem* Para, TEditorInfo& Info)
        : FCanvas(Canvas), FY(Y), FInfo(Info), FTabs((Para ? Para : Info.Paragraphs().GetFormatItem(0))->Format().ptTabs)
    {
    }

    void Paint(int AStart, int ALength)
    {
        // The span starts at the line's first character while the loop counts in document indexes,
        // hence the subtraction of FBase on each access. With AStart 100, character 103 is
        // text[3].
        const TEditorBuffer::TSpan span = LineSpan(FInfo, std::uint32_t(AStart), std::uint32_t(std::max(ALength, 0)));
        FText = span.Text;
        FFormats = span.Format;
        FBase = AStart;
        const char16_t* text = FText;
        const std::uint8_t* formats = FFormats;
        TLineInfo& line = FInfo.eiCurrentLine();
        // Clears spacing left over from earlier drawing before the start position is worked out.
        SetJustifySpacing(0, 0, 1);
        FX = float(LineStartX(text, FInfo));
        // A line justified as a whole has no tab, does not end its paragraph or the document, and
        // has gaps to widen. The values are kept so that DrawObject can switch the spacing back on
        // after an object.
        if (line.tmAlignment == 3 && FindLastTab(text, line.tmLength) < 0 && !line.tmBreakPara
            && !line.tmEndOfDoc && line.tmBreakCount > 0) {
            FGaps = line.tmBreakCount;
            FExtra = line.tmJustifyWidth;
        }
        const int lastTab = FindLastTab(text, ALength);
        FRunHigh = InHighlight(FInfo, AStart);
        FRunStart = AStart;
        for (int i = AStart; i < AStart + ALength; ++i) {
            const char16_t c = text[i - FBase];
            const std::uint8_t b = formats[i - FBase];
            // For an object character the format byte holds the object's id, not a font format.
            // The text before it is drawn first because the object starts where that text ends.
            if (c == chObject) {
                DrawRun(i);
                DrawObject(b);
                FLast = b;
                FRunStart = i + 1;
                continue;
            }
            const bool h = InHighlight(FInfo, i);
            if (b != FLast || h != FRunHigh) {
                // The pending run must be drawn before the font, mark and highlight state change,
                // since DrawRun reads all three.
                DrawRun(i);
                // The byte combines a format id and a mark bit. If only the mark or the highlight
                // changes, a new run starts but the font item stays the same.
                if (FLast == kNoFormat || (b & TEditorBuffer::FormatMask) != (FLast & TEditorBuffer::FormatMask))
                    FFont = FInfo.Fonts().GetFormatItem(b & TEditorBuffer::FormatMask);
                FLast = b;
                FMark = (b & TEditorBuffer::MarkBit) != 0;
                FRunHigh = h;
                FRunStart = i;
            }
            if (c == chTab) {
                // The text before the tab belongs to the previous stop, so it is drawn under the
                // old FMode before TabStep picks the new one.
                DrawRun(i, true);
                TabStep(i, i - AStart, i - AStart == lastTab, ALength);
                FRunStart = i + 1;
            }
        }
        // The loop draws a run when something ends it, so the last one is still pending here.
        DrawRun(AStart + ALength);
        line.tmRight = RoundHalfEven(FX);
        SetJustifySpacing(0, 0, 1);
    }

private:
    // R and X: the pending run up to End, then x advanced after it.
    void DrawRun(int End, bool AtTab = false)
    {
        // An empty run is normal, for instance when a tab directly follows an object or another
        // tab. The callers move FRunStart past the character themselves.
        if (End <= FRunStart || !FFont)
            return;
        const char16_t* text = FText + (FRunStart - FBase);
        const int count = End - FRunStart;
        const TCharFormat& f = FFont->Format();
        std::uint32_t color = f.ftColor;
        if (FRunHigh) {
            if (FInfo.eiHighlightStyle() == htText)
                color = FInfo.eiHighColor();
            else if (FInfo.eiHighlightStyle() == htBar)
                color = 0xFFFFFF;
        }
        // Underline and colour are set on the font item for this run and put back after TextOut,
        // because the item comes from the document's font table and serves other runs too.
        FFont->CurrentUnderline = f.ftUnderline;
        FFont->CurrentUnderlineColor = f.ftUnderlineColor;
        if (FMark) {
            if (FInfo.eiState() == mtZigzag) {
                FFont->CurrentUnderline = 13;
                FFont->CurrentUnderlineColor = FInfo.eiStateColor();
            } else if (FInfo.eiState() == mtColor) {
                // Comes after the highlight choice, so a mark's colour wins over the highlight's
                // text colour.
                color = FInfo.eiStateColor();
            }
        }
        FFont->SetTextColor(color);
        float x = FX;
        // After a centre or right tab, FX is the stop and not the left edge of the text. With the
        // stop at 300 and a run 80 wide, centring draws from 260 and right alignment from 220.
        if (FMode != 0) {
            const float w = FFont->TextWidth(text, count);
            x = FMode == 1 ? FX - w / 2 : FX - w;
        }
        const float width = FFont->TextOut(FCanvas, x, float(FY), text, count);
        FFont->SetTextColor(f.ftColor);
        FFont->CurrentUnderline = f.ftUnderline;
        FFont->CurrentUnderlineColor = f.ftUnderlineColor;
        // For a run that a tab ends, FX is afterwards used to find the next stop and to start its
        // leader. Under right alignment it stays put, because the text already ends at the stop.
        if (AtTab) {
            if (FMode != 2)
                FX += width;
        } else if (FMode == 0) {
            FX += width;
        } else if (FMode == 1) {
            FX += width / 2;
        }
        FRunStart = End;
    }

    void DrawObject(std::uint8_t id)
    {
        // An id with no object draws nothing and takes no width, so the following text continues
        // at the same x.
        TObjectItem* obj = FInfo.Objects().FindObjectByID(id);
        if (!obj)
            return;
        // Whatever the object draws must not inherit the widened gaps of the line around it. The
        // spacing is restored below if the line is being justified.
        SetJustifySpacing(0, 0, 1);
        obj->DrawObject(FCanvas, RoundHalfEven(FX), FY, FInfo.eiPrinting());
        // The origin has to be set after drawing, because TObjectItem::DrawObject resets it to 0.
        // Hit tests in IsPointIn add it to the object's rectangle.
        obj->SetOriginX(FInfo.eiViewportOrigin().x());
        obj->SetOriginY(FInfo.eiViewportOrigin().y());
        FX += float(obj->GetWidth());
        if (FGaps > 0)
            SetJustifySpacing(FExtra, FGaps, FInfo.eiScale());
    }

    // T: the TAB at text index i, position p within the line.
    void TabStep(int i, int p, bool isLastTab, int ALength)
    {
        TLineInfo& line = FInfo.eiCurrentLine();
        // From the tab on.
        const char16_t* text = FText + (i - FBase);
        const std::uint8_t* formats = FFormats + (i - FBase);
        // Stops are measured without the line inset, so it is taken off FX for the search and
        // added back to the stop found.
        const int k = FindTabStop(FX - kLineInset, FTabs);
        const float prevX = FX;
        const TTab& tab = FTabs[std::size_t(k)];
        FX = float(TabStopX(tab) + kLineInset);
        // The leader fills the space up to where the following text begins. For a left stop that
        // is the stop itself; for the others the width of the coming segment is measured first.
        // With a stop at 300 and 80 pixels of centred text, the dots end at 260.
        if (tab.tbLeader > 0 && tab.tbAlign != 4 && FFont) {
            float to = FX;
            if (tab.tbAlign != 0) {
                // Characters from the tab to the end of the line: with tmIndex 100, tmLength 40
                // and the tab at 110, 30 remain.
                const int rest = int(line.tmLength) - (i - int(line.tmIndex));
                const float w = float(GetTabSegmentWidth(text, formats, FInfo, rest));
                to = tab.tbAlign == 1 ? FX - w / 2 : FX - w;
            }
            FFont->DrawLeader(FCanvas, float(RoundHalfEven(prevX)), float(RoundHalfEven(to)), float(FY), tab.tbLeader);
        }
        // Tabs end any earlier justification; just the text after the last tab can be stretched,
        // and only from a left stop.
        FGaps = 0;
        if (isLastTab && tab.tbAlign == 0 && !line.tmBreakPara) {
            const int gaps = CountJustifyGaps(text, ALength - p);
            if (gaps > 0) {
                // The tab itself is skipped, because FX already stands at its stop. With the right
                // edge at 600, FX at 200 and 350 pixels of text, 50 are left to share among the
                // gaps.
                const int runs = GetRunsWidth(text + 1, formats + 1, ALength - p - 1, FInfo);
                FExtra = RoundHalfEven(line.tmLineRegion.Right - FX - runs);
                FGaps = gaps;
                SetJustifySpacing(FExtra, FGaps, FInfo.eiScale());
            }
        }
        switch (tab.tbAlign) {
        case 1:
            FMode = 1;
            break;
        case 2:
        // Stop kinds 2 and 3 are painted alike here: the text ends at the stop.
        case 3:
            FMode = 2;
            break;
        // A bar stop draws a vertical rule through the full line height, and text after it
        // continues from the left. FY is the base line, so the line's top is found by taking off
        // tmBaseline; the half pixels centre the stroke on its pixel column.
        case 4: {
            FMode = 0;
            const float s = FInfo.eiScale();
            const float top = float(FY - line.tmBaseline);
            QPen pen(AlphaColor(RGBToAlphaColor(FFont ? FFont->Color() : 0)), s);
            pen.setCapStyle(Qt::FlatCap);
            FCanvas.setPen(pen);
            FCanvas.drawLine(QPointF((FX + 0.5f) * s, (top + 0.5f) * s),
                QPointF((FX + 0.5f) * s, (top + float(line.tmHeight) + 0.5f) * s));
            break;
        }
        default:
            FMode = 0;
        }
    }

    QPainter& FCanvas;
    int FY;
    TEditorInfo& FInfo;
    const TTabArray& FTabs;
    // Current x in layout pixels, or the stop position while a centre or right tab is in force.
    float FX { 0 };
    // How text sits on FX: 0 starts there, 1 is centred on it, 2 ends there.
    int FMode { 0 };
    // Number of gaps sharing FExtra; 0 means no spacing is restored after an object.
    int FGaps { 0 };
    int FExtra { 0 };
    TFontItem* FFont { nullptr };
    std::uint8_t FLast { kNoFormat };
    // The line's span of the buffer, starting at text index FBase.
    const char16_t* FText { nullptr };
    const std::uint8_t* FFormats { nullptr };
    int FBase { 0 };
    int FRunStart { 0 };
    bool FMark { false };
    bool FRunHigh { false };
};

enum class TEdgeSide { Left, Top, Right, Bottom };

// Line thickness w pixels at position pos (scaled), along from a to b: one stroke covering its
// pixels from pos inward.
void StrokeLine(QPainter& Canvas, bool Vertical, float pos, float w, float a, float b, float Scale)
{
    const float t = w * Scale;
    // Qt centres a stroke on its path, so the path is moved inward by half the thickness. Position
    // 10, width 3 and scale 2 give a stroke of 6 centred at 23, covering 20 to 26.
    const float at = pos * Scale + t / 2;
    QPen pen = Canvas.pen();
    pen.setWidthF(t);
    Canvas.setPen(pen);
    if (Vertical)
        Canvas.drawLine(QPointF(at, a * Scale), QPointF(at, b * Scale));
    else
        Canvas.drawLine(QPointF(a * Scale, at), QPointF(b * Scale, at));
}

// One edge of DrawBorderEdges; Start and End are the adjoining edges' style bytes, negative on
// the right and bottom sides.
void DrawEdge(QPainter& Canvas, bool Vertical, float pos, float from, float to, const TBorderEdge& Edge, int Start,
    int End, float Scale)
{
    // The low four bits choose the line; the high ones hold flags such as the shadow.
    const int style = Edge.beStyle & 0x0F;
    if (style == 0 || style > 10)
        return;
    QPen pen(AlphaColor(RGBToAlphaColor(Edge.beColor)), 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setStyle(style == 8 ? Qt::DotLine : Qt::SolidLine);
    Canvas.setPen(pen);
    // Negative neighbours mark a right or bottom edge, where the stroke at pos lies on the inside
    // of the box and the second one on the outside. On left and top edges it is the other way
    // round.
    const bool negative = Start < 0 || End < 0;
    // The sign must go before masking: for -0x13 the low four bits are 13, whereas the neighbour's
    // style is 3.
    const auto exists = [](int v) { return v != 0 && ((std::abs(v) & 0x0F) != 0); };
    switch (style) {
    case 6:
    case 7: {
        const float w = style == 6 ? 1.0f : 2.0f;
        const float gap = style == 6 ? 2.0f : 3.0f;
        // Where a neighbour meets this edge the inner stroke is cut back by the gap, so that the
        // inner lines join in a corner of their own. A style 7 top edge from 0 to 100 with both
        // neighbours runs in full outside and from 3 to 97 inside.
        const float a = exists(Start) ? gap : 0;
        const float b = exists(End) ? gap : 0;
        const float extra = Vertical ? 1 : 0;
        if (!negative) {
            StrokeLine(Canvas, Vertical, pos, w, from, to, Scale);
            StrokeLine(Canvas, Vertical, pos + gap, w, from + a, to - b, Scale);
        } else {
            StrokeLine(Canvas, Vertical, pos, w, from + a, to - b + extra, Scale);
            StrokeLine(Canvas, Vertical, pos + gap, w, from, to + extra, Scale);
        }
        break;
    }
    case 9:
    case 10: {
        // Style 9 is 1 pixel, a gap of 1, then 3 pixels; style 10 is the reverse. Both fill the 5
        // pixels that GetEdgeWidth reports.
        const bool thinFirst = style == 9;
        const float first = thinFirst ? 1.0f : 3.0f;
        const float second = thinFirst ? 3.0f : 1.0f;
        const float offset = thinFirst ? 2.0f : 4.0f;
        const auto counts = [](int v) { return std::abs(v) > 8; };
        // The inner stroke is shortened by the outer stroke's width plus the gap. For style 9 the
        // outer stroke is 1 wide on the left and top (1 + 1 = 2) and 3 wide on the right and
        // bottom (3 + 1 = 4).
        const float positive = thinFirst ? 2.0f : 4.0f;
        const float neg = thinFirst ? 4.0f : 2.0f;
        if (!negative) {
            const float a = counts(Start) ? positive : 0;
            const float b = counts(End) ? positive : 0;
            StrokeLine(Canvas, Vertical, pos, first, from, to, Scale);
            StrokeLine(Canvas, Vertical, pos + offset, second, from + a, to - b, Scale);
        } else {
            const float a = counts(Start) ? neg : 0;
            const float b = counts(End) ? neg : 0;
            StrokeLine(Canvas, Vertical, pos, first, from + a, to - b, Scale);
            StrokeLine(Canvas, Vertical, pos + offset, second, from, to, Scale);
        }
        break;
    }
    default:
        // Styles 1 to 5 are a single solid stroke as many pixels thick as their number; style 8 is
        // one dotted pixel.
        StrokeLine(Canvas, Vertical, pos, style == 8 ? 1.0f : float(style), from, to, Scale);
    }
}

} // namespace

int PaintEditorLine(QPainter& Canvas, int Y, TParagraphItem* Para, TEditorInfo& Info)
{
    if (!Para)
        return 0;
    TLineInfo& line = Info.eiCurrentLine();
    const TParaFormat& f = Para->Format();
    const int more = line.tmLineRegion.MoreHeight;
    line.tmParaRegion.Top = Y;
    line.tmParaRegion.Bottom = Y + line.tmHeight + more;
    // Spacing before and after the paragraph is kept out of the region, so shading does not fill
    // it. This applies where the paragraph really starts or ends, not between joined paragraphs or
    // at a border. Points become whole pixels: 12 give 16, 10 give 13.
    if (line.tmFirstLine && !line.tmSamePrevPara && !line.tmTopBorder)
        line.tmParaRegion.Top += (f.ptBefore * 96) / 72;
    if (line.tmBreakPara && !line.tmSameNextPara && !line.tmBottomBorder)
        line.tmParaRegion.Bottom -= (f.ptAfter * 96) / 72;
    // White stands for no shading and is not painted. The fill comes first so that text, bullet
    // and border lie on top of it.
    if (f.ptShading != 0xFFFFFF) {
        const float s = Info.eiScale();
        const TIntRect& r = line.tmParaRegion;
        Canvas.fillRect(QRectF(QPointF(r.Left * s, r.Top * s), QPointF(r.Right * s, r.Bottom * s)),
            AlphaColor(RGBToAlphaColor(f.ptShading)));
    }
    // MoreHeight is room above the text, so it is added before the base line offset.
    DrawLineText(Canvas, Y + more + line.tmBaseline, int(line.tmIndex), line.tmLength, Para, Info);
    if (line.tmFirstLine && f.ptBullet.blPresent && line.tmLength > 0)
        Para->DrawBullet(Canvas, float(Y), line);
    if (Para->HasBorder())
        Para->DrawParaBorder(Canvas);
    return line.tmHeight == 0 ? more + 16 : line.tmHeight + more;
}

void DrawLineText(QPainter& Canvas, int Y, int AStart, int ALength, TParagraphItem* Para, TEditorInfo& Info)
{
    // The range may end exactly at the end of the text: with 50 characters, 10 from index 40 are
    // drawn and 11 are not. An empty line stops here, while its shading and border are still
    // handled by PaintEditorLine.
    if (ALength <= 0 || AStart < 0 || std::uint32_t(AStart + ALength) > Info.TextLength())
        return;
    TLineTextPainter(Canvas, Y, Para, Info).Paint(AStart, ALength);
}

// The high bits do not count: 0x23 is 3 wide. Styles above 10 give 0, in step with DrawEdge, which
// draws nothing for them.
int GetEdgeWidth(std::uint8_t Style)
{
    switch (Style & 0x0F) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return Style & 0x0F;
    case 6:
        return 2;
    case 7:
        return 4;
    case 8:
        return 1;
    case 9:
    case 10:
        return 5;
    default:
        return 0;
    }
}

void DrawBorderEdges(QPainter& Canvas, const TIntRect& Rect, const TBorder& Border, float Scale)
{
    Canvas.save();
    // Right and bottom edges are drawn forward from their position, so they start their own width
    // inside the rectangle. With the right side at 200 and a width of 3, the stroke covers 197 to
    // 200.
    const int wr = GetEdgeWidth(Border.btRight.beStyle);
    const int wb = GetEdgeWidth(Border.btBottom.beStyle);
    const float l = float(Rect.Left);
    const float t = float(Rect.Top);
    const float r = float(Rect.Right);
    const float b = float(Rect.Bottom);
    const int ls = Border.btLeft.beStyle;
    const int ts = Border.btTop.beStyle;
    const int rs = Border.btRight.beStyle;
    const int bs = Border.btBottom.beStyle;
    DrawEdge(Canvas, true, l, t, b, Border.btLeft, ts, bs, Scale);
    DrawEdge(Canvas, false, t, l, r, Border.btTop, ls, rs, Scale);
    // The neighbours' styles are negated to tell DrawEdge that this is a far side, where inner and
    // outer strokes swap places.
    DrawEdge(Canvas, true, r - float(wr), t, b, Border.btRight, -ts, -bs, Scale);
    DrawEdge(Canvas, false, b - float(wb), l, r, Border.btBottom, -ls, -rs, Scale);
    // A high half of 2 asks for a shadow, as in 0x23. One such edge is enough to draw it for the
    // whole box.
    const auto shadow = [](int s) { return (s >> 4) == 2; };
    if (shadow(ls) || shadow(ts) || shadow(rs) || shadow(bs))
        DrawBorderShadow(Canvas, Rect, bs >= 16, Scale);
    Canvas.restore();
}

void DrawBorderShadow(QPainter& Canvas, const TIntRect& Rect, bool WithBottom, float Scale)
{
    Canvas.save();
    float l = float(Rect.Left) * Scale;
    float t = float(Rect.Top) * Scale;
    float r = float(Rect.Right) * Scale;
    float b = float(Rect.Bottom) * Scale;
    const float h = Scale / 2;
    // Five one-pixel layers, each a step further right and down and fainter than the last, make
    // the soft edge. The first still lies on the rectangle's own last pixel column.
    constexpr float kOpacity[] = { 0.50f, 0.40f, 0.30f, 0.15f, 0.05f };
    for (int pass = 0; pass < 5; ++pass) {
        QPen pen(QColor(0, 0, 0), Scale);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        Canvas.setPen(pen);
        Canvas.setOpacity(kOpacity[pass]);
        Canvas.drawLine(QPointF(r - h, pass == 0 ? t : t + Scale), QPointF(r - h, b));
        // Ends one pixel short of the right line, which already covers the corner; overlapping
        // translucent strokes would leave a darker dot there.
        if (WithBottom)
            Canvas.drawLine(QPointF(l, b - h), QPointF(r - Scale, b - h));
        l += Scale;
        t += Scale;
        r += Scale;
        b += Scale;
    }
    Canvas.restore();
}

void DrawBoxBorder(QPainter& Canvas, const TIntRect& Rect, int Code, std::uint32_t Colour, float Scale)
{
    TBorder border;
    auto set = [Colour](TBorderEdge& e, int style) {
        e.beStyle = std::uint8_t(style);
        e.beColor = Colour;
        e.beSpace = 0;
    };
    if (Code >= 1 && Code <= 8) {
        for (TBorderEdge* e : { &border.btLeft, &border.btTop, &border.btRight, &border.btBottom })
            set(*e, Code + 0x10);
    } else if (Code == 9 || Code == 10) {
        // Opposite sides take mirrored styles because strokes are laid left to right and top to
        // bottom. Code 9 thus has its thin line outermost all round, and code 10 its thick one.
        const int near = Code == 9 ? 0x19 : 0x1A;
        const int far = Code == 9 ? 0x1A : 0x19;
        set(border.btLeft, near);
        set(border.btTop, near);
        set(border.btRight, far);
        set(border.btBottom, far);
    } else {
        return;
    }
    DrawBorderEdges(Canvas, Rect, border, Scale);
}

void DrawHorzLines(QPainter& Canvas, float X1, float X2, float Y, int Count, float Scale)
{
    // Colour and dash style come from the canvas's current pen, which is how the dotted sample
    // reaches these lines. The changed width and cap stay set afterwards.
    QPen pen = Canvas.pen();
    pen.setWidthF(Scale);
    pen.setCapStyle(Qt::FlatCap);
    Canvas.setPen(pen);
    for (int i = 0; i < Count; ++i) {
        const float y = (Y + float(i)) * Scale + Scale / 2;
        Canvas.drawLine(QPointF(X1 * Scale, y), QPointF(X2 * Scale, y));
    }
}

void DrawBorderStyleSample(QPainter& Canvas, int Kind, const QRectF& Rect, float Scale)
{
    const float x1 = float(Rect.left()) + 6;
    const float x2 = float(Rect.right()) - 6;
    const float top = float(Rect.top());
    const float H = float(Rect.height());
    Canvas.save();
    QPen pen(Canvas.pen().color(), Scale);
    pen.setStyle(Kind == 7 ? Qt::DotLine : Qt::SolidLine);
    Canvas.setPen(pen);
    switch (Kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        // Kind + 1 touching rows make one thick line, centred in the height. With H 20 and Kind 2
        // the rows start 9, 10 and 11 below the top.
        DrawHorzLines(Canvas, x1, x2, top + (H - float(Kind)) / 2, Kind + 1, Scale);
        break;
    case 5:
        // Two single rows with one empty row between them, 3 high in all.
        DrawHorzLines(Canvas, x1, x2, top + (H - 3) / 2, 1, Scale);
        DrawHorzLines(Canvas, x1, x2, top + (H - 3) / 2 + 2, 1, Scale);
        break;
    case 6:
        // Two double rows with one empty row between them: offsets 0 and 1, then 3 and 4.
        DrawHorzLines(Canvas, x1, x2, top + (H - 5) / 2, 2, Scale);
        DrawHorzLines(Canvas, x1, x2, top + (H - 5) / 2 + 3, 2, Scale);
        break;
    case 7:
        DrawHorzLines(Canvas, x1, x2, top + (H - 1) / 2, 1, Scale);
        break;
    case 8:
        // One row, a gap and three rows; the next kind is its mirror image.
        DrawHorzLines(Canvas, x1, x2, top + (H - 5) / 2, 1, Scale);
        DrawHorzLines(Canvas, x1, x2, top + (H - 5) / 2 + 2, 3, Scale);
        break;
    case 9:
        DrawHorzLines(Canvas, x1, x2, top + (H - 5) / 2, 3, Scale);
        DrawHorzLines(Canvas, x1, x2, top + (H - 5) / 2 + 4, 1, Scale);
        break;
    default:
        break;
    }
    Canvas.restore();
}
