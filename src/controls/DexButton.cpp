// The image button: its colours, properties, glyph bookkeeping and the speed button's mouse
// handling. The faces are drawn in DexButtonDraw.cpp.
#include "controls/DexButton.h"

#include "controls/DEXImage.h"
#include "imaging/DEXBitmap.h"
#include "imaging/DibFontManager.h"

#include <algorithm>
#include <cmath>

// TDexButtonColorSettings ------------------------------------------------------------------

void TDexButtonColorSettings::Set(std::uint32_t& field, std::uint32_t value)
{
    if (field == value)
        return;
    field = value;
    if (OnChanged)
        OnChanged(this);
}

void TDexButtonColorSettings::Assign(const TDexButtonColorSettings& Source)
{
    if (&Source == this)
        return;
    const std::uint32_t src[] = { Source.FBackColor, Source.FOutlineColor, Source.FHighlightColor,
        Source.FHighOutlineColor, Source.FNormalColor, Source.FPressedColor, Source.FHotColor, Source.FDisableColor };
    std::uint32_t* dst[] = { &FBackColor, &FOutlineColor, &FHighlightColor, &FHighOutlineColor, &FNormalColor,
        &FPressedColor, &FHotColor, &FDisableColor };
    bool changed = false;
    for (std::size_t i = 0; i < std::size(src); ++i) {
        changed = changed || *dst[i] != src[i];
        *dst[i] = src[i];
    }
    // One notice for the eight copies: each would drop the faces again.
    if (changed && OnChanged)
        OnChanged(this);
}

// TDexButton: life ------------------------------------------------------------------------

TDexButton::TDexButton(QWidget* parent)
    : TControl(parent)
    , FColors(std::make_unique<TDexButtonColorSettings>())
    , FBitmap(std::make_unique<TDEXBitmap>())
{
    FColors->OnChanged = [this](TDexButtonColorSettings*) { Refresh(); };
    FBitmap->OnChanged = [this](TDEXBitmap*) { GlyphChanged(); };
    SetDisabledOpacity(1.0f);
    SetBounds(0, 0, 64, 25);
    setFocusPolicy(Qt::TabFocus);
    FImageMessages = TMessageManager::DefaultManager().SubscribeToMessage<TDexImageMessage>(
        [this](const void* sender, const TDexImageMessage&) { ImageMessage(sender); });
}

TDexButton::~TDexButton()
{
    FImageMessages.Reset();
    FBitmap->OnChanged = nullptr;
    FColors->OnChanged = nullptr;
    FreeStateImages();
    ReleaseDibFont();
}

void TDexButton::BeginLoading() { FLoading = true; }

void TDexButton::Loaded()
{
    FLoading = false;
    FBitmap->OnChanged = [this](TDEXBitmap*) { GlyphChanged(); };
    GlyphChanged();
}

void TDexButton::Refresh()
{
    if (FLoading)
        return;
    FreeStateImages();
    update();
}

void TDexButton::ReleaseResources()
{
    FEnableBitmapChanged = false;
    FBitmap->Clear();
    FreeStateImages();
    FEnableBitmapChanged = true;
}

void TDexButton::FreeStateImages()
{
    bmNormal.reset();
    bmPressed.reset();
    bmHot.reset();
    bmDisabled.reset();
}

void TDexButton::ReleaseDibFont()
{
    if (!FDibFont)
        return;
    if (TDibFontManager* manager = GlobalDibFontManager())
        manager->DeleteFont(FDibFont);
    FDibFont = nullptr;
}

// Glyphs ----------------------------------------------------------------------------------

TDEXBitmap* TDexButton::GlyphSource() const
{
    if (FImage && !FImage->IsEmpty())
        return FImage->DEXBitmap();
    if (!FBitmap->Empty())
        return FBitmap.get();
    return nullptr;
}

QSizeF TDexButton::GlyphSize() const
{
    if (FBitmap->Empty())
        return FImage ? QSizeF(FImage->Width(), FImage->Height()) : QSizeF(0, 0);
    if (FBitmap->FrameCount() > 0)
        return QSizeF(FBitmap->FrameWidth() / FDexScale, FBitmap->FrameHeight() / FDexScale);
    return QSizeF(FBitmap->Width() / std::max(FNumGlyph, 1), FBitmap->Height());
}

