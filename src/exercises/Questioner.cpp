/*
 * Runs an exercise in which buttons over a large picture lead to questions that are answered in
 * text and marked. A button finds its question through the number it shows, so buttons and
 * question list are stored separately and meet in QuestionOf. A click goes from the model's
 * MouseUp through OnClick to the control, which calls its own handler or opens the answer panel
 * over itself. Done, Answer and ReDo move the exercise between its states by way of each
 * question's CurrentAnswer and the buttons' Wrong marks. One buffer holds header, pictures, items,
 * buttons and questions in that order, and reader and writer must agree on it byte for byte.
 */
#include "exercises/Questioner.h"

#include "controls/MultilineDibEdit.h"
#include "exercises/ExerciseAnswer.h"
#include "exercises/ExerciseKinds.h"
#include "exercises/PictureBlock.h"
#include "foundation/AnswerNormalizer.h"
#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "imaging/BitmapCodecs.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

// Magic 6, two 32-bit sizes and four 16-bit fields: 6 + 8 + 8 = 22. The button text colour of
// version 3 follows after these bytes.
constexpr std::size_t kHeaderSize = 22;
// Tag 4, count 2 and two 32-bit words: 4 + 2 + 8 = 14.
constexpr std::size_t kListHead = 14;
// The fixed part of a question: two 16-bit and four 32-bit...
constexpr std::size_t kRecordHead = 16;

// A view without ownership: the array must outlive the span. A temporary such as f.readAll() lasts
// until the end of the full expression, which is long enough for the calls here.
std::span<const std::byte> Bytes(const QByteArray& a) { return std::as_bytes(std::span(a.constData(), std::size_t(a.size()))); }

// Ignores case; 0 stands for an unknown magic, which makes SetDataBuffer refuse the data.
int VersionOf(const QByteArray& magic)
{
    const QByteArray m = magic.toUpper();
    if (m == "JUE")
        return 1;
    if (m == "WUXQE")
        return 2;
    if (m == "QOZQE")
        return 3;
    return 0;
}

// Bytes of the UTF-16 text with its two-byte terminator. The result has 16 bits: 32766 characters
// give 65534, while 32767 would give 65536 and wrap to 0. Writers therefore cut their texts at
// 32766 before calling this.
std::uint16_t TextSize(const QString& s) { return std::uint16_t(2 * s.size() + 2); }

} // namespace

// Questions -----------------------------------------------------------------------------------------

void TExerQuestionItem::AddPictureFromFile(const QString& AFile)
{
    // The old picture goes first, so a file that cannot be opened leaves the question without one.
    Picture = QImage();
    QFile f(exercises::LocalFileName(AFile));
    if (f.open(QIODevice::ReadOnly))
        Picture = DecodeImageData(Bytes(f.readAll()));
}

std::uint32_t TExerQuestionItem::GetDataSize() const
{
    // Adds up the same parts as WriteToBuffer: fixed head, question, a 16-bit length before every
    // answer, then the JPEG. The quality of 100 has to match the one used there, or the picture's
    // share would differ.
    std::uint32_t size = std::uint32_t(kRecordHead) + TextSize(Question);
    for (const QString& a : Answers)
        size += 2 + TextSize(a);
    return size + std::uint32_t(Picture.isNull() ? 0 : JpegStreamSize(Picture, 100));
}

void TExerQuestionItem::WriteToBuffer(TByteWriter& w) const
{
    // Compressed before anything is written because its length belongs in the head, ahead of the
    // texts.
    const QByteArray jpeg = Picture.isNull() ? QByteArray() : BitmapToJpegStream(Picture, 100);
    const QString question = Question.left(32766);
    w.u16(TextSize(question));
    // The count is capped at 65535 and the loop below stops at the same number, so the stored
    // count matches the answers that follow.
    w.u16(std::uint16_t(std::min<qsizetype>(Answers.size(), 0xFFFF)));
    w.u32(std::uint32_t(jpeg.size()));
    w.u32(QuesSound);
    w.u32(AnsSound);
    exercises::WriteUtf16Text(w, question);
    for (qsizetype i = 0; i < Answers.size() && i < 0xFFFF; ++i) {
        const QString a = Answers[i].left(32766);
        w.u16(TextSize(a));
        exercises::WriteUtf16Text(w, a);
    }
    w.bytes(jpeg);
}

