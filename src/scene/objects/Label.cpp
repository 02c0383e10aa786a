// The label's settings: its copy, its property table and setters, and what it does
// each frame tick and under the mouse. Layout and drawing are in LabelLayout.cpp.
#include "scene/objects/Label.h"

#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"
#include "scene/model/AttrText.h"
#include "scene/model/PropertyTable.h"
#include "scene/model/Scene.h"
#include "scene/model/SceneGeometry.h"

#include <algorithm>

namespace {

// These IDs tie a table row to the SetValue calls of the setters below, so both must use the same
// one. Where DibFontObj.cpp has the same name, it has the same number. pDAngle and pAngleIncrease
// both reach FDelta.
enum : int {
    pDX = 19,
    pDY = 20,
    pRegionLeft = 21,
    pRegionTop = 22,
    pRegionRight = 23,
    pRegionBottom = 24,
    pAngleIncrease = 31,
    pDAngle = 34,
    pFontName = 92,
    pBold = 93,
    pItalic = 94,
    pUnderline = 95,
    pSize = 96,
    pValue = 97,
    pUseDibFont = 98,
    pUseValue = 99,
    pAngle = 125,
    pText = 131,
    pColor = 136,
    pFontColor = 137,
    pOutlineColor = 138,
    pShadowColor = 139,
    pBorderColor = 140,
    pBorderSize = 141,
    pAlignment = 142,
    pTextWidth = 170,
    pTextHeight = 171,
    pShadow = 179,
    pOutline = 180,
    pFill = 197,
    pDecimalSepChar = 206,
    pOrientation = 213,
    pMinAngle = 214,
    pMaxAngle = 215,
    pScaleX = 216,
    pScaleY = 217,
    pRocking = 218,
    pVerticalAlign = 227,
    pSelFontColor = 241,
    pSkew = 271,
    pSkewDistance = 272,
    pCenterX = 355,
    pCenterY = 356,
    pProportional = 365,
    pAlphaSensitive = 375,
    pAutoSize = 376,
    pWrapText = 377,
    pAutoScale = 416,
    pShadowOffset = 418,
    pShadowOpacity = 419,
    pUseFraction = 436,
    pLineWidth = 437,
    pRoundSize = 441,
};

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
QColor alphaColor(std::uint32_t rgb) { return QColor::fromRgba(RGBToAlphaColor(rgb)); }

QPen borderPen(std::uint32_t rgb)
{
    QPen pen(alphaColor(rgb));
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

} // namespace

TDGObjLabel::TDGObjLabel() : FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality)), FStroke(borderPen(0xFFFFFF))
{
    SetStyle(30);
    SetDibID(-1);
    FSensRegion = QRectF(0, 0, Width(), Height());
    PrepareTextImage();
}

TDGObjLabel::~TDGObjLabel()
{
    // The base lets go of the image before the members, FDibText among them, are destroyed;
    // CopyFrom keeps the same order.
    StoreDib(nullptr);
}

// Settings come over only from another label; a source of another kind leaves the label's own as
// they are. What belongs to one instance is not shared: the borrowed font is dropped, the text
// image released and a new canvas made. The image is prepared last, when settings, brush and pen
// are in place.
void TDGObjLabel::CopyFrom(const TDGObjBase& Source)
{
    TDGObjBase::CopyFrom(Source);
    SetStyle(30);
    FFont = nullptr;
    FFontOwner = {};
    SetDibID(-1);
    StoreDib(nullptr);
    FDibText.reset();
    if (const auto* s = dynamic_cast<const TDGObjLabel*>(&Source)) {
        TDGObjLabel::Properties().CopyRows(*this, *s);
        // Neither the shown colour nor the ascent has a table row, so both are taken by hand.
        // Starting from the font colour means that a copy of a label under the mouse does not
        // begin in the selection colour.
        FCurrentColor = s->FFontColor;
        FAscent = s->FAscent;
    }
    FBrush = QBrush(alphaColor(FFillColor));
    FStroke = borderPen(FBorderColor);
    FDibCanvas = std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality);
    FDibCanvas->SetScaleFactor(1);
    PrepareTextImage();
    Changed();
}