int TDexButton::GlyphIndexForState(TDexButtonState state) const
{
    const int s = int(state);
    if (FNumGlyph > 3)
        return s;
    switch (FNumGlyph) {
    case 3:
        // Normal and hot share the first glyph.
        return state == TDexButtonState::Pressed ? 1 : state == TDexButtonState::Disabled ? 2 : 0;
    case 2:
        return (state == TDexButtonState::Pressed || state == TDexButtonState::Disabled) ? 1 : 0;
    default:
        return 0;
    }
}

void TDexButton::GlyphChanged()
{
    if (!FEnableBitmapChanged)
        return;
    BeginUpdate();
    bool sized = false;
    if (!FBitmap->Empty()) {
        FNumGlyph = FBitmap->FrameCount() > 0 ? FBitmap->FrameCount() : 1;
        sized = true;
    } else if (FImage && !FImage->IsEmpty()) {
        FNumGlyph = FImage->Count();
        sized = true;
    }
    // Without any glyph the size stays: a button is not shrunk to nothing.
    if (sized && FLayout == TPicButtonLayout::blTwoPic) {
        const QRectF b = BoundsRect();
        SetBounds(QRectF(b.topLeft(), GlyphSize()));
    }
    EndUpdate();
    Refresh();
}

void TDexButton::ImageMessage(const void* sender)
{
    if (sender && sender == static_cast<const void*>(FImage.data()) && sender != static_cast<const void*>(this))
        GlyphChanged();
}

void TDexButton::SetGlyph(const TDEXBitmap* Value) { FBitmap->Assign(Value); }

void TDexButton::SetImage(TDEXImage* Value)
{
    // The removal notice: a list that goes is forgotten and the face drawn without it.
    FImage.Set(this, Value, [this] { Refresh(); });
    if (!Value)
        return;
    FNumGlyph = Value->Count();
    if (Value->Scale() != 1.0f) {
        FDexScale = std::clamp(Value->Scale(), 1.0f, 5.0f);
        FBitmap->SetScale(FDexScale);
    }
    GlyphChanged();
}

void TDexButton::SetGlyphCount(int value)
{
    if (FBitmap->FrameCount() > 0) {
        FNumGlyph = FBitmap->FrameCount();
        return;
    }
    if (FNumGlyph == value)
        return;
    FNumGlyph = std::max(value, 1);
    GlyphChanged();
}

void TDexButton::SetGlyphScale(float value)
{
    value = std::clamp(value, 1.0f, 5.0f);
    if (FDexScale == value)
        return;
    FDexScale = value;
    FBitmap->SetScale(value);
    GlyphChanged();
}

// Face properties -------------------------------------------------------------------------

void TDexButton::SetText(const QString& value)
{
    if (FText == value)
        return;
    FText = value;
    Refresh();
}

void TDexButton::SetTextSettings(const TButtonTextSettings& value)
{
    if (FTextSettings == value)
        return;
    FTextSettings = value;
    if (!FLoading)
        Refresh();
}

void TDexButton::SetOutlineWidth(int value)
{
    value = std::clamp(value, 1, 6);
    if (FLineWidth == value)
        return;
    FLineWidth = value;
    Refresh();
}

void TDexButton::SetFill(bool value)
{
    if (FFill == value)
        return;
    FFill = value;
    Refresh();
}

void TDexButton::SetOutline(bool value)
{
    if (FHasOutline == value)
        return;
    FHasOutline = value;
    Refresh();
}

void TDexButton::SetCircleShape(bool value)
{
    if (FCircle == value)
        return;
    FCircle = value;
    if (value) {
        const QRectF b = BoundsRect();
        const double side = std::min(b.width(), b.height());
        SetBounds(QRectF(b.x(), b.y(), side, side));
    }
    Refresh();
}

void TDexButton::SetXRadius(float value)
{
    if (std::abs(FXRadius - value) <= 0.0001f)
        return;
    FXRadius = value;
    Refresh();
}

void TDexButton::SetYRadius(float value)
{
    if (std::abs(FYRadius - value) <= 0.0001f)
        return;
    FYRadius = value;
    Refresh();
}

void TDexButton::SetCorners(TCorners value)
{
    if (FCorners == value)
        return;
    FCorners = value;
    Refresh();
}

void TDexButton::SetCornerType(TCornerType value)
{
    if (FCornerType == value)
        return;
    FCornerType = value;
    Refresh();
}

void TDexButton::SetAlignment(TButtonTextAlign value)
{
    if (FAlign == value)
        return;
    FAlign = value;
    Refresh();
}

