#pragma once
// The program's image button: a speed button that draws its own face from a glyph image, a shape
// with fill and outline and a caption (bitmap font or platform font), in four states, each
// prepared once as a bitmap at twice the logical resolution.

#include "controls/DEXImage.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/MessageManager.h"

#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TDEXBitmap;
class TDibFont;

// The button's colours, all stored RGB colours (0x00BBGGRR); each change calls OnChanged.
class TDexButtonColorSettings {
public:
    TDexButtonColorSettings() = default;
    TDexButtonColorSettings(const TDexButtonColorSettings&) = delete;
    TDexButtonColorSettings& operator=(const TDexButtonColorSettings&) = delete;

    // Copies the eight colours, calling OnChanged once when any differs.
    void Assign(const TDexButtonColorSettings& Source);

    // Shape fill and outline in the normal and disabled states.
    std::uint32_t BackColor() const { return FBackColor; }
    void SetBackColor(std::uint32_t Value) { Set(FBackColor, Value); }
    std::uint32_t OutlineColor() const { return FOutlineColor; }
    void SetOutlineColor(std::uint32_t Value) { Set(FOutlineColor, Value); }
    // Shape fill and outline in the pressed and hot states.
    std::uint32_t HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(std::uint32_t Value) { Set(FHighlightColor, Value); }
    std::uint32_t HighOutlineColor() const { return FHighOutlineColor; }
    void SetHighOutlineColor(std::uint32_t Value) { Set(FHighOutlineColor, Value); }
    // Caption colours by state.
    std::uint32_t TextNormal() const { return FNormalColor; }
    void SetTextNormal(std::uint32_t Value) { Set(FNormalColor, Value); }
    std::uint32_t TextPressed() const { return FPressedColor; }
    void SetTextPressed(std::uint32_t Value) { Set(FPressedColor, Value); }
    std::uint32_t TextHot() const { return FHotColor; }
    void SetTextHot(std::uint32_t Value) { Set(FHotColor, Value); }
    std::uint32_t TextDisabled() const { return FDisableColor; }
    void SetTextDisabled(std::uint32_t Value) { Set(FDisableColor, Value); }

    std::function<void(TDexButtonColorSettings* sender)> OnChanged;

private:
    void Set(std::uint32_t& field, std::uint32_t value);

    std::uint32_t FBackColor { 0xFFFFFF };
    std::uint32_t FOutlineColor { 0x000000 };
    std::uint32_t FHighlightColor { 0xC00000 };
    std::uint32_t FHighOutlineColor { 0xC00000 };
    std::uint32_t FNormalColor { 0x000000 };
    std::uint32_t FPressedColor { 0xFFFFFF };
    std::uint32_t FHotColor { 0xE00000 };
    std::uint32_t FDisableColor { 0xC0C0C0 };
};

enum class TButtonTextAlign { baLeft, baCenter, baRight, baTop, baBottom };
// blTwoPic: the glyph is the whole face; the others place the glyph beside the caption on a shape.
enum class TPicButtonLayout { blTwoPic, blLeft, blRight, blTop, blBottom, blWrapLeft, blWrapRight };

// The states, as passed to OnDrawItem.
enum class TDexButtonState : std::uint8_t { Normal = 0, Pressed = 1, Disabled = 2, Hot = 3 };

// The caption font. Size is in logical units (pixels at scale 1), or in points with UseDibFont.
struct TButtonTextSettings {
    QString Family { QStringLiteral("Segoe UI") };
    float Size { 12.0f };
    bool Bold { false };
    bool Italic { false };

    bool operator==(const TButtonTextSettings&) const = default;
};

class TDexButton : public TControl {
public:
    // ACanvas is a painter over the state bitmap, ContentScale device pixels a logical unit.
    using TDexButtonDrawItem = std::function<void(TDexButton* Sender, QPainter& ACanvas, std::uint8_t state)>;