Result<bool> TDGObjLabel::ReadFromStream(TByteReader& f, std::int32_t Version)
{
    Result<bool> read = TDGObjBase::ReadFromStream(f, Version);
    if (!read)
        return read;
    // The shown colour follows the font colour even when the record brought no colour line.
    FCurrentColor = FFontColor;
    // Outside design mode nothing is rendered here; BeforePlay builds the image through
    // SizeChanged.
    if (Designing())
        Rebuild();
    return true;
}

// ---- Properties ---------------------------------------------------------------------------------

// The label's rows stand in the order of its lines in the record, after the base's. A line only
// stores its value: the setters' clamps and renders wait for the label's use.
const TPropertyTable& TDGObjLabel::Properties() const
{
    using L = TDGObjLabel;
    using F = TAttrFormat;
    using V = const TScriptValue&;
    constexpr auto Redraw = TPropEffect::Redraw;
    // Built once, on the first call, and shared by all labels, so a row may depend on the object
    // only through the reference handed to its functions.
    static const TPropertyTable table(
        {
            Field<&L::FAlphaSensitive>(pAlphaSensitive, u"AlphaSens", F::Bool).Listed(47),
            Field<&L::FValue>(pValue, u"Value", F::Double).Listed(5).Via<&L::SetNumericValue>().Raises(Redraw),
            Field<&L::FUseDibFont>(pUseDibFont, u"UseDibFont", F::Bool).Listed(6).Via<&L::SetUseDibFont>().Raises(Redraw),
            Field<&L::FUseValue>(pUseValue, u"UseValue", F::Bool).Listed(7).Raises(Redraw),
            Field<&L::FFontName>(pFontName, u"Fontname", F::Text).Listed(0).Via<&L::SetFontName>().Raises(Redraw),
            Field<&L::FFontSize>(pSize, u"FontSize", F::Int, 10).Listed(4).Raises(Redraw),
            Field<&L::FFontBold>(pBold, u"Bold", F::Bool).Listed(1).Raises(Redraw),
            Field<&L::FFontItalic>(pItalic, u"Italic", F::Bool).Listed(2).Raises(Redraw),
            Field<&L::FFontUnderline>(pUnderline, u"Underline", F::Bool).Listed(3).Raises(Redraw),
            // Both colours as the setter leaves them; the render waits until the label is prepared.
            Field<&L::FFontColor>(pFontColor, u"FontColor", F::Color)
                .Listed(8)
                .Via<&L::SetFontColor>()
                .Raises(Redraw)
                .OnRestore<L, [](L& o, V v) { o.FFontColor = o.FCurrentColor = std::uint32_t(v.Value); }>(),
            Field<&L::FSelColor>(pSelFontColor, u"SelColor", F::Color),
            Field<&L::FOutline>(pOutline, u"Outline", F::Bool).Listed(14).Raises(Redraw),
            Field<&L::FOutColor>(pOutlineColor, u"OColor", F::Color).Listed(9).Via<&L::SetOutlineColor>().Raises(Redraw),
            Field<&L::FShadow>(pShadow, u"Shadow", F::Bool).Listed(11).Raises(Redraw),
            Field<&L::FShadColor>(pShadowColor, u"SColor", F::Color).Listed(10).Via<&L::SetShadowColor>().Raises(Redraw),
            Field<&L::FShadOffs>(pShadowOffset, u"SOffset", F::Int, 2).Listed(12).Via<&L::SetShadowOffset>().Raises(Redraw),
            Field<&L::FShadOpacity>(pShadowOpacity, u"SOpacity", F::Int, 75)
                .Listed(13)
                .Via<&L::SetShadowOpacity>()
                .Raises(Redraw),
            Field<&L::FAlign>(pAlignment, u"Align", F::Int).Listed(16).Raises(Redraw),
            Field<&L::FVAlign>(pVerticalAlign, u"VAlign", F::Int).Listed(19).Raises(Redraw),
            Field<&L::FDecimalSepChar>(pDecimalSepChar, u"DecimalSepChar", F::Text)
                .Listed(37)
                .Via<&L::SetDecimalSepChar>()
                .Raises(Redraw),
            Field<&L::FDx>(pDX, u"DX", F::Single).Listed(20),
            Field<&L::FDy>(pDY, u"DY", F::Single).Listed(21),
            RectLine<&L::FRegion>(u"Region"),
            PointPart<&L::FCenter, 0, true>(pCenterX, u"CenterX", F::Single, 0.5).Listed(28).Via<&L::SetCenterX>(),
            PointPart<&L::FCenter, 1, true>(pCenterY, u"CenterY", F::Single, 0.5).Listed(29).Via<&L::SetCenterY>(),
            Field<&L::FAngle>(pAngle, u"Angle", F::Single, 1).Listed(30).Via<&L::SetAngle>().Raises(Redraw),
            Field<&L::FDelta>(pDAngle, u"DAngle", F::Single, 1).Listed(26),
            Field<&L::FRocking>(pRocking, u"Rocking", F::Bool).Listed(31),
            Field<&L::FMinAngle>(pMinAngle, u"MinAngle", F::Single).Listed(32),
            Field<&L::FMaxAngle>(pMaxAngle, u"MaxAngle", F::Single).Listed(33),
            Field<&L::FScaleX>(pScaleX, u"ScaleX", F::Single, 1).Listed(34).Via<&L::SetScaleX>().Raises(Redraw),
            Field<&L::FScaleY>(pScaleY, u"ScaleY", F::Single, 1).Listed(35).Via<&L::SetScaleY>().Raises(Redraw),
            Field<&L::FProportional>(pProportional, u"Proportional", F::Bool).Listed(36),
            Field<&L::FSkew>(pSkew, u"Skew", F::Bool).Listed(38).Via<&L::SetSkew>().Raises(Redraw),
            Field<&L::FSkewOrient>(pOrientation, u"Orient", F::Int).Via<&L::SetSkewOrientation>().Raises(Redraw),
            Field<&L::FSkewDistance>(pSkewDistance, u"SkewDis", F::Single)
                .Listed(39)
                .Via<&L::SetSkewDistance>()
                .Raises(Redraw),
            Field<&L::FAutoSize>(pAutoSize, u"AutoSize", F::Bool).Listed(40).Raises(Redraw),
            Field<&L::FWrapText>(pWrapText, u"WrapText", F::Bool).Listed(41).Raises(Redraw),
            Field<&L::FFill>(pFill, u"Fill", F::Bool).Listed(42).Raises(Redraw),
            Field<&L::FFillColor>(pColor, u"FillColor", F::Color)
                .Listed(43)
                .Via<&L::SetFillColor>()
                .Raises(Redraw)
                .OnRestore<L, [](L& o, V v) {
                    // Restoring goes round SetFillColor, so the brush has to be brought in line
                    // here or it would keep painting the old colour. The border colour's row does
                    // the same for the pen.
                    o.FFillColor = std::uint32_t(v.Value);
                    o.UpdateBrushes();
                }>(),
            Field<&L::FBorderSize>(pBorderSize, u"BorderSize", F::Int).Listed(44).Via<&L::SetBorderSize>().Raises(Redraw),
            Field<&L::FBorderColor>(pBorderColor, u"BorderColor", F::Color)
                .Listed(45)
                .Via<&L::SetBorderColor>()
                .Raises(Redraw)
                .OnRestore<L, [](L& o, V v) {
                    o.FBorderColor = std::uint32_t(v.Value);
                    o.UpdateBrushes();
                }>(),
            // Never negative, as its setter keeps it.
            Field<&L::FRoundSize>(pRoundSize, u"RoundSize", F::Int)
                .Listed(46)
                .Via<&L::SetRoundSize>()
                .Raises(Redraw)
                .OnRestore<L, [](L& o, V v) { o.FRoundSize = std::max(RoundHalfEven(v.Value), 0); }>(),
            Field<&L::FAutoScale>(pAutoScale, u"AutoScale", F::Single, 1).Listed(48),
            Field<&L::FUseFraction>(pUseFraction, u"UseFraction", F::Bool).Listed(49).Raises(Redraw),
            Field<&L::FLineWidth>(pLineWidth, u"LineWidth", F::Int, 2).Listed(50).Via<&L::SetLineWidth>().Raises(Redraw),

            // Reached by code only: the text, its measures, the region's edges and a second name of
            // the turn step. Measuring sets the surface's font, which the label keeps between uses.
            Custom(pText, nullptr, F::Text)
                .Listed(15)
                .OnGet<L, [](const L& o) { return TScriptValue::OfText(o.Info()); }>()
                .Via<&L::SetInfo>()
                .Raises(Redraw),
            Custom(pTextWidth, nullptr, F::Int)
                .Listed(17)
                .OnGet<L, [](const L& o) { return TScriptValue::OfNumber(const_cast<L&>(o).LabelTextWidth()); }>(),
            Custom(pTextHeight, nullptr, F::Int)
                .Listed(18)
                .OnGet<L, [](const L& o) { return TScriptValue::OfNumber(const_cast<L&>(o).LabelTextHeight()); }>(),
            RectEdge<&L::FRegion, 0, true>(pRegionLeft).Listed(22),
            RectEdge<&L::FRegion, 1, true>(pRegionTop).Listed(23),
            RectEdge<&L::FRegion, 2, true>(pRegionRight).Listed(24),
            RectEdge<&L::FRegion, 3, true>(pRegionBottom).Listed(25),
            Field<&L::FDelta>(pAngleIncrease, nullptr, F::Single).Listed(27).NotCopied(),
        },
        &TDGObjBase::BaseProperties());
    return table;
}

