/*
 * Breaks text into lines that fit a rectangle's width, draws them aligned, and shortens a single
 * line with an ellipsis. The breaker reads one character at a time and collects a word, which a
 * space, a CR or the end of the text then commits to the current line or to a new one. Each line
 * is listed with the offset in the text where it begins. When the height is limited and no further
 * line fits, the caller's own string is shortened. Widths are measured by the canvas, so its text
 * settings must not change between wrapping and drawing.
 */
#include "imaging/WrappedText.h"

#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

namespace {

constexpr QChar kCR = u'\r';
constexpr QChar kLF = u'\n';
constexpr QChar kSpace = u' ';

// The reading state of WrapLines. The current line is always the list's last item.
class TLineBreaker {
public:
    TLineBreaker(TDibCanvas& canvas, QString& text, const QRect& rect, int margin, float lineHeight, bool unlimited)
        : FCanvas(canvas)
        , FText(text)
        , FWidth(float(rect.width() - 2 * margin))
        , FHeight(float(rect.height()))
        , FSpaceWidth(canvas.SpaceWidth())
        , FLineHeight(lineHeight)
        , FUnlimited(unlimited)
    {
    }

    TDataStringList Run()
    {
        FLines.AddData(QString(), 0);
        // n can be kept although FText may shrink: a cut inside the loop makes the handler return
        // false, which ends the loop at once.
        const qsizetype n = FText.size();
        if (n == 0)
            return std::move(FLines);
        for (qsizetype i = 0; i < n; ++i) {
            const QChar ch = FText.at(i);
            // LF neither breaks a line nor ends a word, so "a\nb" is collected as "ab".
            if (ch == kLF)
                continue;
            if (ch == kSpace) {
                if (!Space(i))
                    return std::move(FLines);
            } else if (ch == kCR) {
                if (!CarriageReturn(i))
                    return std::move(FLines);
            } else {
                if (FWord.isEmpty())
                    FWordStart = i;
                FWord += ch;
            }
        }
        End(n);
        return std::move(FLines);
    }

private:
    // FY is the top of the current line, and the next line must end within the height. At height
    // 30 and line height 10, FY = 10 passes (20 >= 20) and FY = 20 fails, giving three lines. The
    // first line is never tested.
    bool RoomForLine() const { return FUnlimited || FHeight - FLineHeight >= FY + FLineHeight; }
    int Current() const { return FLines.Count() - 1; }
    // Where the word being collected begins; LF skipped inside a word makes this differ from
    // i - length(word), and the offsets have to point into the text as it is.
    qsizetype WordStart(qsizetype i) const { return FWord.isEmpty() ? i : FWordStart; }

    // The word moves to a new line; false when there is no room and the text was cut before it.
    bool BreakLine(qsizetype i, bool atSpace)
    {
        // The finished line is stored before AddData, which moves Current() on, and the start is
        // taken before FWord is cleared.
        FLines.setItems(Current(), FLine);
        const qsizetype start = WordStart(i);
        const bool room = RoomForLine();
        if (room)
            FLines.AddData(QString(), std::int32_t(start));
        else
            FText.truncate(start);
        FY += FLineHeight;
        FX = FWordWidth + FSpaceWidth;
        FLine = atSpace ? FWord + kSpace : FWord;
        FWord.clear();
        return room;
    }

    bool Space(qsizetype i)
    {
        // The word is tested without its space, which may pass the edge: at width 50, FX 30, word
        // 20 and space 5, the word stays and FX becomes 55, so the next word breaks.
        FWordWidth = FCanvas.TextWidth(FWord);
        if (FX + FWordWidth > FWidth)
            return BreakLine(i, true);
        FLine += FWord;
        FLine += kSpace;
        FWord.clear();
        FX += FWordWidth + FSpaceWidth;
        return true;
    }

    bool CarriageReturn(qsizetype i)
    {
        FWordWidth = FCanvas.TextWidth(FWord);
        if (FX + FWordWidth > FWidth) {
            if (!BreakLine(i, false))
                return false;
            FWordWidth = 0;
        }
        // The item ends in CR LF even for a lone CR, so its length can differ from the text's; use
        // the stored offsets.
        FLines.setItems(Current(), FLine + FWord + QStringLiteral("\r\n"));
        FLine.clear();
        FWord.clear();
        FX = 0;
        if (!RoomForLine()) {
            FText.truncate(i);
            return false;
        }
        // The next line begins after the CR and the LF that pairs with it; a lone CR has none.
        const qsizetype next = i + 1 < FText.size() && FText.at(i + 1) == kLF ? i + 2 : i + 1;
        FLines.AddData(QString(), std::int32_t(next));
        FY += FLineHeight;
        return true;
    }

