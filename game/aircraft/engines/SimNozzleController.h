#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimABVFXController;
class SimTurbineEngine;

// The variable exhaust nozzle: it steps with the throttle at military power and with the engine's range in the
// afterburner, drives the nozzle clip and the afterburner flame, and plays its actuator sound on big moves.
class SimNozzleController : public engine::Component {
public:
    static constexpr float kPoseSense = 10.0f;   // clip seconds per unit of position
    static constexpr float kPoseSmooth = 10.0f;  // 1/s
    static constexpr float kUnmuteDelay = 5.0f;  // s

    engine::Ref<SimTurbineEngine> simTurbineEngine;
    engine::Ref<engine::Animation> target;
    std::string animationName = "exhaust";
    float exhaust_control_out = 1.0f;  // nozzle position 0..1
    float exhaust_control_out_target = 0.0f;
    float servo_step_mil = 0.01f;           // position per frame
    float servo_step_afterburner = 0.001f;  // position per frame
    engine::Ref<engine::AudioSource> audioNozzleSFX;
    float sfx_threshold = 0.5f;
    float sfx_volume_factor = 1.0f;
    engine::Ref<SimABVFXController> AB_VFX;
    bool act = true;  // the nozzle drive has power

    void Start() override;
    void Update() override;

    void SlowStart();
    // The throttle steps the nozzle moves between: 0, 0.2, 0.4, 0.6, 0.8 and 1 from 0.9; outside 0..1 the input.
    static float StepOf(float input);

private:
    void Move(float step);
    void Pose();
};

}  // namespace sortie
