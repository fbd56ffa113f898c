#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/TrackedPoseDriver.h"

namespace sortie {

class VR_Control_Input;

// The headset rig's hand controllers: fresh copies of the hand templates on the tracked devices, made for each
// cockpit that needs them.
class VR_Cockpit_Hands : public engine::Component {
public:
    engine::Ref<engine::GameObject> leftController_template, rightController_template;
    engine::Ref<engine::TrackedPoseDriver> leftController, rightController;  // the tracked devices
    engine::Ref<engine::GameObject> leftHand, rightHand;                     // the copies made
    engine::Ref<VR_Control_Input> vr_control_input;                          // kept for the content

    void Init();

private:
    engine::GameObject* Copy(engine::GameObject* original, engine::Transform* parent);
};

}  // namespace sortie
