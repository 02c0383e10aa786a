// The label's settings: its copy, property text, property codes and setters, and what it does
// each frame tick and under the mouse. Layout and drawing are in LabelLayout.cpp.
#include "scene/objects/Label.h"

#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "platform/Rounding.h"
#include "scene/core/AttrText.h"
#include "scene/core/Scene.h"
#include "scene/core/SceneGeometry.h"

#include <QHash>

#include <algorithm>

namespace {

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

constexpr int kListed[] = { 92, 93, 94, 95, 96, 97, 98, 99, 137, 138, 139, 179, 418, 419, 180, 131, 142, 170, 171, 227,
    19, 20, 21, 22, 23, 24, 34, 31, 355, 356, 125, 218, 214, 215, 216, 217, 365, 206, 271, 272, 376, 377, 197, 136,
    141, 140, 441, 375, 416, 436, 437 };

// Stores Value into Field; whether that changed it.
template <class Field, class Value>
bool assign(Field& field, Value value)
{
    const Field v = Field(value);
    if (v == field)
        return false;
    field = v;
    return true;
}

QColor alphaColor(std::uint32_t rgb) { return QColor::fromRgba(RGBToAlphaColor(rgb)); }

QPen borderPen(std::uint32_t rgb)
{
    QPen pen(alphaColor(rgb));
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The keys of the label's own lines; every other key is the base's.
enum class TKey {
    AlphaSens, Value, UseDibFont, UseValue, Fontname, FontSize, Bold, Italic, Underline, FontColor, SelColor, Outline,
    OColor, Shadow, SColor, SOffset, SOpacity, Align, VAlign, DecimalSepChar, DX, DY, Region, CenterX, CenterY, Angle,
    DAngle, Rocking, MinAngle, MaxAngle, ScaleX, ScaleY, Proportional, Skew, Orient, SkewDis, AutoSize, WrapText,
    Fill, FillColor, BorderSize, BorderColor, RoundSize, AutoScale, UseFraction, LineWidth,
};

const QHash<QStringView, TKey>& keys()
{
    static const QHash<QStringView, TKey> table = {
        { u"AlphaSens", TKey::AlphaSens }, { u"Value", TKey::Value }, { u"UseDibFont", TKey::UseDibFont },
        { u"UseValue", TKey::UseValue }, { u"Fontname", TKey::Fontname }, { u"FontSize", TKey::FontSize },
        { u"Bold", TKey::Bold }, { u"Italic", TKey::Italic }, { u"Underline", TKey::Underline },
        { u"FontColor", TKey::FontColor }, { u"SelColor", TKey::SelColor }, { u"Outline", TKey::Outline },
        { u"OColor", TKey::OColor }, { u"Shadow", TKey::Shadow }, { u"SColor", TKey::SColor },
        { u"SOffset", TKey::SOffset }, { u"SOpacity", TKey::SOpacity }, { u"Align", TKey::Align },
        { u"VAlign", TKey::VAlign }, { u"DecimalSepChar", TKey::DecimalSepChar }, { u"DX", TKey::DX },
        { u"DY", TKey::DY }, { u"Region", TKey::Region }, { u"CenterX", TKey::CenterX }, { u"CenterY", TKey::CenterY },
        { u"Angle", TKey::Angle }, { u"DAngle", TKey::DAngle }, { u"Rocking", TKey::Rocking },
        { u"MinAngle", TKey::MinAngle }, { u"MaxAngle", TKey::MaxAngle }, { u"ScaleX", TKey::ScaleX },
        { u"ScaleY", TKey::ScaleY }, { u"Proportional", TKey::Proportional }, { u"Skew", TKey::Skew },
        { u"Orient", TKey::Orient }, { u"SkewDis", TKey::SkewDis }, { u"AutoSize", TKey::AutoSize },
        { u"WrapText", TKey::WrapText }, { u"Fill", TKey::Fill }, { u"FillColor", TKey::FillColor },
        { u"BorderSize", TKey::BorderSize }, { u"BorderColor", TKey::BorderColor }, { u"RoundSize", TKey::RoundSize },
        { u"AutoScale", TKey::AutoScale }, { u"UseFraction", TKey::UseFraction }, { u"LineWidth", TKey::LineWidth },
    };
    return table;
}

} // namespace

TDGObjLabel::TDGObjLabel() : FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality)), FStroke(borderPen(0xFFFFFF))
{
    FStyle = 30;
    FID = -1;
    FSensRegion = QRectF(0, 0, FWidth, FHeight);
    PrepareTextImage();
}

