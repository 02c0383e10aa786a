#pragma once
// The label object (style 30): one text, or a number with a chosen decimal separator, in a
// platform font or in the bitmap font of a bitmap-font object, with outline, shadow, a filled and
// bordered box, word wrap, automatic size and stacked fractions. The text is rendered into the
// label's own image whenever a setting changes, and each frame draws that image turned, scaled and
// sheared; a short untransformed bitmap-font text is drawn straight onto the scene instead. The
// label can turn, rock, move by a step each tick and bounce, take a hover colour and grow while
// pressed.

#include "imaging/DibFont.h"
#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"

#include <QBrush>
#include <QImage>
#include <QPen>

#include <memory>

class TDibCanvas;
class TDibObject;

class TDGObjLabel : public TDGObjBase, public IDGTextObject {
public:
    TDGObjLabel();
    ~TDGObjLabel() override;

    // TDGObjBase.
    void CopyFrom(const TDGObjBase& Source) override;
    [[nodiscard]] Result<bool> ReadFromStream(TByteReader& f, std::int32_t Version) override;
    const TPropertyTable& Properties() const override;
    void SizeChanged() override;
    void UpdateLocalRect() override;
    void SetVisible(bool Value) override;
    void SetSensitive(bool Value) override;
    void SetIgnoreClick(bool Value) override;
    void SetInfo(const QString& Text) override;
    void Action(TDGDibContext* Context) override;
    void CollideAction(TDGObjBase* Other, int Edges) override;
    void Draw(TDGDibContext* Context) override;
    bool PtInObject(float X, float Y) override;
    bool IsSolidAt(float X, float Y) override;
    void BeforePlay() override;
    void Changed() override;
    void ChangePosition(QPointF Delta) override;
    bool MouseDown(float X, float Y) override;
    bool MouseUp(float X, float Y, TMouseGestureInfo& Gesture) override;
    void SetMouseIn(bool Value) override;
    void DibFontChanged() override;
    void PixelRatioChanged() override;
    QPointF GetCenterPos() const override { return FCenter; }
    QPointF GetScale() const override { return QPointF(FScaleX, FScaleY); }
    float GetAngle() const override { return FAngle; }

    // IDGTextObject.
    TSceneTextFont TextFont() const override;
    TDibFont* DibFont() const override;

    // Layout answers (LabelLayout.cpp).
    QString GetDisplayText() const;
    int LabelTextWidth();
    int LabelTextHeight();
    // A scene point in the label's own, untransformed coordinates.
    QPointF AbsolutePoint(float X, float Y) const;
    // The word under Pt (relative to the label's position) of a bitmap-font label; empty otherwise.
    QString WordAt(QPoint Pt);
    // Whether the display text with AText added still fits the label.
    bool CanAddText(const QString& AText);
    bool CanDrawDirect() const;
    // The rendered image; null while the label is drawn directly.
    const TDibObject* TextImage() const { return FDibText.get(); }
    const QRectF& SensRegion() const { return FSensRegion; }
    std::uint32_t CurrentColor() const { return FCurrentColor; }
    int Ascent() const { return FAscent; }

    // Settings.
    const QString& FontName() const { return FFontName; }
    void SetFontName(const QString& Value);
    int FontSize() const { return FFontSize; }
    void SetFontSize(int Value);
    bool FontBold() const { return FFontBold; }
    void SetFontBold(bool Value);
    bool FontItalic() const { return FFontItalic; }
    void SetFontItalic(bool Value);
    bool FontUnderline() const { return FFontUnderline; }
    void SetFontUnderline(bool Value);
    std::uint32_t FontColor() const { return FFontColor; }
    void SetFontColor(std::uint32_t Value);
    std::uint32_t SelColor() const { return FSelColor; }
    void SetSelColor(std::uint32_t Value) { FSelColor = Value; }
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value);
    bool UseValue() const { return FUseValue; }
    void SetUseValue(bool Value);
    double NumericValue() const { return FValue; }
    void SetNumericValue(double Value);
    const QString& DecimalSepChar() const { return FDecimalSepChar; }
    void SetDecimalSepChar(const QString& Value);
    bool Outline() const { return FOutline; }
    void SetOutline(bool Value);
    std::uint32_t OutlineColor() const { return FOutColor; }
    void SetOutlineColor(std::uint32_t Value);
    bool Shadow() const { return FShadow; }
    void SetShadow(bool Value);
    std::uint32_t ShadowColor() const { return FShadColor; }
    void SetShadowColor(std::uint32_t Value);
    int ShadowOffset() const { return FShadOffs; }
    void SetShadowOffset(int Value);
    int ShadowOpacity() const { return FShadOpacity; }
    void SetShadowOpacity(int Value);
    int Alignment() const { return FAlign; }
    void SetAlignment(int Value);
    int VerticalAlign() const { return FVAlign; }
    void SetVerticalAlign(int Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WrapText() const { return FWrapText; }
    void SetWrapText(bool Value);
    bool UseFraction() const { return FUseFraction; }
    void SetUseFraction(bool Value);
    int LineWidth() const { return FLineWidth; }
    void SetLineWidth(int Value);
    bool Fill() const { return FFill; }
    void SetFill(bool Value);
    std::uint32_t FillColor() const { return FFillColor; }
    void SetFillColor(std::uint32_t Value);
    int BorderSize() const { return FBorderSize; }
    void SetBorderSize(int Value);
    std::uint32_t BorderColor() const { return FBorderColor; }
    void SetBorderColor(std::uint32_t Value);
    int RoundSize() const { return FRoundSize; }
    void SetRoundSize(int Value);
    bool AlphaSensitive() const { return FAlphaSensitive; }
    void SetAlphaSensitive(bool Value) { FAlphaSensitive = Value; }
    float ScaleX() const { return FScaleX; }
    void SetScaleX(float Value);
    float ScaleY() const { return FScaleY; }
    void SetScaleY(float Value);
    float Angle() const { return FAngle; }
    void SetAngle(float Value);
    bool Skew() const { return FSkew; }
    void SetSkew(bool Value);
    float SkewDistance() const { return FSkewDistance; }
    void SetSkewDistance(float Value);
    int SkewOrientation() const { return FSkewOrient; }
    void SetSkewOrientation(int Value);
    void SetCenterX(float Value);
    void SetCenterY(float Value);
    float AutoScale() const { return FAutoScale; }
    void SetAutoScale(float Value) { FAutoScale = Value; }
    // Plain settings, taken as given.
    float Dx() const { return FDx; }
    void SetDx(float Value) { FDx = Value; }
    float Dy() const { return FDy; }
    void SetDy(float Value) { FDy = Value; }
    const QRectF& Region() const { return FRegion; }
    void SetRegion(const QRectF& Value) { FRegion = Value; }
    float DAngle() const { return FDelta; }
    void SetDAngle(float Value) { FDelta = Value; }
    bool Rocking() const { return FRocking; }
    void SetRocking(bool Value) { FRocking = Value; }
    float MinAngle() const { return FMinAngle; }
    void SetMinAngle(float Value) { FMinAngle = Value; }
    float MaxAngle() const { return FMaxAngle; }
    void SetMaxAngle(float Value) { FMaxAngle = Value; }
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value) { FProportional = Value; }

