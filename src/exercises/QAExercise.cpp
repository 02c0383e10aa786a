/*
 * Lays out, draws, marks and scrolls a run of multiple-choice questions. Changes to the text or
 * the measures start a short timer, and DoLayout then stacks the questions below the request in
 * content coordinates. Painting renders a question's text once into a cached image and puts the
 * tick boxes on top at each paint, so a pick needs no new layout. Clicks are tested against the
 * tick areas that the last paint recorded. FState decides whether clicks count and which tick
 * frames show. The control hands mouse, wheel, key and scrollbar input to the model, whose
 * SetOrigin keeps the scroll position in range.
 */
#include "exercises/QAExercise.h"

#include "controls/WheelStep.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// UpdateControl restarts this wait at each call, so a burst of changes ends in one layout.
constexpr int kLayoutDelayMs = 25;
constexpr int kKeyStep = 8;
// Frames of the tick-box strip that mark a shown right answer and a pick that marking found right,
// where the strip has them.
constexpr int kShownAnswerImage = 3;
constexpr int kRightPickImage = 4;

// Word-wrapped format text measured in Rt's width; width receives the widest line.
float MeasureFormat(TDibCanvas& ACanvas, const QRectF& Rt, const QString& text, float* width = nullptr)
{
    // Measuring changes the rectangle, and the widest line is read back from it, so it works on a
    // copy and leaves Rt alone.
    QRectF r = Rt;
    const float h = ACanvas.DrawFormatText(r, text, dtoWordBreak | dtoCalculate);
    if (width)
        *width = float(r.width());
    return h;
}

bool IsBlank(const QString& s) { return s.trimmed().isEmpty(); }

// Left and top edges inside, right and bottom edges outside.
bool HalfOpenContains(const QRectF& r, float x, float y)
{
    return x >= r.left() && x < r.right() && y >= r.top() && y < r.bottom();
}

} // namespace

// Questions ---------------------------------------------------------------------------------------

TQAQuestionItem::TQAQuestionItem(TQAExerciseModel* AParent)
    : Parent(AParent)
{
}

void TQAQuestionItem::SetQuestion(const QString& AQues) { Question = exercises::TrimLineBreaks(AQues); }

// Replaces the answers with one per non-empty line. AAns counts from 1 and 0 stands for no right
// answer. Empty lines are dropped before numbering: with the lines A, empty, B, an AAns of 2 means
// B.
void TQAQuestionItem::SetAnswers(const QString& ABuf, std::uint16_t AAns)
{
    Answers.clear();
    Correct = AAns;
    if (ABuf.isEmpty())
        return;
    for (const QString& line : exercises::SplitLines(exercises::TrimLineBreaks(ABuf)))
        if (!line.isEmpty())
            AddAnswerItem(line);
}

void TQAQuestionItem::AddAnswerItem(const QString& AAns) { Answers.push_back(std::make_unique<TQAAnswerItem>(AAns)); }

// A deep copy, so the question does not depend on the caller's pixels.
void TQAQuestionItem::AddPicture(const QImage& APic) { FPic = APic.copy(); }