    // 64 x 25, subscribed to image-list changes for its whole life. Tab reaches it; a click does
    // not take the focus, so pressing it leaves the focus in the box being typed in.
    explicit TDexButton(QWidget* parent = nullptr);
    ~TDexButton() override;

    // Drops the state images and repaints (not while loading).
    void Refresh();
    // Frees the own glyph's image and the state images without running the glyph-changed step.
    void ReleaseResources();
    // Stored for callers; the button's behaviour does not depend on it.
    void SetSensitiveRegion(const QRect& Rt) { FSensitiveRegion = Rt; }
    QRect SensitiveRegion() const { return FSensitiveRegion; }

    // A form reader brackets the setting of stored properties with these: in between, Refresh
    // does nothing; Loaded runs the glyph step once everything is read.
    void BeginLoading();
    void Loaded();
    bool IsLoading() const { return FLoading; }

    // The speed button.
    QString Text() const { return FText; }
    void SetText(const QString& value);
    const TButtonTextSettings& TextSettings() const { return FTextSettings; }
    void SetTextSettings(const TButtonTextSettings& value);
    // A stay-pressed button goes down by a press; one of a group stays down until IsPressed is
    // cleared or another of the group goes down (a press on it while down is ignored, no click),
    // one without a group is a toggle that the next press lets up.
    bool StaysPressed() const { return FStaysPressed; }
    void SetStaysPressed(bool value) { FStaysPressed = value; }
    // Down: held by the pointer, or a stay-pressed button that went down. Setting it runs no
    // OnClick; a button of a group that goes down raises the others of its group in the window.
    bool IsPressed() const { return FIsPressed; }
    void SetIsPressed(bool value);
    QString GroupName() const { return FGroupName; }
    void SetGroupName(const QString& value) { FGroupName = value; }
    // A left press is on the button.
    bool IsTouchedDown() const { return FLeftDown; }

    // The face.
    TDexButtonColorSettings* Colors() const { return FColors.get(); }
    void SetColors(const TDexButtonColorSettings& value) { FColors->Assign(value); }
    // Pixels per logical unit of the glyph image, 1 ... 5.
    float GlyphScale() const { return FDexScale; }
    void SetGlyphScale(float value);
    float ContentScale() const { return FContentScale; }
    // 1 ... 6.
    int OutlineWidth() const { return FLineWidth; }
    void SetOutlineWidth(int value);
    bool Fill() const { return FFill; }
    void SetFill(bool value);
    bool Outline() const { return FHasOutline; }
    void SetOutline(bool value);
    // Switching it on makes the button a square of its smaller side.
    bool CircleShape() const { return FCircle; }
    void SetCircleShape(bool value);
    float XRadius() const { return FXRadius; }
    void SetXRadius(float value);
    float YRadius() const { return FYRadius; }
    void SetYRadius(float value);
    TCorners Corners() const { return FCorners; }
    void SetCorners(TCorners value);
    TCornerType CornerType() const { return FCornerType; }
    void SetCornerType(TCornerType value);