// Returns null when the record runs past the data; the caller then drops the whole list. The
// fields are read in the order WriteToBuffer puts them.
std::unique_ptr<TExerQuestionItem> TExerQuestionItem::ReadFromBuffer(TByteReader& r)
{
    auto q = std::make_unique<TExerQuestionItem>();
    const std::uint16_t textSize = r.u16();
    const std::uint16_t answers = r.u16();
    const std::uint32_t pictureSize = r.u32();
    q->QuesSound = r.u32();
    q->AnsSound = r.u32();
    q->Question = exercises::Utf16Text(r.span(textSize));
    // Every answer takes at least its two length bytes, so 100 answers need 200 bytes or more. A
    // count that cannot fit is turned into a read failure by skipping one byte too far; the loop
    // then does not run and the check below returns null.
    if (std::uint64_t(answers) * 2 > r.remaining())
        r.skip(r.remaining() + 1);
    for (std::uint16_t i = 0; i < answers && r.ok(); ++i) {
        const std::uint16_t size = r.u16();
        q->Answers.append(exercises::Utf16Text(r.span(size)));
    }
    const std::span<const std::byte> picture = r.span(pictureSize);
    if (r.failed())
        return nullptr;
    // Decoded only once the record is known to be complete. The result is not tested, so the
    // picture does not decide whether the question loads.
    if (pictureSize > 0)
        q->Picture = DecodeImageData(picture);
    return q;
}

// One match among the accepted answers is enough, with SameAnswer deciding what counts as equal. A
// question without answers is never right.
bool TExerQuestionItem::Check() const
{
    return std::any_of(Answers.begin(), Answers.end(), [this](const QString& a) { return SameAnswer(a, CurrentAnswer); });
}

void TExerQuestionList::Add(std::unique_ptr<TExerQuestionItem> item) { FList.push_back(std::move(item)); }

void TExerQuestionList::Delete(int index)
{
    // An index outside the list is ignored.
    if (index >= 0 && index < Count())
        FList.erase(FList.begin() + index);
}

TExerQuestionItem* TExerQuestionList::GetQuestion(int Index) const
{
    // Null for an index outside the list; the list keeps ownership of what it returns.
    return Index >= 0 && Index < Count() ? FList[std::size_t(Index)].get() : nullptr;
}

std::uint32_t TExerQuestionList::GetDataSize() const
{
    std::uint32_t size = std::uint32_t(kListHead);
    for (const auto& q : FList)
        size += q->GetDataSize();
    return size;
}

QByteArray TExerQuestionList::SaveToBuffer() const
{
    TByteWriter w;
    // Four bytes: the three letters and the literal's terminating zero.
    w.bytes("JUQ", 4);
    w.u16(std::uint16_t(std::min<int>(Count(), 0xFFFF)));
    // Two zero words that LoadFromBuffer skips; they must stay, since the first question starts at
    // byte 14.
    w.u32(0);
    w.u32(0);
    for (int i = 0; i < Count() && i < 0xFFFF; ++i)
        FList[std::size_t(i)]->WriteToBuffer(w);
    return w.take();
}

bool TExerQuestionList::SaveToStream(QIODevice& f) const
{
    const QByteArray data = SaveToBuffer();
    // A short write counts as failure too, not just an error from the device.
    return f.write(data) == data.size();
}

Result<void> TExerQuestionList::LoadFromBuffer(std::span<const std::byte> buf)
{
    // The old questions go before the new data is looked at, so a failed load leaves the list
    // empty. Error offsets count from the start of buf.
    Clear();
    TByteReader r(buf);
    r.skip(4);
    const std::uint16_t count = r.u16();
    r.skip(8);
    if (r.failed())
        return TError { TReadError::Truncated, 0, QStringLiteral("the question list's header is cut short") };
    // Rejects an impossible count before reading any question: 10 questions need at least 160
    // bytes after the head.
    if (std::uint64_t(count) * kRecordHead > r.remaining())
        return TError { TReadError::Inconsistent, 4, QStringLiteral("%1 questions do not fit").arg(count) };
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = r.position();
        auto q = TExerQuestionItem::ReadFromBuffer(r);
        if (!q) {
            // Questions already read are dropped as well, so callers never see part of a list.
            Clear();
            return TError { TReadError::Inconsistent, std::int64_t(at), QStringLiteral("question %1 overruns the list").arg(i + 1) };
        }
        // 1-based, like the numbers on the buttons.
        q->ItemIndex = i + 1;
        FList.push_back(std::move(q));
    }
    return {};
}