// Places the question at content height Y, gives each answer its Region and returns the height
// used, which DoLayout adds to Y for the next question. With Y 100, a question text of 20, two
// answers of 20 in one column, an FHeight of 20 and no tick strip, the answers start at 128 and
// 156, and the bottom is 100 + 28 + 28 + 28 + 16 = 200, so 100 is returned.
float TQAQuestionItem::CalcRect(TDibCanvas& ACanvas, float Y, int AIndent, int AWidth)
{
    const TQAExerciseModel& m = *Parent;
    const int checkH = m.CheckHeight();
    // The text gives up the picture's width and a gap of 8, both in logical units. In a width of
    // 600, a picture of 400 pixels at ratio 2 takes 200, so the text ends at 392 and Render draws
    // the picture from 400 to 600.
    if (!FPic.isNull())
        AWidth -= int(FPic.width() / FPic.devicePixelRatio()) + 8;
    Region = QRectF(QPointF(m.FNumWidth, Y), QPointF(AWidth, Y));
    float hq = 0;
    if (!Question.isEmpty()) {
        if (m.OnMeasureItem)
            m.OnMeasureItem(Parent, Region, Question, hq);
        else
            hq = MeasureFormat(ACanvas, Region, Question);
    }
    Region.setBottom(Region.bottom() + (IsBlank(Question) ? 4 : hq + 8));
    float a = float(Region.bottom());
    // A tick box taller than the line starts the answers lower by the difference.
    if (checkH > FHeight)
        a += float(checkH - FHeight);
    // The first pass measures each answer in the full width. The widest decides between one and
    // two columns, and the heights are used again if one column is chosen.
    float wmax = 0;
    std::vector<float> heights;
    heights.reserve(Answers.size());
    for (auto& ans : Answers) {
        heights.push_back(
            MeasureFormat(ACanvas, QRectF(QPointF(AIndent, a), QPointF(AWidth, a)), ans->Content, &ans->Width));
        wmax = std::max(wmax, ans->Width);
    }
    const int half = AWidth / 2;
    // Two columns need the widest answer to be narrower than half the width less 20: below 280 in
    // a width of 600. With OnMeasureItem set there is one column, since that handler reports a
    // height but no width.
    if (half - 20 > wmax && m.FAutoColumns && !m.OnMeasureItem) {
        for (std::size_t i = 0; i < Answers.size(); i += 2) {
            TQAAnswerItem& left = *Answers[i];
            float w = 0;
            // Measured again, because the indent and the gap make the column narrower than the
            // width of the first pass and the text may wrap. The height is never less than the
            // tick box.
            const float hl
                = std::max(MeasureFormat(ACanvas, QRectF(QPointF(AIndent, a), QPointF(half - 20, a)), left.Content, &w),
                    float(checkH));
            left.Region = QRectF(QPointF(0, a), QPointF(AIndent + w + 10, a + hl + 8));
            float hr = 0;
            if (i + 1 < Answers.size()) {
                TQAAnswerItem& right = *Answers[i + 1];
                hr = std::max(MeasureFormat(ACanvas, QRectF(QPointF(half + AIndent + 20, a), QPointF(AWidth, a)),
                                  right.Content, &w),
                    float(checkH));
                right.Region = QRectF(QPointF(half, a), QPointF(half + AIndent + w + 10, a + hr + 8));
            }
            // Both answers of a row take the height of the taller one, so the next row starts
            // level. After an odd last answer hr stays 0 and the left one decides.
            const float r = std::max(hl, hr);
            Region.setBottom(Region.bottom() + r + 8);
            a += std::max(r, float(FHeight)) + 8;
        }
    } else {
        for (std::size_t i = 0; i < Answers.size(); ++i) {
            TQAAnswerItem* ans = Answers[i].get();
            const QRectF rt(QPointF(AIndent, a), QPointF(AWidth, a));
            float measured = 0;
            // Kept when OnMeasureItem does the measuring: the answer then takes the full text
            // width.
            float w = float(rt.width());
            // The first measurement was made in this same width.
            if (m.OnMeasureItem) {
                m.OnMeasureItem(Parent, rt, ans->Content, measured);
            } else {
                measured = heights[i];
                w = ans->Width;
            }
            const float h = std::max(measured, float(checkH));
            ans->Region = QRectF(QPointF(0, a), QPointF(AIndent + w + 8, a + h + 8));
            Region.setBottom(Region.bottom() + h + 8);
            a += std::max(h, float(FHeight)) + 8;
        }
    }
    Region.setBottom(Region.bottom() + 16);
    return float(Region.height());
}