void TDexButton::SetGlyphMargin(int value)
{
    value = std::max(value, 0);
    if (FMargin == value)
        return;
    FMargin = value;
    Refresh();
}

void TDexButton::SetGlyphLayout(TPicButtonLayout value)
{
    if (FLayout == value)
        return;
    FLayout = value;
    Refresh();
}

void TDexButton::SetOwnerDraw(bool value)
{
    if (FOwnerDraw == value)
        return;
    FOwnerDraw = value;
    Refresh();
}

void TDexButton::SetUseDibFont(bool value)
{
    if (FUseDibFont == value)
        return;
    FUseDibFont = value;
    ReleaseDibFont();
    Refresh();
}

void TDexButton::SetTextOpacity(float value)
{
    if (FFontOpacity == value)
        return;
    FFontOpacity = value;
    Refresh();
}

// The speed button ------------------------------------------------------------------------

void TDexButton::SetIsPressed(bool value)
{
    if (FIsPressed == value)
        return;
    FIsPressed = value;
    // One button of a group is down at a time, within its window.
    if (value && FStaysPressed && !FGroupName.isEmpty()) {
        // The button has no meta-object of its own, so findChildren cannot tell it from a widget.
        const QList<QWidget*> widgets = window()->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            auto* other = dynamic_cast<TDexButton*>(widget);
            if (other && other != this && other->FStaysPressed && other->FGroupName == FGroupName)
                other->SetIsPressed(false);
        }
    }
    update();
}

TDexButtonState TDexButton::CurrentState() const
{
    if (!isEnabled())
        return TDexButtonState::Disabled;
    if (FIsPressed)
        return TDexButtonState::Pressed;
    if (IsMouseOver())
        return TDexButtonState::Hot;
    return TDexButtonState::Normal;
}

void TDexButton::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    if (button == Qt::LeftButton) {
        // A button of a group stays down until another of the group goes down; a stay-pressed
        // button of its own is a toggle that a press lets up again.
        FIgnoredPress = FIsPressed && !(FStaysPressed && FGroupName.isEmpty());
        if (FIgnoredPress)
            return;
        FLeftDown = true;
    }
    TControl::MouseDown(button, shift, x, y);
    if (button == Qt::LeftButton) {
        FPressing = true;
        SetIsPressed(FStaysPressed ? !FIsPressed : true);
    }
    update();
}

void TDexButton::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    // A held button that does not stay pressed is down only while the pointer is over it.
    if (FPressing && !FStaysPressed && shift.testFlag(TShiftFlag::Left))
        SetIsPressed(LocalRect().contains(QPointF(x, y)));
}

void TDexButton::MouseClick(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    // A press on a button that is already down did not go through the speed button: no click.
    if (button == Qt::LeftButton && FIgnoredPress)
        return;
    // A button with nothing to do on a double click takes its second press as a click, or a
    // quick second click would be lost.
    if (button == Qt::LeftButton && IsDoubleClick() && !OnDblClick) {
        if (TControl::IsPressed() && isEnabled() && PointInObject(QPointF(x, y)))
            Click();
        return;
    }
    TControl::MouseClick(button, shift, x, y);
}

void TDexButton::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    TControl::KeyDown(key, keyChar, shift);
    const bool plain = !shift.testFlag(TShiftFlag::Shift) && !shift.testFlag(TShiftFlag::Ctrl)
        && !shift.testFlag(TShiftFlag::Alt);
    // A focus the user cannot see (given by the window's activation) clicks nothing.
    if (!plain || !FocusVisible() || (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter))
        return;
    key = 0;
    keyChar = QChar();
    // As a press and release: a button that is down and stays so takes no click.
    if (FIsPressed && !(FStaysPressed && FGroupName.isEmpty()))
        return;
    if (FStaysPressed)
        SetIsPressed(!FIsPressed);
    update();
    Click();
}

void TDexButton::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    if (button == Qt::LeftButton && FIgnoredPress) {
        FIgnoredPress = false;
        return;
    }
    TControl::MouseUp(button, shift, x, y);
    if (button == Qt::LeftButton) {
        if (FPressing) {
            FPressing = false;
            if (!FStaysPressed)
                SetIsPressed(false);
        }
        FLeftDown = false;
    }
    update();
}

void TDexButton::MouseEnter()
{
    TControl::MouseEnter();
    update();
}

void TDexButton::MouseLeave()
{
    TControl::MouseLeave();
    update();
}

void TDexButton::Resize()
{
    TControl::Resize();
    if (!IsUpdating())
        Refresh();
}
