/*
 * Loads, draws, marks and saves an exercise in which buttons are dragged onto gaps in a picture.
 * SetDataBuffer reads a header, the picture, the gap items and then the buttons, in that order,
 * and WritePicMatchBuffer writes the same order back. While the pointer is down FSelected names
 * the button in hand; on release Drop ties it to a gap through BelongTo, which Done and Answer
 * later use for marking and solving. Buttons live in picture coordinates, so pointer code adds the
 * scroll origin and drawing code subtracts it.
 */
#include "exercises/PicMatch.h"

#include "exercises/PictureBlock.h"
#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>

namespace {

// Size of the head that WritePicMatchBuffer writes: 6 bytes of mark, two 32-bit sizes and four
// 16-bit counts, so 6 + 8 + 8 = 22. The picture starts right after it.
constexpr std::size_t kHeaderSize = 22;
constexpr std::size_t kButtonHead = 16;
constexpr int kTile = 2048;

std::span<const std::byte> Bytes(const QByteArray& a) { return std::as_bytes(std::span(a.constData(), std::size_t(a.size()))); }

// Case is ignored, and 0 means the mark is unknown. SetDataBuffer treats 1 and 2 as the old
// layout, whose button records end without the three colours.
int VersionOf(QByteArrayView magic)
{
    const QByteArray m = magic.toByteArray().toUpper();
    if (m == "WUXPM")
        return 1;
    if (m == "ORVPM")
        return 2;
    if (m == "QOZPM")
        return 3;
    return 0;
}

} // namespace

namespace exercises {

Result<std::unique_ptr<TLargeImage>> ReadExercisePicture(
    std::span<const std::byte> rest, std::uint32_t blockSize, std::uint16_t tiles, std::size_t& consumed)
{
    // A tile count above zero means the stored block size is what bounds the picture, so it is
    // checked against the buffer before first() cuts the span. Without tiles the block size is
    // ignored and the reader itself reports how much it used.
    if (tiles > 0) {
        if (blockSize > rest.size())
            return Result<std::unique_ptr<TLargeImage>>::Fail(
                TReadError::Inconsistent, 0, QStringLiteral("the picture block overruns the buffer"));
        consumed = blockSize;
        return ReadTiledPicture(rest.first(blockSize), kTile);
    }
    return ReadDexPicture(rest, kTile, true, &consumed);
}

} // namespace exercises

// Buttons -------------------------------------------------------------------------------------------

TExerPicMatchButton::TExerPicMatchButton(
    TExerciseModel* AParent, TDibObject* ADib, int x, int y, const QString& AText, bool AOwn)
    : FParent(AParent)
    , FOrgPos(x, y)
{
    // Position, frame count and text must be in place before SetPicture at the end, because that
    // call runs UpdateSize, which reads them.
    FInfo.pbiXPos = x;
    FInfo.pbiYPos = y;
    FInfo.pbiFrames = 2;
    TextColor = AParent ? AParent->TextColor() : 0;
    FText = AText;
    // Counted in bytes, with two for the closing zero unit: a text of three UTF-16 units gives 2 *
    // 3 + 2 = 8.
    FInfo.pbiTextSize = std::uint16_t(2 * AText.size() + 2);
    SetPicture(ADib, AOwn);
}

TExerPicMatchButton::~TExerPicMatchButton()
{
    if (FOwnPic)
        delete FDib;
}