// Draws the question, its number, its answers and its picture into an image of its own, in
// coordinates that start at the top of Region. ACanvas supplies only the scale; ARender does the
// drawing. It needs the regions of CalcRect and must run before Draw, which uses the TextHeight
// stored here.
void TQAQuestionItem::Render(TDibCanvas& ACanvas, TDibCanvas& ARender, int AIndent)
{
    FCacheBm = QImage();
    const TQAExerciseModel& m = *Parent;
    const float scale = ACanvas.ScaleFactor();
    float right = float(Region.right());
    if (!FPic.isNull())
        right += 8 + float(FPic.width() / FPic.devicePixelRatio());
    // The image is sized in device pixels: a region 400 wide at scale 1.5 gives 600.
    const int w = RoundHalfEven(right * scale);
    const int h = RoundHalfEven(Region.height() * scale);
    if (w < 1 || h < 1)
        return;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Transparent, so whatever was painted behind the question shows through.
    image.fill(Qt::transparent);
    const auto context = TDGDibContext::CreateFrom(&image, TCanvasQuality::HighQuality);
    ARender.SetCanvasContext(context.get());
    if (ARender.BeginScene()) {
        const float top = float(Region.top());
        const float height = float(Region.height());
        if (!FPic.isNull()) {
            const double ratio = FPic.devicePixelRatio();
            ARender.DrawBitmap(FPic, QRectF(Region.right() + 8, 0, FPic.width() / ratio, FPic.height() / ratio), 1.0f);
        }
        ARender.SetTextColor(0);
        if (!IsBlank(Question)) {
            QRectF r(QPointF(Region.left(), 0), QPointF(Region.right(), height));
            if (m.OnDrawItem) {
                float used = 0;
                m.OnDrawItem(Parent, ARender, r, Question, used);
            } else {
                ARender.DrawFormatText(r, Question, dtoWordBreak);
            }
        }
        for (auto& ans : Answers) {
            // From content to image coordinates: the question's top is taken off and the indent
            // added. The box is wider than the widest measured line by 8 or 10.
            QRectF r(QPointF(ans->Region.left() + AIndent, ans->Region.top() - top),
                QPointF(ans->Region.right(), ans->Region.bottom() - top));
            float used = 0;
            if (m.OnDrawItem)
                m.OnDrawItem(Parent, ARender, r, ans->Content, used);
            else
                used = ARender.DrawFormatText(r, ans->Content, dtoWordBreak);
            // Draw centres the tick box on this height.
            ans->TextHeight = used;
        }
        // A single question goes without a number unless FAlwaysShowNumber is set. The number ends
        // 4 before the question text.
        if (m.Count() > 1 || m.FAlwaysShowNumber) {
            Parent->DrawText(ARender, QRectF(QPointF(0, 0), QPointF(Region.left() - 4, m.FLineHeight)),
                QString::number(ItemIndex) + u'.', TFontStyle::Bold, RGBToAlphaColor(m.FNumberColor),
                TTextAlign::Trailing, false, false);
        }
        ARender.Line(2, height - 8, m.Width() - 2, height - 8, m.FLineColor, 0.5f, 1);
        ARender.EndScene();
    }
    // The context draws into the local image, so ARender has to let go of it before the image is
    // moved into the cache and the context is destroyed.
    ARender.SetCanvasContext(nullptr);
    FCacheBm = std::move(image);
}

// Puts the cached image on the canvas and the tick boxes over it. It also records each
// CheckRegion, which MouseDown tests, so a question has to be painted after a layout before clicks
// match its new place.
void TQAQuestionItem::Draw(TDibCanvas& ACanvas, int AIndent)
{
    const TQAExerciseModel& m = *Parent;
    const float scale = ACanvas.ScaleFactor();
    const float originY = float(m.Origin().y());
    // The offset is rounded after scaling, so the image lands on a whole device pixel: (100.3 -
    // 50) x 1.5 = 75.45 becomes 75.
    if (!FCacheBm.isNull())
        ACanvas.DrawBitmap(FCacheBm, 0, float(RoundHalfEven((Region.top() - originY) * scale)));
    const TDEXImage* check = m.FCheckBitmap;
    const bool images = check && !check->IsEmpty();
    const int checkW = m.CheckWidth();
    const int checkH = m.CheckHeight();
    for (int i = 0; i < int(Answers.size()); ++i) {
        TQAAnswerItem& ans = *Answers[std::size_t(i)];
        // Without a tick strip the whole answer is the click area.
        if (!images) {
            ans.CheckRegion = ans.Region;
            continue;
        }
        const float x = float(ans.Region.left()) + AIndent;
        const float y = float(ans.Region.top()) - originY;
        // Frame 0 is unpicked, 1 picked and 2 wrong. Suppose the first answer was picked and the
        // second is right: marking shows frame 2 on the first. After Answer the first keeps frame
        // 2 through WrongSelect, and the second shows frame 3, or frame 1 if the strip is too
        // short.
        int index = i == CurrentSelect ? (IsWrong ? 2 : 1) : (i == WrongSelect ? 2 : 0);
        // A shown answer wears its own mark, so it never passes for the learner's pick; after
        // marking, a right pick is signed as a wrong one is.
        if (m.Status() == TExerciseState::esAnswered && i + 1 == int(Correct) && check->Count() > kShownAnswerImage)
            index = kShownAnswerImage;
        else if (m.Status() == TExerciseState::esDone && i == CurrentSelect && !IsWrong && check->Count() > kRightPickImage)
            index = kRightPickImage;
        // The box ends 8 before the text and is centred on it: with an indent of 40 and a box 16
        // wide it starts at 16, and beside text 40 high a box 16 high sits 12 down.
        const float bx = x - checkW - 8;
        const float by = y + (ans.TextHeight - checkH) / 2;
        Parent->DrawDexBitmap(ACanvas, bx, by, *check, index, 100);
        // Stored in content coordinates, so scrolling does not make it stale.
        ans.CheckRegion = QRectF(bx, by + originY, checkW, checkH);
    }
}

