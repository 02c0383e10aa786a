/*
 * Runs an exercise in which rows of sentences each carry cells to tick or choose from, under a
 * header that does not scroll. SetDataText turns the first line into captions and the rest into
 * rows, then UpdateControl lays out the header, whose column and sentence widths the rows, the
 * click test and the drawing depend on. A click changes a cell's status, and marking compares
 * statuses with answers coded the same way: 1 for yes, 2 for no, while 0 is a cell not yet
 * touched. The control forwards clicks and the wheel.
 */
#include "exercises/ExerciseMultiCheck.h"

#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <utility>

// Rows --------------------------------------------------------------------------------------------

void TExerMultiCheckItem::SetContent(const QString& st)
{
    // For "101\text" the backslash stands at 3, so there are three cells with the answers 1, 2, 1
    // and the sentence "text". A row without a backslash, or starting with one, gets neither cells
    // nor sentence.
    const qsizetype slash = st.indexOf(u'\\');
    FMaxAnswer = 0;
    Sentence.clear();
    if (slash > 0) {
        FMaxAnswer = int(std::min<qsizetype>(slash, MultiCheckMaxCells));
        for (int k = 0; k < FMaxAnswer; ++k)
            Answer[std::size_t(k)] = st[k] == u'0' ? 2 : 1;
        Sentence = st.mid(slash + 1);
    }
    Reset();
}

void TExerMultiCheckItem::CheckItem(int i)
{
    if (i < 0 || i >= FMaxAnswer)
        return;
    // Choosing one option answers every cell: a click on the second of three gives 2, 1, 2, which
    // matches the answer "010".
    if (Style == TExerciseMultiCheckStyle::mcOptions) {
        for (int k = 0; k < FMaxAnswer; ++k)
            Status[std::size_t(k)] = k == i ? 1 : 2;
        return;
    }
    std::uint8_t& s = Status[std::size_t(i)];
    // The first click takes an untouched 0 to 1 and later ones switch between 1 and 2, so a no
    // needs two clicks.
    s = s == 1 ? 2 : 1;
}

bool TExerMultiCheckItem::Check() const
{
    // An untouched cell holds 0, which equals neither answer code, so every cell must be decided
    // for the row to be right. Entries past FMaxAnswer are not compared.
    return std::equal(Status.begin(), Status.begin() + FMaxAnswer, Answer.begin());
}

void TExerMultiCheckItem::Hint() { std::copy(Answer.begin(), Answer.begin() + FMaxAnswer, Status.begin()); }

void TExerMultiCheckItem::Reset() { Status.fill(0); }

// Model -------------------------------------------------------------------------------------------

TExerMultiCheckModel::TExerMultiCheckModel(const QRectF& ARegion)
    : TScrollingExerciseModel(ARegion)
    , FHeaderFont(QStringLiteral("Arial"), 12, QFont::Bold)
{
    PrepareContext();
    FontChanged();
}

const TExerMultiCheckItem* TExerMultiCheckModel::GetItem(int Index) const
{
    return Index >= 0 && Index < Count() ? FData[std::size_t(Index)].get() : nullptr;
}

TExerMultiCheckItem* TExerMultiCheckModel::GetItem(int Index)
{
    return const_cast<TExerMultiCheckItem*>(std::as_const(*this).GetItem(Index));
}

void TExerMultiCheckModel::SetDataText(const QString& AText)
{
    FData.clear();
    FHeader.clear();
    const QStringList lines = exercises::SplitLines(AText);
    // The first caption heads the sentences, and each further one adds a column of cells.
    if (!lines.isEmpty())
        FHeader = lines.front().split(u'\t');
    for (int i = 1; i < int(lines.size()); ++i) {
        auto row = std::make_unique<TExerMultiCheckItem>();
        row->Style = FStyle;
        row->SetContent(lines[i]);
        FData.push_back(std::move(row));
    }
    UpdateControl();
    FState = TExerciseState::esDoing;
}

const TDEXImage* TExerMultiCheckModel::CellImages() const
{
    const TDEXImage* list = FStyle == TExerciseMultiCheckStyle::mcOptions ? FQABitmap.data() : FCheckBitmap.data();
    return list && !list->IsEmpty() ? list : nullptr;
}

QSizeF TExerMultiCheckModel::CellSize() const
{
    const TDEXImage* list = CellImages();
    return list ? QSizeF(list->Width(), list->Height()) : QSizeF(16, 16);
}

