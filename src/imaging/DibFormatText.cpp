// Format text: plain text with "~" codes, laid out line by line into a rectangle. Each line is
// measured once (MeasureFormatLine: where it breaks, how wide and tall it is) and then drawn once
// (DrawFormatLine) from the same state, so that drawing applies the line's codes as measuring did.
//
// The codes: "~B", "~I", "~U" toggle bold, italic, underline; "~C" and six hexadecimal digits
// RRGGBB set the text colour (0 selects the colour the call started with); "~-" and "~_" toggle
// superscript and subscript, "~0" ends both; "~M" and "~N" open or close the red or violet
// highlight (bold); "~P" and two letters record paragraph values; "~Y" toggles the Symbol font;
// "~/" and "~\" break the line; "~E" ... "~e" hold an inline equation. Any other code draws nothing.
// Letters count in either case.
#include "imaging/DibCanvas.h"

#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvasEquation.h"
#include "imaging/DibCanvas_p.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

struct TDibCanvas::TFormatLine {
    // Characters consumed: where the next line starts.
    qsizetype Count { 0 };
    // Device pixels.
    float Width { 0 };
    int Height { 0 };
    int Ascent { 0 };
    // 0 broken by width or a forced break, 1 ended at a carriage return, 2 at the end of the text.
    int EndKind { 0 };
};

struct TDibCanvas::TFormatState {
    std::uint32_t TextColor { 0 };
    QFont Font;
    int ScriptMode { 0 };
};

namespace {

// Longer texts are laid out up to here.
constexpr qsizetype MaxFormatText = 65535;
// Tab stops, in device pixels from the surface's origin.
constexpr float TabStop = 48;

enum THighlight : std::uint8_t { NoHighlight = 0, RedHighlight = 1, VioletHighlight = 3 };

// The next tab stop strictly right of the pen.
float NextTabStop(float pen)
{
    return (std::floor(pen / TabStop) + 1) * TabStop;
}

bool IsEquationCode(QChar c)
{
    return c == u'E' || c == u'e';
}

// The equation's text form from `from` up to the next "~e" (either case), other tildes dropped.
// `end` receives the index after the closing code, or the text's length when there is none.
QString CollectEquation(QStringView p, qsizetype from, qsizetype& end, bool& closed)
{
    QString text;
    closed = false;
    qsizetype i = from;
    while (i < p.size()) {
        if (p[i] == u'~') {
            if (i + 1 < p.size() && IsEquationCode(p[i + 1])) {
                closed = true;
                end = i + 2;
                return text;
            }
            ++i;
            continue;
        }
        text.append(p[i]);
        ++i;
    }
    end = p.size();
    return text;
}

// Restores the surface state that an equation's layout on the surface may have touched.
class TEquationScope {
public:
    TEquationScope(TDibCanvas& canvas)
        : FCanvas(canvas)
        , FFont(canvas.Font())
        , FTextColor(canvas.TextColor())
        , FScriptMode(canvas.ScriptMode())
        , FAlign(canvas.TextAlignment())
    {
    }
    ~TEquationScope()
    {
        if (FCanvas.TextColor() != FTextColor)
            FCanvas.SetTextColor(FTextColor);
        FCanvas.SetTextAlignment(FAlign);
        if (!(FCanvas.Font() == FFont) || FCanvas.ScriptMode() != FScriptMode) {
            FCanvas.SetFont(FFont);
            FCanvas.SetScriptMode(FScriptMode);
        }
    }
    TEquationScope(const TEquationScope&) = delete;
    TEquationScope& operator=(const TEquationScope&) = delete;

private:
    TDibCanvas& FCanvas;
    QFont FFont;
    std::uint32_t FTextColor;
    int FScriptMode;
    TDibFontDrawTextOptions FAlign;
};

} // namespace

void TDibCanvas::SetSpecialDibTextColor(std::uint32_t NColor, std::uint32_t MColor)
{
    FVioletTextColor = NColor;
    FRedTextColor = MColor;
}

TDibCanvas::TFormatState TDibCanvas::SaveFormatState() const
{
    return TFormatState { FTextColor, FFont, FScriptMode };
}

void TDibCanvas::RestoreFormatState(const TFormatState& AState)
{
    SetTextColor(AState.TextColor);
    FFont = AState.Font;
    FScriptMode = AState.ScriptMode;
    FontChanged();
}

