#include "controls/CustomPopup.h"

#include <QShowEvent>
#include <QVariant>

namespace {

// Kept on the window itself, so that whatever paints in it can ask its window().
constexpr char kQualityProperty[] = "kyFormQuality";

} // namespace

TCanvasQuality FormQuality(const QWidget* form)
{
    if (!form)
        return TCanvasQuality::SystemDefault;
    const QVariant v = form->property(kQualityProperty);
    return v.isValid() ? TCanvasQuality(v.toInt()) : TCanvasQuality::SystemDefault;
}

void SetFormQuality(QWidget* form, TCanvasQuality quality)
{
    if (form)
        form->setProperty(kQualityProperty, int(quality));
}

TCustomPopup::TCustomPopup(QWidget* owner)
    : TPopup(owner)
{
    CreatePopupForm();
}

void TCustomPopup::CreatePopupForm()
{
    // No window transparency: the popup paints its whole rectangle.
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAutoFillBackground(true);
    const QWidget* owner = parentWidget();
    SetFormQuality(this, owner && owner->isWindow() ? FormQuality(owner) : TCanvasQuality::SystemDefault);
}

void TCustomPopup::showEvent(QShowEvent* event)
{
    // The owner form's quality may have changed since the popup was made.
    CreatePopupForm();
    TPopup::showEvent(event);
}
