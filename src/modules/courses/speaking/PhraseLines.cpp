/*
 * Turns the text of a phrase page into parsed lines, measures them and paints them over one or
 * more canvases. Parsing peels the marks off the front of a line in a fixed order and leaves the
 * text to format. Rendering measures all lines first, since the total height decides how many
 * strips are needed, and then draws each strip with the lines that touch it. Measuring and drawing
 * must agree on font, text width and offsets, or lines would overlap or leave gaps.
 */
#include "modules/courses/speaking/PhraseLines.h"

#include "controls/Theme.h"
#include "exercises/ExerciseKinds.h"
#include "imaging/DibCanvas.h"
#include "platform/FontMapping.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEmptyLine = 16;
constexpr float kLineGap = 6;
constexpr float kTextLeft = 95;
constexpr float kLeftMargin = 5;
constexpr float kLabelRight = 36;

// The text after a mark of delimiter d at the start: the part up to the next d goes to part.
// Without a second d only the first is dropped.
QString TakeMark(const QString& AText, QChar d, QString& part, bool& found)
{
    // For "#A#Hello" the closing mark is at 2, so part becomes "A" and "Hello" is returned.
    // "##Hello" counts as found with an empty part.
    found = false;
    if (!AText.startsWith(d))
        return AText;
    const qsizetype close = AText.indexOf(d, 1);
    if (close < 0)
        return AText.mid(1);
    found = true;
    part = AText.mid(1, close - 1);
    return AText.mid(close + 1);
}

float TextLeft(const TPhraseLine& ALine)
{
    return ALine.FromLeft ? kLeftMargin : kTextLeft;
}

// The width is the one DrawPhraseLine uses, 446 units or 536 from the left margin, so both wrap
// the text alike. The height of 100000 only leaves room for the text.
float TextHeight(TDibCanvas& ACanvas, const TPhraseLine& ALine)
{
    QRectF r(TextLeft(ALine), 0, PhraseTextRight - TextLeft(ALine), 100000);
    return ACanvas.DrawFormatText(r, ALine.Text, TDibFontDrawTextOptions(dtoWordBreak | dtoCalculate));
}

} // namespace

TPhraseLine ParsePhraseLine(const QString& ALine)
{
    TPhraseLine line;
    if (ALine.isEmpty()) {
        line.Empty = true;
        return line;
    }
    // Each mark is seen only at the very start of what the step before left. "#A#@12@|Hi" gives
    // label "A", sound 12 and "Hi" from the left margin, while in "|#A#Hi" the "#A#" stays in the
    // text.
    QString text = TakeMark(ALine, u'#', line.Label, line.HasLabel);
    QString sound;
    text = TakeMark(text, u'@', sound, line.HasSound);
    if (line.HasSound) {
        bool ok = false;
        line.Sound = sound.trimmed().toInt(&ok);
        if (!ok)
            line.Sound = 0;
    }
    text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    if (text.startsWith(u'|')) {
        line.FromLeft = true;
        text.remove(0, 1);
    }
    line.Text = text;
    return line;
}

QStringList PhraseContentLines(const QString& AContent)
{
    QString text = AContent;
    // 146 and 133 are the Windows-1252 codes of these characters; in Unicode the same numbers are
    // control characters.
    text.replace(QChar(146), QChar(8217));
    text.replace(QChar(133), QChar(8230));
    // As a string list reads a text, and by hand: a regular expression finds no break in text
    // that is not valid UTF-16.
    return exercises::SplitLines(text);
}

void SetPhraseFont(TDibCanvas& ACanvas)
{
    ACanvas.SetUseDibFont(false);
    QFont font(MapFontFamily(QStringLiteral("Merriweather")));
    font.setPointSizeF(16);
    ACanvas.SetFont(font);
    ACanvas.SetTextColor(0);
    ACanvas.SetOpacity(85);
}

// The current font sets the result, so SetPhraseFont must come first. With a line height of 24, a
// sound line with one row of text gives max(48, 12 + 24) + 6 = 54, and one with two rows gives 12
// + 48 + 6 = 66.
float MeasurePhraseLine(TDibCanvas& ACanvas, const TPhraseLine& ALine)
{
    if (ALine.Empty)
        return kEmptyLine;
    float a = 0, minimum = 0;
    if (ALine.HasSound) {
        a = (PhraseSoundHeight - ACanvas.LineHeight()) / 2;
        minimum = PhraseSoundHeight;
    }
    return std::max(minimum, a + TextHeight(ACanvas, ALine)) + kLineGap;
}

