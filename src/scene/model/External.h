#pragma once
// The external object (style 255): a rectangle whose content the host draws; the scene asks the
// host to draw it and it reports pointer moves, presses and releases to the host by its ID.

#include "scene/model/ObjBase.h"

class TDGObjExternal : public TDGObjBase {
public:
    TDGObjExternal();

    void CopyFrom(const TDGObjBase& Source) override;
    const TPropertyTable& Properties() const override;
    bool MouseMove(float X, float Y) override;
    bool MouseDown(float X, float Y) override;
    bool MouseUp(float X, float Y, TMouseGestureInfo& Gesture) override;

    std::int16_t NameID() const { return FNameID; }
    void SetNameID(std::int16_t Value) { FNameID = Value; }

private:
    std::int16_t FNameID { 0 };
};
