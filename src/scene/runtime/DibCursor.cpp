/*
 * Steps and paints an animated cursor from an item it only borrows. SetCursor takes the frame size
 * from the image and restarts the countdown; Action advances the frame and hands over to DrawOn,
 * which puts the hot spot on FX, FY.
 */
#include "scene/runtime/DibCursor.h"

#include "imaging/DGContext.h"
#include "imaging/DibObject.h"

void TDibCursor::SetCursor(TDibCursorInfoItem* AInfo)
{
    FInfo = AInfo;
    if (!AInfo)
        return;
    FCurrentFrame = 0;
    FCount = std::int32_t(AInfo->dciSpeed);
    const TDibObject* dib = AInfo->dciDib;
    if (!dib || dib->IsEmpty())
        return;
    // The image's own frame count wins and is written back into the caller's item.
    if (dib->FrameCount() > 0) {
        AInfo->dciFrames = std::uint16_t(dib->FrameCount());
        FWidth = dib->FrameWidth();
    } else {
        // A strip of no frames has no frame width: it is one frame of the whole image.
        if (AInfo->dciFrames == 0)
            AInfo->dciFrames = 1;
        FWidth = dib->Width() / AInfo->dciFrames;
    }
    FHeight = std::uint32_t(dib->FrameHeight());
}

void TDibCursor::Action(TDGDibContext* ADib)
{
    if (!FInfo)
        return;
    // With dciSpeed 3 the frame changes on every third tick; with 0 or 1, on every tick.
    if (--FCount <= 0) {
        FCurrentFrame = std::uint16_t(FInfo->dciFrames > 0 ? (FCurrentFrame + 1) % FInfo->dciFrames : 0);
        FCount = std::int32_t(FInfo->dciSpeed);
    }
    DrawOn(ADib);
}

void TDibCursor::DrawOn(TDGDibContext* ADib)
{
    if (!ADib || !FInfo || !FInfo->dciDib || FInfo->dciDib->IsEmpty())
        return;
    const QPointF at(FX - FInfo->dciHotX, FY - FInfo->dciHotY);
    if (FInfo->dciDib->FrameCount() > 0)
        ADib->DrawFrame(FInfo->dciDib, at, FCurrentFrame, QPointF(1, 1), 100);
    else
        ADib->DrawDib(FInfo->dciDib, at, QPointF(FCurrentFrame * FWidth, 0), QSizeF(FWidth, FHeight), QPointF(1, 1), 100);
}

void TDibCursor::InvalidDib()
{
    // The item stays current, but DrawOn skips it while it has no image.
    if (FInfo)
        FInfo->dciDib = nullptr;
}
