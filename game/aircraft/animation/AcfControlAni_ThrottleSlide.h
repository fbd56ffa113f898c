#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie {

class Interactable_Object;

// The cockpit's sliding throttle lever follows the pilot's raw throttle; its cut-off switch hides its label while
// the throttle is advanced, as on the hinged lever.
class AcfControlAni_ThrottleSlide : public engine::Component {
public:
    static constexpr float kAdvanced = 0.01f;
    static constexpr const char* kHiddenName = "disabled";

    engine::Ref<engine::Transform> throttleSlide;
    engine::Ref<Interactable_Object> sw_IDLE_OFF;
    float throttleSlide_max_distance = 0.1f;  // m
    float idle_off_distance = -0.01f;         // m
    engine::Vector3 throttleHinge_move_axis{0.0f, 0.0f, 1.0f};
    engine::Vector3 movement;
    float throttle = 0.0f;
    engine::Vector3 throttleSlide_basePosition;
    std::string saved_sw_name;

    void Start() override;
    void Update() override;
};

}  // namespace sortie