Result<void> TExerQuestionList::LoadFromStream(QIODevice& f) { return LoadFromBuffer(Bytes(f.readAll())); }

bool TExerQuestionList::SaveToFile(const QString& AFile) const
{
    QSaveFile f(exercises::LocalFileName(AFile));
    // QSaveFile replaces the target only in commit, so a failed open or write leaves an existing
    // file as it was.
    return f.open(QIODevice::WriteOnly) && SaveToStream(f) && f.commit();
}

Result<void> TExerQuestionList::LoadFromFile(const QString& AFile)
{
    QFile f(exercises::LocalFileName(AFile));
    // Returns before the list is touched, unlike a file that opens but does not parse, which
    // empties it.
    if (!f.open(QIODevice::ReadOnly))
        return TError { TReadError::Io, 0, QStringLiteral("%1 cannot be opened.").arg(AFile) };
    return LoadFromStream(f);
}

// Model ---------------------------------------------------------------------------------------------

TExerQuestionerModel::TExerQuestionerModel(const QRectF& ARegion)
    : TExerComplexModel(ARegion)
{
}

// The buttons were given pointers to this model and to the shared picture, so they go while both
// still exist.
TExerQuestionerModel::~TExerQuestionerModel() { FButtons.Clear(); }

TExerPicMatchButton* TExerQuestionerModel::AddButton(int x, int y, const QString& AText)
{
    // The button gets a plain pointer to the shared picture; the model keeps ownership through
    // FQuesDib.
    auto p = std::make_unique<TExerPicMatchButton>(this, FQuesDib.get(), x, y, AText, false);
    p->WrongBitmap = FWrongBitmap;
    p->SetFrames(std::uint16_t(FFrameCount));
    return FButtons.Add(std::move(p));
}

void TExerQuestionerModel::SetQuestionDib(std::unique_ptr<TDibObject> Value)
{
    if (Value.get() != FQuesDib.get())
        FQuesDib = std::move(Value);
    // The assignment above deletes the previous picture, so every button needs the new pointer
    // before the refresh draws them.
    for (auto& p : FButtons)
        p->SetPicture(FQuesDib.get(), false);
    DoRefresh();
}

int TExerQuestionerModel::QuesDibFrameCount() const
{
    // The picture's own frame count wins; FFrameCount serves only when there is no picture or it
    // reports no frames.
    return FQuesDib && FQuesDib->FrameCount() > 0 ? FQuesDib->FrameCount() : FFrameCount;
}

void TExerQuestionerModel::SetQuesDibFrameCount(int Value)
{
    // Ignored while the picture sets the count itself, and for a value that is unchanged or below
    // 1.
    if ((FQuesDib && FQuesDib->FrameCount() > 0) || Value == FFrameCount || Value < 1)
        return;
    for (auto& p : FButtons)
        p->SetFrames(std::uint16_t(Value));
    FFrameCount = Value;
}

void TExerQuestionerModel::SetWrongBitmap(TDEXImage* Value)
{
    FWrongBitmap = Value;
    for (auto& p : FButtons)
        p->WrongBitmap = Value;
}

Result<void> TExerQuestionerModel::SetQuestionBuffer(std::span<const std::byte> Buf)
{
    // An empty buffer counts as success and keeps the present questions.
    if (Buf.empty())
        return {};
    Result<void> loaded = FQuestions.LoadFromBuffer(Buf);
    // The views are updated after a failure too, because the failed load has emptied the list.
    FLastError = loaded ? TError {} : loaded.error();
    UpdateScrollbar();
    UpdateConnectRegions();
    UpdateControl();
    return loaded;
}

void TExerQuestionerModel::ClearAll()
{
    // Buttons before the picture they point to.
    FButtons.Clear();
    FQuesDib.reset();
    FQuestions.Clear();
    TExerComplexModel::ClearAll();
}

