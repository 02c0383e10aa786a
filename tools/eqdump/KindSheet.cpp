/*
 * Builds sample equations for the element kinds and draws them as a labelled grid. Recipes lists
 * the samples as data, and Perform replays each step on an equation model, inserting an element at
 * the end of the root row and filling its text runs. KindSamples adds two runs made directly and
 * sorts the result by kind. DrawKindSheet goes over those samples twice, once on a scratch canvas
 * to find a common cell size and once on the image itself.
 */
#include "KindSheet.h"

#include "equations/EQSimpleItems.h"
#include "imaging/DibCanvas.h"
#include "platform/VirtualKeys.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// One insertion through the model and the texts typed into its placeholder runs, in the order of
// its rows (an empty text keeps the placeholder).
struct TStep {
    // Perform narrows the kind and the three parameters to a byte for AddItem, so they must stay
    // within 0 to 255.
    int Kind;
    int P1 { 0 }, P2 { 0 }, P3 { 0 };
    std::vector<QString> Texts {};
};

// Kind here labels and sorts the sample and is not passed to the model. It can differ from the
// kinds of the steps: the sum sample is listed under 18 but inserts kind 5, and the superscript
// sample starts with a text run of kind 1.
struct TRecipe {
    int Kind;
    const char* Label;
    std::vector<TStep> Steps;
};

// The text runs below an element, row by row, depth first.
void CollectRuns(TEquationItem& AItem, std::vector<TEquationItem*>& ARuns)
{
    // AItem itself is not added, so a caller holding a bare text run has to handle it, as Perform
    // does. The pointers collected still belong to the model.
    for (int i = 0; i < AItem.Count(); ++i) {
        TEquation& row = *AItem.Items(i);
        for (int j = 0; j < row.Count(); ++j) {
            TEquationItem* e = row.Items(j);
            if (e->ItemStyle() == 1)
                ARuns.push_back(e);
            else
                CollectRuns(*e, ARuns);
        }
    }
}

// The caret out of every element to the end of the root row, as End and Right move it.
void LeaveToRootEnd(TEquationModel& AModel)
{
    // End goes to the end of the current row and Right steps out of it, so each round climbs out
    // of the nesting until the root row is current.
    while (AModel.CurrentRow() != AModel.Equation() && AModel.Equation()->Count() > 0) {
        AModel.KeyDownProcess(vkEnd, {});
        AModel.KeyDownProcess(vkRight, {});
    }
    // The loop can stop with the caret in the middle of the root row, or may not run at all, so
    // the caret still has to be moved to the row's end.
    AModel.KeyDownProcess(vkEnd, {});
}

void Perform(TEquationModel& AModel, const TStep& AStep)
{
    // After the previous step the caret may be inside the element just inserted. Without this move
    // the next element would land in there instead of following it.
    LeaveToRootEnd(AModel);
    TEquationItem* item = AModel.AddItem(std::uint8_t(AStep.Kind), std::uint8_t(AStep.P1), std::uint8_t(AStep.P2),
        std::uint8_t(AStep.P3));
    // A refused insertion is skipped without a message, and the sample is simply shorter.
    if (!item)
        return;
    std::vector<TEquationItem*> runs;
    if (item->ItemStyle() == 1)
        runs.push_back(item);
    else
        CollectRuns(*item, runs);
    // Texts are paired with runs by position, and the shorter list ends the pairing. With "a", ""
    // and "i" the first run becomes a, the second keeps its placeholder and the third becomes i.
    for (std::size_t i = 0; i < runs.size() && i < AStep.Texts.size(); ++i)
        if (!AStep.Texts[i].isEmpty())
            runs[i]->SetExpression(AStep.Texts[i]);
}

