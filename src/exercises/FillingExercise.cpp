/*
 * Lays out a marked-up text with gaps, draws it into a tall picture of stacked tiles and gives
 * each gap the region of its answer item. SetDataText builds the items from the "#" pairs and
 * drops the picture; the next draw or UpdateControl measures the gaps and the label margin, then
 * TLayout walks the text once, drawing words and placing items. BuildItems and TLayout parse the
 * same text separately and are tied only by the item order, so both must agree on what a gap is
 * and how many items it has.
 */
#include "exercises/FillingExercise.h"

#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The greatest strip height in layout units, rounded down to whole lines by Run; also passed to
// the large image.
constexpr int kTile = 1024;
constexpr int kTab = 48;

// Words that Flush lets hang over the right edge instead of starting a line with them. A word
// carries its trailing space, hence the trim.
bool IsClosingPunctuation(const QString& word)
{
    const QString w = word.trimmed();
    return w == u"." || w == u"," || w == u"?" || w == u"!" || w == u":" || w == u".\u201D" || w == u".\u2019";
}

// Gap text characters: those that keep their meaning inside a gap are not gap text.
bool KeepsMeaningInGap(QChar c)
{
    // TLayout::Run acts on these before it looks at InGap, so whoever collects gap text has to
    // leave them out as well.
    return c == u'[' || c == u']' || c == u'_' || c == u'|' || c == u'~' || c == u'`';
}

} // namespace

TExerFillingModel::TExerFillingModel(const QRectF& ARegion)
    : TExerComplexModel(ARegion)
{
    DrawDots = true;
    Options = {};
}

// Items ---------------------------------------------------------------------------------------------

void TExerFillingModel::SetStyle(TExerciseFillingType Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    FExerStyle = std::uint8_t(Value);
    switch (Value) {
    case TExerciseFillingType::efsRepair:
    case TExerciseFillingType::efsCheck: Options = TExerComplexOption::dmNormalCheck; break;
    case TExerciseFillingType::efsOption: Options = TExerComplexOption::dmOptionCheck; break;
    case TExerciseFillingType::efs3States: Options = TExerComplexOption::dmThreeState; break;
    default: Options = {}; break;
    }
}

// Takes the raw style number. A value above 6 is kept in FExerStyle but leaves FStyle as it was.
// Unlike SetStyle, this leaves the option flags alone, except that 4 swaps the normal check for
// the option check.
void TExerFillingModel::SetExerciseStyle(std::uint8_t Value)
{
    FExerStyle = Value;
    if (Value <= 6)
        FStyle = TExerciseFillingType(Value);
    if (Value == 4) {
        Options &= ~TExerComplexOptions(TExerComplexOption::dmNormalCheck);
        Options |= TExerComplexOption::dmOptionCheck;
    }
}

void TExerFillingModel::SetDataText(const QString& AText)
{
    // Without a picture, DrawControl lays the new text out on its next call.
    FDib.reset();
    FText = AText;
    BuildItems();
    FHintCount = 0;
    FState = TExerciseState::esDoing;
}

// Makes the items in text order, one for each closed "#" pair and two in style 2. A gap still open
// at the end of the text gets no item. PlaceGap later finds the items by counting in the same way.
void TExerFillingModel::BuildItems()
{
    ClearItems();
    const int style = StyleForItems();
    bool inGap = false;
    QString gap;
    for (QChar c : FText) {
        if (c == u'#') {
            if (inGap) {
                TExerComplexItem* item = AddItem(QRect(), QString(), TExerComplexItemType::diEdit, 0);
                switch (style) {
                case 2:
                    item->frStyle = TExerComplexItemType::diCheck;
                    // A blank gap gives "1"; a gap with text gives "0", and that text goes to the
                    // repair box added below.
                    item->frText = gap.trimmed().isEmpty() ? u"1"_qs : u"0"_qs;
                    break;
                case 3:
                case 5:
                    item->frStyle = TExerComplexItemType::diCheck;
                    item->frText = gap.toUpper() == u"X" ? u"1"_qs : u"0"_qs;
                    break;
                case 4:
                    item->frStyle = TExerComplexItemType::diCheck;
                    // Gaps are numbered in pairs. The new item is already counted, so the first
                    // and second give 0 / 2 + 1 and 1 / 2 + 1, both 1, and the third gives 2.
                    item->frText = gap + u'#' + QString::number((ItemCount() - 1) / 2 + 1);
                    break;
                default: item->frText = gap; break;
                }
                item->CreateEdit();
                if (item->frEditor)
                    item->frEditor->Tag = ItemCount() - 1;
                // The repair box must directly follow its check item, since PlaceGap looks for it
                // at the next index. It starts hidden and is linked from both the check editor and
                // the item.
                if (style == 2) {
                    TExerComplexItem* box = AddItem(QRect(), gap, TExerComplexItemType::diEdit, 0);
                    box->CreateEdit();
                    box->frEditor->Tag = ItemCount() - 1;
                    box->frEditor->Visible = false;
                    if (auto* tick = static_cast<TExerciseCheck*>(item->frEditor))
                        tick->RepairBox = static_cast<TExerciseEdit*>(box->frEditor);
                    item->RepairItem = box;
                }
            }
            inGap = !inGap;
            gap.clear();
            continue;
        }
        if (inGap && c.unicode() >= 32 && !KeepsMeaningInGap(c))
            gap += c;
    }
}

