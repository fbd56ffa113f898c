#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace sortie {

// A grab point of a cockpit lever: a VR hand takes it, and its events tell the lever.
class VR_Grabable : public engine::Component {
public:
    bool isGrabbed = false;
    engine::UIEvent<> OnSelectEntered;
    engine::UIEvent<> OnSelectExited;

    void ActionGrab() { OnSelectEntered.Invoke(); }
    void ActionRelease() { OnSelectExited.Invoke(); }
};

}  // namespace sortie
