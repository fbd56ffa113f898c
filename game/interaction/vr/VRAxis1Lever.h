#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/XRGrabInteractable.h"
#include "engine/math/Vector3.h"

namespace sortie {

class VR_Cockpit_Hands_Player_Init;

// A one-axis lever taken with the platform's grab interactable; it reports grab and release to the player's
// hands. It computes no output while held: its half travel is there for a mapping to come.
class VRAxis1Lever : public engine::Component {
public:
    engine::Ref<VR_Cockpit_Hands_Player_Init> hands;
    engine::Ref<engine::XRGrabInteractable> grabPoint;
    engine::Ref<engine::Transform> max, min;  // end markers
    float Output = 0.0f;
    bool resetToZeroWhenRelease = true;
    bool isGrabbed = false;
    engine::Vector3 grabPointOrgLocalPos;
    float dist = 0.0f;  // half the distance between the end markers, m
    bool isHandGrabLeft = false;

    void Start() override;

    void OnSelectEntered();
    void OnSelectExited();
    void SetHandGrabLeft(bool status) { isHandGrabLeft = status; }
};

}  // namespace sortie
