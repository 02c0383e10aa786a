/*
 * Sizes the grid of category buttons and turns lexicon text into marked list rows and back. The
 * functions work from their arguments alone and share no state. A stored line goes through
 * ParseLexWordLine and LexWordRowText to become a two-line row; LexSelectionRow joins such a row
 * with a colon, and SplitLexSelection takes the joined row apart again.
 */
#include "modules/words/LexiconText.h"

#include "platform/Rounding.h"
#include "shell/Common.h"

#include <QStringList>

#include <cmath>

namespace {

constexpr int kWideButton = 230;
constexpr int kTallButton = 116;
constexpr int kGap = 5;
constexpr int kLabel = 50;

} // namespace

TLexCategoryGrid LayoutCategoryGrid(float W, float H)
{
    TLexCategoryGrid g;
    const int c = W - 20 >= 940 ? 4 : 3;
    const int Hr = RoundHalfEven(H);
    int w = kWideButton;
    int h = kTallButton;
    const int rowsNeeded = c == 4 ? 4 : 5;
    const float roomFor = c == 4 ? 484 : 605;
    // A full-size button and its gap take 121 in height, so 484 is four rows and 605 is five. With
    // four columns and H = 450, h is 400 / 4 - 5 = 95 and w follows as 188.
    if (!(H - kLabel >= roomFor)) {
        h = (Hr - kLabel) / rowsNeeded - kGap;
        w = RoundHalfEven(h * 1.9827586206896552);
    }
    // The + 1 rounds up, which holds because neither 3 nor 4 divides 14; a count that divides
    // evenly would gain an empty row.
    const int r = LexCategoryCount / c + 1;
    int tw = c * (w + kGap);
    int th = r * (h + kGap) + kLabel;
    // With W = 620 and full-size buttons, three columns need 705 but have 600, so w becomes 195
    // and h 98.
    if (tw > W - 20) {
        const int Wr = RoundHalfEven(W);
        w = (Wr - 20) / c - kGap;
        h = RoundHalfEven(w * 0.5043478260869565);
        tw = c * (w + kGap);
        th = r * (h + kGap) + kLabel;
    }
    g.Columns = c;
    g.ButtonWidth = std::max(0, w);
    g.ButtonHeight = std::max(0, h);
    g.Bounds = QRectF((W - tw) / 2.0, (H - th) / 2.0, tw, th);
    for (int i = 0; i < LexCategoryCount; ++i)
        g.Buttons[std::size_t(i)] = QRectF((w + kGap) * (i % c), (h + kGap) * (i / c) + kLabel, g.ButtonWidth, g.ButtonHeight);
    return g;
}

QString LexGroupRowText(const QString& ATitle, const QString& ADesc)
{
    const qsizetype colon = ATitle.indexOf(u':');
    const QString first = colon < 0
        ? QStringLiteral("~M") + ATitle + QStringLiteral("~m")
        : QStringLiteral("~M") + ATitle.left(colon + 1) + QStringLiteral("~m~N") + ATitle.mid(colon + 1) + QStringLiteral("~n");
    return first + QStringLiteral("\r\n") + ADesc;
}

TLexWordLine ParseLexWordLine(QString ALine)
{
    TLexWordLine w;
    // The picture number is cut off first, or it would end up in the meaning: "cat:mèo\12" gives
    // picture 12 and leaves "cat:mèo". Text that is no number gives 0.
    if (const qsizetype slash = ALine.indexOf(u'\\'); slash >= 0) {
        bool ok = false;
        const int n = ALine.mid(slash + 1).trimmed().toInt(&ok);
        w.Picture = ok ? n : 0;
        ALine.truncate(slash);
    }
    if (const qsizetype colon = ALine.indexOf(u':'); colon >= 0) {
        w.Word = ALine.left(colon).trimmed();
        w.Meaning = ALine.mid(colon + 1).trimmed();
        w.Meaning.replace(u'(', QStringLiteral("~I(")).replace(u')', QStringLiteral(")~i"));
    } else {
        w.Word = ALine.trimmed();
    }
    return w;
}

QString LexWordRowText(const TLexWordLine& AWord)
{
    return QStringLiteral("~M") + AWord.Word + QStringLiteral("~m\r\n") + AWord.Meaning;
}

QString LexSelectionRow(const QString& ARowText)
{
    // CR LF is preferred because two characters must then be skipped; skipping one would leave the
    // LF at the start of the meaning.
    const qsizetype cr = ARowText.indexOf(QStringLiteral("\r\n"));
    const qsizetype lf = ARowText.indexOf(u'\n');
    if (cr < 0 && lf < 0)
        return QString();
    const qsizetype at = cr >= 0 ? cr : lf;
    const int breakLength = cr >= 0 ? 2 : 1;
    return (ARowText.left(at) + QStringLiteral(": ") + ARowText.mid(at + breakLength)).trimmed();
}

void SplitLexSelection(const QString& ARow, QString& AWord, QString& AMeaning)
{
    const QString plain = StripFormatMarks(ARow);
    const qsizetype colon = plain.indexOf(u':');
    if (colon < 0) {
        AWord = plain.trimmed();
        // Cleared so that the caller's earlier meaning does not stay beside the new word.
        AMeaning.clear();
        return;
    }
    AWord = plain.left(colon).trimmed();
    // All of the text after the colon: "cat:mèo" keeps its first letter.
    AMeaning = plain.mid(colon + 1).trimmed();
}
