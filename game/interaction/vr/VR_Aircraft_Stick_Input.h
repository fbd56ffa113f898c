#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie {

class AdvancedTouchControlController;
class VR_GenericLever;

// The grabbed VR stick, throttle and ejection handles, and the left thumbstick, as the raw pilot commands of the
// pilot-input hub.
class VR_Aircraft_Stick_Input : public engine::Component {
public:
    static constexpr float kHandlePulled = 0.1f;    // m of handle travel
    static constexpr float kThrottleStick = 0.02f;  // of throttle per frame at full left stick
    // Process-wide: the thumbstick writes rudder and thr_delta, the throttle accumulates in thr (0..1).
    static inline float aileron = 0.0f, elevator = 0.0f, rudder = 0.0f, thr = 0.0f, thr_delta = 0.0f;

    engine::Ref<VR_GenericLever> stick, throttle, leftEjectionHandle, rightEjectionHandle;
    float ail_distance_sense = 5.0f;  // per m of stick travel
    float ele_distance_sense = 5.0f;
    float ail_angle_sense = 0.01f;  // per degree of stick tilt
    float ele_angle_sense = 0.01f;
    float throttleSense = 1.0f;  // per m of throttle travel, per frame
    bool stick_travel_input = true;
    float ail_travel = 0.0f, elevator_travel = 0.0f;
    engine::Ref<AdvancedTouchControlController> advancedTouchControl;
    // Kept for the content; nothing reads them.
    float max_rudder_angle = 30.0f;
    engine::Vector3 debugPosition, debugAngles;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace sortie
