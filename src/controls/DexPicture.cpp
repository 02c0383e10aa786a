#include "controls/DexPicture.h"

#include "controls/DEXImage.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>

TDexPicture::TDexPicture(QWidget* parent)
    : TControl(parent)
{
}

void TDexPicture::SetCenter(bool value)
{
    if (FCenter == value)
        return;
    FCenter = value;
    update();
}

void TDexPicture::SetStretch(bool value)
{
    if (FStretch == value)
        return;
    FStretch = value;
    update();
}

void TDexPicture::SetFrameIndex(int value)
{
    value = std::max(value, 0);
    if (FIndex == value)
        return;
    FIndex = value;
    update();
}

void TDexPicture::SetFlipX(bool value)
{
    if (FFlipX == value)
        return;
    FFlipX = value;
    update();
}

void TDexPicture::SetFlipY(bool value)
{
    if (FFlipY == value)
        return;
    FFlipY = value;
    update();
}

void TDexPicture::Paint(QPainter& painter)
{
    if (!FPic)
        return;
    painter.save();
    const int fx = FFlipX ? -1 : 1;
    const int fy = FFlipY ? -1 : 1;
    const QRectF r = LocalRect();
    const int opacity = RoundHalfEven(AbsoluteOpacity() * 100.0);
    if (FStretch) {
        FPic->DrawInRect(painter, r, std::uint16_t(std::clamp(opacity, 0, 100)), FIndex, fx, fy);
    } else {
        int ox = 0;
        int oy = 0;
        if (FCenter) {
            ox = (RoundHalfEven(r.width()) - FPic->Width()) / 2;
            oy = (RoundHalfEven(r.height()) - FPic->Height()) / 2;
        }
        FPic->DrawMergeEx(painter, float(RoundHalfEven(r.left() + ox)), float(RoundHalfEven(r.top() + oy)), opacity, fx,
            fy, FIndex);
    }
    painter.restore();
}