QString S(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Each entry gives the kind, the label and the steps; a step is its kind, up to three parameters,
// then the texts. { 10, 97 } inserts kind 10 with the code for alpha and leaves the rest at its
// defaults. The order of the entries does not fix the order on the sheet, since KindSamples sorts.
std::vector<TRecipe> Recipes()
{
    // Symbol-font codes: 61 "=", 43 "+", 45 "-", 97 alpha, 174 right arrow, 229 sum.
    return {
        { 1, "text run", { { 1, 0, 0, 0, { S(u"x + y") } } } },
        { 2, "fraction", { { 2, 0, 0, 0, { S(u"a + b"), S(u"2c") } } } },
        { 3, "root with index", { { 3, 1, 0, 0, { S(u"x + 1"), S(u"3") } } } },
        { 4, "integral with limits", { { 4, 1, 0, 0, { S(u"f(x) dx") } } } },
        { 8, "superscript", { { 1, 0, 0, 0, { S(u"x") } }, { 8, 0, 0, 0, { S(u"2") } } } },
        { 9, "subscript", { { 1, 0, 0, 0, { S(u"a") } }, { 9, 0, 0, 0, { S(u"n") } } } },
        { 10, "symbols", { { 10, 97 }, { 10, 61 }, { 10, 177 }, { 10, 112 } } },
        { 11, "fence [ ] with a power", { { 11, 2, 1, 0, { S(u"a + b"), S(u"2") } } } },
        { 11, "fence { } and ( ]", { { 11, 3, 0, 0, { S(u"x") } }, { 11, 5, 0, 0, { S(u"0, 1") } } } },
        { 12, "absolute value, norm", { { 12, 0, 0, 1, { S(u"x") } }, { 12, 0, 1, 2, { S(u"v"), S(u"2") } } } },
        { 17, "mixed number", { { 17, 0, 0, 0, { S(u"1"), S(u"2"), S(u"3") } } } },
        { 18, "sum with limits", { { 5, 1, 1, 0, { S(u"k\u00B2"), S(u"n"), S(u"k=1") } } } },
        { 18, "product, union, intersection",
            { { 6, 0, 1, 0, { S(u"a"), S(u""), S(u"i") } }, { 7, 0, 0, 0, { S(u"A") } }, { 23, 0, 0, 0, { S(u"B") } } } },
        { 24, "arrow with texts", { { 24, 3, 1, 0, { S(u"t\u00B0"), S(u"xt") } } } },
        { 24, "arrows left and both ways", { { 24, 1, 2, 0, { S(u"k") } }, { 24, 0, 3 } } },
        { 25, "special arrows", { { 25, 0 }, { 25, 2 }, { 25, 3 } } },
        { 27, "evaluation bar", { { 27, 1, 1, 0, { S(u"F(x)"), S(u"b"), S(u"a") } } } },
        { 32, "double integral", { { 32, 2, 0, 1, { S(u"f dA"), S(u""), S(u"D") } } } },
        { 35, "limit under lim", { { 35, 0, 1, 0, { S(u"lim"), S(u""), S(u"x\u21920") } } } },
        { 35, "limits beside and before", { { 35, 1, 1, 1, { S(u"max") } }, { 35, 1, 1, 2, { S(u"min") } } } },
        { 36, "brace under", { { 36, 3, 0, 0, { S(u"x + \u2026 + x"), S(u"n") } } } },
        { 37, "signs", { { 37, 0 }, { 37, 1 }, { 37, 4 } } },
        { 38, "repeating value", { { 38, 1, 0, 0, { S(u"3") } }, { 38, 2, 1, 0, { S(u"12"), S(u"2") } } } },
        { 39, "vector", { { 39, 1, 0, 0, { S(u"AB") } } } },
        { 43, "hat", { { 43, 0, 0, 0, { S(u"x") } } } },
        { 44, "box, square box", { { 44, 0, 0, 0, { S(u"x = 1") } }, { 44, 1, 0, 0, { S(u"y") } } } },
        { 45, "arrow with a tail bar", { { 45, 1, 1, 0, { S(u"f") } }, { 45, 0, 2 } } },
        { 47, "arc, arc with a head", { { 47, 0, 0, 0, { S(u"AB") } }, { 47, 1, 0, 0, { S(u"CD") } } } },
    };
}

} // namespace

