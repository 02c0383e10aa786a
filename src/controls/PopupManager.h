#pragma once
// The popup stack: small editors and dialogs shown one at a time over the current form, on a
// translucent white backdrop that scrolls them out of the on-screen keyboard's way.

#include "controls/KeyboardMessage.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/MessageManager.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QGraphicsDropShadowEffect;
class TFloatAnimation;

// How a control asks to be placed in its parent, the framework's alignment. Qt widgets carry it as
// the dynamic property "Align"; a widget without it counts as None.
enum class TAlignLayout {
    None,
    Top,
    Left,
    Right,
    Bottom,
    MostTop,
    MostBottom,
    MostLeft,
    MostRight,
    Client,
    Contents,
    Center,
    VertCenter,
    HorzCenter,
    Horizontal,
    Vertical,
    Scale,
    Fit,
    FitLeft,
    FitRight,
};

TAlignLayout WidgetAlign(const QWidget* widget);
void SetWidgetAlign(QWidget* widget, TAlignLayout align);

// The popup area: a backdrop over its parent whose content (the popups' parent) scrolls without
// scroll bars, by the wheel and by ScrollTo, and never past its ends.
class TPopupScrollBox : public TDimLayer {
public:
    explicit TPopupScrollBox(QWidget* parent);
    ~TPopupScrollBox() override;

    QWidget* Content() const { return FContent; }
    QSize ContentSize() const { return FContentSize; }
    // Keeps the scroll position within the new size.
    void SetContentSize(const QSize& size);
    // The content point shown at the box's top-left corner, 0 ... content size - box size.
    QPoint ViewportPosition() const { return FPosition; }
    void SetViewportPosition(const QPoint& p);
    // Animated scrolls take 0.2 s; a later scroll takes over from where an earlier one is. done
    // runs when the scroll ends, also when a later one takes over.
    void ScrollTo(const QPoint& p, bool animated, std::function<void()> done = {});
    QPoint MaxPosition() const;

    std::function<void(TPopupScrollBox* sender)> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void LayoutContent();

    QWidget* FContent { nullptr };
    std::unique_ptr<TFloatAnimation> FScroll;
    QSize FContentSize;
    QPoint FPosition;
    QPoint FScrollFrom;
    QPoint FScrollTo;
    std::function<void()> FScrollDone;
};

// One popup on the stack and the alignment it had when it was pushed.
class TOrvPopupItem {
public:
    explicit TOrvPopupItem(QWidget* AControl);

    QWidget* Control() const { return FControl; }
    // The control pushed, kept to find the item even once the control is being destroyed.
    const QWidget* Identity() const { return FIdentity; }
    TAlignLayout Align() const { return FAlign; }
    bool Visible() const;
    void SetVisible(bool value);

private:
    QPointer<QWidget> FControl;
    const QWidget* FIdentity { nullptr };
    TAlignLayout FAlign { TAlignLayout::None };
};

class TOrvPopupManager : public QObject {
public:
    explicit TOrvPopupManager(QObject* AOwner = nullptr);
    ~TOrvPopupManager() override;

    // Shows APopup over the form as the top of the stack, hiding the popups below it.
    void CreateNewPopup(QWidget* APopup);
    // Takes APopup off the stack (its owner calls this when it closes): the popup below comes
    // back, or with none left the backdrop goes and the focus returns to where it was.
    void PopupDestroyed(QWidget* APopup);
    // Fits the popup area to its parent again after the parent was resized.
    void NotifyResize();

    // Where the popup area lives; null means the active window.
    QWidget* Parent() const { return FParent; }
    void SetParent(QWidget* value) { FParent = value; }

    // The popup area while a popup is open, else null.
    TPopupScrollBox* ScrollBox() const { return FScrollBox; }
    int Count() const { return int(FList.size()); }
    QWidget* Current() const { return FCurrent ? FCurrent->Control() : nullptr; }

private:
    void CreateScrollBox();
    void ParentScrollBox();
    void ShowTop();
    void PlacePopup();
    void MoveShadowTo(QWidget* popup);
    void KeyboardChanged(const TOrvKeyboardMessage& message);

    QPointer<QWidget> FParent;
    QPointer<QWidget> FPrevFocus;
    QPointer<TPopupScrollBox> FScrollBox;
    TOrvPopupItem* FCurrent { nullptr };
    std::vector<std::unique_ptr<TOrvPopupItem>> FList;
    QColor FFill { QColor::fromRgba(0xA0FFFFFF) };
    // The glow around the top popup. A widget owns its graphics effect, so the manager keeps the
    // glow's settings and gives the top popup a fresh effect made from them.
    QColor FShadowColor { QColor::fromRgba(0xFF000000) };
    float FShadowSoftness { 0.7f };
    float FShadowOpacity { 0.5f };
    QPointer<QGraphicsDropShadowEffect> FShadow;
    QPointer<QWidget> FShadowOn;
    TMessageSubscription FKeyboard; // last: ends first
};

// The one popup stack, made on first use as a child of the application.
TOrvPopupManager* PopupManager();