private:
    // Layout and drawing (LabelLayout.cpp).
    void PrepareTextImage();
    void EnsureFont();
    void FindDibFont();
    // The font, forgotten first when its bitmap-font object released it since it was taken.
    TDibFont* ValidFont();
    void ApplyFont();
    void RenderText();
    void Rebuild();
    void RebuildIfDirect();
    void DrawDirect(TDGDibContext* Context);
    void UpdateSensRegion();
    TDibFontDrawTextOptions TextFlags() const;
    bool IsFractionText(const QString& Text) const;
    void DrawTextAt(float X, float Y, const QString& Text, TDibFontDrawTextOptions Flags);
    void DrawShadowText(float X, float Y, const QString& Text, TDibFontDrawTextOptions Flags);
    void DrawOutlineText(float X, float Y, const QString& Text, TDibFontDrawTextOptions Flags);
    float DrawFraction(float X, float Y, const QString& Word, bool MeasureOnly);
    float DrawFractionLine(float X, float Y, const QString& Text, bool MeasureOnly);
    float LayoutFractionText(const QString& Text, bool MeasureOnly);
    void UpdateBrushes();

    std::unique_ptr<TDibCanvas> FDibCanvas;
    std::unique_ptr<TDibObject> FDibText;
    // On a screen of scale 2 or more, the text at the surface's twice size as drawn, beside the
    // image (which hit tests read): halved and stretched again, it would blur there.
    QImage FSharpText;
    TDibFont* FFont { nullptr };
    // The bitmap-font object FFont came from and its font serial then; none for the scene's font.
    TObjRef FFontOwner;
    std::uint32_t FFontSerial { 0 };
    double FValue { 0 };
    bool FUseDibFont { false };
    bool FUseValue { false };
    QString FFontName { QStringLiteral("Arial") };
    std::int16_t FFontSize { 14 };
    bool FFontBold { true };
    bool FFontItalic { false };
    bool FFontUnderline { false };
    std::uint32_t FFontColor { 0xFFFFFF };
    std::uint32_t FSelColor { 0x0000FF };
    std::uint32_t FCurrentColor { 0xFFFFFF };
    bool FOutline { false };
    std::uint32_t FOutColor { 0xFFFFFF };
    bool FShadow { false };
    std::uint32_t FShadColor { 0 };
    std::int32_t FShadOffs { 2 };
    std::int32_t FShadOpacity { 75 };
    std::int16_t FAlign { 1 };
    std::int16_t FVAlign { 0 };
    bool FAutoSize { false };
    bool FWrapText { true };
    bool FAlphaSensitive { false };
    bool FUseFraction { false };
    std::int32_t FLineWidth { 2 };
    QPointF FCenter { 0.5, 0.5 };
    float FAngle { 0 };
    bool FSkew { false };
    std::uint8_t FSkewOrient { 0 };
    float FSkewDistance { 0 };
    float FScaleX { 1 };
    float FScaleY { 1 };
    float FAutoScale { 1 };
    float FDx { 0 };
    float FDy { 0 };
    QRectF FRegion { 0, 0, 640, 400 };
    float FDelta { 0 };
    bool FRocking { false };
    float FMinAngle { -5 };
    float FMaxAngle { 5 };
    bool FProportional { false };
    QString FDecimalSepChar { QStringLiteral(".") };
    std::int32_t FAscent { 0 };
    QRectF FSensRegion;
    bool FFill { false };
    std::uint32_t FFillColor { 0 };
    std::int32_t FBorderSize { 0 };
    std::uint32_t FBorderColor { 0xFFFFFF };
    std::int32_t FRoundSize { 0 };
    QBrush FBrush { QColor(0, 0, 0) };
    QPen FStroke;
};
