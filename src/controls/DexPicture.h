#pragma once
// Shows one image of an image list, at the top-left or centred, stretched over the control or
// mirrored along either axis.

#include "controls/DEXImage.h"
#include "platform/ui/Control.h"

#include <QPointer>

class TDexPicture : public TControl {
public:
    explicit TDexPicture(QWidget* parent = nullptr);

    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    // Not owned and not followed: the picture repaints only when something else asks it to. A
    // list that is destroyed is forgotten.
    TDEXImage* Picture() const { return FPic; }
    void SetPicture(TDEXImage* value)
    {
        FPic.Set(this, value, [this] { update(); });
        update();
    }
    // A negative index becomes 0.
    int FrameIndex() const { return FIndex; }
    void SetFrameIndex(int value);
    bool FlipX() const { return FFlipX; }
    void SetFlipX(bool value);
    bool FlipY() const { return FFlipY; }
    void SetFlipY(bool value);

protected:
    void Paint(QPainter& painter) override;

private:
    TWatchedImage FPic;
    int FIndex { 0 };
    bool FCenter { false };
    bool FStretch { false };
    bool FFlipX { false };
    bool FFlipY { false };
};