void TExerMultiCheckModel::MouseDown(TShiftState /*Shift*/, float X, float Y)
{
    if (FState != TExerciseState::esDoing)
        return;
    const QPointF p(X, Y + FOrigin.y());
    for (int i = 0; i < Count(); ++i) {
        TExerMultiCheckItem& row = *FData[std::size_t(i)];
        const QRectF& r = row.Region;
        // Rows touch, so the half-open range gives a click on a shared edge to the lower row
        // alone.
        if (p.y() >= r.top() && p.y() < r.bottom() && p.x() >= FSentenceWidth + 1 && p.x() <= Width()) {
            // The division drops the fraction: with a sentence width of 300 and columns of 40, a
            // click at 395 gives 95 / 40 = 2, the third cell. CheckItem ignores a column the row
            // has no cell for.
            if (FColumnWidth > 0)
                row.CheckItem(RoundHalfEven(p.x() - FSentenceWidth) / FColumnWidth);
            DoRefresh();
            return;
        }
        if (r.contains(p)) {
            if (FCurItem != i) {
                FCurItem = i;
                DoRefresh();
            }
            return;
        }
    }
}

void TExerMultiCheckModel::SetItemDistance(int Value)
{
    if (Value == FItemDis)
        return;
    FItemDis = Value;
    UpdateControl();
}

void TExerMultiCheckModel::SetDisplayLine(bool Value)
{
    if (Value == FDisplayLine)
        return;
    FDisplayLine = Value;
    DoRefresh();
}

void TExerMultiCheckModel::SetBitmapCheck(TDEXImage* Value)
{
    if (Value == FCheckBitmap.data())
        return;
    FCheckBitmap.Set(this, Value, [this] { DoRefresh(); });
    if (FStyle == TExerciseMultiCheckStyle::mcChecks)
        UpdateControl();
}

void TExerMultiCheckModel::SetBitmapQA(TDEXImage* Value)
{
    if (Value == FQABitmap.data())
        return;
    FQABitmap.Set(this, Value, [this] { DoRefresh(); });
    if (FStyle == TExerciseMultiCheckStyle::mcOptions)
        UpdateControl();
}

void TExerMultiCheckModel::SetLineColor(TColor Value)
{
    if (Value == FLineColor)
        return;
    FLineColor = Value;
    DoRefresh();
}

void TExerMultiCheckModel::SetNumberColor(TColor Value)
{
    if (Value == FNumColor)
        return;
    FNumColor = Value;
    DoRefresh();
}

void TExerMultiCheckModel::SetHeaderFont(const QFont& Value)
{
    FHeaderFont = Value;
    FontChanged();
}

void TExerMultiCheckModel::SetHeaderColor(TColor Value)
{
    if (Value == FHeaderColor)
        return;
    FHeaderColor = Value;
    // The header is drawn from a stored image, so a new colour shows only after it is rendered
    // again.
    RenderHeader();
    DoRefresh();
}

void TExerMultiCheckModel::SetHeaderTextColor(TColor Value)
{
    if (Value == FHeaderTextColor)
        return;
    FHeaderTextColor = Value;
    RenderHeader();
    DoRefresh();
}

// Layout ------------------------------------------------------------------------------------------

void TExerMultiCheckModel::FontChanged()
{
    TScrollingExerciseModel::FontChanged();
    // Leaves room for a row number of up to three digits and the 8 units DrawControl keeps between
    // number and sentence.
    FIndent = RoundHalfEven(FDibCanvas->TextWidth(u"999.")) + 8;
    UpdateControl();
}

void TExerMultiCheckModel::LayoutHeader()
{
    if (FHeader.isEmpty())
        return;
    TDibCanvas& dc = *FDibCanvas;
    dc.SetFont(FHeaderFont);
    float w = 0;
    // Finds the widest single word of all captions, so that a column is wide enough to wrap its
    // caption between words.
    for (const QString& caption : FHeader)
        for (const QString& word : caption.split(u' '))
            w = std::max(w, dc.TextWidth(word));
    const float col = std::max(float(RoundHalfEven(w)), float(CellSize().width())) + 8;
    FColumnWidth = RoundHalfEven(col);
    // With a widest word of 50, cells of 16 and three captions in a width of 600, a column takes
    // 58 and the sentences get 600 - 2 * 58 = 484.
    FSentenceWidth = Width() - col * float(FHeader.size() - 1);
    const TFontStyles style = FontStylesOf(FHeaderFont);
    float h = MeasureText(dc, QRectF(QPointF(0, 0), QPointF(FSentenceWidth, 1)), FHeader.front(), style, true);
    for (int c = 1; c < int(FHeader.size()); ++c)
        h = std::max(h, MeasureText(dc, QRectF(QPointF(1, 0), QPointF(FColumnWidth - 1, 1)), FHeader[c], style, true));
    FHeaderHeight = h + 8;
}

