#pragma once
// The program's check box and radio button: a glyph from an image list (image 0 unchecked, 1
// checked) beside a format-text caption, drawn into an own surface. Boxes of one form that share
// a group name act as radio buttons through TDFCheckBoxGroupMessage.

#include "controls/DEXImage.h"
#include "imaging/WrappedText.h"
#include "platform/ui/Control.h"
#include "platform/ui/MessageManager.h"

#include <QFont>
#include <QMetaObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TDibCanvas;

// Sent through the default message manager by a box of a group that becomes checked; the sender
// is the box as a QWidget.
class TDFCheckBoxGroupMessage : public TMessageBase {
public:
    explicit TDFCheckBoxGroupMessage(const QString& AGroupName)
        : FGroupName(AGroupName)
    {
    }
    const QString& GroupName() const { return FGroupName; }

private:
    QString FGroupName;
};

class TDFCheckbox : public TControl {
public:
    // 120 x 20, focusable, unchecked, no image list; black caption, "~M" 14018, "~N" 9699518, no
    // word wrap, Leading / Center, Spacing 4. Listens to group messages and image-list changes
    // for its whole life.
    explicit TDFCheckbox(QWidget* parent = nullptr);
    ~TDFCheckbox() override;

    bool IsChecked() const { return FChecked; }
    // Checking a box with a group name unchecks the others of its group in its form; every
    // change redraws, then fires OnChanged.
    void SetIsChecked(bool Value);
    // Lent, not owned; a list that is destroyed is forgotten.
    TDEXImage* Images() const { return FCheckDibs.data(); }
    void SetImages(TDEXImage* Value);
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    // Stored RGB colours (0x00BBGGRR).
    std::uint32_t FontColor() const { return FTextColor; }
    void SetFontColor(std::uint32_t Value);
    std::uint32_t MColor() const { return FMColor; }
    void SetMColor(std::uint32_t Value);
    std::uint32_t NColor() const { return FNColor; }
    void SetNColor(std::uint32_t Value);
    // Format text.
    QString Text() const { return FText; }
    void SetText(const QString& Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TTextAlign TextAlign() const { return FHAlign; }
    void SetTextAlign(TTextAlign Value);
    TTextAlign VertTextAlign() const { return FVAlign; }
    void SetVertTextAlign(TTextAlign Value);
    // A plain switch, used at the next redraw.
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value) { FUseDibFont = Value; }
    // Gap between glyph and caption, logical units.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    // Compared without regard to case. The write trims the value; an empty or integer name is
    // stored trimmed, any other as given.
    QString GroupName() const { return FGroupName; }
    void SetGroupName(const QString& Value);
    // Whether a form stores the group name: not for "", "0" or "-1".
    bool IsGroupNameStored() const;

    // The size a box needs for AText wrapped (with WordWrap) in AWidth: glyph, spacing, caption
    // and 8 units to spare; (0, 0) for an AWidth of 0 or less.
    QSizeF CalcTextSize(const QString& AText, float AWidth);

    // The surface the box is drawn into.
    const TDibCanvas& Surface() const { return *FDibCanvas; }

    std::function<void(TDFCheckbox* sender)> OnChanged;

protected:
    // Toggles, then OnClick.
    void Click() override;
    // Space toggles a focused box as a click does.
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;
    void Paint(QPainter& painter) override;
    void Resize() override;
    void changeEvent(QEvent* event) override;

private:
    void FontChanged();
    void SizeSurface();
    void Redraw();
    void Render();
    void GroupMessage(const void* sender, const TDFCheckBoxGroupMessage& message);
    // Narrows the caption's rectangle by the glyph and the spacing, on the glyph's side.
    void MakeRoomForGlyph(QRectF& r) const;
    const void* SenderId() const;

    bool FChecked { false };
    QPointer<TDEXImage> FCheckDibs;
    QMetaObject::Connection FImagesGone;
    int FSpacing { 4 };
    QFont FFont;
    std::uint32_t FTextColor { 0 };
    std::uint32_t FMColor { 14018 };
    std::uint32_t FNColor { 9699518 };
    QString FText;
    bool FWordWrap { false };
    TTextAlign FHAlign { TTextAlign::Leading };
    TTextAlign FVAlign { TTextAlign::Center };
    bool FUseDibFont { false };
    std::unique_ptr<TDibCanvas> FDibCanvas;
    QString FGroupName;
    // Last: they end before anything their listeners use.
    TMessageSubscription FGroupMessages;
    TMessageSubscription FImageMessages;
};