TDGObjLabel::~TDGObjLabel()
{
    FDib = nullptr;
}

void TDGObjLabel::CopyFrom(const TDGObjBase& Source)
{
    TDGObjBase::CopyFrom(Source);
    FStyle = 30;
    FFont = nullptr;
    FFontOwner = {};
    FID = -1;
    FDib = nullptr;
    FDibText.reset();
    if (const auto* s = dynamic_cast<const TDGObjLabel*>(&Source)) {
        FValue = s->FValue;
        FUseDibFont = s->FUseDibFont;
        FUseValue = s->FUseValue;
        FFontName = s->FFontName;
        FFontSize = s->FFontSize;
        FFontBold = s->FFontBold;
        FFontItalic = s->FFontItalic;
        FFontUnderline = s->FFontUnderline;
        FFontColor = s->FFontColor;
        FSelColor = s->FSelColor;
        FCurrentColor = s->FFontColor;
        FOutline = s->FOutline;
        FOutColor = s->FOutColor;
        FShadow = s->FShadow;
        FShadColor = s->FShadColor;
        FShadOffs = s->FShadOffs;
        FShadOpacity = s->FShadOpacity;
        FAlign = s->FAlign;
        FVAlign = s->FVAlign;
        FAutoSize = s->FAutoSize;
        FWrapText = s->FWrapText;
        FAlphaSensitive = s->FAlphaSensitive;
        FUseFraction = s->FUseFraction;
        FLineWidth = s->FLineWidth;
        FDx = s->FDx;
        FDy = s->FDy;
        FRegion = s->FRegion;
        FCenter = s->FCenter;
        FAngle = s->FAngle;
        FSkew = s->FSkew;
        FSkewOrient = s->FSkewOrient;
        FSkewDistance = s->FSkewDistance;
        FDelta = s->FDelta;
        FRocking = s->FRocking;
        FMinAngle = s->FMinAngle;
        FMaxAngle = s->FMaxAngle;
        FScaleX = s->FScaleX;
        FScaleY = s->FScaleY;
        FProportional = s->FProportional;
        FAutoScale = s->FAutoScale;
        FDecimalSepChar = s->FDecimalSepChar;
        FAscent = s->FAscent;
        FFill = s->FFill;
        FFillColor = s->FFillColor;
        FBorderSize = s->FBorderSize;
        FBorderColor = s->FBorderColor;
        FRoundSize = s->FRoundSize;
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
    FCurrentColor = FFontColor;
    if (Designing())
        Rebuild();
    return true;
}

// ---- Property text ------------------------------------------------------------------------------

QString TDGObjLabel::GetAttributesText() const
{
    QString t = TDGObjBase::GetAttributesText();
    AppendAttrLine(t, u"AlphaSens", BoolToAttr(FAlphaSensitive));
    AppendAttrLine(t, u"Value", FloatToAttr(FValue));
    AppendAttrLine(t, u"UseDibFont", BoolToAttr(FUseDibFont));
    AppendAttrLine(t, u"UseValue", BoolToAttr(FUseValue));
    AppendAttrLine(t, u"Fontname", FFontName);
    AppendAttrLine(t, u"FontSize", QString::number(FFontSize));
    AppendAttrLine(t, u"Bold", BoolToAttr(FFontBold));
    AppendAttrLine(t, u"Italic", BoolToAttr(FFontItalic));
    AppendAttrLine(t, u"Underline", BoolToAttr(FFontUnderline));
    AppendAttrLine(t, u"FontColor", ColorToAttr(FFontColor));
    AppendAttrLine(t, u"SelColor", ColorToAttr(FSelColor));
    AppendAttrLine(t, u"Outline", BoolToAttr(FOutline));
    AppendAttrLine(t, u"OColor", ColorToAttr(FOutColor));
    AppendAttrLine(t, u"Shadow", BoolToAttr(FShadow));
    AppendAttrLine(t, u"SColor", ColorToAttr(FShadColor));
    AppendAttrLine(t, u"SOffset", QString::number(FShadOffs));
    AppendAttrLine(t, u"SOpacity", QString::number(FShadOpacity));
    AppendAttrLine(t, u"Align", QString::number(FAlign));
    AppendAttrLine(t, u"VAlign", QString::number(FVAlign));
    AppendAttrLine(t, u"DecimalSepChar", FDecimalSepChar);
    AppendAttrLine(t, u"DX", FloatToAttr(FDx));
    AppendAttrLine(t, u"DY", FloatToAttr(FDy));
    AppendAttrLine(t, u"Region", RectFToAttr(FRegion));
    AppendAttrLine(t, u"CenterX", FloatToAttr(FCenter.x()));
    AppendAttrLine(t, u"CenterY", FloatToAttr(FCenter.y()));
    AppendAttrLine(t, u"Angle", FloatToAttr(FAngle));
    AppendAttrLine(t, u"DAngle", FloatToAttr(FDelta));
    AppendAttrLine(t, u"Rocking", BoolToAttr(FRocking));
    AppendAttrLine(t, u"MinAngle", FloatToAttr(FMinAngle));
    AppendAttrLine(t, u"MaxAngle", FloatToAttr(FMaxAngle));
    AppendAttrLine(t, u"ScaleX", FloatToAttr(FScaleX));
    AppendAttrLine(t, u"ScaleY", FloatToAttr(FScaleY));
    AppendAttrLine(t, u"Proportional", BoolToAttr(FProportional));
    AppendAttrLine(t, u"Skew", BoolToAttr(FSkew));
    AppendAttrLine(t, u"Orient", QString::number(FSkewOrient));
    AppendAttrLine(t, u"SkewDis", FloatToAttr(FSkewDistance));
    AppendAttrLine(t, u"AutoSize", BoolToAttr(FAutoSize));
    AppendAttrLine(t, u"WrapText", BoolToAttr(FWrapText));
    AppendAttrLine(t, u"Fill", BoolToAttr(FFill));
    AppendAttrLine(t, u"FillColor", ColorToAttr(FFillColor));
    AppendAttrLine(t, u"BorderSize", QString::number(FBorderSize));
    AppendAttrLine(t, u"BorderColor", ColorToAttr(FBorderColor));
    AppendAttrLine(t, u"RoundSize", QString::number(FRoundSize));
    AppendAttrLine(t, u"AutoScale", FloatToAttr(FAutoScale));
    AppendAttrLine(t, u"UseFraction", BoolToAttr(FUseFraction));
    AppendAttrLine(t, u"LineWidth", QString::number(FLineWidth));
    return t;
}

void TDGObjLabel::SetAttribute(QStringView Name, const QString& Value)
{
    // A line only stores its value: the setters' clamps and renders wait for the label's use.
    const auto it = keys().constFind(Name);
    if (it == keys().cend()) {
        TDGObjBase::SetAttribute(Name, Value);
        UpdateBrushes();
        return;
    }
    const auto f = [&](float def) { return AttrToSingleDef(Value, def); };
    const auto i = [&](int def) { return AttrToIntDef(Value, def); };
    switch (*it) {
    case TKey::AlphaSens: FAlphaSensitive = AttrToBool(Value); break;
    case TKey::Value: FValue = AttrToFloatDef(Value, 0); break;
    case TKey::UseDibFont: FUseDibFont = AttrToBool(Value); break;
    case TKey::UseValue: FUseValue = AttrToBool(Value); break;
    case TKey::Fontname: FFontName = Value; break;
    case TKey::FontSize: FFontSize = std::int16_t(i(10)); break;
    case TKey::Bold: FFontBold = AttrToBool(Value); break;
    case TKey::Italic: FFontItalic = AttrToBool(Value); break;
    case TKey::Underline: FFontUnderline = AttrToBool(Value); break;
    // Both as their setters leave them; the render waits until the label is prepared to play.
    case TKey::FontColor: FFontColor = FCurrentColor = AttrToColor(Value); break;
    case TKey::SelColor: FSelColor = AttrToColor(Value); break;
    case TKey::Outline: FOutline = AttrToBool(Value); break;
    case TKey::OColor: FOutColor = AttrToColor(Value); break;
    case TKey::Shadow: FShadow = AttrToBool(Value); break;
    case TKey::SColor: FShadColor = AttrToColor(Value); break;
    case TKey::SOffset: FShadOffs = i(2); break;
    case TKey::SOpacity: FShadOpacity = i(75); break;
    case TKey::Align: FAlign = std::int16_t(i(0)); break;
    case TKey::VAlign: FVAlign = std::int16_t(i(0)); break;
    case TKey::DecimalSepChar: FDecimalSepChar = Value; break;
    case TKey::DX: FDx = f(0); break;
    case TKey::DY: FDy = f(0); break;
    case TKey::Region: FRegion = AttrToRectF(Value); break;
    case TKey::CenterX: FCenter.setX(f(0.5f)); break;
    case TKey::CenterY: FCenter.setY(f(0.5f)); break;
    case TKey::Angle: FAngle = f(1); break;
    case TKey::DAngle: FDelta = f(1); break;
    case TKey::Rocking: FRocking = AttrToBool(Value); break;
    case TKey::MinAngle: FMinAngle = f(0); break;
    case TKey::MaxAngle: FMaxAngle = f(0); break;
    case TKey::ScaleX: FScaleX = f(1); break;
    case TKey::ScaleY: FScaleY = f(1); break;
    case TKey::Proportional: FProportional = AttrToBool(Value); break;
    case TKey::Skew: FSkew = AttrToBool(Value); break;
    case TKey::Orient: FSkewOrient = std::uint8_t(i(0)); break;
    case TKey::SkewDis: FSkewDistance = f(0); break;
    case TKey::AutoSize: FAutoSize = AttrToBool(Value); break;
    case TKey::WrapText: FWrapText = AttrToBool(Value); break;
    case TKey::Fill: FFill = AttrToBool(Value); break;
    case TKey::FillColor: FFillColor = AttrToColor(Value); break;
    case TKey::BorderSize: FBorderSize = i(0); break;
    case TKey::BorderColor: FBorderColor = AttrToColor(Value); break;
    case TKey::RoundSize: FRoundSize = std::max(i(0), 0); break;
    case TKey::AutoScale: FAutoScale = f(1); break;
    case TKey::UseFraction: FUseFraction = AttrToBool(Value); break;
    case TKey::LineWidth: FLineWidth = i(2); break;
    }
    UpdateBrushes();
}

void TDGObjLabel::UpdateBrushes()
{
    FBrush.setColor(alphaColor(FFillColor));
    FStroke.setColor(alphaColor(FBorderColor));
}

// ---- Property codes -----------------------------------------------------------------------------

void TDGObjLabel::SetValue(int Code, double Number, const QString& Text, TDGObjBase* Obj)
{
    const bool on = Number != 0;
    const int rounded = RoundHalfEven(Number);
    const float single = float(Number);
    switch (Code) {
    case pDX: FDx = single; break;
    case pDY: FDy = single; break;
    case pRegionLeft: FRegion.setLeft(single); break;
    case pRegionTop: FRegion.setTop(single); break;
    case pRegionRight: FRegion.setRight(single); break;
    case pRegionBottom: FRegion.setBottom(single); break;
    case pAngleIncrease:
    case pDAngle: FDelta = single; break;
    case pFontName: SetFontName(Text); break;
    case pBold: SetFontBold(on); break;
    case pItalic: SetFontItalic(on); break;
    case pUnderline: SetFontUnderline(on); break;
    case pSize: SetFontSize(rounded); break;
    case pValue: SetNumericValue(Number); break;
    case pUseDibFont: SetUseDibFont(on); break;
    case pUseValue: SetUseValue(on); break;
    case pAngle: SetAngle(single); break;
    case pText: SetInfo(Text); break;
    case pColor: SetFillColor(std::uint32_t(rounded)); break;
    case pFontColor: SetFontColor(std::uint32_t(rounded)); break;
    case pOutlineColor: SetOutlineColor(std::uint32_t(rounded)); break;
    case pShadowColor: SetShadowColor(std::uint32_t(rounded)); break;
    case pBorderColor: SetBorderColor(std::uint32_t(rounded)); break;
    case pBorderSize: SetBorderSize(rounded); break;
    case pAlignment: SetAlignment(rounded); break;
    case pShadow: SetShadow(on); break;
    case pOutline: SetOutline(on); break;
    case pFill: SetFill(on); break;
    case pDecimalSepChar: SetDecimalSepChar(Text); break;
    case pOrientation: SetSkewOrientation(rounded); break;
    case pMinAngle: FMinAngle = single; break;
    case pMaxAngle: FMaxAngle = single; break;
    case pScaleX: SetScaleX(single); break;
    case pScaleY: SetScaleY(single); break;
    case pRocking: FRocking = on; break;
    case pVerticalAlign: SetVerticalAlign(rounded); break;
    case pSelFontColor: FSelColor = std::uint32_t(rounded); break;
    case pSkew: SetSkew(on); break;
    case pSkewDistance: SetSkewDistance(single); break;
    case pCenterX: SetCenterX(single); break;
    case pCenterY: SetCenterY(single); break;
    case pProportional: FProportional = on; break;
    case pAlphaSensitive: FAlphaSensitive = on; break;
    case pAutoSize: SetAutoSize(on); break;
    case pWrapText: SetWrapText(on); break;
    case pAutoScale: FAutoScale = single; break;
    case pShadowOffset: SetShadowOffset(rounded); break;
    case pShadowOpacity: SetShadowOpacity(rounded); break;
    case pUseFraction: SetUseFraction(on); break;
    case pLineWidth: SetLineWidth(rounded); break;
    case pRoundSize: SetRoundSize(rounded); break;
    default: TDGObjBase::SetValue(Code, Number, Text, Obj); break;
    }
}

std::uint8_t TDGObjLabel::GetValue(int Code, double& Number, QString& Text, TDGObjBase*& Obj) const
{
    switch (Code) {
    case pFontName: Text = FFontName; return vtText;
    case pText: Text = FTextID; return vtText;
    case pDecimalSepChar: Text = FDecimalSepChar; return vtText;
    case pDX: Number = FDx; break;
    case pDY: Number = FDy; break;
    case pRegionLeft: Number = FRegion.left(); break;
    case pRegionTop: Number = FRegion.top(); break;
    case pRegionRight: Number = FRegion.right(); break;
    case pRegionBottom: Number = FRegion.bottom(); break;
    case pAngleIncrease:
    case pDAngle: Number = FDelta; break;
    case pBold: Number = FFontBold; break;
    case pItalic: Number = FFontItalic; break;
    case pUnderline: Number = FFontUnderline; break;
    case pSize: Number = FFontSize; break;
    case pValue: Number = FValue; break;
    case pUseDibFont: Number = FUseDibFont; break;
    case pUseValue: Number = FUseValue; break;
    case pAngle: Number = FAngle; break;
    case pColor: Number = FFillColor; break;
    case pFontColor: Number = FFontColor; break;
    case pOutlineColor: Number = FOutColor; break;
    case pShadowColor: Number = FShadColor; break;
    case pBorderColor: Number = FBorderColor; break;
    case pBorderSize: Number = FBorderSize; break;
    case pAlignment: Number = FAlign; break;
    // Measuring sets the surface's font, which the label keeps between uses.
    case pTextWidth: Number = const_cast<TDGObjLabel*>(this)->LabelTextWidth(); break;
    case pTextHeight: Number = const_cast<TDGObjLabel*>(this)->LabelTextHeight(); break;
    case pShadow: Number = FShadow; break;
    case pOutline: Number = FOutline; break;
    case pFill: Number = FFill; break;
    case pOrientation: Number = FSkewOrient; break;
    case pMinAngle: Number = FMinAngle; break;
    case pMaxAngle: Number = FMaxAngle; break;
    case pScaleX: Number = FScaleX; break;
    case pScaleY: Number = FScaleY; break;
    case pRocking: Number = FRocking; break;
    case pVerticalAlign: Number = FVAlign; break;
    case pSelFontColor: Number = FSelColor; break;
    case pSkew: Number = FSkew; break;
    case pSkewDistance: Number = FSkewDistance; break;
    case pCenterX: Number = FCenter.x(); break;
    case pCenterY: Number = FCenter.y(); break;
    case pProportional: Number = FProportional; break;
    case pAlphaSensitive: Number = FAlphaSensitive; break;
    case pAutoSize: Number = FAutoSize; break;
    case pWrapText: Number = FWrapText; break;
    case pAutoScale: Number = FAutoScale; break;
    case pShadowOffset: Number = FShadOffs; break;
    case pShadowOpacity: Number = FShadOpacity; break;
    case pUseFraction: Number = FUseFraction; break;
    case pLineWidth: Number = FLineWidth; break;
    case pRoundSize: Number = FRoundSize; break;
    default: return TDGObjBase::GetValue(Code, Number, Text, Obj);
    }
    Text.clear();
    return vtNumber;
}

void TDGObjLabel::GetPropsToList(TPropList& List) const
{
    TDGObjBase::GetPropsToList(List);
    for (const int code : kListed)
        AddPropName(List, code);
}

// ---- Setters ------------------------------------------------------------------------------------

void TDGObjLabel::SetFontName(const QString& Value)
{
    if (Value == FFontName)
        return;
    FFontName = Value;
    DibFontChanged();
}

void TDGObjLabel::SetFontBold(bool Value)
{
    if (assign(FFontBold, Value))
        Changed();
}

void TDGObjLabel::SetFontItalic(bool Value)
{
    if (assign(FFontItalic, Value))
        Changed();
}

void TDGObjLabel::SetFontUnderline(bool Value)
{
    if (assign(FFontUnderline, Value))
        Changed();
}

void TDGObjLabel::SetFontSize(int Value)
{
    if (assign(FFontSize, Value))
        Changed();
}

void TDGObjLabel::SetShadow(bool Value)
{
    if (assign(FShadow, Value))
        Changed();
}

void TDGObjLabel::SetOutline(bool Value)
{
    if (assign(FOutline, Value))
        Changed();
}

void TDGObjLabel::SetAlignment(int Value)
{
    if (assign(FAlign, Value))
        Changed();
}

void TDGObjLabel::SetVerticalAlign(int Value)
{
    if (assign(FVAlign, Value))
        Changed();
}

void TDGObjLabel::SetUseValue(bool Value)
{
    if (assign(FUseValue, Value))
        Changed();
}

void TDGObjLabel::SetUseFraction(bool Value)
{
    if (assign(FUseFraction, Value))
        Changed();
}

void TDGObjLabel::SetFill(bool Value)
{
    if (assign(FFill, Value))
        Changed();
}

void TDGObjLabel::SetAutoSize(bool Value)
{
    if (assign(FAutoSize, Value))
        Changed();
}

void TDGObjLabel::SetWrapText(bool Value)
{
    if (assign(FWrapText, Value))
        Changed();
}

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
    FCurrentColor = Value;
    Changed();
}

