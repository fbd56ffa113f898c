#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/aircraft/animation/HingePose.h"

namespace sortie {

class Interactable_Object;

// The cockpit's hinged throttle lever follows the pilot's raw throttle; while it is advanced its idle/cut-off switch
// goes nameless ("disabled"), so the switch has no label to tap until the throttle is back at idle.
class AcfControlAni_ThrottleHinge : public engine::Component {
public:
    static constexpr float kAdvanced = 0.01f;  // throttle above which the cut-off switch hides
    static constexpr const char* kHiddenName = "disabled";

    engine::Ref<engine::Transform> throttleHinge;
    engine::Ref<Interactable_Object> sw_IDLE_OFF;  // position 0 is cut-off
    float throttleHinge_max_angle = 45.0f;         // degrees
    float throttleHing_idle_off_angle = -5.0f;     // degrees
    engine::Vector3 throttleHinge_rotate_axis{1.0f, 0.0f, 0.0f};
    float m_deflection = 0.0f;
    float throttle = 0.0f;
    engine::Quaternion throttleHinge_baseRotation;  // taken when created
    std::string saved_sw_name;                      // taken when it starts

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    HingePose pose_;
};

}  // namespace sortie