void TExerMultiCheckModel::RenderHeader()
{
    const float scale = FDibCanvas->ScaleFactor();
    const float width = Width();
    // Dropped first, so no outdated header is left when there are no captions or the scene cannot
    // begin.
    FHeaderBitmap = QImage();
    if (FHeader.isEmpty())
        return;
    TDibCanvas header(TCanvasQuality::HighQuality);
    header.SetScaleFactor(scale);
    // The canvas is sized in device pixels while drawing uses layout units: 600 by 40 at a scale
    // of 1.5 gives 900 by 60.
    header.SetCanvasSize(RoundHalfEven(width * scale), RoundHalfEven(FHeaderHeight * scale));
    header.SetUseDibFont(FUseDibFont);
    header.SetFont(FHeaderFont);
    if (!header.BeginScene())
        return;
    header.Clear();
    header.FillRect(QRectF(0, 0, width, FHeaderHeight), FHeaderColor, 0.8f);
    const TFontStyles style = FontStylesOf(FHeaderFont);
    const TAlphaColor color = RGBToAlphaColor(FHeaderTextColor);
    // Returns the rectangle moved to the top of the centred text, which the column lines below use
    // as their upper end.
    const auto caption = [&](QRectF r, const QString& text, TTextAlign align) {
        const float h = MeasureText(header, QRectF(r.left(), 0, r.width(), 1), text, style, false);
        r.setTop(r.top() + (r.height() - h) / 2);
        DrawText(header, r, text, style, color, align, false, true);
        return r;
    };
    caption(QRectF(QPointF(8, 0), QPointF(width, FHeaderHeight)), FHeader.front(), TTextAlign::Leading);
    for (int c = 1; c < int(FHeader.size()); ++c) {
        const QRectF r(FSentenceWidth + FColumnWidth * (c - 1) + 1, 0, FColumnWidth, FHeaderHeight);
        const QRectF moved = caption(r, FHeader[c], TTextAlign::Center);
        header.Line(float(r.left()), float(moved.top()), float(r.left()), float(r.bottom()), FHeaderTextColor, 0.5f, 1);
    }
    header.EndScene();
    // The canvas is local, so its image has to be copied before it goes.
    if (const QImage* bitmap = header.Bitmap())
        FHeaderBitmap = bitmap->copy();
}

void TExerMultiCheckModel::UpdateControl()
{
    DoStopSwiping();
    // LayoutHeader has to come first: it sets the widths and the height that RenderHeader and the
    // rows below use.
    LayoutHeader();
    RenderHeader();
    TDibCanvas& dc = *FDibCanvas;
    // LayoutHeader left the header font on this canvas, and the sentences need their own.
    dc.SetFont(FFont);
    const TFontStyles style = FontStylesOf(FFont);
    const float cellH = float(CellSize().height());
    float top = FHeaderHeight + 2 + float(RequestHeight());
    for (auto& row : FData) {
        const QRectF rt(QPointF(FIndent, top), QPointF(FSentenceWidth, top));
        float h = 0;
        if (OnMeasureItem)
            OnMeasureItem(this, rt, row->Sentence, h);
        else
            h = MeasureText(dc, rt, row->Sentence, style, true);
        row->TextHeight = h;
        h = std::max(h, cellH);
        // The distance belongs to the row: a text of 18, cells of 24 and a distance of 6 make it
        // 30 high, and the next row begins right at its bottom.
        row->Region = QRectF(QPointF(FIndent, top), QPointF(FSentenceWidth, top + h + FItemDis));
        top = float(row->Region.bottom());
    }
    DoRefresh();
    UpdateScrollbar();
}

int TExerMultiCheckModel::GetExerciseHeight() const
{
    // Row positions already include the header and the request, so the last bottom edge is the
    // whole height.
    return FData.empty() ? 0 : RoundHalfEven(FData.back()->Region.bottom());
}