// Applies the code whose character is p[i] and returns the index after everything it consumed.
qsizetype TDibCanvas::ApplyFormatCode(QStringView p, qsizetype i, std::uint32_t ADefaultColor,
    std::uint8_t& AHighlight)
{
    const char16_t code = FoldAscii(p[i].unicode());
    qsizetype next = i + 1;
    const auto highlight = [&](std::uint8_t state, std::uint32_t color) {
        if (AHighlight == state) {
            AHighlight = NoHighlight;
            SetTextColor(ADefaultColor);
            FFont.setBold(false);
        } else {
            AHighlight = state;
            SetTextColor(color);
            FFont.setBold(true);
        }
        FFont.setItalic(false);
        FFont.setUnderline(false);
        FFont.setStrikeOut(false);
        FontChanged();
    };
    switch (code) {
    case u'B':
        FFont.setBold(!FFont.bold());
        FontChanged();
        break;
    case u'I':
        FFont.setItalic(!FFont.italic());
        FontChanged();
        break;
    case u'U':
        FFont.setUnderline(!FFont.underline());
        FontChanged();
        break;
    case u'C': {
        // Six characters whatever they are, fewer where the text ends.
        const qsizetype end = std::min(p.size(), next + 6);
        const std::uint32_t color = HexToColor(p.sliced(next, end - next));
        SetTextColor(color == 0 ? ADefaultColor : color);
        next = end;
        break;
    }
    case u'-':
        SetScriptMode(FScriptMode == 1 ? 0 : 1);
        break;
    case u'_':
        SetScriptMode(FScriptMode == -1 ? 0 : -1);
        break;
    case u'0':
        SetScriptMode(0);
        break;
    case u'M':
        highlight(RedHighlight, FRedTextColor);
        break;
    case u'N':
        highlight(VioletHighlight, FVioletTextColor);
        break;
    case u'P':
        // Recorded for the caller; a letter that means nothing is consumed all the same.
        if (next < p.size()) {
            switch (FoldAscii(p[next].unicode())) {
            case u'L': FGlobalAlign = 0; break;
            case u'C': FGlobalAlign = 1; break;
            case u'R': FGlobalAlign = 2; break;
            case u'J': FGlobalAlign = 3; break;
            default: break;
            }
            ++next;
        }
        if (next < p.size()) {
            switch (FoldAscii(p[next].unicode())) {
            case u'N': FGlobalIndent = 0; break;
            case u'F': FGlobalIndent = 1; break;
            case u'H': FGlobalIndent = 2; break;
            default: break;
            }
            ++next;
        }
        break;
    case u'Y':
        FFont.setFamily(FFont.family() != FFormatFamily ? FFormatFamily : QStringLiteral("Symbol"));
        FontChanged();
        break;
    default:
        break;
    }
    return next;
}

// When measuring meets a word the platform font has not shaped, the new words in the stretch of
// text ahead are shaped: the codes are walked as measuring will walk them, the new words gathered
// by font, and each font's words shaped in one layout, which costs about what one word alone does.
// A stretch covers several lines; the state is put back afterwards.
void TDibCanvas::ShapeAhead(QStringView p, std::uint8_t AHighlight)
{
    if (!FLayout || FUseDibFont || p.isEmpty())
        return;
    const QChar* at = p.data();
    if (at >= FShapedFrom && at < FShapedTo)
        return;
    constexpr qsizetype Stretch = 1024;
    const TFormatState saved = SaveFormatState();
    const std::uint8_t align = FGlobalAlign;
    const std::uint8_t indent = FGlobalIndent;
    struct TNewWords {
        std::shared_ptr<const TPlatformFont> Font;
        QString Text;
        std::unordered_set<QStringView, TPlatformFont::TKeyHash, TPlatformFont::TKeyEqual> Seen;
    };
    std::vector<TNewWords> found;
    const auto gather = [&](QStringView word) {
        if (!TPlatformFont::CanShapeTogether(word) || FLayout->Has(word))
            return;
        auto it = std::find_if(found.begin(), found.end(), [&](const TNewWords& f) { return f.Font == FLayout; });
        if (it == found.end())
            it = found.insert(found.end(), TNewWords { FLayout, QString(), {} });
        if (!it->Seen.insert(word).second)
            return;
        if (!it->Text.isEmpty())
            it->Text += u' ';
        it->Text += word;
    };
    std::uint8_t highlight = AHighlight;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = p.size();
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        const bool code = c == u'~' && i + 1 < n;
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n' && c != 0 && !code)
            continue;
        gather(p.sliced(start, i - start));
        if (c == 0 || (i >= Stretch && c == u' '))
            break;
        if (code) {
            if (IsEquationCode(p[i + 1])) {
                qsizetype after = n;
                bool closed = false;
                CollectEquation(p, i + 2, after, closed);
                i = after - 1;
            } else {
                i = ApplyFormatCode(p, i + 1, 0, highlight) - 1;
            }
        }
        start = i + 1;
    }
    if (i >= n)
        gather(p.sliced(start));
    RestoreFormatState(saved);
    FGlobalAlign = align;
    FGlobalIndent = indent;
    for (const TNewWords& f : found)
        f.Font->ShapeWords(f.Text);
    FShapedFrom = at;
    FShapedTo = at + std::max<qsizetype>(i, 1);
}

