#pragma once
// The drop-down controls' popup: an opaque popup window that draws at the quality of the form
// that owns it.

#include "imaging/DGContext.h"
#include "platform/ui/Popup.h"

class QWidget;

// The drawing quality of a form (a window); SystemDefault unless set. Own controls ask their
// window for it when they choose how to paint.
TCanvasQuality FormQuality(const QWidget* form);
void SetFormQuality(QWidget* form, TCanvasQuality quality);

class TCustomPopup : public TPopup {
public:
    // Opaque; when owner is a form the popup takes its quality, else it keeps the default.
    explicit TCustomPopup(QWidget* owner);

    TCanvasQuality Quality() const { return FormQuality(this); }

protected:
    // Makes this window the popup form: opaque, at the owner form's quality. Runs at creation
    // and again each time the popup opens.
    void CreatePopupForm();
    void showEvent(QShowEvent* event) override;
};