void TExerMultiCheckModel::DrawControl(TDibCanvas& ACanvas)
{
    DrawRequest(ACanvas);
    const float dy = -float(FOrigin.y());
    const float width = Width();
    const TFontStyles style = FontStylesOf(FFont);
    const TDEXImage* cells = CellImages();
    const QSizeF cell = CellSize();
    const bool options = FStyle == TExerciseMultiCheckStyle::mcOptions;
    const int columns = std::max(0, int(FHeader.size()) - 1);
    for (int i = 0; i < Count(); ++i) {
        const TExerMultiCheckItem& row = *FData[std::size_t(i)];
        const QRectF r = row.Region.translated(0, dy);
        if (FState == TExerciseState::esDoing && i == FCurItem)
            ACanvas.FillRect(QRectF(0, r.top(), width, r.height()), FHighlightColor, 1);
        QRectF t = r;
        t.setTop(t.top() + (r.height() - row.TextHeight) / 2);
        float used = 0;
        if (OnDrawItem)
            OnDrawItem(this, ACanvas, r, row.Sentence, used);
        else
            DrawText(ACanvas, t, row.Sentence, style, RGBToAlphaColor(FTextColor), TTextAlign::Leading, true, true);
        if (cells && !FHeader.isEmpty()) {
            for (int k = 0; k < columns; ++k) {
                // A row may have fewer cells than the header has columns; the rest are drawn as
                // untouched.
                const int status = k < row.MaxAnswer() ? row.Status[std::size_t(k)] : 0;
                // Options show image 1 for the chosen cell and 0 for the others, while checks use
                // the status itself, 0 to 2, as the image.
                const int index = options ? (status == 1 ? 1 : 0) : status;
                const float x = FSentenceWidth + k * FColumnWidth + float(FColumnWidth - cell.width()) / 2;
                const float y = float(r.top() + (r.height() - cell.height()) / 2);
                DrawDexBitmap(ACanvas, x, y, *cells, index, 100);
            }
        }
        if (FDisplayLine)
            ACanvas.Line(1, float(r.bottom()) - 0.5f, width, float(r.bottom()) - 0.5f, FLineColor, 1, 1);
    }
    // Numbers and signs go in a second pass, after every highlight and sentence, so none of those
    // can cover them.
    for (int i = 0; i < Count(); ++i) {
        const TExerMultiCheckItem& row = *FData[std::size_t(i)];
        const QRectF r = row.Region.translated(0, dy);
        const QRectF n(QPointF(0, r.top() + (r.height() - row.TextHeight) / 2),
            QPointF(r.left() - 8, r.bottom() + (r.height() - row.TextHeight) / 2));
        DrawText(ACanvas, n, QString::number(i + 1) + u'.', TFontStyle::Bold, RGBToAlphaColor(FNumColor),
            TTextAlign::Trailing, false, false);
        if (FState == TExerciseState::esDone && !row.Check()) {
            const TDEXImage* signs = options ? FQABitmap.data() : FCheckBitmap.data();
            if (signs && !signs->IsEmpty())
                DrawDexBitmap(ACanvas, 0, float(r.top() + (r.height() - signs->Height()) / 2), *signs, options ? 2 : 3,
                    100);
        }
    }
    // The header stays at the top and covers the rows scrolled under it.
    if (!FHeaderBitmap.isNull())
        ACanvas.DrawBitmap(FHeaderBitmap, 0, 0);
}

// Marking -----------------------------------------------------------------------------------------

void TExerMultiCheckModel::Hint()
{
    if (FHintCount >= FMaxHint || FCurItem < 0 || FCurItem >= Count())
        return;
    // Only the selected row gets its answers; the count below lowers the mark in Done.
    FData[std::size_t(FCurItem)]->Hint();
    DoRefresh();
    ++FHintCount;
}

void TExerMultiCheckModel::ReDo()
{
    for (auto& row : FData)
        row->Reset();
    FState = TExerciseState::esDoing;
    DoRefresh();
}

float TExerMultiCheckModel::Done()
{
    if (FData.empty())
        return 0;
    const auto right = std::count_if(FData.begin(), FData.end(), [](const auto& row) { return row->Check(); });
    FState = TExerciseState::esDone;
    DoRefresh();
    // With 10 rows, 7 right and 2 hints, the mark is (7 - 2) / 10 = 0.5.
    return float(int(right) - FHintCount) / float(Count());
}

void TExerMultiCheckModel::Answer()
{
    // Calls the row's Hint and not the model's, so FHintCount stays as it is.
    for (auto& row : FData)
        row->Hint();
    FState = TExerciseState::esAnswered;
    DoRefresh();
}

// Control -----------------------------------------------------------------------------------------

TExerciseMultiChecker::TExerciseMultiChecker(QWidget* AOwner)
    : TScrollingExerciseControl(
          AOwner, [](TExerciseControl*, const QRectF& r) { return std::make_unique<TExerMultiCheckModel>(r); })
{
}

void TExerciseMultiChecker::DoMouseClicked(TShiftState Shift, float X, float Y) { MultiCheckModel()->MouseDown(Shift, X, Y); }

void TExerciseMultiChecker::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    TScrollingExerciseControl::MouseWheel(shift, wheelDelta, handled);
    // Scrolls after the base class has had the event; handled stays as the base left it.
    WheelScroll(wheelDelta);
}