// Recolours in place, so the pen keeps its join, cap and width. Needed wherever a colour field is
// written without its setter.
void TDGObjLabel::UpdateBrushes()
{
    FBrush.setColor(alphaColor(FFillColor));
    FStroke.setColor(alphaColor(FBorderColor));
}

// ---- Setters ------------------------------------------------------------------------------------

void TDGObjLabel::SetFontName(const QString& Value)
{
    if (Value == FFontName)
        return;
    FFontName = Value;
    // The name has to be stored first: this call drops the borrowed font and has EnsureFont look
    // for one again.
    DibFontChanged();
}

// This setter and the other one-line ones go through the table by ID, so that the row's Redraw
// effect applies. Their rows name no setter with Via; naming one of these there would send
// SetValue back into the setter that called it.
void TDGObjLabel::SetFontBold(bool Value) { SetValue(pBold, Value, {}, nullptr); }

void TDGObjLabel::SetFontItalic(bool Value) { SetValue(pItalic, Value, {}, nullptr); }

void TDGObjLabel::SetFontUnderline(bool Value) { SetValue(pUnderline, Value, {}, nullptr); }

void TDGObjLabel::SetFontSize(int Value) { SetValue(pSize, Value, {}, nullptr); }

void TDGObjLabel::SetShadow(bool Value) { SetValue(pShadow, Value, {}, nullptr); }

