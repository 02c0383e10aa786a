#pragma once
// The program's check box and radio button: a glyph from an image list (image 0 unchecked, 1
// checked) beside a format-text caption, drawn into an own surface. Boxes of one form that share
// a group name act as radio buttons through TDFCheckBoxGroupMessage.

#include "controls/DEXImage.h"
#include "controls/FormatCaption.h"
#include "foundation/Result.h"
#include "platform/ui/Action.h"
#include "platform/ui/MessageManager.h"

#include <QMetaObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>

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

class TDFCheckbox : public TFormatCaptionControl {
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
    // Gap between glyph and caption, logical units.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    // Compared without regard to case. The write trims the value; an empty or integer name is
    // stored trimmed, any other as given. On a box linked to an action the name must be an
    // integer, which becomes the action's group index (0 for empty); any other name is refused
    // with false and LastError "Invalid property value", and the name stays as it was.
    QString GroupName() const { return FGroupName; }
    bool SetGroupName(const QString& Value);
    // Whether a form stores the group name: never for an action-linked box, else not for "", "0"
    // or "-1".
    bool IsGroupNameStored() const;
    // The linked action, lent; none by default.
    TContainedAction* Action() const { return FAction; }
    void SetAction(TContainedAction* Value) { FAction = Value; }
    const TError& LastError() const { return FLastError; }

    // The size a box needs for AText wrapped (with WordWrap) in AWidth: glyph, spacing, caption
    // and 8 units to spare; (0, 0) for an AWidth of 0 or less.
    QSizeF CalcTextSize(const QString& AText, float AWidth);

    std::function<void(TDFCheckbox* sender)> OnChanged;

protected:
    // Toggles, then OnClick.
    void Click() override;
    // Space toggles a focused box as a click does.
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;
    void DoPaint(QPainter& painter) override;
    void Resize() override;
    void changeEvent(QEvent* event) override;
    void Render() override;

private:
    void SizeSurface();
    void GroupMessage(const void* sender, const TDFCheckBoxGroupMessage& message);
    // Narrows the caption's rectangle by the glyph and the spacing, on the glyph's side.
    void MakeRoomForGlyph(QRectF& r) const;
    const void* SenderId() const;

    bool FChecked { false };
    TWatchedImage FCheckDibs;
    int FSpacing { 4 };
    QString FGroupName;
    QPointer<TContainedAction> FAction;
    TError FLastError;
    // Last: they end before anything their listeners use.
    TMessageSubscription FGroupMessages;
    TMessageSubscription FImageMessages;
};