    // The own glyph (owned); SetGlyph copies Value's image. Its "Data" is the form property.
    TDEXBitmap* Glyph() const { return FBitmap.get(); }
    void SetGlyph(const TDEXBitmap* Value);
    // An image list used as glyph source instead of the own glyph; not owned, forgotten when it
    // is destroyed. Its changes reach the button.
    TDEXImage* Image() const { return FImage; }
    void SetImage(TDEXImage* Value);
    int GlyphCount() const { return FNumGlyph; }
    void SetGlyphCount(int value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value) { FHotTrack = value; }
    TButtonTextAlign Alignment() const { return FAlign; }
    void SetAlignment(TButtonTextAlign value);
    // At least 0.
    int GlyphMargin() const { return FMargin; }
    void SetGlyphMargin(int value);
    TPicButtonLayout GlyphLayout() const { return FLayout; }
    void SetGlyphLayout(TPicButtonLayout value);
    bool AlphaSensitive() const { return FAlphaSensitive; }
    void SetAlphaSensitive(bool value) { FAlphaSensitive = value; }
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool value);
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool value);
    // 0 ... 1.
    float TextOpacity() const { return FFontOpacity; }
    void SetTextOpacity(float value);
    bool DisableNeeded() const { return FDisableNeeded; }
    void SetDisableNeeded(bool value) { FDisableNeeded = value; }

    // The state images are ready (from the first painting that needs them to the next Refresh).
    bool HasStateImages() const { return bmNormal != nullptr; }
    // The glyph size in logical units and the glyph shown for a state.
    QSizeF GlyphSize() const;
    int GlyphIndexForState(TDexButtonState state) const;

    // With OwnerDraw, draws each state image instead of the shape, glyph and caption.
    TDexButtonDrawItem OnDrawItem;

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseClick(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Resize() override;
    void Paint(QPainter& painter) override;
    // The focus ring goes over the face, also over one that a screen paints itself.
    void DoPaint(QPainter& painter) override;
    // Space or Enter on the button focused from the keyboard does what a click does.
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;

private:
    // The image that glyphs are drawn from: the image list's bitmap, else the own glyph, else null.
    TDEXBitmap* GlyphSource() const;
    TDexButtonState CurrentState() const;
    void GlyphChanged();
    void ImageMessage(const void* sender);
    void FreeStateImages();
    void ReleaseDibFont();

    // Drawing (DexButtonDraw.cpp). Geometry is logical; scale is device pixels a logical unit.
    void PrepareStateImages();
    void RenderState(QPainter& canvas, TDexButtonState state);
    void DrawShape(QPainter& canvas, TDexButtonState state);
    void DrawGlyphImage(QPainter& canvas, TDEXBitmap& glyph, float x, float y, int index, float opacity,
        float scale);
    void DrawGlyphByLayout(QPainter& canvas, TDexButtonState state);
    void DrawCaption(QPainter& canvas, TDexButtonState state);
    float DrawText(QPainter& canvas, const QString& text, std::uint32_t color, const QRectF& rect,
        TDibFontDrawTextOptions flags);
    void PaintGlyphDirect(QPainter& painter, TDexButtonState state);

    TDibFont* FDibFont { nullptr };
    float FDexScale { 1.0f };
    float FContentScale { DefaultCanvasScale };
    std::unique_ptr<TDexButtonColorSettings> FColors;
    int FLineWidth { 1 };
    bool FFill { false };
    bool FHasOutline { true };
    bool FCircle { false };
    float FYRadius { 0 };
    float FXRadius { 0 };
    TCorners FCorners { AllCorners };
    TCornerType FCornerType { TCornerType::Round };
    std::unique_ptr<TDEXBitmap> FBitmap;
    TWatchedImage FImage;
    int FNumGlyph { 1 };
    bool FHotTrack { true };
    TButtonTextAlign FAlign { TButtonTextAlign::baCenter };
    int FMargin { 4 };
    TPicButtonLayout FLayout { TPicButtonLayout::blTwoPic };
    bool FAlphaSensitive { true };
    QRect FSensitiveRegion;
    bool FOwnerDraw { false };
    bool FUseDibFont { false };
    float FFontOpacity { 1.0f };
    bool FLeftDown { false };
    std::unique_ptr<QImage> bmNormal;
    std::unique_ptr<QImage> bmPressed;
    std::unique_ptr<QImage> bmHot;
    std::unique_ptr<QImage> bmDisabled;
    bool FDisableNeeded { false };
    bool FEnableBitmapChanged { true };

    QString FText;
    TButtonTextSettings FTextSettings;
    QString FGroupName;
    bool FStaysPressed { false };
    bool FIsPressed { false };
    // The left press in progress went through the speed button's handling.
    bool FPressing { false };
    // The left press in progress was ignored because the button was already down.
    bool FIgnoredPress { false };
    bool FLoading { false };
    TMessageSubscription FImageMessages; // last: ends first
};