QString TExerFillingModel::GetEditContents() const
{
    QString contents;
    for (int i = 0; i < ItemCount(); ++i) {
        const TExerComplexItem* item = GetItem(i);
        if (item->frStyle == TExerComplexItemType::diEdit && item->frEditor)
            contents += item->frEditor->Text() + u"\r\n"_qs;
    }
    return contents;
}

void TExerFillingModel::SetEditContents(const QString& st)
{
    // An empty string leaves the editors as they are rather than clearing them.
    if (st.isEmpty())
        return;
    const QStringList lines = st.split(u"\r\n"_qs);
    for (int i = 0; i < int(lines.size()) && i < ItemCount(); ++i) {
        TExerComplexItem* item = GetItem(i);
        if (item->frStyle == TExerComplexItemType::diEdit && item->frEditor)
            item->frEditor->SetText(lines[i]);
    }
    Refresh();
}

void TExerFillingModel::SetDotColor(TColor Value)
{
    if (Value == DotColor)
        return;
    DotColor = Value;
    DoRefresh();
}

// Measures ------------------------------------------------------------------------------------------

namespace {

// A bold font of family at the body's size plus points, whether the body is sized in points or
// in pixels (a pixel-sized body has no point size to add to).
QFont BoldLike(const QString& family, const QFont& body, double points)
{
    QFont f(family);
    // Points become pixels at 96 to the inch: a 16-pixel body plus 2 points is 18.67, rounded to
    // 19.
    if (body.pixelSize() > 0)
        f.setPixelSize(std::max(1, RoundHalfEven(body.pixelSize() + points * 96 / 72)));
    else
        f.setPointSizeF(body.pointSizeF() + points);
    f.setBold(true);
    return f;
}

} // namespace

QFont TExerFillingModel::LabelFont() const { return BoldLike(IndentFontname, FFont, 0); }

QFont TExerFillingModel::TitleFont() const { return BoldLike(TitleFontname, FFont, 2); }

// The width of the widest "\"-separated alternative plus a space and 8, and at least 50. With
// alternatives 30 and 70 wide and a space of 4 the result is 82.
float TExerFillingModel::AlternativesWidth(TDibCanvas& ACanvas, const QString& gap) const
{
    float w = 50;
    const float space = ACanvas.TextWidth(u" ");
    for (const QString& part : gap.split(u'\\'))
        w = std::max(w, ACanvas.TextWidth(part) + space + 8);
    return w;
}

// The room one gap takes in the line, by style: an image, a text box, or both side by side. An
// absent or empty image list counts as 16. The result is cut to what the label margin leaves of
// the width.
int TExerFillingModel::GapWidth(TDibCanvas& ACanvas, const QString& gap) const
{
    const auto glyph = [](const TDEXImage* list) { return list && !list->IsEmpty() ? list->Width() + 4 : 16; };
    float w = 0;
    switch (StyleForItems()) {
    case 2: w = glyph(FCheckBitmap) + AlternativesWidth(ACanvas, gap) + 4; break;
    case 3:
    case 5: w = float(glyph(FCheckBitmap)); break;
    case 4: w = float(glyph(FQABitmap)); break;
    default: w = AlternativesWidth(ACanvas, gap); break;
    }
    if (w + FIndent + 8 > Width())
        w = Width() - FIndent - 8;
    return RoundHalfEven(w);
}