// Returns null if the record is cut short or its picture can't be loaded, and then leaves consumed
// untouched. On success consumed is the full record length, which the list reader needs to find
// the next button.
std::unique_ptr<TExerPicMatchButton> TExerPicMatchButton::CreateFromBuffer(
    TExerciseModel* AParent, std::span<const std::byte> buf, bool AOldVersion, std::size_t& consumed)
{
    TByteReader r(buf);
    TExerPicButtonInfo info;
    info.pbiTextSize = r.u16();
    info.pbiDibSize = r.u32();
    info.pbiFrames = r.u16();
    // The limit of about 537 million either way leaves room to add sizes and offsets to a position
    // without overflowing an int.
    info.pbiXPos = std::clamp(r.i32(), -(1 << 29), 1 << 29);
    info.pbiYPos = std::clamp(r.i32(), -(1 << 29), 1 << 29);
    const QString text = exercises::Utf16Text(r.span(info.pbiTextSize));
    const std::span<const std::byte> dib = r.span(info.pbiDibSize);
    TColor colours[3] {};
    if (!AOldVersion)
        for (TColor& c : colours)
            c = r.u32();
    // One test after all the reads covers the fixed fields, the text, the picture bytes and the
    // colours together.
    if (r.failed())
        return nullptr;
    std::unique_ptr<TDibObject> picture;
    if (info.pbiDibSize > 0) {
        picture = std::make_unique<TDibObject>(true);
        std::span<const std::byte> rest = dib;
        if (!picture->LoadFromBuffer(rest) || picture->IsEmpty())
            return nullptr;
        if (info.pbiFrames == 0)
            info.pbiFrames = 2;
    }
    // Built without a picture first, so that the stored frame count is set before SetPicture
    // divides the picture width by it. The stored position also becomes the place ReDo returns to.
    auto p = std::make_unique<TExerPicMatchButton>(AParent, nullptr, info.pbiXPos, info.pbiYPos, text, false);
    p->FInfo.pbiFrames = std::max<std::uint16_t>(info.pbiFrames, 1);
    // The button takes over the picture here and deletes it in its destructor; with no picture
    // this passes null.
    p->SetPicture(picture.release(), true);
    if (!AOldVersion) {
        p->TextColor = colours[0];
        p->Color = colours[1];
        p->OutlineColor = colours[2];
    } else {
        p->TextColor = p->Color = p->OutlineColor = 0;
    }
    consumed = r.position();
    return p;
}

std::uint32_t TExerPicMatchButton::DataSize() const
{
    // The 30 fixed bytes are 16 for the sizes, frames and position, 2 for the closing zero of the
    // text and 12 for the three colours.
    return std::uint32_t(2 * FText.size()) + FInfo.pbiDibSize + 30;
}

void TExerPicMatchButton::SaveToBuffer(TByteWriter& w)
{
    // Only a picture the button owns is written. A borrowed one is stored with size 0, so that
    // button comes back showing text alone. The sizes are refreshed before the head goes out
    // because the reader cuts the text and picture by them.
    const QByteArray dex = FOwnPic && FDib ? FDib->SaveDexToBytes(100) : QByteArray();
    FInfo.pbiDibSize = std::uint32_t(dex.size());
    FInfo.pbiTextSize = std::uint16_t(2 * FText.size() + 2);
    w.u16(FInfo.pbiTextSize);
    w.u32(FInfo.pbiDibSize);
    w.u16(FInfo.pbiFrames);
    // The present place is written, not FOrgPos, so a button saved after being dragged starts from
    // there when it is read again.
    w.i32(FInfo.pbiXPos);
    w.i32(FInfo.pbiYPos);
    exercises::WriteUtf16Text(w, FText);
    w.bytes(dex);
    w.u32(TextColor);
    w.u32(Color);
    w.u32(OutlineColor);
}

void TExerPicMatchButton::SetText(const QString& Value)
{
    FText = Value;
    FInfo.pbiTextSize = std::uint16_t(2 * Value.size() + 2);
    UpdateSize();
}

void TExerPicMatchButton::SetPicture(TDibObject* ADib, bool AOwn)
{
    // The old picture is deleted only if it was owned and is really being replaced. Passing the
    // same pointer again keeps it alive and just changes who owns it.
    if (FOwnPic && FDib != ADib)
        delete FDib;
    FDib = ADib;
    FOwnPic = AOwn && ADib;
    FInfo.pbiDibSize = FOwnPic ? FDib->GetDEXSize(100) : 0;
    UpdateSize();
}