// Y is a content coordinate. The first answer hit becomes the pick, counted from 0, and Rt
// receives the band from the first answer to the question's bottom. On a miss neither is changed.
bool TQAQuestionItem::MouseDown(float X, float Y, QRectF& Rt)
{
    for (int i = 0; i < int(Answers.size()); ++i) {
        if (!HalfOpenContains(Answers[std::size_t(i)]->CheckRegion, X, Y))
            continue;
        CurrentSelect = i;
        Rt = QRectF(QPointF(0, Answers.front()->Region.top()), QPointF(Parent->Width(), Region.bottom()));
        return true;
    }
    return false;
}

// Also sets IsWrong, which Draw and Answer read later. The pick counts from 0 and Correct from 1,
// so pick 2 matches Correct 3. No pick is -1 and gives 0, which is wrong unless Correct is 0 as
// well.
bool TQAQuestionItem::IsCorrect()
{
    const bool right = CurrentSelect + 1 == int(Correct);
    IsWrong = !right;
    return right;
}

void TQAQuestionItem::Hint()
{
    CurrentSelect = int(Correct) - 1;
    FHinted = true;
}

// Model -------------------------------------------------------------------------------------------

TQAExerciseModel::TQAExerciseModel(const QRectF& ARegion)
    : TExerciseModel(ARegion)
    , FWaitUpdate(this)
{
    FWaitUpdate.SetEnabled(false);
    FWaitUpdate.SetInterval(kLayoutDelayMs);
    // Switched off first, so each start of the timer gives one layout.
    FWaitUpdate.OnTimer = [this] {
        FWaitUpdate.SetEnabled(false);
        DoLayout();
    };
    // FontChanged measures with FDibCanvas, so the context is prepared before it.
    PrepareContext();
    FontChanged();
}

TQAExerciseModel::~TQAExerciseModel()
{
    // No layout may run on a model that is going.
    FWaitUpdate.SetEnabled(false);
    FWaitUpdate.OnTimer = nullptr;
}

// 0 without a usable strip, so the layout reserves no room for a box.
int TQAExerciseModel::CheckWidth() const
{
    return FCheckBitmap && !FCheckBitmap->IsEmpty() ? FCheckBitmap->Width() : 0;
}

int TQAExerciseModel::CheckHeight() const
{
    return FCheckBitmap && !FCheckBitmap->IsEmpty() ? FCheckBitmap->Height() : 0;
}