// The room left of the body text for the widest "~" label, measured in the label font. Text
// without labels still gets 12; empty text gets 0. The canvas font is put back afterwards because
// the caller goes on measuring with it.
int TExerFillingModel::LabelMargin(TDibCanvas& ACanvas) const
{
    if (FText.isEmpty())
        return 0;
    const QFont body = ACanvas.Font();
    ACanvas.SetFont(LabelFont());
    float widest = 0;
    bool inLabel = false;
    QString label;
    for (QChar c : FText) {
        if (c == u'~') {
            if (inLabel)
                widest = std::max(widest, ACanvas.TextWidth(label));
            inLabel = !inLabel;
            label.clear();
        } else if (inLabel && c.unicode() >= 32) {
            label += c;
        }
    }
    ACanvas.SetFont(body);
    return RoundHalfEven(widest) + 12;
}

// Layout --------------------------------------------------------------------------------------------

void TExerFillingModel::UpdateControl()
{
    FMaxWidth = 0;
    FOrigin = QPointF(0, 0);
    TDibCanvas& dc = *FDibCanvas;
    dc.SetFont(FFont);
    const int style = StyleForItems();
    // In these styles every gap gets the width of the widest one. In the others FMaxWidth stays 0,
    // which tells PlaceGap to measure each gap by itself.
    if ((style == 1 || style == 2) && !FText.isEmpty()) {
        bool inGap = false;
        QString gap;
        for (QChar c : FText) {
            if (c == u'#') {
                if (inGap)
                    FMaxWidth = std::max(FMaxWidth, GapWidth(dc, gap));
                inGap = !inGap;
                gap.clear();
            } else if (inGap && c.unicode() >= 32 && !KeepsMeaningInGap(c)) {
                gap += c;
            }
        }
    }
    FIndent = LabelMargin(dc);
    // GapWidth above still used the margin of the previous layout, so the common width is limited
    // again with the new one.
    if (FMaxWidth + FIndent + 20 > Width())
        FMaxWidth = RoundHalfEven(Width() - 20 - FIndent);
    // While hidden only the measures are refreshed; VisibleChanged starts the layout later. The
    // layout comes before the scrollbar because GetExerciseHeight reads the picture it makes.
    if (FVisible) {
        LayoutText();
        UpdateScrollbar();
        DoRefresh();
    }
}

// One pass over the text: words into the strip, the strip into tiles, the gaps' items into place.
class TExerFillingModel::TLayout {
public:
    TLayout(TExerFillingModel& m, TDibCanvas& dc)
        : M(m)
        , Dc(dc)
        , Body(m.FFont)
    {
        // Body is the plain font that markup returns to, so the styles that markup switches are
        // cleared from it first.
        Body.setBold(false);
        Body.setItalic(false);
        Body.setUnderline(false);
        Body.setStrikeOut(false);
    }

    void Run();

private:
    void SetFont(const QFont& f, TColor color)
    {
        Dc.SetFont(f);
        Dc.SetTextColor(color);
    }
    // How far to lower the current font so that all fonts of a line share one baseline: with
    // FBaseline 18 and a font baseline of 14, text moves down by 4.
    float BaselineShift() const { return M.FBaseline - Dc.BaselineLocal(); }
    void DrawAt(float x, const QString& text) { Dc.TextOut(x, StripY + BaselineShift(), text); }
    void Metrics();
    void NewLine();
    void Flush();
    void DrawTitle();
    void DrawLabel();
    void PlaceGap();

    TExerFillingModel& M;
    TDibCanvas& Dc;
    QFont Body;
    // L and R bound the body text, W is the distance between them, and X is where the next word or
    // gap goes.
    float L { 0 };
    float R { 0 };
    float W { 0 };
    float X { 0 };
    // StripY is the line's top within the current strip and returns to 0 with each new tile. Y is
    // the same line's top in the whole content and only grows; item regions are built from it.
    float StripY { 0 };
    int Y { 0 };
    int StripHeight { 0 };
    QString Word;
    QString Gap;
    int Counter { 0 };
    bool InGap { false };
    bool InLabel { false };
    bool InTitle { false };
    // Set by "|": wrapped lines then start at 5 instead of L, until the next carriage return.
    bool Margin { false };
};