void TExerPicMatchButton::SetFrames(std::uint16_t Value)
{
    // A picture that carries its own frames fixes the count, so the setter applies only to strips
    // and text buttons. A strip 120 wide set to 3 frames gives a button 40 wide.
    if (Value == 0 || Value == FInfo.pbiFrames || (FDib && FDib->FrameCount() > 0))
        return;
    FInfo.pbiFrames = Value;
    if (FDib)
        FWidth = FDib->Width() / Value;
}

// The size comes from the picture if there is one, otherwise from the text measured on the
// parent's canvas, otherwise it is a fixed 25 by 25. A text 40 wide and 17 high gives 56 by 25,
// since 17 + 4 is below the minimum height.
void TExerPicMatchButton::UpdateSize()
{
    if (FDib && !FDib->IsEmpty()) {
        if (FDib->FrameCount() > 0) {
            FWidth = FDib->FrameWidth();
            FHeight = FDib->FrameHeight();
            FInfo.pbiFrames = std::uint16_t(FDib->FrameCount());
        } else {
            FWidth = FDib->Width() / std::max<int>(FInfo.pbiFrames, 1);
            FHeight = FDib->Height();
        }
        return;
    }
    if (!FParent) {
        FWidth = FHeight = 25;
        return;
    }
    TDibCanvas& dc = *FParent->DibCanvas();
    FWidth = RoundHalfEven(dc.TextWidth(FText)) + 16;
    FHeight = std::max(RoundHalfEven(dc.TextHeight()) + 4, 25);
}

// AOrgY is the scroll offset that turns the stored picture position into a view position.
void TExerPicMatchButton::Draw(TDibCanvas& ACanvas, int AOrgY)
{
    const QRectF r(FInfo.pbiXPos, FInfo.pbiYPos - AOrgY, FWidth, FHeight);
    const float scale = ACanvas.ScaleFactor();
    QPainter* painter = ACanvas.Canvas();
    if (FDib && !FDib->IsEmpty() && painter) {
        // Frame 1 is the pressed look; a single-frame picture stays on frame 0.
        const int frame = FStatus == TPicMatchStatus::pmuPressed && FInfo.pbiFrames > 1 ? 1 : 0;
        // DrawFrame gets a position already multiplied by the canvas scale, together with the
        // scale itself, while DrawBitmap gets the unscaled rectangle. Keep the two apart when
        // changing either call.
        if (FDib->FrameCount() > 0)
            FDib->DrawFrame(*painter, r.topLeft() * scale, frame, scale, 1);
        else if (FDib->Image())
            ACanvas.DrawBitmap(*FDib->Image(), QRectF(frame * FWidth, 0, FWidth, FHeight), r, 1);
    } else {
        // A placed button is painted solid. A free one is slightly see-through and has a bar 4
        // units wide at its left edge.
        const float opacity = BelongTo ? 1.0f : 0.85f;
        ACanvas.FillRect(r, Color, opacity);
        ACanvas.Rectangle(r, OutlineColor, 2, opacity);
        if (!BelongTo)
            ACanvas.FillRect(QRectF(r.left(), r.top(), 4, r.height()), OutlineColor, 1);
    }
    if (!FDib || ShowText) {
        QRectF t = r.translated(-Margin.x(), -Margin.y());
        const TFontStyles style = FontStylesOf(FParent->Font());
        const float h = FParent->MeasureText(ACanvas, t, FText, style, false);
        // Centres the text vertically by half the spare height: text 20 high in a button 30 high
        // moves down by 5.
        t.setTop(t.top() + (t.height() - h) / 2);
        FParent->DrawText(ACanvas, t, FText, style, RGBToAlphaColor(TextColor), TTextAlign::Center, false, false);
    }
    if (Wrong && WrongBitmap && !WrongBitmap->IsEmpty())
        FParent->DrawDexBitmap(ACanvas, float(FInfo.pbiXPos), float(FInfo.pbiYPos - AOrgY), *WrongBitmap, 0, 100);
}

