#pragma once
// The control that shows the program's picture holder (TOrvImage) by a scale mode.

#include "imaging/OrvImage.h"
#include "platform/ui/Control.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

class QIODevice;
class QPainter;
class TODFObj;

// The framework's fit: r scaled up or down into bounds with its aspect kept, centred; empty for
// an empty r.
QRectF FitRectInto(const QRectF& r, const QRectF& bounds);

enum TOrvImageViewScaleMode : std::uint8_t {
    imageViewFillScale,
    imageViewFitScale,
    imageViewNoScale,
    imageViewFitTop,
    imageViewFitLeft,
};

class TOrvImageViewControl : public TControl {
public:
    explicit TOrvImageViewControl(QWidget* parent = nullptr);

    // The holder; the control repaints when it changes.
    TOrvImage& Image() { return FImage; }
    const TOrvImage& Image() const { return FImage; }
    TOrvImageViewScaleMode ScaleMode() const { return FScaleMode; }
    // A new mode runs the change step and repaints.
    void SetScaleMode(TOrvImageViewScaleMode Value);
    // Where the picture is drawn, in local coordinates; empty without a picture.
    QRectF ImageRect() const;
    // In the two fit-to-edge modes, the control's height (fit top) or width (fit left) follows
    // the picture after every load.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }

    // The holder's loads, each followed by the change step: auto-size, repaint, OnChanged.
    void SetImageData(std::span<const std::byte> data);
    void LoadFromMemo(TODFObj* odf, const QString& AFieldname, int recno);
    // A file that cannot be decoded gives false and skips the change step (the control repaints).
    bool LoadImageFromFile(const QString& AFile);
    bool LoadFromStream(QIODevice* AStream, std::uint32_t dataSize);
    void SetFromBitmap(const QImage& bm);
    // Empties the holder only: the control repaints, OnChanged does not fire.
    void Clear() { FImage.Clear(); }
    // The auto-size step alone.
    void DoAutoResize();

    // After a load or a new scale mode.
    std::function<void(TControl* sender)> OnChanged;

protected:
    void Paint(QPainter& painter) override;

private:
    void ChangeStep();

    TOrvImage FImage;
    TOrvImageViewScaleMode FScaleMode { imageViewFillScale };
    bool FAutoSize { false };
};
