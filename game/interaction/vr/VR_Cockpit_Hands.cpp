/*
 * Replaces the rig's two hand controllers with new copies of their templates. Init destroys the
 * copies of the previous call, makes the new ones and points leftController and rightController at
 * the pose drivers inside them. VR_Cockpit_Hands_Player_Init relies on this, reading both
 * references right after Init.
 */
#include "game/interaction/vr/VR_Cockpit_Hands.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/interaction/vr/VR_Control_Input.h"

namespace sortie {

// Places the copy at its parent's origin and activates it, so the template itself can stay
// inactive. The original must not be null; Init checks that.
engine::GameObject* VR_Cockpit_Hands::Copy(engine::GameObject* original, engine::Transform* parent) {
    engine::GameObject* made = world().Instantiate(original, parent);
    made->transform()->SetLocalPosition(engine::Vector3::zero());
    made->SetActive(true);
    return made;
}

void VR_Cockpit_Hands::Init() {
    if (leftHand) world().Destroy(leftHand.get());
    if (rightHand) world().Destroy(rightHand.get());
    if (engine::GameObject* left = leftController_template.get()) {
        // The parent is read before leftController is pointed at the new copy. Without a left
        // device the copy gets no parent.
        engine::Transform* parent = leftController ? leftController->transform()->parent() : nullptr;
        leftHand = Copy(left, parent);
        leftController = leftHand->GetComponentInChildren<engine::TrackedPoseDriver>(true);
    }
    if (engine::GameObject* right = rightController_template.get()) {
        // Beside the template itself; a template that hangs nowhere goes beside the current right device.
        engine::Transform* parent = right->transform()->parent();
        if (parent == nullptr && rightController) parent = rightController->transform()->parent();
        // A missing template skips that side alone, and its controller reference stays as it was.
        rightHand = Copy(right, parent);
        rightController = rightHand->GetComponentInChildren<engine::TrackedPoseDriver>(true);
    }
}

}  // namespace sortie

using sortie::VR_Cockpit_Hands;
SORTIE_REGISTER(VR_Cockpit_Hands) {
    c.Field("leftController_template", &VR_Cockpit_Hands::leftController_template);
    c.Field("rightController_template", &VR_Cockpit_Hands::rightController_template);
    c.Field("leftController", &VR_Cockpit_Hands::leftController);
    c.Field("rightController", &VR_Cockpit_Hands::rightController);
    c.Field("vr_control_input", &VR_Cockpit_Hands::vr_control_input);
    c.Method("Init", &VR_Cockpit_Hands::Init);
}