// The right and bottom edges are outside: a button at 10 with width 20 takes x from 10 up to, but
// not including, 30. For a picture without frames of its own, fully transparent pixels count as a
// miss, so a button beneath can be hit through them.
bool TExerPicMatchButton::PtInButton(float x, float y) const
{
    const QRect r = Region();
    if (!(x >= r.left() && x < r.left() + r.width() && y >= r.top() && y < r.top() + r.height()))
        return false;
    if (!FDib || FDib->IsEmpty() || FDib->FrameCount() > 0)
        return true;
    return FDib->AlphaAt(RoundHalfEven(x - r.left()), RoundHalfEven(y - r.top())) != 0;
}

bool TExerPicMatchButton::BelongThis(const TExerComplexItem& item) const { return Region().intersects(item.frRegion); }

// A miss also resets the status, so an earlier press doesn't linger.
bool TExerPicMatchButton::MouseDown(float x, float y)
{
    FStatus = PtInButton(x, y) ? TPicMatchStatus::pmuPressed : TPicMatchStatus::pmuNormal;
    return FStatus == TPicMatchStatus::pmuPressed;
}

bool TExerPicMatchButton::MouseUp(float x, float y)
{
    // A click needs both the press and the release on the button. The status is cleared whatever
    // the outcome.
    const bool clicked = FStatus == TPicMatchStatus::pmuPressed && PtInButton(x, y);
    FStatus = TPicMatchStatus::pmuNormal;
    return clicked;
}

// The text must match the gap's exactly, case included. A button that lies in no gap is neither
// right nor wrong: it returns false but gets no wrong mark.
bool TExerPicMatchButton::Check()
{
    const bool right = BelongTo && BelongTo->frText == FText;
    Wrong = BelongTo && !right;
    return right;
}

void TExerPicMatchButton::ReDo()
{
    MoveTo(FOrgPos);
    BelongTo = nullptr;
    Wrong = false;
    FStatus = TPicMatchStatus::pmuNormal;
}

void TExerPicMatchButton::Offset(float dx, float dy)
{
    // Positions are whole numbers, so each call rounds on its own and small steps don't add up: 10
    // moved by 0.4 stays at 10.
    FInfo.pbiXPos = RoundHalfEven(FInfo.pbiXPos + dx);
    FInfo.pbiYPos = RoundHalfEven(FInfo.pbiYPos + dy);
}

void TExerPicMatchButton::MoveTo(const QPoint& p)
{
    FInfo.pbiXPos = p.x();
    FInfo.pbiYPos = p.y();
}

// Button lists --------------------------------------------------------------------------------------

void TExerButtonList::Remove(TExerPicMatchButton* p)
{
    // The list owns its buttons, so this destroys p; pointers to it must be dropped first, as
    // RemoveButton does with FSelected.
    std::erase_if(FList, [p](const auto& b) { return b.get() == p; });
}

TExerPicMatchButton* TExerButtonList::Get(int Index) const
{
    return Index >= 0 && Index < Count() ? FList[std::size_t(Index)].get() : nullptr;
}

TExerPicMatchButton* TExerButtonList::FindAt(float X, float Y) const
{
    // Searched from the end because DrawControl paints in list order, which leaves later buttons
    // on top.
    for (auto it = FList.rbegin(); it != FList.rend(); ++it)
        if ((*it)->PtInButton(X, Y))
            return it->get();
    return nullptr;
}

std::vector<TExerPicMatchButton*> TExerButtonList::Pointers() const
{
    std::vector<TExerPicMatchButton*> list;
    for (const auto& p : FList)
        list.push_back(p.get());
    return list;
}

// Moves pos past each button that was read. On failure the error holds the offset where the bad
// record starts, and buttons read before it remain in the list for the caller to clear.
Result<void> TExerButtonList::Read(TExerciseModel* owner, std::span<const std::byte> buf, std::size_t& pos, int count,
    bool old, const std::function<void(TExerPicMatchButton&)>& prepare)
{
    for (int i = 0; i < count; ++i) {
        std::size_t consumed = 0;
        // The min keeps subspan valid if pos has gone past the end; the button reader then gets an
        // empty span and fails in the normal way.
        auto p = TExerPicMatchButton::CreateFromBuffer(owner, buf.subspan(std::min(pos, buf.size())), old, consumed);
        if (!p)
            return TError { TReadError::Inconsistent, std::int64_t(pos), QStringLiteral("a button overruns the buffer") };
        prepare(*p);
        FList.push_back(std::move(p));
        pos += consumed;
    }
    return {};
}