// Reads fields in threes: question, number of the right answer, answer lines. A field counts only
// once its closing backslash is reached, and text after the last one is ignored. The old questions
// are destroyed first, so pointers from AddItem or GetItem no longer hold.
void TQAExerciseModel::SetDataText(const QString& AText)
{
    FData.clear();
    FCurrentItem = -1;
    int field = 0;
    int correct = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText[i] != u'\\')
            continue;
        const QString part = AText.mid(start, i - start);
        start = i + 1;
        switch (field) {
        case 0: {
            auto q = std::make_unique<TQAQuestionItem>(this);
            q->FHeight = RoundHalfEven(FLineHeight);
            q->SetQuestion(part);
            FData.push_back(std::move(q));
            break;
        }
        // Kept until the answers arrive in the next field; text that is not a number gives 0.
        case 1: correct = exercises::ToIntOrZero(part); break;
        default:
            if (!FData.empty())
                FData.back()->SetAnswers(part, std::uint16_t(correct));
            break;
        }
        field = (field + 1) % 3;
    }
    UpdateControl();
    FHasChoosen = false;
    FState = TExerciseState::esDoing;
}

// The model owns the question. The returned pointer stays good while more are added, because FData
// holds pointers and not the questions themselves, and ends with the next SetDataText.
TQAQuestionItem* TQAExerciseModel::AddItem(const QString& AQues, const QString& AAns, std::uint16_t Checked)
{
    auto q = std::make_unique<TQAQuestionItem>(this);
    q->SetQuestion(AQues);
    if (!AAns.isEmpty())
        q->SetAnswers(AAns, Checked);
    // Set here as well, because SetAnswers is skipped when there are no answers.
    q->Correct = Checked;
    q->FHeight = RoundHalfEven(FLineHeight);
    TQAQuestionItem* p = q.get();
    FData.push_back(std::move(q));
    // While FUpdated is false no layout is requested, and the new question has no place until a
    // later one.
    if (FUpdated)
        UpdateControl();
    return p;
}

const TQAQuestionItem* TQAExerciseModel::GetItem(int Index) const
{
    return Index >= 0 && Index < Count() ? FData[std::size_t(Index)].get() : nullptr;
}

TQAQuestionItem* TQAExerciseModel::GetItem(int Index)
{
    return const_cast<TQAQuestionItem*>(std::as_const(*this).GetItem(Index));
}

QString TQAExerciseModel::QuestionText(int Index) const
{
    const TQAQuestionItem* q = GetItem(Index);
    return q ? q->Question : QString();
}

int TQAExerciseModel::AnswerCount(int Index) const
{
    const TQAQuestionItem* q = GetItem(Index);
    return q ? int(q->Answers.size()) : 0;
}

QString TQAExerciseModel::AnswerText(int Index, int AIndex) const
{
    const TQAQuestionItem* q = GetItem(Index);
    if (!q || AIndex < 0 || AIndex >= int(q->Answers.size()))
        return {};
    return q->Answers[std::size_t(AIndex)]->Content;
}

int TQAExerciseModel::CorrectAnswer(int Index) const
{
    const TQAQuestionItem* q = GetItem(Index);
    return q ? q->Correct : 0;
}

// Probes two points on the vertical middle line, 16 inside the top and bottom of the view: with
// the origin at 300 and a height of 400, at 316 and 684. An index stays -1 where no question lies
// at its point, as over the request. The regions are those of the last layout.
void TQAExerciseModel::GetItemsInView(int& idxTop, int& idxBottom) const
{
    idxTop = -1;
    idxBottom = -1;
    const QPointF top(Width() / 2, FOrigin.y() + 16);
    const QPointF bottom(Width() / 2, FOrigin.y() + Height() - 16);
    for (int i = 0; i < Count(); ++i) {
        const QRectF& r = FData[std::size_t(i)]->Region;
        if (idxTop < 0 && r.contains(top))
            idxTop = i;
        if (idxBottom < 0 && r.contains(bottom))
            idxBottom = i;
    }
}

bool TQAExerciseModel::MouseDown(float X, float Y, TShiftState /*Shift*/)
{
    if (FState != TExerciseState::esDoing)
        return false;
    // From view to content coordinates, in which the tick areas are kept.
    const float y = Y + float(FOrigin.y());
    for (int i = 0; i < Count(); ++i) {
        QRectF rt;
        if (!FData[std::size_t(i)]->MouseDown(X, y, rt))
            continue;
        FCurrentItem = i;
        FHasChoosen = true;
        // A repaint is enough: the pick changes only the tick frame, which is not part of the
        // cached image.
        DoRefresh();
        Changed();
        return true;
    }
    return false;
}

