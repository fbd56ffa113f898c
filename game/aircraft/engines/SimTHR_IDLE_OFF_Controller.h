#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;

// Cockpit switches that may only be worked with the throttle at idle: while the throttle is open they are named
// "disabled", which the switch labels and the VR hands skip.
class SimTHR_IDLE_OFF_Controller : public engine::Component {
public:
    static constexpr float kSlowPeriod = 0.5f;    // s
    static constexpr float kIdleThrottle = 0.1f;  // hub throttle up to which the switches are free

    std::vector<engine::Ref<Interactable_Object>> throttle_idle_sw;
    std::vector<std::string> start_sw_names;  // their own names, saved when it starts

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