    void End(qsizetype n)
    {
        FWordWidth = FCanvas.TextWidth(FWord);
        if (FX + FWordWidth <= FWidth) {
            FLines.setItems(Current(), FLine + FWord);
            return;
        }
        FLines.setItems(Current(), FLine);
        if (RoomForLine()) {
            FLines.AddData(FWord, std::int32_t(WordStart(n)));
            return;
        }
        // The last line of a limited text: the only place where a word is split.
        qsizetype removed = 0;
        while (!FWord.isEmpty() && FX + FCanvas.TextWidth(FWord) > FWidth) {
            FWord.chop(1);
            ++removed;
        }
        FLines.setItems(Current(), FLine + FWord);
        FText.truncate(n - removed);
    }

    TDibCanvas& FCanvas;
    QString& FText;
    const float FWidth;
    const float FHeight;
    const float FSpaceWidth;
    const float FLineHeight;
    const bool FUnlimited;
    TDataStringList FLines;
    QString FLine;
    QString FWord;
    qsizetype FWordStart { 0 };
    float FX { 0 };
    float FWordWidth { 0 };
    float FY { 0 };
};

// The text of a line without the CR and LF that end it.
QStringView WithoutLineEnd(const QString& s)
{
    QStringView v(s);
    while (!v.isEmpty() && (v.back() == kCR || v.back() == kLF))
        v.chop(1);
    return v;
}

} // namespace

TDataStringList WrapLines(TDibCanvas& Canvas, QString& Text, const QRect& Rect, int Margin, float LineHeight,
    bool Unlimited)
{
    return TLineBreaker(Canvas, Text, Rect, Margin, LineHeight, Unlimited).Run();
}

void DrawWrappedText(TDibCanvas& Canvas, const QRect& Rect, int Margin, int LineHeightPts, const QString& Text,
    TTextAlign Align)
{
    // WrapLines needs a string it may cut, but with no height limit it cuts nothing.
    QString text = Text;
    const TDataStringList lines = WrapLines(Canvas, text, Rect, Margin, float(LineHeightPts), true);
    // Points to pixels at 96 per inch: 12 becomes 16. Zero takes the font's own height.
    const int step = LineHeightPts != 0 ? RoundHalfEven(double(LineHeightPts) * 96.0 / 72.0)
                                        : RoundHalfEven(double(Canvas.TextHeight()));
    const float inner = float(Rect.width() - 2 * Margin);
    const float left = float(Rect.left() + Margin);
    float y = float(Rect.top());
    for (int i = 0; i < lines.Count(); ++i) {
        // s is only a view, so item has to outlive it.
        const QString item = lines.Items(i);
        const QStringView s = WithoutLineEnd(item);
        const float w = Canvas.TextWidth(s);
        float x = left;
        // With inner 100 and w 60, the shift is 20 centred and 40 trailing; a line wider than
        // inner starts left of the margin when centred.
        if (Align == TTextAlign::Center)
            x = left + (inner - w) / 2;
        else if (Align == TTextAlign::Trailing)
            x = left + inner - w;
        Canvas.TextOut(x, y, s);
        y += float(step);
    }
}

QString ElideText(TDibCanvas& Canvas, const QString& Text, float Width)
{
    if (Text.isEmpty() || Canvas.TextWidth(Text) <= Width)
        return Text;
    const QString dots(QChar(0x2026));
    int lo = 0;
    int hi = int(Text.size());
    while (lo < hi) {
        // Rounding up makes lo = mid advance: with lo 3 and hi 4, rounding down would repeat 3
        // forever.
        const int mid = (lo + hi + 1) / 2;
        if (Canvas.TextWidth(QStringView(Text).left(mid).trimmed().toString() + dots) <= Width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // Trimming keeps a space from standing before the ellipsis. If no prefix fits, lo stays 0 and
    // the ellipsis alone is returned, even if wider than Width.
    return QStringView(Text).left(lo).trimmed().toString() + dots;
}