void TQAExerciseModel::ChangeOrigin(int Delta) { SetOrigin(QPointF(0, FOrigin.y() + Delta)); }

void TQAExerciseModel::SetCheckBitmap(TDEXImage* Value)
{
    if (Value == FCheckBitmap.data())
        return;
    FCheckBitmap.Set(this, Value, [this] {
        UpdateControl();
        DoRefresh();
    });
    // The line height and the indent only grow here; taking the strip away does not shrink them. A
    // strip 24 wide asks for an indent of at least 40, which puts the box at 40 - 24 - 8 = 8 from
    // the left.
    if (Value && !Value->IsEmpty()) {
        FLineHeight = std::max(FLineHeight, float(Value->Height() + 2));
        FIndent = std::max(FIndent, Value->Width() + 16);
    }
    UpdateControl();
    DoRefresh();
}

void TQAExerciseModel::SetIndent(int Value)
{
    if (Value == FIndent)
        return;
    FIndent = Value;
    UpdateControl();
    DoRefresh();
}

void TQAExerciseModel::SetUseFormatText(bool Value)
{
    if (Value == FUseFormatText)
        return;
    FUseFormatText = Value;
    DoRefresh();
}

void TQAExerciseModel::SetNumberWidth(int Value)
{
    if (Value == FNumWidth)
        return;
    FNumWidth = Value;
    // Answers must not start left of the number column's end: an indent of 30 with a new width of
    // 40 becomes 65, while a larger indent stays.
    if (FIndent < Value)
        FIndent = Value + 25;
    UpdateControl();
    DoRefresh();
}

void TQAExerciseModel::SetNumberColor(TColor Value)
{
    if (Value == FNumberColor)
        return;
    FNumberColor = Value;
    DoRefresh();
}

void TQAExerciseModel::SetLineColor(TColor Value)
{
    if (Value == FLineColor)
        return;
    FLineColor = Value;
    DoRefresh();
}

void TQAExerciseModel::SetStartNumber(int Value)
{
    if (Value == FStartNumber)
        return;
    FStartNumber = Value;
    DoRefresh();
}

void TQAExerciseModel::SetAlwaysShowNumber(bool Value)
{
    if (Value == FAlwaysShowNumber)
        return;
    FAlwaysShowNumber = Value;
    DoRefresh();
}

// Layout and drawing ------------------------------------------------------------------------------

void TQAExerciseModel::FontChanged()
{
    TExerciseModel::FontChanged();
    // Starts again from the font's own height, so a smaller font can lower the line, but not below
    // the tick strip plus 2.
    FLineHeight = FDibCanvas->TextHeight();
    if (CheckHeight() + 2 > FLineHeight)
        FLineHeight = float(CheckHeight() + 2);
    if (!FData.empty())
        UpdateControl();
}

// Asks for a layout later. Switching the timer off and on restarts the wait; until it ends, the
// regions are the old ones, so code that needs them at once calls LayoutNow first.
void TQAExerciseModel::UpdateControl()
{
    DoStopSwiping();
    DoRefresh();
    FWaitUpdate.SetEnabled(false);
    FWaitUpdate.SetEnabled(true);
}

// Runs a pending layout now and cancels its timer; without one it does nothing.
void TQAExerciseModel::LayoutNow()
{
    if (!FWaitUpdate.Enabled())
        return;
    FWaitUpdate.SetEnabled(false);
    DoLayout();
}

void TQAExerciseModel::DoLayout()
{
    TDibCanvas& dc = *FDibCanvas;
    dc.UpdateFont();
    // One surface renders every question, each into its own picture.
    if (!FRender)
        FRender = std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality);
    // The render canvas takes the scale and font of the measuring canvas, so that lines wrap as
    // they were measured.
    FRender->SetScaleFactor(dc.ScaleFactor());
    FRender->SetUseDibFont(FUseDibFont);
    FRender->SetFont(FFont);
    float y = float(RequestHeight());
    const int width = RoundHalfEven(Width());
    for (int i = 0; i < Count(); ++i) {
        TQAQuestionItem& q = *FData[std::size_t(i)];
        q.ItemIndex = i + FStartNumber;
        y += q.CalcRect(dc, y, FIndent, width);
        ApplyStyle(dc, {});
        dc.SetTextColor(FTextColor);
        // The old image no longer fits the new region; DrawControl renders it again when the
        // question is in view.
        q.FCacheBm = QImage();
    }
    DoRefresh();
    UpdateScrollbar();
}