bool TDibCanvas::Shaped(QStringView AWord) const
{
    return !FLayout || FUseDibFont || !TPlatformFont::CanShapeTogether(AWord) || FLayout->Has(AWord);
}

TDibCanvas::TFormatLine TDibCanvas::MeasureFormatLine(const QRectF& ARt, QStringView p, bool AWrap)
{
    // Every line starts from a font made for the state in force: only a script mode changes it.
    if (FScriptMode != 0)
        SetScriptMode(0);
    TFormatLine line;
    line.Height = RoundHalfEven(LineHeight() * double(FScale));
    line.Ascent = FBaseline;
    const qsizetype n = p.size();
    if (n == 0)
        return line;

    const float right = float(ARt.right());
    const float left = float(ARt.left());
    float pen = left;
    qsizetype wordStart = 0;
    qsizetype breakPos = 0;
    std::uint8_t highlight = NoHighlight;
    char16_t previous = 0;
    // The pending word is p[wordStart, end); flushing measures it and empties it.
    const auto flush = [&](qsizetype end) {
        float w = 0;
        if (end > wordStart) {
            const QStringView word = p.sliced(wordStart, end - wordStart);
            // A word shaped before measures as TextWidth would measure it, found once.
            const TPlatformFont::TWord* known
                = FLayout && !FUseDibFont && FJustify.JustifyAdd <= 0 ? FLayout->Find(word) : nullptr;
            // A new word past the stretch shaped so far has the stretch ahead shaped, in the style
            // now in force; where every word is known, nothing is walked twice.
            if (!known && p.data() + wordStart >= FShapedTo && !Shaped(word))
                ShapeAhead(p.sliced(wordStart), highlight);
            w = (known ? known->Advance / FScale : TextWidth(word)) * FScale;
        }
        wordStart = end;
        return w;
    };
    const auto fits = [&](float w) { return pen + w <= right; };

    qsizetype i = 0;
    for (;;) {
        const char16_t c = i < n ? p[i].unicode() : 0;
        // A tilde as the last character ends the text like the terminator.
        const bool end = c == 0 || (c == u'~' && i + 1 >= n);
        if (end || c == u'\r') {
            const float w = flush(i);
            if (!AWrap) {
                line.Width += w;
            } else if (fits(w)) {
                if (end)
                    breakPos = n;
                else
                    breakPos = (i + 1 < n && p[i + 1] == u'\n') ? i + 2 : i + 1;
                line.EndKind = end ? 2 : 1;
                line.Width += w;
            }
            break;
        }
        if (c == u'\t') {
            const float w = flush(i);
            pen = NextTabStop(pen + w);
            line.Width = pen - left;
            previous = u' ';
            wordStart = ++i;
            continue;
        }
        if (c == u' ' || c == u'/' || c == u'\\') {
            const float w = flush(i);
            if (AWrap && !fits(w))
                break;
            // The space of the style in force, which a code before it may have changed.
            pen += w + FSpaceWidth;
            line.Width += w + FSpaceWidth;
            breakPos = i + 1;
            previous = c;
            wordStart = ++i;
            continue;
        }
        if (c == u'-' || c == 0x2013 || c == 0x2014) {
            // A leading minus sign stays with its number.
            if (previous != u' ') {
                const float w = flush(i + 1);
                if (AWrap && !fits(w))
                    break;
                pen += w;
                line.Width += w;
                breakPos = i + 1;
            }
            previous = c;
            ++i;
            continue;
        }
        if (c == u'~') {
            const float w = flush(i);
            const QChar code = p[i + 1];
            if (code == u'/' || code == u'\\') {
                if (!AWrap) {
                    line.Width += w;
                } else if (fits(w)) {
                    line.Width += w;
                    breakPos = i + 2;
                }
                line.EndKind = 0;
                break;
            }
            if (AWrap && !fits(w))
                break;
            pen += w;
            line.Width += w;
            if (IsEquationCode(code)) {
                breakPos = i;
                qsizetype after = n;
                bool closed = false;
                const QString form = CollectEquation(p, i + 2, after, closed);
                float width = 0;
                int height = 0;
                int above = 0;
                if (std::unique_ptr<IInlineEquation> eq = CreateInlineEquation()) {
                    TEquationScope scope(*this);
                    int index = 0;
                    eq->ImportFrom(form, index);
                    eq->SetFontSize(float(int(FontSize())));
                    eq->UpdateSpacing(SpaceWidth());
                    eq->Invalidate(*this);
                    width = eq->GetWidth() * FScale;
                    height = RoundHalfEven(eq->GetHeight() * double(FScale));
                    above = RoundHalfEven(eq->GetAboveHeight() * double(FScale));
                }
                // An equation that does not fit starts the next line, and only the line that
                // holds it grows to its size.
                if (AWrap && !fits(width))
                    break;
                pen += width;
                line.Width += width;
                line.Height = std::max(line.Height, height);
                line.Ascent = std::max(line.Ascent, above);
                breakPos = after;
                if (!closed) {
                    line.EndKind = 2;
                    break;
                }
                wordStart = i = after;
                continue;
            }
            wordStart = i = ApplyFormatCode(p, i + 1, 0, highlight);
            continue;
        }
        previous = c;
        ++i;
    }
    line.Count = breakPos;
    return line;
}