// Model ---------------------------------------------------------------------------------------------

TExerPicMatchModel::TExerPicMatchModel(const QRectF& ARegion)
    : TExerComplexModel(ARegion)
{
    // No hints in a picture matcher.
    FHintCount = FMaxHint;
    Options = TExerComplexOption::dmHighlight;
}

TExerPicMatchModel::~TExerPicMatchModel() { FButtons.Clear(); }

// The picture stays the caller's, so it must outlive the button, and saving leaves it out.
TExerPicMatchButton* TExerPicMatchModel::AddButton(TDibObject* ADib, int x, int y, const QString& AText)
{
    auto p = std::make_unique<TExerPicMatchButton>(this, ADib, x, y, AText, false);
    p->Color = FButtonColor;
    p->OutlineColor = FButtonOutline;
    p->ShowText = FShowText;
    return FButtons.Add(std::move(p));
}

void TExerPicMatchModel::RemoveButton(TExerPicMatchButton* p)
{
    // Cleared before the button is destroyed, or the next pointer move would use a dead pointer.
    if (p == FSelected)
        FSelected = nullptr;
    FButtons.Remove(p);
}

void TExerPicMatchModel::DeleteButton(int index) { RemoveButton(GetButton(index)); }

void TExerPicMatchModel::SetButtonColor(TColor Value)
{
    // Setting the present value does nothing, so buttons with colours of their own, such as those
    // read from a buffer, keep them. A new value overwrites the colour of every button.
    if (Value == FButtonColor)
        return;
    FButtonColor = Value;
    for (auto& p : FButtons)
        p->Color = Value;
    DoRefresh();
}

void TExerPicMatchModel::SetButtonOutline(TColor Value)
{
    if (Value == FButtonOutline)
        return;
    FButtonOutline = Value;
    for (auto& p : FButtons)
        p->OutlineColor = Value;
    DoRefresh();
}

void TExerPicMatchModel::SetShowText(bool Value)
{
    if (Value == FShowText)
        return;
    FShowText = Value;
    for (auto& p : FButtons)
        p->ShowText = Value;
    DoRefresh();
}

// Buffer --------------------------------------------------------------------------------------------

Result<void> TExerPicMatchModel::SetDataBuffer(std::span<const std::byte> Buf)
{
    // The selection goes first because Clear destroys the button it points to.
    FSelected = nullptr;
    FButtons.Clear();
    if (Buf.empty()) {
        UpdateControl();
        FLastError = { TReadError::Truncated, 0, QStringLiteral("no data") };
        return FLastError;
    }
    TByteReader head(Buf);
    char magic[6] {};
    head.bytes(magic, 6);
    // The total size is read only to step over it.
    head.u32();
    const std::uint32_t pictureSize = head.u32();
    const std::uint16_t items = head.u16();
    const std::uint16_t buttons = head.u16();
    const std::uint16_t tiles = head.u16();
    const int scale = std::max<int>(1, head.u16());
    const int version = VersionOf(QByteArrayView(magic, qsizetype(qstrnlen(magic, 5))));
    if (head.failed() || version == 0) {
        FLastError = { head.failed() ? TReadError::Truncated : TReadError::BadMagic, 0,
            QStringLiteral("not a picture matcher") };
        return FLastError;
    }
    FOldVersion = version < 3;
    ClearAll();
    // Used once the old content is gone: whatever was loaded so far is thrown away, so a failure
    // midway leaves an empty exercise and not half of one.
    const auto fail = [&](std::size_t at, const QString& why) {
        ClearAll();
        FButtons.Clear();
        FLastError = { TReadError::Inconsistent, std::int64_t(at), why };
        UpdateScrollbar();
        DoRefresh();
        return Result<void>(FLastError);
    };
    std::size_t used = 0;
    auto picture = exercises::ReadExercisePicture(Buf.subspan(kHeaderSize), pictureSize, tiles, used);
    if (!picture)
        return fail(kHeaderSize, picture.error().Text);
    FDib = std::move(picture).value();
    FDibScale = float(scale);
    TByteReader r(Buf);
    // The items begin where the picture ended. With a tiled picture of 1000 bytes that is offset
    // 22 + 1000 = 1022.
    r.seek(kHeaderSize + used);
    if (auto read = ReadItems(r, items); !read)
        return fail(std::size_t(read.error().Offset), read.error().Text);
    std::size_t pos = r.position();
    // Buttons follow the items directly. Each gets the model's wrong mark and text margin before
    // it joins the list, while its colours stay as its record set them.
    if (auto read = FButtons.Read(this, Buf, pos, buttons, FOldVersion, [this](TExerPicMatchButton& p) {
            p.WrongBitmap = WrongBitmap;
            p.Margin = Margin;
        });
        !read)
        return fail(std::size_t(read.error().Offset), read.error().Text);
    Loaded();
    return {};
}

