/*
 * Holds an equation as a document object, from loading or copying through layout to drawing and
 * saving. Each way of making an object ends in UpdateSizes, which lays the equation out and leaves
 * in Info the sizes that drawing and saving read. Prepare is shared by UpdateSizes and Render, so
 * measuring and rendering use the same font and spacing. The picture is made only when DrawObject
 * finds none, and ResetEquation drops it. FEQ may be null, and Prepare and Render must not be
 * called then.
 */
#include "richtext/engine/EquationObj.h"

#include "equations/Equation.h"
#include "foundation/ByteStream.h"
#include "imaging/DibCanvas.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint16_t kEmptySize = 10;
// The font sizes an equation is laid out at; a stored size beyond them (from damaged data) would
// give geometry past any page and past int.
constexpr int kLeastPoints = 1;
constexpr int kMostPoints = 1638;

// Each byte becomes the character with the same code; the name ends at the first zero or at the
// end of the array.
QString FaceOf(const TFontID& id)
{
    QString family;
    for (std::uint8_t b : id.ftFaceName) {
        if (b == 0)
            break;
        family += QChar(char16_t(b));
    }
    return family;
}

// The zero fill comes first so that no tail of a longer old name is left behind a shorter one.
// Characters above 255 do not fit a byte and turn into '?', so such a name does not come back
// unchanged from FaceOf.
void SetFace(TFontID& id, const QString& face)
{
    id.ftFaceName.fill(0);
    const QString cut = face.left(50);
    for (qsizetype i = 0; i < cut.size(); ++i) {
        const char16_t c = cut[i].unicode();
        id.ftFaceName[std::size_t(i)] = c < 256 ? std::uint8_t(c) : std::uint8_t('?');
    }
}

} // namespace

std::unique_ptr<TEquation> CopyEquation(TEquation& ARow)
{
    QString text;
    int index = 0;
    ARow.ExportTo(text, index);
    auto copy = std::make_unique<TEquation>();
    // Both calls take index by reference; it is set back so that reading begins at the start of
    // the text.
    index = 0;
    // Our own text form read back: it fails only past the nesting limit, and the copy then keeps
    // the rows above it.
    (void)copy->ImportFrom(text, index);
    return copy;
}

// Leaves the object without equation and unmeasured. CreateFrom and CopyAs, which use it, fill in
// the equation and font and then call UpdateSizes.
TFEEquationObj::TFEEquationObj(TEditorInfo* AInfo, const TObjectInfo& AStored)
    : TObjectItem(AInfo, AStored)
{
    Info.oiStyle = osEquation;
}

TFEEquationObj::TFEEquationObj(TEditorInfo* AInfo, std::uint8_t AID, std::unique_ptr<TEquation> AEq, const QFont& AFont)
    : TObjectItem(AInfo, AID)
    , FEQ(std::move(AEq))
    , FFontID(FontToFontID(AFont))
{
    Info.oiStyle = osEquation;
    Info.oiAction = 0;
    UpdateSizes();
}

TFEEquationObj::~TFEEquationObj() = default;

Result<std::unique_ptr<TObjectItem>> TFEEquationObj::CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
    std::span<const std::byte> AData)
{
    // The constructor is private, which std::make_unique could not reach.
    auto obj = std::unique_ptr<TFEEquationObj>(new TFEEquationObj(AInfo, AStored));
    // Data too short for even the font record gives an object without equation, not an error.
    if (AData.size() >= FontIDSize) {
        obj->FEQ = std::make_unique<TEquation>();
        KY_TRY(obj->FEQ->LoadFromBuffer(AData, nullptr));
        obj->FFontID = TFontID::FromBytes(AData);
        // The font record is turned into a character format for the handler and its answer written
        // back. This has to happen before UpdateSizes, which measures in the resulting font.
        if (AInfo && AInfo->Fonts().OnCreateFont()) {
            TCharFormat f;
            f.SetFaceName(FaceOf(obj->FFontID));
            // Clamped before the cast: a stored 40000 becomes 32767, where the cast alone would
            // wrap it to -25536.
            f.ftHeight = std::int16_t(std::clamp(obj->FFontID.ftSize, -32768, 32767));
            f.ftAttr = std::uint8_t((obj->FFontID.ftBold ? caBold : 0) | (obj->FFontID.ftItalic ? caItalic : 0));
            AInfo->Fonts().OnCreateFont()(AInfo->eiDocument(), &f, nullptr);
            SetFace(obj->FFontID, f.FaceName());
            obj->FFontID.ftSize = f.ftHeight;
            obj->FFontID.ftBold = f.Bold();
            obj->FFontID.ftItalic = f.Italic();
        }
    }
    obj->UpdateSizes();
    return std::unique_ptr<TObjectItem>(std::move(obj));
}

// The copy gets an equation of its own and is measured anew for AInfo. The picture is not taken
// over; the copy renders its own when first drawn.
std::unique_ptr<TObjectItem> TFEEquationObj::CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const
{
    TObjectInfo rec = Info;
    rec.oiID = AID;
    rec.oiData = 0;
    auto obj = std::unique_ptr<TFEEquationObj>(new TFEEquationObj(AInfo, rec));
    if (FEQ)
        obj->FEQ = CopyEquation(*FEQ);
    obj->FFontID = FFontID;
    obj->UpdateSizes();
    return obj;
}