void TDGObjLabel::SetOutline(bool Value) { SetValue(pOutline, Value, {}, nullptr); }

void TDGObjLabel::SetAlignment(int Value) { SetValue(pAlignment, Value, {}, nullptr); }

void TDGObjLabel::SetVerticalAlign(int Value) { SetValue(pVerticalAlign, Value, {}, nullptr); }

void TDGObjLabel::SetUseValue(bool Value) { SetValue(pUseValue, Value, {}, nullptr); }

void TDGObjLabel::SetUseFraction(bool Value) { SetValue(pUseFraction, Value, {}, nullptr); }

void TDGObjLabel::SetFill(bool Value) { SetValue(pFill, Value, {}, nullptr); }

void TDGObjLabel::SetAutoSize(bool Value) { SetValue(pAutoSize, Value, {}, nullptr); }

void TDGObjLabel::SetWrapText(bool Value) { SetValue(pWrapText, Value, {}, nullptr); }

void TDGObjLabel::SetUseDibFont(bool Value)
{
    if (Value == FUseDibFont)
        return;
    FUseDibFont = Value;
    PrepareTextImage();
    Changed();
}

void TDGObjLabel::SetFontColor(std::uint32_t Value)
{
    if (Value == FFontColor)
        return;
    FFontColor = Value;
    // Overwrites a selection colour too: a label under the mouse shows the new font colour until
    // the mouse next leaves or enters.
    FCurrentColor = Value;
    Changed();
}

void TDGObjLabel::SetOutlineColor(std::uint32_t Value)
{
    if (Value == FOutColor)
        return;
    FOutColor = Value;
    // The colour is kept in any case, but a redraw is worth it only while the outline shows. The
    // shadow, fill and border setters follow the same pattern.
    if (FOutline)
        Changed();
}

void TDGObjLabel::SetShadowColor(std::uint32_t Value)
{
    if (Value == FShadColor)
        return;
    FShadColor = Value;
    if (FShadow)
        Changed();
}