// The link between button and question: the text " 3 " gives 3 and so the question at index 2.
// Text that is not a number, 0, or a number above the question count gives null, which callers
// must expect.
TExerQuestionItem* TExerQuestionerModel::QuestionOf(const TExerPicMatchButton& p) const
{
    bool ok = false;
    const int n = p.Text().trimmed().toInt(&ok);
    return ok && n >= 1 && n <= QuestionCount() ? GetQuestion(n - 1) : nullptr;
}

// Buffer --------------------------------------------------------------------------------------------

Result<void> TExerQuestionerModel::SetDataBuffer(std::span<const std::byte> Buf)
{
    ClearAll();
    if (Buf.empty()) {
        UpdateControl();
        FLastError = { TReadError::Truncated, 0, QStringLiteral("no data") };
        return FLastError;
    }
    TByteReader r(Buf);
    char magic[6] {};
    r.bytes(magic, 6);
    const std::uint32_t pictureSize = r.u32();
    // The button picture's stored size is not used; its length is taken below from how much the
    // decoder consumed.
    r.u32();
    const std::uint16_t items = r.u16();
    const std::uint16_t buttons = r.u16();
    const std::uint16_t tiles = r.u16();
    // A stored scale of 0 becomes 1.
    const int scale = std::max<int>(1, r.u16());
    const int version = VersionOf(QByteArray(magic, int(qstrnlen(magic, 5))));
    if (r.failed() || version == 0) {
        FLastError = { r.failed() ? TReadError::Truncated : TReadError::BadMagic, 0, QStringLiteral("not a questioner") };
        return FLastError;
    }
    FOldVersion = version < 3;
    // Only version 3 stores this colour. Reading it from older data would shift everything after
    // it by four bytes.
    if (!FOldVersion)
        ButtonTextColor = r.u32();
    // Undoes a partial load, so a failure leaves an empty exercise. The offset counts from the
    // start of Buf.
    const auto fail = [&](std::size_t at, const QString& why) {
        ClearAll();
        FLastError = { TReadError::Inconsistent, std::int64_t(at), why };
        UpdateScrollbar();
        DoRefresh();
        return Result<void>(FLastError);
    };
    if (r.failed())
        return fail(kHeaderSize, QStringLiteral("the header is cut short"));
    std::size_t used = 0;
    auto picture = exercises::ReadExercisePicture(Buf.subspan(r.position()), pictureSize, tiles, used);
    if (!picture)
        return fail(r.position(), picture.error().Text);
    FDib = std::move(picture).value();
    FDibScale = float(scale);
    r.skip(used);
    auto dib = std::make_unique<TDibObject>(true);
    std::span<const std::byte> rest = Buf.subspan(r.position());
    // LoadFromBuffer moves rest past the bytes it used; the difference in size is the picture's
    // length, by which the reader then advances.
    const std::size_t before = rest.size();
    if (!dib->LoadFromBuffer(rest))
        return fail(r.position(), QStringLiteral("the button picture does not decode"));
    r.skip(before - rest.size());
    FQuesDib = std::move(dib);
    if (auto read = ReadItems(r, items); !read)
        return fail(std::size_t(read.error().Offset), read.error().Text);
    std::size_t pos = r.position();
    if (auto read = FButtons.Read(this, Buf, pos, buttons, FOldVersion, [this](TExerPicMatchButton& p) {
            // The buttons show the shared picture; one stored with a button is not used.
            p.SetPicture(FQuesDib.get(), false);
            // Buttons of versions 1 and 2 get two frames, and FFrameCount is set to match below.
            if (FOldVersion)
                p.SetFrames(2);
            p.WrongBitmap = FWrongBitmap;
        });
        !read)
        return fail(std::size_t(read.error().Offset), read.error().Text);
    if (FOldVersion)
        FFrameCount = 2;
    // From the buttons on, pos marks the place rather than r, which still stands where they begin.
    // The list reports offsets from its own start, so pos is added for the error.
    if (auto read = FQuestions.LoadFromBuffer(Buf.subspan(pos)); !read)
        return fail(pos + std::size_t(read.error().Offset), read.error().Text);
    Loaded();
    return {};
}

QByteArray TExerQuestionerModel::GetDataBuffer(std::uint16_t Quality) const
{
    return exercises::WriteQuestionerBuffer(FDib.get(), RoundHalfEven(FDibScale), FQuesDib.get(), ButtonTextColor,
        ItemRecords(), FButtons.Pointers(), FQuestions, Quality);
}