// A request of 50 and three questions of 100 make 50 + 64 + 300 = 414.
int TQAExerciseModel::ComputeMaxHeight() const
{
    int h = RequestHeight() + 64;
    for (const auto& q : FData)
        h += RoundHalfEven(q->Region.height());
    return h;
}

void TQAExerciseModel::UpdateScrollbar()
{
    FMaxHeight = ComputeMaxHeight();
    if (!OnScrollbarUpdate)
        return;
    // With a scrollbar handler attached, each layout goes back to the top. Content of 414 in a
    // view of 300 then reports a range of 114 and a visible bar.
    FOrigin = QPointF(0, 0);
    const int range = FMaxHeight - RoundHalfEven(Height());
    OnScrollbarUpdate(this, range, 0, FMaxHeight > Height());
}

// Every scroll ends here, and the value is held between 0 and the content height less the view.
// Content shorter than the view stays at 0 and no handler is called.
void TQAExerciseModel::SetOrigin(const QPointF& Value)
{
    const int range = FMaxHeight - RoundHalfEven(Height());
    if (range < 0) {
        FOrigin = QPointF(0, 0);
        return;
    }
    const double y = std::clamp(Value.y(), 0.0, double(range));
    // A move that stays on the same whole pixel, as from 100.3 to 100.4, is dropped and ends a
    // swipe, so a swipe stops at either end. It also stops an echo when a scrollbar sends back the
    // rounded position.
    if (RoundHalfEven(y) == RoundHalfEven(FOrigin.y())) {
        DoStopSwiping();
        return;
    }
    FOrigin = QPointF(0, y);
    DoRefresh();
    DoOriginChanged();
    if (OnTopChange)
        OnTopChange(this);
}

void TQAExerciseModel::DrawControl(TDibCanvas& ACanvas)
{
    DrawRequest(ACanvas);
    const QRectF view = FRegion.translated(0, FOrigin.y());
    // A run of hundreds of questions keeps pictures only near the view: each is rendered when it
    // first comes into view after a layout.
    const QRectF kept = view.adjusted(0, -2 * view.height(), 0, 2 * view.height());
    // With a view 600 high at 3000, questions touching 3000 to 3600 are drawn, those within 1800
    // to 4800 keep their image, and the others drop it. FRender is null until the first layout, so
    // nothing is rendered before that.
    for (auto& q : FData) {
        if (!q->Region.intersects(kept)) {
            q->FCacheBm = QImage();
            continue;
        }
        if (!q->Region.intersects(view))
            continue;
        if (q->FCacheBm.isNull() && FRender)
            q->Render(*FDibCanvas, *FRender, FIndent);
        q->Draw(ACanvas, FIndent);
    }
}

void TQAExerciseModel::RequestChanged()
{
    TExerciseModel::RequestChanged();
    UpdateControl();
}

int TQAExerciseModel::GetExerciseWidth() const { return RoundHalfEven(Width()); }

// Marking -----------------------------------------------------------------------------------------

void TQAExerciseModel::Hint()
{
    // The hint goes to the question last clicked, so there is none before the first click.
    if (FHintCount >= FMaxHint || FCurrentItem < 0 || FCurrentItem >= Count())
        return;
    FData[std::size_t(FCurrentItem)]->Hint();
    ++FHintCount;
    DoRefresh();
}

void TQAExerciseModel::ReDo()
{
    for (auto& q : FData) {
        q->CurrentSelect = -1;
        q->IsWrong = false;
        q->WrongSelect = -1;
    }
    FState = TExerciseState::esDoing;
    DoRefresh();
}