void TDGObjLabel::SetShadowOffset(int Value)
{
    if (Value == FShadOffs)
        return;
    FShadOffs = Value;
    // Offset and opacity cause a redraw only with an ordinary font; the shadow colour above does
    // so with a bitmap font as well.
    if (FShadow && !FUseDibFont)
        Changed();
}

void TDGObjLabel::SetShadowOpacity(int Value)
{
    if (Value == FShadOpacity)
        return;
    FShadOpacity = std::clamp(Value, 0, 100);
    if (FShadow && !FUseDibFont)
        Changed();
}

void TDGObjLabel::SetNumericValue(double Value)
{
    // A NaN never equals anything, so setting one always counts as a change.
    if (Value == FValue)
        return;
    FValue = Value;
    if (FUseValue)
        Changed();
}

void TDGObjLabel::SetDecimalSepChar(const QString& Value)
{
    // An empty text is ignored and the old separator stays. Of a longer one only the first
    // character counts, so ", " becomes ",".
    if (Value.isEmpty())
        return;
    FDecimalSepChar = Value.left(1);
    if (FUseValue)
        Changed();
}

void TDGObjLabel::SetLineWidth(int Value)
{
    // Widths of 1 and less are refused, not raised: setting 1 on a label with width 3 leaves 3.
    // The smallest width this setter can store is 2.
    if (Value == FLineWidth || Value <= 1)
        return;
    FLineWidth = Value;
    Changed();
}

void TDGObjLabel::SetScaleX(float Value)
{
    Value = std::clamp(Value, 0.01f, 5.0f);
    if (Value == FScaleX)
        return;
    FScaleX = Value;
    // The other field is written directly, not through SetScaleY, so bounds and image are
    // refreshed once. The link works only on a real change: with X at 1 and Y at 2, SetScaleX(1)
    // has already returned and Y stays 2.
    if (FProportional)
        FScaleY = Value;
    UpdateLocalRect();
    RebuildIfDirect();
}

void TDGObjLabel::SetScaleY(float Value)
{
    Value = std::clamp(Value, 0.01f, 5.0f);
    if (Value == FScaleY)
        return;
    FScaleY = Value;
    if (FProportional)
        FScaleX = Value;
    UpdateLocalRect();
    RebuildIfDirect();
}

// Has no early return for an equal value. Action turns FAngle without touching the bounds, so
// setting the current angle again still brings the local rectangle up to date.
void TDGObjLabel::SetAngle(float Value)
{
    FAngle = Value;
    UpdateLocalRect();
    RebuildIfDirect();
}

void TDGObjLabel::SetSkew(bool Value)
{
    FSkew = Value;
    UpdateLocalRect();
    RebuildIfDirect();
}

void TDGObjLabel::SetSkewDistance(float Value)
{
    Value = std::clamp(Value, -89.0f, 89.0f);
    if (Value == FSkewDistance)
        return;
    FSkewDistance = Value;
    UpdateLocalRect();
    // The stored distance and the bounds follow at once, but the image depends on the distance
    // only while the skew is on. SetSkewOrientation works alike.
    if (FSkew)
        RebuildIfDirect();
}

void TDGObjLabel::SetSkewOrientation(int Value)
{
    // Only the low byte is kept, so 256 is stored as 0. UpdateLocalRect tells just zero from
    // nonzero.
    FSkewOrient = std::uint8_t(Value);
    UpdateLocalRect();
    if (FSkew)
        RebuildIfDirect();
}

void TDGObjLabel::SetFillColor(std::uint32_t Value)
{
    if (Value == FFillColor)
        return;
    FFillColor = Value;
    // The brush follows even while Fill is off, so that switching it on later shows the right
    // colour.
    FBrush.setColor(alphaColor(Value));
    if (FFill)
        Changed();
}

void TDGObjLabel::SetBorderColor(std::uint32_t Value)
{
    if (Value == FBorderColor)
        return;
    FBorderColor = Value;
    FStroke.setColor(alphaColor(Value));
    if (FBorderSize > 0)
        Changed();
}

void TDGObjLabel::SetBorderSize(int Value)
{
    // Clamping before the comparison makes 15 on a label already at 10 count as no change.
    Value = std::clamp(Value, 0, 10);
    if (Value == FBorderSize)
        return;
    FBorderSize = Value;
    Changed();
}

void TDGObjLabel::SetRoundSize(int Value)
{
    // Negative sizes become 0, the value for which DrawFilledFrame takes its square way.
    FRoundSize = std::max(Value, 0);
    Changed();
}