QByteArray TExerPicMatchModel::GetDataBuffer(std::uint16_t Quality) const
{
    return exercises::WritePicMatchBuffer(FDib.get(), RoundHalfEven(FDibScale), ItemRecords(), FButtons.Pointers(), Quality);
}

// Writes the newest layout, whatever version was read, and returns an empty array if there is no
// picture. Quality applies to the main picture only; button pictures are saved at 100.
QByteArray exercises::WritePicMatchBuffer(const TLargeImage* Picture, int Scale,
    const std::vector<TComplexItemRecord>& Items, const std::vector<TExerPicMatchButton*>& Buttons, std::uint16_t Quality)
{
    if (!Picture || Picture->IsEmpty())
        return {};
    const std::uint32_t pictureSize = Picture->GetImageSize(Quality);
    // Items and buttons are written to a separate buffer first, since the head needs their total
    // length. A picture of 1000 bytes and a tail of 200 give 22 + 1000 + 200 = 1222.
    TByteWriter body;
    for (const TComplexItemRecord& item : Items)
        WriteComplexItem(body, item);
    for (TExerPicMatchButton* p : Buttons)
        p->SaveToBuffer(body);
    const QByteArray tail = body.take();
    TByteWriter w;
    // Five letters and the closing zero of the literal make up the 6 bytes of the mark.
    w.bytes("QOZPM", 6);
    w.u32(std::uint32_t(kHeaderSize + pictureSize + std::size_t(tail.size())));
    w.u32(pictureSize);
    w.u16(std::uint16_t(Items.size()));
    w.u16(std::uint16_t(Buttons.size()));
    w.u16(Picture->SubImageCount());
    w.u16(std::uint16_t(std::clamp(Scale, 1, 0xFFFF)));
    QByteArray out = w.take();
    const qsizetype at = out.size();
    // Makes room for exactly the announced picture size and lets the picture write itself in
    // place, so the tail lands where the reader will look for it.
    out.resize(at + qsizetype(pictureSize));
    Picture->SaveToBuffer(std::span(reinterpret_cast<std::byte*>(out.data()) + at, pictureSize), Quality);
    out.append(tail);
    return out;
}

// Pointer -------------------------------------------------------------------------------------------

bool TExerPicMatchModel::MouseDown(TShiftState Shift, float X, float Y)
{
    // The base class sees every press first, but its answer counts only if no button was hit.
    const bool inherited = TExerComplexModel::MouseDown(Shift, X, Y);
    const float cy = Y + float(FOrigin.y());
    for (auto it = FButtons.rbegin(); it != FButtons.rend(); ++it) {
        if (!(*it)->MouseDown(X, cy))
            continue;
        FSelected = it->get();
        // Remembers where inside the button it was grabbed, so that it doesn't jump to the pointer
        // on the first move.
        FDX = X - FSelected->Region().left();
        FDY = cy - FSelected->Region().top();
        DoRefresh();
        return true;
    }
    return inherited;
}