float TQAExerciseModel::Done()
{
    if (FData.empty())
        return 0;
    int right = 0;
    // The loop has to visit each question, since IsCorrect also sets the wrong mark that Draw
    // shows.
    for (auto& q : FData)
        if (q->IsCorrect())
            ++right;
    // The state first: the marks drawn depend on it.
    FState = TExerciseState::esDone;
    DoRefresh();
    // Each hint takes off one right answer: 7 right of 10 with 2 hints gives 0.5.
    return float(right - FHintCount) / float(Count());
}

void TQAExerciseModel::Answer()
{
    for (auto& q : FData) {
        // After marking, a wrong pick keeps its sign beside the right answer, so the two differ.
        q->WrongSelect = q->IsWrong && q->CurrentSelect >= 0 ? q->CurrentSelect : -1;
        // Overwrites the learner's pick, so WrongSelect has to be taken first. A Correct of 0
        // gives -1, and no answer is marked as right.
        q->CurrentSelect = int(q->Correct) - 1;
        q->IsWrong = false;
    }
    FState = TExerciseState::esAnswered;
    DoRefresh();
}

// One pick in any question is enough.
bool TQAExerciseModel::CanDone() const
{
    if (FState != TExerciseState::esDoing)
        return false;
    return std::any_of(FData.begin(), FData.end(), [](const auto& q) { return q->CurrentSelect >= 0; });
}

// Control -----------------------------------------------------------------------------------------

TQAExerciseControl::TQAExerciseControl(QWidget* AOwner)
    : TExerciseControl(AOwner, [](TExerciseControl*, const QRectF& r) { return std::make_unique<TQAExerciseModel>(r); })
{
    // The handler is looked up at each call, so it may be set later, and it receives the control
    // as sender instead of the model.
    QAModel()->OnTopChange = [this](QObject*) {
        if (OnTopChange)
            OnTopChange(this);
    };
}

void TQAExerciseControl::ScrollToQuestion(int idx)
{
    const TQAQuestionItem* q = GetItem(idx);
    if (!q)
        return;
    // A pending layout would move the question and could send the origin back to the top after the
    // scroll, so it runs first.
    QAModel()->LayoutNow();
    QAModel()->SetOrigin(QPointF(0, q->Region.top()));
}

// Both ends are included and questions outside are deselected; a start beyond the end clears them
// all.
void TQAExerciseControl::SetSelectRange(int AStart, int AEnd)
{
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->SetSelected(i >= AStart && i <= AEnd);
    QAModel()->DoRefresh();
}

void TQAExerciseControl::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TExerciseControl::MouseDown(button, shift, x, y);
    QAModel()->MouseDown(x, y, shift);
}

void TQAExerciseControl::MouseWheel(TShiftState /*shift*/, int wheelDelta, bool& handled)
{
    if (const int delta = WheelScrollDelta(wheelDelta, QAModel()->LineHeight()); delta != 0)
        QAModel()->ChangeOrigin(delta);
    // Taken as handled even when the step is 0 or the content is already at its end.
    handled = true;
}

void TQAExerciseControl::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    // With Shift or Ctrl held the view does not scroll. The base class receives the key in either
    // case.
    if (!shift.testFlag(TShiftFlag::Shift) && !shift.testFlag(TShiftFlag::Ctrl)) {
        TQAExerciseModel& m = *QAModel();
        switch (key) {
        case Qt::Key_PageUp: m.ChangeOrigin(-RoundHalfEven(Height())); break;
        case Qt::Key_PageDown: m.ChangeOrigin(RoundHalfEven(Height())); break;
        case Qt::Key_End: m.SetOrigin(QPointF(0, ScrollRange())); break;
        case Qt::Key_Home: m.SetOrigin(QPointF(0, 0)); break;
        case Qt::Key_Up: m.ChangeOrigin(-kKeyStep); break;
        case Qt::Key_Down: m.ChangeOrigin(kKeyStep); break;
        default: break;
        }
    }
    TExerciseControl::KeyDown(key, keyChar, shift);
}

void TQAExerciseControl::VertScrollChanged(QObject* /*Sender*/, int Value) { QAModel()->SetOrigin(QPointF(0, Value)); }

// Moves the scrollbar after the model has scrolled, whether by wheel, key or call.
void TQAExerciseControl::OriginChanged(QObject* /*Sender*/) { MoveScrollbarTo(RoundHalfEven(Origin().y())); }
