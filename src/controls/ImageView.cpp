/*
 * Places a picture inside the control according to the scale mode and paints it there. ImageRect
 * works the target rectangle out afresh from the current control and picture sizes, and both Paint
 * and DoAutoResize read it, so there is no stored layout to keep in step. Loads that succeed and
 * real mode changes end in ChangeStep, which resizes, repaints and then notifies.
 */
#include "controls/ImageView.h"

#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>

namespace {

int Near(double v)
{
    return RoundHalfEven(v);
}

} // namespace

QRectF FitRectInto(const QRectF& r, const QRectF& bounds)
{
    // Guards the two divisions below: an empty r gives a zero-sized rectangle at the top left of
    // bounds.
    if (r.width() <= 0 || r.height() <= 0)
        return QRectF(bounds.topLeft(), QSizeF(0, 0));
    // The smaller ratio makes both sides fit. A 200 x 100 rectangle in 100 x 100 bounds has ratios
    // 0.5 and 1, so it becomes 100 x 50 with its top at 25.
    const double scale = std::min(bounds.width() / r.width(), bounds.height() / r.height());
    const QSizeF size(r.width() * scale, r.height() * scale);
    return QRectF(bounds.left() + (bounds.width() - size.width()) / 2,
        bounds.top() + (bounds.height() - size.height()) / 2, size.width(), size.height());
}

// ---- TOrvImageViewControl ----

TOrvImageViewControl::TOrvImageViewControl(QWidget* parent)
    : TControl(parent)
{
    // A change in the holder only repaints. Auto-size and OnChanged belong to ChangeStep, which
    // the loaders call themselves.
    FImage.OnChanged = [this](TOrvImage*) { update(); };
}

void TOrvImageViewControl::SetScaleMode(TOrvImageViewScaleMode Value)
{
    if (Value == FScaleMode)
        return;
    FScaleMode = Value;
    ChangeStep();
}

QRectF TOrvImageViewControl::ImageRect() const
{
    if (FImage.Empty())
        return QRectF(0, 0, 0, 0);
    const double cw = Width();
    const double ch = Height();
    const double W = FImage.Width();
    const double H = FImage.Height();
    const bool fits = cw >= W && ch >= H;
    double a = W;
    double b = H;
    switch (FScaleMode) {
    case imageViewFillScale:
        return FitRectInto(QRectF(0, 0, W, H), LocalRect());
    case imageViewFitScale:
        // Scales down only; a picture that fits keeps its own size. For 400 x 300 in a 200 x 100
        // control, the width gives 200 x 150, which is too high, so the height decides: 133 x 100,
        // with 33.5 free on each side.
        if (!fits) {
            if (W > cw) {
                a = cw;
                b = Near(H / W * a);
                if (b > ch) {
                    b = ch;
                    a = Near(W / H * b);
                }
            } else {
                b = ch;
                a = Near(W / H * b);
                if (a > cw) {
                    a = cw;
                    b = Near(H / W * a);
                }
            }
        }
        return QRectF((cw - a) / 2, (ch - b) / 2, a, b);
    case imageViewNoScale:
        return QRectF((cw - W) / 2, (ch - H) / 2, W, H);
    case imageViewFitTop:
        // Only the width limits the picture here, so the height may run past the control: 400 x
        // 300 at a control width of 200 gives 200 x 150.
        if (!fits && W > cw) {
            a = cw;
            b = Near(H / W * cw);
        }
        return QRectF((cw - a) / 2, 0, a, b);
    case imageViewFitLeft:
        if (!fits && H > ch) {
            b = ch;
            a = Near(W / H * ch);
        }
        return QRectF(0, (ch - b) / 2, a, b);
    }
    return QRectF(0, 0, 0, 0);
}

void TOrvImageViewControl::DoAutoResize()
{
    if (!FAutoSize || FImage.Empty())
        return;
    // In each mode the side being set does not feed back into its own result: the fit-top height
    // depends on the control's width alone, and the fit-left width on its height alone. Running
    // this again therefore gives the same size.
    if (FScaleMode == imageViewFitTop)
        SetHeight(float(ImageRect().height()));
    else if (FScaleMode == imageViewFitLeft)
        SetWidth(float(ImageRect().width()));
}

void TOrvImageViewControl::ChangeStep()
{
    // Resizing comes first, so that OnChanged listeners already see the new size.
    DoAutoResize();
    update();
    if (OnChanged)
        OnChanged(this);
}

void TOrvImageViewControl::SetImageData(std::span<const std::byte> data)
{
    // The control is where a picture meets the user: one that does not decode shows as an empty
    // frame, as a missing one does.
    (void)FImage.SetImageData(data);
    // Runs even when decoding failed, so OnChanged fires here in cases where the two loaders that
    // return bool skip it.
    ChangeStep();
}

void TOrvImageViewControl::LoadFromMemo(TODFObj* odf, const QString& AFieldname, int recno)
{
    // As above: an undecodable memo shows as an empty frame.
    (void)FImage.LoadFromMemo(odf, AFieldname, recno);
    ChangeStep();
}

bool TOrvImageViewControl::LoadImageFromFile(const QString& AFile)
{
    if (!FImage.LoadImageFromFile(AFile)) {
        // The old picture is gone; do not leave it on screen.
        update();
        return false;
    }
    ChangeStep();
    return true;
}

bool TOrvImageViewControl::LoadFromStream(QIODevice* AStream, std::uint32_t dataSize)
{
    if (!FImage.LoadFromStream(AStream, dataSize)) {
        update();
        return false;
    }
    ChangeStep();
    return true;
}

void TOrvImageViewControl::SetFromBitmap(const QImage& bm)
{
    FImage.SetImage(bm);
    ChangeStep();
}

void TOrvImageViewControl::Paint(QPainter& painter)
{
    if (!FImage.Empty())
        FImage.Draw(painter, ImageRect(), AbsoluteOpacity());
}
