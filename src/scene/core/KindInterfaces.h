#pragma once
// What the scene core asks of object kinds that other libraries build: each kind implements the
// interface of its services, and the core finds it with a cast. A call on an object without the
// interface does nothing, as the scene's services do for a kind they cannot serve.

#include <cstdint>

// The scroll bar (style 33).
class IDGScrollbar {
public:
    virtual ~IDGScrollbar() = default;
    // Image IDs of the bar's buttons; -1 for none.
    virtual void SetBoxButtonID(int ID) = 0;
    virtual void SetUpButtonID(int ID) = 0;
    virtual void SetDownButtonID(int ID) = 0;
    virtual void SetSmallStyle(bool Value) = 0;
};
