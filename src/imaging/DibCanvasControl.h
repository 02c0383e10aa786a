#pragma once
// Implemented by the controls that render into a drawing surface of their own (the edit boxes and
// the combo box), so that code driving such a control reaches its picture and its text.

#include <QObject>
#include <QString>

class QImage;

class IDibCanvasControl {
public:
    virtual ~IDibCanvasControl() = default;
    // The bitmap the control renders into; owned by the control.
    virtual QImage* GetBitmap() = 0;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& text) = 0;
};

// Lets QObject-based implementers be found with qobject_cast as well as dynamic_cast.
Q_DECLARE_INTERFACE(IDibCanvasControl, "{55287AFF-5C49-4656-A111-20EBCA27F9E9}")