void TDGObjLabel::SetCenterX(float Value)
{
    FCenter.setX(Value);
    UpdateLocalRect();
}

void TDGObjLabel::SetCenterY(float Value)
{
    FCenter.setY(Value);
    UpdateLocalRect();
}

// ---- Base operations ----------------------------------------------------------------------------

void TDGObjLabel::SizeChanged()
{
    Rebuild();
    if (FAutoSize)
        Changed();
}

// Recomputes the box that encloses the label once scaled, skewed and turned. Each setter that
// changes one of these inputs has to call it after storing the value.
void TDGObjLabel::UpdateLocalRect()
{
    SetLocalRect(GetTransformedBounds(*this, FAngle, QPointF(FScaleX, FScaleY), FSkew, FSkewOrient != 0, FSkewDistance,
        QPointF(0.5, 0.5)));
}

void TDGObjLabel::SetVisible(bool Value)
{
    // Taken before the base changes the state, so that the text is rendered only on the step from
    // hidden to shown. SetMouseIn(false) in between takes away a selection colour left from
    // before.
    const bool was = Visible();
    TDGObjBase::SetVisible(Value);
    SetMouseIn(false);
    if (!was && Visible())
        RenderText();
}

void TDGObjLabel::SetSensitive(bool Value)
{
    TDGObjBase::SetSensitive(Value);
    // Once the label is insensitive, SetMouseIn no longer changes the colour, so a label switched
    // off under the mouse would stay in its selection colour without this.
    if (!Sensitive() && FCurrentColor != FFontColor) {
        FCurrentColor = FFontColor;
        RenderText();
    }
}

void TDGObjLabel::SetIgnoreClick(bool Value)
{
    TDGObjBase::SetIgnoreClick(Value);
    // Asked after the base call, so it sees the state that call leaves. The label falls back to
    // its font colour even with the mouse on it.
    if (Sensitive()) {
        FCurrentColor = FFontColor;
        RenderText();
    }
}

void TDGObjLabel::SetInfo(const QString& Text)
{
    if (Text == Info())
        return;
    TDGObjBase::SetInfo(Text);
    Changed();
}

// The order matters: the text image is prepared, the old font pointer dropped, the bitmap font
// looked up, and only then does SizeChanged build the image with what was found. After a load
// outside design mode this is the first build.
void TDGObjLabel::BeforePlay()
{
    TDGObjBase::BeforePlay();
    PrepareTextImage();
    DibFontChanged();
    FindDibFont();
    SizeChanged();
}

void TDGObjLabel::ChangePosition(QPointF Delta)
{
    TDGObjBase::ChangePosition(Delta);
    // The region travels with the label, so the room left for bouncing stays the same: at x 50 in
    // a region from 0 to 100, a move by 30 makes it 30 to 130. The label's own steps in Action use
    // WritePosition and leave the region where it is.
    if (!Locked())
        FRegion.translate(Delta);
}

bool TDGObjLabel::MouseDown(float X, float Y)
{
    const bool pressed = TDGObjBase::MouseDown(X, Y);
    // AutoScale is the horizontal scale while pressed; the vertical one follows only if the label
    // is proportional. A value of 1 turns the effect off, and then neither press nor release
    // touches the scale.
    if (pressed && FAutoScale != 1)
        SetScaleX(FAutoScale);
    return pressed;
}

bool TDGObjLabel::MouseUp(float X, float Y, TMouseGestureInfo& Gesture)
{
    const bool result = TDGObjBase::MouseUp(X, Y, Gesture);
    // The release sets 1, whatever the scale was before the press, and does so even when the base
    // returns false.
    if (FAutoScale != 1)
        SetScaleX(1);
    return result;
}

void TDGObjLabel::SetMouseIn(bool Value)
{
    // Must run before the base call, while MouseIn() still gives the old state; afterwards no
    // change could be seen. Repeated calls with the same value render nothing.
    if (Sensitive() && Value != MouseIn()) {
        FCurrentColor = Value ? FSelColor : FFontColor;
        RenderText();
    }
    TDGObjBase::SetMouseIn(Value);
}

void TDGObjLabel::DibFontChanged()
{
    // The font object frees its font before it tells the scene, so the old pointer may already be
    // stale. It is only overwritten here, never read.
    FFont = nullptr;
    FFontOwner = {};
    EnsureFont();
    // Only a bitmap-font label looks any different.
    if (FUseDibFont)
        Changed();
}