void TDibCanvas::DrawFormatLine(float x, float y, QStringView p, qsizetype ACount, int AAscent, bool AMeasureOnly)
{
    SetTextJustification(0, 0);
    // A highlight that spans a line break closes on the next line because its state comes from
    // the colour the previous line left.
    std::uint8_t highlight = FTextColor == FRedTextColor ? RedHighlight
        : (FTextColor == FVioletTextColor ? VioletHighlight : NoHighlight);
    const double wholeSize = RoundHalfEven(FontSize());
    if (ACount <= 0)
        return;
    FTextAlign = dtoLeft | dtoBaseline;
    const float baseline = y + float(AAscent);
    const qsizetype n = std::min(ACount, p.size());
    float pen = x;
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) {
        if (end > runStart) {
            const QStringView run = p.sliced(runStart, end - runStart);
            const float w = AMeasureOnly ? TextWidth(run) : TextOut(pen / FScale, baseline / FScale, run);
            pen += w * FScale;
        }
        runStart = end;
    };

    qsizetype i = 0;
    while (i < n) {
        const char16_t c = p[i].unicode();
        if (c == 0 || c == u'\r')
            break;
        if (c == u'\t') {
            flush(i);
            pen = NextTabStop(pen);
            runStart = ++i;
            continue;
        }
        if (c != u'~') {
            ++i;
            continue;
        }
        flush(i);
        // A tilde as the last character ends the text.
        if (i + 1 >= p.size()) {
            runStart = i = p.size();
            break;
        }
        if (IsEquationCode(p[i + 1])) {
            qsizetype after = p.size();
            bool closed = false;
            const QString form = CollectEquation(p, i + 2, after, closed);
            if (std::unique_ptr<IInlineEquation> eq = CreateInlineEquation()) {
                TEquationScope scope(*this);
                int index = 0;
                eq->ImportFrom(form, index);
                eq->SetColor(FTextColor);
                eq->SetTextColor(FTextColor);
                eq->SetBasePoint(QPointF(pen / FScale, baseline / FScale));
                eq->UpdateSpacing(SpaceWidth());
                eq->SetFontSize(float(RoundHalfEven(FontSize())));
                eq->Invalidate(*this);
                if (!AMeasureOnly) {
                    // An equation may move and clip the painter for its parts.
                    ForgetRunTarget();
                    eq->Draw(*this);
                    ForgetRunTarget();
                }
                pen += eq->GetWidth() * FScale;
            }
            runStart = i = after;
            continue;
        }
        runStart = i = ApplyFormatCode(p, i + 1, FDefaultColor, highlight);
    }
    flush(std::min(i, n));
    SetFontSize(wholeSize);
    FontChanged();
    FTextAlign = dtoTop;
}