void DrawPhraseLine(TDibCanvas& ACanvas, const TPhraseLine& ALine, float Y, const TPhraseSoundButton& AAddButton)
{
    if (ALine.Empty)
        return;
    // Taken before the label changes the font, because LineHeight depends on it. The text starts 2
    // units higher than MeasurePhraseLine allows for, so it stays within the measured height.
    const float a = ALine.HasSound ? (PhraseSoundHeight - ACanvas.LineHeight() - 4) / 2 : 0;
    if (ALine.HasLabel) {
        ACanvas.Line(0, Y, ACanvas.Width(), Y, theme::speaking::PhraseSeparator.Stored(), 0.5f, 1);
        QFont label(MapFontFamily(QStringLiteral("Arial")));
        label.setPointSizeF(ACanvas.Font().pointSizeF());
        label.setBold(true);
        const QFont text = ACanvas.Font();
        ACanvas.SetFont(label);
        ACanvas.SetTextColor(theme::speaking::PhraseLabelInk.Stored());
        // The label is right-aligned: one 20 units wide starts at 36 - 20 = 16.
        ACanvas.TextOut(kLabelRight - ACanvas.TextWidth(ALine.Label), Y + a, ALine.Label);
        // The phrase font and colour go back before the text is drawn; the lines that follow on
        // this canvas need them too.
        ACanvas.SetFont(text);
        ACanvas.SetTextColor(0);
    }
    if (ALine.HasSound && AAddButton)
        AAddButton(42, Y + 2, ALine.Sound);
    QRectF r(TextLeft(ALine), Y + a, PhraseTextRight - TextLeft(ALine), 100000);
    ACanvas.DrawFormatText(r, ALine.Text, TDibFontDrawTextOptions(dtoWordBreak));
}

float RenderPhraseContent(std::vector<std::unique_ptr<TDibCanvas>>& AStrips, float AScale, const QString& AContent,
    const TPhraseSoundButton& AAddButton)
{
    if (AStrips.empty())
        AStrips.push_back(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality));
    TDibCanvas& first = *AStrips.front();
    first.SetScaleFactor(AScale);
    // The first strip also serves as the measuring surface, so it needs the same scale and font as
    // the strips drawn later.
    SetPhraseFont(first);
    std::vector<TPhraseLine> lines;
    for (const QString& text : PhraseContentLines(AContent))
        lines.push_back(ParsePhraseLine(text));
    std::vector<float> heights;
    heights.reserve(lines.size());
    float total = 0;
    for (const TPhraseLine& line : lines) {
        heights.push_back(MeasurePhraseLine(first, line));
        total += heights.back();
    }
    const float page = total + 8;
    // A total of 4500 makes a page of 4508 and so three strips, 2000, 2000 and 508 units high.
    const auto count = std::size_t(std::max(1.0f, std::ceil(page / PhraseStripHeight)));
    // Strips from an earlier call are reused and surplus ones dropped; new places are null until
    // the loop fills them.
    AStrips.resize(count);
    float top = 0;
    for (std::unique_ptr<TDibCanvas>& strip : AStrips) {
        if (!strip)
            strip = std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality);
        TDibCanvas& c = *strip;
        c.SetScaleFactor(AScale);
        SetPhraseFont(c);
        const float h = std::min(PhraseStripHeight, page - top);
        c.SetCanvasSize(int(std::lround(AScale * PhraseSurfaceWidth)), int(std::lround(AScale * h)));
        if (c.BeginScene()) {
            c.Clear();
            // A line across the strip's edge is drawn in both strips; its button comes with the
            // strip it starts in.
            const TPhraseSoundButton onPage = [&](float x, float y, int n) {
                if (AAddButton)
                    AAddButton(x, y + top, n);
            };
            float y = 0;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // A line at 1980 with height 54 is drawn at 1980 in the first strip, with its
                // button, and at -20 in the second, without one. A line that ends exactly at 2000
                // is left out of the second strip.
                if (y + heights[i] > top && y < top + h)
                    DrawPhraseLine(c, lines[i], y - top, y >= top ? onPage : TPhraseSoundButton());
                y += heights[i];
            }
            c.EndScene();
        }
        // Moves on even when the scene could not begin, so the later strips keep their place on
        // the page.
        top += h;
    }
    return total;
}