// Finds one line height and baseline for the whole text, large enough for the body, label and
// title fonts, the images in use and the set minimum. LineMultiply widens the body's height only.
void TExerFillingModel::TLayout::Metrics()
{
    SetFont(Body, M.FTextColor);
    M.FLineHeight = RoundHalfEven(Dc.TextHeight() * M.LineMultiply);
    M.FBaseline = Dc.BaselineLocal();
    for (const QFont& f : { M.LabelFont(), M.TitleFont() }) {
        Dc.SetFont(f);
        M.FLineHeight = std::max(M.FLineHeight, RoundHalfEven(Dc.TextHeight()));
        M.FBaseline = std::max(M.FBaseline, Dc.BaselineLocal());
    }
    const int style = M.StyleForItems();
    const TDEXImage* check = M.FCheckBitmap;
    const TDEXImage* option = M.FQABitmap;
    if ((style == 2 || style == 3 || style == 5) && check && !check->IsEmpty())
        M.FLineHeight = std::max(M.FLineHeight, check->Height() + 4);
    if (style == 4 && option && !option->IsEmpty())
        M.FLineHeight = std::max(M.FLineHeight, option->Height() + 4);
    if (M.MinimumLineHeight > 0)
        M.FLineHeight = std::max(M.FLineHeight, M.MinimumLineHeight);
    // Run divides by the line height, so it must not be 0.
    M.FLineHeight = std::max(M.FLineHeight, 1);
    SetFont(Body, M.FTextColor);
}

// Moves to the next line. When another line would not fit, the used part of the strip becomes a
// tile and drawing goes on in a cleared strip, so tiles are cut between lines. At a line height of
// 30 the strip is 1020 high; started at 8, it is stored after 33 lines with a height of 998.
void TExerFillingModel::TLayout::NewLine()
{
    StripY += M.FLineHeight;
    if (StripY + M.FLineHeight > StripHeight) {
        Dc.EndScene();
        const float scale = Dc.ScaleFactor();
        if (const QImage* strip = Dc.Bitmap())
            M.FDib->AddBitmap(*strip, QRect(0, 0, strip->width(), int(StripY * scale)));
        Dc.BeginScene();
        Dc.Clear();
        StripY = 0;
    }
    Y += M.FLineHeight;
}

// Draws the collected word in the font now set, wrapping first if it would pass R. Markup that
// changes the font therefore has to flush before the change. A word wider than the line is not
// split; it runs over the edge of its new line.
void TExerFillingModel::TLayout::Flush()
{
    float w = Dc.TextWidth(Word);
    if (w > 0 && X + w > R) {
        if (IsClosingPunctuation(Word)) {
            DrawAt(X - 4, Word);
            // The punctuation is already drawn on the old line; zero width keeps it from being
            // drawn again on the new one.
            w = 0;
        }
        NewLine();
        X = Margin ? 5 : L;
    }
    if (w > 0) {
        DrawAt(X - 4, Word);
        X += w;
    }
    Word.clear();
}

// Draws the title in one piece at the left edge, without wrapping. Clearing Word is left to the
// caller.
void TExerFillingModel::TLayout::DrawTitle()
{
    const QFont f = Dc.Font();
    const TColor c = Dc.TextColor();
    SetFont(M.TitleFont(), M.TitleColor);
    DrawAt(5, Word);
    SetFont(f, c);
    SetFont(Body, M.FTextColor);
}

void TExerFillingModel::TLayout::DrawLabel()
{
    SetFont(M.LabelFont(), M.LabelColor);
    const float w = Dc.TextWidth(Word);
    // Right-aligned, ending 8 before the body. With a widest label of 40, FIndent is 52 and L is
    // 57, so that label starts at 9.
    DrawAt(L - 8 - w, Word);
    SetFont(Body, M.FTextColor);
}