struct TDibCanvas::TRunTargetScope {
    explicit TRunTargetScope(TDibCanvas& ACanvas) : Canvas(ACanvas)
    {
        Canvas.ForgetRunTarget();
        ++Canvas.FFormatDepth;
    }
    ~TRunTargetScope()
    {
        --Canvas.FFormatDepth;
        Canvas.ForgetRunTarget();
    }
    TRunTargetScope(const TRunTargetScope&) = delete;
    TRunTargetScope& operator=(const TRunTargetScope&) = delete;
    TDibCanvas& Canvas;
};

float TDibCanvas::DrawFormatText(QRectF& ARt, QStringView p, TDibFontDrawTextOptions Flag, int* EndLineWidth)
{
    const TRunTargetScope runs(*this);
    QStringView text = p.first(std::min(p.size(), MaxFormatText));
    if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
        text = text.first(zero);

    SetTextColor(FTextColor);
    FShapedFrom = FShapedTo = nullptr;
    QRectF rt = ScaleRectF(ARt, FScale);
    SetTextJustification(0, 0);
    FFont.setBold(false);
    FFont.setItalic(false);
    FFont.setUnderline(false);
    FFont.setStrikeOut(false);
    FScriptMode = 0;
    FontChanged();
    FDefaultColor = FTextColor;
    FFormatFamily = FFont.family();
    const double startSize = FontSize();
    const bool calculate = Flag & dtoCalculate;

    const auto placeX = [&](float width) {
        if (Flag & dtoCenter)
            return float(rt.left() + (rt.width() - width) / 2);
        if (Flag & dtoRight)
            return float(rt.right() - width);
        return float(rt.left());
    };

    float result = 0;
    if (Flag & dtoWordBreak) {
        float y = float(rt.top());
        float total = 0;
        float widest = 0;
        qsizetype pos = 0;
        for (;;) {
            TFormatState saved;
            if (!calculate)
                saved = SaveFormatState();
            const QStringView rest = text.sliced(pos);
            const TFormatLine line = MeasureFormatLine(rt, rest, true);
            widest = std::max(widest, line.Width);
            if (!calculate)
                RestoreFormatState(saved);
            if (line.Count > 0) {
                const float x = placeX(line.Width);
                if (EndLineWidth)
                    *EndLineWidth = RoundHalfEven((x + line.Width) / FScale);
                if (!calculate)
                    DrawFormatLine(x, y, rest, line.Count, line.Ascent, false);
            }
            total += float(line.Height);
            pos = std::min(pos + line.Count, text.size());
            if (line.Count == 0)
                break;
            y += float(line.Height);
            if (line.EndKind == 2)
                break;
        }
        if (calculate)
            rt.setRight(rt.left() + widest);
        result = total;
    } else {
        const TFormatState saved = SaveFormatState();
        const TFormatLine line = MeasureFormatLine(rt, text, false);
        RestoreFormatState(saved);
        float x = float(rt.left());
        if (calculate) {
            rt.setRight(rt.left() + line.Width);
        } else {
            x = placeX(line.Width);
            float y = float(rt.top());
            if (Flag & dtoVCenter)
                y += float(rt.height() - line.Height) / 2;
            else if (Flag & dtoBottom)
                y += float(rt.height() - line.Height);
            DrawFormatLine(x, y, text, text.size(), line.Ascent, false);
        }
        if (EndLineWidth)
            *EndLineWidth = RoundHalfEven((x + line.Width) / FScale);
        result = float(line.Height);
    }

    FScriptMode = 0;
    FFont.setFamily(FFormatFamily);
    SetFontSize(startSize);
    FontChanged();
    if (calculate) {
        ARt.setRight(ARt.left() + (rt.right() - rt.left()) / FScale);
        ARt.setBottom(ARt.top() + result / FScale);
    }
    return result / FScale;
}