void TDGObjLabel::PixelRatioChanged()
{
    // A bitmap-font label is drawn at its font's own pixels on any screen.
    if (!FUseDibFont)
        RenderText();
}

TSceneTextFont TDGObjLabel::TextFont() const
{
    TSceneTextFont f;
    f.Name = FFontName;
    f.Size = FFontSize;
    f.Bold = FFontBold;
    f.Italic = FFontItalic;
    f.Underline = FFontUnderline;
    // The plain font colour, not FCurrentColor, so the selection colour under the mouse does not
    // leak out as a setting.
    f.Color = FFontColor;
    f.UseDibFont = FUseDibFont;
    return f;
}

// ---- Frame tick ---------------------------------------------------------------------------------

void TDGObjLabel::Action(TDGDibContext*)
{
    // A hidden or inactive label neither turns nor moves; it goes on from the same angle and place
    // later.
    if (!Visible() || !Active())
        return;
    // Rocking needs a real range. With minimum and maximum equal or swapped it is switched off for
    // good, and the label turns round instead.
    if (FDelta != 0) {
        if (FRocking && FMinAngle >= FMaxAngle)
            FRocking = false;
        // The field, not the setter: the image is only drawn turned, the bounds wait for a setter.
        FAngle += FDelta;
        if (FRocking) {
            // The direction is tested too, so a label still beyond a limit is not turned back
            // outward. With limits -10 and 10 and a step of 4 from 0 it goes 4, 8, 12, then 8, 4
            // and so on, overshooting by less than a step.
            if ((FDelta > 0 && FAngle >= FMaxAngle) || (FDelta < 0 && FAngle <= FMinAngle))
                FDelta = -FDelta;
        } else if (FAngle > 360 - FDelta || FAngle < -(360 - FDelta)) {
            // Starts again at exactly 0 and drops the remainder. With a step of 7 the threshold is
            // 353: 350 stays, 357 becomes 0.
            FAngle = 0;
        }
    }
    // The flag makes the label skip its own movement for one tick and is used up by that. The turn
    // above has already happened.
    if (ParentSetPos()) {
        SetParentSetPos(false);
        return;
    }
    // Kept so that the move is told once, at the end, after any bounce, and not at all if the
    // label stayed in place.
    const float oldX = XPos();
    const float oldY = YPos();
    if (PathMoving()) {
        // A path takes precedence: DX and DY are not applied while it runs.
        StepPath();
    } else if (FDx != 0 || FDy != 0) {
        // Edge bits: 1 left, 2 top, 4 right, 8 bottom. Beyond the lower right corner of the region
        // they add up to 12.
        int edges = 0;
        TDGObjBase* hit = nullptr;
        // Asked with the coming step while the label still stands at its old position, so it has
        // to precede WritePosition.
        if (Collision())
            edges = Collide(FDx, FDy, hit);
        // The bounce turns the step before the move is told.
        WritePosition(XPos() + FDx, YPos() + FDy, TPosWrite::Silent);
        // The region counts only when no collision was reported. The position itself is compared,
        // without the label's width or height, and is not pulled back: with the right edge at 300,
        // a label at 298 with DX 5 goes to 303, turns, and is at 298 again on the next tick.
        if (edges == 0) {
            if (XPos() > FRegion.right())
                edges = 4;
            else if (XPos() < FRegion.left())
                edges = 1;
            if (YPos() < FRegion.top())
                edges |= 2;
            else if (YPos() > FRegion.bottom())
                edges |= 8;
        }
        if (edges != 0)
            CollideAction(hit, edges);
    }
    if (XPos() != oldX || YPos() != oldY)
        PositionChanged(oldX, oldY, XPos(), YPos());
}

void TDGObjLabel::CollideAction(TDGObjBase* Other, int Edges)
{
    // A bounce off a side also reverses the turning; one off the top or bottom only reverses DY.
    // Edges of 12 do both.
    if (Edges & (1 | 4)) {
        FDx = -FDx;
        FDelta = -FDelta;
    }
    if (Edges & (2 | 8))
        FDy = -FDy;
    // Flag and event come after the reversal, so a handler finds the new direction in place.
    SetHasCollided(true);
    DoCollideEvent(Other, Edges);
}
