#pragma once
// The message that tells the popup stack (and any other listener on the default message manager)
// that the on-screen keyboard has been shown or hidden, with its rectangle on the screen.

#include "platform/ui/MessageManager.h"

#include <QRect>

class TOrvKeyboardMessage : public TMessageBase {
public:
    TOrvKeyboardMessage(bool AShow, const QRect& VKBounds)
        : FShowing(AShow)
        , FBounds(VKBounds)
    {
    }

    bool Showing() const { return FShowing; }
    // Screen coordinates; empty when the keyboard hides without a place.
    QRect VKBounds() const { return FBounds; }

private:
    bool FShowing { false };
    QRect FBounds;
};