// Gives the next item or pair of items its region at the pen and moves the pen past it. The gap's
// text is not drawn; it serves only for the width.
void TExerFillingModel::TLayout::PlaceGap()
{
    const int style = M.StyleForItems();
    float w = M.FMaxWidth != 0 ? float(M.FMaxWidth) : float(M.GapWidth(Dc, Gap));
    if (w > W - 8)
        w = W - 8;
    if (X + w > R) {
        // A wide gap that overflows by less than a quarter of the line is narrowed instead of
        // moved. With W 400, R 450, X 230 and w 250 it overflows by 30 and shrinks to 212. More
        // than W / 4 - 8 always remains.
        if (w > W / 2 && W / 4 > std::abs(R - (X + w))) {
            w = R - X - 8;
        } else {
            NewLine();
            X = L;
        }
    }
    const float y = (style >= 3 && style <= 5) ? float(Y) : Y + BaselineShift();
    const auto glyph = [](const TDEXImage* list) {
        return list && !list->IsEmpty() ? QSizeF(list->Width(), list->Height()) : QSizeF(16, 16);
    };
    TExerComplexItem* item = M.GetItem(Counter);
    if (item) {
        if (style == 2) {
            const QSizeF g = glyph(M.FCheckBitmap);
            item->SetRegion(QRectF(X - 2, y, g.width(), g.height()));
            if (TExerComplexItem* box = M.GetItem(Counter + 1))
                box->SetRegion(QRectF(X - 2 + g.width() + 4, y - 1, w, M.FLineHeight + 2));
        } else if (style >= 3 && style <= 5) {
            const float h = float(glyph(style == 4 ? M.FQABitmap.data() : M.FCheckBitmap.data()).height());
            item->SetRegion(QRectF(X - 2, y + (M.FDibCanvas->TextHeight() - h) / 2, w, h));
        } else {
            // Style 6 stretches the box to 20 before the right side. The pen then stands 11 before
            // R, so a following word wider than that wraps.
            const float bw = style == 6 ? M.Width() - 20 - X : w;
            item->SetRegion(QRectF(X, y - 1, bw, M.FLineHeight + 2));
        }
    }
    // Must step by as many items as BuildItems adds for a gap, or all later regions land on the
    // wrong items.
    Counter += style == 2 ? 2 : 1;
    if (style == 6)
        w = M.Width() - 20 - X;
    X += w + 4;
    Word.clear();
    Gap.clear();
}

void TExerFillingModel::TLayout::Run()
{
    // Must come first: the strip's size is computed from the line height found here.
    Metrics();
    const float scale = Dc.ScaleFactor();
    const int lines = std::max(1, kTile / M.FLineHeight);
    StripHeight = M.FLineHeight * lines;
    Dc.SetCanvasSize(RoundHalfEven(M.Width() * scale), RoundHalfEven(StripHeight * scale));
    if (!Dc.BeginScene())
        return;
    Dc.Clear();
    L = float(M.FIndent + 5);
    R = M.Width() - 5;
    W = R - L;
    X = L;
    const int style = M.StyleForItems();
    // Styles 3 to 5 start 8 lower. Y starts with the same offset so that the regions match the
    // drawing.
    StripY = (style >= 3 && style <= 5) ? 8 : 0;
    Y = int(StripY);
    SetFont(Body, M.FTextColor);
    // The added NUL reaches case 0 below and flushes the last word.
    const QString text = M.FText + QChar(u'\0');
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // These act alike inside and outside a gap.
        switch (u) {
        case u'[': {
            Flush();
            QFont b = Body;
            b.setBold(true);
            SetFont(b, M.TitleColor);
            continue;
        }
        case u']':
            Flush();
            SetFont(Body, M.FTextColor);
            continue;
        case u'_': {
            Flush();
            QFont f = Body;
            // The same sign opens and closes italics: the slant is the opposite of the current
            // font's. The rest comes from Body, so bold or underline ends here.
            f.setItalic(!Dc.Font().italic());
            SetFont(f, M.FTextColor);
            continue;
        }
        case u'|':
            X = 5;
            Margin = true;
            continue;
        case u'`':
            if (InTitle) {
                DrawTitle();
                X = L;
            } else {
                Flush();
            }
            Word.clear();
            InTitle = !InTitle;
            continue;
        case u'~':
            if (InLabel) {
                DrawLabel();
                X = L;
            } else {
                Flush();
            }
            Word.clear();
            InLabel = !InLabel;
            continue;
        default: break;
        }
        if (InGap) {
            if (u == u'#') {
                PlaceGap();
                InGap = false;
            } else if (u == u'\r') {
                NewLine();
                X = L;
                InTitle = false;
                Margin = false;
            } else if (u >= 32 || u == 0) {
                Gap += c;
            }
            continue;
        }
        switch (u) {
        case 0: Flush(); break;
        case u' ':
            // The space joins the word before the flush, so its width moves the pen as well.
            Word += c;
            // A label or a title keeps its spaces.
            if (!InLabel && !InTitle)
                Flush();
            break;
        case u'\t':
            Flush();
            // Always advances to the next multiple of 48: both 96 and 100 go to 144.
            X = std::floor(X / kTab + 1) * kTab;
            break;
        // Ends the paragraph and its margin mode. The line feed of a CRLF pair is dropped by the
        // default case, so the pair makes one line break.
        case u'\r':
            if (InTitle) {
                DrawTitle();
                Word.clear();
                X = L;
            } else {
                Flush();
            }
            InTitle = false;
            NewLine();
            X = L;
            Margin = false;
            break;
        case u'#':
            Flush();
            InGap = true;
            Gap.clear();
            break;
        case u'(':
            Flush();
            Word = u"("_qs;
            SetFont(Body, M.BoldColor);
            break;
        case u')':
            Word += c;
            if (!InTitle) {
                Flush();
                SetFont(Body, M.FTextColor);
            }
            break;
        case u'{': {
            Flush();
            QFont f = Body;
            f.setUnderline(true);
            SetFont(f, M.FTextColor);
            break;
        }
        case u'}':
            Flush();
            SetFont(Body, M.FTextColor);
            break;
        default:
            // Control characters are dropped. A no-break space is above 32 and stays in its word,
            // so no wrap happens there.
            if (u > 32)
                Word += c;
            break;
        }
    }
    // The first call ends the last line, the second adds a blank one below the text.
    NewLine();
    NewLine();
    Dc.EndScene();
    // At 0 NewLine has just stored the strip, and nothing is left to add.
    if (StripY > 0)
        if (const QImage* strip = Dc.Bitmap())
            M.FDib->AddBitmap(*strip, QRect(0, 0, strip->width(), int(StripY * scale)));
    M.FDib->UpdateItemPositions(true);
}