void TFEEquationObj::Prepare(TDibCanvas& ACanvas) const
{
    ACanvas.SetScaleFactor(Scale());
    TFontID id = FFontID;
    // The limit is applied to a local copy, so FFontID keeps the size it was given and saves it
    // unchanged.
    id.ftSize = std::clamp(id.ftSize, kLeastPoints, kMostPoints);
    QFont font;
    SetFontIDToFont(id, font);
    font.setFamily(MapFontFamily(font.family()));
    ACanvas.SetFont(font);
    ACanvas.SetUseDibFont(EditorInfo && EditorInfo->eiUseDibFont());
    FEQ->SetFontSize(float(std::clamp(FFontID.ftSize, kLeastPoints, kMostPoints)));
    // The width of a space is measured in the canvas font, so the font must be set before this,
    // and the layout comes after both size and spacing.
    FEQ->UpdateSpacing(ACanvas.SpaceWidth());
    FEQ->Invalidate(ACanvas);
}

void TFEEquationObj::UpdateSizes()
{
    if (!FEQ) {
        Info.oiSize = 0;
        Info.oiWidth = kEmptySize;
        Info.oiHeight = kEmptySize;
        Info.oiBelowHeight = 0;
        KeepNaturalSize();
        return;
    }
    TDibCanvas canvas(TCanvasQuality::HighQuality);
    Prepare(canvas);
    Info.oiSize = FEQ->GetSize();
    Info.oiWidth = StoredSize(FEQ->Width());
    // The height above the base line is rounded and then reduced by one: 20.4 gives 20 and goes to
    // StoredSize as 19.
    Info.oiHeight = StoredSize(double(RoundHalfEven(FEQ->AboveHeight())) - 1);
    Info.oiBelowHeight = StoredSize(FEQ->BelowHeight());
    KeepNaturalSize();
}

void TFEEquationObj::ResetEquation(TEquation* Value, const QFont& AFont)
{
    if (!Value)
        return;
    // The copy is complete before the old equation is freed, so Value may even be this object's
    // own Equation().
    FEQ = CopyEquation(*Value);
    FFontID = FontToFontID(AFont);
    UpdateSizes();
    Invalidate();
}

void TFEEquationObj::Render()
{
    TDibCanvas canvas(TCanvasQuality::HighQuality);
    Prepare(canvas);
    // A base line AboveHeight() down puts the equation's top at 0, the upper edge of the picture.
    FEQ->SetBasePoint(QPointF(0, FEQ->AboveHeight()));
    FEQ->Invalidate(canvas);
    const float s = Scale();
    // The picture is sized in device pixels, one space wider than the equation: width 100, space 4
    // and scale 2 give 208.
    canvas.SetCanvasSize(RoundHalfEven((FEQ->Width() + canvas.SpaceWidth()) * s), RoundHalfEven(FEQ->Height() * s));
    canvas.Clear();
    if (canvas.BeginScene()) {
        FEQ->Draw(canvas);
        canvas.EndScene();
    }
    // The picture is detached from the canvas, which ends with this method. Without a bitmap FBm
    // stays null, and the next drawing tries again.
    FBm = canvas.Bitmap() ? canvas.Bitmap()->copy() : QImage();
}

void TFEEquationObj::DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint)
{
    if (FEQ && FBm.isNull())
        Render();
    TObjectItem::DrawObject(ACanvas, X, Y, IsPrint);
    if (FBm.isNull())
        return;
    const float s = Scale();
    // Inline, the picture's base line (the equation's height above it down from its top) lies
    // on the line's. The stored height is that height less one, which set the equation a unit
    // below the text beside it.
    const double top = Info.oiFloated || !FEQ ? Y * s : RoundHalfEven((Y - FEQ->AboveHeight()) * s);
    // At scale 2, an inline equation with Y = 100 and 30 units above its base line is drawn from
    // 140, a floated one from 200.
    ACanvas.drawImage(QPointF(X * s, top), FBm);
}

std::uint32_t TFEEquationObj::GetDataSize() const
{
    return std::uint32_t(TObjectInfo::Size) + (FEQ ? Info.oiSize : 0);
}

void TFEEquationObj::WriteTo(TByteWriter& w)
{
    // Refreshed before the head is written, since the head must state the length of the block that
    // follows it.
    Info.oiSize = FEQ ? FEQ->GetSize() : 0;
    Info.Write(w);
    if (!FEQ)
        return;
    // The buffer form: the font record, then the elements; what they leave of oiSize is zero.
    std::vector<std::byte> block(Info.oiSize, std::byte(0));
    const auto font = FFontID.Bytes();
    std::copy(font.begin(), font.end(), block.begin());
    // The elements go behind the font record, so GetSize() has to count that record too; a smaller
    // block could not hold it.
    TByteWriter items(std::span<std::byte>(block).subspan(FontIDSize));
    FEQ->SaveItems(items);
    w.bytes(block.data(), block.size());
}
