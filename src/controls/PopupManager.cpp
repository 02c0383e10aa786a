#include "controls/PopupManager.h"

#include "platform/ui/FloatAnimation.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

constexpr const char* AlignProperty = "Align";

// Pixels of blur per unit of the glow's softness.
constexpr float GlowBlurPerSoftness = 20.0f;

// One wheel notch (120) scrolls three lines of 20 pixels, as Qt's own scroll areas do.
constexpr int WheelPixelsPerNotch = 60;

} // namespace

TAlignLayout WidgetAlign(const QWidget* widget)
{
    if (!widget)
        return TAlignLayout::None;
    const QVariant v = widget->property(AlignProperty);
    if (!v.isValid())
        return TAlignLayout::None;
    const int n = v.toInt();
    return n >= int(TAlignLayout::None) && n <= int(TAlignLayout::FitRight) ? TAlignLayout(n) : TAlignLayout::None;
}

void SetWidgetAlign(QWidget* widget, TAlignLayout align)
{
    if (widget)
        widget->setProperty(AlignProperty, int(align));
}

// --- TPopupScrollBox ---

TPopupScrollBox::TPopupScrollBox(QWidget* parent)
    : TDimLayer(parent)
    , FContent(new QWidget(this))
{
    setFocusPolicy(Qt::StrongFocus);
    FScroll = std::make_unique<TFloatAnimation>(nullptr, [this](float t) {
        const QPointF p = QPointF(FScrollFrom) + (QPointF(FScrollTo) - QPointF(FScrollFrom)) * double(t);
        SetViewportPosition(p.toPoint());
    });
    FScroll->StartValue = 0.0f;
    FScroll->StopValue = 1.0f;
    FScroll->Duration = 0.2f;
    FScroll->OnFinish = [this](TFloatAnimation*) {
        if (auto done = std::exchange(FScrollDone, {}))
            done();
    };
    LayoutContent();
}

TPopupScrollBox::~TPopupScrollBox() = default;

void TPopupScrollBox::SetContentSize(const QSize& size)
{
    FContentSize = size.expandedTo(QSize(0, 0));
    const QPoint max = MaxPosition();
    FPosition = QPoint(std::min(FPosition.x(), max.x()), std::min(FPosition.y(), max.y()));
    LayoutContent();
}

QPoint TPopupScrollBox::MaxPosition() const
{
    return QPoint(std::max(0, FContentSize.width() - width()), std::max(0, FContentSize.height() - height()));
}

void TPopupScrollBox::SetViewportPosition(const QPoint& p)
{
    const QPoint max = MaxPosition();
    const QPoint clamped(std::clamp(p.x(), 0, max.x()), std::clamp(p.y(), 0, max.y()));
    if (clamped == FPosition)
        return;
    FPosition = clamped;
    LayoutContent();
}

void TPopupScrollBox::ScrollTo(const QPoint& p, bool animated, std::function<void()> done)
{
    FScroll->StopAtCurrent();
    if (!animated) {
        SetViewportPosition(p);
        if (done)
            done();
        return;
    }
    FScrollFrom = FPosition;
    FScrollTo = p;
    FScrollDone = std::move(done);
    FScroll->Start();
}

void TPopupScrollBox::LayoutContent()
{
    // The content widget is never smaller than the box, so the top popup's glow is not cut off at
    // the content's edge; the scroll range still comes from the content size alone.
    const QSize shown = FContentSize.expandedTo(size());
    FContent->setGeometry(QRect(-FPosition, shown));
}

void TPopupScrollBox::resizeEvent(QResizeEvent* event)
{
    TDimLayer::resizeEvent(event);
    LayoutContent();
    if (OnResize)
        OnResize(this);
}

void TPopupScrollBox::wheelEvent(QWheelEvent* event)
{
    QPoint delta = event->pixelDelta();
    if (delta.isNull())
        delta = event->angleDelta() * WheelPixelsPerNotch / 120;
    const QPoint before = FPosition;
    SetViewportPosition(FPosition - delta);
    event->setAccepted(FPosition != before);
}