std::vector<TKindSample> KindSamples()
{
    std::vector<TKindSample> samples;
    for (const TRecipe& r : Recipes()) {
        TKindSample s { r.Kind, QString::fromLatin1(r.Label), std::make_unique<TEquationModel>() };
        for (const TStep& step : r.Steps)
            Perform(*s.Model, step);
        samples.push_back(std::move(s));
    }
    // The old text runs that no editor makes: overlined and hatted.
    TKindSample value { 21, QStringLiteral("old overlined run"), std::make_unique<TEquationModel>() };
    // Built by hand and given to the model with Add, bypassing AddItem. The text is set first
    // because the pointer is empty once it has been moved.
    auto overlined = std::make_unique<TEQSimpleValue>();
    overlined->SetExpression(QStringLiteral("AB"));
    value.Model->Add(std::move(overlined));
    samples.push_back(std::move(value));
    TKindSample angle { 19, QStringLiteral("old hatted run"), std::make_unique<TEquationModel>() };
    auto hatted = std::make_unique<TEQSimpleAngle>();
    hatted->SetExpression(QStringLiteral("ABC"));
    angle.Model->Add(std::move(hatted));
    samples.push_back(std::move(angle));
    // Moves kinds 21 and 19 from the end to their places. Only the kind is compared, and std::sort
    // promises no order among equals, so the two samples of kind 11 may come either way round.
    std::sort(samples.begin(), samples.end(), [](const TKindSample& a, const TKindSample& b) { return a.Kind < b.Kind; });
    return samples;
}

// ACells may be null; otherwise it receives one pixel rectangle per sample, in the order
// KindSamples returns them.
QImage DrawKindSheet(const QFont& AFont, float AScale, std::vector<QRect>* ACells)
{
    std::vector<TKindSample> samples = KindSamples();
    // This canvas only measures. It has the same scale and font as the drawing below, so that the
    // sizes found here hold there.
    TDibCanvas canvas;
    canvas.SetScaleFactor(AScale);
    canvas.SetFont(AFont);
    // Lay every sample out once to size the cells.
    double width = 0;
    double above = 0;
    double below = 0;
    for (TKindSample& s : samples) {
        s.Model->SetBasePoint(QPointF(0, 0));
        s.Model->Invalidate(canvas);
        const TEquation& row = *s.Model->Equation();
        width = std::max<double>(width, row.Width());
        // The heights above and below the base line are maximised separately, because the tallest
        // part of each may come from a different sample.
        above = std::max<double>(above, row.AboveHeight());
        below = std::max<double>(below, row.BelowHeight());
    }
    constexpr int kColumns = 5;
    constexpr double kMargin = 10;
    constexpr double kLabel = 16;
    const double cellW = std::max(200.0, width + 2 * kMargin);
    const double cellH = kLabel + above + below + 2 * kMargin;
    // Rounds up to whole rows: 30 samples give 34 / 5 = 6, and a 31st would start a seventh row.
    const int rows = int(samples.size() + kColumns - 1) / kColumns;
    // Cells are measured in unscaled units and the image in pixels, hence the factor; rounding up
    // keeps the last edges inside.
    QImage sheet(int(std::ceil(cellW * kColumns * AScale)), int(std::ceil(cellH * rows * AScale)),
        QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents until it is filled.
    sheet.fill(Qt::white);
    std::unique_ptr<TDibCanvas> on = TDibCanvas::CreateFromBitmap(&sheet);
    on->SetScaleFactor(AScale);
    QFont label(QStringLiteral("DejaVu Sans"));
    label.setPointSizeF(7);
    if (ACells)
        ACells->clear();
    // If drawing cannot begin, the caller gets a blank white sheet and an empty cell list.
    if (!on->BeginScene())
        return sheet;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Sample 7 goes to column 2 of row 1, both counted from 0.
        const double x = double(i % kColumns) * cellW;
        const double y = double(i / kColumns) * cellH;
        // toAlignedRect rounds outwards, so at a fractional scale neighbouring rectangles can
        // share a pixel.
        if (ACells)
            ACells->push_back(QRectF(x * AScale, y * AScale, cellW * AScale, cellH * AScale).toAlignedRect());
        on->Rectangle(QRectF(x, y, cellW, cellH), 0xD8D8D8, 1, 1);
        on->SetFont(label);
        on->SetTextColor(0x606060);
        on->TextOut(float(x + 4), float(y + 2), QStringLiteral("%1  %2").arg(samples[i].Kind).arg(samples[i].Label));
        // The label font was set on this same canvas, so the equation font has to be put back
        // before the model is laid out.
        on->SetFont(AFont);
        TEquationModel& model = *samples[i].Model;
        // Adding the largest height above puts the base lines of a row of cells on one level, with
        // the tallest sample just reaching the margin.
        model.SetBasePoint(QPointF(x + kMargin, y + kLabel + kMargin + above));
        // The earlier layout was made at the origin on the measuring canvas, so it is repeated for
        // this position before drawing.
        model.Invalidate(*on);
        model.Draw(*on);
    }
    on->EndScene();
    return sheet;
}