void TDGObjLabel::SetOutlineColor(std::uint32_t Value)
{
    if (Value == FOutColor)
        return;
    FOutColor = Value;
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
    if (Value.isEmpty())
        return;
    FDecimalSepChar = Value.left(1);
    if (FUseValue)
        Changed();
}

void TDGObjLabel::SetLineWidth(int Value)
{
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
    if (FSkew)
        RebuildIfDirect();
}

void TDGObjLabel::SetSkewOrientation(int Value)
{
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
    Value = std::clamp(Value, 0, 10);
    if (Value == FBorderSize)
        return;
    FBorderSize = Value;
    Changed();
}

void TDGObjLabel::SetRoundSize(int Value)
{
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

void TDGObjLabel::UpdateLocalRect()
{
    FLocalRect = GetTransformedBounds(*this, FAngle, QPointF(FScaleX, FScaleY), FSkew, FSkewOrient != 0, FSkewDistance,
        QPointF(0.5, 0.5));
}

void TDGObjLabel::SetVisible(bool Value)
{
    const bool was = FEnabled;
    TDGObjBase::SetVisible(Value);
    SetMouseIn(false);
    if (!was && FEnabled)
        RenderText();
}

void TDGObjLabel::SetSensitive(bool Value)
{
    TDGObjBase::SetSensitive(Value);
    if (!FSensitive && FCurrentColor != FFontColor) {
        FCurrentColor = FFontColor;
        RenderText();
    }
}

void TDGObjLabel::SetIgnoreClick(bool Value)
{
    TDGObjBase::SetIgnoreClick(Value);
    if (FSensitive) {
        FCurrentColor = FFontColor;
        RenderText();
    }
}

void TDGObjLabel::SetInfo(const QString& Text)
{
    if (Text == FTextID)
        return;
    FTextID = Text;
    Changed();
}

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
    if (!FLocked)
        FRegion.translate(Delta);
}