QByteArray exercises::WriteQuestionerBuffer(const TLargeImage* Picture, int Scale, const TDibObject* ButtonPicture,
    TColor ButtonTextColor, const std::vector<TComplexItemRecord>& Items,
    const std::vector<TExerPicMatchButton*>& Buttons, const TExerQuestionList& Questions, std::uint16_t Quality)
{
    // Both pictures are required; without either the result is an empty array.
    if (!Picture || Picture->IsEmpty() || !ButtonPicture || ButtonPicture->IsEmpty())
        return {};
    // Must use the same Quality as SaveToBuffer below: this size goes into the header and fixes
    // the room reserved for the picture.
    const std::uint32_t pictureSize = Picture->GetImageSize(Quality);
    const QByteArray buttonPicture = ButtonPicture->SaveDexToBytes(Quality);
    TByteWriter w;
    w.bytes("QOZQE", 6);
    w.u32(pictureSize);
    w.u32(std::uint32_t(buttonPicture.size()));
    w.u16(std::uint16_t(Items.size()));
    w.u16(std::uint16_t(Buttons.size()));
    w.u16(Picture->SubImageCount());
    w.u16(std::uint16_t(std::clamp(Scale, 1, 0xFFFF)));
    w.u32(ButtonTextColor);
    QByteArray out = w.take();
    // 26 here, the 22-byte header plus the colour. The picture is written straight into the space
    // added behind it.
    const qsizetype at = out.size();
    out.resize(at + qsizetype(pictureSize));
    Picture->SaveToBuffer(std::span(reinterpret_cast<std::byte*>(out.data()) + at, pictureSize), Quality);
    out.append(buttonPicture);
    // Items, then buttons, then questions, the order in which SetDataBuffer reads them back.
    TByteWriter tail;
    for (const TComplexItemRecord& item : Items)
        WriteComplexItem(tail, item);
    for (TExerPicMatchButton* p : Buttons)
        p->SaveToBuffer(tail);
    out.append(tail.take());
    out.append(Questions.SaveToBuffer());
    return out;
}

// Pointer and drawing -------------------------------------------------------------------------------

bool TExerQuestionerModel::MouseDown(TShiftState Shift, float X, float Y)
{
    const bool inherited = TExerComplexModel::MouseDown(Shift, X, Y);
    // View to content coordinates: a press at 40 with the origin at 200 is tested at 240.
    const float cy = Y + float(FOrigin.y());
    // Backwards, because DrawControl paints forwards: where buttons overlap, the one on top gets
    // the press first.
    for (auto it = FButtons.rbegin(); it != FButtons.rend(); ++it) {
        if (!(*it)->MouseDown(X, cy))
            continue;
        if (FState == TExerciseState::esDoing)
            DoRefresh();
        return true;
    }
    return inherited;
}

int TExerQuestionerModel::MouseMove(TShiftState Shift, float X, float Y)
{
    const float cy = Y + float(FOrigin.y());
    for (const auto& p : FButtons)
        if (p->PtInButton(X, cy))
            return 4;
    return TExerComplexModel::MouseMove(Shift, X, Y);
}

bool TExerQuestionerModel::MouseUp(TShiftState Shift, float X, float Y)
{
    const float cy = Y + float(FOrigin.y());
    for (auto& p : FButtons) {
        // The search goes on past a button that reports no click or has no question, and ends once
        // a question has been handed to OnClick.
        if (!p->MouseUp(X, cy) || !OnClick)
            continue;
        if (TExerQuestionItem* q = QuestionOf(*p)) {
            OnClick(this, q);
            break;
        }
    }
    if (FState != TExerciseState::esDoing)
        DoRefresh();
    return TExerComplexModel::MouseUp(Shift, X, Y);
}