// --- TOrvPopupItem ---

TOrvPopupItem::TOrvPopupItem(QWidget* AControl)
    : FControl(AControl)
    , FIdentity(AControl)
    , FAlign(WidgetAlign(AControl))
{
}

bool TOrvPopupItem::Visible() const { return FControl && !FControl->isHidden(); }

void TOrvPopupItem::SetVisible(bool value)
{
    if (FControl)
        FControl->setVisible(value);
}

// --- TOrvPopupManager ---

TOrvPopupManager::TOrvPopupManager(QObject* AOwner)
    : QObject(AOwner)
    , FKeyboard(TMessageManager::DefaultManager().SubscribeToMessage<TOrvKeyboardMessage>(
          [this](const void*, const TOrvKeyboardMessage& message) { KeyboardChanged(message); }))
{
}

TOrvPopupManager::~TOrvPopupManager()
{
    FKeyboard.Reset();
    FCurrent = nullptr;
    FParent = nullptr;
    FList.clear();
    // An area on a form belongs to the form; a lone one goes with the manager, while there is
    // still an application to delete widgets in.
    if (FScrollBox && !FScrollBox->parentWidget() && QCoreApplication::instance())
        delete FScrollBox.data();
}

void TOrvPopupManager::CreateNewPopup(QWidget* APopup)
{
    if (!APopup)
        return;
    if (FList.empty())
        FPrevFocus = QApplication::focusWidget();
    if (!FScrollBox)
        CreateScrollBox();
    for (const auto& item : FList)
        item->SetVisible(false);
    ParentScrollBox();

    FList.push_back(std::make_unique<TOrvPopupItem>(APopup));
    FCurrent = FList.back().get();
    SetWidgetAlign(APopup, TAlignLayout::None);
    APopup->setParent(FScrollBox->Content());
    ShowTop();
}

void TOrvPopupManager::PopupDestroyed(QWidget* APopup)
{
    const auto found = std::find_if(FList.begin(), FList.end(), [APopup](const auto& item) { return item->Identity() == APopup; });
    // A popup on the stack whose pointer is gone is being destroyed and must not be touched.
    const bool alive = found == FList.end() || (*found)->Control();

    if (FScrollBox) {
        MoveShadowTo(nullptr);
        FScrollBox->setParent(nullptr);
        if (APopup && alive)
            APopup->setParent(nullptr);
    }

    if (found != FList.end()) {
        if (FCurrent == found->get())
            FCurrent = nullptr;
        FList.erase(found);
    }
    // Popups destroyed without telling the stack leave items without control; they go too.
    std::erase_if(FList, [this](const auto& item) {
        if (item->Control())
            return false;
        if (FCurrent == item.get())
            FCurrent = nullptr;
        return true;
    });

    if (FList.empty()) {
        FCurrent = nullptr;
        if (FPrevFocus)
            FPrevFocus->setFocus(Qt::OtherFocusReason);
        FPrevFocus = nullptr;
        // Deleted later: the call may come from an event that the area is still handling.
        if (FScrollBox)
            FScrollBox->deleteLater();
        FScrollBox = nullptr;
        return;
    }

    if (!FScrollBox)
        CreateScrollBox();
    ParentScrollBox();
    FCurrent = FList.back().get();
    ShowTop();
}

void TOrvPopupManager::NotifyResize()
{
    if (FScrollBox && FScrollBox->isVisible() && FScrollBox->parentWidget())
        FScrollBox->setGeometry(FScrollBox->parentWidget()->rect());
}

void TOrvPopupManager::CreateScrollBox()
{
    FScrollBox = new TPopupScrollBox(nullptr);
    FScrollBox->SetColor(FFill);
    FScrollBox->SetOpacity(1.0f);
    FScrollBox->OnResize = [this](TPopupScrollBox*) { PlacePopup(); };
    FScrollBox->hide();
}

void TOrvPopupManager::ParentScrollBox()
{
    QWidget* target = FParent ? FParent.data() : QApplication::activeWindow();
    if (FScrollBox->parentWidget() != target)
        FScrollBox->setParent(target);
}