// Returns a cursor code, where 4 stands for the button cursor in ModelMouseMove. Without a button
// in hand, or outside the doing state, it only reports what lies under the pointer.
int TExerPicMatchModel::MouseMove(TShiftState Shift, float X, float Y)
{
    const float cy = Y + float(FOrigin.y());
    if (FState != TExerciseState::esDoing || !FSelected)
        return FindButtonAt(X, cy) ? 4 : TExerComplexModel::MouseMove(Shift, X, Y);
    const float limit = FDib ? float(FDib->Height()) : Height();
    const QRect b = FSelected->Region();
    // Half the button may hang over the right or bottom edge: in a view 800 wide, a button 100
    // wide stops at x = 750. The inner max keeps the upper limit from falling below zero, which
    // clamp doesn't allow.
    const float x = std::clamp(X - FDX, 0.0f, std::max(0.0f, Width() - b.width() / 2.0f));
    const float y = std::clamp(cy - FDY, 0.0f, std::max(0.0f, limit - b.height() / 2.0f));
    FSelected->MoveTo(QPoint(RoundHalfEven(x), RoundHalfEven(y)));
    // d is the button's top as seen in the view. Past the upper edge the view scrolls up to the
    // button, past the lower one by the part that sticks out: origin 100, view height 400, button
    // top 480 and height 50 give 100 + 380 + 50 - 400 = 130.
    const float d = y - float(FOrigin.y());
    if (d < 0)
        SetOrigin(QPointF(FOrigin.x(), y));
    else if (d + b.height() > Height())
        SetOrigin(QPointF(FOrigin.x(), FOrigin.y() + d + b.height() - Height()));
    DoRefresh();
    return 4;
}

// Ties the button to the gap it covers most. A button spanning x 90 to 190 over gaps at 0 to 100
// and 110 to 210 overlaps them by 10 and 80, so with equal heights the second wins. Over no gap it
// stays where it was let go, unattached.
void TExerPicMatchModel::Drop(TExerPicMatchButton& p)
{
    TExerComplexItem* before = p.BelongTo;
    p.BelongTo = nullptr;
    TExerComplexItem* best = nullptr;
    long long bestArea = 0;
    const QRect r = p.Region();
    for (const auto& item : FList) {
        if (item->frStyle != TExerComplexItemType::diSpace)
            continue;
        const QRect i = r.intersected(item->frRegion);
        // The 1LL makes the product 64-bit, so large regions can't overflow an int.
        const long long area = i.isEmpty() ? 0 : 1LL * i.width() * i.height();
        // Of equal areas the first in list order wins.
        if (area > bestArea) {
            bestArea = area;
            best = item.get();
        }
    }
    if (!best)
        return;
    p.MoveTo(best->frRegion.topLeft());
    // A gap holds one button, so the one already there goes back to its starting place. One hit is
    // enough, which is why the loop stops.
    for (auto it = FButtons.rbegin(); it != FButtons.rend(); ++it)
        if (it->get() != &p && (*it)->BelongTo == best) {
            (*it)->ReDo();
            break;
        }
    p.BelongTo = best;
    // No event if the button is put back into the gap it came from.
    if (best != before && OnAttached)
        OnAttached(this);
}

bool TExerPicMatchModel::MouseUp(TShiftState Shift, float X, float Y)
{
    const float cy = Y + float(FOrigin.y());
    // MouseUp is called before OnClick is tested, so every button loses its pressed state even
    // without a handler. A drag that ends with the pointer still over the button counts as a click
    // too.
    for (auto it = FButtons.rbegin(); it != FButtons.rend(); ++it)
        if ((*it)->MouseUp(X, cy) && OnClick)
            OnClick(this, (*it)->Text());
    if (FSelected) {
        Drop(*FSelected);
        FSelected = nullptr;
    }
    return TExerComplexModel::MouseUp(Shift, X, Y);
}

// Drawing and marking -------------------------------------------------------------------------------