void TExerQuestionerModel::DrawControl(TDibCanvas& ACanvas)
{
    // The base class paints first so that the buttons lie on top.
    TExerComplexModel::DrawControl(ACanvas);
    ACanvas.SetFont(ButtonFont);
    const int oy = RoundHalfEven(FOrigin.y());
    for (auto& p : FButtons) {
        p->Draw(ACanvas, oy);
        if (!p->DibObj())
            continue;
        // The number over the shared picture.
        const float w = ACanvas.TextWidth(p->Text());
        const float h = ACanvas.TextHeight();
        const QRect r = p->Region();
        // Centres the number: a text 20 wide on a button 60 wide starts 20 from its left edge.
        const QRectF t(r.left() + (r.width() - w) / 2, r.top() - oy + (r.height() - h) / 2, w + 1, h);
        DrawText(ACanvas, t, p->Text(), FontStylesOf(ButtonFont), RGBToAlphaColor(ButtonTextColor), TTextAlign::Leading,
            false, false);
    }
}

// Marking -------------------------------------------------------------------------------------------

float TExerQuestionerModel::Done()
{
    // Without buttons the result is 0 and the state does not change.
    if (FButtons.Empty())
        return 0;
    int total = 0;
    int correct = 0;
    for (auto& p : FButtons) {
        // Marking goes by button, not by question: buttons without a question are left out, and
        // two showing the same number count twice. With four counted and three right the result is
        // 0.75.
        const TExerQuestionItem* q = QuestionOf(*p);
        if (!q)
            continue;
        ++total;
        if (q->Check())
            ++correct;
        else
            p->Wrong = true;
    }
    FState = TExerciseState::esDone;
    DoRefresh();
    return total > 0 ? float(correct) / float(total) : 0;
}

void TExerQuestionerModel::Answer()
{
    for (int i = 0; i < QuestionCount(); ++i) {
        TExerQuestionItem* q = GetQuestion(i);
        // Shows the first accepted answer, replacing what the learner entered; a question without
        // answers is blanked.
        q->CurrentAnswer = q->Answers.isEmpty() ? QString() : q->Answers.front();
    }
    FState = TExerciseState::esAnswered;
    DoRefresh();
}

void TExerQuestionerModel::ReDo()
{
    for (auto& p : FButtons) {
        // Done only ever sets this mark, so it has to be cleared here before a new attempt.
        p->Wrong = false;
        if (TExerQuestionItem* q = QuestionOf(*p))
            q->CurrentAnswer.clear();
    }
    FState = TExerciseState::esDoing;
    DoRefresh();
}

// Control -------------------------------------------------------------------------------------------

TExerciseQuestioner::TExerciseQuestioner(QWidget* AOwner)
    : TExerciseCustomComplex(AOwner, [](TExerciseControl*, const QRectF& r) -> std::unique_ptr<TExerciseModel> {
        return std::make_unique<TExerQuestionerModel>(r);
    })
{
    FAnswerer = new TExerciseAnswer(this);
    // The panel covers the whole control and stays hidden until a question is clicked.
    FAnswerer->SetBounds(LocalRect());
    FAnswerer->hide();
    QuestionerModel()->OnClick = [this](QObject*, TExerQuestionItem* q) { QuestionClicked(q); };
}

void TExerciseQuestioner::QuestionClicked(TExerQuestionItem* AQues)
{
    // A handler takes over completely; the built-in panel then stays closed.
    if (OnQuestionClick) {
        OnQuestionClick(this, AQues);
        return;
    }
    // The pointer was over a button when it clicked, so the button cursor is put back first.
    setCursor(DefaultCursor);
    FAnswerer->SetFont(Font(), UseDibFont());
    FAnswerer->SetTextColor(TextColor());
    FAnswerer->show();
    FAnswerer->raise();
    FAnswerer->SetQuestion(AQues);
    // Focus goes to the edit box so that the learner can type at once.
    FAnswerer->AnswerBox()->setFocus();
    update();
}

void TExerciseQuestioner::ModelMouseMove(TShiftState Shift, float X, float Y)
{
    const int code = ComplexModel()->MouseMove(Shift, X, Y);
    if (code == 4)
        setCursor(ButtonCursor);
    else
        ApplyCursor(code);
}

void TExerciseQuestioner::Paint(QPainter& painter)
{
    // The visible panel fills the control, so the exercise beneath is not painted.
    if (!FAnswerer->isVisible())
        TExerciseCustomComplex::Paint(painter);
}

void TExerciseQuestioner::Resize()
{
    TExerciseCustomComplex::Resize();
    // Keeps the panel as large as the control, which Paint relies on when it leaves the exercise
    // out.
    if (FAnswerer)
        FAnswerer->SetBounds(LocalRect());
}