void TOrvPopupManager::ShowTop()
{
    QWidget* popup = FCurrent ? FCurrent->Control() : nullptr;
    MoveShadowTo(popup);
    if (popup)
        popup->show();
    // Without a parent the area would open as a window of its own; it waits for the next push.
    QWidget* parent = FScrollBox->parentWidget();
    if (!parent)
        return;
    FScrollBox->setGeometry(parent->rect());
    FScrollBox->show();
    PlacePopup();
    FScrollBox->raise();
    FScrollBox->setFocus(Qt::OtherFocusReason);
}

void TOrvPopupManager::PlacePopup()
{
    QWidget* popup = FCurrent ? FCurrent->Control() : nullptr;
    if (!FScrollBox || !popup)
        return;
    const int bw = FScrollBox->width();
    const int bh = FScrollBox->height();
    const int pw = popup->width();
    const int ph = popup->height();
    QRect r;
    switch (FCurrent->Align()) {
    case TAlignLayout::Client:
    case TAlignLayout::Contents:
        r = QRect(0, 0, bw, bh);
        break;
    case TAlignLayout::VertCenter:
    case TAlignLayout::Horizontal:
        r = QRect(0, std::max(0, (bh - ph) / 2), bw, ph);
        break;
    case TAlignLayout::HorzCenter:
    case TAlignLayout::Vertical:
        r = QRect(std::max(0, (bw - pw) / 2), 0, pw, bh);
        break;
    default:
        r = QRect(std::max(0, (bw - pw) / 2), std::max(0, (bh - ph) / 2), pw, ph);
        break;
    }
    popup->setGeometry(r);
    FScrollBox->SetContentSize(QSize(r.x() + r.width(), r.y() + r.height()));
}

void TOrvPopupManager::MoveShadowTo(QWidget* popup)
{
    if (FShadow && FShadowOn && FShadowOn != popup && FShadowOn->graphicsEffect() == FShadow)
        FShadowOn->setGraphicsEffect(nullptr); // deletes the effect
    FShadowOn = popup;
    if (!popup || (FShadow && popup->graphicsEffect() == FShadow))
        return;
    auto* glow = new QGraphicsDropShadowEffect;
    glow->setOffset(0, 0);
    glow->setBlurRadius(FShadowSoftness * GlowBlurPerSoftness);
    QColor color = FShadowColor;
    color.setAlphaF(FShadowColor.alphaF() * FShadowOpacity);
    glow->setColor(color);
    popup->setGraphicsEffect(glow);
    FShadow = glow;
}

void TOrvPopupManager::KeyboardChanged(const TOrvKeyboardMessage& message)
{
    if (!message.Showing()) {
        // Back at the top, the content is the top popup's extent again, so a popup larger than
        // the area scrolls as it did before the keyboard came.
        if (FScrollBox)
            FScrollBox->ScrollTo(QPoint(0, 0), true, [this] { PlacePopup(); });
        return;
    }
    const QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    const QPoint topLeft = focused->mapToGlobal(QPoint(0, 0));
    const QPoint bottomRight = focused->mapToGlobal(QPoint(focused->width(), focused->height()));
    const QRect screen(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
    if (!screen.intersects(message.VKBounds()))
        return;
    // Moving the content up by the overlap (and a 4-pixel gap) puts the control's bottom above the
    // keyboard's top.
    const int d = screen.y() + screen.height() - message.VKBounds().y() + 4;
    if (!FScrollBox || d <= 0)
        return;
    const QPoint from = FScrollBox->ViewportPosition();
    FScrollBox->SetContentSize(QSize(FScrollBox->width(), FScrollBox->height() + from.y() + d));
    FScrollBox->ScrollTo(QPoint(from.x(), from.y() + d), true);
}

TOrvPopupManager* PopupManager()
{
    static QPointer<TOrvPopupManager> manager;
    if (!manager)
        manager = new TOrvPopupManager(QCoreApplication::instance());
    return manager;
}