void TExerPicMatchModel::DrawControl(TDibCanvas& ACanvas)
{
    // The handler is taken out while the base class draws and run at the end, so whatever it
    // paints lies over the buttons.
    TNotifyEvent after = std::move(OnDrawContent);
    OnDrawContent = nullptr;
    TExerComplexModel::DrawControl(ACanvas);
    OnDrawContent = std::move(after);
    const int oy = RoundHalfEven(FOrigin.y());
    for (auto& p : FButtons)
        p->Draw(ACanvas, oy);
    if (OnDrawContent)
        OnDrawContent(this);
}

// The score is the share of gaps with an answer text that hold the right button: 3 of 4 give 0.75.
// Gaps without a text don't count towards the total, and with no such gap the score is 0. Check
// also sets the wrong marks that the refresh then shows.
float TExerPicMatchModel::Done()
{
    if (FButtons.Empty())
        return TExerComplexModel::Done();
    int correct = 0;
    for (auto& p : FButtons)
        correct += p->Check() ? 1 : 0;
    const auto total = std::count_if(FList.begin(), FList.end(), [](const auto& item) {
        return item->frStyle == TExerComplexItemType::diSpace && !item->frText.isEmpty();
    });
    FState = TExerciseState::esDone;
    DoRefresh();
    return total < 1 ? 0 : float(correct) / float(total);
}

void TExerPicMatchModel::Answer()
{
    // All buttons are freed first, so that the search below can pick from the whole set.
    for (auto& p : FButtons)
        p->ReDo();
    for (const auto& item : FList) {
        if (item->frStyle != TExerComplexItemType::diSpace || item->frText.isEmpty())
            continue;
        for (auto& p : FButtons) {
            // A button already placed is skipped, so two gaps with the same answer take two
            // different buttons. A gap with no matching button stays empty, and spare buttons stay
            // at their starting places.
            if (p->BelongTo || p->Text() != item->frText)
                continue;
            p->MoveTo(item->frRegion.topLeft());
            p->BelongTo = item.get();
            p->Wrong = false;
            break;
        }
    }
    FState = TExerciseState::esAnswered;
    DoRefresh();
}

void TExerPicMatchModel::ReDo()
{
    for (auto& p : FButtons)
        p->ReDo();
    // MouseMove drags only in this state, so this is what makes the buttons movable again after
    // marking or solving.
    FState = TExerciseState::esDoing;
    DoRefresh();
}

// Control -------------------------------------------------------------------------------------------

TExerPicMatcher::TExerPicMatcher(QWidget* AOwner)
    : TExerciseCustomComplex(AOwner, [](TExerciseControl*, const QRectF& r) -> std::unique_ptr<TExerciseModel> {
        return std::make_unique<TExerPicMatchModel>(r);
    })
{
}

void TExerPicMatcher::SetOnClick(TExerPicMatchButtonClick Value)
{
    // An empty handler must be stored as empty: wrapped in the lambda below it would look set to
    // the model, which tests OnClick before calling it.
    if (!Value) {
        PicMatchModel()->OnClick = nullptr;
        return;
    }
    // The model passes itself as sender; the wrapper puts the control in its place.
    PicMatchModel()->OnClick = [this, Value = std::move(Value)](QObject*, const QString& text) { Value(this, text); };
}

void TExerPicMatcher::SetOnAttached(TNotifyEvent Value)
{
    if (!Value) {
        PicMatchModel()->OnAttached = nullptr;
        return;
    }
    // Swaps the sender for the control, as in SetOnClick.
    PicMatchModel()->OnAttached = [this, Value = std::move(Value)](QObject*) { Value(this); };
}

void TExerPicMatcher::ModelMouseMove(TShiftState Shift, float X, float Y)
{
    // Code 4 is handled here because its cursor is this control's own; other codes go to the
    // shared cursor handling.
    const int code = ComplexModel()->MouseMove(Shift, X, Y);
    if (code == 4)
        setCursor(ButtonCursor);
    else
        ApplyCursor(code);
}
