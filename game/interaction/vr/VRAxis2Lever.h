#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/XRGrabInteractable.h"
#include "engine/math/Vector3.h"

namespace sortie {

class VR_Cockpit_Hands_Player_Init;

// A two-axis lever taken with the platform's grab interactable; as the one-axis lever, it reports grab and release
// and computes no output while held.
class VRAxis2Lever : public engine::Component {
public:
    engine::Ref<VR_Cockpit_Hands_Player_Init> hands;
    engine::Ref<engine::XRGrabInteractable> grabPoint;
    engine::Ref<engine::Transform> maxX, minX, maxY, minY;  // end markers
    float Output_X = 0.0f, Output_Y = 0.0f;
    bool resetToZeroWhenRelease = true;
    bool isGrabbed = false;
    engine::Vector3 grabPointOrgLocalPos;
    float X_dist = 0.0f, Y_dist = 0.0f;  // half travels, m
    bool isHandGrabLeft = false;

    void Start() override;

    void OnSelectEntered();
    void OnSelectExited();
    void SetHandGrabLeft(bool status) { isHandGrabLeft = status; }
};

}  // namespace sortie