bool TDGObjLabel::MouseDown(float X, float Y)
{
    const bool pressed = TDGObjBase::MouseDown(X, Y);
    if (pressed && FAutoScale != 1)
        SetScaleX(FAutoScale);
    return pressed;
}

bool TDGObjLabel::MouseUp(float X, float Y, TMouseGestureInfo& Gesture)
{
    const bool result = TDGObjBase::MouseUp(X, Y, Gesture);
    if (FAutoScale != 1)
        SetScaleX(1);
    return result;
}

void TDGObjLabel::SetMouseIn(bool Value)
{
    if (FSensitive && Value != FMouseIn) {
        FCurrentColor = Value ? FSelColor : FFontColor;
        RenderText();
    }
    TDGObjBase::SetMouseIn(Value);
}

void TDGObjLabel::DibFontChanged()
{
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
    f.Color = FFontColor;
    f.UseDibFont = FUseDibFont;
    return f;
}

// ---- Frame tick ---------------------------------------------------------------------------------

void TDGObjLabel::Action(TDGDibContext*)
{
    if (!FEnabled || !FActive)
        return;
    if (FDelta != 0) {
        if (FRocking && FMinAngle >= FMaxAngle)
            FRocking = false;
        // The field, not the setter: the image is only drawn turned, the bounds wait for a setter.
        FAngle += FDelta;
        if (FRocking) {
            if ((FDelta > 0 && FAngle >= FMaxAngle) || (FDelta < 0 && FAngle <= FMinAngle))
                FDelta = -FDelta;
        } else if (FAngle > 360 - FDelta || FAngle < -(360 - FDelta)) {
            FAngle = 0;
        }
    }
    if (FParentSetPos) {
        FParentSetPos = false;
        return;
    }
    const float oldX = Fx;
    const float oldY = Fy;
    if (FPathMoving) {
        StepPath();
    } else if (FDx != 0 || FDy != 0) {
        int edges = 0;
        TDGObjBase* hit = nullptr;
        if (FCollide)
            edges = Collide(FDx, FDy, hit);
        Fx += FDx;
        Fy += FDy;
        if (edges == 0) {
            if (Fx > FRegion.right())
                edges = 4;
            else if (Fx < FRegion.left())
                edges = 1;
            if (Fy < FRegion.top())
                edges |= 2;
            else if (Fy > FRegion.bottom())
                edges |= 8;
        }
        if (edges != 0)
            CollideAction(hit, edges);
    }
    if (Fx != oldX || Fy != oldY)
        PositionChanged(oldX, oldY, Fx, Fy);
}

void TDGObjLabel::CollideAction(TDGObjBase* Other, int Edges)
{
    if (Edges & (1 | 4)) {
        FDx = -FDx;
        FDelta = -FDelta;
    }
    if (Edges & (2 | 8))
        FDy = -FDy;
    FHasCollided = true;
    DoCollideEvent(Other, Edges);
}