void TExerFillingModel::LayoutText()
{
    if (FText.isEmpty())
        return;
    FDib = std::make_unique<TLargeImage>(kTile);
    // The picture has the screen's density, so it is shown without resampling.
    FDibScale = FDibCanvas->ScaleFactor();
    TDibCanvas dc(TCanvasQuality::HighQuality);
    dc.SetScaleFactor(FDibScale);
    dc.SetUseDibFont(FUseDibFont);
    dc.SetFont(FFont);
    TLayout layout(*this, dc);
    layout.Run();
    // Runs last, once PlaceGap has given the items their regions.
    UpdateConnectRegions();
}

// The exercise model's operations -------------------------------------------------------------------

void TExerFillingModel::FontChanged()
{
    TExerComplexModel::FontChanged();
    UpdateControl();
}

void TExerFillingModel::PrepareContext()
{
    const float scale = FDibCanvas->ScaleFactor();
    FDibCanvas->SetCanvasSize(RoundHalfEven(FRegion.width() * scale), RoundHalfEven(FRegion.height() * scale));
}

void TExerFillingModel::DrawControl(TDibCanvas& ACanvas)
{
    // Covers the picture dropped by SetDataText or by hiding. Empty text has no picture and must
    // not cause a new layout on every draw.
    if (!FDib && !FText.isEmpty())
        UpdateControl();
    TExerComplexModel::DrawControl(ACanvas);
}

// Hiding frees the picture, and showing lays the text out again. With FSizeChanged set, no layout
// is started here.
void TExerFillingModel::VisibleChanged()
{
    if (!FVisible)
        FDib.reset();
    else if (!FSizeChanged)
        UpdateControl();
    TExerComplexModel::VisibleChanged();
}

// The picture is in device pixels, the result in layout units: 3000 pixels at scale 1.5 are 2000.
// It is 0 before the first layout and while hidden.
int TExerFillingModel::GetExerciseHeight() const { return FDib ? int(FDib->Height() / FDibScale) : 0; }

int TExerFillingModel::GetExerciseWidth() const { return FDib ? int(FDib->Width() / FDibScale) : 0; }

// Control -------------------------------------------------------------------------------------------

TExerciseFilling::TExerciseFilling(QWidget* AOwner)
    : TExerciseCustomComplex(AOwner, [](TExerciseControl*, const QRectF& r) -> std::unique_ptr<TExerciseModel> {
        return std::make_unique<TExerFillingModel>(r);
    })
{
}
